// The rules of lease and land-lease contracts, their planned sums and credits, with stand-in cards
// and forms and the services answered by the test.
#include "RulesFixture.h"
#include "client/datamodule/LeaseWindows.h"
#include "client/datamodule/RuleRegistry.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "core/DateTime.h"
#include "db/LocalAppServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;

namespace {

// The arguments run year, month, day, so Day(2024, 1, 1) is the first of January.
TDateTime Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d);
}

// The forms of the rules' tests; a card and a block card answer besides what these tests set.
template <typename TBase> using TStandIn = test::TStandInWindowOf<TBase>;

// Plays the card a contract is edited in. The defaults let the checks run: mode 2, register 115,
// and only MainTab reported visible. A case overrides just the field it is about. The two dataset
// pointers are borrowed from the test, and the card never deletes them.
class TStandInCard : public TStandIn<ILeaseCardWindow> {
public:
    TDataSet* CDS = nullptr;
    TDataSet* OutCDS = nullptr;
    int32_t CardMode = 2, CardReestr = 115, QueryID = 0;
    bool Mena = false, NeedRecalc = false;
    // VisiblePages is what the card answers when asked whether a page is visible. Pages collects,
    // in order, the pages it was told to show. The first is set by a test, the second is read by
    // it afterwards.
    QStringList VisiblePages {"MainTab"}, Pages;
    QString KBKCaption = QStringLiteral("КБК");
    std::vector<bool> IsEventSwitches;
    TDataSet* CardDataSet() override { return CDS; }
    TDataSet* OutDataSet() override { return OutCDS; }
    // Keeps the order of the calls besides the current value, so a test can tell "off, then on"
    // from no call at all. Both leave Listening true in the end. A test that assigns Listening
    // directly leaves no trace in IsEventSwitches.
    void SetIsEvent(bool v) override
    {
        Listening = v;
        IsEventSwitches.push_back(v);
    }
    int32_t Mode() const override { return CardMode; }
    int32_t Reestr() const override { return CardReestr; }
    int32_t SysQueryID() const override { return QueryID; }
    void SetSysQueryID(int32_t v) override { QueryID = v; }
    bool IsMena() const override { return Mena; }
    bool PageVisible(const QString& p) const override { return VisiblePages.contains(p); }
    void ShowPage(const QString& p) override { Pages << p; }
    QString KBKLabel() const override { return KBKCaption; }
    void SetNeedRecalcCardBeforeCreditPayParamsFrm() override { NeedRecalc = true; }
};

class TStandInBlock : public TStandIn<ILeaseBlockWindow> {
public:
    TDataSet* Tree = nullptr;
    // Answers the question put before the tree moves. False has to stop the move, true lets it
    // happen. Asked counts the questions and ReInits the rebuilds of the card, so a move that was
    // refused can be told from one that was never asked about.
    bool MayScroll = true;
    int Asked = 0, ReInits = 0;
    TDataSet* TreeDataSet() override { return Tree; }
    bool BeforeTreeScroll() override
    {
        ++Asked;
        return MayScroll;
    }
    void ReInitCard() override { ++ReInits; }
};

using TForm = TStandIn<IOwningWindow>;

// Holds everything the rules work against. Members are built in the order written: Sets takes the
// address of Server, and Env takes Sets and Windows, so these must stay above what uses them.
// Tests steer the answers through Constants, Answers, Debtors and the two register sets, and read
// the result from Shown, Asked and DebtAsked.
struct TLeaseRulesFixture : ::testing::Test {
    TLocalAppServer Server;
    TCatalogueDataSets Sets {&Server, [](const QString&) -> TDataSet* { return nullptr; }};
    TOwningWindows Windows;
    TRuleRegistry Registry;
    std::map<QString, QString> Constants;
    test::TStandInEnvironment Env {Sets, Windows};
    // Messages that merely inform, with their kind, in the order they came. Questions go to Asked
    // instead, so an empty Shown proves that nothing was refused by a plain message.
    std::vector<std::pair<TDSMessageKind, QString>> Shown;
    // questions as "error|text" or "warning|text"; answered from the list, "Продолжить" when it is empty
    QStringList Asked;
    std::deque<bool> Answers;
    // ReestrsWithKBK holds numbers already raised by UNPReestrForArDogType: 215 stands for
    // contract kind 115. Kind 168 of the land contracts gives 268, which is absent at first. OForm
    // holds the kinds themselves.
    std::set<int32_t> Debtors, ReestrsWithKBK {215}, OForm {140};
    std::vector<std::pair<int32_t, bool>> DebtAsked;

    void SetUp() override
    {
        // The message procedure lies outside the fixture and keeps a pointer to this one, which is
        // why TearDown has to set it back to null before the fixture goes away.
        DSMessageProc = [this](TDSMessageKind k, const QString& t) { Shown.emplace_back(k, t); };
        // A constant that was not set reads as an empty string. Asking count first keeps the
        // lookup from adding an empty entry to the map.
        Env.Stand.Constant = [this](const QString& c) { return Constants.count(c) ? Constants[c] : QString(); };
        // Builds one answering function for each icon. Each call notes the question as icon, bar
        // and text, then takes the next answer from the front of the queue. With Answers holding
        // true and false, the first question is continued, the second refused, and a third would
        // be continued because the queue is empty by then.
        auto answer = [this](const char* icon) {
            return [this, icon](const QString& t) {
                Asked << QString::fromLatin1(icon) + QLatin1Char('|') + t;
                if (Answers.empty())
                    return true;
                const bool a = Answers.front();
                Answers.pop_front();
                return a;
            };
        };
        Env.Stand.AskContinue = answer("warning");
        Env.Stand.AskContinueError = answer("error");
        Env.Stand.AskYesNo = answer("yesno");
        // the register of a contract row is its kind, as the service layer reads it
        Env.Stand.DataSetReestr = [](TDataSet& row, int32_t def) {
            // The land field is looked at first. A field that is absent, null or zero is passed
            // over, so a contract with no kind gets the default the caller supplied.
            for (const char* f : {"SpLArDogType_ID", "SpArDogType_ID"})
                if (const TField* k = row.FindField(QString::fromLatin1(f)); k && !k->IsNull() && k->AsInteger() != 0)
                    return k->AsInteger();
            return def;
        };
        // The result is what a card is expected to hold as its query number: kind 115 gives 5,
        // which the test of the continued questions looks for.
        Env.Stand.ReestrQueryNameID = [](int32_t r) { return r == 150 ? 7 : r == 131 ? 6 : 5; };
        Env.Stand.ReestrInItem = [this](int32_t r, const QString& item) { return item == "sOForm" && OForm.count(r); };
        // Kinds 115 and 168 need a type, and only 115 needs a form as well. That is why other
        // kinds, such as 150 or 169, pass with the type left empty, and why the land cases have
        // none for a missing form.
        Env.Stand.ArDogTypeRequiresArType = [](int32_t r) { return r == 115 || r == 168; };
        Env.Stand.ArDogTypeRequiresArForm = [](int32_t r) { return r == 115; };
        // Adds 100, so that a contract kind and its counterpart cannot be mixed up in a test: 115
        // becomes 215 and 168 becomes 268.
        Env.Stand.UNPReestrForArDogType = [](int32_t r) { return r + 100; };
        Env.Stand.UNPReestrWithKBK = [this](int32_t unp) { return ReestrsWithKBK.count(unp) > 0; };
        Env.Stand.DogKBKOptional = [](TDataSet& row) { return FieldInt(row, "SpArDogType_ID") == 159; };
        Env.Stand.DogTypeCategoryNumbering = [](TDataSet&, int32_t r) { return r == 116; };
        // Every inquiry is noted, whatever the answer, so a test can count how often the debt was
        // looked up. The text handed over is checked here as well.
        Env.Stand.SubjDolg = [this](int32_t subj, bool land, const QString& note) {
            DebtAsked.emplace_back(subj, land);
            EXPECT_EQ(note, QStringLiteral("Актуализация договора невозможна!"));
            return Debtors.count(subj) > 0;
        };
        // Counts full years: the difference of the years, less one when the later date has not
        // reached the month and day of the earlier. From 2024-01-01 to 2029-01-01 gives 5, to
        // 2028-12-31 gives 4.
        Env.Stand.YearsBetween = [](TDateTime later, TDateTime earlier) {
            int y1, m1, d1, y2, m2, d2;
            later.DecodeDate(y1, m1, d1);
            earlier.DecodeDate(y2, m2, d2);
            return y1 - y2 - ((m1 < m2 || (m1 == m2 && d1 < d2)) ? 1 : 0);
        };
        // the service layer's record copy, as far as the lists of these tests need it
        Env.Stand.CopyRecord = [](TDataSet& from, TDataSet& to) {
            // Goes by the fields of the target and matches them by name, so columns the target
            // lacks are dropped. ID is left out on purpose of the comparison: a copied row can
            // show the right ID only if the rule sets it by itself.
            for (TField* f : to.Fields())
                if (const TField* s = from.FindField(f->FieldName()); s && f->FieldName() != "ID")
                    f->SetValue(s->Value());
        };
        // The rules are registered first and then hooked to the datasets and the environment. A
        // test may still replace a function of Env.Stand after this, as the period tests do with
        // PeriodsApart, and the rules use the new one.
        RegisterAllRules(Registry);
        Registry.Hook(Sets, Env);
    }
    void TearDown() override { DSMessageProc = nullptr; }

    // Creates the dataset on first use and otherwise hands it back as it stands, rows included.
    // Loops that open a name more than once therefore end each round with CancelUpdates.
    TOrmelClientDataSet& Open(const char* name)
    {
        TOrmelClientDataSet& ds = Sets.ClientDataSet(name);
        if (!ds.Active())
            ds.CreateDataSet();
        return ds;
    }
    static int32_t FieldInt(TDataSet& ds, const char* f)
    {
        // A field that is absent and one that is null both read as 0, so the result cannot tell
        // them from a stored zero.
        const TField* x = ds.FindField(QString::fromLatin1(f));
        return x && !x->IsNull() ? x->AsInteger() : 0;
    }
    // What the post told: the last message or question, "" when none.
    QString Said(size_t shownBefore, qsizetype askedBefore) const
    {
        // The caller passes the sizes of both lists from before the post, so older entries are not
        // taken for new ones. A message wins over a question when both came. The icon is cut off
        // at the first bar: "error|text" gives "text".
        if (Shown.size() > shownBefore)
            return Shown.back().second;
        if (Asked.size() > askedBefore)
            return Asked.back().section(QLatin1Char('|'), 1);
        return {};
    }
};

void Set(TDataSet& ds, const char* field, const Variant& v)
{
    // The field must exist in the dataset, as the result is used without a test. The filling
    // helpers go through FindField instead and skip what is missing.
    ds.FieldByName(QString::fromLatin1(field)).SetValue(v);
}

void Clear(TDataSet& ds, const char* field)
{
    ds.FieldByName(QString::fromLatin1(field)).Clear();
}

// A contract that passes every check of its card (of the fields its dataset has).
void FillSound(TDataSet& ds, bool land)
{
    // Hides the free function of the same name inside this helper. It skips fields the dataset
    // does not have, which lets one list of values serve the lease, land and tax-potential
    // datasets.
    auto Set = [&ds](const char* field, const Variant& v) {
        if (TField* f = ds.FindField(QString::fromLatin1(field)))
            f->SetValue(v);
    };
    Set("ID", 10);
    // State 1 asks for no signing date, registration or debt inquiry. Cases move to state 2, 3 or
    // 21 to bring those checks in.
    Set("SpState_ID", 1);
    Set("IsDopSogl", 0);
    // This number comes back as the subject of the debt inquiry, where the debtor test expects 7.
    Set("ArID", 7);
    Set("BegDat", Day(2024, 1, 1));
    // Both default kinds require a type, so the values set below are needed for the contract to
    // pass. A case that switches to another kind may lift that requirement along with the one it
    // is about.
    Set(land ? "SpLArDogType_ID" : "SpArDogType_ID", land ? 168 : 115);
    Set(land ? "SpLArType_ID" : "SpArType_ID", 1);
    if (!land)
        Set("SpArForm_ID", 1);
    Set("SpKBK_ID", 1);
    Set("DogNum", QStringLiteral("12"));
    Set("DogDat", Day(2024, 1, 1));
    Set("DeliveryDat", Day(2024, 1, 1));
}

struct TCheckCase {
    const char* Name;
    // Runs after the row was filled with sound values, so it only spoils or adds what the case
    // needs. It also gets the card and the fixture. The card is new for each case, but changes to
    // the fixture stay in force for the cases that follow.
    std::function<void(TDataSet&, TStandInCard&, TLeaseRulesFixture&)> Change;
    QString Said; // empty: the post goes through
    QString Page;
    QString Editor;
};

// Runs each case on a new row of the card's contract: a refused one stays in insert with nothing
// in the change log, the page and editor of its check shown; "Отмена" answers every question.
void RunCases(TLeaseRulesFixture& f, const char* dataSet, const char* reference, bool land, const std::vector<TCheckCase>& cases)
{
    // The dataset is shared by all cases of the list, so both branches below must leave it without
    // the row of the case. Otherwise the next Append would start from a dataset with leftovers.
    TOrmelClientDataSet& ds = f.Open(dataSet);
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TStandInCard card;
        card.CDS = &ds;
        // Registered before Append, so that the rules find this card for the whole life of the
        // row.
        f.Windows.Register(QString::fromLatin1(reference), &card);
        ds.Append();
        FillSound(ds, land);
        c.Change(ds, card, f);
        // The sizes are taken after the row was changed and right before the post, so that Said
        // reports only what the post itself brought up.
        const size_t shown = f.Shown.size();
        const qsizetype asked = f.Asked.size();
        // An empty queue would mean consent, so refusals have to be queued. Assigning replaces
        // whatever the case before left over; eight is the number of questions that can be refused
        // before consent sets in again.
        f.Answers.assign(8, false);
        if (c.Said.isEmpty()) {
            EXPECT_NO_THROW(ds.Post());
            EXPECT_EQ(f.Said(shown, asked), QString());
            EXPECT_EQ(ds.State(), dsBrowse);
            // The accepted row sits in the change log. Dropping the log takes it out again before
            // the next case.
            ds.CancelUpdates();
        } else {
            const int changes = ds.ChangeCount();
            // The exception itself carries no text the test looks at. The reason is read from the
            // message or question noted during the post.
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(f.Said(shown, asked), c.Said);
            EXPECT_EQ(ds.State(), dsInsert);
            EXPECT_EQ(ds.ChangeCount(), changes);
            // Compares the whole list, so the page must have been shown exactly once. An empty
            // page in a case does not mean that no page is shown: it expects one call with an
            // empty name. The same holds for the single focused editor.
            EXPECT_EQ(card.Pages, QStringList {c.Page});
            EXPECT_EQ(card.Focused, QStringList {c.Editor});
            ds.Cancel();
        }
        // The card is a local of this round. The entry has to be emptied before the card is
        // destroyed, or the window list would keep a pointer to it.
        f.Windows.Register(QString::fromLatin1(reference), nullptr);
    }
}

using TFix = TLeaseRulesFixture;

// The texts are compared in full, so spaces, marks and line breaks count. They stand here because
// several tests expect the same wording, and a change in a rule's text needs the same change here.
const QString kNoBegDat = QStringLiteral("Не указана дата начала действия документа!");
const QString kEndBeforeBeg = QStringLiteral("Дата начала действия не может быть позже даты окончания действия!");
const QString kPlanBeforeBeg = QStringLiteral("Дата начала действия не может быть позже даты планируемого окончания действия!");
const QString kNoKind = QStringLiteral("Не указан вид договора!");
const QString kNoType
    = QStringLiteral("Не указан тип договора!\r\nВ соответствии с настройками системы для договоров данного вида "
                     "указание типа договора является обязательным");
const QString kNoDelivery = QStringLiteral("Состояние АКТУАЛЬНЫЙ подразумевает наличие ДАТЫ подписания!");
const QString kNoReg
    = QStringLiteral("Состояние АКТУАЛЬНЫЙ ЗАРЕГИСТРИРОВАННЫЙ подразумевает наличие НОМЕРА и ДАТЫ регистрации в РосРеестре!");
const QString kYears = QStringLiteral("Для данного договора указано количество лет его действия, которое не совпадает с реальным "
                                      "количеством лет между датами начала и планируемого окончания!");

} // namespace

// Each case starts from a sound contract of kind 115 in state 1 that begins on 2024-01-01, and
// departs from it in a few fields. A refusal therefore points at the one check the case is named
// after.
TEST_F(TFix, LeaseContractChecksBeforePost)
{
    const QString noNum = QStringLiteral("Состояние АКТУАЛЬНЫЙ подразумевает наличие НОМЕРА договора\\доп. соглашения!");
    const QString noDat = QStringLiteral("Состояние АКТУАЛЬНЫЙ подразумевает наличие ДАТЫ договора\\доп. соглашения!");
    const QString kbk = QStringLiteral("КБК обязательно должен быть указан!");
    const std::vector<TCheckCase> cases = {
        {"sound", [](TDataSet&, TStandInCard&, TFix&) {}, {}, {}, {}},
        {"no start in state 1", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "BegDat"); }, kNoBegDat, "", "BegDat"},
        {"no start in state 0",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "BegDat");
                // In state 0 the start may stay empty, while the case above refuses the same row
                // in state 1.
                Set(ds, "SpState_ID", 0);
            },
            {}, {}, {}},
        {"no start in register 133",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "BegDat");
                Set(ds, "SpArDogType_ID", 133);
            },
            {}, {}, {}},
        {"no start in an sOForm register",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "BegDat");
                Set(ds, "SpArDogType_ID", 140);
            },
            {}, {}, {}},
        {"no start in exchange mode",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "BegDat");
                // The exemption comes from the card here and not from the row, whose kind is still
                // 115.
                c.Mena = true;
            },
            {}, {}, {}},
        {"pledge: no start, no lease type",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "BegDat");
                Clear(ds, "SpArType_ID");
                // Both omissions pass at once: the kind lifts the check of the start, and the type
                // is required just for 115 and 168 in this fixture.
                Set(ds, "SpArDogType_ID", 150);
            },
            {}, {}, {}},
        {"end on the start day", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "EndDat", Day(2024, 1, 1)); }, {}, {}, {}},
        {"end a day before", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "EndDat", Day(2023, 12, 31)); }, kEndBeforeBeg,
            "MainTab", "BegDat"},
        {"pledge page",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Set(ds, "EndDat", Day(2023, 12, 31));
                // MainTab stays in the list, so both pages are visible. The expected page shows
                // that the pledge page is preferred whenever it is there.
                c.VisiblePages << "ZalogMainTab";
            },
            kEndBeforeBeg, "ZalogMainTab", "BegDat"},
        {"planned end before", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "PlanEndDat", Day(2023, 6, 1)); }, kPlanBeforeBeg,
            "MainTab", "PlanEndDat"},
        {"no kind", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpArDogType_ID"); }, kNoKind, "", "SpArDogType_ID"},
        {"agreement without kind",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "SpArDogType_ID");
                // With the mark of an agreement and a parent contract the kind may be missing,
                // though the same gap stops a contract of its own.
                Set(ds, "IsDopSogl", 1);
                Set(ds, "Parent_ID", 3);
            },
            {}, {}, {}},
        {"no type", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpArType_ID"); }, kNoType, "", "SpArType_ID"},
        {"no form", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpArForm_ID"); },
            QStringLiteral("Не указана форма договора!\r\nВ соответствии с настройками системы для договоров данного вида "
                           "указание формы договора является обязательным"),
            "", "SpArForm_ID"},
        {"no KBK, register with KBK", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpKBK_ID"); }, kbk, "", "SpKBK_ID"},
        {"no KBK, register without: the question",
            [](TDataSet& ds, TStandInCard&, TFix& f) {
                Clear(ds, "SpKBK_ID");
                // Said reads a message and a question alike, so the outcome looks the same as in
                // the case above. The set stays empty for the rest of the list, and later cases
                // without a KBK therefore pass because of their own exemption and not because of
                // the register.
                f.ReestrsWithKBK.clear();
            },
            kbk, "", "SpKBK_ID"},
        {"no KBK, register 137",
            [](TDataSet& ds, TStandInCard&, TFix& f) {
                Clear(ds, "SpKBK_ID");
                // Kind 137 is let through here, while the land contracts refuse the same kind.
                Set(ds, "SpArDogType_ID", 137);
                f.ReestrsWithKBK.clear();
            },
            {}, {}, {}},
        {"no KBK, optional",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "SpKBK_ID");
                Set(ds, "SpArDogType_ID", 159);
            },
            {}, {}, {}},
        {"no KBK, editor hidden",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "SpKBK_ID");
                // A check whose editor the user cannot see is left out, even though the row still
                // lacks the value.
                c.HiddenEditors << "SpKBK_ID";
            },
            {}, {}, {}},
        {"actual without number",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 2);
                // A number made of blanks counts as missing, so a test for null alone would not be
                // enough.
                Set(ds, "DogNum", QStringLiteral("  "));
            },
            noNum, "MainTab", "DogNum"},
        {"archive without number",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 3);
                Clear(ds, "DogNum");
            },
            noNum, "MainTab", "DogNum"},
        {"actual without number, numbered by category",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 2);
                // Kind 116 is the one the fixture reports as numbered by category, and that lifts
                // the demand for a number in an actual state.
                Set(ds, "SpArDogType_ID", 116);
                Clear(ds, "DogNum");
            },
            {}, {}, {}},
        {"actual without number, WithoutControlADogNum",
            [](TDataSet& ds, TStandInCard&, TFix& f) {
                Set(ds, "SpState_ID", 2);
                Clear(ds, "DogNum");
                // The constant outlives this case, since the fixture is shared. The next case
                // clears it before it relies on a different exemption.
                f.Constants["WithoutControlADogNum"] = "Y";
            },
            {}, {}, {}},
        {"actual sOForm without number or date",
            [](TDataSet& ds, TStandInCard&, TFix& f) {
                // Without this the constant set by the case above would still excuse the missing
                // number, and the case would say nothing about kind 140.
                f.Constants.clear();
                Set(ds, "SpState_ID", 2);
                Set(ds, "SpArDogType_ID", 140);
                Clear(ds, "DogNum");
                Clear(ds, "DogDat");
            },
            {}, {}, {}},
        {"actual without date",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 2);
                Clear(ds, "DogDat");
            },
            noDat, "MainTab", "DogNum"},
        {"archive without signing date",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 3);
                Clear(ds, "DeliveryDat");
            },
            kNoDelivery, "MainTab", "DeliveryDat"},
        {"signing date editor hidden",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Set(ds, "SpState_ID", 3);
                Clear(ds, "DeliveryDat");
                // Hiding the editor lifts the signing date for leases. The land contracts ask for
                // it all the same, as their own case shows.
                c.HiddenEditors << "DeliveryDat";
            },
            {}, {}, {}},
        {"registered without registration",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 21);
                // The number is given and the date is not, and the post is still refused:
                // registration needs both.
                Set(ds, "UstRegNum", QStringLiteral("1"));
            },
            kNoReg, "MainTab", "UstRegNum"},
        {"five years over five years",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "Years", 5);
                // From 2024-01-01 to 2029-01-01 the fixture counts 5 full years, equal to the
                // term, so nothing is asked.
                Set(ds, "PlanEndDat", Day(2029, 1, 1));
            },
            {}, {}, {}},
        {"five years over four",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "Years", 5);
                // One day less brings the count down to 4, which no longer matches the term of 5.
                Set(ds, "PlanEndDat", Day(2028, 12, 31));
            },
            kYears, "MainTab", "Years"},
        {"five years, no planned end", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "Years", 5); }, kYears, "MainTab",
            "Years"},
        {"no years, no planned end", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "Years", 0); }, {}, {}, {}},
        {"read-only mode 1: no check",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "SpArDogType_ID");
                // The missing kind would be refused in mode 2. Its passing here shows that the
                // mode is looked at before the fields are.
                c.CardMode = 1;
            },
            {}, {}, {}},
        {"read-only mode 7: no check",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "SpArDogType_ID");
                c.CardMode = 7;
            },
            {}, {}, {}},
        {"hidden card: no check",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "SpArDogType_ID");
                c.IsVisible = false;
            },
            {}, {}, {}},
        {"card not listening: no check",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "SpArDogType_ID");
                // Assigned directly, so the card merely appears to have its events off. The rules
                // then treat it as if no card were there to check.
                c.Listening = false;
            },
            {}, {}, {}},
    };
    RunCases(*this, "ArendaCDS", "Tek_ArCardFrm", false, cases);
}

// The questions of the checks: the error kind before the state's signing date, the warning kind
// for the registration and the term; "Продолжить" goes on to the next check.
TEST_F(TFix, LeaseQuestionsGoOnWhenContinued)
{
    // No answers are queued, so every question is continued and the post goes through with four
    // gaps in one row: no start, no signing date, no registration, and a term of 3 years without a
    // planned end. The order of the list is the order of the checks.
    TOrmelClientDataSet& ds = Open("ArendaCDS");
    TStandInCard card;
    card.CDS = &ds;
    Windows.Register("Tek_ArCardFrm", &card);
    ds.Append();
    FillSound(ds, false);
    Set(ds, "SpState_ID", 21);
    Clear(ds, "BegDat");
    Clear(ds, "DeliveryDat");
    Set(ds, "Years", 3);
    Debtors.clear();
    ds.Post();
    EXPECT_EQ(Asked, (QStringList {"error|" + kNoBegDat, "error|" + kNoDelivery, "warning|" + kNoReg, "warning|" + kYears}));
    // The card started with 0. The 5 is what ReestrQueryNameID gives for kind 115, so the post has
    // set it on the card.
    EXPECT_EQ(card.QueryID, 5);
    EXPECT_TRUE(Shown.empty());
}

// A change into an actual state asks about the tenant's debt; a debtor's contract stays in edit.
TEST_F(TFix, ActualizingADebtorsContractIsRefused)
{
    // Follows one contract through several posts. The debt is looked up when the state changes
    // into an actual one: 1 to 2 and later 2 to 21 ask, while an edit that leaves the state at 2
    // does not.
    TOrmelClientDataSet& ds = Open("ArendaCDS");
    TStandInCard card;
    card.CDS = &ds;
    Windows.Register("Tek_ArCardFrm", &card);
    ds.Append();
    FillSound(ds, false);
    ds.Post();
    EXPECT_TRUE(DebtAsked.empty()); // state 1
    // 7 is the subject FillSound put into the row, so from here on the tenant counts as a debtor.
    Debtors = {7};
    ds.Edit();
    Set(ds, "SpState_ID", 2);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), dsEdit);
    ASSERT_EQ(DebtAsked.size(), 1u);
    // The second value is the land flag, which is false for a lease of property.
    EXPECT_EQ(DebtAsked[0], std::make_pair(int32_t(7), false));
    Debtors.clear();
    // The row is still in the edit that was refused, so the same change is posted again and the
    // debt is looked up a second time.
    ds.Post();
    ds.MergeChangeLog(); // saved: the state read back is 2
    ds.Edit();
    Set(ds, "Prim", QStringLiteral("x")); // still state 2: not asked again
    ds.Post();
    // Two in all: the refused post and the one repeated after it. The edit of the note added none.
    EXPECT_EQ(DebtAsked.size(), 2u);
    ds.Edit();
    Set(ds, "SpState_ID", 21);
    // State 21 also wants a registration number and date. With both given, the debt inquiry is the
    // one thing this change brings up.
    Set(ds, "UstRegNum", QStringLiteral("1"));
    Set(ds, "UstRegDat", Day(2024, 2, 1));
    ds.Post();
    EXPECT_EQ(DebtAsked.size(), 3u);
}

// The base is a land contract of kind 168. Refusals here show an empty page name, unlike the
// property leases with their MainTab, and several exemptions differ from those of the leases.
TEST_F(TFix, LandLeaseChecksBeforePost)
{
    const QString noStart = QStringLiteral("Не указана дата начала действия договора/доп.соглашения!");
    const QString fromNachPer
        = QStringLiteral("Дата начала действия (начального периода) не может быть позже даты окончания действия!");
    const QString planFromNachPer
        = QStringLiteral("Дата начала действия (начального периода) не может быть позже даты планируемого окончания действия!");
    const QString archive = QStringLiteral("Состояние АРХИВНЫЙ подразумевает наличие ДАТЫ ФАКТИЧЕСКОГО ОКОНЧАНИЯ!");
    const std::vector<TCheckCase> cases = {
        {"sound", [](TDataSet&, TStandInCard&, TFix&) {}, {}, {}, {}},
        {"no kind", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpLArDogType_ID"); }, kNoKind, "", "SpLArDogType_ID"},
        {"no type", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpLArType_ID"); }, kNoType, "", "SpLArType_ID"},
        {"no start", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "BegDat"); }, noStart, "", "BegDat"},
        {"no start, kind 169",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Clear(ds, "BegDat");
                // Kind 169 has no demand for a start. It does not need a type either, so nothing
                // else stands in the way.
                Set(ds, "SpLArDogType_ID", 169);
            },
            {}, {}, {}},
        {"query kind 30: no start, no type",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "BegDat");
                Clear(ds, "SpLArType_ID");
                // The exemption hangs on the query number held by the card. The kind in the row is
                // still 168, which would need both values.
                c.QueryID = 30;
            },
            {}, {}, {}},
        {"end before the initial period",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                // The end, 2024-02-01, lies after the start of 2024-01-01 but before the initial
                // period of 2024-03-01. The expected text names the initial period, so that is the
                // date compared.
                Set(ds, "NachPerBegDat", Day(2024, 3, 1));
                Set(ds, "EndDat", Day(2024, 2, 1));
            },
            fromNachPer, "", "EndDat"},
        {"end before start, after the initial period",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                // The counterpart: the end of 2023-06-01 lies before the start but after the
                // initial period of 2023-01-01, and the row passes. Once an initial period is
                // given, the end is measured against it and not against the start.
                Set(ds, "NachPerBegDat", Day(2023, 1, 1));
                Set(ds, "EndDat", Day(2023, 6, 1));
            },
            {}, {}, {}},
        {"end before start", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "EndDat", Day(2023, 6, 1)); }, kEndBeforeBeg, "",
            "EndDat"},
        {"KBK with its caption", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "SpKBK_ID"); },
            QStringLiteral("КБК  обязательно должен быть указан!"), "", "SpKBK_ID"},
        {"KBK question with an empty caption, any kind",
            [](TDataSet& ds, TStandInCard& c, TFix& f) {
                Clear(ds, "SpKBK_ID");
                Set(ds, "SpLArDogType_ID", 137);
                // The message begins with the caption of the card followed by two spaces. With an
                // empty caption the two spaces remain at its front, and the expected text has to
                // keep them.
                c.KBKCaption.clear();
                f.ReestrsWithKBK.clear();
            },
            QStringLiteral("  обязательно должен быть указан!"), "", "SpKBK_ID"},
        {"planned end before the initial period",
            [](TDataSet& ds, TStandInCard&, TFix& f) {
                // 268 is kind 168 raised by 100, so from this case on the land register counts as
                // one with a KBK.
                f.ReestrsWithKBK = {268};
                Set(ds, "NachPerBegDat", Day(2024, 3, 1));
                // The planned end follows the same rule as the actual one: 2024-02-01 is after the
                // start, yet before the initial period of 2024-03-01, and is refused.
                Set(ds, "PlanEndDat", Day(2024, 2, 1));
            },
            planFromNachPer, "", "PlanEndDat"},
        {"planned end before start", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "PlanEndDat", Day(2023, 6, 1)); },
            kPlanBeforeBeg, "", "PlanEndDat"},
        {"renewal of kind 167 planned before its start",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpLArDogType_ID", 167);
                // A predecessor together with kind 167 lets the planned end lie before the start.
                // The next case keeps the predecessor with kind 168 and is refused, so the
                // predecessor alone is not enough.
                Set(ds, "PredArenda_ID", 4);
                Set(ds, "PlanEndDat", Day(2023, 6, 1));
            },
            {}, {}, {}},
        {"renewal of kind 168 planned before its start",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "PredArenda_ID", 4);
                Set(ds, "PlanEndDat", Day(2023, 6, 1));
            },
            kPlanBeforeBeg, "", "PlanEndDat"},
        {"registered without registration", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "SpState_ID", 21); }, kNoReg, "",
            "UstRegNum"},
        {"archive without end",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 3);
                // Both the signing date and the actual end are missing. The expected text is the
                // one about the end, so that is the demand which stops an archived contract here.
                Clear(ds, "DeliveryDat");
            },
            archive, "", "EndDat"},
        {"archive without end, kind 169",
            [](TDataSet& ds, TStandInCard&, TFix&) {
                Set(ds, "SpState_ID", 3);
                // The same archived contract without an end passes with kind 169.
                Set(ds, "SpLArDogType_ID", 169);
            },
            {}, {}, {}},
        {"actual without signing date, editor hidden",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Set(ds, "SpState_ID", 2);
                Clear(ds, "DeliveryDat");
                // The editor is hidden and the signing date is demanded nonetheless, in contrast
                // to the property leases.
                c.HiddenEditors << "DeliveryDat";
            },
            kNoDelivery, "", "DeliveryDat"},
        {"term", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "Years", 2); }, kYears, "", "Years"},
        {"mode 7: no check",
            [](TDataSet& ds, TStandInCard& c, TFix&) {
                Clear(ds, "SpLArDogType_ID");
                c.CardMode = 7;
            },
            {}, {}, {}},
    };
    // Asked is not cleared between the cases, so after this call it holds the questions of the
    // whole list with their icons, which the loop below goes through.
    RunCases(*this, "LArendaCDS", "Tek_LArCardFrm", true, cases);
    // the registration and signing questions of land leases have the error icon
    for (const QString& q : Asked) {
        // Each entry starts with its icon, so the text is matched at the end. Property leases put
        // the registration question with the warning icon instead.
        if (q.endsWith(kNoReg) || q.endsWith(kNoDelivery) || q.endsWith(archive)) {
            EXPECT_TRUE(q.startsWith("error|")) << q.toStdString();
        }
    }
}

// The tax-potential cards check the start on their own page.
TEST_F(TFix, TaxPotentialChecksBeforePost)
{
    // The page expected is NPMainTab, though the card reports only MainTab as visible. The two
    // datasets go through the same checks but differ in the text for a missing start and in the
    // editor focused when the end comes too early.
    RunCases(*this, "NalogCDS", "Tek_ArCardFrm", false,
        {{"no start", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "BegDat"); }, kNoBegDat, "NPMainTab", "BegDat"},
            {"end before start", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "EndDat", Day(2023, 1, 1)); }, kEndBeforeBeg,
                "NPMainTab", "BegDat"}});
    RunCases(*this, "LNalogCDS", "Tek_LArCardFrm", true,
        {{"no start", [](TDataSet& ds, TStandInCard&, TFix&) { Clear(ds, "BegDat"); }, QStringLiteral("Не указана дата начала!"),
             "NPMainTab", "BegDat"},
            {"end before start", [](TDataSet& ds, TStandInCard&, TFix&) { Set(ds, "EndDat", Day(2023, 1, 1)); }, kEndBeforeBeg,
                "NPMainTab", "EndDat"}});
    EXPECT_TRUE(Asked.filter("error|").isEmpty()); // warning questions both
}

namespace {

// The list a card was opened from: a few contract columns.
struct TContractList {
    TOrmelClientDataSet List;
    TContractList()
    {
        // Fewer columns than a contract has: the copy must manage with a target that lacks most of
        // the fields.
        List.FieldDefs().Add("ID", TFieldType::ftInteger);
        List.FieldDefs().Add("DogNum", TFieldType::ftString, 64);
        List.FieldDefs().Add("Parent_ID", TFieldType::ftInteger);
        List.CreateDataSet();
        List.AppendRecord({int32_t(3), QStringLiteral("old")});
        // Takes the row into the stored data, so the list starts with no changes of its own and a
        // later count of 0 means that the copy has left none.
        List.MergeChangeLog();
    }
};

} // namespace

// A new contract shows in the card's list without a change of the list's own, once its checks
// passed; an agreement is not copied; the card's events are off while the list takes the row.
TEST_F(TFix, NewContractIsCopiedIntoTheCardsListOnceChecked)
{
    for (const char* name : {"ArendaCDS", "LArendaCDS", "NalogCDS"}) {
        SCOPED_TRACE(name);
        // The first letter of the dataset name decides which fields are filled and which card is
        // registered: LArendaCDS is land, the other two are not.
        const bool land = name[0] == 'L';
        const char* reference = land ? "Tek_LArCardFrm" : "Tek_ArCardFrm";
        TOrmelClientDataSet& ds = Open(name);
        TContractList out;
        TStandInCard card;
        card.CDS = &ds;
        card.OutCDS = &out.List;
        Windows.Register(reference, &card);

        ds.Append();
        FillSound(ds, land);
        // Differs from 3, the ID of the list's own row, so the contract counts as not yet listed.
        Set(ds, "ID", 20);
        Set(ds, "EndDat", Day(2023, 1, 1));
        // With the queue empty every question is continued. The post is refused even so, which
        // shows that an end before the start is a message and cannot be waved through.
        Answers.clear();
        EXPECT_THROW(ds.Post(), EAbort); // refused: nothing copied
        EXPECT_EQ(out.List.RecordCount(), 1);
        // The refused row is still being inserted, so repairing it and posting again is enough.
        Clear(ds, "EndDat");
        ds.Post();
        EXPECT_EQ(out.List.RecordCount(), 2);
        EXPECT_EQ(out.List.FieldByName("ID").AsInteger(), 20);
        EXPECT_EQ(out.List.FieldByName("DogNum").AsString(), "12");
        // The list has gained a row but no change, while its logging is on again afterwards and
        // its controls are enabled. The copy must therefore put back whatever it switches off.
        EXPECT_EQ(out.List.ChangeCount(), 0);
        EXPECT_TRUE(out.List.LogChanges());
        EXPECT_FALSE(out.List.ControlsDisabled());
        // One pair for two posts: the refused one did not touch the card's events.
        EXPECT_EQ(card.IsEventSwitches, (std::vector<bool> {false, true}));

        ds.Append(); // an agreement of the block
        FillSound(ds, land);
        Set(ds, "ID", 21);
        // The parent is what marks the row as part of a block, so the list keeps its two rows.
        Set(ds, "Parent_ID", 20);
        ds.Post();
        EXPECT_EQ(out.List.RecordCount(), 2);
        ds.CancelUpdates();
        Windows.Register(reference, nullptr);
    }
}

// The land card's list already on the new contract's row: no second copy, but the checks run.
TEST_F(TFix, LandContractListedAlreadyIsCheckedNotCopied)
{
    TOrmelClientDataSet& ds = Open("LArendaCDS");
    TContractList out;
    TStandInCard card;
    card.CDS = &ds;
    card.OutCDS = &out.List;
    Windows.Register("Tek_LArCardFrm", &card);
    ds.Append();
    FillSound(ds, true);
    // The list has a single row and stands on it, so the new contract and the current row share
    // the ID 3.
    Set(ds, "ID", 3); // the list's current row
    Clear(ds, "SpLArDogType_ID");
    // The missing kind is refused although nothing is to be copied, so skipping the copy does not
    // skip the checks.
    EXPECT_THROW(ds.Post(), EAbort);
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.back().second, kNoKind);
    Set(ds, "SpLArDogType_ID", 168);
    ds.Post();
    EXPECT_EQ(out.List.RecordCount(), 1);
    // The copy would have switched the events off and on. An empty list shows that it was not even
    // begun.
    EXPECT_TRUE(card.IsEventSwitches.empty());
}

// The block card's tree may refuse to move while its embedded card cannot close, and the embedded
// card follows the tree; other datasets and rows moved by code leave the card alone.
TEST_F(TFix, BlockTreeIsCoupledToTheEmbeddedCard)
{
    for (const char* name : {"ArendaCDS", "ZalogCDS", "NalogCDS", "LArendaCDS", "LZalogCDS", "LNalogCDS"}) {
        SCOPED_TRACE(name);
        const char* reference = name[0] == 'L' ? "Tek_LArendaCardFrm" : "Tek_ArendaCardFrm";
        TOrmelClientDataSet& ds = Open(name);
        for (int i = 0; i < 3; ++i)
            ds.AppendRecord({});
        // Done before the block card is registered, so neither filling the rows nor going to the
        // first one counts as a question to the card.
        ds.First();
        TStandInBlock block;
        block.Tree = &ds;
        Windows.Register(reference, &block);
        block.MayScroll = false;
        // The refusal ends the move with an exception and the tree stays on row 1. The card was
        // asked once and not rebuilt.
        EXPECT_THROW(ds.Next(), EAbort);
        EXPECT_EQ(ds.RecNo(), 1);
        EXPECT_EQ(block.ReInits, 0);
        block.MayScroll = true;
        ds.Next();
        EXPECT_EQ(ds.RecNo(), 2);
        EXPECT_EQ(block.ReInits, 1);
        // Moves made while the controls are disabled count as done by code, and the card is
        // neither asked nor rebuilt. The tree goes from row 2 to row 3 unnoticed.
        ds.DisableControls();
        ds.Next();
        ds.EnableControls();
        block.Listening = false;
        ds.Prior();
        block.Listening = true;
        TOrmelClientDataSet other;
        // The card now shows another dataset as its tree, so moves of this one are none of its
        // concern.
        block.Tree = &other;
        ds.Next();
        // Two questions come from the refused move and the one that went through. The three moves
        // after them, with controls off, without listening and with another tree, added nothing.
        EXPECT_EQ(block.Asked, 2);
        EXPECT_EQ(block.ReInits, 1);
        Windows.Register(reference, nullptr);
        ds.CancelUpdates();
    }
}

// No card is registered, so the rows are posted without checks although most of their fields are
// empty. What is tested is the values worked out from the fields that were set.
TEST_F(TFix, ContractCalculatedFields)
{
    Constants["LRoundS"] = "N";
    for (const char* name : {"ArendaCDS", "LArendaCDS"}) {
        SCOPED_TRACE(name);
        TOrmelClientDataSet& ds = Open(name);
        ds.Append();
        Set(ds, "IsDolg", QStringLiteral("Y"));
        Set(ds, "Area", QStringLiteral("12"));
        Set(ds, "Kvartal", QStringLiteral("34"));
        Set(ds, "KNum", QStringLiteral("5"));
        Set(ds, "Dolja_Up", 1);
        Set(ds, "AdrArea", QStringLiteral("Центральный"));
        ds.Post();
        EXPECT_EQ(ds.FieldByName("LDolg").AsString(), QStringLiteral("ВНИМАНИЕ!   ДОЛГ!"));
        // Area, quarter and number are joined without a separator: 12, 34 and 5 give 12345.
        EXPECT_EQ(ds.FieldByName("FullKNum").AsString(), "12345");
        // Not each of the two datasets need have this field, so it is looked up and checked only
        // where it exists.
        if (const TField* dolja = ds.FindField("Dolja")) {
            EXPECT_EQ(dolja->AsString(), "1");
        }
        EXPECT_EQ(ds.FieldByName("CalcArea").AsString(), QStringLiteral("Центральный"));
        ds.Edit();
        Set(ds, "IsDolg", QStringLiteral("N"));
        ds.Post();
        // The warning has to go away again when the mark is taken back, so the field must be
        // worked out anew on each post.
        EXPECT_EQ(ds.FieldByName("LDolg").AsString(), QString());
        ds.CancelUpdates();
    }
}

namespace {

struct TSumCase {
    const char* Name;
    std::function<void(TDataSet&)> Change;
    QString Said; // empty: posted
    QString Editor;
};

// A planned, base-month or credit row that passes its form's checks.
void FillSum(TDataSet& ds)
{
    // Fields a dataset lacks are skipped, so one helper fills planned sums, base-month sums,
    // credits and credit periods. The end date is left empty, which all of these accept.
    for (const char* f : {"ArSum", "ArLgotSum", "Summa", "PercentVal"})
        if (TField* x = ds.FindField(QString::fromLatin1(f)))
            x->SetValue(Variant(100.0));
    for (const char* f : {"ArDatSum", "BegDat"})
        if (TField* x = ds.FindField(QString::fromLatin1(f)))
            x->SetValue(Variant(Day(2024, 1, 1)));
    for (const char* f : {"ArTextSum", "Docs_ID", "Key_ID", "Arenda_ID", "ArCreditSum_ID"})
        if (TField* x = ds.FindField(QString::fromLatin1(f)))
            x->SetAsString(QStringLiteral("1"));
}

void RunSumCases(TLeaseRulesFixture& f, const char* dataSet, const char* reference, const std::vector<TSumCase>& cases)
{
    TOrmelClientDataSet& ds = f.Open(dataSet);
    TForm form;
    f.Windows.Register(QString::fromLatin1(reference), &form);
    for (const TSumCase& c : cases) {
        SCOPED_TRACE(std::string(dataSet) + ": " + c.Name);
        // One form serves the whole list, so its record of focused editors is emptied for each
        // case. Rows that were accepted stay in the dataset until the list is done.
        form.Focused.clear();
        ds.Append();
        FillSum(ds);
        c.Change(ds);
        const size_t shown = f.Shown.size();
        const qsizetype asked = f.Asked.size();
        f.Answers.assign(4, false);
        if (c.Said.isEmpty()) {
            EXPECT_NO_THROW(ds.Post());
            EXPECT_EQ(f.Said(shown, asked), QString());
        } else {
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(f.Said(shown, asked), c.Said);
            EXPECT_EQ(ds.State(), dsInsert);
            EXPECT_EQ(form.Focused, QStringList {c.Editor});
            ds.Cancel();
        }
    }
    ds.CancelUpdates();
    // the form hidden, or the rows filled by code: no check
    for (int v = 0; v < 2; ++v) {
        form.IsVisible = v == 1;
        ds.DisableControls();
        // The row is posted without a single value. A check that did run would throw, and the
        // exception would fail the test.
        ds.Append();
        ds.Post();
        ds.EnableControls();
        ds.CancelUpdates();
    }
    f.Windows.Register(QString::fromLatin1(reference), nullptr);
}

const QString kNegative = QStringLiteral("Сумма планируемой платы не может быть отрицательным числом");
const QString kNoDatSum = QStringLiteral("Дата расчета обязательно должна быть указана");

auto ClearF(const char* field)
{
    // The function returned keeps the pointer and not a copy of the text, so the field name must
    // be a literal or otherwise outlive the case.
    return [field](TDataSet& ds) { Clear(ds, field); };
}
auto SetF(const char* field, double v)
{
    return [field, v](TDataSet& ds) { Set(ds, field, v); };
}

} // namespace

TEST_F(TFix, PlannedSumChecksBeforePost)
{
    // These sums have their own wording and accept an empty calculation text, which the four
    // datasets below refuse. A missing privileged sum is treated like one of zero.
    RunSumCases(*this, "ArSumCDS_", "Tek_ArSumFrm",
        {{"sound", [](TDataSet&) {}, {}, {}},
            {"no sum", ClearF("ArSum"), QStringLiteral("Сумма планируемой платы (нормативная) обязательно должна быть указана"),
                "ArSumDBEdit"},
            {"negative sum", SetF("ArSum", -1), kNegative, "ArSumDBEdit"},
            {"negative privileged sum", SetF("ArLgotSum", -1), kNegative, "ArLgotSumDBEdit"},
            {"no calculation date", ClearF("ArDatSum"), kNoDatSum, "ArLgotSumDBEdit"},
            {"no calculation text: no test", ClearF("ArTextSum"), {}, {}},
            {"end before start", [](TDataSet& ds) { Set(ds, "EndDat", Day(2023, 1, 1)); }, kEndBeforeBeg, "BegDatDBEdit"},
            {"zero sum", SetF("ArSum", 0), QStringLiteral("Сумма планируемой платы (нормативная) равна 0!"), "ArSumDBEdit"},
            {"no privileged sum", ClearF("ArLgotSum"), QStringLiteral("Сумма планируемой платы (фактическая) равна 0!"),
                "ArLgotSumDBEdit"}});
    // All four use the same form and the same texts, so one list of cases runs over each of them.
    for (const char* land : {"LArSumCDS_", "LArNpSumCDS_", "_OwnerKaznaLArSumCDS", "_OwnerKaznaArSumCDS"})
        RunSumCases(*this, land, "Tek_ArSumFrm",
            {{"no sum", ClearF("ArSum"), QStringLiteral("Сумма планируемой платы ВСЕГО обязательно должна быть указана"),
                 "ArSumDBEdit"},
                {"negative privileged sum", SetF("ArLgotSum", -1), kNegative, "ArLgotSumDBEdit"},
                {"no calculation text", ClearF("ArTextSum"), QStringLiteral("Не заполнен текст формулы расчета!"),
                    "ArTextSumDBEdit"},
                {"zero sum", SetF("ArSum", 0), QStringLiteral("Сумма планируемой платы ВСЕГО равна 0!"), "ArSumDBEdit"},
                {"zero privileged sum", SetF("ArLgotSum", 0), QStringLiteral("Сумма планируемой платы С УЧЕТОМ ЛЬГОТ равна 0!"),
                    "ArLgotSumDBEdit"}});
}

// A zero sum without a privileged one asks twice; "Отмена" on the second stays on the privileged
// sum. An inserted property sum tells of later accruals and is posted all the same.
TEST_F(TFix, PlannedSumQuestionsInTurn)
{
    std::vector<std::tuple<int32_t, int32_t, TDateTime>> told;
    // Replaces the answer of the fixture to note the kind, contract and date that the rule hands
    // over.
    Env.Stand.NachAfterDat = [&](int32_t unp, int32_t arenda, TDateTime d) { told.emplace_back(unp, arenda, d); };
    TForm form;
    Windows.Register("Tek_ArSumFrm", &form);
    TOrmelClientDataSet& ds = Open("ArSumCDS_");
    ds.Append();
    FillSum(ds);
    Set(ds, "ArSum", 0.0);
    Clear(ds, "ArLgotSum");
    // The zero sum is continued and the missing privileged sum refused. The focus then belongs to
    // the second question, and nothing has been told about accruals yet.
    Answers = {true, false};
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(Asked,
        (QStringList {
            "warning|Сумма планируемой платы (нормативная) равна 0!", "warning|Сумма планируемой платы (фактическая) равна 0!"}));
    EXPECT_EQ(form.Focused, QStringList {"ArLgotSumDBEdit"});
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_TRUE(told.empty());
    Answers = {true, true};
    ds.Post();
    ASSERT_EQ(told.size(), 1u);
    // 215 is kind 115 raised by 100. The 1 and the date are the contract and the day that FillSum
    // put into the row.
    EXPECT_EQ(told[0], std::make_tuple(int32_t(215), int32_t(1), Day(2024, 1, 1)));
    ds.Edit(); // not inserting: not told again
    // Sums other than zero keep the two questions away, so the repeated post has nothing to ask.
    Set(ds, "ArSum", 5.0);
    Set(ds, "ArLgotSum", 5.0);
    ds.Post();
    EXPECT_EQ(told.size(), 1u);
}

// Overlapping sums go back into edit with a blank added to the text; the key of the comparison
// follows CanCrossArSum; a posted sum tells the open card.
TEST_F(TFix, PlannedSumPeriodsAndTheCard)
{
    QStringList keys;
    bool apart = false;
    // Notes the key by which rows are grouped for the comparison and answers with the current
    // value of the flag, so one row can first be refused and then accepted.
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString& key) {
        keys << key;
        return apart;
    };
    QStringList actual;
    Env.Stand.ActualHistory = [&](TDataSet&, TDataSet&, const QString& target, bool, const QString&, const Variant&,
                                  const QString& v) { actual << target + "=" + v; };
    std::vector<bool> marked;
    Env.Stand.MarkNeedUNachPlat = [&](bool v, TDataSet*, TDataSet*, bool force) {
        marked.push_back(v);
        EXPECT_FALSE(force);
    };
    TForm form;
    TOrmelClientDataSet contract;
    contract.FieldDefs().Add("SpState_ID", TFieldType::ftInteger);
    contract.FieldDefs().Add("TekArLgotSum", TFieldType::ftFloat);
    contract.CreateDataSet();
    // The contract is in state 2, an actual one, which is a condition for the receipts' mark. The
    // current sum is left empty.
    contract.AppendRecord({int32_t(2)});
    form.DataSets["CDS"] = &contract;
    form.Flags["NeedUNachPlatCBVisible"] = true;
    Windows.Register("Tek_ArSumFrm", &form);
    TStandInCard card;
    card.CDS = &contract;
    // One card is registered under both names because the runs below mix property and land sums.
    Windows.Register("Tek_ArCardFrm", &card);
    Windows.Register("Tek_LArCardFrm", &card);

    // Cross is the value given to CanCrossArSum, and the other members are what the run expects:
    // the comparison key, the message, whether the card is told to recalculate, and the updates of
    // the current sum.
    struct TRun {
        const char* DataSet;
        const char* Cross;
        QString Key, Said;
        bool Recalc;
        QStringList Actual;
    };
    // For property sums the constant decides: N compares with an empty key and updates the current
    // sum on the contract, Y compares by contract and tells the card to recalculate. The land sums
    // compare by contract even with N.
    const std::vector<TRun> runs = {
        {"ArSumCDS_", "N", "", "Обнаружено пересечение периодов действия сумм планируемой платы по договору!", false,
            {"TekArLgotSum=ArLgotSum"}},
        {"ArSumCDS_", "Y", "Arenda_ID", "Обнаружено пересечение периодов действия сумм планируемой платы по договору!", true, {}},
        {"LArSumCDS_", "N", "Arenda_ID", "Обнаружено пересечение периодов действия сумм планируемой платы!", true, {}},
        {"LArNpSumCDS_", "N", "Arenda_ID", "Обнаружено пересечение периодов действия сумм планируемой платы!", false, {}},
    };
    for (const TRun& r : runs) {
        SCOPED_TRACE(std::string(r.DataSet) + " " + r.Cross);
        Constants["CanCrossArSum"] = r.Cross;
        TOrmelClientDataSet& ds = Open(r.DataSet);
        keys.clear();
        actual.clear();
        marked.clear();
        card.NeedRecalc = false;
        apart = false;
        ds.Append();
        FillSum(ds);
        Answers.assign(4, true);
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(keys, QStringList {r.Key});
        EXPECT_EQ(Shown.back().second, r.Said);
        // The row was being inserted and is now in edit, so the overlap is found after the row has
        // been posted, and the row is then opened again. The checks of single fields leave it in
        // insert instead.
        EXPECT_EQ(ds.State(), dsEdit);
        // FillSum wrote "1"; the blank after it is the change made when the row was reopened.
        EXPECT_EQ(ds.FieldByName("ArTextSum").AsString(), "1 ");
        EXPECT_FALSE(ds.FieldByName("LastAccess").IsNull());
        // The same row is posted a second time, now with no overlap, and what follows a successful
        // post can be checked.
        apart = true;
        ds.Post();
        EXPECT_EQ(card.NeedRecalc, r.Recalc);
        EXPECT_EQ(actual, r.Actual);
        // the receipts' mark asked for an actual contract; not for the tax-potential sums
        EXPECT_EQ(marked, std::string(r.DataSet) == "LArNpSumCDS_" ? std::vector<bool> {} : std::vector<bool> {true});
        ds.CancelUpdates();
    }
    // The mark is already set on the form, so the post does not ask for it again. The flag for
    // separate periods is still true from the last run, which lets the row through.
    form.Flags["NeedUNachPlatCBChecked"] = true;
    marked.clear();
    TOrmelClientDataSet& ds = Open("ArSumCDS_");
    ds.Append();
    FillSum(ds);
    ds.Post();
    EXPECT_TRUE(marked.empty());
    ds.CancelUpdates();
}

// Credits and credit periods share one form, while base-month sums have their own. A credit needs
// a basis document, and a period may stay open with no end.
TEST_F(TFix, BaseMonthAndCreditChecks)
{
    RunSumCases(*this, "ArBaseMSCDS", "Tek_ArBaseMSFrm",
        {{"sound", [](TDataSet&) {}, {}, {}},
            {"no sum", ClearF("ArSum"), QStringLiteral("Сумма за Базовый месяц обязательно должна быть указана!"), "ArSumDBEdit"},
            {"negative sum", SetF("ArSum", -1), QStringLiteral("Сумма за Базовый месяц не может быть отрицательным числом!"),
                "ArSumDBEdit"},
            {"no date", ClearF("ArDatSum"), kNoDatSum, "ArDatSumDBEdit"},
            {"end before start", [](TDataSet& ds) { Set(ds, "EndDat", Day(2023, 1, 1)); }, kEndBeforeBeg, "BegDatDBEdit"},
            {"zero sum", SetF("ArSum", 0), QStringLiteral("Сумма за Базовый месяц равна 0!"), "ArSumDBEdit"}});
    RunSumCases(*this, "ArCreditSumCDS_", "Tek_ArCreditSumFrm",
        {{"sound", [](TDataSet&) {}, {}, {}},
            {"no sum", ClearF("Summa"), QStringLiteral("Сумма зачета должна быть указана!"), "SummaDBEdit"},
            {"negative sum", SetF("Summa", -1), QStringLiteral("Сумма зачета не может быть отрицательным числом!"),
                "SummaDBEdit"},
            {"no basis document", ClearF("Docs_ID"), QStringLiteral("Документ-основание обязательно должен быть указан!"),
                "DocsDBEdit"}});
    RunSumCases(*this, "_ArCreditPeriodCDS", "Tek_ArCreditSumFrm",
        {{"sound", [](TDataSet&) {}, {}, {}}, {"no end", ClearF("EndDat"), {}, {}},
            {"no percent", ClearF("PercentVal"), QStringLiteral("Величина процента должна быть указана!"), "PercentValDBEdit"},
            {"negative percent", SetF("PercentVal", -1), QStringLiteral("Величина процента не может быть отрицательным числом!"),
                "PercentValDBEdit"},
            {"end before start", [](TDataSet& ds) { Set(ds, "EndDat", Day(2023, 1, 1)); },
                QStringLiteral("Дата начала периода не может быть позже даты окончания периода!"), "BegDatDBEdit"}});
}

// Periods of one credit kept apart; the base-month sums all together; a credit takes its periods along.
TEST_F(TFix, CreditAndBaseMonthPeriods)
{
    QStringList keys;
    // Reports an overlap every time, so any dataset that compares periods is refused here.
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString& key) {
        keys << key;
        return false;
    };
    int detailsDeleted = 0;
    Env.Stand.DeleteDetails = [&](TDataSet&) { ++detailsDeleted; };
    TForm base, credit;
    Windows.Register("Tek_ArBaseMSFrm", &base);
    Windows.Register("Tek_ArCreditSumFrm", &credit);
    for (const auto& [name, said] : {std::pair {"ArBaseMSCDS", "Обнаружено пересечение периодов действия сумм за Базовый месяц!"},
             std::pair {"_ArCreditPeriodCDS", "Обнаружено пересечение периодов!"}}) {
        SCOPED_TRACE(name);
        TOrmelClientDataSet& ds = Open(name);
        ds.Append();
        FillSum(ds);
        Answers.assign(2, true);
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(Shown.back().second, QString::fromUtf8(said));
        EXPECT_EQ(ds.State(), dsEdit);
        // The row had been posted before it was reopened. Cancel ends just the edit, and
        // CancelUpdates then removes the row itself.
        ds.Cancel();
        ds.CancelUpdates();
    }
    // An empty key compares all base-month sums with each other, and the periods are compared
    // within their credit.
    EXPECT_EQ(keys, (QStringList {"", "ArCreditSum_ID"}));
    TOrmelClientDataSet& sums = Open("ArCreditSumCDS_");
    sums.Append();
    FillSum(sums);
    // Goes through although the periods are still reported as overlapping: the credit itself is
    // not held against other credits.
    sums.Post();
    sums.Delete();
    EXPECT_EQ(detailsDeleted, 1);
}

// The checks of the governance, card-lock, claim-stage, queue and inspection datasets, each through
// its dataset against stand-in windows: a table of the refusals in order, then the cases around them.
#include "RulesFixture.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

// Gives these tests a suite name of their own. GoogleTest builds the fixture anew for each test,
// so stubs and registrations set in one test do not reach the next.
struct DetailFamilyRules : TAskingRulesFixture { };

using TValues = std::vector<std::pair<const char*, Variant>>;

// Before the post: these values set; the post then refused with the message, the editor focused.
struct TStep {
    // Applied on top of what earlier steps left in the same row, so a step lists only what
    // changes: the cure for the previous refusal and the values that bring on this one.
    TValues Before;
    const char* Message;
    const char* Editor;
    // The kind of message expected: dmkWarning when true, dmkError otherwise.
    bool Warning = false;
};

enum class TGate : uint8_t {
    Reference, // the window under its reference name
    Frm, // the window as the dataset's own Frm
    SharesPage, // the object card, the editors on its shares page
};

// One dataset with the whole life of one test row: refused once per step, in order, then posted
// after Passing. Adding a check to a rule means adding its step at the position where the rule
// makes it, because the first unmet check decides the message.
struct TFamily {
    const char* DataSet;
    const char* Window;
    TGate Gate;
    std::vector<TStep> Steps;
    TValues Passing; // what lets the post through at last
};

// An empty Variant, used to clear a field. Clearing one end of a reversed period lets it pass,
// since a period with one open end is not compared.
const Variant kNone;

std::vector<TFamily> Families()
{
    // Step order mirrors check order, and each step must cure the one before it. In
    // _IskEtapCardCDS the second step sets BegDat to day 2 and EndDat to day 1 and is refused; the
    // third raises EndDat to day 2, which passes as equal, and reverses the FI period instead. If
    // EndDat were left at day 1, the third step would meet the second step's message again.
    return {
        {"_DirectorsCouncilCDS", "Tek_AppartCardFrm", TGate::SharesPage,
            {{{}, "ФИО члена совета директоров обязательно должно быть указано!", "DirectorsCouncilFIOEdit"},
                {{{"FIO", QStringLiteral("Иванов")}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала действия полномочий не может быть позже даты окончания действия!",
                    "DirectorsCouncilBegDatEdit"}},
            {{"EndDat", Day(2)}}},
        {"_RevisionComCDS", "Tek_AppartCardFrm", TGate::SharesPage,
            {{{{"FIO", QStringLiteral("   ")}}, "ФИО члена ревизионной комиссии обязательно должно быть указано!",
                 "RevisionComFIOEdit"},
                {{{"FIO", QStringLiteral("Петров")}, {"BegDat", Day(5)}, {"EndDat", Day(4)}},
                    "Дата начала действия полномочий не может быть позже даты окончания действия!", "RevisionComBegDatEdit"}},
            {{"EndDat", kNone}}},
        {"DirCouncilMeetingCDS", "Tek_AppartCardFrm", TGate::SharesPage,
            {{{}, "Дата заседания совета директоров обязательно должна быть указана!", "DirCouncilMeetingDatEdit"}},
            {{"Dat", Day(1)}}},
        {"ShareholdGenMeetingCDS", "Tek_AppartCardFrm", TGate::SharesPage,
            {{{}, "Дата общего собрания акционеров обязательно должна быть указана!", "ShareholdGenMeetingDatEdit"}},
            {{"Dat", Day(1)}}},
        {"DirCouncilCDS_", "Tek_DirCouncilFrm", TGate::Reference,
            {{{}, "Наименование совета директоров обязательно должно быть указано!", "DirCouncilNameEdit"},
                {{{"Name", QStringLiteral("Совет")}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала действия не может быть позже даты окончания действия!", "DirCouncilBegDatEdit"}},
            {{"EndDat", Day(2)}}},
        {"RevComCDS_", "Tek_RevComFrm", TGate::Reference,
            {{{}, "Наименование ревизионной комиссии обязательно должно быть указано!", "RevComNameEdit"},
                {{{"Name", QStringLiteral("Комиссия")}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала действия не может быть позже даты окончания действия!", "RevComBegDatEdit"}},
            {{"EndDat", Day(3)}}},
        {"CardLockCDS", "TCardLockFrm", TGate::Frm,
            {{{}, "Причина блокировки обязательно должна быть указана!", "SpReasonEdit"},
                {{{"SpCardLockReason_ID", 1}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала действия блокировки не может быть позже даты окончания действия!", "BegDatEdit"}},
            {{"EndDat", Day(2)}}},
        {"_IskEtapCardCDS", "Tek_IskEtapCardFrm", TGate::Reference,
            {{{}, "Обязательно должна быть указана исковая стадия!", "IskDBLEdit"},
                {{{"SpIskEtap_ID", 3}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала этапа не может быть позже даты окончания этапа!", "BegDatFIEdit"},
                {{{"EndDat", Day(2)}, {"BegDatFI", Day(2)}, {"EndDatFI", Day(1)}},
                    "Дата начала периода взыскания ФИ/НО не может быть позже даты окончания!", "BegDatFIEdit"},
                {{{"EndDatFI", kNone}, {"BegDatAP", Day(2)}, {"EndDatAP", Day(1)}},
                    "Дата начала периода взыскания АП не может быть позже даты окончания!", "BegDatAPEdit"},
                {{{"EndDatAP", Day(2)}, {"BegDatPeni", Day(2)}, {"EndDatPeni", Day(1)}},
                    "Дата начала периода взыскания ПЕ не может быть позже даты окончания!", "BegDatPeniEdit"},
                {{{"EndDatPeni", Day(3)}, {"BegDatUV", Day(2)}, {"EndDatUV", Day(1)}},
                    "Дата начала периода взыскания %УВ/НО не может быть позже даты окончания!", "BegDatUVEdit"}},
            {{"BegDatUV", kNone}}},
        {"CitizensManyChildrenCDS", "Tek_CMCCardFrm", TGate::Reference,
            {{{}, "Вид обязательно должен быть указан!", "KindEdit"},
                {{{"SpCMCKind_ID", 1}}, "Заявитель обязательно должен быть указан!", "CitizenIDEdit"}},
            {{"UrFiz_ID", 40}}},
        {"CMCApplicantCDS", "Tek_CMCApplicantFrm", TGate::Reference,
            {{{}, "Заявитель обязательно должен быть указан!", "IDEdit", true},
                {{{"UrFiz_ID", 40}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала действия заявителя не может быть позже даты окончания действия!", "BegDatEdit"}},
            {{"EndDat", Day(2)}}}, // equal dates pass
        {"CMCStageCDS", "Tek_CMCStageFrm", TGate::Reference,
            {{{}, "Этап обязательно должен быть указан!", "StageEdit", true},
                {{{"SpCMCStage_ID", 2}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала этапа предоставления не может быть позже даты окончания!", "BegDatDBEdit"}},
            {{"EndDat", Day(5)}}},
        {"FamilyCDS_", "Tek_FamilyFrm", TGate::Reference,
            {{{}, "Обязательно должена быть указана фамилия члена семьи!", "FmDBEdit"},
                {{{"Fm", QStringLiteral("Сидорова")}}, "Обязательно должено быть указано имя члена семьи!", "ImDBEdit"}},
            {{"Im", QStringLiteral("Анна")}}}, // the patronymic is optional
        {"zkMainCDS", "TzkMainCardFrm", TGate::Frm,
            {{{}, "Не указан реестр проверки!", "ReestrEdit"}, {{{"zkSpReestr_ID", 7}}, "Не указан год проверки!", "YearEdit"},
                {{{"Year", 2024}}, "Не указана форма проверки!", "FormEdit"},
                {{{"zkSpForm_ID", 1}}, "Не указано состояние проверки!", "StateEdit"},
                {{{"zkSpState_ID", 1}}, "Не указан субъект проверки!", "SubjIDEdit"},
                {{{"Subj_ID", 40}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Фактическая дата начала проверки не может быть позже фактической даты окончания проверки!", "BegDatEdit"},
                {{{"EndDat", Day(2)}, {"PlanBegDat", Day(2)}, {"PlanEndDat", Day(1)}},
                    "Плановая дата начала проверки не может быть позже плановой даты окончания проверки!", "PlanBegDatEdit"}},
            {{"PlanEndDat", Day(2)}}},
        {"zkObjCDS", "TzkObjFrm", TGate::Frm, {{{}, "Не указан объект проверки!", "ObjIDEdit"}}, {{"Obj_ID", 200}}},
        {"zkEtapCDS", "TzkEtapFrm", TGate::Frm,
            {{{}, "Не указано наименование этапа проверки!", "EtapEdit"},
                {{{"zkSpEtap_ID", 1}, {"BegDat", Day(2)}, {"EndDat", Day(1)}},
                    "Дата начала этапа не может быть позже даты окончания этапа!", "BegDatEdit"}},
            {{"EndDat", kNone}}},
    };
}

// Writes the values in list order into the current row, which must already be in insert or edit
// state; nothing here calls Edit or Post.
void SetAll(TDataSet& ds, const TValues& values)
{
    for (const auto& [field, value] : values)
        Set(ds, field, value);
}

} // namespace

// Each check in its order with its message, kind and editor; the row passes once all are met, and
// passes untouched when its window is closed or the row is filled by code.
TEST_F(DetailFamilyRules, EachCheckRefusesWithItsMessageOnItsWindow)
{
    // Puts register 7 into the item that makes the year compulsory. The zkMainCDS steps choose
    // zkSpReestr_ID 7, so the missing year is refused there; with another register that step would
    // not be met.
    Env.Stand.ReestrInItem = [](int32_t reestr, const QString& item) { return reestr == 7 && item == "rMZKPlanAll"; };
    for (const TFamily& f : Families()) {
        SCOPED_TRACE(f.DataSet);
        // Fresh windows for each family keep one family's recorded focus from satisfying the next
        // one's expectations.
        TStandInWindow window, page;
        TOrmelClientDataSet& ds = Open(f.DataSet);
        // Passing nullptr withdraws the window from the same registry it was entered in, so the
        // one helper serves both the open and the closed window.
        auto attach = [&](bool on) {
            if (f.Gate == TGate::Frm)
                Windows.RegisterForm(ds, on ? &window : nullptr);
            else
                Windows.Register(f.Window, on ? &window : nullptr);
        };
        attach(true);
        if (f.Gate == TGate::SharesPage)
            window.Details["AppartADP"] = &page;
        // On the shares page the focus calls are recorded by the page and not by the card, so the
        // expectations must read the right one of the two.
        TStandInWindow& editors = f.Gate == TGate::SharesPage ? page : window;

        // One appended row is carried through every step. A refusal leaves it in insert state with
        // its values, which is why the steps can go on setting fields without another Append or
        // Edit.
        ds.Append();
        Set(ds, "ID", 1);
        for (const TStep& step : f.Steps) {
            SCOPED_TRACE(step.Message);
            SetAll(ds, step.Before);
            ExpectRefused(ds, QString::fromUtf8(step.Message));
            EXPECT_EQ(Shown.back().first, step.Warning ? dmkWarning : dmkError);
            // An ASSERT, because last() on an empty list is not allowed; it leaves the test before
            // that call.
            ASSERT_FALSE(editors.Focused.isEmpty());
            EXPECT_EQ(editors.Focused.last(), step.Editor);
        }
        // Cures the last step only. For CardLockCDS, BegDat is still day 2 and EndDat moves from
        // day 1 to day 2, so this post also shows that a period starting and ending on one day is
        // accepted.
        SetAll(ds, f.Passing);
        EXPECT_NO_THROW(ds.Post());

        // the window gone, or the row filled by code: the empty row passes
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            // Pass 0 withdraws the window. Pass 1 puts it back but disables the dataset's
            // controls, which the rules take as the row being filled by code. Each condition is
            // thus tried without the other.
            attach(c != 0);
            if (c == 1)
                ds.DisableControls();
            // The count is compared after the post, so a message shown without stopping the post
            // would be noticed too. The row holds nothing but its ID and would fail the family's
            // first step if the checks ran.
            const size_t shown = Shown.size();
            ds.Append();
            Set(ds, "ID", 10 + c);
            EXPECT_NO_THROW(ds.Post());
            EXPECT_EQ(Shown.size(), shown);
            if (c == 1)
                ds.EnableControls();
        }
        // Pass 1 leaves the window registered, and window and page are destroyed at the end of
        // this iteration; without this the registry would keep a dangling pointer.
        attach(false);
        ds.Close();
    }
}

// After a post: an overlap of periods, over the key the family keeps apart, is refused with the row
// back in edit and a fresh LastAccess; the stage that repeats a kind other than 1 is refused too.
TEST_F(DetailFamilyRules, OverlapsAreRefusedAfterThePost)
{
    const struct {
        const char* DataSet;
        const char* Window;
        TGate Gate;
        TValues Row;
        // The field name the rule is expected to hand to PeriodsApart. The two member datasets
        // pass FIO, the others an empty string.
        const char* Key;
        const char* Message;
        const char* Editor;
    } cases[] = {
        {"_DirectorsCouncilCDS", "Tek_AppartCardFrm", TGate::SharesPage, {{"FIO", QStringLiteral("Иванов")}}, "FIO",
            "Обнаружено пересечение периодов действия полномочий членов совета директоров!", "DirectorsCouncilBegDatEdit"},
        {"_RevisionComCDS", "Tek_AppartCardFrm", TGate::SharesPage, {{"FIO", QStringLiteral("Иванов")}}, "FIO",
            "Обнаружено пересечение периодов действия полномочий членов ревизионной комиссии!", "RevisionComBegDatEdit"},
        {"DirCouncilCDS_", "Tek_DirCouncilFrm", TGate::Reference, {{"Name", QStringLiteral("Совет")}}, "",
            "Обнаружено пересечение периодов действия совета директоров!", "DirCouncilBegDatEdit"},
        {"RevComCDS_", "Tek_RevComFrm", TGate::Reference, {{"Name", QStringLiteral("Комиссия")}}, "",
            "Обнаружено пересечение периодов действия ревизионной комиссии!", "RevComBegDatEdit"},
        {"CardLockCDS", "TCardLockFrm", TGate::Frm, {{"SpCardLockReason_ID", 1}}, "",
            "Обнаружено пересечение периодов действия блокировок!", "BegDatEdit"},
        {"CMCStageCDS", "Tek_CMCStageFrm", TGate::Reference, {{"SpCMCStage_ID", 1}}, "",
            "Обнаружено пересечение периодов этапов предоставления!", "BegDatDBEdit"},
    };
    // Each case posts the same values twice, first with the periods reported apart and then as
    // overlapping, so the stub's answer alone decides the outcome. CMCStageCDS uses kind 1 for
    // both rows because a repeat of that kind is allowed and cannot be refused for another reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.DataSet);
        TStandInWindow window, page;
        TOrmelClientDataSet& ds = Open(c.DataSet);
        if (c.Gate == TGate::Frm)
            Windows.RegisterForm(ds, &window);
        else
            Windows.Register(c.Window, &window);
        // Set for every case but used only by those on the shares page; the others record the
        // focus on the window itself.
        window.Details["AppartADP"] = &page;
        TStandInWindow& editors = c.Gate == TGate::SharesPage ? page : window;
        QStringList keys;
        bool apart = true;
        // Captures keys and apart by reference, so flipping apart later changes the answer without
        // installing a new stub. Both live for one iteration only, hence the reset at the end of
        // the loop.
        Env.Stand.PeriodsApart = [&](TDataSet&, const QString& key) {
            keys << key;
            return apart;
        };
        ds.Append();
        Set(ds, "ID", 1);
        SetAll(ds, c.Row);
        ds.Post();
        // Exactly one entry: a post asks about the periods once, and with this family's key.
        EXPECT_EQ(keys, QStringList {c.Key});
        apart = false;
        ds.Append();
        Set(ds, "ID", 2);
        SetAll(ds, c.Row);
        // Taken just before the post, so a LastAccess at or after it must have been written by
        // this post and not left from the Append.
        const TDateTime before = TDateTime::Now();
        ExpectRefused(ds, QString::fromUtf8(c.Message), true);
        EXPECT_EQ(editors.Focused.last(), c.Editor);
        EXPECT_GE(ds.FieldByName("LastAccess").AsDateTime(), before);
        ds.Cancel();
        ds.Close();
        // Clears both registries, whichever the case used, before the window goes out of scope.
        Windows.Register(c.Window, nullptr);
        Windows.RegisterForm(ds, nullptr);
        Env.Stand.PeriodsApart = nullptr;
    }

    // a lock window acts while hidden; stages of kind 1 repeat, of kind 2 do not
    TStandInWindow locks;
    locks.IsVisible = false;
    TOrmelClientDataSet& lock = Open("CardLockCDS");
    Windows.RegisterForm(lock, &locks);
    lock.Append();
    ExpectRefused(lock, QStringLiteral("Причина блокировки обязательно должна быть указана!"));
    lock.Cancel();

    TStandInWindow stages;
    Windows.Register("Tek_CMCStageFrm", &stages);
    TOrmelClientDataSet& ds = Open("CMCStageCDS");
    std::vector<int32_t> asked;
    // Records the kind for which uniqueness is asked and reports only kind 2 as taken. The first
    // row of kind 2 is therefore refused although the dataset holds no other, which shows that the
    // rule relies on this answer.
    Env.Stand.ValueUnique = [&](TDataSet& d, const QString& field) {
        asked.push_back(d.FieldByName(field).AsInteger());
        return d.FieldByName(field).AsInteger() != 2;
    };
    for (int32_t kind : {1, 1, 2}) {
        ds.Append();
        Set(ds, "ID", 100 + ds.RecordCount());
        Set(ds, "SpCMCStage_ID", kind);
        if (kind == 2) {
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(LastMessage(), QStringLiteral("Данный этап уже присутствует среди этапов предоставления!"));
        } else
            ds.Post();
    }
    // The posts were of kinds 1, 1 and 2; a single 2 here proves that the rule skips the question
    // for kind 1 instead of ignoring its answer.
    EXPECT_EQ(asked, std::vector<int32_t> {2}); // kind 1 is never asked
    EXPECT_EQ(Shown.back().first, dmkWarning);
}

// A final stage without a note asks for the reason: "Отмена" focuses the note, "Продолжить" saves it
// and the claim on the form takes the final state. A lawsuit clears the planned appeals of the
// warning notices and leaves the lawsuit current.
TEST_F(DetailFamilyRules, StageSavesCloseTheClaimAndEndPlannedAppeals)
{
    TStandInWindow form;
    Windows.Register("Tek_IskEtapCardFrm", &form);
    // Makes kind 9 the only final stage, so of the five stages below just the first asks for a
    // note and closes the claim.
    Env.Stand.IskEtapFinal = [](int32_t kind) { return kind == 9; };
    TOrmelClientDataSet& claim = Open("IskCDS");
    claim.Append();
    Set(claim, "ID", 5);
    Set(claim, "Name", QStringLiteral("Взыскание"));
    claim.Post();
    // The stage rule reaches the claim through the form's "CDS" entry, and reads the state and
    // stage numbers from the form's values: 4 is the final claim state, 10 the lawsuit stage, 2
    // the warning notice.
    form.DataSets["CDS"] = &claim;
    form.Values["FinalIskStateID"] = int32_t(4);
    form.Values["SpIskEtap_ID_10_isk"] = int32_t(10);
    form.Values["SpIskEtap_ID_NoticeWarning"] = int32_t(2);

    TOrmelClientDataSet& stages = Open("_IskEtapCardCDS");
    // Leaves the row unposted, so the caller can expect either a refusal or a successful post.
    auto add = [&](int32_t id, int32_t kind, const char* appeal) {
        stages.Append();
        Set(stages, "ID", id);
        Set(stages, "Isk_ID", 5);
        Set(stages, "SpIskEtap_ID", kind);
        Set(stages, "PlannedAppeal", QString::fromLatin1(appeal));
    };
    add(1, 9, "N");
    // Holds one "no", used up by the refused post. The second post finds no queued answer and goes
    // through as a yes.
    Answers = {false};
    ExpectRefused(stages, QString());
    EXPECT_EQ(Asked.last(),
        QStringLiteral("При завершении исковой работы в поле ПРИМЕЧАНИЕ\r\nдолжна быть указана причина окончания!"));
    EXPECT_EQ(form.Focused.last(), "PrimDBMemo");
    stages.Post(); // "Продолжить"
    // The rule changes the claim but does not post it; saving is left to whoever owns the claim,
    // here the test.
    EXPECT_EQ(claim.State(), dsEdit);
    EXPECT_EQ(claim.FieldByName("SpIskState_ID").AsInteger(), 4);
    claim.Post();

    for (int32_t id : {2, 3}) {
        add(id, 2, "Y");
        stages.Post();
    }
    // A stage of kind 3 with a planned appeal, neither notice nor lawsuit: it must keep its "Y"
    // when the lawsuit is saved.
    add(4, 3, "Y");
    stages.Post();
    add(5, 10, "Y");
    stages.Post();
    // Clearing the notices means editing rows 2 and 3, so the rule has to return to row 5
    // afterwards. This must be checked before the loop below moves the cursor.
    EXPECT_EQ(stages.FieldByName("ID").AsInteger(), 5);
    std::map<int32_t, QString> appeals;
    for (stages.First(); !stages.Eof(); stages.Next())
        appeals[stages.FieldByName("ID").AsInteger()] = stages.FieldByName("PlannedAppeal").AsString();
    // Row 1 was "N" from the start, rows 2 and 3 were changed by the lawsuit, and rows 4 and 5
    // kept their "Y": the lawsuit does not clear its own appeal.
    EXPECT_EQ(appeals, (std::map<int32_t, QString> {{1, "N"}, {2, "N"}, {3, "N"}, {4, "Y"}, {5, "Y"}}));
    // Controls left disabled would make later rows look filled by code, and their checks would be
    // skipped.
    EXPECT_FALSE(stages.ControlsDisabled());
}

// A member taken from the register needs the subject, not the typed name; the family form and the
// stage form are asked to re-enable their editors on a scroll.
TEST_F(DetailFamilyRules, FamilyMemberFromTheRegister)
{
    TStandInWindow form;
    // Switches the rule from the typed name to the subject. UrFiz_ID alone then lets the row
    // through, with Fm and Im still empty.
    form.Flags["IsSpCB"] = true;
    Windows.Register("Tek_FamilyFrm", &form);
    TOrmelClientDataSet& ds = Open("FamilyCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    ExpectRefused(ds, QStringLiteral("Обязательно должен быть указан член семьи!"));
    EXPECT_EQ(form.Focused.last(), "SubjIDEdit");
    Set(ds, "UrFiz_ID", 40);
    ds.Post();
    ds.Append();
    Set(ds, "ID", 2);
    Set(ds, "UrFiz_ID", 41);
    ds.Post();
    // Drops the calls recorded while the two rows were entered, so the single "CanEdit" below
    // comes from the move from row 2 to row 1.
    form.Refreshed.clear();
    ds.First();
    EXPECT_EQ(form.Refreshed, QStringList {"CanEdit"});
}

// A new inspection goes into the list the card came from, with the list's change log off; an
// unplanned one saves without a year.
TEST_F(DetailFamilyRules, NewInspectionJoinsTheCardsList)
{
    TStandInWindow card;
    TOrmelClientDataSet& copy = Open("zkMainCDS");
    TOrmelMemDataSet list;
    list.FieldDefs().Add("ID", TFieldType::ftInteger);
    list.FieldDefs().Add("Subj_ID", TFieldType::ftInteger);
    list.CreateDataSet();
    list.AppendRecord({int32_t(3), int32_t(1)});
    card.DataSets["CDS"] = &copy;
    card.DataSets["InitCDS"] = &list;
    Windows.RegisterForm(copy, &card);
    // Copies Subj_ID and deliberately not the ID. Finding ID 8 in the list below therefore shows
    // that the rule sets the key itself.
    Env.Stand.CopyRecord = [](TDataSet& from, TDataSet& to) { Set(to, "Subj_ID", from.FieldByName("Subj_ID").Value()); };
    // No register requires a year here, so the row below can be posted without one, unlike
    // register 7 in the table of refusals.
    Env.Stand.ReestrInItem = [](int32_t, const QString&) { return false; };

    copy.Append();
    Set(copy, "ID", 8);
    Set(copy, "zkSpReestr_ID", 6);
    Set(copy, "zkSpForm_ID", 1);
    Set(copy, "zkSpState_ID", 1);
    Set(copy, "Subj_ID", 40);
    copy.Post();
    // The row with ID 3 that was there before plus the new one. The count is asserted first, so a
    // row added twice is caught even though Locate would succeed.
    ASSERT_EQ(list.RecordCount(), 2);
    ASSERT_TRUE(list.Locate("ID", int32_t(8)));
    EXPECT_EQ(list.FieldByName("Subj_ID").AsInteger(), 40);
    EXPECT_FALSE(list.ControlsDisabled());

    // edits of it later are not handed over again
    copy.Edit();
    Set(copy, "Subj_ID", 41);
    copy.Post();
    EXPECT_EQ(list.RecordCount(), 2);
}

// A prescription is checked on its object's window, whose sums it asks to show on a scroll.
TEST_F(DetailFamilyRules, PrescriptionIsCheckedOnItsObjectsWindow)
{
    TStandInWindow objects;
    TOrmelClientDataSet& obj = Open("zkObjCDS");
    // The window is registered for the objects dataset only; nothing is registered for
    // zkPrescriptCDS, so the prescription's rule has to find it through the objects.
    Windows.RegisterForm(obj, &objects);
    obj.Append();
    Set(obj, "ID", 1);
    Set(obj, "Obj_ID", 200);
    obj.Post();
    TOrmelClientDataSet& ds = Open("zkPrescriptCDS");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "zkObj_ID", 1);
    ExpectRefused(ds, QStringLiteral("Тип решения обязательно должен быть указан!"));
    EXPECT_EQ(objects.Focused.last(), "PrescriptTypeEdit");
    Set(ds, "zkSpPrescriptType_ID", 2);
    ds.Post();
    objects.Refreshed.clear();
    ds.First();
    // Looks for the call among others, because a scroll may refresh more than the sums. With only
    // one row, First still has to trigger it.
    EXPECT_TRUE(objects.Refreshed.contains("SetPrescriptSumVisible"));
}

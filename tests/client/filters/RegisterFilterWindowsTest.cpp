// The filter windows of the transfers of premises and of the accounting documents, over a real ormhost
// on the demo database: what each builds for given choices, that the condition runs on the register's
// own query and finds exactly the rows the database has, the object special condition taken from the
// objects' window, the address part's Exists, and the documents' list of the register tree filtered
// from its button as a user does it.
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PluginTab.h"
#include "client/filters/journals/DocsAcPropertyFilterForm.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/AppartLandFilterForm.h"
#include "client/filters/objects/Fragments.h"
#include "client/filters/objects/TransferGNGFilterForm.h"
#include "client/forms/ReestrListForm.h"
#include "client/plugins/PluginFilterForm.h"
#include "client/plugins/PluginTypes.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Constants.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

// The Russian captions, operators and phrases in these tests are UTF-8 literals, so they have to
// be decoded as UTF-8. QLatin1String would turn each Cyrillic letter into two wrong characters,
// and findText or contains would then match nothing.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

constexpr int kDocsItem = 36; // "Документы для учета имущества" of the demo register tree
constexpr int kAppartLandItem = 37; // "Имущество и земельные участки"
const char* const kListed = "select count(*) from AppartLandView v where v.Parent_ID is null"; // the list of kind 1

// Shared ground of the tests: a main window per test, and two ways to count rows. RunsOnServer
// sends a built condition through the register's own query, SqlCount asks the database directly
// with hand-written SQL, and a test passes when the two numbers agree.
class RegisterFilterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for here. Without the check the main window would be built over a connection
        // that may not have been set up.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        // Set before TMain is constructed, so the flag already holds for whatever the main window
        // reads while it is being built.
        Svc().UserGrandAdmin = true;
        FMain = std::make_unique<TMain>(*FDM); // the registers' queries are the main window's
    }
    void TearDown() override
    {
        // The main window was built on *FDM from the base fixture, so it goes first. In the other
        // order its destructor could reach a data module that the base has already taken down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<TMain> FMain;
    // Opens its own connection for each call and so bypasses the program's data sets and their
    // conditions. The query must give one whole number: std::stoi throws on text that does not
    // begin with one, and the test then fails with an exception.
    int SqlCount(const std::string& AText)
    {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), AText));
    }
    // Counts the rows by walking a new data set of the given query kind, so no condition is left
    // over from an earlier case. A refused condition gives -1, which no count(*) can equal, so the
    // caller's comparison fails as well.
    int RunsOnServer(int AQueryKind, const QString& AWhere)
    {
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(AQueryKind);
        if (!SetDataSetWhereSQL(list.get(), AWhere)) {
            // ADD_FAILURE and a return value are used because the ASSERT macros need a function
            // that returns void.
            ADD_FAILURE() << "kind " << AQueryKind << " refused: " << AWhere.toStdString() << " "
                          << Errors.join(QLatin1Char('|')).toStdString();
            return -1;
        }
        int n = 0;
        for (list->First(); !list->Eof(); list->Next())
            ++n;
        return n;
    }
};

// One row of the table-driven tests: which window to make, what to choose in it, what SQL must
// come out and which query gives the right number of rows. The texts are plain pointers that the
// row does not own, so they must outlive the table.
struct TCase {
    const char* Name;
    // A factory and not a ready window, so that every case starts from a new window and no choice
    // leaks from one case into the next.
    std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
    std::function<void(TCriteriaFilterFrm&)> Choose;
    std::vector<const char*> Holds; // pieces of WhereFilterSQL, in this order
    const char* Expected; // the rows the database has for the same question
    // With this set the whole trimmed condition must equal the first piece, so an extra criterion
    // is caught. Without it text between and around the pieces is allowed, and only the row count
    // would show the extra part.
    bool Exactly = false; // WhereFilterSQL is the first piece alone
};

template <typename T> std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make()
{
    // The lambda names the base pointer type explicitly, so that windows of different classes fit
    // the single std::function type stored in TCase.
    return [] { return std::unique_ptr<TCriteriaFilterFrm>(new T()); };
}

void SetAdr(TCriteriaFilterFrm& f, const char* AEdit, const char* AOp, const char* AText)
{
    // A cast to a reference throws std::bad_cast when the window is of another class, so this
    // helper serves only the cases made with TTransferGNGFilterFrm.
    auto& t = dynamic_cast<objects::TTransferGNGFilterFrm&>(f);
    // The operator box is found from the name of its value editor: "DomEdit" becomes "DomZEdit".
    // An address field whose pair does not follow this naming gives a null pointer and stops at
    // the check below.
    auto* op = t._FilterAdrFrm->Ed<QComboBox>(QString::fromLatin1(AEdit).replace(QLatin1String("Edit"), QLatin1String("ZEdit")));
    // The assertion leaves only this helper. The calling test goes on with the address unset, but
    // the failure is already recorded.
    ASSERT_NE(op, nullptr) << AEdit;
    op->setCurrentIndex(op->findText(U(AOp)));
    t._FilterAdrFrm->Ed<QLineEdit>(QString::fromLatin1(AEdit))->setText(U(AText));
}

} // namespace

TEST_F(RegisterFilterTest, EachChoiceBuildsItsConditionAndFindsTheDatabasesRows)
{
    using TDocs = TDocsAcPropertyFilterFrm;
    using TTransfer = objects::TTransferGNGFilterFrm;
    const TCase cases[] = {
        {"documents: nothing chosen", Make<TDocs>(), [](TCriteriaFilterFrm&) {}, {""},
            "select count(*) from DocsAcProperty where coalesce(IsDel,'N') <> 'Y'", true},
        {"documents: no cards of persons changed", Make<TDocs>(),
            [](TCriteriaFilterFrm& f) {
                f.SetOp("RecChangeOUCnt", "=");
                // Zero is a real value and must give a condition, unlike the number left empty in
                // the next case, where the operator alone adds nothing.
                f.SetNumber("RecChangeOUCnt", 0);
            },
            {"M.RecChangeOUCnt = 0"}, "select count(*) from DocsAcProperty where RecChangeOUCnt = 0"},
        {"documents: an empty number with \"=\" adds nothing", Make<TDocs>(),
            [](TCriteriaFilterFrm& f) { f.SetOp("OUCnt", "="); }, {""}, "select count(*) from DocsAcProperty", true},
        {"documents: no count of sheets", Make<TDocs>(),
            [](TCriteriaFilterFrm& f) { f.SetOp("TotalSheetsCnt", U("Не заполнено")); }, {"M.TotalSheetsCnt"},
            "select count(*) from DocsAcProperty where TotalSheetsCnt is null"},
        {"documents: dated on or after a day", Make<TDocs>(),
            [](TCriteriaFilterFrm& f) {
                f.SetOp("DDoc", ">=");
                // The date goes into the condition as '20250201', year, month and day without
                // separators, while the checking query writes the same day as '2025-02-01'.
                f.SetDate("DDoc", QDate(2025, 2, 1));
            },
            {"M.DDoc", "'20250201'"}, "select count(*) from DocsAcProperty where DDoc >= '2025-02-01'"},
        {"documents: the holder by either name", Make<TDocs>(), [](TCriteriaFilterFrm& f) { f.SetText("Subj", U("школа")); },
            {"IsNull(ur.FullName,'')+'#'+IsNull(ur.Name,'')"},
            "select count(*) from DocsAcProperty p join UrFiz u on u.ID = p.Subj_ID where coalesce(u.FullName,'') || '#' || "
            "coalesce(u.Name,'') ilike '%школа%'"},
        {"documents: no holder", Make<TDocs>(), [](TCriteriaFilterFrm& f) { f.SetOp("Subj", U("Отсутствует")); },
            {"M.Subj_ID Is Null"}, "select count(*) from DocsAcProperty where Subj_ID is null"},
        {"documents: two departments", Make<TDocs>(),
            [](TCriteriaFilterFrm& f) {
                // Two ticked departments become a list, o.ID in (1,2). The register's query
                // reaches the department through the official, which the checking query repeats
                // with its join to AdmUsers.
                f.CheckIDs("OfficialOtdel", {1, 2});
            },
            {"o.ID in (1,2)"},
            "select count(*) from DocsAcProperty p join AdmUsers a on a.ID = p.Official_ID where a.AdmSpUserOtdel_ID in (1,2)"},
        {"transfers: nothing chosen", Make<TTransfer>(), [](TCriteriaFilterFrm&) {}, {""}, "select count(*) from TransferGNG",
            true},
        {"transfers: two codes", Make<TTransfer>(), [](TCriteriaFilterFrm& f) { f.SetText("Kod", "1,2"); }, {"M.ID in (1,2)"},
            "select count(*) from TransferGNG where ID in (1,2)"},
        {"transfers: a state and a curator", Make<TTransfer>(),
            [](TCriteriaFilterFrm& f) {
                f.CheckIDs("State", {2});
                // Two criteria at once must be joined by "and". The pieces only prove that both
                // columns are present and in this order; the values 2 and 3 are proved by the row
                // count.
                f.CheckIDs("AdmUser", {3});
            },
            {"M.SpTransferGNGState_ID", "M.AdmUsers_ID"},
            "select count(*) from TransferGNG where SpTransferGNGState_ID = 2 and AdmUsers_ID = 3"},
        {"transfers: no owner", Make<TTransfer>(), [](TCriteriaFilterFrm& f) { f.SetOp("UrFiz", U("Отсутствует")); },
            {"IsNull(M.UrFizName,'') = ''"}, "select count(*) from TransferGNG where coalesce(UrFizName,'') = ''"},
        {"transfers: an address alone", Make<TTransfer>(), [](TCriteriaFilterFrm& f) { SetAdr(f, "DomEdit", "Равно", "14"); },
            {"Exists (Select ObjTransferGNG.id from ObjTransferGNG inner join Adr", "ObjTransferGNG.Key_ID = M.ID", "Adr.Dom"},
            "select count(*) from TransferGNG t where exists (select 1 from ObjTransferGNG o join Adr a on a.Key_ID = o.Obj_ID "
            "where o.Key_ID = t.ID and a.Dom = '14')"},
        {"transfers: the premises' special condition", Make<TTransfer>(),
            [](TCriteriaFilterFrm& f) {
                auto& t = dynamic_cast<TTransfer&>(f);
                // The condition and its readable phrase live in two memos. They are filled by hand
                // here to test only how the condition is wrapped into the Exists; a later test
                // fills them through the objects' window.
                t.MoreObjSQLMemo->setPlainText(QStringLiteral("M.ID in (130)"));
                t.MoreObjStrMemo->setPlainText(U("Код: 130"));
            },
            {"Exists (Select ObjTransferGNG.id from ObjTransferGNG Where ObjTransferGNG.Key_ID = M.ID And",
                "(Obj_ID in (Select M.ID From Appart M Where", "M.ID in (130)  /*---Объект---*/"},
            "select count(*) from TransferGNG t where exists (select 1 from ObjTransferGNG o where o.Key_ID = t.ID and o.Obj_ID "
            "= 130)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(0);
        // The clear comes before the choices, since it would wipe them if it came after. With
        // false it is the plain clear, which in some windows leaves a default condition behind.
        f->ClearFilterEdits(false);
        c.Choose(*f);
        // Fills both WhereFilterSQL and FinalWhereFilterSQL, so it has to run before either is
        // read. Being an ASSERT, a failed build ends the whole test and the remaining cases are
        // not run.
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        qsizetype at = 0;
        for (const char* piece : c.Holds) {
            // The search starts where the previous piece began, not where it ended. That proves
            // the order of the pieces but lets them overlap. Letter case is ignored here, unlike
            // in the same loop for the premises and land window.
            const qsizetype next = f->WhereFilterSQL.indexOf(U(piece), at, Qt::CaseInsensitive);
            EXPECT_GE(next, 0) << piece << "\n in: " << f->WhereFilterSQL.toStdString();
            // A missing piece leaves the position as it was, so the following pieces are still
            // looked for and one failure does not cause others.
            at = next < 0 ? at : next;
        }
        if (c.Exactly) {
            EXPECT_EQ(f->WhereFilterSQL.trimmed(), U(c.Holds.front()));
        }
        // This check is switched on by the word "alone" in the case's name, so renaming that case
        // silently drops it. It proves that a lone address condition starts straight with Exists,
        // with no joining "And" in front.
        if (QString::fromUtf8(c.Name).contains(QLatin1String("alone"))) {
            EXPECT_TRUE(f->WhereFilterSQL.trimmed().startsWith(QLatin1String("Exists ("))) << f->WhereFilterSQL.toStdString();
        }
        // No dollar sign may remain in a finished condition. The loop for the premises and land
        // window leaves this check out, as one of its cases types a dollar into a name on purpose.
        EXPECT_FALSE(f->WhereFilterSQL.contains(QLatin1Char('$'))) << f->WhereFilterSQL.toStdString();
        // The pieces are checked in WhereFilterSQL, but the server gets FinalWhereFilterSQL, the
        // form meant for the register's query. The kind comes from the window's own declaration,
        // so one loop serves both registers.
        EXPECT_EQ(RunsOnServer(f->Decl().QueryKind, f->FinalWhereFilterSQL), SqlCount(c.Expected))
            << f->FinalWhereFilterSQL.toStdString();
    }
    // On a table with one row or none, many right and wrong conditions would give equal counts, so
    // the demo data must hold more.
    EXPECT_GT(SqlCount("select count(*) from TransferGNG"), 1);
    EXPECT_GT(SqlCount("select count(*) from DocsAcProperty"), 1);
}

TEST_F(RegisterFilterTest, TwoDepartmentsWithAnEmptinessOperatorAreRefusedAndAddNothing)
{
    TDocsAcPropertyFilterFrm f;
    f.Init(0);
    f.ClearFilterEdits(false);
    f.CheckIDs("OfficialOtdel", {1, 2});
    f.SetOp("OfficialOtdel", U("Заполнено"));
    // Emptied just before the build, so that messages from opening the window are not taken for
    // the refusal.
    Errors.clear();
    Warnings.clear();
    // The build still succeeds: the contradictory criterion is left out and reported, and does not
    // make the whole filter fail.
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1String("o.ID"))) << f.WhereFilterSQL.toStdString();
    // The message may arrive as an error, as a warning or as the last filter message; the test
    // asks only that the user is told in one of these ways.
    EXPECT_FALSE((Errors + Warnings + QStringList {LastFilterMessage()}).join(QString()).isEmpty());
}

TEST_F(RegisterFilterTest, TheClearButtonHasNoMenuAndKeepsTheFreeSqlChoice)
{
    TDocsAcPropertyFilterFrm f;
    f.show();
    EXPECT_EQ(f.ClearFilterBtn->menu(), nullptr);
    f.ManualFilterRB->setChecked(true);
    f.ManualSQLMemo->setPlainText(QStringLiteral("select 1"));
    // An ordinary criterion is set next to the free SQL. After the click the built condition must
    // be empty, so neither the memo's text nor this number may find its way into it.
    f.SetText("NDoc", "12");
    f.ClearFilterBtn->click();
    EXPECT_TRUE(f.ManualSQLMemo->toPlainText().isEmpty());
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << f.WhereFilterSQL.toStdString();
    f.close();
}

TEST_F(RegisterFilterTest, TheObjectsWindowBuildsThePremisesConditionAndCancelKeepsTheOldOne)
{
    objects::TTransferGNGFilterFrm f;
    f.Init(0);
    f.ClearFilterEdits(false);
    QString objPhrase;
    // Stands in for running the objects' window as a dialog: it gets the prepared window, and its
    // result says whether the user accepted. It runs inside the click below, so the local phrase
    // captured by reference is filled when the click returns.
    f.RunObjectFilter = [&](QDialog& ADialog) {
        auto& w = dynamic_cast<objects::TAppartFilterFrm&>(ADialog);
        // Free SQL is not offered when the window is opened only to supply a condition for another
        // window.
        EXPECT_FALSE(w.ManualFilterRB->isEnabled());
        auto* kod = w.Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit"));
        // The lambda returns bool, so ASSERT_NE cannot be used; the test for null below keeps a
        // missing editor from crashing the run.
        EXPECT_NE(kod, nullptr);
        if (kod)
            kod->setPlainText(QStringLiteral("130"));
        // The condition has to be built before true is returned, because the transfers' window
        // then copies the result into its two memos.
        EXPECT_TRUE(w.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        objPhrase = w.FilterStr;
        return true;
    };
    f.ObjFilterBtn->click();
    ASSERT_FALSE(objPhrase.isEmpty());
    EXPECT_TRUE(f.MoreObjSQLMemo->toPlainText().contains(QLatin1String("130"))) << f.MoreObjSQLMemo->toPlainText().toStdString();
    EXPECT_EQ(f.MoreObjStrMemo->toPlainText(), objPhrase);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    QString inner = objPhrase.trimmed(); // the phrase's last comma goes when it is closed
    // The expected text is brought to the closed form first: a phrase ending in "130," must appear
    // as "130)" inside the brackets of the whole filter's phrase.
    while (inner.endsWith(QLatin1Char(',')))
        inner.chop(1);
    EXPECT_TRUE(f.FilterStr.contains(U("Объект(") + inner + QLatin1Char(')'))) << f.FilterStr.toStdString();
    // Runs the condition on the transfers' query and compares it with the transfers that hold
    // premises 130, so the nested condition is proved by rows and not only by its text.
    EXPECT_EQ(RunsOnServer(15, f.FinalWhereFilterSQL),
        SqlCount("select count(*) from TransferGNG t where exists (select 1 from ObjTransferGNG o where o.Key_ID = t.ID and "
                 "o.Obj_ID = 130)"));
    const QString kept = f.MoreObjSQLMemo->toPlainText();
    // False is the answer of a cancelled dialog. The memo must then keep the condition accepted
    // earlier.
    f.RunObjectFilter = [](QDialog&) { return false; }; // "Отменить"
    f.ObjFilterBtn->click();
    EXPECT_EQ(f.MoreObjSQLMemo->toPlainText(), kept);
    f.ClearObjFilter->click();
    EXPECT_TRUE(f.MoreObjSQLMemo->toPlainText().isEmpty());
    EXPECT_TRUE(f.MoreObjStrMemo->toPlainText().isEmpty());
}

TEST_F(RegisterFilterTest, TheDocumentsOfTheTreeAreFilteredFromTheButton)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    // A missing page gives a null node, so the single assertion below covers both a window without
    // the tree page and a tree without the item.
    QTreeWidgetItem* node = page ? page->FindNode(kDocsItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    // Reads the list through the page at every call, so it sees the data set the page holds at
    // that time. Sorting makes the comparison independent of the list's order. The walk leaves the
    // cursor at the end.
    auto ids = [&] {
        std::vector<int> r;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            r.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        std::sort(r.begin(), r.end());
        return r;
    };
    // The list opened from the tree already leaves out the documents marked deleted, before the
    // user has filtered anything.
    ASSERT_EQ(int(ids().size()), SqlCount("select count(*) from DocsAcProperty where coalesce(IsDel,'N') <> 'Y'"));
    QString caption;
    // Has to be scheduled before the button is pressed: FilterBtnClick does not return until the
    // filter window is closed, and the zero timer fires in that window's event loop. For the same
    // reason the captured locals are still alive when it runs.
    QTimer::singleShot(0, [&] {
        // topLevelWidgets also returns hidden windows, hence the visibility test next to the cast.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TDocsAcPropertyFilterFrm*>(w); f && f->isVisible()) {
                caption = f->windowTitle();
                f->SetOp("RecChangeOUCnt", ">");
                f->SetNumber("RecChangeOUCnt", 0);
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no documents filter window is shown";
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, U("Параметры фильтрации документов, поступивших для учета муниципального имущества"));
    // The rows themselves are compared, not just their number: document 2 is the only one with a
    // change count above zero.
    EXPECT_EQ(ids(), (std::vector<int> {2}));
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Кол-во записей об изменениях")))
        << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

namespace {

// Adds a restriction to the base count, which already ends in a where clause: Listed("v.ID = 130")
// gives "... where v.Parent_ID is null and v.ID = 130". A restriction with "or" would need its own
// brackets, as "and" binds tighter.
std::string Listed(const std::string& AAnd)
{
    return std::string(kListed) + (AAnd.empty() ? std::string() : " and " + AAnd);
}

void Pick(TCriteriaFilterFrm& f, const char* AName, const char* AText)
{
    // The cast gives null both for an unknown editor name and for an editor that is not a combo
    // box, so one check covers the two mistakes.
    auto* c = dynamic_cast<QComboBox*>(f.Editor(QString::fromLatin1(AName)));
    ASSERT_NE(c, nullptr) << AName;
    c->setCurrentIndex(c->findText(U(AText)));
}

} // namespace

TEST_F(RegisterFilterTest, ThePremisesAndLandWindowBuildsItsConditionsAndFindsTheDatabasesRows)
{
    using TLand = objects::TAppartLandFilterFrm;
    // The loop below starts with the plain clear, which keeps the condition on non-archived
    // objects. Cases that must show one criterion alone call this first to remove it.
    const auto full = [](TCriteriaFilterFrm& f) { f.ClearFilterEdits(true); };
    // These queries are named strings and not temporaries because the table keeps only their
    // c_str() pointers; they must live until the loop ends and must not be changed after the table
    // is built.
    const std::string notArchived = Listed("v.SpState_ID <> 3");
    // An object counts when it or some other member of its chain, that is, a row with the same
    // Main_ID, is in a state other than 3. So it may be found although its own state is 3.
    const std::string chain = Listed("exists (select 1 from AllObjectsView a where a.Main_ID = v.Main_ID and a.SpState_ID <> 3)");
    // Both tests sit in one exists, so the same member of the chain must have the note and lack
    // the date. Two separate exists would also accept a chain where different members meet one
    // test each.
    const std::string chainNote = Listed("exists (select 1 from AllObjectsView a where a.Main_ID = v.Main_ID and "
                                         "coalesce(a.Prim, '') ilike '%а%' and a.KNumDat is null)");
    const std::string noArea = Listed("not exists (select 1 from LKoef k where k.Key_ID = v.ID and k.SpKoef_ID = 1)");
    const std::string noClaims = Listed("not exists (select 1 from Isk i where i.Obj_ID = v.ID)");
    const std::string twoNumbers = Listed("v.NormalKNum in ('61:44:0000001:12','61:44:0000002:13')");
    const std::string oneNumber = Listed("v.NormalKNum = '61:44:0000001:12'");
    const std::string school = Listed("exists (select 1 from sysOwnersView o where o.Key_ID = v.ID and o.SpOwner_ID in (303))");
    const std::string taxed = Listed("exists (select 1 from ArObj a where a.Obj_ID = v.ID and a.Key_ID in (select ID from "
                                     "AllArendaTableView where SpArDogType_ID in (154,155)))");
    // The treasury's ID is read from the same database constant by name, so the check follows the
    // demo data; -1 is the default handed to the read.
    const std::string kazna = Listed("exists (select 1 from sysOwnersView o where o.Key_ID = v.ID and o.SpOwnerType_ID = 1 and "
                                     "o.SpOwner_ID = "
        + services::ReadConstValue(QStringLiteral("Kazna_ID"), QStringLiteral("-1")).trimmed().toStdString() + ")");
    const TCase cases[] = {
        {"objects: a plain clear", Make<TLand>(), [](TCriteriaFilterFrm&) {}, {"M.SpState_ID <> 3  /* Состояние*/"},
            notArchived.c_str(), true},
        {"objects: a full clear", Make<TLand>(), full, {""}, kListed, true},
        {"objects: in objects and sub-objects", Make<TLand>(), [](TCriteriaFilterFrm& f) { f.SubObjEdit->setCurrentIndex(1); },
            {"Exists(Select AllM.ID From AllObjectsView AllM", "Where AllM.Main_ID=M.Main_ID /*все подобъекты*/ And",
                "AllM.SpState_ID <> 3"},
            chain.c_str()},
        // columns of the premises and plots that the chain's view carries too
        {"objects: a note in objects and sub-objects", Make<TLand>(),
            [](TCriteriaFilterFrm& f) {
                // Without the full clear the state condition would be added to the chain's Exists
                // and the count would no longer match a query on the note and date alone.
                f.ClearFilterEdits(true);
                f.SubObjEdit->setCurrentIndex(1);
                f.SetOp("Prim", U("Содержит"));
                f.SetText("Prim", U("а"));
                f.SetOp("KNumDat", U("Не заполнено"));
            },
            {"Exists(Select AllM.ID From AllObjectsView AllM", "AllM.KNumDat", "AllM.Prim"}, chainNote.c_str()},
        {"objects: only sub-objects shown", Make<TLand>(),
            [](TCriteriaFilterFrm& f) {
                // The query of kind 1 lists only rows without a parent, while this choice demands
                // M.Parent_ID Is Not Null. Both together can match nothing, which is why the
                // expected count is a constant 0.
                f.SubObjEdit->setCurrentIndex(2);
                f.ExtraCB->setChecked(true);
            },
            {"M.Parent_ID Is Not Null And", "M.SpState_ID <> 3"}, "select 0"},
        {"objects: no area", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                f.SetOp("S", U("Отсутствует"));
            },
            {"Not(Exists (Select LKoef.id from LKoef Where LKoef.Key_ID = M.ID And SpKoef_ID=1 /*площадь объекта*/"},
            noArea.c_str()},
        {"objects: no claims", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                f.SetOp("IskZEdit", U("Отсутствует"));
            },
            {"Not(Exists (Select Isk.id from Isk Where Isk.Obj_ID = M.ID And 1=1))"}, noClaims.c_str(), true},
        {"objects: a dollar typed in a name stays in the value", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                f.SubObjEdit->setCurrentIndex(1);
                // In the chain search the columns carry the alias AllM in place of M, and the
                // typed dollar must still arrive untouched in '%a$b%'. The expected 0 says that no
                // demo object has such a name.
                f.SetText("Name", "a$b");
            },
            {"AllM.NAME", "'%a$b%'"}, "select 0"},
        {"objects: two full cadastral numbers", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                f.SetOp("FullKNum", U("В группе"));
                // The blank after the comma must not get into the second value: the text becomes a
                // list of two quoted numbers without blanks around them.
                f.SetText("FullKNum", "61:44:0000001:12, 61:44:0000002:13");
            },
            {"m.NormalKNum in ('61:44:0000001:12','61:44:0000002:13')"}, twoNumbers.c_str()},
        {"objects: one full cadastral number typed with blanks and without padding", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                // The input is normalised before comparison: the blanks are dropped and the third
                // part is padded to seven digits, so "61 : 44 : 1 : 12" becomes 61:44:0000001:12.
                // The operator is set after the text here and before it in the previous case.
                f.SetText("FullKNum", "61 : 44 : 1 : 12");
                f.SetOp("FullKNum", U("Равно"));
            },
            {"IsNull(m.NormalKNum,'') ilike '61:44:0000001:12'"}, oneNumber.c_str()},
        {"objects: a subject's special condition", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                auto& w = dynamic_cast<TLand&>(f);
                // The typed M.ID is placed inside "Select M.ID From UrFiz M", where the inner
                // alias M hides the outer one. So 303 is the ID of a subject, not of an object.
                w.MoreOwnerSubjSQLMemo->setPlainText(QStringLiteral("M.ID in (303)"));
                w.MoreOwnerSubjStrMemo->setPlainText(U("Код"));
            },
            {"Exists (Select Owners.id from sysOwnersView Owners Where Owners.Key_ID = M.ID And",
                "Owners.SpOwner_ID in (Select M.ID From UrFiz M Where", "M.ID in (303)/*---Особые условия на субъекта---*/"},
            school.c_str()},
        {"objects: the tax potential", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                Pick(f, "IsNPObj", "Да");
            },
            {"exists(select ID from ArObj where Obj_ID = m.ID and Key_ID in (select ID from AllArendaTableView where "
             "SpArDogType_ID in (154,155))) /*Объекты налогового потенциала (Да)*/"},
            taxed.c_str(), true},
        {"objects: in the treasury", Make<TLand>(),
            [&](TCriteriaFilterFrm& f) {
                full(f);
                f.SetOp("KaznaZEdit", U("Присутствует"));
            },
            {"Exists (Select Owners.id from sysOwnersView Owners Where Owners.Key_ID = M.ID And",
                "SpOwnerType_ID=1 And SPOwner_ID="},
            kazna.c_str()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(0);
        f->ClearFilterEdits(false);
        c.Choose(*f);
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        qsizetype at = 0;
        for (const char* piece : c.Holds) {
            // Case matters in this search, so the pieces above copy the letter case of the built
            // SQL exactly, such as the small m in m.NormalKNum.
            const qsizetype next = f->WhereFilterSQL.indexOf(U(piece), at);
            EXPECT_GE(next, 0) << piece << "\n in: " << f->WhereFilterSQL.toStdString();
            at = next < 0 ? at : next;
        }
        if (c.Exactly) {
            EXPECT_EQ(f->WhereFilterSQL.trimmed(), U(c.Holds.front()));
        }
        EXPECT_EQ(RunsOnServer(1, f->FinalWhereFilterSQL), SqlCount(c.Expected)) << f->FinalWhereFilterSQL.toStdString();
    }
    // Some objects must be without claims and some must have them. Otherwise the case "no claims"
    // would agree with a condition that finds nothing or one that finds everything.
    EXPECT_GT(SqlCount(noClaims), 0);
    EXPECT_LT(SqlCount(noClaims), SqlCount(kListed));
}

TEST_F(RegisterFilterTest, ThePremisesAndLandWindowsPhrasesAndSubObjectEditors)
{
    objects::TAppartLandFilterFrm f;
    f.Init(0);
    f.show();
    // the address part follows the main page's criteria and scrolls with them
    QBoxLayout* body = TCriteriaFilterFrm::PageBody(f.Tab(QStringLiteral("MainTab")));
    auto* adr = f.findChild<QGroupBox*>(QStringLiteral("AdrGDFormDisplay"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(adr, nullptr);
    // indexOf gives -1 for a widget outside this layout and 0 for the first one, so "greater than
    // 0" proves that the address part is in the page's body and below something else.
    EXPECT_GT(body->indexOf(adr), 0);
    // The two widgets have different parents, so their own y values cannot be compared; mapTo
    // brings both into the window's coordinates.
    EXPECT_GT(adr->mapTo(&f, QPoint()).y(), f.Editor(QStringLiteral("Kod"))->mapTo(&f, QPoint()).y());
    EXPECT_EQ(f.N1->text(), U("Очистить (фильтр на не архивные объекты)"));
    EXPECT_EQ(f.N2->text(), U("Очистить полностью (показать все объекты)"));
    f.N2->trigger();
    f.SetOp("S", U("Отсутствует"));
    f.SetText("PictDesc", U("фасад"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.FilterStr.contains(U("Общая площадь отсутствует"))) << f.FilterStr.toStdString();
    // Counting, where contains would do for presence, catches a criterion that is added twice to
    // the condition or to the phrase.
    EXPECT_EQ(f.WhereFilterSQL.count(QStringLiteral("PictDesc")), 1) << f.WhereFilterSQL.toStdString();
    EXPECT_EQ(f.FilterStr.count(U("Описание снимка")), 1) << f.FilterStr.toStdString();

    // a special claims condition stands for the presence test
    f.N2->trigger();
    f.SetOp("IskZEdit", U("Присутствует"));
    // The operator "present" and a special condition are given together. The special condition
    // already implies that a claim exists, so the plain Exists must be absent, and the build
    // itself empties the operator.
    f.MoreIskSQLMemo->setPlainText(QStringLiteral("m.SpIskState_ID = 1"));
    f.MoreIskStrMemo->setPlainText(U("Состояние"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.contains(U("/*---Особые условия по искам---*/"))) << f.WhereFilterSQL.toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QStringLiteral("Select Isk.id"))) << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.OpText(QStringLiteral("IskZEdit")).isEmpty());
    EXPECT_EQ(RunsOnServer(1, f.FinalWhereFilterSQL),
        SqlCount(Listed("v.ID in (select i.Obj_ID from Isk i where i.SpIskState_ID = 1)")));

    // choosing "only in objects" unticks the sub-objects' box, ticking it moves to objects and sub-objects
    f.N1->trigger();
    EXPECT_EQ(f.SubObjEdit->currentIndex(), 0);
    // click() is used because it emits clicked as a user's press does, while setChecked would only
    // emit toggled.
    f.ExtraCB->click();
    EXPECT_EQ(f.SubObjEdit->currentIndex(), 1);
    f.SubObjEdit->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to reach the code that unticks the box.
    emit f.SubObjEdit->activated(0);
    EXPECT_FALSE(f.ExtraCB->isChecked());
    f.close();
}

// The additional information takes a template chosen in its book; the full cadastral numbers are a list edited
// in its own window, normalised, and several numbers switch the operator to the group.
TEST_F(RegisterFilterTest, ThePremisesAndLandWindowsTemplatesAndCadastralList)
{
    objects::TAppartLandFilterFrm f;
    f.Init(0);
    f.show();
    auto* other = f.findChild<QAction*>(QStringLiteral("actOtherInfo"));
    ASSERT_NE(other, nullptr);
    QString chosen;
    // Scheduled before the action is triggered, since the trigger returns only after the modal
    // book is closed. A window of another class fails the cast and is reported.
    QTimer::singleShot(0, [&chosen] {
        auto* book = dynamic_cast<refbooks::TSprFrm*>(QApplication::activeModalWidget());
        if (!book) {
            ADD_FAILURE() << "no book window is shown";
            return;
        }
        chosen = book->windowTitle();
        // Takes the record the book stands on when it opens. The comparison below expects the
        // template with the lowest ID, so it also fixes the opening position.
        EXPECT_TRUE(book->SelectRecord());
    });
    other->trigger();
    EXPECT_TRUE(chosen.contains(U("Классификатор шаблонов доп. информации по объектам"))) << chosen.toStdString();
    PgConn c = Db();
    EXPECT_EQ(dynamic_cast<QLineEdit*>(f.Editor(QStringLiteral("OtherInfo")))->text(),
        QString::fromStdString(PgValue(c.get(), "select Name from SpOtherInfo order by ID limit 1")));

    auto* list = f.findChild<QAction*>(QStringLiteral("actKNumMemo"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toolTip(), U("Элементы группы (список кадастровых номеров)"));
    auto* memo = dynamic_cast<ui::TOrmelMemo*>(f.Editor(QStringLiteral("FullKNum")));
    ASSERT_NE(memo, nullptr);
    QTimer::singleShot(0, [] {
        auto* w = dynamic_cast<ui::TDBMemoFrm*>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no list window is shown";
            return;
        }
        // The list is edited with one number per line and comes back to the editor joined by
        // commas, as the check below shows.
        w->Memo->setPlainText(QStringLiteral("61:44:0000001:12\n61:44:0000002:13"));
        w->accept();
    });
    list->trigger();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("61:44:0000001:12,61:44:0000002:13"));
    EXPECT_EQ(f.OpText(QStringLiteral("FullKNum")), U("В группе"));
    f.close();
}

TEST_F(RegisterFilterTest, APluginsPageJoinsTheConditionAndTheUnbuiltCallsSaySo)
{
    objects::TAppartLandFilterFrm f;
    f.Init(0);
    f.ClearFilterEdits(true);
    // The page is created through the plugin interface, as a module would do it, and not through
    // the window's own methods.
    IOPFilterForm* form = f.PluginHost()->Intf<IOPFilterForm>();
    IOPFilterTab* tab = nullptr;
    OPString caption = plugins::ToOP(U("Модуль"));
    ASSERT_EQ(form->CreateNewTab(nullptr, caption, OP_TRUE, &tab), OP_S_OK);
    // The string made by ToOP belongs to the caller and is released right after the call. The
    // tab's caption is read later, so the host must hold its own copy.
    OPStrFree(caption);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(f.PageControl->tabText(f.PageControl->count() - 2), U("Модуль")); // before "SQL"
    // A plugin gives a query that selects object IDs, not a condition on columns. The window has
    // to turn it into a restriction of its list, here to object 130.
    OPString where = plugins::ToOP(QStringLiteral("select ID from Appart where ID = 130"));
    EXPECT_EQ(tab->SetWhereSQLText(where), OP_S_OK);
    OPStrFree(where);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("130"))) << f.WhereFilterSQL.toStdString();
    EXPECT_EQ(RunsOnServer(1, f.FinalWhereFilterSQL), SqlCount(Listed("v.ID = 130")));
    // The full clear must also drop the text a plugin has set, or the next build would still carry
    // 130.
    f.ClearFilterEdits(true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << f.WhereFilterSQL.toStdString();

    int32_t shown = 0;
    OPString text = nullptr;
    EXPECT_EQ(form->ShowForSpecialFilteringConditions(&shown), OP_E_NOTIMPL);
    EXPECT_EQ(form->GetWhereFilterSQL(&text), OP_E_NOTIMPL);
    EXPECT_EQ(form->GetFilterStr(&text), OP_E_NOTIMPL);
    // A call without a place for the new tab must come back with a failure code and not write
    // through the null pointer. Which code it is does not matter here.
    EXPECT_TRUE(OPFailed(form->CreateNewTab(nullptr, nullptr, OP_FALSE, nullptr)));
}

TEST_F(RegisterFilterTest, TheObjectsAndPlotsOfTheTreeAreFilteredFromTheButton)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kAppartLandItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    int all = 0, notArchived = 0;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next()) {
        ++all;
        const db::TField& st = page->CDS->FieldByName(QStringLiteral("SpState_ID"));
        // The null test copies SQL, where a null state does not satisfy "<> 3". Without it an
        // object with no state would be counted here but left out by the filter.
        notArchived += !st.IsNull() && st.AsInteger() != 3;
    }
    ASSERT_GT(all, 0);
    QString caption;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<objects::TAppartLandFilterFrm*>(w); f && f->isVisible()) {
                caption = f->windowTitle();
                f->N1->trigger();
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no objects filter window is shown";
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, U("Параметры фильтрации объектов"));
    int rows = 0;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        ++rows;
    // The expected number was counted from the same list before filtering, so the check needs no
    // separate query and holds for whatever the tree's list contains.
    EXPECT_EQ(rows, notArchived);
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Состояние"))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// "Отображать подобъекты" reaches the list: its sub-objects that pass the condition are listed too, with the
// warning about repeated sums when the search ran in objects and sub-objects; unticked, they go again.
TEST_F(RegisterFilterTest, TheSubObjectsChoiceOfTheWindowReachesTheList)
{
    const services::TReestrMenuItem* item = forms::ReestrItemOfArg(2); // "Нежилые помещения"
    ASSERT_NE(item, nullptr);
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(item->SpQueryName_ID);
    ASSERT_TRUE(SetDataSetWhereSQL(list.get(), QString()));
    services::TReestrFilterOptions withWindow;
    withWindow.WithWindow = true;
    // One pass of a user through the filter window: open it, clear it fully, optionally ask for
    // sub-objects, press OK. Both passes work on the same data set, so the second must undo the
    // first.
    auto run = [&](bool ASubObjects) {
        // asked until it shows: the window reads its lists before it is shown
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&poll, ASubObjects] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<objects::TAppartFilterFrm*>(w); f && f->isVisible()) {
                    // Stopped before the clicks, so a message or window they open cannot let the
                    // timer fire again. The stopped timer is also the sign, checked after the
                    // call, that the window was found.
                    poll.stop();
                    f->ClearFilterEdits(true);
                    if (ASubObjects)
                        f->WithSubObjEdit->click();
                    f->OkFilterBtn->click();
                    return;
                }
        });
        poll.start();
        QString text;
        // Does not return until the filter window is closed, so the timer is already running by
        // now and does its work inside this call.
        EXPECT_TRUE(services::ApplyReestrMenuFilter(item, list.get(), text, withWindow));
        EXPECT_FALSE(poll.isActive()) << "no premises filter window was shown";
    };
    run(true);
    EXPECT_TRUE(list->Locate(QStringLiteral("ID"), Variant(int32_t(129)))) << "the part of premises 121";
    ASSERT_FALSE(Infos.isEmpty());
    EXPECT_TRUE(Infos.last().startsWith(U("В режиме отображения подобъектов"))) << Infos.last().toStdString();
    // The number of messages is remembered because the second pass, without sub-objects, must not
    // add the warning again.
    const int infos = int(Infos.size());
    run(false);
    EXPECT_FALSE(list->Locate(QStringLiteral("ID"), Variant(int32_t(129))));
    // The parent premises are still listed, which proves that 129 went because of the choice and
    // not because the list became empty.
    EXPECT_TRUE(list->Locate(QStringLiteral("ID"), Variant(int32_t(121))));
    EXPECT_EQ(int(Infos.size()), infos);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

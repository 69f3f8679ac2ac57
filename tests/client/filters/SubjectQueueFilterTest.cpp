// The subject and the large-family queue filter windows over a real ormhost on the demo database: the
// blocks of special conditions built in other windows (owners, owned and transferred objects, claims,
// controls, queues), the former names, representatives and the document's series and number, the
// queue's kinds and objects; each built condition runs on the register's query. One list of subjects
// is filtered from its button through the real land window.
#include "../shell/MainWindowFixture.h"
#include "client/filters/contracts/FilterWindows.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/objects/FilterWindow.h"
#include "client/plugins/PluginFilterForm.h"
#include "client/plugins/PluginTypes.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <ostream>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

// Decodes the narrow literal as UTF-8, so Cyrillic captions and phrases compare equal to the
// window's own text. Plain ASCII names go through fromLatin1 instead, which would garble Cyrillic.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Menu item numbers for Init and InitKind. They are a different numbering from the query kinds
// given to RunsOnServer, where 4 is the subjects' list and 12 the queue's.
constexpr int kPersonsItem = 8;
constexpr int kQueueItem = 28;

// Joins the main window fixture with two ways to reach the database: Sql for expected values and
// RunsOnServer for conditions the windows have built. Tests compare one with the other, so an
// error in the filter code does not leak into the expectation.
class SubjectQueueFilterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before *FDM is dereferenced below.
        if (HasFatalFailure())
            return;
        // The hooks and the administrator's right are in place before TMain is constructed, so
        // whatever its constructor reads of them already has the test's values.
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // TMain was built on a reference to *FDM, so it is destroyed first, while the objects of
        // the base fixture still stand.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<TMain> FMain;
    // Returns a single value as text over a connection of its own, beside the data sets under
    // test. Callers wanting a number pass it to std::stoi, which throws if the text does not start
    // with one.
    std::string Sql(const std::string& AText)
    {
        PgConn c = Db();
        return PgValue(c.get(), AText);
    }
    // Puts the condition on a new data set of the given kind and counts its rows by walking them.
    // A refused condition records a failure and gives -1, so a caller's "at least 0" means "it
    // ran", even when no row matched. ADD_FAILURE is used because ASSERT macros cannot return from
    // a function with a result.
    int RunsOnServer(int AQueryKind, const QString& AWhere)
    {
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(AQueryKind);
        if (!SetDataSetWhereSQL(list.get(), AWhere)) {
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

// A stand-in for the windows the special-condition buttons open: it answers with a fixed condition and
// remembers what was asked.
struct TPicked {
    // Each run overwrites these, so a test that opens two windows has to check the first before
    // triggering the second.
    QString Class, WorkName;
    TSubFilterRun Run(const QString& AWhere)
    {
        // The lambda copies AWhere but holds this by pointer, so the TPicked must live through
        // every click that can call it. W takes the SQL, S the readable description, and true
        // counts as the window closed with OK; false would be a cancel.
        return [this, AWhere](const QString& AClass, const QString& AWorkName, QString& W, QString& S) {
            Class = AClass;
            WorkName = AWorkName;
            W = AWhere;
            S = QStringLiteral("особые");
            return true;
        };
    }
};

void ShowTab(TCriteriaFilterFrm& f, const char* ATab)
{
    // Only makes the tab available, whatever the register decided about it; it does not become the
    // current page. A test that needs the page in front calls setCurrentWidget as well.
    f.PageControl->setTabVisible(f.PageControl->indexOf(f.Tab(QString::fromLatin1(ATab))), true);
}

// One row of the table below: Choose sets the criteria on a cleared window, and the other members
// say what the built text must show. The defaults of the last two let a case end after Holds.
struct TSubjectCase {
    const char* Name;
    std::function<void(TUrFizFilterFrm&, TPicked&)> Choose;
    std::vector<const char*> Holds; // pieces of WhereFilterSQL, in this order
    std::vector<const char*> Lacks = {};
    // Null when the case opens no special-condition window; the class check is then skipped.
    const char* PickedClass = nullptr;
};

} // namespace

TEST_F(SubjectQueueFilterTest, TheSubjectWindowsBlocksBuildTheirConditionsAndTheyRun)
{
    const std::vector<TSubjectCase> cases = {
        {"owning subjects of the subject window with an INN",
            [](TUrFizFilterFrm& f, TPicked& p) {
                // RunSubFilter has to be replaced before the click, because the click calls it at
                // once. "M.ID > 0" is valid wherever the nested select names its table M, so the
                // same condition serves different blocks, and the final run checks its nesting.
                f.RunSubFilter = p.Run(QStringLiteral("M.ID > 0"));
                f.UrFizFilterBtn->click();
                // This criterion belongs to the owner, so the INN test is expected inside the
                // inner select from UrFiz, ahead of the special condition.
                f.SetText("OwnerINN", "66");
            },
            {"Exists (Select Owners.id from Owners Where Owners.Key_ID = M.ID And Owners.SpOwner_ID in (Select M.ID From UrFiz M "
             "Where \r\n",
                "IsNull(INN,'') ilike '%66%'", "M.ID > 0/*---Особые условия на субъекта---*/\r\n))"},
            {}, "TUrFizFilterFrm"},
        {"owned land plots built in the land window",
            [](TUrFizFilterFrm& f, TPicked& p) {
                // The menu action does two things: it sets BalObjReestr to 20, which makes the
                // nested select read Land, and it opens the land window through RunSubFilter.
                f.RunSubFilter = p.Run(QStringLiteral("M.ID > 0"));
                f.ChooseObjPM_Land->trigger();
                EXPECT_EQ(f.BalObjReestr, 20);
            },
            {"Exists (Select Owners.id from sysOwnersView Owners", "Owners.SpOwner_ID = M.Main_ID",
                "Owners.Key_ID in (Select M.ID From Land M Where \r\nM.ID > 0/*---Особые условия на объекты---*/\r\n)"},
            {}, "TLandFilterFrm"},
        {"transferred premises",
            [](TUrFizFilterFrm& f, TPicked& p) {
                // The persons' register hides this tab, as the test of the rows by kind of subject
                // expects, so it is shown before its button is used.
                ShowTab(f, "TransferEstateTab");
                f.RunSubFilter = p.Run(QStringLiteral("M.ID > 0"));
                f.LMDButton5->click();
            },
            {"TransferedEstate t On t.TransferenceEstate_ID=TransferenceEstate.ID Where TransferenceEstate.Key_ID = M.ID And "
             "t.Key_ID in (Select M.ID From Appart M Where \r\n      M.ID > 0"},
            {}, "TAppartFilterFrm"},
        {"a party of a claim of the claims window: the presence gives way",
            [](TUrFizFilterFrm& f, TPicked& p) {
                // The presence is set first on purpose: alone it would make the plain condition on
                // AllUrFiz.Subj_ID = M.ID, which Lacks forbids once the claims window has supplied
                // a condition. The pieces are compared with case, so the mixed spellings AllUrFiz
                // and AllurFiz in Holds must stay as they are.
                f.SetOp("Isk", U("Присутствует"));
                f.RunSubFilter = p.Run(QStringLiteral("m.ID > 0"));
                f.IskFilterBtn->click();
            },
            {"m.ID in (select AllUrFiz.Subj_ID\r\nfrom Isk m left outer join IskPlaintiff p",
                ") AllurFiz on m.ID = AllurFiz.Isk_ID",
                "where \r\n      m.ID > 0\r\n             ) /*---Особые условия по искам---*/ "},
            {"AllUrFiz.Subj_ID = M.ID"}, "TIskReestrFilterFrm"},
        {"land control on a date, property control absent",
            [](TUrFizFilterFrm& f, TPicked&) {
                // Both controls live in zkMain and differ only by WorkName, 'sMZK' or 'sMIK', so
                // the expected pieces name each. The absent one is the same membership test
                // wrapped in not (...).
                ShowTab(f, "MZKTab");
                ShowTab(f, "MIKTab");
                // The date enters the SQL as '20240101'. A null BegDat is read as '19000101', so a
                // control without a start date passes the lower bound.
                f.SetDate("MZKOnDat", QDate(2024, 1, 1));
                f.SetOp("MIK", U("Отсутствует"));
            },
            {"M.ID in (select Subj_ID from zkMain M", "WorkName = 'sMZK'", "('20240101' BetWeen IsNull(M.BegDat,'19000101')",
                "not (M.ID in (select Subj_ID from zkMain M", "WorkName = 'sMIK'"}},
        {"a former name in the history rows' own text or their subject's",
            [](TUrFizFilterFrm& f, TPicked&) { f.SetText("HistName", U("Рога")); },
            {"Exists (Select Hist.id from Hist Left Outer Join UrFiz On Hist.Hist_ID=UrFiz.ID Where Hist.Key_ID = M.ID And "
             "(IsNull(Hist.Hist_Name,'') ilike '%Рога%'",
                " Or IsNull(UrFiz.Name,'') ilike '%Рога%'"},
            {" and IsNull(UrFiz.Name"}},
        {"no representative at all", [](TUrFizFilterFrm& f, TPicked&) { f.SetOp("Owner", U("Отсутствует")); },
            {"Not(Exists (Select Owners.id from sysOwnersView Owners Left Outer Join UrFiz On UrFiz.ID=Owners.SpOwner_ID Where "
             "Owners.Key_ID = M.ID And SpOwnerType_ID=2 /*тип представителя*/"}},
        {"a mass operation's note", [](TUrFizFilterFrm& f, TPicked&) { f.SetText("MassOperPrim", U("смена")); },
            {"Exists (Select mop.id from MassOperProtocol mop inner join MassOper mo on mop.MassOper_ID = mo.ID Where mop.Key_ID "
             "= M.ID And IsNull(mop.Prim,'') ilike '%смена%'"}},
        {"series and number typed with blanks and a dash",
            [](TUrFizFilterFrm& f, TPicked&) {
                // With the history switched off, the expected condition tests the subject row's
                // own PaspSer and PaspNum.
                f.WithPaspHist->setChecked(false);
                // Blanks and dashes are dropped on both sides: the typed "65 01-123" becomes
                // 6501123, and a row with series "65 01" and number "123" joins to "65 01123" and
                // strips to the same 6501123.
                f.SetText("PaspSerNum", "65 01-123");
            },
            {"Replace(Replace(IsNull(M.PaspSer,'')+IsNull(M.PaspNum,''),' ',''),'-','')", "like '%6501123%'"}},
    };
    // A new window for each case keeps criteria from leaking into the next. SCOPED_TRACE puts the
    // case's name into any failure, since the assertions are shared.
    for (const TSubjectCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TUrFizFilterFrm f;
        f.Init(kPersonsItem);
        f.ClearFilterEdits(false);
        TPicked picked;
        // Comes after the clear, which would otherwise wipe what the case has set.
        c.Choose(f, picked);
        if (c.PickedClass) {
            EXPECT_EQ(picked.Class, QString::fromLatin1(c.PickedClass));
        }
        // ASSERT returns from the whole test, so a build that fails here also stops the cases
        // after it.
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << Errors.join(QLatin1Char('|')).toStdString();
        qsizetype at = 0;
        for (const char* piece : c.Holds) {
            // The search starts at the previous piece, which enforces the order in Holds. It
            // starts at that piece's beginning, not its end, so pieces may overlap. A missing
            // piece leaves the position alone and the remaining ones are still checked.
            const qsizetype next = f.WhereFilterSQL.indexOf(U(piece), at);
            EXPECT_GE(next, 0) << piece << "\n in: " << f.WhereFilterSQL.toStdString();
            at = next < 0 ? at : next;
        }
        for (const char* piece : c.Lacks)
            EXPECT_FALSE(f.WhereFilterSQL.contains(U(piece))) << piece << "\n in: " << f.WhereFilterSQL.toStdString();
        // The text pieces were looked for in WhereFilterSQL, but the server gets
        // FinalWhereFilterSQL. Zero rows is a pass; only a refusal fails.
        EXPECT_GE(RunsOnServer(4, f.FinalWhereFilterSQL), 0);
    }
}

// The rows of the kinds of subject a register holds: an organisations' register shows no name rows, keeps the
// financial results and offers the transfers of property; a persons' register captions its names as a person's;
// a register that also holds the entrepreneurs (the demo's "Юридические лица") keeps the name rows and the
// dates of birth and death, each captioned as the entrepreneurs'.
TEST_F(SubjectQueueFilterTest, TheSubjectWindowShowsTheRowsOfTheKindsOfSubjectItsRegisterHolds)
{
    // Looked up by its work name, unlike the two other registers of the table, whose item numbers
    // are fixed here.
    const int organisations = std::stoi(Sql("select ID from cfg.SpMenu where WorkName = 'rSpUr'"));
    const struct {
        const char* Name;
        int Item;
        // Names covers the four rows SurName, FirstName, Patronymic and DatR together; Balans is
        // the financial results row, and Transfer the TransferEstateTab.
        bool Names, Balans, Transfer;
        const char* FullName;
        const char* Whose; // what the person's rows add to their captions
    } cases[] = {{"organisations", organisations, false, true, true, "Полное наим-ние", ""},
        {"persons", kPersonsItem, true, false, false, "ФИО полностью", ""},
        {"organisations and entrepreneurs", 7, true, false, false, "Полное наим-ние", " (ИП)"}};
    // shown on its page, whichever page is current
    auto shown = [](QWidget* AWidget) {
        // A QTabWidget keeps its pages in an inner QStackedWidget, so the climb stops at the
        // widget whose parent is that stack, which is the page. Without such a stack it ends at
        // the top widget.
        QWidget* page = AWidget;
        while (page->parentWidget() && !qobject_cast<QStackedWidget*>(page->parentWidget()))
            page = page->parentWidget();
        // isVisibleTo ignores whether the page itself is on screen. That matters here because the
        // window is never shown in this test and only one page can be current.
        return AWidget->isVisibleTo(page);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TUrFizFilterFrm f;
        f.Init(c.Item);
        for (const char* row : {"SurName", "FirstName", "Patronymic", "DatR"})
            EXPECT_EQ(shown(f.Editor(QString::fromLatin1(row))), c.Names) << row;
        // Captions are checked even for organisations, whose name rows are hidden. With Whose
        // empty the caption is plain "Фамилия"; for item 7 it becomes "Фамилия (ИП)".
        for (auto [row, caption] : {std::pair {"SurName", "Фамилия"}, std::pair {"DatR", "Дата рождения"}}) {
            QLabel* label = f.RowLabel(QString::fromLatin1(row));
            ASSERT_NE(label, nullptr) << row;
            EXPECT_EQ(label->text(), U(caption) + U(c.Whose)) << row;
        }
        EXPECT_EQ(shown(f.Op(QStringLiteral("Balans"))), c.Balans);
        EXPECT_EQ(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab(QStringLiteral("TransferEstateTab")))), c.Transfer);
        auto* full = f.findChild<QLabel*>(QStringLiteral("FullNameLabel"));
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(full->text(), U(c.FullName));
        // Finding the same label by object name and by row shows that the caption checked is the
        // row's own and not a second label.
        EXPECT_EQ(full, f.RowLabel(QStringLiteral("FullName")));
    }
}

TEST_F(SubjectQueueFilterTest, TheSubjectWindowClearsItsBlocksAndKeepsTheQueueSwitchesInStep)
{
    TUrFizFilterFrm f;
    f.Init(kPersonsItem);
    f.ClearFilterEdits(false);
    // the roles follow the presence as the user changes it
    f.show();
    TPicked picked;
    // The queue's block is filled through the button here, and its condition is still in place
    // when the text is built further down.
    f.RunSubFilter = picked.Run(QStringLiteral("m.ID > 0"));
    f.CMCFilterBtn->click();
    EXPECT_EQ(picked.Class, QStringLiteral("TCMCFilterFrm"));
    EXPECT_EQ(picked.WorkName, QStringLiteral("sCMC"));
    // hasFocus is true only in the active window, and a box on a hidden or background page cannot
    // take the focus. Hence the activation, the visible tab and the current page, in that order,
    // before setFocus.
    QApplication::setActiveWindow(&f);
    ShowTab(f, "CMCTab");
    f.PageControl->setCurrentWidget(f.Tab(QStringLiteral("CMCTab")));
    ui::TOrmelComboBox* cmc = f.Op(QStringLiteral("CMC"));
    ASSERT_NE(cmc, nullptr);
    cmc->setFocus();
    QApplication::processEvents();
    // Some platforms do not let a test window become active. The user-driven checks are then left
    // out, and the test goes on from the same state below.
    if (cmc->hasFocus()) {
        cmc->setCurrentIndex(cmc->findText(U("Да")));
        EXPECT_TRUE(f.CMCIsApplicantEdit->isChecked());
        EXPECT_TRUE(f.CMCApplicantIsOsnEdit->isChecked());
        // The focus moves to the box about to change, as it would under a user's hand, and pending
        // events are handled before the change.
        f.CMCIsApplicantEdit->setFocus();
        QApplication::processEvents();
        // Unticking the applicant also unticks the dependent CMCApplicantIsOsnEdit. With no role
        // left, the presence cannot stay at "Да" and returns to blank.
        f.CMCIsApplicantEdit->setChecked(false);
        EXPECT_FALSE(f.CMCApplicantIsOsnEdit->isChecked());
        EXPECT_TRUE(cmc->currentText().isEmpty()) << "all four unticked put the presence back on its blank item";
    }
    // Set again because the branch above, if it ran, has left the presence blank; both paths reach
    // the build with the same choices.
    cmc->setCurrentIndex(cmc->findText(U("Да")));
    f.CMCIsApplicantEdit->setChecked(true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The block ends in a "--" comment, which in SQL swallows the rest of its line. Running the
    // final text next checks that no needed bracket has landed on that line.
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral(" ) uf on uf.Key_ID = m.ID\r\nwhere\r\nm.ID > 0\r\n) --Очереди")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_GE(RunsOnServer(4, f.FinalWhereFilterSQL), 0);
    // a clear empties every block and puts the claims and the queue on their blank items
    f.ClearFilterEdits(true);
    // SQL() is the block's condition that a build would use; the checks after it cover the
    // operators and the switches, of which WithPaspHist comes back ticked and WithHistEdit
    // unticked.
    EXPECT_TRUE(f.MoreCMC.SQL().isEmpty());
    EXPECT_TRUE(f.OpText(QStringLiteral("CMC")).isEmpty());
    EXPECT_TRUE(f.OpText(QStringLiteral("Isk")).isEmpty());
    EXPECT_TRUE(f.WithPaspHist->isChecked());
    EXPECT_FALSE(f.WithHistEdit->isChecked());
    // each block's clear button empties that block alone
    for (auto [button, pair] : {std::pair {"ClearArendaFilter", &f.MoreArenda}, std::pair {"LMDButton2", &f.MoreLArenda},
             std::pair {"ClearUrFizFilter", &f.MoreOwnerSubj}, std::pair {"ClearCMCFilter", &f.MoreCMC},
             std::pair {"LMDButton6", &f.MoreTEObj}}) {
        SCOPED_TRACE(button);
        // All five blocks are refilled before each click. Otherwise the blocks emptied by earlier
        // rounds would hide a button that clears too much.
        for (TSpecialCondition* p : {&f.MoreArenda, &f.MoreLArenda, &f.MoreOwnerSubj, &f.MoreCMC, &f.MoreTEObj}) {
            p->SQLMemo->setPlainText(QStringLiteral("m.ID > 0"));
            p->StrMemo->setPlainText(QStringLiteral("x"));
        }
        auto* clear = f.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(clear, nullptr);
        // After the click the emptiness of each block must equal "is this the button's own block",
        // which catches both a button that clears nothing and one that clears a neighbour.
        clear->click();
        for (TSpecialCondition* p : {&f.MoreArenda, &f.MoreLArenda, &f.MoreOwnerSubj, &f.MoreCMC, &f.MoreTEObj})
            EXPECT_EQ(p->SQL().isEmpty(), p == pair);
    }
    f.ClearFilterEdits(true);
    // the land choice counts for the next build even when its window is cancelled
    f.RunSubFilter = [](const QString&, const QString&, QString&, QString&) { return false; };
    f.ChooseObjPM_Land->trigger();
    EXPECT_EQ(f.BalObjReestr, 20);
    // the quick search's help opens and closes in the window
    ASSERT_NE(f.QAboutBtn, nullptr);
    f.QAboutBtn->click();
    // isVisible also needs the window itself to be on screen, which holds since the show() near
    // the start of this test.
    EXPECT_TRUE(f.QuickFilterAboutFrm->isVisible());
    f.CloseQuickFilterAboutBtn->click();
    EXPECT_FALSE(f.QuickFilterAboutFrm->isVisible());
}

// "Отсутствует" of the applicant or the family member selects the cards that have none, and says so.
TEST_F(SubjectQueueFilterTest, TheQueueWindowFindsTheCardsWithoutAnApplicantOrAFamilyMember)
{
    const struct {
        const char* Row;
        const char* Phrase;
        // Counted by SQL written here, apart from the window's. The applicants refer to the card's
        // ID, while the family refers to the card's UrFiz_ID, the person, so the two subqueries
        // join differently.
        std::string Expected;
    } cases[] = {{"Citizen", "Заявитель отсутствует",
                     Sql("select count(*) from CitizensManyChildren c where not exists (select 1 from CMCApplicant a where "
                         "a.Key_ID = c.ID)")},
        {"Subj", "Член семьи отсутствует",
            Sql("select count(*) from CitizensManyChildren c where not exists (select 1 from Family f where f.Key_ID = "
                "c.UrFiz_ID)")}};
    TCMCFilterFrm f;
    f.Init(kQueueItem);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        // The window serves both rows, so the first row's criterion must go before the second is
        // set. The argument true matters as well: the plain clear leaves State on "<>", which
        // keeps removed cards out, while the expected counts take in all cards.
        f.ClearFilterEdits(true);
        f.SetOp(QString::fromLatin1(c.Row), U("Отсутствует"));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("Not(Exists (Select"))) << f.WhereFilterSQL.toStdString();
        EXPECT_TRUE(f.FilterStr.contains(U(c.Phrase))) << f.FilterStr.toStdString();
        // An exact count is compared, as text because Sql returns text. A refused condition gives
        // "-1" and cannot match.
        EXPECT_EQ(std::to_string(RunsOnServer(12, f.FinalWhereFilterSQL)), c.Expected);
    }
}

TEST_F(SubjectQueueFilterTest, TheQueueWindowsKindsAndObjectsBuildConditionsThatRun)
{
    const int kind = std::stoi(Sql("select min(ID) from SpCMCKind"));
    {
        // opened for one kind: the kind and group criteria are hidden and never enter the text
        TCMCFilterFrm f;
        // Takes the menu item, the queue kind and whether to hide the kind criteria for it.
        f.InitKind(kQueueItem, kind, true);
        f.ClearFilterEdits(true);
        // SetOp reaches the hidden boxes too, so the build has something to leave out; without
        // these two lines the absence check would pass for nothing.
        f.SetOp("Kind", U("Заполнено"));
        f.SetOp("Group", U("Заполнено"));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_FALSE(f.WhereFilterSQL.contains(QStringLiteral("SpCMCKind"))) << f.WhereFilterSQL.toStdString();
        // the same kind without hiding: both take part
        f.InitKind(kQueueItem, kind, false);
        f.SetOp("Kind", U("Заполнено"));
        f.SetOp("Group", U("Заполнено"));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("not (M.SpCMCKind_ID is null)"))) << f.WhereFilterSQL.toStdString();
        EXPECT_TRUE(
            f.WhereFilterSQL.contains(QStringLiteral("(select SpCMCKindGroup_ID from SpCMCKind where ID = M.SpCMCKind_ID)")));
        EXPECT_GE(RunsOnServer(12, f.FinalWhereFilterSQL), 0);
        // on an item of any kind, the kind the user ticks alone becomes the window's
        f.InitKind(kQueueItem, 0, true);
        f.show();
        f.CheckIDs(QStringLiteral("Kind"), {kind});
        EXPECT_EQ(f.SpCMCKindID, kind);
        // With nothing ticked, SpCMCKindID goes back to 0, the value for any kind.
        f.CheckIDs(QStringLiteral("Kind"), {});
        EXPECT_EQ(f.SpCMCKindID, 0);
    }
    {
        // the object of land, the stage's object of premises, the age and the family size together
        TCMCFilterFrm f;
        f.Init(kQueueItem);
        f.ClearFilterEdits(false);
        TPicked picked;
        f.RunSubFilter = picked.Run(QStringLiteral("M.ID > 0"));
        f.ChooseObjPM_Land->trigger();
        EXPECT_EQ(picked.Class, QStringLiteral("TLandFilterFrm"));
        // The queue window has its own numbers for the object's register: land is 82 here but 20
        // in the subject window.
        EXPECT_EQ(f.ObjReestr, 82);
        // Fills the stage's object, kept apart from the card's own object: CMCStageObjReestr and
        // CMCStageMoreObj stand beside ObjReestr and MoreObj. The two expected pieces differ in
        // the same way, CMCStage.Obj_ID against M.Obj_ID.
        f.MenuItem1->trigger();
        EXPECT_EQ(picked.Class, QStringLiteral("TAppartFilterFrm"));
        EXPECT_EQ(f.CMCStageObjReestr, 80);
        f.SetOp("CitizenAge", ">=");
        f.SetNumber("CitizenAge", 18);
        f.SetOp("FamilyComposition", ">");
        f.SetNumber("FamilyComposition", 2);
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        // Copied because a later build in this test replaces WhereFilterSQL.
        const QString w = f.WhereFilterSQL;
        for (const char* piece :
            {"(M.Obj_ID in (Select M.ID From Land M Where\r\n      M.ID > 0  /*---Особые условия на объект---*/",
                "/*Возраст заявителя/супруга(и)*/", "M.FamilyComposition > 2",
                "(CMCStage.Obj_ID in (Select M.ID From Appart M Where\r\n      M.ID > 0  /*---Объект (этапы)---*/"})
            EXPECT_TRUE(w.contains(U(piece))) << piece << "\n in: " << w.toStdString();
        // indexOf gives -1 for a missing text, which would satisfy "less than" too; the loop above
        // has already checked that both pieces are there.
        EXPECT_LT(w.indexOf(U("/*Возраст заявителя/супруга(и)*/")), w.indexOf(QStringLiteral("M.FamilyComposition > 2")))
            << "the family size comes last";
        EXPECT_TRUE(f.FilterStr.contains(U("Объект(особые)"))) << f.FilterStr.toStdString();
        EXPECT_GE(RunsOnServer(12, f.FinalWhereFilterSQL), 0);
        // the age's operator box is editable: a typed text that is no comparison is refused and the
        // age makes no condition
        f.Op(QStringLiteral("CitizenAge"))->setEditText(QStringLiteral("= 1 or 1=1 --"));
        // The build still succeeds: a refused operator drops the age alone and leaves a message
        // naming the row and the typed text. The other criteria stay, and the run below checks
        // that the shortened condition is still valid SQL.
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_FALSE(f.WhereFilterSQL.contains(QStringLiteral("1=1"))) << f.WhereFilterSQL.toStdString();
        EXPECT_FALSE(f.WhereFilterSQL.contains(U("/*Возраст заявителя/супруга(и)*/"))) << f.WhereFilterSQL.toStdString();
        EXPECT_EQ(LastFilterMessage(), U("Недопустимая операция сравнения (Возраст заявителя/супруга(и)): \"= 1 or 1=1 --\"!"));
        EXPECT_GE(RunsOnServer(12, f.FinalWhereFilterSQL), 0);
        // the stage object's clear button empties its block alone
        auto* stageClear = f.findChild<QPushButton*>(QStringLiteral("CMCStageClearObjFilter"));
        ASSERT_NE(stageClear, nullptr);
        // Both object blocks were filled above, so the two checks that follow tell this button's
        // block from its neighbour.
        stageClear->click();
        EXPECT_TRUE(f.CMCStageMoreObj.SQL().isEmpty());
        EXPECT_FALSE(f.MoreObj.SQL().isEmpty());
        // a plain clear empties the blocks and keeps the removed cards out
        f.ClearFilterEdits(false);
        EXPECT_TRUE(f.MoreObj.SQL().isEmpty());
        EXPECT_TRUE(f.CMCStageMoreObj.SQL().isEmpty());
        EXPECT_EQ(f.OpText(QStringLiteral("State")), QStringLiteral("<>"));
    }
}

TEST_F(SubjectQueueFilterTest, TheSubjectsListIsFilteredByOwnedLandBuiltInTheLandWindow)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    ASSERT_NE(item, nullptr);
    // A missing page gives a null node, and the assertion below then stops the test before page is
    // dereferenced.
    QTreeWidgetItem* node = page ? page->FindNode(int(item->ID)) : nullptr;
    ASSERT_NE(node, nullptr);
    // Opens the register's list as choosing its node would; CDS is checked only afterwards.
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    // Reads page->CDS at each call rather than keeping the data set, so the same lambda serves
    // before and after the filter.
    auto ids = [&] {
        std::vector<int> out;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            out.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        return out;
    };
    const size_t all = ids().size();
    // Picks a plot with an ownership that has not ended, so that the filter has an owner to find.
    const std::string land = Sql("select min(o.Key_ID) from Owners o join Land l on l.ID = o.Key_ID where o.EndDat is null");
    bool landShown = false;
    // FilterBtnClick does not return until the filter window is closed. The actions are therefore
    // queued first and run from the event loop while that window is open.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TUrFizFilterFrm*>(w); f && f->isVisible()) {
                f->PageControl->setCurrentWidget(f->Tab(QStringLiteral("BalObjTab")));
                // The same again one level deeper: the menu action below stays inside the land
                // window until it closes, so its answer has to be queued before the trigger.
                QTimer::singleShot(0, [&] {
                    for (QWidget* l : QApplication::topLevelWidgets())
                        if (auto* lf = dynamic_cast<objects::TObjectFilterWindow*>(l); lf && lf->isVisible()) {
                            landShown = true;
                            // The land window narrows by the plot's own code, which leaves one
                            // plot for the subjects to own.
                            lf->Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit"))->setPlainText(QString::fromStdString(land));
                            lf->OkFilterBtn->click();
                            return;
                        }
                    ADD_FAILURE() << "no land window is shown";
                });
                f->ChooseObjPM_Land->trigger();
                // Reached only after the land window has closed with OK; by then the block must
                // hold its readable description.
                EXPECT_TRUE(f->MoreBalObj.StrMemo->toPlainText().contains(U("Код")))
                    << f->MoreBalObj.StrMemo->toPlainText().toStdString();
                // Closes the subject window, which lets page->FilterBtnClick() return below.
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no subject filter window is shown";
    });
    page->FilterBtnClick();
    EXPECT_TRUE(landShown);
    const std::vector<int> shown = ids();
    // Together these two checks tell a working filter from one that removed all the rows and from
    // one that was ignored.
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), all);
    // Confirms each remaining subject by separate SQL. Owners are recorded by the subject's
    // Main_ID, not its ID, hence the inner select.
    for (int id : shown)
        EXPECT_NE(Sql("select count(*) from sysOwnersView o where o.Key_ID = " + land
                      + " and o.SpOwner_ID = (select Main_ID from UrFiz where ID = " + std::to_string(id) + ")"),
            "0")
            << id;
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Объекты("))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(SubjectQueueFilterTest, APluginsPagesStandBeforeSQLAndTheirConditionStaysOutsideTheNegation)
{
    TUrFizFilterFrm f;
    f.Init(kPersonsItem);
    f.ClearFilterEdits(true);
    // The form is driven through the interface a plug-in gets, so calls answer with OP_S_OK and
    // results come back through out parameters.
    IOPFilterForm* form = f.PluginHost()->Intf<IOPFilterForm>();
    IOPFilterTab *one = nullptr, *two = nullptr;
    for (auto [caption, tab] : {std::pair {"Модуль 1", &one}, std::pair {"Модуль 2", &two}}) {
        OPString c = plugins::ToOP(U(caption));
        ASSERT_EQ(form->CreateNewTab(nullptr, c, OP_FALSE, tab), OP_S_OK);
        // The string made by ToOP is released by the caller right after the call, so the captions
        // checked below cannot depend on it.
        OPStrFree(c);
        ASSERT_NE(*tab, nullptr);
    }
    // With 12 pages, for example, the two new ones are at 9 and 10 and the SQL page stays last at
    // 11; each new tab goes in just before it.
    const int n = f.PageControl->count();
    EXPECT_EQ(f.PageControl->tabText(n - 3), U("Модуль 1"));
    EXPECT_EQ(f.PageControl->tabText(n - 2), U("Модуль 2"));
    EXPECT_EQ(f.PageControl->widget(n - 1), f.SQLTab);
    const std::string subject = Sql("select min(ID) from UrFiz where SpReestr_ID = 17");
    OPString where = plugins::ToOP(QString::fromStdString("select ID from UrFiz where ID = " + subject));
    // Only the second page gets a condition; the first stays empty and must add nothing to the
    // text.
    EXPECT_EQ(two->SetWhereSQLText(where), OP_S_OK);
    OPStrFree(where);
    f.SetOp("Kod", ">");
    f.SetText("Kod", "0");
    // Negates the window's own criteria, here Kod > 0, but must not reach the plug-in's condition.
    f.NotCB->setChecked(true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    const QString w = f.WhereFilterSQL;
    EXPECT_TRUE(w.startsWith(QStringLiteral("NOT ("))) << w.toStdString();
    EXPECT_GT(w.indexOf(QString::fromStdString(subject)), w.indexOf(QStringLiteral("\r\n)"))) << "after the negation's end";
    // NOT (Kod > 0) together with the one chosen ID finds nobody. Were the ID inside the brackets,
    // the negation would let through the other subjects, and the count would not be 0.
    EXPECT_EQ(RunsOnServer(4, f.FinalWhereFilterSQL), 0) << "no subject has a code not above 0";
    // shown for a plug-in's special conditions: OK answers 1 and hands out the window's own condition
    f.NotCB->setChecked(false);
    // Queued because ShowForSpecialFilteringConditions returns only when the window is closed, and
    // the click on OK has to come from its event loop.
    QTimer::singleShot(0, [&] {
        // the first showing starts the window cleared; the page takes its text again while it is shown
        OPString again = plugins::ToOP(QString::fromStdString("select ID from UrFiz where ID = " + subject));
        two->SetWhereSQLText(again);
        OPStrFree(again);
        f.OkFilterBtn->click();
    });
    int32_t shown = 0;
    ASSERT_EQ(form->ShowForSpecialFilteringConditions(&shown), OP_S_OK);
    EXPECT_EQ(shown, 1);
    // In this mode the choice of a filter written by hand is disabled.
    EXPECT_FALSE(f.ManualFilterRB->isEnabled());
    OPString text = nullptr;
    // The text is handed out as a new string that the caller frees, the reverse of the strings
    // passed in above.
    ASSERT_EQ(form->GetWhereFilterSQL(&text), OP_S_OK);
    EXPECT_EQ(plugins::FromOP(text), f.WhereFilterSQL);
    OPStrFree(text);
    EXPECT_TRUE(f.WhereFilterSQL.contains(QString::fromStdString(subject))) << f.WhereFilterSQL.toStdString();
    f.ClearFilterEdits(true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << "a clear empties the plug-in pages too: " << f.WhereFilterSQL.toStdString();
}

// The dispatcher opens the queue window for the queue kind of a register known by its ID (the kind
// criteria hidden, the list narrowed to that kind), and for any kind from the register tree.
TEST_F(SubjectQueueFilterTest, TheDispatcherHandsTheQueueWindowItsKind)
{
    const int kind = std::stoi(Sql("select min(ID) from SpCMCKind"));
    struct TSeen {
        bool Shown = false;
        // Starts at -1 because 0 is a real answer, the one for any kind; a window that never
        // appeared cannot pass for it.
        int Kind = -1;
        bool KindInText = false;
    };
    auto answer = [](TSeen& ASeen) {
        // Holds ASeen by reference, so the variable must outlive the filter call that runs the
        // timer; each block below declares it before that call.
        QTimer::singleShot(0, [&ASeen] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TCMCFilterFrm*>(w); f && f->isVisible()) {
                    ASeen.Shown = true;
                    ASeen.Kind = f->SpCMCKindID;
                    // Set whether or not the row is hidden; only the built text then shows if the
                    // criterion takes part.
                    f->SetOp("Kind", U("Заполнено"));
                    f->OkFilterBtn->click();
                    // OK builds the text, so it is read after the click, in the same callback,
                    // while the window still exists.
                    ASeen.KindInText = f->WhereFilterSQL.contains(QStringLiteral("M.SpCMCKind_ID"));
                    return;
                }
            ADD_FAILURE() << "no queue filter window is shown";
        });
    };
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(12);
    QString text;
    {
        TSeen seen;
        services::TReestrFilterOptions options;
        options.WithWindow = true;
        // The kind travels in SubReestrID. Left at its default in the second block, it gives a
        // window for any kind.
        options.SubReestrID = kind;
        // Must come before the filter call, which stays in the window until this queued answer
        // presses OK.
        answer(seen);
        ASSERT_TRUE(services::ApplyRegisterFilter(190, list.get(), text, options)) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Kind, kind);
        EXPECT_FALSE(seen.KindInText) << "the hidden kind criterion stays out of the text";
        int rows = 0;
        // The kind is absent from the window's text, yet each row must have it, so the narrowing
        // has to come from the dispatcher.
        for (list->First(); !list->Eof(); list->Next(), ++rows)
            EXPECT_EQ(list->FieldByName(QStringLiteral("SpCMCKind_ID")).AsInteger(), kind);
        // Without any rows the loop above would check nothing.
        EXPECT_GT(rows, 0);
    }
    {
        TSeen seen;
        services::TReestrFilterOptions options;
        options.WithWindow = true;
        answer(seen);
        const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("Reestr190"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(services::ApplyReestrMenuFilter(item, list.get(), text, options));
        EXPECT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Kind, 0);
        EXPECT_TRUE(seen.KindInText) << "on the tree's item the kind takes part";
    }
}

// The subject window's embedded parts: each made when its tab is first shown; the objects' address
// tests the owned objects inside the objects' Exists, the change records their own Exists; a clear
// empties them.
TEST_F(SubjectQueueFilterTest, TheSubjectWindowsEmbeddedPartsTestTheSubjectsRows)
{
    // A house number taken from an object with a current owner, so the address filter has a
    // subject to find.
    const std::string house = Sql("select min(a.Dom) from sysOwnersView o join Adr a on a.Key_ID = o.Key_ID "
                                  "where o.EndDat is null and coalesce(a.Dom, '') <> ''");
    ASSERT_FALSE(house.empty());
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    ASSERT_NE(item, nullptr);
    TUrFizFilterFrm f;
    f.Init(int(item->ID));
    f.show();
    // Handles the events raised by showing the window before the embedded parts are looked for.
    QApplication::processEvents();
    // The holders of the parts exist from the start; the edits inside them are what is made late,
    // as the missing DomEdit below shows.
    ASSERT_NE(f.findChild<QWidget*>(QStringLiteral("AdrGDFormDisplay")), nullptr);
    auto* objAdr = f.findChild<QWidget*>(QStringLiteral("BalObjAdrGDFormDisplay"));
    auto* changes = f.findChild<QWidget*>(QStringLiteral("ChangesGDFormDisplay"));
    ASSERT_NE(objAdr, nullptr);
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(objAdr->findChild<QLineEdit*>(QStringLiteral("DomEdit")), nullptr) << "made only when its tab is shown";
    f.PageControl->setCurrentWidget(f.Tab(QStringLiteral("BalObjTab")));
    QApplication::processEvents();
    auto* dom = objAdr->findChild<QLineEdit*>(QStringLiteral("DomEdit"));
    ASSERT_NE(dom, nullptr);
    dom->setText(QString::fromStdString(house));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    const QString w = f.WhereFilterSQL;
    // The subject has an address part of its own. Finding Adr.Dom only after the owners' join
    // shows that the house is tested on the owned objects.
    EXPECT_GT(w.indexOf(QStringLiteral("Adr.Dom")), w.indexOf(QStringLiteral("sysOwnersView Owners Left Join Adr")))
        << w.toStdString();
    EXPECT_FALSE(w.contains(QStringLiteral("from Changes"))) << "a part never shown adds nothing";
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(4);
    ASSERT_TRUE(SetDataSetWhereSQL(list.get(), f.FinalWhereFilterSQL)) << Errors.join(QLatin1Char('|')).toStdString();
    int rows = 0;
    // The check uses '%...%' because the filter matches part of the number: a typed "1" also finds
    // house "12". So a row is right if some object of the subject contains the text, not only if
    // it equals it.
    for (list->First(); !list->Eof(); list->Next(), ++rows)
        EXPECT_NE(Sql("select count(*) from sysOwnersView o join Adr a on a.Key_ID = o.Key_ID where a.Dom ilike '%" + house
                      + "%' and o.SpOwner_ID = (select Main_ID from UrFiz where ID = "
                      + std::to_string(list->FieldByName(QStringLiteral("ID")).AsInteger()) + ")"),
            "0");
    EXPECT_GT(rows, 0);

    // The house is still typed, so the next build joins both parts, and the run below covers them
    // in one condition.
    f.PageControl->setCurrentWidget(f.Tab(QStringLiteral("Other2Tab")));
    QApplication::processEvents();
    auto* content = changes->findChild<QLineEdit*>(QStringLiteral("ContentEdit"));
    ASSERT_NE(content, nullptr);
    content->setText(U("перерегистрация"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(
        f.WhereFilterSQL.contains(QStringLiteral("Exists (Select Changes.id from Changes Where Changes.Key_ID = M.ID And")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_GE(RunsOnServer(4, f.FinalWhereFilterSQL), 0);

    // the payments part: accruals of a payment numbered 512 (subject 300's, of the property register);
    // "БЛОК" narrows them to one payments register
    f.ClearFilterEdits(true);
    // Brings the payments part's tab to the front, which makes its edits; PlatNumEdit is looked up
    // only after that.
    f.PageControl->setCurrentWidget(f.Tab(QStringLiteral("ArTab")));
    QApplication::processEvents();
    auto* payments = f.findChild<QWidget*>(QStringLiteral("UNPGDFormDisplay"));
    ASSERT_NE(payments, nullptr);
    auto* platNum = payments->findChild<QLineEdit*>(QStringLiteral("PlatNumEdit"));
    ASSERT_NE(platNum, nullptr);
    ASSERT_NE(f.UNPReestrDBEdit, nullptr);
    platNum->setText(QStringLiteral("512"));
    // Rebuilds and runs the filter on a new data set at each call, so a changed payments register
    // takes effect. It uses EXPECT because ASSERT macros cannot leave a lambda that returns a
    // value.
    auto subjects = [&] {
        std::vector<int> out;
        EXPECT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        std::unique_ptr<db::TDataSet> found = services::GetNewReestrDataSet(4);
        EXPECT_TRUE(SetDataSetWhereSQL(found.get(), f.FinalWhereFilterSQL)) << f.FinalWhereFilterSQL.toStdString();
        for (found->First(); !found->Eof(); found->Next())
            out.push_back(found->FieldByName(QStringLiteral("ID")).AsInteger());
        return out;
    };
    EXPECT_EQ(subjects(), std::vector<int> {300});
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("Exists (Select UNachPlat.id from UNachPlat left join")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QStringLiteral("SpUNPReestr_ID"))) << "no register chosen: any";
    // Register 210 holds no such payment and 200 does: the empty result and the return of subject
    // 300 show that the choice both narrows and can be changed.
    f.SetUNPReestr(210);
    EXPECT_TRUE(subjects().empty()) << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.FilterStr.contains(U("БЛОК"))) << f.FilterStr.toStdString();
    f.SetUNPReestr(200);
    EXPECT_EQ(subjects(), std::vector<int> {300});

    f.ClearFilterEdits(false);
    // The three edits are on three different tabs, two of them not current, and the pointers taken
    // earlier are still used: the clear empties the parts in place and does not remake them.
    EXPECT_TRUE(dom->text().isEmpty());
    EXPECT_TRUE(content->text().isEmpty());
    EXPECT_TRUE(platNum->text().isEmpty());
    f.hide();
}

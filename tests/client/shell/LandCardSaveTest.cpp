// The land plot card's save over the real server and demo database, the copy of an archived plot, the
// register-number form's number changes and the sub-register periods a new row is offered.
#include "MainWindowFixture.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/costs/CostForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/records/RecordDialogs.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/refbooks/SpReestrForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/openers/GridHelpers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::objects::T_NReestrFrm;
using client::objects::T_PodReestrFrm;
using client::objects::TLandCardFrm;

namespace {

// Gives a date as the plain day number that TDateTime stores, so expected dates can be compared
// with Value() and with the doubles the period calculation works on. One unit is one day: the
// tests below take yesterday as today - 1.
double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

// Runs AWith on the next modal window of class T, then leaves it to AWith (or closes it).
template <typename T> void WhenModal(std::function<void(T&)> AWith)
{
    // The timer is created without a parent and outlives this call, which returns before any
    // window is open. A caller arms it first and then triggers the click that opens the modal
    // window; ticks arrive through that window's own event loop.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The count sits behind a shared pointer because the lambda is not mutable and could not
    // change a plain copied integer.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, AWith] {
        // Without a modal window the pointer is null, the cast gives null as well, and the tick
        // merely counts as a miss.
        QWidget* modal = QApplication::activeModalWidget();
        T* w = dynamic_cast<T*>(modal);
        // a card the object-tree card shows inside itself
        if (!w && modal)
            for (QWidget* c : modal->findChildren<QWidget*>())
                if ((w = dynamic_cast<T*>(c)))
                    break;
        // A miss adds one to the count, and the 501st miss ends the waiting, roughly ten seconds
        // at 20 ms a tick. Giving up is silent: AWith simply does not run, so a caller that
        // depends on it must check something AWith sets.
        if (w || ++*tries > 500) {
            // Stopped before AWith runs, since AWith may open further modal windows whose event
            // loops would let this timer fire again and start AWith a second time. The timer is
            // inside its own signal here, so deletion is put off with deleteLater.
            timer->stop();
            timer->deleteLater();
            if (w) {
                AWith(*w);
                // When T is the modal window itself, AWith has to close it. When T was found
                // inside another modal window, that outer window is closed here if AWith left it
                // visible; otherwise the call that opened it would not return.
                if (modal && modal != w && modal->isVisible())
                    modal->close();
            }
        }
    });
    timer->start();
}

} // namespace

// A leading letter goes when digits follow it, and the digits are split by dots with the remainder
// kept whole in the last part. For an ordinary number that is the fourth part, 7052013 giving
// 7.0.5.2013; with the subject flag it is the third, giving 7.0.52013. A lone letter and a number
// that already has dots come back unchanged, and outer spaces are dropped.
TEST(RegisterNumberForms, TheCardNumberOfARegisterNumber)
{
    // number, subject -> card number
    const std::vector<std::tuple<QString, bool, QString>> cases = {
        {QStringLiteral("П7052013"), false, QStringLiteral("7.0.5.2013")},
        {QStringLiteral("П7052013"), true, QStringLiteral("7.0.52013")},
        {QStringLiteral("В"), false, QStringLiteral("В")},
        {QStringLiteral("В1"), false, QStringLiteral("1")},
        {QStringLiteral("12"), false, QStringLiteral("1.2")},
        {QStringLiteral("1.2.3.4"), false, QStringLiteral("1.2.3.4")},
        {QStringLiteral("  В2019-15 "), false, QStringLiteral("2.0.1.9-15")},
    };
    // The input number goes into the failure text, because one expectation serves the whole table
    // and would not otherwise show which row failed.
    for (const auto& [number, subject, expected] : cases)
        EXPECT_EQ(T_NReestrFrm::PrepareNumberForNKar(number, subject), expected) << number.toStdString();
}

// The proposed begin is the day after the end of the latest period already begun, and the proposed
// end the day before the earliest future begin. With 01.01.2019 to 30.06.2019 and an open period
// from 01.01.2030, the gap offered is 01.07.2019 to 31.12.2029. An open current period or an
// undated row leaves both dates unproposed.
TEST(RegisterNumberForms, TheProposedPeriodOfANewSubRegister)
{
    // A fixed day takes the place of the clock, so the split into past and future periods stays
    // the same whenever the test runs.
    const double today = Day(2026, 12, 27);
    // One row of the table: the periods the plot already has and the dates expected for the next
    // one. A zero stands for no date, both in the rows and in the expected result.
    struct Case {
        const char* Name;
        std::vector<T_PodReestrFrm::TPeriod> Rows; // newest begin first
        double Beg, End;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, 0, 0},
        {"one past period", {{Day(2019, 1, 1), Day(2019, 6, 30)}}, Day(2019, 7, 1), 0},
        {"an open current period", {{Day(2019, 1, 1), 0}}, 0, 0},
        {"a past and a future period", {{Day(2030, 1, 1), 0}, {Day(2019, 1, 1), Day(2019, 6, 30)}}, Day(2019, 7, 1),
            Day(2029, 12, 31)},
        {"only a future period", {{Day(2030, 1, 1), 0}}, 0, Day(2029, 12, 31)},
        {"a row without dates", {{Day(2019, 1, 1), Day(2019, 6, 30)}, {0, 0}}, 0, 0},
        {"the latest begun period counts", {{Day(2020, 1, 1), Day(2020, 12, 31)}, {Day(2019, 1, 1), Day(2019, 6, 30)}},
            Day(2021, 1, 1), 0},
        {"the earliest future begin closes the gap",
            {{Day(2032, 1, 1), 0}, {Day(2030, 1, 1), Day(2031, 12, 31)}, {Day(2019, 1, 1), Day(2019, 6, 30)}}, Day(2019, 7, 1),
            Day(2029, 12, 31)},
    };
    for (const Case& c : cases) {
        // Both start at zero, the value for no date, so a case that expects no proposal also holds
        // when the calculation leaves its output arguments alone.
        double beg = 0, end = 0;
        T_PodReestrFrm::CalcDatesForPeriods(c.Rows, today, beg, end);
        // Exact comparison of doubles works here because whole days are whole numbers, and moving
        // by one day brings in no fraction.
        EXPECT_EQ(beg, c.Beg) << c.Name;
        EXPECT_EQ(end, c.End) << c.Name;
    }
}

// For identification the flag alone is enough, and so is either of the two texts; the check
// reports a lack when the three are absent together. The first such case passes a single space,
// which shows that a blank text counts as no number.
TEST(LandCardChecks, TheCadastralNumberAndTheIdentificationOfAPlot)
{
    EXPECT_THROW(TLandCardFrm::CheckKNumText(QStringLiteral("0123")), EOrmelError);
    // EXPECT_THROW above checks just the type of the exception, so the call is repeated here to
    // read its text. Should nothing be thrown this time, the catch is skipped and the failure
    // comes from the check above.
    try {
        TLandCardFrm::CheckKNumText(QStringLiteral("0123"));
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Кадастровый номер не может начинаться с \"0\"!"));
    }
    // A zero elsewhere in the number is allowed; the rule concerns the first character.
    EXPECT_NO_THROW(TLandCardFrm::CheckKNumText(QStringLiteral("1230")));
    EXPECT_TRUE(TLandCardFrm::LacksIdentification(false, QStringLiteral(" "), QString()));
    EXPECT_FALSE(TLandCardFrm::LacksIdentification(true, QString(), QString()));
    EXPECT_FALSE(TLandCardFrm::LacksIdentification(false, QString(), QStringLiteral("61:44:1")));
    EXPECT_FALSE(TLandCardFrm::LacksIdentification(false, QStringLiteral("12"), QString()));
}

// Common ground of the card tests. A test usually prepares rows with Sql, builds TMain, moves the
// land list to a plot with LandList and opens a card on that list's data set. Results are then
// read back with Sql, which shows what reached the database and not what the card still holds in
// memory.
class LandCardSaveTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A failed ASSERT in the base class leaves that function alone and does not stop this one,
        // so the failure has to be asked for before the set-up goes on.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
    }
    // The land register of the main window on the plot AID (ANode: the register-tree item of its list).
    TMainReestrPage* LandList(TMain& AMain, int AID, int ANode = 5)
    {
        // A null result covers three failures: no register page, no such tree item, or no plot
        // with this ID in the list. Callers assert on it before they touch the page.
        TMainReestrPage* page = AMain.Reestrs;
        QTreeWidgetItem* land = page ? page->FindNode(ANode) : nullptr;
        if (!land)
            return nullptr;
        // Selecting the tree item has to come before CDS is used, because the search below must
        // run over the list of that register.
        page->InitReestrMenuNode(land);
        // Locate also makes the plot the current row. The cards receive this data set and no plot
        // ID, so the row left current here decides which plot they open.
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
};

TEST_F(LandCardSaveTest, AChangedValueIsSavedAndARefusedSaveLeavesTheDatabase)
{
    // a register that asks for no address, and a plot without one: its numbers are all that finds it
    Sql("update SpReestr set IsAdrRequired = 'N' where ID = 20; delete from Adr where Key_ID = 201; select 1");
    // The main window is built after the rows are prepared, so the list and the cards opened from
    // it start from the changed data.
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 201);
    ASSERT_NE(page, nullptr);
    // While it lives, the log answers message windows and keeps their texts in Texts. The answer
    // is the first button unless a test sets Button to choose another index.
    MessageLog messages;
    {
        TLandCardFrm card;
        // The last three arguments are the register-tree item, the plot's register and the card's
        // mode. In these tests mode 1 views, 2 edits, 3 adds a new plot and 4 starts a copy of the
        // current one.
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        // The data set has to be in its edit state before a field may be assigned.
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Сверено с выпиской 27.12"));
        card.Press(card.SaveBtn); // saved, the card closes
        EXPECT_FALSE(card.isVisible());
    }
    // An empty log means the save asked and reported nothing. On failure the joined texts are
    // printed, since they usually name the reason for a refusal.
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Prim from Land where ID = 201"), "Сверено с выпиской 27.12");

    // opened again it shows the change; a plot without any of its numbers is refused, nothing written
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.show();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Сверено с выпиской 27.12"));
    // The card was opened for viewing, so the button has to take it from mode 1 to mode 2 before
    // the change below.
    card.Press(card.EditBtn);
    ASSERT_EQ(card.Mode(), 2);
    card.CDS->Edit();
    // The address was deleted at the start, so clearing both numbers takes away the last of the
    // three attributes that can identify the plot, and the save has to refuse. Prim is changed
    // too, as a mark that would show up in the database if something were written after all.
    card.CDS->FieldByName(QStringLiteral("KNum")).Clear();
    card.CDS->FieldByName(QStringLiteral("Kadastr")).Clear();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не должно сохраниться"));
    card.Press(card.SaveBtn);
    EXPECT_EQ(card.Mode(), 2) << "the card stays in its edit mode";
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.front(),
        QStringLiteral("Один из следующих атрибутов обязательно должен быть указан:\r\n  - основной адрес;\r\n"
                       "  - кадастровый номер;\r\n  - условный номер."));
    // In SQL, joining with a null gives null, so this one comparison also proves that neither
    // number was emptied. The values are the original numbers and the text from the first save.
    EXPECT_EQ(Sql("select KNum || '|' || Kadastr || '|' || Prim from Land where ID = 201"),
        "13|61:44:0000002:13|Сверено с выпиской 27.12");
    // The refused edit is still pending in the card, so it is dropped before the card goes out of
    // scope.
    card.CancelUpdatesCDS();
}

// The number is checked as the editor is finished, before it reaches the field: FinishEditing
// throws and the field keeps 14. The same editor then accepts 140, so a refusal does not block it
// and a zero at the end is no obstacle.
TEST_F(LandCardSaveTest, ACadastralNumberBeginningWithZeroIsRejectedInTheCard)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 202);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // the question whether to drop the change at the end
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    card.CDS->Edit();
    db::TField& knum = card.CDS->FieldByName(QStringLiteral("KNum"));
    auto* line = qobject_cast<QLineEdit*>(card.KNumDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    // With the whole text selected, insert replaces it, as typing over a selection would.
    line->selectAll();
    line->insert(QStringLiteral("0123")); // as typed
    EXPECT_THROW(card.KNumDBEdit->FinishEditing(), EOrmelError);
    EXPECT_EQ(knum.AsString(), QStringLiteral("14")) << "the old value stays";
    line->selectAll();
    line->insert(QStringLiteral("140"));
    card.KNumDBEdit->FinishEditing();
    EXPECT_EQ(knum.AsString(), QStringLiteral("140"));
    card.CancelUpdatesCDS();
}

TEST_F(LandCardSaveTest, ACopyOfAnArchivedPlotStartsTheDayAfterItLeft)
{
    // The end date decides the copy's begin: a plot that left on 31.03.2019 gives a copy starting
    // on 01.04.2019. State 3 is the archive, and the reason is emptied as well.
    Sql("update Land set SpState_ID = 3, EndDat = '2019-03-31', SpArhReason_ID = null where ID = 209; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 209);
    ASSERT_NE(page, nullptr) << "the archived plot is in the land list";
    TLandCardFrm card;
    // The log is set up before Init because starting the copy could itself open a message; the
    // check after Init shows that it did not.
    MessageLog messages;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 4));
    EXPECT_EQ(messages.Texts, QStringList());
    db::TDataSet& r = *card.CDS;
    // The copy already has an ID of its own before anything is saved, and it starts in state 1
    // although its source is in state 3.
    EXPECT_NE(r.FieldByName(QStringLiteral("ID")).AsInteger(), 209);
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
    EXPECT_EQ(r.FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2019, 4, 1));
    // These fields belong to the source plot's own history, its register number, holder and end,
    // and must start empty in the copy.
    for (const char* f : {"NReestr", "DReestr", "BalZID", "BalZName", "BalID", "EndDat"})
        EXPECT_TRUE(r.FieldByName(QString::fromLatin1(f)).IsNull()) << f;
    card.CancelUpdatesCDS();
}

// The change closes the В row yesterday and opens a П row today with the same remainder, so
// В2019-15 becomes П2019-15 and the sequential number 15 is carried over. The periods then meet
// without a gap or an overlap. A second attempt on the closed row is refused with a message.
TEST_F(LandCardSaveTest, ATemporaryNumberTurnsPermanentWithItsSequentialPart)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    TLandCardFrm card;
    auto messages = std::make_unique<MessageLog>();
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    // CreateSubForm finds the form by its name, so the cast checks that the name leads to the
    // register-number form.
    auto* f = dynamic_cast<T_NReestrFrm*>(card.CreateSubForm(QStringLiteral("NReestr"), false));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->CDS_, nullptr);
    EXPECT_EQ(f->CDS_->RecordCount(), 1); // З-000203
    // the grid's columns: the link flag is read by the painting, never shown nor offered; the column menu restores
    ASSERT_GE(f->GridLinked, 0);
    // A column index of zero or more means the grid has the column. This one must exist for the
    // painting code and still stay hidden and absent from the column choice.
    EXPECT_FALSE(f->Grid->ColumnAvailable(f->GridLinked));
    EXPECT_TRUE(f->Grid->header()->isSectionHidden(f->GridLinked));
    ASSERT_GE(f->GridNReestr, 0);
    EXPECT_EQ(f->Grid->Model().headerData(f->GridNReestr, Qt::Horizontal).toString(), QStringLiteral("Номер"));
    EXPECT_GE(f->GridBegDat, 0);
    EXPECT_GE(f->GridEndDat, 0);
    QStringList columnItems;
    for (QAction* a : f->GPM_cxGrid->BuiltInMenu(0)->actions())
        columnItems << a->text();
    EXPECT_TRUE(columnItems.contains(QStringLiteral("Восстановить настройки полей по умолчанию")))
        << columnItems.join(QStringLiteral("|")).toStdString();
    db::TDataSet& rows = *f->CDS_;
    // The row is appended straight to the data set, so its ID and the plot's key are filled in by
    // hand. Key_ID must be 203, the plot the card stands on.
    rows.Append();
    rows.FieldByName(QStringLiteral("ID")).SetAsInteger(990001);
    rows.FieldByName(QStringLiteral("Key_ID")).SetAsInteger(203);
    rows.FieldByName(QStringLiteral("NReestr")).SetAsString(QStringLiteral("В2019-15"));
    rows.FieldByName(QStringLiteral("DReestr")).SetValue(Variant(TDateTime(Day(2019, 5, 1))));
    rows.FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime(Day(2019, 5, 1))));
    rows.FieldByName(QStringLiteral("SimpleNumber")).SetAsInteger(15);
    rows.Post();
    // The operation receives no argument and works on the current row, here the temporary number
    // just posted.
    f->OperBtnClick();
    const double today = TDateTime::Today().Value();
    ASSERT_TRUE(rows.Locate(QStringLiteral("NReestr"), Variant(QStringLiteral("В2019-15"))));
    // The old number's last day is the day before the new one begins, so on a given day one of the
    // two is in force.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("EndDat")).AsDateTime().Value(), today - 1);
    ASSERT_TRUE(rows.Locate(QStringLiteral("NReestr"), Variant(QStringLiteral("П2019-15"))));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SimpleNumber")).AsInteger(), 15);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), today);
    // The new row may still be open for editing after the operation. It is posted before the
    // search below moves to another row.
    if (rows.State() != db::dsBrowse)
        rows.Post();
    // again on the temporary row: done already
    ASSERT_TRUE(rows.Locate(QStringLiteral("NReestr"), Variant(QStringLiteral("В2019-15"))));
    f->OperBtnClick();
    // The list is compared as a whole, so it also proves that the first, successful change raised
    // no message.
    EXPECT_EQ(
        messages->Texts, QStringList {QStringLiteral("Смена временного реестрового номера на постоянный уже произведена!")});
    card.CancelUpdatesCDS();
}

namespace {

// Runs AStep once on AForm while it is the modal window (the card shows its detail forms modally).
void OnceModal(QWidget* AForm, std::function<void()> AStep)
{
    // Unlike WhenModal this waits for one particular form and has no limit on its ticks. The step
    // often refers to local variables of the test, so the form must be opened while those are
    // still alive.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, AForm, AStep] {
        // While a message box lies over the form, the form is not the active modal window and the
        // tick passes without effect.
        if (QApplication::activeModalWidget() != AForm)
            return;
        // Stopped before the step, since the step opens message boxes: as soon as one closed, the
        // form would be active again and a running timer would repeat the step.
        timer->stop();
        timer->deleteLater();
        AStep();
    });
    timer->start();
}

} // namespace

// The detail form's row stays in memory until the plot is saved. The test first gives up a refused
// row, then confirms a valid one in the same form object, and reads the table after the card's
// save to see that just the second arrived.
TEST_F(LandCardSaveTest, ASubRegisterPeriodIsSavedWithThePlotAndTheRegisterItselfIsRefused)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    // The later checks count rows, so they hold only if the plot starts without a sub-register
    // period.
    ASSERT_EQ(Sql("select count(*) from PodReestr where Key_ID = 203"), "0");
    MessageLog messages;
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        // The form is created without being shown, which makes its pointer available for OnceModal
        // before the button opens it.
        card.CreatePodReestrFrm(false);
        T_PodReestrFrm* f = card.PodReestrFrm();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->CDS_, nullptr);
        // Adds a row through the form's own method and then sets the sub-register and the begin
        // date, the two values the test chooses.
        auto period = [f](int APodReestr) {
            f->AddNewRecord();
            f->CDS_->FieldByName(QStringLiteral("SpPodReestr_ID")).SetAsInteger(APodReestr);
            f->CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime(Day(2020, 1, 1))));
        };
        // the plot's own register as its sub-register: refused, and the form given up leaves no row
        OnceModal(f, [f, period] {
            // 20 is the register passed to Init, the plot's own one. The first click is refused
            // and leaves the form open, so the second button is needed to leave it, and the
            // unfinished row goes with it.
            period(20);
            f->SaveExitBtn->click();
            f->ExitBtn->click();
        });
        // Press returns after the modal form is closed, so the step armed above has finished by
        // the time the checks run.
        card.Press(card.actShowPodReestrForm);
        EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Выбор реестра в качестве подреестра запрещен!")))
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(f->CDS_->RecordCount(), 0);
        // a sub-register of the plot's register, taken with "Выполнить", is saved with the plot
        OnceModal(f, [f, period] {
            period(82);
            f->SaveExitBtn->click();
        });
        card.Press(card.actShowPodReestrForm);
        EXPECT_EQ(f->CDS_->RecordCount(), 1);
        // The refusal's text is removed so that the next check speaks for the save alone.
        messages.Texts.clear();
        card.Press(card.SaveBtn);
        EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(
        Sql("select SpPodReestr_ID || '|' || to_char(BegDat, 'YYYY-MM-DD') from PodReestr where Key_ID = 203"), "82|2020-01-01");
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    // A new card builds its detail form again, so the row found here was read from the database
    // and not left over from the first card.
    card.CreatePodReestrFrm(false);
    ASSERT_NE(card.PodReestrFrm(), nullptr);
    db::TDataSet* rows = card.PodReestrFrm()->CDS_;
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpPodReestr_ID")).AsInteger(), 82);
}

// In the tree card a land list opens, the sub-register window of the plot's card offers its register's tree to choose
// from ("Выбор подреестра": the sub-registers, the deleted one among them, never the register itself); the chosen one goes
// into the new row and is saved with the plot. The row's own editor lists only the live sub-registers while it has the
// focus and, left on one the book forbids, puts the previous value back.
TEST_F(LandCardSaveTest, TheSubRegisterWindowChoosesFromTheRegistersTreeAndTheEditorRefusesAForbiddenOne)
{
    // The two added sub-registers separate two flags: 9301 is live but may not be chosen, while
    // 9302 may be chosen but is marked deleted. The tree window and the row's editor treat them
    // differently.
    Sql("insert into SpReestr (ID, Reestr_ID, Parent_ID, Name, SpReestrCategory_ID, ChoiceDenied, IsDel) values"
        " (9301, 20, 20, 'Земли запаса', 2, 'Y', 'N'), (9302, 20, 20, 'Земли прежнего учета', 2, 'N', 'Y'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    client::objects::TCardFrm tree;
    ASSERT_TRUE(tree.FirstInit(page->CDS, 5, 1, true, 0, nullptr, nullptr, 0));
    tree.show();
    // The tree card carries the plot's card inside itself. The edit button is pressed on the outer
    // card, and the check after it shows that the inner one follows into mode 2.
    auto* card = dynamic_cast<TLandCardFrm*>(tree.EmbeddedForm);
    ASSERT_NE(card, nullptr);
    tree.EditBtnClick();
    ASSERT_EQ(card->Mode(), 2);
    card->CreatePodReestrFrm(false);
    T_PodReestrFrm* f = card->PodReestrFrm();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->SpReestrCDS, nullptr);

    // What is seen inside the modal windows is collected here and compared after they close,
    // because a failed ASSERT inside a lambda would leave the lambda and not the test.
    QString caption;
    std::vector<int> offered;
    bool chooserEnabledOnEmptyList = true, chooserEnabledOnNewRow = false;
    std::vector<int> listed;
    QStringList afterDenied;
    Variant leftOn;
    // Capturing by reference is possible because the form is opened and closed by the Press below,
    // while these variables still exist.
    OnceModal(f, [&] {
        chooserEnabledOnEmptyList = f->actPodReestr->isEnabled();
        f->AddBtn->click();
        chooserEnabledOnNewRow = f->actPodReestr->isEnabled();
        // The watcher has to be armed before the click that opens the chooser, as that click does
        // not return until the chooser is closed.
        WhenModal<client::refbooks::TSpReestrFrm>([&](client::refbooks::TSpReestrFrm& w) {
            caption = w.windowTitle();
            for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
                offered.push_back(w.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
            // Sorted so that the comparison does not depend on the order in which the tree's data
            // set delivers its rows.
            std::sort(offered.begin(), offered.end());
            ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(82))));
            w.OkBtnClick();
        });
        f->actPodReestr->click();
        // The chooser is closed by now, so the row should already hold the sub-register picked in
        // it, 82.
        leftOn = f->CDS_->FieldByName(QStringLiteral("SpPodReestr_ID")).Value();

        // the editor: live sub-registers only while it has the focus; a forbidden one goes back on leaving
        f->PodReestrDBLEditTreeEnter();
        for (f->SpReestrCDS->First(); !f->SpReestrCDS->Eof(); f->SpReestrCDS->Next())
            listed.push_back(f->SpReestrCDS->FieldByName(QStringLiteral("ID")).AsInteger());
        std::sort(listed.begin(), listed.end());
        // Writes the forbidden value into the field and then leaves the editor. The value that
        // comes back is 82, the one the chooser put there.
        f->CDS_->FieldByName(QStringLiteral("SpPodReestr_ID")).SetAsInteger(9301);
        f->PodReestrDBLEditTreeExit();
        // Copied at this moment so that messages from the later steps cannot mix with the refusal
        // under test.
        afterDenied = Infos;
        f->CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime(Day(2020, 1, 1))));
        f->SaveExitBtn->click();
    });
    card->Press(card->actShowPodReestrForm);
    EXPECT_FALSE(chooserEnabledOnEmptyList) << "no row to choose into";
    EXPECT_TRUE(chooserEnabledOnNewRow);
    EXPECT_EQ(caption, QStringLiteral("Выбор подреестра"));
    EXPECT_EQ(offered, (std::vector<int> {82, 9301, 9302}));
    EXPECT_EQ(leftOn.IsEmptyOrNull() ? 0 : leftOn.AsInteger(), 82);
    // The forbidden 9301 is still listed while the deleted 9302 is not: the filter looks at
    // deletion, and the ban on choosing acts when the editor is left.
    EXPECT_EQ(listed, (std::vector<int> {82, 9301}));
    EXPECT_EQ(afterDenied, QStringList {QStringLiteral("Выбор значения \"Земли запаса\" запрещен!")});
    EXPECT_FALSE(f->SpReestrCDS->Filtered()) << "the list is whole again once the editor is left";
    ASSERT_EQ(f->CDS_->RecordCount(), 1);
    EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("SpPodReestr_ID")).AsInteger(), 82);
    messages.Texts.clear();
    // Index 1 is the second button. It is picked for the question that begins with these words,
    // and other windows still get the first button.
    messages.Button = [](const QString& AText) { return AText.startsWith(QStringLiteral("Произвести автоматическое")) ? 1 : 0; };
    tree.SaveBtnClick();
    // The tree card stays open after a save and returns to viewing, so mode 1 is the sign of
    // success here, where a plot card opened on its own closes instead.
    EXPECT_EQ(tree.Mode(), 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql("select SpPodReestr_ID || '|' || to_char(BegDat, 'YYYY-MM-DD') from PodReestr where Key_ID = 203"), "82|2020-01-01");
}

TEST_F(LandCardSaveTest, ARegisterNumberTypedInIsSavedWithThePlotAndFoundAgain)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        card.CreateNReestrFrm(false);
        T_NReestrFrm* f = card.NReestrFrm();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->CDS_, nullptr);
        db::TDataSet& rows = *f->CDS_;
        // The row is entered through the form's data set with a known ID, so the database query
        // and the reopened form can look for exactly this row.
        rows.Append();
        rows.FieldByName(QStringLiteral("ID")).SetAsInteger(990002);
        rows.FieldByName(QStringLiteral("Key_ID")).SetAsInteger(203);
        rows.FieldByName(QStringLiteral("NReestr")).SetAsString(QStringLiteral("З-000777"));
        rows.FieldByName(QStringLiteral("DReestr")).SetValue(Variant(TDateTime(Day(2020, 2, 1))));
        rows.FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime(Day(2020, 2, 1))));
        rows.Post();
        card.Press(card.SaveBtn);
        EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // The condition names both the row and the plot: a row saved under another plot's key would
    // give no result.
    EXPECT_EQ(Sql("select NReestr || '|' || to_char(BegDat, 'YYYY-MM-DD') from NReestr where ID = 990002 and Key_ID = 203"),
        "З-000777|2020-02-01");
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.CreateNReestrFrm(false);
    ASSERT_NE(card.NReestrFrm(), nullptr);
    EXPECT_TRUE(card.NReestrFrm()->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(990002))));
}

// The number editors' settings: a double click on the cadastral number gives the quarter's next free
// number (saved with the plot), and a conditional number that does not fit its mask is refused once.
TEST_F(LandCardSaveTest, ADoubleClickGivesTheQuartersNextNumberAndTheConditionalNumberFollowsItsMask)
{
    // Both constants are set before the main window and its cards are created, so the cards read
    // them as they open: one turns the double click on, the other gives the conditional number its
    // mask.
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, "
        "'SetNextLKNumOnDblClick', 'SetNextLKNumOnDblClick', 'Y', 'Y' from Const; "
        "update Const set Val = '99:99:9999999:99;_' where WorkName = 'LKadastrInputMask'; select 1");
    // The expected number comes from the database function itself, so the test does not rely on
    // which numbers the demo data already uses.
    const QString next = QString::fromStdString(Sql("select LGetNextKNum(3)")); // plot 202's quarter
    ASSERT_FALSE(next.isEmpty());
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 202);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // sendEvent delivers the event at once, so the field can be checked on the next line without
    // running the event loop.
    auto doubleClick = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    {
        // viewing: the double click changes nothing
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        card.show();
        doubleClick(card.KNumDBEdit->InnerWidget());
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("KNum")).AsString(), QStringLiteral("14"));
    }
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    doubleClick(card.KNumDBEdit->InnerWidget());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("KNum")).AsString(), next);

    auto* line = qobject_cast<QLineEdit*>(card.KadastrDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    // In a Qt mask a 9 demands a digit, and the character after the semicolon shows the places
    // still empty.
    EXPECT_EQ(line->inputMask(), QStringLiteral("99:99:9999999:99;_"));
    db::TField& kadastr = card.CDS->FieldByName(QStringLiteral("Kadastr"));
    line->selectAll();
    // Twelve fills two of the seven places in the third group and the last group stays empty. Qt
    // leaves out the blanks but keeps the separators when the text is read, which is why the
    // message quotes 61:44:12: with a colon at its end.
    line->insert(QStringLiteral("61:44:12")); // cut short
    // EAbort ends the action without a text of its own, as the reason has already been shown. The
    // count of one in Errors proves that the user is not told twice.
    EXPECT_THROW(card.KadastrDBEdit->FinishEditing(), EAbort) << "refused, told once";
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors.front(), QStringLiteral("Условный номер \"61:44:12:\" не соответствует маске ввода \"99:99:9999999:99\"."));
    EXPECT_EQ(kadastr.AsString(), QStringLiteral("61:44:0000003:14")) << "the stored value stays";
    line->selectAll();
    line->insert(QStringLiteral("61:44:0000003:18"));
    card.KadastrDBEdit->FinishEditing();
    EXPECT_EQ(kadastr.AsString(), QStringLiteral("61:44:0000003:18"));

    card.Press(card.SaveBtn);
    EXPECT_FALSE(card.isVisible()) << (messages.Texts + Errors + Warnings).join(QStringLiteral(" / ")).toStdString();
    // The count is still one from the refusal above, so the save added no further error.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Sql("select KNum || '|' || Kadastr from Land where ID = 202"),
        (next + QStringLiteral("|61:44:0000003:18")).toStdString());
}

// The document the cadastral number was given by: shown on the card, its link removed in an edit mode
// only, and the removal saved with the plot.
TEST_F(LandCardSaveTest, TheCadastralNumbersDocumentIsShownAndItsLinkRemovedAndSaved)
{
    // The link is set in the database first, so the card has a document to show when it opens.
    Sql("update Land set DocsKNum_ID = 44 where ID = 203; select 1");
    const QString ndoc = QString::fromStdString(Sql("select NDoc from Docs where ID = 44"));
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // the question before the link goes
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        card.show();
        // The display text is built from the document's number and date. The number is read from
        // the database and the date is left out of the comparison.
        const QString shown = card.DocKNumEdit->DocEdit()->DisplayText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("№ ") + ndoc + QStringLiteral(" от "))) << shown.toStdString();
        EXPECT_FALSE(card.DocKNumEdit->DeleteButton()->isEnabled()) << "viewing";
        EXPECT_TRUE(card.DocKNumEdit->ChoiceButton()->isEnabled()) << "the linked document opens to be seen";
    }
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    ASSERT_TRUE(card.DocKNumEdit->DeleteButton()->isEnabled());
    // The removal asks first, and the log answers with the first button. After that the field is
    // empty and the button is disabled even in edit mode, as there is no link left to remove.
    card.DocKNumEdit->DeleteClick();
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("DocsKNum_ID")).IsNull());
    EXPECT_FALSE(card.DocKNumEdit->DeleteButton()->isEnabled());
    card.Press(card.SaveBtn);
    EXPECT_FALSE(card.isVisible()) << (messages.Texts + Errors + Warnings).join(QStringLiteral(" / ")).toStdString();
    // A removed link is stored as null, which coalesce turns into 0 so that the query has a value
    // to compare.
    EXPECT_EQ(Sql("select coalesce(DocsKNum_ID, 0) from Land where ID = 203"), "0");
}

// The land user typed into the empty field is the plot's land-user row, its period the one after the plot's earlier
// land users, saved with the card; the treasury's code is refused and adds nothing; in view mode the field is closed.
TEST_F(LandCardSaveTest, ALandUserTypedIntoTheEmptyFieldAddsItsRowAfterTheEarlierOnes)
{
    // The present holder's document links go before the holder's row they refer to. The two rows
    // added end on 31.12.2019 and 30.06.2021, so the plot has no land user today and the next
    // period has to begin on 01.07.2021.
    Sql("delete from OwnersDocsLink where Owners_ID = 24; delete from OwnersDocsOutLink where Owners_ID = 24;"
        " delete from Owners where ID = 24;"
        " insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values"
        " (9990, 201, 301, 4, '2015-01-01', '2019-12-31'), (9991, 201, 302, 4, '2020-01-01', '2021-06-30'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 201);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Types a code and finishes the editor, giving false when the editor refuses with either kind
    // of exception. setText does not send textEdited, so the signal is sent by hand; without it
    // the editor would not see the text as typed by the user.
    auto type = [](ui::TOrmelDBTextEdit* AEdit, const char* AText) {
        const QString text = QString::fromUtf8(AText);
        AEdit->Line()->setText(text);
        emit AEdit->Line()->textEdited(text);
        try {
            AEdit->FinishEditing();
            return true;
        } catch (const EOrmelError&) {
        } catch (const EAbort&) {
        }
        return false;
    };
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        card.show();
        EXPECT_TRUE(card.BalIDDbEdit->ReadOnly()) << "view mode";
    }
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    // Lets work queued by show run before the editor's state is read.
    QApplication::processEvents();
    ui::TOrmelDBTextEdit* edit = card.BalIDDbEdit;
    ASSERT_FALSE(edit->ReadOnly()) << "no land user today";
    EXPECT_TRUE(card.actSelectZemPolzUrFizForm->isVisibleTo(&card));
    // The refusal must leave the editor unbound: OrmelFastAccessID stays 0 because no land-user
    // row was made for it.
    EXPECT_FALSE(type(edit, "-1")) << "the treasury comes through its master";
    EXPECT_EQ(edit->OrmelFastAccessID, 0);
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Движение объектов в казне производится с помощью соответствующего "
                                                       "мастера (см. кнопку \"КАЗНА\") в нижней части экранной формы.")))
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    messages.Texts.clear();
    ASSERT_TRUE(type(edit, "303")) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // A number other than zero is the ID of the row the editor now stands for, and the lookup
    // below uses it to find that row among the plot's details.
    ASSERT_NE(edit->OrmelFastAccessID, 0);
    db::TDataSet* owners = card.DetailDataSet(QStringLiteral("Owners"));
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(owners->Locate(QStringLiteral("ID"), Variant(int32_t(edit->OrmelFastAccessID))));
    EXPECT_EQ(owners->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger(), 4);
    // One day after the later of the two earlier periods, which ended on 30.06.2021.
    EXPECT_EQ(owners->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), TDateTime::EncodeDate(2021, 7, 1).Value());
    EXPECT_TRUE(owners->FieldByName(QStringLiteral("EndDat")).IsNull());
    EXPECT_FALSE(edit->ReadOnly()) << "the editor shows its own row";
    card.Press(card.SaveBtn);
    EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The rows are joined in the order of their begin dates and an open end is written as a dash.
    // The result shows at once that the earlier two are unchanged and exactly one was added.
    EXPECT_EQ(Sql("select string_agg(SpOwner_ID || '|' || BegDat::date || '|' || coalesce(EndDat::date::text, '-'), ','"
                  " order by BegDat) from Owners where Key_ID = 201 and SpOwnerType_ID = 4"),
        "301|2015-01-01|2019-12-31,302|2020-01-01|2021-06-30,303|2021-07-01|-");
}

// The land category picker is the plot's current category row: on a plot whose last category ended, a
// category chosen adds a row from the next day and binds the picker to it; clearing it asks first, and
// "Отмена" keeps the category; what was chosen is saved with the plot.
TEST_F(LandCardSaveTest, ALandCategoryChosenOnAPlotWithoutOneAddsItsPeriodAndClearingItAsksFirst)
{
    Sql("update KatZem set EndDat = '2019-12-31' where Key_ID = 201; update SpKatZem set ChoiceDenied = 'Y' where ID = 3;"
        " select 1");
    // The reference book's data set is shared and may have been read before the update above.
    // Closing and opening it brings in the changed ban on category 3.
    db::TDataSet& categories = client::services::RefBookDataSet(QStringLiteral("SpKatZemCDS"));
    categories.Close();
    categories.Open();
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 201);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    QApplication::processEvents();
    ui::TOrmelDBLookupComboBox* picker = card.KatZemDBLEditTree;
    ASSERT_TRUE(picker->Field()->IsNull()) << "no category today";
    ASSERT_FALSE(picker->ReadOnly());
    auto* combo = static_cast<QComboBox*>(picker->InnerWidget());
    // Fills the combo box from the book; findData in choose has to find the entries already there.
    picker->ApplyListSource();
    // Imitates a choice by the user; null selects index -1, that is, nothing. setCurrentIndex does
    // not send activated, so the signal is sent by hand. Exceptions are swallowed here because the
    // checks after the call judge the outcome by the field and the messages.
    auto choose = [&](const Variant& AID) {
        const int index = AID.IsNull() ? -1 : combo->findData(AID.AsInteger());
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        try {
            picker->FinishEditing();
        } catch (const EOrmelError&) {
        } catch (const EAbort&) {
        }
        QApplication::processEvents();
    };
    // a category the book forbids is refused before any period row is made
    choose(Variant(int32_t(3)));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Выбор значения \"Земли промышленности\" запрещен!")});
    EXPECT_TRUE(picker->Field()->IsNull());
    EXPECT_EQ(card.KatZemFastAccessID, 0);
    // The detail rows may not have been opened at all after a refusal, which is fine. If they
    // were, none of them may carry the refused category.
    if (db::TDataSet* rows = card.DetailDataSet(QStringLiteral("KatZem")); rows && rows->Active()) {
        EXPECT_FALSE(rows->Locate(QStringLiteral("SpKatZem_ID"), Variant(int32_t(3))));
    }
    messages.Texts.clear();
    choose(Variant(int32_t(2)));
    // A value other than 0 means that the choice made a row and bound the picker to it. The long
    // failure text tells a refused choice from an entry that the list lacks.
    ASSERT_NE(card.KatZemFastAccessID, 0) << messages.Texts.join(QStringLiteral(" / ")).toStdString() << " value "
                                          << picker->Field()->AsString().toStdString() << " index " << combo->findData(2);
    EXPECT_EQ(picker->Field()->AsInteger(), 2);
    db::TDataSet* rows = card.DetailDataSet(QStringLiteral("KatZem"));
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(card.KatZemFastAccessID))));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpKatZem_ID")).AsInteger(), 2);
    // The plot's last category ended on 31.12.2019, so the new row begins the day after.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2020, 1, 1));
    EXPECT_FALSE(picker->ReadOnly()) << "the picker shows its own row";

    // cleared: the question; "Отмена" puts the category back, the row stays
    QStringList asked;
    // A timer of the test's own answers this question, because the log would press the first
    // button. Button 1 is the cancelling one, and the question's text is kept to check that it was
    // asked once.
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, [&asked] {
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(QApplication::activeModalWidget())) {
            asked << d->TextLabel->text();
            d->Buttons[1]->click();
        }
    });
    cancel.start();
    // The log's timer rests while the other one works, so the two do not compete for the same
    // dialog. It is started again afterwards for the save.
    messages.Timer.stop();
    choose(Variant::Null());
    cancel.stop();
    messages.Timer.start();
    EXPECT_EQ(asked, QStringList {QStringLiteral("Вы хотите удалить \"Категорию земель\"?")});
    EXPECT_EQ(picker->Field()->AsInteger(), 2);
    // The row must still be there after the cancel, as clearing the picker would otherwise remove
    // the whole period and not just the value shown.
    EXPECT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(card.KatZemFastAccessID))));

    card.Press(card.SaveBtn);
    EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The first row keeps the end date set at the start and the second is the one added through
    // the picker, still open.
    EXPECT_EQ(Sql("select string_agg(SpKatZem_ID || '|' || BegDat::date || '|' || coalesce(EndDat::date::text, '-'), ','"
                  " order by BegDat) from KatZem where Key_ID = 201"),
        "1|2011-05-20|2019-12-31,2|2020-01-01|-");
}

// The area is the plot's current area coefficient: shown from a row of its own it is read-only only in view
// mode; once the row ended, an area typed into the empty editor adds the next period's row, saved with the plot.
TEST_F(LandCardSaveTest, AnAreaTypedIntoTheEmptyEditorAddsTheNextPeriodsCoefficient)
{
    // Ending the plot's area row leaves it without a current area, so the editor is empty and open
    // for typing.
    Sql("update LKoef set EndDat = '2019-12-31' where ID = 103; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 202);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    QApplication::processEvents();
    ui::TOrmelDBTextEdit* edit = card.SDbEdit;
    ASSERT_TRUE(edit->Field()->IsNull()) << "no area today";
    ASSERT_FALSE(edit->ReadOnly());
    EXPECT_TRUE(card.actShowSquareForm->isVisibleTo(&card));
    // setText alone does not count as typing, so textEdited is sent as well.
    edit->Line()->setText(QStringLiteral("700"));
    emit edit->Line()->textEdited(QStringLiteral("700"));
    // No refusal is expected here. Both kinds of exception are turned into a test failure with
    // their text instead of ending the test with an uncaught exception.
    try {
        edit->FinishEditing();
    } catch (const EOrmelError& e) {
        ADD_FAILURE() << e.Message().toStdString();
    } catch (const EAbort&) {
        ADD_FAILURE() << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    ASSERT_NE(edit->OrmelFastAccessID, 0) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    db::TDataSet* rows = card.DetailDataSet(QStringLiteral("Koef"));
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(edit->OrmelFastAccessID))));
    // Kind 1 is the area among the plot's coefficients; the row must carry it or the value would
    // count as some other coefficient.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2020, 1, 1));
    card.Press(card.SaveBtn);
    EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The cast to a number without decimals fixes how the value is printed, so 700 compares equal
    // whatever scale the column has. The old row of 640 remains beside the new one.
    EXPECT_EQ(Sql("select string_agg(Val::numeric(18,0) || '|' || BegDat::date, ',' order by BegDat) from LKoef"
                  " where Key_ID = 202 and SpKoef_ID = 1"),
        "640|2011-05-20,700|2020-01-01");
}

// A plot's cadastral value taken from its cost rows is edited in the costs window, one taken from a coefficient
// in the coefficients window, each over the rows of its own kind; shown without its row, the value is not typed
// over in the card.
TEST_F(LandCardSaveTest, ACadastralValueIsEditedInTheWindowOfTheRowsItComesFrom)
{
    // Plot 202 gets its value as a cost row and plot 203 as a coefficient row, so the two sources
    // are tested on separate plots and cannot hide each other.
    Sql("insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In) values (9101, 202, 3, 1500000, '2020-01-01');"
        " insert into LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat) values (9102, 203, 15, 777000, '2020-01-01'); select 1");
    TMain main(*FDM);
    MessageLog messages;
    struct Case {
        int Plot;
        bool FromCost;
        double Value;
        int Kind; // the kind of the rows the window shows
    };
    for (const Case& c : {Case {202, true, 1500000, 3}, Case {203, false, 777000, 15}}) {
        SCOPED_TRACE(c.Plot);
        TMainReestrPage* page = LandList(main, c.Plot);
        ASSERT_NE(page, nullptr);
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        QApplication::processEvents();
        // The field tells which kind of row the value came from, N for a cost and Y for a
        // coefficient, and the visible button has to agree with it.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("CadCostFromKoef")).AsString(),
            c.FromCost ? QStringLiteral("N") : QStringLiteral("Y"));
        EXPECT_DOUBLE_EQ(card.CadastrCostDBEdit->Field()->AsFloat(), c.Value);
        EXPECT_TRUE(card.CadastrCostDBEdit->ReadOnly()) << "a value shown without its row";
        EXPECT_EQ(card.CadastrCostDBEdit->OrmelFastAccessSpID, c.Kind);
        // Exactly one of the two buttons is visible, so the user cannot open the window of rows
        // the value does not come from.
        EXPECT_EQ(card.actShowCostForm->isVisibleTo(&card), c.FromCost);
        EXPECT_EQ(card.actShowCadastrCostForm->isVisibleTo(&card), !c.FromCost);
        // Neither start value can pass the checks below, so a window that does not open makes the
        // test fail.
        int kind = -1;
        bool found = false;
        // Both windows derive from the same base form, so one check serves them; the caller names
        // the field that holds the value, Summa for a cost and Val for a coefficient. Leaving by
        // the exit button changes nothing.
        const auto look = [&](client::details::TTimeSlicedForm& w, const char* AValueField) {
            kind = w.ForSp_ID;
            found = w.CDS_ && w.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(c.FromCost ? 9101 : 9102)))
                && w.CDS_->FieldByName(QString::fromLatin1(AValueField)).AsFloat() == c.Value;
            w.ExitBtn->click();
        };
        if (c.FromCost)
            WhenModal<client::details::T_CostFrm>([&](client::details::T_CostFrm& w) { look(w, "Summa"); });
        else
            WhenModal<client::details::T_KFrm>([&](client::details::T_KFrm& w) { look(w, "Val"); });
        (c.FromCost ? card.actShowCostForm : card.actShowCadastrCostForm)->click();
        EXPECT_EQ(kind, c.Kind);
        EXPECT_TRUE(found);
        EXPECT_DOUBLE_EQ(card.CadastrCostDBEdit->Field()->AsFloat(), c.Value) << "a cancelled window changes nothing";
    }
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// A copy ("Добавить как") of a plot keeps the rows behind its buttons: its land categories, sub-register periods,
// photos and register numbers are the copy's own rows after the save, the source keeping its own.
TEST_F(LandCardSaveTest, ACopyOfAPlotKeepsItsCategoriesSubRegisterPeriodsPhotosAndNumbers)
{
    // Gives the source plot a sub-register period and a photo of its own, because the test needs
    // at least one row in each of the tables it compares.
    Sql("insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat, EndDat, Docs_ID) values (990101, 203, 82, "
        "timestamp '2012-01-01', NULL, 50); insert into Pict (ID, Key_ID, Pict, PictDesc, PictDat, FileName, FileExt, "
        "IsPublic) select 990101, 203, Pict, PictDesc, PictDat, 'plot203', FileExt, IsPublic from Pict where ID = 1; select 1");
    const char* const kTables[] = {"KatZem", "PodReestr", "Pict", "NReestr"};
    std::map<std::string, std::string> source;
    for (const char* t : kTables) {
        source[t] = Sql(std::string("select count(*) from ") + t + " where Key_ID = 203");
        // An empty table would make the later comparison of zero with zero succeed without proving
        // that a copy was made.
        EXPECT_NE(source[t], "0") << t;
    }
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // "Продолжить" on the cadastral number the source has too
    int copy = 0;
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 4));
        card.show();
        // The copy's ID is known before the save. It is kept outside the block because the
        // database is queried after the card is gone.
        copy = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        ASSERT_NE(copy, 203);
        card.Press(card.SaveBtn);
    }
    const std::string key = std::to_string(copy);
    ASSERT_EQ(Sql("select count(*) from Land where ID = " + key), "1")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    for (const char* t : kTables) {
        // The two counts belong together: the first shows that the copy has its rows, the second
        // that they were copied and not moved away from the source.
        EXPECT_EQ(Sql(std::string("select count(*) from ") + t + " where Key_ID = " + key), source[t]) << t;
        EXPECT_EQ(Sql(std::string("select count(*) from ") + t + " where Key_ID = 203"), source[t]) << t;
    }
    EXPECT_EQ(Sql("select string_agg(SpPodReestr_ID || '|' || to_char(BegDat, 'YYYY-MM-DD'), ',') from PodReestr where Key_ID = "
                  + key),
        "82|2012-01-01");
}

// A plot sent to the archive takes its sub-plots with it, on its end date; the card then shows the saved plot.
TEST_F(LandCardSaveTest, APlotSentToTheArchiveTakesItsSubPlotsWithIt)
{
    // The sub-plot hangs under 203 through both Main_ID and Parent_ID and has its own numbers and
    // state 21, so a change to state 3 can come only from its parent's save.
    Sql("insert into Land (ID, Main_ID, Parent_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, BegDat, SpCreateReason_ID, "
        "SpKvartal_ID, KNum, Kadastr, Descript) select 990201, 203, 203, 'З-203/1', 21, SpReestr_ID, SpBase_ID, BegDat, "
        "SpCreateReason_ID, SpKvartal_ID, '915', '61:44:0000001:915', Descript from Land where ID = 203; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        // The card may already have put the data set into its edit state, so Edit is called just
        // when that is still needed.
        if (card.CDS->State() != db::dsEdit)
            card.CDS->Edit();
        // State and end date are set together on the parent alone. The sub-plot is not touched in
        // the card, yet the last query expects the same pair, state 3 and 30.06.2024, for it.
        card.CDS->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(3);
        card.CDS->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime(Day(2024, 6, 30))));
        card.Press(card.SaveBtn);
    }
    EXPECT_EQ(Sql("select SpState_ID || '|' || to_char(EndDat, 'YYYY-MM-DD') from Land where ID = 203"), "3|2024-06-30")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select SpState_ID || '|' || to_char(EndDat, 'YYYY-MM-DD') from Land where ID = 990201"), "3|2024-06-30");
}

TEST_F(LandCardSaveTest, TheObjectTreeCardOfAPlotCarriesThePlotCardsCaptionInEachMode)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 201);
    ASSERT_NE(page, nullptr);
    // The register is read from the database because the object's name in the captions depends on
    // it.
    const int reestr = std::stoi(Sql("select SpReestr_ID from Land where ID = 201"));
    const QString name = TLandCardFrm::ObjectName(reestr);
    client::objects::TCardFrm tree;
    ASSERT_TRUE(tree.FirstInit(page->CDS, 5, 1, true, 0, nullptr, nullptr, 0));
    tree.show();
    ASSERT_NE(dynamic_cast<TLandCardFrm*>(tree.EmbeddedForm), nullptr);
    EXPECT_EQ(tree.windowTitle(), QStringLiteral("Карточка ") + name);
    auto* objects = qobject_cast<QGroupBox*>(tree.GroupBox1);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->title(), QStringLiteral("Подобъекты"));
    MessageLog messages;
    // Entering the edit changes the caption and cancelling it restores the viewing one, so the
    // caption follows the mode and is not set just once when the card opens.
    tree.EditBtnClick();
    EXPECT_EQ(tree.windowTitle(), QStringLiteral("Изменение атрибутов ") + name);
    tree.CancelBtnClick();
    EXPECT_EQ(tree.windowTitle(), QStringLiteral("Карточка ") + name);
}

namespace {

// A value chosen in a picker as the user chooses it; false when the editor refused it.
bool ChooseIn(ui::TOrmelDBLookupComboBox* APicker, int AID)
{
    // The result is false in two ways: the editor throws, or it finishes without the wanted value
    // in the field. An ID that is not in the list gives index -1, which selects nothing and so
    // also ends in false.
    auto* combo = static_cast<QComboBox*>(APicker->InnerWidget());
    APicker->ApplyListSource();
    const int index = combo->findData(AID);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    try {
        APicker->FinishEditing();
    } catch (const EOrmelError&) {
        return false;
    } catch (const EAbort&) {
        return false;
    }
    QApplication::processEvents();
    return !APicker->Field()->IsNull() && APicker->Field()->AsInteger() == AID;
}

} // namespace

// A plot taken out of the archive in the tree card a register list opens: "Нет" to the question keeps the state and
// its exclusion data; "Да" clears the exclusion date, reason and document and deletes the exclusion's document links
// (never shown in the exclusion window), and the save writes all of it.
TEST_F(LandCardSaveTest, APlotLeavingTheArchiveLosesItsExclusionDataAndDocumentLinksOnlyWhenTheUserSaysSo)
{
    // The plot gets the full set of exclusion data: date, reason, document and a document link.
    // That way the test can see that no part is left behind and that a refusal takes none away.
    Sql("update Land set SpState_ID = 3, EndDat = '2019-03-31', SpArhReason_ID = (select min(ID) from SpArhReason),"
        " DocsOut_ID = 44 where ID = 209; insert into ArhDocsOutLink (ID, Key_ID, Docs_ID, IsOsn) values (990301, 209, 44, 'Y');"
        " select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 209);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The handler below captures this variable by reference, so changing the text later is enough
    // to change the answer.
    QString answer = QStringLiteral("Нет");
    // Gives the second button just for the question about clearing, and just while the answer is
    // set to refuse. In the other cases the first button is pressed.
    messages.Button = [&answer](const QString& AText) {
        return AText == QStringLiteral("Очистить информацию о сдаче объекта в архив?") && answer == QStringLiteral("Нет") ? 1 : 0;
    };
    client::objects::TCardFrm tree;
    ASSERT_TRUE(tree.FirstInit(page->CDS, 5, 1, true, 0, nullptr, nullptr, 0));
    tree.show();
    auto* card = dynamic_cast<TLandCardFrm*>(tree.EmbeddedForm);
    ASSERT_NE(card, nullptr);
    tree.EditBtnClick();
    ASSERT_EQ(card->Mode(), 2);
    db::TDataSet& r = *card->CDS;
    EXPECT_FALSE(ChooseIn(card->StateDBLEdit, 2)) << "\"Нет\" refuses the state";
    // The refusal produces two windows in this order: the question, then the hint on how to
    // abandon the change of state.
    EXPECT_EQ(messages.Texts,
        (QStringList {QStringLiteral("Очистить информацию о сдаче объекта в архив?"),
            QStringLiteral("Для отмены смены состояния нажмите ESC")}));
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 3);
    EXPECT_EQ(r.FieldByName(QStringLiteral("DocsOut_ID")).AsInteger(), 44);
    EXPECT_FALSE(r.FieldByName(QStringLiteral("EndDat")).IsNull());

    // Emptied so that a failure in the second attempt prints its own messages and not those of the
    // refusal.
    messages.Texts.clear();
    answer = QStringLiteral("Да");
    ASSERT_TRUE(ChooseIn(card->StateDBLEdit, 2)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
    for (const char* f : {"EndDat", "SpArhReason_ID", "DocsOut_ID"})
        EXPECT_TRUE(r.FieldByName(QString::fromLatin1(f)).IsNull()) << f;
    db::TDataSet* links = card->DetailDataSet(QStringLiteral("ArhDocsOutLink"));
    ASSERT_NE(links, nullptr) << "the exclusion data were read again";
    // The links vanish from the card's data at once, while the table still keeps them until the
    // save; the query at the end covers that second part.
    EXPECT_TRUE(links->Active() && links->IsEmpty());
    messages.Button = [](const QString& AText) { return AText.startsWith(QStringLiteral("Произвести автоматическое")) ? 1 : 0; };
    tree.SaveBtnClick();
    EXPECT_EQ(tree.Mode(), 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // Coalesce writes a dash for a cleared column; without it one null would turn the whole joined
    // text into null.
    EXPECT_EQ(Sql("select SpState_ID || '|' || coalesce(EndDat::text, '-') || '|' || coalesce(SpArhReason_ID::text, '-') || '|'"
                  " || coalesce(DocsOut_ID::text, '-') from Land where ID = 209"),
        "2|-|-|-");
    EXPECT_EQ(Sql("select count(*) from ArhDocsOutLink where Key_ID = 209"), "0");
}

// A plot made current without its inclusion date: the base document's date is offered ("Да" takes it), else the
// inclusion window opens, and the state is refused while the date stays empty.
TEST_F(LandCardSaveTest, APlotMadeCurrentWithoutAnInclusionDateTakesTheBaseDocumentsDateOrIsRefused)
{
    Sql("update Land set SpState_ID = 1, BegDat = null where ID = 209; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 209);
    ASSERT_NE(page, nullptr);
    // One attempt to make the plot current: the answer given, whether the state is taken, and the
    // begin date expected in the card, with a dash for none.
    struct Case {
        int Answer; // to the question of the base document's date, 1-based
        bool Accepted;
        const char* BegDat;
    } cases[] = {{2, false, "-"}, {1, true, "2011-05-20"}};
    for (const Case& c : cases) {
        // Questions and Answers belong to the fixture and outlast one pass, so they are set anew
        // for each case.
        Questions.clear();
        Answers = {c.Answer};
        MessageLog messages;
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        ASSERT_TRUE(card.CDS->FieldByName(QStringLiteral("BegDat")).IsNull());
        // the inclusion window the refusal opens is closed without a date
        bool included = false;
        // The step is armed for the refused case alone. With the date accepted no inclusion window
        // opens, and the step would be left waiting for it.
        if (!c.Accepted)
            StepInModal<client::details::TCreateFrm>([&included](client::details::TCreateFrm& AWindow) {
                included = true;
                AWindow.reject();
            });
        EXPECT_EQ(ChooseIn(card.StateDBLEdit, 2), c.Accepted) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Questions,
            QStringList {QStringLiteral("Актуализация объекта без указания даты включения запрещена!\r\rУказать "
                                        "дату включения равной дате документа-основания включения - 20.05.2011?")});
        // The inclusion window must open exactly when the document's date is declined.
        EXPECT_EQ(included, !c.Accepted);
        db::TDataSet& r = *card.CDS;
        // A refused change leaves state 1 and an empty date; an accepted one sets state 2 together
        // with 20.05.2011.
        EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), c.Accepted ? 2 : 1);
        EXPECT_EQ(r.FieldByName(QStringLiteral("BegDat")).IsNull()
                ? std::string("-")
                : r.FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate().toString(Qt::ISODate).toStdString(),
            c.BegDat);
        // Nothing is saved in either case, so the next pass finds the plot again in state 1
        // without a date.
        card.CancelUpdatesCDS();
    }
}

// A plot being formed (state 1) whose inclusion document has direction 1: after the inclusion window, closed either way,
// that document is stamped and saved with the plot; a current plot (state 2) leaves it untouched.
TEST_F(LandCardSaveTest, TheInclusionWindowStampsTheInclusionDocumentOfAPlotBeingFormed)
{
    struct Case {
        int State;
        bool Stamped;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State);
        // The old access date is put back for each case, so a later date in the table can come
        // only from this pass. The two states differ in nothing else the test sets.
        Sql("update Land set SpState_ID = " + std::to_string(c.State)
            + " where ID = 209; update Docs set LastAccess = '2001-01-01' where ID = 62; select 1");
        TMain main(*FDM);
        TMainReestrPage* page = LandList(main, 209);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        messages.Button
            = [](const QString& AText) { return AText.startsWith(QStringLiteral("Произвести автоматическое")) ? 1 : 0; };
        client::objects::TCardFrm tree;
        ASSERT_TRUE(tree.FirstInit(page->CDS, 5, 1, true, 0, nullptr, nullptr, 0));
        tree.show();
        auto* card = dynamic_cast<TLandCardFrm*>(tree.EmbeddedForm);
        ASSERT_NE(card, nullptr);
        tree.EditBtnClick();
        ASSERT_EQ(card->Mode(), 2);
        bool shown = false;
        // The window is rejected on purpose: the stamp must be made even when the window is left
        // without confirming.
        StepInModal<client::details::TCreateFrm>([&shown](client::details::TCreateFrm& AWindow) {
            shown = true;
            AWindow.reject();
        });
        card->CreateBtn->click();
        EXPECT_TRUE(shown);
        tree.SaveBtnClick();
        EXPECT_EQ(tree.Mode(), 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        // The database returns the comparison as t or f. The limit of 2020 lies between the date
        // set above and the present, so the exact moment of the stamp does not matter.
        EXPECT_EQ(Sql("select LastAccess > '2020-01-01' from Docs where ID = 62"), c.Stamped ? "t" : "f");
    }
}

// A sub-plot added under a plot in the tree card is used as its parent is: it starts with the parent's land-use rows,
// the parent keeping its own.
TEST_F(LandCardSaveTest, ASubPlotAddedUnderAPlotTakesItsLandUses)
{
    // the plots' cards given a page of their land uses, and the plot a use of its own (beside its holder's)
    Sql("insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) values (990201, 20, 20, false);"
        " update design.DockLayouts set Layout = convert_to(replace(convert_from(Layout, 'UTF8'),"
        " E'      object Com_DockPanel: TOrmelDockPanel\\r\\n      end\\r\\n',"
        " E'      object Com_DockPanel: TOrmelDockPanel\\r\\n      end\\r\\n      object LNazn_DockPanel: TOrmelDockPanel\\r\\n"
        "      end\\r\\n'), 'UTF8') where ID = 6440;"
        " insert into LNazn (ID, Key_ID, SpLNazn_ID, BegDat, Dolja_Up, Dolja_Down) values (990202, 203, 2, '2020-01-01', 1, 1);"
        " select 1");
    // In SQL, replace leaves the text as it was when the searched part does not occur. This check
    // makes sure that the layout really gained the land-use page, as a failure further down would
    // be hard to trace to that.
    ASSERT_EQ(Sql("select count(*) from design.DockLayouts where ID = 6440 and position('LNazn_DockPanel' in"
                  " convert_from(Layout, 'UTF8')) > 0"),
        "1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    client::objects::TCardFrm tree;
    ASSERT_TRUE(tree.FirstInit(page->CDS, 5, 1, true, 0, nullptr, nullptr, 0));
    tree.show();
    QApplication::processEvents();
    ASSERT_TRUE(tree.AddChildBtn->isEnabled());
    tree.AddChildBtnClick();
    // Mode 3 is adding. From here the embedded card stands on the new sub-plot and no longer on
    // plot 203.
    ASSERT_EQ(tree.Mode(), 3);
    auto* card = dynamic_cast<TLandCardFrm*>(tree.EmbeddedForm);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CDS->FieldByName(QStringLiteral("Parent_ID")).AsInteger(), 203);
    db::TDataSet* uses = card->DetailDataSet(QStringLiteral("LNazn"));
    ASSERT_NE(uses, nullptr) << "the land uses were taken over";
    ASSERT_EQ(uses->RecordCount(), 1) << "the plot's own use, not its holder's";
    EXPECT_EQ(uses->FieldByName(QStringLiteral("SpLNazn_ID")).AsInteger(), 2);
    // The row taken over must point to the sub-plot and have its own ID; with the old ID it would
    // collide with the parent's row or replace it.
    EXPECT_EQ(uses->FieldByName(QStringLiteral("Key_ID")).AsInteger(), card->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_NE(uses->FieldByName(QStringLiteral("ID")).AsInteger(), 990202);
    // The parent still has its two uses: 1, which comes from its holder, and 2, added at the
    // start. Of these just the second was passed on.
    EXPECT_EQ(Sql("select string_agg(SpLNazn_ID::text, ',' order by ID) from LNazn where Key_ID = 203"), "1,2");
}

// The permitted use is kept as a classification value: in an edit mode the memo is editable when it shows today's
// classification row, or is empty; a text without a row of its own stays read-only, and so does every viewed memo.
TEST_F(LandCardSaveTest, ThePermittedUseIsEditableOnlyThroughItsClassificationRowOrWhenEmpty)
{
    Sql("update Land set Descript = null where ID = 202; select 1");
    // The cases separate the conditions: 204 has a classification row for today, 201 has a text
    // without such a row, 202 was emptied above, and 204 appears again for viewing.
    struct Case {
        int Plot;
        int Mode;
        bool Editable;
    } cases[] = {{204, 2, true}, {201, 2, false}, {202, 2, true}, {204, 1, false}};
    TMain main(*FDM);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Plot) + " in mode " + std::to_string(c.Mode));
        TMainReestrPage* page = LandList(main, c.Plot);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, c.Mode));
        card.show();
        QApplication::processEvents();
        // The editor is tied to its category whatever the mode, so a read-only memo in the cases
        // below is due to the missing row or the mode and not to a missing category.
        ASSERT_NE(card.DescriptDBEdit->OrmelFastAccessSpID, 0) << "the plots' description is a classification category";
        EXPECT_EQ(!card.DescriptDBEdit->ReadOnly(), c.Editable);
        if (c.Plot == 204 && c.Mode == 2) {
            EXPECT_EQ(card.DescriptDBEdit->OrmelFastAccessID, 2) << "bound to today's row";
        }
        // In viewing mode there is no edit to drop.
        if (c.Mode == 2)
            card.CancelUpdatesCDS();
    }
}

// A share of a plot in the register of shares is saved without its object or its size only after "Продолжить";
// "Отмена" keeps the card in its edit, on the share form, and writes nothing.
TEST_F(LandCardSaveTest, AShareWithoutItsObjectOrItsSizeIsSavedOnlyAfterContinue)
{
    // One attempt to save the share with one thing lacking. Saved doubles as the switch for the
    // checks: an empty text means that nothing may be written.
    struct Case {
        const char* Name;
        bool DropShares; // the share's size rows gone
        bool ClearObject;
        const char* Asked;
        bool Continue;
        const char* Saved; // Obj_ID, count of share rows after the save; empty: nothing written
    } cases[] = {
        {"no object, cancelled", false, true, "Для доли не указана ссылка на объект.", false, ""},
        {"no object, continued", false, true, "Для доли не указана ссылка на объект.", true, "-|1"},
        {"no size, cancelled", true, false, "Не указана величина доли объекта.", false, ""},
        {"no size, continued", true, false, "Не указана величина доли объекта.", true, "204|0"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same object and an empty Prim, since a previous case may have
        // saved its own values.
        Sql("update Land set Obj_ID = 204, Prim = null where ID = 262; select 1");
        // The size row is removed or, where it is absent, put back with ID 3 and a share of 1/24.
        // The condition on its absence keeps the insert from making a second row when the earlier
        // case left the first in place.
        if (c.DropShares)
            Sql("delete from ObjDolja where Key_ID = 262; select 1");
        else
            Sql("insert into ObjDolja (ID, Key_ID, Dolja_Up, Dolja_Down, BegDat) select 3, 262, 1, 24, timestamp '2018-11-20'"
                " where not exists (select 1 from ObjDolja where Key_ID = 262); select 1");
        TMain main(*FDM);
        // Shares are listed under tree item 24 and not under the land list's default item, and the
        // card gets the same number in Init.
        TMainReestrPage* page = LandList(main, 262, 24);
        ASSERT_NE(page, nullptr) << c.Name;
        const int reestr = std::stoi(Sql("select SpReestr_ID from Land where ID = 262"));
        MessageLog messages;
        // The second button is pressed for the expected question when the case cancels. Other
        // questions get the first button, so they cannot stop the save.
        messages.Button = [&c](const QString& AText) { return AText == QString::fromUtf8(c.Asked) && !c.Continue ? 1 : 0; };
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 24, reestr, 2)) << c.Name;
        card.show();
        QApplication::processEvents();
        db::TDataSet& r = *card.CDS;
        if (r.State() != db::dsEdit)
            r.Edit();
        // The case's name is written into Prim as a mark that tells later whether this very save
        // reached the database.
        r.FieldByName(QStringLiteral("Prim")).SetAsString(QString::fromUtf8(c.Name));
        if (c.ClearObject)
            r.FieldByName(QStringLiteral("Obj_ID")).Clear();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(messages.Texts.contains(QString::fromUtf8(c.Asked)))
            << c.Name << ": " << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        if (*c.Saved) {
            EXPECT_FALSE(card.isVisible()) << c.Name;
            // The search goes by the mark, so without a save no row is found. The result joins the
            // object with the number of size rows, for instance 204|0 for a share saved without
            // its size.
            EXPECT_EQ(Sql("select coalesce(Obj_ID::text, '-') || '|' || (select count(*) from ObjDolja where Key_ID = 262)"
                          " from Land where ID = 262 and Prim = '"
                          + std::string(c.Name) + "'"),
                c.Saved)
                << c.Name;
        } else {
            EXPECT_EQ(card.Mode(), 2) << c.Name;
            EXPECT_TRUE(card.isVisible()) << c.Name;
            // Prim was emptied at the start of the case, so a dash proves that the cancelled save
            // wrote nothing.
            EXPECT_EQ(Sql("select coalesce(Prim, '-') from Land where ID = 262"), "-") << c.Name;
            card.CancelUpdatesCDS();
        }
    }
}

// A new plot starts in the department's default land category: the card shows it as the plot's current category
// row, and the save writes that row for the new plot; without the constant a new plot has none.
TEST_F(LandCardSaveTest, ANewPlotStartsInTheDefaultLandCategoryAndSavesItsRow)
{
    // The new plot gets no address here, so the register must not demand one at the save.
    Sql("update SpReestr set IsAdrRequired = 'N' where ID = 20; select 1");
    // This is a reference to constants shared by the whole program, so the value is changed in
    // memory for the test and put back at the end.
    auto& consts = client::services::SystemConsts();
    const int kept = consts.DefSpKatZemID;
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 201);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Zero stands for no default category and comes first; 2 is a category of the book.
    for (const int category : {0, 2}) {
        consts.DefSpKatZemID = category;
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 3));
        card.show();
        QApplication::processEvents();
        db::TDataSet& r = *card.CDS;
        // The new plot's ID exists as soon as the card has opened, before the save. It is kept as
        // text because the card is closed when the query needs it.
        const std::string id = std::to_string(r.FieldByName(QStringLiteral("ID")).AsInteger());
        if (category == 0) {
            EXPECT_TRUE(r.FieldByName(QStringLiteral("SpKatZem_ID")).IsNull());
            EXPECT_EQ(card.KatZemFastAccessID, 0);
            card.CancelUpdatesCDS();
            continue;
        }
        EXPECT_EQ(r.FieldByName(QStringLiteral("SpKatZem_ID")).AsInteger(), 2);
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("KatZem"));
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("ID")).AsInteger(), card.KatZemFastAccessID);
        // A new plot may already be in its insert state, which accepts values as well as the edit
        // state does.
        if (r.State() != db::dsEdit && r.State() != db::dsInsert)
            r.Edit();
        // The quarter and the two numbers identify the plot, which has no address; without them
        // the save would be refused.
        r.FieldByName(QStringLiteral("SpKvartal_ID")).SetAsInteger(3);
        r.FieldByName(QStringLiteral("KNum")).SetAsString(QStringLiteral("977"));
        r.FieldByName(QStringLiteral("Kadastr")).SetAsString(QStringLiteral("61:44:0000003:977"));
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << (messages.Texts + Errors + Warnings).join(QStringLiteral(" / ")).toStdString();
        // The result is a list of categories, so a second row written by mistake would show as
        // 2,2.
        EXPECT_EQ(Sql("select string_agg(SpKatZem_ID::text, ',') from KatZem where Key_ID = " + id), "2");
    }
    consts.DefSpKatZemID = kept;
}

// A plot registered (state 21) in its card offers its registered area as the editor is left, where the constant
// LAutoAddRegS asks for it; another state offers nothing.
TEST_F(LandCardSaveTest, ARegisteredPlotOffersItsRegisteredAreaAsTheStateEditorIsLeft)
{
    Sql("update Const set Val = 'Y' where WorkName = 'LAutoAddRegS'; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 209);
    ASSERT_NE(page, nullptr);
    const QString offer = QStringLiteral("Добавить информацию о зарегистрированной площади?");
    MessageLog messages;
    // State 3 is the counterexample: the constant is on in both passes, so the difference in the
    // result can come from the state alone.
    for (const int state : {3, 21}) {
        Questions.clear();
        // The fixture takes these as its prepared answers, counted from one, so 2 is the refusal.
        // They are renewed in each pass.
        Answers = {2, 2}; // "Нет": nothing added
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        ASSERT_TRUE(ChooseIn(card.StateDBLEdit, state)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        card.StateDBLEdit->InnerWidget()->setFocus();
        QApplication::processEvents();
        // The event is sent straight to the inner widget, so leaving the editor does not depend on
        // whether the test's window really holds the focus.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(card.StateDBLEdit->InnerWidget(), &out);
        EXPECT_EQ(Questions.contains(offer), state == 21) << state << ": " << Questions.join(QStringLiteral(" / ")).toStdString();
        card.CancelUpdatesCDS();
    }
}

// The plot card's categories window chooses a category from its classifier: one the book forbids is not taken and
// the row keeps its category; another is written into the row.
TEST_F(LandCardSaveTest, TheCategoriesWindowChoosesFromItsClassifierAndRefusesAForbiddenCategory)
{
    Sql("update SpKatZem set ChoiceDenied = 'Y' where ID = 3; select 1");
    // The shared book is read again because the ban on category 3 was set directly in the table.
    db::TDataSet& categories = client::services::RefBookDataSet(QStringLiteral("SpKatZemCDS"));
    categories.Close();
    categories.Open();
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 201);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    QApplication::processEvents();
    // Arms one visit to the classifier, so it has to be called before each click. A refused record
    // leaves the window open, and it is then closed here so that the click can return.
    const auto chooseInBook = [](int AID) {
        StepInModal<client::refbooks::TSprFrm>([AID](client::refbooks::TSprFrm& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Классификатор категорий земель"));
            if (!w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))) || !w.SelectRecord())
                w.close();
        });
    };
    bool seen = false;
    std::vector<int> chosen;
    StepInModal<client::details::T_KatZemFrm>([&](client::details::T_KatZemFrm& w) {
        seen = true;
        ASSERT_TRUE(w.SprKatZemBtn->isEnabled());
        db::TDataSet* rows = w.CDS_;
        ASSERT_TRUE(rows && !rows->IsEmpty());
        const int before = rows->FieldByName(QStringLiteral("SpKatZem_ID")).AsInteger();
        // If the row already held category 3, an unchanged value would not show that the choice
        // was refused.
        ASSERT_NE(before, 3);
        // The forbidden category is tried first. The row has to keep its old value after it and
        // still take category 2 on the second visit, which gives the pair checked below.
        for (const int id : {3, 2}) {
            chooseInBook(id);
            w.SprKatZemBtn->click();
            chosen.push_back(rows->FieldByName(QStringLiteral("SpKatZem_ID")).AsInteger());
        }
        EXPECT_EQ(chosen, std::vector<int>({before, 2}));
        w.ExitBtn->click();
    });
    card.actShowKatZemForm->click();
    // The checks on the choices sit inside the step, so without this flag a categories window that
    // failed to open would let the test pass.
    ASSERT_TRUE(seen);
    card.CancelUpdatesCDS();
}

// The property-lease card: its control states by mode, rights, state, lock and closing; the numbers of
// a new and of a next contract; the years rule; and the card over the real server and demo database,
// opened from the main window's lease register, edited, saved and opened again.
#include "LeaseCardFixture.h"
#include "client/details/addresses/AdrTextForm.h"
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/details/documents/_ComForm.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArCardStates.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::ComputeArCardStates;
using client::leases::TArCardFrm;
using client::leases::TArCardStateInput;

namespace {

// Runs AWith on the next modal card, then closes it.
void WhenCardModal(std::function<void(TArCardFrm&)> AWith)
{
    // The member pointer tells the shared helper which card to wait for, here the property-lease
    // card held by the contract block's form. AWith is moved into the helper because it runs
    // later, when the modal card appears. Whatever the caller's lambda captures by reference must
    // therefore outlive the call that shows the card.
    WhenContractCardModal(&client::leases::TContractBlockCardForm::ArCardFrm, std::move(AWith));
}

// The starting point of the state tests: every right granted, state 2, and the other flags left at
// their defaults. A case then changes just the factors it is about, so its result shows their
// effect. A new input field whose default forbids something would have to be granted here, or the
// cases expecting every editor would fail.
TArCardStateInput AllRights(int AMode)
{
    TArCardStateInput in;
    in.Mode = AMode;
    in.MainEditRight = true;
    in.MayChangeState = true;
    // Both predicates say yes to whatever number they are asked about. A case that needs a refusal
    // replaces the whole predicate, for example with one that accepts state 3 alone, because no
    // separate flag exists for a single state or operation.
    in.MayState = [](int) { return true; };
    in.Right = [](int) { return true; };
    in.State = 2;
    return in;
}

// The list is taken by value, so the caller's order stays as it was. Sorting both sides makes the
// comparison one of contents: the order in which a case names its editors does not matter, but a
// name written twice would still make it fail.
QStringList Sorted(QStringList AList)
{
    AList.sort();
    return AList;
}

// The names of AProbe the states leave editable, sorted.
QStringList EditableAmong(const client::leases::TArCardStates& AStates, const QStringList& AProbe)
{
    // Each probed name is put to the states and kept when editable. An editor outside the probe is
    // not looked at, so a rule for a new editor stays untested until its name joins the probe. A
    // name a case expects but the probe lacks makes that case fail.
    QStringList r;
    for (const QString& n : AProbe)
        if (AStates.EditableOf(n))
            r << n;
    return Sorted(r);
}

} // namespace

// The editors that tell the rows of the routine apart; each case names those left editable.
TEST(ArCardStates, EditorsFollowModeRightsStateLockAndNumber)
{
    // Ten editors chosen so that each rule tested below changes the answer for at least one of
    // them. The start date, for instance, stays editable under a lock while the three end dates do
    // not, which tells a lock from plain viewing.
    const QStringList probe = {QStringLiteral("StateDBLEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("FactEndDatDBEdit"),
        QStringLiteral("BegDatDBEdit"), QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"),
        QStringLiteral("UstRegNumDBEdit"), QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("UNPThremeDBLEdit"),
        QStringLiteral("zEndDatDBEdit")};
    // Set changes the fully granted input, and Editable is the complete answer rather than a
    // sample: a probed editor missing from it must come out locked. Name is printed when the
    // comparison fails.
    struct Case {
        const char* Name;
        std::function<void(TArCardStateInput&)> Set;
        QStringList Editable;
    };
    // These are the same ten names as in the probe, in another order, which is harmless because
    // both sides are sorted before they are compared. An editor added to the probe has to be added
    // here too when full rights leave it editable.
    const QStringList all = {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
        QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("UstRegNumDBEdit"),
        QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("UNPThremeDBLEdit"), QStringLiteral("EndDatDBEdit"),
        QStringLiteral("zEndDatDBEdit")};
    // Each row is best read as the ten editors less the ones its rule takes away. The locked row
    // loses the state and the three end dates, EndDatDBEdit, FactEndDatDBEdit and zEndDatDBEdit,
    // and so lists six. The category number row loses the number and its date, and so lists eight.
    const std::vector<Case> cases = {
        {"view: nothing, even with the state right", [](TArCardStateInput& i) { i.Mode = 1; }, {}},
        {"layout view: nothing", [](TArCardStateInput& i) { i.Mode = 7; }, {}},
        {"edit with every right", [](TArCardStateInput&) {}, all},
        {"edit with the state right only", [](TArCardStateInput& i) { i.MainEditRight = false; },
            {QStringLiteral("StateDBLEdit")}},
        {"locked: state and end dates stay", [](TArCardStateInput& i) { i.Locked = true; },
            {QStringLiteral("BegDatDBEdit"), QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"),
                QStringLiteral("UstRegNumDBEdit"), QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("UNPThremeDBLEdit")}},
        {"locked with the state right only: nothing",
            [](TArCardStateInput& i) {
                // Without the main edit right the state editor alone would remain, as an earlier
                // row shows. The lock takes the state editor as well, so the two together leave an
                // empty list: the right to change the state does not get past a lock.
                i.Locked = true;
                i.MainEditRight = false;
            },
            {}},
        {"a category number is released, not typed", [](TArCardStateInput& i) { i.HasCategoryNumber = true; },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
                QStringLiteral("UstRegNumDBEdit"), QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("UNPThremeDBLEdit"),
                QStringLiteral("EndDatDBEdit"), QStringLiteral("zEndDatDBEdit")}},
        {"archive without the right to make it actual: no number, no date, no signing",
            [](TArCardStateInput& i) {
                // The contract is in state 3 and the user may set no state but that one, so making
                // it actual (state 2) is refused. Four of the ten editors go: the number, its
                // date, the registration number and the signing date. The end dates and the scheme
                // stay.
                i.State = 3;
                i.MayState = [](int s) { return s == 3; };
            },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
                QStringLiteral("UNPThremeDBLEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("zEndDatDBEdit")}},
        {"reference state keeps its number",
            [](TArCardStateInput& i) {
                // State 2 is out of reach here as well, but from state 4 the number and the
                // contract date stay editable. Just the registration number and the signing date
                // are lost, which leaves eight. Together with the archive row this shows that the
                // current state matters and not the missing right alone.
                i.State = 4;
                i.MayState = [](int s) { return s == 4 || s == 3; };
            },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
                QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("UNPThremeDBLEdit"),
                QStringLiteral("EndDatDBEdit"), QStringLiteral("zEndDatDBEdit")}},
        {"no right to archive, kind archives on vacating: the vacating date waits",
            [](TArCardStateInput& i) {
                // The flag decides which date would send the contract to the archive and must
                // therefore wait for the right to state 3. With it set, FactEndDatDBEdit is locked
                // and EndDatDBEdit stays open; the next row, without it, has them the other way
                // round. The pledge twin zEndDatDBEdit is locked in both.
                i.ArchiveOnFactEnd = true;
                i.MayState = [](int s) { return s != 3; };
            },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
                QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("UstRegNumDBEdit"),
                QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("UNPThremeDBLEdit")}},
        {"no right to archive, ordinary kind: the termination date waits",
            [](TArCardStateInput& i) { i.MayState = [](int s) { return s != 3; }; },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
                QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("UstRegNumDBEdit"),
                QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("UNPThremeDBLEdit")}},
        {"an agreement keeps the contract's scheme",
            [](TArCardStateInput& i) {
                // Both marks are set because an agreement has a parent contract as well as its own
                // flag. The single editor lost is the scheme, so nine of the ten remain.
                i.HasParent = true;
                i.IsDopSogl = true;
            },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("BegDatDBEdit"),
                QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("UstRegNumDBEdit"),
                QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("zEndDatDBEdit")}},
    };
    // Every case gets a fresh input in editing mode, so nothing one case changes can reach the
    // next. The viewing cases overwrite the mode themselves.
    for (const Case& c : cases) {
        TArCardStateInput in = AllRights(2);
        c.Set(in);
        // The whole sorted list is compared, so a case fails for an editor wrongly left open just
        // as for one wrongly locked.
        EXPECT_EQ(EditableAmong(ComputeArCardStates(in), probe), Sorted(c.Editable)) << c.Name;
    }
}

// The land-lease card's own rows: the end dates by the archive right whichever the kind archives on, no rule
// of the number by the right to make the contract actual, its own editors and the pledge page's twins.
TEST(ArCardStates, TheLandCardsEditorsFollowItsOwnRows)
{
    // The land card is probed with twelve names: besides the shared ones, DogRegNumDBEdit,
    // LimitationDBEdit and UstRegDatDBEdit, and zUstRegNumDBEdit as the pledge twin of
    // UstRegNumDBEdit. With every right all twelve are editable, so the first case can use the
    // probe itself as its expected list.
    const QStringList probe = {QStringLiteral("StateDBLEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("FactEndDatDBEdit"),
        QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("DogRegNumDBEdit"),
        QStringLiteral("LimitationDBEdit"), QStringLiteral("UstRegNumDBEdit"), QStringLiteral("UstRegDatDBEdit"),
        QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("zEndDatDBEdit"), QStringLiteral("zUstRegNumDBEdit")};
    struct Case {
        const char* Name;
        std::function<void(TArCardStateInput&)> Set;
        QStringList Editable;
    };
    const std::vector<Case> cases = {
        {"edit with every right", [](TArCardStateInput&) {}, probe},
        {"view: nothing", [](TArCardStateInput& i) { i.Mode = 1; }, {}},
        {"archive without the right to make it actual: the number and date stay editable",
            [](TArCardStateInput& i) {
                // Where the property card would lose the number and the contract date in this
                // state, the land card keeps them. It loses UstRegNumDBEdit, its twin
                // zUstRegNumDBEdit and the signing date, while the registration date
                // UstRegDatDBEdit stays open. Nine of the twelve remain.
                i.State = 3;
                i.MayState = [](int s) { return s == 3; };
            },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("FactEndDatDBEdit"),
                QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("DogRegNumDBEdit"),
                QStringLiteral("LimitationDBEdit"), QStringLiteral("UstRegDatDBEdit"), QStringLiteral("zEndDatDBEdit")}},
        {"no right to archive, kind archives on vacating: the vacating date waits, the pledge end date follows the "
         "termination",
            [](TArCardStateInput& i) {
                // One editor is lost here, FactEndDatDBEdit, leaving eleven. The pledge twin
                // zEndDatDBEdit stays open together with EndDatDBEdit, whereas on the property
                // card it is locked in the same situation. In the ordinary case that follows, the
                // twin is locked along with EndDatDBEdit.
                i.ArchiveOnFactEnd = true;
                i.MayState = [](int s) { return s != 3; };
            },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("EndDatDBEdit"), QStringLiteral("DogNumDbEdit"),
                QStringLiteral("DogDatDBEdit"), QStringLiteral("DogRegNumDBEdit"), QStringLiteral("LimitationDBEdit"),
                QStringLiteral("UstRegNumDBEdit"), QStringLiteral("UstRegDatDBEdit"), QStringLiteral("DeliveryDatDBEdit"),
                QStringLiteral("zEndDatDBEdit"), QStringLiteral("zUstRegNumDBEdit")}},
        {"no right to archive, ordinary kind: the termination date waits",
            [](TArCardStateInput& i) { i.MayState = [](int s) { return s != 3; }; },
            {QStringLiteral("StateDBLEdit"), QStringLiteral("FactEndDatDBEdit"), QStringLiteral("DogNumDbEdit"),
                QStringLiteral("DogDatDBEdit"), QStringLiteral("DogRegNumDBEdit"), QStringLiteral("LimitationDBEdit"),
                QStringLiteral("UstRegNumDBEdit"), QStringLiteral("UstRegDatDBEdit"), QStringLiteral("DeliveryDatDBEdit"),
                QStringLiteral("zUstRegNumDBEdit")}},
        {"locked: state and end dates stay", [](TArCardStateInput& i) { i.Locked = true; },
            {QStringLiteral("DogNumDbEdit"), QStringLiteral("DogDatDBEdit"), QStringLiteral("DogRegNumDBEdit"),
                QStringLiteral("LimitationDBEdit"), QStringLiteral("UstRegNumDBEdit"), QStringLiteral("UstRegDatDBEdit"),
                QStringLiteral("DeliveryDatDBEdit"), QStringLiteral("zUstRegNumDBEdit")}},
    };
    // LandCard is set before the case's own change, so a case could still override it. Without
    // this flag the same inputs would be answered by the property card's rules and several rows
    // would fail.
    for (const Case& c : cases) {
        TArCardStateInput in = AllRights(2);
        in.LandCard = true;
        c.Set(in);
        const auto states = ComputeArCardStates(in);
        EXPECT_EQ(EditableAmong(states, probe), Sorted(c.Editable)) << c.Name;
        // The limitation action depends on the mode alone: it is on in the locked case and in the
        // cases without the archive right, because those are still editing, and off in the viewing
        // case.
        EXPECT_EQ(states.EnabledOf(QStringLiteral("actLimitation")), in.Mode == 2) << c.Name;
    }
}

// Each row combines the mode, the closing mark, the caller's permission and a set of operation
// numbers, and gives the expected state of six buttons. The rows show that operation 3 by itself
// enables both add buttons and that operation 6 by itself enables printing.
TEST(ArCardStates, ButtonsFollowModeClosingAndOperationRights)
{
    // The first group of fields is the input and the last six flags are the expected buttons, in
    // the order of the checks in the loop. The rows fill the structure by position, so a field
    // added in the middle shifts every value after it.
    struct Case {
        const char* Name;
        int Mode;
        bool Closed, CanEditCard, MayChangeState;
        std::vector<int> Rights;
        bool Edit, Add, AddAs, Del, Print, Save;
    };
    // Some rows are worth reading in pairs. The right to change the state alone keeps the edit
    // button on, though operation 2 is missing. Closing the contract turns everything off but
    // printing, whatever the rights. In editing, delete and save are the two buttons left on.
    const Case cases[] = {
        {"view, every right", 1, false, true, true, {2, 3, 5, 6}, true, true, true, true, true, false},
        {"view, state right without edit right", 1, false, true, true, {6}, true, false, false, false, true, false},
        {"view, neither state nor edit right", 1, false, true, false, {3}, false, true, true, false, false, false},
        {"view of a closed contract", 1, true, true, true, {2, 3, 5, 6}, false, false, false, false, true, false},
        {"the caller allows no adding", 7, false, false, true, {2, 3, 5, 6}, true, false, false, false, true, false},
        {"edit", 2, false, true, true, {2, 3, 5, 6}, false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        TArCardStateInput in = AllRights(c.Mode);
        in.Closed = c.Closed;
        in.CanEditCard = c.CanEditCard;
        in.MayChangeState = c.MayChangeState;
        // The list is copied so that the predicate below can own it. The predicate is stored in
        // the input and called from inside ComputeArCardStates, away from this line.
        const std::vector<int> rights = c.Rights;
        in.Right = [rights](int m) { return std::find(rights.begin(), rights.end(), m) != rights.end(); };
        const auto s = ComputeArCardStates(in);
        EXPECT_EQ(s.EnabledOf(QStringLiteral("EditBtn")), c.Edit) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("AddBtn")), c.Add) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("AddAsBtn")), c.AddAs) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("DelBtn")), c.Del) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("PrintBtn")), c.Print) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("SaveBtn")), c.Save) << c.Name;
    }
}

// Two static rules checked without a card or a database: how the number of a next contract is made
// from the previous one and a postfix, and which text refuses a number of years. An empty result
// of the second means that the value is accepted.
TEST(ArCardRules, NextNumberAndYears)
{
    // The plain case: "12" with the postfix "-1" gives "12-1". The next check feeds that result
    // back in and expects no second postfix, so repeating the step does not make the number grow.
    EXPECT_EQ(TArCardFrm::NextDogNum(QStringLiteral("12"), QStringLiteral("-1")), QStringLiteral("12-1"));
    EXPECT_EQ(TArCardFrm::NextDogNum(QStringLiteral("12-1"), QStringLiteral("-1")), QStringLiteral("12-1"));
    // The ending is recognised whatever its letter case, yet the result carries the postfix as
    // configured: "12/П" with "/п" becomes "12/п", neither unchanged nor doubled.
    EXPECT_EQ(TArCardFrm::NextDogNum(QStringLiteral("12/П"), QStringLiteral("/п")), QStringLiteral("12/п"));
    // The word "нет" in place of a postfix means that none is added, so the number comes back as
    // it was.
    EXPECT_EQ(TArCardFrm::NextDogNum(QStringLiteral("12"), QStringLiteral("нет")), QStringLiteral("12"));
    // Zero consists of digits and so passes the digits rule, then fails the rule that the number
    // must be positive. That is why it gets a different message from "5a".
    EXPECT_EQ(TArCardFrm::YearsRefusal(QStringLiteral("0")), QStringLiteral("Количество лет должно быть положительным числом!"));
    EXPECT_EQ(
        TArCardFrm::YearsRefusal(QStringLiteral("5a")), QStringLiteral("Значение количества лет должно содержать только цифры!"));
    // The minus sign is not a digit, so "-3" gets the digits message and not the one about a
    // positive number. The two rules are applied in that order.
    EXPECT_EQ(
        TArCardFrm::YearsRefusal(QStringLiteral("-3")), QStringLiteral("Значение количества лет должно содержать только цифры!"));
    // An empty text is no error, so the years may be left blank. The check after it shows that
    // spaces around a number are ignored as well.
    EXPECT_EQ(TArCardFrm::YearsRefusal(QString()), QString());
    EXPECT_EQ(TArCardFrm::YearsRefusal(QStringLiteral(" 5 ")), QString());
}

// Adds nothing to the shared fixture except a suite name of its own. Where a test here changes
// demo rows, constants or global settings that others rely on, it puts them back at its end, and a
// new test should do the same.
class ArCardTest : public LeaseCardTest { };

// Follows one contract through its whole path: opened by the register's own action, edited and
// saved in a second card, then opened in a third that shows the change. The third is also used for
// a refused save, after which the database must still hold the values of the successful one.
TEST_F(ArCardTest, AContractOpensFromTheRegisterIsSavedAndOpensAgainWithTheChange)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // a double click on the row opens the card on it
    QString caption, number;
    // The callback has to be set before the card is asked for, because ShowCard does not return
    // until the modal card is closed. Caption and number are captured by reference and read after
    // that.
    WhenCardModal([&](TArCardFrm& ACard) {
        caption = ACard.windowTitle();
        number = ACard.DogNumDbEdit->Field() ? ACard.DogNumDbEdit->Field()->AsString() : QString();
    });
    page->ShowCard(1);
    EXPECT_EQ(caption, QStringLiteral("Карточка договора"));
    EXPECT_EQ(number, QStringLiteral("130/2023-014"));

    const QString text = QStringLiteral("Помещение под магазин; акт сверки 27.12");
    {
        // The card lives in its own block so that it is destroyed before the checks that follow.
        // One of them expects the list of open cards to be empty again, which holds once the card
        // is gone.
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        // the open lease card the checks and the accrual moves reach
        EXPECT_EQ(client::services::OpenCards().ArCard, &card.AsLeaseCard());
        EXPECT_EQ(client::services::OpenCards().ArCard->CDS(), dynamic_cast<db::TClientDataSet*>(card.CDS));
        card.show();
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Изменение атрибутов договора"));
        EXPECT_FALSE(card.PrimDBEdit->ReadOnly());
        EXPECT_TRUE(card.Save(true, true)) << "nothing changed: nothing to do";
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(text);
        // Pressing the save button both saves and closes, so a card still visible afterwards means
        // that the save was refused. The collected messages are printed in that case to show why.
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(QString::fromStdString(Sql("select Prim from Arenda where ID = 2")), text);
    // The shared record of open cards held a pointer to the card above. It must be empty once that
    // card is destroyed, or other windows would reach an object that no longer exists.
    EXPECT_EQ(client::services::OpenCards().ArCard, nullptr);

    // opened again it shows the change; a paid contract without its accrual scheme is refused
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Prim")).AsString(), text);
    EXPECT_TRUE(card.PrimDBEdit->ReadOnly());
    // The card was opened for viewing and goes into editing in place, without being opened again.
    // The mode is asserted because the edits that follow make sense in mode 2 alone.
    card.Press(card.EditBtn);
    ASSERT_EQ(card.Mode(), 2);
    card.CDS->Edit();
    // The scheme is what the save must refuse. The note is changed in the same edit so that the
    // later database check can prove that nothing of a refused save gets through, not even a valid
    // field.
    card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).Clear();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не должно сохраниться"));
    messages.Texts.clear();
    EXPECT_FALSE(card.Save(true, true));
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Схема начисления обязательно должна быть указана!")});
    // A refusal also turns the card to the page where the missing value belongs, so the user sees
    // what to fill in.
    EXPECT_EQ(card.PageControl->currentWidget(), card.MainPlatTab);
    // Both values are read in one row: the scheme is still 1 and the note is the one saved
    // earlier. The coalesce would turn a cleared scheme into 0, which would show as a difference
    // instead of making the whole text null.
    EXPECT_EQ(Sql("select coalesce(SpUNPThreme_ID, 0) || '|' || Prim from Arenda where ID = 2"), "1|" + text.toStdString());
    // The refused edit is still pending in the card. It is dropped so that the card goes away
    // without unsaved changes.
    card.CancelUpdatesCDS();
}

// The scheme is kept twice, in the contract's history row and on the contract itself. The test
// picks a scheme in the combo and follows it through both: history row 2 goes from scheme 1 to 3,
// the contract follows at once, and after the save both read 3 in the database.
TEST_F(ArCardTest, AChosenSchemeIsTheContractsSchemeRowAndStaysWhenTheCardOpensAgain)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The starting point the later checks depend on: a single history row with the key 2 and the
    // scheme 1. The same query afterwards returns "2:3", which proves that the row was changed in
    // place and not replaced or joined by another.
    ASSERT_EQ(Sql("select string_agg(ID || ':' || SpUNPThreme_ID, ',') from UNPThreme where Key_ID = 2"), "2:1");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        PickScheme(card, QStringLiteral("Ежегодно"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 3) << "the contract follows its row";
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
        card.close();
    }
    // the history keeps its one row, now with the choice, and the payments read it
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpUNPThreme_ID, ',') from UNPThreme where Key_ID = 2"), "2:3");
    // The second value comes from the server function that gives the scheme for a date, so the
    // check covers what the database computes from the history as well as the contract's own
    // column.
    EXPECT_EQ(Sql("select SpUNPThreme_ID || '|' || core.PenjaThreme(2, current_date) from Arenda where ID = 2"), "3|3");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 3);
        // The field alone could be right while the list shows nothing for it, so the visible text
        // of the inner combo is checked too.
        auto* combo = qobject_cast<QComboBox*>(card.UNPThremeDBLEdit->InnerWidget());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Ежегодно"));
        EXPECT_FALSE(card.IsChangeCard()) << "opening for editing writes nothing back";
        card.CancelUpdatesCDS();
    }
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpUNPThreme_ID, ',') from UNPThreme where Key_ID = 2"), "2:3");
}

// Three ways a card can meet a contract without history rows. Editing creates a row from the
// contract's own scheme, viewing leaves the list empty, and adding creates a row from the default
// scheme of the contract's kind.
TEST_F(ArCardTest, AContractBeingEditedWithoutSchemeRowsGetsOneAndANewOneTheKindsScheme)
{
    // a contract whose scheme sat on itself alone: editing gives it a row with that scheme
    Sql("delete from UNPThreme where Key_ID = 2; update Arenda set SpUNPThreme_ID = 3 where ID = 2; "
        "update SpArDogType set SpUNPThreme_ID = 2 where ID = 113; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("UNPThreme"));
        // The row is expected right after opening, before any save. It carries scheme 3, which the
        // setup put on the contract, and not 2, the scheme of its kind: the contract's own value
        // comes first.
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 3);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 2);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 3);
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
        card.close();
    }
    // The row that opening created has been stored, linked to the contract by both Key_ID and
    // Arenda_ID.
    EXPECT_EQ(Sql("select string_agg(Arenda_ID || ':' || SpUNPThreme_ID, ',') from UNPThreme where Key_ID = 2"), "2:3");
    // viewing adds nothing
    Sql("delete from UNPThreme where Key_ID = 2; select 1");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        // The history rows were deleted just before, so an empty list here means that opening in
        // mode 1 did not create one.
        EXPECT_EQ(card.DetailDataSet(QStringLiteral("UNPThreme"))->RecordCount(), 0);
        card.close();
    }
    // a new contract starts with its kind's scheme row
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 3));
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("UNPThreme"));
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->RecordCount(), 1);
        // The setup at the top of the test gave kind 113 this scheme. Contract 2 holds 3 by then,
        // so a row with 2 can come from the kind but not from the contract the list stands on.
        const int scheme = 2;
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), scheme);
        // A new contract has no stored key to compare with, so the link is checked against the
        // Main_ID the card itself has just given the contract.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Key_ID")).AsInteger(),
            card.CDS->FieldByName(QStringLiteral("Main_ID")).AsInteger());
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), scheme);
        card.CancelUpdatesCDS();
        card.close();
    }
}

// The contract's mark that its receipts need administering again (a re-accrual), as the payments page and
// the flags show it.
std::string ReaccrualMarks(const std::function<std::string(const std::string&)>& ASql, int AMainID)
{
    // The marks are counted instead of merely looked for, so that a second mark for the same
    // contract shows as "2". The count comes back as text because the query helper returns text.
    // The helper is passed in since this function stands outside the fixture.
    return ASql("select count(*) from Checks c join SpCheckName n on n.ID = c.SpCheckName_ID where c.Key_ID = "
        + std::to_string(AMainID) + " and n.WorkName = 'NeedUNachPlat'");
}

// Changing the kind takes two steps in the card. The editor's check accepts the new kind, and the
// consequences follow once the editor is left: the card moves to register 133, the scheme becomes
// that kind's own and, after the save, the contract is marked for a new accrual.
TEST_F(ArCardTest, AKindChangeMovesTheCurrentSchemeToTheNewKindsOwnAndMarksTheReceipts)
{
    Sql("update SpArDogType set SpUNPThreme_ID = 3 where ID = 133; select 1");
    const auto sql = [this](const std::string& AText) { return Sql(AText); };
    // A contract already marked would make the final check pass without proving anything, so the
    // absence of a mark is asserted first.
    ASSERT_EQ(ReaccrualMarks(sql, 2), "0");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        // The check is called the way the editor calls it, with the candidate value before it is
        // in the field. The field is written by hand afterwards, because calling the handler
        // directly skips the editor's own commit.
        Variant kind {int32_t(133)};
        QString error;
        bool valid = true;
        ASSERT_TRUE(card.ArDogTypeDBLEdit->OnValidate);
        card.ArDogTypeDBLEdit->OnValidate(card.ArDogTypeDBLEdit, kind, error, valid);
        ASSERT_TRUE(valid) << error.toStdString();
        card.CDS->FieldByName(QStringLiteral("SpArDogType_ID")).SetAsInteger(133);
        // the rest follows once the kind editor is left
        const QList<QWidget*> inner = card.ArDogTypeDBLEdit->findChildren<QWidget*>();
        ASSERT_FALSE(inner.isEmpty());
        // The event goes to the inner widget, since that is what holds the focus in a compound
        // editor. Without it the register and the scheme would still be those of the old kind when
        // they are checked.
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(inner.front(), &left);
        EXPECT_EQ(card.Reestr(), 133);
        db::TDataSet* schemes = card.DetailDataSet(QStringLiteral("UNPThreme"));
        ASSERT_NE(schemes, nullptr);
        ASSERT_EQ(schemes->RecordCount(), 1) << "the current row changes, no row is added";
        EXPECT_EQ(schemes->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 3);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 3);
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
        card.close();
    }
    EXPECT_EQ(Sql("select SpArDogType_ID || '|' || SpUNPThreme_ID from Arenda where ID = 2"), "133|3");
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpUNPThreme_ID, ',') from UNPThreme where Key_ID = 2"), "2:3");
    EXPECT_EQ(ReaccrualMarks(sql, 2), "1") << "an actual contract's accruals are to be redone";
}

// Three rounds on the same contract. Choosing the scheme it already has leaves no mark, two
// changes in one editing leave one mark, and a change leaves none where the mark is kept for
// another register.
TEST_F(ArCardTest, AChosenSchemeMarksAnActualContractsReceiptsOnceAndNoneWhereTheMarkIsNotKept)
{
    const auto sql = [this](const std::string& AText) { return Sql(AText); };
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Every call opens a new card, picks the named schemes in turn and saves once. Several names
    // in one call are therefore several changes within one editing, while several calls are
    // separate savings.
    const auto choose = [&](std::initializer_list<const char*> ANames) {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        for (const char* name : ANames)
            PickScheme(card, QString::fromUtf8(name));
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
        card.close();
    };
    // the same scheme again changes nothing; another one marks, and a second change keeps the one mark
    choose({"Ежемесячно"});
    // Contract 2 starts with scheme 1, "Ежемесячно". Choosing it again is no change, so nothing
    // has to be accrued anew.
    EXPECT_EQ(ReaccrualMarks(sql, 2), "0");
    choose({"Ежегодно", "Ежеквартально"});
    EXPECT_EQ(ReaccrualMarks(sql, 2), "1");
    // The last of the two choices is the one that is kept: "Ежегодно" is 3 and "Ежеквартально" is
    // 2, so the contract ends with 2.
    EXPECT_EQ(Sql("select SpUNPThreme_ID from Arenda where ID = 2"), "2");
    // a mark kept only for the land registers: a property contract is not marked
    Sql("delete from Checks where Key_ID = 2; insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) "
        "values (15180, 'SpCheckName', 1, 157); select 1");
    // The old mark has been deleted and the kind of mark tied to type 157, so a property contract
    // falls outside it. The scheme must still change to 3, which separates "no mark is kept here"
    // from "the change was not saved".
    choose({"Ежегодно"});
    EXPECT_EQ(Sql("select SpUNPThreme_ID from Arenda where ID = 2"), "3");
    EXPECT_EQ(ReaccrualMarks(sql, 2), "0");
}

// A table of date editors run through the same steps: reset the contract, call the editor's check,
// write the value, save, count the marks. Three of the dates change what is accrued and must leave
// one mark; the start date and the contract date must leave none.
TEST_F(ArCardTest, TheDateAndStateRulesThatChangeWhatIsAccruedMarkTheReceiptsAndTheOthersDoNot)
{
    const auto sql = [this](const std::string& AText) { return Sql(AText); };
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // every question takes its first answer, "Да"
    const auto date = [](int AYear, int AMonth, int ADay) { return Variant(TDateTime::FromQDate(QDate(AYear, AMonth, ADay))); };
    using Editor = ui::TOrmelDataEditor* (*)(TArCardFrm&);
    // The editor is given as a function of the card, because the table is built before any card
    // exists and each case opens its own. Marks is text so that it can be compared directly with
    // what the counting helper returns.
    const struct {
        const char* Rule;
        Editor Edit;
        const char* FieldName;
        Variant Value;
        const char* Marks;
    } cases[] = {
        {"signing date", [](TArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.DeliveryDatDBEdit; }, "DeliveryDat",
            date(2023, 6, 16), "1"},
        {"registration date", [](TArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.UstRegDatDBEdit; }, "UstRegDat",
            date(2023, 7, 3), "1"},
        {"termination date", [](TArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.EndDatDBEdit; }, "EndDat",
            date(2025, 12, 31), "1"},
        {"start date", [](TArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.BegDatDBEdit; }, "BegDat", date(2023, 7, 2),
            "0"},
        {"contract date", [](TArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.DogDatDBEdit; }, "DogDat",
            date(2023, 6, 14), "0"},
    };
    // Marks, state and dates are reset before each case. Otherwise the mark left by the signing
    // date would still be there when the start date is expected to leave none, and an earlier
    // termination date would affect the cases after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rule);
        Sql("delete from Checks where Key_ID = 2; update Arenda set SpState_ID = 2, EndDat = null, FactEndDat = null, "
            "UstRegDat = null where ID = 2; select 1");
        {
            TArCardFrm card;
            ASSERT_TRUE(Open(card, page, 2));
            card.show();
            ui::TOrmelDataEditor* editor = c.Edit(card);
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(editor->OnValidate);
            // an editor validates while the row is being edited
            if (card.CDS->State() == db::dsBrowse)
                card.CDS->Edit();
            // The check receives the value by reference and may change it, so the field is later
            // given this variable and not the one from the table.
            Variant value = c.Value;
            QString error;
            bool valid = true;
            editor->OnValidate(editor, value, error, valid);
            ASSERT_TRUE(valid) << error.toStdString();
            // The row's state is tested a second time so that the write works whichever state the
            // check left the row in.
            if (card.CDS->State() == db::dsBrowse)
                card.CDS->Edit();
            card.CDS->FieldByName(QString::fromLatin1(c.FieldName)).SetValue(value);
            EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
            card.close();
        }
        EXPECT_EQ(ReaccrualMarks(sql, 2), c.Marks);
    }
}

// The number is taken from the counter when the card opens, not when it is saved. The counter goes
// from 41 to 42 in the database at once, the template "[Н]/[Год]" turns that into 42, a slash and
// the current year, and dropping the card puts 41 back.
TEST_F(ArCardTest, ANewContractTakesTheKindsCounterNumberAndGivesItBackWhenDropped)
{
    Sql("update SpArDogType set IsAutoNumber = 1, NTemplate = '[Н]/[Год]', Val = 41 where ID = 113; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 3));
        card.show();
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление договора"));
        EXPECT_EQ(
            card.CDS->FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("42/%1").arg(QDate::currentDate().year()));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("DogDat")).AsDateTime().DateOf(), TDateTime::Today());
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpArDogType_ID")).AsInteger(), 113);
        // The bare counter value is remembered apart from the formatted text. The typed-number
        // rule compares with it.
        EXPECT_EQ(card.GeneratedDogNum, 42);
        // The counter is read while the card is still open and unsaved, which proves that the
        // number is already taken at this point.
        EXPECT_EQ(Sql("select Val from SpArDogType where ID = 113"), "42");
        card.CancelUpdatesCDS();
    } // closed without saving: the number goes back to the counter
    EXPECT_EQ(Sql("select Val from SpArDogType where ID = 113"), "41");
}

// A number typed above the one the counter gave may raise the counter (a smaller or non-numeric one
// is not offered); the "X" clears a number that no category holds.
TEST_F(ArCardTest, ANumberTypedAboveTheCountersRaisesItAndTheCrossClearsAPlainNumber)
{
    Sql("update SpArDogType set IsAutoNumber = 1, NTemplate = '[Н]/[Год]', Val = 41 where ID = 113; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // "Да" to every question
    const QString question = QStringLiteral("Изменить максимальный номер договора на текущий?");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 3));
        card.show();
        ASSERT_EQ(card.GeneratedDogNum, 42);
        auto* line = qobject_cast<QLineEdit*>(card.DogNumDbEdit->InnerWidget());
        ASSERT_NE(line, nullptr);
        // Read the rows in order, as each one starts from the counter the last one left. "42a" is
        // no number and 40 is below the given 42, so neither asks. 57 asks and raises the counter.
        // 45 asks too, because it is above the 42 this card was given, but the counter stays at
        // 57: it is raised and not lowered.
        const struct {
            const char* Typed;
            int Asked;
            const char* Val;
        } cases[] = {{"42a", 0, "42"}, {"40", 0, "42"}, {"57", 1, "57"}, {"45", 1, "57"}};
        for (const auto& c : cases) {
            messages.Texts.clear();
            // Selecting everything first makes the insertion replace the old number instead of
            // adding to it. FinishEditing then does what leaving the editor would do, and the
            // question is asked there.
            line->selectAll();
            line->insert(QString::fromLatin1(c.Typed));
            card.DogNumDbEdit->FinishEditing();
            EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("DogNum")).AsString(), QString::fromLatin1(c.Typed))
                << "never refused";
            EXPECT_EQ(messages.Texts.count(question), c.Asked) << c.Typed;
            EXPECT_EQ(Sql("select Val from SpArDogType where ID = 113"), c.Val) << c.Typed;
        }
        EXPECT_FALSE(card.HasCategoryNumber());
        // The contract has no category number, as just checked, so the button empties the field at
        // once. A category number would instead be struck out and released with the save.
        card.DelDogNumBtnClick();
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("DogNum")).IsNull());
        EXPECT_FALSE(card.DogNumDbEdit->font().strikeOut()) << "only a category number waits for the save";
        card.CancelUpdatesCDS();
    } // the counter moved on: the dropped card gives nothing back
    EXPECT_EQ(Sql("select Val from SpArDogType where ID = 113"), "57");
    // The counter is put back by hand to the value the test started from, since accepting the
    // question raised it for good.
    Sql("update SpArDogType set Val = 41 where ID = 113; select 1");
}

namespace {

// Every right but the view of one table.
class TRightsWithoutViewOf : public client::forms::ICardRights {
public:
    // The table name is compared exactly, letter case included, so it must be written as the card
    // passes it.
    explicit TRightsWithoutViewOf(QString ATable)
        : FTable(std::move(ATable))
    {
    }
    bool TableRight(client::forms::TCardForm&, const QString& ATable, int AMode) override
    {
        // The refusal needs both the viewing mode and the named table. For "ArCreditSum" mode 1
        // gives false and mode 2 gives true, and for any other table mode 1 gives true. A page
        // that disappears under these rights therefore depends on viewing that one table.
        return AMode != 1 || ATable != FTable;
    }
    bool StateRight(client::forms::TCardForm&) override { return true; }
    bool OperRight(client::forms::TCardForm&, int) override { return true; }

private:
    QString FTable;
};

// The page in its own set of tabs is shown.
bool Shown(QWidget* APage)
{
    // A QTabWidget keeps its pages in an inner stack, so the tab widget is the page's grandparent.
    // Going up from the page finds the right set of tabs even for a page nested inside another. A
    // missing page, or one that was taken out of its tabs, counts as not shown.
    QWidget* stack = APage ? APage->parentWidget() : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(APage) >= 0 && tabs->isTabVisible(tabs->indexOf(APage));
}

} // namespace

// The credits of a property lease (register 113) are a page only for whom may see the credits' table.
TEST_F(ArCardTest, TheCreditsPageNeedsTheRightToSeeTheCredits)
{
    // The same contract is opened twice, first with the ordinary rights and then with the credits
    // table refused. The first turn proves that the page would be there at all, so its absence in
    // the second can be put down to the right.
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    for (const bool mayView : {true, false}) {
        SCOPED_TRACE(mayView ? "with the right" : "without it");
        if (!mayView)
            client::forms::SetCardRights(std::make_unique<TRightsWithoutViewOf>(QStringLiteral("ArCreditSum")));
        TArCardFrm card;
        // The result is stored and asserted further down, after the substitute rights have been
        // removed. An assertion here would leave the test at once on failure and let the refusing
        // rights stay in force for whatever runs next.
        const bool opened = Open(card, page, 1);
        card.show();
        // Passing null takes the substitute away. It is done after the card has been shown, so
        // that both opening and showing are decided under the rights being tested.
        client::forms::SetCardRights(nullptr);
        ASSERT_TRUE(opened);
        EXPECT_EQ(Shown(card.ArCreditSumTab), mayView);
        EXPECT_TRUE(Shown(card.DocTab)) << "the other pages stay";
    }
}

// Leaving state 21 asks whether to clear the registration, then the signing date; "Отмена" on the first
// refuses the new state there, and the second question is not asked.
TEST_F(ArCardTest, LeavingStateTwentyOneStopsAtTheFirstRefusal)
{
    // The registration and the signing date are both filled, so both questions would have a reason
    // to be asked.
    Sql("update Arenda set SpState_ID = 21, UstRegNum = 'Р-1', UstRegDat = date '2024-01-10', DeliveryDat = date "
        "'2024-01-05' where ID = 2; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The answer depends on the text: the question about the registration gets the third button,
    // any other the first. If the second question were asked after all, it would be answered
    // quietly and show up in the collected texts, where the filter below finds it.
    messages.Button = [](const QString& AText) {
        return AText.startsWith(QStringLiteral("Очистить информацию о регистрации")) ? 2 : 0; // "Отмена"
    };
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 21);
    // the state editor's own check of a value chosen in it
    ASSERT_TRUE(bool(card.StateDBLEdit->OnValidate));
    // State 2 is offered to the editor's check without being written to the field. That is what
    // lets the later checks show that the refusal left the row alone.
    Variant chosen(int32_t(2));
    QString error;
    bool valid = true;
    card.StateDBLEdit->OnValidate(card.StateDBLEdit, chosen, error, valid);
    EXPECT_FALSE(valid);
    // The list is compared as a whole, so it must hold the registration question and nothing else
    // that begins with clearing.
    EXPECT_EQ(messages.Texts.filter(QStringLiteral("Очистить")),
        QStringList {QStringLiteral("Очистить информацию о регистрации в РосРеестре?")});
    // Neither the state nor the data it guards has moved: 21, the registration number and the
    // signing date are all as the setup left them.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 21);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("UstRegNum")).AsString(), QStringLiteral("Р-1"));
    EXPECT_FALSE(card.CDS->FieldByName(QStringLiteral("DeliveryDat")).IsNull());
    card.CancelUpdatesCDS();
}

// The add button's menu: an agreement to the shown contract, or a new contract; the subordinate
// contract is not offered.
TEST_F(ArCardTest, TheAddMenuOpensAnAgreementToTheShownContract)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 4);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    ASSERT_NE(card.ArendaPopupMenu, nullptr);
    const QList<QAction*> items = card.ArendaPopupMenu->actions();
    // The hidden third item is still part of the menu, so the count is three and the items are
    // taken by position. A new item put before them would shift the indexes used below.
    ASSERT_EQ(items.size(), 3);
    EXPECT_FALSE(items[2]->isVisible());
    // The menu prepares its default item just before it opens. The signal is sent by hand because
    // the test does not open the menu on the screen.
    Q_EMIT card.ArendaPopupMenu->aboutToShow();
    EXPECT_EQ(card.ArendaPopupMenu->defaultAction(), items[0]) << "a main contract: a new one by default";
    EXPECT_TRUE(items[1]->isEnabled());
    items[1]->trigger();
    EXPECT_EQ(card.Mode(), 3);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("IsDopSogl")).AsInteger(), 1);
    // The agreement hangs on contract 4 through Parent_ID and shares its Main_ID. The two are
    // equal here because contract 4 is itself a main contract.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Parent_ID")).AsInteger(), 4);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Main_ID")).AsInteger(), 4);
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление дополнительного соглашения"));
    card.CancelUpdatesCDS();
}

// A kind numbered by its category: a signed contract saved without a number is offered one; it goes to the
// server a reference contract first, then takes the category's next number and its state back.
TEST_F(ArCardTest, ASignedContractSavedWithoutANumberTakesItsCategorysNextNumberWhenTheUserAgrees)
{
    // The contract is in state 2 but has lost its number, which is the situation in which the save
    // offers to make one.
    Sql("update Arenda set DogNum = null where ID = 4; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 4);
    ASSERT_NE(page, nullptr);
    // This is a setting of the whole program and not of one card, so it is switched off again as
    // soon as the card is gone. Other tests would otherwise meet a question they do not expect.
    client::services::CheckSettings().AutoCreateDogNum = true;
    MessageLog messages; // "Да" to the question
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.CDS->Edit();
        // Any change will do here. A save with nothing changed has nothing to do and would not
        // reach the question about the number.
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Краткосрочная аренда; номер по категории"));
        EXPECT_TRUE(card.Save(true, false)) << (messages.Texts + Errors).join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(messages.Texts.count(QStringLiteral("Произвести автоматическое формирование номера?")), 1)
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        // On the way the contract is stored in another state, so the check makes sure that the
        // card shows the original state again.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
        EXPECT_FALSE(client::IsDataSetModified(card.CDS)) << "the number is saved with the contract";
    }
    client::services::CheckSettings().AutoCreateDogNum = false;
    // The number is checked by how it is built instead of by a fixed value, because the counter
    // decides which one comes next. A simple number of 7 would have to give "007-А/2024". The
    // other two parts confirm the state and the link to the category's counter.
    EXPECT_EQ(Sql("select (DogNum = lpad(SimpleNumber::text, 3, '0') || '-А/2024')::text || '|' || SpState_ID || '|' "
                  "|| (SpDogTypeCategoryNC_ID is not null)::text from Arenda where ID = 4"),
        "true|2|true");
    EXPECT_EQ(Sql("select count(*) from DogTypeCategoryNumHole h join Arenda a on a.SimpleNumber = h.SimpleNumber "
                  "and a.SpDogTypeCategoryNC_ID = h.SpDogTypeCategoryNumCounter_ID where a.ID = 4"),
        "0")
        << "the number is no longer free";
    // The number is reserved by a lock while the contract is being saved. None may be left
    // afterwards, or that number would stay blocked.
    EXPECT_EQ(Sql("select count(*) from ObjectLock where Object like 'DogTypeCategorySimpleNumber-%'"), "0");
    Sql("update Arenda set DogNum = '130/2024-002', SimpleNumber = null, SpDogTypeCategoryNC_ID = null where ID = 4; "
        "select 1");
}

TEST_F(ArCardTest, TheNextContractOfAChainCarriesThePostfixAndItsPredecessor)
{
    // The postfix comes from a constant of the database, which is added for this test. The card is
    // then opened for adding, with the last argument asking for the next contract of the chain.
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values "
        "(9901, 3, 'NextDogNumPostfix', 'NextDogNumPostfix', '-1', 'Y'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 4);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 3, true));
    card.show();
    EXPECT_EQ(card.Mode(), 3) << "the copy is a new row once opened";
    // The predecessor's number "130/2024-002" with the postfix "-1" added.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("130/2024-002-1"));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PredArenda_ID")).AsInteger(), 4);
    EXPECT_NE(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("UstRegNum")).IsNull()) << "a next contract is registered anew";
    // Unlike the registration, this value comes along with the copy, so the next contract does not
    // start empty.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpKBK_ID")).AsInteger(), 1);
    card.CancelUpdatesCDS();
}

TEST_F(ArCardTest, AClosedContractOpensForViewingAndTheYearsRuleRefusesBadValues)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 5);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        // The card was asked to open in mode 2 and came up in mode 1: the closing mark decides
        // over the caller's request.
        EXPECT_EQ(card.Mode(), 1);
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Карточка договора"));
        EXPECT_FALSE(card.EditBtn->isEnabled());
        // The card itself has not been shown, so isVisible would be false whatever the label's
        // state. isVisibleTo asks whether the label would appear if the card did.
        EXPECT_TRUE(card.IsClosedLabel->isVisibleTo(&card));
    }
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.CDS->Edit();
    auto* line = qobject_cast<QLineEdit*>(card.YearsDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    // Each bad text replaces the whole content and is then committed. The refusal comes as an
    // exception from FinishEditing, and the field must still hold the 3 it was opened with, so a
    // bad value does not reach the row.
    for (const char* bad : {"0", "5a"}) {
        line->selectAll();
        line->insert(QString::fromLatin1(bad));
        EXPECT_THROW(card.YearsDBEdit->FinishEditing(), EOrmelError) << bad;
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Years")).AsInteger(), 3) << bad;
    }
    // five years from the start move the planned end with them
    line->selectAll();
    line->insert(QStringLiteral("5"));
    card.YearsDBEdit->FinishEditing();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Years")).AsInteger(), 5);
    // The contract starts on 1 July 2023. Five years on is 1 July 2028, and the period ends the
    // day before, 30 June 2028.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PlanEndDat")).AsDateTime().ToQDate(), QDate(2028, 6, 30));
    card.CancelUpdatesCDS();
}

// The function gets the types of the parties already present and proposes the next one, or 0 when
// there is nothing left to propose. It is static and takes the two pledge types as arguments, so
// no card or reference book is needed.
TEST(ArCardRules, TheTypeANewPartyIsOfferedFollowsTheContractsRegister)
{
    using client::leases::T_ArSubjFrm;
    using R = T_ArSubjFrm::TSubjRule;
    // Values made up for the test and passed to the function, so the expected results can be
    // written in terms of them.
    constexpr int credit = 30, curator = 31;
    const struct {
        std::vector<int> Types;
        bool Agreement;
        R Rule;
        int Proposed;
    } cases[] = {
        {{}, false, R::Plain, 1},
        {{1}, false, R::Plain, 2},
        {{2}, false, R::Plain, 2},
        {{}, true, R::Plain, 2}, // every party of an agreement is a sub-lessee, the first as well
        {{1, 2}, true, R::Plain, 2},
        {{}, false, R::Pledge, 1},
        {{1}, false, R::Pledge, credit},
        {{1, credit}, false, R::Pledge, curator},
        {{1, credit, curator}, false, R::Pledge, 0}, // the pledge's parties are complete
        {{credit}, false, R::Pledge, 1},
        {{1}, false, R::TaxPotential, 1},
        {{}, false, R::Exchange, 1},
        {{1}, false, R::Exchange, 11},
    };
    // For a pledge the first missing type is proposed, not simply the one after the last: with 1
    // present it is 30, with 1 and 30 it is 31, but with 30 alone it goes back to 1. An exchange
    // moves from 1 to 11, while a tax-potential record proposes 1 again.
    for (const auto& c : cases)
        EXPECT_EQ(T_ArSubjFrm::ProposedSubjType(c.Types, c.Agreement, c.Rule, credit, curator), c.Proposed)
            << int(c.Rule) << " with " << c.Types.size() << " parties";
}

TEST(ArCardRules, ASubLeaseAreaIsAShareOfTheContractsAreaAndTooMuchAboveTheLimit)
{
    using client::leases::T_ArSubjFrm;
    // 25 of 200 is 12.5 percent. The two checks after it give no area and an area of zero, and
    // expect 0 in both, so the function must not divide by the area before testing it.
    EXPECT_DOUBLE_EQ(T_ArSubjFrm::SPercent(25, Variant(200.0)), 12.5);
    EXPECT_DOUBLE_EQ(T_ArSubjFrm::SPercent(25, Variant()), 0) << "a contract without an area";
    EXPECT_DOUBLE_EQ(T_ArSubjFrm::SPercent(25, Variant(0.0)), 0);
    // The comparison allows for rounding: against a limit of 10, a share of 10.000005 is still
    // within it and 10.00002 is over. A limit of 0 switches the rule off, so even 95 passes.
    const struct {
        double Percent, Limit;
        bool Over;
    } cases[] = {{10, 10, false}, {10.000005, 10, false}, {10.00002, 10, true}, {95, 0, false} /* no limit */};
    for (const auto& c : cases)
        EXPECT_EQ(T_ArSubjFrm::SPercentOverLimit(c.Percent, c.Limit), c.Over) << c.Percent << " of " << c.Limit;
}

// The demo's constants hide the insurance, technical, delivery and actual end dates and the curator: each goes
// with its caption, and a shown editor keeps its own.
TEST_F(ArCardTest, AnEditorTheConstantsHideTakesItsCaptionAlong)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    // Counts the hidden editors. The loop compares a caption with its editor, which would also
    // hold if nothing were hidden, so the total of five proves that the hiding took place.
    // KodDBEdit is the sixth editor, left in sight for contrast.
    int hidden = 0;
    for (QWidget* e : std::initializer_list<QWidget*> {card.StrahDatDBEdit, card.TehDatDBEdit, card.DeliveryDatDBEdit,
             card.FactEndDatDBEdit, card.KuratorDBLEdit, card.KodDBEdit}) {
        ASSERT_NE(e, nullptr);
        // The caption is a separate label, looked up through the record of what the card built.
        // Hiding an editor does not hide it by itself, which is why the two are compared one pair
        // at a time.
        QLabel* caption = card.Built().CaptionOf(e);
        ASSERT_NE(caption, nullptr) << e->objectName().toStdString();
        EXPECT_EQ(caption->isHidden(), e->isHidden()) << e->objectName().toStdString();
        hidden += e->isHidden() ? 1 : 0;
    }
    EXPECT_EQ(hidden, 5);
    EXPECT_TRUE(card.Built().CaptionOf(card.KodDBEdit)->isVisible());
}

TEST_F(ArCardTest, PagesAreBuiltWhenFirstShownAndFollowTheCardsMode)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    // The panel of each page carries a "Tag" property that is 0 until the page is built and 1
    // afterwards. Reading it lets the test ask whether a page exists without causing it to be
    // built.
    auto tag = [](QWidget* APanel) { return APanel->property("Tag").toInt(); };
    EXPECT_EQ(tag(card.ArObjGDFormDisplay), 0) << "only the page in sight is built";
    EXPECT_EQ(tag(card.ArSubjGDFormDisplay), 0);
    card.ShowPage(QStringLiteral("ArObjTab"));
    ASSERT_EQ(tag(card.ArObjGDFormDisplay), 1);
    EXPECT_EQ(tag(card.ArSubjGDFormDisplay), 0);
    // The form inside a page is reached by its alias. It is asked for after the page was shown,
    // since before that the page was unbuilt.
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->Mode(), 1);
    ASSERT_TRUE(objects->CDS_->Active());
    // The count is taken from the form's rows and then from the tab's caption, so the two have to
    // agree.
    EXPECT_EQ(objects->CDS_->RecordCount(), 2) << "the main contract's objects, its agreement's one too";
    EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.ArObjTab)), QStringLiteral("Объекты (2)"));
    EXPECT_FALSE(objects->AddBtn->isEnabled());
    // the page's form is its embedded panel's own and works in the card's register
    auto* host = dynamic_cast<ui::TOrmelEmbeddedFormPanel*>(card.ArObjGDFormDisplay);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Form(), objects);
    EXPECT_EQ(objects->OrmelProperties().Reestr(), card.OrmelProperties().Reestr());
    // the current object's address in the read-only panel under the object's editors
    auto* address = objects->_AdrTextFrm ? dynamic_cast<client::details::T_AdrTextFrm*>(objects->_AdrTextFrm->Widget()) : nullptr;
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->CDS, objects->CDS_);
    auto* addressHost = dynamic_cast<ui::TOrmelEmbeddedFormPanel*>(objects->AdrGDFormDisplay);
    ASSERT_NE(addressHost, nullptr);
    EXPECT_EQ(addressHost->Form(), address);
    // the street by its name, after the prefix the row carries
    const std::string street
        = Sql("select coalesce(min(st.Name), '') from Adr a join SpStreet st on st.ID = a.SpStreet_ID where a.SpAdrType_ID = 0"
              " and a.Key_ID = "
            + std::to_string(objects->CDS_->FieldByName(QStringLiteral("Obj_ID")).AsInteger()));
    // Guards the comparison below: with no street in the database, an address panel that shows
    // nothing could pass for a correct one.
    ASSERT_FALSE(street.empty());
    EXPECT_EQ(address->StreetEdit->EditValue().AsString(),
        objects->CDS_->FieldByName(QStringLiteral("StreetPrefix")).AsString().trimmed() + QLatin1Char(' ')
            + QString::fromStdString(street));

    // One page is built and one is not when the card changes its mode. The built one has to be
    // told, while the other takes the mode when it is first shown, as the subjects page does
    // further down.
    card.Press(card.EditBtn);
    ASSERT_EQ(card.Mode(), 2);
    EXPECT_EQ(objects->Mode(), 2) << "a built page follows the card into editing";
    EXPECT_TRUE(objects->AddBtn->isEnabled());
    EXPECT_EQ(tag(card.ArSubjGDFormDisplay), 0) << "an unbuilt page stays unbuilt";
    card.ShowPage(QStringLiteral("ArSubjTab"));
    auto* subjects = dynamic_cast<client::leases::T_ArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    // This page was first built after the card had gone into editing, and it must come up in mode
    // 2, not in the mode the card was opened with.
    EXPECT_EQ(subjects->Mode(), 2);
    EXPECT_GE(subjects->CDS_->RecordCount(), 1);
    // the party's type by its name, not its code
    subjects->CDS_->First();
    QAbstractItemModel* m = subjects->Grid->model();
    int typeColumn = -1;
    // The column is found by its heading, so the test does not depend on the order of the grid's
    // columns. Its text is then compared with the name the database gives for the type of the same
    // row.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Тип субъекта"))
            typeColumn = c;
    ASSERT_GE(typeColumn, 0);
    const QString type = m->index(0, typeColumn).data().toString();
    EXPECT_EQ(type.toStdString(),
        Sql("select t.Name from ArSubj s join SpSubjType t on t.ID = s.SpSubjType_ID where s.ID = "
            + std::to_string(subjects->CDS_->FieldByName(QStringLiteral("ID")).AsInteger())));
    card.CancelUpdatesCDS();
}

// Closing a changed card with a subjects grid shown and a share typed but not yet written: the change is asked about;
// "Нет" keeps the card and the typed text, "Да" drops the change; a card destroyed while shown and typed in
// goes quietly.
TEST_F(ArCardTest, ACardClosedWhileASharesBeingTypedAsksAboutTheChangeAndGoesQuietly)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    QStringList asked;
    // Index of the button that the timer presses. It is captured by reference and changed between
    // the closings, so one timer can answer "Нет" and later "Да".
    int button = 1; // 0-based
    QTimer answer;
    answer.setInterval(20);
    // The question is a modal dialog, and close does not return until it is answered, so the
    // answer has to come from within the dialog's own event loop. The timer looks every 20
    // milliseconds for such a dialog, notes its text and presses the chosen button.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(QApplication::activeModalWidget())) {
            asked << d->TextLabel->text();
            // The index is held within the buttons the dialog really has, so a dialog with a
            // single button is closed too and does not keep the test waiting.
            d->Buttons[std::min<qsizetype>(button, d->Buttons.size() - 1)]->click();
        }
    });
    answer.start();
    // Brings a card to the state the test needs: shown, on the subjects page, with "7" typed into
    // the share editor but not committed. The second part of the result is null when the page or
    // its editor cannot be reached, and the callers assert on that.
    auto typeShare = [](TArCardFrm& ACard) -> std::pair<client::leases::T_ArSubjFrm*, QLineEdit*> {
        ACard.show();
        ACard.activateWindow();
        ACard.ShowPage(QStringLiteral("ArSubjTab"));
        // Showing the page and activating the window take effect through events. They are
        // processed here, since the visibility of the grid is tested next.
        QApplication::processEvents();
        auto* subjects = dynamic_cast<client::leases::T_ArSubjFrm*>(ACard.SubForm(QStringLiteral("ArSubj")));
        if (!subjects || !subjects->Grid || !subjects->Grid->isVisible() || !subjects->DoljaUpDBEdit)
            return {subjects, nullptr};
        auto* line = qobject_cast<QLineEdit*>(subjects->DoljaUpDBEdit->InnerWidget());
        if (!line)
            return {subjects, nullptr};
        line->setFocus();
        line->selectAll();
        line->insert(QStringLiteral("7"));
        // The signal tells the editor that a user has typed. FinishEditing is deliberately not
        // called, as the text has to stay in the editor without reaching the field.
        emit line->textEdited(line->text());
        return {subjects, line};
    };
    const QString question = QStringLiteral("Отменить сделанные изменения?");
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        auto [subjects, line] = typeShare(card);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(subjects->DoljaUpDBEdit->Field(), nullptr);
        const double share = subjects->DoljaUpDBEdit->Field()->AsFloat();
        // If the share were already 7, the checks that it was restored could not fail, so the test
        // requires another starting value.
        ASSERT_NE(share, 7.0);
        // the card changed besides, so the close asks whether or not the share's editor has the focus
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("закрытие"));
        button = 1; // "Нет"
        card.close();
        // Exactly one dialog, which also means that the half-typed share did not raise a question
        // or an error of its own.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].endsWith(question)) << asked[0].toStdString();
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(line->text(), QStringLiteral("7"));
        button = 0; // "Да"
        card.close();
        ASSERT_EQ(asked.size(), 2);
        EXPECT_FALSE(card.isVisible());
        // Dropping the change puts the share back to what was read at the start, so the typed 7
        // did not slip into the row when the editor lost its focus during the closing.
        EXPECT_EQ(subjects->DoljaUpDBEdit->Field()->AsFloat(), share);
        // shown again, its grids place their columns as before
        card.show();
        QApplication::processEvents();
        EXPECT_TRUE(subjects->Grid->isVisible());
        // The closing quiets the grid for a while. Once the card is shown again its header must
        // send signals and the card must repaint, or the columns would no longer follow.
        EXPECT_FALSE(subjects->Grid->header()->signalsBlocked());
        EXPECT_TRUE(card.updatesEnabled());
        card.CancelUpdatesCDS();
    }
    {
        // Held by pointer so that the card can be destroyed at a chosen moment, while it is shown
        // and being typed in, instead of at the end of the block.
        auto card = std::make_unique<TArCardFrm>();
        ASSERT_TRUE(Open(*card, page, 2));
        ASSERT_NE(typeShare(*card).second, nullptr);
        asked.clear();
        card.reset(); // destroyed shown, the share still in its editor
        // Destruction is not closing: no question may come up, since nobody could act on the
        // answer. The database is checked afterwards to show that the share was not written
        // either.
        EXPECT_TRUE(asked.isEmpty());
    }
    EXPECT_EQ(Sql("select count(*) from ArSubj where Arenda_ID = 1 and Dolja_Up = 7"), "0");
}

TEST_F(ArCardTest, TheFirstObjectOfANewContractIsItsMainObjectAndStaysMain)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 3));
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->CDS_->RecordCount(), 0);
    // The order matters: 121 is added first and so becomes the main object, and 122 must not take
    // the mark from it.
    ASSERT_TRUE(objects->AddObject(121));
    ASSERT_TRUE(objects->AddObject(122));
    db::TDataSet* rows = objects->CDS_;
    ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(121))));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("Y"));
    EXPECT_EQ(
        rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), card.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    // The contract row mirrors the list of objects, with their number and the main object's key.
    // Other parts of the card read them there, so they must follow each addition.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ObjCount")).AsInteger(), 2);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 121);
    // the data module's rules find the objects by the card's name for them, and the page's caption follows
    EXPECT_EQ(card.DataSet(QStringLiteral("ArObjCDS_")), rows);
    EXPECT_EQ(card.DataSet(QStringLiteral("ArObjFromCDS_")), card.DetailDataSet(QStringLiteral("ArObjFrom")));
    EXPECT_EQ(card.DataSet(QStringLiteral("CDS")), card.CDS);
    EXPECT_EQ(card.GetObjCount(), 2);
    EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.ArObjTab)), QStringLiteral("Объекты (2)"));
    // taking the mark away keeps the main object; choosing another one moves the mark and the mirror
    rows->Edit();
    // The refusal is an EAbort, the exception that stops an action without an error message. The
    // mark can be moved to another object but not simply removed, so a contract with objects keeps
    // a main one.
    EXPECT_THROW(rows->FieldByName(QStringLiteral("IsOsn")).SetAsString(QStringLiteral("N")), EAbort);
    // The refused write leaves the row in editing. It is cancelled before the list moves on to
    // another row.
    rows->Cancel();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("Y"));
    ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(122))));
    // Works on the row the list stands on, which is why object 122 is located first. Afterwards
    // the contract's Obj_ID has moved to 122 and the mark on 121 is "N".
    objects->SetMainObject();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 122);
    ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(121))));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("N"));
    card.CancelUpdatesCDS();
}

// An object's formulas by period: the main object's formula of today becomes the contract's, a second
// formula over the same days is refused, and a seasonal one needs its months in order.
TEST_F(ArCardTest, AnObjectsFormulasKeepTheirPeriodsApartAndTheMainOnesOfTodayIsTheContracts)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 3));
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    ASSERT_TRUE(objects->FormulaGroupBox->isVisibleTo(objects));
    EXPECT_FALSE(objects->AddFormulaBtn->isEnabled()) << "no object, no formula";
    // Besides disabling the button, the method itself refuses without an object, because a formula
    // row would have nothing to belong to.
    EXPECT_FALSE(objects->AddFormula(true));
    ASSERT_TRUE(objects->AddObject(121));
    EXPECT_TRUE(objects->AddFormulaBtn->isEnabled());
    // Looks the field up anew at each call, so the same short name refers to whichever formula row
    // is current at that time.
    auto field = [&](const char* AName) -> db::TField& { return objects->_FCDS->FieldByName(QString::fromLatin1(AName)); };
    auto date = [](const QDate& ADay) { return TDateTime::FromQDate(ADay); };
    const QDate today = QDate::currentDate();

    ASSERT_TRUE(objects->AddFormula(true));
    // The formula starts ten days ago and has no end, so it covers today. As it belongs to the
    // main object, posting it must copy its kind and its key to the contract.
    field("Formula_ID").SetAsInteger(2);
    field("BegDat").SetAsDateTime(date(today.addDays(-10)));
    objects->_FCDS->Post();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArObjFormula_SpID")).AsInteger(), 2);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArObjFormula_ID")).AsInteger(), field("ID").AsInteger());

    // one shared day is an overlap; the day before is apart
    ASSERT_TRUE(objects->AddFormula(true));
    field("Formula_ID").SetAsInteger(1);
    field("BegDat").SetAsDateTime(date(today.addYears(-1)));
    field("EndDat").SetAsDateTime(date(today.addDays(-10)));
    // The older period ends on the very day the current one begins, ten days ago. Both ends belong
    // to their periods, so that single day counts as an overlap.
    EXPECT_EQ(Refusal([&] { objects->_FCDS->Post(); }), QStringLiteral("Обнаружено пересечение периодов действия Формул!"));
    // The refused post leaves the row in editing, so correcting one date and posting again is
    // enough. Eleven days ago and ten days ago are neighbours without a shared day.
    field("EndDat").SetAsDateTime(date(today.addDays(-11)));
    EXPECT_NO_THROW(objects->_FCDS->Post());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArObjFormula_SpID")).AsInteger(), 2) << "today's formula stays";

    // a seasonal formula shows its season; a month chosen without a day takes its first or last day
    ASSERT_TRUE(objects->AddFormula(true));
    EXPECT_TRUE(objects->SeasonPanel->isHidden());
    // Choosing the formula is what brings up the season panel, at once and before the row is
    // posted. The formula with this code is a seasonal one.
    field("Formula_ID").SetAsInteger(8500);
    EXPECT_FALSE(objects->SeasonPanel->isHidden());
    // The period lies two to three years back, clear of the two formulas already there. The
    // refusal that follows can then come from the months alone and not from an overlap.
    field("BegDat").SetAsDateTime(date(today.addYears(-3)));
    field("EndDat").SetAsDateTime(date(today.addYears(-2)));
    field("EndMonth").SetAsInteger(2);
    // A closing month without a day gets its last day, and for February that is 29, so leap years
    // are covered. An opening month gets day 1.
    EXPECT_EQ(field("EndDay").AsInteger(), 29);
    field("BegMonth").SetAsInteger(5);
    EXPECT_EQ(field("BegDay").AsInteger(), 1);
    // May to February runs backwards and is refused. With September as the closing month the same
    // row is accepted.
    EXPECT_EQ(Refusal([&] { objects->_FCDS->Post(); }), QStringLiteral("Месяц начала сезонности превышает месяц окончания!"));
    field("EndMonth").SetAsInteger(9);
    EXPECT_EQ(field("EndDay").AsInteger(), 29) << "a day once set is kept";
    EXPECT_NO_THROW(objects->_FCDS->Post());
    EXPECT_EQ(objects->_FCDS->RecordCount(), 3);
    card.CancelUpdatesCDS();
}

// A contract's objects show each its own formulas; a formula added in editing is saved with the card
// and found again when it opens anew.
TEST_F(ArCardTest, AFormulaAddedToAnObjectIsSavedWithTheCardAndOpensAgain)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        card.ShowPage(QStringLiteral("ArObjTab"));
        auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        ASSERT_NE(objects->_FCDS, nullptr);
        db::TDataSet* rows = objects->CDS_;
        ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(122))));
        // Moving to another object changes which formulas are listed. The agreement's object 122
        // has its own single formula, and object 121 further down has a different one.
        EXPECT_EQ(objects->_FCDS->RecordCount(), 1);
        EXPECT_EQ(objects->_FCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 2) << "the agreement's object's formula";
        EXPECT_FALSE(objects->AddFormulaBtn->isEnabled()) << "viewing";
        ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(121))));
        ASSERT_EQ(objects->_FCDS->RecordCount(), 1);
        EXPECT_EQ(objects->_FCDS->FieldByName(QStringLiteral("Formula")).AsString(),
            QStringLiteral("Базовая ставка × площадь × коэффициенты"));

        card.Press(card.EditBtn);
        ASSERT_EQ(card.Mode(), 2);
        // premises without share rows are leased whole: both still count
        EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.ArObjTab)), QStringLiteral("Объекты (2)"));
        ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(121))));
        ASSERT_TRUE(objects->AddFormula(true));
        objects->_FCDS->FieldByName(QStringLiteral("Formula_ID")).SetAsInteger(2);
        // A closed period in the past. It has to stay clear of the formula the object already has,
        // or the post would be refused as an overlap.
        objects->_FCDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2021, 1, 1));
        objects->_FCDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::EncodeDate(2022, 2, 28));
        objects->_FCDS->Post();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // The object's original formula has the key 1 and is left out by the condition, so the result
    // is the new row alone. Two rows would make the query return something other than this text.
    EXPECT_EQ(Sql("select Formula_ID || '|' || to_char(BegDat, 'YYYY-MM-DD') || '|' || to_char(EndDat, 'YYYY-MM-DD') "
                  "from ArObj_Formula where Key_ID = 1 and ID <> 1"),
        "2|2021-01-01|2022-02-28");
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    ASSERT_TRUE(objects->CDS_->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(121))));
    // The original formula and the added one, read from the database by a card that knew nothing
    // of the editing.
    EXPECT_EQ(objects->_FCDS->RecordCount(), 2);
}

// A save that changed the objects shows the leased area they give today, which the database computes from
// the objects' areas and shares; the row stays unchanged, as the value is not stored.
TEST_F(ArCardTest, ASaveThatChangedTheObjectsShowsTheContractsLeasedArea)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    card.Press(card.EditBtn);
    ASSERT_EQ(card.Mode(), 2);
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    db::TDataSet* rows = objects->CDS_;
    ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(122))));
    rows->Edit();
    // The location has no influence on the area. It is changed merely so that the objects count as
    // changed, which is what makes the save ask for the area again.
    rows->FieldByName(QStringLiteral("Location")).SetAsString(QStringLiteral("второй этаж"));
    rows->Post();
    // The card has to stay open after this save, because the value it then shows is the subject of
    // the test.
    ASSERT_TRUE(card.Save(false, false)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    const std::string main_ = std::to_string(card.CDS->FieldByName(QStringLiteral("Main_ID")).AsInteger());
    const double area = std::stod(Sql("select GetArDogS(" + main_ + ", GetTekDate())"));
    EXPECT_GT(area, 0);
    // The expected area is computed by the server for the current day. The tolerance of half a
    // hundredth allows for rounding between the two.
    EXPECT_NEAR(card.CDS->FieldByName(QStringLiteral("S")).AsFloat(), area, 0.005);
    // Putting the computed area into the row must not count as an edit. Otherwise the card would
    // look changed right after its save and ask about it on closing.
    EXPECT_EQ(dynamic_cast<db::TClientDataSet*>(card.CDS)->ChangeCount(), 0);
    EXPECT_EQ(Sql("select Location from ArObj where Key_ID = " + main_ + " and Obj_ID = 122"), "второй этаж");
}

// The history menu: the previous and later contracts open in the contract list on their rows; the link to
// the previous contract is chosen (not the contract itself; a renewed one only after the user agrees) and
// saved with the card.
TEST_F(ArCardTest, TheHistoryMenuListsTheChainAndLinksAChosenPreviousContract)
{
    TMain main(*FDM);
    MessageLog messages;
    // One recorded request for the contract list: the row to start on, whether a choice is wanted,
    // the filter and the caption. Comparing these is enough to test the menu without opening a
    // window.
    struct TListCall {
        int InitID;
        bool Choose;
        QString Where, Caption;
    };
    std::vector<TListCall> lists;
    int choice = 0;
    // Replaces the card's way of opening the contract list. It records the request, puts the
    // prepared choice where the real list would leave it, and reports a choice when the number is
    // not 0. The number is captured by reference, so it can be changed after the card has been
    // stubbed.
    auto stub = [&](TArCardFrm& ACard) {
        ACard.ShowContractList = [&](int AInitID, bool AChoose, const QString& AWhere, const QString& ACaption) {
            lists.push_back({AInitID, AChoose, AWhere, ACaption});
            client::services::SprChoice().ID = choice;
            return choice != 0;
        };
    };
    {
        // 6 renews 5
        TMainReestrPage* page = LeaseList(main, 6);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        stub(card);
        // Called directly in place of opening the menu: this is where the items are switched on
        // and off by the card's mode and by the link it has.
        card.PredArendaMenuPopup();
        EXPECT_FALSE(card.ChoosePredArendaItem->isEnabled()) << "viewing";
        EXPECT_FALSE(card.ClearPredArendaItem->isEnabled());
        card.PredArendaItem->trigger();
        card.AllPredArendaItem->trigger();
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(lists[0].InitID, 5);
        EXPECT_FALSE(lists[0].Choose);
        // The nearest predecessor is found by its key, while the whole chain is asked for as a
        // list of keys. For contract 6 both come down to 5, because 5 has no predecessor of its
        // own.
        EXPECT_EQ(lists[0].Where, QStringLiteral("M.ID=5"));
        EXPECT_EQ(lists[0].Caption, QStringLiteral("Предыдущий договор (документ)"));
        EXPECT_EQ(lists[1].Where, QStringLiteral("M.ID In (5)"));
    }
    {
        TMainReestrPage* page = LeaseList(main, 5);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        stub(card);
        lists.clear();
        card.NextArendaItem->trigger();
        card.AllNextArendaItem->trigger();
        ASSERT_EQ(lists.size(), 2u);
        // In the other direction the next contract is found by its link back to this one, and the
        // later chain again by a list of keys, here 6 alone.
        EXPECT_EQ(lists[0].Where, QStringLiteral("M.PredArenda_ID=5"));
        EXPECT_EQ(lists[1].Where, QStringLiteral("M.ID In (6)"));
        EXPECT_EQ(lists[1].Caption, QStringLiteral("Переоформленные (следующие) документы"));
    }
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        stub(card);
        lists.clear();
        card.PredArendaItem->trigger();
        card.AllNextArendaItem->trigger();
        // With nothing to show in either direction no list is opened. The missing predecessor is
        // told as a warning and the missing successor as plain information.
        EXPECT_TRUE(lists.empty());
        EXPECT_TRUE(Warnings.contains(QStringLiteral("Договор не имеет предыдущего")));
        EXPECT_TRUE(Infos.contains(QStringLiteral("Данный договор не переоформлялся")));
        card.PredArendaMenuPopup();
        ASSERT_TRUE(card.ChoosePredArendaItem->isEnabled());
        EXPECT_FALSE(card.ClearPredArendaItem->isEnabled()) << "no link to cut";
        // the contract itself is refused
        choice = 2;
        messages.Texts.clear();
        card.ChoosePredArendaItem->trigger();
        EXPECT_EQ(messages.Texts,
            QStringList {QStringLiteral("В качестве предыдущего договора не может фигурировать сам "
                                        "текущий договор\r\nОперация не выполнена")});
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PredArenda_ID")).AsInteger(), 0);
        ASSERT_TRUE(lists.back().Choose);
        // The filter leaves out the contract itself and the contracts that already name it as
        // their predecessor, so two contracts cannot follow each other in a circle. The list given
        // here ignores the filter, which is why the card's own refusal could be tested just above.
        EXPECT_TRUE(lists.back().Where.startsWith(QStringLiteral("M.ID<>2 And IsNull(M.PredArenda_ID,0)<>2 And Exists(")))
            << lists.back().Where.toStdString();
        // 5 is renewed by 6 already: asked, and declined nothing changes
        choice = 5;
        Questions.clear();
        // One prepared answer, for the first question. The second attempt finds none left and so
        // gets the first button, which continues.
        Answers = {2};
        card.ChoosePredArendaItem->trigger();
        ASSERT_EQ(Questions.size(), 1);
        EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Данный договор уже переоформлен!\r\n\r\nВ договоре с кодом 6 ")));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PredArenda_ID")).AsInteger(), 0);
        card.ChoosePredArendaItem->trigger(); // the first button: "Продолжить"
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PredArenda_ID")).AsInteger(), 5);
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // The link is read from the database after the card has saved and closed. The part that
    // follows opens the contract again to cut this stored link, not one that was merely set in a
    // card.
    EXPECT_EQ(Sql("select PredArenda_ID from Arenda where ID = 2"), "5");
    // and cut again
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.PredArendaMenuPopup();
    // The item was disabled while there was no predecessor and is enabled now that one is stored.
    ASSERT_TRUE(card.ClearPredArendaItem->isEnabled());
    Questions.clear();
    card.ClearPredArendaItem->trigger();
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Вы действительно хотите разорвать связь с предыдущим договором?")});
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("PredArenda_ID")).IsNull());
    card.CancelUpdatesCDS();
}

// A copy leaves a tenant who owes behind with the contract it copies, and says why.
TEST_F(ArCardTest, ACopyLeavesATenantInDebtBehind)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 3);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Puts the list on the contract in debt, since the copy is made from the row the list stands
    // on.
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    Warnings.clear();
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 4));
    card.show();
    auto* subjects = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(subjects->CDS_->RecordCount(), 0) << "the tenant of the contract in debt stays behind";
    // The message may arrive as a warning or as a dialog. Both are joined so that the test depends
    // on the wording and not on the way it is shown.
    const QString said = (Warnings + messages.Texts).join(QLatin1Char('|'));
    EXPECT_TRUE(said.contains(QStringLiteral("Операция назначения/смены субъекта договора невозможна!"))) << said.toStdString();
    card.CancelUpdatesCDS();
}

TEST_F(ArCardTest, APlannedSumsPageShowsTheContractsPeriodsAndACopyTakesItsRowsAlong)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        // Reads the original's planned sums first. The values seen here, two rows with the
        // agreement's included, are what the copy further down is compared with.
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        card.ShowPage(QStringLiteral("MainArSumTab"));
        auto* sums = dynamic_cast<client::leases::T_ArSumFrm*>(card.SubForm(QStringLiteral("ArSum")));
        ASSERT_NE(sums, nullptr);
        ASSERT_EQ(sums->CDS_->RecordCount(), 2) << "the contract's period and its agreement's";
        EXPECT_TRUE(sums->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
        EXPECT_DOUBLE_EQ(sums->CDS_->FieldByName(QStringLiteral("ArLgotSum")).AsFloat(), 13580.24);
        EXPECT_TRUE(sums->CDS_->FieldByName(QStringLiteral("EndDat")).IsNull());
    }
    // The copy takes the current row of the list as its source, so the list is placed on contract
    // 1 again before the second card is opened.
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 4)); // "как...": every page is built at once, with the copied rows
    card.show();
    const int id = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    // The copy must have a key of its own. The checks of every copied row compare with this key,
    // and with 1 they would pass on rows that still belonged to the original.
    ASSERT_NE(id, 1);
    // the objects come along; of the subjects only the tenant, not the agreement's sub-tenant; of the sums
    // only the contract's own, not its agreement's
    for (const auto& [alias, count] : {std::pair {"ArObj", 2}, std::pair {"ArSubj", 1}, std::pair {"ArSum", 1}}) {
        auto* form = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QString::fromLatin1(alias)));
        ASSERT_NE(form, nullptr) << alias;
        EXPECT_EQ(form->CDS_->RecordCount(), count) << alias;
        // The count alone would not show rows that still point to the old contract, so both links
        // are checked on each row.
        for (form->CDS_->First(); !form->CDS_->Eof(); form->CDS_->Next()) {
            EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), id) << alias;
            EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), id) << alias;
        }
    }
    auto* subjects = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 300);
    EXPECT_TRUE(subjects->CDS_->FieldByName(QStringLiteral("DogNum")).IsNull()) << "the new contract's number is its own";
    EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("DogDat")).AsDateTime().Value(),
        card.CDS->FieldByName(QStringLiteral("DogDat")).AsDateTime().Value());
    auto* copiedSums = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QStringLiteral("ArSum")));
    ASSERT_NE(copiedSums, nullptr);
    // The original has two sums, 12345.67 for the contract and 13580.24 for its agreement. Finding
    // the first one shows which of the two was copied.
    EXPECT_DOUBLE_EQ(copiedSums->CDS_->FieldByName(QStringLiteral("ArLgotSum")).AsFloat(), 12345.67);
    // each copied object takes its formulas along
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->CDS_->RecordCount(), 2) << "showing the page keeps the copied rows";
    for (int obj : {121, 122}) {
        ASSERT_TRUE(objects->CDS_->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(obj))));
        ASSERT_NE(objects->_FCDS, nullptr);
        ASSERT_EQ(objects->_FCDS->RecordCount(), 1) << obj;
        // The formula must hang on the new object row. The object's own code, 121 or 122, is the
        // same in both contracts and could not tell the copies apart.
        EXPECT_EQ(objects->_FCDS->FieldByName(QStringLiteral("Key_ID")).AsInteger(),
            objects->CDS_->FieldByName(QStringLiteral("ID")).AsInteger());
        EXPECT_EQ(objects->_FCDS->FieldByName(QStringLiteral("Formula_ID")).AsInteger(), 1) << obj;
        EXPECT_GT(objects->_FCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 12) << "a key of its own";
    }
    // and its zone and parts (and coefficients, characteristics, purposes, land-use kinds and shares, which
    // the demo's objects of this contract have none of), each a row of its own on the new object row
    ASSERT_TRUE(objects->CDS_->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(121))));
    // The key of the copied row for object 121. The rows of zones and parts are picked by it
    // below, so those of the other object do not get into the comparison.
    const int row = objects->CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
    // A detail table, the column whose values are compared, and the expected values as sorted
    // text. The same structure serves the details of an object and then those of a part.
    struct TKind {
        const char* Alias;
        const char* Field;
        QStringList Values;
    };
    const TKind kinds[] = {{"ArObjZona", "SpZona_ID", {QStringLiteral("1")}},
        {"ArObjParts", "SpPartsName_ID", {QStringLiteral("1"), QStringLiteral("2")}}};
    for (const TKind& k : kinds) {
        db::TDataSet* rows = card.DetailDataSet(QString::fromLatin1(k.Alias));
        ASSERT_NE(rows, nullptr) << k.Alias;
        QStringList values;
        rows->SetFiltered(false); // the card keeps every object's rows, showing the current object's
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (rows->FieldByName(QStringLiteral("ArObj_ID")).AsInteger() != row)
                continue;
            EXPECT_EQ(rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), id) << k.Alias;
            EXPECT_EQ(rows->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 121) << k.Alias;
            // These are keys of the original's rows. Meeting one of them would mean that the copy
            // had taken over a row instead of making a new one.
            EXPECT_FALSE(QList<int>({952001, 952002, 1}).contains(rows->FieldByName(QStringLiteral("ID")).AsInteger()))
                << k.Alias << ": a key of its own";
            values << QString::number(rows->FieldByName(QString::fromLatin1(k.Field)).AsFloat());
        }
        // The order of the copied rows is not fixed, so the values are sorted before they are
        // compared. They are compared as text, which keeps whole and fractional numbers in one
        // list.
        values.sort();
        EXPECT_EQ(values, k.Values) << k.Alias;
    }
    // each copied part takes its own coefficients and purposes, on the new part
    QList<int> parts;
    db::TDataSet* partRows = card.DetailDataSet(QStringLiteral("ArObjParts"));
    // The filter of this table was taken off in the loop above, so the parts of every object are
    // passed here and the condition picks those of object 121.
    for (partRows->First(); !partRows->Eof(); partRows->Next())
        if (partRows->FieldByName(QStringLiteral("ArObj_ID")).AsInteger() == row)
            parts << partRows->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_EQ(parts.size(), 2);
    const TKind partKinds[] = {{"ArObjPartsKoef", "Val", {QStringLiteral("11.8"), QStringLiteral("52.4")}},
        {"ArObjPartsNazn", "SpNazn_ID", {QStringLiteral("1"), QStringLiteral("1")}}};
    for (const TKind& k : partKinds) {
        db::TDataSet* rows = card.DetailDataSet(QString::fromLatin1(k.Alias));
        ASSERT_NE(rows, nullptr) << k.Alias;
        rows->SetFiltered(false);
        // The two tables name their part in different columns: the coefficients in Key_ID, the
        // purposes in Parts_ID. With the wrong column no row would match and the list would come
        // out empty.
        const QString link
            = QLatin1String(k.Alias) == QLatin1String("ArObjPartsKoef") ? QStringLiteral("Key_ID") : QStringLiteral("Parts_ID");
        QStringList values;
        for (rows->First(); !rows->Eof(); rows->Next())
            if (parts.contains(rows->FieldByName(link).AsInteger())) {
                EXPECT_FALSE(QList<int>({952001, 952002}).contains(rows->FieldByName(QStringLiteral("ID")).AsInteger()))
                    << k.Alias << ": a key of its own";
                values << QString::number(rows->FieldByName(QString::fromLatin1(k.Field)).AsFloat());
            }
        values.sort();
        EXPECT_EQ(values, k.Values) << k.Alias;
    }
    card.CancelUpdatesCDS();
}

// The general page shows the main object in short; its area says whether the parts of premises add up to it.
TEST_F(ArCardTest, TheExpressPanelShowsTheMainObjectAndComparesTheAreaWithItsParts)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    ASSERT_NE(card.ArObjExpressFrm, nullptr);
    EXPECT_EQ(
        card.ArObjExpressFrm->ObjIDDBEdit->EditValue().AsInteger(), card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger());
    // The parts' sum is set by hand relative to the contract's area, so the test does not depend
    // on what the demo's parts add up to.
    const double s = card.CDS->FieldByName(QStringLiteral("S")).AsFloat();
    QWidget* area = card.ArObjExpressFrm->SDBEdit->InnerWidget();
    card.TekPartsS = s + 0.05; // within 0.1: the same
    // Setting the sum changes nothing on the screen; the comparison is made and shown by this
    // call. A difference of 0.05 turns the area green, and the difference of 5 further down turns
    // it yellow.
    card.ShowTekPartsS();
    EXPECT_TRUE(area->styleSheet().contains(QStringLiteral("168, 255, 168")));
    EXPECT_TRUE(
        card.ArObjExpressFrm->SDBEdit->toolTip().endsWith(QStringLiteral("что совпадает с суммарной площадью частей помещений")));
    card.TekPartsS = s + 5;
    card.ShowTekPartsS();
    EXPECT_TRUE(area->styleSheet().contains(QStringLiteral("255, 255, 157")));
    EXPECT_TRUE(
        card.ArObjExpressFrm->SDBEdit->toolTip().contains(QStringLiteral("не соответствует суммарной площади частей помещений")))
        << card.ArObjExpressFrm->SDBEdit->toolTip().toStdString();
}

// The read-only address panel on the general page shows the main object's address, and follows a new main
// object; on the subjects page it shows the address of the part the current sub-lessee rents.
TEST_F(ArCardTest, TheExpressPanelAndTheSubLesseeShowTheirAddressInTheReadOnlyPanel)
{
    TMain main(*FDM);
    // Reads the flat number of an object's stored address, as the expected value for the panels. A
    // missing address gives an empty text, which is why the objects used are checked first.
    auto flatOf = [this](int AObject) {
        return QString::fromStdString(
            Sql("select coalesce(min(Kv), '') from Adr where SpAdrType_ID = 0 and Key_ID = " + std::to_string(AObject)));
    };
    // The panel is held as a general service window, so its real form has to be looked up. The
    // holder is taken by reference and keeps its ownership, and a missing window gives null.
    auto panelOf = [](std::unique_ptr<client::services::IServiceWindow>& AWindow) {
        return AWindow ? dynamic_cast<client::details::T_AdrTextFrm*>(AWindow->Widget()) : nullptr;
    };
    // An empty flat number in the database would match an empty panel, so the test insists that
    // there is one to show.
    ASSERT_FALSE(flatOf(125).isEmpty());
    {
        // the contract's main object's address, gone with the object
        TMainReestrPage* page = LeaseList(main, 2);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        ASSERT_NE(card.ArObjExpressFrm, nullptr);
        client::details::T_AdrTextFrm* address = panelOf(card.ArObjExpressFrm->AdrTextFrm);
        ASSERT_NE(address, nullptr) << "the panel, not a line of text";
        EXPECT_EQ(address->CDS, card.CDS);
        ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 125);
        EXPECT_EQ(address->KvEdit->EditValue().AsString(), flatOf(125));
        const std::string street = Sql("select coalesce(min(st.Name), '') from Adr a join SpStreet st on st.ID = a.SpStreet_ID"
                                       " where a.SpAdrType_ID = 0 and a.Key_ID = 125");
        EXPECT_TRUE(address->StreetEdit->EditValue().AsString().endsWith(QString::fromStdString(street)))
            << address->StreetEdit->EditValue().AsString().toStdString();
        // Taking the object away from the contract must empty the panel as well. The street is
        // checked besides the flat because it is shown by name, and a name could stay behind when
        // its key is cleared.
        card.ArObjExpressFrm->DelObjClick();
        ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 0);
        EXPECT_TRUE(address->KvEdit->EditValue().IsEmptyOrNull());
        EXPECT_TRUE(address->StreetEdit->EditValue().IsEmptyOrNull()) << "no street left behind by its name";
        card.CancelUpdatesCDS();
    }
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    client::details::T_AdrTextFrm* main121 = panelOf(card.ArObjExpressFrm->AdrTextFrm);
    ASSERT_NE(main121, nullptr);
    EXPECT_EQ(main121->KvEdit->EditValue().AsString(), flatOf(121)) << "the stored contract's main object";
    ASSERT_NE(flatOf(121), flatOf(122)) << "the fixture needs two addresses told apart";
    card.ShowPage(QStringLiteral("ArSubjTab"));
    auto* subjects = dynamic_cast<client::leases::T_ArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    client::details::T_AdrTextFrm* address = panelOf(subjects->_AdrTextFrm);
    ASSERT_NE(address, nullptr);
    // The panel follows the current row of the subjects. Row 9 is the sub-lessee, whose part has
    // an address; moving to row 1, the tenant, must clear the panel and not leave the former
    // address standing.
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(9))));
    EXPECT_TRUE(subjects->SubArGroupBox->isVisible());
    EXPECT_EQ(address->KvEdit->EditValue().AsString(), flatOf(121)) << "the sub-lessee's part 140 of premises 121";
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    EXPECT_TRUE(address->KvEdit->EditValue().IsEmptyOrNull()) << "the tenant rents no part of its own";
}

TEST_F(ArCardTest, ASaveWithNothingChangedAsksTheServerNothing)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab")); // a built page's rows are no change either
    // Stopped after the card and its page are fully read, since both need the server. From here
    // on, any request would show up in one of the message lists checked below.
    StopServer(); // any call now fails and says so
    EXPECT_TRUE(card.Save(true, true));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(Errors.isEmpty() && Warnings.isEmpty()) << (Errors + Warnings).join(QStringLiteral("\n")).toStdString();
}

// The accruals page lists the contract's tenants by walking the subjects; the subjects' page, built before,
// must not follow that walk: each row it was shown read that subject's sub-leases again.
TEST_F(ArCardTest, TheAccrualsPageReadsTheTenantsWithoutMovingTheSubjectsPage)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    card.ShowPage(QStringLiteral("ArSubjTab"));
    auto* subjects = dynamic_cast<client::leases::T_ArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    ASSERT_GE(subjects->CDS_->RecordCount(), 2) << "a walk needs more than one row";
    ASSERT_NE(subjects->_SubCDS, nullptr);
    // The last row is chosen so that returning to the place can be proved: a walk through the
    // subjects ends somewhere, and the first row might be reached by chance.
    subjects->CDS_->Last();
    const int here = subjects->CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
    int reads = 0, moves = 0;
    // Counts how often the sub-leases are opened, which happens when the page follows a move to
    // another subject.
    subjects->_SubCDS->AfterOpen = [&reads](db::TDataSet&) { ++reads; };
    subjects->CDS_->AfterScroll = [&moves](db::TDataSet&) { ++moves; };
    const int shown = reads;
    card.ShowPage(QStringLiteral("MainPlatTab"));
    card.PlatPageControl->setCurrentWidget(card.UNachPlatTab);
    ASSERT_NE(card.SubForm(QStringLiteral("UNachPlat")), nullptr);
    EXPECT_EQ(reads, shown) << "the sub-leases were read again while the tenants were listed";
    // Without this check the test would also pass if the tenants were not read at all. The walk
    // must take place while the page stays still.
    EXPECT_GT(moves, 0) << "the tenants are found by walking the subjects";
    // The walk has put the list back on the row where it stood before.
    EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("ID")).AsInteger(), here);
    EXPECT_TRUE(Errors.isEmpty() && Warnings.isEmpty()) << (Errors + Warnings).join(QStringLiteral("\n")).toStdString();
}

TEST_F(ArCardTest, TheBaseMonthOfADateIsItsWholeMonth)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    // The dates cover a leap February, a February of 28 days whose last day is given, and the last
    // day of a year. The last two make sure that a day at the end of a month does not run over
    // into the next month or year.
    for (const auto& [day, first, last] : {std::tuple {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
             std::tuple {QDate(2023, 2, 28), QDate(2023, 2, 1), QDate(2023, 2, 28)},
             std::tuple {QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)}}) {
        card.SetBMSumPeriod(TDateTime::FromQDate(day));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("BMSumBegDat")).AsDateTime().ToQDate(), first)
            << day.toString().toStdString();
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("BMSumEndDat")).AsDateTime().ToQDate(), last)
            << day.toString().toStdString();
    }
    card.CancelUpdatesCDS();
}

// The recipients of the rent and the commissions on their pages: read from the demo database, a new
// row saved with the card, a row the rules refuse leaves the database as it was.
TEST_F(ArCardTest, RecipientsAndCommissionsAreEditedOnTheirPagesAndSavedWithTheCard)
{
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("MainPlatTab"));
        ASSERT_TRUE(card.PageVisible(QStringLiteral("MainPlatTab")));
        // The recipients have a tab inside the payments page, so the outer page is shown first and
        // the inner tab chosen after that.
        card.PlatPageControl->setCurrentWidget(card.PoluchTab);
        auto* recipients = dynamic_cast<client::details::TTimeSlicedForm*>(card.SubForm(QStringLiteral("Poluch")));
        ASSERT_NE(recipients, nullptr);
        ASSERT_EQ(recipients->CDS_->RecordCount(), 1);
        EXPECT_EQ(recipients->CDS_->FieldByName(QStringLiteral("PoluchName")).AsString().toStdString(),
            Sql("select FullName from UrFiz where ID = 300"));
        EXPECT_EQ(
            recipients->CDS_->FieldByName(QStringLiteral("PoluchType")).AsString(), QStringLiteral("Получатель арендной платы"));

        // a recipient without a subject is refused with the rule's message
        recipients->AddBtnClick();
        ASSERT_TRUE(recipients->CDS_->State() == db::dsInsert);
        // A new row arrives already linked to contract 1 and with recipient type 1. What it lacks
        // is the recipient, so that is the one thing the first post can complain about.
        EXPECT_EQ(recipients->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 1);
        EXPECT_EQ(recipients->CDS_->FieldByName(QStringLiteral("SpPoluchType_ID")).AsInteger(), 1);
        EXPECT_EQ(Refusal([&] { recipients->CDS_->Post(); }), QStringLiteral("Получатель обязательно должен быть указан!"));
        // The refused post leaves the new row in place, and it is completed instead of being added
        // again. A date range and a share are given along with the recipient.
        recipients->CDS_->FieldByName(QStringLiteral("Poluch_ID")).SetAsInteger(301);
        recipients->CDS_->FieldByName(QStringLiteral("SpPoluchType_ID")).SetAsInteger(2);
        recipients->CDS_->FieldByName(QStringLiteral("Dolja")).SetAsFloat(100);
        recipients->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2025, 1, 1));
        recipients->CDS_->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // The original recipient is still there beside the new one. The rows are put in the order of
    // their keys so that the joined text has one possible form.
    EXPECT_EQ(Sql("select string_agg(Poluch_ID || ':' || SpPoluchType_ID, ',' order by ID) from ArPoluch where Key_ID = 1"),
        "300:1,301:2");

    // the commissions of contract 6; unticking "all" keeps this document's; a commission without a number stays out
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(6))));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.ShowPage(QStringLiteral("ComTab"));
    auto* com = dynamic_cast<client::details::T_ComFrm*>(card.SubForm(QStringLiteral("Com")));
    ASSERT_NE(com, nullptr);
    EXPECT_TRUE(com->AllComShown());
    ASSERT_EQ(com->CDS_->RecordCount(), 1);
    EXPECT_EQ(com->CDS_->FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("130/2024-009"));
    EXPECT_TRUE(com->AddBtn->isEnabled());
    // The same pattern as with the recipients: a row without a number is refused, then filled in
    // and posted.
    com->AddBtnClick();
    EXPECT_EQ(Refusal([&] { com->CDS_->Post(); }), QStringLiteral("Номер комиссии обязательно должен быть указан!"));
    com->CDS_->FieldByName(QStringLiteral("Num")).SetAsString(QStringLiteral("15"));
    com->CDS_->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime::EncodeDate(2025, 3, 12));
    com->CDS_->FieldByName(QStringLiteral("Content")).SetAsString(QStringLiteral("О продлении договора"));
    com->CDS_->Post();
    com->AllComCB->setChecked(false);
    // Setting the box from code is followed by a direct call of the filter, so the result does not
    // depend on whether the change of the box calls it. Both rows belong to contract 6 itself, and
    // so both remain.
    com->ApplyAllComFilter();
    EXPECT_EQ(com->CDS_->RecordCount(), 2);
    EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select string_agg(Num || ':' || to_char(Dat, 'YYYY-MM-DD'), ',' order by Dat) from Com where Key_ID = 6"),
        "12:2023-12-20,15:2025-03-12");
}

// The register a new contract goes to by where it is added from: an object card's object in state 5 or of a
// register the property-lease kinds start from, a building's contracts page, or neither.
TEST(ArCardRules, TheRegisterOfANewContractFollowsWhereItIsAddedFrom)
{
    using O = TArCardFrm::TAddOrigin;
    // Stands in for the register's own rule and adds 1000, so a result such as 1113 shows at once
    // that the decision was left to that rule and not made by the place of adding.
    const auto resolve = [](int AReestr) { return AReestr + 1000; };
    struct Case {
        const char* Name;
        int Reestr;
        // From the case names: the first flag stands for an object's card and the second for a
        // building's page, followed by the object's state and its register. An empty origin means
        // a plain list.
        O Origin;
        // The registers in which the user may add. Their order here has no meaning: with 159 and
        // 132 allowed for an object of register 1 the answer is 159, and for a building's page
        // with 132 and 161 allowed it is 161.
        std::vector<int> MayAdd;
        int Expected;
    } cases[] = {
        {"176 is always 154", 176, O {true, false, 5, 1}, {}, 154},
        {"an object in state 5 gives 154", 113, O {true, false, 5, 21}, {154, 161}, 154},
        {"state 5 without the right there: by the object's register", 113, O {true, false, 5, 21}, {131, 159}, 131},
        {"an object of register 1: the first of the use kinds", 113, O {true, false, 2, 1}, {159, 132}, 159},
        {"an object of register 61 with no right anywhere keeps the register", 113, O {true, false, 2, 61}, {}, 113},
        {"an object of another register: the register's own rule", 113, O {true, false, 2, 30}, {161}, 1113},
        {"a building's contracts page", 113, O {false, true, 0, 0}, {132, 161}, 161},
        {"from a list", 113, O {}, {161}, 1113},
    };
    for (const Case& c : cases) {
        // The right is asked for one register at a time, so AddReestr goes through its own
        // candidates in its own order and takes the first that is allowed. When none is, register
        // 113 is kept, as the case without any right shows.
        const auto may = [&c](int AReestr) { return std::find(c.MayAdd.begin(), c.MayAdd.end(), AReestr) != c.MayAdd.end(); };
        EXPECT_EQ(TArCardFrm::AddReestr(c.Reestr, c.Origin, may, resolve), c.Expected) << c.Name;
    }
}

// A contract added while a subject's card is open takes that subject as its tenant, mirrored into the contract
// row and saved with the card; with no subject card open the new contract has no tenant.
TEST_F(ArCardTest, ANewContractOverAnOpenSubjectCardTakesTheSubjectAsItsTenant)
{
    TMain subjects(*FDM);
    TMainReestrPage* persons = subjects.Reestrs;
    QTreeWidgetItem* node = persons ? persons->FindNode(7) : nullptr;
    ASSERT_NE(node, nullptr);
    persons->InitReestrMenuNode(node);
    ASSERT_TRUE(persons->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(313))));
    // A second main window, so that the list of persons can stay on its row while the contracts
    // are listed. The subject's card below is opened from the first one.
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        // Opened before any subject card exists, as the comparison case. It shows that the tenant
        // found later comes from the open subject card and not from the contract the list stands
        // on.
        TArCardFrm plain;
        ASSERT_TRUE(Open(plain, page, 3)) << messages.Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(plain.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 0) << "no subject card, no tenant";
        plain.CancelUpdatesCDS();
    }
    client::subjects::TUrFizCardFrm subject;
    // The subject's card is opened before the new contract and stays alive until the end of the
    // test. The contract card looks for it while it opens.
    ASSERT_TRUE(subject.Init(persons->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 3)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    auto* tenants = dynamic_cast<client::leases::T_ArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(tenants, nullptr) << "the subjects page is built for the tenant";
    ASSERT_EQ(tenants->CDS_->RecordCount(), 1);
    EXPECT_EQ(tenants->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 313);
    EXPECT_EQ(tenants->CDS_->FieldByName(QStringLiteral("SpSubjType_ID")).AsInteger(), 1);
    // The subjects page holds the tenant as a row, and the contract row repeats the key and the
    // name. Both are checked, as lists and captions read the contract row.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 313);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArName")).AsString(),
        QStringLiteral("Акционерное общество «Заречноводские тепловые сети»"));
    card.CancelUpdatesCDS();
}

// Opening a contract writes the opening into the users' log once, and an actual contract whose main subject lacks
// what the department asks for says so.
TEST_F(ArCardTest, OpeningAContractIsLoggedAndAMainSubjectWithoutItsTaxNumberIsReported)
{
    Sql("update UrFiz set INN = null where ID = 301; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    auto& settings = client::services::CheckSettings();
    const bool was = settings.CheckFilledArSubjINN;
    settings.CheckFilledArSubjINN = true;
    // The log already holds entries from earlier openings, so the test compares with the number
    // before instead of expecting a fixed one.
    const std::string before = Sql("select count(*) from UserOper where Key_ID = 2 and Oper_ID = 0");
    QStringList said;
    auto& info = client::services::Services().UI.Info;
    const auto shown = info;
    // The program's way of showing information is replaced so that the texts are collected. The
    // replacement refers to the local list and has to be taken back before that list goes, which
    // is done right after the block.
    info = [&said](const QString& AText) { said << AText; };
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        // Opened twice with the same arguments. The later count must have grown by one, and the
        // report about the missing number must have been given once.
        ASSERT_TRUE(Open(card, page, 1)); // the same card opened again is no new opening
    }
    info = shown;
    settings.CheckFilledArSubjINN = was;
    Sql("update UrFiz set INN = '6102103013' where ID = 301; select 1");
    EXPECT_EQ(std::stoi(Sql("select count(*) from UserOper where Key_ID = 2 and Oper_ID = 0")), std::stoi(before) + 1);
    // Taking the name from the list instead of writing it out keeps the test independent of the
    // demo's names. The message lists each missing item on a line of its own, and here there is
    // one.
    EXPECT_EQ(said,
        QStringList {QStringLiteral("У основного субъекта договора \"")
            + page->CDS->FieldByName(QStringLiteral("ArName")).AsString()
            + QStringLiteral("\"\r\nне указаны следующие данные:\r\n  - ИНН.")});
}

// Making a contract actual: a tenant in debt refuses it with the server's words and the note; a tenant who owes
// nothing may.
TEST_F(ArCardTest, MakingAContractActualIsRefusedForATenantInDebtOnly)
{
    // The original mark is saved as text, with an empty text in place of null. At the end nullif
    // turns an empty text back into null, so the subject is left exactly as it was found.
    const std::string was = Sql("select coalesce(NIsDolg, '') from UrFiz where ID = 301");
    Sql("update Arenda set SpState_ID = 1 where ID = 2; select 1");
    for (const bool debt : {false, true}) {
        SCOPED_TRACE(debt ? "in debt" : "no debt");
        Sql(std::string("update UrFiz set NIsDolg = '") + (debt ? "Y" : "N") + "' where ID = 301; select 1");
        // The main window is opened anew in each turn, after the mark has been changed, so the
        // card works with the current data and not with a list read before.
        TMain main(*FDM);
        TMainReestrPage* page = LeaseList(main, 2);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        QStringList warned;
        auto& warning = client::services::Services().UI.Warning;
        const auto shown = warning;
        warning = [&warned](const QString& AText) { warned << AText; };
        // Asks whether the state may be taken without taking it, so the contract stays in state 1
        // for the next turn.
        const bool may = card.CanChangeState(2);
        warning = shown;
        EXPECT_EQ(may, !debt);
        // Both directions are covered in one comparison: in debt there must be exactly one warning
        // with this ending, and without debt there must not be.
        EXPECT_EQ(warned.size() == 1 && warned[0].endsWith(QStringLiteral("\r\n\r\nАктуализация договора невозможна!")), debt)
            << warned.join(QLatin1Char('|')).toStdString();
        card.CancelUpdatesCDS();
    }
    Sql("update Arenda set SpState_ID = 2 where ID = 2; update UrFiz set NIsDolg = nullif('" + was
        + "', '') where ID = 301; select 1");
}

// The demo's privatisation applications (register 131), each opened from the main window's list of all
// property contracts and moved to "actual" through the state editor: the tenant who has privatised a flat
// already, the flat of the emergency house, the flat unfit to live in and the special-stock flat are
// refused with the reason and the hint to press Escape; the clean application becomes actual.
TEST_F(ArCardTest, APrivatisationBecomesActualOnlyForANewTenantOfAnOrdinaryFlat)
{
    // One application with the exact text of its refusal, or null for the one that may become
    // actual. The accepted case comes last and shows that the other four were refused for their
    // own reasons and not because the change never works.
    struct Case {
        int Contract;
        const char* Refusal; // the error shown; nullptr: the state is taken
    } cases[] = {
        {4522, "Операция назначения/смены субъекта договора невозможна!\r\nДанный субъект уже участвовал в приватизации!"},
        {4524, "Объект договора с кодом 118 является аварийным!\r\nАктуализация договора невозможна!"},
        {4525, "Объект договора с кодом 115 является непригодным для проживания!\r\nАктуализация договора невозможна!"},
        {4526,
            "Объект договора с кодом 114 принадлежит к реестру специализированного фонда!\r\nАктуализация договора "
            "приватизации невозможна!"},
        {4523, nullptr},
    };
    TMain main(*FDM);
    client::TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(22) : nullptr;
    ASSERT_NE(node, nullptr) << "the register tree's item of all property contracts";
    // Selecting the tree item fills the list. It holds the contracts of all these cases, so the
    // list is read once and each case just moves to its own row.
    page->InitReestrMenuNode(node);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Contract);
        Errors.clear();
        ASSERT_TRUE(page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.Contract))));
        TArCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 131, 22, 2, true, true, 0, 0, 0, false, false, nullptr, false));
        // Each application has to start in state 1, or a change to state 2 would prove nothing.
        ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
        // Created after the card has opened, so that messages given while opening are not taken
        // for those of the state change.
        MessageLog messages;
        ui::TOrmelDataEditor* editor = card.StateDBLEdit;
        ASSERT_TRUE(editor && editor->OnValidate);
        if (card.CDS->State() == db::dsBrowse)
            card.CDS->Edit();
        Variant value {int32_t(2)};
        QString error;
        bool valid = true;
        editor->OnValidate(editor, value, error, valid);
        // The reason and the hint can come as a message or as an error, so both lists are joined
        // and each text is looked for as a whole entry.
        const QStringList said = messages.Texts + Errors;
        if (c.Refusal) {
            EXPECT_FALSE(valid);
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.Refusal))) << said.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Для отмены смены состояния нажмите ESC")))
                << said.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(valid) << error.toStdString();
            // Accepting must be silent as well: any warning at all on the ordinary application
            // would be a fault of the rules.
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
        }
        card.CancelUpdatesCDS();
    }
}

// A new date of an actual contract reaches the rows of its subjects and offers itself as the start; "Да" takes it.
TEST_F(ArCardTest, ANewContractDateReachesTheSubjectsAndOffersItselfAsTheStart)
{
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values "
        "(9902, 1, 'NFChangeBegDatFromDogDat', 'NFChangeBegDatFromDogDat', 'Y', 'Y'); select 1");
    // Constants are kept in memory once read. The row was added straight to the database, so the
    // memory is cleared for the card to see it, and cleared again at the end when the row is
    // deleted.
    client::services::ClearConstCache();
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // every question takes its first answer
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    // Builds the subjects page without showing it, so that its rows are loaded when the date
    // changes. The new date has to reach these rows.
    card.CreateArSubjTab(false);
    db::TDataSet* subjects = card.DetailDataSet(QStringLiteral("ArSubj"));
    ASSERT_TRUE(subjects && subjects->Active() && !subjects->IsEmpty());
    ui::TOrmelDataEditor* editor = card.DogDatDBEdit;
    ASSERT_TRUE(editor && editor->OnValidate);
    if (card.CDS->State() == db::dsBrowse)
        card.CDS->Edit();
    Variant value {TDateTime::EncodeDate(2023, 6, 20)};
    QString error;
    bool valid = true;
    editor->OnValidate(editor, value, error, valid);
    EXPECT_TRUE(valid) << error.toStdString();
    // The whole list is compared, so the offer must be the one question asked, with both dates in
    // it.
    EXPECT_EQ(messages.Texts,
        QStringList {QStringLiteral("Дата договора (20.06.2023) не соответствует дате начала договора (01.07.2023)!\r\n"
                                    "Сменить дату начала договора на дату договора?")});
    // The start was 1 July 2023 and has moved by the answer alone; the test wrote nothing to this
    // field.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate(), QDate(2023, 6, 20));
    subjects->First();
    EXPECT_EQ(subjects->FieldByName(QStringLiteral("DogDat")).AsDateTime().ToQDate(), QDate(2023, 6, 20));
    card.CancelUpdatesCDS();
    Sql("delete from Const where ID = 9902; select 1");
    client::services::ClearConstCache();
}

// The other ways of the start-date offer, the sums' rows taking the date in each: "Пропустить" keeps the
// start, a read-only start is only warned about, a date equal to the start or the offer switched off asks
// nothing.
TEST_F(ArCardTest, ANewContractDateReachesThePlannedSumsAndTheStartIsOfferedOnlyWhereItDiffersAndMayChange)
{
    const QString question = QStringLiteral("Сменить дату начала договора на дату договора?");
    const QString noRight = QStringLiteral("У Вас нет прав на смену даты начала договора. ");
    // Said holds just the end of the message, because the beginning with the two dates is the same
    // in every case and is checked separately. An empty text means that no message may appear.
    struct Case {
        const char* Name;
        const char* Offer; // the constant's value
        QDate Date;
        bool ReadOnlyStart;
        int Button; // the button pressed on the question
        QString Said; // the end of the one message shown; empty: none
        QDate Start; // the start afterwards
    } cases[] = {
        {"skipped", "Y", QDate(2023, 6, 20), false, 1, question, QDate(2023, 7, 1)},
        {"no right to the start", "Y", QDate(2023, 6, 20), true, 0, noRight, QDate(2023, 7, 1)},
        {"the start's own date", "Y", QDate(2023, 7, 1), false, 0, QString(), QDate(2023, 7, 1)},
        {"offer off", "N", QDate(2023, 6, 20), false, 0, QString(), QDate(2023, 7, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The constant is deleted and added in every turn, because each case needs its own value
        // under the same key.
        Sql(std::string("delete from Const where ID = 9902; insert into Const (ID, SpConstType_ID, WorkName, Name, Val, "
                        "CanModify) values (9902, 1, 'NFChangeBegDatFromDogDat', 'NFChangeBegDatFromDogDat', '")
            + c.Offer + "', 'Y'); select 1");
        client::services::ClearConstCache();
        TMain main(*FDM);
        TMainReestrPage* page = LeaseList(main, 2);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        // The answer is the case's button for any question. Only the skipped case uses the second
        // one; where no question is expected the value has no effect.
        messages.Button = [&c](const QString&) { return c.Button; };
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        // Loads the planned sums without showing their page, for the same reason as with the
        // subjects: the rows must be there when the date changes.
        card.CreateArSumTab(false);
        db::TDataSet* sums = card.DetailDataSet(QStringLiteral("ArSum"));
        ASSERT_TRUE(sums && sums->Active() && !sums->IsEmpty());
        if (c.ReadOnlyStart)
            card.BegDatDBEdit->SetReadOnly(true);
        ui::TOrmelDataEditor* editor = card.DogDatDBEdit;
        if (card.CDS->State() == db::dsBrowse)
            card.CDS->Edit();
        Variant value {TDateTime::FromQDate(c.Date)};
        QString error;
        bool valid = true;
        editor->OnValidate(editor, value, error, valid);
        EXPECT_TRUE(valid) << error.toStdString();
        // The start date may stay as it is for three different reasons, so the message is what
        // tells them apart: a question that was declined, a note about the missing right, or
        // silence.
        if (c.Said.isEmpty())
            EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(messages.Texts.size() == 1 && messages.Texts[0].endsWith(c.Said)
                && messages.Texts[0].startsWith(QStringLiteral("Дата договора (%1) не соответствует дате начала договора "
                                                               "(01.07.2023)!\r\n")
                                                    .arg(c.Date.toString(QStringLiteral("dd.MM.yyyy")))))
                << messages.Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate(), c.Start);
        int rows = 0;
        for (sums->First(); !sums->Eof(); sums->Next())
            if (sums->FieldByName(QStringLiteral("Arenda_ID")).AsInteger() == 2) {
                ++rows;
                EXPECT_EQ(sums->FieldByName(QStringLiteral("DogDat")).AsDateTime().ToQDate(), c.Date);
            }
        // Without any row the comparison in the loop would never run, so the test asks for at
        // least one. The sums take the date in all four cases, whatever becomes of the start.
        EXPECT_GT(rows, 0);
        card.CancelUpdatesCDS();
    }
    Sql("delete from Const where ID = 9902; select 1");
    client::services::ClearConstCache();
}

// The card's reference lists, while down, offer only what the contract may take: no deleted row (the one
// the record holds stays) and only the contract kinds of the card's register; closed, the shared books
// are whole again for every other window.
TEST_F(ArCardTest, TheCardsListsOfferOnlyWhatTheContractMayTakeWhileDown)
{
    // The form the contract already has must stay in the list even if it were deleted, so another
    // one is marked as deleted. The count further down is written with the same exception.
    const std::string held = Sql("select coalesce(SpArForm_ID, 0) from Arenda where ID = 1");
    const std::string gone = Sql("select min(ID) from SpArForm where ID <> " + held);
    Sql("update SpArForm set IsDel = 'Y' where ID = " + gone + "; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    // What the drop function saw: the keys offered while the list was down, the size of the whole
    // book before, and the number offered after closing.
    struct TSeen {
        QStringList Down;
        int Whole = 0, After = 0;
    };
    // the keys of the rows the combo offers (row 0 is "no value")
    const auto offered = [](ui::TLookupCombo* AInner) {
        QStringList keys;
        // The rows that may not be chosen are hidden in the list's view and stay in the combo.
        // Counting the combo's items would therefore show no difference, and each row's visibility
        // has to be asked.
        auto* view = qobject_cast<QListView*>(AInner->view());
        for (int row = 1; row < AInner->count(); ++row)
            if (!view || !view->isRowHidden(row))
                keys << AInner->itemData(row).toString();
        return keys;
    };
    const auto drop = [&](ui::TOrmelDBLookupComboBox* AEditor) {
        TSeen seen;
        auto* inner = static_cast<ui::TLookupCombo*>(AEditor->InnerWidget());
        // Taken before the list goes down, while nothing limits it. The last figure is compared
        // with this one to prove that the limit has been lifted.
        seen.Whole = inner->ListDataSet()->RecordCount();
        inner->showPopup();
        // Events are processed after opening and after closing, so that whatever the combo does in
        // response to either is finished before the rows are counted.
        QApplication::processEvents();
        seen.Down = offered(inner);
        inner->hidePopup();
        QApplication::processEvents();
        seen.After = int(offered(inner).size());
        return seen;
    };
    const TSeen forms = drop(card.ArFormDBLEdit);
    EXPECT_FALSE(forms.Down.contains(QString::fromStdString(gone))) << forms.Down.join(',').toStdString();
    // The expected number comes from the database with the same rule: the rows not deleted, and
    // the one the contract holds in any case.
    EXPECT_EQ(forms.Down.size(), std::stoi(Sql("select count(*) from SpArForm where IsDel <> 'Y' or ID = " + held)));
    EXPECT_EQ(forms.After, forms.Whole);
    EXPECT_EQ(forms.Whole, std::stoi(Sql("select count(*) from SpArForm")));

    // register 113 is a lease: no pledge nor tax potential among its kinds
    const TSeen kinds = drop(card.ArDogTypeDBLEdit);
    EXPECT_TRUE(kinds.Down.contains(QStringLiteral("113"))) << kinds.Down.join(',').toStdString();
    for (const char* other : {"127", "154"})
        EXPECT_FALSE(kinds.Down.contains(QLatin1String(other))) << other;
    // Some kinds must have been left out, or the checks on the two named ones could pass because
    // those kinds are not in the book at all.
    EXPECT_LT(kinds.Down.size(), kinds.Whole);
    EXPECT_EQ(kinds.After, kinds.Whole);
    card.CancelUpdatesCDS();
}

// Where the contracts name their curator, the card shows the curator's name and offers the working users
// only: no group, no inactive user.
TEST_F(ArCardTest, TheCuratorIsNamedAndChosenAmongTheWorkingUsers)
{
    // Prepares the three things the test is about: the constant that shows the curator, an
    // inactive user 4, and user 3 as the curator of contract 1.
    Sql("update Const set Val = 'Y' where WorkName = 'ShowArKurator'; update AdmUsers set IsActive = 'N' where ID = 4; "
        "update Arenda set AdmUsers_ID = 3 where ID = 1; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    ASSERT_TRUE(card.KuratorDBLEdit->isVisibleTo(&card));
    auto* inner = static_cast<ui::TLookupCombo*>(card.KuratorDBLEdit->InnerWidget());
    // Asserted before the name is read, since the list is where the name for the stored key comes
    // from.
    ASSERT_NE(inner->ListDataSet(), nullptr) << "the curator has a list to show and to choose from";
    EXPECT_EQ(inner->currentText(), QStringLiteral("Иванова Мария Сергеевна"));
    const auto offered = [inner] {
        QStringList keys;
        auto* view = qobject_cast<QListView*>(inner->view());
        for (int row = 1; row < inner->count(); ++row)
            if (!view || !view->isRowHidden(row))
                keys << inner->itemData(row).toString();
        // The keys are sorted as text, so the expected list does not depend on how the users are
        // ordered in the combo.
        keys.sort();
        return keys;
    };
    inner->showPopup();
    QApplication::processEvents();
    EXPECT_EQ(offered(), (QStringList {QStringLiteral("1"), QStringLiteral("3")})) << "no group 2, no inactive 4";
    inner->hidePopup();
    QApplication::processEvents();
    // With the list closed every user is back, the group and the inactive one included. A contract
    // whose curator has since become inactive can thus still show the name.
    EXPECT_EQ(offered().size(), inner->ListDataSet()->RecordCount());
    card.CancelUpdatesCDS();
}

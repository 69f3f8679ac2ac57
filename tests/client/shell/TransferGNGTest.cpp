// The moves of premises between the residential and the non-residential fund over a real ormhost on the
// demo database: the register the program opens lists the demo moves; a new move needs its objects and a
// main one among them, which the objects' editors keep single; embedded in a non-residential premises card,
// a new move is a move into the residential fund with the premises as its main object, saved with the card.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/filters/framework/CriteriaFilterForm.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/objects/TransferGNGForms.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TTransferGNGCardFrm;
using client::objects::TTransferGNGSpisFrm;

namespace {

// Each test gets a main window of its own. Working copies of the shared TransferGNGCDS feed the
// register's list, the list feeds the card, and the checks read the card's data sets or query the
// database through Sql. A modal window holds up the call that opens it, so AnswerFilter and
// StepInModal are given their step before that call. Messages from every window collect in the
// fixtures' string lists: Said joins them, and ClearSaid empties them before an action whose
// messages are to be checked.
class TransferGNGTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the main window would be built over a fixture that is not ready.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built on the fixture's FDM, so it goes before the base takes the
        // fixture down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Every call makes a fresh copy owned by the caller. The windows receive it as a raw pointer,
    // so it has to outlive them: the tests declare it before the list form. A failed clone is
    // recorded, and the copy is returned all the same.
    std::unique_ptr<client::TOrmelClientDataSet> Rows()
    {
        auto rows = std::make_unique<client::TOrmelClientDataSet>();
        EXPECT_TRUE(client::services::CloneClientDataSet(0,
            &client::services::Services().DataSets().ClientDataSet(QStringLiteral("TransferGNGCDS")), rows.get(), true, false));
        return rows;
    }
    // Calls the editor's validation handler directly, without keyboard or focus events. The flag
    // starts as true, so a code counts as accepted unless the handler refuses it.
    static bool TypeCode(ui::TOrmelDataEditor* AEditor, int ACode, QString& AError)
    {
        Variant v {QString::number(ACode)};
        bool valid = true;
        AEditor->OnValidate(nullptr, v, AError, valid);
        return valid;
    }
    // The qualified ClientFixture lists and the unqualified ones are different members, and a
    // message lands in either depending on the way it was shown. Reading just one group would miss
    // the other's messages.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos + TitledBoxes; }
    void ClearSaid()
    {
        ClientFixture::Errors.clear();
        ClientFixture::Warnings.clear();
        Errors.clear();
        Warnings.clear();
        Infos.clear();
        TitledBoxes.clear();
    }
    // Writes each object as its code and main mark in data set order, so 113 as main and 114
    // beside it give "113:Y 114:N". The walk moves the cursor to the end, so a caller that needs a
    // particular row has to locate it again.
    static QString Main(db::TDataSet* AObjects)
    {
        QStringList marks;
        for (AObjects->First(); !AObjects->Eof(); AObjects->Next())
            marks << AObjects->FieldByName(QStringLiteral("Obj_ID")).AsString() + QLatin1Char(':')
                    + AObjects->FieldByName(QStringLiteral("IsOsn")).AsString();
        return marks.join(QLatin1Char(' '));
    }
    // the register's filter window, which the list opens with: run or declined
    static void AnswerFilter(bool ARun)
    {
        // ARun is captured by value because the step runs after this function has returned, once
        // the filter window is up.
        StepInModal<client::filters::TCriteriaFilterFrm>([ARun](client::filters::TCriteriaFilterFrm& f) {
            if (ARun)
                f.OkFilterBtn->click();
            else
                f.CancelFilterBtn->click();
        });
    }
    std::unique_ptr<client::TMain> FMain;
};

TEST(TransferKind, TheRegisterItemsSuffixGivesTheKindAndAnythingElseTheNonResidentialFund)
{
    // Only the suffixes 2 and 3 give a kind other than 1. Digits outside the range (0 and 7), a
    // letter, an empty suffix and a name without the prefix all fall back to 1, and the lower-case
    // row shows that case is ignored.
    const struct {
        const char* WorkName;
        int Kind;
    } cases[] = {{"TransferGNGType_2", 2}, {"transfergngtype_3", 3}, {"TransferGNGType_1", 1}, {"TransferGNGType_x", 1},
        {"TransferGNGType_", 1}, {"TransferGNGType_7", 1}, {"TransferGNGType_0", 1}, {"sTransferGNG", 1}, {"", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(client::objects::TransferKindOfItem(QString::fromLatin1(c.WorkName)), c.Kind) << c.WorkName;
}

TEST_F(TransferGNGTest, DecliningTheFilterWindowShowsNoList)
{
    // watched for as long as the opening lasts: a list shown after the filter window would be caught
    bool shown = false;
    // A timer is used instead of StepInModal because the list is expected not to come. It also
    // fires inside a modal window's event loop, so a list that did appear would be rejected and
    // fail the check, not hang the test.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* j = dynamic_cast<TTransferGNGSpisFrm*>(QApplication::activeModalWidget())) {
            shown = true;
            j->reject();
        }
    });
    watch.start();
    AnswerFilter(false);
    auto copy = Rows();
    client::services::OpenServiceWindow(QStringLiteral("TTransferGNGSpisFrm"), {{"CDS", copy.get()}});
    EXPECT_FALSE(shown);

    // The same refusal seen from the form itself: Init returns false when the filter is declined.
    // The same list object is then initialised again, so a refused Init has to leave it usable.
    auto rows = Rows();
    TTransferGNGSpisFrm list;
    AnswerFilter(false);
    EXPECT_FALSE(list.Init(rows.get()));
    // run, the filter window gives the whole register
    AnswerFilter(true);
    ASSERT_TRUE(list.Init(rows.get())) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(list.CDS->RecordCount(), 2);
}

// The second half is one running scenario on a single card: refusal, two objects, summary, change
// of main object, deletion, save. Each step starts from the rows the previous one left, so the
// order cannot be changed freely.
TEST_F(TransferGNGTest, TheRegisterListsTheDemoMovesAndANewMoveKeepsOneMainObject)
{
    // the window the main menu's command opens, over a copy of the list as the program makes it
    bool shown = false;
    {
        auto copy = Rows();
        AnswerFilter(true);
        StepInModal<TTransferGNGSpisFrm>([&](TTransferGNGSpisFrm& j) {
            // The checks in this step count only if it runs; the flag, tested after the opener
            // returns, tells a window that never opened from one that passed.
            shown = true;
            EXPECT_EQ(j.CDS->RecordCount(), 2);
            j.CDS->First();
            EXPECT_EQ(j.CDS->FieldByName(QStringLiteral("UrFizName")).AsString(), QStringLiteral("ИП Лаврова А. Н."));
            EXPECT_EQ(j.CDS->FieldByName(QStringLiteral("ObjCount")).AsInteger(), 1);
            j.reject();
        });
        client::services::OpenServiceWindow(QStringLiteral("TTransferGNGSpisFrm"), {{"CDS", copy.get()}});
    }
    EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();

    auto rows = Rows();
    TTransferGNGSpisFrm list;
    AnswerFilter(true);
    ASSERT_TRUE(list.Init(rows.get())) << Said().join(QStringLiteral("\n")).toStdString();
    const std::string before = Sql("select count(*) from TransferGNG");
    TTransferGNGCardFrm card(&list);
    // The last argument is the mode: 3 is a new record. The card stays in 3 after a refused save
    // and goes to 1 after a successful one.
    ASSERT_TRUE(card.Init(list.CDS, list.ReestrMenuItem.ID, false, nullptr, 3));
    // isVisible is false for every child of a window that is not shown, so without this the check
    // on ListPanel would pass whatever the card did.
    card.show();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("TransferType")).AsInteger(), 1) << "into the non-residential fund";
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("AdmUsers_ID")).AsInteger(), 1) << "the user is the curator";
    EXPECT_FALSE(card.ListPanel->isVisible());

    // no objects: refused, nothing written
    ClearSaid();
    card.Press(card.SaveBtn);
    // Compared as a whole list, so a second message beside the expected one fails too.
    EXPECT_EQ(Said(), QStringList {QStringLiteral("Объект перевода обязательно должен быть указан!")});
    EXPECT_EQ(card.Mode(), 3);
    EXPECT_EQ(Sql("select count(*) from TransferGNG"), before);

    // two objects typed by code: the first is the main one, a main second takes it from the first
    auto addObject = [&](int AObj) {
        const int key = client::services::GetGenValue(QStringLiteral("ObjTransferGNG"), true);
        ASSERT_NE(key, 0);
        // Read before Append, since the data set no longer counts as empty once the new row is in
        // it.
        const bool first = card.ObjCDS->IsEmpty();
        card.ObjCDS->Append();
        card.ObjCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(key);
        card.ObjCDS->FieldByName(QStringLiteral("Key_ID")).SetValue(card.CDS->FieldByName(QStringLiteral("ID")).Value());
        card.ObjCDS->FieldByName(QStringLiteral("IsOsn")).SetAsString(first ? QStringLiteral("Y") : QStringLiteral("N"));
        QString error;
        // A refused code is tried first on the same unposted row, which shows that a refusal does
        // not spoil it for the valid code that follows.
        EXPECT_FALSE(TypeCode(card.ObjIDEdit, 999999, error));
        EXPECT_EQ(error, QStringLiteral("Объект с кодом 999999 в Базе не найден!\r\n\r\nДля отмены нажмите ESC!"));
        // The test never sets Obj_ID or ObjAdr: the validation handler fills them from the
        // accepted code, and the checks after the two calls read them back.
        ASSERT_TRUE(TypeCode(card.ObjIDEdit, AObj, error)) << error.toStdString();
        card.ObjCDS->Post();
    };
    ASSERT_NO_THROW(addObject(113)) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_NO_THROW(addObject(114)) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Main(card.ObjCDS), "113:Y 114:N");
    EXPECT_FALSE(card.ObjCDS->FieldByName(QStringLiteral("ObjAdr")).AsString().isEmpty());
    // the move's summary: its objects counted and their areas summed
    const std::pair<int, double> areas[] = {{113, 10.5}, {114, 20.25}};
    for (const auto& [obj, s] : areas) {
        ASSERT_TRUE(card.ObjCDS->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(obj))));
        card.ObjCDS->Edit();
        card.ObjCDS->FieldByName(QStringLiteral("S")).SetValue(Variant(s));
        card.ObjCDS->Post();
    }
    // 10.5 + 20.25 = 30.75, and all three values are exact in binary, so the comparison does not
    // depend on rounding.
    card.RecalcSummary();
    EXPECT_DOUBLE_EQ(card.CDS->FieldByName(QStringLiteral("S")).AsFloat(), 30.75);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ObjCount")).AsInteger(), 2);
    ASSERT_TRUE(card.ObjCDS->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(114))));
    card.ObjCDS->Edit();
    card.ObjCDS->FieldByName(QStringLiteral("IsOsn")).SetAsString(QStringLiteral("Y"));
    // Both rows are marked Y at this moment, so the current row is what tells OsnChanged which
    // object was just ticked. Calling it from another row would keep the wrong one.
    card.OsnChanged();
    EXPECT_EQ(Main(card.ObjCDS), "113:N 114:Y");
    // the main one deleted: the one left becomes main
    ASSERT_TRUE(card.ObjCDS->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(114))));
    card.DelObjBtn->click();
    EXPECT_EQ(Main(card.ObjCDS), "113:Y");
    // unticked, the only object is main again
    card.ObjCDS->Edit();
    card.ObjCDS->FieldByName(QStringLiteral("IsOsn")).SetAsString(QStringLiteral("N"));
    card.OsnChanged();
    EXPECT_EQ(Main(card.ObjCDS), "113:Y");

    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("NGNum")).SetAsString(QStringLiteral("П-7/2026"));
    ClearSaid();
    card.Press(card.SaveBtn);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(card.Mode(), 1);
    const QString id = card.CDS->FieldByName(QStringLiteral("ID")).AsString();
    // One string checks the move and its object together: the number typed, type 1, object 113 and
    // its main mark.
    EXPECT_EQ(Sql("select t.NGNum || '|' || t.TransferType || '|' || o.Obj_ID || '|' || o.IsOsn from TransferGNG t join "
                  "ObjTransferGNG o on o.Key_ID = t.ID where t.ID = "
                  + id.toStdString()),
        "П-7/2026|1|113|Y");
    // the list shows the move's summary of its one object, not as a change
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ObjCount")).AsInteger(), 1);
    EXPECT_EQ(dynamic_cast<db::TClientDataSet*>(card.CDS)->ChangeCount(), 0);
}

TEST_F(TransferGNGTest, InANonResidentialPremisesCardANewMoveIsIntoTheResidentialFundAndSavedWithTheCard)
{
    // Declared before the card so that it is destroyed after it, as the card is opened over this
    // list.
    std::unique_ptr<db::TDataSet> list;
    auto premises = OpenAppartCard(130, 2, list);
    ASSERT_TRUE(premises);
    const int page = premises->PageControl->indexOf(premises->TransferGNGTab);
    ASSERT_GE(page, 0);
    ASSERT_TRUE(premises->PageControl->isTabVisible(page)) << "register 2 shows its moves";
    premises->PageControl->setCurrentIndex(page);
    QApplication::processEvents();
    auto* moves = dynamic_cast<TTransferGNGCardFrm*>(premises->SubForm(QStringLiteral("TransferGNG")));
    // If SubForm does not give the form under this name, the card's widgets are searched by type,
    // and the last match is taken.
    if (!moves)
        for (QWidget* w : premises->findChildren<QWidget*>())
            if (auto* m = dynamic_cast<TTransferGNGCardFrm*>(w))
                moves = m;
    ASSERT_NE(moves, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(moves->WithSpis);
    // isVisibleTo asks about the panel relative to the embedded form, so the answer does not
    // depend on whether the windows around it are shown.
    EXPECT_TRUE(moves->ListPanel->isVisibleTo(moves));
    EXPECT_FALSE(moves->BtnPanel->isVisibleTo(moves));
    EXPECT_EQ(moves->CDS->RecordCount(), 1) << "the demo move of these premises";

    ASSERT_TRUE(moves->AddTransferBtn->isEnabled());
    moves->AddTransferBtn->click();
    EXPECT_EQ(moves->CDS->FieldByName(QStringLiteral("TransferType")).AsInteger(), 2) << "non-residential premises";
    // The click alone added this object: the test enters neither the premises' code nor the main
    // mark.
    EXPECT_EQ(Main(moves->ObjCDS), "130:Y");
    EXPECT_EQ(moves->CDS->FieldByName(QStringLiteral("ObjCount")).AsInteger(), 1);
    EXPECT_FALSE(moves->TransferGrid->isEnabled()) << "another move only once this one is saved";
    // Taken while the new move is the current record; the query after the save finds the move by
    // this key.
    const QString id = moves->CDS->FieldByName(QStringLiteral("ID")).AsString();
    ClearSaid();
    // The button of the premises card is pressed, not one of the embedded form, whose own button
    // panel is hidden.
    premises->Press(premises->SaveBtn);
    EXPECT_EQ(Sql("select t.TransferType || '|' || o.Obj_ID || '|' || o.IsOsn from TransferGNG t join ObjTransferGNG o on "
                  "o.Key_ID = t.ID where t.ID = "
                  + id.toStdString()),
        "2|130|Y")
        << Said().join(QStringLiteral("\n")).toStdString();
}

} // namespace

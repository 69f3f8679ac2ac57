// The applications for state registration over a real ormhost on the demo database: the journal the main
// menu opens lists the demo application, its card adds a contract, refuses one already in the
// list, composes the contracts' texts and saves them in one go; a new card finds the change.
#include "MainWindowFixture.h"
#include "client/details/contracts/RegRosreestrForms.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::RegRosreestrDogObj;
using client::details::TRegContract;
using client::details::TRegRosreestrCardFrm;
using client::details::TRegRosreestrSpisFrm;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d);
}

TEST(RegRosreestrTexts, TheContractsTextNamesTheFirstObjectThenTheNumbersAndTheFirstDate)
{
    const TRegContract a {QStringLiteral("130/2022-001"), QStringLiteral("Договор аренды"), QStringLiteral("ул. Северная, 21"),
        QStringLiteral("ООО «Север»"), Day(2022, 3, 1)};
    const TRegContract b {QStringLiteral("130/2023-014"), QStringLiteral("Договор аренды"), QStringLiteral("ул. Южная, 3"),
        QStringLiteral("ИП Котов"), Day(2023, 6, 15)};
    // No contracts give an empty text. One contract has its number and date together on one line;
    // with two, the first one's kind and date come first and the numbers follow on a line of their
    // own. The object is that of the first contract only, so "ул. Южная, 3" does not appear, while
    // the subjects of both are listed.
    EXPECT_EQ(RegRosreestrDogObj({}), QString());
    EXPECT_EQ(RegRosreestrDogObj({a}), QStringLiteral("ул. Северная, 21\r\n(Договор аренды № 130/2022-001 от 01.03.2022)"));
    EXPECT_EQ(RegRosreestrDogObj({a, b}),
        QStringLiteral("ул. Северная, 21\r\n(Договор аренды от 01.03.2022\r\n№ 130/2022-001, 130/2023-014)"));
    EXPECT_EQ(client::details::RegRosreestrDogSubj({a, b}), QStringLiteral("ООО «Север», ИП Котов"));
}

class StateRegistrationTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // After a fatal failure in the base, FDM may not exist, and the main form below is built
        // on it.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The form refers to the data module, so it is destroyed before the base class cleans up.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Six stores are joined, information boxes among them, because the refusal of a contract
    // already listed comes as information. An empty result means that none of them holds a
    // message.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos + TitledBoxes; }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(StateRegistrationTest, TheMenuOpensTheJournalAndTheCardSavesAContractAddedAndRefusesOneTwice)
{
    // the main menu's command opens the journal over a copy of the list, as the program does
    bool shown = false;
    // Queued before the window is opened and run by its event loop. The step closes the journal
    // itself, and that lets OpenServiceWindow return. The list of top-level widgets is a copy, so
    // closing one inside the loop does not disturb the walk.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = dynamic_cast<TRegRosreestrSpisFrm*>(w); j && j->isVisible()) {
                shown = true;
                EXPECT_EQ(std::to_string(j->CDS->RecordCount()), Sql("select count(*) from RegRosreestr"));
                EXPECT_TRUE(j->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
                EXPECT_EQ(
                    j->CDS->FieldByName(QStringLiteral("RequestNum")).AsString(), QStringLiteral("61-0-1-23/3001/2023-512"));
                // The result of save is ignored, so the picture is only an aid: a folder that does
                // not exist does not fail the test.
                j->grab().save(QStringLiteral("/tmp/det52/regrosreestr-journal.png"));
                j->close();
            }
    });
    {
        // The window gets a bare pointer to this copy, so the copy has to live until
        // OpenServiceWindow returns; the block ends its life right after that.
        auto copy = std::make_unique<client::TOrmelClientDataSet>();
        ASSERT_TRUE(client::services::CloneClientDataSet(0,
            &client::services::Services().DataSets().ClientDataSet(QStringLiteral("RegRosreestrCDS")), copy.get(), true, false));
        client::services::OpenServiceWindow(QStringLiteral("TRegRosreestrSpisFrm"), {{"CDS", copy.get()}});
    }
    EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();

    // Declared before the journal that uses it by pointer, so it is destroyed after it.
    auto journalRows = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(0,
        &client::services::Services().DataSets().ClientDataSet(QStringLiteral("RegRosreestrCDS")), journalRows.get(), true,
        false));
    TRegRosreestrSpisFrm journal;
    ASSERT_TRUE(journal.Init(journalRows.get())) << Said().join(QStringLiteral("\n")).toStdString();
    {
        // The block destroys this card before the journal is reopened, so the second card below
        // owes nothing to its state.
        TRegRosreestrCardFrm card(&journal);
        // The second argument is the mode the card starts in and Mode reports it: 1 is viewing, 2
        // editing, 3 a new application. The third is the ID of the application, 0 for a new one.
        ASSERT_TRUE(card.Init(journal.CDS, 1, 1, true));
        card.show();
        ASSERT_NE(card.DogCDS, nullptr);
        EXPECT_EQ(card.DogCDS->RecordCount(), 1);
        EXPECT_FALSE(card.AddDogBtn->isEnabled()) << "viewing";
        card.Press(card.EditBtn);
        ASSERT_EQ(card.Mode(), 2);
        EXPECT_TRUE(card.AddDogBtn->isEnabled());
        // the contract already in the application is refused with the information
        EXPECT_FALSE(card.AddContract(700000002, QStringLiteral("12/2021"), Variant(), QString(), Variant(), 0));
        EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("уже имеется в списке!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        // The refusal leaves the list of contracts as it was.
        EXPECT_EQ(card.DogCDS->RecordCount(), 1);
        // The refusal's information has been checked; it is dropped so that the empty Said after
        // saving speaks for the adding and the saving alone.
        Infos.clear();
        ASSERT_TRUE(card.AddContract(2, QStringLiteral("130/2023-014"), Variant(Day(2023, 6, 15)),
            QStringLiteral("ООО «Северный двор»"), Variant(int32_t(113)), 0));
        EXPECT_EQ(card.DogCDS->RecordCount(), 2);
        // A field can be set only while the set is in an editing state, hence Edit first.
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("ReceiptNum")).SetAsString(QStringLiteral("КУВД-001/2023-99999"));
        card.grab().save(QStringLiteral("/tmp/det52/regrosreestr-card.png"));
        // One press stores both the changed receipt number and the added contract, and the card
        // goes back to viewing. DogObj was not set by the test, so the new number in it shows that
        // the card composed the text itself.
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1);
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("DogObj")).AsString().contains(QStringLiteral("130/2023-014")));
    }
    // Reads the application and its contracts from the database as one string. The ids are ordered
    // inside the aggregate, as numbers, so the expected "2,700000002" does not depend on the order
    // of the rows.
    EXPECT_EQ(Sql("select ReceiptNum || '|' || (select string_agg(Arenda_ID::text, ',' order by Arenda_ID) from "
                  "RegRosreestrDog where RegRosreestr_ID = 1) from RegRosreestr where ID = 1"),
        "КУВД-001/2023-99999|2,700000002");

    // Reopening makes the journal read its rows again, so the second card shows what was stored
    // and not what the first one left in memory.
    journal.CDS->Close();
    journal.CDS->Open();
    TRegRosreestrCardFrm card(&journal);
    ASSERT_TRUE(card.Init(journal.CDS, 1, 1, true));
    EXPECT_EQ(card.DogCDS->RecordCount(), 2);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ReceiptNum")).AsString(), QStringLiteral("КУВД-001/2023-99999"));
}

TEST_F(StateRegistrationTest, ANewApplicationTakesTheUserAsRegistrarAndCancellingLeavesTheDatabase)
{
    auto rows = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        0, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("RegRosreestrCDS")), rows.get(), true, false));
    TRegRosreestrSpisFrm journal;
    ASSERT_TRUE(journal.Init(rows.get()));
    TRegRosreestrCardFrm card(&journal);
    // Mode 3 with ID 0 starts a new application.
    ASSERT_TRUE(card.Init(journal.CDS, 3, 0, true));
    EXPECT_EQ(card.Mode(), 3);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("AdmUsers_ID_Registrator")).AsInteger(), 1);
    // The new row has its ID before anything is saved, so the test can look for exactly that row
    // afterwards.
    const int newID = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_NE(newID, 1);
    MessageLog boxes;
    card.CancelUpdatesCDS();
    // Counting by the new ID instead of the whole table makes the check independent of the
    // applications already there.
    EXPECT_EQ(Sql("select count(*) from RegRosreestr where ID = " + std::to_string(newID)), "0");
}

} // namespace

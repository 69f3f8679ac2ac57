// The dated attributes of a premises object over a real ormhost on the demo database: the zones its
// address offers, and an event refused without its date, then saved and read back.
#include "client/details/attributes/AttributeForms.h"
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;

// Zero means that the street or district is not given. With street 5 and district 7, the filter
// takes the street's zones plus those zones of the district that name no street; with the district
// alone, its zones are not narrowed by street. Without either, the text is empty, not a pair of
// parentheses.
TEST(ZonaListFilter, TheStreetsZonesAndTheDistrictsOfNoStreet)
{
    struct Case {
        int Street, Rai;
        const char* Filter;
    };
    const Case cases[] = {
        {5, 7, "(SpStreet_ID = 5 or (SpRai_ID = 7 and SpStreet_ID = 0))"},
        {5, 0, "(SpStreet_ID = 5)"},
        {0, 7, "(SpRai_ID = 7)"},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::details::ZonaListFilter(c.Street, c.Rai), QString::fromLatin1(c.Filter)) << c.Street << '/' << c.Rai;
}

class AttributeFormsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before FDM is used.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // The previous handler is kept for TearDown, because the replacement captures this fixture
        // and must not outlive it.
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        client::DSMessageProc = FShown;
        // The card goes before the list it was opened with, and both before the main window, which
        // is built on the base fixture's FDM.
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    QStringList Rules;
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<client::objects::TAppartCardFrm> FCard;
};

TEST_F(AttributeFormsTest, AnEventNeedsItsDateAndIsSavedWithTheObject)
{
    MessageLog messages;
    FCard = OpenAppartCard(125, 2, FList);
    // The form receives a raw pointer to this set, so it is declared first and outlives the form.
    auto rows = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        2, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("DatesCDS_")), rows.get(), true, false));
    client::details::T_DatesFrm form;
    ASSERT_TRUE(form.InitOwnWindow(2, 2, FCard->CDS, rows.get()));
    form.show();
    // Counted before the add, so that the table must hold exactly one more row at the end: 3 rows
    // here would require 4.
    const int before = rows->RecordCount();
    form.AddBtnClick();
    // The event's name is filled in and its date left empty, so that the refusal concerns the
    // date.
    rows->FieldByName(QStringLiteral("SpDateName_ID")).SetAsInteger(1);
    EXPECT_ANY_THROW(rows->Post());
    EXPECT_TRUE(Rules.contains(QStringLiteral("Дата обязательно должна быть указана"))) << Rules.join('/').toStdString();
    // The refused row is still being edited, so the missing date is added to it and the same row
    // is posted again without a second add.
    rows->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime::EncodeDate(2024, 4, 1));
    rows->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("осмотр"));
    rows->Post();
    // Post completes the row in the working set; ApplyCDS stores it under object 125. The checks
    // below query the table itself, not the working set.
    ASSERT_TRUE(client::services::ApplyCDS(rows.get(), 125)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from Dates where Key_ID = 125"), std::to_string(before + 1));
    EXPECT_EQ(Sql("select Prim from Dates where Key_ID = 125 and Dat = '2024-04-01'"), "осмотр");
}

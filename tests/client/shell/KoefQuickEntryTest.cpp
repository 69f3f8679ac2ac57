// The premises card's area typed on its main tab over a real ormhost on the demo database: the value becomes the
// object's coefficient row through the hidden coefficients form, is changed in place and is saved with the card.
#include "MainWindowFixture.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

// Feeds text straight to the validation handler of the card's area editor, then follows the value
// into the Koef detail rows and, after Save, into the database. The fixture owns the main form,
// the one-object list and the card built on that list. OpenCard has to run before Type, because
// the editor belongs to the card.
class KoefQuickEntryTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check FDM would be dereferenced after a failed start.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The card goes before the list it was initialised with, and the main form before the base
        // class tears down the data module it was built on.
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    void OpenCard(int AID, int AMode)
    {
        // A card left from an earlier call still points to the old list, so it is destroyed before
        // FList is replaced.
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        ASSERT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        QApplication::processEvents();
    }
    bool Type(ui::TOrmelDBTextEdit* AEdit, const char* AText, QString& AError)
    {
        Variant value {QString::fromUtf8(AText)};
        bool valid = true;
        // The flag starts as true, so a handler that leaves it alone counts as having accepted the
        // text.
        AEdit->OnValidate(AEdit, value, AError, valid);
        return valid;
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(KoefQuickEntryTest, TheAreaTypedOnTheCardIsTheObjectsAreaRow)
{
    MessageLog messages;
    // With the object's rows gone, the single row found later can only come from the typed value.
    Sql("delete from Koef where Key_ID = 125; select 1");
    OpenCard(125, 2);
    ui::TOrmelDBTextEdit* edit = FCard->SDbEdit;
    FCard->RefreshFastEdit(edit);
    ASSERT_FALSE(edit->ReadOnly()) << "an object without an area takes one";
    QString error;
    EXPECT_TRUE(Type(edit, "72,5", error)) << error.toStdString();
    EXPECT_NE(edit->OrmelFastAccessID, 0);
    db::TDataSet* rows = FCard->DetailDataSet(QStringLiteral("Koef"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger(), 1);
    // a second value typed changes the same row
    EXPECT_TRUE(Type(edit, "80", error)) << error.toStdString();
    EXPECT_EQ(rows->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("Val")).AsFloat(), 80);
    EXPECT_FALSE(Type(edit, "восемь", error)) << "a text that is no number is refused";
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("Val")).AsFloat(), 80);
    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The cast fixes the text at one decimal, so 80 reads as 80.0 whatever scale the column has.
    EXPECT_EQ(Sql("select SpKoef_ID || '=' || Val::numeric(10, 1) from Koef where Key_ID = 125"), "1=80.0");
}

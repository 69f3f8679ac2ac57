// The premises card's look-up lists over a real ormhost on the demo database: narrowed for the record while
// they are down or while their editor has the focus, whole again afterwards; a purpose that may not be
// chosen goes back to the one the editor had, and Delete empties the purpose of a writable editor.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

namespace {

class AppartCardLookupsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        FHooks = client::services::LookupListHooks();
    }
    void TearDown() override
    {
        client::services::LookupListHooks() = FHooks;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
    client::services::TLookupListHooks FHooks;
};

TEST_F(AppartCardLookupsTest, ListsAreNarrowedForTheRecordWhileDownAndWholeAgainAfterwards)
{
    MessageLog messages; // the basis document the editing card asks for is not chosen
    FCard = OpenAppartCard(125, 2, FList);
    ASSERT_TRUE(FCard);
    // the program's own hooks narrow the lists; recorded here around them
    QStringList calls;
    const auto program = client::services::LookupListHooks();
    client::services::LookupListHooks().SetLookupFilter
        = [&](ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestr, int AUr, const QString& ABase) {
              calls << QStringLiteral("set %1 %2").arg(AEditor->objectName()).arg(AReestr);
              EXPECT_EQ(ARecord, FCard->CDS);
              program.SetLookupFilter(AEditor, ARecord, AReestr, AUr, ABase);
          };
    client::services::LookupListHooks().ClearLookupFilter = [&](ui::TOrmelDBLookupComboBox* AEditor) {
        calls << QStringLiteral("clear ") + AEditor->objectName();
        program.ClearLookupFilter(AEditor);
    };
    const auto dropAndClose = [](ui::TOrmelDBLookupComboBox* AEditor) {
        auto* inner = static_cast<ui::TLookupCombo*>(AEditor->InnerWidget());
        inner->showPopup();
        inner->hidePopup();
        QApplication::processEvents();
    };
    for (ui::TOrmelDBLookupComboBox* e : {FCard->NaznDBLEdit, FCard->KvartalDBLEdit})
        dropAndClose(e);
    FCard->CreateReasonDbLEditEnter();
    FCard->CreateReasonDbLEditExit();
    EXPECT_EQ(calls,
        (QStringList {QStringLiteral("set NaznDBLEdit 2"), QStringLiteral("clear NaznDBLEdit"),
            QStringLiteral("set KvartalDBLEdit 2"), QStringLiteral("clear KvartalDBLEdit"),
            QStringLiteral("set CreateReasonDbLEdit 2"), QStringLiteral("clear CreateReasonDbLEdit")}));

    // the sub-registers of the card's register that are not deleted, then every register again
    db::TDataSet& registers = client::services::Services().RefBook(QStringLiteral("SpReestrCDS"));
    const int all = registers.RecordCount();
    FCard->PodReestrDBEditTreePropertiesInitPopup();
    EXPECT_EQ(std::to_string(registers.RecordCount()),
        Sql("select count(*) from SpReestr where Reestr_ID = 2 and coalesce(IsDel, 'N') <> 'Y'"));
    for (registers.First(); !registers.Eof(); registers.Next())
        EXPECT_EQ(registers.FieldByName(QStringLiteral("Reestr_ID")).AsInteger(), 2);
    FCard->PodReestrDBEditTreePropertiesCloseUp();
    EXPECT_EQ(registers.RecordCount(), all);
}

TEST_F(AppartCardLookupsTest, ARefusedPurposeGoesBackAndDeleteEmptiesAWritablePurpose)
{
    MessageLog messages; // the basis document the editing card asks for is not chosen
    FCard = OpenAppartCard(125, 2, FList);
    ASSERT_TRUE(FCard);
    db::TField* purpose = FCard->NaznDBLEditTree->Field();
    ASSERT_NE(purpose, nullptr);
    const Variant before = purpose->Value();
    // "Склад" may no longer be chosen
    db::TDataSet& book = client::services::Services().RefBook(QStringLiteral("SpNaznCDS"));
    ASSERT_TRUE(book.Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    book.Edit();
    book.FieldByName(QStringLiteral("ChoiceDenied")).SetAsString(QStringLiteral("Y"));
    book.Post();

    FCard->CDS->Edit();
    purpose->SetValue(Variant(int32_t(3)));
    FCard->NaznDBLEditTreeExit();
    EXPECT_NE(purpose->AsString(), QStringLiteral("3")) << "a refused purpose is undone";
    purpose->SetValue(Variant(int32_t(4)));
    FCard->NaznDBLEditTreeExit();
    EXPECT_EQ(purpose->AsInteger(), 4) << "an allowed one stays";

    int key = Qt::Key_Delete;
    FCard->NaznDBLEditTree->setEnabled(true);
    FCard->NaznDBLEditTree->SetReadOnly(false);
    FCard->NaznDBLEditTreeKeyDown(key);
    EXPECT_TRUE(purpose->IsNull());
    EXPECT_EQ(key, 0);
    purpose->SetValue(Variant(int32_t(4)));
    FCard->NaznDBLEditTree->SetReadOnly(true);
    key = Qt::Key_Delete;
    FCard->NaznDBLEditTreeKeyDown(key);
    EXPECT_EQ(purpose->AsInteger(), 4) << "a read-only purpose stays";
    EXPECT_EQ(key, int(Qt::Key_Delete));
    FCard->CDS->Cancel();
    EXPECT_EQ(purpose->Value().AsString(), before.AsString());
}

} // namespace

// The premises card's commands over a real ormhost on the demo database: the number parts pasted into the editor
// the menu was opened on, the whole number copied, and the operations and history menus by register and user.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

namespace {

class AppartCardCommandsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(AppartCardCommandsTest, NumberPartsArePastedIntoTheirEditorAndTheWholeNumberCopied)
{
    MessageLog messages;
    FCard = OpenAppartCard(125, 1, FList);
    EXPECT_FALSE(FCard->KNumPMPopup()) << "nothing is pasted into a card that is only viewed";
    FCard = OpenAppartCard(125, 2, FList);
    ASSERT_TRUE(FCard->KNumPMPopup());
    const std::pair<ui::TOrmelDataEditor*, const char*> parts[]
        = {{FCard->KNumDBEdit, "KNum"}, {FCard->KNum2DBEdit, "KNum2"}, {FCard->KNum3DBEdit, "KNum3"}};
    const char* const texts[] = {"0012", "", "07"};
    for (size_t i = 0; i < 3; ++i) {
        QApplication::clipboard()->setText(QString::fromLatin1(texts[i]));
        FCard->KNumPM_PasteClick(parts[i].first);
        EXPECT_EQ(FCard->CDS->FieldByName(QString::fromLatin1(parts[i].second)).AsString(), QString::fromLatin1(texts[i]));
    }
    FCard->KNumPM_CopyClick();
    // no area or quarter on this object: the leading zeros go, the empty part is left out
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12:7"));
}

TEST_F(AppartCardCommandsTest, TheMenusOfferWhatTheRegisterAndTheUserMayHave)
{
    MessageLog messages;
    FCard = OpenAppartCard(125, 1, FList);
    FCard->OperationPopupMenuPopup();
    EXPECT_TRUE(FCard->AuditItem->isVisible()) << "the administrator reads the audit";
    EXPECT_TRUE(FCard->ChangesItem->isEnabled());
    QStringList items;
    for (QAction* a : FCard->AutoBtn->menu()->actions())
        if (!a->isSeparator())
            items << a->objectName();
    EXPECT_LT(items.indexOf(QStringLiteral("NChangeReestrMaster")), items.indexOf(QStringLiteral("NSyncAdrSubObj")));
    EXPECT_LT(items.indexOf(QStringLiteral("NAddAsLand")), items.indexOf(QStringLiteral("FilesItem")));
    EXPECT_EQ(items.mid(items.size() - 3),
        QStringList({QStringLiteral("ChangesItem"), QStringLiteral("ProtocolItem"), QStringLiteral("AuditItem")}));

    auto& svc = client::services::Services();
    const bool grand = svc.UserGrandAdmin;
    svc.UserID = 2;
    svc.UserGrandAdmin = false;
    FCard->OperationPopupMenuPopup();
    EXPECT_FALSE(FCard->AuditItem->isVisible()) << "a clerk does not";
    svc.UserID = 1;
    svc.UserGrandAdmin = grand;

    // "История" drops down its three views; the previous objects follow the button
    ASSERT_EQ(FCard->HistBtn->menu(), FCard->HistMenu);
    FCard->HistMenuPopup();
    EXPECT_EQ(FCard->HistN->isEnabled(), FCard->HistBtn->isEnabled());
    EXPECT_EQ(FCard->NHistName->text(), QStringLiteral("История наименований"));
}

} // namespace

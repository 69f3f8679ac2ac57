// The land-lease card and the outside document system: what a delete, a save and the system's items do.
#include "LArCardFixture.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::TLArCardFrm;

namespace {

struct ZEREVCalls : client::services::IZEREVClient {
    std::shared_ptr<std::vector<int>> Deleted;
    bool DeleteDocument(int AContractID, const QUuid&) override
    {
        Deleted->push_back(AContractID);
        return true;
    }
    bool OpenDocument(const QUuid&) override { return true; }
};

} // namespace

TEST_F(LArCardTest, TheOutsideDocumentAndTheRegistersLinkGoOnlyAfterTheCardIsDeleted)
{
    Sql("update LArenda set QADE_ID = '6f1b7c52-3d0e-4a8e-9a51-2c1d0f3e4a09' where ID in (700000001, 700000006);"
        "update LArenda set SpState_ID = 1 where ID = 700000006;"
        "insert into GU_LinkedIDs (ID, TableName, ZEREV_ID, OLV_ID) values (700000101, 'LArenda', "
        "'{6F1B7C52-3D0E-4A8E-9A51-2C1D0F3E4A09}', 700000001),"
        " (700000106, 'LArenda', '{L6}', 700000006), (700000107, 'Land', '{L7}', 700000006); select 1");
    // the register's links are kept by the synchronisation library, which is there
    client::services::SetOutsideLibraryDir(ormel::test::SyncZerevDir() + QStringLiteral("_whole"));
    client::integrations::CheckSyncZerevAvailable();
    auto deleted = std::make_shared<std::vector<int>>();
    client::services::SetZEREVClientFactory([deleted] {
        auto c = std::make_unique<ZEREVCalls>();
        c->Deleted = deleted;
        return std::unique_ptr<client::services::IZEREVClient>(std::move(c));
    });
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        // an actual contract is not deleted: its outside document stays
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        card.show();
        card.DelBtn->setEnabled(true);
        card.DelBtn->click();
        EXPECT_TRUE(deleted->empty());
        EXPECT_EQ(Sql("select count(*) from LArenda where ID = 700000001"), "1");
        EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where ID = 700000101"), "1");
        // its document deleted from the menu (offered where the exchange's folder is set) takes the document's link along
        client::services::TCheckSettings& settings = client::services::CheckSettings();
        const QString oldDir = settings.ZEREVExchangeDirectory;
        settings.ZEREVExchangeDirectory = QStringLiteral("/tmp");
        card.RefreshOperationMenu();
        settings.ZEREVExchangeDirectory = oldDir;
        ASSERT_TRUE(card.DelZEREVItem->isEnabled());
        card.DelZEREVItem->trigger();
        EXPECT_EQ(*deleted, std::vector<int> {700000001}) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where ID = 700000101"), "0")
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("QADE_ID")).IsNull());
        deleted->clear();
    }
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000006))));
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    card.DelBtn->setEnabled(true);
    card.DelBtn->click();
    EXPECT_EQ(Sql("select count(*) from LArenda where ID = 700000006"), "0")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(*deleted, std::vector<int> {700000006});
    // the contract's own link goes with it; a plot keyed like it keeps its own
    EXPECT_EQ(Sql("select string_agg(ID::text, ',' order by ID) from GU_LinkedIDs where ID between 700000101 and 700000107"),
        "700000107");
    client::services::SetZEREVClientFactory(nullptr);
    client::integrations::UnloadZerevSyncLibrary();
    client::services::SetOutsideLibraryDir(QString());
    client::integrations::CheckSyncZerevAvailable();
}

// A land contract sent to the outside document system: a save that changes a value the system was given
// offers to send it again, and "Да" sends it; a save that changes nothing it was given asks nothing.
TEST_F(LArCardTest, ASaveThatChangesTheValuesTheDocumentSystemWasGivenOffersToSendThemAgain)
{
    const QString guid = QStringLiteral("{0B5D4C1E-7A2F-4E0B-9C3D-2F1A5B6C7D8E}");
    Sql("update LArenda set QADE_ID = '" + guid.toStdString() + "' where ID = 700000001; select 1");
    std::vector<int> sent;
    client::services::SetZEREVUpdateProc([&](int AID, int) {
        sent.push_back(AID);
        return guid.mid(1, guid.size() - 2);
    });
    TMain main(*FDM);
    client::services::TCheckSettings& settings = client::services::CheckSettings(); // the main window read them
    const QString oldDir = settings.ZEREVExchangeDirectory;
    settings.ZEREVExchangeDirectory = QStringLiteral("/tmp");
    MessageLog messages; // "Да" to the question
    const QString question = QStringLiteral("Изменены переданные в VADAZ данные!\r\nОтправить новые данные в VADAZ?");
    const struct {
        const char* Field;
        const char* Value;
        bool Asked;
    } cases[] = {{"Descript", "Для размещения торгового павильона", true}, {"Prim", "Пересмотр арендной платы", false}};
    for (const auto& c : cases) {
        TMainReestrPage* page = LandList(main, 700000001);
        ASSERT_NE(page, nullptr);
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        ASSERT_NE(card.CDS->FindField(QStringLiteral("QADE_ID")), nullptr);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("QADE_ID")).AsString(), guid);
        card.CDS->Edit();
        card.CDS->FieldByName(QString::fromLatin1(c.Field)).SetAsString(QString::fromUtf8(c.Value));
        messages.Texts.clear();
        sent.clear();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(messages.Texts.contains(question), c.Asked)
            << c.Field << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(sent, c.Asked ? std::vector<int> {700000001} : std::vector<int> {}) << c.Field;
    }
    client::services::SetZEREVUpdateProc({});
    settings.ZEREVExchangeDirectory = oldDir;
}

// The document system's menu: shown where its folder is set and usable in viewing only; its card opens, and
// is deleted, only for a contract sent to it; a signed contract's document is unloaded or opened again by the
// grand administrator alone; a refused synchronisation is told to the user instead of leaving the menu.
TEST_F(LArCardTest, TheDocumentSystemsItemsFollowTheSendingTheStateTheAdministratorAndTheMode)
{
    auto main = std::make_unique<TMain>(*FDM);
    client::services::TCheckSettings& settings = client::services::CheckSettings();
    client::services::TClientServices& svc = client::services::Services();
    const QString oldDir = settings.ZEREVExchangeDirectory;
    const bool oldGrand = svc.UserGrandAdmin;
    MessageLog messages;
    const auto items = [](TLArCardFrm& ACard) {
        ACard.RefreshOperationMenu();
        QString r;
        for (QAction* a : {ACard.OpenCardItem, ACard.UnloadDocItem, ACard.OpenDocItem, ACard.SyncItem, ACard.DelZEREVItem})
            r += a->isEnabled() ? u'+' : u'-';
        return r;
    };
    const struct {
        const char* QADE;
        int State;
        bool Grand;
        const char* Items; // open card, unload, open document, synchronise, delete
    } cases[] = {
        {"null", 1, true, "-+---"},
        {"'{6F1B7C52-3D0E-4A8E-9A51-2C1D0F3E4A09}'", 1, false, "+++++"},
        {"'{6F1B7C52-3D0E-4A8E-9A51-2C1D0F3E4A09}'", 2, false, "+---+"},
        {"'{6F1B7C52-3D0E-4A8E-9A51-2C1D0F3E4A09}'", 21, true, "+++++"},
    };
    for (const auto& c : cases) {
        Sql("update LArenda set QADE_ID = " + std::string(c.QADE) + ", SpState_ID = " + std::to_string(c.State)
            + " where ID = 700000001; select 1");
        // the register's list is read afresh by a new main window
        main.reset();
        main = std::make_unique<TMain>(*FDM);
        settings.ZEREVExchangeDirectory = QStringLiteral("/tmp"); // the main window read the constant's empty value
        svc.UserGrandAdmin = c.Grand;
        TMainReestrPage* page = LandList(*main, 700000001);
        ASSERT_NE(page, nullptr);
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        card.show();
        EXPECT_EQ(items(card), QString::fromLatin1(c.Items)) << c.QADE << " " << c.State << " " << c.Grand;
        EXPECT_TRUE(card.ZEREVMenu->menuAction()->isVisible());
        EXPECT_TRUE(card.ZEREVMenu->menuAction()->isEnabled());
        if (c.State == 1 && !c.Grand) {
            messages.Texts.clear();
            EXPECT_NO_THROW(card.SyncItem->trigger());
            EXPECT_TRUE(
                messages.Texts.contains(QStringLiteral("Не удалось подключиться к VADAZ!\r\nБиблиотека обмена не подключена.")))
                << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        }
    }
    svc.UserGrandAdmin = oldGrand;
    {
        TMainReestrPage* page = LandList(*main, 700000001);
        ASSERT_NE(page, nullptr);
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        card.RefreshOperationMenu();
        EXPECT_FALSE(card.ZEREVMenu->menuAction()->isEnabled()) << "the exchange works from a saved card";
        card.CancelUpdatesCDS();
    }
    settings.ZEREVExchangeDirectory.clear();
    TMainReestrPage* page = LandList(*main, 700000001);
    ASSERT_NE(page, nullptr);
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    emit card.OperationPopupMenu->aboutToShow();
    EXPECT_FALSE(card.ZEREVMenu->menuAction()->isVisible()) << "no exchange folder, no exchange";
    EXPECT_EQ(items(card), QStringLiteral("-----"));
    // the outside register's exchange log of the contract, newest first
    QAction* log = card.OperationPopupMenu->findChild<QAction*>(QStringLiteral("ioLogObjItem"));
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->isVisible());
    ASSERT_TRUE(log->isEnabled());
    QStringList notes;
    StepInModal<client::objects::T_ioLogObjFrm>([&](client::objects::T_ioLogObjFrm& w) {
        for (w.CDS_->First(); !w.CDS_->Eof(); w.CDS_->Next())
            notes << w.CDS_->FieldByName(QStringLiteral("Prim")).AsString();
        w.reject();
    });
    log->trigger();
    EXPECT_EQ(notes,
        (QStringList {QStringLiteral("Договор не найден в ЕГРН по номеру регистрации"),
            QStringLiteral("Сведения о договоре переданы после регистрации")}));
    settings.ZEREVExchangeDirectory = oldDir;
}

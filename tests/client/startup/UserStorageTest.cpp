// The layouts of a logged-in client: design.UserStorage rows of the session's user through the
// server's provider.
#include "ClientFixture.h"
#include "UiFixture.h"
#include "client/services/core/Services.h"
#include "client/startup/UserStorageStore.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>

using namespace ormel;
using namespace ormel::test;

namespace {

// Checks that grid and form layouts travel through the server into design.UserStorage and back.
// SetUp connects a session, wraps its data module as an application server, builds the store over
// that and installs it as the UI's hooks, so a grid reaches the table without the test calling the
// store. Db reads the table over a direct connection of its own, so the checks see what was really
// committed rather than the client's view of it.
class UserStorageTest : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ConnectThroughRelay();
        Server = std::make_unique<client::services::TBrokerAppServer>(*FDM);
        FStore = std::make_unique<client::TUserStorageStore>(*Server);
        FStore->InstallAsHooks();
    }
    void TearDown() override
    {
        // The hooks lead to FStore, so they are reset first, before the session beneath it is torn
        // down.
        ui::ResetHooks();
        ClientFixture::TearDown();
    }
    std::string Db(const std::string& ASql)
    {
        PgConn conn = FDb.Connect();
        return PgValue(conn.get(), ASql);
    }
    // Every grid made here has the same storage name and data set, so they all address one stored
    // layout. Nothing is restored here; a test calls RestoreCurrentGrid when it wants the saved
    // state.
    std::unique_ptr<ui::TOrmelGrid> MakeGrid()
    {
        auto g = std::make_unique<ui::TOrmelGrid>();
        g->OrmelProperties().StorageName = QStringLiteral("Помещения (PremCDS)");
        g->ActiveView()->SetDataSet(&P.DS);
        g->ActiveView()->Loaded();
        return g;
    }
    int Col(ui::TOrmelGrid& g, const char* n) { return ui::FindColumnIndexByFieldName(*g.ActiveView(), QString::fromLatin1(n)); }
    TPremises P;
    std::unique_ptr<client::services::TBrokerAppServer> Server;
    // Built over *Server, and declared after it so that it is destroyed first.
    std::unique_ptr<client::TUserStorageStore> FStore;
};

TEST_F(UserStorageTest, AGridLayoutIsOneRowOfTheUserAndComesBackInANewWindow)
{
    {
        // No save is called in this block: the row checked below comes from the grid's own saving,
        // done by the time it is destroyed.
        auto g = MakeGrid();
        QHeaderView& h = *g->ActiveView()->header();
        // moveSection takes visual positions while Col gives a logical index, hence the
        // conversion; resizing and hiding take the logical index directly.
        h.moveSection(h.visualIndex(Col(*g, "District")), 0);
        h.resizeSection(Col(*g, "Name"), 240);
        h.setSectionHidden(Col(*g, "ID"), true);
        g->ActiveView()->DataController().sort(Col(*g, "Rent"), Qt::DescendingOrder);
        g->ActiveView()->DataController().SetGroupColumns({Col(*g, "Kind")});
    }
    // One string checks three things: a single row, owned by user 1, of storage type 2.
    EXPECT_EQ(Db("select count(*) || ' ' || min(User_ID) || ' ' || min(SpStorageType_ID) from design.UserStorage"
                 " where StorageName = 'Помещения (PremCDS)'"),
        "1 1 2");
    EXPECT_EQ(Db("select count(*) from design.UserStorage where LastAccess > now() - interval '1 minute'"), "1");
    EXPECT_EQ(Db("select length(Body) > 16 from design.UserStorage"), "t");

    // restored and saved again: the same row
    {
        auto g = MakeGrid();
        g->OrmelProperties().RestoreCurrentGrid(false);
    }
    // Still one row, so a repeated save updates the existing layout instead of adding another.
    EXPECT_EQ(Db("select count(*) from design.UserStorage"), "1");

    auto g = MakeGrid();
    g->OrmelProperties().RestoreCurrentGrid(false);
    QHeaderView& h = *g->ActiveView()->header();
    // logicalIndex(0) asks which column stands first on screen, which is where District was moved.
    EXPECT_EQ(h.logicalIndex(0), Col(*g, "District"));
    EXPECT_EQ(h.sectionSize(Col(*g, "Name")), 240);
    EXPECT_TRUE(h.isSectionHidden(Col(*g, "ID")));
    EXPECT_EQ(g->ActiveView()->DataController().GroupColumns(), std::vector<int> {Col(*g, "Kind")});
}

TEST_F(UserStorageTest, TheServerServesAndWritesTheSessionsUserOnly)
{
    {
        // Written past the server, as the session could not create a row for user 2 itself. The
        // text is the same one the session asks for, so only the user tells the rows apart.
        PgConn conn = FDb.Connect();
        PgExec(conn.get(),
            "insert into design.UserStorage (User_ID, StorageName, SpStorageType_ID, Body) values (2, 'Окно', 1, 'чужое')");
    }
    QByteArray s;
    FStore->Restore(QStringLiteral("Окно"), s, ui::skForm);
    EXPECT_TRUE(s.isEmpty());

    // a client naming another user reads and writes its own rows all the same
    db::TClientDataSet cds;
    cds.SetRemoteServer(Server.get());
    cds.SetProviderName(QStringLiteral("UserStorageProv"));
    cds.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("User_ID")).SetValue(Variant(int32_t(2)));
    cds.Params().CreateParam(TFieldType::ftString, QStringLiteral("StorageName")).SetValue(Variant(QStringLiteral("Окно")));
    cds.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("SpStorageType_ID")).SetValue(Variant(int32_t(1)));
    cds.Open();
    // User 2 does have such a row, so an empty result shows that the server used the session's
    // user and not the parameter.
    EXPECT_TRUE(cds.IsEmpty());
    cds.Append();
    cds.FieldByName(QStringLiteral("User_ID")).SetValue(Variant(int32_t(2)));
    cds.FieldByName(QStringLiteral("StorageName")).SetValue(Variant(QStringLiteral("Окно")));
    cds.FieldByName(QStringLiteral("SpStorageType_ID")).SetValue(Variant(int32_t(1)));
    cds.FieldByName(QStringLiteral("Body")).SetValue(Variant(QByteArray("своё")));
    cds.Post();
    // ApplyUpdates returns the number of errors; the foreign User_ID is not rejected but replaced.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    // The new body landed under user 1, and user 2's row kept its own.
    EXPECT_EQ(Db("select string_agg(User_ID || ':' || convert_from(Body, 'UTF8'), ',' order by User_ID) from design.UserStorage"),
        "1:своё,2:чужое");
    FStore->Restore(QStringLiteral("Окно"), s, ui::skForm);
    EXPECT_EQ(s, QByteArray("своё"));

    // kind 3 is no store's
    EXPECT_EQ(ErrorOf([&] { FStore->Store(QStringLiteral("Окно"), s, 3); }), QStringLiteral("Неподдерживаемый тип хранилища"));
}

} // namespace

/*
 * Builds a second PostgreSQL database with three organisation types, writes server settings that
 * point at it, and drives the recoding window against it. The tests check the rows shown, the
 * saved recoding and, through pg_stat_activity, how many sessions the outside database has. The
 * fixture prepares that database and the settings before the base set-up runs. A derived fixture
 * leaves the settings out to check that the window then refuses to open.
 */
#include "client/refbooks/RecodeDeloDocSForm.h"
#include "RefBooksFixture.h"
#include "client/services/openers/WindowOpeners.h"
#include "server/utils/ServerSettings.h"
#include "ui/DataSetModel.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TRecodeDeloDocSFrm;

// The outside document system's database: a database of its own on the test cluster holding its
// organisation types, known to the server by its settings only.
class RecodeDeloDocSFormTest : public RefBooksFixture {
protected:
    void SetUp() override
    {
        // The name goes into SQL unquoted and is later compared with datname, so it has to be a
        // plain lower-case identifier: PostgreSQL folds unquoted names.
        FDeloName = FDb.Name() + QStringLiteral("_delo");
        {
            PgConn admin = PgConnect(FDb.Env().ConnInfo());
            // Clears what an interrupted run may have left. Drop and create are sent separately
            // because PostgreSQL refuses to create a database inside a transaction, and one
            // multi-statement string would run as one.
            PgExec(admin.get(), "drop database if exists " + FDeloName.toStdString());
            PgExec(admin.get(), "create database " + FDeloName.toStdString());
        }
        {
            // Scoped so that this session ends before the test starts; otherwise DeloBackends()
            // would count it.
            PgConn delo = PgConnect(FDb.Env().ConnInfo(FDeloName));
            PgExec(delo.get(),
                "create table Org_Type_CL (ISN_LClassif integer primary key, Classif_Name varchar(255));"
                "insert into Org_Type_CL values (3601, 'Органы местного самоуправления'), (3602, 'Федеральные органы'),"
                " (3603, 'Граждане')");
        }
        if (WithDelo) {
            server::TServerSettings s;
            s.DeloDB.Use = true;
            s.DeloDB.DBType = 1;
            s.DeloDB.ServerName = FDb.Env().Host;
            s.DeloDB.ServerLogin = FDb.Env().User;
            s.DeloDB.ServerPassword = QStringLiteral("unused-by-local-trust");
            s.DeloDB.DataBaseName = FDeloName;
            // A failed assertion returns from here, skipping the base set-up, but GoogleTest still
            // calls TearDown.
            ASSERT_TRUE(server::WriteServerSettings(s, FHost.IniFileName(),
                server::TSettingsProtector(FHost.Environment().value(QStringLiteral("ORMEL_SETTINGS_KEY"))), server::spDelo));
        }
        RefBooksFixture::SetUp();
    }
    void TearDown() override
    {
        RefBooksFixture::TearDown();
        PgConn admin = PgConnect(FDb.Env().ConnInfo());
        // Sessions still open on the database would make a plain drop fail; force ends them first.
        PgExec(admin.get(), "drop database if exists " + FDeloName.toStdString() + " with (force)");
    }
    // Counts from a session on another database, so the query never includes itself. The result is
    // text, hence the comparisons with "0" and "1".
    std::string DeloBackends()
    {
        PgConn admin = PgConnect(FDb.Env().ConnInfo());
        return PgValue(admin.get(), "select count(*) from pg_stat_activity where datname = '" + FDeloName.toStdString() + "'");
    }
    // Gives null when Init fails, so callers check the pointer before using it.
    std::unique_ptr<TRecodeDeloDocSFrm> Open()
    {
        auto w = std::make_unique<TRecodeDeloDocSFrm>();
        if (!w->Init())
            return nullptr;
        w->show();
        return w;
    }
    QString FDeloName;
    // Read during SetUp, so a derived fixture has to change it before calling this one's.
    bool WithDelo = true;
};

TEST_F(RecodeDeloDocSFormTest, TheServerReadsTheOutsideTypesOnceAndANewRecodingIsSaved)
{
    EXPECT_EQ(DeloBackends(), "0") << "nothing connects before the window";
    auto w = Open();
    ASSERT_TRUE(w) << Errors.join('|').toStdString();
    EXPECT_EQ(DeloBackends(), "1");
    ASSERT_EQ(w->GridView->DataController().VisibleRecordCount(), 2) << "the demo's two recodings";
    const int row = w->GridView->Model().CurrentRow();
    EXPECT_EQ(w->CellText(row, QStringLiteral("DELODocS_ID")), QStringLiteral("Органы местного самоуправления"));
    EXPECT_EQ(w->CellText(row, QStringLiteral("OLVDocS_ID")), QStringLiteral("Администрация города"));
    EXPECT_TRUE(w->DelBtn->isEnabled());

    // two new rows get the sequence's codes, above the table's largest
    w->AddRecord();
    const int first = w->NewID;
    EXPECT_GT(first, 2);
    w->DELODocIstDBLEdit->SetKey(Variant(int32_t(3603)));
    // Emitted by hand so that handlers of the signal run whatever SetKey itself emits; the check
    // of OLVDocS_ID below shows that the key reached the dataset.
    Q_EMIT w->DELODocIstDBLEdit->currentIndexChanged(0);
    w->OLVDocIstDBLEdit->SetKey(Variant(int32_t(2)));
    Q_EMIT w->OLVDocIstDBLEdit->currentIndexChanged(0);
    EXPECT_EQ(w->RecodeDeloDocSourceCDS->FieldByName(QStringLiteral("OLVDocS_ID")).AsInteger(), 2);
    w->AddRecord();
    EXPECT_GT(w->NewID, first);
    // Drops only the second new row, so the save adds one recoding: 2 + 1 = 3 rows on reopening.
    w->RecodeDeloDocSourceCDS->Cancel();
    ASSERT_TRUE(w->Save()) << Errors.join('|').toStdString();
    EXPECT_EQ(
        Sql("select DELODocS_ID || '>' || OLVDocS_ID from RecodeDeloDocSource where ID = " + std::to_string(first)), "3603>2");

    // opened again in the run: no second connection, the saved row shown
    w = Open();
    // The assignment destroys the first window only after the second has been opened, so the two
    // briefly coexist.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GridView->DataController().VisibleRecordCount(), 3);
    EXPECT_EQ(DeloBackends(), "1");
    // through the main menu's opener as well
    QTimer::singleShot(0, [] {
        // Queued before the opener is called: the timer fires once an event loop runs, so an
        // opener that waits for its window to close can return.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String("RecodeDeloDocSFrm"))
                top->close();
    });
    EXPECT_TRUE(services::OpenServiceWindow(QStringLiteral("TRecodeDeloDocSFrm"), {}));
    EXPECT_EQ(DeloBackends(), "1");
}

class RecodeDeloDocSFormWithoutDeloTest : public RecodeDeloDocSFormTest {
protected:
    void SetUp() override
    {
        // Must precede the base call, which reads the flag.
        WithDelo = false;
        RecodeDeloDocSFormTest::SetUp();
    }
};

TEST_F(RecodeDeloDocSFormWithoutDeloTest, NoOutsideDatabaseNoWindow)
{
    EXPECT_FALSE(Open());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(
        QStringLiteral("Не удалось подключиться к БД системы \"Дело\".\r\nОбратитесь к администратору системы.")))
        << Errors[0].toStdString();
    // The outside database does exist here; only its settings are absent, so zero sessions means
    // no connection was left open.
    EXPECT_EQ(DeloBackends(), "0");
}

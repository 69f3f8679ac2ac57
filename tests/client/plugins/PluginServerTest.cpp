// What a plug-in reaches through the session's server calls, against a real ormhost: statements,
// its own datasets on provider copies, constants.
#include "PluginFixture.h"
#include "client/plugins/PluginDataSet.h"
#include "client/services/core/Constants.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::plugins;
using namespace ormel::test;

class PluginServerTest : public ServicesFixture {
protected:
    IOPDataBase* DB()
    {
        IOPDataBase* db = nullptr;
        PluginAppCore()->QueryInterface(IOPDataBase::IID, reinterpret_cast<void**>(&db));
        db->Release(); // the core lives as long as the process
        return db;
    }
    int CopyProviders()
    {
        int n = 0;
        for (const QString& p : ProviderNames())
            n += p.startsWith(QLatin1Char('_')) ? 1 : 0;
        return n;
    }
};

TEST_F(PluginServerTest, AStatementOfAPlugInIsRefusedByTheServerWithItsText)
{
    // a plug-in's statement is none of those the client sends: the server refuses it and says why
    OPString error = nullptr;
    OPBool ok = OP_TRUE;
    ASSERT_EQ(DB()->ExecSQL(OPText(QStringLiteral("update Const set Val = Val where 1 = 0")), &error, &ok), OP_S_OK);
    EXPECT_EQ(ok, OP_FALSE);
    EXPECT_TRUE(TakeText(error).startsWith(QStringLiteral("Выполнение SQL-команды клиента запрещено")));

    OPVariant v {};
    ASSERT_EQ(DB()->ExecSQLScalar(OPText(QStringLiteral("select count(*) from AdmUsers where ID = 1")), &v), OP_S_OK);
    EXPECT_EQ(FromOPVariant(&v).AsInteger(), 1);
    OPVariantClear(&v);
}

TEST_F(PluginServerTest, APlugInsDataSetLivesOnItsOwnProviderCopy)
{
    const int before = CopyProviders();
    IOPDataSet* ds = nullptr;
    ASSERT_EQ(DB()->CreateDataSet(OPText(QString()), &ds), OP_S_OK) << LastErrorText().toStdString();
    ASSERT_TRUE(ds);
    ASSERT_EQ(ds->SetSQLText(OPText(QStringLiteral("select ID, Name, cast('2019-07-18 13:05:09.120' as timestamp) as At, "
                                                   "cast(null as timestamp) as Never from AdmUsers where ID = 1"))),
        OP_S_OK);
    ASSERT_EQ(ds->Open(), OP_S_OK) << LastErrorText().toStdString();
    EXPECT_EQ(CopyProviders(), before + 1); // made by the first read
    OPString t = nullptr;
    ds->GetValueAsDateTime(OPText(QStringLiteral("At")), &t);
    EXPECT_EQ(TakeText(t), QStringLiteral("2019-07-18T13:05:09.120"));
    ds->GetValueAsDateTime(OPText(QStringLiteral("Never")), &t);
    EXPECT_EQ(TakeText(t), QStringLiteral("1899-12-30T00:00:00.000"));
    ds->GetValueAsDateTimeDef(OPText(QStringLiteral("Never")), OPText(QStringLiteral("нет")), &t);
    EXPECT_EQ(TakeText(t), QStringLiteral("нет"));
    OPBool found = OP_FALSE;
    OPVariant key {};
    ToOPVariant(Variant(1), &key);
    ds->Locate(OPText(QStringLiteral("ID")), &key, &found);
    EXPECT_EQ(found, OP_TRUE);
    EXPECT_EQ(ds->PostAndApply(), OP_E_UNEXPECTED); // browse: refused before anything is sent
    ds->Release(); // the copy goes with the wrapper
    EXPECT_EQ(CopyProviders(), before);
}

TEST_F(PluginServerTest, ConstantsAsStoredOrUpperCased)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "insert into Const (ID, WorkName, Val) values (32002, 'PlgConst', 'малое')");
    }
    IOPConsts* consts = nullptr;
    PluginAppCore()->QueryInterface(IOPConsts::IID, reinterpret_cast<void**>(&consts));
    OPString r = nullptr;
    consts->GetConstValue(OPText(QStringLiteral("PlgConst")), &r);
    EXPECT_EQ(TakeText(r), QStringLiteral("малое"));
    consts->GetConstValueDef(OPText(QStringLiteral("PlgConst")), OPText(QStringLiteral("x")), &r);
    EXPECT_EQ(TakeText(r), QStringLiteral("МАЛОЕ"));
    consts->GetConstValueDef(OPText(QStringLiteral("NoSuchPlgConst")), OPText(QStringLiteral("def")), &r);
    EXPECT_EQ(TakeText(r), QStringLiteral("DEF"));
    // a failure inside the reader reaches the plug-in under the method's place
    CutServer();
    services::ClearConstCache();
    EXPECT_EQ(consts->GetConstValue(OPText(QStringLiteral("Other")), &r), OP_E_UNEXPECTED);
    EXPECT_TRUE(LastErrorText().startsWith(QStringLiteral("IOPConsts.GetConstValue: ")));
    consts->Release();
}

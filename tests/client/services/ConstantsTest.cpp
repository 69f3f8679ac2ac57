#include "client/services/core/Constants.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/ItogColumns.h"
#include "client/startup/GlobalInfo.h"

#include <QSpinBox>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ConstantsTest : public ServicesFixture { };

TEST_F(ConstantsTest, OneServerCallPerNameEachReaderItsOwnDefault)
{
    EXPECT_EQ(ReadConstValue(QStringLiteral("NoSuchConstant"), QStringLiteral("A")), QStringLiteral("A"));
    {
        PgConn c = Db();
        PgExec(c.get(), "insert into Const (ID, WorkName, Val) values (32001, 'TestConstX', 'значение')");
    }
    EXPECT_EQ(ReadConstValue(QStringLiteral("TestConstX"), QString(), true), QStringLiteral("ЗНАЧЕНИЕ"));
    CutServer(); // every further read must come from the cache
    EXPECT_EQ(ReadConstValue(QStringLiteral("NOSUCHCONSTANT"), QStringLiteral("B")), QStringLiteral("B"));
    EXPECT_EQ(ReadConstValue(QStringLiteral("nosuchconstant")), QString());
    EXPECT_EQ(ReadConstValue(QStringLiteral("testconstx")), QStringLiteral("значение"));
    // the constants editor saved: the next read asks again
    ClearConstCache();
    EXPECT_ANY_THROW(ReadConstValue(QStringLiteral("TestConstX")));
}

// Names asked together are kept as their own reads would keep them, more of them than the connection sends
// ahead at once; a name kept already is not asked again, and the connection answers in order after them.
TEST_F(ConstantsTest, NamesAskedTogetherAreKeptAsTheirOwnReadsKeepThem)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "insert into Const (ID, WorkName, Val) values (32002, 'TestConstA', 'а'), (32003, 'TestConstB', 'б')");
    }
    EXPECT_EQ(ReadConstValue(QStringLiteral("TestConstA")), QStringLiteral("а"));
    {
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = 'другое' where ID = 32002");
    }
    QStringList names {QStringLiteral("TestConstA"), QStringLiteral("TestConstB"), QStringLiteral("testconstb")};
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("NoSuchConstant%1").arg(i);
    ReadConstsAhead(names);
    EXPECT_EQ(GetSQLStr(QStringLiteral("select 'после'")), QStringLiteral("после"));
    CutServer(); // every read from here on comes from what was kept
    EXPECT_EQ(ReadConstValue(QStringLiteral("TestConstA")), QStringLiteral("а")) << "kept before: not asked again";
    EXPECT_EQ(ReadConstValue(QStringLiteral("TESTCONSTB"), QString(), true), QStringLiteral("Б"));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ReadConstValue(QStringLiteral("NoSuchConstant%1").arg(i), QStringLiteral("D")), QStringLiteral("D"));
}

class LocalConstantsTest : public LocalServicesFixture {
protected:
    // A value as if the server had answered it.
    void Cached(const QString& AName, const QString& AValue)
    {
        db::TDataSet& cache = Svc().DataSets().DataSet(QStringLiteral("CacheConstMDS"));
        if (!cache.Active())
            cache.Open();
        cache.AppendRecord({Variant(AName), Variant(AValue)});
    }
};

TEST_F(LocalConstantsTest, NumbersWithEitherSeparator)
{
    struct Case {
        const char* Value;
        double Expected;
        bool Message;
    } cases[] = {{"12,5", 12.5, false}, {"12.5", 12.5, false}, {" 7 ", 7, false}, {"", 3, false}, {"12a", 3, true}};
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("F%1").arg(n++);
        Cached(name, QString::fromUtf8(c.Value));
        Errors.clear();
        EXPECT_DOUBLE_EQ(GetConstFloat(name, 3), c.Expected) << c.Value;
        EXPECT_EQ(Errors.size(), c.Message ? 1 : 0) << c.Value;
        if (c.Message) {
            EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Не удалось получить значение константы \"%1\"\r\nПо умолчанию "
                                                            "использовано значение \"3\".\r\n\r\n")
                                                 .arg(name)))
                << Errors[0].toStdString();
        }
    }
}

TEST_F(LocalConstantsTest, ListsSplitAtBars)
{
    struct Case {
        const char* Value;
        QStringList Items;
    } cases[] = {{"", {}}, {"a|", {QStringLiteral("a")}}, {"|a", {QString(), QStringLiteral("a")}},
        {"a||b", {QStringLiteral("a"), QString(), QStringLiteral("b")}}};
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("L%1").arg(n++);
        Cached(name, QString::fromUtf8(c.Value));
        QStringList items {QStringLiteral("old")};
        EXPECT_TRUE(GetConstStrings(items, name));
        EXPECT_EQ(items, c.Items) << c.Value;
    }
}

// The record limit of a filter window's spin editor: empty leaves it, letters or a negative number
// hide it, a number shows it.
TEST_F(LocalConstantsTest, TheRecordLimitSpinEditorFollowsDefTopRecords)
{
    struct Case {
        const char* Value;
        bool Visible;
        int Shown;
    } cases[] = {{"", true, 7}, {"250", true, 250}, {" 0 ", true, 0}, {"-5", false, 7}, {"сто", false, 7}};
    QWidget window;
    for (const Case& c : cases) {
        ClearConstCache();
        Cached(QStringLiteral("DefTopRecords"), QString::fromUtf8(c.Value));
        auto* edit = new QSpinBox(&window);
        edit->setMaximum(100000);
        edit->setValue(7);
        window.show();
        InitTopRecordsSpinEdit(edit);
        EXPECT_EQ(edit->isVisible(), c.Visible) << c.Value;
        if (c.Visible) {
            EXPECT_EQ(edit->value(), c.Shown) << c.Value;
        }
    }
}

// The totals thread's priority: the user's own, else (none or "по умолчанию") the constant's, kept
// in the client configuration where the thread reads it.
TEST_F(LocalConstantsTest, TheTotalsThreadPriorityIsTheUsersElseTheConstants)
{
    Cached(QStringLiteral("RefreshItogThreadPriority"), QStringLiteral("низкий"));
    QString& setting = GlobalInfo().ClientConfig.RefreshItogThreadPriority;
    const QString kept = setting;
    for (const auto& [user, expected] :
        std::vector<std::pair<QString, QString>> {{QString(), QStringLiteral("НИЗКИЙ")},
            {QStringLiteral("По умолчанию"), QStringLiteral("НИЗКИЙ")}, {QStringLiteral("высокий"), QStringLiteral("ВЫСОКИЙ")}}) {
        setting = user;
        EXPECT_TRUE(ResolveRefreshItogThreadPriority());
        EXPECT_EQ(setting, expected) << user.toStdString();
    }
    setting = kept;
}

// A new address row gets the default town and its area; a town the book's filter hides is still
// found; a constant that names no town leaves the row without one, and a row with a town keeps it.
TEST_F(ConstantsTest, ANewAddressGetsTheDefaultTownAndItsArea)
{
    struct Case {
        const char* Value;
        int Town, Area;
    } cases[] = {{"2", 2, 2}, {"1", 1, 1}, {"буквы", 0, 0}, {"-1", 0, 0}, {"999", 0, 0}};
    db::TDataSet& towns = RefBookDataSet(QStringLiteral("SpGorodCDS"));
    if (!towns.Active())
        towns.Open();
    towns.SetFilter(QStringLiteral("ID = 1"));
    towns.SetFiltered(true);
    for (const Case& c : cases) {
        {
            PgConn conn = Db();
            PgExec(conn.get(),
                QStringLiteral("update Const set Val = '%1' where WorkName = 'DefGorod_ID'")
                    .arg(QString::fromUtf8(c.Value))
                    .toStdString());
        }
        ClearConstCache();
        TOrmelMemDataSet adr;
        adr.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
        adr.AddField(QStringLiteral("SpGorod_ID"), TFieldType::ftInteger, 0);
        adr.AddField(QStringLiteral("SpArea_ID"), TFieldType::ftInteger, 0);
        adr.Open();
        adr.Append();
        adr.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
        SetDefaultGorod(&adr);
        EXPECT_EQ(adr.FieldByName(QStringLiteral("SpGorod_ID")).AsInteger(), c.Town) << c.Value;
        EXPECT_EQ(adr.FieldByName(QStringLiteral("SpArea_ID")).AsInteger(), c.Area) << c.Value;
        adr.FieldByName(QStringLiteral("SpGorod_ID")).SetAsInteger(1);
        adr.FieldByName(QStringLiteral("SpArea_ID")).SetAsInteger(1);
        SetDefaultGorod(&adr); // a town given is kept
        EXPECT_EQ(adr.FieldByName(QStringLiteral("SpGorod_ID")).AsInteger(), 1) << c.Value;
    }
    towns.SetFiltered(false);
}

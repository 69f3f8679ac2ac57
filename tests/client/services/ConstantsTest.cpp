#include "client/services/core/Constants.h"
#include "ServicesFixture.h"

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

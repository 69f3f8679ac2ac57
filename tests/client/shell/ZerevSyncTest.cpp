// The bridge to the outside register's synchronisation library and the link table, over a real ormhost
// on the demo database: links made once and refused when either side is linked otherwise, deleted in any
// letter case only while the library is there; the library bound whole, one missing entry named, the
// merge windows' automatic flag.
#include "client/integrations/ZerevSync.h"
#include "MainWindowFixture.h"
#include "client/services/exports/OutsideLibraries.h"
#include "core/OrmelError.h"

#include <QLibrary>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
namespace ci = ormel::client::integrations;

namespace {

class ZerevSyncTest : public MainWindowBaseTest {
protected:
    void TearDown() override
    {
        ci::UnloadZerevSyncLibrary();
        client::services::SetOutsideLibraryDir(QString());
        ci::CheckSyncZerevAvailable();
        MainWindowBaseTest::TearDown();
    }
    static void UseLibraryOf(const char* AVariant)
    {
        ci::UnloadZerevSyncLibrary();
        client::services::SetOutsideLibraryDir(QStringLiteral(ORMEL_SYNC_ZEREV_DIR "_") + QString::fromLatin1(AVariant));
        ci::CheckSyncZerevAvailable();
    }
    static int Probe(int AWhat)
    {
        QLibrary l(ci::ZerevSyncLibraryPath());
        auto f = reinterpret_cast<int32_t (*)(int32_t)>(l.resolve("FakeZerevProbe"));
        return f ? f(AWhat) : -100;
    }
    static QString Error(const std::function<void()>& ACall)
    {
        try {
            ACall();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

} // namespace

TEST_F(ZerevSyncTest, ALinkIsMadeOnceAndAConflictOnEitherSideIsRefused)
{
    const std::string count = "select count(*) from GU_LinkedIDs where TableName = 'Land'";
    const std::string before = Sql(count);
    ci::CreateZerevLink(QStringLiteral("Land"), 5, QStringLiteral("{A}"));
    ci::CreateZerevLink(QStringLiteral("Land"), 5, QStringLiteral("{A}"));
    EXPECT_EQ(std::stoi(Sql(count)), std::stoi(before) + 1);
    EXPECT_EQ(Sql("select CreateIst || '|' || MainTableName || '|' || MainOLV_ID from GU_LinkedIDs where ZEREV_ID = '{A}'"),
        "2|Land|5");

    const QString other = Error([] { ci::CreateZerevLink(QStringLiteral("Land"), 6, QStringLiteral("{A}")); });
    EXPECT_TRUE(other.contains(QStringLiteral("Ошибка при создании связи между идентификатором АС ОЛВ (6) и VADAZ ({A}).")))
        << other.toStdString();
    EXPECT_TRUE(other.contains(QStringLiteral("Указанный идентификатор VADAZ  уже связан с другой записью АС ОЛВ (5)!")))
        << other.toStdString();
    const QString second = Error([] { ci::CreateZerevLink(QStringLiteral("Land"), 5, QStringLiteral("{B}")); });
    EXPECT_TRUE(second.contains(QStringLiteral("Указанный идентификатор АС ОЛВ уже связан с другой записью в VADAZ ({A})")))
        << second.toStdString();
    // another kind of record is another table of links
    ci::CreateZerevLink(QStringLiteral("UrFiz"), 5, QStringLiteral("{B}"));
    EXPECT_EQ(std::stoi(Sql(count)), std::stoi(before) + 1);

    // without the library the deletions do nothing; with it, the register's id matches in any case
    UseLibraryOf("missing");
    EXPECT_FALSE(ci::SyncZerevAvailable());
    ci::DeleteZerevLinkByZerevID(QStringLiteral("Land"), QStringLiteral("{a}"));
    EXPECT_EQ(std::stoi(Sql(count)), std::stoi(before) + 1);
    UseLibraryOf("whole");
    ASSERT_TRUE(ci::SyncZerevAvailable());
    ci::DeleteZerevLinkByZerevID(QStringLiteral("Land"), QStringLiteral("{a}"));
    EXPECT_EQ(std::stoi(Sql(count)), std::stoi(before));
    ci::DeleteZerevLinkByOwnID(QStringLiteral("UrFiz"), 5);
    EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where TableName = 'UrFiz' and OLV_ID = 5"), "0");
}

TEST_F(ZerevSyncTest, TheLibraryIsBoundWholeOrItsMissingEntryIsNamed)
{
    UseLibraryOf("missing");
    EXPECT_EQ(Error([] { ci::LoadZerevSyncLibrary(); }), QStringLiteral("Не удалось загрузить библиотеку синхронизации с VADAZ"));

    UseLibraryOf("partial");
    EXPECT_TRUE(ci::SyncZerevAvailable());
    const QString missing = QStringLiteral("RegisterArendaInZEREV не найден в библиотеке синхронизации с VADAZ");
    EXPECT_EQ(Error([] { ci::DoEndDetectDocsChange(); }), missing);
    // nothing half-bound is kept: the next call names the entry again
    EXPECT_EQ(Error([] { ci::DoEndDetectDocsChange(); }), missing);

    UseLibraryOf("whole");
    EXPECT_EQ(ci::DoEndDetectDocsChange(), 77);
    EXPECT_EQ(Probe(0), 1); // started once
    ci::DoShowMergeSubjectForm(true);
    EXPECT_EQ(Probe(1), 0); // manual: not automatic
    ci::DoShowMergeSubjectForm(false);
    EXPECT_EQ(Probe(1), 1);
    ci::DoShowMergeObjectForm(true);
    EXPECT_EQ(Probe(1), 10);
    QString ids;
    ci::DoRegisterArendaInZEREV({3, 5, 8}, 1, QStringLiteral("dog.pdf"), true, true, ids);
    EXPECT_EQ(ids, QStringLiteral("3|5|8"));
    QString id;
    ci::DoUpdateArendaInZEREV(700000001, 1, id);
    EXPECT_EQ(id, QStringLiteral("a1b2c3d4-0000-4000-8000-000000000001"));
    EXPECT_FALSE(ci::DoCreateLinkInZEREVForObject(9, QStringLiteral("{C}")));
    EXPECT_TRUE(ci::DoCreateLinkInZEREVForSubject(9, QStringLiteral("{C}")));
    EXPECT_EQ(Probe(2), 9);
}

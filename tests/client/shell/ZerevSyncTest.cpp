// The bridge to the outside register's synchronisation library and the link table, over a real ormhost
// on the demo database: links made once and refused when either side is linked otherwise, deleted in any
// letter case only while the library is there; the library bound whole, one missing entry named, the
// merge windows' automatic flag.
#include "client/integrations/ZerevSync.h"
#include "BuildPaths.h"
#include "MainWindowFixture.h"
#include "client/integrations/ZerevLeaseExport.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/OutsideLibraries.h"
#include "core/OrmelError.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
namespace ci = ormel::client::integrations;

namespace {

// The bridge keeps its library and its folder outside the fixture, in free functions. A test that
// needs the library therefore chooses it through UseLibraryOf, and TearDown puts the process back
// so that the choice does not reach the next test.
class ZerevSyncTest : public MainWindowBaseTest {
protected:
    void TearDown() override
    {
        // The bound library is let go before its folder changes, and availability is checked again
        // after the change, so the answer of the last variant does not outlive the test.
        ci::UnloadZerevSyncLibrary();
        client::services::SetOutsideLibraryDir(QString());
        ci::CheckSyncZerevAvailable();
        MainWindowBaseTest::TearDown();
    }
    // The variant is the suffix of a folder name: "whole" gives the path of SyncZerevDir followed
    // by "_whole". The order of steps is that of TearDown, unload, new folder, new check, and a
    // test may switch variants several times.
    static void UseLibraryOf(const char* AVariant)
    {
        ci::UnloadZerevSyncLibrary();
        client::services::SetOutsideLibraryDir(ormel::test::SyncZerevDir() + QStringLiteral("_") + QString::fromLatin1(AVariant));
        ci::CheckSyncZerevAvailable();
    }
    // Reads a counter or flag from the test library itself, past the bridge. QLibrary on the same
    // path reaches the module the bridge has loaded, so the state seen is the one the bridge's
    // calls left. The -100 for an entry that does not resolve differs from the values expected in
    // this suite, so a failed lookup cannot pass as a result.
    static int Probe(int AWhat)
    {
        QLibrary l(ci::ZerevSyncLibraryPath());
        auto f = reinterpret_cast<int32_t (*)(int32_t)>(l.resolve("FakeZerevProbe"));
        return f ? f(AWhat) : -100;
    }
    // Turns a thrown exception into its text, so a refusal can be compared as a string. An empty
    // result means that nothing was thrown; whatever does not derive from std::exception passes
    // through and fails the test.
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
    // The count is taken first and later compared by difference, so links that the database
    // already holds do not matter.
    const std::string before = Sql(count);
    ci::CreateZerevLink(QStringLiteral("Land"), 5, QStringLiteral("{A}"));
    // Repeating the same pair must neither throw nor add a row: the count grows by 1, not by 2.
    ci::CreateZerevLink(QStringLiteral("Land"), 5, QStringLiteral("{A}"));
    EXPECT_EQ(std::stoi(Sql(count)), std::stoi(before) + 1);
    // Joining with || gives null as soon as one column is null, so this one comparison also proves
    // that the three columns are filled.
    EXPECT_EQ(Sql("select CreateIst || '|' || MainTableName || '|' || MainOLV_ID from GU_LinkedIDs where ZEREV_ID = '{A}'"),
        "2|Land|5");

    // {A} belongs to contract side 5, so asking for it with 6 is refused. The message must name
    // both numbers, the 6 that was asked for and the 5 that holds the link.
    const QString other = Error([] { ci::CreateZerevLink(QStringLiteral("Land"), 6, QStringLiteral("{A}")); });
    EXPECT_TRUE(other.contains(QStringLiteral("Ошибка при создании связи между идентификатором АС ОЛВ (6) и VADAZ ({A}).")))
        << other.toStdString();
    EXPECT_TRUE(other.contains(QStringLiteral("Указанный идентификатор VADAZ  уже связан с другой записью АС ОЛВ (5)!")))
        << other.toStdString();
    // The opposite conflict: 5 is already linked to {A}, so {B} is refused and the text names the
    // identifier that is in the way.
    const QString second = Error([] { ci::CreateZerevLink(QStringLiteral("Land"), 5, QStringLiteral("{B}")); });
    EXPECT_TRUE(second.contains(QStringLiteral("Указанный идентификатор АС ОЛВ уже связан с другой записью в VADAZ ({A})")))
        << second.toStdString();
    // another kind of record is another table of links
    ci::CreateZerevLink(QStringLiteral("UrFiz"), 5, QStringLiteral("{B}"));
    // Still one more than at the start: the two refused calls left no row behind, and the UrFiz
    // link, though it also uses 5, is not counted under Land.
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
    // Deletion by the own identifier needs the table name too, since 5 was used for both Land and
    // UrFiz.
    ci::DeleteZerevLinkByOwnID(QStringLiteral("UrFiz"), 5);
    EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where TableName = 'UrFiz' and OLV_ID = 5"), "0");
}

TEST_F(ZerevSyncTest, TheLibraryIsBoundWholeOrItsMissingEntryIsNamed)
{
    UseLibraryOf("missing");
    EXPECT_EQ(Error([] { ci::LoadZerevSyncLibrary(); }), QStringLiteral("Не удалось загрузить библиотеку синхронизации с VADAZ"));

    UseLibraryOf("partial");
    // Availability is already true for a library that lacks an entry, so it does not promise that
    // a call will work. The entries are resolved later, when a function is first used.
    EXPECT_TRUE(ci::SyncZerevAvailable());
    const QString missing = QStringLiteral("RegisterArendaInZEREV не найден в библиотеке синхронизации с VADAZ");
    // The function called here is not the one that is missing. It fails all the same, because the
    // entries are bound together and one gap refuses the whole library.
    EXPECT_EQ(Error([] { ci::DoEndDetectDocsChange(); }), missing);
    // nothing half-bound is kept: the next call names the entry again
    EXPECT_EQ(Error([] { ci::DoEndDetectDocsChange(); }), missing);

    UseLibraryOf("whole");
    // The 77 comes from the test library, so it shows that the entry was reached and that its
    // return value is handed back unchanged.
    EXPECT_EQ(ci::DoEndDetectDocsChange(), 77);
    EXPECT_EQ(Probe(0), 1); // started once
    // The caller says "manual" while the library is told "automatic", so the value is turned round
    // on the way: true arrives as 0 and false as 1.
    ci::DoShowMergeSubjectForm(true);
    EXPECT_EQ(Probe(1), 0); // manual: not automatic
    ci::DoShowMergeSubjectForm(false);
    EXPECT_EQ(Probe(1), 1);
    ci::DoShowMergeObjectForm(true);
    // The object window leaves 10 where the subject window left 0 or 1, so a call sent to the
    // wrong one of the two entries would show here.
    EXPECT_EQ(Probe(1), 10);
    QString ids;
    // The list crosses the library boundary as one string joined with "|", and the answer comes
    // back through the last argument: 3, 5, 8 gives "3|5|8".
    ci::DoRegisterArendaInZEREV({3, 5, 8}, 1, QStringLiteral("dog.pdf"), true, true, ids);
    EXPECT_EQ(ids, QStringLiteral("3|5|8"));
    QString id;
    ci::DoUpdateArendaInZEREV(700000001, 1, id);
    EXPECT_EQ(id, QStringLiteral("a1b2c3d4-0000-4000-8000-000000000001"));
    // The two entries answer the same arguments differently, so a mix-up between object and
    // subject would turn one of these checks red.
    EXPECT_FALSE(ci::DoCreateLinkInZEREVForObject(9, QStringLiteral("{C}")));
    EXPECT_TRUE(ci::DoCreateLinkInZEREVForSubject(9, QStringLiteral("{C}")));
    EXPECT_EQ(Probe(2), 9);
}

namespace {

// A group of three land-lease contracts, the last a supplementary agreement, none sent yet; the second
// handed over.
void MakeLeaseGroup(const std::function<std::string(const std::string&)>& ASql)
{
    // The identifiers are fixed, so rows with them are removed first, links included; otherwise
    // the insert could clash or the link counts start above 0. The closing select gives Sql a
    // value to return.
    ASql("delete from GU_LinkedIDs where TableName = 'LArenda' and OLV_ID between 700009901 and 700009903;"
         "delete from LArenda where ID between 700009901 and 700009903;"
         "insert into LArenda (ID, Main_ID, SpState_ID, SpLArDogType_ID, SpBase_ID, BegDat, Group_ID, IsDopSogl, DeliveryDat) "
         "values"
         " (700009901, 700009901, 2, 114, 1, '2024-01-01', 700009901, 0, null),"
         " (700009902, 700009902, 2, 114, 1, '2024-01-01', 700009901, 0, '2024-02-01'),"
         " (700009903, 700009903, 2, 114, 1, '2024-01-01', 700009901, 1, null); select 1");
}

// The order by ID matters: the library's answer is matched to the rows by position, so the first
// identifier goes to 700009901, the second to 700009902 and the third to 700009903.
std::unique_ptr<db::TDataSet> LeaseGroup()
{
    auto ds = client::services::CreateTempDataSet(QStringLiteral(
        "SELECT ID, Group_ID, IsDopSogl, DeliveryDat, SpState_ID, QADE_ID FROM LArenda WHERE Group_ID = 700009901 ORDER BY ID"));
    return ds;
}

// Sets what the test library will answer to the next export, so a library must already be chosen.
// A null string is passed on as a null pointer, unlike an empty one. The pointer leads into the
// string's own buffer and is good only while that string lives.
void SetAnswer(const QString& AAnswer)
{
    QLibrary l(ci::ZerevSyncLibraryPath());
    auto f = reinterpret_cast<void (*)(const char16_t*)>(l.resolve("FakeZerevSetArendaAnswer"));
    ASSERT_TRUE(f);
    f(AAnswer.isNull() ? nullptr : reinterpret_cast<const char16_t*>(AAnswer.utf16()));
}

} // namespace

TEST_F(ZerevSyncTest, AGroupExportLinksEveryContractAndStoresTheIdsOfTheMainOnes)
{
    UseLibraryOf("whole");
    MakeLeaseGroup([this](const std::string& s) { return Sql(s); });
    auto group = LeaseGroup();
    ASSERT_EQ(group->RecordCount(), 3);
    const QString a = QStringLiteral("6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5f1"),
                  b = QStringLiteral("6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5f2"),
                  c = QStringLiteral("6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5f3");
    const std::string links
        = "select count(*) from GU_LinkedIDs where TableName = 'LArenda' and OLV_ID between 700009901 and 700009903";

    // one id too few: nothing is linked
    SetAnswer(a + QLatin1Char('|') + b + QLatin1Char('|'));
    // The trailing "|" adds no element, so "a|b|" is two identifiers for three contracts. The
    // number is compared before the first link is written, hence the count of 0 below.
    EXPECT_EQ(
        Error([&] { ci::ExportLArendaToZEREV(700009901, group.get(), QStringLiteral("/nonexistent/dog.pdf"), true, 0, false); }),
        QStringLiteral("VADAZ вернул неверное количество идентификаторов"));
    EXPECT_EQ(Sql(links), "0");

    // an empty middle id: the first contract is complete, the second named
    SetAnswer(a + QStringLiteral("||") + c);
    // Here the split gives three elements, the middle one empty, so the count check passes and the
    // export fails at the second row. What was done for the first contract stays: its link and its
    // QADE_ID are kept.
    EXPECT_EQ(
        Error([&] { ci::ExportLArendaToZEREV(700009901, group.get(), QStringLiteral("/nonexistent/dog.pdf"), true, 0, false); }),
        QStringLiteral("Не указан идентификатор VADAZ для договора (700009902)"));
    EXPECT_EQ(Sql(links), "1");
    EXPECT_EQ(Sql("select coalesce(QADE_ID::text, '-') from LArenda where ID = 700009901"), a.toStdString());

    // the whole group: three links, the ids of the two main contracts stored; the first again unchanged
    QFile file(QDir::temp().filePath(QStringLiteral("integ-dog.pdf")));
    // A real file is needed this time, because a successful export removes it and the test checks
    // that it is gone.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SetAnswer(a + QLatin1Char('|') + b + QLatin1Char('|') + c);
    ci::ExportLArendaToZEREV(700009901, group.get(), file.fileName(), true, 0, false);
    EXPECT_EQ(Sql(links), "3");
    // The dash stands for null, which string_agg would otherwise skip. The third contract is a
    // supplementary agreement: it gets a link but no stored QADE_ID.
    EXPECT_EQ(Sql("select string_agg(coalesce(QADE_ID::text, '-'), '|' order by ID) from LArenda where ID between 700009901 and "
                  "700009903"),
        (a + QLatin1Char('|') + b + QStringLiteral("|-")).toStdString());
    EXPECT_FALSE(file.exists());
    // The export walks the group's rows, and the caller's dataset must stand on the first contract
    // again afterwards.
    EXPECT_EQ(group->FieldByName(QStringLiteral("ID")).AsInteger(), 700009901);

    // another id for a linked contract is the link table's conflict; for an unlinked one with a stored id, refused
    SetAnswer(c + QLatin1Char('|') + b + QLatin1Char('|') + c);
    // Contract 700009901 is linked to a, so the answer c runs into the rule of CreateZerevLink.
    EXPECT_TRUE(Error([&] {
        ci::ExportLArendaToZEREV(700009901, group.get(), file.fileName(), true, 0, false);
    }).contains(QStringLiteral("уже связан")));
    // With the link gone the link table no longer objects, but QADE_ID still holds a. The answer d
    // differs from it, which is the second, separate guard, and the stored value must survive the
    // refusal.
    Sql("delete from GU_LinkedIDs where TableName = 'LArenda' and OLV_ID = 700009901; select 1");
    const QString d = QStringLiteral("6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5f4");
    SetAnswer(d + QLatin1Char('|') + b + QLatin1Char('|') + c);
    EXPECT_TRUE(Error([&] {
        ci::ExportLArendaToZEREV(700009901, group.get(), file.fileName(), true, 0, false);
    }).startsWith(QStringLiteral("При повторном экспорте договора в VADAZ был возвращен идентификатор")));
    EXPECT_EQ(Sql("select QADE_ID::text from LArenda where ID = 700009901"), a.toStdString());
    SetAnswer(QString());
    ci::UnloadZerevSyncLibrary();
    // An empty element at the end is dropped and one in the middle is kept. The two failures above
    // rest on this: the first is a wrong count, the second a contract without an identifier.
    EXPECT_EQ(ci::SplitZerevIDs(QStringLiteral("a|b|")), (QStringList {"a", "b"}));
    EXPECT_EQ(ci::SplitZerevIDs(QStringLiteral("a||b")), (QStringList {"a", "", "b"}));
}

TEST_F(ZerevSyncTest, ADocumentIsForTheGroupOnlyWhileNoOtherMainContractIsHandedOver)
{
    MakeLeaseGroup([this](const std::string& s) { return Sql(s); });
    auto group = LeaseGroup();
    group->SetFilter(QStringLiteral("ID > 0"));
    group->SetFiltered(true);
    // Only 700009902 has a delivery date. Seen from 9901 or 9903 it is another main contract
    // handed over, so the answer is false; seen from 9902 itself no other one remains, so it is
    // true.
    const struct {
        int ID;
        bool Expected;
    } cases[] = {{700009901, false}, {700009902, true}, {700009903, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(group->Locate(QStringLiteral("ID"), Variant(int32_t(c.ID))));
        // The answer depends on the current row of the dataset, so the test moves the cursor
        // before it asks.
        EXPECT_EQ(ci::NoOtherDeliveredContractInGroup(group.get()), c.Expected) << c.ID;
        // the row and the filter stay as they were
        EXPECT_EQ(group->FieldByName(QStringLiteral("ID")).AsInteger(), c.ID);
        EXPECT_EQ(group->Filter(), QStringLiteral("ID > 0"));
        EXPECT_TRUE(group->Filtered());
    }
}

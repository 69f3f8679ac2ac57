#include "client/services/exports/MapLinks.h"
#include "BuildPaths.h"
#include "MoneyFixture.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/exports/OutsideLibraries.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class MapLinksTest : public LocalMoneyFixture {
protected:
    void SetUp() override
    {
        LocalMoneyFixture::SetUp();
        // The settings and the library folder outlive a single test, so they are set here and put
        // back in TearDown; a viewer path left over from one test would break the missing-path
        // check of another.
        MapSettings() = TMapSettings();
        SetOutsideLibraryDir(ormel::test::OutsideLibsDir());
    }
    void TearDown() override
    {
        MapSettings() = TMapSettings();
        SetOutsideLibraryDir(QString());
        LocalMoneyFixture::TearDown();
    }
    // an existing program file for the launchers (the stand-in starts nothing)
    QString Program(const QString& AName)
    {
        const QString path = Dir.filePath(AName);
        // Opening for writing creates an empty file, which is enough where the path only has to
        // exist. It goes away with Dir.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir Dir;
};

TEST_F(MapLinksTest, WebMapAddressesAndCaption)
{
    // The slash before the query is added only where the base lacks it, and the braces around the
    // key are dropped.
    EXPECT_EQ(BuildGeoISMapURL(QStringLiteral("https://gis.example/"), QStringLiteral("{A1-B2}")),
        QStringLiteral("https://gis.example/?tervo=A1-B2"));
    EXPECT_EQ(BuildGeoISMapURL(QStringLiteral("https://gis.example"), QStringLiteral("k")),
        QStringLiteral("https://gis.example/?tervo=k"));
    SetRunConst(Svc(), QStringLiteral("DatumMap"), QStringLiteral("  "));
    // A constant of blanks counts as no address. The old text proves that url is cleared and not
    // just left alone.
    QString url = QStringLiteral("old");
    GetGeoISMapURL(url);
    EXPECT_TRUE(url.isEmpty());
    SetRunConst(Svc(), QStringLiteral("Velko_ID"), QStringLiteral("114"));
    EXPECT_EQ(GetMapCaption(), QStringLiteral("Карта (ГИС)"));
    // The leading zero of the first part is dropped before the parts are joined, so 0703 and 12
    // give the same 70312 as 703 and 12.
    EXPECT_EQ(ObjectLandSearchText(QStringLiteral("0703"), QStringLiteral("12")), QStringLiteral("70312"));
    EXPECT_EQ(ObjectLandSearchText(QStringLiteral("703"), QStringLiteral("12")), QStringLiteral("70312"));
}

TEST_F(MapLinksTest, CadastralMapThroughTheModule)
{
    QString url;
    ASSERT_TRUE(GetRosreestrMapUrl(QStringLiteral("47:14:0101001:5"), url));
    EXPECT_EQ(url, QStringLiteral("https://map.example/47:14:0101001:5"));
    // A failed lookup must also clear url, which still holds the address from the call above.
    EXPECT_FALSE(GetRosreestrMapUrl(QString(), url));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("пустой номер")});
    EXPECT_TRUE(url.isEmpty());

    SetOutsideLibraryDir(Dir.path()); // no module there
    try {
        GetRosreestrMapUrl(QStringLiteral("47:14:0101001:5"), url);
        // Reached only if the call returns: a missing library has to end in the exception, not in
        // a false result.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Не удалось загрузить библиотеку maploc.dll!"));
    }
}

TEST_F(MapLinksTest, TheMapViewerGetsItsArgumentVector)
{
    EXPECT_FALSE(CheckSASPlanetPath());
    // takeLast removes this warning, so the comparison of the whole list below sees only the one
    // about borders.
    EXPECT_TRUE(Warnings.takeLast().startsWith(QStringLiteral("Путь к исполняемому файлу приложения SAS.Планета не определен!")));
    MapSettings().SASPlanetPath = Program(QStringLiteral("sasplanet"));
    ShowInSASPlanet(QStringLiteral("47:14:0101001:9"), QString()); // no borders known, no address
    EXPECT_EQ(Warnings,
        QStringList {
            QStringLiteral("Внимание! Сведения о границах объекта отсутствуют. Местоположение указано ориентировочно.")});
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_EQ(Started[0].second,
        (QStringList {
            QStringLiteral("--navigate=(59.5,30.25)"), QStringLiteral("--move=(59.5,30.25)"), QStringLiteral("--zoom=20")}));
    ShowInSASPlanet(QStringLiteral("47:14:0101001:9"), QStringLiteral("ул. Ленина, 1")); // by the address then
    ASSERT_EQ(Started.size(), 2u);
    EXPECT_EQ(Started[1].second[0], QStringLiteral("--navigate=(60.1,30.2)"));
    ShowInSASPlanet(QStringLiteral("0:0:0:0"), QString());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("no such plot")});
    EXPECT_EQ(Started.size(), 2u);
    // A number of blanks counts as none, so without an address there is nothing to look up.
    ShowInSASPlanet(QStringLiteral(" "), QString());
    EXPECT_EQ(Errors.last(), QStringLiteral("Необходимо указать адрес или кадастровый номер объекта!"));
}

TEST_F(MapLinksTest, TheDocumentProgram)
{
    EXPECT_EQ(DocsLinkKind(QStringLiteral("  dlwQade ")), 1);
    EXPECT_EQ(DocsLinkKind(QString()), 100);
    SetRunConst(Svc(), QStringLiteral("DocsLinkWith"), QStringLiteral("DLWDELO"));
    EXPECT_EQ(ReadDocsLinkWith(), 2);
    EXPECT_EQ(GetEDOCaption(), QStringLiteral("ДЕЛО"));
    EXPECT_FALSE(OpenEDOForArenda(5)); // only the first system has these functions
    EXPECT_EQ(Infos.takeLast(),
        QStringLiteral(
            "Система документооборота не определена или не поддерживает данную функцию.\r\nОбратитесь к администратору системы"));

    // SetRunConst appends a row and does not replace the earlier one, so without clearing, the
    // DLWDELO row could still answer and the kind would stay 2.
    ClearConstCache();
    SetRunConst(Svc(), QStringLiteral("DocsLinkWith"), QStringLiteral("dlwqade"));
    EXPECT_EQ(ReadDocsLinkWith(), 1);
    MapSettings().DocExchangePath = Program(QStringLiteral("qade"));
    // An empty number or date leaves out its argument: 31.01.2024 alone becomes /DocDat=20240131.
    EXPECT_TRUE(OpenEDOForDocNumDat(QString(), TDateTime::EncodeDate(2024, 1, 31)));
    EXPECT_TRUE(OpenEDOForDocNumDat(QStringLiteral("15/А"), TDateTime()));
    EXPECT_TRUE(OpenEDOForArenda(77));
    ASSERT_EQ(Started.size(), 3u);
    EXPECT_EQ(Started[0].second, QStringList {QStringLiteral("/DocDat=20240131")});
    EXPECT_EQ(Started[1].second, QStringList {QStringLiteral("/DocNum=15/А")});
    EXPECT_EQ(Started[2].second, QStringList {QStringLiteral("/ArendaID=77")});
    EXPECT_FALSE(OpenEDOForDocNumDat(QStringLiteral("1\" /x"), TDateTime())); // no quote goes onto the command line
    EXPECT_EQ(Started.size(), 3u);
}

class MapLinksServerTest : public MoneyFixture { };

TEST_F(MapLinksServerTest, TheWebMapKeyComesFromTheDatabase)
{
    SetRunConst(Svc(), QStringLiteral("DatumMap"), QStringLiteral("https://gis.example/map/"));
    const int before = SqlText("select count(*) from ioUserLogin where Service = 'GIS_datum'").toInt();
    QString url;
    GetGeoISMapURL(url);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(url.startsWith(QStringLiteral("https://gis.example/map/?tervo="))) << url.toStdString();
    const QString key = url.mid(url.indexOf(QLatin1Char('=')) + 1);
    // A GUID as text has 32 hex digits and 4 hyphens, 36 characters; with its braces it would be
    // 38.
    EXPECT_EQ(key.size(), 36);
    EXPECT_FALSE(key.contains(QLatin1Char('{')) || key.contains(QLatin1Char('}')));
    EXPECT_EQ(SqlText("select count(*) from ioUserLogin where Service = 'GIS_datum'").toInt(), before + 1);
    QString again;
    GetGeoISMapURL(again);
    EXPECT_NE(again, url); // a new key every time
}

// The desktop GIS's window against a recording stand-in for its automation, and the address map
// page's post against a local HTTP server.
#include "MainWindowFixture.h"
#include "client/integrations/MapInfoWindow.h"
#include "client/integrations/MapPointsPage.h"
#include "client/services/core/Constants.h"
#include "client/services/exports/MapLinks.h"
#include "client/shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using namespace ormel::client::integrations;

namespace {

// Each statement goes straight into the fixture's Log, so a test can compare the exact order. The
// two pointers aren't owned: the window holds this object, while the lists stay in the fixture and
// outlive it.
class TRecordingMapInfo : public IMapInfoAutomation {
public:
    explicit TRecordingMapInfo(QStringList* ALog, QString* ASelected)
        : FLog(ALog)
        , FSelected(ASelected)
    {
    }
    void Do(const QString& AStatement) override { *FLog << AStatement; }
    // Questions are logged as well, with "Eval " in front, so they stand in order among the
    // statements. Only SelectionInfo(3) gets a varying answer, read through the pointer at the
    // time of asking; other expressions get "Full".
    QString Eval(const QString& AExpression) override
    {
        *FLog << QStringLiteral("Eval ") + AExpression;
        return AExpression == QLatin1String("SelectionInfo(3)") ? *FSelected : QStringLiteral("Full");
    }
    void RunMenuCommand(int ACommand) override { *FLog << QStringLiteral("Menu %1").arg(ACommand); }

private:
    QStringList* FLog;
    QString* FSelected;
};

// Puts the recorder and a temporary folder behind the MapInfo seams, so the windows under test run
// without the GIS. The seams are state shared beyond one test, hence the save and restore.
class MapWindowsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        FSaved = MapInfoSeams();
        MapInfoSeams().Create = [this] { return std::make_unique<TRecordingMapInfo>(&Log, &Selected); };
        // Reads the flag at each call, so a test can "start" the server halfway through.
        MapInfoSeams().IsProcessRunning = [this](const QString&) { return ServerRunning; };
        MapInfoSeams().SettingsFile = Dir.filePath(QStringLiteral("MIPROSetting.ini"));
        MapInfoSeams().ExchangeFolder = Dir.path();
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address; left in place, they would point to a destroyed
        // object in the next test.
        MapInfoSeams() = FSaved;
        MainWindowBaseTest::TearDown();
    }
    QTemporaryDir Dir;
    QStringList Log;
    QString Selected = QStringLiteral("0");
    bool ServerRunning = false;

private:
    TMapInfoSeams FSaved;
};

} // namespace

TEST_F(MapWindowsTest, TheMapStartsInItsPanelAndSelectsTheGivenObjects)
{
    TFormMIMain w;
    w.Init({{QStringLiteral("12"), QStringLiteral("66:41:1:2")}, {QString(), QStringLiteral("66:\"41\"")}},
        QStringLiteral("ул. Мира"), 10.5);
    // The window handle differs from run to run, so the expected statements are built from it.
    const QString h = w.sWinHand;
    ASSERT_FALSE(h.isEmpty());
    ASSERT_GE(Log.size(), 8);
    // The second object has no code, which shows in the query as KOD = "-14", and the quotes
    // inside its number are doubled to stay within the string literal.
    EXPECT_EQ(Log.mid(0, 8),
        (QStringList {"Set Next Document Parent " + h + " Style 1", "Set Application Window " + h, "Open table \"C:\\Full.tab\"",
            "MAp From Full", "Run Application \"C:\\Map.MBX\"", "Set Window WindowID(1) max Set Map Zoom 10",
            "Select * from Full where KOD = \"12\" or KN = \"66:41:1:2\" or KOD = \"-14\" or KN = \"66:\"\"41\"\"\" into "
            "Selection",
            "Run Application \"C:\\BasicMap.MBX\""}));
    // the information step asks which selection there is; an empty one builds no panel
    EXPECT_EQ(Log.mid(8), (QStringList {"Eval SelectionInfo(2)", "Eval SelectionInfo(3)"}));
    EXPECT_EQ(w.Panel, nullptr);

    // With the start statements gone, an empty log proves that a search with an empty address
    // sends nothing.
    Log.clear();
    w.edtSearchAdr->clear();
    w.BtnSearchAdrClick();
    EXPECT_TRUE(Log.isEmpty());

    MessageLog messages;
    // ServerRunning is still false here: the click only gives the message and the caption keeps
    // offering to switch on.
    w.MIbtnPodklClick();
    EXPECT_EQ(w.MIbtnPodkl->text(), QStringLiteral("Включить подкладку"));
    EXPECT_TRUE(
        messages.Texts.contains(QStringLiteral("Не запущен сервер карты подкладки! Запустите сервер и повторите попытку!")));
    ServerRunning = true;
    w.MIbtnPodklClick();
    EXPECT_EQ(w.MIbtnPodkl->text(), QStringLiteral("Выключить подкладку"));
    EXPECT_EQ(Log.last(), QStringLiteral("Set map LAyer 1 Translucency 70"));

    w.MIbtnEditableClick();
    EXPECT_EQ(w.MIbtnEditable->text(), QStringLiteral("Запретить редактирование"));
    EXPECT_TRUE(w.MITlLine->isVisible());
    w.MIbtnEditableClick();
    EXPECT_EQ(Log.last(), QStringLiteral("Menu 1701"));
    EXPECT_FALSE(w.MITlLine->isVisible());

    // The automation already started sees the new answer at once. One object is selected on the
    // map, but Init was given two, so linking is refused.
    Selected = QStringLiteral("1");
    w.MIbtnPrivClick();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Привязать можно только один объект!")));
}

// "Показать на карте" with the second GIS kind opens the program's own map window on the object.
TEST_F(MapWindowsTest, TheObjectsMapCommandOfTheSecondGisKindOpensTheMapWindow)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = 'MAPINFO' where WorkName = 'GISName'");
    }
    // The update went directly to the database; a value cached earlier would still name the former
    // GIS kind.
    client::services::ClearConstCache();
    client::TMain main(*FDM);
    bool shown = false;
    // Queued before the call, because the window may run its own event loop inside it; closing the
    // window from here lets such a call return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* map = dynamic_cast<TFormMIMain*>(w); map && map->isVisible()) {
                shown = true;
                // The number passed below as "66:41: 0101:5" has a space in it; the window must
                // get it without one.
                EXPECT_EQ(map->DataIN, (TMapInfoObjArray {{QStringLiteral("77"), QStringLiteral("66:41:0101:5")}}));
                map->close();
            }
    });
    client::services::ShowObjOnMap(
        77, QString(), QStringLiteral("66:41:0101"), QStringLiteral("5"), QStringLiteral("66:41: 0101:5"), 12.5);
    // Gives the queued check its turn if the call returned without running events.
    QApplication::processEvents();
    // Without this, a window that never appeared would skip the checks in the lambda unnoticed.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Log.contains(QStringLiteral("Run Application \"C:\\BasicMap.MBX\""))) << Log.join('|').toStdString();
}

TEST_F(MapWindowsTest, OneObjectIsWrittenIntoTheSelectionAndTheChosenOnesReadBack)
{
    TFormMIMain w;
    w.Init({{QStringLiteral("7"), QStringLiteral("66:41:1:2")}}, QStringLiteral("ул. \"Мира\""), 0);
    Selected = QStringLiteral("1");
    Log.clear();
    w.MIbtnPrivClick();
    EXPECT_TRUE(Log.contains(QStringLiteral("Update zapr Set KOD=0")));
    // Being last, this comes after the KOD=0 update, which would otherwise wipe the code just
    // written.
    EXPECT_EQ(
        Log.last(), QStringLiteral("Update Selection Set KOD = 7, S = 0, Adres = \"ул. \"\"Мира\"\"\", KN = \"66:41:1:2\""));

    // the exchange files the query program writes: two leading characters, items by "|"
    const struct {
        const char* KN;
        const char* ID;
        // First row: "xx66:1|66:2;;" loses two characters at each end, "xx5|6;" two in front and
        // one behind; the items then pair by position, 5 with 66:1 and 6 with 66:2. Lines too
        // short to hold an item give an empty list.
        TMapInfoObjArray Expected;
    } cases[] = {
        {"xx66:1|66:2;;", "xx5|6;", {{"5", "66:1"}, {"6", "66:2"}}},
        {"xx", "x", {}},
        {"", "", {}},
        {"ab66:9;;", "ab9;", {{"9", "66:9"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapInfoObjectsFromExchange(QString::fromUtf8(c.KN), QString::fromUtf8(c.ID)), c.Expected) << c.KN;
    }
    EXPECT_TRUE(ParseMapInfoExchangeLine(QStringLiteral("ab"), 1).isEmpty());

    QFile kn(Dir.filePath(QStringLiteral("MapInfoToOLVKN.txt"))), id(Dir.filePath(QStringLiteral("MapInfoToOLVID.txt")));
    ASSERT_TRUE(kn.open(QIODevice::WriteOnly) && id.open(QIODevice::WriteOnly));
    kn.write("  66:41:1:2|66:41:1:3;;\n");
    id.write("  7|8;\n");
    // Closing flushes the text to disk before the window reads it by name.
    kn.close();
    id.close();
    w.MIbtnOpeninOLVClick();
    EXPECT_EQ(w.DataOut, (TMapInfoObjArray {{"7", "66:41:1:2"}, {"8", "66:41:1:3"}}));
    // Both files are removed once read, so a later click can't take the same selection again.
    EXPECT_FALSE(kn.exists());
    EXPECT_FALSE(id.exists());
}

TEST_F(MapWindowsTest, WithoutTheGisTheWindowSaysItCannotStart)
{
    MapInfoSeams().Create = []() -> std::unique_ptr<IMapInfoAutomation> { throw EOrmelError(QStringLiteral("нет")); };
    TFormMIMain w;
    try {
        w.Init({}, {}, 0);
        // Reached only if Init returned without throwing.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        // The cause thrown by Create is kept as the last line of the window's own message.
        EXPECT_EQ(e.Message(),
            QStringLiteral("Не удалось запустить приложение MapInfo!\r\nВозможно приложение не установлено.\r\nнет"));
    }
}

TEST_F(MapWindowsTest, TheAddressIsPostedAsUtf8WithItsLengthInBytes)
{
    const TMapPointsRequest empty = BuildMapPointsRequest(QStringLiteral("127.0.0.1:1"), QString());
    EXPECT_EQ(empty.Body, QByteArray("adr="));
    EXPECT_EQ(empty.HeaderText(),
        QByteArray("Host: 127.0.0.1:1\r\nContent-Length: 4\r\nOrigin: http://127.0.0.1:1\r\nContent-Type: "
                   "application/x-www-form-urlencoded\r\nReferer: http://127.0.0.1:1/Maps/Test\r\n"));
    EXPECT_EQ(empty.Flags, QStringLiteral("4"));

    // a browser stand-in that posts what it is handed, to a local page that keeps what it got
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        // The request may come in pieces, so they're gathered, and the answer waits for the end of
        // the headers and the whole address. The socket is captured by value because the outer
        // lambda's variable is gone by then.
        QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] {
            received += s->readAll();
            if (received.contains("\r\n\r\n") && received.endsWith("Москва"))
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        });
    });
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    const TMapPointsRequest r = BuildMapPointsRequest(host, QStringLiteral("Москва"));
    EXPECT_EQ(r.Body, QByteArray("adr=") + QStringLiteral("Москва").toUtf8());
    // "adr=" is 4 bytes and the six Cyrillic letters take 2 each in UTF-8: 4 + 12 = 16. Counting
    // characters would give 10 and cut the body short.
    EXPECT_EQ(r.Headers[1].second, QByteArray("16"));
    QNetworkAccessManager manager;
    QNetworkRequest request {QUrl(r.Url)};
    // Qt fills in Host and Content-Length itself, so the length the server sees below is counted
    // independently of the builder.
    for (const auto& [name, value] : r.Headers)
        if (name != "Host" && name != "Content-Length")
            request.setRawHeader(name, value);
    QNetworkReply* reply = manager.post(request, r.Body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without an answer the loop ends after five seconds, and the checks below fail instead of the
    // test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    EXPECT_TRUE(received.startsWith("POST /Maps/Points HTTP/1.1")) << received.toStdString();
    EXPECT_TRUE(received.contains("Content-Length: 16"));
    EXPECT_TRUE(received.endsWith(QByteArray("\r\n\r\nadr=") + QStringLiteral("Москва").toUtf8()));
}

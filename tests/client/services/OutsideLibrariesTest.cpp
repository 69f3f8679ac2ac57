/*
 * Checks the calls into libraries that are loaded while the program runs: declension and report
 * functions, ArcView exchange, land data, the tax office export, the floor plan viewer and the
 * VADAZ client. Each test picks a folder with the test libraries or an empty one, so both the
 * working call and the message for a missing library are covered. The results come back as return
 * values, written files, recorded messages, or through functions that the test libraries export to
 * tell what they were given. The folder, the settings file name and the window registry are shared
 * by the process, so each fixture runs Restore in its TearDown.
 */
#include "client/services/exports/OutsideLibraries.h"
#include "BuildPaths.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/exports/ReportFunctions.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <dlfcn.h>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// The libraries of the tests, or an empty folder where none lies.
class OutsideFixture {
protected:
    // Temporary folders that are removed with the fixture: one stays empty, the other takes the
    // settings and the files of a test.
    QTemporaryDir FEmpty, FWork;
    // Stays null until ArcViewSettings runs, which is how Restore knows whether there is a path to
    // put back.
    QString FOldIni;
    void UseLibraries(bool AThere)
    {
        // The declension library is unloaded before the folder changes; otherwise one loaded
        // earlier would go on answering when none should be found.
        UnloadPadegLibrary();
        SetOutsideLibraryDir(AThere ? ormel::test::OutsideLibsDir() : FEmpty.path());
    }
    void ArcViewSettings(const QString& AOut, const QString& AIn)
    {
        FOldIni = GlobalInfo().Files.OrmelIni;
        GlobalInfo().Files.OrmelIni = FWork.filePath(QStringLiteral("Ormel.ini"));
        // QSettings writes its values out when it is destroyed at the end of this method, so they
        // are in the file before the code under test reads it.
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.setValue(QStringLiteral("ArcView/OutFile"), AOut);
        ini.setValue(QStringLiteral("ArcView/InFile"), AIn);
    }
    void Restore()
    {
        UnloadPadegLibrary();
        SetOutsideLibraryDir(QString());
        if (!FOldIni.isNull())
            GlobalInfo().Files.OrmelIni = FOldIni;
        UnregisterServiceWindows();
        SetZEREVClientFactory(nullptr);
    }
};

} // namespace

// OutsideFixture is no test fixture itself and has no TearDown of its own, so the class that joins
// the two has to call Restore.
class OutsideLibrariesTest : public LocalServicesFixture, protected OutsideFixture {
protected:
    void TearDown() override
    {
        // Comes first, while what the base fixture set up is still there.
        Restore();
        LocalServicesFixture::TearDown();
    }
};

TEST_F(OutsideLibrariesTest, ReportFunctionsAndDeclension)
{
    UseLibraries(true);
    Variant r;
    // The name is written in lower case here and in mixed case below: function names are matched
    // without regard to case. The test library answers with the text, the sex and the case number
    // divided by bars.
    CallReportFunction(QStringLiteral("fiopadeg"), {Variant(QStringLiteral("X")), Variant(int32_t(2))}, r);
    EXPECT_EQ(r.AsString(), QStringLiteral("X|m|2")); // an undetermined sex declines as male
    CallReportFunction(QStringLiteral("FioPadeg"), {Variant(QStringLiteral("Ж")), Variant(int32_t(3))}, r);
    EXPECT_EQ(r.AsString(), QStringLiteral("Ж|f|3"));
    CallReportFunction(QStringLiteral("GetFIOPadegFS"), {Variant(QStringLiteral("long")), Variant(true), Variant(int32_t(2))}, r);
    EXPECT_EQ(r.AsString().size(), 1001);
    // r still holds the long result of the call before, so Null shows that a failed call
    // overwrites it.
    CallReportFunction(QStringLiteral("FioPadegSex"), {Variant(QStringLiteral("fail")), Variant(true), Variant(int32_t(2))}, r);
    EXPECT_TRUE(r.IsNull());
    // The three parts of the name reach the library joined by single blanks; false stands for the
    // female sex, as the "f" shows.
    CallReportFunction(QStringLiteral("GetFIOPadeg"),
        {Variant(QStringLiteral("А")), Variant(QStringLiteral("Б")), Variant(QStringLiteral("В")), Variant(false),
            Variant(int32_t(5))},
        r);
    EXPECT_EQ(r.AsString(), QStringLiteral("А Б В|f|5"));
    CallReportFunction(QStringLiteral("DoljPadeg"), {Variant(QStringLiteral("директор")), Variant(int32_t(2))}, r);
    EXPECT_EQ(r.AsString(), QStringLiteral("post директор|?|2"));
    // Here the undetermined sex is reported as -1, while FioPadeg above turned it into male for
    // the same "X".
    CallReportFunction(QStringLiteral("GetSex"), {Variant(QStringLiteral("X"))}, r);
    EXPECT_EQ(r.AsInteger(), -1);
    // An unknown name gives Null and raises nothing.
    CallReportFunction(QStringLiteral("NoSuchFunction"), {}, r);
    EXPECT_TRUE(r.IsNull());
    // Roubles are spelled out with the right gender, "одна тысяча" but "два рубля"; kopecks stay
    // digits and keep two places, so 7 becomes 07.
    CallReportFunction(QStringLiteral("Sum_Propis"), {Variant(1002.07)}, r);
    EXPECT_EQ(r.AsString(), QStringLiteral("одна тысяча два рубля 07 копеек"));
    CallReportFunction(QStringLiteral("GetDatStr"), {Variant(TDateTime::EncodeDate(2024, 3, 5))}, r);
    EXPECT_EQ(r.AsString(), QStringLiteral("5 марта 2024 г."));
    // "ShowCard" opens the program's card of the object (tests/client/shell/ObjectCardOpenersTest.cpp)
    EXPECT_THROW(CallReportFunction(QStringLiteral("ShowCard"), {Variant(QStringLiteral("x1"))}, r), EOrmelError);
    // Adding or removing a report function means changing this number.
    EXPECT_EQ(ReportFunctionDecls().size(), 19u);

    QImage qr;
    // The image comes back through the extra pointer; r only tells whether it was made.
    CallReportFunction(QStringLiteral("GenQRCode"),
        {Variant(QStringLiteral("ST00012|Name=Комитет")), Variant(int32_t(0)), Variant(int32_t(4)), Variant(int32_t(1))}, r, &qr);
    EXPECT_TRUE(r.AsBoolean());
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.width(), qr.height());
    // The smallest QR code is 21 modules wide, and a quiet zone of 4 modules on either side adds
    // 8. A longer text may need a larger code, hence "at least" 29.
    EXPECT_GE(qr.width(), 21 + 8);
    EXPECT_EQ(qr.pixelIndex(0, 0), 0); // the quiet zone is white
    // With a quiet zone of 4 pixels, the pixel at (4, 4) is the first one of the code.
    EXPECT_EQ(qr.pixelIndex(4, 4), 1); // a finder pattern's corner is black

    // no library: Null, and nothing else fails
    UseLibraries(false);
    // The call that gave "X|m|2" above.
    CallReportFunction(QStringLiteral("FioPadeg"), {Variant(QStringLiteral("X")), Variant(int32_t(2))}, r);
    EXPECT_TRUE(r.IsNull());
    EXPECT_FALSE(PadegLibraryLoaded());
}

TEST_F(OutsideLibrariesTest, MapsArcViewAndLandData)
{
    struct TCase {
        const char* In;
        const char* Out;
    };
    // Blanks go and a fifth part is cut off. The plot number loses its leading zeros, but "0000"
    // keeps one. A colon at the end is dropped, the zero of "10" stays, and the quarter "0012345"
    // is left as it is.
    const TCase cases[] = {{"50 : 01 : 0012345 : 0067 : 9", "50:01:0012345:67"}, {"50:01:0012345:0000", "50:01:0012345:0"},
        {"50:01:0012345:", "50:01:0012345"}, {"50:01:0012345", "50:01:0012345"}, {"50:01:0012345:10", "50:01:0012345:10"}};
    for (const TCase& c : cases) {
        QString t;
        NormalizeKNumForMap(QString::fromLatin1(c.In), t);
        EXPECT_EQ(t, QString::fromLatin1(c.Out)) << c.In;
    }
    QString opened;
    const auto oldOpen = CheckSettings().OpenWithDefaultApp;
    // Records the address instead of starting a browser. It refers to a local, so the old handler
    // is put back right after the call.
    CheckSettings().OpenWithDefaultApp = [&opened](const QString& t) { opened = t; };
    ShowAdrOnYandexMap(QStringLiteral(" г. Северск, ул. Мира, д. 1#2 "));
    CheckSettings().OpenWithDefaultApp = oldOpen;
    EXPECT_EQ(opened,
        CheckSettings().YandexMapPage + QStringLiteral("?text=")
            + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("г. Северск, ул. Мира, д. 1#2"))));
    // A bare "#" would begin the fragment of the address and cut off the rest of the text, so it
    // has to arrive percent-encoded.
    EXPECT_FALSE(opened.contains(QLatin1Char('#')));

    // the export without its file asks no library, even where there is none
    UseLibraries(false);
    ArcViewSettings(QString(), QString());
    ExportToArcView(QStringLiteral("61:44:0010101:12|"));
    // The path is checked before the library is looked for: the folder is empty, yet the message
    // is about the path.
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Необходимо указать путь для сохранения файла в настройках программы!")});
    Errors.clear();
    const QString out = FWork.filePath(QStringLiteral("out.dbf"));
    // With the path given, the missing library is the next thing to be reported.
    ArcViewSettings(out, QString());
    ExportToArcView(QStringLiteral("61:44:0010101:12|"));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Библиотека ArcViewDbf.dll не найдена!")});
    UseLibraries(true);
    ExportToArcView(QStringLiteral("61:44:0010101:12|"));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Выгрузка успешно завершена!")});
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The test library writes the list as it gets it, so the file shows that the program passes it
    // unchanged.
    EXPECT_EQ(f.readAll(), QByteArray("61:44:0010101:12|"));
    // The list is split at its commas. A quoted item is unquoted and quoted anew, so 'x''y' comes
    // out the same. The last item has no opening quote: all of it becomes one literal with its
    // inner quote doubled, and the words after it stay text.
    EXPECT_EQ(ArcViewListAsLiterals(QStringLiteral("'61:44:1:2', 'x''y',z'); drop table Land; --")),
        QStringLiteral("'61:44:1:2','x''y','z''); drop table Land; --'"));

    TRosReestrLandData data;
    QString err = QStringLiteral("x");
    // A plot that the library can't find gives false with an empty err; the "x" set before shows
    // that err is cleared.
    EXPECT_FALSE(GetLandInfoByCadNum(QStringLiteral("fail"), data, err));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(GetLandInfoByCadNum(QStringLiteral("61 : 44"), data, err));
    // The record begins with a length byte, and the text follows from the second byte. The blanks
    // of "61 : 44" were taken out before the call.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data.Record) + 1, data.Record[0]), QByteArray("61:44"));
    UseLibraries(false);
    try {
        // A missing library raises an error, unlike a plot that is not found, so the caller can
        // tell the two apart.
        GetLandInfoByCadNum(QStringLiteral("61:44"), data, err);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Не удалось загрузить библиотеку maploc.dll!"));
    }
}

TEST_F(OutsideLibrariesTest, ZEREVDocuments)
{
    struct TCase {
        const char* Name;
        bool Expected;
    };
    // The name before the dot must be exactly the contract's ID, so "15a" and "115" fail. The
    // extension may be doc, docx or rtf in either case.
    const TCase cases[] = {{"15.docx", true}, {"15.DOC", true}, {"15.rtf", true}, {"15a.doc", false}, {"15.pdf", false},
        {"115.doc", false}, {"15", false}};
    for (const TCase& c : cases)
        EXPECT_EQ(IsZEREVDocFile(QString::fromLatin1(c.Name), 15), c.Expected) << c.Name;
    TCheckSettings& s = CheckSettings();
    const QString oldDir = s.ZEREVExchangeDirectory;
    s.ZEREVExchangeDirectory = FWork.path();
    // The documents of a contract lie in a folder named by its ID under the exchange directory.
    QDir(FWork.path()).mkpath(QStringLiteral("15"));
    // Opening for writing creates an empty file, and the temporary object closes it at once. The
    // name "15a.doc" does not count as a document of 15.
    QFile(FWork.filePath(QStringLiteral("15/15a.doc"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(HasZEREVExportedDocs(15));
    QFile(FWork.filePath(QStringLiteral("15/15.docx"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(HasZEREVExportedDocs(15));
    EXPECT_FALSE(HasZEREVExportedDocs(16));

    auto contract = MakeRows(
        {"ID:i", "SpState_ID:i", "QADE_ID:s", "DogNum:s"}, {{I(15), I(2), S("{8BC51FFF-BF37-4344-9D34-E06E48CA8C44}"), S("1")}});
    contract->MergeChangeLog(); // as loaded
    TGISODFieldsRec before, after;
    GetArDogValues(before, contract.get(), false);
    GetArDogValues(after, contract.get(), true);
    // Nothing was edited since loading, so the two readings agree.
    EXPECT_FALSE(ZEREVFieldsChanged(before, after, contract.get()));
    after.DogNum = Variant(QStringLiteral("2"));
    EXPECT_TRUE(ZEREVFieldsChanged(before, after, contract.get()));
    // Without an exchange directory a changed number no longer counts as a change.
    s.ZEREVExchangeDirectory.clear();
    EXPECT_FALSE(ZEREVFieldsChanged(before, after, contract.get()));
    s.ZEREVExchangeDirectory = oldDir;

    // no client on this machine: the connection message
    try {
        GetZEREVIntf();
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Не удалось подключиться к VADAZ!\r\n")));
    }
    // The failure that GetZEREVIntf raises is caught here and becomes a recorded error and false.
    EXPECT_FALSE(OpenArendaDocInZEREV(contract.get()));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Не удалось подключиться к VADAZ!")));
    Answers = {2};
    EXPECT_FALSE(DeleteArendaFromZEREV(contract.get())); // "Нет": nothing asked of the client
    // Still one error: with the answer "Нет" no connection was tried, since a try would have added
    // a second one.
    EXPECT_EQ(Errors.size(), 1);

    QUuid g;
    // Text without braces and in lower case is accepted, while an empty text raises an error.
    TextToGUID(QStringLiteral("8bc51fff-bf37-4344-9d34-e06e48ca8c44"), g);
    EXPECT_EQ(g, QUuid::fromString(QStringLiteral("{8BC51FFF-BF37-4344-9D34-E06E48CA8C44}")));
    EXPECT_THROW(TextToGUID(QString(), g), EOrmelError);
}

// The same joining of the two fixtures as above, for the tests that need the demo database.
class OutsideExportTest : public ServicesFixture, protected OutsideFixture {
protected:
    void TearDown() override
    {
        Restore();
        ServicesFixture::TearDown();
    }
};

TEST_F(OutsideExportTest, TaxOfficeExportGetsWhereTheDatabaseIsButNoLogin)
{
    UseLibraries(true);
    // held, so what it keeps stays after the export frees it
    void* lib = dlopen(OutsideLibraryPath(QStringLiteral("ToIFNSDll")).toLocal8Bit().constData(), RTLD_NOW);
    ASSERT_TRUE(lib);
    // the library calls back for no object here; its call back into the program's card of a plot is
    // tests/client/shell/ObjectCardOpenersTest.cpp
    ExportToIFNS(QStringLiteral("0,2"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    // The test library exports this function to give back the connection text it last received.
    auto last = reinterpret_cast<const char16_t* (*)()>(dlsym(lib, "LastConnectionText"));
    ASSERT_TRUE(last);
    EXPECT_EQ(QString::fromUtf16(last()), Svc().DirectConnectionText);
    EXPECT_TRUE(Svc().DirectConnectionText.contains(QLatin1String("Database=")));
    // The comparison ignores case, so a differently written key would be found too.
    for (const char* word : {"User_Name", "Password", "ormel_client"})
        EXPECT_FALSE(QString::fromUtf16(last()).contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
    dlclose(lib);
    UseLibraries(false);
    ExportToIFNS(QStringLiteral("1,2"));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Библиотека ToIFNSDll.dll не найдена!")});
}

TEST_F(OutsideExportTest, ArcViewImportAsksForItsSettingsFirst)
{
    // The import file is left empty on purpose: the missing DefArea constant has to be reported
    // before it.
    ArcViewSettings(FWork.filePath(QStringLiteral("out.dbf")), QString());
    ImportFromArcView();
    EXPECT_EQ(Errors,
        QStringList {QStringLiteral("Необходимо указать кадастровый район по умолчанию (например, 61:44:): меню «Настройка» → "
                                    "«Константы», константа «DefArea»!")});
    Errors.clear();
    {
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = '61:44' where lower(WorkName) = 'defarea'");
    }
    // The constant was changed straight in the database; without this the import could still see
    // the value read before.
    ClearConstCache();
    ImportFromArcView();
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Необходимо указать путь к импортируемому файлу в настройках программы!")});
    // the plots of a file the library read open in the program's land list
    // (tests/client/shell/ObjectCardOpenersTest.cpp)
}

TEST_F(OutsideExportTest, TheFloorPlanViewerIsCalledWithItsObjectAndFlagsAndIsFreedAfterItsCall)
{
    UseLibraries(false);
    EXPECT_FALSE(ImageDllExists()) << "no viewer: the cards offer no plan";
    ShowFloorPlan(0, nullptr, 161, false, true);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Невозможно загрузить библиотеку Image.dll")});
    Errors.clear();

    UseLibraries(true);
    ASSERT_TRUE(ImageDllExists());
    void* lib = dlopen(ImageDllPath().toLocal8Bit().constData(), RTLD_LAZY); // held, so what it keeps stays
    ASSERT_TRUE(lib);
    // A function of the test viewer: index 0 gives the object, 1 the demonstration flag, 2 the
    // read-only flag and 3 the number of calls so far.
    auto args = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(lib, "LastFloorArgs"));
    ASSERT_TRUE(args);
    // The count is compared with this starting value, so the test does not rely on it being 0.
    const int32_t calls = args(3);
    ShowFloorPlan(0, nullptr, 161, false, true);
    EXPECT_EQ(Errors, QStringList());
    EXPECT_EQ(args(0), 161);
    EXPECT_EQ(args(1), 0) << "not a demonstration";
    EXPECT_NE(args(2), 0) << "read-only";
    EXPECT_EQ(args(3), calls + 1);
    // The second call changes the object and the read-only flag, which shows that both are passed
    // anew each time.
    ShowFloorPlan(0, nullptr, 162, false, false);
    EXPECT_EQ(args(0), 162);
    EXPECT_EQ(args(2), 0) << "editable";
    dlclose(lib);

    // a library without the export
    QFile::copy(OutsideLibraryPath(QStringLiteral("maploc")), FWork.filePath(QStringLiteral("libImage.so")));
    // The folder now has a library under the viewer's name that is really the land data one. It
    // loads but has no FloorShow, so the message differs from the one for a missing file.
    SetOutsideLibraryDir(FWork.path());
    ShowFloorPlan(0, nullptr, 161, false, false);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка импорта функции настройки (FloorShow) из библиотеки (Image.dll)")});
}

/*
 * Opens objects on a map and documents in the document system, both through external programs, a
 * native module and the hooks in MoneyWindows(). For maps, the constant GISName picks the target,
 * and SAS.Planet gets its coordinates from the maploc module by cadastral number or address. For
 * documents, ReadDocsLinkWith has to run first, because the kind it stores decides whether
 * LaunchEDMS and RegisterDogInEDMS do anything. Expected failures are mostly shown to the user
 * where they occur, and EAbort is passed on wherever it is caught by name.
 */
#include "client/services/exports/MapLinks.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/exports/MapLoc.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <array>
#include <memory>

namespace ormel::client::services {

namespace {

// The document system the constant DocsLinkWith names, read by ReadDocsLinkWith; kept with the context.
struct TDocsLink {
    // The value before ReadDocsLinkWith has run. It matches neither 1 nor 2, so the caption is the
    // general one and launching is declined.
    int Kind = 100;
};

// Returns a reference, through which ReadDocsLinkWith also stores the kind.
int& DocsLinkKindNow()
{
    return Services().State<TDocsLink>().Kind;
}

QString Msg(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

QString NoBlanks(QString AText)
{
    AText.remove(QLatin1Char(' '));
    return AText;
}

// Points into the string's own buffer without copying, so AText must stay alive and unchanged
// until the called function returns.
const char16_t* W(const QString& AText)
{
    return reinterpret_cast<const char16_t*>(AText.utf16());
}

// The module loaded from the library folder for the scope of one call.
class TMapLoc {
public:
    // When loading fails the constructor raises, so the destructor doesn't run and unload is only
    // called after a successful load.
    TMapLoc()
    {
        FLib.setFileName(OutsideLibraryPath(QStringLiteral("maploc")));
        if (!FLib.load())
            throw EOrmelError(QStringLiteral("Не удалось загрузить библиотеку maploc.dll!"));
    }
    // Functions obtained from Resolve can't be called after this, so they must not be kept beyond
    // the object's scope.
    ~TMapLoc() { FLib.unload(); }
    TMapLoc(const TMapLoc&) = delete;
    TMapLoc& operator=(const TMapLoc&) = delete;
    // T must match the exported function's real signature, as the cast checks nothing. AMissing is
    // the message raised when the module has no such function.
    template <typename T> T Resolve(const char* AName, const QString& AMissing)
    {
        auto f = reinterpret_cast<T>(FLib.resolve(AName));
        if (!f)
            throw EOrmelError(AMissing);
        return f;
    }

private:
    QLibrary FLib;
};

// Returns "x,y" as the module wrote them, or an empty string when it reported an error or left
// either coordinate blank.
QString CoordByAddress(TMapLoc& ALib, const QString& AAddress)
{
    auto f = ALib.Resolve<TGetCoordByAddress>(
        "GetCoordByAddress", QStringLiteral("Не удалось найти процедуру \"GetCoordByAddress\" в библиотеке maploc.dll!"));
    // Zero-filled, so a buffer the module doesn't touch reads as empty text. The sizes are not
    // passed to the call and have to suit what the module writes.
    std::array<char, 255> x {}, y {};
    std::array<char, 1024> err {};
    int32_t similar = 0;
    const TMapSettings& s = MapSettings();
    if (f(W(AAddress), x.data(), y.data(), W(s.ProxyHost), W(s.ProxyUser), W(s.ProxyPassword), s.ProxyPort, &similar, err.data())
        != 0) {
        ShowError(QString::fromUtf8(err.data()));
        return {};
    }
    // A similar address is only pointed out to the user; its coordinates are still returned.
    if (similar == 1)
        ShowWarning(QStringLiteral("Указаный адрес не найден на карте. Используется похожий адрес."));
    // Ends both texts even when the module has filled a buffer to its last byte.
    x.back() = y.back() = 0;
    if (x[0] && y[0])
        return QString::fromUtf8(x.data()) + QLatin1Char(',') + QString::fromUtf8(y.data());
    return {};
}

// Asks the module by cadastral number. When it has only an approximate place and an address is
// known, the search goes on by address with the same loaded module; without an address the
// approximate place is used after a warning.
QString CoordByCadNum(TMapLoc& ALib, const QString& AKNum, const QString& AAddress)
{
    auto f = ALib.Resolve<TGetCoordByCadNum>(
        "GetCoordByCadNum", QStringLiteral("Не удалось найти функцию \"GetCoordByCadNum\" в библиотеке maploc.dll!"));
    double x = 0, y = 0;
    int32_t approx = 0;
    std::array<char, 1024> err {};
    const TMapSettings& s = MapSettings();
    if (f(W(AKNum), &x, &y, &approx, W(s.ProxyHost), W(s.ProxyUser), W(s.ProxyPassword), s.ProxyPort, err.data()) != 0) {
        err.back() = 0;
        ShowError(QString::fromUtf8(err.data()));
        return {};
    }
    if (approx == 1) {
        if (!AAddress.isEmpty()) {
            ShowWarning(
                QStringLiteral("Внимание! Сведения о границах объекта отсутствуют. Местоположение будет определено по адресу."));
            return CoordByAddress(ALib, AAddress);
        }
        ShowWarning(QStringLiteral("Внимание! Сведения о границах объекта отсутствуют. Местоположение указано ориентировочно."));
    }
    // Up to 15 significant digits with a dot for decimals, so the only comma is the one between
    // the numbers: 55.75 and 37.5 give "55.75,37.5".
    return QString::number(x, 'g', 15).replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char(',')
        + QString::number(y, 'g', 15).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString ObjAddress(int AObjID)
{
    return Services().AppServer().Call(QStringLiteral("GetAdrStr"), int32_t(AObjID), int32_t(2), int32_t(0)).AsString();
}

const QString KEDMSNotSupported = QStringLiteral(
    "Система документооборота не определена или не поддерживает данную функцию.\r\nОбратитесь к администратору системы");

// The document program's path: the user's setting when that file exists, else the constant.
bool EDMSPath(QString& APath)
{
    // Only kind 1 has a program to launch; every other kind, including the initial 100, ends with
    // the notice.
    if (DocsLinkKindNow() != 1) {
        ShowInfo(KEDMSNotSupported);
        return false;
    }
    APath = MapSettings().DocExchangePath;
    if (APath.isEmpty() || !QFileInfo::exists(APath))
        APath = ReadConstValue(QStringLiteral("QADEPath"));
    if (APath.isEmpty()) {
        ShowWarning(
            QStringLiteral("Не указан путь к программе системы документооборота.\r\nОбратитесь к администратору системы"));
        return false;
    }
    // Needed again because the path may now come from the constant, which hasn't been checked for
    // existence.
    if (!QFileInfo::exists(APath)) {
        ShowWarning(QStringLiteral("Программа системы документооборота не найдена!\r\nПуть: ") + APath);
        return false;
    }
    return true;
}

} // namespace

// One object for the whole process, handed out by reference: a change made by any caller applies
// to all later calls.
TMapSettings& MapSettings()
{
    static TMapSettings settings;
    return settings;
}

// Compares GISName exactly, in upper case; with any other value nothing happens and no message
// appears. AS is used by the MapInfo window alone.
void ShowObjOnMap(int AObjID, const QString&, const QString& AKvartal, const QString& AKNum, const QString& AFullKNum, double AS)
{
    const QString gis = ReadConstValue(QStringLiteral("GISName"), {}, true);
    if (gis == QStringLiteral("ZEREV"))
        ShowInFregat(AFullKNum);
    else if (gis == QStringLiteral("OBJECTLAND"))
        ShowInObjectLand(AKvartal, AKNum);
    else if (gis == QStringLiteral("MAPINFO")) {
        try {
            // Raised here only to be caught below, so a missing window is reported the same way as
            // a failure inside it. The address is also fetched within this block.
            if (!MoneyWindows().MapInfoWindow)
                throw EOrmelError(QStringLiteral("Окно карты MapInfo недоступно"));
            MoneyWindows().MapInfoWindow({QString::number(AObjID), NoBlanks(AFullKNum)}, ObjAddress(AObjID), AS);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("Ошибка открытия карты!\r\n") + Msg(e));
        }
    } else if (gis == QStringLiteral("SASPLANET"))
        ShowInSASPlanet(AFullKNum, ObjAddress(AObjID));
}

// The result tells whether a failure was reported: true after the warning, false when the hook was
// called without an exception. ShowObjOnMap doesn't use it.
bool ShowInFregat(const QString& AFullKNum)
{
    try {
        if (!MoneyWindows().ShowOnWebGIS)
            throw EOrmelError(QStringLiteral("Объект ГИС не создан"));
        MoneyWindows().ShowOnWebGIS(NoBlanks(AFullKNum));
        return false;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка при работе с ГИС Интернет-Фрегат!\r\n\r\n") + Msg(e));
        return true;
    }
}

void ShowInObjectLand(const QString&, const QString&)
{
    // the desktop engine is not part of this system
    ShowError(QStringLiteral("Класс не зарегистрирован\r\n\r\nУ вас не установлена система ObjectLand!!!"));
}

QString ObjectLandSearchText(const QString& AKvartal, const QString& AKNum)
{
    // Drops a single leading zero of the quarter: "0123" and "45" give "12345", while "00123"
    // keeps its second zero.
    return (AKvartal.startsWith(QLatin1Char('0')) ? AKvartal.mid(1) : AKvartal) + AKNum;
}

// Tells the user which of the two is wrong, a path that isn't set or a file that isn't there, so
// callers just stop on false.
bool CheckSASPlanetPath()
{
    const QString path = MapSettings().SASPlanetPath;
    if (path.isEmpty()) {
        ShowWarning(QStringLiteral(
            "Путь к исполняемому файлу приложения SAS.Планета не определен!\r\nВ параметрах системы необходимо указать "
            "значение параметра \"Путь к исполняемому файлу приложения SAS.Планета\".\r\n\r\nОбратитесь к "
            "администратору системы."));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("Приложение SAS.Планета по указанному пути не найдено!\r\nПуть: ") + path);
        return false;
    }
    return true;
}

// For "55.75,37.5" the first argument is "--navigate=(55.75,37.5)". They are handed over as
// separate list items and need no quoting for a shell.
QStringList SASPlanetArguments(const QString& ACoords)
{
    return {QStringLiteral("--navigate=(") + ACoords + QLatin1Char(')'), QStringLiteral("--move=(") + ACoords + QLatin1Char(')'),
        QStringLiteral("--zoom=20")};
}

// The path and the input are checked before the module is loaded, so a useless request costs
// nothing. The cadastral number takes precedence and the address serves only without one, or as
// the fallback in CoordByCadNum. A module that can't be loaded raises to the caller.
void ShowInSASPlanet(const QString& AKNum, const QString& AAddress)
{
    if (!CheckSASPlanetPath())
        return;
    const QString knum = NoBlanks(AKNum);
    const QString address = AAddress.trimmed();
    if (knum.isEmpty() && address.isEmpty()) {
        ShowError(QStringLiteral("Необходимо указать адрес или кадастровый номер объекта!"));
        return;
    }
    THourGlass hourGlass;
    TMapLoc lib;
    const QString coords = knum.isEmpty() ? CoordByAddress(lib, address) : CoordByCadNum(lib, knum, address);
    // Without coordinates the program isn't started. It runs with its own folder as the working
    // directory.
    if (!coords.isEmpty() && MoneyWindows().StartProgram) {
        const QString path = MapSettings().SASPlanetPath;
        MoneyWindows().StartProgram(path, SASPlanetArguments(coords), QFileInfo(path).absolutePath());
    }
}

// Adds the missing slash and strips the braces from the key: "map" and "{A1}" give
// "map/?tervo=A1".
QString BuildGeoISMapURL(const QString& ADatumMap, const QString& AKey)
{
    QString url = ADatumMap.trimmed();
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    QString key = AKey;
    key.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return url + QStringLiteral("?tervo=") + key;
}

void GetGeoISMapURL(QString& AURL)
{
    // Cleared first, so an empty AURL means no link, whether the constant is blank or the key
    // couldn't be made. Only the second case shows an error.
    AURL.clear();
    const QString datum = ReadConstValue(QStringLiteral("DatumMap"));
    if (datum.trimmed().isEmpty())
        return;
    try {
        // the key is written as it is made: a function call, not a query of the read-only general provider
        const Variant v = ExecUniversalStoredProc(
            QStringLiteral("ioSetUserLogin"), {Variant(int32_t(GetCurrentUserID())), Variant(QStringLiteral("GIS_datum"))});
        const QString key = v.IsEmptyOrNull() ? QString() : v.AsString();
        AURL = BuildGeoISMapURL(datum, key);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        AURL.clear();
        ShowError(QStringLiteral("Ошибка формирования строки адреса карты ГеоИС!\r\n\r\n") + Msg(e));
    }
}

QString GetMapCaption()
{
    return ReadConstValue(QStringLiteral("Velko_ID")).trimmed() == QLatin1String("115") ? QStringLiteral("VADAZ")
                                                                                        : QStringLiteral("Карта (ГИС)");
}

// A missing module or function raises, whereas an error reported by the function itself is shown
// and gives false with AURL empty. Unlike the coordinate functions, this one returns its text and
// its error in UTF-16.
bool GetRosreestrMapUrl(const QString& ACadNum, QString& AURL)
{
    AURL.clear();
    const QString knum = NormalizeKNum(ACadNum);
    TMapLoc lib;
    auto f = lib.Resolve<TGetRosreestrOpenMapUrlByCadNum>("GetRosreestrOpenMapUrlByCadNum",
        QStringLiteral("Не удалось найти процедуру \"GetRosreestrOpenMapUrlByCadNum\" в библиотеке maploc.dll!"));
    std::array<char16_t, 512> url {}, err {};
    if (f(W(knum), url.data(), err.data()) != 0) {
        err.back() = 0;
        ShowError(QString::fromUtf16(err.data()));
        return false;
    }
    // Closes the text should the module have filled the whole buffer, as fromUtf16 without a
    // length reads up to a zero.
    url.back() = 0;
    AURL = QString::fromUtf16(url.data());
    return true;
}

// Stores the kind for the current context as well as returning it. Call it again after the
// constant changes, since the other functions use only the stored value.
int ReadDocsLinkWith()
{
    return DocsLinkKindNow() = DocsLinkKind(ReadConstValue(QStringLiteral("DocsLinkWith"), {}, true));
}

QString GetEDOCaption()
{
    switch (DocsLinkKindNow()) {
    case 1: return QStringLiteral("КВАДЕ");
    case 2: return QStringLiteral("ДЕЛО");
    default: return QStringLiteral("ЭДО");
    }
}

// All the OpenEDO functions end here. EDMSPath has already told the user why there is no path, so
// false needs no further message from the caller.
bool LaunchEDMS(const QStringList& AArgs)
{
    THourGlass hourGlass;
    QString path;
    if (!EDMSPath(path))
        return false;
    try {
        // A missing hook and a refused start are treated as the same failure and reported with the
        // path.
        if (!MoneyWindows().StartProgram || !MoneyWindows().StartProgram(path, AArgs, QFileInfo(path).absolutePath()))
            throw EOrmelError(QStringLiteral("Программа не запущена: ") + path);
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка запуска системы документооборота\r\n") + Msg(e)
            + QStringLiteral("\r\n\r\nОбратитесь к администратору системы!"));
        return false;
    }
}

bool OpenEDOForArenda(int AArendaID)
{
    return LaunchEDMS({QStringLiteral("/ArendaID=%1").arg(AArendaID)});
}

namespace {

// A value that goes onto the program's command line: no quote, no control character.
bool SafeArgument(const QString& AText)
{
    // Spaces pass and so does an empty text; tabs and line breaks are control characters and are
    // refused.
    for (const QChar c : AText)
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

bool OpenEDOForDocID(const QString& ADocID)
{
    if (!SafeArgument(ADocID)) {
        ShowWarning(QStringLiteral("Недопустимые символы в идентификаторе документа!"));
        return false;
    }
    return LaunchEDMS({QStringLiteral("/ID=") + ADocID});
}

bool OpenEDOForDocNumDat(const QString& ADocNum, TDateTime ADocDat)
{
    // Number and date are each left out when empty; with neither, the program starts without
    // arguments.
    const QString num = ADocNum.trimmed();
    if (!SafeArgument(num)) {
        ShowWarning(QStringLiteral("Недопустимые символы в номере документа!"));
        return false;
    }
    QStringList args;
    if (!num.isEmpty())
        args << QStringLiteral("/DocNum=") + num;
    // Year, month and day as eight digits without separators, regardless of the user's date
    // settings.
    if (!IsEmptyDate(ADocDat))
        args << QStringLiteral("/DocDat=") + ADocDat.ToQDate().toString(QStringLiteral("yyyyMMdd"));
    return LaunchEDMS(args);
}

// The document's own identifier in QADE_ID is preferred. When that field is missing, null or
// empty, the search goes by number and date, where a missing field just counts as empty.
bool OpenEDOForDocRow(db::TDataSet* ADocDataSet)
{
    if (IsDataSetEmpty(ADocDataSet))
        return false;
    db::TField* qade = ADocDataSet->FindField(QStringLiteral("QADE_ID"));
    if (qade && !qade->IsNull() && !qade->AsString().isEmpty())
        return OpenEDOForDocID(qade->AsString());
    db::TField* num = ADocDataSet->FindField(QStringLiteral("DocNum"));
    db::TField* dat = ADocDataSet->FindField(QStringLiteral("DocDat"));
    return OpenEDOForDocNumDat(num ? num->AsString() : QString(), dat && !dat->IsNull() ? dat->AsDateTime() : TDateTime());
}

// True only for a new registration. A contract that was registered already also offers to be
// shown, but returns false.
bool RegisterDogInEDMS(db::TDataSet* AContract, int AReestr)
{
    if (IsDataSetEmpty(AContract))
        return false;
    if (DocsLinkKindNow() != 1) {
        ShowInfo(KEDMSNotSupported);
        return false;
    }
    THourGlass hourGlass;
    // Table kind 5 switches both the reference dataset and the contract's type field to their
    // "SpLAr" names; the two must be chosen together.
    const bool land = ReestrTableKindOf(AReestr) == 5;
    QString docType;
    // The document type is optional: if the reference data, the field or the entry can't be had,
    // it stays empty and the registration goes on.
    try {
        db::TDataSet* kinds = MoneyRefDataSet(land ? QStringLiteral("SpLArDogTypeCDS") : QStringLiteral("SpArDogTypeCDS"));
        db::TField* kindField = AContract->FindField(land ? QStringLiteral("SpLArDogType_ID") : QStringLiteral("SpArDogType_ID"));
        if (kindField && kinds->FindField(QStringLiteral("kprSpDocType_ID"))) {
            const Variant v = kinds->Lookup(QStringLiteral("ID"), kindField->Value(), QStringLiteral("kprSpDocType_ID"));
            docType = v.IsEmptyOrNull() ? QString() : v.AsString();
        }
    } catch (const std::exception&) {
        docType.clear();
    }
    auto field = [&](const char* AName) { return AContract->FindField(QString::fromLatin1(AName)); };
    // A missing or null field counts as 0, and in textOf as empty text, so contracts from datasets
    // with different fields can go through the same call.
    auto intOf = [&](const char* AName) {
        db::TField* f = field(AName);
        return int32_t(f && !f->IsNull() ? f->AsInteger() : 0);
    };
    auto textOf = [&](const char* AName) {
        db::TField* f = field(AName);
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    const int32_t mainID = intOf("Main_ID");
    db::TField* dogDat = field("DogDat");
    // Handed to the server call as its last argument and read afterwards as the text that goes
    // with the result code.
    Variant message {QString()};
    const int r
        = Services()
              .AppServer()
              .Call(QStringLiteral("kprAddOlvDog"), docType, mainID, textOf("DogNum"),
                  dogDat && !dogDat->IsNull() ? dogDat->AsDateTime() : TDateTime(), intOf("ArID"), textOf("ArName"), message)
              .AsInteger();
    QString text = message.IsEmptyOrNull() ? QString() : message.AsString();
    // 0 means registered now, 1 registered before; a text from the server takes precedence over
    // the built-in ones. Any other code is shown as an error.
    if (r == 0 || r == 1) {
        if (text.isEmpty())
            text = r == 0 ? QStringLiteral("Регистрация прошла успешно")
                          : QStringLiteral("Договор в системе ЭДО уже зарегистрирован");
        if (AskButtons(text + QStringLiteral("\r\n\r\nПоказать договор в системе ЭДО?"), 1,
                {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            == 1)
            OpenEDOForArenda(mainID);
    } else
        ShowWarning(QStringLiteral("Ошибка регистрации договора!\r\n\r\n") + text);
    return r == 0;
}

} // namespace ormel::client::services

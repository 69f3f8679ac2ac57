/*
 * Connects the client to what lies outside it: a document system reached through functions
 * registered at run time, shared libraries loaded for the length of one call, and map pages. A
 * contract is tied to the document system by the GUID text in its QADE_ID field; opening, updating
 * and deleting start from that text, and a completed deletion clears it. The library calls share
 * one path: the file's path is looked up, the library is loaded into a holder bound to the scope,
 * a function is resolved by name, UTF-16 text is passed in, and the library is unloaded when the
 * scope ends. The registered functions may be unset: asking for a client or sending an update then
 * raises, while deleting a link does nothing.
 */
#include "client/services/exports/OutsideLibraries.h"

#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "plugins/include/OrmelPluginApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QUrl>
#include <vector>

namespace ormel::client::services {

namespace {

// Empty until SetZEREVClientFactory is called; GetZEREVIntf turns an empty factory into an error.
TZEREVClientFactory GZEREVFactory;
// Takes the contract's ID and the current user's ID and gives back the document's GUID as text
// without braces; SendArendaUpdateToZEREV adds the braces itself.
std::function<QString(int, int)> GZEREVUpdate;
// set while the program starts, maybe before this file's own globals: kept in functions
TZEREVLinkByOwnID& LinkByOwnID()
{
    // Constructed at the first call, whichever side makes it. The reference lets
    // SetZEREVLinkDeleters assign through it and DeleteZEREVLink call through it.
    static TZEREVLinkByOwnID f;
    return f;
}

TZEREVLinkByZerevID& LinkByZerevID()
{
    static TZEREVLinkByZerevID f;
    return f;
}

// The GUID the contract keeps ("{...}", letter case as stored); raises when missing.
QUuid StoredGuid(db::TDataSet* AContract)
{
    // An empty field or text that is no GUID raises inside TextToGUID, so the callers run this
    // within their try blocks.
    QUuid g;
    TextToGUID(FieldStr(AContract, QStringLiteral("QADE_ID")), g);
    return g;
}

// A loaded outside library, freed with the scope.
class TOutsideLibrary {
public:
    // Takes the path without loading anything; Load must succeed before Proc is used.
    explicit TOutsideLibrary(const QString& APath)
        : FLib(APath)
    {
    }
    ~TOutsideLibrary()
    {
        // From here on pointers got from Proc are dead. A function of the library must not be
        // called, or kept for later, once the holder is gone.
        if (FLib.isLoaded())
            FLib.unload();
    }
    bool Load() { return FLib.load(); }
    // Null when the library has no such name. The cast checks nothing: F must match the exported
    // signature exactly, or the call corrupts its arguments.
    template <typename F> F Proc(const char* AName) { return reinterpret_cast<F>(FLib.resolve(AName)); }

private:
    QLibrary FLib;
};

// For callers that treat a missing function as an exception; ShowFloorPlan and GetLandInfoByCadNum
// use Proc directly because they give their own message.
template <typename F> F RequiredProc(TOutsideLibrary& ALib, const char* AName)
{
    F proc = ALib.Proc<F>(AName);
    if (!proc)
        throw EOrmelError(QStringLiteral("Не удалось найти процедуру в библиотеке DLL"));
    return proc;
}

// Callers keep the result in a named variable, since the pointer from c_str() has to stay valid
// until the library function returns.
std::u16string Wide(const QString& AText)
{
    return AText.toStdU16String();
}

// A plain function pointer without context, because that is the type the export library accepts;
// the callback can therefore carry no state of its own.
void (*GExportCallback)(int32_t) = nullptr;

// Called from inside the library. An exception must not unwind through the library's frames, so it
// ends here as a message.
void OpenObjectCardFromExport(int32_t AObjID)
{
    try {
        ShowObjectCard(AObjID, 20, 1);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace

void SetZEREVClientFactory(TZEREVClientFactory AFactory)
{
    GZEREVFactory = std::move(AFactory);
}

void SetZEREVUpdateProc(std::function<QString(int, int)> AProc)
{
    GZEREVUpdate = std::move(AProc);
}

// Sets both deleters together: a second call replaces both, and an empty function turns its kind
// of deletion into a no-op.
void SetZEREVLinkDeleters(TZEREVLinkByOwnID AByOwnID, TZEREVLinkByZerevID AByZerevID)
{
    LinkByOwnID() = std::move(AByOwnID);
    LinkByZerevID() = std::move(AByZerevID);
}

// Finds the link by the record's own ID in the named table; the overload below finds it by the
// GUID text instead.
void DeleteZEREVLink(const QString& ATableName, int AOwnID)
{
    if (LinkByOwnID())
        LinkByOwnID()(ATableName, AOwnID);
}

void DeleteZEREVLink(const QString& ATableName, const QString& AZerevID)
{
    if (LinkByZerevID())
        LinkByZerevID()(ATableName, AZerevID);
}

// Takes a snapshot of the contract's exported fields, either the edited values or those before the
// edit. Two snapshots, one of each kind, are what ZEREVFieldsChanged compares.
void GetArDogValues(TGISODFieldsRec& ARec, db::TDataSet* AContract, bool ANewValues)
{
    ARec = TGISODFieldsRec();
    // Runs parallel to the names array below: entry i here receives the field named at entry i
    // there. A new field has to be added at the same position in both, and in the two lists of
    // ZEREVFieldsChanged.
    Variant* values[] = {&ARec.DogNum, &ARec.DogDat, &ARec.SpState_ID, &ARec.BegDat, &ARec.PlanEndDat, &ARec.EndDat,
        &ARec.CreateDat, &ARec.DogRegNum, &ARec.Obj_ID, &ARec.ArID, &ARec.Descript, &ARec.DogType_ID};
    // Nulls come first so that an inactive or empty dataset, or a field the dataset lacks, leaves
    // a defined value instead of whatever Variant starts with.
    for (Variant* v : values)
        *v = Variant::Null();
    if (!AContract || !AContract->Active() || AContract->IsEmpty())
        return;
    // Datasets carry the contract type under one of two names. SpLArDogType_ID wins when present,
    // and both end up in DogType_ID.
    const QString typeField = HasField(AContract, QStringLiteral("SpLArDogType_ID")) ? QStringLiteral("SpLArDogType_ID")
                                                                                     : QStringLiteral("SpArDogType_ID");
    const QString names[] = {QStringLiteral("DogNum"), QStringLiteral("DogDat"), QStringLiteral("SpState_ID"),
        QStringLiteral("BegDat"), QStringLiteral("PlanEndDat"), QStringLiteral("EndDat"), QStringLiteral("CreateDat"),
        QStringLiteral("DogRegNum"), QStringLiteral("Obj_ID"), QStringLiteral("ArID"), QStringLiteral("Descript"), typeField};
    for (size_t i = 0; i < std::size(names); ++i)
        if (db::TField* f = AContract->FindField(names[i]))
            *values[i] = ANewValues ? f->NewValue() : f->OldValue();
}

// Tells whether an edit touched a value the document system holds. The answer is false without
// comparing when no exchange directory is set or the contract has no QADE_ID.
bool ZEREVFieldsChanged(const TGISODFieldsRec& AOld, const TGISODFieldsRec& ANew, db::TDataSet* AContract)
{
    if (CheckSettings().ZEREVExchangeDirectory.isEmpty() || FieldVal(AContract, QStringLiteral("QADE_ID")).IsEmptyOrNull())
        return false;
    const Variant* a[] = {&AOld.DogNum, &AOld.DogDat, &AOld.SpState_ID, &AOld.BegDat, &AOld.PlanEndDat, &AOld.EndDat,
        &AOld.CreateDat, &AOld.DogRegNum, &AOld.Obj_ID, &AOld.ArID, &AOld.Descript, &AOld.DogType_ID};
    const Variant* b[] = {&ANew.DogNum, &ANew.DogDat, &ANew.SpState_ID, &ANew.BegDat, &ANew.PlanEndDat, &ANew.EndDat,
        &ANew.CreateDat, &ANew.DogRegNum, &ANew.Obj_ID, &ANew.ArID, &ANew.Descript, &ANew.DogType_ID};
    for (size_t i = 0; i < std::size(a); ++i) {
        const bool na = a[i]->IsEmptyOrNull(), nb = b[i]->IsEmptyOrNull();
        // Null and empty text count as the same, so a change from null to "" is no change, while
        // null to "5" is one. Values are compared only when both are filled.
        if (na != nb || (!na && !(*a[i] == *b[i])))
            return true;
    }
    return false;
}

// Pushes a contract that was exported before and checks that the answer names the same document.
// Each failure raises; nothing is written to the dataset.
void SendArendaUpdateToZEREV(db::TDataSet* AContract)
{
    const int id = FieldInt(AContract, QStringLiteral("ID"));
    if (id == 0)
        throw EOrmelError(QStringLiteral("Не указан идентификатор договора! Экспорт документа в VADAZ не произведен!"));
    const Variant stored = FieldVal(AContract, QStringLiteral("QADE_ID"));
    if (stored.IsEmptyOrNull())
        throw EOrmelError(
            QStringLiteral("Для отправки документа в VADAZ необходимо предварительно произвести выгрузку документа!"));
    if (!GZEREVUpdate)
        throw EOrmelError(QStringLiteral("Не удалось подключиться к VADAZ!\r\nБиблиотека обмена не подключена."));
    // The answer is braced and upper-cased before the comparison, so "ab12…" becomes "{AB12…}" and
    // letter case cannot cause a mismatch. The stored text is only upper-cased and so has to hold
    // its braces already.
    const QString got = QLatin1Char('{') + GZEREVUpdate(id, GetCurrentUserID()).toUpper() + QLatin1Char('}');
    if (got != stored.AsString().toUpper())
        throw EOrmelError(
            QStringLiteral(
                "Присланный идентификатор обновленного договора в VADAZ отличается от ранее сохраненного!\rОжидается: ")
            + stored.AsString().toUpper() + QStringLiteral("\r") + QStringLiteral("Пришло: ") + got + QStringLiteral("\r")
            + QStringLiteral("Сообщите разработчикам."));
}

// Accepts a GUID with or without braces; the missing one is added at either end separately. AGuid
// is overwritten even when the text turns out to be invalid.
void TextToGUID(const QString& AText, QUuid& AGuid)
{
    if (AText.isEmpty())
        throw EOrmelError(QStringLiteral("Пустая строка!"));
    QString t = AText;
    if (!t.startsWith(QLatin1Char('{')))
        t.prepend(QLatin1Char('{'));
    if (!t.endsWith(QLatin1Char('}')))
        t.append(QLatin1Char('}'));
    AGuid = QUuid::fromString(t);
    // QUuid::fromString reports bad text by returning a null GUID, not by throwing, hence this
    // test.
    if (AGuid.isNull())
        throw EOrmelError(
            QStringLiteral("Ошибка преобразования строки в GUID!\r\n") + QStringLiteral("Неверный формат: ") + AText);
}

// Never returns null: a missing factory, a factory that gives nothing and one that throws all end
// in the same kind of error with the connection message in front.
std::unique_ptr<IZEREVClient> GetZEREVIntf()
{
    try {
        std::unique_ptr<IZEREVClient> c = GZEREVFactory ? GZEREVFactory() : nullptr;
        if (!c)
            throw EOrmelError(QStringLiteral("Клиент системы не установлен."));
        return c;
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Не удалось подключиться к VADAZ!\r\n") + QString::fromUtf8(e.what()));
    }
}

// True when the document was opened; otherwise the user has already seen a message and the caller
// need not show another.
bool OpenArendaDocInZEREV(db::TDataSet* AContract)
{
    THourGlass hg;
    std::unique_ptr<IZEREVClient> c;
    // Connecting has its own try block because GetZEREVIntf's text already carries its heading;
    // the second block adds the heading for opening.
    try {
        c = GetZEREVIntf();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    try {
        if (c->OpenDocument(StoredGuid(AContract)))
            return true;
        ShowError(QStringLiteral("Ошибка при открытии документа в VADAZ!\r\n"));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка при открытии документа в VADAZ!\r\n") + QString::fromUtf8(e.what()));
    }
    return false;
}

// Returns false both when the user declines and when a step fails; only a failure shows a message.
bool DeleteArendaFromZEREV(db::TDataSet* AContract)
{
    if (AskButtons(QStringLiteral("Вы действительно хотите удалить документ из VADAZ?"), -3,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    try {
        THourGlass hg;
        std::unique_ptr<IZEREVClient> c = GetZEREVIntf();
        const int id = FieldInt(AContract, QStringLiteral("ID"));
        // The document system goes first: if it refuses, the exception skips the steps below and
        // the contract keeps its GUID and its link.
        if (!c->DeleteDocument(id, StoredGuid(AContract)))
            throw EOrmelError(QStringLiteral("Удаление документа в VADAZ не произведено!"));
        Services().AppServer().Call(
            QStringLiteral("ClearArendaGISODID"), int32_t(id), int32_t(FieldInt(AContract, QStringLiteral("SpState_ID"))));
        // the register writes its ids braced; the link is found whatever the letter case
        DeleteZEREVLink(QStringLiteral("LArenda"), StoredGuid(AContract).toString(QUuid::WithBraces));
        TNoChangeLog noLog(AContract);
        // Last on purpose, because StoredGuid reads this field for the deletion and again for the
        // link; cleared earlier, the second read would raise.
        WriteField(AContract, QStringLiteral("QADE_ID"), Variant::Null());
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Удаление не выполнено!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Looks in the contract's own subfolder of the exchange directory, named by its ID. One matching
// file is enough.
bool HasZEREVExportedDocs(int AContractID)
{
    try {
        const QDir dir(QDir(CheckSettings().ZEREVExchangeDirectory).filePath(QString::number(AContractID)));
        // The empty setting is tested before the folder is searched, since a path built from it
        // would be relative to the current directory.
        if (CheckSettings().ZEREVExchangeDirectory.isEmpty() || !dir.exists())
            return false;
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (IsZEREVDocFile(name, AContractID))
                return true;
        return false;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка при проверке наличия выгруженных документов для VADAZ!") + QString::fromUtf8(e.what()));
        return false;
    }
}

// A document belongs to the contract when its name is exactly the ID plus .doc, .docx or .rtf in
// any letter case: for contract 125, "125.DocX" matches, "125_1.doc" and "125.pdf" do not. A path
// in front of the name is ignored.
bool IsZEREVDocFile(const QString& AFileName, int AContractID)
{
    const QString name = QFileInfo(AFileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString ext = name.mid(dot).toUpper();
    if (ext != QStringLiteral(".DOC") && ext != QStringLiteral(".DOCX") && ext != QStringLiteral(".RTF"))
        return false;
    QString base = name;
    base.replace(name.mid(dot), QString(), Qt::CaseInsensitive);
    return base == QString::number(AContractID);
}

// Hands the file to the opener registered in CheckSettings. A file that does not exist and an
// opener that is not set raise the same error.
void OpenFileInWord(const QString& AFileName)
{
    if (!QFileInfo::exists(AFileName) || !CheckSettings().OpenWithDefaultApp)
        throw EOrmelError(
            QStringLiteral("Не удалось запустить приложение MS Office. Возможно приложение не установлено\r\n") + AFileName);
    CheckSettings().OpenWithDefaultApp(AFileName);
}

// ---- libraries and maps ----

bool ToIFNSDllExists()
{
    return QFileInfo::exists(OutsideLibraryPath(QStringLiteral("ToIFNSDll")));
}

QString ImageDllPath()
{
    return OutsideLibraryPath(QStringLiteral("Image"));
}

bool ImageDllExists()
{
    return QFileInfo::exists(ImageDllPath());
}

// The plan's function has to finish its work before it returns, as the library is unloaded right
// after.
void ShowFloorPlan(quintptr AppHandle, IOPFloorPlanHost* AHost, int ObjectID, bool DemoMode, bool ReadOnly)
{
    TOutsideLibrary lib(ImageDllPath());
    if (!lib.Load()) {
        ShowError(QStringLiteral("Невозможно загрузить библиотеку Image.dll"));
        return;
    }
    auto proc = lib.Proc<TOPFloorShow>("FloorShow");
    if (!proc) {
        ShowError(QStringLiteral("Ошибка импорта функции настройки (FloorShow) из библиотеки (Image.dll)"));
        return; // the library goes with the scope
    }
    proc(static_cast<OPWindowId>(AppHandle), AHost, ObjectID, DemoMode ? OP_TRUE : OP_FALSE, ReadOnly ? OP_TRUE : OP_FALSE);
}

bool ArcViewDbfDllExists()
{
    return QFileInfo::exists(OutsideLibraryPath(QStringLiteral("ArcViewDbf")));
}

// The right is checked before the library is looked for, so a user without it gets no message
// about a missing file.
void ExportToIFNS(const QString& AText)
{
    TRightQuestion q;
    q.SpReestr_ID = 253;
    q.AdmSpOper_ID = 2001;
    TRightAsk ask;
    ask.ReRaise = true;
    if (!AdmUserCan(q, ask))
        return;
    if (!ToIFNSDllExists()) {
        ShowError(QStringLiteral("Библиотека ToIFNSDll.dll не найдена!"));
        return;
    }
    TOutsideLibrary lib(OutsideLibraryPath(QStringLiteral("ToIFNSDll")));
    if (!lib.Load())
        return;
    auto proc = RequiredProc<void (*)(const char16_t*, const char16_t*, int32_t, void (*)(int32_t))>(lib, "ExportToIFNS");
    // Where the database is, without a login: the library connects with a login of its machine's own.
    const std::u16string odbc = Wide(Services().DirectConnectionText), text = Wide(AText);
    // A lambda without captures converts to the plain pointer the library expects; the work and
    // the catch are in OpenObjectCardFromExport.
    GExportCallback = [](int32_t AObjID) { OpenObjectCardFromExport(AObjID); };
    proc(odbc.c_str(), text.c_str(), 0, GExportCallback);
}

// Read from the ini file at each export or import instead of being kept, so a changed path counts
// from the next call.
TArcViewSettings ReadArcViewSettings()
{
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    return {ini.value(QStringLiteral("ArcView/OutFile")).toString(), ini.value(QStringLiteral("ArcView/InFile")).toString()};
}

namespace {

// The ArcView library loaded; none, after its message, when it does not lie beside the program.
std::unique_ptr<TOutsideLibrary> LoadArcViewLibrary()
{
    if (!ArcViewDbfDllExists()) {
        ShowError(QStringLiteral("Библиотека ArcViewDbf.dll не найдена!"));
        return nullptr;
    }
    auto lib = std::make_unique<TOutsideLibrary>(OutsideLibraryPath(QStringLiteral("ArcViewDbf")));
    // A file that is there but will not load raises, so callers need to test only for null and can
    // resolve functions from any other result.
    if (!lib->Load())
        throw EOrmelError(QStringLiteral("Не удалось загрузить библиотеку DLL"));
    return lib;
}

} // namespace

void ExportToArcView(const QString& AText)
{
    const TArcViewSettings s = ReadArcViewSettings();
    if (s.OutFile.isEmpty()) {
        ShowError(QStringLiteral("Необходимо указать путь для сохранения файла в настройках программы!"));
        return;
    }
    std::unique_ptr<TOutsideLibrary> lib = LoadArcViewLibrary();
    if (!lib)
        return;
    auto proc = RequiredProc<int32_t (*)(const char16_t*, const char16_t*)>(*lib, "ExportToArcView");
    const std::u16string text = Wide(AText), out = Wide(s.OutFile);
    // Here a nonzero result means success, the reverse of the maploc call in GetLandInfoByCadNum.
    if (proc(text.c_str(), out.c_str()) != 0)
        ShowInfo(QStringLiteral("Выгрузка успешно завершена!"));
}

namespace {

// The cadastral numbers a query of whole-number ids gives, each followed by "|"; a list that is not
// numbers only never reaches the SQL.
QString KNumList(const QString& AIDs, const QString& AHead, const QString& ATail)
{
    // Each id is parsed and printed again, so " 12, 007" becomes "12,7" and no original text
    // reaches the query. "12;7", or a number too large for int, raises.
    QStringList ids;
    for (const QString& p : AIDs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (!ok)
            throw EOrmelError(QStringLiteral("В списке договоров обнаружен недопустимый символ"));
        ids << QString::number(id);
    }
    QString text;
    // An empty list gives empty text without a query, because "IN ()" is not valid SQL.
    if (ids.isEmpty())
        return text;
    auto q = ReadRows(AHead + ids.join(QLatin1Char(',')) + ATail);
    // The mark follows the last number too: two plots give "A|B|".
    for (q->First(); !q->Eof(); q->Next())
        text += q->Fields()[0]->AsString() + QLatin1Char('|');
    return text;
}

} // namespace

// Goes from contracts to plots through ArObj, whose Key_ID is matched with the contract ids and
// whose Obj_ID gives the plot. The numbers come in order of the plots' IDs.
void GetArLandKNumList(const QString& AContractIDs, QString& AText)
{
    AText = KNumList(AContractIDs,
        QStringLiteral("SELECT NormalKNum FROM Land WHERE ID IN (SELECT Obj_ID FROM ArObj WHERE Key_ID IN ("),
        QStringLiteral(")) order by ID"));
}

// Takes plot ids directly and, unlike GetArLandKNumList, asks for no order.
QString LandKNumList(const QString& ALandIDs)
{
    return KNumList(ALandIDs, QStringLiteral("select NormalKNum \r\nfrom Land\r\nwhere ID in ("), QStringLiteral(")"));
}

// Makes the library's comma-separated values fit for an SQL IN list, whether they arrive quoted or
// bare: 61:44:1, 'O''K' becomes '61:44:1','O''K'.
QString ArcViewListAsLiterals(const QString& AList)
{
    QStringList out;
    for (QString v : AList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        v = v.trimmed();
        // Existing quotes are taken off and doubled ones undone first; otherwise the next step
        // would quote and double them a second time.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        // Doubling inner quotes keeps a value inside its literal.
        out << QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(','));
}

// Works in two calls: the first reads the file and reports the result's size, the second copies
// the result out. The plots found are then shown in the land list window.
void ImportFromArcView()
{
    const TArcViewSettings s = ReadArcViewSettings();
    const QString defArea = ReadConstValue(QStringLiteral("DefArea"));
    if (defArea.isEmpty()) {
        ShowError(QStringLiteral("Необходимо указать кадастровый район по умолчанию (например, 61:44:): меню «Настройка» → "
                                 "«Константы», константа «DefArea»!"));
        return;
    }
    if (s.InFile.isEmpty()) {
        ShowError(QStringLiteral("Необходимо указать путь к импортируемому файлу в настройках программы!"));
        return;
    }
    std::unique_ptr<TOutsideLibrary> lib = LoadArcViewLibrary();
    if (!lib)
        return;
    auto import = RequiredProc<int32_t (*)(const char16_t*, const char16_t*, int32_t*)>(*lib, "ImportFromArcView");
    auto result = RequiredProc<void (*)(char16_t*)>(*lib, "GetResultFromArcView");
    const std::u16string in = Wide(s.InFile), area = Wide(defArea);
    int32_t size = 0;
    if (import(in.c_str(), area.c_str(), &size) == 0 || size <= 0)
        return;
    // The size is taken as bytes and the extra element leaves room for a terminator: 10 bytes give
    // 5 + 1 = 6 elements. The second call is told no length, so it relies on this size.
    std::vector<char16_t> buffer(static_cast<size_t>(size) / sizeof(char16_t) + 1, u'\0');
    result(buffer.data());
    // Ends the text even if the library wrote no zero, since fromUtf16 without a length reads up
    // to one.
    buffer.back() = u'\0';
    const QString list = QString::fromUtf16(buffer.data());
    // the land register's list on a dataset of its own, freed with the window
    std::unique_ptr<db::TDataSet> plots = GetNewReestrDataSet(3);
    struct TFree {
        std::unique_ptr<db::TDataSet>& DataSet;
        // Runs when the function is left, also by an exception. Being declared after plots, it is
        // destroyed first and still finds the pointer alive.
        ~TFree() { FreeCDS(DataSet); }
    } free {plots};
    OpenServiceWindowEntry(QStringLiteral("TLandSpisFrm"), QStringLiteral("ByWorkName"),
        {{"WorkName", QStringLiteral("sLandTable")}, {"Caption", QStringLiteral("Объекты из ArcView")},
            {"WhereSQL", QStringLiteral("M.NormalKNum in (") + ArcViewListAsLiterals(list) + QLatin1Char(')')},
            {"MainCDS", plots.get()}});
}

// Two kinds of failure: a missing library or function raises, while a refusal by the module
// returns false with its text in AErrorText. On success AErrorText is left as it was.
bool GetLandInfoByCadNum(const QString& ACadNum, TRosReestrLandData& AData, QString& AErrorText)
{
    QString num = ACadNum;
    num.remove(QLatin1Char(' '));
    TOutsideLibrary lib(OutsideLibraryPath(QStringLiteral("maploc")));
    if (!lib.Load())
        throw EOrmelError(QStringLiteral("Не удалось загрузить библиотеку maploc.dll!"));
    using TProc = int32_t (*)(
        const char16_t*, TRosReestrLandData*, int32_t*, const char16_t*, const char16_t*, const char16_t*, int32_t, char16_t*);
    auto proc = lib.Proc<TProc>("GetInfoByCadNum");
    if (!proc)
        throw EOrmelError(QStringLiteral("Не удалось найти процедуру \"GetInfoByCadNum\" в библиотеке maploc.dll!"));
    const TCheckSettings& s = CheckSettings();
    const std::u16string cad = Wide(num), host = Wide(s.ProxyHost), user = Wide(s.ProxyUser), password = Wide(s.ProxyPassword);
    // 1024 bytes make 512 UTF-16 units; the last one is set to zero after the call so that reading
    // the text stops inside the buffer.
    std::vector<char16_t> err(1024 / sizeof(char16_t), u'\0');
    int32_t unused = 0;
    // Reset before the call, so no values from an earlier query remain in fields the module does
    // not fill.
    AData = TRosReestrLandData();
    const int32_t r = proc(cad.c_str(), &AData, &unused, host.c_str(), user.c_str(), password.c_str(), s.ProxyPort, err.data());
    err.back() = u'\0';
    if (r == 0)
        return true;
    AErrorText = QString::fromUtf16(err.data());
    return false;
}

void ShowRosReestrLandData(const QString& ACadNum, int AObjID, int AArObjID, int AArendaID)
{
    if (ACadNum.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Необходимо указать кадастровый номер!"));
        return;
    }
    TRosReestrLandData data;
    QString err;
    if (!GetLandInfoByCadNum(ACadNum, data, err)) {
        ShowError(err);
        return;
    }
    // The record travels as a byte copy, so the window does not depend on the local variable. The
    // receiver has to read it with the same record layout.
    OpenServiceWindow(QStringLiteral("TRosReestrLandDataFrm"),
        {{"Data", Variant(QByteArray(reinterpret_cast<const char*>(data.Record), int(sizeof data.Record)))},
            {"ArObj_ID", AArObjID}, {"Arenda_ID", AArendaID}, {"Obj_ID", AObjID}});
}

// Cuts a cadastral number to four parts and drops leading zeros in the fourth only:
// "61:44:0010101:0025:7" becomes "61:44:0010101:25". Spaces are removed first.
void NormalizeKNumForMap(const QString& AKNum, QString& AText)
{
    QString t = AKNum;
    t.remove(QLatin1Char(' '));
    QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() > 4)
        parts = parts.mid(0, 4); // the text before the fourth colon
    if (parts.size() == 4) {
        QString& fourth = parts[3];
        // Stops at one character, so "000" becomes "0" and not an empty part.
        while (fourth.size() >= 2 && fourth.startsWith(QLatin1Char('0')))
            fourth.remove(0, 1);
    }
    t = parts.join(QLatin1Char(':'));
    // An unfinished number such as "61:44:" loses its last colon and becomes "61:44".
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    AText = t;
}

// The address is percent-encoded, so a space becomes %20 and characters such as & or # stay part
// of the text parameter. APage must not have a query of its own, because "?text=" is appended as
// it is.
QString YandexMapUrl(const QString& APage, const QString& AAddress)
{
    return APage + QStringLiteral("?text=") + QString::fromLatin1(QUrl::toPercentEncoding(AAddress.trimmed()));
}

// Does nothing, without a message, when the address is blank or no opener is registered.
void ShowAdrOnYandexMap(const QString& AAddress)
{
    if (AAddress.trimmed().isEmpty() || !CheckSettings().OpenWithDefaultApp)
        return;
    CheckSettings().OpenWithDefaultApp(YandexMapUrl(CheckSettings().YandexMapPage, AAddress));
}

void ShowMapPoints(const QString& AText1, const QString& AText2)
{
    OpenServiceWindow(QStringLiteral("TQuorvanYandexMapFrm"), {{"Text1", AText1}, {"Text2", AText2}});
}

} // namespace ormel::client::services

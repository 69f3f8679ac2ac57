/*
 * Passes the client's calls on to an outside synchronisation library, turning Qt strings and bools
 * into the plain types its C entry points take. The Do... functions fetch the library through
 * LoadZerevSyncLibrary, which loads and binds it on first need and keeps one instance until
 * UnloadZerevSyncLibrary. Whether the library's file exists is a separate flag, set by
 * CheckSyncZerevAvailable and tested by the two link deletions. The links are written and deleted
 * by stored procedures, so that work does not load the library. An initialiser at the end hands
 * these functions to the card hooks and the services.
 */
#include "client/integrations/ZerevSync.h"

#include "client/forms/CardOperationHooks.h"
#include "client/integrations/ZerevCardImport.h"

#include "client/services/core/LibraryFolder.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/openers/CardOpeners.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace ormel::client::integrations {

namespace {

using TRegisterDocument = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, const char16_t*, const char16_t*, int32_t);
using TShowDocument = int32_t (*)(int32_t, const char16_t*);
using TBeginDetect = int32_t (*)(int32_t, const char16_t*);
using TEndDetect = int32_t (*)();
using TShowFind = int32_t (*)(void**);
using TCreateLink = int32_t (*)(int32_t, const char16_t*);
using TRegisterArenda = void (*)(TZerevText*, const int32_t*, int32_t, int32_t, const char16_t*, int32_t, int32_t);
using TUpdateArenda = void (*)(TZerevText*, int32_t, int32_t);
using TOpenCard = void (*)(int32_t);
using TShowMerge = void (*)(int32_t, const char16_t*, int32_t, TOpenCard);
using TVoid = void (*)();

// A name's position here is its index in F, and the methods below use those indices as literals: 0
// registers a document, 8 registers an arenda, 12 and 13 start and finish the library. A name put
// in the middle would shift the ones after it under the wrong casts without a compile error, so a
// new one belongs at the end.
const char* const kEntries[] = {"RegisterDocumentInZEREV", "ShowDocumentInZEREV", "BeginDetectDocsChange", "EndDetectDocsChange",
    "ShowFindSubjectForm", "ShowFindObjectForm", "CreateLinkInZEREVForSubject", "CreateLinkInZEREVForObject",
    "RegisterArendaInZEREV", "UpdateArendaInZEREV", "ShowMergeSubjectForm", "ShowMergeObjectForm", "dxInitialize", "dxFinalize"};
constexpr int kEntryCount = int(sizeof(kEntries) / sizeof(kEntries[0]));

// The pointer leads into the string's own buffer and holds only while that string lives unchanged.
// The methods below use it as a call argument, where even a temporary connection text lasts until
// the call returns.
const char16_t* U(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// Serves as the Put of a TZerevText whose Context is the address of a QString. The text is copied,
// so the library may release its buffer afterwards; a null text becomes an empty string.
void PutText(void* AContext, const char16_t* AText)
{
    *static_cast<QString*>(AContext) = AText ? QString::fromUtf16(AText) : QString();
}

// The open-card callback of the merge windows: the property record's card.
void OpenCard(int32_t AID)
{
    // The caller is the library's window, so an exception is turned into a message here instead of
    // unwinding through the library's frames.
    try {
        services::ShowObjectCard(AID, 0, 1);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

// Owns the loaded library and its table of entry points. Construction only names the file; Load
// has to succeed before a method is called, since the methods run their table entry without
// testing it. The casts carry the signatures, as resolve gives an untyped function pointer.
class TZerevSyncLibrary : public IZerevSync {
public:
    explicit TZerevSyncLibrary(const QString& AFile)
        : FLibrary(AFile)
    {
    }
    ~TZerevSyncLibrary() override
    {
        // The closing entry is code of the library itself, so it runs before the unload, and
        // FBound tells that F[13] was really resolved.
        if (FLibrary.isLoaded()) {
            if (FBound)
                reinterpret_cast<TVoid>(F[13])();
            FLibrary.unload();
        }
    }
    // Loads and binds; the first missing entry is named, and nothing unbound is ever run.
    void Load()
    {
        if (!FLibrary.load())
            throw EOrmelError(QStringLiteral("Не удалось загрузить библиотеку синхронизации с VADAZ"));
        for (int i = 0; i < kEntryCount; ++i) {
            F[i] = FLibrary.resolve(kEntries[i]);
            if (!F[i]) {
                // Unloading leaves the entries already resolved pointing at nothing, so the object
                // is of no use after this; LoadZerevSyncLibrary drops it when the exception passes
                // through.
                FLibrary.unload();
                throw EOrmelError(
                    QString::fromLatin1(kEntries[i]) + QStringLiteral(" не найден в библиотеке синхронизации с VADAZ"));
            }
        }
        // Set once the whole table is filled; from here on the destructor pairs the start below
        // with the finishing call.
        FBound = true;
        reinterpret_cast<TVoid>(F[12])();
    }

    void RegisterDocumentInZEREV(int ADoc, int AContract, int ASubject, int ALand, int AUser, const QString& AFile,
        const QString& AConnection, bool AAsPDF) override
    {
        reinterpret_cast<TRegisterDocument>(F[0])(
            ADoc, AContract, ASubject, ALand, AUser, U(AFile), U(AConnection), AAsPDF ? 1 : 0);
    }
    int ShowDocumentInZEREV(int ADoc, const QString& AConnection) override
    {
        return reinterpret_cast<TShowDocument>(F[1])(ADoc, U(AConnection));
    }
    int BeginDetectDocsChange(int AObject, const QString& AConnection) override
    {
        return reinterpret_cast<TBeginDetect>(F[2])(AObject, U(AConnection));
    }
    int EndDetectDocsChange() override { return reinterpret_cast<TEndDetect>(F[3])(); }
    // The holder goes by address, so what the library writes there lands in the caller's own
    // variable.
    int ShowFindSubjectForm(void*& AHolder) override { return reinterpret_cast<TShowFind>(F[4])(&AHolder); }
    int ShowFindObjectForm(void*& AHolder) override { return reinterpret_cast<TShowFind>(F[5])(&AHolder); }
    bool CreateLinkInZEREVForSubject(int AID, const QString& AZerevID) override
    {
        return reinterpret_cast<TCreateLink>(F[6])(AID, U(AZerevID)) != 0;
    }
    bool CreateLinkInZEREVForObject(int AID, const QString& AZerevID) override
    {
        return reinterpret_cast<TCreateLink>(F[7])(AID, U(AZerevID)) != 0;
    }
    void RegisterArendaInZEREV(QString& AZerevIDs, const std::vector<int32_t>& AIds, int AUser, const QString& AFile,
        bool AForGroup, bool AAsPDF) override
    {
        // Emptied first, so that a call in which the library hands back no text does not leave the
        // caller with an old one.
        AZerevIDs.clear();
        // Lives on the stack and points at the caller's string, so Put may be used during the call
        // but not after it.
        TZerevText out {&AZerevIDs, &PutText};
        reinterpret_cast<TRegisterArenda>(F[8])(
            &out, AIds.data(), int32_t(AIds.size()), AUser, U(AFile), AForGroup ? 1 : 0, AAsPDF ? 1 : 0);
    }
    void UpdateArendaInZEREV(QString& AZerevID, int AContract, int AUser) override
    {
        AZerevID.clear();
        TZerevText out {&AZerevID, &PutText};
        reinterpret_cast<TUpdateArenda>(F[9])(&out, AContract, AUser);
    }
    void ShowMergeSubjectForm(bool AAutomatic, const QString& AConnection, int AUser) override
    {
        // OpenCard is handed over so that the library's window can open a card of this client.
        reinterpret_cast<TShowMerge>(F[10])(AAutomatic ? 1 : 0, U(AConnection), AUser, &OpenCard);
    }
    void ShowMergeObjectForm(bool AAutomatic, const QString& AConnection, int AUser) override
    {
        reinterpret_cast<TShowMerge>(F[11])(AAutomatic ? 1 : 0, U(AConnection), AUser, &OpenCard);
    }

private:
    QLibrary FLibrary;
    QFunctionPointer F[kEntryCount] = {};
    bool FBound = false;
};

// A static inside a function is built on first use, whatever the order of initialisation between
// files. If it is still filled at program exit, its destructor finishes and unloads the library
// then; UnloadZerevSyncLibrary does so at a chosen moment.
std::unique_ptr<TZerevSyncLibrary>& Loaded()
{
    static std::unique_ptr<TZerevSyncLibrary> l;
    return l;
}

// Stays false until CheckSyncZerevAvailable has run, so link deletions before that return without
// doing anything.
bool& Available()
{
    static bool a = false;
    return a;
}

} // namespace

QString ZerevSyncLibraryPath()
{
#ifdef Q_OS_WIN
    return QDir(services::OutsideLibraryDir()).filePath(QStringLiteral("SyncZEREV.dll"));
#else
    return services::OutsideLibraryPath(QStringLiteral("SyncZEREV"));
#endif
}

bool SyncZerevAvailable()
{
    return Available();
}

void CheckSyncZerevAvailable()
{
    // Looks for the file without loading it: a library that is there but lacks an entry still
    // counts as available, and the error comes with the first call that loads it.
    Available() = QFileInfo::exists(ZerevSyncLibraryPath());
}

// The reference is good until UnloadZerevSyncLibrary, so the functions below fetch it anew for
// each call.
IZerevSync& LoadZerevSyncLibrary()
{
    if (!Loaded()) {
        auto l = std::make_unique<TZerevSyncLibrary>(ZerevSyncLibraryPath());
        l->Load(); // a failure leaves nothing loaded: the next call tries again
        Loaded() = std::move(l);
    }
    return *Loaded();
}

void UnloadZerevSyncLibrary()
{
    // Does nothing when no library was loaded; a later operation loads it afresh.
    Loaded().reset();
}

QString ZerevConnectionString()
{
    // With a server name of "srv1" this gives "Provider=PostgreSQL;Data Source=srv1".
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1").arg(services::GetServerNameText());
}

void DoRegisterDocumentInZEREV(int ADocumentID, int AContractCardID, int ASubjectCardID, int ALandCardID, int AUserID,
    const QString& AFileName, const QString& AConnection, bool AAsPDF)
{
    LoadZerevSyncLibrary().RegisterDocumentInZEREV(
        ADocumentID, AContractCardID, ASubjectCardID, ALandCardID, AUserID, AFileName, AConnection, AAsPDF);
}

int DoShowDocumentInZEREV(int ADocumentID, const QString& AConnection)
{
    return LoadZerevSyncLibrary().ShowDocumentInZEREV(ADocumentID, AConnection);
}

int DoBeginDetectDocsChange(int AObjectID, const QString& AConnection)
{
    return LoadZerevSyncLibrary().BeginDetectDocsChange(AObjectID, AConnection);
}

int DoEndDetectDocsChange()
{
    return LoadZerevSyncLibrary().EndDetectDocsChange();
}

int DoShowFindSubjectForm(void*& AHolder)
{
    return LoadZerevSyncLibrary().ShowFindSubjectForm(AHolder);
}

int DoShowFindObjectForm(void*& AHolder)
{
    return LoadZerevSyncLibrary().ShowFindObjectForm(AHolder);
}

bool DoCreateLinkInZEREVForSubject(int AID, const QString& AZerevID)
{
    return LoadZerevSyncLibrary().CreateLinkInZEREVForSubject(AID, AZerevID);
}

bool DoCreateLinkInZEREVForObject(int AID, const QString& AZerevID)
{
    return LoadZerevSyncLibrary().CreateLinkInZEREVForObject(AID, AZerevID);
}

void DoRegisterArendaInZEREV(
    const std::vector<int32_t>& AIds, int AUserID, const QString& AFileName, bool AForGroup, bool AAsPDF, QString& AZerevIDs)
{
    // The out text comes last in this function but first in the interface; DoUpdateArendaInZEREV
    // turns its arguments round in the same way.
    LoadZerevSyncLibrary().RegisterArendaInZEREV(AZerevIDs, AIds, AUserID, AFileName, AForGroup, AAsPDF);
}

void DoUpdateArendaInZEREV(int AContractID, int AUserID, QString& AZerevID)
{
    LoadZerevSyncLibrary().UpdateArendaInZEREV(AZerevID, AContractID, AUserID);
}

void DoShowMergeSubjectForm(bool AManual)
{
    IZerevSync& l = LoadZerevSyncLibrary();
    // The client says whether the merge is manual, the library asks whether it is automatic, hence
    // the negation: AManual true arrives as 0.
    l.ShowMergeSubjectForm(!AManual, ZerevConnectionString(), services::GetCurrentUserID());
}

void DoShowMergeObjectForm(bool AManual)
{
    IZerevSync& l = LoadZerevSyncLibrary();
    l.ShowMergeObjectForm(!AManual, ZerevConnectionString(), services::GetCurrentUserID());
}

void CreateZerevLink(const QString& ATableName, int AOwnID, const QString& AZerevID)
{
    // No availability test and no catch here: the link is written even without the library's file,
    // and a server error reaches the caller.
    services::ExecUniversalStoredProc(
        QStringLiteral("CreateZerevLink"), {Variant(ATableName), Variant(int32_t(AOwnID)), Variant(AZerevID)});
}

void DeleteZerevLinkByZerevID(const QString& ATableName, const QString& AZerevID)
{
    if (!SyncZerevAvailable())
        return;
    try {
        services::ExecUniversalStoredProc(QStringLiteral("DeleteZerevLinkByZerevID"), {Variant(ATableName), Variant(AZerevID)});
    } catch (const std::exception& e) {
        // Rethrown with the server's text inside, so the operation that wanted the link gone stops
        // too, unlike DeleteZerevLinkByOwnID.
        throw EOrmelError(
            QStringLiteral("Ошибка при удалении связи с идентификатором в VADAZ (%1)").arg(QString::fromUtf8(e.what())));
    }
}

void DeleteZerevLinkByOwnID(const QString& ATableName, int AOwnID)
{
    if (!SyncZerevAvailable())
        return;
    try {
        services::ExecUniversalStoredProc(
            QStringLiteral("DeleteZerevLinkByOwnID"), {Variant(ATableName), Variant(int32_t(AOwnID))});
    } catch (const std::exception& e) {
        // Shown and not rethrown, so the caller goes on with its own deletion although the link is
        // still there.
        ui::ShowMessageOK(
            QStringLiteral("Ошибка при удалении связи с идентификатором в VADAZ (%1).").arg(QString::fromUtf8(e.what())),
            ui::miWarning, QStringLiteral("Удаление связи с VADAZ"));
    }
}

namespace {

// the cards reach the import and the link through their hooks
const bool kHooked = [] {
    // Runs during static initialisation; the variable exists to give the lambda something to
    // initialise.
    auto& hooks = forms::CardOperationHooks();
    hooks.ImportSubjectFromZEREV = &ImportSubjectFromZEREV;
    hooks.ImportLandFromZEREV = &ImportLandFromZEREV;
    hooks.LinkSubjectToZEREV = &LinkSubjectToZEREV;
    hooks.LinkLandToZEREV = &LinkLandToZEREV;
    // The function is stored, not its answer: the flag is still false at this moment and is set
    // later.
    hooks.ZerevAvailable = &SyncZerevAvailable;
    // the contract cards and the document exchange delete the links of what they delete
    services::SetZEREVLinkDeleters(&DeleteZerevLinkByOwnID, &DeleteZerevLinkByZerevID);
    return true;
}();

} // namespace

} // namespace ormel::client::integrations

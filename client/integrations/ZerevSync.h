#pragma once
// The bridge to the outside register's synchronisation library (libSyncZEREV.so, SyncZEREV.dll on
// Windows) beside the program: whether it is there, its entry points bound on first use, the
// operations the client calls through it, and the links of own records to the register's records.
//
// The library's entry points, all with C linkage; texts are zero-terminated UTF-16, an out text is
// handed back through the TZerevText the caller gives, flags are 0 or 1 in an int32_t:
//   void    RegisterDocumentInZEREV(int32 doc, int32 contract, int32 subject, int32 land, int32 user,
//                                   const char16_t* file, const char16_t* connection, int32 asPdf);
//   int32   ShowDocumentInZEREV(int32 doc, const char16_t* connection);
//   int32   BeginDetectDocsChange(int32 object, const char16_t* connection);
//   int32   EndDetectDocsChange();
//   int32   ShowFindSubjectForm(void** holder);   int32 ShowFindObjectForm(void** holder);
//   int32   CreateLinkInZEREVForSubject(int32 id, const char16_t* zerevId);   (and ...ForObject)
//   void    RegisterArendaInZEREV(TZerevText* out, const int32* ids, int32 count, int32 user,
//                                 const char16_t* file, int32 forGroup, int32 asPdf);
//   void    UpdateArendaInZEREV(TZerevText* out, int32 contract, int32 user);
//   void    ShowMergeSubjectForm(int32 automatic, const char16_t* connection, int32 user,
//                                void (*openCard)(int32 id));   (and ShowMergeObjectForm)
//   void    dxInitialize();   void dxFinalize();
// The connection text the library gets names the database but carries no password.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" {
// An out text: the library calls Put once with the text.
struct TZerevText {
    void* Context;
    void (*Put)(void* AContext, const char16_t* AText);
};
}

namespace ormel::client::integrations {

class IZerevSync {
public:
    virtual ~IZerevSync() = default;
    virtual void RegisterDocumentInZEREV(int ADocumentID, int AContractCardID, int ASubjectCardID, int ALandCardID, int AUserID,
        const QString& AFileName, const QString& AConnection, bool AAsPDF)
        = 0;
    virtual int ShowDocumentInZEREV(int ADocumentID, const QString& AConnection) = 0;
    virtual int BeginDetectDocsChange(int AObjectID, const QString& AConnection) = 0;
    virtual int EndDetectDocsChange() = 0;
    virtual int ShowFindSubjectForm(void*& AHolder) = 0;
    virtual int ShowFindObjectForm(void*& AHolder) = 0;
    virtual bool CreateLinkInZEREVForSubject(int AID, const QString& AZerevID) = 0;
    virtual bool CreateLinkInZEREVForObject(int AID, const QString& AZerevID) = 0;
    virtual void RegisterArendaInZEREV(
        QString& AZerevIDs, const std::vector<int32_t>& AIds, int AUserID, const QString& AFileName, bool AForGroup, bool AAsPDF)
        = 0;
    virtual void UpdateArendaInZEREV(QString& AZerevID, int AContractID, int AUserID) = 0;
    virtual void ShowMergeSubjectForm(bool AAutomatic, const QString& AConnection, int AUserID) = 0;
    virtual void ShowMergeObjectForm(bool AAutomatic, const QString& AConnection, int AUserID) = 0;
};

// The library's file: in the program's folder (or the folder the outside libraries are looked for in).
QString ZerevSyncLibraryPath();
// Set once at start: the library's file is there. The link deletions do nothing without it.
bool SyncZerevAvailable();
void CheckSyncZerevAvailable();

// The library loaded, its 14 entry points bound in order and started; raises "Не удалось загрузить
// библиотеку синхронизации с VADAZ" or "<entry> не найден в библиотеке синхронизации с VADAZ".
IZerevSync& LoadZerevSyncLibrary();
// dxFinalize and unload, when it was loaded.
void UnloadZerevSyncLibrary();

// The client's operations, each through the loaded library.
void DoRegisterDocumentInZEREV(int ADocumentID, int AContractCardID, int ASubjectCardID, int ALandCardID, int AUserID,
    const QString& AFileName, const QString& AConnection, bool AAsPDF);
int DoShowDocumentInZEREV(int ADocumentID, const QString& AConnection);
int DoBeginDetectDocsChange(int AObjectID, const QString& AConnection);
int DoEndDetectDocsChange();
int DoShowFindSubjectForm(void*& AHolder);
int DoShowFindObjectForm(void*& AHolder);
bool DoCreateLinkInZEREVForSubject(int AID, const QString& AZerevID);
bool DoCreateLinkInZEREVForObject(int AID, const QString& AZerevID);
void DoRegisterArendaInZEREV(
    const std::vector<int32_t>& AIds, int AUserID, const QString& AFileName, bool AForGroup, bool AAsPDF, QString& AZerevIDs);
void DoUpdateArendaInZEREV(int AContractID, int AUserID, QString& AZerevID);
void DoShowMergeSubjectForm(bool AManual);
void DoShowMergeObjectForm(bool AManual);
// The database named for the library, without credentials.
QString ZerevConnectionString();

// The link table: made once (raises on a conflict), deleted by the register's id (any letter case) or
// by the own id (a failure only warned of).
void CreateZerevLink(const QString& ATableName, int AOwnID, const QString& AZerevID);
void DeleteZerevLinkByZerevID(const QString& ATableName, const QString& AZerevID);
void DeleteZerevLinkByOwnID(const QString& ATableName, int AOwnID);

} // namespace ormel::client::integrations

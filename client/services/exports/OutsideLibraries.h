#pragma once
// The outside components the client reaches: the contract documents of the regional document
// exchange (ZEREV) through an adapter of our own, files opened with the desktop's default
// application, and the optional shared libraries beside the program (tax-office export, ArcView
// exchange, public cadastral map data) with the map links. A missing library gives its message;
// the client runs without them.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "client/services/core/LibraryFolder.h"
#include "core/Variant.h"
#include "db/DataSet.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <memory>

class IOPFloorPlanHost;

namespace ormel::client::services {

// ---- ZEREV ----
struct TGISODFieldsRec {
    Variant DogNum, DogDat, SpState_ID, BegDat, PlanEndDat, EndDat, CreateDat, DogRegNum, Obj_ID, ArID, Descript, DogType_ID;
};
// The ZEREV client: deletes and opens a document by its GUID.
class IZEREVClient {
public:
    virtual ~IZEREVClient() = default;
    virtual bool DeleteDocument(int AContractID, const QUuid& ADocument) = 0;
    virtual bool OpenDocument(const QUuid& ADocument) = 0;
};
using TZEREVClientFactory = std::function<std::unique_ptr<IZEREVClient>()>;
// Where the client comes from; none is installed here.
void SetZEREVClientFactory(TZEREVClientFactory AFactory);
// The exchange library's update of a land lease (contract, user) → the GUID of the document.
void SetZEREVUpdateProc(std::function<QString(int, int)> AProc);
// The links of records to the outside register: the integrations library that keeps them installs their
// deleters when the program starts; without it there is nothing to delete.
using TZEREVLinkByOwnID = std::function<void(const QString& ATableName, int AOwnID)>;
using TZEREVLinkByZerevID = std::function<void(const QString& ATableName, const QString& AZerevID)>;
void SetZEREVLinkDeleters(TZEREVLinkByOwnID AByOwnID, TZEREVLinkByZerevID AByZerevID);
// A record's link gone with the record (its own key), or a document's link gone with the document.
void DeleteZEREVLink(const QString& ATableName, int AOwnID);
void DeleteZEREVLink(const QString& ATableName, const QString& AZerevID);

void GetArDogValues(TGISODFieldsRec& ARec, db::TDataSet* AContract, bool ANewValues);
bool ZEREVFieldsChanged(const TGISODFieldsRec& AOld, const TGISODFieldsRec& ANew, db::TDataSet* AContract);
void SendArendaUpdateToZEREV(db::TDataSet* AContract);
void TextToGUID(const QString& AText, QUuid& AGuid);
// Raises "Не удалось подключиться к VADAZ!..." when no client can be had.
std::unique_ptr<IZEREVClient> GetZEREVIntf();
bool OpenArendaDocInZEREV(db::TDataSet* AContract);
bool DeleteArendaFromZEREV(db::TDataSet* AContract);
bool HasZEREVExportedDocs(int AContractID);
bool IsZEREVDocFile(const QString& AFileName, int AContractID);
void OpenFileInWord(const QString& AFileName);

// ---- libraries and maps ----
bool ToIFNSDllExists();
// The floor-plan viewer: its library's file, whether it is there (the cards offer their plan only then),
// and one call of its FloorShow, the library loaded for that call only. The viewer reads the plan
// through AHost alone; it is never given a connection to the database.
QString ImageDllPath();
bool ImageDllExists();
void ShowFloorPlan(quintptr AppHandle, IOPFloorPlanHost* AHost, int ObjectID, bool DemoMode, bool ReadOnly);
bool ArcViewDbfDllExists();
void ExportToIFNS(const QString& AText);
// The ArcView section of the user's settings file: read afresh before each exchange.
struct TArcViewSettings {
    QString OutFile, InFile;
};
TArcViewSettings ReadArcViewSettings();
void ExportToArcView(const QString& AText);
void GetArLandKNumList(const QString& AContractIDs, QString& AText);
// The listed plots' cadastral numbers, each followed by "|".
QString LandKNumList(const QString& ALandIDs);
void ImportFromArcView();
// The comma-separated list the import returns, each value a quoted text literal.
QString ArcViewListAsLiterals(const QString& AList);

// The land data of the public cadastral map as the map library fills it: one record of fixed layout
// (short strings in the 1251 code page, dates as day counts, numbers as doubles), decoded by the
// window that shows it.
struct TRosReestrLandData {
    unsigned char Record[632];
};
bool GetLandInfoByCadNum(const QString& ACadNum, TRosReestrLandData& AData, QString& AErrorText);
void ShowRosReestrLandData(const QString& ACadNum, int AObjID, int AArObjID, int AArendaID);
void NormalizeKNumForMap(const QString& AKNum, QString& AText);
// The map search page of an address: the setting's address + "?text=" + the address in UTF-8,
// percent-encoded.
QString YandexMapUrl(const QString& APage, const QString& AAddress);
void ShowAdrOnYandexMap(const QString& AAddress);
void ShowMapPoints(const QString& AText1, const QString& AText2);

} // namespace ormel::client::services

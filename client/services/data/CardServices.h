#pragma once
// The services of the object, land-plot and subject cards: address texts through the database's
// masks, the main address copied into the card's row, the municipal formation, saving an open card
// from elsewhere, subject names, future balance holders, owner defaults, stored files and the
// server's archive runs of included and sub-objects.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/core/CardInterfaces.h"
#include "db/DataSet.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace ormel::client::services {

// ---- address texts ----
void GetAdrStrByMaskID(int AAdrID, int AKind, const QString& AMask, QString& AText);
void GetAdrStrByMask(int ARecordID, int AReestrID, QString& AText);
void GetAdrAreaName(db::TDataSet* ADataSet, bool AFullName, QString& AText);
void SetMunObrField(db::TDataSet* ADataSet);
// Raises "Ошибка обновления полей адреса карточки!..." for a card of another class.
void UpdateCardAdrFields(ICard& ACard);
void SyncSubObjAdr(int AObjID, db::TDataSet* ARefresh, bool AShowMessage);

// ---- object and subject cards ----
struct TUrFizFieldsRec {
    Variant SurName, FirstName, Patronymic, DatR, SpPaspType_ID, PaspSer, PaspNum, PaspDat, PaspOrg;
    TAdrRec Adr;
};
TUrFizFieldsRec& NewUrFizFields(); // the record of the process
void ClearNewUrFizFields(TUrFizFieldsRec& ARec);
// The card choosing a subject while it does (the short subject search hands on its address); none outside.
QWidget* SubjectAskingCard();
class TSubjectAskingCard {
public:
    explicit TSubjectAskingCard(QWidget* ACard);
    ~TSubjectAskingCard();
    TSubjectAskingCard(const TSubjectAskingCard&) = delete;
    TSubjectAskingCard& operator=(const TSubjectAskingCard&) = delete;

private:
    QPointer<QWidget> FBefore;
};

// Raises the developer's message when no open card shows the dataset.
bool SaveCard(db::TDataSet* ADataSet);
bool CheckObjBegDatOnActualize(db::TDataSet* AObject, ICard& ACard);
// The same, the card's inclusion run by AInclude (its "CreateBtn").
bool CheckObjBegDatOnActualize(db::TDataSet* AObject, const std::function<void()>& AInclude);
bool InclusionQuiet(); // the global inclusion flag
// Offers the registered area (the coefficient "RegS" holding the card's area) with its registration document
// (ADocID 0: the latest one of the card's documents) on an object or land-plot card whose constant
// (AutoAddRegS, LAutoAddRegS) is "Y"; raises for another card.
void AddRegisteredArea(ICard& ACard, int ADocID, const QString& ANDoc, const Variant& ADDoc);
// The same with the current row of the card's documents as the registration document (nothing without one).
void AddRegisteredAreaOfDocument(ICard& ACard, const db::TDataSet* ADocs);
void CloseFutureBalanceHolders(db::TDataSet* AOwners);
void SetOwnerTypeDefaults(db::TDataSet* AOwners, int AOwnerTypeID, int ADefaultVidSob);
void FillUrFizNames(
    const QString& ASurName, const QString& AFirstName, const QString& APatronymic, db::TDataSet* ASubj, int ASubjType);
void SyncUrFizCodeFields(db::TDataSet* ACodes);
void OpenFileRecord(int AFileID);
// AFlag as LoadFileFromDB's (1: a document of Files).
void SaveFileRecordToDisk(db::TDataSet* AFiles, const QString& APath, int AFlag);
// The server archives the objects included in the object (its answer shown, an error told); the record must be saved.
void ArchiveIncludedObjects(int AObjID);
// A card with unsaved changes asks whether to save them and saves on "Да"; False when the user stopped or the save
// was refused (the card told why). A card without changes, or none, passes.
bool SaveCardIfChanged(ICard* ACard);
void SendSubObjToArh(db::TDataSet* ADataSet);

} // namespace ormel::client::services

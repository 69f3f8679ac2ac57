#pragma once
// Contract numbers from a contract type's template and from the server's counters per category,
// register-number templates with their tags, freed numbers returned, the queue renumbering; and the
// owners of a land plot formed from the owners of the premises of its one building.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(5, "leases");

#include "client/services/data/TempDataSets.h"
#include "db/DataSet.h"

namespace ormel::client::services {

void MakeArDogNum(db::TDataSet* AContract, const Variant& ANumber, int ADogTypeID, QString& AText);
// The replacement alone, for a template already read.
QString ApplyDogNumTemplate(const QString& ATemplate, const QString& ANumber, int AYear, const QString& AUserName);
bool IsDogTypeCategoryNumbering(db::TDataSet* AContract, int AReestrID);
int GetDogTypeCategoryID(int ADogTypeID, db::TDataSet* ATypes);
bool GetDogTypeCategoryNumber(int& ACategoryNC_ID, int& ASimpleNumber, db::TDataSet* AContract, int ANewState);
bool AddDogTypeCategoryNumHole(int ACategoryNC_ID, int ASimpleNumber);
int GetReestrCategoryNumID(int ACategoryID, int ABaseID);
void GetReestrCategoryNTemplate(int ACategoryID, int ABaseID, QString& ATemplate);
// Both of them in one read (a card's opening needs the two), and that read.
void GetReestrCategoryNumbering(int ACategoryID, int ABaseID, int& ANumID, QString& ATemplate);
TSqlRead ReestrCategoryNumberingRead(int ACategoryID, int ABaseID);
bool NTemplateHasTag(int ACategoryID, int ABaseID, const QString& ATag);
// The test alone, for a template already read.
bool TemplateHasTag(const QString& ATemplate, const QString& ATag);
bool NTemplateHasBalansHolderTag(int ACategoryID, int ABaseID);
bool NReestrNumberExists(int AObjID, int ASequenceID, int ASimpleNumber);
// A number the server formed; its sequential part stays reserved for this session until released.
struct TReestrCategoryNumber {
    QString Number;
    int SimpleNumber = 0, CategoryID = 0, CounterID = 0; // CounterID: the balance holder for per-holder templates
};
// Raises the server's refusal text.
TReestrCategoryNumber GetReestrCategoryNumber(int AObjID, bool ATemporary);
// Gives the session's reservation back; with the hole the number is used (saved) and never offered again.
void RemoveReestrCategoryNumLock(int ACounterID, int ANumber, bool AWithDeleteHole);
bool ReturnNReestrNumber(int ASequenceID, int ASimpleNumber);
bool ReNumCMC(int AKindID, int AKeyID, int ARealReNum, int& AResultNumber, const QString& AReasonPrim, const QString& AReasonText,
    bool AForKeyOnly);
bool ReNumCMCForRecord(db::TDataSet* ARecord, int ARealReNum, bool AForKeyOnly, int& AResultNumber, const QString& AReasonPrim,
    const QString& AReasonText);
// The highest number the queue card got on its first numbering day (0: never numbered).
int GetCMCFirstNum(int ACMCID);

// ---- land owners from premises owners ----
void FormLandOwnersFromAppart(
    db::TDataSet* ALand, db::TDataSet* AOwners, db::TDataSet* ADocs, db::TDataSet* AOutLinks, db::TDataSet* AInLinks);
// The land owner's share of a premises owner: (premises area × share) / building area, reduced by
// tens while both stay whole multiples of ten (at most three times).
void LandShareFromPremises(
    double APremisesS, double ABuildingS, double AUp, double ADown, double& AResultUp, double& AResultDown);
// After an owner row was copied: the document links of the source owner's current row (its nested dataset
// with the marker field ANestedName) appended to ALinks for the new owner, each with a key from AGenerator and
// the copy of its document (the ADocs row whose Old_ID is the linked one); links to documents not copied are
// left out. Failures are shown as a warning.
void CopyOwnerDocsLinks(db::TDataSet* ASourceOwners, db::TDataSet* ALinks, db::TDataSet* ADocs, const QString& AGenerator,
    int ANewOwnerID, const QString& AOwnerKeyField, const QString& ANestedName);

} // namespace ormel::client::services

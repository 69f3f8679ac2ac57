#pragma once
// The two treasury kinds of an object, the treasury itself and the off-balance account: the right-holder row
// that stands for each (a subject type and subject), the flag of the object record, and the routines that
// recognise them; and the costs window opened for a treasury period, to choose its value at inclusion or
// exclusion or to show the values chosen for it.
#include "core/Variant.h"

#include <QString>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::details {

enum TKaznaZabalansKind { kzKazna = 0, kzZabalans = 1 };

int KaznaOwnerTypeOfKind(TKaznaZabalansKind AKind);
int KaznaOwnerOfKind(TKaznaZabalansKind AKind);
QString KaznaKindCaption(TKaznaZabalansKind AKind);
QString KaznaFlagFieldName(TKaznaZabalansKind AKind);

// The current record's tests; a missing, closed or empty dataset or a missing field answers false.
bool IsMunicipalOwnerRow(const db::TDataSet* ADataSet);
bool IsKaznaOwnerRow(const db::TDataSet* ADataSet);
bool IsActiveObjectRow(const db::TDataSet* ADataSet);
QString GetKaznaFlagValue(const db::TDataSet* ADataSet, TKaznaZabalansKind AKind);
QString GetInKaznaText(const db::TDataSet* ADataSet);
QString GetInZabalansText(const db::TDataSet* ADataSet);
bool IsInKazna(const db::TDataSet* ADataSet);
bool IsInZabalans(const db::TDataSet* ADataSet);
// The first row of the kind's subject type valid today holds the kind's subject.
bool IsKaznaKindOwner(db::TDataSet* AOwners, TKaznaZabalansKind AKind);
// The database's answer: the object's balance holder valid today is the municipal owner.
bool HasCurrentMunicipalOwner(const db::TDataSet* AObject);

// The cost chosen for the treasury row at inclusion (11) or exclusion (12) as its balance (1) or residual (2)
// value, written into the row with its pair of the same date; 0 when nothing was chosen.
int ChooseKaznaCost(db::TDataSet* AObjCDS, db::TDataSet* ACostCDS, db::TDataSet* AKaznaRowCDS, bool AEditable, int AInitDocID,
    int ACostID, int AForSpCost_ID, int AReestr, int AKaznaMode, TKaznaZabalansKind AKind, db::TDataSet* ADocCDS);
// The chosen cost written into the treasury row (the step after the window), for the window's caller and tests.
bool ApplyKaznaCost(db::TDataSet* ACostCDS, db::TDataSet* AKaznaRowCDS, int ACostID, int AKaznaMode, TKaznaZabalansKind AKind);
// The values of one treasury period, shown.
int ShowKaznaCostFrm(db::TDataSet* AObjCDS, db::TDataSet* ACostCDS, db::TDataSet* AKaznaRowCDS, int AInitDocID, int AReestr,
    int AEditMode, db::TDataSet* ADocCDS);

} // namespace ormel::client::details

#pragma once
// The parts of the lease providers' handlers that are code: the checks of a contract by its kind,
// the debtor caption, the details of a leased object, parties, formulas, auctions, the rate
// matrices, and the step after a land lease is written. The rows are in LeaseHandlerRows.cpp.
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

// The checks before a contract of the row's provider is deleted (children, renewals, references of
// an agreement or a main contract), in order; every check acts only on a delete.
void ContractChecks(TUpdateRecordContext& c, const THandlerRow& ARow);
// After the record's steps: "Закрытие задолжника" or "Открытие задолжника" when IsDolg changes.
void DebtorCaption(TUpdateRecordContext& c, const THandlerRow& ARow);
// A land lease written: the renewal of a municipal contract takes over the agreements of the previous
// one, and a contract put into state 3 closes its previous contract.
void LArendaAfterUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);

void ArObjBefore(TUpdateRecordContext& c, const THandlerRow& ARow);
// Parties (ArSubj) and sub-leases; the sub-lease table and its caption by the row (Table, Caption).
void ArSubjBefore(TUpdateRecordContext& c, const THandlerRow& ARow);
void FormulaBefore(TUpdateRecordContext& c, const THandlerRow& ARow);
void AuctionBefore(TUpdateRecordContext& c, const THandlerRow& ARow);
// A rate matrix (the row's Table): its grid rows are not written; a new value row takes an id from
// the table's generator.
void RateMatrixBefore(TUpdateRecordContext& c, const THandlerRow& ARow);
// After a land-use book's own steps: the row's Cascade, unless the record is a period row (Sp_ID).
void CascadeUnlessPeriodRow(TUpdateRecordContext& c, const THandlerRow& ARow);

} // namespace ormel::server

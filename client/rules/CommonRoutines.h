#pragma once
// Routines several datasets' calculated-field handlers share; each fills fields of the current row
// and skips a field its dataset lacks.
#include "client/rules/AllRules.h"

#include <initializer_list>

namespace ormel::client::datasets {

// DisplayStr of a document link: [DocType + " "] + "№ " + NDoc [+ " от " + DDoc].
void SetDocDisplayStr(db::TDataSet& ADataSet, bool AWithType);
// DogStr of a row that names a contract: [ArDogType + " "] [+ "№ " + DogNum + " от " + DogDat].
void SetDogDisplayStr(db::TDataSet& ADataSet);
// FullKNum from Area, Kvartal, KNum and ":"-joined KNum2, KNum3, else "УН: " + Kadastr; the
// same for Land_FullKNum from the land plot's fields.
void CalcFullKNum(db::TDataSet& ADataSet);
// Dolja, DoljaProc and a calculated DogS from the share Dolja_Up / Dolja_Down; roundWhole: DogS to
// whole units (the constant LRoundS), else to 2 decimals.
void CalcDoljaFields(db::TDataSet& ADataSet, bool ARoundWhole);
// Areas and sums of contracts round to whole units (the constant LRoundS), else to 2 decimals.
bool RoundWhole(TRuleEnvironment& AEnv);
// RealVal := SpVal when ValFromSpr is "Y", else Val.
void CalcRealVal(db::TDataSet& ADataSet);
// LDolg "ВНИМАНИЕ!   ДОЛГ!" when IsDolg is "Y", else empty.
void CalcLDolg(db::TDataSet& ADataSet);
// InKazna and KaznaLabel: the stored treasury mark (constant OldKazna), else the balance holder being
// the treasury (constant Kazna_ID); errors are swallowed.
void CalcInKazna(TRuleEnvironment& AEnv, db::TDataSet& ADataSet);
// CalcArea from AdrArea, else GorodArea.
void CalcAreaName(db::TDataSet& ADataSet);
// The reference books opened when closed, in this order; a book that is not there is left out.
void OpenBooks(TRuleEnvironment& AEnv, std::initializer_list<const char*> ANames);
// The bidder's deposit date within the auction's request period; each date outside it shows its
// error and puts AChecked back into edit.
bool CheckBidderDepositDate(const db::TDataSet& AAuction, const db::TDataSet& ABidder, db::TDataSet& AChecked);
// For an auction row every bidder of the form (the first one outside stays current), for a bidder
// row that bidder, against the auction's request period; true when the auction has none.
bool CheckAuctionRequestDates(db::TDataSet& ADataSet, IOwningWindow& AForm);
// Pasp: the identity document in one line: its type, " серия ", " номер ", " выдан " + the date where
// set, the issuer, and " (" + the issuer's code + ")" where set.
void CalcPaspText(db::TDataSet& ADataSet);
// A number as the platform writes a float: at full precision, trimmed, the locale's separator.
QString FloatText(double AValue);

} // namespace ormel::client::datasets

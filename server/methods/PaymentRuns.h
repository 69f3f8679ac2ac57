#pragma once
// The journals of the automatic runs: each run is one row of the journal of automatic operations
// UPlatOper (krPlatOper for capital repair), one call of its stored procedure with that operation's
// id and, for UPlatOper, the test of the procedure's success flag, all in one transaction; the runs
// are rows of the routine members.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/FieldType.h"
#include "core/Variant.h"
#include "server/methods/RoutineMembers.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

class TDM;

// One row of UPlatOper as a run writes it; ids of 0 and empty texts are written as Null (the state
// as given, Prim as an empty text).
struct TUPlatOperRec {
    int32_t Reestr = 0;
    int32_t Type = 0;
    int32_t SpUNPThreme_ID = 0;
    int32_t SpPeriod_ID = 0;
    int32_t EndPeriod_ID = 0;
    int32_t God = 0;
    int32_t EndGod = 0;
    TDateTime Dat; // empty: Null
    bool DatNow = false; // the database's clock instead of Dat
    int32_t SpUNPState_ID = 0;
    QString FileName;
    int32_t Arenda_ID = 0;
    int32_t Subj_ID = 0;
    QString Prim;
};

// Writes the row under an id of generator UPlatOper, by the session's user; gives the id.
int32_t AddUPlatOper(TDM& ADM, const TUPlatOperRec& ARec);
// The same for the capital-repair journal krPlatOper.
int32_t AddkrPlatOper(TDM& ADM, int32_t AkrSpReestr_ID, int32_t AType, int32_t AkrSpSubj_ID, int32_t ASpPeriod_ID, int32_t AGod,
    TDateTime ADat, const QString& APrim);

// The operations of the automatic runs, for their rows of the routine members (RoutineMembers.h):
// each writes its journal row from the member's arguments.
extern const TRunOperation kUAutoNachAPRun;
extern const TRunOperation kUAutoPlatSubjRun;
extern const TRunOperation kUAutoNachPenjaRun;
extern const TRunOperation kUAutoNachSaldoRun;
extern const TRunOperation kUAutoPlatDogRun;
extern const TRunOperation kUAutoReturnPlatRun;
extern const TRunOperation kUAutoCalcAPRun;
extern const TRunOperation kUAutoNachCPRun;
extern const TRunOperation kkrAutoNachRun;
extern const TRunOperation kkrAutoNachPenjaRun;
extern const TRunOperation kkrAutoPlatObjRun;
extern const TRunOperation kkrAutoReturnPlatRun;
extern const TRunOperation kkrAutoIncObjRun;

} // namespace ormel::server

#pragma once
// The automatic runs of accruals and payments: each run is one row of the journal of automatic
// operations UPlatOper, one call of its stored procedure with that operation's id, and the test of the
// procedure's success flag, all in one transaction. Roll-back and look-up of an operation.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/FieldType.h"
#include "core/Variant.h"

#include <QString>
#include <cstdint>
#include <map>
#include <span>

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

// A parameter of a run's procedure ("@Name"): in, or in and out; its value is the run's value of the
// name without "@".
struct TRunParam {
    const char* Name;
    bool InOut;
    TFieldType Type;
};

// A run: its member, its procedure, the constant that once chose its transaction, its parameters in
// the procedure's declared order.
struct TRunRow {
    const char* Member;
    const char* Procedure;
    const char* TranConst;
    std::span<const TRunParam> Params;
};

std::span<const TRunRow> RunRows();
const TRunRow& RunRowOf(const char* AMember);

// The values of a run by key: the member's arguments before, the procedure's outputs after.
using TRunValues = std::map<QString, Variant>;

// A run's values read back by key: 0, 0.0 or empty when the procedure gave none; a date as a
// parameter value (an empty date is Null).
namespace run {
int32_t Int(const TRunValues& AValues, const char* AKey);
double Sum(const TRunValues& AValues, const char* AKey);
QString Text(const TRunValues& AValues, const char* AKey);
Variant DateValue(TDateTime ADat);
} // namespace run

// Calls the run's procedure with the values (in and out parameters not given: Null, and 0 or an empty
// text), and puts its outputs back into them. Writes no operation.
void ExecRunProcedure(TDM& ADM, const TRunRow& ARow, TRunValues& AValues);

// Writes the operation, calls the procedure with the values (PlatOper_ID and User_ID added), tests
// @CheckCode and reads the outputs back, all in one transaction; gives the operation's id. Raises with
// the database's message or the run's own; then nothing of it is left.
int32_t RunAutoOperation(TDM& ADM, const TRunRow& ARow, const TUPlatOperRec& AOper, TRunValues& AValues);

// The distribution onto contracts, also run by the manual distribution of one document.
struct TPlatDogResult {
    int32_t PlatOper_ID = 0;
    int32_t AllWork = 0, AllPlat = 0, AllWarn = 0, AllErr = 0;
    Currency AllSum;
    QString ResStr;
};
TPlatDogResult RunUAutoPlatDog(TDM& ADM, int32_t AReestr, int32_t AWithOKATO, int32_t AWithPropMode, int32_t AForPlatOperID,
    int32_t AForppJournalID, int32_t AForSubjID, int32_t AForArDogID, const QString& APrim, int32_t AAllWork,
    QString* AFailedResStr = nullptr); // a failed run's protocol with the error after it

} // namespace ormel::server

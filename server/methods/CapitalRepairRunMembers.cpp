// The capital-repair runs: each is one row of the operation journal krPlatOper and one call of its
// procedure with that operation's id, in one transaction; the fixation of a period and its roll-back.
#include "core/OrmelError.h"
#include "server/methods/ApplyUpdates.h"
#include "server/methods/PaymentRuns.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"

namespace ormel::server {

namespace {

using namespace run;
using F = TFieldType;
// Shorthands for the parameter tables below. Money goes as ftBCD, not as a floating type; io marks
// a parameter whose value the member reads back after the call, in one that is only sent.
constexpr F I = F::ftInteger;
constexpr F M = F::ftBCD;
constexpr F S = F::ftString;
constexpr F D = F::ftDateTime;
constexpr bool io = true;
constexpr bool in = false;

// The tables give the parameter names with their @, and the value maps use the same names without
// it, so a renamed parameter must change in the table, in the member's map and in its read-back
// together. AllOK here and AllOk in pkrAutoNachPenja are spelled as their members read them.
constexpr TRunParam pkrAutoNach[] = {{"@krSpReestr_ID", in, I}, {"@krSpSubj_ID", in, I}, {"@ForObj_ID", in, I},
    {"@SpPeriod_ID", in, I}, {"@God", in, I}, {"@krPlatOper_ID", in, I}, {"@User_ID", in, I}, {"@Regim", in, I},
    {"@RealNach", in, I}, {"@AllObj", io, I}, {"@AllOK", io, I}, {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@AllSum", io, M},
    {"@AllObjSum", io, I}, {"@ResStr", io, S}, {"@WarnStr", io, S}, {"@ErrStr", io, S}, {"@DoFix", in, I}};
constexpr TRunParam pkrAutoNachPenja[] = {{"@Reestr", in, I}, {"@Regim", in, I}, {"@ForkrSpSubjID", in, I}, {"@ForObjID", in, I},
    {"@RDat", in, D}, {"@krPlatOper_ID", in, I}, {"@User_ID", in, I}, {"@RealNach", in, I}, {"@AllWork", io, I},
    {"@AllOk", io, I}, {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@AllSubjSum", io, M}, {"@AllSum", io, M}, {"@RDatSum", io, M},
    {"@ResStr", io, S}, {"@ProtocolSession_ID", in, I}, {"@ManualStartDat", in, D}, {"@SpUNPState_ID", in, I}};
constexpr TRunParam pkrAutoPlatObj[] = {{"@krSpReestr_ID", in, I}, {"@krSpSubj_ID", in, I}, {"@ForppJournalID", in, I},
    {"@User_ID", in, I}, {"@krPlatOper_ID", in, I}, {"@AllWork", io, I}, {"@AllPlat", io, I}, {"@AllSum", io, M},
    {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@ResStr", io, S}};
// This procedure names the user and the operation UserID and PlatOperID, where the other
// journalled runs use User_ID and krPlatOper_ID; RunKrOperation fills both spellings for that
// reason.
constexpr TRunParam pkrAutoReturnPlat[] = {{"@krSpReestr_ID", in, I}, {"@ForppJournalID", in, I}, {"@ForSubjID", in, I},
    {"@ForObjID", in, I}, {"@UserID", in, I}, {"@PlatOperID", in, I}, {"@AllWork", io, I}, {"@AllSum", io, M},
    {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@ResStr", io, S}};
constexpr TRunParam pkrAutoIncObj[]
    = {{"@krSpReestr_ID", in, I}, {"@krSpSubj_ID", in, I}, {"@krPlatOper_ID", in, I}, {"@AllObj", io, I}};
constexpr TRunParam pkrStartFix[]
    = {{"@krSpReestr_ID", in, I}, {"@krSpSubj_ID", in, I}, {"@BegDat", in, D}, {"@EndDat", in, D}, {"@krFixOper_ID", io, I}};
constexpr TRunParam pkrOtkatFix[] = {{"@krFixOper_ID", in, I}, {"@DelUser_ID", in, I}};

// A row holds the member's name, the procedure to run, the constant RunKrOperation reads first
// (nullptr for none) and the parameter table. Member and procedure may differ: krAutoNachPenja
// runs krAutoNachPenjaHrono, krAutoFix runs krStartFix.
constexpr TRunRow kNach {"krAutoNach", "krAutoNach", "WithTranAutoNachAP", pkrAutoNach};
constexpr TRunRow kNachPenja {"krAutoNachPenja", "krAutoNachPenjaHrono", "WithTranAutoNachAP", pkrAutoNachPenja};
constexpr TRunRow kPlatObj {"krAutoPlatObj", "krAutoPlatObj", "WithTranAutoPlatDog", pkrAutoPlatObj};
constexpr TRunRow kReturnPlat {"krAutoReturnPlat", "krAutoReturnPlat", "WithTranAutoPlatDog", pkrAutoReturnPlat};
constexpr TRunRow kIncObj {"krAutoIncObj", "krAutoIncObj", nullptr, pkrAutoIncObj};
// Taking objects out keeps the member name and the table of kIncObj and differs only in the
// procedure, so a change to pkrAutoIncObj must suit both procedures.
constexpr TRunRow kDelObj {"krAutoIncObj", "krAutoDelObj", nullptr, pkrAutoIncObj};
constexpr TRunRow kStartFix {"krAutoFix", "krStartFix", nullptr, pkrStartFix};
constexpr TRunRow kOtkatFix {"krOtkatFix", "krOtkatFix", nullptr, pkrOtkatFix};

// The journal row of a run.
struct TKrOper {
    // The members fill this struct by position, so the order of the fields must not change:
    // {AReestr, 210, ASubj, 0, 0, ...} means type 210 with neither period nor year.
    int32_t Reestr = 0;
    int32_t Type = 0;
    int32_t Subj = 0;
    int32_t SpPeriod_ID = 0;
    int32_t God = 0;
    TDateTime Dat; // empty: Null
    QString Prim;
};

// Writes the operation and runs the procedure with its id in one transaction. The constants that
// once let a run go without one are still read: a function call cannot commit part-way, so without
// a transaction a failure could only leave an operation without its rows.
int32_t RunKrOperation(TDM& ADM, const TRunRow& ARow, const TKrOper& AOper, TRunValues& AValues)
{
    // The answer is dropped, yet the call has an effect: GetConst stores the user's base in the
    // session. It runs before the transaction below is opened.
    if (ARow.TranConst)
        (void)GetConst(ADM, QLatin1String(ARow.TranConst), QStringLiteral("N"));
    TPaymentTransaction tran(ADM);
    // The journal row is written first because the procedure takes its id as a parameter.
    const int32_t id
        = AddkrPlatOper(ADM, AOper.Reestr, AOper.Type, AOper.Subj, AOper.SpPeriod_ID, AOper.God, AOper.Dat, AOper.Prim);
    const int32_t user = ADM.RequireSession().UserID;
    // The members leave the id and the user out of their maps: the id does not exist until the row
    // is written, and the user comes from the session, not from the caller. Whatever stood under
    // these keys is overwritten.
    for (const char* key : {"krPlatOper_ID", "PlatOperID"})
        AValues[QLatin1String(key)] = Variant(id);
    for (const char* key : {"User_ID", "UserID"})
        AValues[QLatin1String(key)] = Variant(user);
    // The io results come back through AValues, so a member may read its map only after this
    // function has returned.
    ExecRunProcedure(ADM, ARow, AValues);
    // Reached only when both the journal row and the procedure have gone through; an exception
    // from either skips the commit, and the member gets no id.
    tran.Commit();
    return id;
}

// With AppID 57 and the note "x" the result is the line naming code 57 and then "x" on a line of
// its own; with an empty note there is no trailing line break. AppID 0 stands for no document and
// leaves the note as it came.
QString PaymentDocNote(int32_t AppID, const QString& APrim)
{
    if (AppID == 0)
        return APrim;
    const QString note = QStringLiteral("Распределение ПП с кодом %1").arg(AppID);
    return APrim.isEmpty() ? note : note + kCRLF + APrim;
}

} // namespace

void BindCapitalRepairRunMembers(rpc::TDispatcher& d)
{
    // The end period and end year are accepted but take no part: the journal row and the procedure
    // get ASpPeriod_ID and AGod alone. ADat goes only into the journal row, as the procedure has
    // no date parameter.
    d.Bind("krAutoNach",
        [](TDM& dm, int32_t AReestr, int32_t ASubj, int32_t AObjID, int32_t ARegim, int32_t ASpPeriod_ID,
            int32_t /*AEndPeriod_ID*/, int32_t AGod, int32_t /*AEndGod*/, TDateTime ADat, const QString& APrim,
            int32_t& AkrPlatOper_ID, int32_t& AAllObj, int32_t& AAllOk, int32_t& AAllWarn, int32_t& AAllErr, double& AAllSum,
            int32_t& AAllObjSum, QString& AResStr, QString& AWarnStr, QString& AErrStr, int32_t AAutoFix) -> int32_t {
            // All results are cleared and none is put into the map, so the caller's old values
            // neither reach the procedure nor outlive a run that throws.
            AAllObj = AAllOk = AAllWarn = AAllErr = AAllObjSum = 0;
            AAllSum = 0;
            AResStr.clear();
            AWarnStr.clear();
            AErrStr.clear();
            QString note = APrim;
            // The journal shows that the run also fixed its changes. The note "x" becomes "x", a
            // line break and the sentence; an empty note becomes the sentence alone.
            if (AAutoFix != 0)
                note += (note.isEmpty() ? QString() : kCRLF) + QStringLiteral("Режим автоматической фиксации изменений");
            TRunValues v {{"krSpReestr_ID", Variant(AReestr)}, {"krSpSubj_ID", Variant(ASubj)}, {"ForObj_ID", Variant(AObjID)},
                {"SpPeriod_ID", Variant(ASpPeriod_ID)}, {"God", Variant(AGod)}, {"Regim", Variant(ARegim)},
                {"RealNach", Variant(1)}, {"DoFix", Variant(AAutoFix)}};
            // The type carries the mode: ARegim 3 is journalled as 203. Modes 0 to 9 stay below
            // 210, the type that krAutoPlatObj writes.
            AkrPlatOper_ID = RunKrOperation(dm, kNach, {AReestr, 200 + ARegim, ASubj, ASpPeriod_ID, AGod, ADat, note}, v);
            AAllObj = Int(v, "AllObj");
            AAllOk = Int(v, "AllOK");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AAllSum = Sum(v, "AllSum");
            // An integer parameter in spite of its name, so it is read with Int; of these results
            // only AllSum is money.
            AAllObjSum = Int(v, "AllObjSum");
            AResStr = Text(v, "ResStr");
            AWarnStr = Text(v, "WarnStr");
            AErrStr = Text(v, "ErrStr");
            return 0;
        });
    // ARealNach is ignored and the procedure gets 1 whatever the caller sends.
    d.Bind("krAutoNachPenja",
        [](TDM& dm, int32_t AReestr, int32_t ARegim, int32_t ASubj, int32_t AObjID, TDateTime ADat, int32_t /*ARealNach*/,
            const QString& APrim, int32_t ASpUNPState_ID, int32_t& AkrPlatOper_ID, int32_t& AAllWork, int32_t& AAllOk,
            int32_t& AAllWarn, int32_t& AAllErr, double& AAllSubjSum, double& AAllSum, double& ARDatSum,
            QString& AResStr) -> int32_t {
            // Only the counters are cleared here. The three sums and AResStr go into the map below
            // with the values the caller sent, so they are true in-out arguments; clearing them
            // would change what the procedure starts from.
            AAllWork = AAllOk = AAllWarn = AAllErr = 0;
            TRunValues v {{"Reestr", Variant(AReestr)}, {"Regim", Variant(ARegim)}, {"ForkrSpSubjID", Variant(ASubj)},
                {"ForObjID", Variant(AObjID)}, {"RDat", DateValue(ADat)}, {"RealNach", Variant(1)},
                {"AllSubjSum", MoneyParam(MoneyFromWire(AAllSubjSum, QStringLiteral("AllSubjSum")))},
                {"AllSum", MoneyParam(MoneyFromWire(AAllSum, QStringLiteral("AllSum")))},
                {"RDatSum", MoneyParam(MoneyFromWire(ARDatSum, QStringLiteral("RDatSum")))}, {"ResStr", Variant(AResStr)},
                {"SpUNPState_ID", Variant(ASpUNPState_ID)}};
            // ADat serves twice, as RDat for the procedure and as the date of the journal row.
            // ARegim 1 gives type 221; period and year stay 0.
            AkrPlatOper_ID = RunKrOperation(dm, kNachPenja, {AReestr, 220 + ARegim, ASubj, 0, 0, ADat, APrim}, v);
            AAllWork = Int(v, "AllWork");
            AAllOk = Int(v, "AllOk");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AAllSubjSum = Sum(v, "AllSubjSum");
            AAllSum = Sum(v, "AllSum");
            ARDatSum = Sum(v, "RDatSum");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("krAutoPlatObj",
        [](TDM& dm, int32_t AReestr, int32_t ASubj, int32_t AppID, const QString& APrim, int32_t& ANewPlatOperID,
            int32_t& AAllWork, int32_t& AAllPlat, double& AAllSum, int32_t& AAllWarn, int32_t& AAllErr,
            QString& AResStr) -> int32_t {
            // AAllWork is missing from this reset on purpose of the call below: its incoming value
            // is handed to the procedure and then replaced by the result.
            AAllPlat = AAllWarn = AAllErr = 0;
            AAllSum = 0;
            AResStr.clear();
            TRunValues v {{"krSpReestr_ID", Variant(AReestr)}, {"krSpSubj_ID", Variant(ASubj)},
                {"ForppJournalID", Variant(AppID)}, {"AllWork", Variant(AAllWork)}};
            // The call brings no date, so the row is dated with the server's clock.
            ANewPlatOperID
                = RunKrOperation(dm, kPlatObj, {AReestr, 210, ASubj, 0, 0, TDateTime::Now(), PaymentDocNote(AppID, APrim)}, v);
            AAllWork = Int(v, "AllWork");
            AAllPlat = Int(v, "AllPlat");
            AAllSum = Sum(v, "AllSum");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("krAutoReturnPlat",
        [](TDM& dm, int32_t AReestr, int32_t ASubj, int32_t AppID, const QString& APrim, int32_t& ANewPlatOperID,
            int32_t& AAllWork, double& AAllSum, int32_t& AAllWarn, int32_t& AAllErr, QString& AResStr) -> int32_t {
            AAllWarn = AAllErr = 0;
            AAllSum = 0;
            AResStr.clear();
            // ASubj is kept in the journal row only; the procedure gets 0 for both ForSubjID and
            // ForObjID and is steered by the register and AppID.
            TRunValues v {{"krSpReestr_ID", Variant(AReestr)}, {"ForppJournalID", Variant(AppID)}, {"ForSubjID", Variant(0)},
                {"ForObjID", Variant(0)}, {"AllWork", Variant(AAllWork)}};
            ANewPlatOperID
                = RunKrOperation(dm, kReturnPlat, {AReestr, 160, ASubj, 0, 0, TDateTime::Now(), PaymentDocNote(AppID, APrim)}, v);
            AAllWork = Int(v, "AllWork");
            AAllSum = Sum(v, "AllSum");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("krAutoIncObj",
        [](TDM& dm, int32_t AReestr, int32_t ASubj, const QString& APrim, int32_t ADelMode, int32_t& AkrPlatOper_ID,
            int32_t& AAllObj) -> int32_t {
            // Only 1 means taking out; every other value, 0 included, takes objects in.
            const bool del = ADelMode == 1;
            TRunValues v {{"krSpReestr_ID", Variant(AReestr)}, {"krSpSubj_ID", Variant(ASubj)}, {"AllObj", Variant(AAllObj)}};
            // The procedure and the type must be switched together: 91 goes with krAutoDelObj, 90
            // with krAutoIncObj.
            AkrPlatOper_ID
                = RunKrOperation(dm, del ? kDelObj : kIncObj, {AReestr, del ? 91 : 90, ASubj, 0, 0, TDateTime::Now(), APrim}, v);
            AAllObj = Int(v, "AllObj");
            return 0;
        });
    d.Bind("krAutoFix",
        [](TDM& dm, int32_t AReestr, int32_t ASubj, TDateTime ABegDat, TDateTime AEndDat, const QString& /*APrim*/,
            int32_t& AkrFixOper_ID) -> int32_t {
            // This member does not go through RunKrOperation: it writes no row with AddkrPlatOper
            // and gets the operation's id back from the procedure, so it opens its own
            // transaction.
            TPaymentTransaction tran(dm);
            TRunValues v {{"krSpReestr_ID", Variant(AReestr)}, {"krSpSubj_ID", Variant(ASubj)}, {"BegDat", DateValue(ABegDat)},
                {"EndDat", DateValue(AEndDat)}, {"krFixOper_ID", Variant(AkrFixOper_ID)}};
            ExecRunProcedure(dm, kStartFix, v);
            tran.Commit();
            // Set after the commit, so a failed fixation leaves the caller's id as it was.
            AkrFixOper_ID = Int(v, "krFixOper_ID");
            return 0;
        });
    // the roll-back runs on its own, in the procedure's own statement
    d.Bind("krOtkatFix", [](TDM& dm, int32_t AkrFixOper_ID) -> int32_t {
        sql::ISqlConnection& db = PaymentDB(dm);
        // Must come before the procedure, which is run here without a TPaymentTransaction around
        // it.
        SettleTransaction(db);
        TRunValues v {{"krFixOper_ID", Variant(AkrFixOper_ID)}, {"DelUser_ID", Variant(dm.RequireSession().UserID)}};
        ExecRunProcedure(dm, kOtkatFix, v);
        // A transaction may or may not be open once the procedure has returned; one that is open
        // is committed, otherwise there is nothing left to end.
        if (db.InTransaction())
            db.Commit();
        return 0;
    });
}

} // namespace ormel::server

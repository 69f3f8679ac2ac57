// The automatic runs as rows: each member gathers its arguments and the columns of its operation, and
// one wrapper writes the operation, calls the procedure and reads its counters back. The roll-back and
// the look-up of an operation.
#include "core/OrmelError.h"
#include "server/methods/PaymentRuns.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"

namespace ormel::server {

namespace run {

int32_t Int(const TRunValues& AValues, const char* AKey)
{
    const auto it = AValues.find(QLatin1String(AKey));
    return it == AValues.end() ? 0 : IntOf(it->second);
}

double Sum(const TRunValues& AValues, const char* AKey)
{
    const auto it = AValues.find(QLatin1String(AKey));
    return it == AValues.end() ? 0.0 : MoneyToWire(MoneyOf(it->second));
}

QString Text(const TRunValues& AValues, const char* AKey)
{
    const auto it = AValues.find(QLatin1String(AKey));
    return it == AValues.end() ? QString() : TextOf(it->second);
}

Variant DateValue(TDateTime ADat)
{
    return ServerIsEmptyDate(ADat) ? Variant::Null() : Variant(ADat);
}

} // namespace run

namespace {

using namespace run;
using F = TFieldType;
constexpr F I = F::ftInteger;
constexpr F M = F::ftBCD;
constexpr F S = F::ftString;
constexpr F D = F::ftDateTime;
constexpr bool io = true;
constexpr bool in = false;

constexpr TRunParam pUAutoNachAP[] = {{"@Reestr", in, I}, {"@SpUNPThreme_ID", in, I}, {"@Regim", in, I}, {"@ForArDogID", in, I},
    {"@ForArSubjID", in, I}, {"@SpPeriod_ID", in, I}, {"@EndPeriod_ID", in, I}, {"@God", in, I}, {"@Dat", in, D},
    {"@SpUNPState_ID", in, I}, {"@PlatOper_ID", in, I}, {"@User_ID", in, I}, {"@RealNach", in, I}, {"@AllDogovors", io, I},
    {"@AllOK", io, I}, {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@AllSum", io, M}, {"@AllDogovorsSum", io, M},
    {"@ResStr", io, S}, {"@UNachPlat_ID", io, I}, {"@UNachPlat_PoolCount", io, I}, {"@UArProtocol_ID", io, I},
    {"@UArProtocol_PoolCount", io, I}, {"@EndGod", in, I}, {"@CheckCode", io, I}};
constexpr TRunParam pUAutoPlatSubj[]
    = {{"@Reestr", in, I}, {"@ForppPlatOperID", in, I}, {"@PlatOperID", in, I}, {"@User_ID", in, I}, {"@AllWork", io, I},
        {"@AllPlat", io, I}, {"@AllSum", io, M}, {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@UNachPlat_ID", io, I},
        {"@UNachPlat_PoolCount", io, I}, {"@UArProtocol_ID", io, I}, {"@UArProtocol_PoolCount", io, I}, {"@CheckCode", io, I}};
constexpr TRunParam pUAutoNachPenja[] = {{"@Reestr", in, I}, {"@Regim", in, I}, {"@ForSubjID", in, I}, {"@ForArendaID", in, I},
    {"@RDat", in, D}, {"@PlatOper_ID", in, I}, {"@User_ID", in, I}, {"@RealNach", in, I}, {"@AllWork", io, I}, {"@AllOK", io, I},
    {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@AllSubjSum", io, I}, {"@AllSum", io, M}, {"@RDatSum", io, M}, {"@ResStr", io, S},
    {"@ProtocolSession_ID", in, I}, {"@WithKBKManual", in, S}, {"@ManualStartDat", in, D}, {"@SpUNPState_ID", in, I},
    {"@AllSumPenja", io, M}, {"@AllSumUV", io, M}, {"@RDatSumPenja", io, M}, {"@RDatSumUV", io, M}, {"@UNachPlat_ID", io, I},
    {"@UNachPlat_PoolCount", io, I}, {"@UArProtocol_ID", io, I}, {"@UArProtocol_PoolCount", io, I},
    {"@UNachPlatLog_Session_ID", in, I}, {"@CheckCode", io, I}, {"@SpBase_ID", in, I}, {"@ForSpArDogType_ID", in, I}};
constexpr TRunParam pUAutoNachSaldo[] = {{"@Reestr", in, I}, {"@Regim", in, I}, {"@ForSubjID", in, I}, {"@ForArendaID", in, I},
    {"@RDat", in, D}, {"@PlatOper_ID", in, I}, {"@User_ID", in, I}, {"@AllWork", io, I}, {"@AllOK", io, I}, {"@AllWarn", io, I},
    {"@AllErr", io, I}, {"@AllNach", io, I}, {"@NachAP", io, M}, {"@NachPenja", io, M}, {"@ResStr", io, S},
    {"@WithKBKManual", in, S}, {"@SpUNPState_ID", in, I}, {"@UNachPlat_ID", io, I}, {"@UNachPlat_PoolCount", io, I},
    {"@UArProtocol_ID", io, I}, {"@UArProtocol_PoolCount", io, I}, {"@CheckCode", io, I}};
constexpr TRunParam pUAutoPlatDog[] = {{"@Reestr", in, I}, {"@WithOKATO", in, I}, {"@WithPropMode", in, I},
    {"@ForPlatOperID", in, I}, {"@ForppJournalID", in, I}, {"@ForSubjID", in, I}, {"@PlatOperID", in, I}, {"@User_ID", in, I},
    {"@AllWork", io, I}, {"@AllPlat", io, I}, {"@AllSum", io, M}, {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@ResStr", io, S},
    {"@ForArDogID", in, I}, {"@UNachPlat_ID", io, I}, {"@UNachPlat_PoolCount", io, I}, {"@UArProtocol_ID", io, I},
    {"@UArProtocol_PoolCount", io, I}, {"@CheckCode", io, I}};
constexpr TRunParam pUAutoReturnPlat[] = {{"@Reestr", in, I}, {"@ForPlatOperID", in, I}, {"@ForppJournalID", in, I},
    {"@ForSubjID", in, I}, {"@ForArendaID", in, I}, {"@PlatOperID", in, I}, {"@UserID", in, I}, {"@AllWork", io, I},
    {"@AllSum", io, M}, {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@ResStr", io, S}, {"@CheckCode", io, I}};
constexpr TRunParam pUAutoCalcAP[] = {{"@Reestr", in, I}, {"@ForArDogID", in, I}, {"@ForArSubjID", in, I}, {"@BegDat", in, D},
    {"@EndDat", in, D}, {"@Dat", in, D}, {"@PlatOper_ID", in, I}, {"@User_ID", in, I}, {"@AllDogovors", io, I}, {"@AllOK", io, I},
    {"@AllWarn", io, I}, {"@AllErr", io, I}, {"@AllSum", io, M}, {"@AllLgotSum", io, M}, {"@AllDogovorsSum", io, M},
    {"@ResStr", io, S}, {"@LArSum_ID", io, I}, {"@LArSum_PoolCount", io, I}, {"@UArProtocol_ID", io, I},
    {"@UArProtocol_PoolCount", io, I}, {"@CheckCode", io, I}, {"@Formula_ID", in, I}};
constexpr TRunParam pUAutoNachCP[]
    = {{"@Reestr", in, I}, {"@SpUNPThreme_ID", in, I}, {"@ForArDog_ID", in, I}, {"@SpUNPState_ID", in, I},
        {"@PlatOper_ID", in, I}, {"@User_ID", in, I}, {"@RealNach", in, I}, {"@ResStr", io, S}, {"@UNachPlat_ID", io, I},
        {"@UNachPlat_PoolCount", io, I}, {"@UArProtocol_ID", io, I}, {"@UArProtocol_PoolCount", io, I}, {"@CheckCode", io, I}};

constexpr TRunRow kRuns[] = {
    {"UAutoNachAP", "UAutoNachAP", "WithTranAutoNachAP", pUAutoNachAP},
    {"UAutoPlatSubj", "UAutoPlatSubj", "WithTranAutoPlatSubj", pUAutoPlatSubj},
    {"UAutoNachPenja", "UAutoNachPenja", "WithTranAutoNachPenja", pUAutoNachPenja},
    {"UAutoNachSaldo", "UAutoNachSaldo", "WithTranAutoNachSaldo", pUAutoNachSaldo},
    {"UAutoPlatDog", "UAutoPlatDog", "WithTranAutoPlatDog", pUAutoPlatDog},
    {"UAutoReturnPlat", "UAutoReturnPlat", "WithTranAutoReturnPlat", pUAutoReturnPlat},
    {"UAutoCalcAP", "UAutoCalcAP", "WithTranAutoCalcAP", pUAutoCalcAP},
    {"UAutoNachCP", "UAutoNachCP", "WithTranAutoNachCP", pUAutoNachCP},
};

QString KeyOf(const char* AParam)
{
    return QString::fromLatin1(AParam + 1);
}

Variant DefaultOf(TFieldType AType)
{
    switch (AType) {
    case F::ftBCD: return MoneyParam(Currency());
    case F::ftString: return Variant(QString());
    case F::ftDateTime: return Variant::Null();
    default: return Variant(0);
    }
}

// The note with the member's own text in front, on a line of its own.
QString WithPrim(const QString& AText, const QString& APrim)
{
    return APrim.isEmpty() ? AText : AText + kCRLF + APrim;
}

QString FileNameOf(TDM& ADM, int32_t APlatOperID)
{
    if (APlatOperID == 0)
        return {};
    const auto r = PaymentExec(ADM, QStringLiteral("select FileName from UPlatOper where ID = :ID"),
        {IntParam("ID", APlatOperID)}, QStringLiteral("FileName"));
    return r->RowCount() ? TextOf(r->Value(0, 0)) : QString();
}

QString ImportedText(int32_t AID)
{
    return QStringLiteral("Распределение ПП, импортированных в ходе автоматической операции № %1 (в журнале операций)").arg(AID);
}

// A count the interface carries as an integer though the procedure may give a sum.
int32_t RoundedInt(const TRunValues& AValues, const char* AKey)
{
    const auto it = AValues.find(QLatin1String(AKey));
    if (it == AValues.end() || it->second.IsEmptyOrNull())
        return 0;
    int64_t v = 0;
    Decimal d;
    if (it->second.TryAsDecimal(d) && d.TryToInt64(v))
        return static_cast<int32_t>(v);
    return IntOf(it->second);
}

int32_t OtkatPlat(TDM& ADM, int32_t AReestr, int32_t APlatOperID, const QString& APrim, QString& AErrMsg)
{
    AErrMsg.clear();
    try {
        TPaymentTransaction tran(ADM);
        const auto op = PaymentExec(ADM,
            QStringLiteral("select SpPlatOperType_ID, PlatOperOtkat_ID from UPlatOper where ID = :ID for update"),
            {IntParam("ID", APlatOperID)}, QStringLiteral("OtkatPlat"));
        if (op->RowCount() == 0)
            throw EOrmelError(QStringLiteral("Операция с кодом %1 не найдена в журнале операций").arg(APlatOperID));
        if (const int32_t by = IntOf(op->Value(0, 1)); by != 0)
            throw EOrmelError(
                QStringLiteral("Операция с кодом %1 уже отменена операцией отката с кодом %2").arg(APlatOperID).arg(by));
        const int32_t type = IntOf(op->Value(0, 0));
        const sql::TSqlParams id {IntParam("ID", APlatOperID)};
        int32_t otkatType = 0;
        switch (type) {
        case 30:
        case 40:
        case 41:
        case 130:
        case 135:
        case 136:
        case 137:
        case 138:
            PaymentExec(ADM, QStringLiteral("delete from UNachPlat where UPlatOper_ID = :ID"), id);
            otkatType = 21;
            break;
        case 110:
            // the payment rows of the imported documents and of the documents derived from them go first,
            // or the derived documents could not go
            PaymentExec(ADM,
                QStringLiteral("delete from UNachPlat where UPPJournal_ID in (select j.ID from UppJournal j where "
                               "j.UPlatOper_ID = :ID union select d.ID from UppJournal d join UppJournal j on "
                               "d.PredPPJournal_ID = j.ID where j.UPlatOper_ID = :ID)"),
                id);
            PaymentExec(ADM,
                QStringLiteral("delete from UppJournal where PredPPJournal_ID in (select ID from UppJournal where "
                               "UPlatOper_ID = :ID) and coalesce(UPlatOper_ID, 0) <> :ID"),
                id);
            PaymentExec(ADM, QStringLiteral("delete from UppJournal where UPlatOper_ID = :ID"), id);
            otkatType = 20;
            break;
        default: throw EOrmelError(QStringLiteral("Для данной операции откат не предусмотрен!"));
        }
        TUPlatOperRec rec;
        rec.Reestr = AReestr;
        rec.Type = otkatType;
        rec.DatNow = true;
        rec.SpUNPState_ID = 2;
        rec.Prim = APrim;
        const int32_t value = AddUPlatOper(ADM, rec);
        PaymentExec(ADM,
            QStringLiteral("update UPlatOper set PlatOperOtkat_ID = :Otkat, Prim = left(to_char(current_date, "
                           "'DD.MM.YYYY') || ': ПРИЧИНА отката - ' || coalesce(:Reason, '') || E'\\r\\n' || "
                           "coalesce(Prim, ''), 1024) where ID = :ID"),
            {IntParam("Otkat", value), TextParam("Reason", APrim), IntParam("ID", APlatOperID)});
        tran.Commit();
        return value;
    } catch (const std::exception& e) {
        AErrMsg = QString::fromUtf8(e.what());
        throw;
    }
}

int32_t GetPlatOperInfo(TDM& ADM, int32_t APlatOperID, Variant& AUserName, Variant& ASpPlatOperType_ID, Variant& ADatOper,
    Variant& AFileName, Variant& APrim)
{
    const auto r = PaymentExec(ADM,
        QStringLiteral("select u.Name as UserName, p.User_ID, p.DatOper, p.SpPlatOperType_ID, t.Name as PlatOperType, "
                       "t.SpRepObj_ID, ro.Name as RepObj, p.FileName, p.Arenda_ID, p.Prim, p.PlatOperOtkat_ID, "
                       "ou.Name as OtkatUserName, o.DatOper as OtkatDat from UPlatOper p "
                       "left join AdmUsers u on u.ID = p.User_ID "
                       "left join SpPlatOperType t on t.ID = p.SpPlatOperType_ID "
                       "left join SpRepObj ro on ro.ID = t.SpRepObj_ID "
                       "left join UPlatOper o on o.ID = p.PlatOperOtkat_ID "
                       "left join AdmUsers ou on ou.ID = o.User_ID "
                       "where p.ID = :ID order by p.DatOper desc"),
        {IntParam("ID", APlatOperID)}, QStringLiteral("GetPlatOperInfo"));
    if (r->RowCount() == 0)
        return 1;
    AUserName = r->Value(0, r->ColumnIndex(QStringLiteral("UserName")));
    ASpPlatOperType_ID = r->Value(0, r->ColumnIndex(QStringLiteral("SpPlatOperType_ID")));
    ADatOper = r->Value(0, r->ColumnIndex(QStringLiteral("DatOper")));
    AFileName = r->Value(0, r->ColumnIndex(QStringLiteral("FileName")));
    APrim = r->Value(0, r->ColumnIndex(QStringLiteral("Prim")));
    return 0;
}

} // namespace

std::span<const TRunRow> RunRows()
{
    return kRuns;
}

const TRunRow& RunRowOf(const char* AMember)
{
    for (const TRunRow& row : kRuns)
        if (qstrcmp(row.Member, AMember) == 0)
            return row;
    throw EOrmelError(QStringLiteral("Нет автоматической операции %1").arg(QLatin1String(AMember)));
}

int32_t AddUPlatOper(TDM& ADM, const TUPlatOperRec& ARec)
{
    const int32_t id = PaymentGenValue(ADM, QStringLiteral("UPlatOper"));
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала операций"));
    PaymentExec(ADM,
        QStringLiteral("insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, SpUNPThreme_ID, "
                       "SpPeriod_ID, EndPeriod_ID, God, EndGod, Dat, SpUNPState_ID, FileName, Arenda_ID, Subj_ID, Prim, "
                       "LastAccess) values (:ID, :Reestr, :User_ID, date_trunc('minute', localtimestamp), :Type, "
                       ":Threme, :SpPeriod_ID, :EndPeriod_ID, :God, :EndGod, case when :DatNow then "
                       "date_trunc('minute', localtimestamp) else date_trunc('minute', :Dat) end, :SpUNPState_ID, "
                       "nullif(:FileName, ''), :Arenda_ID, :Subj_ID, coalesce(:Prim, ''), date_trunc('minute', "
                       "localtimestamp))"),
        {IntParam("ID", id), IntParam("Reestr", ARec.Reestr), IntParam("User_ID", ADM.RequireSession().UserID),
            IntParam("Type", ARec.Type), IntOrNullParam("Threme", ARec.SpUNPThreme_ID),
            IntOrNullParam("SpPeriod_ID", ARec.SpPeriod_ID), IntOrNullParam("EndPeriod_ID", ARec.EndPeriod_ID),
            IntOrNullParam("God", ARec.God), IntOrNullParam("EndGod", ARec.EndGod),
            ValueParam("DatNow", Variant(ARec.DatNow), F::ftBoolean), DateParam("Dat", ARec.Dat),
            IntParam("SpUNPState_ID", ARec.SpUNPState_ID), TextParam("FileName", ARec.FileName),
            IntOrNullParam("Arenda_ID", ARec.Arenda_ID), IntOrNullParam("Subj_ID", ARec.Subj_ID),
            TextParam("Prim", ARec.Prim.left(1024))},
        QStringLiteral("AddUPlatOper"));
    return id;
}

int32_t AddkrPlatOper(TDM& ADM, int32_t AkrSpReestr_ID, int32_t AType, int32_t AkrSpSubj_ID, int32_t ASpPeriod_ID, int32_t AGod,
    TDateTime ADat, const QString& APrim)
{
    const int32_t id = PaymentGenValue(ADM, QStringLiteral("krPlatOper"));
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала операций"));
    PaymentExec(ADM,
        QStringLiteral("insert into krPlatOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, SpPlatOperType_ID, "
                       "SpPeriod_ID, God, Dat, Prim, LastAccess) values (:ID, :Reestr, :Subj, :User_ID, "
                       "date_trunc('minute', localtimestamp), :Type, :SpPeriod_ID, :God, :Dat, :Prim, "
                       "date_trunc('minute', localtimestamp))"),
        {IntParam("ID", id), IntParam("Reestr", AkrSpReestr_ID), IntOrNullParam("Subj", AkrSpSubj_ID),
            IntParam("User_ID", ADM.RequireSession().UserID), IntParam("Type", AType), IntParam("SpPeriod_ID", ASpPeriod_ID),
            IntOrNullParam("God", AGod), DateParam("Dat", ADat), TextParam("Prim", APrim)},
        QStringLiteral("AddkrPlatOper"));
    return id;
}

void ExecRunProcedure(TDM& ADM, const TRunRow& ARow, TRunValues& AValues)
{
    sql::TSqlProcParams params;
    params.reserve(ARow.Params.size());
    for (const TRunParam& p : ARow.Params) {
        const auto it = AValues.find(KeyOf(p.Name));
        Variant v = it != AValues.end() ? it->second : p.InOut ? DefaultOf(p.Type) : Variant::Null();
        if (p.Type == F::ftBCD && !v.IsEmptyOrNull())
            v = MoneyParam(MoneyFromVariant(v, KeyOf(p.Name)));
        params.push_back(
            {QLatin1String(p.Name), v, p.InOut ? sql::TSqlParamType::ptInputOutput : sql::TSqlParamType::ptInput, p.Type});
    }
    sql::TSqlExecOptions options;
    options.Caller = QLatin1String(ARow.Procedure);
    PaymentDB(ADM).ExecProc(QLatin1String(ARow.Procedure), params, options);
    for (const sql::TSqlProcParam& p : params)
        if (p.ParamType == sql::TSqlParamType::ptInputOutput)
            AValues[p.Name.mid(1)] = p.Value;
}

int32_t RunAutoOperation(TDM& ADM, const TRunRow& ARow, const TUPlatOperRec& AOper, TRunValues& AValues)
{
    // The constant once let a run go without a transaction; a function call cannot commit part-way, so
    // that could only leave an operation without its rows. Every run is all or nothing.
    (void)GetConst(ADM, QLatin1String(ARow.TranConst), QStringLiteral("N"));
    TPaymentTransaction tran(ADM);
    const int32_t id = AddUPlatOper(ADM, AOper);
    const int32_t user = ADM.RequireSession().UserID;
    for (const char* key : {"PlatOper_ID", "PlatOperID"})
        AValues[QLatin1String(key)] = Variant(id);
    for (const char* key : {"User_ID", "UserID"})
        AValues[QLatin1String(key)] = Variant(user);
    ExecRunProcedure(ADM, ARow, AValues);
    if (Int(AValues, "CheckCode") != 1)
        throw EOrmelError(kNoSuccess);
    tran.Commit();
    return id;
}

TPlatDogResult RunUAutoPlatDog(TDM& ADM, int32_t AReestr, int32_t AWithOKATO, int32_t AWithPropMode, int32_t AForPlatOperID,
    int32_t AForppJournalID, int32_t AForSubjID, int32_t AForArDogID, const QString& APrim, int32_t AAllWork,
    QString* AFailedResStr)
{
    TUPlatOperRec rec;
    rec.Reestr = AReestr;
    rec.Type = AForSubjID == 0 ? (AWithPropMode == 0 ? 135 : 136) : (AWithPropMode == 0 ? 137 : 138);
    QString note = APrim;
    if (AForPlatOperID != 0)
        note = WithPrim(ImportedText(AForPlatOperID), APrim);
    if (AForppJournalID != 0)
        note = WithPrim(QStringLiteral("Распределение ПП с кодом %1").arg(AForppJournalID), APrim);
    if (AForSubjID != 0)
        note = WithPrim(
            QStringLiteral("Распределение ПП на указанного пользователем арендатора с кодом%1").arg(AForSubjID), APrim);
    if (AForArDogID != 0)
        note = WithPrim(QStringLiteral("Распределение ПП на указанный пользователем договор с кодом%1").arg(AForArDogID), APrim);
    rec.Prim = note;
    rec.Subj_ID = AForSubjID;
    rec.FileName = FileNameOf(ADM, AForPlatOperID);
    rec.SpUNPState_ID = 2;
    rec.DatNow = true;
    TRunValues v {{"Reestr", Variant(AReestr)}, {"WithOKATO", Variant(AWithOKATO)}, {"WithPropMode", Variant(AWithPropMode)},
        {"ForPlatOperID", Variant(AForPlatOperID)}, {"ForppJournalID", Variant(AForppJournalID)},
        {"ForSubjID", Variant(AForSubjID)}, {"ForArDogID", Variant(AForArDogID)}, {"AllWork", Variant(AAllWork)}};
    TPlatDogResult r;
    try {
        r.PlatOper_ID = RunAutoOperation(ADM, RunRowOf("UAutoPlatDog"), rec, v);
    } catch (const std::exception& e) {
        if (AFailedResStr)
            *AFailedResStr = Text(v, "ResStr") + QString::fromUtf8(e.what());
        throw;
    }
    r.AllWork = Int(v, "AllWork");
    r.AllPlat = Int(v, "AllPlat");
    r.AllSum = MoneyOf(v["AllSum"]);
    r.AllWarn = Int(v, "AllWarn");
    r.AllErr = Int(v, "AllErr");
    r.ResStr = Text(v, "ResStr");
    return r;
}

void BindPaymentRunMembers(rpc::TDispatcher& d)
{
    d.Bind("UAutoNachAP",
        [](TDM& dm, int32_t AReestr, int32_t AUNPThreme, int32_t ARegim, int32_t AArenda_ID, int32_t ASubj_ID,
            int32_t ASpPeriod_ID, int32_t AEndPeriod_ID, int32_t AGod, int32_t AEndGod, TDateTime ADat, int32_t ASpUNPState_ID,
            const QString& APrim, int32_t& APlatOper_ID, int32_t& AAllDogovors, int32_t& AAllOk, int32_t& AAllWarn,
            int32_t& AAllErr, double& AAllSum, int32_t& AAllDogovorsSum, QString& AResStr) -> int32_t {
            AAllDogovors = AAllOk = AAllWarn = AAllErr = AAllDogovorsSum = 0;
            AAllSum = 0;
            AResStr.clear();
            if (AEndPeriod_ID == 0)
                AEndPeriod_ID = ASpPeriod_ID;
            if (AEndGod == 0)
                AEndGod = AGod;
            TUPlatOperRec rec {AReestr, 100 + ARegim, AUNPThreme, ASpPeriod_ID, AEndPeriod_ID, AGod, AEndGod, ADat, false,
                ASpUNPState_ID, {}, AArenda_ID, ASubj_ID, APrim};
            TRunValues v {{"Reestr", Variant(AReestr)}, {"SpUNPThreme_ID", Variant(AUNPThreme)}, {"Regim", Variant(ARegim)},
                {"ForArDogID", Variant(AArenda_ID)}, {"ForArSubjID", Variant(ASubj_ID)}, {"SpPeriod_ID", Variant(ASpPeriod_ID)},
                {"EndPeriod_ID", Variant(AEndPeriod_ID)}, {"God", Variant(AGod)}, {"Dat", DateValue(ADat)},
                {"SpUNPState_ID", Variant(ASpUNPState_ID)}, {"RealNach", Variant(1)}, {"EndGod", Variant(AEndGod)}};
            APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoNachAP"), rec, v);
            AAllDogovors = Int(v, "AllDogovors");
            AAllOk = Int(v, "AllOK");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AAllSum = Sum(v, "AllSum");
            AAllDogovorsSum = RoundedInt(v, "AllDogovorsSum");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("UAutoPlatSubj",
        [](TDM& dm, int32_t AReestr, int32_t AForPlatOperID, const QString& APrim, int32_t& APlatOper_ID, int32_t& AAllWork,
            int32_t& AAllPlat, double& AAllSum, int32_t& AAllWarn, int32_t& AAllErr, QString& AResStr) -> int32_t {
            AAllPlat = AAllWarn = AAllErr = 0;
            AAllSum = 0;
            AResStr.clear();
            TUPlatOperRec rec;
            rec.Reestr = AReestr;
            rec.Type = 130;
            rec.Prim = AForPlatOperID != 0 ? WithPrim(ImportedText(AForPlatOperID), APrim) : APrim;
            rec.FileName = FileNameOf(dm, AForPlatOperID);
            rec.SpUNPState_ID = 2;
            rec.DatNow = true;
            TRunValues v {
                {"Reestr", Variant(AReestr)}, {"ForppPlatOperID", Variant(AForPlatOperID)}, {"AllWork", Variant(AAllWork)}};
            try {
                APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoPlatSubj"), rec, v);
            } catch (const std::exception& e) {
                AResStr = QString::fromUtf8(e.what());
                throw;
            }
            AAllWork = Int(v, "AllWork");
            AAllPlat = Int(v, "AllPlat");
            AAllSum = Sum(v, "AllSum");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            return 0;
        });
    d.Bind("UAutoNachPenja",
        [](TDM& dm, int32_t AReestr, int32_t AForArendaID, int32_t AForSubjID, int32_t ARegim, TDateTime ARDat,
            int32_t ASpUNPState_ID, const QString& APrim, const QString& AWithKBKManual, int32_t AForSpArDogType_ID,
            int32_t& APlatOper_ID, int32_t& AAllWork, int32_t& AAllOk, int32_t& AAllWarn, int32_t& AAllErr, int32_t& AAllSubjSum,
            double& AAllSum, QString& AResStr) -> int32_t {
            AAllWork = AAllOk = AAllWarn = AAllErr = AAllSubjSum = 0;
            AAllSum = 0;
            AResStr.clear();
            TUPlatOperRec rec;
            rec.Reestr = AReestr;
            rec.Type = 150 + ARegim;
            rec.Prim = AWithKBKManual == QLatin1String("Y") ? QStringLiteral("В разрезе аналитического уровня") + kCRLF + APrim
                                                            : APrim;
            rec.Dat = ARDat;
            rec.SpUNPState_ID = ASpUNPState_ID;
            rec.Arenda_ID = AForArendaID;
            rec.Subj_ID = AForSubjID;
            TRunValues v {{"Reestr", Variant(AReestr)}, {"Regim", Variant(ARegim)}, {"ForSubjID", Variant(AForSubjID)},
                {"ForArendaID", Variant(AForArendaID)}, {"RDat", DateValue(ARDat)}, {"RealNach", Variant(1)},
                {"ProtocolSession_ID", Variant(0)}, {"WithKBKManual", Variant(AWithKBKManual)},
                {"SpUNPState_ID", Variant(ASpUNPState_ID)}, {"UNachPlatLog_Session_ID", Variant(0)},
                {"ForSpArDogType_ID", Variant(AForSpArDogType_ID)}};
            APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoNachPenja"), rec, v);
            AAllWork = Int(v, "AllWork");
            AAllOk = Int(v, "AllOK");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AAllSubjSum = RoundedInt(v, "AllSubjSum");
            AAllSum = Sum(v, "AllSum");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("UAutoNachSaldo",
        [](TDM& dm, int32_t AReestr, int32_t AForArendaID, int32_t AForSubjID, int32_t ARegim, TDateTime ARDat,
            int32_t ASpUNPState_ID, const QString& APrim, const QString& AWithKBKManual, int32_t& APlatOper_ID, int32_t& AAllWork,
            int32_t& AAllOk, int32_t& AAllWarn, int32_t& AAllErr, int32_t& AAllNach, double& ANachAp, double& ANachPenja,
            QString& AResStr) -> int32_t {
            AAllWork = AAllOk = AAllWarn = AAllErr = AAllNach = 0;
            ANachAp = ANachPenja = 0;
            AResStr.clear();
            TUPlatOperRec rec;
            rec.Reestr = AReestr;
            rec.Type = 140 + ARegim;
            rec.Prim = AWithKBKManual == QLatin1String("Y") ? QStringLiteral("В разрезе аналитического уровня") + kCRLF + APrim
                                                            : APrim;
            rec.Dat = ARDat;
            rec.SpUNPState_ID = ASpUNPState_ID;
            rec.Arenda_ID = AForArendaID;
            rec.Subj_ID = AForSubjID;
            TRunValues v {{"Reestr", Variant(AReestr)}, {"Regim", Variant(ARegim)}, {"ForSubjID", Variant(AForSubjID)},
                {"ForArendaID", Variant(AForArendaID)}, {"RDat", DateValue(ARDat)}, {"WithKBKManual", Variant(AWithKBKManual)},
                {"SpUNPState_ID", Variant(ASpUNPState_ID)}};
            APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoNachSaldo"), rec, v);
            AAllWork = Int(v, "AllWork");
            AAllOk = Int(v, "AllOK");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AAllNach = Int(v, "AllNach");
            ANachAp = Sum(v, "NachAP");
            ANachPenja = Sum(v, "NachPenja");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("UAutoPlatDog",
        [](TDM& dm, int32_t AReestr, int32_t AWithOKATO, int32_t AWithPropMode, int32_t AForPlatOperID, int32_t AForppJournalID,
            int32_t AForSubjID, int32_t AForArDogID, const QString& APrim, int32_t& APlatOper_ID, int32_t& AAllWork,
            int32_t& AAllPlat, double& AAllSum, int32_t& AAllWarn, int32_t& AAllErr, QString& AResStr) -> int32_t {
            AAllPlat = AAllWarn = AAllErr = 0;
            AAllSum = 0;
            AResStr.clear();
            const TPlatDogResult r = RunUAutoPlatDog(dm, AReestr, AWithOKATO, AWithPropMode, AForPlatOperID, AForppJournalID,
                AForSubjID, AForArDogID, APrim, AAllWork, &AResStr);
            APlatOper_ID = r.PlatOper_ID;
            AAllWork = r.AllWork;
            AAllPlat = r.AllPlat;
            AAllSum = MoneyToWire(r.AllSum);
            AAllWarn = r.AllWarn;
            AAllErr = r.AllErr;
            AResStr = r.ResStr;
            return 0;
        });
    d.Bind("UAutoReturnPlat",
        [](TDM& dm, int32_t AReestr, int32_t AForPlatOperID, int32_t AForppJournalID, int32_t AForSubjID, int32_t AForArendaID,
            const QString& APrim, int32_t& APlatOper_ID, int32_t& AAllWork, double& AAllSum, int32_t& AAllWarn, int32_t& AAllErr,
            QString& AResStr) -> int32_t {
            AAllWork = AAllWarn = AAllErr = 0;
            AAllSum = 0;
            AResStr.clear();
            TUPlatOperRec rec;
            rec.Reestr = AReestr;
            rec.Type = 160;
            rec.Prim = APrim;
            if (AForPlatOperID != 0)
                rec.Prim = WithPrim(
                    QStringLiteral("Возврат  ПП, импортированных в ходе автоматической операции № %1 (в журнале операций)")
                        .arg(AForPlatOperID),
                    APrim);
            if (AForppJournalID != 0)
                rec.Prim = WithPrim(QStringLiteral("Возврат ПП с кодом %1").arg(AForppJournalID), APrim);
            rec.Subj_ID = AForSubjID;
            rec.FileName = FileNameOf(dm, AForPlatOperID);
            rec.SpUNPState_ID = 2;
            rec.DatNow = true;
            TRunValues v {{"Reestr", Variant(AReestr)}, {"ForPlatOperID", Variant(AForPlatOperID)},
                {"ForppJournalID", Variant(AForppJournalID)}, {"ForSubjID", Variant(AForSubjID)},
                {"ForArendaID", Variant(AForArendaID)}};
            try {
                APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoReturnPlat"), rec, v);
            } catch (const std::exception& e) {
                AResStr = Text(v, "ResStr") + kCRLF + QString::fromUtf8(e.what());
                throw;
            }
            AAllWork = Int(v, "AllWork");
            AAllSum = Sum(v, "AllSum");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("UAutoCalcAP",
        [](TDM& dm, int32_t AUNPReestr, int32_t AFormula_ID, int32_t AArendaID, int32_t ASubjID, TDateTime ADat,
            TDateTime ABegDat, TDateTime AEndDat, const QString& APrim, int32_t& APlatOper_ID, int32_t& AAllDogovors,
            int32_t& AAllOk, int32_t& AAllWarn, int32_t& AAllErr, int32_t& AAllDogovorsSum, double& AAllSum, double& AAllLgotSum,
            QString& AResStr) -> int32_t {
            AAllDogovors = AAllOk = AAllWarn = AAllErr = AAllDogovorsSum = 0;
            AAllSum = AAllLgotSum = 0;
            AResStr.clear();
            QString note
                = QStringLiteral("Период действия: с %1 по %2").arg(DateText(DateValue(ABegDat)), DateText(DateValue(AEndDat)));
            if (AFormula_ID != 0) {
                const auto f = PaymentExec(dm, QStringLiteral("select Name from Formula where ID = :ID"),
                    {IntParam("ID", AFormula_ID)}, QStringLiteral("UAutoCalcAP"));
                note += kCRLF
                    + QStringLiteral("Формула %1 - %2").arg(AFormula_ID).arg(f->RowCount() ? TextOf(f->Value(0, 0)) : QString());
            }
            TUPlatOperRec rec;
            rec.Reestr = AUNPReestr;
            rec.Type = 170;
            rec.Prim = WithPrim(note, APrim);
            rec.Arenda_ID = AArendaID;
            rec.Subj_ID = ASubjID;
            rec.SpUNPState_ID = 2;
            rec.Dat = ADat;
            TRunValues v {{"Reestr", Variant(AUNPReestr)}, {"ForArDogID", Variant(AArendaID)}, {"ForArSubjID", Variant(ASubjID)},
                {"BegDat", DateValue(ABegDat)}, {"EndDat", DateValue(AEndDat)}, {"Dat", DateValue(ADat)},
                {"Formula_ID", Variant(AFormula_ID)}};
            APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoCalcAP"), rec, v);
            AAllDogovors = Int(v, "AllDogovors");
            AAllOk = Int(v, "AllOK");
            AAllWarn = Int(v, "AllWarn");
            AAllErr = Int(v, "AllErr");
            AAllDogovorsSum = RoundedInt(v, "AllDogovorsSum");
            AAllSum = Sum(v, "AllSum");
            AAllLgotSum = Sum(v, "AllLgotSum");
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("UAutoNachCP",
        [](TDM& dm, int32_t AReestr, int32_t AUNPThreme, int32_t AForArDog_ID, int32_t ASpUNPState_ID, int32_t ARealNach,
            const QString& APrim, int32_t& APlatOper_ID, QString& AResStr) -> int32_t {
            AResStr.clear();
            TUPlatOperRec rec;
            rec.Reestr = AReestr;
            rec.Type = 180;
            rec.Prim = APrim;
            rec.SpUNPThreme_ID = AUNPThreme;
            rec.Arenda_ID = AForArDog_ID;
            rec.SpUNPState_ID = ASpUNPState_ID;
            rec.DatNow = true;
            TRunValues v {{"Reestr", Variant(AReestr)}, {"SpUNPThreme_ID", Variant(AUNPThreme)},
                {"ForArDog_ID", Variant(AForArDog_ID)}, {"SpUNPState_ID", Variant(ASpUNPState_ID)},
                {"RealNach", Variant(ARealNach)}};
            APlatOper_ID = RunAutoOperation(dm, RunRowOf("UAutoNachCP"), rec, v);
            AResStr = Text(v, "ResStr");
            return 0;
        });
    d.Bind("OtkatPlat", OtkatPlat);
    d.Bind("GetPlatOperInfo",
        [](TDM& dm, int32_t AID, Variant& AUserName, Variant& AType, Variant& ADatOper, Variant& AFileName,
            Variant& APrim) -> int32_t { return GetPlatOperInfo(dm, AID, AUserName, AType, ADatOper, AFileName, APrim); });
}

} // namespace ormel::server

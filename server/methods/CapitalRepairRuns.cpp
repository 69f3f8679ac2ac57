// The journal rows of the capital-repair runs in krPlatOper, written from the members' arguments
// before their procedures run (the runs are rows of RoutineMembers.cpp).
#include "server/methods/PaymentRuns.h"
#include "server/services/PaymentCommon.h"

namespace ormel::server {

namespace {

// A return names itself a return: a note saying "distribution" would send the reader the wrong way.
QString PaymentDocNote(const QString& AWhat, int32_t AppID, const QString& APrim)
{
    if (AppID == 0)
        return APrim;
    const QString note = AWhat + QStringLiteral(" ПП с кодом %1").arg(AppID);
    return APrim.isEmpty() ? note : note + kCRLF + APrim;
}

int32_t WriteNach(TDM& ADM, TRoutineArgs& A)
{
    QString note = A.Text("Prim");
    if (A.Int("AutoFix") != 0)
        note += (note.isEmpty() ? QString() : kCRLF) + QStringLiteral("Режим автоматической фиксации изменений");
    return AddkrPlatOper(ADM, A.Int("krReestr"), 200 + A.Int("Regim"), A.Int("krSpSubj_ID"), A.Int("SpPeriod_ID"), A.Int("God"),
        A.Date("Dat"), note);
}

int32_t WriteNachPenja(TDM& ADM, TRoutineArgs& A)
{
    return AddkrPlatOper(ADM, A.Int("krReestr"), 220 + A.Int("Regim"), A.Int("krSpSubj_ID"), 0, 0, A.Date("Dat"), A.Text("Prim"));
}

int32_t WritePlatObj(TDM& ADM, TRoutineArgs& A)
{
    return AddkrPlatOper(ADM, A.Int("krReestr"), 210, A.Int("krSpSubj_ID"), 0, 0, TDateTime::Now(),
        PaymentDocNote(QStringLiteral("Распределение"), A.Int("ForppJournal_ID"), A.Text("Prim")));
}

int32_t WriteReturnPlat(TDM& ADM, TRoutineArgs& A)
{
    return AddkrPlatOper(ADM, A.Int("krReestr"), 160, A.Int("krSpSubj_ID"), 0, 0, TDateTime::Now(),
        PaymentDocNote(QStringLiteral("Возврат"), A.Int("ForppJournal_ID"), A.Text("Prim")));
}

// Taking objects in (90) or out (91) of the register, as DelMode says.
int32_t WriteIncObj(TDM& ADM, TRoutineArgs& A)
{
    return AddkrPlatOper(ADM, A.Int("krSpReestr_ID"), A.Int("DelMode") == 1 ? 91 : 90, A.Int("krSpSubj_ID"), 0, 0,
        TDateTime::Now(), A.Text("Prim"));
}

} // namespace

const TRunOperation kkrAutoNachRun {WriteNach, "krPlatOper_ID", "krPlatOper_ID", false};
const TRunOperation kkrAutoNachPenjaRun {WriteNachPenja, "krPlatOper_ID", "krPlatOper_ID", false};
const TRunOperation kkrAutoPlatObjRun {WritePlatObj, "NewPlatOperID", "krPlatOper_ID", false};
const TRunOperation kkrAutoReturnPlatRun {WriteReturnPlat, "NewPlatOperID", "PlatOperID", false};
const TRunOperation kkrAutoIncObjRun {WriteIncObj, "krPlatOper_ID", "krPlatOper_ID", false, "krAutoDelObj"};

} // namespace ormel::server

// Contract numbers: the numbers built from a category's template with their locks and freed ordinals,
// and the number of a contract's next agreement. The plain counters of the contract types are rows of
// RoutineMembers.cpp.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerStoredProc.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UserRights.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerWorkLog.h"

namespace ormel::server {

namespace {

using F = TFieldType;

// Sits in the unnamed namespace, so it does not clash at link time with a function of the same
// name in another source file.
QString MessageOf(const std::exception& E)
{
    const auto* o = dynamic_cast<const EOrmelError*>(&E);
    return o ? o->Message() : QString::fromLocal8Bit(E.what());
}

// The number is drawn for the session's own user: the holes, the lock and the user tags are theirs,
// whatever user the client names.
int32_t GetDogTypeCategoryNumber(TDM& ADM, int32_t ADog_ID, int32_t /*AUser_ID*/, QString& AResultNumber,
    int32_t& AResultSimpleNumber, int32_t& ASpDogTypeCategory_ID, int32_t& ASpDogTypeCategoryNC_ID, int32_t& AResultCode,
    QString& AErrorStr)
{
    try {
        TServerStoredProc sp(ADM, QStringLiteral("GetDogTypeCategoryNumber"));
        // The six results are declared in-out and start with the values the caller sent, so the
        // procedure sees those as well. The user id is taken from the session.
        sp.In(QStringLiteral("@Dog_ID"), F::ftInteger, ADog_ID)
            .In(QStringLiteral("@User_ID"), F::ftInteger, ADM.RequireSession().UserID)
            .InOut(QStringLiteral("@ResultNumber"), F::ftString, AResultNumber)
            .InOut(QStringLiteral("@ResultSimpleNumber"), F::ftInteger, AResultSimpleNumber)
            .InOut(QStringLiteral("@SpDogTypeCategory_ID"), F::ftInteger, ASpDogTypeCategory_ID)
            .InOut(QStringLiteral("@SpDogTypeCategoryNC_ID"), F::ftInteger, ASpDogTypeCategoryNC_ID)
            .InOut(QStringLiteral("@ResultCode"), F::ftInteger, AResultCode)
            .InOut(QStringLiteral("@ErrorStr"), F::ftString, AErrorStr);
        sp.Execute();
        // Results are read after Execute has returned. If Execute throws, just AErrorStr changes
        // and the other arguments keep what the caller sent.
        ServerVarToStrNvl(sp.Value(QStringLiteral("@ResultNumber")), AResultNumber);
        AResultSimpleNumber = ServerVarToIntNvl(sp.Value(QStringLiteral("@ResultSimpleNumber")));
        ASpDogTypeCategory_ID = ServerVarToIntNvl(sp.Value(QStringLiteral("@SpDogTypeCategory_ID")));
        ASpDogTypeCategoryNC_ID = ServerVarToIntNvl(sp.Value(QStringLiteral("@SpDogTypeCategoryNC_ID")));
        AResultCode = ServerVarToIntNvl(sp.Value(QStringLiteral("@ResultCode")));
        ServerVarToStrNvl(sp.Value(QStringLiteral("@ErrorStr")), AErrorStr);
        // The code is the procedure's own verdict, given both as the result and in AResultCode.
        // After an exception the result is -1 and AResultCode is not updated from the procedure,
        // so a caller should go by the result.
        return AResultCode;
    } catch (const std::exception& e) {
        AErrorStr = MessageOf(e);
        return -1;
    }
}

// The signature has no place for an error text, so a failure is reported as -1 without its reason.
// 0 means that the procedure ran to its end.
int32_t RemoveDogTypeCategoryNumLock(TDM& ADM, int32_t ASpDogTypeCategoryNC_ID, int32_t ANumber, int32_t AWithDeleteHole)
{
    try {
        TServerStoredProc sp(ADM, QStringLiteral("RemoveDogTypeCategoryNumLock"));
        sp.In(QStringLiteral("@SpDogTypeCategoryNC_ID"), F::ftInteger, ASpDogTypeCategoryNC_ID)
            .In(QStringLiteral("@SimpleNumber"), F::ftInteger, ANumber)
            .In(QStringLiteral("@WithDeleteHole"), F::ftInteger, AWithDeleteHole);
        sp.Execute();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// A contract number goes back for reuse only from a user who may add or change contracts of a type
// numbered by that counter, as the contract card's save that freed it asks.
int32_t AddDogTypeCategoryNumHole(TDM& ADM, int32_t ASpDogTypeCategoryNC_ID, int32_t ASimpleNumber, QString& AErrStr)
{
    AErrStr.clear();
    try {
        const TQDMItem& session = ADM.RequireSession();
        // The right is asked for a user and a counter together, as the caller names no contract
        // here. The statement must come first: the insert below has no condition of its own.
        auto may = CreateServerTempQuery(ADM, ServerStatement("AddDogTypeCategoryNumHole_UserMayFree"));
        may->ParamByName(QStringLiteral("User")).SetAsInteger(session.UserID);
        may->ParamByName(QStringLiteral("NC")).SetAsInteger(ASpDogTypeCategoryNC_ID);
        may->Open();
        // Permission needs a row whose first column is 1. No row, or any other number, is a
        // refusal, so a counter the statement does not find is refused too.
        if (may->IsEmpty() || ServerVarToIntNvl(may->Fields()[0]->Value()) != 1) {
            // The refusal goes to the log with the counter and the user, while the client gets the
            // general text. It returns -1 and does not throw, in line with the other failures of
            // this member.
            ADM.Log(QStringLiteral("DB.AddDogTypeCategoryNumHole отклонено (нет прав на тип договора счетчика %1), пользователь "
                                   "\"%2\" (ID %3)")
                        .arg(QString::number(ASpDogTypeCategoryNC_ID), WorkLogText(session.UserName, 64),
                            QString::number(session.UserID)));
            AErrStr = NoRightsText();
            return -1;
        }
        // Records the freed ordinal under its counter, together with the session's user. It takes
        // the bare ordinal, the simple number, and not the full number built from the template.
        auto q = CreateServerTempQuery(ADM, ServerStatement("AddDogTypeCategoryNumHole_InsertDogTypeCategoryNumHole"));
        q->ParamByName(QStringLiteral("NC")).SetAsInteger(ASpDogTypeCategoryNC_ID);
        q->ParamByName(QStringLiteral("Num")).SetAsInteger(ASimpleNumber);
        q->ParamByName(QStringLiteral("User_ID")).SetAsInteger(ADM.RequireSession().UserID);
        q->ExecSQL();
        return 0;
    } catch (const std::exception& e) {
        AErrStr = MessageOf(e);
        return -1;
    }
}

// The statement works out the number and nothing is added here: a row holding 4 gives 4. Without a
// row the contract starts at 1. Errors are thrown to the caller.
int32_t GetNextDSNum(TDM& ADM, int32_t AArDogID)
{
    auto q = CreateServerTempQuery(ADM, ServerStatement("GetNextDSNum_AllArendaTableView"));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(AArDogID);
    q->Open();
    return q->IsEmpty() ? 1 : q->Fields()[0]->Value().AsInteger();
}

} // namespace

// The names must match those of the interface. The functions stay private to this source file, so
// this binding is the one way to reach them from outside.
void BindLeaseNumberMembers(rpc::TDispatcher& d)
{
    d.Bind("GetDogTypeCategoryNumber", GetDogTypeCategoryNumber);
    d.Bind("RemoveDogTypeCategoryNumLock", RemoveDogTypeCategoryNumLock);
    d.Bind("AddDogTypeCategoryNumHole", AddDogTypeCategoryNumHole);
    d.Bind("GetNextDSNum", GetNextDSNum);
}

} // namespace ormel::server

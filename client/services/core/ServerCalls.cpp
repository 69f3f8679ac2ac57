/*
 * Wraps the application server's methods in typed functions: each sends its arguments, turns the
 * Variant answer into a plain value and settles what a failure means to the caller. Three manners
 * of failing occur side by side: a neutral value such as 0 or an empty text, a message to the
 * user, or the exception passed on, so check which one applies before relying on a result. The
 * user-operation functions share one argument builder, and the log-in data is requested in a batch
 * with single requests as the fallback. The rights check at the end works through a shared dataset
 * that keeps its last answer.
 */
#include "client/services/core/ServerCalls.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"
#include "shared/FileUtils.h"

#include <optional>
#include <vector>

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

// Gives 0 for an empty dataset, a missing field, NULL and a value that can't be read as a number.
// The operation record built from it is therefore still written when the row lacks one of the
// fields.
int FieldIntOr0(db::TDataSet* ADataSet, const char* AName)
{
    try {
        if (IsDataSetEmpty(ADataSet))
            return 0;
        db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// 0 is the sign of failure, whether the call raised or the server itself answered 0, and both lead
// to the same message. With AWithErrMsg off the caller gets no other sign, so it must test for 0
// before using the key.
int32_t GetGenValue(const QString& ATableName, bool AWithErrMsg)
{
    int32_t r = 0;
    try {
        r = Server().Call(QStringLiteral("GetGenValue"), ATableName).AsInteger();
    } catch (const std::exception&) {
        r = 0;
    }
    if (r == 0 && AWithErrMsg)
        ShowError(QStringLiteral("Ошибка получения нового идентификатора!"));
    return r;
}

// Unlike GetGenValue, a failed call reaches the caller as an exception.
int32_t GetMaxID(const QString& ATableName)
{
    return Server().Call(QStringLiteral("GetMaxID"), ATableName).AsInteger();
}

namespace {

// WriteUserOper's arguments in declared order
VariantArray UserOperArgs(int AKey_ID, int AOper_ID, int ASpState_ID, int ADocs_ID, const QString& ATables, int ASpReports_ID,
    int AqlMain_ID, int AcfgSpMenu_ID)
{
    // The server takes these by position. Seven of the eight are integers, so two swapped ones
    // would compile and record a wrong operation.
    return {Variant(int32_t(AKey_ID)), Variant(int32_t(AOper_ID)), Variant(int32_t(ASpState_ID)), Variant(int32_t(ADocs_ID)),
        Variant(ATables), Variant(int32_t(ASpReports_ID)), Variant(int32_t(AqlMain_ID)), Variant(int32_t(AcfgSpMenu_ID))};
}

// The key and the state come from the dataset's current row, so the dataset must stand on the
// record concerned. The report and AqlMain_ID places are filled with 0.
VariantArray DataSetUserOperArgs(db::TDataSet* ADataSet, int ACfgSpMenuID, int AOper_ID, int ADocs_ID, const QString& ATables)
{
    return UserOperArgs(
        FieldIntOr0(ADataSet, "ID"), AOper_ID, FieldIntOr0(ADataSet, "SpState_ID"), ADocs_ID, ATables, 0, 0, ACfgSpMenuID);
}

bool WriteUserOperOf(VariantArray AArgs)
{
    return Server().Invoke(rpc::TRequestKind::Call, QStringLiteral("WriteUserOper"), AArgs).AsBoolean();
}

} // namespace

bool WriteUserOper(int AKey_ID, int AOper_ID, int ASpState_ID, int ADocs_ID, const QString& ATables, int ASpReports_ID,
    int AqlMain_ID, int AcfgSpMenu_ID)
{
    return WriteUserOperOf(
        UserOperArgs(AKey_ID, AOper_ID, ASpState_ID, ADocs_ID, ATables, ASpReports_ID, AqlMain_ID, AcfgSpMenu_ID));
}

bool WriteDataSetUserOper(db::TDataSet* ADataSet, int ACfgSpMenuID, int AOper_ID, int ADocs_ID, const QString& ATables)
{
    return WriteUserOperOf(DataSetUserOperArgs(ADataSet, ACfgSpMenuID, AOper_ID, ADocs_ID, ATables));
}

// Doesn't wait for the server when it can avoid it. If InvokeUnanswered returns false, the same
// arguments go out as an ordinary call that waits, so the record isn't lost. The caller learns
// nothing of the server's answer in either case.
void SendDataSetUserOper(db::TDataSet* ADataSet, int ACfgSpMenuID, int AOper_ID, int ADocs_ID, const QString& ATables)
{
    VariantArray args = DataSetUserOperArgs(ADataSet, ACfgSpMenuID, AOper_ID, ADocs_ID, ATables);
    // False has to mean that nothing was sent; otherwise the fallback would record the operation
    // twice.
    if (!Server().InvokeUnanswered(rpc::TRequestKind::Call, QStringLiteral("WriteUserOper"), args))
        WriteUserOperOf(std::move(args));
}

bool GetObjMunDat(int AObjID, TDateTime& AMunDat, bool AShowMsg, bool ALandLeaseKindEnabled)
{
    // Set first, so that a refusal or a failed call leaves the far date and not whatever the
    // caller had in the variable.
    AMunDat = TDateTime::EncodeDate(2079, 1, 1);
    if (!ALandLeaseKindEnabled) {
        ShowWarning(QStringLiteral("Операция не разрешена в соответствии с принятой технологией работы"));
        return false;
    }
    bool r = false;
    try {
        Variant err {QString()};
        const Variant d = Server().Call(QStringLiteral("GetMunDatForObj"), int32_t(AObjID), err);
        // The server can report a failure in its second argument while the call itself succeeds.
        // Raising it here sends both kinds of failure through the one catch below.
        if (!err.AsString().isEmpty())
            throw EOrmelError(err.AsString());
        if (!d.IsEmptyOrNull())
            AMunDat = d.AsDateTime();
        // Only a real date before 2079 counts. An answer of 10.03.2005 gives true; NULL leaves
        // 01.01.2079 in place and gives false; an empty date is copied to AMunDat but also gives
        // false. Callers should go by the result, not by the date.
        r = !d.IsEmptyOrNull() && !IsEmptyDate(AMunDat) && YearOfDate(AMunDat) < 2079;
    } catch (const std::exception& e) {
        if (AShowMsg)
            ShowError(QStringLiteral("Ошибка определения даты разграничения прав собственности на объект\r\r")
                + QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only when the call succeeded without a usable date, since a failure has already
    // returned above; the user thus sees one message, not two.
    if (!r && AShowMsg)
        ShowWarning(QStringLiteral("Право собственности на объект не разграничено \r\nили не определена дата разграничения права "
                                   "собственности.\r\nОперация не выполнена"));
    return r;
}

// A failed call gives 0 without a message, so the caller can't tell it from a 0 sent by the
// server.
int32_t GetNextDSNum(int AArDogID)
{
    try {
        return Server().Call(QStringLiteral("GetNextDSNum"), int32_t(AArDogID)).AsInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

double GetTekPartsS(int AArenda_ID)
{
    return Server().Call(QStringLiteral("GetTekPartsS"), int32_t(AArenda_ID)).AsFloat();
}

QString GetReestrLitera(int AReestr)
{
    try {
        return Server().Call(QStringLiteral("GetReestrLitera"), int32_t(AReestr)).AsString();
    } catch (const std::exception&) {
        return {};
    }
}

int32_t GetMainID(int AID)
{
    return Server().Call(QStringLiteral("GetMainID"), int32_t(AID)).AsInteger();
}

int GetDogParentID(int AArDogID, bool ALand)
{
    const Variant v
        = CallDBScalarFunction(QStringLiteral("GetDogParentID"), {Variant(int32_t(AArDogID)), Variant(int32_t(ALand ? 1 : 0))});
    // NULL from the database function is read as 0, meaning no parent; a failed call isn't caught
    // here.
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

bool CanUNPAr(int AUrFizID)
{
    Variant msg {QString()};
    // Only the answer 1 permits the change. For any other, the server's explanation, returned
    // through msg, is added to the warning.
    if (Server().Call(QStringLiteral("CanUNPAr"), int32_t(AUrFizID), msg).AsInteger() == 1)
        return true;
    ShowWarning(QStringLiteral("Для данного субъекта переход на подоговорную основу невозможен\r\n\r\n") + msg.AsString());
    return false;
}

bool IsSubjUNPAr(int AUrFizID)
{
    // The constant is a switch for the whole feature: anything but "Y" answers no without asking
    // the server about the subject.
    if (ReadConstValue(QStringLiteral("AllowIndUNPAr"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return false;
    // the server's answer is the subject's mark as a payer
    return Server().Call(QStringLiteral("UrFizUNPAr"), int32_t(AUrFizID)).AsInteger() != 0;
}

// The server answers 0 for none and 1 for some. Any other number, or a failed call, shows an error
// and returns true, so an unknown state is treated as having children.
bool ObjHasChild(int AID)
{
    const QString text = QStringLiteral("Ошибка определения наличия подобъектов для данного объекта/подобъекта учета!");
    try {
        const int32_t r = Server().Call(QStringLiteral("HasChild"), int32_t(AID)).AsInteger();
        if (r == 0)
            return false;
        if (r == 1)
            return true;
        ShowError(text);
    } catch (const std::exception& e) {
        ShowError(text + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
    return true;
}

void GetFileFromAppServer(const QString& AServerFileName, const QString& ALocalFileName)
{
    Variant content;
    // Here 0 means success, and the file's content comes back through the second argument. A
    // failed call passes on as its own exception, while a failed write below gets a text of its
    // own.
    if (Server().Call(QStringLiteral("GetFileFromAppServer"), AServerFileName, content).AsInteger() != 0)
        throw EOrmelError(QStringLiteral("Ошибка при получении файла с сервера приложения!"));
    try {
        VariantToFile(content, ALocalFileName);
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка при записи на диск полученного с сервера приложения файла!\r\n")
            + QString::fromUtf8(e.what()));
    }
}

// Both numbers are the caller's variables and stand for a held lock. With 7 and 15 and ARelease
// set, the server is asked to remove the lock and both become 0, so a second call stops at the
// first check. With ARelease off they stay as they are. The result is 0 on every path and says
// nothing about success.
int ReleaseDogTypeCategoryNumLock(int& ACategoryNumID, int& ANumber, bool ARelease, bool AWithDeleteHole)
{
    if (ACategoryNumID == 0 || ANumber == 0 || !ARelease)
        return 0;
    try {
        Server().Call(QStringLiteral("RemoveDogTypeCategoryNumLock"), int32_t(ACategoryNumID), int32_t(ANumber),
            int32_t(AWithDeleteHole ? 1 : 0));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка удаления блокировки номера!\r\n") + QString::fromUtf8(e.what()));
    }
    // Cleared after a failed removal too: the user has been told, and the call isn't repeated.
    ACategoryNumID = 0;
    ANumber = 0;
    return 0;
}

void ReadSessionUserInfo(TSessionUserInfo& AInfo)
{
    // asked together, so that the log-in waits for the server once for them all
    static const char* const kNames[] = {"UserRole", "UserName", "UserDolg", "UserFIO", "UserTel", "UserID", "UserGrandAdmin"};
    // The place in kNames is the key to everything below: get(5) is UserID because it stands
    // sixth. Add new names at the end or renumber the reads.
    std::vector<TCallAhead> calls;
    for (const char* name : kNames)
        calls.push_back({rpc::TRequestKind::PropertyGet, QString::fromLatin1(name), {}});
    // An unset optional means "not answered ahead", which differs from an answer that is an empty
    // Variant.
    std::vector<std::optional<Variant>> answers(calls.size());
    // The callback writes into a local vector by reference, so the answers must all be delivered
    // before CallsAhead returns.
    if (HasServices())
        CallsAhead(calls, [&](size_t AAt, const Variant& AValue) { answers[AAt] = AValue; });
    // one not answered ahead (it failed, or nothing goes ahead) is asked alone and fails as itself
    rpc::TAppServer& s = Server();
    auto get = [&](size_t AAt) { return answers[AAt] ? *answers[AAt] : s.Get(calls[AAt].Member); };
    // Set before the request, so that if reading the role raises, the record holds 100 and not a
    // role from an earlier user.
    AInfo.UserRole = 100;
    AInfo.UserRole = get(0).AsInteger();
    AInfo.UserName = get(1).AsString();
    AInfo.UserDolg = get(2).AsString();
    AInfo.UserFIO = get(3).AsString();
    AInfo.UserTel = get(4).AsString();
    AInfo.UserID = get(5).AsInteger();
    // The one value whose failure doesn't end the reading: without a usable answer the user is
    // simply not a grand administrator.
    AInfo.UserGrandAdmin = false;
    try {
        AInfo.UserGrandAdmin = get(6).AsInteger() != 0;
    } catch (const std::exception&) {
    }
}

QString GetCurrentUserName()
{
    return Server().Get(QStringLiteral("UserName")).AsString();
}

// The first known key wins: the main window's, then the one kept since log-in, then the server's.
// 0 means unknown in the first two, so the server is asked only when neither is there.
int GetCurrentUserID(int AMainWindowUserID)
{
    if (AMainWindowUserID != 0)
        return AMainWindowUserID;
    // the key is the client's own identity, kept from the log-in; rights stay the server's to check
    if (HasServices() && Services().UserID != 0)
        return Services().UserID;
    return Server().Get(QStringLiteral("UserID")).AsInteger();
}

int GetCurrentUserBaseID()
{
    return Server().Get(QStringLiteral("UserBaseID")).AsInteger();
}

bool SetServerGenerators(const QString& ATableName)
{
    Server().Call(QStringLiteral("SetGenerators"), ATableName);
    // True only says that the call didn't raise; there is no false result.
    return true;
}

// The server returns the error as text, and an empty text means success. A call that fails on the
// way still raises, so a caller needs to handle both.
bool ExecuteServerSQL(const QString& ASQL, QString& AErrorText)
{
    AErrorText = Server().Call(QStringLiteral("ExecuteSQLRaiseMethod"), ASQL).AsString();
    return AErrorText.isEmpty();
}

QString NormalizeKNum(const QString& AKNum)
{
    try {
        return Server().Call(QStringLiteral("GetNormalKNum"), AKNum).AsString();
    } catch (const std::exception&) {
        // On failure the number comes back as it was given, so a result equal to the input doesn't
        // prove that it was normalized.
        return AKNum;
    }
}

QString GetServerNameText()
{
    QString r = QStringLiteral("Сервер: неизвестно");
    try {
        r = Server().Call(QStringLiteral("GetServerName")).AsString();
    } catch (const std::exception&) {
    }
    return r;
}

} // namespace ormel::client::services

namespace ormel::client::services {

// The dataset is shared and keeps its last answer. Asking twice in a row for the same user, right,
// base and reference opens it once; changing just ARefID from 3 to 4 opens it again. Until then
// the answer stays as it was read, even if rights change on the server.
bool HasUserSpRight(int AUserID, int ARightID, int ABaseID, int ARefID)
{
    db::TClientDataSet& ds = Services().DataSets().ClientDataSet(QStringLiteral("rUserRightsFromGroupCDS"));
    const std::pair<const char*, int> values[]
        = {{"User_ID", AUserID}, {"SpBase_ID", ABaseID}, {"AdmSpUserRight_ID", ARightID}, {"Sp_ID", ARefID}};
    bool same = ds.Active();
    for (const auto& [name, v] : values) {
        const db::TParam* p = ds.Params().FindParam(QString::fromLatin1(name));
        // A parameter that is missing or holds another value makes the kept answer unusable, and
        // one difference is enough.
        same = same && p && p->Value() == Variant(int32_t(v));
    }
    if (!same) {
        ds.SetIndexName(QString());
        // Closed before the parameters change, so that the Open below runs the query with the new
        // values.
        ds.Close();
        for (const auto& [name, v] : values)
            ds.Params().ParamByName(QString::fromLatin1(name)).SetAsInteger(v);
        ds.Open();
    }
    return !ds.IsEmpty();
}

} // namespace ormel::client::services

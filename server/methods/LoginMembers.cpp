/*
 * Checks names and passwords, ties a connection to the user who logged in, and binds the session's
 * user members to the dispatcher. Shared state sits in the TQDMItem that RequireSession returns:
 * Login needs its user id to be in place after a successful check, and the later members work from
 * that id or name. Password checks go through Throttled, which delays or refuses guesses by peer
 * address. On success Login closes the connection, opens it again under a name carrying the user
 * id, and only then marks the module as logged in. Results are 0 for success and non-zero for
 * refusal, with the reason in AErrStr, while some conditions raise instead.
 */
#include "server/methods/LoginMembers.h"

#include "core/OrmelError.h"
#include "rpc/RpcError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/DMComponents.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UpdateInfo.h"
#include "server/services/UserLogin.h"
#include "server/services/UserRights.h"
#include "server/utils/PasswordHash.h"
#include "server/utils/ServerCommonUtils.h"

#include <thread>

namespace ormel::server {

using rpc::TMemberKind;

namespace {

// Built anew inside each check, so it takes the connection as it stands at that moment; the object
// is a temporary that ends with the call made on it.
TUserLogin LoginOf(TDM& ADM, TQDMItem& ASession)
{
    return TUserLogin(ADM.OrmelDB().SqlConnection(), ASession, ADM.Settings().Passwords.Iterations);
}

// Who the user is and what the user may is the server's to say: a client does not write it.
[[noreturn]] void RefuseWrite(const char* AProperty)
{
    throw EOrmelError(
        QStringLiteral("Свойство %1 устанавливается сервером при входе пользователя и не может быть изменено клиентом")
            .arg(QLatin1String(AProperty)));
}

// A guess of a password waits its address's turn first; a failed one makes the address's next turns
// later. Raises when the address has to wait too long.
template <typename Check> int32_t Throttled(TDM& ADM, Check ACheck)
{
    // Without a throttle the check still runs, with no waiting and no counting of failures.
    TLoginThrottle* throttle = ADM.LoginThrottle();
    if (throttle) {
        // The sign of the wait decides: negative refuses before the password is looked at, zero
        // goes straight on, and positive holds this thread for that long.
        const auto wait = throttle->Turn(ADM.PeerAddress());
        if (wait.count() < 0)
            throw rpc::ERpcError(rpc::TRpcErrorKind::Budget, LoginThrottledText());
        if (wait.count() > 0)
            std::this_thread::sleep_for(wait);
    }
    // Every non-zero result counts as a failure, so Login's -2 delays the address just as 1 does.
    const int32_t result = ACheck();
    if (result != 0 && throttle)
        throttle->Failed(ADM.PeerAddress());
    return result;
}

} // namespace

int32_t Login(TDM& ADM, const QString& AUserName, const QString& AUserPassword, const QString& ALocalIP,
    const QString& ADomainName, const QString& ALocalComputerName, const QString& ALocalUserName, const QString& APrim,
    const QString& AOther_INFO, QString& AErrStr)
{
    TQDMItem& session = ADM.RequireSession();
    // The password check below runs on this connection, so it is initialised first.
    ADM.InternalInitConnection(true);
    const TWorkstation workstation {ALocalIP, ADomainName, ALocalComputerName, ALocalUserName};
    const int32_t result = Throttled(
        ADM, [&] { return LoginOf(ADM, session).Login(AUserName, AUserPassword, workstation, APrim, AOther_INFO, AErrStr); });
    // A refusal leaves here before the connection is renamed or SetLoggedIn is called; the reason
    // is whatever the check put in AErrStr.
    if (result != 0)
        return result;
    // The database sees which workstation and user each connection serves.
    ADM.OrmelDB().Close();
    // Computer PC7 and user 15 give "PC7_UserID=15". The name has to be set between the close
    // above and the initialisation below, because a connection opened earlier would not carry it.
    session.HostName = ALocalComputerName + QStringLiteral("_UserID=") + QString::number(session.UserID);
    ADM.InternalInitConnection(true);
    ADM.FinalPreparingConnection();
    // Comes last, so a failure raised while reopening or preparing the connection does not leave
    // the module marked as logged in.
    ADM.SetLoggedIn(session.UserID);
    // the report catalogue lists what the logged-in user may see
    if (shared::TOrmelQuery* reports = ADM.Components().FindQuery(QStringLiteral("SpReportsQry")))
        if (db::TParam* user = reports->Params().FindParam(QStringLiteral("User_ID"))) {
            // the value only: the parameter keeps the type its text declares, which clients are told
            const TFieldType declared = user->DataType();
            user->SetValue(Variant(session.UserID));
            user->SetDataType(declared);
        }
    // A missing SpReportsQry or User_ID parameter is passed over, and the log-in still succeeds.
    return 0;
}

int32_t ConfirmUserAuthorization(TDM& ADM, const QString& AUserName, const QString& APassword, const QString& APrim,
    const QString& AOther_INFO, QString& AErrStr)
{
    TQDMItem& session = ADM.RequireSession();
    // The workstation comes from the session, not from the call as in Login.
    const TWorkstation workstation {session.LocalIP, session.DomainName, session.LocalComputerName, session.LocalUserName};
    TFoundUser user;
    const int32_t result = Throttled(ADM, [&] {
        return LoginOf(ADM, session).CheckUserLogin(AUserName, APassword, true, AErrStr, user, AOther_INFO, APrim, workstation);
    });
    // A correct password is not enough: if the session belongs to user 15 and the name given
    // resolves to user 20, the answer is 1. The comparison stands outside Throttled, so this
    // mismatch is not counted as a failed guess.
    if (result == 0 && user.UserID != session.UserID) {
        AErrStr = QStringLiteral("Код авторизованного пользователя на сервере приложения не совпадает с кодом указанного "
                                 "пользователя");
        return 1;
    }
    return result;
}

// Passes the check's result on unchanged; unlike ConfirmUserAuthorization it compares no user ids.
int32_t CheckUserPassword(TDM& ADM, const QString& AUserName, const QString& APassword, QString& AErrStr)
{
    TQDMItem& session = ADM.RequireSession();
    return Throttled(ADM, [&] { return LoginOf(ADM, session).CheckUserPassword(AUserName, APassword, AErrStr); });
}

int32_t ChangeOwnPassword(TDM& ADM, const QString& ACurrentPassword, const QString& ANewPassword, QString& AErrStr)
{
    TQDMItem& session = ADM.RequireSession();
    // A session with no positive user id raises, so AErrStr stays untouched in this case.
    if (session.UserID <= 0)
        throw EOrmelError(NoRightsText());
    // Tested before the current password, so an empty new one uses up no throttled turn.
    if (ANewPassword.isEmpty()) {
        AErrStr = QStringLiteral("Новый пароль не указан");
        return 1;
    }
    // Receives the check's own message, which is dropped: the caller gets one fixed text for any
    // failure.
    QString check;
    // The name comes from the session, so the caller can only prove the password of the account
    // about to be changed.
    if (Throttled(ADM, [&] { return LoginOf(ADM, session).CheckUserPassword(session.UserName, ACurrentPassword, check); }) != 0) {
        AErrStr = QStringLiteral("Текущий пароль указан неверно!");
        return 1;
    }
    // The single ID parameter fills both places, which records the user as the one who changed the
    // row. The digest uses the same iteration setting that LoginOf passes on, and the time is the
    // database's.
    ADM.OrmelDB().SqlConnection().Execute(
        QStringLiteral(
            "update AdmUsers set Password = :Password, ChangeUser_ID = :ID, ChangeDat = localtimestamp where ID = :ID"),
        {{QStringLiteral("Password"), Variant(MakePasswordHash(ANewPassword, ADM.Settings().Passwords.Iterations)),
             TFieldType::ftString},
            {QStringLiteral("ID"), Variant(session.UserID), TFieldType::ftInteger}});
    return 0;
}

int32_t KlientExit(TDM& ADM, QString& AErrStr)
{
    TQDMItem& session = ADM.RequireSession();
    // Zero means no protocol row is open, so the database is not asked.
    if (session.UserLog_ID == 0)
        return 0;
    QString message;
    const bool closed = SetUserLogOut(ADM.OrmelDB().SqlConnection(), session, true, message);
    // The message is added whether or not the row was closed, so text in AErrStr alone does not
    // mean failure.
    if (!message.isEmpty())
        AppendLine(AErrStr, message);
    return closed ? 0 : 1;
}

int32_t UserBaseID(TDM& ADM)
{
    TQDMItem& session = ADM.RequireSession();
    // Only a positive base counts as chosen; zero or less falls through to the account's base.
    if (session.UserBaseID > 0)
        return session.UserBaseID;
    sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
    const auto own = db.Execute(
        ServerStatement("UserBaseID_AdmUsers"), {{QStringLiteral("ID"), Variant(session.UserID), TFieldType::ftInteger}});
    // No account row gives 0, which leads on to the default below.
    const int32_t base = own->RowCount() ? ServerVarToIntNvl(own->Value(0, 0)) : 0;
    if (base > 0)
        return base;
    const auto def = db.Execute(ServerStatement("UserBaseID_GetDefBaseID"));
    // The result may be 0 when there is no default row. It is not stored in the session, so the
    // next call asks the database again.
    return def->RowCount() ? ServerVarToIntNvl(def->Value(0, 0)) : 0;
}

void BindLoginMembers(rpc::TDispatcher& d)
{
    d.Bind("Login", Login);
    d.Bind("ConfirmUserAuthorization", ConfirmUserAuthorization);
    d.Bind("CheckUserPassword", CheckUserPassword);
    d.Bind("ChangeOwnPassword", ChangeOwnPassword);
    d.Bind("KlientExit", KlientExit);

    d.Bind("UserID", TMemberKind::PropertyRead, [](TDM& dm) -> int32_t { return dm.RequireSession().UserID; });
    d.Bind("UserName", TMemberKind::PropertyRead, [](TDM& dm) -> QString { return dm.RequireSession().UserName; });
    // The write is bound even though it is refused, so the client gets an explanation naming the
    // property.
    d.Bind("UserName", TMemberKind::PropertyWrite, [](TDM&, const QString&) { RefuseWrite("UserName"); });
    d.Bind("UserRole", TMemberKind::PropertyRead, [](TDM& dm) -> int32_t { return dm.RequireSession().UserRole; });
    // Changes the session's copy only; nothing is written to the database here. The other plain
    // property writes below work the same way.
    d.Bind("UserRole", TMemberKind::PropertyWrite, [](TDM& dm, int32_t v) { dm.RequireSession().UserRole = v; });
    d.Bind("UserTel", TMemberKind::PropertyRead, [](TDM& dm) -> QString { return dm.RequireSession().UserTel; });
    d.Bind("UserTel", TMemberKind::PropertyWrite, [](TDM& dm, const QString& v) { dm.RequireSession().UserTel = v; });
    d.Bind("UserFIO", TMemberKind::PropertyRead, [](TDM& dm) -> QString { return dm.RequireSession().UserFIO; });
    d.Bind("UserFIO", TMemberKind::PropertyWrite, [](TDM& dm, const QString& v) { dm.RequireSession().UserFIO = v; });
    d.Bind("UserDolg", TMemberKind::PropertyRead, [](TDM& dm) -> QString { return dm.RequireSession().UserDolg; });
    d.Bind("UserDolg", TMemberKind::PropertyWrite, [](TDM& dm, const QString& v) { dm.RequireSession().UserDolg = v; });
    d.Bind("UserBaseID", TMemberKind::PropertyRead, UserBaseID);
    // A positive value takes precedence in later reads through UserBaseID; writing 0 sends them
    // back to the account's base or the default.
    d.Bind("UserBaseID", TMemberKind::PropertyWrite, [](TDM& dm, int32_t v) { dm.RequireSession().UserBaseID = v; });
    d.Bind("UserGrandAdmin", TMemberKind::PropertyRead,
        [](TDM& dm) -> int32_t { return dm.RequireSession().UserGrandAdmin ? 1 : 0; });
    d.Bind("UserGrandAdmin", TMemberKind::PropertyWrite, [](TDM&, int32_t) { RefuseWrite("UserGrandAdmin"); });
    d.Bind("OldAdm", TMemberKind::PropertyRead, [](TDM& dm) -> int32_t { return dm.RequireSession().OldAdm; });
    d.Bind("OldAdm", TMemberKind::PropertyWrite, [](TDM& dm, int32_t v) { dm.RequireSession().OldAdm = v; });

    // The session's user, never a user the client names, is the one asked about.
    d.Bind("AdmUserCanMain",
        [](TDM& dm, int32_t base, int32_t reestr, int32_t mainOper, int32_t state, int32_t oper, const QString& table,
            const QString& spTable, int32_t spID) -> int32_t {
            // TRightQuery is filled by position and its first five values are all int32_t, so
            // swapping two of them would still compile.
            return AdmUserCanMain(dm.OrmelDB().SqlConnection(), dm.RequireSession().UserID,
                TRightQuery {base, reestr, mainOper, state, oper, table, spTable, spID});
        });
    d.Bind("ISRightFromUserGroup", [](TDM& dm, int32_t user, int32_t right, int32_t base, int32_t spID) -> int32_t {
        // the question is the session's user's
        return ISRightFromUserGroup(dm.OrmelDB().SqlConnection(),
            dm.ActingUser(QStringLiteral("ISRightFromUserGroup"), Variant(user)).AsInteger(), right, base, spID);
    });
    d.Bind("WriteUserOper",
        [](TDM& dm, int32_t key, const Variant& oper, const Variant& state, const Variant& docs, const QString& tables,
            const Variant& reports, const Variant& qlMain, const Variant& menu) -> int32_t {
            // The session is handed over whole, since the call itself carries no user id.
            return WriteUserOper(
                dm.OrmelDB().SqlConnection(), dm.RequireSession(), key, oper, state, docs, tables, reports, qlMain, menu);
        });
}

} // namespace ormel::server

/*
 * Decides whether a user may enter, and records each decision in the connection protocol. An
 * attempt first takes a database lock on the account name, then the account's state and failed
 * attempts are checked, then the password, and last the protocol row is written, which the next
 * attempt counts. Login runs this path and copies the user found into the session;
 * CheckUserPassword runs it again for a session already open, without replacing its protocol row.
 * The session also selects the user table through OldAdm and carries the UserLog_ID that a log-out
 * closes.
 */
#include "server/services/UserLogin.h"

#include "server/utils/PasswordHash.h"
#include "server/utils/ServerCommonUtils.h"
#include "shared/CommonUnit.h"

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kNotFound = QStringLiteral("Пользователь с таким именем и паролем не найден");
const QString kProtocolError = QStringLiteral("Ошибка записи в протокол подключений пользователей");
// The advisory-lock class of the log-in attempts on one account.
constexpr int kAttemptLockClass = 20114;
const QString kMappedOnly = QStringLiteral("Пароль учетной записи хранится в прежнем виде, в котором русские буквы не "
                                           "различаются, и не может быть проверен. Обратитесь к администратору за новым паролем");

QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

// A missing column and a Null both read as an empty string, so a caller that must tell Null from
// empty has to test IsNull itself, as FindLegacyUser does.
QString TextOf(const sql::ISqlResult& R, int ARow, const char* AColumn)
{
    const int c = R.ColumnIndex(QLatin1String(AColumn));
    return c < 0 || R.IsNull(ARow, c) ? QString() : R.Value(ARow, c).AsString();
}

// A column the result does not have reads as 0, the same value CheckUserLogin takes for "no
// account".
int32_t IntOf(const sql::ISqlResult& R, int ARow, const char* AColumn)
{
    const int c = R.ColumnIndex(QLatin1String(AColumn));
    return c < 0 ? 0 : ServerVarToIntNvl(R.Value(ARow, c));
}

// The live accounts of a name, as the log-in looks them up.
const QString kLiveAccount = QStringLiteral("Name = :Name and coalesce(IsUser, 'N') = 'Y' and coalesce(IsActive, 'N') = 'Y' "
                                            "and coalesce(IsDel, 'N') <> 'Y'");

} // namespace

void AppendLine(QString& AText, const QString& ALine, const QString& ASeparator)
{
    if (!AText.isEmpty())
        AText += ASeparator;
    AText += ALine;
}

TUserLogin::TUserLogin(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t APasswordIterations)
    : FDB(ADB)
    , FSession(ASession)
    , FIterations(APasswordIterations)
{
}

std::unique_ptr<sql::ISqlResult> TUserLogin::Run(const QString& ASQL, const sql::TSqlParams& AParams)
{
    sql::TSqlExecOptions options;
    options.Caller = QStringLiteral("TDM.Login");
    return FDB.Execute(ASQL, AParams, options);
}

TUserLogin::TAttemptSettings TUserLogin::AttemptSettings()
{
    const auto settings = Run(QStringLiteral("select LimitUserAttemptConnection, PeriodUserAttemptConnection, "
                                             "LockedUserAfterLimitAttemptCon from cfg.Settings limit 1"));
    // With no settings row the defaults stand: a limit of 0, which means attempts are not counted
    // at all.
    TAttemptSettings a;
    if (settings->RowCount() == 0)
        return a;
    a.Limit = IntOf(*settings, 0, "LimitUserAttemptConnection");
    a.Period = IntOf(*settings, 0, "PeriodUserAttemptConnection");
    // The window start is rounded up in the second half of a minute, so a period of 0 could begin
    // in the future and count nothing; 10 minutes replace it.
    if (a.Period <= 0)
        a.Period = 10;
    a.LockAfter = !settings->IsNull(0, 2) && settings->Value(0, 2).AsBoolean();
    return a;
}

// With a period of 10, a call at 12:00:20 counts rows from 11:50, and one at 12:00:40 counts them
// from 11:51, since adding 30 seconds carries it into the next minute before the cut.
int32_t TUserLogin::FailedAttempts(const QString& AUserName, int32_t APeriod)
{
    // Failed attempts within the period, counted in whole minutes from the current minute (rounded).
    const auto count = Run(QStringLiteral("select count(*) from AdmUserLogs where UserName = :Name "
                                          "and coalesce(LogInOK, 'N') <> 'Y' "
                                          "and LogIn >= date_trunc('minute', localtimestamp + interval '30 seconds') "
                                          "- make_interval(mins => :Period)"),
        {{QStringLiteral("Name"), Variant(AUserName), TFieldType::ftString},
            {QStringLiteral("Period"), Variant(APeriod), TFieldType::ftInteger}});
    return ServerVarToIntNvl(count->Value(0, 0));
}

// Uses the same settings and the same count as an ordinary account, but locks nothing and gives no
// message: a False here just leaves the first refusal standing. With no limit set, being unlocked
// is enough.
bool TUserLogin::AdministratorMayVouch()
{
    const auto admin = Run(QStringLiteral("select Name, coalesce(IsLocked, false) from AdmUsers where ID = 1"));
    if (admin->RowCount() == 0 || admin->Value(0, 1).AsBoolean())
        return false;
    const TAttemptSettings settings = AttemptSettings();
    return settings.Limit <= 0 || FailedAttempts(TextOf(*admin, 0, "Name"), settings.Period) < settings.Limit;
}

TUserLogin::TAccountAttempt::TAccountAttempt(TUserLogin& ALogin, const QString& AUserName)
    : FLogin(ALogin)
    , FName(AUserName)
{
    // The count and the protocol row it is compared with must be visible to every other
    // connection at once: whatever the session left open ends first.
    sql::ISqlConnection& db = FLogin.FDB;
    if (db.InTransaction()) {
        try {
            // A commit that fails is rolled back and the attempt goes on, so work the session left
            // open is either stored or dropped before the lock is asked for.
            db.Commit();
        } catch (...) {
            db.Rollback();
        }
    }
    // Attempts on one account, from any connection of any server on the database, take turns: each
    // sees the rows of those before it.
    FLogin.Run(QStringLiteral("select pg_advisory_lock(%1, hashtext(lower(:Name)))").arg(kAttemptLockClass),
        {{QStringLiteral("Name"), Variant(FName), TFieldType::ftString}});
}

// The lock belongs to the database session, not to a transaction, so no commit or rollback frees
// it and it must be released here with the very key it was taken with. The key uses the lower-case
// name: "Ivan" and "IVAN" wait for each other. Nothing may escape, because an exception leaving a
// destructor ends the program.
TUserLogin::TAccountAttempt::~TAccountAttempt()
{
    try {
        FLogin.Run(QStringLiteral("select pg_advisory_unlock(%1, hashtext(lower(:Name)))").arg(kAttemptLockClass),
            {{QStringLiteral("Name"), Variant(FName), TFieldType::ftString}});
    } catch (...) {
        // a connection gone has let its lock go with it
    }
}

// Looks at the account and its counter, not at the password. Its one write to the database is the
// lock set when the limit has been reached; counting itself relies on the protocol rows that
// WriteUserLogIn adds later.
int32_t TUserLogin::CheckUserCanLogin(const QString& AUserName, QString& AErrStr, QString& AAttemptInfo)
{
    QString message;
    AAttemptInfo.clear();
    int32_t result = 0;
    // The checks run in a lambda so that each early return still reaches the common end, where the
    // message is appended to AErrStr.
    [&] {
        const auto users = Run(QStringLiteral("select ID, IsLocked from AdmUsers where ") + kLiveAccount,
            {{QStringLiteral("Name"), Variant(AUserName), TFieldType::ftString}});
        if (users->RowCount() == 0) {
            message = QStringLiteral("Учетная запись с именем пользователя %1 не найдена!").arg(Quoted(AUserName));
            return;
        }
        // Nothing here makes names unique, so two live accounts of one name are refused instead of
        // one being picked.
        if (users->RowCount() > 1) {
            message = QStringLiteral("Найдено более одной учетной записи с именем пользователя %1!").arg(Quoted(AUserName));
            return;
        }
        const int32_t id = IntOf(*users, 0, "ID");
        if (!users->IsNull(0, 1) && users->Value(0, 1).AsBoolean()) {
            message = QStringLiteral("Учетная запись пользователя %1 заблокирована!").arg(Quoted(AUserName));
            return;
        }
        const TAttemptSettings settings = AttemptSettings();
        const int32_t limit = settings.Limit;
        if (limit <= 0) {
            result = 1;
            return;
        }
        const int32_t period = settings.Period;
        const bool lockAfter = settings.LockAfter;
        const int32_t failed = FailedAttempts(AUserName, period);
        // The text is worded as if the present attempt had already failed, and CheckUserLogin
        // shows it only when it has. With a limit of 5 and 2 earlier failures it reports 2
        // attempts left (5 - 2 - 1) and 3 made (2 + 1).
        if (failed < limit) {
            result = 1;
            AAttemptInfo = QStringLiteral("Осталось неудачных попыток: %1").arg(limit - failed - 1) + kCRLF
                + QStringLiteral("Выполнено неудачных попыток: %1 (сброс счетчика через %2 мин.)").arg(failed + 1).arg(period);
            return;
        }
        message = QStringLiteral("Превышено максимальное количество неуспешных попыток аутентификации (ввода неправильного "
                                 "пароля)!");
        if (lockAfter) {
            // LockedReason gets the message as it stands at this point; the notice that the
            // account is now locked is added afterwards, for the client alone. The next attempt
            // stops at the IsLocked test above and does not get as far as counting.
            Run(QStringLiteral("update AdmUsers set IsLocked = true, LockedDat = localtimestamp, LockedReason = :Reason "
                               "where ID = :ID"),
                {{QStringLiteral("Reason"), Variant(message), TFieldType::ftString},
                    {QStringLiteral("ID"), Variant(id), TFieldType::ftInteger}});
            message += kCRLF + kCRLF + QStringLiteral("Учетная запись пользователя %1 заблокирована.").arg(Quoted(AUserName));
        } else {
            // the first letter is the Latin C, as users have always read it
            message += kCRLF + kCRLF + QStringLiteral("Cброс счетчика через %1 мин.").arg(period);
        }
    }();
    if (!message.isEmpty())
        AppendLine(AErrStr, message);
    return result;
}

// Compares the password with every live account of the name and fills AUser from the best match.
// Exceptions do not leave it: a database error becomes a message and a refusal like any other.
int32_t TUserLogin::FindUserByPassword(const QString& AUserName, const QString& APassword, TFoundUser& AUser, QString& AErrStr)
{
    AUser = TFoundUser();
    AUser.FIO = AUserName;
    auto fail = [&](const QString& AMessage) {
        // CheckUserLogin may call this twice with one AErrStr, for the account and then for the
        // first account; the same reason is not listed a second time.
        if (!AErrStr.contains(AMessage))
            AppendLine(AErrStr, AMessage);
        return 1;
    };
    const bool legacy = FSession.OldAdm == 1;
    try {
        QString name = AUserName;
        if (name.isEmpty()) {
            // Name and password both empty are refused without a message and without a query.
            if (APassword.isEmpty())
                return 1;
            const auto first = Run(legacy ? QStringLiteral("select Name from Users where ID = 1")
                                          : QStringLiteral("select Name from AdmUsers where ID = 1"));
            if (first->RowCount() == 0)
                return fail(kNotFound);
            name = TextOf(*first, 0, "Name");
        }
        if (legacy)
            return FindLegacyUser(name, APassword, AUser) ? 0 : fail(kNotFound);
        // The stored value is compared here, not in the statement: the salted form can only be
        // checked by hashing the password again with the salt it holds.
        const auto rows = Run(QStringLiteral("select ID, Name, Tel, Dolg, FullName, SpBase_ID, Password from AdmUsers "
                                             "where Name = :Name and coalesce(IsUser, 'N') = 'Y' "
                                             "and coalesce(IsActive, 'N') = 'Y' and coalesce(IsDel, 'N') = 'N' order by ID"),
            {{QStringLiteral("Name"), Variant(name), TFieldType::ftString}});
        int found = -1;
        TPasswordForm best = TPasswordForm::pfNone;
        for (int row = 0; row < rows->RowCount(); ++row) {
            const TPasswordForm form = MatchStoredPassword(TextOf(*rows, row, "Password"), APassword);
            // The form that comes first in the enumeration wins. The comparison is strict and the
            // rows come by ID, so between equal forms the account with the lowest ID is kept.
            if (form != TPasswordForm::pfNone && (found < 0 || form < best)) {
                found = row;
                best = form;
            }
        }
        if (found < 0)
            return fail(kNotFound);
        // Any password of that shape would have matched: neither taken nor written as the new form.
        if (best == TPasswordForm::pfMappedOnly)
            return fail(kMappedOnly);
        const int32_t id = IntOf(*rows, found, "ID");
        // A match is the one moment when the password itself is at hand, so any older form is
        // replaced by a salted hash now. A value already in that form is left alone, whatever
        // number of iterations it was made with.
        if (best != TPasswordForm::pfHash)
            Run(QStringLiteral("update AdmUsers set Password = :Password where ID = :ID"),
                {{QStringLiteral("Password"), Variant(MakePasswordHash(APassword, FIterations)), TFieldType::ftString},
                    {QStringLiteral("ID"), Variant(id), TFieldType::ftInteger}});
        AUser.UserID = id;
        AUser.BaseID = IntOf(*rows, found, "SpBase_ID");
        // The full name replaces the typed name that was set as FIO at the start; when nothing
        // matches, the typed name stays.
        AUser.FIO = TextOf(*rows, found, "FullName");
        AUser.Dolg = TextOf(*rows, found, "Dolg");
        AUser.Tel = TextOf(*rows, found, "Tel");
        return 0;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

// Takes the first row that matches, which is the lowest ID. The query reads neither a full name
// nor a base, so FIO stays as the caller set it and BaseID stays 0.
bool TUserLogin::FindLegacyUser(const QString& AName, const QString& APassword, TFoundUser& AUser)
{
    // The older table keeps the password as typed or in its safe-character form; both are compared
    // here, so that neither travels in the statement.
    const auto rows = Run(QStringLiteral("select ID, Name, SpUserRole_ID, Tel, Dolg, Password from Users "
                                         "where Name = :Name and coalesce(IsDel, 'N') <> 'Y' order by ID"),
        {{QStringLiteral("Name"), Variant(AName), TFieldType::ftString}});
    const QString safe = EncryptToSafeString(APassword);
    for (int row = 0; row < rows->RowCount(); ++row) {
        // TextOf would turn a Null into an empty string, and that would equal an empty password;
        // such rows are passed over before the comparison.
        if (rows->IsNull(row, 5))
            continue;
        const QString stored = TextOf(*rows, row, "Password");
        if (stored != APassword && stored != safe)
            continue;
        AUser.UserID = IntOf(*rows, row, "ID");
        AUser.Role = IntOf(*rows, row, "SpUserRole_ID");
        AUser.Dolg = TextOf(*rows, row, "Dolg");
        AUser.Tel = TextOf(*rows, row, "Tel");
        return true;
    }
    return false;
}

// Carries one attempt from the lock to the protocol row. A refused attempt is written as well,
// since FailedAttempts has nothing else to count. APrim is taken by value because the reasons for
// a refusal are added to it for the protocol.
int32_t TUserLogin::CheckUserLogin(const QString& AUserName, const QString& APassword, bool AKeepLogID, QString& AErrStr,
    TFoundUser& AUser, const QString& AOtherInfo, QString APrim, const TWorkstation& AWorkstation, bool AAllowOverride)
{
    // The variable lives until the function returns, after WriteUserLogIn has run. As an unnamed
    // temporary it would give up the lock on this very line, and parallel attempts could all read
    // the same count.
    const TAccountAttempt turn(*this, AUserName);
    QString protocolName = AUserName;
    QString attemptInfo;
    const int32_t check = CheckUserCanLogin(AUserName, AErrStr, attemptInfo);
    // Refusal is the starting value: when the account check fails, the password is not looked at
    // and the row is still written as a failure.
    int32_t result = 1;
    AUser = TFoundUser();
    if (check == 1) {
        result = FindUserByPassword(AUserName, APassword, AUser, AErrStr);
        // The password of the first account opens every account, on that administrator's authority,
        // but not while that account is itself locked or at its limit of failed attempts.
        if (result != 0 && AAllowOverride && !AUserName.isEmpty() && AdministratorMayVouch()) {
            // The empty name makes the search use the account with ID 1. On success AUser
            // describes that account, so its IDs are replaced below by those of the account that
            // was asked for.
            result = FindUserByPassword(QString(), APassword, AUser, AErrStr);
            if (result == 0) {
                // The protocol shows how the entry was made, for example "ivanov(Админ)" for the
                // name "ivanov".
                protocolName = AUserName + QStringLiteral("(Админ)");
                if (FSession.OldAdm == 1) {
                    const auto named
                        = Run(QStringLiteral("select ID from Users where Name = :Name and coalesce(IsDel, 'N') <> 'Y'"),
                            {{QStringLiteral("Name"), Variant(AUserName), TFieldType::ftString}});
                    AUser.UserID = named->RowCount() ? IntOf(*named, 0, "ID") : 0;
                    AUser.BaseID = 1;
                } else {
                    const auto named = Run(QStringLiteral("select ID, SpBase_ID from AdmUsers where ") + kLiveAccount,
                        {{QStringLiteral("Name"), Variant(AUserName), TFieldType::ftString}});
                    AUser.UserID = named->RowCount() ? IntOf(*named, 0, "ID") : 0;
                    AUser.BaseID = named->RowCount() ? IntOf(*named, 0, "SpBase_ID") : 0;
                }
                // The password was right, but there is no account to enter; the row is then
                // written with LogInOK 'N' and user 0.
                if (AUser.UserID == 0)
                    result = -2;
            }
        }
    }
    // The order matters: APrim takes the reasons before the attempt counter joins AErrStr, so the
    // protocol gets the reasons alone while the client sees both, with a blank line between them.
    // On success the text is cleared, which also drops the first search's message when the
    // administrator's password was accepted afterwards.
    if (result != 0) {
        if (!AErrStr.isEmpty())
            AppendLine(APrim, AErrStr);
        if (!attemptInfo.isEmpty())
            AppendLine(AErrStr, attemptInfo, kCRLF + kCRLF);
    } else {
        AErrStr.clear();
    }
    const bool written
        = WriteUserLogIn(AUser.UserID, protocolName, AKeepLogID, AErrStr, AOtherInfo, APrim, AWorkstation, result == 0);
    // No entry without a protocol row: if it could not be written, even a correct password gives
    // 1, and AErrStr says why.
    return written ? result : 1;
}

bool TUserLogin::WriteUserLogIn(int32_t AUserID, const QString& AUserName, bool AKeepLogID, QString& AErrStr,
    const QString& AOtherInfo, const QString& APrim, const TWorkstation& AWorkstation, bool ALogInOK)
{
    QString message;
    try {
        // The flag is the one the session holds already; Login sets it for the new user only after
        // this row has been written.
        const QString otherInfo = FSession.UserGrandAdmin ? QStringLiteral("GA_") + AOtherInfo : AOtherInfo;
        // The results are read back by position, UserLog_ID at index 10 and ErrMsg at 11, so a
        // parameter added before them shifts both. APrim is cut to its first 8000 characters.
        sql::TSqlProcParams params {
            {QStringLiteral("@User_ID"), Variant(AUserID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
            {QStringLiteral("@UserName"), Variant(AUserName), sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@LogInOK"), Variant(ALogInOK ? QStringLiteral("Y") : QStringLiteral("N")),
                sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@LocalIP"), Variant(AWorkstation.LocalIP), sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@DomainName"), Variant(AWorkstation.DomainName), sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@LocalComputerName"), Variant(AWorkstation.LocalComputerName), sql::TSqlParamType::ptInput,
                TFieldType::ftString},
            {QStringLiteral("@LocalUserName"), Variant(AWorkstation.LocalUserName), sql::TSqlParamType::ptInput,
                TFieldType::ftString},
            {QStringLiteral("@RDM_ID"), Variant(FSession.RDM_ID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
            {QStringLiteral("@Prim"), Variant(APrim.left(8000)), sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@Other_Info"), Variant(otherInfo), sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@UserLog_ID"), Variant(FSession.UserLog_ID), sql::TSqlParamType::ptInputOutput,
                TFieldType::ftInteger},
            {QStringLiteral("@ErrMsg"), Variant(QString()), sql::TSqlParamType::ptInputOutput, TFieldType::ftString},
        };
        FDB.ExecProc(QStringLiteral("AdmSetUserLogIn"), params);
        message = params[11].Value.AsString();
        // With AKeepLogID the returned ID is dropped, so a later log-out still closes the row of
        // the original log-in. After an exception the session's ID is unchanged too.
        if (!AKeepLogID)
            FSession.UserLog_ID = ServerVarToIntNvl(params[10].Value);
    } catch (const std::exception& e) {
        message = kProtocolError + kCRLF + QString::fromUtf8(e.what());
    }
    // Any text from the procedure counts as failure here, unlike in SetUserLogOut, where only an
    // exception does.
    if (message.isEmpty())
        return true;
    AppendLine(AErrStr, message);
    return false;
}

bool SetUserLogOut(sql::ISqlConnection& ADB, TQDMItem& ASession, bool ALogOutOK, QString& AErrStr)
{
    // Without an open row there is nothing to close, which also makes a second call after a
    // successful one harmless.
    if (ASession.UserLog_ID == 0)
        return true;
    QString message;
    bool result = true;
    try {
        sql::TSqlProcParams params {
            {QStringLiteral("@UserLog_ID"), Variant(ASession.UserLog_ID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
            {QStringLiteral("@LogOutOk"), Variant(ALogOutOK ? QStringLiteral("Y") : QStringLiteral("N")),
                sql::TSqlParamType::ptInput, TFieldType::ftString},
            {QStringLiteral("@ErrMsg"), Variant(QString()), sql::TSqlParamType::ptInputOutput, TFieldType::ftString},
        };
        ADB.ExecProc(QStringLiteral("AdmSetUserLogOut"), params);
        message = params[2].Value.AsString();
        // Reached only when the call did not raise; after an exception the ID stays, so closing
        // the row can be tried again.
        ASession.UserLog_ID = 0;
    } catch (const std::exception& e) {
        message = kProtocolError + kCRLF + QString::fromUtf8(e.what());
        result = false;
    }
    if (!message.isEmpty())
        AppendLine(AErrStr, message);
    return result;
}

// The qualifier is needed: inside the class the member's name hides the free function of the same
// name.
bool TUserLogin::SetUserLogOut(bool ALogOutOK, QString& AErrStr)
{
    return server::SetUserLogOut(FDB, FSession, ALogOutOK, AErrStr);
}

// The session's user fields change only after a full success, so a refused log-in leaves the
// previous user in place. UserLog_ID is the exception, as WriteUserLogIn may set it for a refused
// attempt too.
int32_t TUserLogin::Login(const QString& AUserName, const QString& APassword, const TWorkstation& AWorkstation,
    const QString& APrim, const QString& AOtherInfo, QString& AErrStr)
{
    TFoundUser user;
    const int32_t result = CheckUserLogin(AUserName, APassword, false, AErrStr, user, AOtherInfo, APrim, AWorkstation);
    if (result != 0)
        return result;
    // Asked before the first assignment, so that an error in this query cannot leave the session
    // with half of the new user's fields.
    const auto grand = Run(QStringLiteral("select 1 from AdmUsers where ID = :ID and coalesce(IsGrandAdmin, 'N') = 'Y'"),
        {{QStringLiteral("ID"), Variant(user.UserID), TFieldType::ftInteger}});
    // The name as typed, without the mark that the protocol adds when the administrator's password
    // was used.
    FSession.UserName = AUserName;
    FSession.UserID = user.UserID;
    FSession.UserBaseID = user.BaseID;
    FSession.UserRole = user.Role;
    FSession.UserFIO = user.FIO;
    FSession.UserDolg = user.Dolg;
    FSession.UserTel = user.Tel;
    FSession.UserGrandAdmin = grand->RowCount() > 0;
    FSession.LocalIP = AWorkstation.LocalIP;
    FSession.DomainName = AWorkstation.DomainName;
    FSession.LocalComputerName = AWorkstation.LocalComputerName;
    FSession.LocalUserName = AWorkstation.LocalUserName;
    return 0;
}

int32_t TUserLogin::CheckUserPassword(const QString& AUserName, const QString& APassword, QString& AErrStr)
{
    // This case returns before any lock or count and leaves neither a protocol row nor a change in
    // the session.
    if (AUserName.isEmpty() && APassword.isEmpty())
        return 1;
    // A password check is a guess like a log-in: counted against the account's limit and written to
    // the protocol, without the administrator's override and without touching the session's row.
    const TWorkstation workstation {FSession.LocalIP, FSession.DomainName, FSession.LocalComputerName, FSession.LocalUserName};
    // an empty name stands for the first account
    QString name = AUserName;
    // The name is resolved before the check because the lock, the failed attempts and the protocol
    // row all go by name; with an empty one the guess would not count against the first account.
    if (name.isEmpty()) {
        const auto first = Run(FSession.OldAdm == 1 ? QStringLiteral("select Name from Users where ID = 1")
                                                    : QStringLiteral("select Name from AdmUsers where ID = 1"));
        name = first->RowCount() ? TextOf(*first, 0, "Name") : QString();
    }
    TFoundUser user;
    const int32_t result = CheckUserLogin(
        name, APassword, true, AErrStr, user, QStringLiteral("CheckUserPassword"), QString(), workstation, false);
    // CheckUserLogin can refuse with the user already filled in, when the password matched but the
    // protocol row failed. Starting afresh keeps those details out of the session: post and phone
    // become empty and the full name becomes the name as typed.
    if (result != 0)
        user = TFoundUser {.FIO = AUserName};
    FSession.UserFIO = user.FIO;
    FSession.UserDolg = user.Dolg;
    FSession.UserTel = user.Tel;
    return result == 0 ? 0 : 1;
}

} // namespace ormel::server

// The log-in check against a test database: the account checks and the limit of failed attempts, the
// stored password forms and their rewrite, the administrator's override and the connection protocol.
#include "server/services/UserLogin.h"
#include "PgTestDatabase.h"
#include "ServerTestDb.h"
#include "server/utils/PasswordHash.h"
#include "shared/CommonUnit.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace ormel;
using namespace ormel::server;
using ormel::test::PgExec;
using ormel::test::PgValue;

namespace {

// Goes into each new hash as text: the rewrite test looks for "$1000$" in the stored form, so both
// must change together.
constexpr int32_t kIterations = 1000;
// The protocol test searches the log for the first part of this text. If the password changes,
// that search must change too, or it would pass without checking anything.
const QString kAdminPassword = QStringLiteral("Админ-пароль 1");
// Stands for a password that was compared and did not match. The parallel test relies on this to
// tell compared attempts from those refused at the limit.
const QString kNotFound = QStringLiteral("Пользователь с таким именем и паролем не найден");

// Login builds a new TUserLogin for each attempt, so whatever carries over from one attempt to the
// next lives in FSession or in the database. FConn is a separate connection that prepares accounts
// and reads results, and it keeps working after a test closes FDB.
class UserLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FConn = std::make_unique<test::PgConn>(FDb.Connect());
        SetStored(1, MakePasswordHash(kAdminPassword, kIterations));
        test::OpenServerDB(FDB, FDb);
        FSession.RDM_ID = 7;
        // With a limit of 0 wrong passwords are not counted down, and a refusal consists of its
        // reason alone. The tests that compare whole messages need this.
        Limit(0, 0, false); // the tests of the limit set their own
    }

    void SetStored(int AUserID, const QString& AStored)
    {
        // The text is placed inside an SQL literal, so a quote in a stored form has to be doubled
        // or the statement would end early.
        QString quoted = AStored;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        PgExec(FConn->get(),
            QStringLiteral("update AdmUsers set Password = '%1' where ID = %2").arg(quoted).arg(AUserID).toStdString());
    }
    std::string Stored(int AUserID) { return Value(QStringLiteral("select Password from AdmUsers where ID = %1").arg(AUserID)); }
    std::string Value(const QString& ASQL) { return PgValue(FConn->get(), ASQL.toStdString()); }
    // Matches the logged name exactly. A log-in by the administrator's override is logged under
    // the name with a suffix and is not counted here.
    int LogRows(const QString& AName)
    {
        return std::stoi(Value(QStringLiteral("select count(*) from AdmUserLogs where UserName = '%1'").arg(AName)));
    }
    // The update has no condition and so sets every row of the settings. A period of 0 does not
    // mean "no period": the limit test shows that it works as 10 minutes.
    void Limit(int ALimit, int APeriod, bool ALock)
    {
        PgExec(FConn->get(),
            QStringLiteral("update cfg.Settings set LimitUserAttemptConnection = %1, PeriodUserAttemptConnection = %2, "
                           "LockedUserAfterLimitAttemptCon = %3")
                .arg(ALimit)
                .arg(APeriod)
                .arg(ALock ? "true" : "false")
                .toStdString());
    }

    int32_t Login(const QString& AName, const QString& APassword, QString& AErrStr)
    {
        // Cleared first, so that the text a test examines belongs to this attempt and not to the
        // one before it.
        AErrStr.clear();
        TUserLogin login(FDB.SqlConnection(), FSession, kIterations);
        return login.Login(AName, APassword, FWorkstation, QStringLiteral("prim"), QStringLiteral("other"), AErrStr);
    }

    // Declared before the connections and therefore destroyed after them.
    test::PgTestDatabase FDb;
    std::unique_ptr<test::PgConn> FConn;
    shared::TOrmelConnection FDB;
    TQDMItem FSession {QStringLiteral("s1"), QByteArray("key")};
    // The address is longer than the protocol's column on purpose: its first 16 characters,
    // "fe80::1234:5678:", are what the row keeps.
    TWorkstation FWorkstation {QStringLiteral("fe80::1234:5678:9abc:def0%enp0s31f6"), QStringLiteral("DOMAIN"),
        QStringLiteral("pc-17"), QStringLiteral("clerk")};
};

} // namespace

TEST_F(UserLoginTest, TheAdministratorLogsInAndTheProtocolOpensAndCloses)
{
    QString err;
    ASSERT_EQ(Login(QStringLiteral("admin"), kAdminPassword, err), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(FSession.UserID, 1);
    EXPECT_EQ(FSession.UserName, QStringLiteral("admin"));
    EXPECT_EQ(FSession.UserFIO, QStringLiteral("Администратор системы"));
    EXPECT_EQ(FSession.UserDolg, QStringLiteral("Администратор"));
    EXPECT_EQ(FSession.UserBaseID, 1);
    EXPECT_TRUE(FSession.UserGrandAdmin);
    EXPECT_EQ(FSession.LocalComputerName, QStringLiteral("pc-17"));
    ASSERT_NE(FSession.UserLog_ID, 0);
    // The first arg() fills %1 and leaves %2, which later becomes the lowest marker, so
    // row.arg(...) puts in the columns to read. The row's ID is fixed here because the log-out
    // sets UserLog_ID to 0 while the row is still to be read.
    const QString row = QStringLiteral("select %2 from AdmUserLogs where ID = %1").arg(FSession.UserLog_ID);
    // a workstation address longer than its column is cut, not a reason to refuse the log-in
    EXPECT_EQ(Value(row.arg("AdmUser_ID || '|' || UserName || '|' || LogInOK || '|' || LocalIP || '|' || RDM_ID || '|' "
                            "|| Other_Info || '|' || (LogOut is null)::text")),
        "1|admin|Y|fe80::1234:5678:|7|other|true");

    // A second log-in of a grand administrator marks the protocol; checking again keeps the open row.
    const int32_t open = FSession.UserLog_ID;
    // A second object on the same session: the open protocol row is known through FSession, not
    // through the TUserLogin that wrote it.
    TUserLogin login(FDB.SqlConnection(), FSession, kIterations);
    TFoundUser user;
    err.clear();
    EXPECT_EQ(login.CheckUserLogin(
                  QStringLiteral("admin"), kAdminPassword, true, err, user, QStringLiteral("lock"), QString(), FWorkstation),
        0);
    EXPECT_EQ(FSession.UserLog_ID, open);
    // The second row has to be found by the highest ID, since the session still points at the
    // first. "GA_" is put before the caller's "lock", while the first log-in stored its "other"
    // unchanged.
    EXPECT_EQ(
        Value(QStringLiteral("select Other_Info from AdmUserLogs where ID = (select max(ID) from AdmUserLogs)")), "GA_lock");

    EXPECT_TRUE(login.SetUserLogOut(true, err));
    EXPECT_EQ(FSession.UserLog_ID, 0);
    EXPECT_EQ(Value(row.arg("LogOutOK || '|' || (LogOut is not null)::text")), "Y|true");
    // nothing open any more: no statement, still true
    FDB.Close();
    // The connection is closed, so a statement sent here would fail. Success shows that UserLog_ID
    // 0 ends the call before the database is used.
    EXPECT_TRUE(login.SetUserLogOut(true, err));
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(UserLoginTest, RefusalsGiveTheirReasonsAndEveryAttemptLeavesARow)
{
    // two live accounts of one name, as a database kept from before names were unique may hold
    PgExec(FConn->get(),
        "drop index AdmUsers_Name_Live_uq; update AdmUsers set Name = 'twin' where ID = 4; "
        "update AdmUsers set Name = 'twin', IsUser = 'Y' where ID = 2");
    // The index on live names had to go before two accounts could share one, and account 2 also
    // had to be marked as a user to be found by name. Expected messages are complete texts, which
    // works because the fixture has set no limit.
    const struct {
        const char* Name;
        QString Password;
        int32_t Expected;
        QString Message;
    } cases[] = {
        {"admin", QStringLiteral("wrong"), 1, kNotFound},
        {"nobody", kAdminPassword, 1, QStringLiteral("Учетная запись с именем пользователя \"nobody\" не найдена!")},
        {"", QString(), 1, QStringLiteral("Учетная запись с именем пользователя \"\" не найдена!")},
        {"twin", kAdminPassword, 1, QStringLiteral("Найдено более одной учетной записи с именем пользователя \"twin\"!")},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        const int before = LogRows(name);
        QString err;
        EXPECT_EQ(Login(name, c.Password, err), c.Expected) << c.Name;
        EXPECT_EQ(err.toStdString(), QString(c.Message).toStdString()) << c.Name;
        EXPECT_EQ(LogRows(name), before + 1) << c.Name;
        // No case here logs in, so an id other than 0 would mean that a refused attempt had
        // changed the session's user.
        EXPECT_EQ(FSession.UserID, 0) << c.Name;
        // A refused attempt sets UserLog_ID too, which is how its row is found. Prim holds the
        // caller's note, a line break and then the reason.
        EXPECT_EQ(Value(QStringLiteral("select LogInOK || '|' || Prim from AdmUserLogs where ID = %1").arg(FSession.UserLog_ID)),
            ("N|prim\r\n" + c.Message).toStdString())
            << c.Name;
    }
    // no password is ever kept in the protocol
    EXPECT_EQ(Value(QStringLiteral("select count(*) from AdmUserLogs where Prim like '%wrong%' or Prim like '%Админ-пароль%' "
                                   "or Other_Info like '%wrong%'")),
        "0");
}

TEST_F(UserLoginTest, TheAttemptLimitCountsLocksAndTellsWhatIsLeft)
{
    // The period is given as 0, and the messages below count with 10 minutes.
    Limit(3, 0, false);
    QString err;
    EXPECT_EQ(Login(QStringLiteral("admin"), QStringLiteral("wrong"), err), 1);
    // The attempt just made is included: one failure against a limit of 3 leaves 2.
    EXPECT_EQ(err.toStdString(),
        QString(kNotFound
            + QStringLiteral("\r\n\r\nОсталось неудачных попыток: 2\r\nВыполнено неудачных попыток: 1 (сброс счетчика "
                             "через 10 мин.)"))
            .toStdString());
    // the attempt information goes to the client, not into the protocol
    EXPECT_EQ(Value(QStringLiteral("select Prim from AdmUserLogs where ID = %1").arg(FSession.UserLog_ID)),
        ("prim\r\n" + kNotFound).toStdString());
    EXPECT_EQ(Login(QStringLiteral("admin"), QStringLiteral("wrong"), err), 1);
    EXPECT_EQ(Login(QStringLiteral("admin"), QStringLiteral("wrong"), err), 1);
    // The third attempt is still compared and reports 0 left. The limit takes effect from the
    // fourth.
    EXPECT_TRUE(err.endsWith(QStringLiteral("Осталось неудачных попыток: 0\r\nВыполнено неудачных попыток: 3 (сброс счетчика "
                                            "через 10 мин.)")))
        << err.toStdString();
    // The limit is reached: even the right password is refused before it is compared.
    EXPECT_EQ(Login(QStringLiteral("admin"), kAdminPassword, err), 1);
    EXPECT_EQ(err.toStdString(),
        QString(QStringLiteral("Превышено максимальное количество неуспешных попыток аутентификации (ввода неправильного пароля)!"
                               "\r\n\r\nCброс счетчика через 10 мин."))
            .toStdString());
    EXPECT_EQ(FSession.UserID, 0);

    // Failed attempts older than the period no longer count.
    PgExec(FConn->get(), "update AdmUserLogs set LogIn = LogIn - interval '11 minutes'");
    // Shifted by 11 minutes, the failures fall outside the 10-minute period, so the same password
    // that was refused a moment ago is accepted.
    EXPECT_EQ(Login(QStringLiteral("admin"), kAdminPassword, err), 0) << err.toStdString();

    // With locking on, the attempt that finds the limit reached locks the account for good.
    Limit(2, 5, true);
    // The earlier failures are more than 5 minutes old and do not count, so these two alone reach
    // the new limit of 2. The next attempt sets the lock, even though its password is right.
    Login(QStringLiteral("admin"), QStringLiteral("wrong"), err);
    Login(QStringLiteral("admin"), QStringLiteral("wrong"), err);
    EXPECT_EQ(Login(QStringLiteral("admin"), kAdminPassword, err), 1);
    EXPECT_EQ(err.toStdString(),
        QString(QStringLiteral("Превышено максимальное количество неуспешных попыток аутентификации (ввода неправильного пароля)!"
                               "\r\n\r\nУчетная запись пользователя \"admin\" заблокирована."))
            .toStdString());
    // The stored reason is the first sentence of the message, without the line naming the account.
    EXPECT_EQ(Value(QStringLiteral("select IsLocked::text || '|' || (LockedDat is not null)::text || '|' || LockedReason "
                                   "from AdmUsers where ID = 1")),
        "true|true|Превышено максимальное количество неуспешных попыток аутентификации (ввода неправильного пароля)!");
    // Ageing the rows frees an account that is merely at its limit. A locked one stays closed and
    // gives a different message.
    PgExec(FConn->get(), "update AdmUserLogs set LogIn = LogIn - interval '1 day'");
    EXPECT_EQ(Login(QStringLiteral("admin"), kAdminPassword, err), 1);
    EXPECT_EQ(err.toStdString(), QString(QStringLiteral("Учетная запись пользователя \"admin\" заблокирована!")).toStdString());
    // Four attempts up to the first refusal, one success, three up to the lock and one after it
    // make 9. Attempts refused without a comparison are logged as well.
    EXPECT_EQ(LogRows(QStringLiteral("admin")), 9);
}

TEST_F(UserLoginTest, OlderStoredFormsLogInOnceAndAreRewritten)
{
    const QString cyr = QStringLiteral("пароль");
    // Plain text is accepted as a stored password up to 23 characters: the same letter 24 times is
    // refused even when typed exactly. An account with no stored password does not open to an
    // empty one.
    const struct {
        const char* What;
        QString Stored;
        QString Typed;
        int32_t Expected;
    } cases[] = {
        {"SHA-512 form", GetPasswordHash(QStringLiteral("Pass-word 2")), QStringLiteral("Pass-word 2"), 0},
        {"digit form", EncryptToDigitString(QStringLiteral("digits"), QStringLiteral("digits")), QStringLiteral("digits"), 0},
        {"safe-character form", EncryptToSafeString(QStringLiteral("safe")), QStringLiteral("safe"), 0},
        {"plain text of 23 characters", QString(23, QLatin1Char('p')), QString(23, QLatin1Char('p')), 0},
        {"plain text of 24 characters", QString(24, QLatin1Char('p')), QString(24, QLatin1Char('p')), 1},
        {"no password stored", QString(), QString(), 1},
    };
    for (const auto& c : cases) {
        SetStored(3, c.Stored);
        // SetStored writes an empty string, so the missing password has to be set to null
        // separately.
        if (c.Stored.isEmpty())
            PgExec(FConn->get(), "update AdmUsers set Password = null where ID = 3");
        QString err;
        const int32_t rc = Login(QStringLiteral("ivanova"), c.Typed, err);
        EXPECT_EQ(rc, c.Expected) << c.What << ": " << err.toStdString();
        if (c.Expected != 0) {
            EXPECT_EQ(err.toStdString(), QString(kNotFound).toStdString()) << c.What;
            continue;
        }
        EXPECT_EQ(FSession.UserID, 3) << c.What;
        const QString now = QString::fromStdString(Stored(3));
        EXPECT_TRUE(now.startsWith(QStringLiteral("$pbkdf2-sha512$1000$"))) << c.What << ": " << now.toStdString();
        // pfHash shows that the rewritten text matches as the new form, not through one of the
        // older ones.
        EXPECT_EQ(MatchStoredPassword(now, c.Typed), TPasswordForm::pfHash) << c.What;
        // the new form logs in as it stands and is left alone
        EXPECT_EQ(Login(QStringLiteral("ivanova"), c.Typed, err), 0) << c.What;
        // The new form is salted, so even the same password hashed again would give another text.
        // Equality therefore proves that nothing was written.
        EXPECT_EQ(QString::fromStdString(Stored(3)), now) << c.What;
    }
    // In the salted form another Cyrillic password of the same length no longer opens the account.
    QString err;
    // Both words have six letters. A form that turns each Cyrillic letter into "?" could not tell
    // them apart.
    SetStored(3, MakePasswordHash(cyr, kIterations));
    EXPECT_EQ(Login(QStringLiteral("ivanova"), QStringLiteral("секрет"), err), 1);
    EXPECT_EQ(Login(QStringLiteral("ivanova"), cyr, err), 0);
}

TEST_F(UserLoginTest, AQuestionMarkFormOpensOnlyToAnAsciiPasswordAndIsNeverRewrittenByAnother)
{
    // The older digest made every Cyrillic letter "?": any password of the shape would match it.
    const QString stored = GetPasswordHash(QStringLiteral("пароль"));
    // The digest stored here is that of six question marks, one for each letter of the word.
    SetStored(3, stored);
    // All three have six letters and would give the same digest. Even the word the digest was made
    // from is refused, since it cannot be told from the others.
    for (const QString& typed : {QStringLiteral("пароль"), QStringLiteral("секрет"), QStringLiteral("ПАРОЛЬ")}) {
        QString err;
        EXPECT_EQ(Login(QStringLiteral("ivanova"), typed, err), 1) << typed.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Обратитесь к администратору за новым паролем"))) << err.toStdString();
        EXPECT_EQ(QString::fromStdString(Stored(3)), stored) << "nothing rewritten";
    }
    EXPECT_EQ(
        std::stoi(Value(QStringLiteral("select count(*) from AdmUserLogs where UserName = 'ivanova' and LogInOK = 'N'"))), 3);
    // Question marks typed as such are what the digest holds.
    QString err;
    // Six typed question marks are plain ASCII and match the digest exactly, so this log-in
    // succeeds and replaces the old form with the salted one.
    EXPECT_EQ(Login(QStringLiteral("ivanova"), QStringLiteral("??????"), err), 0) << err.toStdString();
    EXPECT_TRUE(QString::fromStdString(Stored(3)).startsWith(QStringLiteral("$pbkdf2-sha512$")));
}

TEST_F(UserLoginTest, TheLegacyUserTableWhenOldAdmIsOne)
{
    // The older table, filled as a department that still keeps it would have it.
    PgExec(FConn->get(),
        QStringLiteral("insert into Users (ID, Name, SpUserRole_ID, Tel, Dolg, Password, IsDel) values (1, 'admin', 1, '11', "
                       "'Администратор', 'старый', 'N'), "
                       "(3, 'ivanova', 4, '22-33', 'Специалист', '%1', 'N'), (5, 'petrov', 4, '', '', 'ушёл', 'Y')")
            .arg(EncryptToSafeString(QStringLiteral("её пароль")).replace(QLatin1Char('\''), QStringLiteral("''")))
            .toStdString());
    // From here the log-in looks in Users and not in AdmUsers, although both tables hold an
    // account named admin.
    FSession.OldAdm = 1;
    const struct {
        const char* What;
        QString Name, Password;
        int32_t Expected, UserID, Role;
    } cases[] = {
        {"the safe-character form", QStringLiteral("ivanova"), QStringLiteral("её пароль"), 0, 3, 4},
        {"as typed", QStringLiteral("admin"), QStringLiteral("старый"), 0, 1, 1},
        {"a wrong password", QStringLiteral("ivanova"), QStringLiteral("не её"), 1, 0, 0},
        // on the administrator's authority: the account's id, the administrator's role
        {"the administrator's legacy password for another name", QStringLiteral("ivanova"), QStringLiteral("старый"), 0, 3, 1},
        // the new table's password does not open the legacy account
        {"the password of the user table", QStringLiteral("admin"), kAdminPassword, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that an id left by the previous success cannot satisfy the
        // check.
        FSession.UserID = 0;
        QString err;
        EXPECT_EQ(Login(c.Name, c.Password, err), c.Expected) << c.What << ": " << err.toStdString();
        if (c.Expected != 0)
            continue;
        EXPECT_EQ(FSession.UserID, c.UserID) << c.What;
        EXPECT_EQ(FSession.UserRole, c.Role) << c.What;
    }
    // The case after the override is refused, and the base set by the override must still be in
    // the session.
    EXPECT_EQ(FSession.UserBaseID, 1) << "the override's base";
    // a name deleted from the legacy table has no account there
    FSession.UserID = 0;
    QString err;
    TFoundUser user;
    TUserLogin login(FDB.SqlConnection(), FSession, kIterations);
    // The typed text equals the stored one, a form that opened admin above, so the refusal comes
    // from the IsDel mark.
    EXPECT_EQ(login.FindUserByPassword(QStringLiteral("petrov"), QStringLiteral("ушёл"), user, err), 1);
}

TEST_F(UserLoginTest, ParallelAttemptsOnOneAccountAreEachCounted)
{
    // The limit must hold across connections. If two attempts could both read the count before
    // either had written its row, more than five passwords would be compared.
    Limit(5, 10, false);
    constexpr int kAttempts = 40;
    std::vector<std::thread> threads;
    std::atomic<int> checked {0}, refused {0};
    for (int i = 0; i < kAttempts; ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own connection and session. The counters are shared, and they
            // are atomic for that reason.
            shared::TOrmelConnection db;
            test::OpenServerDB(db, FDb);
            TQDMItem session {QStringLiteral("p%1").arg(i), QByteArray("key")};
            TUserLogin login(db.SqlConnection(), session, kIterations);
            QString err;
            // Every guess is wrong, so the message shows what happened: kNotFound for a compared
            // password, the limit text for one refused earlier. The text is searched and not
            // compared, because the attempts left are appended to it.
            login.Login(QStringLiteral("ivanova"), QStringLiteral("guess %1").arg(i), FWorkstation, QString(), QString(), err);
            (err.contains(kNotFound) ? checked : refused) += 1;
        });
    // The threads hold references to the counters and the fixture, so they must end before the
    // totals are read.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(checked.load(), 5) << "only as many passwords compared as the limit allows";
    EXPECT_EQ(refused.load(), kAttempts - 5);
    // The 35 refused attempts leave rows just as the 5 compared ones do.
    EXPECT_EQ(LogRows(QStringLiteral("ivanova")), kAttempts);
}

TEST_F(UserLoginTest, TheAdministratorsOverrideEndsWhileItsOwnAccountIsLockedOrAtItsLimit)
{
    // The account gets a password of its own, so the administrator's can open it only by the
    // override.
    SetStored(3, MakePasswordHash(QStringLiteral("her own"), kIterations));
    Limit(3, 10, false);
    QString err;
    for (int i = 0; i < 3; ++i)
        Login(QStringLiteral("admin"), QStringLiteral("wrong %1").arg(i), err);
    // The three failures belong to admin, not to this account. The override is withheld without
    // saying why: the caller gets the ordinary text for a wrong password.
    EXPECT_EQ(Login(QStringLiteral("ivanova"), kAdminPassword, err), 1) << "the administrator's account is at its limit";
    EXPECT_TRUE(err.contains(kNotFound)) << err.toStdString();
    // Moves the failures of both accounts out of the period, so the next log-in tests the override
    // alone.
    PgExec(FConn->get(), "update AdmUserLogs set LogIn = LogIn - interval '1 day'");
    EXPECT_EQ(Login(QStringLiteral("ivanova"), kAdminPassword, err), 0) << err.toStdString();
    PgExec(FConn->get(), "update AdmUsers set IsLocked = true where ID = 1");
    EXPECT_EQ(Login(QStringLiteral("ivanova"), kAdminPassword, err), 1) << "the administrator's account is locked";
    // The lock on account 1 ends the override but does not touch the account being opened.
    EXPECT_EQ(Login(QStringLiteral("ivanova"), QStringLiteral("her own"), err), 0) << "her own password still opens it";
    PgExec(FConn->get(), "update AdmUsers set IsLocked = false where ID = 1");
}

TEST_F(UserLoginTest, TheAdministratorsPasswordOpensAnotherAccountOnItsAuthority)
{
    SetStored(3, MakePasswordHash(QStringLiteral("her own"), kIterations));
    QString err;
    ASSERT_EQ(Login(QStringLiteral("ivanova"), kAdminPassword, err), 0) << err.toStdString();
    EXPECT_EQ(FSession.UserID, 3);
    EXPECT_EQ(FSession.UserName, QStringLiteral("ivanova"));
    // The session is mixed: id and name come from the opened account, the full name from the
    // administrator's. The grand administrator flag is not passed on.
    EXPECT_EQ(FSession.UserFIO, QStringLiteral("Администратор системы")); // the administrator's own
    EXPECT_FALSE(FSession.UserGrandAdmin);
    // The suffix in the logged name marks the override, while AdmUser_ID still points to the
    // opened account.
    EXPECT_EQ(
        Value(QStringLiteral("select UserName || '|' || AdmUser_ID from AdmUserLogs where ID = %1").arg(FSession.UserLog_ID)),
        "ivanova(Админ)|3");
}

TEST_F(UserLoginTest, ThePasswordCheckOfTheLockedWorkplace)
{
    TUserLogin login(FDB.SqlConnection(), FSession, kIterations);
    QString err;
    // Counts the whole table, because a check with an empty name is logged for an account the
    // caller did not name.
    const auto rows = [&] { return std::stoi(Value(QStringLiteral("select count(*) from AdmUserLogs"))); };
    const int before = rows();
    EXPECT_EQ(login.CheckUserPassword(QString(), QString(), err), 1);
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(rows(), before) << "nothing to check, nothing written";
    EXPECT_EQ(login.CheckUserPassword(QStringLiteral("admin"), kAdminPassword, err), 0);
    EXPECT_EQ(FSession.UserFIO, QStringLiteral("Администратор системы"));
    EXPECT_EQ(login.CheckUserPassword(QStringLiteral("admin"), QStringLiteral("wrong"), err), 1);
    EXPECT_EQ(login.CheckUserPassword(QStringLiteral("admin"), QStringLiteral("wrong"), err), 1);
    // err was not cleared between the two failures, so a single copy of the text shows that the
    // message is replaced and not appended.
    EXPECT_EQ(err.toStdString(), QString(kNotFound).toStdString()); // said once
    // A failed check puts the typed name in place of the full name that the successful check had
    // set.
    EXPECT_EQ(FSession.UserFIO, QStringLiteral("admin"));
    EXPECT_TRUE(FSession.UserTel.isEmpty());
    // an empty name stands for the first account
    err.clear();
    EXPECT_EQ(login.CheckUserPassword(QString(), kAdminPassword, err), 0);
    // Every check is a row of the protocol, and the session's own row stays as it was.
    EXPECT_EQ(rows(), before + 4);
    // The session has not logged in, so its row number is still 0, and the four checks have not
    // put their own rows there.
    EXPECT_EQ(FSession.UserLog_ID, 0);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(LogInOK, '' order by ID) from AdmUserLogs where Other_Info = "
                                   "'CheckUserPassword'")),
        "YNNY");
    // A check is a guess: it counts against the limit like a log-in, and the administrator's
    // password does not stand for another account's there.
    Limit(3, 10, false);
    err.clear();
    // This is the third failure within the period, after the two wrong checks above. The
    // successful check between them did not reset the count, so the right password on the next
    // line is refused.
    EXPECT_EQ(login.CheckUserPassword(QStringLiteral("admin"), QStringLiteral("wrong"), err), 1);
    EXPECT_EQ(login.CheckUserPassword(QStringLiteral("admin"), kAdminPassword, err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Превышено максимальное количество"))) << err.toStdString();
    SetStored(3, MakePasswordHash(QStringLiteral("her own"), kIterations));
    err.clear();
    // The same password opens this account through Login, as the override test shows.
    EXPECT_EQ(login.CheckUserPassword(QStringLiteral("ivanova"), kAdminPassword, err), 1);
}

#pragma once
// The log-in of a session's user: the account checks with the limit of failed attempts, the
// password against its stored forms, the connection protocol AdmUserLogs. Works on the session's
// database connection and record; the data module wires it to its members.
//
// The password is never logged, never stored in clear and never put into a message: what reaches
// the protocol and the client are the reasons only.
#include "server/module/QDM.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

// The client's workstation as it describes itself at log-in.
struct TWorkstation {
    QString LocalIP;
    QString DomainName;
    QString LocalComputerName;
    QString LocalUserName;
};

// The account a name and password were found for.
struct TFoundUser {
    int32_t UserID = 0;
    int32_t Role = 0;
    int32_t BaseID = 0;
    QString FIO;
    QString Dolg;
    QString Tel;
};

class TUserLogin {
public:
    // APasswordIterations: of the salted hash written when an older stored form matched.
    TUserLogin(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t APasswordIterations);

    // 1 when the account may try to log in, else 0 with the reason appended to AErrStr.
    int32_t CheckUserCanLogin(const QString& AUserName, QString& AErrStr, QString& AAttemptInfo);
    // 0 when the name and password match an account (an older stored form is rewritten), else 1.
    // An empty name stands for the account with ID 1.
    int32_t FindUserByPassword(const QString& AUserName, const QString& APassword, TFoundUser& AUser, QString& AErrStr);
    // The whole check with its protocol row: 0 logged in, 1 refused, -2 the administrator's password
    // was given for a name that has no live account. AKeepLogID leaves the session's UserLog_ID as it is.
    // Attempts on one account take turns across every connection to the database, so that parallel
    // attempts are counted each; AAllowOverride: the administrator's password may stand for the account's.
    int32_t CheckUserLogin(const QString& AUserName, const QString& APassword, bool AKeepLogID, QString& AErrStr,
        TFoundUser& AUser, const QString& AOtherInfo, QString APrim, const TWorkstation& AWorkstation,
        bool AAllowOverride = true);
    // True when the protocol row was written without a message.
    bool WriteUserLogIn(int32_t AUserID, const QString& AUserName, bool AKeepLogID, QString& AErrStr, const QString& AOtherInfo,
        const QString& APrim, const TWorkstation& AWorkstation, bool ALogInOK);
    // Closes the session's protocol row; True when it was closed or there was none.
    bool SetUserLogOut(bool ALogOutOK, QString& AErrStr);

    // Login's check: on success the session takes the user and the workstation.
    int32_t Login(const QString& AUserName, const QString& APassword, const TWorkstation& AWorkstation, const QString& APrim,
        const QString& AOtherInfo, QString& AErrStr);
    // The password check of the locked workplace: counted and written to the protocol like a log-in
    // (without the administrator's override); the session's full name, post and phone follow the
    // account found (or the name when none is).
    int32_t CheckUserPassword(const QString& AUserName, const QString& APassword, QString& AErrStr);

private:
    struct TAttemptSettings {
        int32_t Limit = 0; // 0 or less: none
        int32_t Period = 10; // minutes
        bool LockAfter = false;
    };
    TAttemptSettings AttemptSettings();
    int32_t FailedAttempts(const QString& AUserName, int32_t APeriod);
    // The administrator's account is neither locked nor at its limit of failed attempts.
    bool AdministratorMayVouch();
    // Held from the account check to the protocol row of one attempt.
    class TAccountAttempt {
    public:
        TAccountAttempt(TUserLogin& ALogin, const QString& AUserName);
        ~TAccountAttempt();

    private:
        TUserLogin& FLogin;
        QString FName;
    };
    // The account of the older user table (the session's OldAdm is 1).
    bool FindLegacyUser(const QString& AName, const QString& APassword, TFoundUser& AUser);
    std::unique_ptr<sql::ISqlResult> Run(const QString& ASQL, const sql::TSqlParams& AParams = {});

    sql::ISqlConnection& FDB;
    TQDMItem& FSession;
    int32_t FIterations;
};

// Closes the session's open protocol row (LogOutOK 'Y' or 'N'); True when it was closed or there
// was none. A message of the procedure is appended to AErrStr.
bool SetUserLogOut(sql::ISqlConnection& ADB, TQDMItem& ASession, bool ALogOutOK, QString& AErrStr);

// Appends a line to a message text: after CR LF when the text is not empty.
void AppendLine(QString& AText, const QString& ALine, const QString& ASeparator = QStringLiteral("\r\n"));

} // namespace ormel::server

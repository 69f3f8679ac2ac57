#pragma once
// The members of the log-in and of the session's user: Login, the password checks of the locked
// workplace, the client's exit, the user's properties, and the rights questions and user-operation
// record asked for that user.
#include <QString>
#include <cstdint>

namespace ormel::server {

class TDM;

// 0 logged in (the connection is opened again under the workstation name with the user id and
// prepared for the user), 1 refused, -2 the administrator's password for a name with no live account.
int32_t Login(TDM& ADM, const QString& AUserName, const QString& AUserPassword, const QString& ALocalIP,
    const QString& ADomainName, const QString& ALocalComputerName, const QString& ALocalUserName, const QString& APrim,
    const QString& AOther_INFO, QString& AErrStr);
// The locked workplace: the name and password checked again, with a protocol row, for the session's
// own user only.
int32_t ConfirmUserAuthorization(TDM& ADM, const QString& AUserName, const QString& APassword, const QString& APrim,
    const QString& AOther_INFO, QString& AErrStr);
int32_t CheckUserPassword(TDM& ADM, const QString& AUserName, const QString& APassword, QString& AErrStr);
// The session's user changes his own password: the current one is checked first (a guess like a
// log-in), the new one is stored as its salted digest. 0 when changed, else 1 with the reason.
int32_t ChangeOwnPassword(TDM& ADM, const QString& ACurrentPassword, const QString& ANewPassword, QString& AErrStr);
// Closes the protocol row of the session's log-in: 0 closed (or none open), 1 not.
int32_t KlientExit(TDM& ADM, QString& AErrStr);
// The session's base, else the account's, else the database's default.
int32_t UserBaseID(TDM& ADM);

} // namespace ormel::server

#pragma once
// The common questions windows ask the server, one call each, the answer turned into a value, a
// Boolean or a message; and the current user and server utilities.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

// The next value of the table's generator; 0 on any error (shown with AWithErrMsg).
int32_t GetGenValue(const QString& ATableName, bool AWithErrMsg = false);
int32_t GetMaxID(const QString& ATableName);
bool WriteUserOper(int AKey_ID, int AOper_ID, int ASpState_ID, int ADocs_ID, const QString& ATables, int ASpReports_ID = 0,
    int AqlMain_ID = 0, int AcfgSpMenu_ID = 0);
// Key and state from the current row (0 when unknown), the menu item's ID as given.
bool WriteDataSetUserOper(db::TDataSet* ADataSet, int ACfgSpMenuID, int AOper_ID, int ADocs_ID, const QString& ATables);
// The same sent without waiting for the server, where nothing hangs on the entry (a card's opening): the
// server writes it before it answers the caller's next call; a failure there is not told.
void SendDataSetUserOper(db::TDataSet* ADataSet, int ACfgSpMenuID, int AOper_ID, int ADocs_ID, const QString& ATables);
bool GetObjMunDat(int AObjID, TDateTime& AMunDat, bool AShowMsg, bool ALandLeaseKindEnabled = true);
int32_t GetNextDSNum(int AArDogID);
double GetTekPartsS(int AArenda_ID);
QString GetReestrLitera(int AReestr);
int32_t GetMainID(int AID);
// The main contract of an additional agreement (a land lease when ALand), 0 for a main contract.
int GetDogParentID(int AArDogID, bool ALand);
bool CanUNPAr(int AUrFizID);
// Without the constant AllowIndUNPAr "Y", False without a call; else the server's answer.
bool IsSubjUNPAr(int AUrFizID);
// True also when the server cannot tell, so that nothing is deleted.
bool ObjHasChild(int AID);
void GetFileFromAppServer(const QString& AServerFileName, const QString& ALocalFileName);
int ReleaseDogTypeCategoryNumLock(int& ACategoryNumID, int& ANumber, bool ARelease, bool AWithDeleteHole);

// The current user and the server.
struct TSessionUserInfo {
    int UserID = 0;
    QString UserName, UserFIO, UserDolg, UserTel;
    int UserRole = 100;
    bool UserGrandAdmin = false;
    int UserBaseID = 0;
};
void ReadSessionUserInfo(TSessionUserInfo& AInfo);
QString GetCurrentUserName();
// The given key, else the one the client keeps from the log-in, else the server's answer.
int GetCurrentUserID(int AMainWindowUserID = 0);
int GetCurrentUserBaseID();
bool SetServerGenerators(const QString& ATableName);
bool ExecuteServerSQL(const QString& ASQL, QString& AErrorText);
QString NormalizeKNum(const QString& AKNum);
QString GetServerNameText();

} // namespace ormel::client::services

namespace ormel::client::services {

// Whether the user holds the reference-book right; the rights dataset is read again only for
// other values.
bool HasUserSpRight(int AUserID, int ARightID, int ABaseID, int ARefID);

} // namespace ormel::client::services

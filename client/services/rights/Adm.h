#pragma once
// The user's rights as the client sees them: one question (database, register, main operation,
// state, special operation, table, reference table, reference record) answered allowed or refused,
// by the server for the session's user, and kept for the run. The server checks again wherever it
// acts; these answers choose what the user is offered.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

struct TReestrMenuItem;

struct TRightQuestion {
    int SpBase_ID = -1;
    int SpReestr_ID = -1;
    int AdmSpMainOper_ID = -1;
    int SpState_ID = -1;
    int AdmSpOper_ID = -1;
    QString TableName;
    QString SpTableName;
    int Sp_ID = -1;
};

struct TRightAsk {
    bool ShowMessage = true;
    bool ReRaise = false;
    QString Kazna; // "Y": a treasury record, asked in state 100
    bool BaseReestrCheck = false;
    int QueryKind = 0; // 0: the register's own
};

bool AdmUserCan(TRightQuestion AQuestion, const TRightAsk& AAsk = {});
bool HasBaseReestrRight(int ASpBase_ID, int ASpReestr_ID);
bool IsBaseBoundReestr(int AReestr, int AQueryKind);
void InitRightsCache();
void ShowNoRightsMessage(bool AShow, const QString& AText = {});

// Card modes: 1 view, 2 edit, 3 add, 4 add as a copy, 5 counted as edit, 6 and 7 as cards pass them.
// May the user do the card operation in the register (a combined register through its members)?
bool CheckReestrOperRight(
    db::TDataSet* ADataSet, int AReestrID, int AMode, int AAdmSpOper_ID, bool AShowMessage, bool ASubRecord);
bool CheckReestrItemOperRight(
    db::TDataSet* ADataSet, const TReestrMenuItem* AItem, int AMode, int AAdmSpOper_ID, bool AShowMessage, bool ASubRecord);
// Allowed in at least one register of the dataset's ID column.
bool CheckAnyReestrOperRight(db::TDataSet* ARegisters, int AMode);
// CheckReestrOperRight on the record's own row and register.
bool CheckObjectOperRight(int AObjectID, int AMode, int AAdmSpOper_ID, bool AShowMessage, bool ASubRecord);
// The member of a combined register to add in; other registers and modes unchanged.
int ResolveAddReestr(int AReestrID, int AMode);
// ANewState < 0: any state but the current one.
bool CheckStateChangeRight(db::TDataSet* ADataSet, int AReestrID, int ANewState, bool AShowMessage);
bool CheckDogTypeRight(db::TDataSet* ADataSet, int AReestrID, bool AShowMessage);
// The rights of a card's detail table. AInit: while the card initialises (learns APerRecord). ASpTableName: the
// reference table whose entries ASp_ID names; rights given per entry of it make the table's rights per record.
bool CheckUserRights(db::TDataSet* ADataSet, int AReestrID, int AMode, const QString& ATableName, int ASp_ID, bool AInit,
    bool& APerRecord, bool AShowMessage, int AUNPReestrID = 0, db::TDataSet* AThemes = nullptr, const QString& ASpTableName = {});
bool CheckCardTableEditRight(db::TDataSet* ADataSet, int AReestrID, const QString& ATableName, int ARecordID);

// The first state of 1, 4, 0, 5, 2, 21, 3 the user may give a new object of the register (0, 5 and
// 21 only with their constants UseState0ForObj ... on); 1 for a sub-register or when none.
int GetDefaultObjectState(int AReestrID);

// Administration (register 253, operation 100 in 254; a grand administrator always may 100), reference-book changes
// (251), register lists (operation 51), payment and capital-repair registers, reports (250 for the
// general ones) and the query library (252). Themes without "WithAdm" "Y" are asked as theme -2.
bool CheckAdmOperRight(int AOperation, bool AShowMessage, int ARecordID = -1);
bool CheckSprEditRight(const QString& ASpTableName, bool AShowMessage);
bool CheckReestrItemRight(const TReestrMenuItem* AItem, bool AShowMessage);
// False only for an enabled register whose list is refused while viewing it is allowed.
bool IsReestrListAllowed(int AReestrID, int AQueryKind);
// AFromDataSet: the register from the row, and a refusal shown. Register 240 stands for all.
bool CheckUNPReestrRight(
    db::TDataSet* ADataSet, int AUNPReestrID, int AAdmSpOper_ID, bool AFromDataSet, const QString& ATableName, int AMainOper);
bool CheckKrReestrRight(
    db::TDataSet* ADataSet, int AKrReestrID, int AAdmSpOper_ID, bool AFromDataSet, const QString& ATableName, int AMainOper);
bool CheckReportRight(int AReestrID, db::TDataSet* ADataSet, int AThemeID, int AAdmSpOper_ID, bool AUseTheme, bool AShowMessage);
// Errors count as refusals.
bool CheckQueryLibRight(int AThemeID, int AAdmSpOper_ID, bool AUseTheme, bool AShowMessage);

// View rights of register lists: level 0 refused, 1 restricted (AFilter names what may be seen), 2
// full; kept for the run. The mark is "ПРОСМОТР ЗАПРЕЩЕН!!!", "ОГРАНИЧЕНИЯ ПРОСМОТРА!!!" or empty.
int GetReestrBaseViewRights(int AReestrID, QString& AFilter, int AQueryKind = 0);
bool GetReestrViewRights(int AReestrID, bool AShowMessage, QString& AFilter, QString& AMark);
bool GetReestrItemViewRights(const TReestrMenuItem* AItem, bool AShowMessage, QString& AFilter, QString& AMark);

// The rights settings (constants AdmSQL, AdmSimple, WithAdmArr) and the answers cached for the run,
// kept with the context.
struct TRightsSettings {
    bool AdmSQL = true, AdmSimple = true, WithAdmArr = true;
    QHash<QString, bool> Cache;
};
TRightsSettings& RightsSettings();

} // namespace ormel::client::services

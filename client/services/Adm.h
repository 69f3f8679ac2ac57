#pragma once
// The user's rights as the client sees them: one question (database, register, main operation,
// state, special operation, table, reference table, reference record) answered allowed or refused,
// by the server for the session's user, and kept for the run. The server checks again wherever it
// acts; these answers choose what the user is offered.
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
// The member of a combined register to add in; other registers and modes unchanged.
int ResolveAddReestr(int AReestrID, int AMode);
// ANewState < 0: any state but the current one.
bool CheckStateChangeRight(db::TDataSet* ADataSet, int AReestrID, int ANewState, bool AShowMessage);
bool CheckDogTypeRight(db::TDataSet* ADataSet, int AReestrID, bool AShowMessage);
// The rights of a card's detail table. AInit: while the card initialises (learns APerRecord).
bool CheckUserRights(db::TDataSet* ADataSet, int AReestrID, int AMode, const QString& ATableName, int ASp_ID, bool AInit,
    bool& APerRecord, bool AShowMessage, int AUNPReestrID = 0, db::TDataSet* AThemes = nullptr);
bool CheckCardTableEditRight(db::TDataSet* ADataSet, int AReestrID, const QString& ATableName, int ARecordID);

// View rights of register lists: level 0 refused, 1 restricted (AFilter names what may be seen), 2
// full; kept for the run. The mark is "ПРОСМОТР ЗАПРЕЩЕН!!!", "ОГРАНИЧЕНИЯ ПРОСМОТРА!!!" or empty.
int GetReestrBaseViewRights(int AReestrID, QString& AFilter, int AQueryKind = 0);
bool GetReestrViewRights(int AReestrID, bool AShowMessage, QString& AFilter, QString& AMark);
bool GetReestrItemViewRights(const TReestrMenuItem* AItem, bool AShowMessage, QString& AFilter, QString& AMark);

} // namespace ormel::client::services

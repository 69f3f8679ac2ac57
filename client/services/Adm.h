#pragma once
// The user's rights as the client sees them: one question (database, register, main operation,
// state, special operation, table, reference table, reference record) answered allowed or refused,
// by the server for the session's user, and kept for the run. The server checks again wherever it
// acts; these answers choose what the user is offered.
#include <QString>

namespace ormel::client::services {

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

} // namespace ormel::client::services

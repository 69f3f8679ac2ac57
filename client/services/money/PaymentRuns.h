#pragma once
// The automatic runs of payment and capital-repair registers from the client: the openers show the
// run's dialog after its preconditions; the drivers, called by the dialogs' start buttons, check the
// right of the run's scope, run the server member under the hourglass and show the protocol built
// from the counters the server returns.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(4, "money");

#include "core/Currency.h"
#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

enum class TAutoRun { PlatSubj, PlatDog, ReturnPlat, NachAP, NachPenja, CalcAP, NachSaldo };

// What one run covers: a document, an operation, a subject or a contract, or everything.
struct TRunScope {
    int ForPlatOperID = 0, ForppJournalID = 0, SubjID = 0, ArendaID = 0;
    int Regim = 0;
};
// The rights operation of a run on its register.
int AutoRunRightCode(TAutoRun ARun, const TRunScope& AScope);
// Whether the user holds the right of a run on its register for one of the scopes its window offers
// (asked without a message): a run he may start for nothing is offered to him greyed.
bool HoldsAutoRunRight(TAutoRun ARun, int AReestr);

// The counters of a run, as the server fills them.
struct TRunCounters {
    int PlatOper_ID = 0;
    int AllWork = 0, AllPlat = 0, AllOk = 0, AllWarn = 0, AllErr = 0;
    int AllDogovors = 0, AllDogovorsSum = 0, AllSubjSum = 0, AllNach = 0, AllObj = 0, AllObjSum = 0;
    Currency AllSum, AllLgotSum, NachAp, NachPenja, RDatSum;
    QString ResStr, WarnStr, ErrStr;
};
// The protocol texts, sums exact in the user's decimal separator.
QString AutoRunProtocol(TAutoRun ARun, const TRunCounters& C, const TRunScope& AScope);
enum class TKrRun { Nach, NachPenja, PlatObj, ReturnPlat };
QString KrRunProtocol(TKrRun ARun, const TRunCounters& C, int AForppJournalID = 0);

// Run drivers: True when the server member answered 0.
bool ExecAutoPlatSubj(int AReestr, int AForPlatOperID, const QString& APrim, TRunCounters& C);
bool ExecAutoPlatDog(int AReestr, bool AWithOKATO, bool AWithPropMode, int AForPlatOperID, int AForppJournalID, int AForSubjID,
    const QString& APrim, TRunCounters& C);
bool ExecAutoReturnPlat(int AReestr, int AForPlatOperID, int AForppJournalID, int AForSubjID, int AForArendaID,
    const QString& APrim, TRunCounters& C);
bool ExecAutoNachAP(int AReestr, int AUNPThreme, int ARegim, int AArenda_ID, int ASubj_ID, int ASpPeriod_ID, int AEndPeriod_ID,
    int AGod, int AEndGod, TDateTime ADat, int ASpUNPState_ID, const QString& APrim, TRunCounters& C);
bool ExecAutoNachPenja(int AReestr, int AForArendaID, int AForSubjID, int ARegim, TDateTime ARDat, int ASpUNPState_ID,
    const QString& APrim, const QString& AWithKBKManual, int AForSpArDogType_ID, TRunCounters& C);
// Errors of the call reach the dialog.
bool ExecAutoCalcAP(int AUNPReestr, int AFormula_ID, int AArendaID, int ASubjID, TDateTime ADat, TDateTime ABegDat,
    TDateTime AEndDat, const QString& APrim, TRunCounters& C);
bool ExecAutoNachSaldo(int AReestr, int AForArendaID, int AForSubjID, int ARegim, TDateTime ARDat, int ASpUNPState_ID,
    const QString& APrim, const QString& AWithKBKManual, TRunCounters& C);

// Capital repair; errors of the three calls without a catch reach the dialog.
bool ExecKrAutoNach(int AKrReestr, int AKrSpSubj_ID, int AObjID, int ARegim, int ASpPeriod_ID, int AEndPeriod_ID, int AGod,
    int AEndGod, TDateTime ADat, const QString& APrim, bool AAutoFix, bool AShowProtocol, TRunCounters& C);
bool ExecKrAutoNachPenja(int AKrReestr, int ARegim, int AKrSpSubj_ID, int AObjID, TDateTime ADat, const QString& APrim,
    int ASpUNPState_ID, bool AShowProtocol, TRunCounters& C);
bool ExecKrAutoPlatObj(int AKrReestr, int AKrSpSubj_ID, int AForppJournal_ID, const QString& APrim, TRunCounters& C);
bool ExecKrAutoReturnPlat(int AKrReestr, int AKrSpSubj_ID, int AForppJournal_ID, const QString& APrim, TRunCounters& C);
bool ExecKrAutoIncObj(int AKrSpReestr_ID, int AKrSpSubj_ID, const QString& APrim, bool ADelMode, TRunCounters& C);
bool ExecKrAutoFix(
    int AKrSpReestr_ID, int AKrSpSubj_ID, TDateTime ABegDat, TDateTime AEndDat, const QString& APrim, int& AKrFixOper_ID);
bool ExecKrOtkatFix(int AKrFixOper_ID);
// 01.01.1900 stands when the call raises.
bool GetKrLastFixDat(int AKrSpReestr_ID, int AKrSpSubj_ID, TDateTime& ADat);

// Openers of the run dialogs.
// The accruals of an instalment buy-out contract: after the budget check and right 15312 on the
// payment register; the protocol shown on success, the server's error otherwise.
bool RunUAutoNachCP(int AReestr, int AUNPThreme, int AForArDog_ID, int ASpUNPState_ID, const QString& APrim, int ARealNach);
int RunImportPlat(db::TDataSet* AJournal, int AReestr);
int RunAutoPlatSubj(int AReestr, int AForPlatOperID);
int RunAutoPlatDog(int AReestr, db::TDataSet* AJournal, bool AForPayer);
bool RunAutoReturnPlat(db::TDataSet* AJournal);
bool RunAutoNachAP(int AReestr, bool ASpRecInfo, int ASubjID, const QString& AArName);
bool RunAutoNachPenja(int AReestr, bool ASpRecInfo, int ASubjID, int ADefState, const QString& AArName);
bool RunAutoCalcAP(int AReestr, int AArReestr, bool ASpRecInfo, const QString& AArName, int ASubjID);
bool RunAutoNachSaldo(int AReestr, bool ASpRecInfo, int ASubjID, const QString& AArName);
bool RunKrAutoPlatObj(int AKrReestr, db::TDataSet* AJournal);
bool RunKrAutoReturnPlat(int AKrReestr, db::TDataSet* AJournal);
bool RunKrAutoIncObj(int AKrReestr, bool ADelMode);
int RunKrAutoFix(int AKrReestr, int AOperator);
bool RunKrAutoNachPenja(int AKrReestr, int AOperator, int AObjID);
bool RunKrAutoNach(int AKrReestr, int AOperator, int AObjID);

// The payer filter of the subjects list for a distribution by payer; the INN goes in as the bound
// parameter PayerINN ("%" + INN + "%").
extern const QString KPayerINNFilter;

} // namespace ormel::client::services

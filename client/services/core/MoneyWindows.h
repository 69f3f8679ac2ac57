#pragma once
// What the money, contract, export, report and map services need of windows and modules built
// later (the run and journal dialogs, the reference-book module, register lists, the reports
// window, the outside programs): small named interfaces, set by those modules when they start and
// by stand-ins in tests. An unset interface ends its service as a window that was cancelled would.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/Currency.h"
#include "db/DataSet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace ormel::client::services {

struct TPlatRec; // money/PlatRec.h

// A modal run dialog of the payment or capital-repair runs, by its class name ("TUAutoNachAPFrm"),
// caption and the arguments its opener passes.
struct TRunDialogRequest {
    QString FormName;
    QString Caption;
    int Reestr = 0;
    int SubjID = 0, ObjID = 0, OperID = 0, State = 0;
    int ArReestr = 0;
    bool Flag = false; // DelMode, ForPayer and the like
    QString ArName, INN, SubjName;
    db::TDataSet* DataSet = nullptr;
};
struct TRunDialogResult {
    bool Ok = false; // closed with OK (or its start button)
    int OperID = 0; // the operation the dialog ran, 0 when none
    bool StartFlag = false; // a run was made
};

// A chosen subject of the subjects register.
struct TChosenSubject {
    int ID = 0;
    QString INN, Name;
};

// The re-split dialog of one payment: the caller's list and the payment rows positioned on the row,
// the register's default kinds in, the user's values out.
struct TRePlatDialog {
    db::TDataSet *Source = nullptr, *Row = nullptr;
    int SpUNPType1 = 0, SpUNPType2 = 0;
    int SubjID = 0, ArendaID = 0;
    int UNPType1 = 0, UNPType2 = 0;
    Currency Sum1, Sum2;
};

// The reports window's arguments.
struct TReportsWindowArgs {
    db::TDataSet* Reports = nullptr;
    bool CheckChanges = false, ZEREVFileForGroup = false, ForSendToZEREV = false, FromQry = false;
    db::TDataSet* ObjCDS = nullptr;
    QString ObjIDField;
    int ObjID = 0;
    int Reestr = 0;
    QString SelectedIDs; // the keys of the rows chosen in the caller's grid, when more than one
};

// A journal or list window of the money area (operations journals, lists of houses, protocols):
// its class name, caption, the working copy it shows and what it starts on.
struct TJournalRequest {
    QString FormName;
    QString Caption;
    db::TDataSet* DataSet = nullptr; // a working copy, freed when the window closed
    int Reestr = 0, InitID = 0, Operator = 0;
    QString WhereSQL, NewFilterStr;
    bool ForChoose = false;
};

struct TMoneyWindows {
    // the reference-book module's datasets by name (SpAllArDogTypeCDS, SpUNPReestrCDS, ...); unset: the
    // service layer's reference books (TClientServices::RefBook)
    std::function<db::TDataSet*(const QString& AName)> RefDataSet;
    // the table kind of a register (0 when unknown); unset: the register configuration
    std::function<int(int AReestr)> ReestrTableKind;
    // rights the register configuration decides; unset: asked of the server through AdmUserCan
    std::function<bool(int AReestr, int AMainOper, int AOper, bool AShowMessage)> CheckUNPReestrRight;
    std::function<bool(int AKrReestr, int AMainOper, bool AShowMessage)> CheckKrReestrRight;
    // may the user open the register's list (an export asks it); unset: the rights core on the register's item
    std::function<bool(int AReestr)> CheckReestrListRight;
    // the budget-accounting check of a payment register; unset: the program's (CheckBuhBlock)
    std::function<bool(int AReestr)> CheckBuhBlock;
    // whether a register is in the list of a register-tree item (by the item's work name); unset: the tree's
    std::function<bool(int AReestr, const QString& AItemWorkName)> IsReestrInItem;
    // whether a register is in use; unset: the register configuration (cfgSpTypeCDS)
    std::function<bool(int AReestr)> ReestrEnabled;
    // a payment-kinds filter of a payment register (the filter framework); unset: the condition as
    // the dataset's filter, letter case ignored
    std::function<void(db::TDataSet* AUNPTypes, int AReestr, const QString& ACondition)> FilterUNPTypes;
    // the name of a contract state; unset: the states reference book
    std::function<QString(int AState)> StateName;

    // dialogs
    std::function<TRunDialogResult(const TRunDialogRequest& ARequest)> RunDialog;
    std::function<bool(QString& AReason)> RollbackReasonDialog; // "Причина отказа"
    std::function<bool(int AReestr, db::TDataSet* AJournal, TPlatRec& APlatRec)> DistributionDialog; // TppGetSumFrm
    std::function<bool(db::TDataSet* AJournal)> RefusePlatDialog; // TppCancelFrm
    std::function<bool(db::TDataSet* AJournal, TPlatRec& APlatChoice)> CorrectPlatDialog; // TppCorrectFrm
    std::function<bool(TRePlatDialog& ADialog)> RePlatDialog; // TURePlatFrm
    // lists
    // the subjects register in choose mode with a filter whose values are bound parameters
    std::function<bool(const QString& AFilter, const std::vector<std::pair<QString, Variant>>& AParams, const QString& ACaption,
        TChosenSubject& AChosen)>
        ChooseSubject;
    std::function<void(int AReestr, const QString& ACaption, const QString& AWhere)> ShowppJournal;
    std::function<void(const QString& AReestrWorkName, const QString& ACaption, const QString& AWhere)> ShowList;
    // journals and lists: the answer is whether data changed in them (or a row was chosen)
    std::function<bool(const TJournalRequest& ARequest)> JournalWindow;
    // the report set-up window over the catalogue (it sets the choice record when a report is chosen)
    std::function<void(db::TDataSet* AReports, int AInitID, bool AForChoose)> ManageReportsWindow;
    // report and table rights; unset: asked of the server through AdmUserCan
    std::function<bool(int AReestr, int AOper)> CheckReportRight;
    std::function<bool(const QString& ATable, int AMainOper, int AOper)> CheckTableRight;
    // a reference book in choose mode (ShowSprC3) with extra columns "Name:type:caption:full caption";
    // the choice comes back in the choice record
    std::function<bool(db::TDataSet* ABook, const QString& ATable, const QString& ACaption, const QStringList& AColumns)>
        ChooseRefBook;
    // the user card in a mode (2 view)
    std::function<void(int AUserID, int AMode)> ShowUserCard;
    // the reports window: Init answers whether it may show; the answer is its StartFlag
    std::function<bool(const TReportsWindowArgs& AArgs)> ReportsWindow;
    // the report catalogue the builder works on; unset: a working copy of the data module's
    // SpReportsCDS
    std::function<db::TDataSet*()> ReportsCatalogue;
    // the reports window's builder: a report of the catalogue for an object, shown or exported
    std::function<void(db::TDataSet* AReports, int AReportID, int AObjID, int AMode, const QString& AFileName, int AFormatCode)>
        MakeReport;
    // the web GIS object of the integrations: shows a cadastral number on the map
    std::function<void(const QString& AFullKNum)> ShowOnWebGIS;
    // the main window's map window: a land card started from a GIS object was saved as that record
    std::function<void(int AOLVID, int ADATUMID, int ASpReestrID)> DatumLinkObj;
    // the MapInfo window
    std::function<void(const QStringList& AObjects, const QString& AAddress, double AS)> MapInfoWindow;

    // the desktop: a program started with an argument vector (no shell), a file opened with its
    // application, a save dialog (empty: cancelled)
    std::function<bool(const QString& AProgram, const QStringList& AArgs, const QString& AWorkDir)> StartProgram;
    std::function<bool(const QString& AFileName)> OpenDocument;
    std::function<QString(const QString& ATitle, const QString& AFilter, const QString& ADefaultExt, const QString& APreset)>
        SaveFileName;
    // whether the desktop has a default application for the extension
    std::function<bool(const QString& AExt)> HasDefaultApplication;
};

// The interfaces of the run; the defaults start programs and open files on the desktop.
TMoneyWindows& MoneyWindows();

} // namespace ormel::client::services

namespace ormel::client::services {

// A reference dataset of the reference-book module, opened; raises when the module has none.
db::TDataSet* MoneyRefDataSet(const QString& AName);
// The answers of the set interfaces, else the program's own: the states book (the number when the
// book has no such state), the register's being in use, the operation types' filter. The register
// tree's and the rights' answers are in rights/MoneyRights.h, the budget check in checks/ObjectChecks.h.
QString StateNameOf(int AState);
bool ReestrEnabledOf(int AReestr);
void FilterUNPTypesOf(db::TDataSet* AUNPTypes, int AReestr, const QString& ACondition);

// The current row's values: a missing field or NULL reads as nothing, 0 or no money.
db::TField* RowField(db::TDataSet* ADataSet, const char* AName);
int RowInt(db::TDataSet* ADataSet, const char* AName);
Currency RowMoney(db::TDataSet* ADataSet, const char* AName);
bool RowIsNull(db::TDataSet* ADataSet, const char* AName);

} // namespace ormel::client::services

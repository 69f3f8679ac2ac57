#pragma once
// The mass-operation window: the objects gathered from the register lists, the operation menu built
// from the reference book of mass operations, and the run that applies the chosen operation to every
// object, one server call (and one database transaction) per object, writing each object's status and
// text into its row. Embedded in the main window's extended panel and in the register lists' panel.
#include "client/massops/MassOper.h"
#include "ui/OrmelForm.h"

#include <QColor>
#include <QModelIndex>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

class QAbstractItemView;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class QWidget;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::plugins {
class TPluginMassOperFormHost;
}

namespace ormel::client::massops {

// The values a caller's row gives a new row of the list.
struct TSourceObjFieldsValue {
    int ID = 0, Group_ID = 0, JointSpReestr_ID = 0, SpState_ID = 0, SpBase_ID = 0;
    QString InKazna = QStringLiteral("N"), Reestr = QStringLiteral("Не определен"), Name;
};
// The row of a source dataset as the list takes it; AQueryKind < 0: the register's own.
TSourceObjFieldsValue ReadSourceObjFields(db::TDataSet& ASource, const QString& AIDFieldName, int AQueryKind = -1);

struct TDataSetSavePoint {
    QString OperName;
    int SavePoint = 0;
};

class TMassOperFrm : public ui::TOrmelForm {
public:
    explicit TMassOperFrm(QWidget* AParent = nullptr);
    ~TMassOperFrm() override;

    // The window's entries: embedded beside a register list, armed by the automation caller.
    bool InitEmbedded(db::TDataSet* ADataSet);

    // Filling and emptying the list.
    bool AddObj(db::TDataSet& ASource, bool IsMassAdd, const QString& IDFieldName);
    bool AddAllObj(db::TDataSet& ASource, bool WithMsg, const QString& IDFieldName);
    void AddSelectedObj(QAbstractItemView* AView);
    // Every row the view shows after its filter, in its order; a row the source cannot find takes back
    // every row the call added.
    bool AddShowingObj(QAbstractItemView* AView, bool WithMsg, const QString& IDFieldName);
    void DeleteObj(bool WithMessage);
    void ClearDataSet(bool WithMsg);
    void ClearOperResults();
    void AcceptListChanges();
    void UpdateButtons();
    void UndoBtnClick();
    // The list to and from a file (the quick-save file when empty); false when nothing was written/read.
    bool SaveList(const QString& AFileName = {});
    bool LoadList(const QString& AFileName = {});
    QString AutoSaveDataSetFileName() const { return FAutoSaveDataSetFileName; }

    // The operation menu and the run.
    void BuildOperMenu();
    void SetCurrentOperation(const TMassOper& AOper);
    void InitAutoOper(const TMassOper& AOper);
    bool FindOperByCode(TMassOper& AOper, const QString& ACode, const QString& ACannotEditParamList, bool AShowParamsCard);
    void RunOperation();
    void RunInitOperBtnClick();
    void ResetInitOperation();
    void ShowRunButtons(bool AShow);
    // False when any row's register is outside the operation's list (those rows marked -101).
    bool CheckTargetRegisters();
    bool CheckOperRights();
    bool EditOperParams(TMassOper& AOper, int AObjID, int AReestr);
    void NumberObjectGroups();
    // the listed rows' ids, comma-separated in list order
    QString ListedIDs();
    // The background of a grid row by its status (invalid: unchanged).
    QColor RowColor(const QModelIndex& AIndex) const;
    // The reports offered before the run; true when a report was built and the user goes on.
    bool RunBeforeReport();

    // The card opener; the program's opens the parameter card of the code, tests put their own.
    std::function<bool(TMassOper& AOper, int AObjID, int AReestr)> OnEditOperParams;
    // Whether the user may run the operation for the register; the program asks the rights service.
    std::function<bool(const TMassOper& AOper, int AReestr)> OnCheckRight;

    TMassOper FInitOperation;
    TDataSetSavePoint FDataSetSavePoint;
    int FMassOperDataSetCounter = 0;
    int MassOper_ID = 0;
    db::TDataSet* FSourceDataSet = nullptr;
    db::TClientDataSet* FDataSet = nullptr;
    QString FAutoSaveDataSetFileName;
    // Objects that went through and that failed in the last run.
    int LastRunDone = 0, LastRunFailed = 0;

    QWidget *MassOperTopPanel = nullptr, *StatusPanel = nullptr;
    QToolButton *OperationBtn = nullptr, *RunInitOperBtn = nullptr, *CancelInitOperBtn = nullptr, *DeleteObjBtn = nullptr,
                *ClearDataSetBtn = nullptr, *SaveBtn = nullptr, *LoadBtn = nullptr, *PrintBtn = nullptr, *ExportBtn = nullptr,
                *UndoBtn = nullptr;
    QMenu *OperPM = nullptr, *pmSave = nullptr, *pmOpen = nullptr, *pmReports = nullptr, *pmGrid = nullptr;
    QAction *SaveToFileItem = nullptr, *LoadFromFileItem = nullptr, *N4 = nullptr;
    QAction *CardN = nullptr, *FindInReestrN = nullptr, *DeleteN = nullptr, *ClearResultsN = nullptr, *StatusPanelN = nullptr;
    ui::TOrmelGrid* MassOperGrid = nullptr;
    ui::TOrmelGridDBTableView* MassOperGridDBTableView = nullptr;
    QLabel *RecordCountLabel = nullptr, *StatusTextLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // "Прервать" (or Escape) during a run: the object under way finishes, the rest stay untouched.
    QToolButton* StopRunBtn = nullptr;
    bool StopRequested = false;
    // What the plug-ins are given of the window.
    plugins::TPluginMassOperFormHost* PluginHost() const { return FPluginHost.get(); }
    int LastRunLeft = 0; // objects a stopped run did not reach

private:
    void CreateObjectDataSet();
    void AddOperMenuLevel(QMenu* AParent, const Variant& AParentID);
    void ResetStatusPanel();
    void RunObjects();
    bool LocateObj(int AID);
    void SetSavePoint(const QString& AOperName);
    void ShowMassOperReports(int ARepObj);
    void FindInReestr();
    void OpenObjectCard();
    std::unique_ptr<db::TClientDataSet> FOwnDataSet;
    std::unique_ptr<plugins::TPluginMassOperFormHost> FPluginHost;
    std::unordered_map<int, int> FStatusByID; // the status column is hidden: the painter reads it here
    bool FRunCancelled = false;
};

} // namespace ormel::client::massops

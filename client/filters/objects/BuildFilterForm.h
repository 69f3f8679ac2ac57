#pragma once
// The buildings filter window, the smallest complete member of the filter windows' pattern: the
// criteria pairs of its tabs (an operator combo "...ZEdit" beside its value editor "...Edit"), the
// three ways to use a new filter ("Новый поиск", "Искать в найденном", "Дополнить"), the negation, the
// record limit and the free-SQL tab; what it hands back to the register's dispatcher is
// services::IFilterWindow's. Registered as TBuildFilterFrm with its Init(RM), the register-tree item.
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PresetFilters.h"
#include "client/filters/framework/SavedFilters.h"
#include "client/filters/objects/Fragments.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ormel::ui {
class TOrmelCheckComboBox;
class TOrmelComboBox;
class TOrmelCurrencyEdit;
class TOrmelMemo;
class TOrmelDateEdit;
} // namespace ormel::ui

namespace ormel::client::filters::objects {

class TBuildFilterFrm : public ui::TOrmelForm, public services::IFilterWindow {
public:
    explicit TBuildFilterFrm(QWidget* AParent = nullptr);
    ~TBuildFilterFrm() override;

    // The contract with the dispatcher.
    bool Init(int RM);
    void ClearFilterEdits(bool AFullClear);
    QString FilterStr, FilterSQL, PredFilterSQL, FinalWhereFilterSQL;
    void SetListText(const QString& AText) override;
    TResult FilterResult() const override;

    // Components.
    QWidget* Panel1 = nullptr;
    QToolButton *ClearFilterBtn = nullptr, *OkFilterBtn = nullptr, *BuildManualSQLBtn = nullptr;
    QMenu *pm1 = nullptr, *OkFilterMenu = nullptr, *BuildManualSQLMenu = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *FilterItem = nullptr, *FilterAndItem = nullptr, *FilterOrItem = nullptr,
            *BuildItem = nullptr, *BuildAndItem = nullptr, *BuildOrItem = nullptr;
    QAction *ActionClearFilter = nullptr, *ActionCancel = nullptr, *actKodMemo = nullptr;
    QPushButton *CancelFilterBtn = nullptr, *AllTopBtn = nullptr;
    QToolButton *SaveBtn = nullptr, *SavedFilterBtn = nullptr;
    QMenu *SaveFilterMenu = nullptr, *SavedPM = nullptr;
    QAction *SaveItem = nullptr, *SaveAndItem = nullptr, *SaveOrItem = nullptr, *ActionSaveFilter = nullptr;
    QCheckBox* NotCB = nullptr;
    QLabel* TopLabel = nullptr;
    QLineEdit* TopEdit = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* DefFilterPanel = nullptr;
    QLabel* LMDLabel1 = nullptr;
    ui::TOrmelComboBox* DefFilterEdit = nullptr; // the presets by name, their IDs as item data
    std::vector<TPresetFilter> SpDefFilterDataSet;
    QWidget *MainTab = nullptr, *ObjTab = nullptr, *OwnerTab = nullptr, *DocTab = nullptr, *OtherTab = nullptr, *SQLTab = nullptr;
    // The address, documents and events parts, each made in its panel the first time its tab is shown.
    QWidget *AdrGDFormDisplay = nullptr, *DocGDFormDisplay = nullptr, *DatesGDFormDisplay = nullptr;
    T_FilterAdrFrm* _FilterAdrFrm = nullptr;
    T_FilterDocFrm* _FilterDocFrm = nullptr;
    T_FilterDatesFrm* _FilterDatesFrm = nullptr;
    QRadioButton *ParamFilterRB = nullptr, *ManualFilterRB = nullptr;
    ui::TOrmelMemo* ManualSQLMemo = nullptr;
    // Основные данные
    ui::TOrmelComboBox *KodZEdit = nullptr, *BuildYearZEdit = nullptr, *TotalSZEdit = nullptr, *KTerrZEdit = nullptr,
                       *KatBuildZEdit = nullptr, *PrimZEdit = nullptr;
    ui::TOrmelMemo* KodEdit = nullptr;
    ui::TOrmelCurrencyEdit *BuildYearEdit = nullptr, *TotalSEdit = nullptr, *KTerrEdit = nullptr;
    ui::TOrmelCheckComboBox* KatBuildEdit = nullptr;
    QLineEdit* PrimEdit = nullptr;
    // Помещения
    ui::TOrmelComboBox* AppartZEdit = nullptr;
    ui::TOrmelCurrencyEdit* AppartEdit = nullptr;
    // Субъекты права
    ui::TOrmelComboBox *OwnerKodZEdit = nullptr, *OwnerPrimZEdit = nullptr, *OwnerSubjZEdit = nullptr, *OwnerINNZEdit = nullptr;
    ui::TOrmelCurrencyEdit* OwnerKodEdit = nullptr;
    QLineEdit *OwnerPrimEdit = nullptr, *OwnerSubjEdit = nullptr, *OwnerINNEdit = nullptr;
    ui::TOrmelComboBox *VidSobZEdit = nullptr, *HozVedZEdit = nullptr;
    ui::TOrmelCheckComboBox *SubjTypeDbEdit = nullptr, *VidSobDBEdit = nullptr, *HozVedDBEdit = nullptr;
    ui::TOrmelDateEdit* SubjOnDatEdit = nullptr;
    // Другое
    ui::TOrmelCheckComboBox *CheckNameDBEdit = nullptr, *KoefNameDbEdit = nullptr, *CostNameDbEdit = nullptr,
                            *CodeNameDbEdit = nullptr;
    ui::TOrmelComboBox *CheckNameZEdit = nullptr, *KoefZEdit = nullptr, *CostZEdit = nullptr, *CodeZEdit = nullptr;
    ui::TOrmelCurrencyEdit *KoefEdit = nullptr, *CostEdit = nullptr;
    QLineEdit* CodeEdit = nullptr;
    ui::TOrmelDateEdit *KoefOnDatEdit = nullptr, *CostOnDatEdit = nullptr, *CodeOnDatEdit = nullptr;
    // The special conditions: the premises' and the subjects' windows as pickers, their condition and phrase kept.
    ui::TOrmelMemo *MoreAppartSQLMemo = nullptr, *MoreAppartStrMemo = nullptr, *MoreOwnerSubjSQLMemo = nullptr,
                   *MoreOwnerSubjStrMemo = nullptr;
    QPushButton *AppartFilterBtn = nullptr, *ClearAppartFilter = nullptr, *UrFizFilterBtn = nullptr, *ClearUrFizFilter = nullptr;
    // The picker a special-condition button opens (its class and register-tree item); true with its condition
    // and phrase on OK. By default the window registry makes it; a test may stand in.
    using TSubFilterRun
        = std::function<bool(const QString& AClass, const QString& AWorkName, bool AFullClear, QString& AWhere, QString& AStr)>;
    TSubFilterRun RunSubFilter;

    // Steps of the pattern.
    void OkFilter(TFilterType FilterType, bool IsSave = false);
    void SavedFilterItemClick(forms::TSavedFilterMenuItem* AItem);
    void FillSavedFilters();
    bool BuildFilterProc(TFilterType FilterType); // false: a code list refused
    void BuildManualSQL(TFilterType FilterType);
    // The menus' AND and OR items by the previous filter and the mode.
    void UpdateModeItems();

    void LoadDefFilterList();
    int ChosenPresetID() const;
    void ChoosePreset(const Variant& AID);

    // Whether the free-SQL tab is offered (CanUseFilterSQL of the session).
    static bool CanUseFilterSQL();

    // The tab change: the parts of the shown tab are made; only while the window is shown.
    void PageControlChange();
    // The address part puts back the town lists' filters it narrowed while the window was shown.
    void FormHide();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void FormCreate();
    void AddSpecialConditions();
    void AddFragmentPanels();
    // The "..." buttons: a book's entry ticked alone in its list, a subject's name or code, a premises' code.
    void AddChooseButtons();
    void FillList(ui::TOrmelCheckComboBox* ACombo);
    void ChooseFromBook(ui::TOrmelCheckComboBox* ACombo);
    void ChooseSpecial(bool APremises);
    void FillReferenceLists();
    services::TReestrMenuItem ReestrMenuItem;
};

} // namespace ormel::client::filters::objects

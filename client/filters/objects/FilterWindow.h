#pragma once
// What the object and the land plot filter windows share: the pages of criteria made from their tables,
// the bottom panel (record limit, clear, the three search modes, cancel, negation, presets, sub-objects),
// the quick search with its history in the settings file, the special-condition groups fed only by the
// filter windows they open, the hand-written query for those who may write one, the plug-in pages, and
// the last steps of every build: the "$M." placeholder, negation, sub-object scope, plug-in conditions
// and the merge with the list's previous filter. Each window adds its criteria and the order of its
// Exists groups. The pages, their special-condition groups and the parts they hold stay laid out by hand: they are
// made from the criteria tables by TCriteriaSet and from each window's rows of specials and parts.
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PluginTab.h"
#include "client/filters/framework/PresetFilters.h"
#include "client/filters/framework/SavedFilters.h"
#include "client/filters/objects/Criteria.h"
#include "client/filters/objects/Fragments.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <QLayout>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <span>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ormel::ui {
class TOrmelComboBox;
class TOrmelMemo;
} // namespace ormel::ui

namespace ormel::client::plugins {
class TPluginFilterFormHost;
}

namespace ormel::client::filters::objects {

// One Exists group of a window: the rows of accumulator Acc over the table, correlated on the key.
struct TExistsGroup {
    const char* Acc; // the accumulator its inner conditions are collected in
    const char* Table;
    const char* Alias; // empty: the table text before its first blank
    const char* InnerKey;
    const char* DateAlias; // empty: the alias
    const char* Suffix; // a condition after the inner ones (sub-filter mode only when SubFilterOnly)
    const char* OuterKey; // empty: "$M.ID"
    const char* OnDate; // the on-date editor's name
    const char* Op; // the presence operator's combo
    const char* Caption;
    bool SuffixInSubFilterOnly = false;
};

class TObjectFilterWindow : public ui::TOrmelForm, public services::IFilterWindow, public plugins::IPluginFaceForm {
public:
    TObjectFilterWindow(
        const char* AName, const QString& ACaption, int AQueryKind, const char* AQuickSection, QWidget* AParent = nullptr);
    ~TObjectFilterWindow() override;

    // The results callers read after OK.
    QString FilterStr, FilterSQL, WhereFilterSQL, PredFilterSQL, FinalWhereFilterSQL;
    bool WithSubObj = false;
    bool ForArenda = false; // sub-filter mode, set before ClearFilterEdits
    services::TReestrMenuItem ReestrMenuItem, InitReestrMenuItem;
    bool FirstInit = true;

    void SetListText(const QString& AText) override;
    TResult FilterResult() const override;
    void PrepareAsPicker(bool AFullClear = false) override;

    // The window for a register-tree item (by its ID), its filter plug-ins attached once.
    virtual bool Init(int RM) = 0;
    // The window for the item (pages, captions, presets); also what a window opened as a sub-filter runs.
    virtual void PrepareForm() = 0;
    // The register number's caption the tree item gives.
    QString NReestrCaption = QStringLiteral("Реестровый номер");
    virtual void ClearFilterEdits(bool FullClear);
    // False: the build was refused (a wrong code list, quick search without a group); the window stays open.
    virtual bool BuildFilterProc(TFilterType Mode) = 0;
    void ExecuteFilter(TFilterType Mode, bool Save);
    // A saved filter replaces the list's filter; the editors keep what they hold.
    void SavedFilterItemClick(forms::TSavedFilterMenuItem* AItem);
    void FillSavedFilters();

    // The plug-in interface's steps.
    T_FilterPluginFrm* CreateNewTab(const QString& Caption, bool ShowExistsPanel);
    int ShowForSpecialFilteringConditions();
    QString GetWhereFilterSQL() const { return WhereFilterSQL; }
    QString GetFilterStr() const { return FilterStr; }
    // What ShowForSpecialFilteringConditions opens the window with; the program names the tree item.
    virtual QString SpecialConditionsItem() const = 0;
    // The filter plug-ins' side of the window (their IOPFilterForm).
    plugins::TPluginFilterFormHost* PluginHost() const { return FPluginHost.get(); }
    IOPUnknown* PluginFace() override;

    // The choose buttons beside the editors.
    TChooser Chooser;
    // The quick-search box takes the focus when the window is next shown.
    bool NeedSetFocus = false;
    QToolButton* QuickFilterInfoBtn = nullptr;
    // A group box not ticked while a search text is typed shows its caption in red.
    void UpdateQuickFilterGroupColors();

    TCriteriaSet Criteria;
    template <class T> T* Ed(const QString& AName) const { return Criteria.Ed<T>(AName); }
    QWidget* Page(const QString& ACaption) const;

    // Components.
    QTabWidget* PageControl = nullptr;
    QWidget *SQLTab = nullptr, *MainTab = nullptr;
    QToolButton *ClearFilterBtn = nullptr, *OkFilterBtn = nullptr, *BuildManualSQLBtn = nullptr;
    QMenu *OkFilterMenu = nullptr, *ClearMenu = nullptr, *BuildManualSQLMenu = nullptr;
    QAction *FilterItem = nullptr, *FilterAndItem = nullptr, *FilterOrItem = nullptr, *BuildItem = nullptr,
            *BuildAndItem = nullptr, *BuildOrItem = nullptr;
    QPushButton *CancelFilterBtn = nullptr, *AllTopBtn = nullptr;
    QToolButton *SaveBtn = nullptr, *SavedFilterBtn = nullptr;
    QMenu *SaveFilterMenu = nullptr, *SavedPM = nullptr;
    QAction *SaveItem = nullptr, *SaveAndItem = nullptr, *SaveOrItem = nullptr, *ActionSaveFilter = nullptr;
    QCheckBox *NotCB = nullptr, *WithSubObjEdit = nullptr;
    ui::TOrmelComboBox* SubObjEdit = nullptr;
    QLabel* TopLabel = nullptr;
    QLineEdit* TopEdit = nullptr;
    QWidget* DefFilterPanel = nullptr;
    ui::TOrmelComboBox* DefFilterEdit = nullptr;
    std::vector<TPresetFilter> SpDefFilterDataSet;
    QRadioButton *ParamFilterRB = nullptr, *ManualFilterRB = nullptr;
    ui::TOrmelMemo* ManualSQLMemo = nullptr;
    QGroupBox* QuickFilterGroup = nullptr;
    QComboBox* QuickFilterEdit = nullptr;
    QCheckBox *QFilterMainCB = nullptr, *QFilterAdrCB = nullptr;

    // The address part of the main page and the lazily made parts of the other pages.
    T_FilterAdrFrm* FilterAdrFrm = nullptr;
    T_FilterAuctionFrm* FilterAuctionFrm = nullptr;
    T_FilterDocFrm *FilterDocFrm = nullptr, *FilterOwnerDocFrm = nullptr, *FilterOwnerDocOutFrm = nullptr;
    T_FilterDatesFrm* FilterDatesFrm = nullptr;
    T_FilterComFrm* FilterComFrm = nullptr;
    T_FilterChangesFrm* FilterChangesFrm = nullptr;
    T_FilterUserOperFrm* FilterUserOperFrm = nullptr;
    T_FilterClassificationFrm* FilterClassificationFrm = nullptr;
    T_FilterClassificationFrm* EFilterClassificationFrm = nullptr; // the object window's second one
    TServitudeFilterFrm* ServitudeFilterFrm = nullptr;

    // Whether the hand-written query and the special conditions' SQL may be shown (by right, not user ID).
    static bool ShowFilterSQL();
    // Whether quick search is offered (the program asks the database's setting).
    static std::function<bool()> QuickFilterEnabled;

    // The special-condition group of a page: the memos are read-only; the button opens AOpen, whose
    // own condition and text fill them.
    struct TSpecial {
        ui::TOrmelMemo *SQLMemo = nullptr, *StrMemo = nullptr;
        QPushButton *BuildBtn = nullptr, *ClearBtn = nullptr;
        QGroupBox* Box = nullptr;
        QString Item; // the tree item the window opens on (the rooms' and building's follow this window's item)
    };
    std::map<QString, TSpecial> Specials;
    // The filter window a special-condition button opens: its class and the tree item it starts on.
    // A test or another window may stand in for it; by default the window registry is asked.
    using TSubFilterRun = std::function<bool(const QString& AClass, const QString& AItem, QString& AWhere, QString& AStr)>;
    TSubFilterRun RunSubFilter;
    // The registry's window of the class on the item, as a sub-filter (cleared fully, no hand-written
    // query): its condition and phrase when it closed with OK.
    static bool RunRegisteredSubFilter(const QString& AClass, const QString& AItem, QString& AWhere, QString& AStr);

    // The quick search's history (first 25) and groups in the settings file; AFile empty: the client's.
    void LoadQuickFilterSettings(const QString& AFile = QString());
    void SaveQuickFilterSettings(const QString& AFile = QString()) const;

protected:
    // -- the steps the object and the land plot window share (FilterWindowSteps.cpp) --
    using TAccumulators = std::map<QString, QString>;
    // Init of both windows: the item (with the window's query kind when it names none), the form, the plug-ins.
    bool InitOnItem(int RM);
    // The pages in their order, the rows and the choices on them, the address part on the main page, and the
    // special conditions of the right holders and the claims.
    void MakeCriteria(
        std::initializer_list<const char*> APages, std::span<const TCriterion> ARows, std::span<const TCriterion> AChoices);
    // The special conditions of the contracts (AClass opened on AItem) and of the control records on page APage
    // ("MIK", "MZK"; AWhat: what the box says they are of).
    void AddContractsSpecial(const QString& AButton, const QString& AClass, const QString& AItem);
    void AddControlSpecial(const QString& AKey, const char* APage, const QString& AWhat, const QString& AItem);
    // After the window's own special conditions: the SQL page, the list memos, the choose buttons, the register
    // number's label named.
    void FinishCriteria(std::span<const TChooseAction> AChoose);
    void SetPageVisible(const QString& APage, bool AVisible);
    // The presets and the address part's register of the item.
    void PrepareCommon();
    // The item's register-number caption, and its object kind (the technical indicators' list is emptied when the
    // kind changed, to be read again for it); raises what the services raise.
    void ReadItemCaptionAndKind(int& ACodeKind);
    // Whether the control records may be searched (the database's setting).
    static bool ControlEnabled();
    // A clearing that is not full, outside a sub-filter and without a preset starts on the rows not in the
    // archive and, where the constant AConst says so, on the user's base.
    bool PartialClear(bool FullClear) const;
    void PresetNotArchived();
    void PresetUserBase(const char* AConst);
    // The accumulators of a build, the chosen preset's condition in "W".
    TAccumulators StartAccumulators() const;
    // The operator asks for presence or absence, so the row counts without a value.
    bool NoValueOp(const char* AOpCombo) const;
    // A row into its accumulator: the area's coefficient type first, the caption RowCaption gives, the absence
    // of a subject as an equality with an empty text.
    void AddCriterion(const TCriterion& ARow, QString& AInto);
    // The caption a row is named by in the filter text when the window names it (the register number's); empty:
    // the row's own.
    virtual QString RowCaption(const QString& AEdit) const;
    // The object row's own conditions ("W") start the where text.
    void StartWhere(const TAccumulators& AAcc);
    // The Exists groups in order (treasury, classifications and costs by their own steps); AOwn appends the
    // groups the window treats itself and says so.
    void AppendGroups(std::span<const TExistsGroup> AGroups, TAccumulators& AAcc,
        const std::function<bool(const TExistsGroup&, QString&)>& AOwn = {});
    // The right holders over ATable (AOuterKey: its correlation), the subject's conditions inside.
    void AppendOwners(TAccumulators& AAcc, const char* ATable = "sysOwnersView Owners", const char* AOuterKey = "");
    void AppendAuction(TAccumulators& AAcc);
    // The flags of sub-objects (rows of ATable under the object) and of the tax potential (contracts of ATable
    // whose ATypeColumn is AType).
    void JoinSubObjectsFlag(const char* ATable);
    void JoinTaxPotentialFlag(const char* ATable, const char* ATypeColumn, int AType);
    // The quick search, then the last steps over the register query AMainTable.
    bool FinishBuild(TFilterType Mode, const QString& AMainTable);

    // The SQL page, made last by each window so it stays the last page.
    void AddSqlPage();
    // A criteria layout: "Page|Group" a group on a page, "Page" the page's own rows.
    QFormLayout* Place(const char* AGroup);
    QWidget* EnsurePage(const QString& ACaption);
    void AddSpecial(const QString& AKey, const char* APage, const QString& ABox, const QString& AButton, const QString& AClass,
        const QString& AItem, const QString& ASQLMemo, const QString& AStrMemo);
    // The fragment a page holds, made the first time the page is shown (the pages both windows have here).
    virtual void PageChanged(QWidget* APage);
    // The caption a page was made with, for the tab's scroll area or the page itself.
    static QString PageName(QWidget* APage);
    template <class T> T* MakeFragment(T*& AField, QWidget* AHost)
    {
        if (!AField && AHost) {
            AField = new T(AHost);
            AField->Criteria.Item = &ReestrMenuItem;
            AHost->layout()->addWidget(AField);
            AField->show();
        }
        return AField;
    }
    QWidget* FragmentHost(const char* APage, const QString& ABox);

    void LoadDefFilterList();
    int ChosenPresetID() const;
    void ChoosePreset(const Variant& AID);
    void UpdateModeItems();
    void BuildManualSQL(TFilterType Mode);

    // The embedded parts' conditions, each into its accumulator ("@adr", "@auction", "@docs", "@classification",
    // "@eclassification", "@dates", "@com", "@changes", "@useroper"), in the order given, which is the order of their
    // captions. A part never shown adds nothing, nor does one whose build raises (its builder showed the message).
    void BuildFragments(std::map<QString, QString>& AAcc, std::initializer_list<const char*> AOrder);
    // The right holders' servitude and basis-document parts, as Exists over the owners, into AOwners.
    void BuildOwnerParts(QString& AOwners);
    // Appends a group's Exists to AWhere (the group's date, operator and suffix read here).
    void AppendGroup(const TExistsGroup& AGroup, const QString& AInner, QString& AWhere, const QString& ACaption = QString());
    // Joins a fixed text: " And " when AWhere has text, a line break, the text.
    static void Join(QString& AWhere, const QString& AText);
    // A Yes/No combo's condition joined to AWhere ("Да": AYes, "Нет": ANo, anything else nothing).
    void JoinFlag(QString& AWhere, const char* ACombo, const QString& AYes, const QString& ANo);

    // The first step of every build: the code list normalised and checked (false: refused, its editor
    // focused), then the results of the last build cleared.
    bool StartBuild();
    // The block over the control records of the tree item AWorkName ("sMIK", "sMZK") from the criteria
    // AKey+"ZEdit"/"OnDatEdit" and the special conditions AKey: present or absent, on a date; empty when
    // nothing is given. The caption goes into the filter text.
    QString ControlBlock(const QString& AKey, const char* AWorkName, const QString& ACaption, const QString& AComment);
    // The contracts block over the contract table ATable ("Arenda", "LArenda"); empty when nothing is given.
    QString ContractsBlock(const char* ATable, const QString& AComment);
    // The mass-operations group and the claims (their special conditions, then the presence operator).
    void AppendMassOperAndClaims(QString& AMassOper, QString& AWhere);
    // The treasury group: the old treasury table, or the right holders that are the treasury's subject.
    void AppendKaznaGroup(QString& AWhere);
    // The costs group, on the chosen date the last value of each cost kind before it.
    void AppendCostGroup(const TExistsGroup& AGroup, const QString& AInner, QString& AWhere);
    // The subject's conditions (and its special conditions) put inside the right holders' conditions.
    void MergeSubjectIntoOwners(QString& AOwners, QString& ASubj);
    // The last steps of a build over the register query AMainTable (Appart, Land).
    bool FinishFilter(TFilterType Mode, QString AWhere, const QString& AMainTable);
    // The quick-search step; false when a text was given without a group.
    bool AddQuickSearch(QString& AWhere, const std::function<QString(const QString&, bool, bool)>& ABuilder);
    // The special conditions' memo texts (empty when blank).
    QString SpecialSQL(const QString& AKey) const;
    QString SpecialStr(const QString& AKey) const;

    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

    int QueryKind = 0;
    QString QuickSection; // "Appart", "Land": the settings sections' prefix
    // The fields the quick search looks in, as its info window lists them.
    virtual QString QuickFilterInfo() const = 0;
    void ShowQuickFilterInfo();
    // The plug-ins are handed the window's filter form once, by the first Init.
    void AttachPlugins();
    // Once the criteria are made: the editing windows of the code and cadastral-number lists, the quarter's
    // and subject type's lists narrowed while edited, the claims' label named.
    void AttachListMemos();
    QAction *actKodMemo = nullptr, *actKNumMemo = nullptr;
    // The register list offers the item's registers the user may view, the sub-register list their
    // sub-registers; filled again only when the item changed since.
    void FillReestrLists();
    // The sub-registers of the ticked registers stay in view, of all the item's when none is ticked.
    void NarrowPodReestrList();

private:
    int FReestrListFor = -1; // the item the register lists were filled for
    std::unique_ptr<plugins::TPluginFilterFormHost> FPluginHost;
    bool FPluginsAttached = false, FCriteriaAttached = false;
    std::map<QString, QWidget*> FPages;
    std::map<QString, QFormLayout*> FGroups;
    std::map<QString, QWidget*> FHosts;
};

} // namespace ormel::client::filters::objects

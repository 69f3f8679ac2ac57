#pragma once
// The card: the window that shows and edits one record of a register. Over the form base it keeps the
// card's main dataset and its detail datasets and forms by alias, fills its dock panels with their
// detail forms the first time they are shown, loads its tab and dock layouts once per register, and
// saves and deletes through the hooks the service layer assigns. A fragment form may only live inside
// another form.
#include "core/DateTime.h"
#include "db/DataSet.h"
#include "ui/OrmelForm.h"

#include <QFrame>
#include <QPointer>
#include <QTabWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace ormel::db {
class TClientDataSet;
} // namespace ormel::db

namespace ormel::ui {

class TOrmelCustomCardForm;

// Every detail form that a card embeds.
class IOrmelDetailForm {
public:
    virtual ~IOrmelDetailForm() = default;
    virtual void Init(TOrmelCustomCardForm& ACard, const QString& AAlias) = 0;
};

// The dock panel of a card, filled with its detail form when it is first shown. Its alias is the part
// of its name before "_DockPanel".
class TOrmelDockPanel : public QFrame {
public:
    explicit TOrmelDockPanel(QWidget* AParent = nullptr);
    void SetName(const QString& AName);
    const QString& Alias() const { return FAlias; }
    bool Inited() const { return FInited; }
    bool Initing() const { return FInitng; }
    TOrmelCustomForm* EmbeddedForm() const { return FEmbeddedForm.data(); } // none once the form is gone
    // Docks the form's embedding control into the panel and embeds the form.
    void DockFormIntoPanel(TOrmelCustomForm& AForm);
    void Activate(bool AActive); // shown or hidden as the active panel
    // The title bar over the panel, and what the user may do with the panel.
    QString Caption() const;
    void SetCaption(const QString& ACaption);
    bool ShowCaption() const;
    void SetShowCaption(bool AShow);
    bool AllowFloating = true, AllowDocking = true, CloseButton = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    friend class TOrmelCustomCardForm;
    QString FAlias;
    bool FInited = false, FInitng = false;
    QPointer<TOrmelCustomForm> FEmbeddedForm; // not owned: a card may free its detail form first
    QLabel* FTitle;
};

// The docking manager of a card: how its dock panels and containers behave. It lives on the card it
// serves; the card makes one named "CardDockManager" when it is given none.
class TOrmelDockManager : public QObject {
public:
    explicit TOrmelDockManager(QObject* AOwner = nullptr);
    // The form the manager is placed on (up its owners); none when it is on no form.
    TOrmelCustomForm* ParentForm() const;
    bool ActivateAfterDocking = true, FloatingOnTop = true, SideContainerCanClose = true, SideContainerCanAutoHide = true,
         TabContainerCanInSideContainer = true, RedrawOnResize = true;
    QTabWidget::TabPosition TabsPosition = QTabWidget::North;
    bool CloseButtonOnTabs = true; // on the tabs of the containers the manager makes
};

struct TDetailDataSetListItem {
    TDetailDataSetListItem() = default;
    ~TDetailDataSetListItem();
    TDetailDataSetListItem(const TDetailDataSetListItem&) = delete;
    TDetailDataSetListItem& operator=(const TDetailDataSetListItem&) = delete;
    db::TDataSet* CDS = nullptr;
    QString Alias;
    bool CanSave = false;
    bool CanFree = false; // released through SKF_FreeCDS with the item
};

class TDetailFormListItem {
public:
    // Raises for a missing form or an empty alias.
    TDetailFormListItem(std::shared_ptr<IOrmelDetailForm> AForm, const QString& AAlias);
    const QString& Alias() const { return FAlias; }
    IOrmelDetailForm* Form() const { return FForm.get(); }

private:
    QString FAlias;
    std::shared_ptr<IOrmelDetailForm> FForm;
};

enum class TCardCDSListKind { cdslkAll, cdslkNeedSave };
using TCDSArray = std::vector<db::TDataSet*>;

class TOrmelCustomCardForm : public TOrmelCustomForm {
public:
    explicit TOrmelCustomCardForm(QWidget* AParent = nullptr);
    ~TOrmelCustomCardForm() override;

private:
    // first of the members, so the last to go: the working copies freed as the card goes, in one call
    std::shared_ptr<void> FProviderFrees;

public:
    // Holds the frees from now until the card is gone (a card class calls it as its own destructor begins).
    void HoldProviderFrees();

    db::TDataSet* CDS = nullptr; // the main dataset, not owned
    int OldCDSID = 0, OldCDSState = 0, TekEditDocID = 0, CDSSavePoint = 0, krReestr = 0;
    db::TBookmark MainSavePlace; // the main dataset's record when editing began
    // Attribute forms made by the card classes, freed with the card.
    std::vector<std::unique_ptr<QWidget>> AttributesFrmList;
    // Detail datasets the card made and keeps (those not released through SKF_FreeCDS with their entry).
    std::vector<std::unique_ptr<db::TDataSet>> OwnedDataSets;
    bool InReInit = false, IsOwnerForm = false, IsEmergencySystem = false;
    void* OsnAdrInfo = nullptr;

    std::function<void(TOrmelCustomCardForm&, TDateTime&, int&)> OnLoadDocksLayout;
    std::function<void(TOrmelCustomCardForm&)> OnLoadPageControlsLayout;
    std::function<void(TOrmelCustomCardForm&, TOrmelDockPanel&, const QString&)> OnInitDockPanel;

    TDateTime DockLayoutTimeStamp() const { return FDockLayoutTimeStamp; }
    int DockLayoutID = 0;

    bool ApplyUpdatesCDS();
    bool DeleteCard();
    TCDSArray GetCDSArray(TCardCDSListKind AListKind) const;
    TCDSArray GetAllCDSArray() const { return GetCDSArray(TCardCDSListKind::cdslkAll); }
    TCDSArray GetNeedSaveCDSArray() const { return GetCDSArray(TCardCDSListKind::cdslkNeedSave); }

    TDetailDataSetListItem& AddDetailDataSet(db::TDataSet* ACDS, const QString& AAlias, bool ACanSave, bool ACanFree);
    const std::vector<std::unique_ptr<TDetailDataSetListItem>>& DetailDataSets() const { return FDetailDataSets; }
    // A form that is a widget is forgotten when it is deleted (a closed design tab takes its panels with it).
    void AddDetailForm(std::shared_ptr<IOrmelDetailForm> AForm, const QString& AAlias);
    void RemoveDetailForm(const QString& AAlias); // the entry of exactly that alias
    const std::vector<std::unique_ptr<TDetailFormListItem>>& DetailForms() const { return FDetailForms; }

    void InitDesignPageControls(); // every page control of the card into design mode
    virtual void InitControls(QWidget* AControl, int AMode);
    virtual void InitDockControlPanels(QWidget* ADockControl);
    // Fills a dock panel once; raises for a widget that is not a TOrmelDockPanel.
    virtual void DoInitDockPanel(QWidget* ADockPanel);
    virtual void DoLoadCardLayouts();
    virtual void ClearCardLayouts() { FLastLoadLayoutIdentity.reset(); }
    // DoLoadCardLayouts would read the stored layouts now: none read for the register yet, no card's own loader.
    bool StoredLayoutsToRead() const;

    TOrmelDockManager* CardDockManager() const { return FDockManager; }
    // Only a manager placed on this card; another stays refused and the old one kept.
    void SetCardDockManager(TOrmelDockManager* AManager);

protected:
    std::vector<std::unique_ptr<TDetailDataSetListItem>> FDetailDataSets;
    std::vector<std::unique_ptr<TDetailFormListItem>> FDetailForms;

private:
    std::vector<QMetaObject::Connection> FDetailFormWatches;
    std::optional<int> FLastLoadLayoutIdentity; // the register the layouts were loaded for; none yet
    QPointer<TOrmelDockManager> FDockManager;
    TDateTime FDockLayoutTimeStamp;
};

class TOrmelCardForm : public TOrmelCustomCardForm {
public:
    using TOrmelCustomCardForm::TOrmelCustomCardForm;
};

// A form that may only be shown inside another form.
class TOrmelFragmentForm : public TOrmelForm {
public:
    using TOrmelForm::TOrmelForm;
    void Show();
    int ShowModal() override;
};

// A panel that hosts one form without its frame.
class TOrmelEmbeddedFormPanel : public QFrame {
public:
    explicit TOrmelEmbeddedFormPanel(QWidget* AParent = nullptr);
    TOrmelCustomForm* Form() const { return FForm; }
    std::function<void(TOrmelEmbeddedFormPanel&, TOrmelCustomForm&)> OnEmbeddingForm;
    // raises when the panel has another form already; the form is shown unless AShow says not
    void SetForm(TOrmelCustomForm* AForm, bool AShow = true);
    void ShowForm();
    // Places a further form on the panel, shown only when AIsActive; the panel's Form stays.
    void AddForm(QWidget* AForm, bool AIsActive);
    // A form of the class made with the panel as owner, put in (shown when AFormShow) and given the register
    // of the first client form up the panel's owners. Raises "Form class must be TOrmelCustomForm" for
    // another class; on any error nothing is left behind and AReference is none.
    void CreateEmbeddedForm(
        TOrmelCustomForm*& AReference, const std::function<QWidget*(QWidget* AOwner)>& AInstanceClass, bool AFormShow);
    // A form made on the panel registers itself as its form (TOrmelCustomForm's constructor); SetForm places it.
    void AdoptForm(TOrmelCustomForm* AForm);

private:
    TOrmelCustomForm* FForm = nullptr;
};

} // namespace ormel::ui

#pragma once
// The registry of the forms a card's dock panels embed, by alias; which of a register's stored dock
// layouts a card takes and whether the user's sizes on top of it still count; the aliases of the
// designed tabs and the dialog that names such a tab.
#include "core/DateTime.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace ormel::ui {
class TOrmelCustomCardForm;
class TOrmelCustomForm;
class TOrmelDesignTabSheet;
class TOrmelDockPanel;
class TOrmelPageControl;
} // namespace ormel::ui

namespace ormel::client {

struct TDockFormInfo {
    QString FormClass;
    QString Caption;
    QString Alias;
    QString Desc;
    std::vector<int> FCardTypeList;
    // a form only ever shown inside a card: its panel goes without a title
    bool FIsFragment = false;
};
// The classes of the forms that exist only as a card's fragment.
bool IsFragmentFormClass(const QString& AClass);

// Adds an entry or replaces the one with the alias in its place; raises for an empty alias. An empty
// description is the caption.
void RegisterDockForm(const QString& AClass, const QString& AAlias, const std::vector<int>& ACardTypes, const QString& ACaption,
    const QString& ADesc = {});
const TDockFormInfo* FindDockFormInfo(const QString& AAlias);
const std::vector<TDockFormInfo>& DockForms();
// The forms of the cards (the constants OldKazna, UseFIASAdr and WithAdrEx choose two classes), then
// one entry per attribute group.
void RegisterDockForms();
// The panels of the attribute groups again, one per group of cfgSpAttributeGroupsCDS.
void RegisterAttributeDocks();
void ClearDockForms();

// A register's stored dock layout as a card takes it: the item's own rows first, else the
// register's; ID 0 when there is none.
struct TDockLayoutChoice {
    int ID = 0;
    QByteArray Layout; // "ParentForm=" lines name the card
    TDateTime TimeStamp {};
    QByteArray UserLayout; // the user's sizes, only when newer than the register's layout
};
TDockLayoutChoice LoadDockLayout(int AReestr, int AMenuItemID, const QString& ACardName, int AUserID, bool ADesignMode);
QByteArray ReplaceParentForm(const QByteArray& ALayout, const QString& ACardName);
// The user's sizes are stored only against the register layout the card loaded.
bool UserDockLayoutStorable(const TDateTime& AStoredLastAccess, const TDateTime& ACardTimeStamp);

// "Page" and the moment without separators: 16.12.2019 10:05:00 gives "Page16122019100500".
QString NewPageAlias(const QDateTime& AWhen = QDateTime::currentDateTime());

// The title and place of a designed tab.
class TManageDesignPageFrm : public QDialog {
public:
    explicit TManageDesignPageFrm(QWidget* AOwner = nullptr);
    // APages: the pages of the tab's control; AIndex the tab's index.
    void SetPage(const QString& ATitle, int AIndex, int APages, bool AForEdit);
    QLineEdit* TitleEdit;
    QSpinBox* IndexEdit;
    QPushButton *SaveExitBtn, *CancelBtn;
    void SaveExitBtnClick();
};

// The forms of the registry's classes: how one is made (the form must be an ui::IOrmelDetailForm) and
// whether it serves a card (unset: always). The windows' issues register their classes.
using TDockFormFactory = std::function<ui::TOrmelCustomForm*()>;
using TDockFormAvailable = std::function<bool(ui::TOrmelCustomCardForm&, const QString& AAlias)>;
void RegisterDockFormClass(const QString& AClass, TDockFormFactory AFactory, TDockFormAvailable AAvailable = {});
void ClearDockFormClasses();

// The registry's entries and its own classes as they stand, to be put back later: a test's stand-ins or
// a registration under other constants leave the program's own to the tests after it.
struct TDockRegistrations {
    std::vector<TDockFormInfo> Forms;
    QStringList Classes;
};
TDockRegistrations SavedDockRegistrations();
void RestoreDockRegistrations(const TDockRegistrations& ARegistrations);

// The card that is told which panel the designer works on.
class IOrmelCardManager {
public:
    virtual ~IOrmelCardManager() = default;
    virtual void SetActiveDockPanel(ui::TOrmelDockPanel* ADockPanel) = 0;
};

// The docking unit's routines behind the card hooks; InstallDockingHooks puts them there.
void InstallDockingHooks();
void EmbedDockForm(ui::TOrmelCustomCardForm& ACard, ui::TOrmelDockPanel& APanel, const QString& AAlias);
void InitDockForm(ui::TOrmelCustomCardForm& ACard, ui::TOrmelDockPanel& APanel, const QString& AAlias);
void LoadCardDockLayout(ui::TOrmelCustomCardForm& ACard, TDateTime& ATimeStamp, int& ALayoutID);
// The register's dock links on the card's panels: kept ones get their captions, the others go.
void ApplyReestrDockLinks(ui::TOrmelCustomCardForm& ACard);
void HideEmptyTabs(ui::TOrmelCustomCardForm& ACard);
void LoadPageLayouts(ui::TOrmelCustomCardForm& ACard);
bool SavePageLayouts(ui::TOrmelCustomCardForm& ACard);
// False when the user keeps the floating panels ("Отмена"): nothing of the dock layout is saved.
bool SaveDockLayout(ui::TOrmelCustomCardForm& ACard);
bool SaveDefaultLayouts(ui::TOrmelCustomCardForm& ACard);
bool SaveUserDockLayout(ui::TOrmelCustomCardForm& ACard);
void AddDesignPage(ui::TOrmelPageControl& APageControl, ui::TOrmelDesignTabSheet& APage, QString& ACaption, QString& AAlias,
    int& AIndex, bool& AConfirmed);
void EditDesignPage(ui::TOrmelDesignTabSheet& APage);
void DockPanelActivated(ui::TOrmelDockPanel& APanel, bool AActive);

// How the docking dialogs are shown (tests answer them); unset: modally.
void SetDockDialogRunner(std::function<int(QDialog&)> ARunner);

// The register's linked dock kinds the card does not show yet.
class TDockChoicerFrm : public QDialog {
public:
    explicit TDockChoicerFrm(ui::TOrmelCustomCardForm& ACard, QWidget* AOwner = nullptr);
    void InitAvialableDocks();
    void SaveExitBtnClick();
    QListWidget* DocksCheckList;
    QPushButton *SaveExitBtn, *CancelBtn;
    ui::TOrmelCustomCardForm& Card;
};
void ShowDockChoicer(ui::TOrmelCustomCardForm& ACard);

// A panel's names and title bar for its register.
class TDockManagerFrm : public QDialog {
public:
    explicit TDockManagerFrm(QWidget* AOwner = nullptr);
    void Init(ui::TOrmelDockPanel& ADockPanel);
    void SaveExitBtnClick();
    QLabel* dockBaseNameLabel;
    QLineEdit* DockNameEdit;
    QLineEdit* DockTitleEdit;
    QCheckBox* ShowTitleCheckBox;
    QPushButton *SaveExitBtn, *CancelBtn;
    ui::TOrmelDockPanel* InnerDockPanel = nullptr;
    int InnerDockID = 0;
    int Reestr = 0;
};
void ShowDockManager(ui::TOrmelDockPanel& ADockPanel);

} // namespace ormel::client

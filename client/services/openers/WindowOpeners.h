#pragma once
// The windows of other parts of the client the service layer opens by name (through the registry of
// ServiceWindows.h), and the few it makes itself: the idle lock and a form docked into a site.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/core/ServiceWindows.h"
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace ormel::ui {
class TOrmelCustomForm;
}

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {

// The users journal over a working copy of the users (and, for groups, of the user groups).
bool ShowUsersJournal(bool AIsUser, bool AForUserGroups, int AInitID, db::TDataSet* AOutDataSet, const QString& AForName);
// The rights window; with the constant UserRightsDynamic "Y" its dynamic form.
bool ShowUserRights(int AUserID, int ABaseID, bool AIsUser, bool AViewOnly);
bool ShowUserRightsByMode(int AUserID, int ABaseID, bool AIsUser, bool AViewOnly);
bool ShowAdrFIASEditor(db::TDataSet* AAddress, db::TDataSet* ADataSet, int AReestr, bool AMainAddress, bool AAddMode);
bool ShowManageDocksReestrFrm();
bool ShowIncomeForecastingSpis(int AYear);
bool ShowBuhFutureSumFrm();

// The accounting window over a working copy of the budget transactions, only for a user who may view
// the table "BuhTrans" in the register; False without the right.
bool ShowBuhTransFrm(db::TDataSet* ASource, int AForKazna_ID, int AObj_ID, int AArenda_ID, int ASubj_ID, int AKey_ID,
    bool AEditMode, int AUNPReestr, int AReestr);
// The next free cadastral number of the row's quarter into its KNum; a warning when none is given.
void AssignNextKNum(db::TDataSet* ALandRow);

// The idle lock: the work area covered by a half-transparent window and the unlock window
// (TAppUnLockFrm) shown; closed with OK the work goes on, else the application ends.
void LockApplication();

// A new form of the client made by AFormClass with the dock site as owner, docked into the site over
// its whole area, embedded, and given the register of the first client form among the site's
// parents. Raises "Form class must be TOrmelCustomForm" (nothing left behind) for another widget.
using TFormClass = std::function<QWidget*(QWidget* AOwner)>;
using TFormCreatedEvent = std::function<void(QObject* ACard, QWidget* ADockSite, ui::TOrmelCustomForm* AForm)>;
ui::TOrmelCustomForm* CreateFormInDockSite(
    const TFormClass& AFormClass, QWidget* ADockSite, const TFormCreatedEvent& AOnCreated, QObject* ACard, bool AShow);

// The administration's server jobs, each after its question.
bool RunIndexingQuickFilter();
bool RebuildRightsTree();

// The idle lock, kept with the context: up while the lock window is shown; the main window's timer,
// its unlock window TAppUnLockFrm of the start-up windows (True: the password was given; unset: nothing
// unlocks, the run ends) and the end of the run (unset: the application quits).
struct TAppLock {
    bool Locked = false;
    std::function<void()> StopTimer;
    std::function<bool()> Unlock;
    std::function<void()> Terminate;
    std::function<void(int AMinutes)> SetTimeOut; // the idle minutes changed
};
TAppLock& AppLock();

} // namespace ormel::client::services

#pragma once
// Which controls of the property-lease card may be changed: one routine from the card's mode, the
// user's rights, the contract's state, its lock and closing to the editable flag of every editor and
// the enabled flag of every button and action. The card gathers the answers (rights asked of the
// service layer, the row's state) and applies the result; a test gives the answers itself.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace ormel::client::leases {

struct TArCardStateInput {
    int Mode = 1; // 1 view, 2 edit, 3 add, 4 copy, 7 read-only view
    bool MainEditRight = false; // the card's mode granted on the table part "Main"
    bool MayChangeState = false; // some other state may be given
    std::function<bool(int AState)> MayState; // state n may be given (true when it is the current one)
    bool Locked = false, Closed = false;
    bool ArchiveOnFactEnd = false; // the kind archives the contract on the vacating date
    bool HasCategoryNumber = false;
    bool IsDopSogl = false, HasParent = false;
    int State = 0;
    bool ActualArDogOnEditDogInfo = true; // constant, default "Y"
    bool SumsInForm = false; // the register belongs to the "sOForm" item: the sums are typed by hand
    bool CanEditCard = true;
    // The land-lease card: its own editors and actions, the end dates by the archive right, no rule of the
    // number under ActualArDogOnEditDogInfo, the pledge page's dates following the main page's.
    bool LandCard = false;
    // The operation rights of the register without messages: 2 edit, 3 add, 5 delete, 6 print.
    std::function<bool(int AMode)> Right;
    // The planned-sum buttons: the row's register, a pledge card, the constant CanCrossArSum read "Y" (the
    // lease card's run over all periods), and whether the user may see the planned-sum list.
    int Reestr = 0;
    bool Pledge = false, CanCrossArSum = false, SumListShown = true;
};

struct TArCardStates {
    bool CanEditMode = false;
    QHash<QString, bool> Editable; // editor name -> may be changed
    QHash<QString, bool> Enabled; // button or action name -> enabled
    QHash<QString, bool> Visible; // button name -> shown (only those the routine shows or hides)
    bool EditableOf(const QString& AName) const { return Editable.value(AName, false); }
    bool EnabledOf(const QString& AName) const { return Enabled.value(AName, false); }
    bool VisibleOf(const QString& AName) const { return Visible.value(AName, false); }
};

// The editors switched with the card's own edit flag, on all three main pages.
const QStringList& ArCardContractEditors();
// The editors of the tax-potential and pledge pages switched the same way through the service layer.
const QStringList& ArCardPageEditors();
// The reference-book actions and the buttons that follow the edit flag.
const QStringList& ArCardEditActions();
// The land-lease card's editors switched with the edit flag (its main, tax-potential and pledge pages),
// and its actions and buttons that follow it.
const QStringList& LArCardContractEditors();
const QStringList& LArCardEditActions();

TArCardStates ComputeArCardStates(const TArCardStateInput& AIn);

} // namespace ormel::client::leases

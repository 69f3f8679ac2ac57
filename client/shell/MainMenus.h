#pragma once
// The main menu's items whose state depends on the user, the constants, the shown register or what
// lies in the program folder, as one table of rules; a menu applies its rules when it opens, the
// menus marked "once" only the first time in a run (rights granted later show after a restart).
#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace ormel::client {

struct TPayCommandRow;

enum class TMenuRule {
    AdmRight, // enabled by the administrative right Arg
    GrandAdmin, // enabled for grand administrators
    Follows, // enabled like the item Text
    Hidden,
    GrandAdminVisible, // visible for grand administrators
    RegisterShown, // enabled while a register is shown
    KindVisible, // visible while the register kind Arg is shown
    AddLandFromObject, // visible for kind 2, enabled with the add right on land plots and rows in the list
    ConstEnabled, // enabled when the constant Text is "Y"
    UNPReestrVisible, // visible when the payment register Arg exists and is not deleted; its menu name as caption
    HelpFile, // enabled when the help file exists
    ImportTool, // visible when the import program lies beside the client
    OutsideLibrary, // enabled when the library Text lies beside the client
    Command, // no rule: always there
    ReestrViewVisible, // visible with the view right on the register Arg
    ReestrRight, // enabled with the right of main operation 1 on the register Arg
    ReportRight, // enabled by the report right on the general reports for the operation Arg (-1: none)
    QueryLibRight, // enabled by the query-library right for the operation Arg
    ConstVisible, // visible when the constant Text is "Y"
    KrMenu, // visible when the capital repairs are on and register 101 or 102 is enabled
    KrBranch, // visible when the capital-repair register Arg is not deleted; its name as caption
    ZerevSync, // visible for grand administrators while the synchronisation library is there; a branch
};

struct TMenuItemRow {
    const char* Menu; // the component name of the menu
    const char* Name;
    const char* Caption;
    TMenuRule Rule;
    int Arg;
    const char* Text;
    bool Image; // image 45 when enabled, 50 when not
};

// What the rules ask about the run.
struct TMenuContext {
    int UserID = 0;
    bool GrandAdmin = false;
    std::function<bool(int AOperation)> AdmRight;
    std::function<QString(const QString& AWorkName)> Const; // upper case
    // The payment register's menu name; empty when it does not exist or is deleted.
    std::function<QString(int AReestr)> UNPReestrMenuName;
    std::function<bool(int AReestr)> CanAddTo;
    int ShownKind = 0; // 0: none shown
    bool ListEmpty = true;
    bool HelpFileExists = false;
    bool ImportToolExists = false;
    bool ZerevSyncAvailable = false; // the synchronisation library was found at start
    std::function<bool(const QString& AFile)> LibraryExists;
    std::function<bool(int AReestr, int AMainOper)> ReestrRight;
    std::function<bool(int AOperation)> ReportRight;
    std::function<bool(int AOperation)> QueryLibRight;
    std::function<bool(int AReestr)> ReestrEnabled;
    // The capital-repair register's name; empty when it is deleted or missing.
    std::function<QString(int AReestr)> KrReestrName;
    // May the user open the journal of payment documents of the payment register (240: of all)?
    std::function<bool(int AReestr)> PayJournalRight;
    // May the user start the payment register's run, or open its journal of automatic operations?
    std::function<bool(const TPayCommandRow& ARow)> PayCommandRight;
};

// The commands' items that open a payment register's journal of payment documents, by name, with
// their register: off for a user whose rights refuse that journal.
int PayJournalItemReestr(const QString& AItemName);

const TMenuItemRow* MainMenuRows(int* ACount);
// Whether the menu applies its rules only at its first opening in a run.
bool MenuRulesOnce(const QString& AMenu);

// The menus of the table under the main window's menu bar, the items made once.
class TMainMenus {
public:
    explicit TMainMenus(QMenuBar* ABar);
    QAction* Item(const QString& AName) const { return FItems.value(AName); }
    QMenu* Menu(const QString& AName) const { return FMenus.value(AName); }
    // Applies the rules of one menu (as it opens); a once-menu only the first time.
    void Apply(const QString& AMenu, const TMenuContext& AContext);
    std::function<TMenuContext()> Context;
    // Applies the rules of the menus that keep their state for the run (at the window's creation).
    void ApplyOnceMenus(const TMenuContext& AContext);

private:
    QHash<QString, QAction*> FItems;
    QHash<QString, QMenu*> FMenus;
    QHash<QString, QString> FTop; // a menu's menu of the bar
    QHash<QString, bool> FDone;
};

// The run's context from the service layer (rights, constants, payment registers) and the shown register.
TMenuContext MainMenuContext(int AShownKind, bool AListEmpty);
// The user's right on a register for a main operation or an operation (-1: not asked), without a message.
bool QuietReestrRight(int AReestr, int AMainOper, int AOperation = -1);
// The report right on the general reports (register 250, main operation 6) and the query-library
// right (register 252) for an operation; grand administrators pass; errors refuse.
bool QuietReportRight(int AOperation);
bool QuietQueryLibRight(int AOperation);

} // namespace ormel::client

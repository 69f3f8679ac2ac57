#pragma once
// The commands of the main menu as tables: the reference books of "Справочники", the register lists of
// "Объекты", the payment blocks of "Договоры" per payment register, the capital-repair runs and the
// windows of the other menus. Each row names its item, where it sits and what it opens; an item the
// menus already have gets only its command. A window of another part is opened through its opener, so
// a window not there yet says so by name.
#include <QString>
#include <functional>
#include <span>

class QMenuBar;

namespace ormel::client {

class TMainMenus;
class TMainReestrPage;

enum class TMenuCommandKind {
    Spr, // ShowSpr on the book of Table
    SprK, // with its coefficient dataset (Extra, else "<Table>KCDS")
    SprC3, // with a third column "Name|Type|Caption" (Extra)
    SprKC3, // both, for the level
    Spr2K, // the coefficient matrix over the key fields "Field1;Field2" (Extra)
    SpReestr, // the register-type book
    SpReestrBook, // the register-type book window on the book of Table
    QueryThemes, // the query themes without the themes of types
    Window, // the window class Table, with its Level and its Caption (Title) when the row gives them
    WindowOnCopy, // the window class Table on a working copy (CDS) of the data module's dataset Extra
    WindowOnList, // the window class Table on the shown list (its current row) as "OwnerCDS"
    ObjectList, // the object list of the register item of work name Table
    LandList,
    SubjectList,
    ArendaList,
    LArendaList,
    BuildList, // the buildings list of register Level
    Commissions,
    ZkEtap,
    BuhPlan, // the approved budget assignments
    ZkPlan, // the inspection plans
    AdmSpType, // the identification of registers
    IncomeForecasting, // the income forecasts of every year
    ReNumCMC, // the queue of the shown register renumbered; the register refreshed when it changed
    DistributionObjCMC, // the plots of the shown register's queue distributed
    FormulaConstructor, // Extra "Y": the tax formulas
    ImportSchemeConstructor,
    GlobalSettings,
    ConfigReestrMenu,
    ManageReports,
    ManageRepObj,
    QueryLibrary, // Level: 1 management, 0 run
    Reports,
    MassOperProtocol,
    UsersJournal, // Level 1: users, 0: groups
    RebuildRights,
    UserCard,
    UINJournal,
    UIPJournal,
    PlatJournal, // the payment documents of register Level (Extra: its condition)
    PlatOperJournal, // the automatic operations of register Level
    KrSourceDocs,
    KrSourceDocRevisions,
    ArcView,
    ExportToIFNS,
    AddAsLand,
    ZerevMergeSubjects, // Level 1: the library's manual merge window, 0: the automatic one
    ZerevMergeObjects,
};

struct TMenuCommandRow {
    const char* Path; // the menus above the item, " > "-separated, from the menu bar
    const char* Name;
    const char* Caption; // UTF-8
    TMenuCommandKind Kind;
    const char* Table; // the book's table, the window's class or the work name
    const char* Title; // the window's title
    int Level;
    const char* Extra;
};

// The commands of a payment register's branch of "Договоры".
enum class TPayCommand : char {
    J = 'J', // the payment documents and their import
    S = 'S', // distribution by subjects
    D = 'D', // distribution by contracts
    A = 'A', // accrual of the payment
    P = 'P', // accrual of penalties
    B = 'B', // balance
    O = 'O', // the journal of automatic operations
    C = 'C', // calculation of the planned payment
};
struct TPayCommandRow {
    int Reestr;
    TPayCommand Command;
    const char* Name;
    int ArReestr = 0; // the contract register of a calculation
};

// The capital-repair runs of the funds 101 and 102.
enum class TKrCommand { Inc, Del, Nach, PlatOper, FixOper, ppJournal };
struct TKrCommandRow {
    int KrReestr;
    TKrCommand Command;
    const char* Name;
    const char* Caption;
};

std::span<const TMenuCommandRow> MainMenuCommandRows();
std::span<const TPayCommandRow> PayCommandRows();
std::span<const TKrCommandRow> KrCommandRows();
// "Платежи/Начисления" branches: the caption of a payment command.
QString PayCommandCaption(TPayCommand ACommand);
// The payment command whose item has the name; null for any other item.
const TPayCommandRow* PayCommandItem(const QString& AItemName);
// Whether the user holds a right the command asks on its register (no message): the journal of
// automatic operations its table's view, a run its operation for one of the scopes its window offers.
// The documents' journals (J) are the menu's own rule.
bool PayCommandAllowed(const TPayCommandRow& ARow);
// What a greyed command's item says.
QString PayCommandRefusal(TPayCommand ACommand);

// Makes the items the menus lack, under their paths, and connects every row to its command. ARun
// carries each command (the main window's exception handler around it).
void ConnectMainMenuCommands(
    QMenuBar& ABar, TMainMenus& AMenus, TMainReestrPage& APage, const std::function<void(std::function<void()>)>& ARun);

// Runs one command (tests drive the commands through it).
void RunMenuCommand(const TMenuCommandRow& ARow, TMainReestrPage& APage);
void RunPayCommand(const TPayCommandRow& ARow);
void RunKrCommand(const TKrCommandRow& ARow);

} // namespace ormel::client

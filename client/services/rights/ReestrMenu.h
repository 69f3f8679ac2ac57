#pragma once
// The register tree as the client keeps it: items by work name, filled once from the tree dataset
// and kept at stable addresses for the run; the registers an item covers and the set tests over
// them; the items of single registers; and the kinds of query and table of a register.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "db/DataSet.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace ormel::client::services {

using TReestrIDList = std::vector<int32_t>;

struct TReestrMenuItem {
    int32_t ID = 0; // the tree node; minus the register for an item of one register
    int32_t Parent_ID = 0; // 0 for a root
    QString MenuName;
    QString WorkName;
    bool IsFolder = false;
    bool IsGroup = false;
    int32_t SpTableName_ID = 0;
    int32_t SpQueryName_ID = 0;
    TReestrIDList ReestrIDList;
    QString FilterSQL;
    QString CaptionSpisFrm;
    bool ImmediateOpen = false;
    bool InitMassOper = false;
    bool IsFirstInit = false;

    // A folder for the tree's images: a folder, a group, or a node that opens nothing.
    bool ShownAsFolder() const { return IsFolder || IsGroup || SpQueryName_ID == 0; }
};
using PReestrMenuItem = TReestrMenuItem*;

// The register tree's items asked for so far in the run, in that order; each stays at its address
// for the run (kept with the services' context).
std::vector<std::unique_ptr<TReestrMenuItem>>& ReestrMenuItems();

// The items of the user's own register tree (his menu group's, not the system tree's), kept by the main
// window as it builds the tree so that the windows it opens find them by ID; each stays at its address for
// the run, a rebuild refreshing it in place.
void KeepUserTreeReestrItem(const TReestrMenuItem& AItem);
// The kept item of the user's tree with that ID, or none.
const TReestrMenuItem* FindUserTreeReestrItem(int AID);

// The cached item of the work name (letter case ignored); the first call reads the tree dataset.
// Raises "Элемент дерева реестров с рабочим наименованием  "<name>" не определен!".
PReestrMenuItem GetReestrItemByWorkName(const QString& AWorkName);
// The same, or none when the tree has no item of that work name.
PReestrMenuItem FindReestrItemByWorkName(const QString& AWorkName);
void FillReestrMenuItem(TReestrMenuItem& AItem, db::TDataSet& ATree);
// A new item filled from the tree's current row.
std::unique_ptr<TReestrMenuItem> NewReestrMenuItem(db::TDataSet& ATree);
void ClearReestrMenuItem(TReestrMenuItem& AItem);
// The item of one register, its condition joined with ACondition.
void GetReestrItemByReestrID(int AReestrID, const QString& ACondition, TReestrMenuItem& AItem);
// The registers of a tree node in their order of adding; AOnlyViewable leaves out those the user may
// not view.
void LoadReestrIDList(int ANodeID, bool AOnlyViewable, TReestrIDList& AList);
// Raises "Не определена ветка системного дерева реестров для реестра "<ID>"." for others.
QString GetSysReestrWorkName(int AReestrID);
int GetFirstReestrID(const TReestrMenuItem* AItem);
int GetFirstAddableReestrID(const TReestrMenuItem* AItem);
bool IsCompositeReestr(const TReestrMenuItem* AItem);
// "(<field> = <id>)" per register joined by " or ".
QString BuildReestrIDWhere(const TReestrIDList& AList, const QString& AFieldName, bool AOnlyViewable);
bool ReestrIDListContains(int AReestrID, const TReestrIDList& AList);
bool ReestrIDListWithin(const TReestrIDList& A, const TReestrIDList& B);
bool ReestrIDListsEqual(const TReestrIDList& A, const TReestrIDList& B);
bool ReestrIDListsOverlap(const TReestrIDList& A, const TReestrIDList& B);
bool IsReestrItemWithin(const TReestrMenuItem* AItem, const QString& AWorkName);
bool IsReestrItemSameAs(const TReestrMenuItem* AItem, const QString& AWorkName);
bool IsSameReestrSet(const TReestrMenuItem* A, const TReestrMenuItem* B);
bool IsReestrItemOverlapping(const TReestrMenuItem* AItem, const QString& AWorkName);
bool IsReestrInItem(int AReestrID, const QString& AWorkName);
// One of the registers is in the item (the first found ends the search).
bool AnyReestrInItem(const std::vector<int>& AReestrIDs, const QString& AWorkName);
// A register of the list is in the main-table item of the register's own table kind ("sAppartTable",
// "sLandTable", "sUrFiz", "sArendaTable", "sLArendaTable" for kinds 1..5); other kinds: false.
bool ReestrKindInReestrList(int AReestrID, const QString& AList);
// The item's registers joined by ","; AOnlyViewable: those the user may view, in their order.
void ReestrMenuItemIDList(const TReestrMenuItem* AItem, bool AOnlyViewable, QString& AText);
void FreeReestrMenuItems();
QString GetSysQuerySpReestrFieldName(int ACode);

// The query kind of a register: the configuration's, else the fixed one of a system register, -1
// for any other, 0 for 0.
int GetReestrQueryNameID(int AReestrID);
// Raises "cfgSpTableName_ID для реестра "<ID>" не определен!" for a register without one.
int GetReestrTableNameID(int AReestrID);
// 0 for a query kind without a table; raises "cfgSpTableName_ID для запроса "<ID>" не определен!".
int GetQueryTableNameID(int AQueryKind);
bool IsMixedQuery(int ACode);

// The tree item of the register tree with that work name covers one of the register types.
bool MenuItemHasTypes(const QString& AItemWorkName, const QString& ATypeList);

bool ReestrItemUsesBarCode(const TReestrMenuItem* AItem);

bool ReestrItemUsesNReestr(const TReestrMenuItem* AItem);

} // namespace ormel::client::services

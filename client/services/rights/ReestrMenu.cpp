/*
 * Turns registers and nodes of the register tree into TReestrMenuItem records and tests which
 * registers those items cover. System items are looked up by work name, first in a list held by
 * the services' context, then in cfgSysReestrMenuCDS, whose row becomes a new list entry; the user
 * tree's items sit in a second list filled by callers. Kinds of query and table come from the
 * configuration datasets first and from a fixed table after that. Lookups move the current row of
 * shared datasets, so values are read straight after the row is located.
 */
#include "client/services/rights/ReestrMenu.h"

#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"

#include <algorithm>

namespace ormel::client::services {

namespace {

// Opened on first use and left open. The reference is to the shared dataset itself, so its current
// row may not survive a call to another function that locates in it.
db::TDataSet& OpenedDataSet(const char* AName)
{
    db::TDataSet& ds = Services().DataSets().DataSet(QString::fromLatin1(AName));
    if (!ds.Active())
        ds.Open();
    return ds;
}

// The row of the ID made current; False when there is none.
bool LocateID(db::TDataSet& ADataSet, int AID)
{
    return FindRecordByID(&ADataSet, AID, QStringLiteral("ID"), false);
}

int IntOf(db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TextOf(db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool BoolOf(db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() && f->AsBoolean();
}

bool MayView(int AReestrID)
{
    return CheckReestrOperRight(nullptr, AReestrID, 1, -1, false, false);
}

// Query and table kinds of the system registers the configuration may not hold; -2: none.
struct TFixedKinds {
    int Query, Table;
};
// Consulted once cfgSpTypeCDS has no row for the register. Register 41 gives query kind 12 and
// table kind 8. For register 83 GetReestrQueryNameID returns 1 while GetReestrTableNameID raises
// on the -2; an unknown register splits the same way, with -1 returned as its query kind.
TFixedKinds FixedKinds(int AReestrID)
{
    switch (AReestrID) {
    case 35:
    case 36:
    case 71:
    case 80:
    case 81:
    case 88:
    case 107: return {2, 1};
    case 41: return {12, 8};
    case 82: return {3, 2};
    case 83: return {1, -2};
    case 85: return {4, 3};
    case 100: return {25, 21};
    case 115:
    case 145: return {5, 4};
    case 170: return {8, 5};
    case 176: return {6, 4};
    case 177: return {9, 5};
    case 240: return {10, 6};
    case 241: return {22, 18};
    case 299: return {28, -2};
    default: return {-1, -2};
    }
}

} // namespace

void ClearReestrMenuItem(TReestrMenuItem& AItem)
{
    AItem.ID = 0;
    AItem.SpTableName_ID = 0;
    AItem.SpQueryName_ID = 0;
    AItem.IsFolder = AItem.IsGroup = AItem.ImmediateOpen = AItem.InitMassOper = false;
    AItem.WorkName.clear();
    AItem.FilterSQL.clear();
    AItem.CaptionSpisFrm.clear();
    AItem.ReestrIDList.clear();
}

// The server groups the node's rows by register, so one reached twice is listed once, at its
// lowest OrderByForAdd: orders 5 and 2 place it at 2. GetFirstReestrID relies on this order and
// ReestrIDListsEqual on the absence of duplicates.
void LoadReestrIDList(int ANodeID, bool AOnlyViewable, TReestrIDList& AList)
{
    AList.clear();
    // read whole in one call: no provider copy to make and free
    const auto ds = ReadRows(QStringLiteral("select cfgSpType_ID from cfg.SpMenuReestrTableFunc(:Node) group by cfgSpType_ID "
                                            "order by min(OrderByForAdd)"),
        {{QStringLiteral("Node"), Variant(int32_t(ANodeID))}});
    const db::TField& id = ds->FieldByName(QStringLiteral("cfgSpType_ID"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int r = id.AsInteger();
        if (!AOnlyViewable || MayView(r))
            AList.push_back(r);
    }
}

std::unique_ptr<TReestrMenuItem> NewReestrMenuItem(db::TDataSet& ATree)
{
    auto item = std::make_unique<TReestrMenuItem>();
    FillReestrMenuItem(*item, ATree);
    return item;
}

// Reads the tree's current row, so the caller positions it first. The register list is loaded
// without the view check: the kept item describes the whole node, and functions with AOnlyViewable
// test rights when they use the list.
void FillReestrMenuItem(TReestrMenuItem& AItem, db::TDataSet& ATree)
{
    AItem.ID = IntOf(ATree, "ID");
    AItem.IsFolder = BoolOf(ATree, "IsFolder");
    AItem.MenuName = TextOf(ATree, "MenuName");
    AItem.WorkName = TextOf(ATree, "WorkName");
    AItem.IsGroup = BoolOf(ATree, "IsGroup");
    LoadReestrIDList(AItem.ID, false, AItem.ReestrIDList);
    AItem.FilterSQL = TextOf(ATree, "FullFilterSQL");
    AItem.SpQueryName_ID = IntOf(ATree, "SpQueryName_ID");
    AItem.SpTableName_ID = IntOf(ATree, "SpTableName_ID");
    AItem.CaptionSpisFrm = TextOf(ATree, "CaptionSpisFrm");
    AItem.ImmediateOpen = BoolOf(ATree, "ImmediateOpen");
    AItem.InitMassOper = BoolOf(ATree, "InitMassOper");
    AItem.IsFirstInit = true;
}

std::vector<std::unique_ptr<TReestrMenuItem>>& ReestrMenuItems()
{
    return Services().Value<struct ReestrMenuItemsTag, std::vector<std::unique_ptr<TReestrMenuItem>>>();
}

namespace {

std::vector<std::unique_ptr<TReestrMenuItem>>& UserTreeReestrItems()
{
    return Services().Value<struct UserTreeReestrItemsTag, std::vector<std::unique_ptr<TReestrMenuItem>>>();
}

} // namespace

// An entry with the same ID is overwritten through its pointer, so pointers from
// FindUserTreeReestrItem stay valid and show the new content. An item with ID 0 is ignored.
void KeepUserTreeReestrItem(const TReestrMenuItem& AItem)
{
    if (AItem.ID == 0)
        return;
    std::vector<std::unique_ptr<TReestrMenuItem>>& items = UserTreeReestrItems();
    for (const auto& item : items)
        if (item->ID == AItem.ID) {
            *item = AItem;
            return;
        }
    items.push_back(std::make_unique<TReestrMenuItem>(AItem));
}

const TReestrMenuItem* FindUserTreeReestrItem(int AID)
{
    for (const auto& item : UserTreeReestrItems())
        if (item->ID == AID)
            return item.get();
    return nullptr;
}

// Work names are compared in upper case. A name the tree lacks is not remembered, so each further
// call for it searches the dataset again. A new entry may make the vector grow, but only the
// unique_ptrs move, so pointers handed out earlier stay good.
PReestrMenuItem FindReestrItemByWorkName(const QString& AWorkName)
{
    std::vector<std::unique_ptr<TReestrMenuItem>>& items = ReestrMenuItems();
    const QString wanted = AWorkName.toUpper();
    for (const auto& item : items)
        if (item->WorkName.toUpper() == wanted)
            return item.get();
    db::TDataSet& tree = OpenedDataSet("cfgSysReestrMenuCDS");
    if (tree.IsEmpty() || TextOf(tree, "WorkName").toUpper() != wanted) {
        if (!tree.Locate(QStringLiteral("WorkName"), Variant(AWorkName), db::loCaseInsensitive))
            return nullptr;
    }
    items.push_back(NewReestrMenuItem(tree));
    return items.back().get();
}

PReestrMenuItem GetReestrItemByWorkName(const QString& AWorkName)
{
    if (PReestrMenuItem item = FindReestrItemByWorkName(AWorkName))
        return item;
    throw EOrmelError(QStringLiteral("Элемент дерева реестров с рабочим наименованием  \"%1\" не определен!").arg(AWorkName));
}

// Destroys the items, so a PReestrMenuItem obtained before is invalid afterwards. The next lookup
// by work name fills the list again from the tree dataset; the user tree's items are untouched.
void FreeReestrMenuItems()
{
    ReestrMenuItems().clear();
}

// Serves GetReestrItemByReestrID for registers that cfgSpTypeCDS lacks. It covers fewer registers
// than FixedKinds: 35, 36 and 241 have kinds there but raise here.
QString GetSysReestrWorkName(int AReestrID)
{
    switch (AReestrID) {
    case 41: return QStringLiteral("sCMC");
    case 71: return QStringLiteral("sGFond");
    case 80: return QStringLiteral("sAppart");
    case 81: return QStringLiteral("sAppartTable");
    case 82: return QStringLiteral("sLandTable");
    case 83: return QStringLiteral("sAppartLandTable");
    case 85: return QStringLiteral("sUrFiz");
    case 88: return QStringLiteral("sDvig");
    case 100: return QStringLiteral("sKR");
    case 107: return QStringLiteral("rAppartTableDoljaObj");
    case 115: return QStringLiteral("sArenda");
    case 145: return QStringLiteral("sOForm");
    case 170: return QStringLiteral("sLArenda");
    case 176: return QStringLiteral("rNPWithDog");
    case 177: return QStringLiteral("rLNPWithDog");
    case 240: return QStringLiteral("sAllppJournal");
    case 299: return QStringLiteral("sAllReestr");
    default:
        throw EOrmelError(QStringLiteral("Не определена ветка системного дерева реестров для реестра \"%1\".").arg(AReestrID));
    }
}

// A register without a row in cfgSpTypeCDS gets a copy of its system tree item. A configured one
// is put together here: its ID is the negated register, 20 giving -20, which cannot meet a
// positive node ID. GetQueryTableNameID raises when SpQueryNameCDS does not know the register's
// non-zero query kind.
void GetReestrItemByReestrID(int AReestrID, const QString& ACondition, TReestrMenuItem& AItem)
{
    ClearReestrMenuItem(AItem);
    if (!LocateID(OpenedDataSet("cfgSpTypeCDS"), AReestrID)) {
        AItem = *GetReestrItemByWorkName(GetSysReestrWorkName(AReestrID));
        return;
    }
    AItem.ID = -AReestrID;
    AItem.SpQueryName_ID = GetReestrQueryNameID(AReestrID);
    AItem.SpTableName_ID = GetQueryTableNameID(AItem.SpQueryName_ID);
    AItem.ReestrIDList = {AReestrID};
    db::TDataSet& kinds = OpenedDataSet("SpQueryNameCDS");
    const QString field = LocateID(kinds, AItem.SpQueryName_ID) ? TextOf(kinds, "SpReestrFieldName").trimmed() : QString();
    if (field.isEmpty()) {
        AItem.FilterSQL = ACondition;
        return;
    }
    // With field SpReestr_ID, register 20 and condition (M.ID = 5) the filter is (SpReestr_ID =
    // 20) and (M.ID = 5). ACondition is added without brackets, so one with a top-level "or" has
    // to arrive bracketed, or the register test would bind to its first part only.
    const QString own = QStringLiteral("(%1 = %2)").arg(field).arg(AReestrID);
    AItem.FilterSQL = ACondition.isEmpty() ? own : own + QStringLiteral(" and ") + ACondition;
}

int GetFirstReestrID(const TReestrMenuItem* AItem)
{
    return AItem && !AItem->ReestrIDList.empty() ? AItem->ReestrIDList.front() : 0;
}

int GetFirstAddableReestrID(const TReestrMenuItem* AItem)
{
    if (!AItem)
        return 0;
    for (int r : AItem->ReestrIDList)
        if (CheckReestrOperRight(nullptr, r, 3, -1, false, false))
            return r;
    return 0;
}

bool IsCompositeReestr(const TReestrMenuItem* AItem)
{
    return AItem && AItem->ReestrIDList.size() > 1;
}

// Registers 3 and 5 on field F give (F = 3) or (F = 5). There are no outer brackets, so the text
// needs them before it is joined by "and". It is empty when the list is empty or no register
// passes the view check.
QString BuildReestrIDWhere(const TReestrIDList& AList, const QString& AFieldName, bool AOnlyViewable)
{
    QString r;
    for (int id : AList) {
        if (AOnlyViewable && !MayView(id))
            continue;
        if (!r.isEmpty())
            r += QStringLiteral(" or ");
        r += QStringLiteral("(%1 = %2)").arg(AFieldName).arg(id);
    }
    return r;
}

bool ReestrIDListContains(int AReestrID, const TReestrIDList& AList)
{
    return std::find(AList.begin(), AList.end(), AReestrID) != AList.end();
}

// An empty A is within nothing, though all_of alone would say yes. The size test rejects an A
// longer than B without comparing members.
bool ReestrIDListWithin(const TReestrIDList& A, const TReestrIDList& B)
{
    return !A.empty() && B.size() >= A.size()
        && std::all_of(A.begin(), A.end(), [&](int id) { return ReestrIDListContains(id, B); });
}

// Order does not matter: {1, 2} equals {2, 1}, and two empty lists are equal. Only A's members are
// looked up in B, which with equal sizes is enough as long as A has no duplicates; {1, 1} would
// pass against {1, 2}.
bool ReestrIDListsEqual(const TReestrIDList& A, const TReestrIDList& B)
{
    return A.size() == B.size() && std::all_of(A.begin(), A.end(), [&](int id) { return ReestrIDListContains(id, B); });
}

bool ReestrIDListsOverlap(const TReestrIDList& A, const TReestrIDList& B)
{
    return std::any_of(A.begin(), A.end(), [&](int id) { return ReestrIDListContains(id, B); });
}

bool IsReestrItemWithin(const TReestrMenuItem* AItem, const QString& AWorkName)
{
    return AItem && ReestrIDListWithin(AItem->ReestrIDList, GetReestrItemByWorkName(AWorkName)->ReestrIDList);
}

bool IsSameReestrSet(const TReestrMenuItem* A, const TReestrMenuItem* B)
{
    return A && B && ReestrIDListsEqual(A->ReestrIDList, B->ReestrIDList);
}

// The work name is looked up before the item is tested, so an unknown name raises even when AItem
// is null.
bool IsReestrItemSameAs(const TReestrMenuItem* AItem, const QString& AWorkName)
{
    return IsSameReestrSet(AItem, GetReestrItemByWorkName(AWorkName));
}

bool IsReestrItemOverlapping(const TReestrMenuItem* AItem, const QString& AWorkName)
{
    return AItem && ReestrIDListsOverlap(AItem->ReestrIDList, GetReestrItemByWorkName(AWorkName)->ReestrIDList);
}

bool IsReestrInItem(int AReestrID, const QString& AWorkName)
{
    return ReestrIDListContains(AReestrID, GetReestrItemByWorkName(AWorkName)->ReestrIDList);
}

bool AnyReestrInItem(const std::vector<int>& AReestrIDs, const QString& AWorkName)
{
    return std::any_of(AReestrIDs.begin(), AReestrIDs.end(), [&](int r) { return IsReestrInItem(r, AWorkName); });
}

bool ReestrKindInReestrList(int AReestrID, const QString& AList)
{
    const std::vector<int> ids = ParseReestrIDList(AList);
    static const char* const kMainTableItems[] = {"sAppartTable", "sLandTable", "sUrFiz", "sArendaTable", "sLArendaTable"};
    // AReestrID only picks the tree item; the registers tested against it are those of AList.
    // Table kind 2 takes entry 1, sLandTable. Register 0 has kind 0 and ends in false, while a
    // register without a known table kind raises in this call.
    const int kind = GetReestrTableNameID(AReestrID);
    if (kind < 1 || kind > 5)
        return false;
    return AnyReestrInItem(ids, QString::fromLatin1(kMainTableItems[kind - 1]));
}

void ReestrMenuItemIDList(const TReestrMenuItem* AItem, bool AOnlyViewable, QString& AText)
{
    std::vector<int> ids;
    if (AItem)
        for (int32_t r : AItem->ReestrIDList)
            if (!AOnlyViewable || MayView(r))
                ids.push_back(r);
    AText = JoinIntArray(ids, QStringLiteral(","));
}

namespace {
// Handed over by the initializer of the constant below while the program's statics are set up, so
// no other code has to register it. A dataset without a register gives 0.
int QueryKindOfDataSetReestr(db::TDataSet* ADataSet)
{
    const int reestr = GetDataSetReestrID(ADataSet, 0);
    return reestr == 0 ? 0 : GetReestrQueryNameID(reestr);
}
// the text helpers below this layer learn a dataset's kind through it
const bool kQueryKindOfDataSet = (SetDataSetQueryKindFunc(&QueryKindOfDataSetReestr), true);
} // namespace

QString GetSysQuerySpReestrFieldName(int ACode)
{
    const auto& list = Services().SysQueries;
    auto it = list.find(ACode);
    if (it == list.end())
        throw EOrmelError(
            QStringLiteral("Системный запрос с кодом \"%1\" не определен (function GetSysQuerySpReestrFieldName)!").arg(ACode));
    return it->second.SpReestrFieldName;
}

// A configuration row wins even when its query kind is null, which gives 0 rather than the fixed
// kind.
int GetReestrQueryNameID(int AReestrID)
{
    if (AReestrID == 0)
        return 0;
    db::TDataSet& cfg = OpenedDataSet("cfgSpTypeCDS");
    if (LocateID(cfg, AReestrID))
        return IntOf(cfg, "cfgSpQueryName_ID");
    return FixedKinds(AReestrID).Query;
}

// Zero means register 0 or a configured register whose table kind is null or 0. The exception is
// left for registers outside the configuration whose fixed table kind is -2.
int GetReestrTableNameID(int AReestrID)
{
    if (AReestrID == 0)
        return 0;
    db::TDataSet& cfg = OpenedDataSet("cfgSpTypeCDS");
    if (LocateID(cfg, AReestrID))
        return IntOf(cfg, "cfgSpTableName_ID");
    const int table = FixedKinds(AReestrID).Table;
    if (table == -2)
        throw EOrmelError(QStringLiteral("cfgSpTableName_ID для реестра \"%1\" не определен!").arg(AReestrID));
    return table;
}

int GetQueryTableNameID(int AQueryKind)
{
    if (AQueryKind == 0)
        return 0;
    db::TDataSet& kinds = OpenedDataSet("SpQueryNameCDS");
    if (!LocateID(kinds, AQueryKind))
        throw EOrmelError(QStringLiteral("cfgSpTableName_ID для запроса \"%1\" не определен!").arg(AQueryKind));
    return IntOf(kinds, "cfgSpTableName_ID");
}

// Mixed means that the query kind has a null table kind. The field is read directly because IntOf
// would make null and 0 the same.
bool IsMixedQuery(int ACode)
{
    db::TDataSet& kinds = OpenedDataSet("SpQueryNameCDS");
    if (!LocateID(kinds, ACode))
        throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не определен (function IsMixedQuery)!").arg(ACode));
    return kinds.FieldByName(QStringLiteral("cfgSpTableName_ID")).IsNull();
}

bool MenuItemHasTypes(const QString& AItemWorkName, const QString& ATypeList)
{
    if (ATypeList.trimmed().isEmpty())
        return false;
    // the list becomes numbers before it is written into the text
    const QString types = JoinIntArray(ParseReestrIDList(ATypeList), QStringLiteral(","));
    // An empty list would leave "in ()", which PostgreSQL rejects as a syntax error.
    if (types.isEmpty())
        return false;
    return SQLHasRecords(
        QStringLiteral("with VarTable as (select ID from cfg.SpMenu where cfgSpMenuGroup_ID = 1 and WorkName = "
                       ":WorkName limit 1)\r\n"
                       "select 1 from cfg.SpMenuReestrTableFunc((select ID from VarTable)) where cfgSpType_ID in (")
            + types + QLatin1Char(')'),
        {{QStringLiteral("WorkName"), Variant(AItemWorkName)}});
}

namespace {

template <typename TTest> bool AnyReestrOfItem(const TReestrMenuItem* AItem, TTest ATest)
{
    if (!AItem)
        return false;
    for (int r : AItem->ReestrIDList)
        if (ATest(r))
            return true;
    return false;
}

} // namespace

bool ReestrItemUsesBarCode(const TReestrMenuItem* AItem)
{
    return AnyReestrOfItem(AItem, CMCKindUsesBarCode);
}

bool ReestrItemUsesNReestr(const TReestrMenuItem* AItem)
{
    return AnyReestrOfItem(AItem, CMCKindUsesNReestr);
}

} // namespace ormel::client::services

/*
 * Reads a user's register tree as a flat list of menu items. One query gives the nodes in display
 * order and a second gives pairs of node and register; the pairs are grouped by node and then
 * attached to the items. The tree shape is carried by ID and Parent_ID, and building it is left to
 * the caller.
 */
#include "client/services/rights/UserReestrTree.h"

#include "client/services/data/TempDataSets.h"

#include <map>

namespace ormel::client::services {

std::vector<TReestrMenuItem> ReadUserReestrTree(int AUserID)
{
    std::vector<TReestrMenuItem> rows;
    {
        const int user = AUserID;
        // The user's menu group is looked up inside the query, so the user's ID is the one
        // parameter. A null IsDel counts as not deleted, and OrderBy fixes the order of the
        // returned vector.
        const TSqlRead tree {
            QStringLiteral("with var_table as (select cfgSpMenuGroup_ID from AdmUsers where ID = :UserID)\r\n"
                           "select ID, Parent_ID, WorkName, MenuName, IsFolder, IsGroup, FullFilterSQL, SpQueryName_ID, "
                           "SpTableName_ID, CaptionSpisFrm, ImmediateOpen, InitMassOper\r\n"
                           "from cfg.SpMenuTableFunc((select cfgSpMenuGroup_ID from var_table), False)\r\n"
                           "where coalesce(IsDel,'N') <> 'Y' order by OrderBy"),
            {{QStringLiteral("UserID"), Variant(int32_t(user))}}};
        // The lateral join calls the function for each node of the group, and a node without
        // registers gives no row. The sort by OrderByForAdd and then ID decides the order inside
        // each node's list.
        const TSqlRead links {
            QStringLiteral("select m.ID, r.cfgSpType_ID from cfg.SpMenu m cross join lateral cfg.SpMenuReestrTableFunc(m.ID) r "
                           "where m.cfgSpMenuGroup_ID = (select cfgSpMenuGroup_ID from AdmUsers where ID = :UserID) "
                           "order by m.ID, r.OrderByForAdd, r.ID"),
            {{QStringLiteral("UserID"), Variant(int32_t(user))}}};
        // both asked at once: the tree waits for the server once
        const TReadsAhead ahead({tree, links});
        auto q = ReadRows(tree);
        auto text = [&](const char* AName) { return q->FieldByName(QString::fromLatin1(AName)).AsString(); };
        // Null becomes 0, so a node with no parent gets Parent_ID 0.
        auto number = [&](const char* AName) {
            const Variant v = q->FieldByName(QString::fromLatin1(AName)).Value();
            return v.IsEmptyOrNull() ? 0 : v.AsInteger();
        };
        // Null counts as false.
        auto flag = [&](const char* AName) {
            const Variant v = q->FieldByName(QString::fromLatin1(AName)).Value();
            return !v.IsEmptyOrNull() && v.AsBoolean();
        };
        for (q->First(); !q->Eof(); q->Next()) {
            TReestrMenuItem r;
            r.ID = number("ID");
            r.Parent_ID = number("Parent_ID");
            r.WorkName = text("WorkName");
            r.MenuName = text("MenuName");
            r.IsFolder = flag("IsFolder");
            r.IsGroup = flag("IsGroup");
            r.FilterSQL = text("FullFilterSQL");
            r.SpQueryName_ID = number("SpQueryName_ID");
            r.SpTableName_ID = number("SpTableName_ID");
            r.CaptionSpisFrm = text("CaptionSpisFrm");
            r.ImmediateOpen = flag("ImmediateOpen");
            r.InitMassOper = flag("InitMassOper");
            // Not read from the database: each item starts with this mark set.
            r.IsFirstInit = true;
            rows.push_back(r);
        }
        auto linked = ReadRows(links);
        // Rows (7, 3), (7, 5) and (9, 3) give node 7 the list {3, 5} and node 9 the list {3}.
        std::map<int, std::vector<int>> lists;
        for (linked->First(); !linked->Eof(); linked->Next())
            lists[linked->Fields()[0]->AsInteger()].push_back(linked->Fields()[1]->AsInteger());
        // operator[] makes an empty list for a node that has no pair, so such a node ends with no
        // registers instead of an error.
        for (TReestrMenuItem& r : rows)
            r.ReestrIDList = lists[r.ID];
    }
    return rows;
}

} // namespace ormel::client::services

/*
 * Builds the two parameterised reads of stored card layouts and keeps a map from card class name
 * to the function that lists the class's own early reads. RegisterReadsBeforeMaking fills the map;
 * SendReadsBeforeMaking calls the function found there and starts its reads, so a class must be
 * registered before its card is opened.
 */
#include "client/services/data/CardLayoutReads.h"

#include <QHash>

namespace ormel::client::services {

namespace {

QHash<QString, TReadsBeforeMaking>& ReadsBeforeMakingByClass()
{
    // Made on first use, so a registration run during static initialisation finds the map ready.
    static QHash<QString, TReadsBeforeMaking> reads;
    return reads;
}

} // namespace

TSqlRead PageLayoutsRead(int AReestr, int AMenuItemID)
{
    // With Item 7, rows of item 7 get sort key 0 and rows with a null ReestrMenuID get 1.
    return {QStringLiteral("select PageControlName, PageAlias, PageTitle, PageIndex, coalesce(ReestrMenuID, 0) as ForItem"
                           " from design.PageLayouts where Reestr_ID = :Reestr and coalesce(ReestrMenuID, 0) in (:Item, 0)"
                           " order by case when coalesce(ReestrMenuID, 0) = :Item then 0 else 1 end, PageControlName, PageIndex"),
        {{QStringLiteral("Reestr"), Variant(int32_t(AReestr))}, {QStringLiteral("Item"), Variant(int32_t(AMenuItemID))}}};
}

TSqlRead DockLayoutsRead(int AReestr, int AMenuItemID)
{
    const QString base = QStringLiteral("select ID, Layout, LastAccess from design.DockLayouts where Reestr_ID = :Reestr and ");
    const Variant reestr {int32_t(AReestr)};
    // the item's own layout before the register's, in one read: every card's opening asked twice
    if (AMenuItemID != 0)
        return {base + QStringLiteral("(ReestrMenuID = :Item or ReestrMenuID is null) order by ReestrMenuID nulls last, ID"),
            {{QStringLiteral("Reestr"), reestr}, {QStringLiteral("Item"), Variant(int32_t(AMenuItemID))}}};
    return {base + QStringLiteral("ReestrMenuID is null order by ID"), {{QStringLiteral("Reestr"), reestr}}};
}

void RegisterReadsBeforeMaking(const QString& AClassName, TReadsBeforeMaking AReads)
{
    // A second registration of the same class replaces the first.
    ReadsBeforeMakingByClass().insert(AClassName, std::move(AReads));
}

std::unique_ptr<TReadsAhead> SendReadsBeforeMaking(
    const QString& AClassName, db::TDataSet* ARow, int AReestr, int AMenuItemID, int AMode)
{
    // The lookup is case-sensitive; callers get null for an unknown class, an empty function or an
    // empty list of reads.
    const auto found = ReadsBeforeMakingByClass().constFind(AClassName);
    if (found == ReadsBeforeMakingByClass().constEnd() || !*found)
        return nullptr;
    const std::vector<TSqlRead> reads = (*found)(ARow, AReestr, AMenuItemID, AMode);
    return reads.empty() ? nullptr : std::make_unique<TReadsAhead>(reads);
}

} // namespace ormel::client::services

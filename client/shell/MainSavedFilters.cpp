/*
 * Keeps the user's saved filters in the catalogue's dataset SavedFilterCDS. ReadSavedFilters opens
 * it for one user and, when it comes back empty, moves the rows of a local file into it; the
 * searches further down walk that same open dataset. They answer nothing while it is closed, so
 * the read has to come first, and they leave its cursor wherever they stop, so no caller can count
 * on the current row. Filling the menus and showing the settings window is handed on to the filter
 * framework.
 */
#include "client/shell/MainSavedFilters.h"

#include "client/filters/framework/SavedFilters.h"
#include "client/forms/OrmelClasses.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/ReestrMenuItem.h"
#include "client/startup/GlobalInfo.h"
#include "db/ClientDataSet.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace ormel::client {

namespace {

db::TDataSet& SavedFilters()
{
    return services::Services().DataSets().DataSet(QStringLiteral("SavedFilterCDS"));
}

} // namespace

QString GetSavedFilterFileName(const QString& AAppDir)
{
    return QDir(AAppDir).filePath(QStringLiteral("SavedFilter.bds"));
}

int ReadSavedFilters(int AUserID, const QString& AAppDir)
{
    auto* filters = dynamic_cast<db::TClientDataSet*>(&SavedFilters());
    // The rest works through the client dataset's interface; with a dataset of another class
    // nothing is opened and the answer is 0.
    if (!filters)
        return 0;
    // Closed before the parameter is set, so that Open fetches the rows of the new user ID instead
    // of keeping the ones already loaded.
    filters->Close();
    db::TParam* user = filters->Params().FindParam(QStringLiteral("Key_ID"));
    if (!user)
        user = &filters->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Key_ID"));
    user->SetValue(Variant(int32_t(AUserID)));
    filters->Open();
    const QString file = GetSavedFilterFileName(AAppDir);
    // A single saved row is enough to leave the file alone, so filters taken over at an earlier
    // start are not added a second time.
    if (!filters->IsEmpty() || !QFile::exists(file))
        return 0;
    db::TClientDataSet SavedFilterCDS_Old; // the legacy file's rows
    // a file that cannot be read stays where it is and the start goes on
    try {
        SavedFilterCDS_Old.LoadFromFile(file);
    } catch (const std::exception&) {
        return 0;
    }
    int taken = 0;
    for (SavedFilterCDS_Old.First(); !SavedFilterCDS_Old.Eof(); SavedFilterCDS_Old.Next()) {
        const int id = services::GetGenValue(QStringLiteral("SavedFilter"));
        // Without a new ID the run stops: the rows posted so far stay, the file is not deleted,
        // and the count reached is the answer.
        if (id == 0)
            return taken;
        // The file knows a register, the new row needs a menu item. The query takes an undeleted
        // item of the user's menu group that holds this register and no other, the lowest ID
        // first. If items 12 and 15 both hold just register 3, its filter goes to 12; an item with
        // registers 3 and 4 is passed over.
        const int item = services::GetSQLInt(
            QStringLiteral("select top 1 m.ID from cfg.SpMenuReestr r inner join cfg.SpMenu m on m.ID = r.cfgSpMenu_ID"
                           " where m.cfgSpMenuGroup_ID = (select cfgSpMenuGroup_ID from AdmUsers where ID = :UserID)"
                           " and IsNull(m.IsDel,'N') <> 'Y' and r.cfgSpType_ID = :SpReestrID"
                           " and (select count(*) from cfg.SpMenuReestr where cfgSpMenu_ID = m.ID) = 1 order by m.ID"),
            {{QStringLiteral("UserID"), Variant(int32_t(AUserID))},
                {QStringLiteral("SpReestrID"),
                    Variant(int32_t(SavedFilterCDS_Old.FieldByName(QStringLiteral("SpReestr_ID")).AsInteger()))}});
        // No item fits the register: the row is neither added nor counted, and the ID drawn for it
        // stays unused.
        if (item == 0)
            continue;
        filters->Append();
        filters->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        filters->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(AUserID);
        filters->FieldByName(QStringLiteral("cfgSpMenu_ID")).SetAsInteger(item);
        filters->FieldByName(QStringLiteral("WhereSQL"))
            .SetAsString(SavedFilterCDS_Old.FieldByName(QStringLiteral("WhereSQL")).AsString());
        filters->FieldByName(QStringLiteral("FilterStr"))
            .SetAsString(SavedFilterCDS_Old.FieldByName(QStringLiteral("FilterSTR")).AsString());
        filters->FieldByName(QStringLiteral("Description"))
            .SetAsString(SavedFilterCDS_Old.FieldByName(QStringLiteral("Description")).AsString());
        filters->Post();
        filters->ApplyUpdates(0);
        ++taken;
    }
    QFile::remove(file);
    return taken;
}

bool IsPreviousRow(db::TDataSet& AFilters)
{
    return filters::IsPreviousRow(AFilters);
}

// The first matching row in dataset order wins. On False both output strings keep what the caller
// had in them. The setting SavePreviousFilterEnabled is not consulted here, unlike in
// ForEachSavedFilter.
bool FindPreviousFilter(int AItemID, QString& AWhereSQL, QString& AFilterStr)
{
    db::TDataSet& filters = SavedFilters();
    if (!filters.Active())
        return false;
    for (filters.First(); !filters.Eof(); filters.Next())
        if (filters.FieldByName(QStringLiteral("cfgSpMenu_ID")).AsInteger() == AItemID && IsPreviousRow(filters)) {
            AWhereSQL = filters.FieldByName(QStringLiteral("WhereSQL")).AsString();
            AFilterStr = filters.FieldByName(QStringLiteral("FilterSTR")).AsString();
            return true;
        }
    return false;
}

// AVisit runs in the middle of the walk over the shared dataset, so it must not move that cursor;
// a call to FindPreviousFilter from inside it would upset the loop.
void ForEachSavedFilter(int AItemID,
    const std::function<void(const QString& ADescription, const QString& AWhereSQL, const QString& AFilterStr)>& AVisit)
{
    db::TDataSet& filters = SavedFilters();
    if (!filters.Active())
        return;
    // the previous filter is offered only where the developer setting keeps it
    const bool previous = GlobalInfo().ClientConfig.SavePreviousFilterEnabled;
    for (filters.First(); !filters.Eof(); filters.Next())
        if (filters.FieldByName(QStringLiteral("cfgSpMenu_ID")).AsInteger() == AItemID && (previous || !IsPreviousRow(filters)))
            AVisit(filters.FieldByName(QStringLiteral("Description")).AsString(),
                filters.FieldByName(QStringLiteral("WhereSQL")).AsString(),
                filters.FieldByName(QStringLiteral("FilterSTR")).AsString());
}

void FillSavedFilterMenu(QMenu* AMenu, int AItemID, const TSavedFilterClick& AOnClick)
{
    filters::FillSavedFilterMenu(nullptr, AMenu, AItemID, AOnClick);
}

void ShowSavedFilterSettings(QMenu* AMenu, const forms::TSavedFilterMenuItem& AItem)
{
    filters::ShowSavedFilterSettings(AMenu, AItem);
}

void FillSavedFilterMenu(QMenu* AMenu, TMainReestrPage& APage)
{
    // Cleared before the test, so that with no register shown the menu ends up empty instead of
    // offering the filters of the last one.
    AMenu->clear();
    if (!APage.ReestrMenuItem)
        return;
    // The click reads the page's item at that moment, while the listed filters belong to the item
    // at filling time. The menu therefore has to be filled again when the shown item changes, and
    // the page must outlive its handlers.
    FillSavedFilterMenu(AMenu, APage.ReestrMenuItem->ID,
        [&APage](forms::TSavedFilterMenuItem* AItem) { APage.Init(APage.ReestrMenuItem, AItem->WhereSQL, AItem->FilterStr); });
}

} // namespace ormel::client

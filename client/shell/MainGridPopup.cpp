/*
 * Builds the context menu shared by the register grids and runs its commands on the page's current
 * dataset and view. The constructor creates the items from a table and binds handlers to them by
 * object name; Attach then ties the menu to a grid, and a popup over the rows runs Prepare to show
 * and enable what suits the open register. Commands on several records take the selected IDs or
 * move the dataset's cursor through Walk, which puts it back. Map services are reached through the
 * functions in Calls, and a command's errors end as messages.
 */
#include "client/shell/MainGridPopup.h"

#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/shell/MainPanels.h"

#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/shell/Main.h"
#include "client/shell/MainGridColumns.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/ReestrMenuItem.h"
#include "client/startup/DM.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <set>

namespace ormel::client {

namespace {

const char* const kNoIDColumn = "В таблице не определена колонка для ключевого поля с именем \"ID\".";
const char* const kNotFound = "Ошибка поиска объекта в наборе данных!";

struct TPopupRow {
    const char* Menu; // empty: the popup itself
    const char* Name;
    const char* Caption;
};
// A new submenu starts when the title differs from the last one, so rows of one submenu must not
// be split by rows of another. Its first row must end in "Current": ReestrNYandexMapCurrent names
// the submenu ReestrNYandexMap, which Prepare looks up. The constructor and Prepare use the item
// names as well, so a name has to change in all these places together.
constexpr TPopupRow kItems[] = {
    {"", "NOpenInDesign", "Настроить основной макет карточки реестра"},
    {"", "NOpenInDesignMenu", "Настроить макет карточки реестра для пункта меню"},
    {"", "NAutoDelCards", "Удалить выделенные записи"},
    {"", "AddCurrentObjForMassOperN", "Выбрать текущий         (для массовой операции)"},
    {"", "AddAllObjForMassOperN", "Выбрать все                   (для массовой операции)"},
    {"", "AddSelectedObjForMassOperN", "Выбрать выделенные  (для массовой операции)"},
    {"Яндекс.Карты", "ReestrNYandexMapCurrent", "Показать текущий объект"},
    {"Яндекс.Карты", "ReestrNYandexMapSelected", "Показать выделенные объекты"},
    {"Яндекс.Карты", "ReestrNYandexMapAll", "Показать все объекты"},
    {"ГеоИС", "ReestrNDatumMapCurrent", "Показать текущий объект"},
    {"ГеоИС", "ReestrNDatumMapSelected", "Показать выделенные объекты"},
    {"ГеоИС", "ReestrNDatumMapAll", "Показать все объекты"},
    {"MapInfo", "ReestrNMapInfoCurrent", "Показать текущий объект"},
    {"MapInfo", "ReestrNMapInfoSelected", "Показать выделенные объекты"},
    {"MapInfo", "ReestrNMapInfoAll", "Показать все объекты"},
    {"", "ReestrNRosReestrLandData", "Данные сервиса публичной кадастровой карты Росреестра"},
    {"", "ReestrNRosReestrLandMap", "Показать на публичной кадастровой карте Росреестра"},
};

// The functions keep AMain by reference and must not be called after it is gone.
// ShowReestrForMapObjects is not set here because it needs the page.
TMainMapCalls DefaultCalls(TMain& AMain)
{
    TMainMapCalls c;
    c.CardAdrStr = [&AMain](int AID, int AResType) {
        return AMain.DM()
            .GetDMAppServer()
            .Call(QStringLiteral("GetCardAdrStr"), int32_t(AID), int32_t(0), int32_t(AResType))
            .AsString();
    };
    c.CardAdrStrs = [](const std::vector<int>& AIDs, int AResType) { return services::GetCardAdrStrs(AIDs, 0, AResType); };
    c.ShowAdrOnYandexMap = [](const QString& AAddress) { services::ShowAdrOnYandexMap(AAddress); };
    c.ShowMapPoints = [](const QString& ATitle, const QString& AList) { services::ShowMapPoints(ATitle, AList); };
    c.ShowMapInfo = [](const std::vector<std::pair<QString, QString>>& AObjects, const QString& AAddress) {
        VariantArray objects;
        for (const auto& [id, knum] : AObjects)
            objects.push_back(Variant(VariantArray {Variant(id), Variant(knum)}));
        try {
            services::OpenServiceWindow(
                QStringLiteral("TMapInfoFrm"), {{"Objects", Variant(objects)}, {"Address", AAddress}, {"Area", 0.0}});
        } catch (const EAbort&) {
            // EAbort goes on to the menu handler, which ends the command silently; the next catch
            // would show it as a map error.
            throw;
        } catch (const std::exception& e) {
            services::ShowError(QStringLiteral("Ошибка открытия карты!\r\n") + QString::fromUtf8(e.what()));
        }
    };
    c.ShowRosReestrLandData = [](const QString& AKNum) { services::ShowRosReestrLandData(AKNum, 0, 0, 0); };
    c.OpenRosreestrMapByCadNum = [](const QString& AKNum) {
        QString url;
        if (services::GetRosreestrMapUrl(AKNum, url) && !url.isEmpty())
            QDesktopServices::openUrl(QUrl(url));
    };
    c.GeoISMapURL = [] {
        QString url;
        services::GetGeoISMapURL(url);
        return url;
    };
    c.RosReestrEnabled = [] { return services::SystemConsts().Flag(QStringLiteral("EnableRosReestr")); };
    return c;
}

} // namespace

TMainGridPopup::TMainGridPopup(TMainReestrPage& APage)
    : FPage(APage)
{
    TMain& main = APage.Main();
    GridPopupMenu = new QMenu(&main);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    QMenu* sub = nullptr;
    QString subTitle;
    for (const TPopupRow& r : kItems) {
        const QString menu = QString::fromUtf8(r.Menu);
        QMenu* into = GridPopupMenu;
        if (!menu.isEmpty()) {
            if (menu != subTitle) {
                sub = GridPopupMenu->addMenu(menu);
                // the family is named by its first item without "Current"
                sub->setObjectName(QString::fromLatin1(r.Name).remove(QLatin1String("Current")));
                subTitle = menu;
            }
            into = sub;
        }
        QAction* a = into->addAction(QString::fromUtf8(r.Caption));
        a->setObjectName(QString::fromLatin1(r.Name));
    }
    // This replaces the whole struct, so the page's own function has to be set after it. The
    // handlers read Calls when they run, so a function changed later takes effect.
    Calls = DefaultCalls(main);
    // A false from OpenMapNode gets one of two messages: if TMapFrm is registered the tree has no
    // map node, otherwise the window itself is missing.
    Calls.ShowReestrForMapObjects = [this](int AMapKind, const QString& AIDs, const TReestrMenuItem* AMapRM, int ARecordReestr) {
        // the first map node of the map kind, on the objects of the record's register
        if (!FPage.OpenMapNode(AMapKind, TMapOpening {AIDs, AMapRM, ARecordReestr, {}}))
            services::ShowError(services::IsServiceWindowRegistered(QStringLiteral("TMapFrm"), QStringLiteral("InMainForm"))
                    ? QStringLiteral("В дереве реестров нет карты \"ГеоИС\".")
                    : QStringLiteral("Окно \"TMapFrm\" не зарегистрировано"));
    };
    // Exceptions must not leave a Qt slot, so EAbort ends the command quietly and other standard
    // exceptions become a message. The menu is the context of the connections, which end with it,
    // so this object must live as long as the menu. AName must be one of kItems, or there is no
    // item to connect.
    auto on = [this](const char* AName, std::function<void()> AHandler) {
        QObject::connect(Item(QString::fromLatin1(AName)), &QAction::triggered, GridPopupMenu, [this, AHandler] {
            try {
                AHandler();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    on("NOpenInDesign", [this] { OpenInDesign(false); });
    on("NOpenInDesignMenu", [this] { OpenInDesign(true); });
    on("NAutoDelCards", [this] { DeleteSelected(); });
    on("AddCurrentObjForMassOperN", [this] { FPage.Panels->AddObjForMassOper(false); });
    on("AddAllObjForMassOperN", [this] { FPage.Panels->AddObjForMassOper(true); });
    on("AddSelectedObjForMassOperN", [this] {
        // The panel is shown before its window is asked for. The window may still be null, and
        // then nothing is added.
        if (!FPage.Panels->MainMassOperVisible())
            FPage.Panels->SetMainMassOperVisible(true);
        if (IMassOperWindow* m = FPage.Panels->MainMassOperFrm(); m && FPage.cxDBGrid)
            m->AddSelectedObj(FPage.cxDBGrid);
    });
    on("ReestrNYandexMapCurrent", [this] { YandexMap(TWalkScope::Current); });
    on("ReestrNYandexMapSelected", [this] { YandexMap(TWalkScope::Selected); });
    on("ReestrNYandexMapAll", [this] { YandexMap(TWalkScope::All); });
    on("ReestrNDatumMapCurrent", [this] { DatumMap(TWalkScope::Current); });
    on("ReestrNDatumMapSelected", [this] { DatumMap(TWalkScope::Selected); });
    on("ReestrNDatumMapAll", [this] { DatumMap(TWalkScope::All); });
    on("ReestrNMapInfoCurrent", [this] { MapInfo(TWalkScope::Current); });
    on("ReestrNMapInfoSelected", [this] { MapInfo(TWalkScope::Selected); });
    on("ReestrNMapInfoAll", [this] { MapInfo(TWalkScope::All); });
    on("ReestrNRosReestrLandData", [this] {
        if (FPage.CDS && FPage.CDS->Active())
            Calls.ShowRosReestrLandData(FPage.CDS->FieldByName(QStringLiteral("FullKNum")).AsString());
    });
    on("ReestrNRosReestrLandMap", [this] {
        if (FPage.CDS && FPage.CDS->Active())
            Calls.OpenRosreestrMapByCadNum(FPage.CDS->FieldByName(QStringLiteral("FullKNum")).AsString());
    });

    // the export entries and the export button: the menu's copies call the main window's export
    services::SetDefaultExportMenuItem(services::GlobalExportMenu());
    services::AddExportMenuItems(GridPopupMenu, ExportMenus, 0);
    // Disconnecting with a null receiver removes whatever handlers a copied entry has, so a click
    // does not also run the old export. Each entry carries its format number in data(). Entries
    // added to the submenu later are not rewired.
    auto rewire = [this](QAction* AEntry, bool ASelected) {
        for (QAction* a : AEntry->menu()->actions()) {
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, GridPopupMenu, [this, a, ASelected] {
                try {
                    ExportGrid(a->data().toInt(), ASelected);
                } catch (const EAbort&) {
                } catch (const std::exception& e) {
                    services::ShowError(QString::fromUtf8(e.what()));
                }
            });
        }
    };
    rewire(ExportMenus[0].ExportAll, false);
    rewire(ExportMenus[0].ExportSelected, true);
    // Tag keeps the default format for the button, and ActionExport reads it at each click. If it
    // was never set, toInt gives 0.
    if (QAction* def = services::GetDefaultMenuItem(services::GlobalExportMenu()))
        FPage.ExportBtn->setProperty("Tag", def->data());
    ExportBtnMenu = new QMenu(FPage.ExportBtn);
    ExportBtnMenu->setObjectName(QStringLiteral("ExportBtnMenu"));
    services::CopyMenuItems(ExportBtnMenu, services::GlobalExportMenu(), [this](QAction* AItem) {
        try {
            ExportBtnClick(AItem->data().toInt());
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    FPage.ExportBtn->setMenu(ExportBtnMenu);
    FPage.ExportBtn->setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(FPage.ActionExport, &QAction::triggered, GridPopupMenu,
        [this] { ExportBtnClick(FPage.ExportBtn->property("Tag").toInt()); });
}

// The callbacks keep the view that is active now, so the grid must have its view before this call.
void TMainGridPopup::Attach(ui::TOrmelGrid* AGrid)
{
    auto* component = new services::TGridPopupMenu(AGrid, AGrid);
    component->setObjectName(QStringLiteral("GPM_") + AGrid->ActiveView()->objectName());
    component->RowsMenu = GridPopupMenu;
    ui::TOrmelGridDBTableView* view = AGrid->ActiveView();
    component->OnPopup = [this, view](int AHitTest) {
        QString status;
        if (!services::PrepareGridPopup(*view, AHitTest, status))
            return false;
        // A header or footer popup does not need the row items, so Prepare is skipped there. Ctrl
        // is read from the keyboard as the menu opens, and holding it is what makes NAutoDelCards
        // visible.
        if (AHitTest != services::TGridPopupMenu::htColumnHeader && AHitTest != services::TGridPopupMenu::htFooter)
            Prepare(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
        return true;
    };
    services::AddGridColumnMenuItems(
        component, 0, [this, view] { ColumnsChanged(view); },
        [this, view] {
            // The layout belongs to the page's current menu item, so a view the page no longer
            // shows is left alone.
            if (!FPage.ReestrMenuItem || FPage.cxDBGrid != view)
                return;
            FPage.RestoreGridLayout(view, FPage.ReestrMenuItem, true);
            ColumnsChanged(view);
        },
        AGrid);
}

void TMainGridPopup::ColumnsChanged(ui::TOrmelGridDBTableView* AView)
{
    // more columns than at the load may need data the list did not read
    int visible = 0;
    for (int c = 0; c < AView->header()->count(); ++c)
        visible += AView->header()->isSectionHidden(c) ? 0 : 1;
    // Only a growing count marks the table: with 10 columns recorded, 11 visible ones mark it and
    // 9 do not.
    if (visible > TableVisibleColumns(AView->objectName()))
        SetTableChanged(AView->objectName(), true);
    auto ask = AskRefresh ? AskRefresh : [](const QString& AText) {
        return services::AskButtons(AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1);
    };
    // After an agreed refresh the count taken before it becomes the new record for later
    // comparisons. Otherwise the old count stays.
    if (AskRefreshAfterColumnChange(AView->objectName(), ask)) {
        FPage.RefreshBtnClick();
        SetTableVisibleColumns(AView->objectName(), visible);
    }
}

void TMainGridPopup::ExportBtnClick(int AFormat)
{
    // isHidden tells whether the button itself was hidden; isVisible would also be false while one
    // of its parents is not shown.
    if (FPage.ExportBtn->isHidden() || !FPage.ActionExport->isEnabled())
        return;
    ExportGrid(AFormat, false);
}

// The first register of the menu item is passed on, or 0 when it lists none. With ASelected and
// nothing selected the filter lets no row through, but the export still runs.
void TMainGridPopup::ExportGrid(int AFormat, bool ASelected)
{
    ui::TOrmelGridDBTableView* view = FPage.cxDBGrid;
    if (!view || !FPage.CDS || !FPage.CDS->Active() || !FPage.ReestrMenuItem)
        return;
    const int reestr = FPage.ReestrMenuItem->ReestrIDList.empty() ? 0 : FPage.ReestrMenuItem->ReestrIDList.front();
    services::TExportGrid grid = services::ExportGridOf(*view);
    if (!ASelected) {
        services::ExportGridToFile(reestr, grid, AFormat, false, false, 0, false);
        return;
    }
    // the selected rows, in the list's order
    std::vector<int> ids;
    if (!SelectedIDs(ids))
        return;
    const std::set<int> wanted(ids.begin(), ids.end());
    db::TDataSet* ds = FPage.CDS;
    // The filter tests the dataset's current record, so the cursor has to be on the row being
    // asked about. It holds wanted by reference, so grid must not be used after this method
    // returns.
    grid.Include = [ds, &wanted] { return wanted.contains(ds->FieldByName(QStringLiteral("ID")).AsInteger()); };
    services::ExportGridToFile(reestr, grid, AFormat, false, false, 0, false);
}

// findChild searches the submenus too, so items at both levels are found. An unknown name gives
// null, which Prepare would dereference.
QAction* TMainGridPopup::Item(const QString& AName) const
{
    return GridPopupMenu->findChild<QAction*>(AName);
}

// The kind of register decides which map items are visible, the presence of records which are
// enabled. Kind 3 can show all four map groups, kind 5 only Rosreestr and Yandex, kind 4 only
// Yandex. Without a menu item the kind is 0, which is in none of the sets, so all four are hidden.
void TMainGridPopup::Prepare(bool ACtrlDelete)
{
    const int kind = FPage.ReestrMenuItem ? FPage.ReestrMenuItem->SpQueryName_ID : 0;
    const bool notEmpty = FPage.CDS && FPage.CDS->Active() && !FPage.CDS->IsEmpty();
    const bool ros = Calls.RosReestrEnabled && Calls.RosReestrEnabled() && std::set<int> {1, 2, 3, 5, 6, 8, 9}.count(kind) > 0;
    for (const char* n : {"ReestrNRosReestrLandData", "ReestrNRosReestrLandMap"}) {
        Item(QString::fromLatin1(n))->setVisible(ros);
        Item(QString::fromLatin1(n))->setEnabled(notEmpty);
    }
    // A submenu is shown, hidden and enabled through its menuAction, the entry it has in the
    // parent menu. AMenu must be a name the constructor gave, as the result is used unchecked.
    auto family = [&](const char* AMenu, bool AVisible) {
        auto* menu = GridPopupMenu->findChild<QMenu*>(QString::fromLatin1(AMenu));
        menu->menuAction()->setVisible(AVisible);
        menu->menuAction()->setEnabled(notEmpty);
    };
    // The kind is tested first, so the map address is asked for only on the four kinds that can
    // use it.
    family("ReestrNDatumMap", std::set<int> {1, 2, 3, 26}.count(kind) > 0 && Calls.GeoISMapURL && !Calls.GeoISMapURL().isEmpty());
    family("ReestrNYandexMap", std::set<int> {1, 2, 3, 4, 5, 6, 8, 9, 26}.count(kind) > 0);
    family(
        "ReestrNMapInfo", kind == 3 && services::SystemConsts().GISName.trimmed().toUpper().contains(QLatin1String("MAPINFO")));
    const auto& svc = services::Services();
    const bool designer = svc.UserGrandAdmin;
    Item(QStringLiteral("NOpenInDesign"))->setVisible(designer);
    Item(QStringLiteral("NOpenInDesignMenu"))->setVisible(designer);
    Item(QStringLiteral("NAutoDelCards"))->setVisible(ACtrlDelete);
    for (const char* name : {"AddCurrentObjForMassOperN", "AddAllObjForMassOperN", "AddSelectedObjForMassOperN"})
        Item(QString::fromLatin1(name))->setEnabled(notEmpty);
    services::UpdateExportMenuItems(ExportMenus, 0, FPage.cxDBGrid, FPage.CanAdmReestrExport);
}

// Reads the record under the cursor; the caller must have made sure that the dataset is set and
// open.
int TMainGridPopup::CurrentID() const
{
    return FPage.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
}

// False means there is no ID column and the user has been told; true with an empty list means
// nothing is selected. selectedRows gives one index for each fully selected row. A value that is
// not an integer becomes 0, so the list keeps one entry per row.
bool TMainGridPopup::SelectedIDs(std::vector<int>& AIDs)
{
    AIDs.clear();
    ui::TOrmelGridDBTableView* view = FPage.cxDBGrid;
    const int column = view ? view->Model().ColumnOfField(QStringLiteral("ID")) : -1;
    if (column < 0) {
        services::ShowError(QString::fromUtf8(kNoIDColumn));
        return false;
    }
    for (const QModelIndex& row : view->selectionModel()->selectedRows(column)) {
        bool ok = false;
        const int id = row.data(Qt::EditRole).toInt(&ok);
        AIDs.push_back(ok ? id : 0);
    }
    return true;
}

// Calls AVisit with the cursor on each record of the scope, and not at all when the dataset is
// closed or empty, so a visit may use CurrentID. AVisit must not move the cursor itself: for All,
// Next goes on from wherever it stands.
void TMainGridPopup::Walk(TWalkScope AScope, const std::function<void()>& AVisit)
{
    db::TDataSet* ds = FPage.CDS;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    if (AScope == TWalkScope::Current) {
        AVisit();
        return;
    }
    std::vector<int> ids;
    if (AScope == TWalkScope::Selected && !SelectedIDs(ids))
        return;
    const int saved = CurrentID();
    services::THourGlass wait;
    ds->DisableControls();
    // The destructor runs at every exit, also when a lookup or a visit throws. It returns to the
    // saved record before EnableControls, so the controls wake up on the row the user left. It is
    // created after DisableControls to keep the two calls paired.
    struct TRestore {
        db::TDataSet* DS;
        int ID;
        ~TRestore()
        {
            DS->Locate(QStringLiteral("ID"), Variant(int32_t(ID)));
            DS->EnableControls();
        }
    } restore {ds, saved};
    if (AScope == TWalkScope::All) {
        for (ds->First(); !ds->Eof(); ds->Next())
            AVisit();
        return;
    }
    for (int id : ids) {
        // An ID that is no longer in the dataset ends the walk, though the records before it have
        // been visited by then.
        if (!ds->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
            throw EOrmelError(QString::fromUtf8(kNotFound));
        AVisit();
    }
}

void TMainGridPopup::DeleteSelected()
{
    ui::TOrmelGridDBTableView* view = FPage.cxDBGrid;
    if (!view || !view->selectionModel() || !view->selectionModel()->hasSelection()) {
        services::ShowError(QStringLiteral("Выделенные записи отсутствуют!"));
        return;
    }
    // The IDs are copied before any card is opened, so the loop does not depend on a selection
    // that may change meanwhile.
    std::vector<int> ids;
    if (!SelectedIDs(ids))
        return;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить выделенные записи?"), 99,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    // The flag lives outside this class, so it is raised only after the user has agreed, and TOff
    // lowers it at every exit, also on an exception.
    services::DeleteSelectedRecordsMode() = true;
    struct TOff {
        ui::TOrmelGridDBTableView* V;
        ~TOff()
        {
            services::DeleteSelectedRecordsMode() = false;
            if (V->selectionModel())
                V->selectionModel()->clearSelection();
        }
    } off {view};
    // A missing record stops the loop, a failed card does not. With IDs 5, 6 and 7, if the card of
    // 5 throws, 6 is still tried; if 6 cannot be found, a message is shown and 7 is not tried.
    for (int id : ids) {
        if (!FPage.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)))) {
            services::ShowError(QString::fromUtf8(kNotFound));
            break;
        }
        try {
            FPage.ShowCard(1);
        } catch (const EAbort&) {
        } catch (const std::exception&) {
            // a card that failed is left; the others go on
        }
    }
}

void TMainGridPopup::YandexMap(TWalkScope AScope)
{
    if (AScope == TWalkScope::Current) {
        if (!FPage.CDS || !FPage.CDS->Active() || FPage.CDS->IsEmpty())
            return;
        const QString address = Calls.CardAdrStr(CurrentID(), 10).trimmed();
        if (!address.isEmpty())
            Calls.ShowAdrOnYandexMap(address);
        return;
    }
    std::vector<int> ids;
    // The IDs are collected first, so all addresses are asked for in one call after Walk has put
    // the cursor back.
    Walk(AScope, [&] { ids.push_back(CurrentID()); });
    QString list;
    // Blank addresses are dropped and the last semicolon is cut: " A ", "" and "B" give "A;B;" and
    // then "A;B". chop does nothing to an empty string, and then no map opens.
    for (const QString& a : Calls.CardAdrStrs(ids, 10))
        if (const QString address = a.trimmed(); !address.isEmpty())
            list += address + QLatin1Char(';');
    list.chop(1);
    if (!list.isEmpty())
        Calls.ShowMapPoints(
            AScope == TWalkScope::Selected ? QStringLiteral("Выделенные объекты") : QStringLiteral("Выбранные фильтром объекты"),
            list);
}

void TMainGridPopup::DatumMap(TWalkScope AScope)
{
    QStringList ids;
    Walk(AScope, [&] { ids << QString::number(CurrentID()); });
    // A non-empty list, such as "5,7", also proves that the dataset is open. The cursor is back on
    // its former record when the register is asked for.
    if (!ids.isEmpty())
        Calls.ShowReestrForMapObjects(
            3, ids.join(QLatin1Char(',')), FPage.ReestrMenuItem, services::GetDataSetReestrID(FPage.CDS));
}

void TMainGridPopup::MapInfo(TWalkScope AScope)
{
    std::vector<std::pair<QString, QString>> objects;
    Walk(AScope, [&] {
        QString knum = FPage.CDS->FieldByName(QStringLiteral("FullKNum")).AsString();
        // Spaces inside the number are removed too, so "12 34" is passed as "1234".
        knum.remove(QLatin1Char(' '));
        objects.emplace_back(QString::number(CurrentID()), knum);
    });
    if (objects.empty())
        return;
    // CurrentID can be read here because a non-empty list means the dataset is open and has a
    // record. For several objects the address stays empty.
    const QString address = AScope == TWalkScope::Current ? Calls.CardAdrStr(CurrentID(), 2) : QString();
    Calls.ShowMapInfo(objects, address);
}

void TMainGridPopup::OpenInDesign(bool AForItem)
{
    if (!FPage.CardBtn->isVisible() || !FPage.CardBtn->isEnabled() || !FPage.CDS)
        return;
    const int reestr = services::GetDataSetReestrID(FPage.CDS);
    // Without a register the card cannot be addressed; the menu handler shows this exception as a
    // message.
    if (reestr == 0)
        throw EOrmelError(QStringLiteral("Не удалось определить реестр записи"));
    // The last argument ties the layout to one menu item by its ID; 0 stands for the register's
    // main layout and is also passed when the page has no menu item.
    services::ShowObjectCard(CurrentID(), reestr, 7, AForItem && FPage.ReestrMenuItem ? FPage.ReestrMenuItem->ID : 0);
}

} // namespace ormel::client

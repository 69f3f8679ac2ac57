#include "client/plugins/PluginGrid.h"

#include "client/plugins/PluginCore.h"
#include "core/OrmelError.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>

namespace ormel::client::plugins {

namespace {

using ui::TDataSetProxy;

[[noreturn]] void NoView()
{
    throw EOrmelError(QStringLiteral("Нет активного представления таблицы"));
}
TGridView& ViewOf(TGridView* AView)
{
    if (!AView)
        NoView();
    return *AView;
}

void Message(const QString& AText, int AIcon, const QString& ATitle = {})
{
    if (PluginCoreServices().HostMessage)
        PluginCoreServices().HostMessage(AText, AIcon, ATitle);
    else
        ui::ShowMessageOK(AText, AIcon, ATitle);
}

// The displayed rows in order: group lines, and the lines of expanded groups.
std::vector<QModelIndex> Rows(TGridView& v)
{
    std::vector<QModelIndex> rows;
    QAbstractItemModel* m = v.model();
    std::vector<QModelIndex> stack;
    auto walk = [&](auto&& self, const QModelIndex& parent) -> void {
        const int n = m->rowCount(parent);
        for (int r = 0; r < n; ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            rows.push_back(i);
            if (m->hasChildren(i) && v.isExpanded(i))
                self(self, i);
        }
    };
    walk(walk, QModelIndex());
    return rows;
}

// The records that pass the filter, in display order (those of collapsed groups included).
std::vector<int> FilteredRecords(TGridView& v)
{
    std::vector<int> recs;
    TDataSetProxy& p = v.DataController();
    auto walk = [&](auto&& self, const QModelIndex& parent) -> void {
        const int n = p.rowCount(parent);
        for (int r = 0; r < n; ++r) {
            const QModelIndex i = p.index(r, 0, parent);
            const int src = p.SourceRow(i);
            if (src >= 0)
                recs.push_back(src);
            else
                self(self, i);
        }
    };
    walk(walk, QModelIndex());
    return recs;
}

int FocusedRecord(TGridView& v)
{
    const QModelIndex cur = v.currentIndex();
    return cur.isValid() ? v.DataController().SourceRow(cur.siblingAtColumn(0)) : -1;
}

int RowOf(TGridView& v, const QModelIndex& AIndex)
{
    const std::vector<QModelIndex> rows = Rows(v);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == AIndex.siblingAtColumn(0))
            return int(i);
    return -1;
}

void FocusRecord(TGridView& v, int ARecord)
{
    TDataSetProxy& p = v.DataController();
    const QModelIndex i = p.mapFromSource(p.Source()->index(ARecord, 0));
    if (!i.isValid())
        throw EOrmelError(QStringLiteral("Запись не отображается"));
    for (QModelIndex g = i.parent(); g.isValid(); g = g.parent())
        v.expand(g);
    // moving the focus keeps the selection, as the plug-in walks the selected rows
    v.selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
}

void FocusRow(TGridView& v, int ARow)
{
    const std::vector<QModelIndex> rows = Rows(v);
    if (ARow < 0 || ARow >= int(rows.size()))
        throw EOrmelError(QStringLiteral("Строка вне таблицы"));
    v.selectionModel()->setCurrentIndex(rows[size_t(ARow)], QItemSelectionModel::NoUpdate);
}

std::vector<int> SelectedRows(TGridView& v)
{
    std::vector<int> rows;
    if (!v.selectionModel())
        return rows;
    const std::vector<QModelIndex> all = Rows(v);
    for (const QModelIndex& s : v.selectionModel()->selectedRows(0))
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == s) {
                rows.push_back(int(i));
                break;
            }
    return rows;
}

template <typename F> bool Guard(const char* AName, bool ASelected, F&& AWork)
{
    try {
        return AWork();
    } catch (const std::exception&) {
        const QString routine = QString::fromLatin1(AName);
        Message(ASelected
                ? QStringLiteral("Ошибка при установке фокуса на записи. Сообщите разработчикам об этой ошибке (%1)!")
                      .arg(routine)
                : QStringLiteral("Ошибка при переходе к записи. Сообщите разработчикам об этой ошибке (%1)!").arg(routine),
            ui::miError);
        return false;
    }
}

template <typename F> int GuardIndex(const char* AProperty, F&& AWork)
{
    try {
        return AWork();
    } catch (const std::exception&) {
        Message(QStringLiteral("Ошибка при получении значения \"%1\". Сообщите разработчикам об этой ошибке!")
                    .arg(QString::fromLatin1(AProperty)),
            ui::miError);
        return 0;
    }
}

bool StepFiltered(TGridView* AView, int AStep, bool AFromEnd)
{
    TGridView& v = ViewOf(AView);
    const std::vector<int> recs = FilteredRecords(v);
    if (recs.empty())
        return false;
    int target;
    if (AStep == 0)
        target = AFromEnd ? int(recs.size()) - 1 : 0;
    else {
        const int focused = FocusedRecord(v);
        int i = -1;
        for (size_t k = 0; k < recs.size(); ++k)
            if (recs[k] == focused)
                i = int(k);
        target = i + AStep;
        if (target < 0 || target >= int(recs.size()))
            return false;
    }
    FocusRecord(v, recs[size_t(target)]);
    return true;
}

} // namespace

bool plgGoToFirst(TGridView* AView)
{
    return Guard("plgGoToFirst", false, [&] { return StepFiltered(AView, 0, false); });
}
bool plgGoToLast(TGridView* AView)
{
    return Guard("plgGoToLast", false, [&] { return StepFiltered(AView, 0, true); });
}
bool plgGoToPrev(TGridView* AView)
{
    return Guard("plgGoToPrev", false, [&] { return StepFiltered(AView, -1, false); });
}
bool plgGoToNext(TGridView* AView)
{
    return Guard("plgGoToNext", false, [&] { return StepFiltered(AView, 1, false); });
}

bool plgGoToFirstSelected(TGridView* AView)
{
    return Guard("plgGoToFirstSelected", true, [&] {
        const std::vector<int> sel = SelectedRows(ViewOf(AView));
        if (sel.empty())
            return false;
        FocusRow(*AView, sel.front());
        return true;
    });
}
bool plgGoToLastSelected(TGridView* AView)
{
    return Guard("plgGoToLastSelected", true, [&] {
        const std::vector<int> sel = SelectedRows(ViewOf(AView));
        if (sel.empty())
            return false;
        FocusRow(*AView, sel.back());
        return true;
    });
}
bool plgGoToPrevSelected(TGridView* AView)
{
    return Guard("plgGoToPrevSelected", true, [&] {
        TGridView& v = ViewOf(AView);
        const int focused = RowOf(v, v.currentIndex());
        const std::vector<int> sel = SelectedRows(v);
        for (auto it = sel.rbegin(); it != sel.rend(); ++it)
            if (*it < focused) {
                FocusRow(v, *it);
                return true;
            }
        return false;
    });
}
bool plgGoToNextSelected(TGridView* AView)
{
    return Guard("plgGoToNextSelected", true, [&] {
        TGridView& v = ViewOf(AView);
        const int focused = RowOf(v, v.currentIndex());
        for (int r : SelectedRows(v))
            if (r > focused) {
                FocusRow(v, r);
                return true;
            }
        return false;
    });
}

int plgGetFilteredRecordIndex(TGridView* AView)
{
    return GuardIndex("FilteredRecordIndex", [&] {
        TGridView& v = ViewOf(AView);
        const std::vector<int> recs = FilteredRecords(v);
        if (recs.empty())
            return 0;
        const int focused = FocusedRecord(v);
        for (size_t i = 0; i < recs.size(); ++i)
            if (recs[i] == focused)
                return int(i);
        return -1;
    });
}
int plgGetFocusedRecordIndex(TGridView* AView)
{
    return GuardIndex("FocusedRecordIndex", [&] { return FocusedRecord(ViewOf(AView)); });
}
int plgGetFocusedRowIndex(TGridView* AView)
{
    return GuardIndex("FocusedRowIndex", [&] {
        TGridView& v = ViewOf(AView);
        return RowOf(v, v.currentIndex());
    });
}
int plgGetFocusedDataRowIndex(TGridView* AView)
{
    return GuardIndex("FocusedDataRowIndex", [&] {
        TGridView& v = ViewOf(AView);
        const QModelIndex cur = v.currentIndex().siblingAtColumn(0);
        int n = 0;
        for (const QModelIndex& r : Rows(v)) {
            if (r == cur)
                return v.DataController().SourceRow(r) >= 0 ? n : -1;
            if (v.DataController().SourceRow(r) >= 0)
                ++n;
        }
        return -1;
    });
}
bool plgSetFocusedRecordIndex(TGridView* AView, int AIndex)
{
    try {
        FocusRecord(ViewOf(AView), AIndex);
        return true;
    } catch (const std::exception&) {
        Message(QStringLiteral(
                    "Ошибка при получении установке значения \"FocusedRecordIndex\". Сообщите разработчикам об этой ошибке!"),
            ui::miError);
        return false;
    }
}
bool plgSetFocusedRowIndex(TGridView* AView, int AIndex)
{
    try {
        FocusRow(ViewOf(AView), AIndex);
        return true;
    } catch (const std::exception&) {
        Message(QStringLiteral("Ошибка при установке значения \"FocusedRowIndex\". Сообщите разработчикам об этой ошибке!"),
            ui::miError);
        return false;
    }
}

void plgClearGrouping(TGridView* AView)
{
    try {
        TGridView& v = ViewOf(AView);
        TDataSetProxy& p = v.DataController();
        for (int c : p.GroupColumns())
            v.header()->setSectionHidden(c, false);
        p.SetGroupColumns({});
    } catch (const std::exception&) {
        Message(QStringLiteral("Не удалось сбросить группировки в таблице."), ui::miShieldError, QStringLiteral("Ошибка"));
    }
}

void plgBeginUpdate(TGridView* AView)
{
    if (!AView)
        return;
    try {
        AView->setUpdatesEnabled(false);
    } catch (const EOrmelError& e) {
        Message(QStringLiteral("Ошибка во время блокировки обновления таблицы (%1).").arg(e.Message()), ui::miShieldError,
            QStringLiteral("Ошибка"));
    }
}

void plgEndUpdate(TGridView* AView)
{
    if (!AView)
        return;
    try {
        AView->setUpdatesEnabled(true);
    } catch (const EOrmelError& e) {
        Message(QStringLiteral("Ошибка во время снятия блокировки обновления таблицы (%1).").arg(e.Message()), ui::miShieldError,
            QStringLiteral("Ошибка"));
    }
}

void plgSetMultiSelect(TGridView* AView, bool AValue)
{
    ViewOf(AView).setSelectionMode(AValue ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}
bool plgGetMultiSelect(TGridView* AView)
{
    const auto mode = ViewOf(AView).selectionMode();
    return mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection;
}
int plgGetSelectedCount(TGridView* AView)
{
    TGridView& v = ViewOf(AView);
    return v.selectionModel() ? int(v.selectionModel()->selectedRows(0).size()) : 0;
}
int plgRowsCount(TGridView* AView)
{
    return AView ? int(Rows(*AView).size()) : 0;
}
int plgFilteredRecordCount(TGridView* AView)
{
    return ViewOf(AView).DataController().VisibleRecordCount();
}

} // namespace ormel::client::plugins

/*
 * Finds the source row behind a view's cell, gathers the row's values and puts the look the
 * painting rules return on the cell's style option. Drawing enters through the delegate's
 * initStyleOption, which fills the option and then calls the hook; the painters here fit such a
 * hook, and each ends in ApplyCellLook. A cell without a source row, such as a group row, leaves
 * the option untouched. The row and the settings are read anew for a cell, while recoloured
 * palettes are cached from one cell to the next.
 */
#include "client/services/openers/ListPainters.h"

#include "client/services/core/MoneyWindows.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/DataSetTreeModel.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QStyle>
#include <unordered_map>

namespace ormel::client::services {

namespace {

// One source row of a dataset model; a cell that cannot be read gives the default.
struct TRow {
    const ui::TDataSetModel& Model;
    int Row;

    Variant Value(int AColumn) const
    {
        if (AColumn < 0 || AColumn >= Model.columnCount())
            return Variant::Null();
        try {
            return Model.Value(Row, AColumn);
        } catch (const std::exception&) {
            return Variant::Null();
        }
    }
    // Three outcomes the rules tell apart: a negative column gives nullopt (the list has no such
    // column), an empty, unreadable or unconvertible cell gives ADefault, anything else the
    // converted value. For State, column -1 leaves the role unset while an empty cell gives -1.
    template <typename T, typename F> std::optional<T> Read(int AColumn, T ADefault, F AConvert) const
    {
        if (AColumn < 0)
            return std::nullopt;
        const Variant v = Value(AColumn);
        if (v.IsEmptyOrNull())
            return ADefault;
        try {
            return AConvert(v);
        } catch (const std::exception&) {
            return ADefault;
        }
    }
    std::optional<int> Int(int AColumn, int ADefault) const
    {
        return Read<int>(AColumn, ADefault, [](const Variant& v) { return int(v.AsInteger()); });
    }
    // An integer compared with a setting: an empty cell matches nothing.
    std::optional<int> Key(int AColumn) const
    {
        return Read<int>(AColumn, -1, [](const Variant& v) { return int(v.AsInteger()); });
    }
    std::optional<QString> Text(int AColumn, const QString& ADefault = {}) const
    {
        return Read<QString>(AColumn, ADefault, [](const Variant& v) { return v.AsString(); });
    }
    std::optional<TDateTime> Date(int AColumn, TDateTime ADefault) const
    {
        return Read<TDateTime>(AColumn, ADefault, [](const Variant& v) { return v.AsDateTime(); });
    }
};

bool Selected(const QStyleOptionViewItem& AOption)
{
    return AOption.state & QStyle::State_Selected;
}

// The source row of a grid's cell; -1 for a group row.
int GridRow(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex)
{
    return AIndex.isValid() ? AView.DataController().SourceRow(AIndex) : -1;
}

int TreeRow(ui::TOrmelDBTreeList& ATree, const QModelIndex& AIndex)
{
    return AIndex.isValid() && ATree.TreeModel() ? ATree.TreeModel()->SourceRow(AIndex) : -1;
}

void PaintReestr(const ui::TDataSetModel& AModel, int ARow, QStyleOptionViewItem& AOption, TReestrPainter APainter, int K,
    const TReestrPaintColumns& AColumns)
{
    if (ARow < 0)
        return;
    ApplyCellLook(
        PaintReestrCell(APainter, K, ReadReestrRow(AModel, ARow, AColumns), Selected(AOption), CurrentPaintSettings()), AOption);
}

} // namespace

TReestrRowValues ReadReestrRow(const ui::TDataSetModel& AModel, int ARow, const TReestrPaintColumns& C)
{
    const TRow r {AModel, ARow};
    // These must stay the same days as KMinDay and KMaxDay in ListPainting.cpp: an empty end date
    // becomes 1 January 2100, and the planned-end rule recognises an open contract by that very
    // day.
    static const TDateTime kFirstDay = TDateTime::EncodeDate(1699, 1, 1), kLastDay = TDateTime::EncodeDate(2100, 1, 1);
    TReestrRowValues v;
    v.BegDat = r.Date(C.BegDat, kFirstDay);
    v.EndDat = r.Date(C.EndDat, kLastDay);
    v.State = r.Int(C.State, -1);
    v.Bankrot = r.Int(C.Bankrot, -1);
    v.Dolg = r.Text(C.Dolg);
    v.SubAr = r.Int(C.SubAr, 0);
    v.Kazna = r.Text(C.Kazna);
    v.NoReg = r.Text(C.NoReg, QStringLiteral("N"));
    v.Zalog = r.Text(C.Zalog, QStringLiteral("N"));
    v.PlanEndDat = r.Date(C.PlanEndDat, kLastDay);
    v.Category = r.Key(C.Category);
    v.Emergency = r.Text(C.Emergency, QStringLiteral("N"));
    v.Uninhabitable = r.Text(C.Uninhabitable, QStringLiteral("N"));
    v.Closed = r.Text(C.Closed, QStringLiteral("N"));
    v.NeedUNachPlat = r.Text(C.NeedUNachPlat, QStringLiteral("N"));
    // An empty cell gives 0, which counts as inactive and outside the period; a list without the
    // column leaves the value unset, and the dates decide.
    v.Activity = r.Int(C.Activity, 0);
    v.KaznaHolder = r.Key(C.KaznaHolder);
    v.Locked = r.Text(C.Locked, QStringLiteral("N"));
    v.Deleted = r.Read<bool>(C.Deleted, false, [](const Variant& x) { return x.AsBoolean(); });
    return v;
}

TPaintSettings CurrentPaintSettings()
{
    const TSystemConsts& c = SystemConsts();
    TPaintSettings s;
    s.DaysUntilEndContractForHighlight = c.DaysUntilEndContractForHighlight;
    s.Kazna_ID = c.Kazna_ID;
    s.OsoboCennoeID = c.OsoboCennoeReestrID;
    s.Today = TDateTime::Today();
    return s;
}

namespace {

// The palette with one colour set. A palette set anew copied its every brush, for each cell painted (a sixth of a
// list's paint); the palettes made are kept by the one they came from, which a key names with its contents.
void SetPaletteColor(QPalette& APalette, QPalette::ColorRole ARole, const QColor& AColor)
{
    struct TKey {
        qint64 Base;
        int Role;
        QRgba64 Color;
        bool operator==(const TKey& A) const { return Base == A.Base && Role == A.Role && Color == A.Color; }
    };
    struct THash {
        size_t operator()(const TKey& A) const { return qHashMulti(0, A.Base, A.Role, quint64(A.Color)); }
    };
    // Not guarded by a lock: the map relies on painting staying in the GUI thread.
    static std::unordered_map<TKey, QPalette, THash> made;
    // The key is taken before setColor, which changes the palette's cacheKey. On a selected cell
    // with both a background and a font colour, the second call starts from the palette the first
    // one left; copies of a cached palette share its key, so that step is found again for the next
    // cell.
    const TKey key {APalette.cacheKey(), int(ARole), AColor.rgba64()};
    if (auto it = made.find(key); it != made.end()) {
        APalette = it->second;
        return;
    }
    if (made.size() >= 512) // the looks of a few lists' rules; a theme changed makes them all anew
        made.clear();
    APalette.setColor(ARole, AColor);
    made.emplace(key, APalette);
}

} // namespace

void ApplyCellLook(const TCellLook& ALook, QStyleOptionViewItem& AOption)
{
    const bool selected = Selected(AOption);
    if (ALook.Background) {
        AOption.backgroundBrush = *ALook.Background;
        if (selected) // a background a rule keeps for selected cells shows through the selection
            SetPaletteColor(AOption.palette, QPalette::Highlight, *ALook.Background);
    }
    // An explicit font colour wins over the window-text one. The colour goes to the role the style
    // draws the cell's text with, which is HighlightedText once the cell is selected.
    if (ALook.Font || ALook.WindowTextFont) {
        const QColor c = ALook.Font ? *ALook.Font : AOption.palette.color(QPalette::WindowText);
        SetPaletteColor(AOption.palette, selected ? QPalette::HighlightedText : QPalette::Text, c);
    }
    // Bold and StrikeOut have three states: false clears what the view's font had, unset keeps it.
    if (ALook.Bold)
        AOption.font.setBold(*ALook.Bold);
    if (ALook.StrikeOut)
        AOption.font.setStrikeOut(*ALook.StrikeOut);
}

void PaintReestrGridCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption,
    int AReestrID, const TReestrPaintColumns& AColumns)
{
    PaintReestr(AView.Model(), GridRow(AView, AIndex), AOption, TReestrPainter::Grid, ReestrTableKindOf(AReestrID), AColumns);
}

void PaintReestrListCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption,
    const TReestrMenuItem* AItem, const TReestrPaintColumns& AColumns)
{
    // Without an item the kind is 0, which is in none of the rule sets, so just the rules that do
    // not depend on the kind apply.
    PaintReestr(
        AView.Model(), GridRow(AView, AIndex), AOption, TReestrPainter::List, AItem ? AItem->SpQueryName_ID : 0, AColumns);
}

void PaintReestrTreeListCell(ui::TOrmelDBTreeList& ATree, const QModelIndex& AIndex, QStyleOptionViewItem& AOption, int AReestrID,
    const TReestrPaintColumns& AColumns)
{
    if (ATree.TreeModel())
        PaintReestr(*ATree.TreeModel()->Source(), TreeRow(ATree, AIndex), AOption, TReestrPainter::Tree,
            ReestrTableKindOf(AReestrID), AColumns);
}

void PaintPaymentJournalCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption,
    int ASum1Column, int ASum2Column, int AStateColumn, int ABoldColumn)
{
    const int row = GridRow(AView, AIndex);
    if (row < 0)
        return;
    const ui::TDataSetModel& m = AView.Model();
    // The sums are taken as displayed text, currency and separators included;
    // PaintPaymentJournalCell strips these before comparing. A missing column reads as an empty
    // text, which counts as zero.
    const auto text
        = [&](int AColumn) { return AColumn >= 0 && AColumn < m.columnCount() ? m.DisplayText(row, AColumn) : QString(); };
    TPaymentJournalRow r;
    r.Sum1Text = text(ASum1Column);
    r.Sum2Text = text(ASum2Column);
    // Left unset without a column, so the font colour stays as it is; an empty text in a given
    // column counts as state 0 and turns blue.
    if (AStateColumn >= 0)
        r.StateText = text(AStateColumn);
    if (ABoldColumn >= 0)
        r.BoldText = text(ABoldColumn);
    ApplyCellLook(PaintPaymentJournalCell(r, Selected(AOption), CurrencyString(), StartCurrencyString()), AOption);
}

void PaintIsDelTreeCell(ui::TOrmelDBTreeList& ATree, const QModelIndex& AIndex, QStyleOptionViewItem& AOption, int AColumn)
{
    const int row = TreeRow(ATree, AIndex);
    if (row < 0)
        return;
    const TRow r {*ATree.TreeModel()->Source(), row};
    // An empty cell becomes "N" inside Text, a missing column through value_or; either way the
    // strike-out is switched off.
    ApplyCellLook(PaintIsDelTreeCell(r.Text(AColumn, QStringLiteral("N")).value_or(QStringLiteral("N"))), AOption);
}

void PaintDeletedRowCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    db::TDataSet* ds = AView.DataSet();
    const int row = GridRow(AView, AIndex);
    if (!ds || row < 0 || ds->IsEmpty() || !ds->FindField(QStringLiteral("IsDel")))
        return;
    // The field must be in the dataset and also among the model's columns: with the field but no
    // column, this stays -1 and the row is not struck out. Should several columns match, the last
    // one is taken.
    int column = -1;
    const ui::TDataSetModel& m = AView.Model();
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.Field(c) && m.Field(c)->FieldName().trimmed().compare(QLatin1String("IsDel"), Qt::CaseInsensitive) == 0)
            column = c;
    const TRow r {m, row};
    ApplyCellLook(PaintDeletedRowCell(column >= 0, r.Text(column).value_or(QString())), AOption);
}

void PaintFlagStrikeOut(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption, int AColumn)
{
    const int row = GridRow(AView, AIndex);
    if (row < 0)
        return;
    const TRow r {AView.Model(), row};
    ApplyCellLook(PaintFlagStrikeOut(r.Text(AColumn).value_or(QString()), Selected(AOption), AColumn >= 0), AOption);
}

void TCustomDrawDelegate::initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const
{
    // The default fill comes first, so the hook finds the view's font and palette in the option
    // and changes just what it needs.
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    if (!OnCustomDrawCell)
        return;
    // A hook may throw after changing part of the option; the copy takes back such half-made
    // changes.
    const QStyleOptionViewItem before = *AOption;
    try {
        OnCustomDrawCell(AIndex, *AOption);
    } catch (const std::exception&) {
        *AOption = before; // drawing never fails on a cell
    }
}

TCustomDrawDelegate* SetCustomDrawCell(
    QAbstractItemView& AView, std::function<void(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)> AHook)
{
    // The view becomes the parent and frees the delegate, since setItemDelegate takes no
    // ownership; the returned pointer is good while the view lives.
    auto* d = new TCustomDrawDelegate(&AView);
    d->OnCustomDrawCell = std::move(AHook);
    AView.setItemDelegate(d);
    return d;
}

} // namespace ormel::client::services

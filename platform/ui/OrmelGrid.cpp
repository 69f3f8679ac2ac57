#include "ui/OrmelGrid.h"

#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/HeaderMeasures.h"
#include "ui/OrmelGridCellDelegate.h"

#include <QCache>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::ui {

// The summaries under their columns.
class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TOrmelGridDBTableView* AView, QWidget* AParent)
        : QWidget(AParent)
        , FView(AView)
    {
        setFixedHeight(fontMetrics().height() + 8);
        QHeaderView* h = AView->header();
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(AView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        connect(&AView->DataController(), &QAbstractItemModel::modelReset, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().text().color());
        QHeaderView* h = FView->header();
        const int left = FView->viewport()->geometry().left();
        const TDataSetProxy& proxy = FView->DataController();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QString text = proxy.FooterText(c);
            if (text.isEmpty())
                continue;
            const QRect r(left + h->sectionViewportPosition(c) + 4, 0, h->sectionSize(c) - 8, height());
            const bool right = proxy.Source()->Factory(c).RightAligned();
            p.drawText(r, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), text);
        }
    }

private:
    TOrmelGridDBTableView* FView;
};

namespace {

struct THeaderMeasureKey {
    QString Text;
    QString Font;
    const QStyle* Style = nullptr;
    bool Indicator = false;
    bool operator==(const THeaderMeasureKey&) const = default;
};

size_t qHash(const THeaderMeasureKey& AKey, size_t ASeed = 0)
{
    return qHashMulti(ASeed, AKey.Text, AKey.Font, AKey.Style, AKey.Indicator);
}

// Every card builds its grids anew and their captions come again, so the sizes are kept for the process, least
// recently used going first. A style's sizes go with it: another style may be made at the same address.
class THeaderMeasures {
public:
    static THeaderMeasures& Instance()
    {
        static THeaderMeasures m;
        return m;
    }
    const QSize* Find(const THeaderMeasureKey& AKey) const { return FSizes.object(AKey); }
    void Keep(const THeaderMeasureKey& AKey, QSize ASize, QStyle* AStyle)
    {
        if (!FStyles.contains(AStyle)) {
            FStyles.insert(AStyle);
            QObject::connect(AStyle, &QObject::destroyed, &FContext, [this, AStyle] { Forget(AStyle); });
        }
        FSizes.insert(AKey, new QSize(ASize));
    }
    int Count() const { return static_cast<int>(FSizes.size()); }

private:
    void Forget(const QStyle* AStyle)
    {
        FStyles.remove(AStyle);
        for (const THeaderMeasureKey& k : FSizes.keys())
            if (k.Style == AStyle)
                FSizes.remove(k);
    }
    QCache<THeaderMeasureKey, QSize> FSizes {kHeaderMeasuresLimit};
    QSet<const QStyle*> FStyles;
    QObject FContext;
};

} // namespace

int HeaderMeasuresKept()
{
    return THeaderMeasures::Instance().Count();
}

// The view's geometry updates ask the header's size hint many times while a card opens, and each time it shaped
// every caption again. Our models give a header only its text, so the text, with the header's font and style and
// whether it shows the sort mark, is all a size depends on. A style sheet's rules may depend on the widget itself.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(const QHeaderView& AOld, QWidget* AParent)
        : QHeaderView(Qt::Horizontal, AParent)
    {
        setSectionsMovable(AOld.sectionsMovable());
        setFirstSectionMovable(AOld.isFirstSectionMovable());
        setStretchLastSection(AOld.stretchLastSection());
        setDefaultAlignment(AOld.defaultAlignment());
        setSectionsClickable(AOld.sectionsClickable());
        setHighlightSections(AOld.highlightSections());
    }

protected:
    QSize sectionSizeFromContents(int ALogicalIndex) const override
    {
        if (!model() || testAttribute(Qt::WA_StyleSheet))
            return QHeaderView::sectionSizeFromContents(ALogicalIndex);
        ensurePolished();
        // the font's key is a long text built field by field; a view's geometry updates ask for every section
        if (FFontKey.isEmpty() || !(font() == FKeyFont)) {
            FKeyFont = font();
            FFontKey = FKeyFont.key();
        }
        const THeaderMeasureKey key {model()->headerData(ALogicalIndex, orientation(), Qt::DisplayRole).toString(), FFontKey,
            style(), isSortIndicatorShown()};
        THeaderMeasures& measures = THeaderMeasures::Instance();
        if (const QSize* size = measures.Find(key))
            return *size;
        const QSize size = QHeaderView::sectionSizeFromContents(ALogicalIndex);
        measures.Keep(key, size, style());
        return size;
    }

private:
    mutable QFont FKeyFont;
    mutable QString FFontKey;
};

// A caption's width in a font, for the process: every card sizes its grids' columns anew, with the same captions.
class TCaptionWidths {
public:
    static int Of(const QString& ACaption, const QFontMetrics& AMetrics, const QString& AFontKey)
    {
        static QCache<TKey, int> widths(kHeaderMeasuresLimit);
        const TKey key {ACaption, AFontKey, AMetrics.fontDpi()};
        if (const int* w = widths.object(key))
            return *w;
        const int w = AMetrics.horizontalAdvance(ACaption);
        widths.insert(key, new int(w));
        return w;
    }

private:
    struct TKey {
        QString Caption, Font;
        qreal Dpi = 0;
        bool operator==(const TKey&) const = default;
        friend size_t qHash(const TKey& AKey, size_t ASeed = 0) { return qHashMulti(ASeed, AKey.Caption, AKey.Font, AKey.Dpi); }
    };
};

TOrmelGridDBTableView::TOrmelGridDBTableView(QWidget* AParent)
    : QTreeView(AParent)
    , FModel(std::make_unique<TDataSetModel>())
    , FProxy(std::make_unique<TDataSetProxy>(FModel.get()))
{
    setHeader(new TGridHeader(*header(), this));
    setModel(FProxy.get());
    setItemDelegate(new TOrmelGridCellDelegate(this));
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    header()->setSectionsMovable(true);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int c) {
        const auto& s = FProxy->SortColumns();
        const bool asc = s.size() == 1 && s[0].Column == c && s[0].Order == Qt::AscendingOrder;
        FProxy->sort(c, asc ? Qt::DescendingOrder : Qt::AscendingOrder);
        if (OnSortingChanged)
            OnSortingChanged();
    });
    // a dataset closed and opened again (a refresh, a new filter) keeps the columns the user laid out
    connect(FProxy.get(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (header()->count() > 0 && FProxy->columnCount() > 0)
            FKeptColumns = ColumnState::CaptureColumns(*header(), *FProxy, LayoutVersion);
    });
    connect(FProxy.get(), &QAbstractItemModel::modelReset, this, [this] { AfterReset(); });
    FModel->OnCursorMoved = [this] { ShowCursor(); };
}

// Columns no layout has sized yet take their field's display width, within bounds, and at least room for
// their caption: left at one default width, a long name was cut after a few letters beside an empty wide column.
void SizeColumnsByFields(QHeaderView& AHeader, const TDataSetModel& AModel)
{
    const QFontMetrics& fm = AHeader.fontMetrics();
    const int count = std::min(AModel.columnCount(), AHeader.count());
    // the sizes read before any is set: after each resize the header lays out all its sections again to answer
    // the next question, which made sizing a grid quadratic in its columns. A stretched section follows the
    // others and is read in its turn.
    std::vector<int> sizes(size_t(std::max(count, 0)));
    const auto stretched = [&](int c) {
        return AHeader.sectionResizeMode(c) == QHeaderView::Stretch || (AHeader.stretchLastSection() && c == AHeader.count() - 1);
    };
    for (int c = 0; c < count; ++c)
        sizes[size_t(c)] = stretched(c) ? -1 : AHeader.sectionSize(c);
    const THeaderSizing sizing(AHeader);
    QString fontKey;
    for (int c = 0; c < count; ++c) {
        const db::TField* f = AModel.Field(c);
        if (!f || (sizes[size_t(c)] < 0 ? AHeader.sectionSize(c) : sizes[size_t(c)]) != AHeader.defaultSectionSize())
            continue;
        if (fontKey.isEmpty())
            fontKey = AHeader.font().key();
        const int text = fm.averageCharWidth() * std::clamp(f->DisplayWidth(), 4, 40) + 12;
        const int caption = TCaptionWidths::Of(AModel.headerData(c, Qt::Horizontal).toString(), fm, fontKey) + 20;
        AHeader.resizeSection(c, std::min(std::max(text, std::min(caption, 220)), 320));
    }
}

void FollowCursor(QAbstractItemView& AView, const QModelIndex& AIndex, bool& AFollowing)
{
    const QModelIndex current = AView.currentIndex();
    if (AIndex == current.siblingAtColumn(0))
        return;
    // the new row keeps the column the user stands in, or takes the first shown one: a current cell in a hidden
    // or far column scrolled the grid sideways away from its first columns
    QModelIndex target = AIndex;
    if (auto* tree = qobject_cast<QTreeView*>(&AView); tree && AIndex.isValid()) {
        QHeaderView* header = tree->header();
        const auto inSight = [&](int c) {
            const int x = tree->columnViewportPosition(c);
            return !header->isSectionHidden(c) && x >= 0 && x < tree->viewport()->width();
        };
        int column = current.isValid() && inSight(current.column()) ? current.column() : -1;
        for (int visual = 0; column < 0 && visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
                column = logical;
        if (column > 0)
            target = AIndex.siblingAtColumn(column);
        if (current.isValid() && target.row() == current.row() && target.parent() == current.parent())
            return;
    }
    AFollowing = true;
    AView.setCurrentIndex(target);
    AFollowing = false;
}

void MoveCursor(db::TDataSet* ADataSet, int ASourceRow)
{
    // the row of a record being inserted is that record: the cursor stays on it
    if (ASourceRow >= 0 && ADataSet && ADataSet->Active() && ASourceRow < int(ADataSet->VisibleRecords().size())
        && ADataSet->RecNo() != ASourceRow + 1)
        ADataSet->SetRecNo(ASourceRow + 1);
}

void TOrmelGridDBTableView::ShowCursor()
{
    const int row = FModel->CurrentRow();
    FollowCursor(*this, row < 0 ? QModelIndex() : FProxy->mapFromSource(FModel->index(row, 0)), FFollowing);
}

void TOrmelGridDBTableView::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious)
{
    QTreeView::currentChanged(ACurrent, APrevious);
    if (!FFollowing)
        MoveCursor(DataSet(), FProxy->SourceRow(ACurrent));
}

TOrmelGridDBTableView::~TOrmelGridDBTableView()
{
    // The models go first, proxy then source: the view and its header turn to Qt's empty model as theirs is
    // destroyed. setModel(nullptr) did the same through some thirty disconnects by signature, more than the rest
    // of a grid's closing.
    FModel->OnCursorMoved = nullptr;
    FProxy.reset();
    FModel.reset();
}

void TOrmelGridDBTableView::SetDataSet(db::TDataSet* ADataSet)
{
    FModel->SetDataSet(ADataSet);
}

db::TDataSet* TOrmelGridDBTableView::DataSet() const
{
    return FModel->DataSet();
}

void TOrmelGridDBTableView::AfterReset()
{
    if (!FKeptColumns.Columns.empty() && FProxy->columnCount() > 0) {
        ColumnState::ApplyColumns(FKeptColumns, *header(), *FProxy);
        FKeptColumns = {};
    } else {
        SizeColumnsByFields(*header(), *FModel);
    }
    const bool grouped = !FProxy->GroupColumns().empty();
    setRootIsDecorated(grouped);
    if (grouped) {
        // a group row is one line across the grid, as its text says what the group holds
        std::function<void(const QModelIndex&)> span = [&](const QModelIndex& parent) {
            for (int r = 0; r < FProxy->rowCount(parent); ++r) {
                const QModelIndex i = FProxy->index(r, 0, parent);
                if (!FProxy->IsGroupRow(i))
                    return;
                setFirstColumnSpanned(r, parent, true);
                span(i);
            }
        };
        span({});
    }
    const auto& s = FProxy->SortColumns();
    if (s.empty())
        header()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header()->setSortIndicator(s[0].Column, s[0].Order);
    ShowCursor();
    if (OnLayoutChanged)
        OnLayoutChanged();
}

TOrmelGridColumnProperties& TOrmelGridDBTableView::ColumnProperties(int AColumn)
{
    if (AColumn >= static_cast<int>(FColumnProperties.size()))
        FColumnProperties.resize(size_t(AColumn) + 1);
    return FColumnProperties[size_t(AColumn)];
}

// A row the dataset moved to comes into view without scrolling the columns: the grid keeps the columns the user
// looks at, or on its first showing its first ones (the view scrolls to a current cell it was given while hidden,
// when its width may still be a fraction of the page's).
void TOrmelGridDBTableView::scrollTo(const QModelIndex& AIndex, ScrollHint AHint)
{
    if (!FFollowing && !FShowing) {
        QTreeView::scrollTo(AIndex, AHint);
        return;
    }
    QScrollBar* columns = horizontalScrollBar();
    const int keep = columns->value();
    QTreeView::scrollTo(AIndex, AHint);
    columns->setValue(keep);
}

bool TOrmelGridDBTableView::event(QEvent* AEvent)
{
    if (AEvent->type() != QEvent::Show)
        return QTreeView::event(AEvent);
    const QScopedValueRollback showing(FShowing, true);
    return QTreeView::event(AEvent);
}

bool TOrmelGridDBTableView::viewportEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip && CellHints) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        const QModelIndex i = indexAt(help->pos());
        const QString text = i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) > visualRect(i).width() - 6)
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeView::viewportEvent(AEvent);
}

void TOrmelGridDBTableView::ExpandGroups()
{
    expandAll();
}

void TOrmelGridDBTableView::Loaded()
{
    FDefaultColumnSettings = ColumnState::Write(ColumnState::Capture(*header(), *FProxy, LayoutVersion, true));
}

void TOrmelGridDBTableView::ClearStoredProperties(TGridLayout& ALayout)
{
    if (FDefaultColumnSettings.isEmpty())
        return;
    const bool viewHandler = static_cast<bool>(OnInitStoredProperties);
    if (!viewHandler && std::none_of(FColumnProperties.begin(), FColumnProperties.end(), [](const TOrmelGridColumnProperties& p) {
            return static_cast<bool>(p.OnInitStoredProperties);
        }))
        return;
    const QStringList all {QStringLiteral("Index"), QStringLiteral("Width"), QStringLiteral("Visible"),
        QStringLiteral("SortOrder"), QStringLiteral("GroupIndex")};
    QStringList kept = all;
    if (viewHandler)
        OnInitStoredProperties(kept);
    const TGridLayout design = ColumnState::Read(FDefaultColumnSettings);
    for (TColumnLayout& col : ALayout.Columns) {
        const TColumnLayout* d = design.Find(col.FieldName);
        if (!d)
            continue;
        QStringList props = kept;
        const int c = FModel->ColumnOfField(col.FieldName);
        if (c >= 0 && size_t(c) < FColumnProperties.size() && FColumnProperties[size_t(c)].OnInitStoredProperties)
            FColumnProperties[size_t(c)].OnInitStoredProperties(props);
        const auto out = [&](const char* AName) { return !props.contains(QLatin1String(AName), Qt::CaseInsensitive); };
        if (out("Index"))
            col.VisualIndex = d->VisualIndex;
        if (out("Width"))
            col.Width = d->Width;
        if (out("Visible"))
            col.Hidden = d->Hidden;
        if (out("SortOrder")) {
            col.SortIndex = d->SortIndex;
            col.SortOrder = d->SortOrder;
        }
        if (out("GroupIndex"))
            col.GroupIndex = d->GroupIndex;
    }
}

void TOrmelGridDBTableView::RestoreDefaultColumnSettings()
{
    if (!FDefaultColumnSettings.isEmpty())
        ColumnState::Apply(ColumnState::Read(FDefaultColumnSettings), *header(), *FProxy);
}

bool TOrmelGridDBTableView::ColumnAvailable(int AColumn) const
{
    return std::find(FUnavailable.begin(), FUnavailable.end(), AColumn) == FUnavailable.end();
}

void TOrmelGridDBTableView::SetColumnAvailable(int AColumn, bool AAllowed)
{
    std::erase(FUnavailable, AColumn);
    if (!AAllowed)
        FUnavailable.push_back(AColumn);
}

bool TOrmelGridDBTableView::ColumnFilterable(int AColumn) const
{
    return ColumnFiltering && (!header()->isSectionHidden(AColumn) || ColumnAvailable(AColumn));
}

bool TOrmelGridProperties::NotUseGlobalGroupingProc() const
{
    return FOwner.ActiveView()->DataController().NotUseGlobalGroupingProc;
}

void TOrmelGridProperties::SetNotUseGlobalGroupingProc(bool v)
{
    FOwner.ActiveView()->DataController().NotUseGlobalGroupingProc = v;
}

void TOrmelGridProperties::StoreCustomGrid(TOrmelGridDBTableView* AGridView, const QString& AStorageName)
{
    if (AStorageName.isEmpty() || !AGridView || (!OnStoreToStorage && !Hooks().GlobalStoreToStorageProc))
        return;
    // without filter and summary: those belong to the design
    TGridLayout layout = ColumnState::Capture(*AGridView->header(), AGridView->DataController(), AGridView->LayoutVersion, false);
    AGridView->ClearStoredProperties(layout);
    QByteArray stream = ColumnState::Write(layout);
    if (OnStoreToStorage)
        OnStoreToStorage(&FOwner, AStorageName, stream);
    else
        Hooks().GlobalStoreToStorageProc(AStorageName, stream, skGrid);
}

void TOrmelGridProperties::RestoreCustomGrid(TOrmelGridDBTableView* AGridView, const QString& AStorageName)
{
    FInRestoringGrid = true;
    struct TReset {
        bool& F;
        ~TReset() { F = false; }
    } reset {FInRestoringGrid};
    if (AStorageName.isEmpty() || !AGridView || (!OnRestoreFromStorage && !Hooks().GlobalRestoreFromStorageProc))
        return;
    QByteArray stream;
    if (OnRestoreFromStorage)
        OnRestoreFromStorage(&FOwner, AStorageName, stream);
    else
        Hooks().GlobalRestoreFromStorageProc(AStorageName, stream, skGrid);
    if (stream.isEmpty())
        return;
    TGridLayout layout;
    try {
        layout = ColumnState::Read(stream);
    } catch (const EOrmelError&) {
        // a layout of the original program or a damaged one: the grid keeps what it has
        ShowErrorMsg(QStringLiteral("Не удалось восстановить настройки таблицы"));
        return;
    }
    ColumnState::Apply(layout, *AGridView->header(), AGridView->DataController());
}

void TOrmelGridProperties::StoreCurrentGrid()
{
    StoreCustomGrid(FOwner.ActiveView(), StorageName);
}

void TOrmelGridProperties::RestoreCurrentGrid(bool AFromDefault)
{
    if (!AFromDefault) {
        RestoreCustomGrid(FOwner.ActiveView(), StorageName);
        return;
    }
    FIsRestoringDefault = true;
    try {
        FOwner.ActiveView()->RestoreDefaultColumnSettings();
    } catch (...) {
        FIsRestoringDefault = false;
        throw;
    }
    FIsRestoringDefault = false;
}

TOrmelGrid::TOrmelGrid(QWidget* AParent)
    : QWidget(AParent)
    , FProperties(*this)
    , FView(new TOrmelGridDBTableView(this))
    , FFooter(new TGridFooter(FView, this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(FView, 1);
    lay->addWidget(FFooter);
    FFooter->setVisible(false);
    FView->OnLayoutChanged = [this] {
        FFooter->setVisible(FView->FooterVisible);
        FFooter->update();
    };
}

TOrmelGrid::~TOrmelGrid()
{
    if (FProperties.AutoStore) {
        try {
            FProperties.StoreCurrentGrid();
        } catch (const std::exception&) {
            // a layout that cannot be saved must not stop the window from closing
        }
    }
}

QWidget* TOrmelGrid::Footer() const
{
    return FFooter;
}

void TOrmelGrid::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        FView->setUpdatesEnabled(false);
}

void TOrmelGrid::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        FView->setUpdatesEnabled(true);
}

bool EndGridUpdates(TOrmelGrid& AGrid)
{
    while (AGrid.UpdateLocked())
        AGrid.EndUpdate();
    return false;
}

void ResetGridView(TOrmelGridDBTableView& AView)
{
    try {
        TDataSetProxy& p = AView.DataController();
        for (int c : p.GroupColumns())
            AView.header()->setSectionHidden(c, false);
        if (!p.GroupColumns().empty())
            p.SetGroupColumns({});
        if (!p.SortColumns().empty() && !AView.OnSortingChanged)
            p.SetSortColumns({});
        if (p.HasRowFilter())
            p.SetRowFilter(nullptr);
        AView.GroupByBoxVisible = false;
        AView.FooterVisible = false;
        if (AView.OnLayoutChanged)
            AView.OnLayoutChanged();
    } catch (const std::exception&) {
    }
}

void AdjustViewToGridMode(TOrmelGridDBTableView& AView)
{
    if (AView.GridMode)
        ResetGridView(AView);
    else
        AView.ColumnFiltering = true;
}

QString GetColumnFieldName(TOrmelGridDBTableView& AView, int AColumn)
{
    db::TField* f = AView.Model().Field(AColumn);
    if (!f)
        return {};
    return f->Lookup() ? f->KeyFields() : f->FieldName();
}

void SetColumnAvailable(TOrmelGridDBTableView& AView, int AColumn, bool AAllowed, bool AShowNow)
{
    AView.SetColumnAvailable(AColumn, AAllowed);
    if (!AAllowed)
        AView.header()->setSectionHidden(AColumn, true);
    else if (AShowNow)
        AView.header()->setSectionHidden(AColumn, false);
}

int FindColumnIndexByFieldName(TOrmelGridDBTableView& AView, const QString& AFieldName)
{
    const QString wanted = AFieldName.toUpper();
    for (int c = 0; c < AView.Model().columnCount(); ++c)
        if (AView.Model().Field(c)->FieldName().toUpper() == wanted)
            return c;
    return -1;
}

void EnableGridIncSearch(TOrmelGridDBTableView& AView, int AKey)
{
    // control, Windows and function keys among the virtual-key codes do not start a search
    if (AKey <= 47 || (AKey >= 91 && AKey <= 95) || (AKey >= 112 && AKey <= 135))
        return;
    AView.IncSearch = true;
}

} // namespace ormel::ui

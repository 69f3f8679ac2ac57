/*
 * Arranges the flat rows of a dataset model into a tree by matching parent keys to record keys.
 * Build turns the rows into a vector of nodes, and the number of a node in that vector travels as
 * the internal id of its index, which is how the Qt overrides and the check methods find their
 * node again. Cell values and headers are fetched from the source on request, while tick states
 * live in the nodes. A reset of the source rebuilds the vector, so indexes and ticks do not
 * outlive it.
 */
#include "ui/DataSetTreeModel.h"

#include <QHash>

namespace ormel::ui {

TDataSetTreeModel::TDataSetTreeModel(TDataSetModel* ASource, QString AKeyField, QString AParentField, QObject* AParent)
    : QAbstractItemModel(AParent)
    , FSource(ASource)
    , FKeyField(std::move(AKeyField))
    , FParentField(std::move(AParentField))
{
    // Passes the source's reset on as this model's own, with Build between begin and end, because
    // views have to let go of their indexes before the nodes behind them are replaced.
    connect(FSource, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(FSource, &QAbstractItemModel::modelReset, this, [this] {
        Build();
        endResetModel();
    });
    Build();
}

// Three passes: make a node per row, resolve the parents, then link the children. Keys 1, 2, 3
// with parent keys null, 1, 1 become nodes 1, 2, 3, where nodes 2 and 3 are children of node 1 at
// RowInParent 0 and 1.
void TDataSetTreeModel::Build()
{
    // Starting from a lone root also drops the old ticks. If the key column is missing, the tree
    // stays empty, yet index and rowCount still find node 0.
    FNodes.assign(1, TNode());
    const int keyCol = FSource->ColumnOfField(FKeyField), parentCol = FSource->ColumnOfField(FParentField);
    const int n = FSource->rowCount();
    if (keyCol < 0)
        return;
    // Keys are matched by their text. When several records share a key, insert replaces the
    // earlier entry, so children go under the last of them.
    QHash<QString, int> nodeOfKey;
    for (int r = 0; r < n; ++r) {
        TNode node;
        node.Row = r;
        FNodes.push_back(node);
        nodeOfKey.insert(FSource->Value(r, keyCol).AsString(), static_cast<int>(FNodes.size()) - 1);
    }
    // Needs the complete key table, since a record may stand before its parent in the dataset.
    // Zero, the root, serves for a null or unknown parent key.
    for (int i = 1; i < static_cast<int>(FNodes.size()); ++i) {
        const Variant p = parentCol < 0 ? Variant::Null() : FSource->Value(FNodes[size_t(i)].Row, parentCol);
        const int parent = p.IsEmptyOrNull() ? 0 : nodeOfKey.value(p.AsString(), 0);
        // A record that names itself as parent goes to the top; as its own child it could not be
        // reached from the root.
        FNodes[size_t(i)].Parent = parent == i ? 0 : parent;
    }
    // Children are appended in row order, and the size before the append is the child's position.
    // The vector no longer grows here, so both references stay valid.
    for (int i = 1; i < static_cast<int>(FNodes.size()); ++i) {
        TNode& node = FNodes[size_t(i)];
        TNode& parent = FNodes[size_t(node.Parent)];
        node.RowInParent = static_cast<int>(parent.Children.size());
        parent.Children.push_back(i);
    }
}

// The root has no index of its own: Qt stands for it with an invalid one, which is why node 0
// gives that and parent() can pass a top-level node's Parent straight in.
QModelIndex TDataSetTreeModel::IndexOfNode(int ANode, int AColumn) const
{
    if (ANode <= 0)
        return {};
    return createIndex(FNodes[size_t(ANode)].RowInParent, AColumn, quintptr(ANode));
}

int TDataSetTreeModel::SourceRow(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? FNodes[AIndex.internalId()].Row : -1;
}

QModelIndex TDataSetTreeModel::IndexOfSourceRow(int ARow) const
{
    // nodes are made in row order after the root
    return ARow >= 0 && ARow + 1 < static_cast<int>(FNodes.size()) ? IndexOfNode(ARow + 1) : QModelIndex();
}

Variant TDataSetTreeModel::Key(const QModelIndex& AIndex) const
{
    const int r = SourceRow(AIndex);
    return r < 0 ? Variant::Null() : FSource->Value(r, FSource->ColumnOfField(FKeyField));
}

// Linear search by key text, giving the first match in row order, or an invalid index when no
// record has the key.
QModelIndex TDataSetTreeModel::IndexOfKey(const Variant& AKey) const
{
    const int keyCol = FSource->ColumnOfField(FKeyField);
    for (int i = 1; i < static_cast<int>(FNodes.size()); ++i)
        if (FSource->Value(FNodes[size_t(i)].Row, keyCol).AsString() == AKey.AsString())
            return IndexOfNode(i);
    return {};
}

std::vector<QModelIndex> TDataSetTreeModel::CheckedNodes() const
{
    std::vector<QModelIndex> r;
    // Adds a node before its descendants, which gives tree order. The lambda calls itself, so it
    // needs a named std::function type.
    std::function<void(int)> walk = [&](int n) {
        for (int c : FNodes[size_t(n)].Children) {
            if (FNodes[size_t(c)].Check != Qt::Unchecked)
                r.push_back(IndexOfNode(c));
            walk(c);
        }
    };
    walk(0);
    return r;
}

// The root can be included in the test because its state stays unchecked: SetChecked works on
// valid indexes and UpdateParents stops before node 0.
bool TDataSetTreeModel::AnyChecked() const
{
    return std::any_of(FNodes.begin(), FNodes.end(), [](const TNode& n) { return n.Check != Qt::Unchecked; });
}

void TDataSetTreeModel::ClearChecks()
{
    for (TNode& n : FNodes)
        n.Check = Qt::Unchecked;
    if (!FNodes.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (OnChecksChanged)
        OnChecksChanged();
}

void TDataSetTreeModel::SetSubtree(int ANode, Qt::CheckState AState)
{
    FNodes[size_t(ANode)].Check = AState;
    for (int c : FNodes[size_t(ANode)].Children)
        SetSubtree(c, AState);
}

// Climbs from the direct parent to the top level, since each ancestor's state depends on the level
// just computed below it. Of three children, three ticked give Checked, two ticked give
// PartiallyChecked, and a single half-ticked one (on 0, some 1) also gives PartiallyChecked.
void TDataSetTreeModel::UpdateParents(int ANode)
{
    for (int p = FNodes[size_t(ANode)].Parent; p > 0; p = FNodes[size_t(p)].Parent) {
        int on = 0, some = 0;
        for (int c : FNodes[size_t(p)].Children) {
            on += FNodes[size_t(c)].Check == Qt::Checked;
            some += FNodes[size_t(c)].Check != Qt::Unchecked;
        }
        FNodes[size_t(p)].Check = on == static_cast<int>(FNodes[size_t(p)].Children.size()) ? Qt::Checked
            : some > 0                                                                      ? Qt::PartiallyChecked
                                                                                            : Qt::Unchecked;
    }
}

// The subtree is set first, then the ancestors are recomputed from it. OnChecksChanged runs last,
// so the callback sees the final states.
void TDataSetTreeModel::SetChecked(const QModelIndex& AIndex, bool AChecked)
{
    if (!AIndex.isValid())
        return;
    const int node = static_cast<int>(AIndex.internalId());
    SetSubtree(node, AChecked ? Qt::Checked : Qt::Unchecked);
    UpdateParents(node);
    emit layoutChanged(); // parents and children repaint
    if (OnChecksChanged)
        OnChecksChanged();
}

QModelIndex TDataSetTreeModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    const int p = AParent.isValid() ? static_cast<int>(AParent.internalId()) : 0;
    const auto& ch = FNodes[size_t(p)].Children;
    if (ARow < 0 || ARow >= static_cast<int>(ch.size()) || AColumn < 0 || AColumn >= columnCount())
        return {};
    return createIndex(ARow, AColumn, quintptr(ch[size_t(ARow)]));
}

QModelIndex TDataSetTreeModel::parent(const QModelIndex& AChild) const
{
    if (!AChild.isValid())
        return {};
    return IndexOfNode(FNodes[AChild.internalId()].Parent);
}

// Children hang under column 0, the usual Qt convention for trees; indexes in other columns report
// none.
int TDataSetTreeModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid() && AParent.column() != 0)
        return 0;
    const int p = AParent.isValid() ? static_cast<int>(AParent.internalId()) : 0;
    return static_cast<int>(FNodes[size_t(p)].Children.size());
}

int TDataSetTreeModel::columnCount(const QModelIndex&) const
{
    return FSource->columnCount();
}

QVariant TDataSetTreeModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    // the check groups' own boxes; elsewhere the rows' flag columns show theirs
    if (ARole == Qt::CheckStateRole && CheckGroups && AIndex.column() == CheckColumn)
        return FNodes[AIndex.internalId()].Check;
    // Columns are numbered as in the source, so just the row needs translating from tree position
    // to dataset row.
    return FSource->data(FSource->index(SourceRow(AIndex), AIndex.column()), ARole);
}

bool TDataSetTreeModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (ARole != Qt::CheckStateRole || !CheckGroups)
        return false;
    // Any state but Unchecked counts as a tick, a half-ticked value included; half-ticks on
    // parents come from UpdateParents.
    SetChecked(AIndex, AValue.toInt() != Qt::Unchecked);
    return true;
}

Qt::ItemFlags TDataSetTreeModel::flags(const QModelIndex& AIndex) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CheckGroups && AIndex.column() == CheckColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TDataSetTreeModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    return FSource->headerData(ASection, AOrientation, ARole);
}

} // namespace ormel::ui

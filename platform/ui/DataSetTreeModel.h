#pragma once
// A dataset shown as a tree: each record under the record whose key equals its parent key (records
// without a parent, or with an unknown one, at the top). Rows stay in the dataset model; the tree
// keeps only row numbers. With check groups every node has a check box; ticking a node ticks its
// descendants, and a parent shows whether all, some or none of its children are ticked.
#include "ui/DataSetModel.h"

#include <QAbstractItemModel>

namespace ormel::ui {

class TDataSetTreeModel : public QAbstractItemModel {
public:
    TDataSetTreeModel(TDataSetModel* ASource, QString AKeyField, QString AParentField, QObject* AParent = nullptr);

    TDataSetModel* Source() const { return FSource; }
    bool CheckGroups = false;
    int CheckColumn = 0; // the column that shows the check boxes
    int SourceRow(const QModelIndex& AIndex) const;
    QModelIndex IndexOfSourceRow(int ARow) const; // invalid for -1
    QModelIndex IndexOfKey(const Variant& AKey) const;
    Variant Key(const QModelIndex& AIndex) const;
    // Ticked and half-ticked nodes in tree order.
    std::vector<QModelIndex> CheckedNodes() const;
    bool AnyChecked() const;
    void ClearChecks();
    void SetChecked(const QModelIndex& AIndex, bool AChecked);

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
    QModelIndex parent(const QModelIndex& AChild) const override;
    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    std::function<void()> OnChecksChanged;

private:
    struct TNode {
        int Row = -1; // source row; -1 for the root
        int Parent = -1; // node number of the parent
        int RowInParent = 0;
        std::vector<int> Children;
        Qt::CheckState Check = Qt::Unchecked;
    };
    void Build();
    void SetSubtree(int ANode, Qt::CheckState AState);
    void UpdateParents(int ANode);
    QModelIndex IndexOfNode(int ANode, int AColumn = 0) const;
    TDataSetModel* FSource;
    QString FKeyField, FParentField;
    std::vector<TNode> FNodes; // 0 is the root
};

} // namespace ormel::ui

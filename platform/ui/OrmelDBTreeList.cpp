/*
 * Shows a dataset as a tree and keeps the user's column layout under a storage name. Records pass
 * from FModel through FTree to the view, and the current record is followed both ways. Layouts go
 * through the control's own events when they are set, otherwise through the global procedures.
 * Loaded has to run once the columns are designed, because it keeps them as the default before the
 * stored layout replaces them.
 */
#include "ui/OrmelDBTreeList.h"

#include "db/DataSet.h"

#include <QHeaderView>

namespace ormel::ui {

void TOrmelDBTreeListProperties::Store(const QString& AName)
{
    if (AName.isEmpty() || (!OnStoreToStorage && !Hooks().GlobalStoreToStorageProc))
        return;
    QByteArray stream = ColumnState::Write(ColumnState::CaptureColumns(*FOwner.header(), *FOwner.model(), FOwner.LayoutVersion));
    if (OnStoreToStorage)
        OnStoreToStorage(&FOwner, AName, stream);
    else
        Hooks().GlobalStoreToStorageProc(AName, stream, skTreeList);
}

void TOrmelDBTreeListProperties::Restore(const QString& AName)
{
    if (AName.isEmpty() || (!OnRestoreFromStorage && !Hooks().GlobalRestoreFromStorageProc))
        return;
    QByteArray stream;
    if (OnRestoreFromStorage)
        OnRestoreFromStorage(&FOwner, AName, stream);
    else
        Hooks().GlobalRestoreFromStorageProc(AName, stream, skTreeList);
    // An empty stream leaves the columns as they are.
    if (!stream.isEmpty())
        ColumnState::ApplyColumns(ColumnState::Read(stream), *FOwner.header(), *FOwner.model());
}

void TOrmelDBTreeListProperties::StoreTreeList()
{
    Store(StorageName);
}

void TOrmelDBTreeListProperties::RestoreTreeList(bool ASaveCurrentAsDefault)
{
    // Checked here as well as in Store, because DefaultName turns an empty name into " [default]",
    // which Store would accept.
    if (StorageName.isEmpty())
        return;
    if (ASaveCurrentAsDefault)
        Store(DefaultName(StorageName));
    Restore(StorageName);
}

void TOrmelDBTreeListProperties::RestoreTreeListDefault()
{
    if (!StorageName.isEmpty())
        Restore(DefaultName(StorageName));
}

TOrmelDBTreeList::TOrmelDBTreeList(QWidget* AParent)
    : QTreeView(AParent)
    , FProperties(*this)
    , FTree(std::make_unique<TDataSetTreeModel>(&FModel, QString(), QString()))
{
    setModel(FTree.get());
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false); // the widths are the user's, kept as they were
    FModel.OnCursorMoved = [this] { ShowCursor(); };
}

TOrmelDBTreeList::~TOrmelDBTreeList()
{
    try {
        // Capturing the layout reads the header and the model, so this comes before the model is
        // detached.
        FProperties.StoreTreeList();
    } catch (const std::exception&) {
        // a layout that cannot be saved must not stop the window from closing
    }
    setModel(nullptr);
}

void TOrmelDBTreeList::SetDataSet(db::TDataSet* ADataSet, const QString& AKeyField, const QString& AParentField)
{
    // The view lets go of the old tree model before the assignment below destroys it.
    setModel(nullptr);
    FModel.SetDataSet(ADataSet);
    FTree = std::make_unique<TDataSetTreeModel>(&FModel, AKeyField, AParentField);
    setModel(FTree.get());
    expandAll();
    ShowCursor();
}

void TOrmelDBTreeList::Loaded()
{
    if (FProperties.AutoRestore)
        FProperties.RestoreTreeList(true);
}

void TOrmelDBTreeList::ShowCursor()
{
    FollowCursor(*this, FTree->IndexOfSourceRow(FModel.CurrentRow()), FFollowing);
}

void TOrmelDBTreeList::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious)
{
    QTreeView::currentChanged(ACurrent, APrevious);
    // While FFollowing is set the dataset is not moved in answer to the view's own change.
    if (!FFollowing)
        MoveCursor(DataSet(), FTree->SourceRow(ACurrent));
}

} // namespace ormel::ui

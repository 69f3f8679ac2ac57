#pragma once
// The data-aware tree list: the records of a dataset under their parent records, the dataset's
// current record as the current node, and the user's column layout stored under a storage name
// through the form-settings stores (kind 2), with the design layout kept under the name + " [default]".
#include "ui/DataSetTreeModel.h"
#include "ui/OrmelGrid.h"

#include <QTreeView>

namespace ormel::ui {

class TOrmelDBTreeList;

class TOrmelDBTreeListProperties {
public:
    explicit TOrmelDBTreeListProperties(TOrmelDBTreeList& AOwner)
        : FOwner(AOwner)
    {
    }
    QString StorageName; // empty: nothing stored or restored
    bool AutoRestore = true;
    TRestoreStorageEvent OnRestoreFromStorage;
    TStoreStorageEvent OnStoreToStorage;

    void StoreTreeList();
    // With ASaveCurrentAsDefault the layout now is kept as the default first. A stored layout that
    // cannot be read raises.
    void RestoreTreeList(bool ASaveCurrentAsDefault);
    void RestoreTreeListDefault();
    static QString DefaultName(const QString& AStorageName) { return AStorageName + QStringLiteral(" [default]"); }

private:
    void Store(const QString& AName);
    void Restore(const QString& AName);
    TOrmelDBTreeList& FOwner;
};

class TOrmelDBTreeList : public QTreeView {
public:
    explicit TOrmelDBTreeList(QWidget* AParent = nullptr);
    ~TOrmelDBTreeList() override; // stores the layout, always

    // The records of ADataSet, each under the record whose AKeyField equals its AParentField.
    void SetDataSet(db::TDataSet* ADataSet, const QString& AKeyField, const QString& AParentField);
    db::TDataSet* DataSet() const { return FModel.DataSet(); }
    TDataSetTreeModel* TreeModel() const { return FTree.get(); }
    TOrmelDBTreeListProperties& OrmelProperties() { return FProperties; }
    int LayoutVersion = 1;

    // Ends the design: the design layout is kept as the default, then the stored one applied.
    void Loaded();

protected:
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;

private:
    void ShowCursor();
    TOrmelDBTreeListProperties FProperties;
    TDataSetModel FModel;
    std::unique_ptr<TDataSetTreeModel> FTree;
    bool FFollowing = false;
};

} // namespace ormel::ui

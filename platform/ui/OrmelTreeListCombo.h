#pragma once
// Drop-down editors whose list is a tree (a reference book with parent and child entries): typing
// searches the tree, Enter or a double click picks an entry, and with check groups the ticked entries
// give a comma-separated list of their identifiers ("5,7"). The plain kind serves the filters, the
// data-aware kind (TOrmelDBTreeListLookupCombo) the cards.
#include "ui/DataSetTreeModel.h"

#include <QWidget>

class QLineEdit;
class QTreeView;

namespace ormel::ui {

class TOrmelDBTreeListCombo;

class TOrmelDBTreeListComboProperties {
public:
    explicit TOrmelDBTreeListComboProperties(TOrmelDBTreeListCombo& AOwner)
        : FOwner(AOwner)
    {
    }
    // The list: a dataset with its key, parent key and shown fields.
    void SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AParentField, const QString& AListField);
    bool CheckGroups = false;
    bool AutoExpand = false;
    std::function<void(TOrmelDBTreeListCombo&, Variant& AKeyValue)> OnValidateKeyValue;
    std::function<void(TOrmelDBTreeListComboProperties&)> OnEditValueChange;
    // quick code entry of the cards against a reference book
    int FastAccessID = 0;
    int FastAccessSpID = 0;
    bool FastAccessIsValidating = false;

    const Variant& KeyValue() const { return FKeyValue; }
    void SetKeyValue(const Variant& AValue) { SetKeyValue(AValue, false); }
    const QString& DisplayValue() const { return FDisplayValue; }
    int CheckedCount() const { return FCheckedCount; }
    QString GetCheckedIDList() const;

    TDataSetTreeModel* Tree() const { return FTree.get(); }

private:
    friend class TOrmelDBTreeListCombo;
    void SetKeyValue(const Variant& AValue, bool AFromEditor);
    void ValidateAndSet(Variant AValue);
    void Recount();
    void ApplyChoice(bool AClear);
    void ShowColumns(); // the name column of the list's fields as they are now
    void ShowText(); // the line shows the value's text

    TOrmelDBTreeListCombo& FOwner;
    std::unique_ptr<TDataSetModel> FList;
    std::unique_ptr<TDataSetTreeModel> FTree;
    QString FKeyField, FListField;
    Variant FKeyValue = Variant::Null();
    QString FDisplayValue, FCheckedDisplayValue;
    int FCheckedCount = 0;
    bool FInGroupChecksChange = false;
};

class TOrmelDBTreeListCombo : public QWidget {
public:
    explicit TOrmelDBTreeListCombo(QWidget* AParent = nullptr);
    ~TOrmelDBTreeListCombo() override;
    TOrmelDBTreeListComboProperties& OrmelProperties() { return FProperties; }
    bool ReadOnly = false;
    QLineEdit* Line() const { return FLine; }
    QTreeView* InnerTreeList() const { return FTreeView; }
    void DropDown();
    void CloseUp();
    bool DroppedDown() const;
    void ClearValue(); // Delete: no value, no checks
    const QString& SearchText() const { return FSearch; } // typed since the list opened

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class TOrmelDBTreeListComboProperties;
    void Choose();
    void LeaveSearch();
    void Search(const QString& AChar, bool ABackspace);
    TOrmelDBTreeListComboProperties FProperties;
    QString FSearch;
    QLineEdit* FLine;
    QTreeView* FTreeView;
};

} // namespace ormel::ui

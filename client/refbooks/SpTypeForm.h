#pragma once
// The chooser of register types: the types of the client data module, grouped by the kind of accounting
// object, ticked from a dataset of the caller's choice; "Выбрать  " leaves the ticks for the caller
// (a book row's register types are written from them).
#include "core/Variant.h"
#include "ui/OrmelForm.h"

class QPushButton;

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSpTypeFrm : public ui::TOrmelForm {
public:
    explicit TSpTypeFrm(QWidget* AParent = nullptr);
    ~TSpTypeFrm() override;

    // QueryKinds: the system queries whose types are listed (none: every type shown in the menus).
    bool Init(Variant QueryKinds, bool Several, QString FieldName, db::TDataSet* Chosen);

    db::TDataSet* CDS = nullptr;
    bool IsMulti = false;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridTableView = nullptr;
    QPushButton *SelBtn = nullptr, *CloseBtn = nullptr, *CollapseBtn = nullptr, *ExpandBtn = nullptr;

    // The tick of the current type changes (several ticks), or it becomes the one ticked.
    void ToggleCurrent();
    bool Select();
    int VisibleCount() const;

private:
    void SetChoose(bool AValue);
    QString FSavedFilter;
    bool FSavedFiltered = false;
};

} // namespace ormel::client::refbooks

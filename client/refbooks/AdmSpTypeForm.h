#pragma once
// Identification of register types: an administrator says with which type of the same category a
// register type is identified ("Отождествлен с") and names its menu item. In choose mode the same
// list, without the edit panel, chooses types.
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
class TClientDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TAdmSpTypeFrm : public ui::TOrmelForm {
public:
    explicit TAdmSpTypeFrm(QWidget* AParent = nullptr);
    ~TAdmSpTypeFrm() override;

    // False (after the message) when the user may not administer register types.
    bool Init(bool ForChoose, QString ReestrFieldName, db::TDataSet* SpTypes, db::TDataSet* Chosen);

    db::TDataSet* CDS = nullptr;
    bool ForChoose = false;
    // The list of the identification editor: the same provider, limited to the current type's candidates.
    std::unique_ptr<db::TClientDataSet> LookupCDS;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* cxGridDBTableView = nullptr;
    QWidget* EditPanel = nullptr;
    ui::TOrmelDBLookupComboBox* AdmMainType_IDEdit = nullptr;
    ui::TOrmelDataEditor* MenuNameEdit = nullptr;
    QPushButton *CollapseBtn = nullptr, *ExpandBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr, *SelBtn = nullptr;

    // The candidates of the current type: its category, not itself, able to be a main type.
    QString IdentificationFilter() const;
    void LimitIdentificationList();
    bool SaveBtnClick();

protected:
    bool CloseQuery() override;

private:
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::refbooks

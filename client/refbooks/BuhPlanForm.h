#pragma once
// The approved budget assignments: the planned receipts of a budget code per year and month, kept by
// the budget accountants. A row is never removed, only marked deleted (and drawn struck out).
#include "ui/OrmelForm.h"

#include <array>
#include <memory>

class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TBuhPlanFrm : public ui::TOrmelForm {
public:
    explicit TBuhPlanFrm(QWidget* AParent = nullptr);
    ~TBuhPlanFrm() override;
    bool Init();

    db::TClientDataSet* CDS = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    ui::TOrmelDataEditor *YearEdit = nullptr, *NachYearEdit = nullptr, *PlatYearEdit = nullptr, *IsSameCB = nullptr;
    ui::TOrmelDBLookupComboBox* KBKEdit = nullptr;
    ui::TOrmelDataEditor *Nach01Edit = nullptr, *Nach02Edit = nullptr, *Nach03Edit = nullptr, *Nach04Edit = nullptr,
                         *Nach05Edit = nullptr, *Nach06Edit = nullptr, *Nach07Edit = nullptr, *Nach08Edit = nullptr,
                         *Nach09Edit = nullptr, *Nach10Edit = nullptr, *Nach11Edit = nullptr, *Nach12Edit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;
    bool CanEditMode = false;

    void CanEdit();
    void AddBtnClick();
    bool DelBtnClick();
    bool SaveBtnClick();
    void CancelBtnClick();
    bool Modified() const;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    std::array<ui::TOrmelDataEditor*, 17> Editors() const;
    TSprCellDelegate* CellDelegate = nullptr;
    std::unique_ptr<db::TDataSource> DS;
};

} // namespace ormel::client::refbooks

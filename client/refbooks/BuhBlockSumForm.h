#pragma once
// The debt totals recorded at a closing of a reporting period, per payment register and budget code.
// The constant BuhBlockSumDTKT chooses the presentation: debit and credit sums, or the debt, penalty
// and write-off sums. Rows are edited one at a time: browse, then edit mode until posted or dropped.
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;
class QWidget;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBDateEdit;
class TOrmelDBCurrencyEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TBuhBlockSumFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TBuhBlockSumFrm(QWidget* AParent = nullptr);
    ~TBuhBlockSumFrm() override;

    bool Init();

    db::TClientDataSet* CDS = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    ui::TOrmelDBLookupComboBox *ReestrEdit = nullptr, *KBKEdit = nullptr;
    ui::TOrmelDBDateEdit* DatEdit = nullptr;
    ui::TOrmelDBCurrencyEdit *SummaAllEdit = nullptr, *SummaPEEdit = nullptr, *SummaSpisAllEdit = nullptr,
                             *SummaSpisPEEdit = nullptr, *SummaDTEdit = nullptr, *SummaKTEdit = nullptr;
    QWidget *PanelY = nullptr, *PanelN = nullptr;
    QPushButton *AddBtn = nullptr, *EditBtn = nullptr, *DelBtn = nullptr, *OkBtn = nullptr, *CancelEditBtn = nullptr,
                *SaveBtn = nullptr, *CancelBtn = nullptr;

    bool DebitCredit() const { return FDebitCredit; } // BuhBlockSumDTKT = 'Y'
    bool EditMode() const { return FEditMode; }
    void AddBtnClick();
    void EditBtnClick();
    bool DelBtnClick();
    bool OkBtnClick(); // posts the row; refused by the checks of the reference books, it stays in edit
    void CancelEditBtnClick();
    bool SaveBtnClick();
    bool CancelBtnClick();
    bool Modified() const;
    QString CellText(int ARow, const QString& AField) const;

    bool SpVisible() const override { return isVisible(); }
    void SpFocus(const QString& AEditor) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void SetEditMode(bool AEdit);
    std::vector<ui::TOrmelDataEditor*> Editors() const;
    bool FDebitCredit = false, FEditMode = false;
    TSprCellDelegate* CellDelegate = nullptr;
    std::unique_ptr<db::TDataSource> FSource;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
};

} // namespace ormel::client::refbooks

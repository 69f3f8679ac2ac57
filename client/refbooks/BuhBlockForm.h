#pragma once
// The closing dates of the reporting periods per budget code: transactions and accruals of a code on
// or before its latest closing are refused by the database. Closing is the administrative operation
// 113, granted per code; the server asks it again for every saved row.
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TLookupCombo;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TBuhBlockFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TBuhBlockFrm(QWidget* AParent = nullptr);
    ~TBuhBlockFrm() override;

    bool Init();

    db::TClientDataSet* CDS = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    ui::TLookupCombo* KBKEdit = nullptr;
    QLineEdit* DatEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;

    void CanEdit();
    void AddBtnClick();
    bool DelBtnClick();
    bool SaveBtnClick();
    bool CancelBtnClick();
    // The chosen code is refused (the editor goes back) when the user may not close its periods.
    bool ChooseKBK(const Variant& AKBK);
    void SetDat(const QString& AText); // an invalid date becomes empty
    bool Modified() const;
    QString CellText(int ARow, const QString& AField) const;

    bool SpVisible() const override { return isVisible(); }
    void SpFocus(const QString& AEditor) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void ShowRow();
    bool FShowing = false;
    TSprCellDelegate* CellDelegate = nullptr;
    std::unique_ptr<db::TDataSource> FFollow;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
};

} // namespace ormel::client::refbooks

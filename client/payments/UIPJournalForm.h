#pragma once
// The receipts journal of the state payment system (register 242): the payments the system reported,
// with the sum still to match. Also the chooser of one payment for a manual matching ("ВЫБРАТЬ").
#include "client/payments/PayJournalBase.h"

class QPushButton;

namespace ormel::client::payments {

class TUIPJournalFrm : public TPayJournalBase {
public:
    explicit TUIPJournalFrm(QWidget* AParent = nullptr);
    ~TUIPJournalFrm() override;

    // The list with the caller's condition; "ВЫБРАТЬ" shows only in choose mode.
    bool Init(QString AWhereSQL, QString AFilterStr, bool AForChoose, db::TDataSet* ADataSet);
    void CanEdit() override;
    bool Save() override { return true; }
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) override;
    void ExportBtnClick(int AFormat) override;
    void FilterBtnClick() override; // the register's filter window

    QPushButton *FilterBtn = nullptr, *ClearFilterBtn = nullptr, *RefreshBtn = nullptr, *ExportBtn = nullptr,
                *SelectAllBtn = nullptr, *ChooseBtn = nullptr, *ExitBtn = nullptr;

protected:
    void SetupColumns() override;
    bool AskOnClose() const override { return false; }

private:
    QString FWhereSQL; // the caller's condition, kept under every later filter
};

} // namespace ormel::client::payments

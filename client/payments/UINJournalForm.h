#pragma once
// The export journal of the state payment system (register 248): the accrual identifiers with the
// state of their export. The user queues rows for the exchange service, withdraws them, matches an
// exported accrual with a received payment by hand and opens the exchange's settings. Opened modally
// over a working copy of the identifiers' dataset by the journal opener.
#include "client/payments/PayJournalBase.h"

#include <QColor>
#include <optional>

class QPushButton;

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::payments {

class TUINJournalFrm : public TPayJournalBase {
public:
    explicit TUINJournalFrm(QWidget* AParent = nullptr);
    ~TUINJournalFrm() override;

    // The journal of one accrual (AKeyID), else of one contract (AArendaID), else of every identifier;
    // false when the list could not be read.
    bool Init(int AKeyID, int AArendaID, db::TDataSet* ADataSet);
    void CanEdit() override;
    bool Save() override;
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) override;
    void ExportBtnClick(int AFormat) override;
    void FilterBtnClick() override; // the register's filter window

    // The selected rows queued for export (true) or withdrawn from the queue, saved at once.
    void SetQueued(bool AQueue);
    void KvitirClick(bool AWithPlat);
    void SettingsClick();
    void RefreshClick();
    void SelectAllClick();

    // The row's colour by its state group and state; none where the grid's own colour stays.
    static std::optional<QColor> RowColour(int AGroup, int AState);

    QPushButton *FilterBtn = nullptr, *ClearFilterBtn = nullptr, *RefreshBtn = nullptr, *ExportBtn = nullptr,
                *SelectAllBtn = nullptr, *StartBtn = nullptr, *StopBtn = nullptr, *KvitirBtn = nullptr, *SettingsBtn = nullptr,
                *ExitBtn = nullptr, *DogCardBtn = nullptr, *SubjCardBtn = nullptr;
    ui::TOrmelDataEditor *UINDBEdit = nullptr, *StateDBEdit = nullptr, *ExportSumDBEdit = nullptr, *OSummaDBEdit = nullptr,
                         *DogNumDBEdit = nullptr, *SubjNameDBEdit = nullptr, *KBKDBEdit = nullptr, *EIPDBEdit = nullptr,
                         *TextErrorDBMemo = nullptr;

protected:
    void SetupColumns() override;
    bool AskOnClose() const override { return false; } // every change is saved as it is made

private:
    int GroupOfRow() const;
};

} // namespace ormel::client::payments

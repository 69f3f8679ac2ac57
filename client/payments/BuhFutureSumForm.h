#pragma once
// The run that books the income of future periods (account 401.40) on a date, with the journal of the
// entries already booked. The run itself is the server's, in one transaction.
#include "ui/OrmelForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::ui {
class TLookupCombo;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::payments {

class TBuhFutureSumFrm : public ui::TOrmelForm {
public:
    explicit TBuhFutureSumFrm(QWidget* AParent = nullptr);
    ~TBuhFutureSumFrm() override;

    bool Init();

    std::unique_ptr<TOrmelClientDataSet> JournalCDS; // the entries booked, per code, date and kind
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    QLineEdit* DatEdit = nullptr; // dd.mm.yyyy; empty until given
    ui::TLookupCombo* KBKEdit = nullptr;
    QCheckBox *BPCheckBox = nullptr, *SocNaimCheckBox = nullptr, *DelBuhOpenCheckBox = nullptr;
    QPushButton *StartBtn = nullptr, *CloseBtn = nullptr;

    void LoadJournal();
    // "Пуск": the server's run on the date and code; its text is shown and the journal read again.
    bool StartBtnClick();
};

} // namespace ormel::client::payments

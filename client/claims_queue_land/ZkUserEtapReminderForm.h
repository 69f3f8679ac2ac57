#pragma once
// The user's reminders of unfinished inspection stages (TzkUserEtapReminderFrm): the due rules of the
// stage book for the stages the user executes, curates, inspects or is listed for. A reminder marked read
// is written on closing and does not come again; the card opens on the row's inspection.
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::claims {

class TzkUserEtapReminderFrm : public ui::TOrmelForm {
public:
    explicit TzkUserEtapReminderFrm(QWidget* AParent = nullptr);
    ~TzkUserEtapReminderFrm() override;

    bool Init(db::TDataSet* ACDS);
    bool InitByContract(int UserID, db::TDataSet* Reminders);
    void CardBtnClick();
    // Marks the current reminder read (or not); nothing is written before the window closes.
    void SetRead(bool ARead);
    // The read marks of the rows marked, in one server call; false when none could be written.
    bool SaveReadMarks();

    db::TDataSet* CDS = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QPushButton *CardBtn = nullptr, *DelBtn = nullptr, *RestoreBtn = nullptr;

protected:
    void done(int AResult) override;

private:
    void UpdateButtons();
    bool FSaved = false;
};

} // namespace ormel::client::claims

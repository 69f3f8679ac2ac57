#pragma once
// The accrual schemes of a contract by period, over the card's own scheme rows. "Выполнить" keeps the
// rows in the card's dataset (the card saves them); any other way out takes the dataset back to where
// the dialog found it, or to the last "Выполнить".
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
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::payments {

class TArUNPThremeFrm : public ui::TOrmelForm {
public:
    explicit TArUNPThremeFrm(QWidget* AParent = nullptr);
    ~TArUNPThremeFrm() override;
    bool Init(db::TDataSet* CDS, int ArDog_ID, int ArDogMain_ID, bool CanEditMode, db::TDataSet* MainCDS, int Mode, int Reestr,
        int UNPReestr);
    void UpdateControls();
    void AddClick();
    void DelClick();
    void ChooseClick();
    void OkClick();

    db::TDataSet* CDS = nullptr;
    db::TDataSet* MainCDS = nullptr;
    int Mode = 1, Reestr = 0, UNPReestr = 0, SavePoint = 0, ArDogMain_ID = 0, ArDog_ID = 0;
    bool CanEditMode = false;
    std::unique_ptr<db::TDataSource> DS, SpUNPThremeDS;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    ui::TOrmelDBLookupComboBox* UNPThremeDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    QPushButton *SprBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

protected:
    void done(int r) override;
};

} // namespace ormel::client::payments

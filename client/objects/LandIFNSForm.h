#pragma once
// The land plot's data for its upload to the tax office, edited on the card's own record; the card's
// save stores them.
#include "ui/OrmelForm.h"

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBCheckBox;
} // namespace ormel::ui

namespace ormel::client::objects {

class T_LandIFNSFrm : public ui::TOrmelForm {
public:
    explicit T_LandIFNSFrm(QWidget* AParent = nullptr);
    ~T_LandIFNSFrm() override;
    void Init(db::TDataSet* cds, int Mode);

    ui::TOrmelDBCheckBox *ForIFNSEdit = nullptr, *InSeveralMOEdit = nullptr;
    ui::TOrmelDataEditor *IFNSUnloadDatEdit = nullptr, *PositionDKKEdit = nullptr;
    QPushButton *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    db::TDataSource* DS = nullptr;
};

} // namespace ormel::client::objects

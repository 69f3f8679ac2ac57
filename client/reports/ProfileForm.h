#pragma once
// The profile look-up: it shows the chosen profile of the reference book and keeps nothing.
#include "ui/OrmelForm.h"

class QPushButton;

namespace ormel::ui {
class TOrmelLookupComboBox;
}

namespace ormel::client::reports {

class TProfileFrm : public ui::TOrmelForm {
public:
    explicit TProfileFrm(QWidget* AParent = nullptr);
    bool Init();
    void actProfilExecute();
    ui::TOrmelLookupComboBox* ProfileEdit = nullptr;
    QPushButton* actProfil = nullptr; // "Выбрать из справочника"
};

} // namespace ormel::client::reports

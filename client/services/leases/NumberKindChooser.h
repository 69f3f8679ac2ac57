#pragma once
// The kind of a register number the user forms when the category's template may give a temporary
// one: the chooser window and the question for a record.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(5, "leases");

#include "db/DataSet.h"
#include "ui/OrmelForm.h"

#include <functional>

class QRadioButton;
class QPushButton;

namespace ormel::client::services {

// "Формирование реестрового номера": "Временный" or "Постоянный", "Выполнить" or " Отменить". Neither kind is
// chosen at start: the user has to say which.
class TChooseKindNReestrFrm : public ui::TOrmelCustomForm {
public:
    explicit TChooseKindNReestrFrm(QWidget* AParent = nullptr);
    QRadioButton *TempCB = nullptr, *ConstantCB = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    // Without a choice the user is told and the window stays.
    void OkBtnClick();
    // 2 temporary, 3 permanent, for the choice made.
    int ChosenKind() const;
};

// The window's answer: 2 temporary, 3 permanent, 0 closed without "Выполнить". The program shows
// TChooseKindNReestrFrm modally; a test answers in its place.
using TNumberKindChooser = std::function<int()>;
TNumberKindChooser& NumberKindChooser();

// 0 cancelled, 1 no choice needed (the template of the record's category and database has no
// "[#]"), 2 temporary, 3 permanent.
int ChooseNReestrNumberKind(db::TDataSet* AObject);
// The same for a category and database already known.
int ChooseNReestrNumberKind(int ACategoryID, int ABaseID);

} // namespace ormel::client::services

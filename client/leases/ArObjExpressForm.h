#pragma once
// The contract's main object in short on the card's general page: its code, cadastral number, areas, share,
// formula, land user or balance holder and address, with the buttons that choose, change or delete it and
// open its coefficients and shares. Every change goes through the card's objects form, so its rules hold.
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
} // namespace ormel::ui

namespace ormel::client::services {
class IServiceWindow;
}

namespace ormel::client::leases {

class TArCardFrm;
class T_ArObjFrm;

class TArObjExpressFrm : public ui::TOrmelForm {
public:
    explicit TArObjExpressFrm(QWidget* AParent = nullptr);
    ~TArObjExpressFrm() override;
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, db::TDataSet* ADocsCDS, int AMode, TArCardFrm* ACardForm);
    void RefreshControls();

    // "Объект": the main object's card, or without one the choice of it.
    void ObjBtnClick();
    // "Изменить объект": the choice of the main object through the objects form; a row added for it goes
    // again when nothing was chosen.
    void ChangeObjClick();
    void DelObjClick();
    void KoefBtnClick();
    void DoljaBtnClick();
    void MapBtnClick();
    // The main object's formula set, changed or taken away through the objects form's formula rows; false
    // when the value is refused (a formula the user may not use, or a formula row that cannot be found).
    bool SetFormula(const Variant& AFormulaID);
    // Before the formula list drops down: with several formulas on the main object they are edited on the
    // objects page, and the list stays shut.
    bool FormulaListMayOpen();

    db::TDataSet *CDS = nullptr, *CDS_ = nullptr, *DocsCDS = nullptr;
    TArCardFrm* CardForm = nullptr;
    int Mode = 0;
    bool WithSp = false, Formula_AdmWithSp = false; // the rights checks' out flags, passed back into them
    QToolButton* ObjBtn = nullptr;
    QMenu* ObjMenu = nullptr;
    QAction *ChangeObjItem = nullptr, *DelObjItem = nullptr;
    ui::TOrmelDataEditor *ObjIDDBEdit = nullptr, *FullKNumDBEdit = nullptr, *SDBEdit = nullptr, *DogSDBEdit = nullptr,
                         *DoljaUpDBEdit = nullptr, *DoljaDownDBEdit = nullptr, *BalIDDBEdit = nullptr, *BalNameDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* FormulaDBLEdit = nullptr;
    QPushButton *MapBtn = nullptr, *KoefBtn = nullptr, *DoljaBtn = nullptr;
    QWidget *DoljaPanel = nullptr, *FormulaPanel = nullptr, *BalPanel = nullptr;
    // the read-only address panel of the contract row, which carries its main object's address
    QWidget* AdrGDFormDisplay = nullptr;
    std::unique_ptr<services::IServiceWindow> AdrTextFrm;
    QLabel* BalLabel = nullptr;

private:
    // The card's objects form, made when it is not; null without one.
    T_ArObjFrm* ObjForm();
    // The main object's row made current in the objects form; false (with the developer's message when
    // AShow) when it cannot be found.
    bool LocateMain(T_ArObjFrm& AForm, bool AShow);
    // The contract row's fields of the main object from its row.
    void ShowMain(T_ArObjFrm& AForm);
    bool HasMain() const;
    db::TDataSource* FDS = nullptr;
    bool FLand = false, FTaxCard = false;
};

} // namespace ormel::client::leases

#pragma once
// The parts of premises of every object of a lease contract (T_ApArPartsFrm), from which the sub-lease row
// takes the part its subject rents, or from which a part's premises card is opened. The chosen part goes
// back in the shared choice record: its ID and register, Other the part's name, Other1 its purpose and
// Other2 the purpose's value.
#include "ui/OrmelForm.h"

#include <memory>

class QGroupBox;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelMemDataSet;
}

namespace ormel::client::details {

class T_AdrTextFrm;

class T_ApArPartsFrm : public ui::TOrmelForm {
public:
    explicit T_ApArPartsFrm(QWidget* AParent = nullptr);
    ~T_ApArPartsFrm() override;
    // ArObj: the contract's objects with their parts nested under them; InitID the part to stand on.
    bool Init(int InitID, bool ForChoose, db::TDataSet* ArObj);
    // One row per part of each object; false (after the warning) when the objects carry no parts.
    bool FillPartsList();
    void OkBtnClick();
    void CardBtnClick();
    void RefreshBtnClick();
    void GridCellDblClick();

    db::TDataSet* ArObjCDS_ = nullptr;
    std::unique_ptr<TOrmelMemDataSet> MDS;
    std::unique_ptr<T_AdrTextFrm> AdrTextFrm;

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    ui::TOrmelDataEditor *PartsNameEdit = nullptr, *NaznEdit = nullptr, *PSEdit = nullptr, *SEdit = nullptr;
    QGroupBox* ObjGroup = nullptr;
    QPushButton *OkBtn = nullptr, *CardBtn = nullptr, *RefreshBtn = nullptr, *CloseBtn = nullptr;

private:
    std::unique_ptr<db::TDataSource> FDS;
    bool FForChoose = false;
};

} // namespace ormel::client::details

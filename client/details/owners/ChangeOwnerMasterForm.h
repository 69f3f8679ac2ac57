#pragma once
// A new right holder of one subject type for a building and the premises and rooms in it, in one
// operation: the application server closes the current holder of the type the day before (or keeps it)
// and adds the new one with its share, object by object; each object's result stays in the tree.
#include "client/forms/DialogDecl.h"

#include <QColor>
#include <memory>

class QModelIndex;
class QPushButton;
class QStyleOptionViewItem;
class QRadioButton;

namespace ormel::client {
class TOrmelMemDataSet;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBTreeList;
} // namespace ormel::ui

namespace ormel::client::details {

// Whether AID is one of the IDs in the list (any separators); whole IDs only.
bool IDListHas(const QString& AIDList, int AID);

class TChangeOwnerMasterFrm : public forms::TDialogForm {
public:
    explicit TChangeOwnerMasterFrm(QWidget* AParent = nullptr);
    ~TChangeOwnerMasterFrm() override;
    static const forms::TDialogDecl& Declaration();
    bool Init(int AReestr, int AObjID, QString AObjIDList, int AOwnerTypeID);

    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr, *OwnerIDEdit = nullptr, *OwnerNameEdit = nullptr,
                         *DoljaUPDbEdit = nullptr, *DoljaDownDBEdit = nullptr, *DocEdit1 = nullptr;
    ui::TOrmelDBLookupComboBox* OwnerTypeEdit = nullptr;
    QRadioButton *ChangeCB = nullptr, *AddCB = nullptr;
    QPushButton *DocChooseBtn = nullptr, *DocDeleteBtn = nullptr;
    ui::TOrmelDBTreeList* ObjGrid = nullptr;

    db::TDataSet* Input() const;
    db::TDataSet* Objects() const;
    // The type's rules on the objects (forbidden ones marked); false for a type the master refuses.
    bool ApplyOwnerTypeRules(int ATypeID);
    // "Выполнить": the checks, then the server's change for every chosen object allowed.
    void SaveExitBtnClick();
    // The basis document among the building's documents; the server copies it to every object it changes.
    void DocChooseClick();
    void DocDeleteClick();
    db::TDataSet* DocsCDS() const { return FDocsCDS; }
    static const QColor ErrorColor, GrinColor;

protected:
    bool OkBtnClick() override;

private:
    void Select(int AID, bool ASelected);
    // A click on the mark column ticks or clears the object (and its family, as Select does).
    void SpReestrTreeListIsSelectedPropertiesEditValueChanged(const QModelIndex& AIndex);
    // A forbidden row struck out; a selected one coloured by its result.
    void ObjGridCustomDrawDataCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const;
    void RefreshDocStr();
    std::unique_ptr<TOrmelMemDataSet> FCDS, FObjCDS, FObjRow;
    db::TDataSet* FDocsCDS = nullptr; // a working copy of the documents, made at the first choice
    int FReestr = 0, FObjID = 0;
};

} // namespace ormel::client::details

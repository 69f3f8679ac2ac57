#pragma once
// The representatives of one subject row of a lease or land-lease contract: the other subjects that act
// for it, with the kind of representation, a period and a basis document. Its rows are the contract's
// nested dataset under the subject rows, saved or dropped with the contract card; the window checks each
// row as it is posted (a subject, a kind, dates in order, periods of one kind apart unless the kind allows
// them to cross) and, on "Выполнить", marks the subject row whether a representative acts today.
#include "client/forms/DialogDecl.h"

#include <functional>

class QPushButton;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::subjects {

// Whether a representative's period contains the day (open begin and end counted open).
bool AnyRepresentativeOn(db::TDataSet& ARepresentatives, double ADay);

class TRepresentativeFrm : public forms::TDialogForm {
public:
    explicit TRepresentativeFrm(QWidget* AParent = nullptr);
    ~TRepresentativeFrm() override;
    static const forms::TDialogDecl& Declaration();

    // Subjects: the contract's subject rows on the subject; Representatives: the subject's representatives as
    // the caller holds them, shown as they stand (none: found among the subject rows' nested datasets and read
    // for the subject); Docs: the contract's documents.
    bool Init(int Mode, db::TDataSet* Subjects, db::TDataSet* Representatives, db::TDataSet* Docs);

    db::TDataSet *SubjCDS = nullptr, *CDS = nullptr, *DocsCDS = nullptr;
    QString ChoiceRestriction; // "M.ID in (...)": the other subjects of the contract

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelDataEditor *UrFizIDEdit = nullptr, *SubjNameEdit = nullptr, *BegDatEdit = nullptr, *EndDatEdit = nullptr,
                         *NDocEdit = nullptr, *DDocEdit = nullptr;
    ui::TOrmelDBLookupComboBox* TypeLEdit = nullptr;
    ui::TOrmelDBMemo* PrimMemo = nullptr;
    QPushButton *ChooseSubjBtn = nullptr, *OpenCardBtn = nullptr, *ChooseTypeBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr;

    void RefreshControls();
    void AddBtnClick();
    void DelBtnClick();
    void ChooseSubjBtnClick();
    void OpenCardBtnClick();

    // The checks of a posted row; a refusal raises.
    void CheckBeforePost(db::TDataSet& ADataSet);
    void CheckAfterPost(db::TDataSet& ADataSet);

protected:
    bool OkBtnClick() override;

private:
    bool Editable() const;
    int FMode = 1;
    std::function<void(db::TDataSet&)> FOldBeforePost, FOldAfterPost;
    db::TDataSet* FHooked = nullptr;
};

} // namespace ormel::client::subjects

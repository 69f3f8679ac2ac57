#pragma once
// The addresses of a record with the area of the region and the settlement inside a town (T_AdrExFrm,
// alias "Adr"), where the department keeps its addresses that way. The rows, the main address and the
// address text are the plain form's; this one keeps area, town, district, settlement and street
// consistent both ways: a lower level chosen fills the levels above it, a higher one changed clears
// what no longer belongs to it.
#include "client/details/addresses/AdrForm.h"

class QLabel;

namespace ormel::client::details {

class T_AdrExFrm : public T_AdrFrm {
public:
    explicit T_AdrExFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The steps that run once a level's value is in the row (its editor left or its book chosen from).
    void AreaStep();
    void TownStep();
    void RaiStep();
    void NpStep();
    void StreetStep();
    // The district, settlement and (AStreetCheck) street kept only where they are the town's.
    void TownConsistency(bool AStreetCheck);

    // The level's value chosen from its reference book, then its step.
    void actSprAreaExecute();
    void actSprGorodExecute();
    void actSprRaiExecute();
    void actSprNpExecute();
    void actSprStreetExecute();

    ui::TOrmelDBLookupComboBox *AreaDBLEdit = nullptr, *NpDBLEdit = nullptr;
    ui::TOrmelDataEditor *DopField1DBEdit = nullptr, *DopField2DBEdit = nullptr;
    QPushButton *SprAreaBtn = nullptr, *SprGorodBtn = nullptr, *SprRaiBtn = nullptr, *SprNpBtn = nullptr, *SprStreetBtn = nullptr;
    QWidget* DopFieldsPanel = nullptr;
    QLabel *DopField1Label = nullptr, *DopField2Label = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;

private:
    // The streets step: a street outside the row's settlement goes.
    void StreetsOfNp();
    // The level's list narrowed to its parent while it is down.
    void NarrowWhileDown(ui::TOrmelDBLookupComboBox* AEditor, const char* ABook, std::function<QString()> AFilter);
    bool FStepping = false; // a step's own writes run no further steps
};

} // namespace ormel::client::details

#pragma once
// The parties of a land contract (T_LArSubjFrm), kept in the land tables, with the sub-lease of its plots;
// otherwise the lease card's subjects form.
#include "client/leases/ArDetailForms.h"

#include <functional>

namespace ormel::client::leases {

class T_LArSubjFrm : public T_ArSubjFrm {
public:
    explicit T_LArSubjFrm(QWidget* AParent = nullptr);

    // The land a sub-tenant sub-leases: a row per plot of the contract, with its area, the four purposes and
    // the values valid today the server gives for them.
    QWidget *ZNaznPanel = nullptr, *ZNaznNlgPanel = nullptr;
    ui::TOrmelDBLookupComboBox *LNaznDBLEdit = nullptr, *LKNaznDBLEdit = nullptr, *LZNaznDBLEdit = nullptr,
                               *LZNaznNlgDBLEdit = nullptr;
    QPushButton* ChooseArObjBtn = nullptr;

    // "Выбрать из списка": the plot of the current row from the contract's objects.
    void ChooseArObj();
    // The run of the modal objects form (a test answers it); the program runs it modally.
    std::function<int(T_ArObjFrm&)> RunObjChoice;
    // The cadastral value, base rent rate and land-tax rate of the row's purposes, as the server gives them
    // for today; a purpose taken away empties its value.
    void RefreshKNVal();
    void RefreshZNVal();
    void RefreshZNNlgVal();

protected:
    const char* DataSetName() const override { return "LArSubjCDS_"; }
    bool SubArShown(int AReestr) const override;
    const char* SubArSource() const override { return "_LSubArCDS"; }
    const char* SubArTable() const override { return "LSubAr"; }
    void SubArOpened() override;
    std::vector<ui::TOrmelDataEditor*> SubArEditors() const override;
    QPushButton* SubArChooseBtn() const override { return ChooseArObjBtn; }
    bool SubArAddNeedsItsMode() const override { return true; }
    // A contract of one plot gives the new row that plot at once; of several, the plot is chosen.
    void FillSubArRow(db::TDataSet& AObjects) override;
    // The base-rate and land-tax purposes where the contract kind uses them.
    void AfterReInit() override;

private:
    // The current row of the contract's objects into the current sub-lease row, with the plot's purposes of today.
    void SetSubArObject(db::TDataSet& AObjects);
    int ObjectZona() const; // the zone of the sub-leased contract object
    int FPanelsReestr = -1;
};

} // namespace ormel::client::leases

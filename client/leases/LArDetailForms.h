#pragma once
// The detail forms of the land-lease card's pages that differ from the lease card's: the parties of a
// land contract (T_LArSubjFrm) and its planned sums by period (T_LArSumFrm), kept in the land tables,
// otherwise the lease card's forms.
#include "client/leases/ArDetailForms.h"

#include <functional>

class QGroupBox;

namespace ormel::client::leases {

class T_LArSubjFrm : public T_ArSubjFrm {
public:
    explicit T_LArSubjFrm(QWidget* AParent = nullptr);
    ~T_LArSubjFrm() override;

    // The land a sub-tenant (a subject of type 2) sub-leases: a row per plot of the contract, with its area,
    // the four purposes and the values valid today the server gives for them.
    QGroupBox* SubArGroupBox = nullptr;
    ui::TOrmelGrid* SubArcxGrid = nullptr;
    ui::TOrmelGridDBTableView* SubArGrid = nullptr;
    QWidget *SubArEditPanel = nullptr, *ZNaznPanel = nullptr, *ZNaznNlgPanel = nullptr;
    ui::TOrmelDataEditor* SDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *LNaznDBLEdit = nullptr, *LKNaznDBLEdit = nullptr, *LZNaznDBLEdit = nullptr,
                               *LZNaznNlgDBLEdit = nullptr;
    QPushButton *AddSubArBtn = nullptr, *DelSubArBtn = nullptr, *ChooseArObjBtn = nullptr;
    db::TDataSet* _LSubArCDS = nullptr; // the card's copy, on the current subject's rows
    db::TDataSource* SubArDS = nullptr;
    int SubAr_Mode = 0;

    // The group shows for the registers that sub-lease land and a user who may view the sub-leases; the
    // base-rate and land-tax purposes where the contract kind uses them.
    void ReInitCanCard();
    void _CanEdit();
    // "Добавить объект субаренды": a contract of one plot gives the new row that plot at once; of several,
    // the plot is chosen from the contract's objects.
    bool AddSubArObj();
    void DelSubArObj();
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
    void AfterOpen() override;

public:
    void RefreshControls() override;

private:
    void OpenSubAr(); // the current subject's rows
    // The current row of the contract's objects into the current sub-lease row, with the plot's purposes of today.
    void SetSubArObject(db::TDataSet& AObjects);
    int ObjectZona() const; // the zone of the sub-leased contract object
    int FSubArSubject = -1, FPanelsReestr = -1;
    bool FSubArVisible = false;
};

class T_LArSumFrm : public T_ArSumFrm {
public:
    explicit T_LArSumFrm(QWidget* AParent = nullptr);

protected:
    const char* DataSetName() const override { return "LArSumCDS_"; }
};

} // namespace ormel::client::leases

#pragma once
// A change of an object's balance and residual cost made by an order: the order's own amounts kept as rows of
// two kinds of indicator on its date, and the object's balance and residual costs from that date on shifted by
// the change. The routines work on the cost rows alone, so the dialog and the costs form share them; the
// amounts are exact decimals.
#include "client/details/attributes/TimeSlicedForm.h"
#include "core/Decimal.h"

namespace ormel::db {
class TMemDataSet;
}

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::details {

class T_CostFrm;

// The kinds of indicator that hold an order's balance and residual amounts (0: the database has none).
struct TCostOrderKinds {
    int Bal = 0, Ost = 0;
    bool Any() const { return Bal != 0 && Ost != 0; }
    bool IsOrder(int AKind) const { return AKind != 0 && (AKind == Bal || AKind == Ost); }
};
TCostOrderKinds CostOrderKinds();

// The order around the current cost row: its two rows and their amounts (0 when the order has no such row).
struct TCostOrderPair {
    int BalID = 0, OstID = 0;
    Decimal BalSum, OstSum;
};
// What the user entered.
struct TCostOrder {
    TDateTime Dat;
    Decimal BalSum, OstSum;
    Variant DocsID, NDoc, DDoc, Prim;
};

Decimal DecimalAdd(const Decimal& A, const Decimal& B);
Decimal DecimalNeg(const Decimal& A);
// |A − B| below 0.00001.
bool DecimalSame(const Decimal& A, const Decimal& B);
Decimal SummaOf(const db::TDataSet& ACosts);

// The row of the kind with the latest date (the first of equal dates; a row without a date never counts);
// with ABeforeDate only the rows dated before it. False, and the position kept, when there is none.
bool LocateLastCost(db::TDataSet& ACosts, int ASpCostID, TDateTime ABeforeDate = TDateTime());
bool LocateCostOnDate(db::TDataSet& ACosts, int ASpCostID, TDateTime ADate);
// The order of the current row for editing and deleting (modes 2, 3); false when the row is not an order's.
bool FindCostByOrderPair(db::TDataSet& ACosts, const TCostOrderKinds& AKinds, int AMode, TCostOrderPair& APair);
// The balance and residual costs the order leaves (the latest values changed by the order's change).
void CalcCostByOrderTotals(db::TDataSet& ACosts, int AMode, const Decimal& ABalSum, const Decimal& AOstSum,
    const TCostOrderPair& AInit, Decimal& OutBal, Decimal& OutOst);
void AddCostRowWithValues(db::TDataSet& ACosts, const Variant& AKey, int ASpCostID, TDateTime ADat, const Decimal& ASumma,
    const Variant& ADocsID, const Variant& ANDoc, const Variant& ADDoc, const Variant& APrim);
// One kind of the order (1 balance, 2 residual): its row written, the later values of the kind shifted, a value
// on the order's date added when there is no later one.
void ApplyCostByOrder(db::TDataSet& ACosts, const Variant& AKey, int AType, int AMode, const TCostOrder& AOrder,
    const Decimal& ASum, const Decimal& AInitSum, int AInitID, const Decimal& ATotal);
// The whole order (mode 1 add, 2 edit, 3 delete) written into the rows; nothing for an unchanged amount.
void SaveCostByOrder(db::TDataSet& ACosts, const Variant& AKey, int AMode, const TCostOrder& AOrder, const TCostOrderPair& AInit,
    const TCostOrderKinds& AKinds);

class TCostByOrderFrm : public ui::TOrmelForm {
public:
    explicit TCostByOrderFrm(QWidget* AParent = nullptr);
    ~TCostByOrderFrm() override;

    // Mode 1 add, 2 edit, 3 delete of the order around the costs form's current row; false when the mode is out
    // of range or the row is not an order's.
    bool Init(T_CostFrm& ACostFrm, int AMode);
    void CanEdit();
    void RecalcTotals();
    void BalSumEditExit();
    void OstSumEditExit();
    // The checks, then the order written into the cost rows; the dialog closes with "OK".
    bool SaveExitBtnClick();

    T_CostFrm* CostFrm = nullptr;
    db::TDataSet* CostCDS = nullptr;
    int Mode = 0, InitDocID = 0;
    TCostOrderPair InitPair;
    TCostOrderKinds Kinds;
    Decimal ItogBal, ItogOst;
    std::unique_ptr<db::TMemDataSet> CDS;

    ui::TOrmelDataEditor *DatEdit = nullptr, *BalSumEdit = nullptr, *OstSumEdit = nullptr, *PrimEdit = nullptr,
                         *ItogBalSumEdit = nullptr, *ItogOstSumEdit = nullptr;
    ui::TOrmelDocEdit* DocEdit = nullptr;
    QPushButton *SaveExitBtn = nullptr, *ExitBtn = nullptr;

private:
    TCostOrder Entered() const;
    db::TDataSource* DS = nullptr;
};

} // namespace ormel::client::details

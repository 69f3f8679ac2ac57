#pragma once
// The economic indicators of a record (T_CostFrm): its balance, residual and cadastral costs and other dated
// values, each on a date with a note and a basis document. Under "Cost" the ordinary indicators, under "ECost"
// those of the emergency-housing procedure. The rows an order made are changed only through the order's
// dialog; the rows of a treasury period only within it.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/details/costs/CostByOrderForm.h"

class QLabel;
class QMenu;
class QModelIndex;
class QStyleOptionViewItem;
class QToolButton;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_CostFrm : public TTimeSlicedForm {
public:
    explicit T_CostFrm(QWidget* AParent = nullptr);
    ~T_CostFrm() override;
    static const TTimeSlicedDecl& Decl();

    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The full initialisation within a treasury period: its row, the treasury mode (11 inclusion, 12 exclusion,
    // 1 or 7 view, the edit mode a change within the period) and the cost asked for (1 balance, 2 residual).
    void InitKazna(const TTimeSlicedInit& AInit, db::TDataSet* AKaznaCDS, int AKaznaMode, int AForSpCost_ID);

    // A row keeping the current one's value, date and document, its kind to be chosen.
    void AddAsBtnClick();
    // The kind of the current row chosen from its reference book, with the rights of the kind.
    void actSpCostExecute();
    // The treasury's choice of the current row as the period's cost.
    bool ChooseBtnClick();
    // The order dialog (1 add, 2 edit, 3 delete) shown modally; false when it cannot serve the current row.
    bool OpenCostByOrder(int AMode);
    // The date a quick entry of the kind gets: today when the kind has a value, else 1 January of this year.
    bool GetDefaultCostDate(int ASpCost_ID, TDateTime& ADate) const;
    bool IsOrderRow() const;
    // The order dialog in its three modes; its menu offers editing and deleting on an order's row only.
    void OrderByPM_AddClick();
    void OrderByPM_EditClick();
    void OrderByPM_DelClick();
    void ByOrderPMPopup();
    // A kind the user may not edit, or an order's kind, is refused; in the treasury a balance or residual kind
    // says what the value is.
    bool CostDBLEditPropertiesValidate(const Variant& AValue, QString& AError);
    void CostDBLEditPropertiesInitPopup();
    void CostDBLEditPropertiesEditValueChanged();
    void CostDBLEditPropertiesCloseUp();
    void CostDBLEditExit();
    void _CostFrmOrmelPropertiesReestrChange();
    // The current row's basis document from the record's documents.
    void OrmelDocEdit1TOrmelButtonsOptionsChoiceClick();
    // The value editor takes the input pattern ("EditFormatRegExp") and display format of the kind; a kind not
    // found takes them away. None: the current row's kind.
    void SetFormat();
    void SetFormat(int ASpCost_ID);
    // The value of a row in the format of its kind (an empty value as 0 in it).
    QString cxDBGridSummaGetDisplayText(const Variant& ASumma, const Variant& AFormat) const;
    // A treasury period's rows are bold; the value column takes its kind's format.
    void cxDBGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const;
    // The user columns open the user's card; elsewhere the treasury's choice when it is offered.
    void cxDBGridCellDblClick(const QModelIndex& AIndex);
    // The budget postings of the treasury period: of the current value, or all of the object.
    void BuhTransItemClick();
    void AllBuhTransItemClick();

    bool IsEmergencySystem = false, ForKazna = false;
    int KaznaMode = 0, ForSpCost_ID = 0;
    db::TDataSet* KaznaCDS_ = nullptr;
    TCostOrderKinds OrderKinds;
    // The kinds a treasury value may be taken as: the balance (1) and the residual (2) cost.
    db::TMemDataSet* ForCostDataSet = nullptr; // lives until the editors that list it are gone

    ui::TOrmelDBLookupComboBox *CostDBLEdit = nullptr, *ForCostDBLEdit = nullptr;
    QLabel* ForCostLabel = nullptr;
    ui::TOrmelDataEditor *DatDbEdit = nullptr, *SummaDBEdit = nullptr, *PrimDBEdit = nullptr;
    QPushButton *AddAsBtn = nullptr, *ChooseBtn = nullptr, *SpCostBtn = nullptr;
    QToolButton* ByOrderBtn = nullptr;
    QMenu* ByOrderPM = nullptr;
    QAction *OrderByPM_Add = nullptr, *OrderByPM_Edit = nullptr, *OrderByPM_Del = nullptr;
    QToolButton* OperBtn = nullptr; // "Операции", in the treasury only
    QAction *BuhTransItem = nullptr, *AllBuhTransItem = nullptr;
    int SysQueryID = 0; // the query kind of the register: 2 premises, 3 land plots, 4 subjects

    bool Flag(const QString& AName) const override;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool RowAllowed() const override;
    bool CopyRow(const db::TDataSet& ASource) const override;
    void CopiedRow() override;
    QString FirstEditor() const override { return QStringLiteral("CostDBLEdit"); }

private:
    // Unsaved rows are not among the postings: the card may be saved first. False when the user stops.
    bool SaveCardBeforePostings();
    void ShowPostings(int AKeyID);
    void FillForCostDataSet();
    bool FKaznaInit = false;
};

} // namespace ormel::client::details

#pragma once
// One configured group of attributes of a record (TAttributeFrm, alias "Attributes_<group>"): coefficients,
// codes, economic indicators, dates, check flags and classification values of the record in one list, each
// in the table of its kind. A card embeds one form per group; a value posted or deleted in one is mirrored
// into the others of the card by the attribute dataset's rules.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QAction>
#include <QModelIndex>
#include <QStyleOptionViewItem>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBCheckBox;
class TOrmelDocEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::objects {

// An entry of the "Добавить" menu: the attribute it adds.
class TAddPMItem : public QAction {
public:
    TAddPMItem(const QString& ACaption, int AKindID, int ASpID, QObject* AParent)
        : QAction(ACaption, AParent)
        , KindID(AKindID)
        , SpID(ASpID)
    {
    }
    int KindID = 0, SpID = 0;
};

class TAttributeFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public datasets::IAttributeWindow {
public:
    explicit TAttributeFrm(QWidget* AParent = nullptr);
    ~TAttributeFrm() override;

    // The card's entry: the group from the alias, the card's mode; the full initialisation when the card
    // re-initialises or its mode changed.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void InitAttributes(db::TDataSet* ACDS, const QString& AAlias, int AAttrGroupID, int AReestr, int AMode, int AInitDocID);
    // The right of the mode on the group (or, for a register-tree item of system query kind 26, on the
    // table of the alias).
    static bool GetUserRights(ui::TOrmelCustomCardForm& ACard, const QString& AAlias, int AMode);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

    void AddAttribute(int AKindID, int ASpID);
    void InitAttribut(int AKind);
    void CanEdit();
    void AddPMPopup();
    void AddAsBtnClick();
    void DelBtnClick();
    void EditPanelBtnClick();
    void HistoryBtnClick();
    void GroupBtnClick();
    void GridViewFocusedRecordChanged();
    // An economic indicator's value in its cost type's format; its end date is the next value's begin, not shown.
    void GridView_ValGetDisplayText(db::TField& AField, QString& AText, bool ADisplay);
    void GridView_EndDatGetDisplayText(db::TField& AField, QString& AText, bool ADisplay);
    // A value that is not valid today is struck out.
    void GridViewCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
    // The value cell by the row's kind: a check flag is drawn as a box, every other kind as its text.
    void GridTableViewDisplayValGetProperties(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
    void actClassificationExecute();
    void ClassificationEditPropertiesInitPopup();
    void ForDataSetPostOnExitPanelExit();
    void DocEditChoiceClick();
    void DocInEditPropertiesButtonsOptionsChoiceClick();
    void OrmelDocEdit2PropertiesButtonsOptionsChoiceClick();
    void RestoreGridDefault();
    // Over the rows of the kind-3 attribute: the latest value current, the earlier ones ending the day
    // before it, in memory only.
    static void CalcCostEndDates(db::TDataSet& ARows, int ASpID);

    // What the attribute rules ask of the form.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString&) override { CanEdit(); }
    bool IsSyncMode() const override { return FIsSyncMode; }
    void SetSyncMode(bool AValue) override { FIsSyncMode = AValue; }
    std::vector<datasets::IAttributeWindow*> AttributesFrmList() override;
    db::TDataSet* CDS_() override;
    db::TDataSet* SpCDS() override;
    bool PeriodPanelVisible() const override;
    int32_t GetNewRecID(int32_t AKind) override;
    void AddNewRecord(int32_t AKindID, int32_t ASpID) override;
    void CalcEndDatForCost() override;
    void CalcAllEndDatForCost() override;

    db::TDataSet* CDS = nullptr; // the card's record
    QString Alias;
    int InitDocID = 0, MaxID = 0, AttrGroupID = 0;

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    QWidget *TopPanel = nullptr, *EditPanel = nullptr, *EmptyPanel = nullptr, *DocPanel = nullptr, *PeriodPanel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *AddAsBtn = nullptr, *EditPanelBtn = nullptr, *HistoryBtn = nullptr,
                *GroupBtn = nullptr, *ClassificationBtn = nullptr;
    QMenu* AddPM = nullptr;
    QLabel* CostOnDatLabel = nullptr;
    ui::TOrmelDataEditor *NameEdit = nullptr, *KoefEdit = nullptr, *CodeEdit = nullptr, *CostEdit = nullptr,
                         *CostOnDatEdit = nullptr, *DateEdit = nullptr, *PrimEdit = nullptr, *BegDatEdit = nullptr,
                         *EndDatEdit = nullptr;
    ui::TOrmelDBCheckBox* CheckEdit = nullptr;
    ui::TOrmelDBLookupComboBox* ClassificationEdit = nullptr;
    ui::TOrmelDocEdit *DocEdit = nullptr, *DocInEdit = nullptr, *DocOutEdit = nullptr;

private:
    int Mode() const { return FMode; }
    bool ViewMode() const { return FMode == 1 || FMode == 7; }
    bool HasRows() const;
    bool FocusedIsRecord() const;
    int RowKind() const;
    void PostRows();
    void ApplyHistoryFilter();
    void ChooseClassificationDoc(bool AOut);
    QWidget* ValueEditor(int AKind) const;

    ui::TOrmelCustomCardForm* FCard = nullptr;
    TOrmelClientDataSet* FRows = nullptr; // the card's detail dataset of the alias
    std::unique_ptr<TOrmelClientDataSet> FSpCDS;
    std::unique_ptr<db::TDataSource> FDS;
    int FMode = 0, FReestr = 0;
    Variant FOwnerID;
    bool FIsEvent = false, FIsSyncMode = false, FFirstInit = true;
    bool FEditPanelVisible = true, FHistoryVisible = true, FKindGrouping = false, FEmptyEditPanelVisible = false;
};

} // namespace ormel::client::objects

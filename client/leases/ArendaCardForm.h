#pragma once
// The contract block cards: every document of one group of contracts (the contracts of a contract with
// several persons, each with its supplementary agreements) in a tree on the left, the contract card of
// the current document embedded on the right. The block makes the documents of the group (a new contract,
// an agreement, a re-issue, a contract in the group), moves contracts into and out of the group, closes
// and reopens a contract, and keeps the caller's list row in step; editing, saving, deleting and printing
// are the embedded card's. The property block (lease, pledge, tax potential) and the land block differ
// only in data: their rows of TBlockCardKind.
#include "client/datamodule/LeaseWindows.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <QPointer>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QGroupBox;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDBTreeList;
}

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::leases {

class TArCardFrm;
class TLArCardFrm;
struct TBlockCardKind;

// What decides the block's operation buttons, gathered from the embedded card and the rights.
struct TBlockStateInput {
    bool Land = false;
    int Mode = 1;
    bool Closed = false, Locked = false, HasParent = false;
    int NewParentID = 0;
    bool CardAddEnabled = false; // the embedded card's own "Добавить"
    bool HasPredArenda = false;
    // the add right of the register with an operation (-1 none), and the right to add an agreement
    std::function<bool(int AOper)> Right;
    std::function<bool()> DopSoglRight;
    std::function<bool()> AddPredRight; // land: the add right on register 170
};

struct TBlockStates {
    bool AddDS = false, AddNext = false, AddGroupDog = false, AddNextGroup = false, InGroupDog = false, OutGroupDog = false,
         AddPred = false, IsClosedEnabled = false, ClosedShown = false;
    int ClosedOper = 141; // 141 closes, 142 reopens
};

// The block's operation buttons from the embedded card's state: one routine for both blocks.
TBlockStates ComputeBlockStates(const TBlockStateInput& AIn);

class TContractBlockCardForm : public ui::TOrmelForm, public datasets::ILeaseBlockWindow {
public:
    TContractBlockCardForm(const TBlockCardKind& AKind, QWidget* AParent);
    ~TContractBlockCardForm() override;
    const TBlockCardKind& Kind() const { return FKind; }

    // The first opening on the caller's row; the caller shows the window only when it answers true.
    bool FirstInit(db::TDataSet* AOutCDS, int RM, int FormMode, bool ACanEditCard, db::TDataSet* ABuildCDS);
    // The openers by a contract's ID: the block of that contract on a row read for it.
    bool ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row);
    // The current tree row, or a new document, in the embedded card in a mode.
    bool ReInitCard(
        int AMode, bool FullReInit, bool AddNext, bool AddInGroup, int NewReestrID, bool AddNextM = false, bool AddPred = false);
    // The tree of a group, the document TekID current (MainID when TekID is 0).
    void ReOpenTree(int GroupID, int MainID, int TekID, bool ShowNotFoundMsg, const QString& NewFilter);
    bool BeforeTreeScroll() override;
    void ReInitCanLArenda(bool IsEnabled);

    // What the dataset rules ask of the block ("Tek_ArendaCardFrm", "Tek_LArendaCardFrm").
    db::TDataSet* TreeDataSet() override;
    void ReInitCard() override { ReInitCard(1, true, false, false, 0); }
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString&) override { }
    void RefreshCommands(const QString&) override { UpdateButtons(); }

    // Commands.
    void EditBtnClick();
    void AddBtnClick();
    void AddAsBtnClick();
    void DelBtnClick();
    void PrintBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void HelpBtnClick();
    void AddDSBtnClick();
    void AddNextBtnClick();
    void AddGroupDogBtnClick();
    void AddNextGroupBtnClick();
    void AddNextMBtnClick();
    void AddPredBtnClick();
    void InGroupDogBtnClick();
    void OutGroupDogBtnClick();
    void IsClosedBtnClick();
    void OpenEDOBtnClick();
    void SendEDOBtnClick();
    void ArendaCardBtnClick();
    void LArendaBtnClick();
    void AddLArendaBtnClick();
    void DelLArendaBtnClick();

    // Components.
    QWidget *LPanel = nullptr, *RPanel = nullptr, *BtnPanel = nullptr, *LArendaPanel = nullptr;
    QGroupBox *OperGroupBox = nullptr, *NPOperGroupBox = nullptr;
    ui::TOrmelDBTreeList* TreeDBGrid = nullptr;
    QPushButton *EditBtn = nullptr, *AddBtn = nullptr, *AddAsBtn = nullptr, *DelBtn = nullptr, *PrintBtn = nullptr,
                *SaveBtn = nullptr, *CancelBtn = nullptr, *ExitBtn = nullptr, *HelpBtn = nullptr;
    QPushButton *AddDSBtn = nullptr, *AddNextBtn = nullptr, *AddGroupDogBtn = nullptr, *AddNextGroupBtn = nullptr,
                *InGroupDogBtn = nullptr, *OutGroupDogBtn = nullptr, *IsClosedBtn = nullptr, *OpenEDOBtn = nullptr,
                *SendEDOBtn = nullptr, *AddNextMBtn = nullptr, *AddPredBtn = nullptr, *ArendaCardBtn = nullptr;
    QPushButton *NPAddNextBtn = nullptr, *NPAddGroupDogBtn = nullptr, *NPInGroupDogBtn = nullptr, *NPOutGroupDogBtn = nullptr;
    QPushButton *LArendaBtn = nullptr, *AddLArendaBtn = nullptr, *DelLArendaBtn = nullptr;
    QLabel* IsClosedLabel = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction *MenuItemHelp = nullptr, *MenuItemAdvice = nullptr;

    // State.
    services::TReestrMenuItem ReestrMenuItem;
    db::TDataSet* OutCDS = nullptr;
    TOrmelClientDataSet* TreeCDS = nullptr;
    db::TDataSet* CDS = nullptr;
    db::TDataSet* BuildCDS = nullptr;
    int Mode = 1;
    int NewMainID = 0, NewParentID = 0, IsDopSogl = 0;
    bool CanEditCard = true;
    bool IsChanged = false;
    TArCardFrm* ArCardFrm = nullptr; // the embedded card; the land card in the land block
    TLArCardFrm* LArCardFrm = nullptr;

    int Reestr() const { return FReestr; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void CreateEmbeddedCard();
    void PrepareTree();
    void ApplyReestrButtons();
    // The tree's declared columns over its dataset's fields, as every reading makes them anew.
    void ShowTreeColumns();
    void UpdateButtons();
    // Kind of GetArCardOpenIDs, then the card in the mode.
    void AddByKind(
        int AKind, int AMode, bool AFull, bool AAddNext, bool AAddInGroup, bool AAddNextM = false, bool AAddPred = false);
    bool ShareOptionAllowed();
    bool SameGroupAsOuter();
    void SetOuterGroup(int AGroupID);
    bool SaveChangesFirst();
    void SyncOuterRow();
    bool ContractExistsOnServer(int AID);
    int OuterInt(const char* AField) const;
    const TBlockCardKind& FKind;
    std::unique_ptr<TOrmelClientDataSet> FTreeCopy;
    std::unique_ptr<TOrmelClientDataSet> FOwnRow; // the row an opener by ID reads
    bool FIsEvent = false;
    bool FTreeShown = false;
    services::TReestrPaintColumns FTreePaint; // the columns the tree's painting reads
    int FReestr = 0;
};

// "Блок договоров" of property lease, pledge and tax-potential contracts.
class TArendaCardFrm : public TContractBlockCardForm {
public:
    explicit TArendaCardFrm(QWidget* AParent = nullptr);
};

// "Блок договоров" of land-lease contracts.
class TLArendaCardFrm : public TContractBlockCardForm, public services::ILArendaBlockCard {
public:
    explicit TLArendaCardFrm(QWidget* AParent = nullptr);
    // A new land contract in the block takes over a property-lease contract's data.
    void CopyFromArCard(services::ICard& AArCard) override;
    bool FirstInit(db::TDataSet* AOutCDS, int RM, int FormMode, bool ACanEditCard)
    {
        return TContractBlockCardForm::FirstInit(AOutCDS, RM, FormMode, ACanEditCard, nullptr);
    }
};

} // namespace ormel::client::leases

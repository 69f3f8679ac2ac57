#pragma once
// The resettlement of a residential house (TResettlementFrm, alias "Resettlement", on the house card): its
// flats and rooms grouped by their residents with the areas, the housing norm and the money of the region,
// the city and the fund, as the database computes them; for each group the contract that moves its
// residents out, opened, or made in the contract block pre-filled with the group's residents and objects.
// The wizard writes nothing itself: the contract block saves what it prepares.
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::objects {

// One resident of a group as the new contract takes it: the subject and the share of its latest
// right-holder row on the group's objects (1/1 when it has none).
struct TResettlementResident {
    int ID = 0;
    QString Name, FullName, INN, IsSMBusiness;
    double DoljaUp = 1, DoljaDown = 1;
};

class TResettlementFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    // The contract kinds of a resettlement (their registers).
    enum : int { kMena = 183, kPurchase = 133, kGift = 186, kSocial = 161, kSpecial = 159 };

    explicit TResettlementFrm(QWidget* AParent = nullptr);
    ~TResettlementFrm() override;

    // Only the card of a residential house (register 61).
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // On the house card's record: the rows of that house.
    void Init(db::TDataSet* ACDS);
    // The rows again (AForce: even when the house did not change), the current one kept.
    void ReadRows(bool AForce);
    void AfterScroll();

    // The group's IDs: spaces dropped, ";" as ",", one leading and one trailing "," dropped.
    static QString NormalizeIDList(const QString& AList);
    // The residents' shares summed; above 1 (beyond 0.00001) every share becomes 0/1 and AWarning is the
    // message telling so. True when the shares were replaced.
    static bool CheckShares(std::vector<TResettlementResident>& AResidents, QString& AWarning);
    // The residents of the current row with their shares on its objects.
    std::vector<TResettlementResident> ReadResidents() const;
    // The resettlement contract of the kind for the current row; False when none was prepared.
    bool CreateContract(int AKind);

    void RefreshBtnClick();
    void ContractBtnClick();
    void OwnerBtnClick() { CellAction(QStringLiteral("OwnerNameList")); }
    void ObjBtnClick() { CellAction(QStringLiteral("Kv")); }
    void FamilyBtnClick() { CellAction(QStringLiteral("FamilyComposition")); }
    void ChangeOwnerBtnClick();
    void ExportBtnClick();
    // What a double click (or a button) on the column's cell does.
    void CellAction(const QString& AFieldName);

    void RefreshCommands(const QString& ACommand) override;
    void SetValue(const QString&, const Variant&) override { }

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    QWidget* BtnPanel = nullptr;
    QPushButton *RefreshBtn = nullptr, *OwnerBtn = nullptr, *ObjBtn = nullptr, *FamilyBtn = nullptr, *ChangeOwnerBtn = nullptr,
                *ExportBtn = nullptr;
    QToolButton* ContractBtn = nullptr;
    QMenu* ContractMenu = nullptr;
    QAction *MenaItem = nullptr, *PurchaseItem = nullptr, *SocialItem = nullptr, *SpecialItem = nullptr, *GiftItem = nullptr;

    int MenaSpArTypeID = 0, SpOwnerTypeID = 0, SpNanimatelTypeID = 0;

    // The contract block a new contract is prepared in, shown modally; a test puts its own in place.
    // The subjects and objects datasets of the embedded contract card are filled before it shows.
    struct TContractBlock {
        std::function<bool(int AKind)> Open; // False: nothing to fill
        std::function<db::TDataSet*(const QString& AName)> Detail; // "ArSubj", "ArObj"; the contract is "Arenda"
        std::function<void()> ShowModal;
        std::function<void()> Close;
        std::function<void(db::TDataSet& AObjects)> AddObjectShare; // the current object row's default share
    };
    std::function<TContractBlock()> MakeContractBlock;

private:
    int IntAt(const char* AField) const;
    QString TextAt(const char* AField) const;
    bool HasRows() const;
    void EnableButtons();
    void FillSubjects(db::TDataSet& ASubjects, const db::TDataSet& AContract, int AOwnerType);
    void FillObjects(db::TDataSet& AObjects, const db::TDataSet& AContract, const QString& AObjIDs,
        const std::function<void(db::TDataSet&)>& AAddShare);
    TContractBlock DefaultContractBlock();

    std::unique_ptr<TOrmelClientDataSet> FRows;
    db::TDataSource* FDS = nullptr;
    int FHouseID = 0;
    bool FReading = false;
};

} // namespace ormel::client::objects

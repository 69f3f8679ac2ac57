#pragma once
// The applications for the state registration of contracts: the journal of applications (when each was
// sent, when the documents come back, its numbers, the employee who carries it) and the card of one
// application with the lease and land-lease contracts it covers.
#include "client/forms/CardForm.h"
#include "client/forms/ReestrListForm.h"
#include "core/DateTime.h"

#include <vector>

class QMenu;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::details {

// One contract of an application as its texts are composed from.
struct TRegContract {
    QString Num, Type, ObjAdr, Subj;
    TDateTime Dat;
};
// The contracts' text in list order: the first one's object address, then in brackets its type and the
// numbers with the first one's date ("№ 1 от 01.02.2023"; with more, the date line first); empty for none.
QString RegRosreestrDogObj(const std::vector<TRegContract>& AContracts);
// The subjects' names in list order, joined by ", ".
QString RegRosreestrDogSubj(const std::vector<TRegContract>& AContracts);

class TRegRosreestrCardFrm : public forms::TCardForm {
public:
    explicit TRegRosreestrCardFrm(QWidget* AParent = nullptr);
    static const forms::TCardDecl& Declaration();

    bool Init(db::TDataSet* CDS, int Mode, int InitID, bool ReInit);
    bool Save();
    void SaveBtnClick() override;
    // A chosen contract into the list; the one already there is refused with the information message.
    bool AddContract(int AArendaID, const QString& ADogNum, const Variant& ADogDat, const QString& ASubjName,
        const Variant& AType, int AObjID);
    // "Недвижимость" (register 115) or "Земля" (register 170): the contract list opened for a choice.
    void ChooseContract(int AReestr);
    void DelDogBtnClick();
    void DogGridDblClick();

    db::TDataSet* DogCDS = nullptr;
    int InitID = 0, DetailKeyID = 0;
    bool CanUserEdit = false, CanUserPrint = false;

    QWidget* MainPanel = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *DirectionDatDBEdit = nullptr, *PreDeliveryDatDBEdit = nullptr,
                         *RequestNumDBEdit = nullptr, *ReceiptNumDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* RegistratorDBLEdit = nullptr;
    ui::TOrmelDBMemo* PrimDBMemo = nullptr;
    QWidget* DogGroup = nullptr;
    ui::TOrmelGrid* DogGrid = nullptr;
    QPushButton *AddDogBtn = nullptr, *DelDogBtn = nullptr;
    QMenu* AddDogMenu = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    void OpenContracts();
    std::vector<TRegContract> Contracts();
};

class TRegRosreestrSpisFrm : public forms::TReestrListForm {
public:
    explicit TRegRosreestrSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();
    bool Init(db::TDataSet* CDS);
    void OpenCard(int AMode) override;
};

} // namespace ormel::client::details

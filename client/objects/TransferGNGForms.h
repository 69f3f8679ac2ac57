#pragma once
// The moves of premises between the residential and the non-residential fund: the card of one move (who
// applied, the premises moved with the main one among them, the planned use, the curator and the state,
// the decision and the commissioning act on its documents page) and the register of the moves. The card
// opens by itself from the register, or embedded in a premises card, where the moves of those premises are
// listed above it and saved with the premises.
#include "client/forms/CardForm.h"
#include "client/forms/ReestrListForm.h"

#include <memory>

class QMenu;
class QSplitter;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::objects {

// The kind of a new move by the register-tree item that opened it, "TransferGNGType_<kind>" (1 to 3); any other
// name, a suffix that is no number or a kind out of range is a move into the non-residential fund (1).
int TransferKindOfItem(const QString& AWorkName);

class TTransferGNGCardFrm : public forms::TCardForm, public ui::IOrmelDetailForm {
public:
    explicit TTransferGNGCardFrm(QWidget* AParent = nullptr);
    ~TTransferGNGCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Embedded in a premises card under the alias "TransferGNG".
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // On the moves' dataset (RM: the register-tree item; ObjCardCDS: the premises card's record, or none;
    // WithSpis: the list of moves above the card).
    bool Init(db::TDataSet* ACDS, int RM, bool WithSpis, db::TDataSet* ObjCardCDS, int AMode);
    // Only premises cards of the registers 1, 2, 21 and 61 show moves, to a user who may view them.
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

    bool Save();
    void SaveBtnClick() override;
    void PrintBtnClick() override;
    bool SaveInHost() override;

    // A new move with its main object from the premises card; False without a key.
    bool NewTransfer();
    void AddTransferBtnClick();
    void DelTransferBtnClick();
    void AddObjBtnClick();
    void DelObjBtnClick();
    // The object row takes the object's address, district, areas and management company, and an empty
    // applicant or planned use takes the owner and the purpose.
    void FillObjRow(int AObjID);
    // A code typed into the object editor; False (with the message) for a code no premises has.
    bool SetObject(const QString& ACode, QString& AError);
    void ChooseObjBtnClick();
    void ObjCardBtnClick();
    // At most one main object, and a single object is always the main one.
    void OsnChanged();
    bool SetApplicant(const QString& ACode);
    void ChooseSubjBtnClick();
    void SubjCardBtnClick();
    // The count, the areas, the addresses and the management company of the move's objects, written into
    // the move's row without counting as a change.
    void RecalcSummary();

    db::TDataSet *ObjCDS = nullptr, *DocCDS = nullptr, *FilesCDS = nullptr;
    db::TDataSet* ObjCardCDS = nullptr;
    bool WithSpis = false, CanUserEdit = false, CanUserAdd = false, CanUserPrint = false;
    const services::TReestrMenuItem* ReestrMenuItem = nullptr;

    QWidget *ListPanel = nullptr, *ObjEditPanel = nullptr, *DocsTab = nullptr;
    QSplitter* Splitter = nullptr;
    ui::TOrmelGrid *TransferGrid = nullptr, *ObjGrid = nullptr;
    QPushButton *AddTransferBtn = nullptr, *DelTransferBtn = nullptr, *AddObjBtn = nullptr, *DelObjBtn = nullptr,
                *ChooseObjBtn = nullptr, *ObjCardBtn = nullptr, *ChooseSubjBtn = nullptr, *SubjCardBtn = nullptr,
                *OperBtn = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *ObjIDEdit = nullptr, *ObjSEdit = nullptr, *ObjSquareRosreestrEdit = nullptr,
                         *ObjPrimEdit = nullptr, *IsOsnDBEdit = nullptr, *UrFizIDDBEdit = nullptr, *UrFizNameDBEdit = nullptr,
                         *NGNumDBEdit = nullptr, *NGObjIDDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *TransferTypeDBLEdit = nullptr, *CuratorDBLEdit = nullptr, *StateDBLEdit = nullptr;
    ui::TOrmelDBMemo *DescriptDBMemo = nullptr, *PrimDBMemo = nullptr;
    QMenu* OperMenu = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    void OpenDetails();
    bool Editable() const;
    std::unique_ptr<db::TDataSource> FObjDS, FListDS;
    forms::TBuiltForm FObjBuilt;
    int FDetailKeyID = -1;
    forms::TCardForm* FHost = nullptr; // the premises card it is embedded in
};

class TTransferGNGSpisFrm : public forms::TReestrListForm {
public:
    explicit TTransferGNGSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();
    bool Init(db::TDataSet* CDS);
    void OpenCard(int AMode) override;
};

} // namespace ormel::client::objects

#pragma once
// The claim card: one claim or lawsuit of the legal department with its plaintiffs, respondents and third
// parties and its stages, in the modes of every card. Its components are declared (IskCardForm.cpp); the
// code here is the card's own steps: the participants' datasets and their main rows mirrored into the
// claim, the new claim's plaintiff and what it takes from the list it was added from, the stage list's
// commands and the checks of a save.
#include "client/forms/CardForm.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QMenu;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBCheckBox;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::services {
struct tSprCommonRecord;
}

namespace ormel::client::claims {

class T_IskEtapCardFrm;

class TIskCardFrm : public forms::TCardForm {
public:
    explicit TIskCardFrm(QWidget* AParent = nullptr);
    ~TIskCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Opens the card on the current row of CDS (the claims) in mode AMode. FromCDS: the list's row the claim
    // is added from (a contract, object, subject or inspection), none from the main register; IsFromCard -1
    // from the main register.
    bool Init(db::TDataSet* FromCDS, db::TDataSet* CDS, int IsFromCard, int Mode, int InitID, db::TDataSet* DocsCDS,
        int InitDocID, bool ReInit);
    // Opened by the card opener on a claim's own row (a working copy of the claims filtered to it).
    bool ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row);

    db::TDataSet* FromCDS = nullptr;
    db::TDataSet* DocsCDS = nullptr;
    int InitID = 0, InitDocID = 0, IsFromCard = -1;

    // The participants' lists ("IskPlaintiff", "IskRespondent", "IskThirdSide") and the stages ("IskEtap").
    db::TDataSet* Participants(const QString& AAlias);
    db::TDataSet* Stages() { return DetailDataSet(QStringLiteral("IskEtap")); }
    // Adds a subject to a participants' list (main when the list was empty); false for an unknown subject.
    bool AddSubj(const QString& AAlias, int ASubjID);
    // The participant operations on a list: with SubjID 0 the subject is chosen first (nothing happens when
    // none is); the name is looked up when not given. Each ends with the counts and the editability.
    bool AddSubj(db::TDataSet* SubjCDS, int SubjID, const QString& SubjName);
    bool EditSubj(db::TDataSet* SubjCDS, int SubjID, const QString& SubjName);
    void DelSubj(db::TDataSet* SubjCDS);
    // The current participant's card; on an empty list a subject is added while the card saves.
    void SubjCard(db::TDataSet* SubjCDS);
    // "Истец [n]", "Ответчик [n]", "Третьи лица [n]".
    void RefreshSubjCount();
    // A subject from the subjects list, offered among the contract's subjects (or the object's owners) and the
    // department itself when the claim has them; false when none was chosen.
    bool ChooseSubj(db::TDataSet* SubjCDS, int& SubjID, QString& SubjName);
    // A code typed into a participant editor: blank removes the participant, a found subject replaces it.
    void SubjPropertiesValidate(db::TDataSet* SubjCDS, Variant& AValue, QString& AError, bool& AValid);
    static int GetMainSubjID(db::TDataSet* SubjCDS);
    static QString GetMainSubjName(db::TDataSet* SubjCDS);
    // The respondent of a new claim: the contract's lessee, the subject or the inspected subject it is added for.
    bool AddMainRespondent(int ASubjID) { return AddSubj(QStringLiteral("IskRespondent"), ASubjID); }
    // The plaintiff a new claim gets by the constant AutoAddIskPlaintiff; 0 for none.
    int GetAutoPlaintiff();
    // The main rows into the claim's mirror fields (ist_id, subj_id, ThirdPerson_id and their names).
    void SyncMainParticipants();
    // A subject both among the plaintiffs and the respondents refuses the save (false, with the message).
    bool CheckParticipantsCross();
    // The stage list in the stage panel, made on the first initialisation and initialised again when the
    // card's mode changed.
    void InitEtapForm();
    // A final state closes the claim and its stages whose types close with it: with no end date (after the
    // question) today, with the end date AEndDat the stages open on that date.
    void CheckFinalState(int AStateID, double AEndDat);
    bool IsStageToClose(double ADate);
    // The stages of the contract's earlier claims still open when this claim's first stage began are closed
    // the day before, one question each, in a save of their own.
    void ClosePrevClaimStages();
    double GetFirstStageBegDat();
    // The contract's number and date, the object's name and address, the inspection's name, by their keys.
    void RefreshContractInfo();
    void RefreshObjInfo();
    void RefreshZkInfo();
    // The editors, buttons and participant controls by mode and content.
    void SetControlsEditable();
    // The cadastral value of the stages only for a claim contesting one.
    void SetCadCostVisible(int ASpIskKatID);
    // The case page of the case number in the case-file service.
    void CaseFileBtnClick();
    bool Save();
    // The documents page: its form made, or initialised again when the card's mode changed.
    void InitDocForm();
    // The claim's documents (the page's dataset, made when the page was not shown yet).
    db::TDataSet* ClaimDocuments();
    void SaveBtnClick() override;

    // Components.
    QWidget *MainPanel = nullptr, *StagePanel = nullptr, *DocsTab = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *DeloNumDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *ZadolgBegDatDBEdit = nullptr, *ZadolgEndDatDBEdit = nullptr, *PenaltyBegDatDBEdit = nullptr,
                         *PenaltyEndDatDBEdit = nullptr, *ArendaIDDBEdit = nullptr, *DogNumDBEdit = nullptr,
                         *ObjIDDBEdit = nullptr, *ObjNameDBEdit = nullptr, *ZkNameDBEdit = nullptr, *PlaintiffDBEdit = nullptr,
                         *RespondentDBEdit = nullptr, *ThirdSideDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ResultDBLEdit = nullptr, *KatDBLEdit = nullptr, *UserDBLEdit = nullptr;
    ui::TOrmelDBMemo *NameDBMemo = nullptr, *PrimDBMemo = nullptr, *DopInfoDBMemo = nullptr, *ObjAdrDBMemo = nullptr;
    ui::TOrmelDBCheckBox* VeryImpCB = nullptr;
    // The current participant of each list: its code and name.
    ui::TOrmelDataEditor *PlaintiffEdit = nullptr, *RespondentEdit = nullptr, *ThirdSideEdit = nullptr;
    QLabel *PlaintiffLabel = nullptr, *RespondentLabel = nullptr, *ThirdSideLabel = nullptr;
    QPushButton *PlaintiffCardBtn = nullptr, *RespondentCardBtn = nullptr, *ThirdSideCardBtn = nullptr;
    QPushButton* ZkCardBtn = nullptr; // "Открыть карточку МЗК"
    // the books' choices, the contract ("Договор") and the object
    QPushButton *NameSprBtn = nullptr, *StateSprBtn = nullptr, *ResultSprBtn = nullptr, *KatSprBtn = nullptr;
    QPushButton *ArendaBtn = nullptr, *ChooseObjBtn = nullptr, *ObjCardBtn = nullptr;
    QMenu* ContractKindMenu = nullptr; // "Недвижимость", "Земля", "Прочие доходы"
    QMenu* ObjKindMenu = nullptr; // "Недвижимость", "Земля"
    void NameSprBtnClick();
    void BookBtnClick(QPushButton* AButton);
    // Without a contract the kinds to choose from; with one its card (view) or its register's list.
    void ArendaBtnClick();
    // The contract list of the register, in choose mode outside the view modes.
    void ChooseContract(int AReestr);
    // The premises list or the land list, in choose mode outside the view modes.
    void ChooseObject(bool APremises);
    QLabel* ZkLabel = nullptr;
    // The inspection the claim arose from, in its card.
    void ZkCardBtnClick();
    QPushButton *CaseFileBtn = nullptr, *PlaintiffBtn = nullptr, *RespondentBtn = nullptr, *ThirdSideBtn = nullptr;
    T_IskEtapCardFrm* EtapFrm = nullptr;
    // The database of the row the claim is added from; 0 when none.
    int AdmSpBase_ID = 0;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    void OpenDetails(bool AReInit);
    // Codes typed into the contract and object editors: looked up, refused with the editor's message.
    void ContractCodeValidate(Variant& AValue, QString& AError, bool& AValid);
    void ObjCodeValidate(Variant& AValue, QString& AError, bool& AValid);
    void TakeContract(const services::tSprCommonRecord& ARecord);
    void AddAutoPlaintiff();
    // A copy (mode 4) takes the copied claim's participants, in their order and with their main rows.
    struct TIskSubjRec {
        int Subj_ID = 0;
        QString Name, IsMain;
    };
    void CopyParticipants();
    std::vector<std::vector<TIskSubjRec>> FCopied;
    void FillFromSource();
    void ShowSubjList(const QString& AAlias, const QString& ACaption);
    std::unique_ptr<db::TDataSource> FPartyDS[3];
};

} // namespace ormel::client::claims

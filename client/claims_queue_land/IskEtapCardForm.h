#pragma once
// The stage list of a claim (T_IskEtapCardFrm): the claim's pre-trial and court steps in a grid, the
// current step's editors below it. The claim card creates it in its stage panel and hands it the claim,
// the stages and the three participant lists; the list adds a stage through the window "Укажите этап
// претензионной работы юридического отдела" and moves the last stage to a later date through "Перенос
// этапа".
#include "client/datamodule/OwningWindows.h"
#include "client/forms/DialogDecl.h"
#include "ui/OrmelForm.h"

#include <memory>
#include <span>

class QLabel;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDocEdit;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::claims {

class TIskCardFrm;

// The new stage's values, proposed from the last stage (or the claim) and edited by the user.
class TIskNewEtapFrm : public forms::TDialogForm {
public:
    explicit TIskNewEtapFrm(QWidget* AParent = nullptr);
    ~TIskNewEtapFrm() override;
    static const forms::TDialogDecl& Declaration();

    std::unique_ptr<db::TClientDataSet> ParamsDS; // one row, the stage's fields by their names
    ui::TOrmelDBLookupComboBox* EtapEdit = nullptr;
    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr, *CadCostEdit = nullptr, *SumFIEdit = nullptr,
                         *SumAPEdit = nullptr, *SumPeniEdit = nullptr, *SumUVEdit = nullptr, *LegalCostsEdit = nullptr,
                         *SumOplFIEdit = nullptr, *SumOplAPEdit = nullptr, *SumOplPEEdit = nullptr, *SumOplUVEdit = nullptr,
                         *BegDatFIEdit = nullptr, *EndDatFIEdit = nullptr, *BegDatAPEdit = nullptr, *EndDatApEdit = nullptr,
                         *BegDatPeniEdit = nullptr, *EndDatPeniEdit = nullptr, *BegDatUVEdit = nullptr, *EndDatUVEdit = nullptr,
                         *CancelReqCB = nullptr, *EvictionReqCB = nullptr, *PrimEdit = nullptr;
    QLabel* CadCostLabel = nullptr;
    QPushButton* EtapSprBtn = nullptr; // "Выбрать из справочника" of the type
    // Type or start changed: the end the type's period gives, asked before an end is replaced.
    std::function<void()> OnProposeEnd;
    // The type chosen in its book; the end proposed for it.
    void ChooseEtapFromBook();

protected:
    bool OkBtnClick() override;
};

// The date a stage moves to and the note added to "Перенесено на …г.".
class TIskMoveEtapFrm : public forms::TDialogForm {
public:
    explicit TIskMoveEtapFrm(QWidget* AParent = nullptr);
    ~TIskMoveEtapFrm() override;
    static const forms::TDialogDecl& Declaration();

    std::unique_ptr<db::TClientDataSet> ParamsDS; // MoveDat, Prim
    ui::TOrmelDataEditor *MoveDatEdit = nullptr, *PrimEdit = nullptr;
    // The move itself; false keeps the window open.
    std::function<bool(double ADate, const QString& ANote)> OnMove;

protected:
    bool OkBtnClick() override;
};

// The rules of the stage dataset reach the list as "Tek_IskEtapCardFrm" (the final state, the planned appeals).
class T_IskEtapCardFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit T_IskEtapCardFrm(TIskCardFrm* ACard, QWidget* AParent = nullptr);
    ~T_IskEtapCardFrm() override;

    // Binds the list to the claim (CDS) and its stages (AStageCDS) and opens them for the claim.
    void Init(db::TDataSet* MainCDS, db::TDataSet* CDS, int InitDocID, db::TDataSet* DocsCDS, int EditMode, int IsFromCard,
        int Reestr, db::TDataSet* ThirdSideCDS, db::TDataSet* PlaintiffCDS, db::TDataSet* RespondentCDS, db::TDataSet* AStageCDS);
    // Editors and buttons by the mode and what the claim and the stages hold.
    void _CanEdit(bool AfterAdd = false);
    // The cadastral value only for a claim contesting one.
    void SetCadCostVisible(int ASpIskKatID);
    // "Добавить стадию": the checks, the window with the proposal, the row from the window; false when nothing
    // was added.
    bool AddStage();
    // "Перенести": only the stage with the latest start moves, through the window.
    bool MoveStage();
    // The current stage ends the day before ANewDate with the note, and a copy of it starts on that date.
    bool MoveStageTo(double ANewDate, const QString& ANote);
    // The end of the current stage by its type's period from its start, asked before an end is replaced.
    void SuggestEtapEndDat(int AEtapTypeID, double ABegDat);
    // A hearing later than the stage's end offers to end the stage on the hearing day.
    void CheckHearingDate(double AHearing);
    // The claim's participants for the initiator's choice: respondents, plaintiffs, third parties, comma-joined.
    QString GetParticipantIDs() const;
    void ChooseInitiator();
    int Mode() const { return FMode; }
    // A stage's book and the stage field its choice fills: the key, or the chosen name (a text template).
    struct TStageBook {
        QPushButton* T_IskEtapCardFrm::*Button;
        const char *Table, *DataSet, *Caption, *Field;
        bool AsName;
    };
    static std::span<const TStageBook> StageBooks();
    // "Выбрать из справочника" of a stage editor.
    void ChooseFromBook(const TStageBook& ABook);
    // The court and judge rules: a judge takes its court, a court of another judge clears the judge.
    void JudgeChosen(int AJudgeID);
    void CourtChosen(int ACourtID);
    // The judge list keeps the judges of the court (the stage's when -1); every judge without a court.
    void FilterJudges(int ACourtID = -1);
    QStringList JudgeList() const;
    // The basis (or supplementary) document of the stage chosen among the claim's documents, or unlinked;
    // the link rows of the stage follow (several documents with the multi-document constants on).
    void ChooseStageDocument(bool AOut);
    void ClearStageDocument(bool AOut);
    // Both constants UseMultiDocs and UseIskMultiDocs are "Y".
    static bool StageMultiDocs();
    bool MultiDocs() const { return FMultiDocs; }

    // What the stage dataset's rules ask of the list.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;
    Variant Value(const QString& AName) const override;
    db::TDataSet* DataSet(const QString& AName) override;
    db::TDataSet* Stages() const { return CDS_; }

    TIskCardFrm* Card = nullptr;
    db::TDataSet *MainCDS = nullptr, *CDS = nullptr, *CDS_ = nullptr, *DocsCDS = nullptr, *RespondentCDS = nullptr,
                 *PlaintiffCDS = nullptr, *ThirdSideCDS = nullptr;
    int InitDocID = 0, IsFromCard = 0, Reestr = 30;
    int NewID = 0; // the stage added last
    bool CancelEtap = false; // the new-stage window was refused
    int FinalIskStateID = 0, SpIskEtap_ID_10_isk = 0, SpIskEtap_ID_20_sud = 0, SpIskEtap_ID_NoticeWarning = 0;

    // Components.
    QPushButton *AddStageBtn = nullptr, *DelStageBtn = nullptr, *MoveStageBtn = nullptr, *InitiatorBtn = nullptr,
                *InitiatorCardBtn = nullptr, *EtapSprBtn = nullptr, *SudSprBtn = nullptr, *SudFIOSprBtn = nullptr,
                *ResolutionSprBtn = nullptr, *SudResultSprBtn = nullptr, *PrimSprBtn = nullptr;
    ui::TOrmelDocEdit *DocEdit = nullptr, *DocOutEdit = nullptr; // "Документ-основание", "Документ-дополнение"
    // The stage's basis and supplementary document links (IskEtapDocsLink, IskEtapDocsOutLink).
    db::TDataSet *IskEtapDLCDS = nullptr, *IskEtapDOLCDS = nullptr;
    ui::TOrmelGrid* StageGrid = nullptr;
    ui::TOrmelDBLookupComboBox *EtapDBLEdit = nullptr, *SudDBLEdit = nullptr, *SudFIODBLEdit = nullptr,
                               *ResolutionDBLEdit = nullptr, *UserDBLEdit = nullptr;
    ui::TOrmelDataEditor *EtapBegDatDBEdit = nullptr, *EtapEndDatDBEdit = nullptr, *RassmDateDBEdit = nullptr,
                         *SudResultDBEdit = nullptr, *EtapPrimDBEdit = nullptr, *DopInfoDBEdit = nullptr,
                         *CadCostDBEdit = nullptr, *SudDataVstDBEdit = nullptr, *SumFIDBEdit = nullptr, *SumAPDBEdit = nullptr,
                         *SumPeniDBEdit = nullptr, *SumUVDBEdit = nullptr, *SumNUDBEdit = nullptr, *SumOplFIDBEdit = nullptr,
                         *SumOplAPDBEdit = nullptr, *SumOplPEDBEdit = nullptr, *SumOplUVDBEdit = nullptr,
                         *SumOplNUDBEdit = nullptr, *LegalCostsDBEdit = nullptr, *CancelReqCB = nullptr,
                         *CancelFulfillCB = nullptr, *EvictionReqCB = nullptr, *EvictionFulfillCB = nullptr,
                         *IsSpisDoneCB = nullptr, *PlannedAppealCB = nullptr, *InitiatorEdit = nullptr,
                         *InitiatorNameEdit = nullptr;
    QLabel* CadCostLabel = nullptr;

protected:
    // Escape belongs to the card the list lives in.
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<ui::TOrmelDataEditor*> StageEditors() const;
    // "Планируется обжалование" after a court stage, "Планируется иск" after a warning notice, hidden otherwise.
    void SetPlannedAppealVisible(int AEtapTypeID);
    void InitiatorValidate(Variant& AValue, QString& AError, bool& AValid);
    QWidget* FindFieldEditor(const QString& AField) const;
    std::unique_ptr<db::TClientDataSet> FJudges; // a cursor over the judges' book, filtered by the court
    int FMode = 1;
    bool FCadCostVisible = false;
    QString FMoveNote; // the move window's note, kept from one move to the next
    // The links of the current stage read from the server (kept beside the changes of other stages).
    void FollowStageLinks();
    // After the editor removed a document's link: the stage's link rows and the document's number and date go.
    void StageDocumentRemoved(bool AOut);
    std::unique_ptr<db::TDataSource> FDS, FDLDS, FDOLDS;
    bool FMultiDocs = false;
    bool FRegistered = false;
};

} // namespace ormel::client::claims

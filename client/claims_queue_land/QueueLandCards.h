#pragma once
// The large-family queue card and the land-control inspection card: one queue card of a queue kind, one
// inspection of a control register, in the modes of every card. Their components are declared
// (QueueLandCards.cpp); the code here is what they decide: the queue card keeps a numbered card in its kind
// and asks to archive a card with exclusion data; the inspection card takes its year from the register's
// plans, derives its state from its dates and result, and lets only the curator (or a grand administrator)
// change it.
#include "client/forms/CardForm.h"

#include <QPointer>

class QPushButton;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::claims {

// The state of an inspection from its actual dates and result: 3 ended or with a result, 2 begun, else 1.
// Dates of 1900 or earlier count as not set.
int InspectionState(double ABegDat, double AEndDat, int AResultID);
// The year of a new inspection: in a plan register the latest plan year in plan state 1 (0: none, then the
// next year), elsewhere the current year.
int GetPlanYear(bool APlanRegister, int ALatestOpenPlanYear, int ACurrentYear);

class TCMCCardFrm : public forms::TCardForm {
public:
    explicit TCMCCardFrm(QWidget* AParent = nullptr);
    static const forms::TCardDecl& Declaration();
    bool Init(db::TDataSet* CDS, int RM, int AMode, int InitID, bool ReInit, db::TDataSet* UrFizCDS);
    // Opened by the card opener on a queue card's own row.
    bool ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row);
    bool Save();
    void SaveBtnClick() override;
    db::TDataSet* UrFizCDS = nullptr;

    QWidget* MainPanel = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NumberDBEdit = nullptr, *FirstNumberEdit = nullptr, *UrFizIDDBEdit = nullptr,
                         *CitizenDBEdit = nullptr, *DatInDBEdit = nullptr, *DatOutDBEdit = nullptr,
                         *DocCollectionDatDBEdit = nullptr, *FamilyCompositionDBEdit = nullptr, *KindIDDBEdit = nullptr,
                         *KindDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ReasonInDBLEdit = nullptr, *ReasonOutDBLEdit = nullptr,
                               *SpKatLgotEdit = nullptr;
    ui::TOrmelDBMemo* PrimDBMemo = nullptr;
    QWidget *FamilyTab = nullptr, *StageTab = nullptr, *DocsTab = nullptr, *EGRPGroup = nullptr, *ZUGroup = nullptr;
    QPushButton *CitizenBtn = nullptr, *CitizenCardBtn = nullptr, *CitizenTelBtn = nullptr, *NumHistBtn = nullptr,
                *OtherCMCBtn = nullptr, *ChooseObjBtn = nullptr, *ObjCardBtn = nullptr;
    ui::TOrmelDataEditor *ObjIDDBEdit = nullptr, *ObjAdrDBEdit = nullptr, *ObjSDBEdit = nullptr, *EGRPDatOutDBEdit = nullptr,
                         *EGRPDatInDBEdit = nullptr, *ZUDatOutDBEdit = nullptr, *ZUDatInDBEdit = nullptr,
                         *ZayavkaDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *EGRPSpCMCRequestFormEdit = nullptr, *ZUSpCMCRequestFormEdit = nullptr, *IncomingWayEdit = nullptr,
                               *DocCompletenessEdit = nullptr;
    // The cards of the other queues where today's applicants of this card apply today (WHERE over "m").
    QString SQLExistsInOtherCMC;
    int DefaultSpDocNaprID = -1;
    // The applicants' dialog; OK leaves the main applicant in the card.
    void EditApplicants();
    // The count on the other-queues button; its click shows those cards.
    void RefreshOtherCMC();
    void OtherCMCBtnClick();
    // The object the card's family is given: from the kind's list (ATableKind 1 property, 2 land, 0 the kind's).
    void ChooseObjBtnClick(int ATableKind = 0);
    // The application, inclusion and exclusion document data of the card's documents into its fields.
    void RefreshDocsFields();
    db::TDataSet* DataSet(const QString& AName) override;
    Variant Value(const QString& AName) const override;
    void RefreshCommands(const QString& AName) override;

    // Numbers of the kind changed while the card was open: its list is read again when it closes.
    bool NeedRefresh = false;
    // The kind numbers its register / gives a personal code (its panels are shown only then).
    bool UsedNReestr = false, UsedBarCode = false;
    QWidget *NReestrPanel = nullptr, *BarCodePanel = nullptr;
    ui::TOrmelDataEditor *NReestrDBEdit = nullptr, *BarCodeDBEdit = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The request groups follow the kind: a queue that hands out property asks no land certificates.
    void ApplyKindSettings();
    void SetObject(int AObjID);
    // The numbering after a save (the card's number removed, or the card actual).
    void Renumber(bool ANumberRemoved, QString AReason);
    void WriteQuietly(const QString& AField, const Variant& AValue);
    // Applicants of the card who apply in other cards too: the user is asked whether to go on.
    bool ApplicantsElsewhereAccepted();
    int FKindAtEdit = 0;
};

class TzkMainCardFrm : public forms::TCardForm {
public:
    explicit TzkMainCardFrm(QWidget* AParent = nullptr);
    ~TzkMainCardFrm() override;
    static const forms::TCardDecl& Declaration();
    bool Init(db::TDataSet* InitCDS, int RM, int Mode, bool ReInit, Variant Params, Variant ParentCard);
    // Opened by the card opener on an inspection's own row; Params may name the stage to show ("ShowEtapID").
    bool ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row, Variant Params);
    bool Save();
    void SaveBtnClick() override;
    // The user may change the inspection: the curator, or a grand administrator.
    bool IsCuratorOrAdmin() const;
    // the curator of the record as it was read or last saved, and the record it is of
    mutable int FStoredCurator = 0, FStoredCuratorOf = 0;
    // The plan period (its ID) a new inspection of a plan register takes: that of the register's latest open
    // plan, else the period holding the current month; 0 where the plans are not kept by period.
    static int GetPlanPeriod(int AReestr);

    QWidget* MainPanel = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *YearDBEdit = nullptr, *SubjIDDBEdit = nullptr, *SubjNameDBEdit = nullptr,
                         *PlanBegDatDBEdit = nullptr, *PlanEndDatDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *FReestrNumDBEdit = nullptr, *InitiatorDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *ReestrDBLEdit = nullptr, *StateDBLEdit = nullptr, *FormDBLEdit = nullptr, *KatDBLEdit = nullptr,
                               *PlanDurationDBLEdit = nullptr, *ResultDBLEdit = nullptr, *KuratorDBLEdit = nullptr,
                               *InspectorDBLEdit = nullptr;
    ui::TOrmelDBMemo *DescriptDBMemo = nullptr, *ResultTextDBMemo = nullptr, *PrimDBMemo = nullptr;
    QWidget *ObjTab = nullptr, *EtapTab = nullptr, *DocsTab = nullptr, *IskTab = nullptr;
    // the co-executors, saved with the card
    ui::TOrmelGrid* CrossOrgGrid = nullptr;
    QPushButton *AddCrossOrgBtn = nullptr, *DelCrossOrgBtn = nullptr;
    db::TDataSet* CrossOrgCDS = nullptr;
    void AddCrossOrgBtnClick();
    void DelCrossOrgBtnClick();
    QPushButton *ChooseSubjBtn = nullptr, *SubjCardBtn = nullptr, *SubjTelBtn = nullptr;
    // The subject's name, tax number and address into the record, and the year when it has none; false when
    // there is no such subject.
    bool SetSubject(int ASubjID);
    void ChooseSubjBtnClick();
    // The result's base document: chosen among the card's documents in an edit mode, shown in view mode.
    QPushButton *ResultDocBtn = nullptr, *ResultDocDelBtn = nullptr;
    ui::TOrmelDataEditor* ResultDocStrDBEdit = nullptr;
    void ResultDocBtnClick();
    // The card a new inspection is added from (a subject's, a plot's or premises' card): it gives the subject and
    // the first inspected object.
    QPointer<ui::TOrmelCustomCardForm> ParentCard;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    // On save: the state the dates and the result give, written when the user agrees.
    void UpdateCardState();
    void AddAutomaticStages();
    // The stages page's rows, its form made when it was not yet.
    db::TDataSet* StageRows();
    // The stage the opener asked for, on the stages page, once: 0 not yet read, above 0 to show, -1 shown.
    void ShowAskedStage();
    int FShowEtapID = 0;
    // What follows a field the user changed: the state, the planned month, the register's form and year.
    void FieldChanged(const QString& AField);
    void UpdateHints();
    QString KuratorInspectorName(int AUserID) const;
    static bool IsPlanReestr(int AReestr);
    static int PlanYearOf(int AReestr);
    // The registers of the card's tree item while the register list is down (ANarrow), the list whole after.
    void NarrowReestrList(bool ANarrow);
    void TakeParentRecord();
    bool FHooked = false, FFieldFollowing = false;
    bool FReestrListNarrowed = false, FReestrListFiltered = false;
    QString FReestrListFilter;
};

} // namespace ormel::client::claims

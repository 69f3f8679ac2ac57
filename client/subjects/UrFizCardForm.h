#pragma once
// The subject card: one person or organisation of the persons register (a legal entity, a natural
// person, an entrepreneur, an issuer of shares, a municipal enterprise, a joint-stock or a business
// company), in the modes of every card, as a window of its own or inside the object-tree card. Its
// components are declared (UrFizCardForm.cpp); the code here is the card's own steps: the kind of the
// subject and the layout it gets, the new subject's keys and state, the copy, the checks of a save and
// the rules of the fields the user changes.
#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardForm.h"
#include "client/services/core/CardInterfaces.h"
#include "db/MemDataSet.h"

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBCheckBox;
class TOrmelDockSite;
class TOrmelDBTreeListLookupCombo;
} // namespace ormel::ui

namespace ormel::client::services {
class IServiceWindow;
struct TAdrRec;
} // namespace ormel::client::services

namespace ormel::client::forms {
class IReestrNumberForm;
}

namespace ormel::client::subjects {

// What the kind of a subject (its register) gives its card.
struct TUrFizKindLayout {
    bool OrgPanel = false; // ОКОПФ, ОКВЭД, ownership, head, post, accountant
    bool PersonPanelByRight = false; // the person's data, when the identity documents may be viewed
    bool FIOPanel = false; // surname, first name, patronymic
    bool NamePanel = true;
    bool OGRNVisible = true;
    bool AttrPanel = true; // КПП, ОКТМО, ОКВЭД codes
    int INNLength = 12;
    QString OGRNCaption = QStringLiteral("ОГРН");
    int OGRNMaxLength = 13;
    QString NameCaption = QStringLiteral("Наименование"), FullNameCaption = QStringLiteral("Полное\r\nнаименование");
};
// AHasOGRNIP: the code book has the kind OGRNIP; AHideFizNames: the constant HideSpFizNameFields.
TUrFizKindLayout UrFizKindLayout(int AReestr, bool AHasOGRNIP, bool AHideFizNames);
// The kind's words in the card's caption ("Физического лица").
QString UrFizKindText(int AReestr);

class TUrFizCardFrm : public forms::TCardForm, public datasets::IDocLinksWindow {
public:
    explicit TUrFizCardFrm(QWidget* AParent = nullptr);
    ~TUrFizCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Opens the card on the current row of CDS in mode AMode for register AReestr (AReestrMenuItem: the
    // register-tree node). NewParentID, NewMainID, NewID: the keys of a new row (0: none, its own, a new
    // one). ShowButtons False hides the button panel.
    bool Init(db::TDataSet* CDS, db::TDataSet* OutCDS, bool ReInit, int NewParentID, int NewMainID, int NewID, bool CanEditCard,
        bool ShowButtons, int AReestrMenuItem, int AReestr, int AMode);
    // The card of a subject the openers reach with its row (a subordinate subject is shown for viewing).
    bool ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row);
    bool InitInHost(const forms::TCardInit& AInit) override;
    bool SaveInHost() override { return Save(); }
    services::ICard* ServiceCard() override { return FAsCard.get(); }
    QWidget* PluginOperationMenu() const override;

    // The checks of the subject, then every dataset of the card in one server call; True also when
    // nothing was to be saved.
    bool Save();
    bool CanClose();
    // The subject has its main address (the address form's rows when it is open, else the stored ones).
    bool HasOsnAdr();
    // A free-standing address form of the card (the class the address constants choose), initialised on
    // the card's address rows; none when the program has no such form.
    std::unique_ptr<ui::TOrmelCustomForm> CreateAdrForm();
    // The address handed to the card's address form (the embedded one, else a free-standing one made for
    // it) as a new address of the subject.
    void AddAdrFromRec(const services::TAdrRec& AAdr);
    // The register-number window of the card (made on first use); none without one.
    forms::IReestrNumberForm* NReestrForm();
    // The number category of the record's register or sub-register, its counter and template for the
    // record's database.
    void InitReestrNumberInfo();
    // A register or sub-register of another number category: remembered, and the user told that the
    // number in force must give way to a new one (True when the category changed).
    bool CheckReestrCategoryChange(int AReestr, int APodReestr);
    // The database of the record changed (the database dialog): a record with a number category whose
    // template or counter differs for the new database is asked for a new number.
    void CheckBaseChange(int AOldBaseID);
    // The register number in the number window: Automatic gives the next number when none is in force (the
    // window opens when it cannot); the number in force becomes the record's copy, a cancelled window's
    // changes go back.
    void AssignReestrNumber(bool Automatic, bool IsCheckChanges, bool WithQuerySave);
    // A record that has numbers is told why (AText1, AText2) and the window opens asking before it saves.
    void AskNewReestrNumber(const QString& AText1, const QString& AText2);
    // The inclusion ("Образовано") and exclusion ("В архив") details of the record in their dialogs.
    void EditCreateInfo();
    void EditArhInfo();
    // The name history in its window; anything but "Выполнить" gives the rows back.
    void ShowNameHist();
    // The subjects converted from this one in the subjects list.
    void ShowDerivedSubjects();
    // The counters of the identification numbers of the objects on the subject's balance.
    void ShowBalObjINCounter();
    // The items of the operations menu by the record, the rights and what the database has.
    void RefreshOperationsMenu();
    // The layout of the subject's kind: the card's register, or AReestr while the register is being chosen.
    void ApplyReestrLayout(int AReestr = 0);
    // The code editors show the subject's code rows in force; read-only where they may not be changed.
    void RefreshCodeEdits();
    // The subject's code rows (ОГРН, КПП, ...) of the card.
    db::TDataSet* CodeCDS();
    // The code kind of a work name ("OGRN"); 0 when the book has none.
    static int CodeKindID(const QString& AWorkName);
    // The rows of the codes of one kind valid on ADate.
    static int CodeRowsInForce(db::TDataSet& ACodes, const QList<int>& AKinds, double ADate);

    db::TDataSet* OutCDS = nullptr;
    int NewParentID = 0, NewMainID = 0;
    bool HideSpFizNameFields = false;
    int ANSpReestrCategoryID = 0, ANSpReestrCategoryNumID = 0;
    QString ANTemplate;
    QWidget* CardFrm = nullptr; // the object-tree card the card is embedded in
    // the outside register's card the record was filled from, until the saved record is linked to it
    QString ZEREV_ID;

    // Components.
    QWidget *UpPanel = nullptr, *NamePanel = nullptr, *FIOPanel = nullptr, *AttrPanel = nullptr, *OrgPanel = nullptr,
            *PersonPanel = nullptr, *BottomPanel = nullptr;
    // the pages the register's dock layout places (financial results, estate transference, bankruptcy ...)
    ui::TOrmelDockSite* MainTabDockSite = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NKarDBEdit = nullptr, *NReestrDbEdit = nullptr, *DReestrDbEdit = nullptr,
                         *INNDBEdit = nullptr, *OGRNDBEdit = nullptr, *NameDBEdit = nullptr, *FullNameDBEdit = nullptr,
                         *SurNameDBEdit = nullptr, *FirstNameDBEdit = nullptr, *PatronymicDBEdit = nullptr, *KPPDBEdit = nullptr,
                         *OKTMODBEdit = nullptr, *OKVEDDBEdit = nullptr, *DirDBEdit = nullptr, *DirPostDBEdit = nullptr,
                         *BuhDBEdit = nullptr, *DatRDBEdit = nullptr, *PlaceRDBEdit = nullptr, *DeathDatDBEdit = nullptr,
                         *PaspDBEdit = nullptr, *SNILSDBEdit = nullptr, *EMailDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *HistNameDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ReestrDBLEdit = nullptr, *PodReestrDBLEditTree = nullptr,
                               *OrgFDBLEdit = nullptr, *VidDDBLEdit = nullptr, *VidSobDBLEdit = nullptr, *PolDBLEdit = nullptr,
                               *CreateReasonDBLEdit = nullptr, *ArhReasonDBLEdit = nullptr;
    // the classifications as trees, in place of their lists when the constant "<book>WithTree" is "Y"
    ui::TOrmelDBTreeListLookupCombo *OrgFDBLEditTree = nullptr, *VidDDBLEditTree = nullptr, *VidSobDBLEditTree = nullptr;
    // their books in choose mode
    QPushButton *actOrgFSpr = nullptr, *actVidDSpr = nullptr, *actVidSobSpr = nullptr;
    ui::TOrmelDBMemo *ObjNameDBMemo = nullptr, *PrimDBMemo = nullptr;
    ui::TOrmelDBCheckBox* IsSMBusinessCB = nullptr;
    QLabel *NameLabel = nullptr, *FullNameLabel = nullptr, *OGRNLabel = nullptr, *PlaceRLabel = nullptr, *LDolgLabel = nullptr;
    QPushButton *NReestrBtn = nullptr, *HistBtn = nullptr, *TelBtn = nullptr, *BankBtn = nullptr, *PictBtn = nullptr,
                *FamilyBtn = nullptr, *CreateBtn = nullptr, *ArhBtn = nullptr, *OrgFToNameBtn = nullptr, *PodReestrBtn = nullptr,
                *PaspBtn = nullptr, *OperBtn = nullptr;
    QToolButton* HistMenuBtn = nullptr; // the history menu beside "История"
    QMenu *HistMenu = nullptr, *OperationPopupMenu = nullptr;
    QAction *FilesItem = nullptr, *ZerevImportItem = nullptr, *BaseItem = nullptr, *IoLogItem = nullptr,
            *IoLogSeparator = nullptr, *BalObjINCounterItem = nullptr, *ChangesItem = nullptr, *UserOperItem = nullptr,
            *AuditItem = nullptr, *HistN = nullptr, *NameHistN = nullptr, *DerivedN = nullptr;

    // The rules of what the user gives the editors; a refusal raises (the old value stays).
    void INNDBEditPropertiesValidate(db::TField& AField);
    void StateDBLEditPropertiesValidate(db::TField& AField);
    void ReestrDBLEditPropertiesValidate(db::TField& AField);
    void FIOPropertiesValidate(db::TField& AField);
    // A code typed into its editor becomes the subject's code row of that kind.
    void CodeEditValidate(const QString& AWorkName, db::TField& AField);
    void NameDBEditExit();
    // The classifications (0 ОКОПФ, 1 ОКВЭД, 2 the kind of ownership): whether the card uses the tree, the
    // book opened for a choice (written into the editor in use while the card may change it), the tree's
    // list narrowed for the record as it drops down (the chosen row kept in it) and whole as it closes, and
    // a row that may not be chosen refused as the tree is left.
    bool ClassWithTree(int AKind) const;
    bool ShowClassSpr(int AKind);
    void ClassTreeDropDown(int AKind);
    void ClassTreeCloseUp(int AKind);
    void ClassTreeExit(int AKind);
    void StateDBLEditExit();
    void ReestrDBLEditExit();
    // The register editor's list: the registers the record may be in (its own and those of its kind the
    // user may view and edit in), of the subjects' registers only.
    void FillReestrList();
    db::TDataSet* ReestrList() const { return FReestrList.get(); }
    // The register numbers ("NReestr") or the sub-register periods ("PodReestr") in their window; after OK
    // the row in force is the subject's copy, else the rows go back to what they were.
    void EditPeriodRows(const QString& AAlias);
    // The predecessor of the subject (one, with the constant UseUrFizMultiHist off).
    void ShowHist();
    // The subject's bank details in their window over the card's own copy, saved with the card; anything
    // but "Выполнить" puts the rows back as they were.
    void ShowBank();
    // The first showing: in mode 3 an identity document the subject search left goes into a new row of
    // the identity documents, shown for the user to confirm (anything but OK takes the row back).
    void TimerShowedTimer();
    // A sub-register typed into its editor (AValue, changed to what the record gets): a cleared one
    // deletes today's period after the question, another one goes into today's period or a new one.
    void PodReestrEditValidate(Variant& AValue);
    // A document saved elsewhere: the card's inclusion and exclusion links show its number, type and date.
    void RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc) override;

    bool IsFirstShow = true;
    QTimer* TimerShowed = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterCopy(const QHash<QString, Variant>& AOld) override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;
    void SaveBtnClick() override;
    void PrintBtnClick() override;

private:
    void Hook(const char* AField, ui::TOrmelDataEditor* AEditor, std::function<void(db::TField&)> AValidate);
    // the card as the service layer sees it, the open card of its kind while it lives
    std::unique_ptr<services::ICard> FAsCard;
    services::TOpenCardSlot<services::ICard> FOpenCardSlot;
    void OpenCodes();
    void OrgFToNameBtnClick();
    std::unique_ptr<services::IServiceWindow> FBankFrm; // made once, kept for the card's life
    std::unique_ptr<db::TMemDataSet> FReestrList;
    QString SubjectReestrFilter() const;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    struct THookedField {
        db::TField* Field = nullptr;
        std::function<void(db::TField&)> Old;
    };
    std::vector<THookedField> FHooked;
    bool FStateMarked = false, FReestrMarked = false;
    int FStateAtEdit = 0, FReestrAtEdit = 0;
    QString FNameAtEnter;
    struct TClassTree {
        Variant AtEnter; // the value as the tree was entered
        QString Filter; // the book's filter before the tree narrowed it
        bool Filtered = false, Narrowed = false;
    };
    TClassTree FClassTrees[3];
};

} // namespace ormel::client::subjects

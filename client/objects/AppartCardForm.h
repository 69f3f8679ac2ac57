#pragma once
// The property object card: buildings, premises, rooms, structures, movable property, shares and the other
// objects that are not land plots. Its components are declared (AppartCardForm.cpp); the code here is the
// card's own steps: the register and caption of the object, the new object's keys, the dates of a copy,
// the layout by register, state and rights, the quick-entry editors and the checks of its save.
#include "client/forms/CardForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/rights/ReestrMenu.h"

#include <QColor>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace ormel::db {
class TMemDataSet;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBTextEdit;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBCheckBox;
class TOrmelDockSite;
class TOrmelDataLink;
class TOrmelDocEdit;
} // namespace ormel::ui

namespace ormel::client::objects {

class TCardFrm;

class TAppartCardFrm : public forms::TCardForm, public datasets::IDocLinksWindow {
public:
    explicit TAppartCardFrm(QWidget* AParent = nullptr);
    ~TAppartCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Opens the card on the current row of CDS in mode AMode for register AReestr. OutCDS: the caller's list;
    // NewID, NewMainID, NewParentID: the keys of a new row (0: a new ID, its own main object, no parent);
    // BuildCDS: the caller's buildings ("Build"); AppartCDS: the main object's row when a sub-object is added.
    bool Init(db::TDataSet* CDS, db::TDataSet* OutCDS, int AMode, int AReestr, int AReestrMenuItem, bool ShowButtons,
        bool CanEditCard, int NewID, int NewMainID, int NewParentID, bool ReInit, db::TDataSet* BuildCDS,
        db::TDataSet* AppartCDS);
    // The openers' entry: the object by its key (or the row given) on a working copy of the objects dataset.
    bool InitObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row);
    // A document saved elsewhere: its links and the rows that show its number and date take the new ones.
    void RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc) override
    {
        FollowSavedDocument(ADocID, ANDoc, ADocType, ADDoc);
    }

    // The kind of object in the genitive by register, and the whole caption of a mode.
    static QString ObjectKindText(int AReestr);
    static QString CaptionFor(int AMode, int AReestr, bool AInKazna);
    // The inclusion date of a copy: the day after an archived source left, else today when new objects
    // begin today; Null leaves the source's date.
    static Variant CopyBegDat(int ASourceState, const Variant& ASourceEndDat, bool ABeginToday);
    // The whole cadastral number of its parts: the area, the quarter and the three numbers, their leading zeros
    // dropped ("36", ":34:", "0012", "", "07" -> "36:34:12:7"); FullKNum of the card's editors.
    static QString FullKNumText(
        const QString& AArea, const QString& AKvartal, const QString& AKNum, const QString& AKNum2, const QString& AKNum3);
    QString FullKNum() const;
    // The characters the cadastral number parts take as they are typed.
    static bool KNumDBEditKeyPress(QChar AChar);
    // None of a main address, a cadastral and a conditional number: the object cannot be found again.
    static bool LacksIdentification(bool AHasMainAddress, const QString& AKNum, const QString& AKadastr);

    db::TDataSet* OutCDS = nullptr;
    db::TDataSet* AppartCDS = nullptr; // the main object of a new sub-object
    db::TDataSet* AddAsSourceCDS = nullptr;
    TCardFrm* CardFrm = nullptr; // the object-tree card the card is embedded in
    services::TReestrMenuItem ReestrMenuItem;
    int NewMainID = 0, NewParentID = 0;
    bool IsDvig = false, IsAppart = true, NoCheckModify = false, MustAddRegSFlag = false;
    // MustAddRegSFlag for the data module's rules; the command "AddRegisteredArea" offers the registered area of
    // the card's current document and clears the flag.
    Variant Value(const QString& AName) const override;
    void SetValue(const QString& AName, const Variant& AValue) override;
    void RefreshCommands(const QString& AName) override;
    // The register-number context when the card opened, told to the user once per change; InitCardReestrInfo reads
    // it for the record (AFresh: again even when the keys it was read for are the record's still).
    void InitCardReestrInfo(bool AFresh = true);
    // What it reads for the record (the category's numbering where the record has a category, the codes), none
    // without a record; the opening sends them ahead.
    std::vector<services::TSqlRead> ReestrInfoReads() const;
    int ANSpReestrCategoryID = 0, ANSpReestrCategoryNumID = 0, ANBalID = 0;
    QString ANTemplate, ANSpReestrPodReestrNCode, ANSpReestrPodReestrLitera, ANSpPomTypeNCode;
    // register, sub-register, database and premises type the context was read for
    std::array<int, 4> ANContextKeys {};
    void* CardPluginObject = nullptr;

    // Components of the main tab.
    QWidget *Panel1 = nullptr, *KadastrPanel = nullptr, *CuratorPanel = nullptr, *SInfoPanel = nullptr, *ApNaznPanel = nullptr,
            *MCompanyPanel = nullptr, *GilInfoPanel = nullptr, *MemorialPanel = nullptr, *PhysicallyLiquidatedPanel = nullptr,
            *Panel3 = nullptr, *OtherTab = nullptr, *KoefTab = nullptr, *AdrTab = nullptr, *ClassificationTab = nullptr,
            *EClassificationTab = nullptr, *CodeTab = nullptr, *CostTab = nullptr, *DocsTab = nullptr, *AuctionTab = nullptr,
            *PartsTab = nullptr, *NaznTab = nullptr, *ChecksTab = nullptr, *BlagoTab = nullptr, *TransferGNGTab = nullptr,
            *ADPTab = nullptr, *ResettlementTab = nullptr, *GRoomTab = nullptr, *OwnersTab = nullptr, *ObjLandTab = nullptr,
            *MIKTab = nullptr, *BuildPanel = nullptr, *KatBuildPanel = nullptr, *krTab = nullptr,
            *krNachPlatGDFormDisplay = nullptr;
    ui::TOrmelDockSite* MainTabDockSite = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NKarDBEdit = nullptr, *AppartmentDbEdit = nullptr, *BuildYearDBEdit = nullptr,
                         *NameDbEdit = nullptr, *FullNameDBEdit = nullptr, *NReestrDbEdit = nullptr, *DReestrDbEdit = nullptr,
                         *BuildDbEdit = nullptr, *ObjEdit = nullptr, *AreaDBEdit = nullptr, *KNumDBEdit = nullptr,
                         *KNum2DBEdit = nullptr, *KNum3DBEdit = nullptr, *KNumDatDBEdit = nullptr, *KadastrDBEdit = nullptr,
                         *CountActualObjDBEdit = nullptr, *ArIDDBEdit = nullptr, *KatBuildKDBEdit = nullptr,
                         *MemorialRegNumDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *ArhReasonDBEdit = nullptr, *DogStrEdit = nullptr, *BalNameDBEdit = nullptr, *MCNameDBEdit = nullptr,
                         *PhysicallyLiquidatedReasonLabel = nullptr;
    // the quick-entry editors: the current value of a time-sliced attribute
    ui::TOrmelDBTextEdit *SDbEdit = nullptr, *BuildSDBEdit = nullptr, *LivingSEdit = nullptr, *TotalUsableSEdit = nullptr,
                         *QuantityDBEdit = nullptr, *FloorsDBEdit = nullptr, *FloorDBEdit = nullptr, *CadCostDBEdit = nullptr,
                         *BalCostDBEdit = nullptr, *OstCostDBEdit = nullptr, *BalIDDBEdit = nullptr, *MCIDEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ReestrDBLEdit = nullptr, *PodReestrDBEditTree = nullptr,
                               *KvartalDBLEdit = nullptr, *NaznDBLEdit = nullptr, *NaznDBLEditTree = nullptr,
                               *KatBuildDBLEdit = nullptr, *CuratorDBEdit = nullptr, *CreateReasonDbLEdit = nullptr;
    ui::TOrmelDBMemo *KNumPrimMemo = nullptr, *LocationDBEdit = nullptr, *NaznPrimDBEdit = nullptr, *OtherInfoDBEdit = nullptr,
                     *PrimDBEdit = nullptr;
    ui::TOrmelDBCheckBox *IsNoRegCB = nullptr, *MemorialCB = nullptr, *SKBCB = nullptr, *IsSMBusinessCB = nullptr;
    QLabel *lbLocation = nullptr, *lbNazn = nullptr, *lbBuild = nullptr, *lbObj = nullptr, *SLabel = nullptr,
           *BuildSLabel = nullptr, *LivingSLabel = nullptr, *TotalUsableSLabel = nullptr, *QuantityLabel = nullptr,
           *CadCostLabel = nullptr, *BalLabel = nullptr, *GRoomLabel = nullptr;
    QPushButton *NReestrBtn = nullptr, *PodReestrBtn = nullptr, *PictBtn = nullptr, *PlanBtn = nullptr, *GISBtn = nullptr,
                *ClearKNumBtn = nullptr, *KNumPrimBtn = nullptr, *KatBuildBtn = nullptr, *HistBtn = nullptr,
                *UserOperBtn = nullptr, *actMemorialRegNum = nullptr, *CreateBtn = nullptr, *ArhBtn = nullptr, *AutoBtn = nullptr;
    // the buttons of the quick-entry editors: the rows of the editor's kind in their window; for the holders also
    // the subjects to choose from ("Выбрать из списка") and the holder's card
    QPushButton *SBtn = nullptr, *BuildSBtn = nullptr, *LivingSBtn = nullptr, *TotalUsableSBtn = nullptr, *QuantityBtn = nullptr,
                *FloorsBtn = nullptr, *FloorBtn = nullptr, *CadCostBtn = nullptr, *BalCostBtn = nullptr, *OstCostBtn = nullptr,
                *BalIDSelectBtn = nullptr, *BalIDShowBtn = nullptr, *BalIDCardBtn = nullptr, *MCSelectBtn = nullptr,
                *MCShowBtn = nullptr, *MCCardBtn = nullptr;
    // the building and main-object choosers, the quarter book, the reference-book templates of the texts and the
    // purposes' book
    QPushButton *actBuild = nullptr, *actObj = nullptr, *KvartalBtn = nullptr, *actShowNaznSpr = nullptr,
                *actShowNaznPrimSpr = nullptr, *actShowLocationSpr = nullptr, *actShowOtherInfoSpr = nullptr;
    ui::TOrmelDocEdit* DocKNumEdit = nullptr; // the document the cadastral number was given by
    // the public cadastral map: of the object's number (the hidden button's drop-down), of its land plot's
    QPushButton* RosReestrInfoBtn = nullptr;
    QMenu *RosReestrPM = nullptr, *ZRosReestrPM = nullptr;
    QAction *N1 = nullptr, *N7 = nullptr, *MenuItem1 = nullptr, *MenuItem2 = nullptr;
    QAction* G1 = nullptr; // "Принадлежность к базе данных"
    QAction* NChangeOwnerMaster = nullptr;
    QAction* NChangeReestrMaster = nullptr; // "Смена реестра"
    QAction* FilesItem = nullptr; // "Прикрепленные файлы"
    std::vector<QAction*> KaznaActions; // the treasury and off-balance movements
    QAction *InKaznaItem = nullptr, *OutKaznaItem = nullptr, *ShowKaznaItem = nullptr;
    QAction *NSyncAdrSubObj = nullptr, *NAddAsLand = nullptr, *ChangesItem = nullptr, *ProtocolItem = nullptr,
            *AuditItem = nullptr;
    QMenu* HistMenu = nullptr; // the drop-down of "История"
    QAction *HistN = nullptr, *N2 = nullptr, *NHistName = nullptr;

    // The commands of the operations and history menus, the number editors' menu and the memo windows.
    void OperationPopupMenuPopup();
    void InKaznaItemClick();
    void OutKaznaItemClick();
    void ShowKaznaItemClick();
    void NChangeReestrMasterClick();
    void PlanBtnClick();
    // The monument's register number and the sub-registers, each in its modal sub-form with a save point.
    void actMemorialRegNumExecute();
    void actShowPodreestrFormExecute();

    void NSyncAdrSubObjClick();
    void NAddAsLandClick();
    void ChangesItemClick();
    void ProtocolItemClick();
    void UserOperBtnClick();
    void AuditItemClick();
    void HistMenuPopup();
    void HistNClick();
    void N2Click();
    void NHistNameClick();
    bool KNumPMPopup() const; // "Вставить" may be chosen
    void KNumPM_CopyClick();
    void KNumPM_PasteClick(ui::TOrmelDataEditor* AEditor);
    void KvartalBtnClick();
    void KNumPrimBtnClick();
    void KatBuildBtnClick();
    void GISBtnClick();
    void RosReestrInfoBtnClick();
    void N1Click();
    void N7Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void OrmelDocEdit1PropertiesButtonsOptionsChoiceClick();
    void OrmelDocEdit1PropertiesButtonsOptionsDeleteClick();
    // The building chosen from the buildings list, then put on the object with its coefficients.
    void actBuildExecute();
    // The building of the choice record on the object: its year, area and address, and with AWithKoef its area
    // and territory coefficient as the object's coefficients of kinds 1 and 6 where it has none. A step that
    // fails is told to the user and ends the rest; false then.
    bool SetBuildFromChoice(bool AWithKoef);
    // The main object chosen from its list, then linked asking about its data.
    void actObjExecute();
    // The object linked to its main object AObjID (0: the current row of AppartCDS); with AAsk the user is
    // asked whether its addresses and year come too.
    void SetObjLink(int AObjID, bool AAsk);
    int ObjectReestr() const; // the register of the object itself
    // The word of the main object in the link's question: of a building, of a premises, else of a main object.
    static QString MainObjectWord(int AReestr);
    // The reference-book templates: the chosen text appended to its memo on a line of its own.
    void actShowLocationSprExecute();
    void actShowNaznPrimSprExecute();
    void actShowOtherInfoSprExecute();
    void actShowNaznSprExecute();

    // The sub-forms made on first use and initialised with the card (ReInit: only those made already).
    void CreatePodReestrFrm(bool ReInit) { CreateSubForm(QStringLiteral("PodReestr"), ReInit); }
    void CreateNReestrFrm(bool ReInit) { CreateSubForm(QStringLiteral("NReestr"), ReInit); }
    // The capital-repair operators' sub-form over the card's rows "krObj", made on first use while the block is on and
    // the card embeds the operator's fragment (ReInit: only when made already); false when there is none.
    bool CreatekrObjFrm(bool ReInit);
    // The first operator row of the object: the operator, the capital-repair register of the card's register (raises
    // when none is configured); the record then shows the operator of the latest row.
    void AddKrObjRow(int AkrSpSubjID);
    // The inclusion and exclusion dialogs over the record, their document links made on first use.
    void CreateCreateFrm(bool WithShow);
    void CreateArhFrm(bool WithShow);
    void CreateBtnClick();
    void ArhBtnClick();
    // The open row of the especially valuable movable property sub-register ends on ADat; the record then keeps
    // the sub-register valid today, if any.
    void ClosePodReestrOsoboCennoeDI(const Variant& ADat);
    void G1Click();

    // Layout by register, state and rights; the claims colour of the code editor; the sub-objects' word.
    void RefreshKodColor();
    void SetGRoomTabCaption();
    void CanMemorialBtn(bool AEnabled);
    void FillSpReestrList();
    db::TDataSet* SpReestrDataSet() const;
    // The claims colour of the answer of the database (1, 2, 3), else ADefault.
    static QColor IskColorOfAnswer(int AAnswer, const QColor& ADefault);

    // The quick-entry editors: read-only or editable by mode, kind, current row and rights (none: all).
    void RefreshFastEdit(ui::TOrmelDBTextEdit* AEditor = nullptr);
    // The rule of one editor: read-only in view and design, without a kind, with a value but no current row,
    // else as the right on the attribute's table says.
    static bool FastEditReadOnly(int AMode, int AKind, bool AHasCurrentRow, bool AHasValue, bool ATableRight);
    // The cadastral value is an economic indicator, unless it comes from a coefficient or there is none yet.
    bool CadCostIsCost() const;
    // The editors' validations by the table of their rows (coefficients, codes, indicators, holders): the value
    // typed adds, changes or deletes the row valid today; true accepts it.
    bool SDbEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue);
    bool QuantityDBEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue);
    bool BalCostDBEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue);
    bool OrmelDBIDEdit1PropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue);
    // After an editor's value changed: one the program wrote (not the editor's own validation) or an empty one
    // forgets the editor's current row.
    void QuantityDBEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit);
    void MCIDEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit);
    // The editors' buttons; the sender is the editor.
    void actShowKFormExecute(ui::TOrmelDBTextEdit* ASender);
    void actShowCodeFormExecute(ui::TOrmelDBTextEdit* ASender);
    void actShowCostFormExecute(ui::TOrmelDBTextEdit* ASender);
    void actShowOwnerFormExecute(ui::TOrmelDBTextEdit* ASender);
    void actSelectOwnerFormExecute(ui::TOrmelDBTextEdit* ASender);
    void actShowCardFormExecute(ui::TOrmelDBTextEdit* ASender);

    // Saving: the checks and the one call of the card's datasets; True also when nothing was to be saved.
    bool Save();
    forms::TCloseAction CanClose();
    void MessageNeedChangeNReestr(const QString& Msg1, const QString& Msg2);
    void EditNReestr(bool Auto, bool IsCheckChanges, bool WithQuerySave);
    // After a register or sub-register change (numbering active): a new category asks for a new number;
    // otherwise a new numbering code or letter does (True when the category changed).
    bool CheckReestrCategoryChanged(int ReestrID, int PodReestrID);
    // After the object's type changed (numbering active): the card keeps the type's numbering code, and a new code
    // asks for a new number where the category's template uses it.
    void CheckPomTypeNCodeChanged(int ASpPomTypeID);
    // The three answers of the address question: 1 yes, 0 no, -1 cancel.
    int AskSubObjAdr();
    services::TAdrRec OsnAdr();
    services::TAdrRec ObjectMainAddress() override { return OsnAdr(); }
    services::ICard* ServiceCard() override { return FCard.get(); }
    // The reports' variables "CR_<detail>_ID" of the card's current detail rows, 0 without one; then the
    // reports of the register for the record.
    void FillCardReportVariables();
    void PrintBtnClick() override;

    // The editors' own checks of what the user gives them; a refusal keeps the old value.
    bool StateDBLEditPropertiesValidate(int S, QString& AError);
    bool ReestrDBLEditPropertiesValidate(int R, QString& AError);
    bool ObjEditPropertiesValidate(const QString& ACode, QString& AError);
    void StateDBLEditExit();
    void ReestrDBLEditExit();
    // The look-up lists narrowed for the record while they are down (whole again once closed) or while
    // their editor has the focus.
    void PodReestrDBEditTreePropertiesInitPopup();
    void PodReestrDBEditTreePropertiesCloseUp();
    // The sub-register typed adds, changes or (cleared) deletes the period of the sub-register rows in force
    // today; AValue becomes what the record shows. False when the rows refused it.
    bool PodReestrDBEditTreeTOrmelDBTreeListComboPropertiesValidateKeyValue(Variant& AValue);
    void PodReestrDBEditTreePropertiesEditValueChanged();
    // Writable in an edit mode with the right on the rows, unless the record shows a sub-register no row
    // in force gives.
    void RefreshPodReestrEdit();
    void NaznDBLEditPropertiesInitPopup();
    void NaznDBLEditPropertiesCloseUp();
    void NaznDBLEditExit();
    void NaznDBLEditTreeDropDown();
    void NaznDBLEditTreeCloseUp();
    void NaznDBLEditTreeExit();
    void NaznDBLEditTreeKeyDown(int& AKey);
    void KvartalDBLEditPropertiesInitPopup();
    void KvartalDBLEditPropertiesCloseUp();
    void CreateReasonDbLEditEnter();
    void CreateReasonDbLEditExit();
    void BuildYearDBEditExit();
    void NameDbEditExit();

    // What the service layer's checks and card services reach of the open object card.
    services::ICard& AsCard() { return *FCard; }
    // The premises card behind the service layer's view of it; null for another card.
    static TAppartCardFrm* FromCard(services::ICard* ACard);
    // The right holders with their document links, made on first use.
    db::TDataSet* GetOwnersCDS();
    int RecordReestr() const;

    // Every change of mode opens the card again through Init (the basis document, the register of a new row).
    void SwitchMode(int AMode) override;
    void SaveBtnClick() override;
    void CancelBtnClick() override;
    bool SaveInHost() override { return Save(); }
    // Plug-ins add their items to the operations menu and their actions to the card's list.
    QWidget* PluginOperationMenu() const override;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterCopy(const QHash<QString, Variant>& AOld) override;
    void AfterInit() override;
    std::vector<services::TOpeningRead> OpeningReads() override;
    // A copy of a sub-object keeps to its own rows; a register number is copied only from an archived object.
    bool CopiesSubForm(const QString& AAlias) const override
    {
        return !AppartCDS && (AAlias != QLatin1String("NReestr") || OldCDSState == 3);
    }
    void AfterReInitCanCard(bool AFullReInit) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void AddAttributePages();
    services::TSqlRead AttributePagesRead() const;
    void InstallCommands();
    void InstallMemoWindows();
    // The treasury (kind 0) or off-balance (kind 1) master in the mode; outside the edit modes only shown.
    void RunKaznaMaster(int AKind, int AMode);
    bool KaznaOperAllowed(int AOper, bool AInKazna);
    // The card's own part of going away: an unsaved reserved number back, the editors' checks off, and the
    // open object card slot back to the card it replaced; the layout and the plug-ins are the base's.
    void FormDestroy();
    bool DBMemoDblClick(QObject* AObject, QEvent* AEvent);
    // The card number is a memo of its own, typed in a window as the other memos.
    void NKarDBEditDblClick();
    bool HasMainAddress();
    bool AddressUntouched();
    void ArrangeForReestr(int R);
    void RefreshKNumPrimBtn();
    void HookEditors();
    void HookFastEditors();
    void HookFastButtons();
    QPushButton* FastButtonOf(const ui::TOrmelDBTextEdit* AEdit) const; // the one button of an attribute's editor
    // The editor's value through the quick entry of the rows of the table; the rows of its kind in their window.
    bool FastValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue, const QString& ATable);
    void ShowFastRows(ui::TOrmelDBTextEdit* AEdit, const QString& ATable);
    bool InReestrItem(int AReestr, const char* AWorkName) const;
    void PageControlChange();
    // The capital-repair page: its form made when first shown, initialised again for the card's new mode.
    void CreatekrNachPlatTab(bool AReInit);
    static bool KrEnabled();
    // In edit modes the record's operator becomes that of the latest operator row, when it differs.
    void ShowLastKrSpSubj();
    bool PageControlChanging();
    void ClearKNumBtnClick();
    // The first number part reaches the next one shown.
    void OrmelCustomFormResize();
    void MemorialCBPropertiesChange();
    void ReestrDBLEditEnter();

    std::unique_ptr<db::TMemDataSet> FSpReestrDataSet;
    std::unique_ptr<db::TDataSet> FOwnRow; // the openers' working copy
    std::unique_ptr<services::ICard> FCard;
    // the field changes of the quick-entry editors' record
    std::unique_ptr<ui::TOrmelDataLink> FFastLink;
    ui::TOrmelDBTextEdit* FValidatingEdit = nullptr; // its own field changes wait for the value it accepts
    int PodReestrFastAccessID = 0; // the sub-register row the editor shows
    bool PodReestrFastAccessIsValidating = false;
    services::TOpenCardSlot<services::ICard> FOpenCardSlot; // the open card of its kind while it lives
    bool FStateMarked = false, FReestrMarked = false, FBuildYearTouched = false;
    int FStateAtEdit = 0, FReestrAtEdit = 0;
    // The stored main address read once for one save: its checks, the cascade question and the card's address
    // fields after it all ask, and the save never writes it.
    bool FSaving = false;
    std::optional<services::TAdrRec> FSaveAdr;
    Variant FNaznAtEnter; // the purpose the tree editor had when entered: a refused choice goes back to it
    QString FNameAtEdit;
};

} // namespace ormel::client::objects

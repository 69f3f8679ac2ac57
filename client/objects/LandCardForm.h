#pragma once
// The land plot card: one land plot of the registers of land plots, in the modes of every card. Its
// components are declared (LandCardForm.cpp); the code here is the card's own steps: the register and the
// caption of the plot, the new plot's keys and state, the dates of a copy, the register list.
#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/SprCommonRecord.h"

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPushButton;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBCheckBox;
class TOrmelDBDateEdit;
class TOrmelDockSite;
class TOrmelDocEdit;
class TOrmelDBTextEdit;
class TOrmelDataLink;
} // namespace ormel::ui

namespace ormel::client::objects {

class T_NReestrFrm;
class T_PodReestrFrm;

class TLandCardFrm : public forms::TCardForm, public datasets::IDocLinksWindow {
public:
    explicit TLandCardFrm(QWidget* AParent = nullptr);
    ~TLandCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Opens the card on the current row of CDS in mode AMode for register AReestr (AReestrMenuItem: the
    // register-tree node). NewID, NewMainID, NewParentID: the keys of a new row (0: a new ID, its own main
    // plot, no parent). ShowButtons False hides the button panel.
    bool Init(db::TDataSet* CDS, db::TDataSet* OutCDS, int DATUMAddObjID, bool ReInit, int NewParentID, int NewMainID, int NewID,
        bool CanEditCard, bool ShowButtons, int AReestrMenuItem, int AReestr, int AMode);

    db::TDataSet* OutCDS = nullptr;
    int DATUMAddObjID = 0;
    int NewParentID = 0, NewMainID = 0;
    bool NoCheckModify = false, MustAddRegSFlag = false;
    // MustAddRegSFlag for the data module's rules; the command "AddRegisteredArea" offers the registered area of
    // the card's current document and clears the flag.
    Variant Value(const QString& AName) const override;
    void SetValue(const QString& AName, const Variant& AValue) override;
    void RefreshCommands(const QString& AName) override;
    // the outside register's card the plot was filled from, until the saved plot is linked to it
    QString ZEREV_ID;

    QWidget *Panel1 = nullptr, *Panel3 = nullptr;
    ui::TOrmelDockSite* MainTabDockSite = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NKarDBEdit = nullptr, *NReestrDbEdit = nullptr, *DReestrDbEdit = nullptr,
                         *AreaDBEdit = nullptr, *KNumDBEdit = nullptr, *KNumDatDBEdit = nullptr, *KadastrDBEdit = nullptr,
                         *BalZNameDbEdit = nullptr, *ArIDDBEdit = nullptr, *ArSubjNameDbEdit = nullptr, *DogStrEdit = nullptr,
                         *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr, *ArhReasonDBEdit = nullptr;
    // The area and the cadastral value: the values of the plot's current coefficient (or cost) rows.
    ui::TOrmelDBTextEdit *SDbEdit = nullptr, *CadastrCostDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ReestrDBLEdit = nullptr, *PodReestrDBLEditTree = nullptr,
                               *KvartalDBLEdit = nullptr, *KatZemDBLEditTree = nullptr, *CreateReasonDbLEdit = nullptr;
    ui::TOrmelDBMemo *DescriptDBEdit = nullptr, *OtherInfoDBEdit = nullptr, *PrimDBEdit = nullptr;
    ui::TOrmelDBMemo* KNumPrimMemo = nullptr; // the cadastral number's note, edited in the memo window
    ui::TOrmelDocEdit* DocKNumEdit = nullptr; // the document the cadastral number was given by
    ui::TOrmelDBCheckBox *JilStroyCheck = nullptr, *IndJilStroyCheck = nullptr, *IsNoRegCB = nullptr, *IsSMBusinessCB = nullptr;
    QPushButton *NReestrBtn = nullptr, *PictBtn = nullptr, *GISBtn = nullptr, *KvartalBtn = nullptr, *ClearKNumBtn = nullptr,
                *KNumPrimBtn = nullptr, *CreateBtn = nullptr, *ArhBtn = nullptr, *HistBtn = nullptr, *AutoBtn = nullptr,
                *UserOperBtn = nullptr, *RosReestrInfoBtn = nullptr;
    // "Открыть в отдельном окне": the rows a fast-access value comes from; the sub-register and category windows
    QPushButton *actShowSquareForm = nullptr, *actShowCadastrCostForm = nullptr, *actShowCostForm = nullptr,
                *actShowClassificationForm = nullptr, *actShowPodReestrForm = nullptr, *actShowKatZemForm = nullptr;
    // "Выбрать из справочника": a template appended to the permitted use or to the additional information
    QPushButton *actDescript = nullptr, *actOtherInfo = nullptr;
    QMenu *HistMenu = nullptr, *RosReestrPM = nullptr;
    // The land user as the code of its right-holder row valid today: typed, it adds or changes that row.
    ui::TOrmelDBTextEdit* BalIDDbEdit = nullptr;
    QPushButton *actSelectZemPolzUrFizForm = nullptr, *actShowOwnersForm = nullptr;

    // The fast-access editors' read-only state and buttons from the mode, the rights and the row they show
    // (nullptr: all of them, the two pickers among them).
    void RefreshFastAccessControls(QWidget* AEditor = nullptr);
    // The main tab shown: its fast-access editors again.
    void RefreshMainTab();
    // A value typed into the area, the cadastral value or the land user goes into the editor's current row
    // (or a new one), through the rows' form; a refusal keeps the value out.
    bool SDbEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue);
    bool BalIDDbEditPropertiesValidate(Variant& AValue);
    // The permitted use typed is the plot's classification value of its category.
    void DescriptDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid);
    // A value the program wrote forgets the row the editor showed.
    void SDbEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit);
    void BalIDDbEditPropertiesEditValueChanged();
    void PodReestrDBLEditTreePropertiesEditValueChanged();
    void KatZemDBLEditTreePropertiesEditValueChanged();
    // The sub-register or land category chosen, cleared or changed: the current period row follows (a new
    // period, a changed or a deleted row); False refuses the value.
    bool PodReestrDBLEditTreeValidateKeyValue(Variant& AValue);
    bool KatZemDBLEditTreeValidateKeyValue(Variant& AValue);
    // The row each picker shows (0: none), as the text editors keep theirs in OrmelFastAccessID.
    int PodReestrFastAccessID = 0, KatZemFastAccessID = 0;
    void actSelectZemPolzUrFizFormExecute();
    void actShowOwnersFormExecute();
    void actShowSquareFormExecute();
    void actShowCadastrCostFormExecute();
    void actShowCostFormExecute();
    void actShowClassificationFormExecute();
    void actShowPodReestrFormExecute();
    void actShowKatZemFormExecute();
    void actDescriptExecute();
    void actOtherInfoExecute();
    void KvartalBtnClick();
    // The inclusion-reason list narrowed while its editor has the focus.
    void CreateReasonDbLEditEnter();
    void CreateReasonDbLEditExit();
    void KNumPrimBtnClick();
    void RefreshKNumPrimBtn();
    // "История" → "Следующие ЗУ": the plots made from this one.
    void NextLandsClick();
    // After the database dialog: the new database's number template or counter may ask for a new register number.
    bool CheckBaseChangeNReestr(int ABaseID);
    // The reports' variables "CR_<detail>_ID" of the card's current detail rows, 0 without one.
    void FillCardReportVariables();
    void PrintBtnClick() override;
    // The inclusion and exclusion dialogs over the plot, their document links made on first use
    // (without showing: the record's inclusion or exclusion data refreshed).
    void CreateCreateFrm(bool AShow);
    void CreateArhFrm(bool AShow);
    // A document saved elsewhere: the inclusion and exclusion links naming it show its number, type and date.
    void RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc) override;

    // The sub-forms made on first use and initialised with the card (ReInit: only those made already).
    void CreateNReestrFrm(bool ReInit) { CreateSubForm(QStringLiteral("NReestr"), ReInit); }
    void CreatePodReestrFrm(bool ReInit) { CreateSubForm(QStringLiteral("PodReestr"), ReInit); }
    // The register-number and sub-register forms, nullptr until made.
    T_NReestrFrm* NReestrFrm();
    T_PodReestrFrm* PodReestrFrm();
    void CreateKatZemFrm(bool ReInit) { CreateSubForm(QStringLiteral("KatZem"), ReInit); }
    void CreateHistFrm(bool ReInit) { CreateSubForm(QStringLiteral("Hist"), ReInit); }
    void CreatePictFrm(bool ReInit) { CreateSubForm(QStringLiteral("Pict"), ReInit); }
    void CreateChangesFrm(bool ReInit) { CreateSubForm(QStringLiteral("Changes"), ReInit); }

    // The save step proper: the plot's checks, then all its datasets in one server call; True also when
    // nothing was to be saved.
    bool Save();
    // in the object card too: its checks, and after the save the links to the GIS map and the outside register
    bool SaveInHost() override { return Save(); }
    // The plug-ins' items go on the operations menu ("Операции").
    QWidget* PluginOperationMenu() const override;
    // The register-number sub-form: with Auto a number is formed when the plot has none in force, else the
    // form opens; the number in force is then the plot's copy.
    void EditNReestr(bool Auto, bool IsCheckChanges, bool WithQuerySave);
    void MessageNeedChangeNReestr(const QString& Msg1, const QString& Msg2);
    // The plot's main address (ID 0: none), from the address rows when they are read.
    services::TAdrRec GetOsnAdr();
    // After a register or sub-register change: a new category asks for a new number (True when asked).
    bool CheckReestrCategoryChanged(int ReestrID, int PodReestrID);
    // The rules of a new state and a new register of the plot; a refusal raises (the old value stays).
    void StateDBLEditPropertiesValidate(db::TField& AField);
    void ReestrDBLEditPropertiesValidate(db::TField& AField);
    // Leaving an editor whose value was accepted re-applies the enabling rules.
    void StateDBLEditExit();
    void ReestrDBLEditExit();
    // An object in force (state 2 or 21) is linked to the plot today.
    bool LandHasActualObjects();
    // A double click on the editable cadastral number gives it the quarter's next free number, when the
    // constant SetNextLKNumOnDblClick is "Y".
    void KNumDBEditDblClick();
    // The conditional number against the edit mask of the constant LKadastrInputMask: a text that does not
    // fit is refused with one message (the client's own), and the stored value is shown again.
    void KadastrDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid);
    // A cadastral number the plot may take; raises the refusal.
    static void CheckKNumText(const QString& AKNum);
    // "Карта (ГИС)": the plot on the map system the constant GISName names, by its number and area.
    void GISBtnClick();
    // Neither a main address, a cadastral nor a conditional number: the plot cannot be found again.
    static bool LacksIdentification(bool AHasMainAddress, const QString& AKNum, const QString& AKadastr);

    // The register-number context when the card opened: the category, its counter and template, the holders.
    int ANSpReestrCategoryID = 0, ANSpReestrCategoryNumID = 0, ANBalZID = 0, ANBalID = 0;
    QString ANTemplate;

    // The object name of the caption by register: "Долей ЗУ" (15), "Земельного участка" (20),
    // "Земельного участка, доли" (82), else "объекта учета".
    static QString ObjectName(int AReestr);
    // The plot's right holders with their document links, made on first use.
    db::TDataSet* GetOwnersCDS();
    // The land card behind the service layer's view of it; null for another card.
    static TLandCardFrm* FromCard(services::ICard* ACard);
    services::ICard* ServiceCard() override { return FAsCard.get(); }

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterCopy(const QHash<QString, Variant>& AOld) override;
    void AfterInit() override;

    void SaveBtnClick() override;

private:
    void KNumDBEditPropertiesValidate(db::TField& AField);
    // the card as the service layer sees it, the open card of its kind while it lives
    std::unique_ptr<services::ICard> FAsCard;
    services::TOpenCardSlot<services::ICard> FOpenCardSlot;
    bool HasMainAddress();
    void CaptureNumberContext();
    void PictBtnClick();
    void NReestrBtnClick();
    void HistBtnClick();
    void ClearKNumBtnClick();
    void DocKNumChoose();

    // The plot's own checks on the list's record, the list's own back when the card goes.
    struct THookedField {
        db::TField* Field = nullptr;
        std::function<void(db::TField&)> Old;
    };
    std::vector<THookedField> FHooked;
    // The editor's own check: it runs on what the user gives the editor, not on the card's own writes.
    void Hook(const char* AField, ui::TOrmelDataEditor* AEditor, void (TLandCardFrm::*AValidate)(db::TField&));
    // The editors' marks (their Tag): an accepted state or register change waits for the editor's exit.
    bool FStateMarked = false, FReestrMarked = false;
    bool FNumberEditorsHooked = false;
    // A new plot's category row of the constant DefSpKatZemID, made once its card is laid out.
    bool FDefaultKatZemPending = false;
    void AddDefaultKatZem();
    void HookNumberEditors();
    int FStateAtEdit = 0;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void HookFastAccess();
    std::unique_ptr<ui::TOrmelDataLink> FFastLink;
    // the editor whose own validation writes its field now: its change keeps the row it was given
    QObject* FValidating = nullptr;
    struct TFastPicker;
    // The picker's step over the rows of its sub-form; the sub-form's window with its way back.
    bool PickerValidateKeyValue(const TFastPicker& APicker, Variant& AValue);
    void ShowPickerForm(const TFastPicker& APicker);
    void PickerEditValueChanged(const TFastPicker& APicker);
    const TFastPicker& Picker(bool APodReestr) const;
};

} // namespace ormel::client::objects

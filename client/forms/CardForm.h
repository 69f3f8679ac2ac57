#pragma once
// The card skeleton: what every card of the client does the same way, so that a card class declares its
// components (FormDecl.h) and writes only its own steps. It gives:
// - the modes 1 view, 2 edit, 3 add, 4 add as a copy, 7 layout design, and Init's common steps in order
//   (register, dataset, new row or copy, save point, caption, layouts, ReInitCanCard, AfterInit, plug-ins);
// - the button panel EditBtn, AddBtn, AddAsBtn, DelBtn, SaveBtn, ExitBtn, PrintBtn, HelpBtn and the hidden
//   CancelBtn with the shortcuts of ActionListCard (F2, Ctrl+N, Ctrl+Shift+N, Ctrl+S, F10, Ctrl+P), each
//   enabled by the mode and narrowed by the rights 2 edit, 3 add, 4 copy, 5 delete, 6 print;
// - ReInitCanCard: in an edit mode every declared editor is editable under the card's table right, a
//   StateEditor() also under the state right alone, a ReadOnly() never; nothing while the card is locked;
//   buttons marked ViewRight(table) follow the view right on their table;
// - sub-forms made by alias the first time they are asked for, with their view rights;
// - the fields never copied in mode 4, the dock layouts, the plug-ins' set-up at the end of Init.
//
//   class TBankCardFrm : public forms::TCardForm {
//   public:
//       TOrmelDataEditor* NameDBEdit = nullptr;
//       explicit TBankCardFrm(QWidget* AParent = nullptr) : TCardForm(Declaration(), AParent) { BuildForm(); }
//       static const forms::TCardDecl& Declaration();
//   protected:
//       void AfterInit() override;  // the card's own steps
//   };
#include "client/forms/CardDetails.h"
#include "client/forms/FormDecl.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/TempDataSets.h"
#include "core/Variant.h"
#include "ui/OrmelCardForm.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QActionGroup;
class QPushButton;
class QWidget;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataLink;
class TOrmelPageControl;
} // namespace ormel::ui

namespace ormel::client::services {
class ICard;
}

namespace ormel::client::forms {

class TCardForm;

// The captions of the standard buttons where a card words them its own way.
struct TCardButtons {
    QString Edit = QStringLiteral("Изменить"), Add = QStringLiteral("Добавить"), AddAs = QStringLiteral("как..."),
            Del = QStringLiteral("Удалить"), Save = QStringLiteral("Сохранить"), Exit = QStringLiteral("Отменить"),
            Print = QStringLiteral("Печать"), Help = QStringLiteral("Справка"), Cancel = QStringLiteral("Отменить");
};

// A sub-form made on first use: its alias, its class in the detail-form registry, the table whose view
// right it needs (empty: none).
struct TSubFormDecl {
    QString Alias;
    QString FormClass;
    QString ViewTable;
};

// A declaration's lists as plain texts: field or alias names, and the sub-forms' rows of alias, form class and the
// table whose view right the form needs ("" none).
std::vector<QString> Names(std::initializer_list<const char*> ANames);
std::vector<TSubFormDecl> SubFormsOf(std::initializer_list<std::array<const char*, 3>> ARows);

struct TCardDecl {
    QString StorageName;
    int MinWidth = 0, MinHeight = 0;
    int HelpContext = 0;
    QString MainTable = QStringLiteral("Main"); // the table right the editable set follows
    // The main tab "Общие" (MainTab) and the further pages of PageControl, in order.
    std::vector<TNode> MainTab;
    std::vector<TNode> Pages;
    std::vector<QString> NotCopied; // fields a copy (mode 4) leaves empty
    std::vector<TSubFormDecl> SubForms;
    // Sub-forms a copy (mode 4) makes at once, so that they copy the source's rows; a card narrows them
    // (CopiesSubForm).
    std::vector<QString> CopiedSubForms;
    // Detail forms a new sub-object (mode 3 under a parent) fills with its parent's rows.
    std::vector<QString> ParentDetailForms;
    TCardButtons Buttons;
};

// The rights a card asks; the program's come from the service layer, a test gives its own.
class ICardRights {
public:
    virtual ~ICardRights() = default;
    // The right of the mode (1 view, 2 edit, 3 add, 4 copy) on a table of the card's register.
    virtual bool TableRight(TCardForm& ACard, const QString& ATable, int AMode) = 0;
    virtual bool StateRight(TCardForm& ACard) = 0; // may change the record's state
    virtual bool OperRight(TCardForm& ACard, int AOper) = 0; // 2 edit, 3 add, 4 copy, 5 delete, 6 print
    // The same for a sub-object of the card's record (3 add, 4 copy).
    virtual bool ChildOperRight(TCardForm& ACard, int AOper) { return OperRight(ACard, AOper); }
};
ICardRights& CardRights();
// Replaces the rights (tests); none: the service layer's again.
void SetCardRights(std::unique_ptr<ICardRights> ARights);

// What a card tells its plug-ins: the code (KodDBEdit) or the register (ReestrDBLEdit) changed its value, the
// card initialised (the end of every Init).
enum TCardPluginEvent : int { cpeKodChanged = 1, cpeReestrChanged = 2, cpeInitialized = 3 };

// What the composition root gives every card: the plug-ins' set-up at the end of Init and their end,
// and new keys of a table's generator.
struct TCardHooks {
    std::function<void(TCardForm&)> InitCardPlugins, UnInitCardPlugins;
    std::function<void(TCardForm&, int AEvent)> SendCardEvent; // to the card's plug-ins
    std::function<int(const QString& AGenerator)> NewKey;
    // The class the program's docking registry gives an alias (a floating detail form).
    std::function<QString(const QString& AAlias)> DockFormClassOf;
};
TCardHooks& CardHooks();

// What Init is given; the card classes map their own Init onto it.
struct TCardInit {
    db::TDataSet* CDS = nullptr;
    int Reestr = 0;
    int Mode = 1;
    int ReestrMenuID = 0;
    bool CanEditCard = true;
    bool ShowButtons = true;
    bool ReInit = false;
    int NewID = 0; // the key of a new row; 0: from the generator
    // What a host window (the object-tree card) gives a card it embeds: the outer list, and the main
    // record and the parent of a new row (0: its own, none).
    db::TDataSet* OutCDS = nullptr;
    int NewParentID = 0, NewMainID = 0;
};

// A card is the owning window of its datasets' rules under "Tek_" and its name ("Tek_LandCardFrm") from its
// first Init until it is freed, when the window it replaced comes back.
class TCardForm : public ui::TOrmelCardForm, public datasets::IOwningWindow {
public:
    TCardForm(const TCardDecl& ADecl, QWidget* AParent = nullptr);
    ~TCardForm() override;

    // The standard components.
    QWidget* BtnPanel = nullptr;
    QPushButton *EditBtn = nullptr, *AddBtn = nullptr, *AddAsBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr,
                *ExitBtn = nullptr, *PrintBtn = nullptr, *HelpBtn = nullptr, *CancelBtn = nullptr;
    ui::TOrmelPageControl* PageControl = nullptr;
    QWidget* MainTab = nullptr;
    QActionGroup* ActionListCard = nullptr; // the shortcuts below
    QAction *ActionEdit = nullptr, *ActionAdd = nullptr, *ActionAddAs = nullptr, *ActionPrint = nullptr, *ActionSave = nullptr,
            *ActionExit = nullptr;
    db::TDataSource* DS = nullptr; // the card's record, the editors' source

    // Makes the declared components into the class's members and ends the design (Loaded). The card
    // class calls it in its constructor, where its members exist.
    void BuildForm();
    const TCardDecl& Declaration() const { return FDecl; }
    const TBuiltForm& Built() const { return FBuilt; }
    int Mode() const;
    bool IsEditMode() const; // 2, 3 or 4
    bool CanEditCard() const { return FCanEditCard; }
    bool FirstInit() const { return FFirstInit; }
    // The register-tree node the card was opened from, and the generator of new keys.
    QString Generator;

    // Init's common steps; false when the card cannot open (no new key).
    bool InitCard(const TCardInit& AInit);
    // Init as a host window calls it on a card it made by class name; a card with steps of its own
    // before the common ones maps them here.
    virtual bool InitInHost(const TCardInit& AInit) { return InitCard(AInit); }
    // An object card's main address, handed to a subject made while the card chooses one; none (ID 0) for
    // the other cards.
    virtual services::TAdrRec ObjectMainAddress() { return {}; }
    // The card as the service layer's checks see it (its class and main-address record); null for a card
    // they do not serve.
    virtual services::ICard* ServiceCard() { return nullptr; }
    // The save a host window runs for the card: the card's own checks, then its datasets in one call.
    virtual bool SaveInHost()
    {
        PostCDS();
        return ApplyUpdatesCDS();
    }
    // The enabling rules of the mode, the rights and the lock; AFullReInit also the sub-forms' rights
    // and their re-initialisation.
    void ReInitCanCard(bool AFullReInit);
    // A sub-form by alias: made when it is not yet (unless only a re-initialisation is asked) and
    // initialised with the card; none for an alias the card does not declare. A form made for APanel is
    // embedded in it before its initialisation, so it knows it has no window of its own.
    ui::TOrmelCustomForm* CreateSubForm(const QString& AAlias, bool AReInit, QWidget* APanel = nullptr);
    // A sub-form already made follows the card's record and mode again (the full re-initialisation); a card
    // whose pages' forms take modes of their own works them out here.
    virtual void ReInitSubForm(const QString& AAlias) { CreateSubForm(AAlias, true); }
    ui::TOrmelCustomForm* SubForm(const QString& AAlias) const { return FSubForms.value(AAlias).data(); }
    // Whether the declared component may be changed now (the editable set).
    bool ComponentEditable(const QString& AName) const;
    // The operations menu plug-ins may extend and the list their actions go into; none on most cards.
    virtual QWidget* PluginOperationMenu() const { return nullptr; }
    QObject* PluginActionList() const { return RegisteredActions; }
    QObject* RegisteredActions = nullptr; // the actions plug-ins create
    // Tells the card's plug-ins of an event (TCardPluginEvent); a plug-in's failure is shown, the card goes on.
    void SendCardEvent(int AEvent);

    // The standard buttons' clicks: each acts only when its button is visible and enabled.
    void Press(QPushButton* AButton);
    // The commands behind the standard buttons; a window that hosts the card without its buttons (the
    // object-tree card) calls them. Switching the mode stays on the same row: EditBtn 2, AddBtn 3,
    // AddAsBtn 4, CancelBtn 1.
    virtual void SwitchMode(int AMode);
    virtual void EditBtnClick() { SwitchMode(2); }
    virtual void AddBtnClick() { SwitchMode(3); }
    virtual void AddAsBtnClick() { SwitchMode(4); }
    virtual void CancelBtnClick() { SwitchMode(1); }
    virtual void DelBtnClick();
    virtual void SaveBtnClick();
    virtual void ExitBtnClick();
    virtual void PrintBtnClick() { }
    // What a card's "Печать" does: the report variables of the card's details, then the reports of its
    // record for its register; after a report's preparatory procedure the record and its documents are
    // read again. Each source is a prefix and its rows (a detail alias when no rows are given); with
    // AEveryField every field of the current row is published ("CR_<prefix>_<FIELD>"), else its ID; the
    // auction form's current bidder goes in as "AuctionBidder" when ABidder is set. AReestr: the card's own
    // register when -1.
    struct TReportSource {
        QString Prefix;
        db::TDataSet* Rows = nullptr;
    };
    void PrintCardReports(const std::vector<TReportSource>& ASources, bool AEveryField, bool ABidder, int AReestr = -1);
    virtual void HelpBtnClick() { }

    // What the dataset rules ask of their window.
    // Opens large enough for its components (within the screen), so no group is squeezed away.
    int ShowModal() override;
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString&) override { ReInitCanCard(false); }
    Variant Value(const QString& AName) const override;
    db::TDataSet* DataSet(const QString& AName) override;
    datasets::IOwningWindow* DetailWindow(const QString& AAlias) override;
    bool EditorReadOnly(const QString& AName) const override;
    bool EditorVisible(const QString& AName) const override;
    void ShowFirstPage() override;
    void PressButton(const QString& AName) override;

    // The card detail API every card offers (CardDetails.h).
    TCloseAction CanCloseCard(bool AskIfChange) { return CardCanCloseCard(*this, AskIfChange); }
    void PostCDS() { CardPostCDS(*this); }
    bool CancelUpdatesCDS() { return CardCancelUpdatesCDS(*this); }
    bool IsChangeCard() { return CardIsChangeCard(*this); }
    void DisableControlForDesign() { CardDisableControlForDesign(*this); }
    TOrmelClientDataSet* CreateDetailDataSet(db::TDataSet* ASource, const QString& AAlias, QObject* AOwner, bool ACanSave,
        bool ACanFree, bool AFullCopy, int AMode, bool AAsClassMod)
    {
        return CardCreateDetailDataSet(*this, ASource, AAlias, AOwner, ACanSave, ACanFree, AFullCopy, AMode, AAsClassMod);
    }
    db::TDataSet* DetailDataSet(const QString& AAlias) { return CardDetailDataSet(*this, AAlias); }
    // The card's working copy of a data module dataset under its alias (the record's document links, its
    // coefficients), made on first use.
    db::TDataSet* DetailDataSetOrNew(const char* ADataSet, const QString& AAlias);
    // The card's documents, as a chooser of them offers them: its documents' form, embedded first when the card
    // has not shown it yet; a card that keeps them on a page not built yet lends their working copy. Null for a
    // card without documents.
    db::TDataSet* Documents();
    Variant GetDataSetValue(const QString& AAlias, const QString& AFieldName, const QString& AFilter, const TDateTime& AOnDate)
    {
        return CardGetDataSetValue(*this, AAlias, AFieldName, AFilter, AOnDate);
    }
    ui::IOrmelDetailForm* DetailForm(const QString& AAlias) { return CardDetailForm(*this, AAlias); }
    void InitDetailForm(const QString& AAlias) { CardInitDetailForm(*this, AAlias); }
    void InitDetailForms(bool AsReInit) { CardInitDetailForms(*this, AsReInit); }
    bool CanEmbedDetailForm(const QString& AAlias) { return CardCanEmbedDetailForm(*this, AAlias); }
    void CreateAndInitAllDetailForms() { CardCreateAndInitAllDetailForms(*this); }
    void ShowFloatDetailForm(const QString& AAlias) { CardShowFloatDetailForm(*this, AAlias); }
    bool ActivateDock(const QString& AAlias) { return CardActivateDock(*this, AAlias); }
    ui::TOrmelDockPanel* DockByAlias(const QString& AAlias) { return CardDockByAlias(*this, AAlias); }
    // A document saved elsewhere: the card's inclusion and exclusion links, and the link rows and rows of every
    // page's form that name it, show its new number, type and date, outside the change log.
    void FollowSavedDocument(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc);

protected:
    // The card class's own steps and the places it differs.
    virtual void AfterInit() { }
    // The reads of the card's opening that go to the server together before it is made, after the stored
    // layouts', in the order the opening wants them: only reads that nothing in the opening changes (books,
    // settings, marks), and the card's own datasets not open yet, given their parameters (each opened later as
    // it would be).
    virtual std::vector<services::TOpeningRead> OpeningReads() { return {}; }
    virtual bool CardLocked() const { return false; }
    virtual QString CardCaption() const { return windowTitle(); }
    virtual void InitNewRecord() { } // mode 3 and 4, the new row inserted and keyed
    // Mode 4: after every field not excluded took the copied value where the new row had none.
    virtual void AfterCopy(const QHash<QString, Variant>& /*AOld*/) { }
    // Whether a copy makes the declared copied sub-form now.
    virtual bool CopiesSubForm(const QString& /*AAlias*/) const { return true; }
    // The new sub-object takes its parent's rows in the declared detail forms (the forms the card embeds), then
    // in what the card adds (AAlso); the card is in the copying mode meanwhile.
    void TakeParentRows(int AParentID, const std::function<void()>& AAlso = {});
    virtual void AfterReInitCanCard(bool /*AFullReInit*/) { }

    void closeEvent(QCloseEvent* e) override;

private:
    void BuildSkeleton();
    void FillDockPanel(ui::TOrmelDockPanel& APanel, const QString& AAlias);
    void CopyRecord(const QHash<QString, Variant>& AOld);
    void SetEditorEditable(QWidget* AWidget, bool AEditable);

    const TCardDecl& FDecl;
    std::unique_ptr<db::TDataSource> FDS;
    TBuiltForm FBuilt;
    std::unique_ptr<ui::TOrmelDataLink> FPluginLink; // the code and register changes the plug-ins hear of
    TCardInit FInit;
    bool FCanEditCard = true, FFirstInit = true, FPluginsInited = false, FIsEvent = false;
    QString FOwningReference;
    QHash<QString, QPointer<ui::TOrmelCustomForm>> FSubForms; // a sub-form deleted elsewhere is gone here too
};

// The cards a host window embeds by class name, where it may not link the card's subsystem (the object-tree
// card and the subject card). A card registers itself beside its class:
//
//   ORMEL_REGISTER_CARD_CLASS(TUrFizCardFrm);
using TCardFactory = std::function<TCardForm*(QWidget* AParent)>;
void RegisterCardClass(const QString& AClass, TCardFactory AFactory);
// A card of the class under AParent; none when no card of that class is in the program.
TCardForm* CreateCardOf(const QString& AClass, QWidget* AParent);

template <typename TCard> struct TCardClassRegistration {
    explicit TCardClassRegistration(const char* AClass)
    {
        RegisterCardClass(QString::fromLatin1(AClass), [](QWidget* AParent) -> TCardForm* { return new TCard(AParent); });
    }
};

#define ORMEL_REGISTER_CARD_CLASS(AClass)                                                                                        \
    static const ::ormel::client::forms::TCardClassRegistration<AClass> ormelCardClassRegistration_##AClass(#AClass)

} // namespace ormel::client::forms

#pragma once
// The land-lease card: one land-lease or land-use contract, supplementary agreement, land pledge or
// tax-potential card of a plot. It is the property-lease card's sibling and runs on the same rules
// (TArCardFrm): what differs is its table, its declaration, the registers of a next contract, the
// next contract on the delimitation of land ownership and the land kinds' rules.
#include "client/leases/ArCardForm.h"
#include "client/services/exports/OutsideLibraries.h"

#include "client/services/core/CardInterfaces.h"
#include "core/DateTime.h"

#include <QPointer>

class QMenu;
class QSplitter;
class QAction;

namespace ormel::ui {
class TOrmelDBCheckBox;
} // namespace ormel::ui

namespace ormel::client::leases {

class TArObjExpressFrm;
class TArDetailForm;
class T_AuctionFrm;

class TLArCardFrm : public TArCardFrm {
public:
    explicit TLArCardFrm(QWidget* AParent = nullptr);
    ~TLArCardFrm() override;
    static const forms::TCardDecl& Declaration();
    const TContractTable& Table() const override;

    // Opens the current row of MainCDS (or a new row) in mode AMode for register AReestr; false when the
    // card refuses (no right to add, no new key, a re-issued contract the user leaves alone, a plot
    // delimited before the contract).
    bool Init(db::TDataSet* MainCDS, db::TDataSet* ReestrCDS, int AReestr, int AReestrMenuItem, int AMode, bool ShowButtons,
        bool CanEditCard, int NewMainID, int NewParentID, int IsDopSogl, bool ReInit, bool AddInGroup, bool AddNext,
        bool AddNextM, bool AddPred);

    // The register of the next contract of a land contract of register AReestr (0: the same register);
    // AMayAdd answers whether the user may add in a register.
    static int NextContractReestr(int AReestr, bool AAddNext, bool AAddNextM, const std::function<bool(int)>& AMayAdd);
    // The suffix of the constant LDogDatInDeliveryDat by the register of the row.
    static QString DeliveryDatConstSuffix(int AReestr);
    // A new contract date: the signing date follows it (by the register's constant when the signing date
    // is shown) and the state offered actual.
    void AfterChangeDogDat(const Variant& ADogDat);
    // The kind of a main contract changed: the register, KBK and accrual scheme of the new kind.
    void ChangeArendaForm(int NewReestr);
    // A main contract made on delimitation (kinds 143, 157, 167, 174) that follows its block's first contract.
    bool IsGroupContinuation();
    void RefreshContinuationRows() override;
    // A copy's pages: those that carry the block's contract on (documents, commissions, planned sums, penalty
    // rates, recipients) keep copying while the card re-initialises a continuation of its block, the objects
    // always; the individual rates are copied only into the block, the subjects as the department wants.
    int DetailFormMode(const QString& AAlias, bool AReInit) override;
    // The card's register is the contract kind: a new one sets the layout's system query.
    void LArCardFrmOrmelPropertiesReestrChange();
    // A new state registration number of a record below the archive offers the state 21.
    void UstRegNumDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid);

    // The operations menu: the contract's document in the outside document system, the plots to the
    // GIS, the plot on the public cadastral map.
    void OpenZEREVDocument(); // raises for a contract never sent
    // The contract's document prepared for the outside document system by its report (register 170).
    void UnloadZEREVDocument();
    void SyncZEREVCard();
    void ExportToGis(ui::TOrmelDataEditor* ACodeEditor); // the plots of the contract the code editor shows
    void ShowOnCadastralMap();
    void RefreshOperationMenu();

    // A new land contract takes over a property-lease contract: its number, dates and notes, and its
    // subjects and documents as rows of its own under new keys. Raises with the cause on a failure;
    // what was copied before it stays.
    void CopyFromArCard(services::ICard& AArCard);
    // The reports' variables "CR_<detail>_ID": the current row of each detail, 0 without one.
    void FillCardReportVariables();

    // The pages' forms and the working rows they edit, by the card's aliases: null until the page was first
    // shown (a dataset may be made earlier by a rule that needs it).
    ui::TOrmelCustomForm* DocFrm() const { return SubForm(QStringLiteral("Docs")); }
    TArDetailForm* LArSubjFrm() const;
    T_AuctionFrm* AuctionFrm() const;
    db::TDataSet* DocCDS() { return DetailDataSet(QStringLiteral("Docs")); }
    db::TDataSet* ComCDS() { return DetailDataSet(QStringLiteral("Com")); }
    db::TDataSet* DatesCDS() { return DetailDataSet(QStringLiteral("Dates")); }
    db::TDataSet* ChecksCDS() { return DetailDataSet(QStringLiteral("Checks")); }
    db::TDataSet* ClassificationCDS() { return DetailDataSet(QStringLiteral("Classification")); }
    db::TDataSet* ArObjCDS() { return DetailDataSet(QStringLiteral("ArObj")); }
    db::TDataSet* ArObjFromCDS() { return DetailDataSet(QStringLiteral("ArObjFrom")); }
    db::TDataSet* LArSubjCDS() { return DetailDataSet(QStringLiteral("ArSubj")); }
    db::TDataSet* ArServitudeCDS() { return DetailDataSet(QStringLiteral("ArServitude")); }
    db::TDataSet* ArSumCDS() { return DetailDataSet(QStringLiteral("ArSum")); }
    db::TDataSet* UNachPlatCDS() { return DetailDataSet(QStringLiteral("UNachPlat")); }
    db::TDataSet* AuctionCDS() { return DetailDataSet(QStringLiteral("Auction")); }
    db::TDataSet* KCDS() { return DetailDataSet(QStringLiteral("Koef")); }
    db::TDataSet* ArFormulaCDS() { return DetailDataSet(QStringLiteral("ArFormula")); }
    db::TDataSet* PenjaKCDS() { return DetailDataSet(QStringLiteral("PenjaK")); }
    db::TDataSet* UVKCDS() { return DetailDataSet(QStringLiteral("UVK")); }
    db::TDataSet* PoluchCDS() { return DetailDataSet(QStringLiteral("Poluch")); }

    // A page is left only once the rows edited on the card are posted (the objects only when their own or a
    // general page is left); a refused row is told and keeps the page. ATabs: the card's pages or one of its
    // two sets of sub-pages, ALeft the page being left.
    bool PostPageEdits(QTabWidget* ATabs, QWidget* ALeft);
    // Leaving the panel of the coefficients, formulas, planned sums or individual rates posts its rows; a
    // refused row is told and stays in edit.
    void PanelFocusChanged(QWidget* AOld, QWidget* ANow);
    void PrintBtnClick() override;
    // The accruals page ("Начисления"); the rules both cards share ask for it by the lease card's name.
    void CreateLNachPlatTab(bool ReInit);
    void CreateUNachPlatTab(bool ReInit) override { CreateLNachPlatTab(ReInit); }

    // The contract's values the outside document system was given, as loaded and as saved.
    services::TGISODFieldsRec OldFieldsValueForZEREV, NewFieldsValueForZEREV;
    // After a save: a document prepared for the outside document system is offered for sending, and values it
    // was given that changed are offered to it again.
    void OfferZEREVSend();

    bool AddNextM = false, AddPred = false;
    bool FSwitchedTo168 = false;
    bool FEndedByDelimitation = false; // a delimitation contract continues this one
    TDateTime MunDat; // the day the plot became municipal property (a next contract on delimitation)
    int LinkedArendaID = 0;

    // land editors the property card has not
    ui::TOrmelDataEditor *DogRegNumDBEdit = nullptr, *DogRegDatDBEdit = nullptr, *NachPerBegDatDBEdit = nullptr;
    ui::TOrmelDBCheckBox* AutoProlongCB = nullptr;
    ui::TOrmelDBMemo* LimitationDBEdit = nullptr;
    QWidget *DogRegPanel = nullptr, *NachPerPanel = nullptr;
    QSplitter* ArObjSplitter = nullptr; // the objects over what an exchange gives
    int SaveDescriptHeight = 0; // the purpose editor's own height, which an agreement's outgrows
    QPointer<QObject> OldServitudeFrm; // the encumbrances form that was current before the user entered the card's
    QLabel *BegDatLabel = nullptr, *EndDatLabel = nullptr;
    QMenu* ZEREVMenu = nullptr;
    QAction *OpenCardItem = nullptr, *UnloadDocItem = nullptr, *OpenDocItem = nullptr, *SyncItem = nullptr,
            *DelZEREVItem = nullptr, *ArcView1 = nullptr, *RosReestrMapItem = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterCopy(const QHash<QString, Variant>& AOld) override;
    void AfterInit() override;
    void BeforePagesCreated() override;
    void ReOpen(int AMode, int ANewMainID, int ANewParentID, int AIsDopSogl) override;
    QString KindObjectsRefusal(int AKind) override;
    bool KBKAlwaysFromKind(int AKind) const override;
    // only into its block or on delimitation: elsewhere they are decisions about the contract copied from
    bool CopyTakesCommissions() const override { return AddInGroup || AddNextM; }
    void DogDatValidate(Variant& AValue, QString& AError, bool& AValid) override;
    void DeliveryDatValidate(Variant& AValue, QString& AError, bool& AValid) override;
    void RegDatValidate(Variant& AValue, QString& AError, bool& AValid) override;
    void StateValidate(Variant& AValue, QString& AError, bool& AValid) override;
    void DelBtnClick() override;
    void AfterSaveBtnSave() override { OfferZEREVSend(); }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void HookPageLeaving(QTabWidget* ATabs);
    bool FPageReverting = false;
    QMetaObject::Connection FFocusConnection;
    QString FLastDSDescript;
    int FLastDSType = 0;
};

} // namespace ormel::client::leases

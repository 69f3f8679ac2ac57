#pragma once
// The detail forms of the lease card's pages: the contract's objects (T_ArObjFrm), its subjects
// (T_ArSubjFrm) and its planned sums by period (T_ArSumFrm). Each works on a working copy of the data module's dataset registered
// with the card under its alias (saved with the card in its one call), shows the rows of the main contract, and edits only the
// rows of the card's own document; the card mirrors the main object and the main subject.
#include "client/datamodule/OwningWindows.h"
#include "client/services/money/RentCalls.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolButton;

class QLabel;
class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;

namespace ormel::db {
class TClientDataSet;
}

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::services {
class IServiceWindow;
}

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::leases {

class TArCardFrm;
class T_ArObjDoljaFrm;

class TArDetailForm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public datasets::IOwningWindow {
public:
    // ACurrentName: the data module's name the rows' rules find the form under while it lives (none: the
    // form has no rules of its own); AGenerator: of new row keys, when not the table's.
    TArDetailForm(QWidget* AParent, const char* AName, const QString& ACaption, const char* ATable,
        const char* ACurrentName = nullptr, const char* AGenerator = nullptr);
    ~TArDetailForm() override;

    // What the rows' rules ask of the form.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;
    bool EditorReadOnly(const QString& AName) const override;

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The rows of the card's main contract in the mode (1 view; the table right decides whether more).
    void InitDetail(TArCardFrm& ACard, int AMode);
    int Mode() const { return FMode; }

    db::TDataSet* CDS = nullptr; // the card's contract
    db::TDataSet* CDS_ = nullptr; // the rows
    TArCardFrm* CardFrm = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *EditPanel = nullptr, *BtnPanel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr;
    db::TDataSource* DS = nullptr;

    // A new row of the card's document keyed from the table's generator; false when no key came.
    bool AddRow();
    void DelBtnClick();
    virtual void RefreshControls();
    // The card's row follows the rows (main object, main subject).
    virtual void MirrorToCard() = 0;

protected:
    virtual const char* DataSetName() const = 0;
    virtual void ApplyColumns() = 0;
    virtual void BeforeAppend() { } // the rows before the new one, read while none is being edited
    virtual void AfterOpen() { }
    virtual void BeforeOpenRows() { } // the rows' further parameters
    // A copy of a contract takes these rows of the copied one along (the objects and sums; the subjects
    // unless the constant AddAsSubjInLArenda says not to).
    virtual bool CopiedWithContract() const { return true; }
    void CopyRowsOf(int AOldKeyID);
    // The card's copy ASet of the data module's ASource under AAlias (made on first use), on the rows whose
    // AParam is AKey; the unsaved rows of the others stay, only hidden.
    db::TClientDataSet* KeyedRows(
        db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam, int AKey, int AMode);
    virtual void AfterCopyRow(int /*AOldRowID*/) { } // the copied row's own rows
    // Whether the copied document AOldDocID's row AOld comes along; the rows of every kind by default.
    virtual bool CopyRowWanted(const db::TDataSet& /*AOld*/, int /*AOldDocID*/) { return true; }
    virtual void CopiedRowTaken() { } // the new row's fields the copy gives otherwise than the old row
    virtual forms::TCardForm* RowsCard() const; // the card KeyedRows' copies are saved with
    virtual void FillNewRow() = 0;
    virtual bool OwnRow() const; // the current row belongs to the card's document
    virtual bool DeleteConfirmed() { return true; } // the user's yes before the current row goes

    QString FTable, FGenerator;
    int FMode = 0;
    bool FIsEvent = true;

private:
    const char* FCurrentName = nullptr;
};

// The object and its register of the row that was current before the last "add".
struct TObjBeforeAdd {
    int ID = 0;
    int SpReestr_ID = 0;
};

class T_ArObjFrm : public TArDetailForm {
public:
    explicit T_ArObjFrm(QWidget* AParent = nullptr);
    ~T_ArObjFrm() override;
    ui::TOrmelDataEditor *ObjIDDBEdit = nullptr, *IsOsnDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton *DoljaBtn = nullptr, *KoefBtn = nullptr;
    // The rent formulas of the current object by period, with the season of a seasonal one.
    QWidget* FormulaGroupBox = nullptr;
    QWidget* SeasonPanel = nullptr;
    ui::TOrmelGrid* FcxGrid = nullptr;
    ui::TOrmelGridDBTableView* FGrid = nullptr;
    ui::TOrmelDBLookupComboBox *FormulaDBLEdit = nullptr, *BegMonthDBLEdit = nullptr, *EndMonthDBLEdit = nullptr;
    ui::TOrmelDataEditor *FBegDatDBEdit = nullptr, *FEndDatDBEdit = nullptr, *BegDayDBEdit = nullptr, *EndDayDBEdit = nullptr;
    QPushButton *AddFormulaBtn = nullptr, *DelFormulaBtn = nullptr, *FormulaSprBtn = nullptr;
    db::TDataSet* _FCDS = nullptr; // the card's copy of the objects' formulas, on the current object's rows

    // The coefficients, zone and share of the current land-plot object (ShowLArKoef), or the coefficients,
    // purposes, characteristics, zone and parts of premises of a premises object (ShowArKoef), in their window
    // ("Коэффициенты"); what was changed there goes back unless the window is confirmed.
    void KoefBtnClick();
    void ShowArKoef();
    void ShowLArKoef();
    bool IsLandObject() const;
    // The current object's shares over time in their dialog; "Отменить" takes back what was changed there.
    void DoljaBtnClick();
    // The hook of the dialog's run (a test answers it); the program runs the dialog modally.
    std::function<int(T_ArObjDoljaFrm&)> RunDoljaDialog;
    // Adds the object to the contract: the first one is its main object.
    bool AddObject(int AObjID);
    // A new contract opened from an object's or a plot's card takes that object as its main object, with its
    // default share, formula and details; nothing when the contract has objects already.
    bool AddObjectOfCard(db::TDataSet& AObject, bool ALand);
    // "Добавить объект": a new row, the main one when it is the first.
    bool AddObjBtnClick();
    // Makes the current row the main object; the main object stays main when its mark is taken away.
    void SetMainObject();
    // Puts the object into the current row.
    void SetObj(int Obj_ID, const Variant& Main_ID, const Variant& Parent_ID);
    // A new object's share 1/1 (over an agreement's period), and its share and zone for a plot.
    void AddDefDolja();
    void AddDefInfo();
    // The row's share is the one valid today.
    void RefreshDoljaInfo();
    // A plot whose ownership is delimited offers the land-lease contract its delimited kind.
    void CheckLM(int OBJ_ID);

    // One main object; the contract's row follows it.
    void RefreshIsOsn();
    void RecalcArObjCount();
    void SetCDSInfo();
    void SetCDSFormulaInfo();
    void CanEdit();
    void _CanEdit(bool AfterAdd);
    void CheckSeasonalVisible();
    // The leased area of the main objects' parts valid today; -1 when the rows cannot be read.
    double GetTekPartsS();

    // "Откуда" over what an exchange contract gives, "Куда" over what it takes; hidden elsewhere.
    QLabel* CaptionStrip = nullptr;
    // The read-only address panel of the current object, under its editors.
    QWidget* AdrGDFormDisplay = nullptr;
    std::unique_ptr<services::IServiceWindow> _AdrTextFrm;
    // The rows of the register painting (premises as register 81, plots as 20); the rows this contract or
    // agreement added are bold, a plot row without a leased area is struck out.
    void GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
    void FGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);

    bool AddFormula(bool AFromButton);
    void DelFormula();
    void FormulaSprBtnClick();
    bool CanSelectFormulaID(int SpID);
    bool CanChangeFormula(int Formula_ID);

    void RefreshControls() override;
    void RefreshCommands(const QString& AName) override;
    Variant Value(const QString& AName) const override;
    void SetValue(const QString& AName, const Variant& AValue) override;
    db::TDataSet* DataSet(const QString& AName) override;

    int Formula_Mode = 0;
    bool AdmWithSp = false, Formula_AdmWithSp = false;
    // The "from" objects of an exchange contract (alias "ArObjFrom") are what the other party gives: none of
    // them is the contract's main object, and they do not feed the contract's row.
    bool FromTo = false, IsWithFrom = false, IsFrom = false, IsTo = false, DisableIsOsn = false;
    bool DisableRefreshIsOsn = false, MustCorrectLNazn = false;
    TObjBeforeAdd ObjBeforeAdd;
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

    // "Объект": the current row's object from the register list of premises or of land plots (by the row's
    // object, else by the contract); a row without object takes several, each further one in a row of its own.
    QPushButton* ObjBtn = nullptr;
    void ObjBtnClick();
    void ChooseAppartObj();
    void ChooseLandObj();

    // "Выбрать" shows only when the form is opened to choose one of the card's objects (the land sub-lease
    // asks so for its plot): the current row goes into the choice record, its object in Other.
    bool ForChoose = false;
    QPushButton* ChooseBtn = nullptr;
    // The form over the card's objects AObjects as they stand (nothing re-read), read-only, on the object row
    // AInitID; "Выбрать" with AForChoose.
    void InitChoice(TArCardFrm& ACard, db::TDataSet* AObjects, bool AForChoose, int AInitID);
    void ChooseBtnClick();
    // The details of the row's former object move to ANewObjID (true), or are cleared after the user's
    // "Да" (false; false too when there was nothing to ask about).
    bool ReplaceObjDetails(int ANewObjID);

protected:
    const char* DataSetName() const override { return "ArObjCDS_"; }
    void ApplyColumns() override;
    void BeforeAppend() override;
    void AfterOpen() override;
    void BeforeOpenRows() override;
    void FillNewRow() override;
    void MirrorToCard() override;
    void AfterCopyRow(int AOldRowID) override; // its formulas, coefficients, zones, shares, parts …
    void CopyFormulasOf(int AOldRowID);
    void showEvent(QShowEvent* AEvent) override; // the rows' rules leave a hidden form alone

private:
    // the card's copies of the objects' shares, coefficients and zones, made on the first visit, and the objects' areas
    db::TDataSet *FShares = nullptr, *_LKCDS = nullptr, *FZones = nullptr, *LSCDS_ = nullptr, *FLandUse = nullptr;
    db::TDataSet *_AKCDS = nullptr, *FParts = nullptr, *FDesc = nullptr, *FNazn = nullptr, *ASCDS_ = nullptr;
    db::TDataSet *FPartDesc = nullptr, *FPartNazn = nullptr, *FPartKoef = nullptr; // of the copied parts
    // The card's copy ASet of the data module's ASource under AAlias, on the current object's rows (by AParam).
    db::TClientDataSet* ObjectRows(
        db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam, int AMode = -1);
    void OpenFormulas(); // the current object's
    void HookFormulaFields();
    void RegisterRows(bool AOn); // the data module's rules of the rows reach the form
    bool Editable() const { return FMode != 1 && FMode != 7; }
    bool FormulaEditable() const { return Editable() && Formula_Mode != 1 && Formula_Mode != 7; }
    bool IsLeaseContract() const;
    bool IsPledge() const;
    bool IsMainRow() const;
    bool IsPremisesReestr(const Variant& ASpReestrID) const;
    bool FSettingMain = false, FHasMain = false;
    int FMainRowID = 0; // the row of the main object, as the rows were last counted
    int FFormulaObject = -1; // the object row the formulas were read for
    db::TDataSource* FFormulaDS = nullptr;
    void HookIsOsn(); // on every open: the fields are made anew
};

class T_ArSubjFrm : public TArDetailForm {
public:
    explicit T_ArSubjFrm(QWidget* AParent = nullptr)
        : T_ArSubjFrm(AParent, false)
    {
    }
    ~T_ArSubjFrm() override;
    ui::TOrmelDataEditor *SubjIDDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr, *DoljaUpDBEdit = nullptr,
                         *DoljaDownDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* SubjTypeDBEdit = nullptr;
    QWidget *TypePanel = nullptr, *DoljaPanel = nullptr, *DocPanel = nullptr;
    // Adds the subject as a party of the contract with the type a new party is given.
    bool AddSubject(int ASubjID, const QString& AName);
    // What the contract's register makes of its parties' types.
    enum class TSubjRule { Plain, Pledge, TaxPotential, Exchange };
    // The type of a new party among the parties of ATypes: a plain contract's first is its main subject (1), the
    // others sub-lessees (2), and every party of an agreement is one; a pledge takes its main subject, then the
    // credit organisation, then the project curator, then none; a tax-potential record its main subject; an
    // exchange its first party, then further parties (11). 0: none.
    static int ProposedSubjType(const std::vector<int>& ATypes, bool AAgreement, TSubjRule ARule = TSubjRule::Plain,
        int ACreditOrganization = 0, int AProjectCurator = 0);
    TSubjRule SubjRule() const; // of the card's register
    // The share of the contract's area a sub-lease area takes, in percent (0 while the contract has no positive
    // area); above the program's limit (SubArendaSPercentLimit, 0: none, within 0.00001) it is too much.
    static double SPercent(double ASubS, const Variant& AContractS);
    static bool SPercentOverLimit(double APercent, double ALimit) { return ALimit > 0 && APercent - ALimit > 0.00001; }
    // The share of the sub-lease area shown in SPercentEdit, with the warning while the form shows; the area stays.
    double GetSPercent(const Variant& ASubS);
    QLineEdit* SPercentEdit = nullptr;
    // "Добавить субъект": a tax-potential record keeps one party only ("Добавление более одного субъекта
    // запрещено!"); false when no row was added.
    bool AddSubjRow();
    // "Удалить субъект": a subject whose accruals or payments stay with the contract is not deleted (the check
    // says why); false when nothing was deleted.
    bool DelSubjRow();
    // "Выбрать из списка": the subject of the current row chosen from the subjects register; false when
    // nothing was chosen or a check refused the choice (the checks show their own messages).
    bool ChooseSubjClick();
    // The current row's basis document chosen among the card's documents, or its link taken away.
    void ChooseDocClick();
    void ClearDocClick();
    // The main subject mirrored onto the contract row (ArSubj_ID, ArID, ArName, INN, ArIsSMBusiness).
    void SetCDSInfo() { MirrorToCard(); }
    QPushButton *ChooseSubjBtn = nullptr, *DocChooseBtn = nullptr, *DocClearBtn = nullptr;
    ui::TOrmelDataEditor *NDocDBEdit = nullptr, *DDocDBEdit = nullptr;
    void RefreshControls() override;
    // A typed subject code: an empty one is refused, a code found, without debts, fit for the contract and
    // leaving no accruals behind gives the row its subject's name, INN (and, on a lease, the small-business
    // mark); false, the value refused, otherwise (the checks show why).
    bool SubjCodeEntered(Variant& ACode, QString& AError);
    // A type the row may take: a tenant only through the reassignment wizard where the program says so, and on
    // a land contract only a type the user has the right to. The testator marks follow a type taken.
    bool SubjTypeAllowed(int AType);
    void SubjTypeTaken(int AType);
    // "Выбрать из справочника": the row's type from the types book; false when nothing was taken.
    bool SubjTypeSprBtnClick();
    // The testator marks are a tenant's or a liquidated subject's only; a liquidated subject is always one.
    void RefreshTestatorBoxes(int AType = 0);
    QPushButton *SubjTypeSprBtn = nullptr, *OpenSubjCardBtn = nullptr;
    bool FSubjCodeChecking = false;
    ui::TOrmelDataEditor *IsTestatorDBCheckBox = nullptr, *IsAssignDatAsEndDatDBCheckBox = nullptr;
    QWidget* TestatorPanel = nullptr;

    // "Представители": the representatives of the current subject row in their window, over the card's copy of
    // them, saved with the card; the rows of the subjects visited before keep their unsaved changes meanwhile.
    // The caption is bold while the row has a representative acting today.
    QPushButton* RepresentativeBtn = nullptr;
    db::TDataSet* _RepresentativeCDS = nullptr; // the card's copy, on the current subject's rows
    void RepresentativeBtnClick();
    void CheckRepresentative();
    // "Смена субъекта права": the card's assignment of rights, where the contract's kind allows it.
    QPushButton* ChangeRightSubjBtn = nullptr;
    // "Операции": a testator's accruals and payments passed on to the heir.
    QPushButton* OperBtn = nullptr;
    QAction* MoveTestatorFinInfoItem = nullptr;
    void MoveTestatorFinInfoItemClick();

    // The sub-lease group: what the current subject, a sub-tenant (type 2), sub-leases of the contract's
    // objects, saved with the card. The premises form keeps parts of premises with an area, a coefficient and a
    // purpose; the land form (T_LArSubjFrm) plots with their land purposes.
    QGroupBox* SubArGroupBox = nullptr;
    ui::TOrmelGrid* SubArcxGrid = nullptr;
    ui::TOrmelGridDBTableView* SubArGrid = nullptr;
    QWidget* SubArEditPanel = nullptr;
    ui::TOrmelDataEditor *SDBEdit = nullptr, *KDBEdit = nullptr, *NaznValDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* NaznDBLEdit = nullptr;
    QPushButton *AddSubArBtn = nullptr, *DelSubArBtn = nullptr, *SubArObjBtn = nullptr, *NaznSprBtn = nullptr;
    db::TDataSet* _SubCDS = nullptr; // the card's copy, on the current subject's rows
    // The address of the part of premises the current sub-lease row lets, in the read-only address panel.
    QWidget* SubArAdrGDFormDisplay = nullptr;
    std::unique_ptr<services::IServiceWindow> _AdrTextFrm;
    db::TDataSource* SubArDS = nullptr;
    int SubAr_Mode = 0; // of the sub-lease rows: 1 where the user may not edit them
    bool SubAr_AdmWithSp = false; // the user's sub-lease rights are limited to some reference values
    bool IsMena = false; // an exchange: parties with shares, no types, dates or sub-leases
    bool WithDolja = false; // the parties' shares are kept (exchanges, registers 133 and 186)
    int EditPanelHeight = 0; // as laid out; an exchange's is the subject's line alone

    // Which columns, panels and whether the sub-lease group show for the card's contract; the mode of the
    // sub-lease rows by the user's rights.
    void ReInitCanCard();
    // The sub-lease editors and buttons by the subject's type, the modes and the sub-lease right.
    void _CanEdit();
    // "Добавить объект субаренды" (a sub-tenant's row only): needs the contract's objects; false when no row
    // was added.
    bool AddSubArObj();
    void DelSubArObj();
    // "Объект субаренды": the part of the contract's premises the current sub-lease row lets, chosen in the
    // parts of the contract's objects; its name, purpose and address go into the row.
    void SubArObjBtnClick();
    // The purpose from its reference book; a purpose chosen or changed gives the row its coefficient of today.
    void NaznSprBtnClick();
    void NaznChanged();

protected:
    T_ArSubjFrm(QWidget* AParent, bool ALand);
    bool CopiedWithContract() const override;
    // A party of the copied contract comes along when it is its main subject (or the register is a tax
    // potential's or a pledge's), the user may add its type and it owes nothing.
    bool CopyRowWanted(const db::TDataSet& AOld, int AOldDocID) override;
    void CopiedRowTaken() override; // the new contract's number (land) and date
    const char* DataSetName() const override { return "ArSubjCDS_"; }
    void ApplyColumns() override;
    void BeforeOpenRows() override;
    void BeforeAppend() override;
    void AfterOpen() override;
    void FillNewRow() override;
    void MirrorToCard() override;

    // What the land form does otherwise.
    virtual bool SubArShown(int AReestr) const; // the register sub-leases (the right aside)
    virtual const char* SubArSource() const { return "_SubArCDS"; }
    virtual const char* SubArTable() const { return "SubAr"; } // alias on the card and generator of keys
    virtual void SubArOpened(); // columns and field hooks of the rows read anew
    virtual std::vector<ui::TOrmelDataEditor*> SubArEditors() const;
    virtual QPushButton* SubArChooseBtn() const { return SubArObjBtn; }
    virtual bool SubArAddNeedsItsMode() const { return false; }
    // The new row of a sub-tenant: its object, or the chooser of it.
    virtual void FillSubArRow(db::TDataSet& AObjects);
    virtual void AfterReInit() { }
    void OpenSubAr(); // the current subject's rows
    bool FSubArVisible = false;
    int FSubArSubject = -1;

private:
    void MakeSubArGroup(bool ALand);
    void MakeOperations();
    void RefreshOperations(bool ARow);
    std::vector<int> FTypes;
    bool FLand = false;
    // the user's rights the buttons need, learnt as the rows open: the assignment of rights (38) and the
    // accruals' editing
    bool FMayReassign = false, FMayEditAccruals = false;
};

class TCalcAPFrm;

class T_ArSumFrm : public TArDetailForm {
public:
    explicit T_ArSumFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor *ArSumDBEdit = nullptr, *ArLgotSumDBEdit = nullptr, *ArDatSumDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *ArTextSumDBEdit = nullptr, *ArSTextSumDBEdit = nullptr,
                         *IsManualDBEdit = nullptr, *WithNDSDBEdit = nullptr, *DogNumDBEdit = nullptr, *DogDatDBEdit = nullptr,
                         *DeliveryDatDBEdit = nullptr;
    QWidget* DocPanel = nullptr;
    QPushButton* OperBtn = nullptr;
    QAction *AutoCalcItem = nullptr, *ShowOperItem = nullptr, *CalcAPItem = nullptr;
    QCheckBox* NeedUNachPlatCB = nullptr;
    int UNPReestr = 0;

    // What one calculation of the server gives for a date: the sums, texts, period and the error or
    // warning text.
    using TCalcResult = services::TRentCalcResult;
    // How a sum row is drawn: struck out when its period (an empty begin or end open) does not hold ADay,
    // bold when it is the card's own document's, grey when unselected without its issue date while that
    // date is shown.
    struct TRowLook {
        bool StrikeOut = false, Bold = false, Grey = false;
    };
    static TRowLook RowLook(TDateTime ABegDat, TDateTime AEndDat, bool AOwnDocument, bool ADeliveryShown, bool ADeliveryEmpty,
        bool ASelected, TDateTime ADay);
    // The server's rent calculation over the card's row (UArCalcSum, then the period); a test gives
    // its own periods.
    std::function<bool(TDateTime ADat, TCalcResult& AResult)> Calc;

    // The sums of the card's document recomputed over all its periods (the cards' "Авторасчет сумм за периоды
    // в документ"); every change of the run goes back when a step fails or the user declines. False when
    // nothing was written.
    bool AutoSum();
    // "Калькулятор суммы за период": the planned-rent calculator of a main contract, after the card's unsaved
    // changes are saved.
    void ShowCalcAP();
    bool CalcAPAvailable() const;
    std::function<void(TCalcAPFrm&)> BeforeCalcAPShown; // a test works the calculator here
    void InitNeedUNachPlatCB();
    void RefreshControls() override;
    // The day after the kept row's end, when the main object continues the earliest sum.
    bool ContinuesEarliestSum() const;

protected:
    const char* DataSetName() const override { return "ArSumCDS_"; }
    void ApplyColumns() override;
    void AfterOpen() override;
    // Only the sums of the copied document itself, not those of its agreements.
    bool CopyRowWanted(const db::TDataSet& AOld, int AOldDocID) override;
    void FillNewRow() override { }
    void MirrorToCard() override { }

private:
    void HookManualSums(); // on every open: the fields are made anew
    void PaintRows();
    bool FPainted = false;
    void RunAutoCalc();
    void ShowOperation();
    bool CardSavedFirst(); // false when the card's unsaved changes are kept or their save failed
};

} // namespace ormel::client::leases

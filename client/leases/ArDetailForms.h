#pragma once
// The detail forms of the lease card's pages: the contract's objects (T_ArObjFrm), its subjects
// (T_ArSubjFrm) and its planned sums by period (T_ArSumFrm). Each works on a working copy of the data module's dataset registered
// with the card under its alias (saved with the card in its one call), shows the rows of the main contract, and edits only the
// rows of the card's own document; the card mirrors the main object and the main subject.
#include "client/datamodule/OwningWindows.h"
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
class QPushButton;
class QToolButton;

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
    virtual void FillNewRow() = 0;
    virtual bool OwnRow() const; // the current row belongs to the card's document

    QString FTable, FGenerator;
    int FMode = 0;
    bool FIsEvent = true;

private:
    const char* FCurrentName = nullptr;
    datasets::IOwningWindow* FPrevious = nullptr;
};

class T_ArObjFrm : public TArDetailForm {
public:
    explicit T_ArObjFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor *ObjIDDBEdit = nullptr, *IsOsnDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton *DoljaBtn = nullptr, *KoefBtn = nullptr;
    // The coefficients, zone and share of the current land-plot object, or the coefficients, purposes,
    // characteristics, zone and parts of premises of a premises object, in their window ("Коэффициенты"); what
    // was changed there goes back unless the window is confirmed.
    void KoefBtnClick();
    bool IsLandObject() const;
    // The current object's shares over time in their dialog; "Отменить" takes back what was changed there.
    void DoljaBtnClick();
    // The hook of the dialog's run (a test answers it); the program runs the dialog modally.
    std::function<int(T_ArObjDoljaFrm&)> RunDoljaDialog;
    // Adds the object to the contract: the first one is its main object.
    bool AddObject(int AObjID);
    // Makes the current row the main object; the main object stays main when its mark is taken away.
    void SetMainObject();
    // The "from" objects of an exchange contract (alias "ArObjFrom"): what the other party gives; none of them
    // is the contract's main object.
    bool IsFrom = false;
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

    // "Объект": the current row's object from the register list of premises or of land plots (by the row's
    // object, else by the contract); a row without object takes several, each further one in a row of its own.
    QPushButton* ObjBtn = nullptr;
    void ObjBtnClick();
    void ChooseAppartObj();
    void ChooseLandObj();
    // The details of the row's former object move to ANewObjID (true), or are cleared after the user's
    // "Да" (false; false too when there was nothing to ask about).
    bool ReplaceObjDetails(int ANewObjID);
    void SetObj(int AObjID, const Variant& AMainID, const Variant& AParentID);
    // A new object's share 1/1 of its area, when it has none.
    void AddDefDolja();
    // The share valid today into the object row.
    void RefreshDoljaInfo();
    // A new land plot's default share and the default zone of its address.
    void AddDefInfo();
    // A plot whose ownership is delimited offers a land contract of registers 114 and 168 the kind 167 (a
    // claim of registers 128 and 148 the kind 152).
    void CheckLM(int AObjID);
    // The object offered for the premises list's ready filter (the building of a premises just added).
    Variant ObjBeforeAdd;
    bool DisableRefreshIsOsn = false;

protected:
    const char* DataSetName() const override { return "ArObjCDS_"; }
    void ApplyColumns() override;
    void BeforeAppend() override;
    void AfterOpen() override;
    void BeforeOpenRows() override;
    void FillNewRow() override;
    void MirrorToCard() override;

private:
    // the card's copies of the objects' shares, coefficients and zones, made on the first visit, and the plots' areas
    db::TDataSet *FShares = nullptr, *FKoef = nullptr, *FZones = nullptr, *FAreas = nullptr, *FLandUse = nullptr;
    db::TDataSet *FPremisesKoef = nullptr, *FParts = nullptr, *FDesc = nullptr, *FNazn = nullptr, *FPremisesAreas = nullptr;
    // The card's copy ASet of the data module's ASource under AAlias, on the current object's rows (by AParam).
    db::TClientDataSet* ObjectRows(db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam);
    bool FSettingMain = false, FHasMain = false;
    int FMainRowID = 0; // the row of the main object, as the rows were last counted
    void HookIsOsn(); // on every open: the fields are made anew
};

// "Доли объекта по договору": the leased shares of one contract object, each with its period and the
// document that set it.
class T_ArObjDoljaFrm : public TArDetailForm {
public:
    explicit T_ArObjDoljaFrm(QWidget* AParent = nullptr);
    // AArCDS the contract, AObjCDS the objects (its current row is the object), ASharesCDS that object's shares.
    bool Init(db::TDataSet* AArCDS, db::TDataSet* AObjCDS, db::TDataSet* ASharesCDS, int AEditMode);
    void RefreshControls() override;
    db::TDataSet* ObjCDS = nullptr;
    ui::TOrmelDataEditor *DoljaUpDBEdit = nullptr, *DoljaDownDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *DoljaPrimDBEdit = nullptr, *DogNumDBEdit = nullptr, *DogDatDBEdit = nullptr;
    QWidget* DocPanel = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    void OkBtnClick();

protected:
    const char* DataSetName() const override { return "_ArObjDoljaCDS"; }
    void ApplyColumns() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
    bool OwnRow() const override; // any share of the object, while there is one
};

class T_ArSubjFrm : public TArDetailForm {
public:
    explicit T_ArSubjFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor *SubjIDDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* SubjTypeDBEdit = nullptr;
    QPushButton* SubArObjBtn = nullptr;
    // The parts of premises of the contract's objects; a part chosen for the current subject's sub-lease
    // row goes into that row.
    void SubArObjBtnClick();
    // Adds the subject as a party of the contract with the type a new party is given.
    bool AddSubject(int ASubjID, const QString& AName);
    // The type of a new party: 2 on an agreement, 1 while the contract has no main subject, else none.
    static int ProposedSubjType(const std::vector<int>& ATypes, bool AAgreement);

protected:
    bool CopiedWithContract() const override;
    const char* DataSetName() const override { return "ArSubjCDS_"; }
    void ApplyColumns() override;
    void BeforeAppend() override;
    void FillNewRow() override;
    void MirrorToCard() override;

private:
    std::vector<int> FTypes;
};

class T_ArSumFrm : public TArDetailForm {
public:
    explicit T_ArSumFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor *ArSumDBEdit = nullptr, *ArLgotSumDBEdit = nullptr, *ArDatSumDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *ArTextSumDBEdit = nullptr, *ArSTextSumDBEdit = nullptr,
                         *IsManualDBEdit = nullptr, *WithNDSDBEdit = nullptr, *DogNumDBEdit = nullptr, *DogDatDBEdit = nullptr,
                         *DeliveryDatDBEdit = nullptr;
    QWidget* DocPanel = nullptr;
    QPushButton* OperBtn = nullptr;
    QAction *AutoCalcItem = nullptr, *AutoSumItem = nullptr, *ShowOperItem = nullptr;
    QCheckBox* NeedUNachPlatCB = nullptr;
    int UNPReestr = 0;

    // What one calculation of the server gives for a date: the sums, texts, period and the error or
    // warning text.
    struct TCalcResult {
        Currency ArSum, ArLgotSum;
        QString ArTextSum, ArSTextSum, ErrorText;
        TDateTime BegDat, EndDat;
    };
    // The server's rent calculation over the card's row (UArCalcSum, then the period); a test gives
    // its own periods.
    std::function<bool(TDateTime ADat, TCalcResult& AResult)> Calc;

    // The sums of the card's document recomputed over all its periods; every change of the run goes
    // back when a step fails or the user declines. False when nothing was written.
    bool AutoSum();
    void InitNeedUNachPlatCB();
    void RefreshControls() override;
    // The day after the kept row's end, when the main object continues the earliest sum.
    bool ContinuesEarliestSum() const;

protected:
    const char* DataSetName() const override { return "ArSumCDS_"; }
    void ApplyColumns() override;
    void AfterOpen() override;
    void FillNewRow() override { }
    void MirrorToCard() override { }

private:
    void HookManualSums(); // on every open: the fields are made anew
    void RunAutoCalc();
    void ShowOperation();
};

} // namespace ormel::client::leases

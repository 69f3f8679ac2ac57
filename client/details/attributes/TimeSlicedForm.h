#pragma once
// The time-sliced detail form: the dated rows of one attribute table of a card's record (a value valid
// from BegDat until EndDat, an empty date an open end, mostly with a basis document). A member declares
// its table with a TTimeSlicedDecl and its editors with a layout, and writes only what differs:
//
//   T_KFrm::T_KFrm(QWidget* AParent) : TTimeSlicedForm(Decl(), AParent) { BuildRows(RowLayout()); }
//
// The rows live in the card's detail dataset of the alias and reach the server only with the card. The
// checks on post and the period rules are the data module's rules of that dataset; they find the form
// under the member's current-form name ("Tek_KFrm") while it lives.
#include "client/datamodule/OwningWindows.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "core/DateTime.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDocEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::services {
struct TChooseDocument;
}

namespace ormel::client::details {

struct TTimeSlicedDecl {
    QString Alias; // the alias the form accepts, compared exactly
    QString OtherAlias; // a second one (the same rows of another group of kinds); empty: none
    const char* CurrentName; // the data module's current-form name the rules ask for
    const char* DataSetName; // the data module's dataset the card's detail copies
    const char* LandDataSetName = nullptr; // for land plots and land leases (query kinds 3, 8); null: the same
    QString Generator; // of new row keys
    QString Table; // asked of the rights check
    QString KindField; // the attribute's kind; empty: all rows are of one kind
    QString Caption, AddCaption, DelCaption;
    QString CopyError; // shown with the exception's text when copying a record's rows fails
    // Members other than the coefficients copy a source's rows only into a record that has none.
    bool CopyOnlyIntoEmpty = true;
    forms::TListDecl Grid;
    QString KeyParam = QStringLiteral("Key_ID"); // the rows' query parameter of the owner's key
    QString KeyField = QStringLiteral("Key_ID"); // the rows' field of the owner's key
    QStringList FurtherAliases; // more aliases the member takes (its own groups of rows)
};

// What the full initialisation is given.
struct TTimeSlicedInit {
    db::TDataSet* CDS = nullptr; // the owner's record
    db::TDataSet* Rows = nullptr; // the detail dataset shown
    forms::TCardForm* Card = nullptr; // none for uses without a card
    int ForSpID = 0; // only this kind (0: all)
    bool InFormDisplay = true; // embedded: no "Выполнить"/"  Отменить"
    int InitDocID = 0;
    db::TDataSet* Docs = nullptr;
    int Mode = 1, OldID = 0, Reestr = 0;
};

class TTimeSlicedForm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public datasets::IOwningWindow {
public:
    TTimeSlicedForm(const TTimeSlicedDecl& ADecl, QWidget* AParent);
    ~TTimeSlicedForm() override;

    // The alias entry: a foreign alias raises "Недопустимый псевдоним формы"; the full initialisation
    // runs only when the card re-initialises or its mode is not the form's.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void InitDetail(const TTimeSlicedInit& AInit);
    // A window of its own over working copies of an owner and its rows (a service's "show the rows of").
    bool InitOwnWindow(int AMode, int AReestr, db::TDataSet* AOwner, db::TDataSet* ARows);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The data module's current form of its kind again (an embedded form its user enters).
    void BecomeCurrent();
    const TTimeSlicedDecl& Declaration() const { return FDecl; }
    int Mode() const { return FMode; }
    bool ViewMode() const { return FMode == 1 || FMode == 7; }

    // Editors and buttons from the mode, the rights and the current row; AfterAdd: a row just added is editable.
    void CanEdit(bool AfterAdd);
    // A book's choice written into the current row (put into edit first); the editors follow.
    void WriteChoice(const QString& AField, int AID);
    void AddBtnClick();
    virtual void DelBtnClick();
    // Every row deleted and the rows of the record AOldID copied in their place, as a copy (mode 4) does.
    void ReplaceRowsWithCopyOf(int AOldID);
    // The basis document of the current row from the record's documents (the document editor's button).
    void DocEditChoiceClick();
    // The chooser's arguments for the current row's basis document: the card's documents (its page's, else
    // a copy saved with it), the row's Docs_ID, NDoc, DDoc and DocType.
    void BasisDocChoice(services::TChooseDocument& A);
    virtual void SaveExitBtnClick();
    void ExitBtnClick();

    // The period a new row of the kind would fill (0: no proposal); nothing while a row is edited.
    void CalcDatesForNewValue(int AKindID, TDateTime& OutBD, TDateTime& OutED);
    struct TPeriod {
        double Beg = 0, End = 0; // 0: no date
    };
    // The same over the rows of one kind in dataset order, for the day AToday.
    static void ProposePeriod(const std::vector<TPeriod>& ARows, double AToday, double& OutBD, double& OutED);
    // Whether the user may edit rows of the kind: asked per kind once the rights on the table are given per
    // entry of the kinds' book.
    bool KindAllowed(int AKindID, bool AShowMessage) const;
    // The reference table of the kinds ("SpKoef" for SpKoef_ID); empty for kinds of no book.
    QString KindBook() const;
    // The current row's kind chosen from its reference book (the kind editor's button); a kind the user may not
    // use leaves the row as it was.
    void ChooseKindFromBook(const char* ABookDataSet, const QString& ABookTable, const QString& ACaption);

    db::TDataSet* CDS = nullptr; // the owner's record
    db::TDataSet* CDS_ = nullptr; // the rows
    db::TDataSet* MasterCDS = nullptr; // the master of CDS_ when it is nested
    db::TDataSet* AdmMainCDS = nullptr; // the record the rights check looks at
    db::TDataSet* DocsCDS = nullptr;
    forms::TCardForm* CardForm = nullptr;
    int ForSp_ID = 0, InitDocID = 0, NewID = 0, CDSPoint = -1, OldID = 0;
    bool AdmWithSp = false, UseFullValidate = false, InFormDisplay = true;
    QString AdmTable, OldCDS_Filter;
    bool OldCDS_Filtered = false;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *EditPanel = nullptr, *AddDelPanel = nullptr, *BottomPanel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    ui::TOrmelDocEdit* DocEdit = nullptr; // made by a member that keeps a basis document
    db::TDataSource* DS = nullptr;

    // What the dataset rules ask of the form.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    // Off: the dataset rules that ask for this form stay silent (rows copied by another form).
    void SetIsEvent(bool AOn) { FIsEvent = AOn; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;
    Variant Value(const QString& AName) const override;
    db::TDataSet* DataSet(const QString& AName) override;

protected:
    // A member that the rules reach through a richer interface registers that one in its constructor.
    void RegisterAs(datasets::IOwningWindow* AWindow);
    // The editors under the grid, bound to the rows; the member's constructor calls it once.
    void BuildRows(const forms::TNode& ALayout);
    // The source dataset of the card's detail for the register.
    const char* SourceDataSetName(int AReestr) const;
    // The member's steps: before the rows are opened (panels, captions), after they are, the keys and
    // defaults of a new row, and its editors by what may be changed.
    virtual void BeforeOpen() { }
    virtual void AfterOpen() { }
    virtual void FillNewRow(bool AWasEmpty) = 0;
    virtual void ApplyEditable(bool ARowEditable, bool AValueEditable) = 0;
    virtual bool ValueLocked() const { return false; }
    // The current row may be changed at all (beyond the rights of its kind).
    virtual bool RowAllowed() const { return true; }
    // The add and delete panel stays in view mode, its editing buttons disabled (a form with a viewer's button there).
    virtual bool AddDelPanelInViewMode() const { return false; }
    // A source row is copied into a new record.
    virtual bool CopyRow(const db::TDataSet&) const { return true; }
    // The copy of a source row, before it is posted: what is not to be copied cleared.
    virtual void CopiedRow() { }
    // The copy of the source's current row is posted (its rows' own details follow it).
    virtual void CopiedRowPosted(db::TDataSet&) { }
    // The source rows are read with their nested details (the copies take those along).
    virtual bool CopyWithDetails() const { return false; }
    // Before a row is added, the current one posted.
    virtual void BeforeAdd() { }
    // A row may be added to this owner at all (a refusal tells the user why).
    virtual bool AddAllowed() { return true; }
    // The key of the rows: the owner's ID, a lease card's main contract.
    virtual Variant OwnerKey() const;
    // The key the rows are read by, where it is not the one new rows carry (0: a wider read).
    virtual Variant OpenKey() const { return OwnerKey(); }
    // The editor the focus goes to after a row was added.
    virtual QString FirstEditor() const { return {}; }
    void closeEvent(QCloseEvent* e) override;
    // The rows of the record AOldID copied into the new record's (mode 4).
    virtual void CopyRowsOf(int AOldID);
    // The source's current row appended to ATarget as a copy: a new key from AGenerator, AKeyField := AKey, the
    // document the copied one; False (nothing appended, nothing posted) when no key was given.
    bool AppendCopyOf(
        db::TDataSet& ASource, db::TDataSet& ATarget, const QString& AGenerator, const QString& AKeyField, const Variant& AKey);

    const TTimeSlicedDecl& FDecl;
    QString FAlias; // the one the card embeds the form under
    int FMode = 0, FReestr = 0;
    bool FIsEvent = false;

private:
    void LimitToKind();
    void RestoreFilter();
    int RowKind() const;

    datasets::IOwningWindow* FRegisteredAs = nullptr;
    bool FRegistered = false;
    Variant FOwnerID;
};

// Controls and events of the dataset off while a form works on it, on again however it leaves.
class TQuiet {
public:
    explicit TQuiet(db::TDataSet* ADataSet);
    ~TQuiet();
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    db::TDataSet* FDataSet;
};

// The field of the current row; 0 for a closed or empty dataset, a missing field or Null.
int IntOf(const db::TDataSet* ADataSet, const QString& AField);
bool InEdit(const db::TDataSet* ADataSet);
// A row under a lease object's row (its master has Obj_ID) belongs to the object: its key, else AOwnKey;
// and the contract and lease object it is kept for.
Variant LeaseObjectKey(const db::TDataSet* AMaster, const Variant& AOwnKey);
void FillLeaseObjectKeys(const db::TDataSet* AMaster, db::TDataSet& ARow);
// Double-clicking the editor opens its text in the memo window.
void EditMemoOnDoubleClick(ui::TOrmelDataEditor& AEditor, const QString& ACaption);
// A person of the subjects register into the row being edited: its UrFiz_ID, and of the person's FullName,
// DatR, PaspSer, PaspNum, PaspDat, PaspOrg, PaspOrgCode, PaspType and Adr each into the row's field the
// pairs name (the row's field, the person's column); False when there is no such subject.
bool WriteSubjectPerson(db::TDataSet& ARow, int AUrFizID, const std::vector<std::pair<const char*, const char*>>& AFields);

} // namespace ormel::client::details

/*
 * Runs a grid of dated rows belonging to one owner record, with an edit panel below, as a tab of a
 * card or in a window of its own. Init (for a card) and InitOwnWindow (for a separate window) both
 * fill a TTimeSlicedInit and pass it to InitDetail, which opens the rows, settles the mode, copies
 * another object's rows when asked and then takes the save point that undo returns to. From there
 * the handlers that add, delete or choose change the current row and finish in CanEdit, which
 * recomputes what is enabled. Derived forms steer this through their TTimeSlicedDecl and through
 * hooks such as AfterOpen, FillNewRow and ApplyEditable. FIsEvent is false while rows are being
 * loaded or replaced, so code asking through Flag can tell that from the user's own edits.
 */
#include "client/details/attributes/TimeSlicedForm.h"

#include "client/forms/CardForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace ormel::client::details {

namespace {

// Cuts the time off, so 45000.75 gives 45000 and periods can be compared and extended in whole
// days. A missing field and a null date both give 0, which ProposePeriod reads as "no date".
double DayOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? std::floor(f->AsDateTime().Value()) : 0;
}

QPushButton* AddButton(QHBoxLayout* ALayout, QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

} // namespace

// 0 covers a null, closed or empty dataset, a missing field and a null value alike, so callers
// need no checks first but cannot tell these from a stored 0.
int IntOf(const db::TDataSet* ADataSet, const QString& AField)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return 0;
    const db::TField* f = ADataSet->FindField(AField);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The presence of the Obj_ID column decides, not its content: a master whose Obj_ID is null still
// gives that null, and AOwnKey is not used.
Variant LeaseObjectKey(const db::TDataSet* AMaster, const Variant& AOwnKey)
{
    if (AMaster && AMaster->FindField(QStringLiteral("Obj_ID")))
        return AMaster->FieldByName(QStringLiteral("Obj_ID")).Value();
    return AOwnKey;
}

// Writes without calling Edit, so ARow must already be in edit or insert state. Arenda_ID is left
// alone when the master has no Key_ID column, while ArObj_ID is taken from the master's ID.
void FillLeaseObjectKeys(const db::TDataSet* AMaster, db::TDataSet& ARow)
{
    if (!AMaster)
        return;
    if (AMaster->FindField(QStringLiteral("Key_ID")))
        ARow.FieldByName(QStringLiteral("Arenda_ID")).SetValue(AMaster->FieldByName(QStringLiteral("Key_ID")).Value());
    ARow.FieldByName(QStringLiteral("ArObj_ID")).SetValue(AMaster->FieldByName(QStringLiteral("ID")).Value());
}

bool InEdit(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

TTimeSlicedForm::TTimeSlicedForm(const TTimeSlicedDecl& ADecl, QWidget* AParent)
    : TOrmelForm(AParent)
    , FDecl(ADecl)
{
    setWindowTitle(FDecl.Caption);
    // Created without a Qt parent, so the destructor has to delete it.
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    EditPanel = new QWidget(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    root->addWidget(EditPanel);

    AddDelPanel = new QWidget(this);
    AddDelPanel->setObjectName(QStringLiteral("AddDelPanel"));
    auto* al = new QHBoxLayout(AddDelPanel);
    al->setContentsMargins(0, 0, 0, 0);
    AddBtn = AddButton(al, AddDelPanel, "AddBtn", FDecl.AddCaption);
    DelBtn = AddButton(al, AddDelPanel, "DelBtn", FDecl.DelCaption);
    al->addStretch(1);
    root->addWidget(AddDelPanel);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto* bl = new QHBoxLayout(BottomPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addStretch(1);
    SaveExitBtn = AddButton(bl, BottomPanel, "SaveExitBtn", QStringLiteral("Выполнить"));
    QFont bold = SaveExitBtn->font();
    bold.setBold(true);
    SaveExitBtn->setFont(bold);
    ExitBtn = AddButton(bl, BottomPanel, "ExitBtn", QStringLiteral("  Отменить"));
    root->addWidget(BottomPanel);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    QObject::connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    QObject::connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    resize(720, 420);
    // the form is the current one of its kind from its creation; the one before comes back at its end
    if (services::HasServices()) {
        // FRegisteredAs keeps the very pointer that was registered, because RegisterAs may later
        // replace it and Unregister must be given the one in force.
        services::Services().Windows().Register(QString::fromLatin1(FDecl.CurrentName), this);
        FRegisteredAs = this;
        FRegistered = true;
    }
}

// The rows are not freed here, as a card's dataset can outlive the form. What the form did to them
// is put back instead: an unaccepted window's changes and the filter by kind. An embedded form
// undoes nothing, leaving its changes to the card.
TTimeSlicedForm::~TTimeSlicedForm()
{
    if (CDS_ && CDS_->Active()) {
        if (result() != QDialog::Accepted && !InFormDisplay) {
            // a modal window closed otherwise undoes what was changed in it
            if (InEdit(CDS_))
                CDS_->Cancel();
            if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_); c && CDSPoint >= 0) {
                // Raised before the rollback so that code asking Flag for UseFullValidate already
                // sees it while the rows change back.
                UseFullValidate = true;
                c->SetSavePoint(CDSPoint);
            }
        }
        RestoreFilter();
    }
    if (FRegistered && services::HasServices()) {
        services::Services().Windows().Unregister(QString::fromLatin1(FDecl.CurrentName), FRegisteredAs);
    }
    // The child widgets are destroyed after this body has run, so the grid has to let go of the
    // rows here.
    Grid->SetDataSet(nullptr);
    delete DS;
}

// Swaps the registered window while keeping the name. The old pointer is removed before
// FRegisteredAs is overwritten, since afterwards nothing would remember it; a form that was never
// registered stays so.
void TTimeSlicedForm::RegisterAs(datasets::IOwningWindow* AWindow)
{
    if (!FRegistered)
        return;
    services::Services().Windows().Unregister(QString::fromLatin1(FDecl.CurrentName), FRegisteredAs);
    services::Services().Windows().Register(QString::fromLatin1(FDecl.CurrentName), AWindow);
    FRegisteredAs = AWindow;
}

// Passes FRegisteredAs rather than this, so a window put in by RegisterAs remains the one made
// current.
void TTimeSlicedForm::BecomeCurrent()
{
    if (FRegistered)
        services::Services().Windows().Register(QString::fromLatin1(FDecl.CurrentName), FRegisteredAs);
}

// The editors are bound to DS, not to a dataset, so they can be built before InitDetail gives DS
// its rows. The DocEdit setup follows Build and is skipped for layouts without a document editor.
void TTimeSlicedForm::BuildRows(const forms::TNode& ALayout)
{
    forms::Build(*this, ALayout, EditPanel, DS);
    Loaded();
    if (DocEdit) {
        DocEdit->NDocFieldName = QStringLiteral("NDoc");
        DocEdit->DDocFieldName = QStringLiteral("DDoc");
        DocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocEditChoiceClick(); };
        DocEdit->ApplyButtonOptions();
    }
}

void TTimeSlicedForm::DocEditChoiceClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    services::TChooseDocument a;
    BasisDocChoice(a);
    services::ChooseDocument(a);
    // The chosen document may change Docs_ID, on which the enabled state of DocEdit depends.
    CanEdit(false);
}

// The dataset found is kept in DocsCDS, so the search through the card is not repeated until
// InitDetail sets that field anew. Without a card and without given documents, Docs stays null.
void TTimeSlicedForm::BasisDocChoice(services::TChooseDocument& A)
{
    db::TDataSet* docs = DocsCDS;
    if (!docs && CardForm) {
        // the card's documents, its page's when it has one, else its own copy saved with it
        docs = CardForm->DetailDataSet(QStringLiteral("Docs"));
        if (!docs && CardForm->CanEmbedDetailForm(QStringLiteral("Docs"))) {
            CardForm->InitDetailForm(QStringLiteral("Docs"));
            docs = CardForm->DetailDataSet(QStringLiteral("Docs"));
        }
        if (!docs)
            docs = CardForm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("DocCDS_")),
                QStringLiteral("Docs"), CardForm, true, true, true, FMode, false);
        DocsCDS = docs;
    }
    A.EditMode = FMode;
    A.Owner = CDS;
    A.Master = CDS_;
    A.Docs = docs;
    A.Reestr = FReestr;
    A.Choose = !ViewMode();
    A.InitID = InitDocID;
    A.IDField = QStringLiteral("Docs_ID");
    A.NumberField = QStringLiteral("NDoc");
    A.DateField = QStringLiteral("DDoc");
    A.TypeField = QStringLiteral("DocType");
}

// CopyRowsOf asks here as well as Init, so copied rows are read through the same source as the
// form's own. Kinds 3 and 8 matter only to declarations that name a LandDataSetName.
const char* TTimeSlicedForm::SourceDataSetName(int AReestr) const
{
    if (FDecl.LandDataSetName) {
        const int kind = services::GetReestrQueryNameID(AReestr);
        if (kind == 3 || kind == 8)
            return FDecl.LandDataSetName;
    }
    return FDecl.DataSetName;
}

// Asks for mode 1, the viewing mode, and for kind -1, meaning no particular kind. The base check
// comes first and a refusal there ends the matter.
bool TTimeSlicedForm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    bool perRecord = false;
    return TOrmelForm::CheckFormAvailable(ACard, AAlias)
        && services::CheckUserRights(ACard.CDS, ACard.OrmelProperties().Reestr(), 1, FDecl.Table, -1, true, perRecord, false);
}

// An unknown alias is refused before any field changes, so the form keeps its former state after
// the exception.
void TTimeSlicedForm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != FDecl.Alias && (FDecl.OtherAlias.isEmpty() || AAlias != FDecl.OtherAlias)
        && !FDecl.FurtherAliases.contains(AAlias))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    FAlias = AAlias;
    // a card without the card skeleton (a layout being designed) has no detail datasets to show
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card)
        return;
    // Mode 4 makes InitDetail copy another object's rows. Turning it into 2 on a re-initialisation
    // keeps the same rows from being copied a second time.
    int mode = card->Mode();
    if (card->InReInit && mode == 4)
        mode = 2;
    // a second form of the alias (the page's after a hidden one of a quick entry) shares the rows made first:
    // making them again would drop what the first one changed
    if (!CDS_)
        CDS_ = card->DetailDataSet(FAlias);
    if (!CDS_) {
        const int reestr = card->OrmelProperties().Reestr();
        CDS_ = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(SourceDataSetName(reestr))),
            FAlias, card, true, true, true, mode, false);
    }
    // the same card in the same mode on the same record: nothing to do
    const Variant key = card->CDS && card->CDS->Active() ? card->CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    // FMode holds the mode InitDetail settled on, not the card's. A card in mode 7, for instance,
    // is stored as 1, so it does not match here and is initialised again.
    if (!card->InReInit && mode == FMode && card->CDS == CDS && key == FOwnerID)
        return;
    FOwnerID = key;
    TTimeSlicedInit init;
    init.CDS = card->CDS;
    init.Rows = CDS_;
    init.Card = card;
    init.Docs = card->DetailDataSet(QStringLiteral("Docs"));
    // a card's sub-form shown in a window of its own closes with "Выполнить"/"  Отменить"
    init.InFormDisplay = IsEmbedded();
    init.Mode = mode;
    init.OldID = card->OldCDSID;
    init.Reestr = card->OrmelProperties().Reestr();
    InitDetail(init);
}

// This key goes into KeyField of added and copied rows; reading uses OpenKey instead. Forms whose
// rows hang on something else override it, as T_PartsFrm does.
Variant TTimeSlicedForm::OwnerKey() const
{
    return CDS ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
}

// Returns false before touching the form when either dataset is missing. With InFormDisplay false
// the bottom buttons can show, and the destructor rolls back unless the window was accepted.
bool TTimeSlicedForm::InitOwnWindow(int AMode, int AReestr, db::TDataSet* AOwner, db::TDataSet* ARows)
{
    if (!AOwner || !ARows)
        return false;
    TTimeSlicedInit init;
    init.CDS = AOwner;
    init.Rows = ARows;
    init.InFormDisplay = false;
    init.Mode = AMode;
    init.Reestr = AReestr;
    InitDetail(init);
    return true;
}

// The order matters. BeforeOpen runs with the datasets and register known but before rights are
// checked or rows read; AfterOpen finds the rows loaded and, after a copy, FMode still at 4; the
// filter by kind comes after copying.
void TTimeSlicedForm::InitDetail(const TTimeSlicedInit& AInit)
{
    ForSp_ID = AInit.ForSpID;
    CDS = AInit.CDS;
    CDS_ = AInit.Rows;
    CardForm = AInit.Card;
    InFormDisplay = AInit.InFormDisplay;
    InitDocID = AInit.InitDocID;
    OldID = AInit.OldID;
    DocsCDS = AInit.Docs;
    FReestr = AInit.Reestr;
    OrmelProperties().SetReestr(FReestr);
    // A master means that the rows depend on another dataset: they are then merely opened if
    // closed, without the owner's key, and are not copied below.
    MasterCDS = services::GetMasterDataSet(CDS_);
    AdmMainCDS = services::GetKoefOwnerDataSet(CDS, CDS_);
    if (AdmTable.isEmpty())
        AdmTable = FDecl.Table;
    BeforeOpen();
    DS->SetDataSet(CDS_);
    FIsEvent = false;
    int mode = AInit.Mode == 7 ? 1 : AInit.Mode;
    {
        // Keeps the controls still through the rights check, opening and copying. The block ends
        // before AfterOpen, so that hook works with live controls.
        TQuiet quiet(CDS_);
        if (mode != 1
            && !services::CheckUserRights(
                AdmMainCDS, FReestr, mode, AdmTable, -1, true, AdmWithSp, false, 0, nullptr, KindBook()))
            mode = 1;
        // Missing rights lower the form to viewing instead of stopping it from opening.
        FMode = mode;
        OrmelProperties().Mode = mode;
        try {
            if (!MasterCDS) {
                if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                    if (db::TParam* p = c->Params().FindParam(QStringLiteral("sysSpGroupID")))
                        p->SetValue(Value(QStringLiteral("sysSpGroup_ID")));
                // rows changed and not yet saved with the card stay: a second form on them (a quick entry's) reads
                // nothing again
                auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
                const bool pending = c && c->Active() && c->ChangeCount() > 0;
                services::OpenDataSetWithParam(CDS_, OpenKey(), FDecl.KeyParam, !pending);
            } else if (!CDS_->Active())
                CDS_->Open();
            // the rows of a part or a lease object may lack a column the record's rows have
            forms::TListDecl grid = FDecl.Grid;
            // The columns are removed from a local copy, so FDecl stays complete for a later
            // InitDetail with a dataset that does have them.
            std::erase_if(
                grid.Columns, [this](const forms::TListColumn& c) { return !CDS_->FindField(QString::fromLatin1(c.Field)); });
            forms::ApplyListDecl(grid, *Grid, *CDS_);
            // With rows already present, 4 becomes 3 and the copy below is skipped, which prevents
            // doubled rows.
            if (FMode == 4 && FDecl.CopyOnlyIntoEmpty && !CDS_->IsEmpty())
                FMode = 3;
            if (FMode == 4 && AInit.OldID != 0 && !MasterCDS)
                CopyRowsOf(AInit.OldID);
        } catch (...) {
            // Restored before the exception goes on; otherwise Flag would keep reporting that the
            // rows are still loading.
            FIsEvent = true;
            throw;
        }
    }
    AfterOpen();
    if (FMode == 4)
        FMode = 3;
    OrmelProperties().Mode = FMode;
    if (ForSp_ID != 0)
        LimitToKind();
    FIsEvent = true;
    CanEdit(false);
    AddDelPanel->setVisible(!ViewMode() || AddDelPanelInViewMode());
    BottomPanel->setVisible(!InFormDisplay && !ViewMode());
    EditPanel->setVisible(true);
    // Taken after opening, copying and AfterOpen, so cancelling a window undoes the user's changes
    // but keeps the rows that came with the copy.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
        CDSPoint = c->SavePoint();
    if (Grid->DataSet() != CDS_)
        Grid->SetDataSet(CDS_);
}

// Reads the other object's rows into a separate dataset and appends them to CDS_ one by one, so
// reading does not move CDS_. Exceptions are shown to the user and go no further: the caller
// carries on with the rows posted so far.
void TTimeSlicedForm::CopyRowsOf(int AOldID)
{
    try {
        auto* source = dynamic_cast<db::TClientDataSet*>(
            &services::Services().DataSets().DataSet(QString::fromLatin1(SourceDataSetName(FReestr))));
        std::unique_ptr<TOrmelClientDataSet> old;
        if (CopyWithDetails() && source) {
            old = std::make_unique<TOrmelClientDataSet>();
            if (!services::CloneClientDataSet(1, source, old.get(), false, false))
                return; // the copy told why
        } else {
            old = services::CreateCDSFrom(source);
        }
        // the source's parameters, the key among them, read the copied object's rows
        if (source)
            old->Params() = source->Params();
        // the rows of the form's own group, as it reads its own: a contract's penalty or %УВ rates
        if (db::TParam* p = old->Params().FindParam(QStringLiteral("sysSpGroupID")))
            p->SetValue(Value(QStringLiteral("sysSpGroup_ID")));
        services::OpenDataSetWithParam(old.get(), Variant(int32_t(AOldID)), FDecl.KeyParam, true);
        const Variant key = OwnerKey();
        for (old->First(); !old->Eof(); old->Next()) {
            // A row whose kind the user has no rights to is passed over without a message, because
            // KindAllowed is called with false.
            if (!CopyRow(*old) || (!FDecl.KindField.isEmpty() && !KindAllowed(IntOf(old.get(), FDecl.KindField), false)))
                continue;
            if (!AppendCopyOf(*old, *CDS_, FDecl.Generator, FDecl.KeyField, key)) {
                // CancelUpdates drops the pending changes of the whole dataset, not just this row,
                // so a failed key leaves no partial copy behind.
                if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                    c->CancelUpdates();
                return;
            }
            // CopiedRow comes before Post and can still alter the new row. CopiedRowPosted comes
            // after it, with the source row still current, for work that needs the new row in
            // place.
            CopiedRow();
            CDS_->Post();
            CopiedRowPosted(*old);
        }
        CDS_->First();
    } catch (const std::exception& e) {
        // Drops the half-filled row that the exception left in insert state; rows posted earlier
        // stay.
        if (InEdit(CDS_))
            CDS_->Cancel();
        ui::ShowErrorMsg(FDecl.CopyError + QString::fromUtf8(e.what()));
    }
}

// Leaves the new row in insert state: the caller completes it and posts. A generated ID of 0 means
// failure and is tested before Append, so false tells that the target was not touched.
bool TTimeSlicedForm::AppendCopyOf(
    db::TDataSet& ASource, db::TDataSet& ATarget, const QString& AGenerator, const QString& AKeyField, const Variant& AKey)
{
    const int id = services::GetGenValue(AGenerator, true);
    if (id == 0)
        return false;
    ATarget.Append();
    ATarget.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    ATarget.FieldByName(AKeyField).SetValue(AKey);
    if (DocsCDS && ATarget.FindField(QStringLiteral("Docs_ID")))
        services::RemapFieldToCopiedID(&ATarget, &ASource, DocsCDS, QStringLiteral("Docs_ID"));
    services::CopyRecordFields(&ASource, &ATarget, false, true, false, false, QString());
    return true;
}

// Replaces the filter instead of adding to it, and saves the old one for RestoreFilter. With
// KindField SpX_ID and ForSp_ID 5 the text becomes "SpX_ID = 5", so a form opened for one kind
// must declare a KindField.
void TTimeSlicedForm::LimitToKind()
{
    OldCDS_Filter = CDS_->Filter();
    OldCDS_Filtered = CDS_->Filtered();
    {
        TQuiet quiet(CDS_);
        CDS_->SetFilter(FDecl.KindField + QStringLiteral(" = ") + QString::number(ForSp_ID));
        CDS_->SetFiltered(true);
    }
}

// With ForSp_ID 0 no filter was saved, and writing the empty values back would wipe one set
// elsewhere.
void TTimeSlicedForm::RestoreFilter()
{
    if (ForSp_ID == 0 || !CDS_)
        return;
    TQuiet quiet(CDS_);
    CDS_->SetFilter(OldCDS_Filter);
    CDS_->SetFiltered(OldCDS_Filtered);
}

// -1 says that the form has no kinds at all, 0 that it has them but the current row has none yet
// or there is no row.
int TTimeSlicedForm::RowKind() const
{
    return FDecl.KindField.isEmpty() ? -1 : IntOf(CDS_, FDecl.KindField);
}

// The mode asked for is 1 when viewing and 2 otherwise, so one kind may be visible yet not
// editable. perRecord is a local copy, which keeps AdmWithSp as it was whatever the call does.
bool TTimeSlicedForm::KindAllowed(int AKindID, bool AShowMessage) const
{
    bool perRecord = AdmWithSp;
    return services::CheckUserRights(AdmMainCDS ? AdmMainCDS : CDS, FReestr, ViewMode() ? 1 : 2, AdmTable, AKindID, false,
        perRecord, AShowMessage, 0, nullptr, KindBook());
}

// Derives the reference book's name from the field: SpX_ID loses its last three characters and
// gives SpX, while UrFiz_ID lacks the Sp prefix and gives an empty string. The prefix is
// case-sensitive, the suffix is not.
QString TTimeSlicedForm::KindBook() const
{
    const QString& f = FDecl.KindField;
    return f.startsWith(QLatin1String("Sp")) && f.endsWith(QLatin1String("_ID"), Qt::CaseInsensitive) ? f.chopped(3) : QString();
}

void TTimeSlicedForm::ChooseKindFromBook(const char* ABookDataSet, const QString& ABookTable, const QString& ACaption)
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty() || FDecl.KindField.isEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(ABookDataSet));
    // SprChoice is shared, so a choice left from an earlier book has to be cleared before this one
    // is shown.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, ABookTable, ACaption, true, this, nullptr) || !services::SprChoice().Choose)
        return;
    const int kind = services::SprChoice().ID;
    if (!KindAllowed(kind, false))
        return;
    // Edit comes after the rights check, so a refused kind leaves the row out of edit state.
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(FDecl.KindField).SetAsInteger(kind);
    CanEdit(false);
}

// Two levels result: rowEditable allows deleting, valueEditable also needs ValueLocked to be
// false. A locked value in a permitted row thus leaves DelBtn on and the value editors off.
// AfterAdd skips the checks of kind and row, because a row just added may have no kind yet.
void TTimeSlicedForm::CanEdit(bool AfterAdd)
{
    const bool ownerEmpty = !CDS || !CDS->Active() || CDS->IsEmpty();
    const bool view = ViewMode() || ownerEmpty;
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool allowed = AfterAdd || (!empty && KindAllowed(RowKind(), false) && RowAllowed());
    // Depends on the mode and the owner, not on the rows, so the first row can be added to an
    // empty list.
    AddBtn->setEnabled(!view);
    const bool rowEditable = !view && allowed && !empty;
    const bool valueEditable = rowEditable && !ValueLocked();
    DelBtn->setEnabled(rowEditable);
    SaveExitBtn->setEnabled(!view);
    if (DocEdit) {
        // A row with a document keeps the editor enabled but read-only, so its document stays
        // within reach when the value cannot be changed.
        DocEdit->setEnabled(valueEditable || IntOf(CDS_, QStringLiteral("Docs_ID")) != 0);
        DocEdit->SetReadOnly(!valueEditable);
    }
    ApplyEditable(rowEditable, valueEditable);
}

// The row being edited is posted first; if Post throws, nothing is added. BeforeAdd and AddAllowed
// therefore judge the list with that row included.
void TTimeSlicedForm::AddBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || ViewMode())
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    BeforeAdd();
    if (!AddAllowed())
        return;
    // Read before Append, since the new row itself would make the list non-empty for FillNewRow.
    const bool wasEmpty = CDS_->IsEmpty();
    const int id = services::GetGenValue(FDecl.Generator, true);
    if (id == 0) {
        CanEdit(true);
        return;
    }
    NewID = id;
    try {
        CDS_->Append();
        CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        CDS_->FieldByName(FDecl.KeyField).SetValue(OwnerKey());
        FillNewRow(wasEmpty);
    } catch (...) {
        CanEdit(true);
        throw;
    }
    CanEdit(true);
    if (isVisible()) {
        const QString first = FirstEditor();
        if (!first.isEmpty())
            FocusEditor(first);
    }
}

void TTimeSlicedForm::DelBtnClick()
{
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
        CDS_->Delete();
    CanEdit(false);
}

// The rows are deleted before CopyRowsOf runs, so the copy replaces them even where
// CopyOnlyIntoEmpty is declared. An open edit is cancelled first, and nothing happens in view
// mode.
void TTimeSlicedForm::ReplaceRowsWithCopyOf(int AOldID)
{
    if (!CDS_ || !CDS_->Active() || ViewMode())
        return;
    FIsEvent = false;
    try {
        {
            TQuiet quiet(CDS_);
            if (InEdit(CDS_))
                CDS_->Cancel();
            while (!CDS_->IsEmpty()) {
                CDS_->First();
                CDS_->Delete();
            }
            CopyRowsOf(AOldID);
        }
        AfterOpen();
    } catch (...) {
        FIsEvent = true;
        throw;
    }
    FIsEvent = true;
    if (FMode == 4)
        FMode = 3;
    CanEdit(false);
}

void TTimeSlicedForm::SaveExitBtnClick()
{
    if (InEdit(CDS_))
        CDS_->Post(); // a refused row keeps the window open
    // Sets the result to Accepted, which is what stops closeEvent and the destructor from undoing
    // the changes.
    accept();
}

void TTimeSlicedForm::WriteChoice(const QString& AField, int AID)
{
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(AField).SetAsInteger(AID);
    CanEdit(false);
}

void TTimeSlicedForm::ExitBtnClick()
{
    // Undoes nothing itself: the result stays other than Accepted, and the destructor then returns
    // to the save point.
    reject();
}

// Cancels just the row still in edit; changes already posted are rolled back by the destructor.
void TTimeSlicedForm::closeEvent(QCloseEvent* e)
{
    if (!InFormDisplay && result() != QDialog::Accepted && InEdit(CDS_))
        CDS_->Cancel();
    TOrmelForm::closeEvent(e);
}

// Works in whole days with 0 for "no date", and leaves both results untouched when there is no
// room. With today 100, rows 50-80 and 120-open give 81 to 119; row 50-80 alone gives 81 with no
// end; row 120-open alone gives an end of 119 and no beginning.
void TTimeSlicedForm::ProposePeriod(const std::vector<TPeriod>& ARows, double AToday, double& OutBD, double& OutED)
{
    // lastBegin starts at -1 so that a row without a beginning, counted as 0, can still be the
    // latest one begun.
    double lastBegin = -1, newBegin = 0, nextBegin = 0, tb = 0, te = 0;
    for (const TPeriod& r : ARows) {
        // a row without dates, or one begun and still open, leaves no room for a new value
        if ((r.Beg == 0 && r.End == 0) || (r.Beg != 0 && r.Beg <= AToday && r.End == 0))
            return;
        if (r.Beg <= AToday) {
            if (r.Beg >= lastBegin) {
                lastBegin = r.Beg;
                newBegin = r.End + 1;
            }
        } else if (nextBegin == 0 || r.Beg < nextBegin)
            nextBegin = r.Beg;
        if (r.Beg > tb || r.End > te) {
            tb = r.Beg;
            te = r.End;
        }
    }
    // Touching periods leave no gap: with 50-119 and 120-150 around day 100, newBegin is 120, not
    // less than nextBegin, and nothing is proposed.
    if ((newBegin > 0 && newBegin < nextBegin) || (newBegin == 0 && nextBegin > 0)) {
        OutED = nextBegin - 1;
        OutBD = newBegin;
    } else if (newBegin > 0 && te < newBegin)
        OutBD = newBegin;
}

// Empty dates mean no proposal. That is also the answer while a row is in edit, because the scan
// would move away from it, and for kind 0 in a form that has kinds.
void TTimeSlicedForm::CalcDatesForNewValue(int AKindID, TDateTime& OutBD, TDateTime& OutED)
{
    OutBD = TDateTime();
    OutED = TDateTime();
    if ((AKindID == 0 && !FDecl.KindField.isEmpty()) || !CDS_ || !CDS_->Active() || InEdit(CDS_))
        return;
    std::vector<TPeriod> rows;
    {
        TQuiet quiet(CDS_);
        // The scan ends past the last row, so the bookmark brings the user's row back; an
        // unassigned one is skipped.
        const db::TBookmark mark = CDS_->GetBookmark();
        // Periods of other kinds are left out, as they may overlap with the new value.
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (FDecl.KindField.isEmpty() || IntOf(CDS_, FDecl.KindField) == AKindID)
                rows.push_back({DayOf(CDS_, "BegDat"), DayOf(CDS_, "EndDat")});
        if (mark.Assigned())
            CDS_->GotoBookmark(mark);
    }
    double bd = 0, ed = 0;
    ProposePeriod(rows, std::floor(TDateTime::Today().Value()), bd, ed);
    OutBD = TDateTime(bd);
    OutED = TDateTime(ed);
}

bool TTimeSlicedForm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("UseFullValidate"))
        return UseFullValidate;
    if (AName == QLatin1String("IsEvent"))
        return FIsEvent;
    return false;
}

// Searches by object name, so what FirstEditor returns must match the name given to the widget; an
// unknown name is ignored.
void TTimeSlicedForm::FocusEditor(const QString& AName)
{
    if (auto* w = findChild<QWidget*>(AName))
        w->setFocus();
}

// The name is ignored because CanEdit recomputes the whole state at once.
void TTimeSlicedForm::RefreshCommands(const QString&)
{
    CanEdit(false);
}

// Other names give an empty Variant. That includes sysSpGroup_ID, which InitDetail and CopyRowsOf
// ask for, so a form that reads by group has to answer that name itself.
Variant TTimeSlicedForm::Value(const QString& AName) const
{
    if (AName == QLatin1String("Reestr"))
        return Variant(int32_t(FReestr));
    if (AName == QLatin1String("Mode"))
        return Variant(int32_t(FMode));
    return {};
}

// Null may mean an unknown name or a dataset not yet set. The pointer stays owned by others.
db::TDataSet* TTimeSlicedForm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("CDS_"))
        return CDS_;
    if (AName == QLatin1String("MasterCDS"))
        return MasterCDS;
    return nullptr;
}

void EditMemoOnDoubleClick(ui::TOrmelDataEditor& AEditor, const QString& ACaption)
{
    ui::EditDBMemoOnDoubleClick(AEditor, ACaption);
}

// Copies the person's present data into the row, so later changes to the person do not reach it by
// themselves. Returns false with the row untouched when the ID is not found; otherwise the row is
// left in edit for the caller to post.
bool WriteSubjectPerson(db::TDataSet& ARow, int AUrFizID, const std::vector<std::pair<const char*, const char*>>& AFields)
{
    auto subject = services::CreateTempDataSet(
        QStringLiteral("select u.FullName, u.DatR, u.PaspSer, u.PaspNum, u.PaspDat, u.PaspOrg, u.PaspOrgCode,"
                       " t.Name as PaspType, RepGetAdrStrEx(u.ID, 0, 0) as Adr"
                       " from UrFiz u left join SpPaspType t on t.ID = u.SpPaspType_ID where u.ID = :ID"),
        true);
    subject->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(AUrFizID)));
    subject->Open();
    if (subject->IsEmpty())
        return false;
    if (!InEdit(&ARow))
        ARow.Edit();
    ARow.FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(AUrFizID);
    // The pairs run from row field to query column. A field that the row lacks is skipped, so one
    // list can serve different tables, but the second name must be among the columns selected
    // above.
    for (const auto& [to, from] : AFields)
        if (db::TField* f = ARow.FindField(QString::fromLatin1(to)))
            f->SetValue(subject->FieldByName(QString::fromLatin1(from)).Value());
    return true;
}

// Ties DisableControls and EnableControls to a scope, so the controls come back on an early return
// or an exception too. A null dataset is accepted.
TQuiet::TQuiet(db::TDataSet* ADataSet)
    : FDataSet(ADataSet)
{
    if (FDataSet)
        FDataSet->DisableControls();
}

TQuiet::~TQuiet()
{
    if (FDataSet)
        FDataSet->EnableControls();
}

} // namespace ormel::client::details

/*
 * Edits the rows that tie one card record to its sub-registers, embedded in the card or as a
 * window with buttons of its own. Init fetches the card's working set CDS_, and InitDetail fills
 * it, settles the mode and binds the grid and editors; RefreshControls then decides what may be
 * changed. A chosen sub-register is tested against the user's rights, and the private book copy
 * SpReestrCDS is narrowed for the choice and widened again after it. A caller that adds a row
 * without showing the window can pass a proposed sub-register through SetValue and read the free
 * period through Value.
 */
#include "client/objects/PodReestrForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_PodReestrFrm);

namespace {

using Self = T_PodReestrFrm;
using namespace forms;

const QString kAlias = QStringLiteral("PodReestr");

// Built once and shared by all windows of this type, so nothing that depends on a card may go in
// here.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Подреестр"),
        .Columns = {{"PodReestr", QStringLiteral("Подреестр"), 30}, {"Reestr", QStringLiteral("Реестр"), 30},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}};
    return d;
}

// The editors of the current row. Build leaves each created widget in the member named by
// ORMEL_MEMBER, so the constructor can use PodReestrDBLEditTree, DocEdit and actPodReestr only
// after this layout has been built.
const TNode& RowLayout()
{
    static const TNode n = Panel(ORMEL_MEMBER(EditPanel), TLayout::Form,
        {
            FieldWithButton(QStringLiteral("ПодРеестр"), Field(ORMEL_MEMBER(PodReestrDBLEditTree), "SpPodReestr_ID"),
                ChooseButton(ORMEL_MEMBER(actPodReestr))),
            Custom(ORMEL_MEMBER(DocEdit)),
            Row(QStringLiteral("Период действия записи: "),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
        });
    return n;
}

// The register comes from the card's own record and not from the row, hence a separate layout
// built over CDSDS instead of DS.
const TNode& CardLayout()
{
    static const TNode n
        = Panel(TLayout::Form, {Field(ORMEL_MEMBER(ReestrDBEdit), "Reestr", QStringLiteral("Реестр/Тип")).ReadOnly()});
    return n;
}

// A missing field and a null both give 0, which CalcDatesForPeriods takes for no date. A time of
// day stays in the fraction and is cut off by the caller.
double DateOf(const db::TField* AField)
{
    return AField && !AField->IsNull() ? AField->AsDateTime().Value() : 0;
}

} // namespace

// The order follows what depends on what: the data sources come first because Build binds the
// editors to them, then the layouts, then the code that uses the widgets they create. No rows of
// the card are read here; CDS and CDS_ are attached in InitDetail.
T_PodReestrFrm::T_PodReestrFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_PodReestrFrm"));
    setWindowTitle(QStringLiteral("Подреестр"));
    DS = new db::TDataSource;
    CDSDS = new db::TDataSource;
    SpPodReestrDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    auto* cardHost = new QWidget(this);
    root->addWidget(cardHost);
    Build(*this, CardLayout(), cardHost, CDSDS);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    auto* editHost = new QWidget(this);
    root->addWidget(editHost);
    Build(*this, RowLayout(), editHost, DS);
    // a copy of its own, so that narrowing the list to the card's register leaves the other windows' lists whole
    if (services::HasServices()) {
        SpReestrCDS = std::make_unique<TOrmelClientDataSet>();
        auto* book = dynamic_cast<db::TClientDataSet*>(&services::RefBookDataSet(QStringLiteral("SpReestrCDS")));
        // If the book is no client data set or cannot be cloned, the pointer is dropped and the
        // window does without the copy: FilterBook and UnfilterBook do nothing, and
        // RefreshControls keeps the chooser button disabled.
        if (!book || !services::CloneClientDataSet(0, book, SpReestrCDS.get(), true, false))
            SpReestrCDS.reset();
        else
            SpReestrCDS->Open();
    }
    SpPodReestrDS->SetDataSet(SpReestrCDS.get());
    if (SpReestrCDS)
        PodReestrDBLEditTree->SetListSource(SpReestrCDS.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    actPodReestr->setMaximumWidth(32);
    QObject::connect(actPodReestr, &QPushButton::clicked, this, [this] { actPodReestrExecute(); });
    // The focus may sit in a child widget of the editor, so entering and leaving are worked out
    // from the application's focus changes. A move between the editor and its own child counts as
    // neither.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const auto within
            = [this](const QWidget* w) { return w && (w == PodReestrDBLEditTree || PodReestrDBLEditTree->isAncestorOf(w)); };
        // the editor is left for another control of this window: a list dropping down, a chooser or a message over
        // it leave the focus where it was
        if (within(ANew) && !within(AOld))
            PodReestrDBLEditTreeEnter();
        else if (within(AOld) && !within(ANew) && ANew && ANew->window() == window())
            PodReestrDBLEditTreeExit();
    });
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(BtnPanel);
    AddBtn = AddDialogButton(bl, BtnPanel, this, "AddBtn", QStringLiteral("Добавить подреестр"), &T_PodReestrFrm::AddBtnClick);
    DelBtn = AddDialogButton(bl, BtnPanel, this, "DelBtn", QStringLiteral("Удалить подреестр"), &T_PodReestrFrm::DelBtnClick);
    bl->addStretch(1);
    SaveExitBtn
        = AddDialogButton(bl, BtnPanel, this, "SaveExitBtn", QStringLiteral("Выполнить"), &T_PodReestrFrm::SaveExitBtnClick);
    ExitBtn = AddDialogButton(bl, BtnPanel, this, "ExitBtn", QStringLiteral("  Отменить"), &T_PodReestrFrm::ExitBtnClick);
    root->addWidget(BtnPanel);
    resize(640, 380);
    FCurrent = std::make_unique<TCurrentDialog>("Tek_PodReestrFrm", this);
    Loaded();
}

T_PodReestrFrm::~T_PodReestrFrm()
{
    // Destroying the child widgets can still move the focus, and the handler reads
    // PodReestrDBLEditTree, so it is cut off before anything is taken apart.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (SpReestrCDS) {
        // The editor lets go of the list before the copy behind it is freed.
        PodReestrDBLEditTree->SetListSource(nullptr, QString(), QString());
        services::FreeCDS(SpReestrCDS); // the server's provider copy goes with it
    }
    delete DS;
    delete CDSDS;
    delete SpPodReestrDS;
}

bool T_PodReestrFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    return DetailDialogAvailable(ACard, "PodReestr");
}

bool T_PodReestrFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

// Can be called again for the same card. The working set is fetched only while CDS_ is unset, and
// the rows are loaded again only when the card re-initialises or its mode differs from FMode.
// FMode starts at 0, so a first call with any other mode loads them.
void T_PodReestrFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    int mode = 0;
    forms::TCardForm* card = &DetailDialogCard(ACard, AAlias, kAlias, mode);
    if (!CDS_) {
        CardForm = card;
        CDS_ = DetailDialogDataSet(*card, "PodReestrCDS_", kAlias, mode);
    }
    if (card->InReInit || mode != FMode)
        InitDetail(card->CDS, CDS_, card, mode, card->OldCDSID, card->OrmelProperties().Reestr(),
            card->DetailDataSet(QStringLiteral("Docs")));
}

// Loads the rows of the card's current record and settles the mode. CDS must stand on that record,
// since its ID becomes the Key_ID of the rows. Modes 1 and 7 both end as 1, the view mode, and so
// does a mode the rights check turns down. Only mode 4 copies rows from the record AOldCDSID, and
// it ends as 3 whether or not any were copied.
void T_PodReestrFrm::InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, forms::TCardForm* ACard, int AMode, int AOldCDSID,
    int AReestr, db::TDataSet* ADocsCDS)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    CardForm = ACard;
    _DocsCDS = ADocsCDS;
    FReestr = AReestr;
    OrmelProperties().SetReestr(AReestr);
    CDSDS->SetDataSet(CDS);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    QString reestrName;
    if (const db::TField* r = CDS ? CDS->FindField(QStringLiteral("Reestr")) : nullptr)
        reestrName = r->AsString();
    setWindowTitle(QStringLiteral("Подреестр. Текущий реестр: ") + reestrName);
    int mode = (AMode == 1 || AMode == 7) ? 1 : AMode;
    if (mode != 1 && !services::CheckUserRights(CDS, AReestr, mode, QStringLiteral("PodReestr"), -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    // IsEvent_ stays false and the controls stay disabled while the rows are filled. The outer
    // catch restores both before passing an error on, so a failed open does not leave the grid
    // disabled.
    IsEvent_ = false;
    CDS_->DisableControls();
    try {
        const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
        services::OpenDataSetWithParam(CDS_, key, QStringLiteral("Key_ID"));
        ApplyListDecl(GridDecl(), *Grid, *CDS_); // the fields exist once the rows are read
        // A record that already has rows goes on in mode 3, so the import below runs only into an
        // empty list and cannot add the same rows twice.
        if (FMode == 4 && !CDS_->IsEmpty())
            FMode = 3;
        if (FMode == 4 && AOldCDSID != 0) {
            // An error during the import is reported and goes no further, so the window still
            // opens for the new record.
            try {
                db::TClientDataSet& source = services::Services().DataSets().ClientDataSet(QStringLiteral("PodReestrCDS_"));
                // The old record's rows are read through a separate set, because CDS_ is already
                // open on the new key and receives the copies.
                std::unique_ptr<TOrmelClientDataSet> OldCDS_ = services::CreateCDSFrom(&source);
                OldCDS_->Params() = source.Params(); // the key parameter among them
                services::OpenDataSetWithParam(OldCDS_.get(), Variant(int32_t(AOldCDSID)), QStringLiteral("Key_ID"), true);
                for (OldCDS_->First(); !OldCDS_->Eof(); OldCDS_->Next()) {
                    // Rows with a sub-register the user has no right to are left out of the copy
                    // without a message.
                    if (!RowAllowed(FieldInt(OldCDS_.get(), "SpPodReestr_ID"), false))
                        continue;
                    const int id = services::GetGenValue(QStringLiteral("PodReestr"), true);
                    // Without a new ID the copy cannot go on. CDS_ was empty when the import
                    // began, so cancelling its updates takes back the rows copied so far instead
                    // of leaving half a list.
                    if (id == 0) {
                        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                            c->CancelUpdates();
                        break;
                    }
                    CDS_->Append();
                    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
                    services::CopyRecordFields(OldCDS_.get(), CDS_, false, true, false, false, QString());
                    CDS_->Post();
                }
                CDS_->First();
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(
                    QStringLiteral("Ошибка импорта таблицы подреестров для данного объекта!\r") + QString::fromUtf8(e.what()));
            }
        }
    } catch (...) {
        CDS_->EnableControls();
        IsEvent_ = true;
        throw;
    }
    CDS_->EnableControls();
    IsEvent_ = true;
    if (FMode == 4)
        FMode = 3;
    RefreshControls(false);
    // In a card the whole button panel is hidden. closeEvent relies on this to tell the two uses
    // of the window apart.
    BtnPanel->setVisible(!IsEmbedded());
}

// Asks for the rights to one sub-register within the register FReestr. A viewing window asks with
// mode 1 and any other with mode 2, so modes 3 and 4 are judged alike. The call needs perRecord as
// an argument, but its value is not used.
bool T_PodReestrFrm::RowAllowed(int APodReestr, bool AShowMessage) const
{
    bool perRecord = false;
    return services::CheckUserRights(
        CDS, FReestr, FMode == 1 ? 1 : 2, QStringLiteral("PodReestr"), APodReestr, false, perRecord, AShowMessage);
}

// Three things lock the row editors: view mode, the lack of a current row, and a sub-register the
// user has no right to. AForce lifts only the last. Adding depends on the mode alone, so an empty
// list can still get its first row.
void T_PodReestrFrm::RefreshControls(bool AForce)
{
    const bool view = FMode == 1 || FMode == 7;
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool allowed = AForce || (!empty && RowAllowed(FieldInt(CDS_, "SpPodReestr_ID"), false));
    SaveExitBtn->setEnabled(!view);
    AddBtn->setEnabled(!view);
    const bool locked = view || !allowed || empty;
    PodReestrDBLEditTree->SetReadOnly(locked);
    BegDatDBEdit->SetReadOnly(locked);
    EndDatDBEdit->SetReadOnly(locked);
    DocEdit->setEnabled(!locked);
    DelBtn->setEnabled(!locked);
    actPodReestr->setEnabled(!locked && SpReestrCDS);
}

// For a card whose SpReestr_ID is 12 the filter reads Reestr_ID=12, followed by the IsDel
// condition unless deleted entries are wanted. The null test is needed because a row whose IsDel
// was never set would fail the comparison with 'Y'.
void T_PodReestrFrm::FilterBook(bool AWithDeleted)
{
    if (!SpReestrCDS || !SpReestrCDS->Active())
        return;
    QString filter = QStringLiteral("Reestr_ID=") + QString::number(FieldInt(CDS, "SpReestr_ID"));
    if (!AWithDeleted)
        filter += QStringLiteral(" And ((IsDel is Null) Or (IsDel<>'Y'))");
    SpReestrCDS->SetFilter(filter);
    SpReestrCDS->SetFiltered(true);
}

void T_PodReestrFrm::UnfilterBook()
{
    if (!SpReestrCDS)
        return;
    SpReestrCDS->SetFiltered(false);
    SpReestrCDS->SetFilter(QString());
}

// The value is remembered before the user can change it, because leaving the editor may have to
// put it back.
void T_PodReestrFrm::PodReestrDBLEditTreeEnter()
{
    const db::TField* f = PodReestrDBLEditTree->Field();
    FPodReestrAtEnter = f ? f->Value() : Variant::Null();
    FilterBook(false);
}

// A denied choice is undone on leaving: the field gets back the value it had on entry, which may
// be null. An empty field is not checked.
void T_PodReestrFrm::PodReestrDBLEditTreeExit()
{
    db::TField* f = PodReestrDBLEditTree->Field();
    if (f && SpReestrCDS && !f->IsNull() && services::RefuseDeniedChoice(*SpReestrCDS, f->Value())) {
        if (!Editing(CDS_))
            CDS_->Edit();
        f->SetValue(FPodReestrAtEnter);
    }
    UnfilterBook();
}

// Returns true only when a sub-register was written to the row, which is then left in edit state,
// unposted. A cancelled or refused choice leaves the row as it was. The filter is removed in
// either case, also when the chooser throws.
bool T_PodReestrFrm::actPodReestrExecute()
{
    if (!SpReestrCDS || !CDS_ || !CDS_->Active() || !actPodReestr->isEnabled())
        return false;
    const db::TField* f = PodReestrDBLEditTree->Field();
    const int current = f && !f->IsNull() ? f->AsInteger() : -1;
    // the register's whole tree, the deleted rows among it, for a sub-register, never the register itself
    FilterBook(true);
    // The choice is kept outside this window, so what an earlier chooser left there is cleared
    // before the result is read below.
    services::SprChoice() = {};
    bool chosen = false;
    try {
        chosen = services::ShowSpReestr(
            SpReestrCDS.get(), QStringLiteral("Выбор подреестра"), true, false, true, this, nullptr, current);
    } catch (...) {
        UnfilterBook();
        throw;
    }
    UnfilterBook();
    if (!chosen || !services::SprChoice().Choose)
        return false;
    const int id = services::SprChoice().ID;
    if (!RowAllowed(id, true))
        return false;
    // a row added or renamed in the chooser shows in the card's lists too
    services::RefreshDataSet(&services::RefBookDataSet(QStringLiteral("SpReestrCDS")), true, 0, false);
    if (!Editing(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpPodReestr_ID")).SetAsInteger(id);
    return true;
}

// Appends a row with a new ID, keyed to the card's record. If no ID is to be had, it returns with
// nothing appended and NewID unchanged.
void T_PodReestrFrm::AddNewRecord()
{
    const int id = services::GetGenValue(QStringLiteral("PodReestr"), true);
    if (id == 0)
        return;
    NewID = id;
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    if (InitPodReestr_ID != 0) {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
        // The proposal is taken only if the book is open and holds that ID; otherwise the row
        // starts without a sub-register. The shared book is asked because FilterBook never narrows
        // it.
        if (book.Active()
            && !book.Lookup(QStringLiteral("ID"), Variant(int32_t(InitPodReestr_ID)), QStringLiteral("ID")).IsEmptyOrNull())
            CDS_->FieldByName(QStringLiteral("SpPodReestr_ID")).SetAsInteger(InitPodReestr_ID);
    }
}

// Works in whole days. With AToday 100 and the periods 120 to 130 and 50 to 80, NewBegin becomes
// 81 and NextBegin 120, so the new period runs from 81 to 119. With 50 to 80 alone only the begin
// is set, to 81; with 120 to 130 alone only the end, to 119. A bound that is not set keeps the
// caller's value.
void T_PodReestrFrm::CalcDatesForPeriods(const std::vector<TPeriod>& ARows, double AToday, double& OutBD, double& OutED)
{
    double LastBegin = 0, NewBegin = 0, NextBegin = 0, RefBegin = 0, RefEnd = 0;
    for (const TPeriod& r : ARows) {
        // an open current period, or one without any dates, leaves no room for a new one
        if ((r.Beg == 0 && r.End == 0) || (r.Beg <= AToday && r.End == 0))
            return;
        // Finds the latest period begun by today; a new one can start the day after it ends. The
        // >= also admits a period that has an end but no begin, whose Beg is 0.
        if (r.Beg <= AToday && r.Beg >= LastBegin) {
            LastBegin = r.Beg;
            NewBegin = r.End + 1;
        }
        if (r.Beg > AToday && (NextBegin == 0 || r.Beg < NextBegin))
            NextBegin = r.Beg;
        // Remembers how far the late periods reach, for the last test below. With today 70 and the
        // periods 81 to 130 and 50 to 80, NewBegin and NextBegin are both 81, so there is no gap,
        // and RefEnd 130 is not below 81, so no period is proposed.
        if (r.Beg > RefBegin || r.End > RefEnd) {
            RefBegin = r.Beg;
            RefEnd = r.End;
        }
    }
    if ((NewBegin > 0 && NewBegin < NextBegin) || (NewBegin == 0 && NextBegin > 0)) {
        OutED = NextBegin - 1; // the new period fills the gap before the first future one
        if (NewBegin > 0)
            OutBD = NewBegin;
    } else if (NewBegin > 0 && RefEnd < NewBegin)
        OutBD = NewBegin;
}

// Leaves both dates alone while a row is being edited, because the walk over the rows would move
// off it. The bookmark brings the cursor back, and the disabled controls do not follow the walk.
void T_PodReestrFrm::CalcDatesForNewValue(TDateTime& OutBD, TDateTime& OutED)
{
    if (!CDS_ || !CDS_->Active() || Editing(CDS_))
        return;
    std::vector<TPeriod> rows;
    if (CDS_->IsEmpty()) {
        // no periods yet: the new one has no bounds, and an empty set has no place to come back to
        return;
    }
    const db::TBookmark mark = CDS_->GetBookmark();
    CDS_->DisableControls();
    // The time of day is cut off, since CalcDatesForPeriods steps by whole days and a fraction
    // would shift its bounds.
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        rows.push_back({std::floor(DateOf(CDS_->FindField(QStringLiteral("BegDat")))),
            std::floor(DateOf(CDS_->FindField(QStringLiteral("EndDat"))))});
    CDS_->GotoBookmark(mark);
    CDS_->EnableControls();
    double bd = OutBD.Value(), ed = OutED.Value();
    CalcDatesForPeriods(rows, TDateTime::Today().Value(), bd, ed);
    OutBD = TDateTime(bd);
    OutED = TDateTime(ed);
}

void T_PodReestrFrm::AddBtnClick()
{
    AddNewRecord();
    FocusEditor(QStringLiteral("PodReestrDBLEditTree"));
    RefreshControls(true); // a new row is editable before its sub-register is chosen
}

void T_PodReestrFrm::DelBtnClick()
{
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
        CDS_->Delete();
    // Deleting the last row leaves nothing to edit, and the refresh then locks the editors.
    RefreshControls();
}

// Posts first, so that the tests see the value just entered. If the sub-register is the card's own
// register or is denied, the window stays open with the row already posted; a value of 0 passes
// both tests. The proposal InitPodReestr_ID is cleared only on success, so it does not carry over
// to a later row.
void T_PodReestrFrm::SaveExitBtnClick()
{
    if (Editing(CDS_))
        CDS_->Post();
    const int pod = FieldInt(CDS_, "SpPodReestr_ID");
    if (pod != 0 && pod == FieldInt(CDS, "SpReestr_ID")) {
        ui::ShowWarningMsg(QStringLiteral("Выбор реестра в качестве подреестра запрещен!"));
        FocusEditor(QStringLiteral("PodReestrDBLEditTree"));
        return;
    }
    if (pod != 0 && !RowAllowed(pod, true))
        return;
    InitPodReestr_ID = 0;
    accept();
}

void T_PodReestrFrm::ExitBtnClick()
{
    reject();
}

// An unfinished edit is dropped only when the window stands alone. Embedded, the row is left as it
// is for the card to deal with.
void T_PodReestrFrm::closeEvent(QCloseEvent* e)
{
    if (BtnPanel->isVisible() && Editing(CDS_))
        CDS_->Cancel();
    TOrmelForm::closeEvent(e);
}

// The const_cast is there because finding the period moves the cursor of CDS_, which is put back
// afterwards. If no bound is proposed the answer is null, not a zero date, so the caller can test
// for it.
Variant T_PodReestrFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("InitPodReestr_ID"))
        return Variant(int32_t(InitPodReestr_ID));
    // the period a new row would fill, for a card that adds one without showing the window
    if (AName == QLatin1String("NewBegDat") || AName == QLatin1String("NewEndDat")) {
        TDateTime bd(0), ed(0);
        const_cast<T_PodReestrFrm*>(this)->CalcDatesForNewValue(bd, ed);
        const TDateTime d = AName == QLatin1String("NewBegDat") ? bd : ed;
        return d.Value() > 0 ? Variant(d) : Variant::Null();
    }
    return TDetailRuleWindow::Value(AName);
}

// A null or empty value clears the proposal; names other than InitPodReestr_ID are ignored.
void T_PodReestrFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("InitPodReestr_ID"))
        InitPodReestr_ID = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
}

} // namespace ormel::client::objects

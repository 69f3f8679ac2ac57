/*
 * Shows and edits the dated change records of the object in a card, as an embedded page or as a
 * window with its own buttons. Init takes the card and the detail dataset, and InitDetail opens
 * the rows by the card's ID and settles the mode. The grid, the editors and the document field
 * share CDS_, so they follow the same current row. CanEdit recomputes what is enabled after
 * opening, adding, deleting and showing. The buttons change only CDS_: rows are posted there, and
 * nothing in this code sends them to the server.
 */
#include "client/objects/ChangesForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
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

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_ChangesFrm);

namespace {

using Self = T_ChangesFrm;
using namespace forms;

const QString kAlias = QStringLiteral("Changes");

// Built once, on first use, and applied in InitDetail after the dataset has been opened.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Записи об изменении объекта учета"),
        .Columns = {{"Dat", QStringLiteral("Дата изменений"), 12}, {"Content", QStringLiteral("Содержание"), 50},
            {"NDoc", QStringLiteral("№ документа"), 14}, {"DDoc", QStringLiteral("Дата документа"), 12}}};
    return d;
}

// Build attaches the declared fields to DS by name. DocEdit is a custom widget, so the constructor
// gives it its caption, data source and field by hand.
const TNode& RowLayout()
{
    static const TNode n = Panel(ORMEL_MEMBER(EditPanel), TLayout::Form,
        {
            DateField(ORMEL_MEMBER(DatDBEdit), "Dat", QStringLiteral("Дата изменений")),
            Field(ORMEL_MEMBER(ContentDBEdit), "Content", QStringLiteral("Содержание")).OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(RemarkDBEdit), "Remark", QStringLiteral("Особые отметки\r\nдолжностного лица"))
                .OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Custom(ORMEL_MEMBER(DocEdit)),
        });
    return n;
}

} // namespace

T_ChangesFrm::T_ChangesFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_ChangesFrm"));
    setWindowTitle(QStringLiteral("Записи об изменении объекта учета"));
    // Both data sources are created without an owner, so the destructor has to delete them itself.
    DS = new db::TDataSource;
    ChangesDocsLinkDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    auto* editHost = new QWidget(this);
    root->addWidget(editHost);
    Build(*this, RowLayout(), editHost, DS);
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // The three memo editors are capped at three editor heights, which leaves the stretch of the
    // window to the grid.
    for (ui::TOrmelDataEditor* m : {ContentDBEdit, RemarkDBEdit, PrimDBEdit})
        m->setMaximumHeight(3 * ui::kEditorHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bl = new QHBoxLayout(Panel1);
    AddBtn = AddDialogButton(bl, Panel1, this, "AddBtn", QStringLiteral("Добавить запись"), &T_ChangesFrm::AddBtnClick);
    DelBtn = AddDialogButton(bl, Panel1, this, "DelBtn", QStringLiteral("Удалить запись"), &T_ChangesFrm::DelBtnClick);
    bl->addStretch(1);
    SaveExitBtn = AddDialogButton(bl, Panel1, this, "SaveExitBtn", QStringLiteral("Выполнить"), &T_ChangesFrm::SaveExitBtnClick);
    ExitBtn = AddDialogButton(bl, Panel1, this, "ExitBtn", QStringLiteral("  Отменить"), &T_ChangesFrm::ExitBtnClick);
    root->addWidget(Panel1);
    resize(720, 520);
    FCurrent = std::make_unique<TCurrentDialog>("Tek_ChangesFrm", this);
    Loaded();
}

T_ChangesFrm::~T_ChangesFrm()
{
    // the editors go before their data sources, which would otherwise still show them a value
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // Safe to free only now, when the widgets that pointed to it are gone.
    delete DS;
    delete ChangesDocsLinkDS;
}

// Layout design, mode 7, is asked about as viewing, mode 1, and so is a card that is not a
// TCardForm. The per-record answer is received but not used here.
bool T_ChangesFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    bool perRecord = false;
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    const int mode = card ? card->Mode() : 1;
    return services::CheckUserRights(
        ACard.CDS, ACard.OrmelProperties().Reestr(), mode == 7 ? 1 : mode, QStringLiteral("Changes"), -1, true, perRecord, false);
}

bool T_ChangesFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

// The dataset is obtained once and reused. The rows are opened again only when the card is being
// re-initialised or the requested mode differs from FMode, which is the mode InitDetail settled
// on. For example, a request in mode 4 leaves FMode at 3, so the next such request goes through
// InitDetail again.
void T_ChangesFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    int mode = 0;
    forms::TCardForm* card = &DetailDialogCard(ACard, AAlias, kAlias, mode);
    if (!CDS_) {
        CardForm = card;
        CDS_ = DetailDialogDataSet(*card, "ChangesCDS_", kAlias, mode);
    }
    if (card->InReInit || mode != FMode)
        InitDetail(card->CDS, CDS_, card, card->TekEditDocID, card->DetailDataSet(QStringLiteral("Docs")), mode,
            card->OrmelProperties().Reestr());
}

void T_ChangesFrm::InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, forms::TCardForm* ACard, int AInitDocID,
    db::TDataSet* ADocsCDS, int AMode, int AReestr)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    CardForm = ACard;
    InitDocID = AInitDocID;
    DocsCDS = ADocsCDS;
    FReestr = AReestr;
    OrmelProperties().SetReestr(AReestr);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    // Modes 1 and 7 become viewing without a rights check. Any other mode has to be allowed by the
    // user's rights, or the page falls back to 1: a refused mode 2 still shows the records but
    // cannot change them.
    int mode = (AMode == 1 || AMode == 7) ? 1 : AMode;
    if (mode != 1 && !services::CheckUserRights(CDS, AReestr, mode, QStringLiteral("Changes"), -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    // Set before the change from 4 to 3 below, so for a copied card the properties keep 4 while
    // FMode becomes 3.
    OrmelProperties().Mode = mode;
    IsEvent_ = false;
    SaveExitBtn->setEnabled(FMode != 1);
    // Controls and IsEvent_ are switched off while the rows are loaded and the columns built. Both
    // have to come back on either path, so the handler restores them before passing the error on.
    CDS_->DisableControls();
    try {
        services::OpenDataSetWithParam(CDS_, CDS->FieldByName(QStringLiteral("ID")).Value(), QStringLiteral("Key_ID"));
        ApplyListDecl(GridDecl(), *Grid, *CDS_);
    } catch (...) {
        CDS_->EnableControls();
        IsEvent_ = true;
        throw;
    }
    // a copied card starts a history of changes of its own
    if (FMode == 4)
        FMode = 3;
    CDS_->EnableControls();
    CanEdit(false);
    IsEvent_ = true;
    // Inside a card the page goes without its own button panel.
    Panel1->setVisible(!IsEmbedded());
}

// AfterAdd skips the rights question for a row just added, but not the tests for viewing and for
// an empty list. In mode 2 with no rows, adding is possible, deleting is not, and the editors are
// locked because there is no record to write to.
void T_ChangesFrm::CanEdit(bool AfterAdd)
{
    const bool view = FMode == 1 || FMode == 7;
    // A missing or closed dataset counts as empty, so showing the form before Init is harmless.
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    bool perRecord = false;
    const bool allowed = AfterAdd
        || (!view && services::CheckUserRights(CDS, FReestr, FMode, QStringLiteral("Changes"), -1, false, perRecord, false));
    AddBtn->setEnabled(!view);
    DelBtn->setEnabled(!view && !empty);
    const bool locked = view || !allowed || empty;
    for (ui::TOrmelDataEditor* e : {DatDBEdit, ContentDBEdit, RemarkDBEdit, PrimDBEdit})
        e->SetReadOnly(locked);
    DocEdit->setEnabled(!locked);
}

void T_ChangesFrm::AddBtnClick()
{
    // The key comes first: if none is given, the list and the row being edited stay untouched.
    const int id = services::GetGenValue(QStringLiteral("Changes"), true);
    if (id == 0)
        return; // no key: no record
    NewID = id;
    // The unfinished row is posted before the new one is started. If its check fails, the
    // exception leaves here and nothing is appended.
    if (Editing(CDS_))
        CDS_->Post();
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // Ties the new row to the card's object, by the same field the list is opened with.
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    if (InitDocID != 0)
        CDS_->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(InitDocID);
    CanEdit(true);
    FocusEditor(QStringLiteral("DatDBEdit"));
}

void T_ChangesFrm::DelBtnClick()
{
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
        CDS_->Delete();
    // Recomputed even if nothing was deleted; once the last row is gone, the delete button and the
    // editors go off.
    CanEdit(false);
}

void T_ChangesFrm::SaveExitBtnClick()
{
    // The window is accepted only when no row is left in edit. An abort is silent because the
    // reason has been given already, while other errors are shown; in both cases the user stays on
    // the row and can correct it.
    if (Editing(CDS_)) {
        try {
            CDS_->Post();
        } catch (const EAbort&) {
            return; // the data module's check said why: an empty date or content; the row stays in edit
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            return;
        }
    }
    accept();
}

void T_ChangesFrm::ExitBtnClick()
{
    reject();
}

void T_ChangesFrm::showEvent(QShowEvent* e)
{
    TOrmelForm::showEvent(e);
    // The button and editor states are worked out again at each showing, from the rows and rights
    // as they are then.
    CanEdit(false);
}

void T_ChangesFrm::closeEvent(QCloseEvent* e)
{
    // Closing drops a row that was not posted; rows posted earlier stay in CDS_.
    if (Editing(CDS_))
        CDS_->Cancel();
    TOrmelForm::closeEvent(e);
}

} // namespace ormel::client::objects

/*
 * Shows and edits the monument records of one card: a grid on top, editors for the current row
 * below, both fed by CDS_, whose rows belong to the card record in CDS through Key_ID. Init takes
 * the data sets from the card and passes them to InitDetail, which settles the mode and the
 * rights, reads the rows and, for a copied card, brings over the rows of the source. FMode then
 * decides through RefreshControls what may be changed, and adding, deleting and closing call it
 * again because the current row has changed. Changes are posted to CDS_; the handlers here do not
 * send them on to the server.
 */
#include "client/objects/MemorialForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_MemorialFrm);

namespace {

using Self = T_MemorialFrm;
using namespace forms;

const QString kAlias = QStringLiteral("Memorial");
// Serves both as the default caption and as the mark by which the constructor finds the label to
// rename, so RowLayout has to use this very text.
const QString kKatCaption = QStringLiteral("Категория историко-культурного значения");

QString KatCaption()
{
    // The text is trimmed before the test, so a constant made of blanks counts as not set and the
    // default caption is used.
    const QString c = services::ReadConstValue(QStringLiteral("MemorialCategoryBtnCaption")).trimmed();
    return c.isEmpty() ? kKatCaption : c;
}

// Built anew at each call instead of being kept in a static, because the caption of MemorialKat
// comes from a constant read through KatCaption.
TListDecl GridDecl()
{
    return TListDecl {.StorageName = QStringLiteral("Информация по памятнику"),
        .Columns = {{"RegNum", QStringLiteral("Номер в реестре"), 14}, {"MemorialKat", KatCaption(), 24},
            {"Name", QStringLiteral("Наименование"), 30}, {"Prim", QStringLiteral("Примечание"), 20},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"NDoc", QStringLiteral("№ документа"), 12}, {"DDoc", QStringLiteral("Дата документа"), 10},
            {"IsReligious", QStringLiteral("Объект религиозного значения"), 6},
            {"IsEnsemble", QStringLiteral("Принадлежит к ансамблю"), 6}}};
}

// The tree is built once and shared by the forms of this type. It only names members and fields;
// Build makes the widgets from it for each form.
const TNode& RowLayout()
{
    static const TNode n = Panel(ORMEL_MEMBER(EditPanel), TLayout::Form,
        {
            Field(ORMEL_MEMBER(RegNumDBEdit), "RegNum", QStringLiteral("Номер в реестре")),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(MemorialKatDBLEdit), "SpMemorialKat_ID", kKatCaption)
                        .List("SpMemorialKatCDS")
                        .WithStretch(1),
                    Button(ORMEL_MEMBER(MemorialKatBtn), QStringLiteral("...")),
                }),
            Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Наименование")).OfKind(ui::TValueKind::vkMemo),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(IsReligiousEdit), "IsReligious", QStringLiteral("Объект религиозного значения")),
                    Field(ORMEL_MEMBER(IsEnsembleEdit), "IsEnsemble", QStringLiteral("Принадлежит к ансамблю")),
                }),
            Custom(ORMEL_MEMBER(DocEdit)),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Row(QStringLiteral("Период действия записи: "),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
        });
    return n;
}

} // namespace

T_MemorialFrm::T_MemorialFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_MemorialFrm"));
    setWindowTitle(QStringLiteral("Информация по памятнику историко-культурного значения"));
    // Neither source has a parent that would delete it, so the destructor has to.
    DS = new db::TDataSource;
    CDSDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    auto* editHost = new QWidget(this);
    root->addWidget(editHost);
    // Build fills the member pointers named in RowLayout, so the lines below that use DocEdit,
    // NameEdit or MemorialKatBtn must stay after it.
    Build(*this, RowLayout(), editHost, DS);
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    for (ui::TOrmelDataEditor* m : {NameEdit, PrimEdit})
        m->setMaximumHeight(2 * ui::kEditorHeight + 6);
    // the label of the category: the department's own word when it has one
    for (QLabel* l : editHost->findChildren<QLabel*>())
        if (l->text() == kKatCaption) {
            MemorialKatLabel = l;
            l->setObjectName(QStringLiteral("MemorialKatLabel"));
            l->setText(KatCaption());
        }
    actMemorialKat = new QAction(QStringLiteral("Выбрать из справочника"), this);
    actMemorialKat->setObjectName(QStringLiteral("actMemorialKat"));
    MemorialKatBtn->setToolTip(actMemorialKat->text());
    // The handler hangs on the action and the button merely triggers it, so both ways in run the
    // same code.
    QObject::connect(actMemorialKat, &QAction::triggered, this, [this] { actMemorialKatExecute(); });
    QObject::connect(MemorialKatBtn, &QPushButton::clicked, actMemorialKat, &QAction::trigger);
    // while down, the categories the record's register may have
    MemorialKatDBLEdit->SetPopupHooks([this] { services::NarrowLookup(MemorialKatDBLEdit, CDS, FReestr); },
        [this] { services::WidenLookup(MemorialKatDBLEdit); });
    auto* rowButtons = new QHBoxLayout;
    AddBtn = AddDialogButton(rowButtons, this, this, "AddBtn", QStringLiteral("Добавить"), &T_MemorialFrm::AddBtnClick);
    DelBtn = AddDialogButton(rowButtons, this, this, "DelBtn", QStringLiteral("Удалить"), &T_MemorialFrm::DelBtnClick);
    rowButtons->addStretch(1);
    root->addLayout(rowButtons);
    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(BtnPanel);
    bl->addStretch(1);
    SaveExitBtn
        = AddDialogButton(bl, BtnPanel, this, "SaveExitBtn", QStringLiteral("Выполнить"), &T_MemorialFrm::SaveExitBtnClick);
    ExitBtn = AddDialogButton(bl, BtnPanel, this, "ExitBtn", QStringLiteral("Отменить"), &T_MemorialFrm::ExitBtnClick);
    root->addWidget(BtnPanel);
    EnterAsTab = true;
    resize(720, 560);
    FCurrent = std::make_unique<TCurrentDialog>("Tek_MemorialFrm", this);
    Loaded();
}

T_MemorialFrm::~T_MemorialFrm()
{
    // The widgets go first because the grid and the editors are still attached to the sources.
    // Left to QWidget, the children would be deleted only after this body, when DS and CDSDS are
    // already gone.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete DS;
    delete CDSDS;
}

// Looks at two registers, the one the card was opened for and the one stored in its record, and
// either can rule the form out. A record that holds 5 is refused whatever register the card was
// opened under.
bool T_MemorialFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    const int cardReestr = ACard.OrmelProperties().Reestr();
    const db::TField* r = ACard.CDS ? ACard.CDS->FindField(QStringLiteral("SpReestr_ID")) : nullptr;
    // A missing field and a NULL both count as register 0.
    const int recordReestr = r && !r->IsNull() ? r->AsInteger() : 0;
    for (const int reestr : {cardReestr, recordReestr})
        if (reestr == 5 || services::IsReestrInItem(reestr, QStringLiteral("sAkcii"))
            || services::IsReestrInItem(reestr, QStringLiteral("sDvig")))
            return false;
    const db::TField* m = ACard.CDS ? ACard.CDS->FindField(QStringLiteral("Memorial")) : nullptr;
    // An exact Y is needed; a missing field or other text keeps the form closed.
    if (!m || m->AsString() != QLatin1String("Y"))
        return false;
    return DetailDialogAvailable(ACard, "Memorial");
}

bool T_MemorialFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

// CDS_ is taken from the card on the first call and kept, so later calls work on the same data
// set.
void T_MemorialFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    int mode = 0;
    forms::TCardForm* card = &DetailDialogCard(ACard, AAlias, kAlias, mode);
    if (!CDS_) {
        CardForm = card;
        CDS_ = DetailDialogDataSet(*card, "MemorialCDS_", kAlias, mode);
    }
    // FMode is the mode in force, which can differ from the mode asked for. Asked for 3 without
    // the right to it, InitDetail settles on 1; the next Init with 3 sees 3 != 1, loads the rows
    // again and asks for the right again.
    if (card->InReInit || mode != FMode)
        InitDetail(card->CDS, CDS_, card->OrmelProperties().Reestr(), card->OldCDSID, mode,
            card->DetailDataSet(QStringLiteral("Docs")), 0, card);
}

// The data sets and FReestr are stored first because the rights check, RowAllowed and the lookup
// hooks read them.
void T_MemorialFrm::InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, int Reestr, int OldID, int AMode, db::TDataSet* ADocsCDS,
    int AInitDocID, forms::TCardForm* ACard)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    DocsCDS = ADocsCDS;
    InitDocID = AInitDocID;
    CardForm = ACard;
    FReestr = Reestr;
    OrmelProperties().SetReestr(Reestr);
    DS->SetDataSet(CDS_);
    CDSDS->SetDataSet(CDS);
    Grid->SetDataSet(CDS_);
    // Modes 1 and 7 both become 1, the viewing mode. A failed rights check leads there too, so the
    // form opens for reading instead of being refused.
    int mode = (AMode == 1 || AMode == 7) ? 1 : AMode;
    if (mode != 1 && !services::CheckUserRights(CDS, Reestr, mode, QStringLiteral("Memorial"), -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    // IsEvent_ and the controls are off while rows are read and copied. Each way out, the early
    // return and the outer catch included, has to turn both on again, or the grid would stay
    // frozen.
    IsEvent_ = false;
    CDS_->DisableControls();
    try {
        const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
        services::OpenDataSetWithParam(CDS_, key, QStringLiteral("Key_ID"));
        ApplyListDecl(GridDecl(), *Grid, *CDS_);
        // A copied card that already has rows is simply edited, so the rows of the source are not
        // added a second time.
        if (FMode == 4 && !CDS_->IsEmpty())
            FMode = 3;
        SaveExitBtn->setEnabled(FMode != 1);
        if (FMode == 4 && OldID != 0) {
            try {
                std::unique_ptr<TOrmelClientDataSet> OldCDS_ = SourceRows("MemorialCDS_", OldID);
                for (OldCDS_->First(); !OldCDS_->Eof(); OldCDS_->Next()) {
                    if (!RowAllowed(FieldInt(OldCDS_.get(), "SpMemorialKat_ID")))
                        continue; // a category the user may not use stays behind
                    NewID = services::GetGenValue(QStringLiteral("Memorial"), true);
                    if (NewID == 0) {
                        // CancelUpdates drops the pending changes of the whole data set, so the
                        // rows copied before the failure go as well and no partial copy is left.
                        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                            c->CancelUpdates();
                        services::FreeCDS(OldCDS_);
                        CDS_->EnableControls();
                        IsEvent_ = true;
                        return; // the copy stays in its copying mode
                    }
                    CDS_->Append();
                    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID);
                    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
                    services::CopyRecordFields(OldCDS_.get(), CDS_, false, true, false, false, QString());
                    CDS_->Post();
                }
                CDS_->First();
                services::FreeCDS(OldCDS_);
            } catch (const std::exception& e) {
                // A failed copy is reported and the form still opens, with the rows CDS_ holds by
                // then.
                ui::ShowErrorMsg(QStringLiteral("Ошибка копирования сведений о памятнике для данного объекта!\r")
                    + QString::fromUtf8(e.what()));
            }
        }
    } catch (...) {
        CDS_->EnableControls();
        IsEvent_ = true;
        throw;
    }
    // FMode may still be 4 here. RowAllowed asks for 4 as for 3, so the controls come out the same
    // as after the change below.
    RefreshControls(false);
    IsEvent_ = true;
    CDS_->EnableControls();
    if (FMode == 4)
        FMode = 3;
    // Inside a card the form shows no buttons of its own; closeEvent uses this visibility to tell
    // the two cases apart.
    BtnPanel->setVisible(!IsEmbedded());
}

// Asks for the right to one category in the mode in force. A row without a category (0) is asked
// as -1, the value InitDetail passes for the form as a whole; RowAllowed(0) in mode 4 therefore
// asks for mode 3 and category -1.
bool T_MemorialFrm::RowAllowed(int AKat) const
{
    bool perRecord = false;
    return services::CheckUserRights(CDS, FReestr, FMode == 1 ? 1 : (FMode == 4 ? 3 : FMode), QStringLiteral("Memorial"),
        AKat == 0 ? -1 : AKat, false, perRecord, false);
}

// AfterAdd skips the rights check for a row just added, which has no category to check yet. In the
// other calls the category of the current row decides.
void T_MemorialFrm::RefreshControls(bool AfterAdd)
{
    const bool view = FMode == 1 || FMode == 7;
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool allowed = AfterAdd || (!empty && RowAllowed(FieldInt(CDS_, "SpMemorialKat_ID")));
    AddBtn->setEnabled(!view);
    // An empty list locks the editors and the delete button but not AddBtn, so a first row can
    // still be entered.
    const bool locked = view || !allowed || empty;
    for (ui::TOrmelDataEditor* e : {RegNumDBEdit, NameEdit, PrimEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(locked);
    MemorialKatDBLEdit->SetReadOnly(locked);
    IsReligiousEdit->setEnabled(!locked);
    IsEnsembleEdit->setEnabled(!locked);
    DelBtn->setEnabled(!locked);
    DocEdit->setEnabled(!locked);
}

void T_MemorialFrm::actMemorialKatExecute()
{
    // a choice only for a row being edited; otherwise the book is only looked at
    const bool choose = FMode != 1 && FMode != 7 && CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // The choice is shared state that outlives a call, so the flag is cleared first; an earlier
    // choice would otherwise pass for one made now.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpMemorialKatCDS")), QStringLiteral("SpMemorialKat"),
            QStringLiteral("Классификатор наименований историко-культурных значений"), choose, this, nullptr))
        return;
    // Closing the book without a pick, or with ID 0, leaves the category of the row as it was.
    if (!choose || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    if (!Editing(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpMemorialKat_ID")).SetValue(Variant(int32_t(services::SprChoice().ID)));
}

void T_MemorialFrm::AddBtnClick()
{
    // The key is fetched before anything is touched, so with 0 the current row keeps its open edit
    // and no row without a key appears.
    NewID = services::GetGenValue(QStringLiteral("Memorial"), true);
    if (NewID == 0)
        return;
    if (Editing(CDS_))
        CDS_->Post();
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID);
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    FocusEditor(QStringLiteral("RegNumDBEdit"));
    RefreshControls(true);
}

void T_MemorialFrm::DelBtnClick()
{
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
        CDS_->Delete();
    // Another row is current now, perhaps with a category the user has no right to, or the list
    // has become empty.
    RefreshControls(false);
}

// The form is accepted only once the open row has been posted; a failed check keeps it on screen
// with the input intact.
void T_MemorialFrm::SaveExitBtnClick()
{
    if (Editing(CDS_)) {
        try {
            CDS_->Post();
        } catch (const EAbort&) {
            return; // the data module's check said why; the row stays in edit
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            return;
        }
    }
    accept();
}

void T_MemorialFrm::ExitBtnClick()
{
    reject();
}

void T_MemorialFrm::closeEvent(QCloseEvent* e)
{
    // Only the separate dialog drops an unfinished row. Embedded in a card, where BtnPanel is
    // hidden, the edit is left as it is.
    if (BtnPanel->isVisible() && Editing(CDS_))
        CDS_->Cancel();
    RefreshControls(false);
    TOrmelForm::closeEvent(e);
}

} // namespace ormel::client::objects

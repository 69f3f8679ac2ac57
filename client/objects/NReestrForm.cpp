/*
 * Keeps the register numbers of one card as rows of CDS_, tied to the card record CDS by Key_ID,
 * and either lets the user type a number or has one formed when the record has a register
 * category. A formed number is reserved: RequestNewNumber stores the reservation in the NewS...
 * members, and it has to be released through ReleaseReestrCategoryNumLock unless the form is
 * accepted. Init and InitDetail load or copy the rows, and RefreshControls turns mode, rows and
 * reservation into enabled controls. Adding and deleting can also save the card and change its
 * NKar field, which SaveExitBtnClick clears when NeedClearNKar is set.
 */
#include "client/objects/NReestrForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrNumbers.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/NumberKindChooser.h"
#include "client/services/leases/Numbering.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_NReestrFrm);

namespace {

using Self = T_NReestrFrm;
using namespace forms;

const QString kAlias = QStringLiteral("NReestr");

// The captions are fixed, so one static copy serves each call. The Linked column has no caption
// and no width because it only feeds the painting.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Номер в реестре"),
        .Columns = {{"NReestr", QStringLiteral("Номер"), 24}, {"DReestr", QStringLiteral("Дата"), 10},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"NDoc", QStringLiteral("% документа"), 12}, {"DDoc", QStringLiteral("Дата документа"), 10},
            {"LinkedName", QStringLiteral("Связь"), 20}, {"LinkedCardID", QStringLiteral("Код связи"), 8},
            {"Linked", QString(), 0}}};
    return d;
}

const TNode& Layout()
{
    static const TNode n = Panel(ORMEL_MEMBER(EditPanel), TLayout::Form,
        {
            Row(QStringLiteral("Номер"),
                {
                    Field(ORMEL_MEMBER(NReestrDbEdit), "NReestr").WithStretch(2),
                    DateField(ORMEL_MEMBER(DReestrDbEdit), "DReestr", QStringLiteral("от")),
                }),
            Custom(ORMEL_MEMBER(DocEdit)),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
            Row(QStringLiteral("Период действия записи: "),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
        });
    return n;
}

} // namespace

T_NReestrFrm::T_NReestrFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_NReestrFrm"));
    setWindowTitle(QStringLiteral("Номер в реестре"));
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    // The hook is set before any data is bound. GridCustomDrawCell takes FReestr and the column
    // numbers from the members at the time of painting, so it follows later calls of InitDetail.
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { GridCustomDrawCell(AIndex, AOption); });
    GPM_cxGrid = new services::TGridPopupMenu(cxGrid, this);
    GPM_cxGrid->setObjectName(QStringLiteral("GPM_cxGrid"));
    services::AddGridColumnMenuItems(
        GPM_cxGrid, 0, {}, [this] { cxGrid->OrmelProperties().RestoreCurrentGrid(true); }, this);
    root->addWidget(cxGrid, 1);
    auto* editHost = new QWidget(this);
    root->addWidget(editHost);
    Build(*this, Layout(), editHost, DS);
    DocEdit->SetCaption(QStringLiteral("Документ на изменение"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // The layout does not name the row of period dates, so its panel is reached through one of its
    // editors, which exists only after Build.
    PeriodPanel = BegDatDBEdit->parentWidget();

    auto* buttons = new QWidget(this);
    BtnPanel = buttons;
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(buttons);
    AddBtn = AddDialogButton(bl, buttons, this, "AddBtn", QStringLiteral("Добавить номер"), &T_NReestrFrm::AddBtnClick);
    DelBtn = AddDialogButton(bl, buttons, this, "DelBtn", QStringLiteral("Удалить номер"), &T_NReestrFrm::DelBtnClick);
    OperBtn = AddDialogButton(bl, buttons, this, "OperBtn", QStringLiteral("В → П"), &T_NReestrFrm::OperBtnClick);
    OperBtn->setToolTip(QStringLiteral("Смена временного реестрового номера на постоянный"));
    bl->addStretch(1);
    SaveExitBtn = AddDialogButton(bl, buttons, this, "SaveExitBtn", QStringLiteral("Выполнить"), &T_NReestrFrm::SaveExitBtnClick);
    ExitBtn = AddDialogButton(bl, buttons, this, "ExitBtn", QStringLiteral("  Отменить"), &T_NReestrFrm::ExitBtnClick);
    root->addWidget(buttons);
    resize(720, 420);
    FCurrent = std::make_unique<TCurrentDialog>("Tek_NReestrFrm", this);
    Loaded();
}

T_NReestrFrm::~T_NReestrFrm()
{
    delete DS;
}

// Column numbers are looked up once and kept for the painting, which would otherwise search by
// field name for each cell. They hold for the current set of columns, so this has to run again
// after each ApplyListDecl.
void T_NReestrFrm::BindGridColumns()
{
    const ui::TDataSetModel& m = Grid->Model();
    GridNReestr = m.ColumnOfField(QStringLiteral("NReestr"));
    GridDReestr = m.ColumnOfField(QStringLiteral("DReestr"));
    GridBegDat = m.ColumnOfField(QStringLiteral("BegDat"));
    GridEndDat = m.ColumnOfField(QStringLiteral("EndDat"));
    GridNDoc = m.ColumnOfField(QStringLiteral("NDoc"));
    GridDDoc = m.ColumnOfField(QStringLiteral("DDoc"));
    GridLinked = m.ColumnOfField(QStringLiteral("Linked"));
    GridLinkedName = m.ColumnOfField(QStringLiteral("LinkedName"));
    GridLinkedCardID = m.ColumnOfField(QStringLiteral("LinkedCardID"));
    if (GridLinked >= 0) { // read by the painting, never shown nor offered
        Grid->SetColumnAvailable(GridLinked, false);
        Grid->header()->hideSection(GridLinked);
    }
}

void T_NReestrFrm::GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    services::TReestrPaintColumns periods;
    periods.BegDat = GridBegDat;
    periods.EndDat = GridEndDat;
    // The common register painting goes first, so the grey set below wins over the text colour it
    // may have chosen.
    services::PaintReestrGridCell(*Grid, AIndex, AOption, FReestr, periods);
    if (GridLinked < 0 || !AIndex.isValid())
        return;
    // a number another card's number is linked to is shown grey
    const QString linked = Grid->Model().DisplayText(Grid->DataController().SourceRow(AIndex), GridLinked).trimmed();
    // An empty text and 0 both mean that there is no link.
    if (!linked.isEmpty() && linked != QLatin1String("0"))
        AOption.palette.setColor(QPalette::Text, Qt::gray);
}

bool T_NReestrFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    return DetailDialogAvailable(ACard, "NReestr");
}

bool T_NReestrFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

void T_NReestrFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    int mode = 0;
    forms::TCardForm* card = &DetailDialogCard(ACard, AAlias, kAlias, mode);
    if (!CDS_) {
        CardForm = card;
        CDS_ = DetailDialogDataSet(*card, "NReestrCDS_", kAlias, mode);
    }
    // The rows are loaded when the card is being set up again or the mode asked for is not the one
    // in force; otherwise a repeated Init leaves edits and the current row alone.
    if (card->InReInit || mode != FMode)
        InitDetail(card->CDS, CDS_, card, card->TekEditDocID, card->DetailDataSet(QStringLiteral("Docs")), mode, card->OldCDSID,
            card->OrmelProperties().Reestr());
}

void T_NReestrFrm::InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, forms::TCardForm* ACard, int AInitDocID,
    db::TDataSet* ADocsCDS, int AMode, int AOldCDSID, int AReestr)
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
    // Modes 1 and 7 are both treated as 1, viewing. Without the right to the mode asked for, the
    // form also falls back to 1 and stays open for reading.
    int mode = (AMode == 1 || AMode == 7) ? 1 : AMode;
    if (mode != 1 && !services::CheckUserRights(CDS, AReestr, mode, QStringLiteral("NReestr"), -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    // Events and controls are off while the rows are read, copied and bound. The catch at the end
    // turns both on before passing the error further.
    IsEvent_ = false;
    CDS_->DisableControls();
    try {
        const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
        services::OpenDataSetWithParam(CDS_, key, QStringLiteral("Key_ID"));
        // Rows of the source are copied only into an empty list and only while AutoCreateNReestr
        // is not Y. In the other cases mode 4 turns into 3 here, which skips the copying block.
        if (FMode == 4
            && (!CDS_->IsEmpty()
                || services::ReadConstValue(QStringLiteral("AutoCreateNReestr"), QStringLiteral("N"), true)
                    == QLatin1String("Y")))
            FMode = 3;
        if (FMode == 4 && AOldCDSID != 0) {
            // the source card's numbers under new keys, linked to the copies of their documents
            try {
                db::TClientDataSet& source = services::Services().DataSets().ClientDataSet(QStringLiteral("NReestrCDS_"));
                // The source rows are read into a data set of their own, so opening it for the old
                // card does not disturb the rows of the shared one.
                std::unique_ptr<TOrmelClientDataSet> OldCDS_ = services::CreateCDSFrom(&source);
                OldCDS_->Params() = source.Params(); // the key parameter among them
                services::OpenDataSetWithParam(OldCDS_.get(), Variant(int32_t(AOldCDSID)), QStringLiteral("Key_ID"), true);
                for (OldCDS_->First(); !OldCDS_->Eof(); OldCDS_->Next()) {
                    const int id = services::GetGenValue(QStringLiteral("NReestr"), true);
                    if (id == 0) {
                        // Without a key the pending rows of the whole data set are dropped, so no
                        // partial copy is left. The loop ends, but the form goes on opening and
                        // becomes an ordinary editing form.
                        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                            c->CancelUpdates();
                        break;
                    }
                    CDS_->Append();
                    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
                    if (DocsCDS && DocsCDS->Active() && !OldCDS_->FieldByName(QStringLiteral("Docs_ID")).IsNull()) {
                        // Copied documents remember in Old_ID which document they came from. If
                        // the source row has Docs_ID 15 and the copy of that document has Old_ID
                        // 15 and ID 40, the new row is given 40 and so points at the document of
                        // the new card.
                        const Variant copy = DocsCDS->Lookup(QStringLiteral("Old_ID"),
                            OldCDS_->FieldByName(QStringLiteral("Docs_ID")).Value(), QStringLiteral("ID"));
                        CDS_->FieldByName(QStringLiteral("Docs_ID")).SetValue(copy);
                    }
                    services::CopyRecordFields(OldCDS_.get(), CDS_, false, true, false, false, QString());
                    CDS_->Post();
                }
                CDS_->First();
            } catch (const std::exception& e) {
                // A failed copy is reported here and goes no further, so the form still opens.
                ui::ShowErrorMsg(QStringLiteral("Ошибка импорта таблицы ") + Wording(5) + QStringLiteral(" для данного объекта!")
                    + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
            }
        }
        ApplyListDecl(GridDecl(), *Grid, *CDS_); // the fields exist once the rows are read
        BindGridColumns();
        // The change from temporary to permanent is offered only where numbers are formed by a
        // category whose template carries the # tag.
        OperBtn->setVisible(AutoNumbering() && services::TemplateHasTag(CategoryTemplate(), QStringLiteral("#")));
        RefreshControls();
    } catch (...) {
        CDS_->EnableControls();
        IsEvent_ = true;
        throw;
    }
    CDS_->EnableControls();
    IsEvent_ = true;
    // Copying happens once, while opening; from here on the form edits.
    if (FMode == 4)
        FMode = 3;
    setWindowTitle(Wording(2));
    BtnPanel->setVisible(!IsEmbedded());
}

// Starts from a built-in phrase and lets the register's menu item replace it. Form 2 is the window
// title; the other forms used here, 4 and 5, are put in the middle of messages, so their default
// is in the genitive.
QString T_NReestrFrm::Wording(int AForm) const
{
    QString text = AForm == 2 ? QStringLiteral("Номер в реестре") : QStringLiteral("реестрового номера");
    services::TReestrMenuItem item;
    try {
        services::GetReestrItemByReestrID(FReestr, QString(), item);
        // If the register has no usable item, the error is swallowed and the default stays: a
        // missing caption must not stop the form or hide the message being built.
        services::GetNReestrCaption(&item, AForm, text);
    } catch (const std::exception&) {
    }
    return text;
}

// Asked afresh each time instead of being stored, because the answer depends on the card record,
// which can change while the form is open.
bool T_NReestrFrm::AutoNumbering() const
{
    return services::RecordHasReestrCategory(CDS);
}

// The register and subregister of the record give the category, and the category and the record's
// base give the template. With no category the result is an empty string.
QString T_NReestrFrm::CategoryTemplate() const
{
    QString t;
    const int cat = services::GetReestrCategoryID(FieldInt(CDS, "SpReestr_ID"), FieldInt(CDS, "SpPodReestr_ID"));
    if (cat != 0)
        services::GetReestrCategoryNTemplate(cat, services::GetCDSBaseID(CDS, 0), t);
    return t;
}

bool T_NReestrFrm::IsSubject() const
{
    return services::IsReestrInItem(services::GetDataSetReestrID(CDS, FReestr), QStringLiteral("sUrFiz"));
}

// Has to be called after each change of rows, mode or reservation, since nothing here updates the
// controls by itself.
void T_NReestrFrm::RefreshControls()
{
    const bool view = FMode == 1 || FMode == 7;
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool autoNum = AutoNumbering();
    SaveExitBtn->setEnabled(!view);
    Grid->setEnabled(true);
    // With formed numbers one reservation is held at a time. While NewSimpleNumber is 57 and the
    // list has rows, adding is off; once the reservation is released and the member is 0, it is on
    // again. Typed numbers have no such limit.
    AddBtn->setEnabled(!view && (!autoNum || empty || NewSimpleNumber == 0));
    const bool locked = view || empty;
    for (ui::TOrmelDataEditor* e : {NReestrDbEdit, DReestrDbEdit, BegDatDBEdit, EndDatDBEdit, PrimDBEdit})
        e->SetReadOnly(locked);
    // Must follow the loop, which may just have made this editor writable.
    if (autoNum)
        NReestrDbEdit->SetReadOnly(true); // formed numbers are not typed
    DelBtn->setEnabled(!locked);
    OperBtn->setEnabled(!locked);
    // While viewing, the document editor stays enabled if the row has a document, so that it can
    // still be reached; with no document there is nothing to show.
    DocEdit->setEnabled(!empty && (!view || FieldInt(CDS_, "Docs_ID") != 0));
}

// Appends a row with its key and its card and leaves it open, so that the caller can fill in the
// rest. When no key is given it returns false before touching CDS_.
bool T_NReestrFrm::AppendNumberRow()
{
    const int id = services::GetGenValue(QStringLiteral("NReestr"), true);
    if (id == 0)
        return false;
    NewID = id;
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    return true;
}

// Returns 1 when a row with a number was added and 2 when the user declined, the card was not
// saved or no key was given. An error in forming the number leaves as an exception, and then the
// caller has to refresh the controls.
int T_NReestrFrm::AddNumber(bool IsCheckChanges)
{
    int kind = 1;
    if (AutoNumbering()) {
        kind = services::ChooseNReestrNumberKind(CDS);
        // Kind 0 means that no kind was chosen, and nothing has been changed yet.
        if (kind == 0)
            return 2;
        if ((IsCheckChanges || WithQuerySave) && CardForm) {
            // WithQuerySave brings up the question even for a card without changes. The number is
            // later asked for by the ID of the card alone, so values not yet saved would not reach
            // that call; this is why saving comes before forming. Any answer but the first button
            // gives up the new number.
            if (CardForm->IsChangeCard() || WithQuerySave) {
                const int answer = ui::MessageDlgButtons(
                    QStringLiteral("Карточка содержит несохраненные изменения.\r\nДля корректного формирования ") + Wording(4)
                        + QStringLiteral(" рекомендуем сохранить выполненные изменения. ") + QStringLiteral("\r\n\r\n")
                        + QStringLiteral("Сохранить изменения?"),
                    ui::miShieldWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2);
                if (answer != 1 || !forms::CardSave(*CardForm))
                    return 2;
            }
        }
    }
    if (!AppendNumberRow())
        return 2;
    const int r = RequestNewNumber(kind);
    RefreshControls();
    return r;
}

// Fills the row that AppendNumberRow has just opened. Without a category it only puts in the
// letters of the register as a start for typing, at most 16 characters, and leaves the field as it
// was when there are none.
int T_NReestrFrm::RequestNewNumber(int AKind)
{
    services::THourGlass hg;
    if (!AutoNumbering()) {
        const int reestr = FieldInt(CDS, "SpReestr_ID");
        if (reestr != 0) {
            const QString litera = services::GetReestrLitera(reestr);
            if (!litera.isEmpty())
                CDS_->FieldByName(QStringLiteral("NReestr")).SetAsString(litera.left(16));
        }
        return 1;
    }
    try {
        const services::TReestrCategoryNumber n = services::GetReestrCategoryNumber(FieldInt(CDS, "ID"), AKind == 2);
        // The reservation is noted before any field is written, so if a later step fails it is
        // still known and can be released on closing.
        NewSimpleNumber = n.SimpleNumber;
        NewSNSpReestrCategoryID = n.CategoryID;
        NewSNSpReestrCategoryNumID = n.CounterID;
        CDS_->FieldByName(QStringLiteral("NReestr")).SetAsString(n.Number);
        // The date changes only when the row gets a different number; asking again and receiving
        // the same one keeps its date. The comparison has to come before SimpleNumber is
        // overwritten below.
        if (FieldInt(CDS_, "SimpleNumber") != NewSimpleNumber)
            CDS_->FieldByName(QStringLiteral("DReestr")).SetValue(Variant(TDateTime::Today()));
        CDS_->FieldByName(QStringLiteral("SimpleNumber")).SetAsInteger(NewSimpleNumber);
        // The template decides which field receives the counter: with this tag it goes to
        // UrFiz_ID, otherwise to SpReestrCategoryNum_ID, the field that deletion later reads to
        // give a number back.
        if (services::TemplateHasTag(CategoryTemplate(), QStringLiteral("ИНОБалансодержателя")))
            CDS_->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(NewSNSpReestrCategoryNumID);
        else
            CDS_->FieldByName(QStringLiteral("SpReestrCategoryNum_ID")).SetAsInteger(NewSNSpReestrCategoryNumID);
        CopyNumberToNKar(n.Number);
    } catch (const std::exception& e) {
        // The half-filled row is taken back before the error is passed on, so no row without a
        // number stays in the list.
        if (Editing(CDS_))
            CDS_->Cancel();
        throw EOrmelError(QStringLiteral("Ошибка формирования ") + Wording(4) + QStringLiteral("!") + QStringLiteral("\r\n")
            + QString::fromUtf8(e.what()));
    }
    return 1;
}

// Drops a leading П or В and puts dots after the first characters. П1234567 becomes 1234567, then
// 1.234567, 1.2.34567 and 1.2.3.4567; for a subject it stops at 1.2.34567. A dot already in place
// is not doubled, so a prepared number comes back unchanged. A single letter is kept, and a short
// number gets only the dots it has room for: 12 becomes 1.2.
QString T_NReestrFrm::PrepareNumberForNKar(const QString& Num, bool ASubject)
{
    QString t = Num.trimmed();
    if (t.size() > 1 && (t.startsWith(QStringLiteral("П")) || t.startsWith(QStringLiteral("В"))))
        t.remove(0, 1);
    for (int pos : {2, 4, 6}) {
        if (pos == 6 && ASubject)
            break;
        if (t.size() >= pos && t.at(pos - 1) != QLatin1Char('.'))
            t.insert(pos - 1, QLatin1Char('.'));
    }
    return t;
}

QString T_NReestrFrm::PrepareNumberForNKar(const QString& Num) const
{
    return PrepareNumberForNKar(Num, IsSubject());
}

// Does its work only if the constant CopyNReestrToNKar is Y and the card's NKar is still empty, so
// a value entered by hand is not overwritten. The card record is left in edit and not posted here.
void T_NReestrFrm::CopyNumberToNKar(const QString& Num)
{
    if (services::ReadConstValue(QStringLiteral("CopyNReestrToNKar"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return;
    const QString prepared = PrepareNumberForNKar(Num);
    db::TField* nkar = CDS ? CDS->FindField(QStringLiteral("NKar")) : nullptr;
    if (!nkar || !nkar->AsString().trimmed().isEmpty() || prepared.isEmpty())
        return;
    if (!Editing(CDS))
        CDS->Edit();
    nkar->SetAsString(prepared);
    // NKar now holds the new number, so a clearing planned by an earlier deletion must not take
    // place on saving.
    NeedClearNKar = false;
}

// Gives back the reserved number, if there is one. The members are zeroed after the call, so a
// second release, as when the exit button is followed by closeEvent, does nothing. If the call
// throws, they keep their values and the release can be tried again. The result is 0 in each case.
int ReleaseReestrCategoryNumLock(bool ARelease, T_NReestrFrm* AForm, bool AWithDeleteHole)
{
    if (!ARelease || !AForm || AForm->NewSimpleNumber == 0 || !AForm->AutoNumbering())
        return 0;
    services::RemoveReestrCategoryNumLock(AForm->NewSNSpReestrCategoryNumID, AForm->NewSimpleNumber, AWithDeleteHole);
    AForm->NewSimpleNumber = 0;
    AForm->NewSNSpReestrCategoryID = 0;
    AForm->NewSNSpReestrCategoryNumID = 0;
    return 0;
}

void T_NReestrFrm::ReleaseNumberLock(bool AWithDeleteHole)
{
    ReleaseReestrCategoryNumLock(true, this, AWithDeleteHole);
}

void T_NReestrFrm::AddBtnClick()
{
    // Holds calls that do not come from a click to the same limit as the button, above all the
    // limit of one reservation at a time.
    if (!AddBtn->isEnabled())
        return;
    try {
        AddNumber(true);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        // The exception skipped the refresh at the end of AddNumber, and the new row may have been
        // cancelled, so the controls are set here.
        RefreshControls();
        return;
    }
    FocusEditor(QStringLiteral("NReestrDbEdit"));
}

// Ends the temporary number and adds a permanent one that differs only in its first letter: В12-7
// gets a companion П12-7 with the same SimpleNumber. The old row stays as history, and no new
// number is taken from the counter.
void T_NReestrFrm::OperBtnClick()
{
    if (!CDS_ || CDS_->IsEmpty())
        return;
    const QString number = CDS_->FieldByName(QStringLiteral("NReestr")).AsString();
    if (!number.startsWith(QStringLiteral("В"))) {
        ui::ShowInfoMsg(QStringLiteral("Реестровый номер не является временным!"));
        return;
    }
    const QString permanent = QStringLiteral("П") + number.mid(1);
    // A row that already has the permanent number shows that the change was made before; a second
    // one would repeat the number.
    if (CDS_->Lookup(QStringLiteral("NReestr"), Variant(permanent), QStringLiteral("ID")).IsEmptyOrNull() == false) {
        ui::ShowInfoMsg(QStringLiteral("Смена временного реестрового номера на постоянный уже произведена!"));
        return;
    }
    // Both values are read now, because after the append the new row is the current one.
    const Variant tempID = CDS_->FieldByName(QStringLiteral("ID")).Value();
    const Variant simple = CDS_->FieldByName(QStringLiteral("SimpleNumber")).Value();
    if (!Editing(CDS_))
        CDS_->Edit();
    // A date counts in days, so minus 1 is yesterday. The new row begins today, and the two
    // periods touch without overlapping.
    CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime(TDateTime::Today().Value() - 1)));
    CDS_->Post();
    if (AppendNumberRow()) {
        CDS_->FieldByName(QStringLiteral("NReestr")).SetAsString(permanent);
        CDS_->FieldByName(QStringLiteral("SimpleNumber")).SetValue(simple);
        CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::Today()));
        if (db::TField* c = CDS_->FindField(QStringLiteral("SpReestrCategoryNum_ID")); c && c->IsNull()) {
            // The counter is fetched from the temporary row by its ID, since that row is no longer
            // current. A value already in the field is left alone.
            const Variant counter = CDS_->Lookup(QStringLiteral("ID"), tempID, QStringLiteral("SpReestrCategoryNum_ID"));
            c->SetValue(counter);
        }
    }
    RefreshControls();
}

// Deletes the current number in up to four steps: release of a reservation, check of the right to
// delete, an offer to reuse the number and the removal itself. The cancel answer leaves before
// anything has been removed.
void T_NReestrFrm::DelBtnClick()
{
    if (!CDS_ || CDS_->IsEmpty())
        return;
    const int simple = FieldInt(CDS_, "SimpleNumber");
    const int counter = FieldInt(CDS_, "SpReestrCategoryNum_ID");
    const int rowID = FieldInt(CDS_, "ID");
    // Worked out before the release, which sets NewSimpleNumber to 0 and would make this
    // comparison fail for the steps below.
    const bool reserved = NewSimpleNumber != 0 && simple == NewSimpleNumber;
    if (reserved)
        ReleaseReestrCategoryNumLock(true, this, false);
    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    // A number reserved by this form or a row just inserted has not been saved by the card, so the
    // server is not asked about it.
    if (!reserved && (!rows || rows->UpdateStatus() != db::usInserted)) {
        Variant err {QString()};
        bool may = true;
        try {
            may = services::Services()
                      .AppServer()
                      .Call(
                          QStringLiteral("CanDeleteRecord"), QStringLiteral("NReestr"), QStringLiteral("ID"), int32_t(rowID), err)
                      .AsInteger()
                == 1;
        } catch (const std::exception&) {
            // When the question itself fails, the answer counts as no; the user's own right,
            // checked next, can still allow the deletion.
            may = false;
        }
        if (!may && !services::CheckReestrOperRight(CDS, FReestr, 0, 300, false, false)) {
            services::ShowNoRightsMsg(true, QString());
            return;
        }
    }
    bool reuse = false;
    // The offer is made only for a saved number with a known counter, under a template with this
    // tag, and if the constant allows it. A reserved number needs no offer, because its release
    // above has already dealt with it.
    if (!reserved
        && services::ReadConstValue(QStringLiteral("UseDeletedNReestr"), QStringLiteral("N"), true) == QLatin1String("Y")
        && simple != 0 && counter != 0 && services::TemplateHasTag(CategoryTemplate(), QStringLiteral("Н"))
        && services::NReestrNumberExists(FieldInt(CDS, "ID"), counter, simple)) {
        const int answer = ui::MessageDlgButtons(QStringLiteral("Использовать данный номер \"") + QString::number(simple)
                + QStringLiteral("\" при формировании реестрового номера другому объекту?")
                + QStringLiteral("\r\n\r\nВНИМАНИЕ!\r\n")
                + QStringLiteral("В случае дальнейшего использования номера, после его удаления будет ")
                + QStringLiteral("произведено автоматическое сохранение карточки!"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3);
        // Answers 1 and 2 both delete, the first also giving the number back; cancelling or
        // closing the question keeps the row.
        if (answer != 1 && answer != 2)
            return;
        reuse = answer == 1;
    }
    // Compared before the deletion, while the number can still be read. NKar is to be cleared only
    // if it holds this number in its prepared form; a different value stays. The clearing itself
    // waits until the form is accepted.
    if (services::ReadConstValue(QStringLiteral("CopyNReestrToNKar"), QStringLiteral("N"), true) == QLatin1String("Y")
        && CDS->FindField(QStringLiteral("NKar"))
        && PrepareNumberForNKar(CDS_->FieldByName(QStringLiteral("NReestr")).AsString())
            == CDS->FieldByName(QStringLiteral("NKar")).AsString())
        NeedClearNKar = true;
    CDS_->Delete();
    if (reuse && CardForm) {
        // The card is saved first, so the number is gone from this card before it is offered to
        // others.
        if (forms::CardSave(*CardForm)) {
            auto* card = dynamic_cast<db::TClientDataSet*>(CDS);
            if (card)
                card->SetLogChanges(false);
            if (!Editing(CDS))
                CDS->Edit();
            CDS->FieldByName(QStringLiteral("NReestr")).Clear();
            CDS->FieldByName(QStringLiteral("DReestr")).Clear();
            CDS->Post();
            if (card)
                card->SetLogChanges(true);
            services::ReturnNReestrNumber(counter, simple);
        } else {
            if (Editing(CDS_))
                CDS_->Cancel();
            // The save did not go through, so the number is not given back and NKar keeps its
            // value.
            NeedClearNKar = false;
        }
    }
    RefreshControls();
}

// Posts the open row and carries out the planned clearing of NKar in the card record. The
// reservation is not released here: an accepted number stays taken, and closeEvent sees the
// accepted result and leaves it alone.
void T_NReestrFrm::SaveExitBtnClick()
{
    if (Editing(CDS_))
        CDS_->Post();
    if (NeedClearNKar && CDS && CDS->FindField(QStringLiteral("NKar"))) {
        if (!Editing(CDS))
            CDS->Edit();
        CDS->FieldByName(QStringLiteral("NKar")).Clear();
    }
    accept();
}

void T_NReestrFrm::ExitBtnClick()
{
    // Released before the refresh, since the state of AddBtn depends on NewSimpleNumber.
    ReleaseReestrCategoryNumLock(true, this, false);
    RefreshControls();
    reject();
}

void T_NReestrFrm::closeEvent(QCloseEvent* e)
{
    // As a separate dialog the form drops an unfinished row; embedded, with the buttons hidden, it
    // leaves the edit to go on.
    if (BtnPanel->isVisible() && Editing(CDS_)) {
        CDS_->Cancel();
        RefreshControls();
    }
    // Covers closing by the window frame as well as by the exit button: without acceptance the
    // reserved number goes back, so it does not stay locked for others.
    if (result() != QDialog::Accepted)
        ReleaseReestrCategoryNumLock(true, this, false);
    TOrmelForm::closeEvent(e);
}

Variant T_NReestrFrm::Value(const QString& AName) const
{
    // Mode is answered with the mode in force, after rights and copying have been taken into
    // account, not the one the card asked for. Other names go to the base class.
    if (AName == QLatin1String("Mode"))
        return Variant(int32_t(FMode));
    return TDetailRuleWindow::Value(AName);
}

} // namespace ormel::client::objects

/*
 * Edits the history of a register object: rows that link the card's object, by Key_ID, to other
 * objects, by Hist_ID. Init finds the card and its data set, and InitDetail settles the mode,
 * opens the rows and, for a card made from an older one, carries the history over. Whether an
 * object is typed as a code or picked from a list, TakeObject copies its summary into the current
 * row. The grid, the editors and the embedded address panel all work on the same data set, CDS_,
 * so a change of row or value reaches them together.
 */
#include "client/objects/HistForm.h"

#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_HistFrm);

namespace {

using Self = T_HistFrm;
using namespace forms;

const QString kAlias = QStringLiteral("Hist");

// Built once, at the first call, and shared by all instances; what differs by register is switched
// later, in InitDetail, on the grid's own columns.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("История объекта учета"),
        .Columns = {{"Hist_ID", QStringLiteral("Код"), 8}, {"Name", QStringLiteral("Наименование"), 24},
            {"FullName", QStringLiteral("Полное наименование"), 30}, {"NKar", QStringLiteral("№ карточки"), 10},
            {"reestr", QStringLiteral("Реестр"), 20}, {"S", QStringLiteral("Площадь"), 10},
            {"PostIndex", QStringLiteral("Индекс"), 7}, {"Gorod", QStringLiteral("Город"), 14},
            {"Rai", QStringLiteral("Район города"), 14}, {"Street", QStringLiteral("Улица"), 20},
            {"Dom", QStringLiteral("Дом"), 6}, {"Litera", QStringLiteral("Литера"), 5}, {"kv", QStringLiteral("Квартира"), 6},
            {"AdrOther", QStringLiteral("Адр.ориентир"), 20}, {"KNum", QStringLiteral("Кадастровый номер"), 20},
            {"Kadastr", QStringLiteral("Условный номер"), 20}, {"Hist_Name", QStringLiteral("Описание/Наименование вручную"), 30},
            {"Prim", QStringLiteral("Примечание"), 30}},
        .HiddenFields = {QStringLiteral("PodReestr")}};
    return d;
}

// Only the object's code, the manual name and the note are open to typing. The other fields are
// read-only because they mirror the linked object and are filled by TakeObject.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(Panel6), TLayout::Form,
                {
                    Row(QStringLiteral("Объект"),
                        {
                            Field(ORMEL_MEMBER(KodDBEdit), "Hist_ID"),
                            Button(ORMEL_MEMBER(actObj), QStringLiteral("Выбрать из справочника")),
                        }),
                    Field(ORMEL_MEMBER(ReestrDbEdit), "reestr", QStringLiteral("Реестр")).ReadOnly(),
                    Field(ORMEL_MEMBER(PodReestrDbEdit), "PodReestr", QStringLiteral("ПодРеестр")).ReadOnly(),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ Карточки")).ReadOnly(),
                    Field(ORMEL_MEMBER(SDbEdit), "S", QStringLiteral("Общая площадь")).ReadOnly(),
                }),
            Panel(ORMEL_MEMBER(NamePanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameDBEdit), "Name", QStringLiteral("Наименование")).ReadOnly(),
                    Field(ORMEL_MEMBER(FullNameDBEdit), "FullName", QStringLiteral("Полное\r\nнаименование")).ReadOnly(),
                }),
            Panel(ORMEL_MEMBER(KadastrPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KNumDBEdit), "KNum", QStringLiteral("Кадастровый номер")).ReadOnly(),
                    Field(ORMEL_MEMBER(KadastrDBEdit), "Kadastr", QStringLiteral("Условный номер")).ReadOnly(),
                }),
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(HistNameDBEdit), "Hist_Name", QStringLiteral("Описание/Наименование вручную")),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
        });
    return n;
}

// The summary of a register object that a link shows; the object's key is bound.
const QString kObjectSummarySql = QStringLiteral(
    "Select o.NKar, o.SpReestr_ID, o.SpPodReestr_ID as SpPodreestr_ID, o.SpAdrType_ID, o.SpGorod_ID, o.SpRai_ID, "
    "o.SpStreet_ID, o.Dom, o.Litera, o.Kv, o.AdrOther, o.Main_ID, o.Parent_ID, o.FullName, o.Name, "
    "Cast(o.S As Numeric(19,8)) as S, o.Korpus, o.PostIndex, cast(LGetFullKNum(o.ID) as varchar(512)) as KNum, o.Kadastr "
    "From AllObjectsView o Where o.ID = :ID");

// Lets a caller offer more fields than the target has: a missing or read-only field is skipped
// without an error.
void SetIfPresent(db::TDataSet& ATarget, const QString& AName, const Variant& AValue)
{
    if (db::TField* f = ATarget.FindField(AName); f && !f->ReadOnly())
        f->SetValue(AValue);
}

} // namespace

T_HistFrm::T_HistFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_HistFrm"));
    setWindowTitle(QStringLiteral("История объекта учета"));
    // Created without a parent, so the destructor has to delete it itself.
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    auto* editHost = new QWidget(this);
    root->addWidget(editHost);
    // Build creates the editors and the button behind the form's members, so it must run before
    // KodDBEdit and actObj are used below.
    Build(*this, RowLayout(), editHost, DS);
    AdrGDFormDisplay = new ui::TOrmelEmbeddedFormPanel(this);
    AdrGDFormDisplay->setObjectName(QStringLiteral("AdrGDFormDisplay"));
    root->addWidget(AdrGDFormDisplay);
    KodDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        KodDBEditPropertiesValidate(AValue, AError, AValid);
    };
    QObject::connect(actObj, &QPushButton::clicked, this, [this] { actObjExecute(); });

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bl = new QHBoxLayout(Panel1);
    AddBtn = AddDialogButton(bl, Panel1, this, "AddBtn", QStringLiteral("Добавить объект"), &T_HistFrm::AddBtnClick);
    DelBtn = AddDialogButton(bl, Panel1, this, "DelBtn", QStringLiteral("Удалить объект"), &T_HistFrm::DelBtnClick);
    bl->addStretch(1);
    SaveExitBtn = AddDialogButton(bl, Panel1, this, "SaveExitBtn", QStringLiteral("Выполнить"), &T_HistFrm::SaveExitBtnClick);
    ExitBtn = AddDialogButton(bl, Panel1, this, "ExitBtn", QStringLiteral("  Отменить"), &T_HistFrm::ExitBtnClick);
    root->addWidget(Panel1);
    resize(760, 520);
    FCurrent = std::make_unique<TCurrentDialog>("Tek_HistFrm", this);
    Loaded();
}

T_HistFrm::~T_HistFrm()
{
    _AdrTextFrm.reset(); // the panel's window owns it, not its host
    // the editors go before their data sources, which would otherwise still show them a value
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete DS;
}

bool T_HistFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    return DetailDialogAvailable(ACard, "Hist");
}

// Both the general check of the form and the one for the "Hist" detail must pass.
bool T_HistFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

void T_HistFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    int mode = 0;
    forms::TCardForm* card = &DetailDialogCard(ACard, AAlias, kAlias, mode);
    // The data set is obtained once and kept; later calls only decide whether the detail has to be
    // set up again.
    if (!CDS_) {
        CardForm = card;
        CDS_ = DetailDialogDataSet(*card, "HistCDS_", kAlias, mode);
    }
    // FMode is the mode as InitDetail settled it, not as the card gave it: 7 is kept as 1, and 4
    // ends as 3.
    if (card->InReInit || mode != FMode)
        InitDetail(card->CDS, CDS_, mode, card->OldCDSState, card->OldCDSID, card->OrmelProperties().Reestr());
}

// Prepares the form for the card's current record. Mode 1 is viewing, and mode 4 lasts only while
// the rows of a new card are being filled, after which the form works in mode 3. The card's data
// set must already stand on its record, since its ID becomes the key of the rows.
void T_HistFrm::InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AMode, int AOldCDSState, int AOldCDSID, int AReestr)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    FReestr = AReestr;
    OrmelProperties().SetReestr(AReestr);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    const bool land = services::IsReestrInItem(AReestr, QStringLiteral("sLandTable"));
    const bool subject = services::IsReestrInItem(AReestr, QStringLiteral("sUrFiz"));
    // Land has no names to show and a subject has no cadastral numbers, so each loses a panel here
    // and the matching grid columns below. TakeObject and FillKadastr also go by the visibility of
    // KadastrPanel.
    NamePanel->setVisible(!land);
    KadastrPanel->setVisible(!subject);
    int mode = (AMode == 1 || AMode == 7) ? 1 : AMode;
    // A user without the right to the requested mode is not turned away but gets the form for
    // viewing.
    if (mode != 1 && !services::CheckUserRights(CDS, AReestr, mode, QStringLiteral("Hist"), -1, true, AdmWithSp, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    // The dataset rules must not react while rows are opened and copied; the flag comes back on
    // both the normal and the failing way out.
    IsEvent_ = false;
    SaveExitBtn->setEnabled(FMode != 1);
    CDS_->DisableControls();
    auto cancelCopies = [this] {
        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
            c->CancelUpdates();
    };
    try {
        const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
        // Only the rows of this card are read: for a card with ID 120, those whose Key_ID is 120.
        services::OpenDataSetWithParam(CDS_, key, QStringLiteral("Key_ID"));
        ApplyListDecl(GridDecl(), *Grid, *CDS_);
        for (const char* f : {"Name", "FullName"})
            if (const int c = ui::FindColumnIndexByFieldName(*Grid, QString::fromLatin1(f)); c >= 0)
                ui::SetColumnAvailable(*Grid, c, !land, !land);
        for (const char* f : {"KNum", "Kadastr"})
            if (const int c = ui::FindColumnIndexByFieldName(*Grid, QString::fromLatin1(f)); c >= 0)
                ui::SetColumnAvailable(*Grid, c, !subject, !subject);
        // Rows that are already there mean the history has been filled, so the mode moves on and
        // neither branch below adds to it again.
        if (FMode == 4 && !CDS_->IsEmpty())
            FMode = 3;
        if (FMode == 4 && AOldCDSID != 0 && AOldCDSState == 3) {
            // a card re-created from an archived object keeps the history as one link to that object
            if (AddNewRecord()) {
                TakeObject(AOldCDSID);
                CDS_->Post();
            }
            FMode = 3;
        } else if (FMode == 4 && AOldCDSID != 0) {
            try {
                // Each row of the old object is repeated under the new card. If object 50 had
                // three rows and the new card is 120, three rows are appended, each with a fresh
                // ID and Key_ID 120.
                std::unique_ptr<TOrmelClientDataSet> OldCDS_ = SourceRows("HistCDS_", AOldCDSID);
                for (OldCDS_->First(); !OldCDS_->Eof(); OldCDS_->Next()) {
                    const int id = services::GetGenValue(QStringLiteral("Hist"), true);
                    if (id == 0) {
                        // Without a key the copying cannot go on, so the pending rows are
                        // withdrawn instead of leaving half a history.
                        cancelCopies();
                        break;
                    }
                    CDS_->Append();
                    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
                    services::CopyRecordFields(OldCDS_.get(), CDS_, false, true, false, false, QString());
                    CDS_->Post();
                }
                services::FreeCDS(OldCDS_);
                CDS_->First();
            } catch (const std::exception& e) {
                // A failed import is only reported; the form still opens, and the history can be
                // entered by hand.
                ui::ShowErrorMsg(
                    QStringLiteral("Ошибка импорта таблицы истории для данного объекта!\r") + QString::fromUtf8(e.what()));
            }
        }
    } catch (...) {
        // Balances DisableControls before the error goes on; otherwise the grid and editors would
        // stay cut off from the data set.
        CDS_->EnableControls();
        IsEvent_ = true;
        throw;
    }
    CDS_->EnableControls();
    RefreshControls();
    IsEvent_ = true;
    if (FMode == 4)
        FMode = 3;
    // The address panel is embedded once and follows CDS_ by itself, so repeated setups leave it
    // alone.
    if (!_AdrTextFrm)
        services::EmbedServiceWindow(AdrGDFormDisplay, _AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", CDS_}});
    // The bottom buttons belong to the form as a dialog; inside a card they are hidden.
    Panel1->setVisible(!IsEmbedded());
}

// Must be called after rows are added or deleted, since an empty set locks the editors and the
// delete button. actObj stays enabled in viewing too, because there it opens the list without
// choosing.
void T_HistFrm::RefreshControls()
{
    const bool view = FMode == 1 || FMode == 7;
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    AddBtn->setEnabled(!view);
    for (ui::TOrmelDataEditor* e : {KodDBEdit, HistNameDBEdit, PrimDBEdit})
        e->SetReadOnly(view || empty);
    DelBtn->setEnabled(!view && !empty);
    actObj->setEnabled(!empty);
}

// Appends a row with its own key and the card's, and leaves it unposted so the caller can fill it.
// False means that no key was obtained and nothing was added.
bool T_HistFrm::AddNewRecord()
{
    const int id = services::GetGenValue(QStringLiteral("Hist"), true);
    if (id == 0)
        return false; // no key: no row
    NewID = id;
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    return true;
}

// Links the current row to the object AID and copies its summary, leaving the row in editing. An
// unknown object or a failed read gives false before the row is touched, so the old link survives.
bool T_HistFrm::TakeObject(int AID)
{
    std::unique_ptr<TOrmelClientDataSet> o;
    try {
        o = services::CreateTempDataSet(kObjectSummarySql, true);
        o->Params().Add(QStringLiteral("ID")).SetValue(Variant(int32_t(AID)));
        o->Open();
    } catch (const std::exception&) {
        // The data set is null if creating it was what failed.
        if (o)
            services::FreeCDS(o);
        return false;
    }
    const bool found = !o->IsEmpty();
    if (found) {
        // A row just appended is already being edited, and so may be one under the code editor;
        // only a browsed row needs Edit.
        if (!Editing(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("Hist_ID")).SetAsInteger(AID);
        const db::TFields& fields = o->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const db::TField* f = fields[i];
            const QString& name = f->FieldName();
            const bool number = name == QLatin1String("KNum") || name == QLatin1String("Kadastr");
            // isVisibleTo tells whether the panel would show once the form does, so the test also
            // holds during InitDetail, before the form is on screen.
            if (number && !KadastrPanel->isVisibleTo(this))
                continue;
            // The one name that differs in case is mapped by hand: the summary's Kv goes into the
            // row's kv.
            SetIfPresent(
                *CDS_, name.compare(QLatin1String("Kv"), Qt::CaseInsensitive) == 0 ? QStringLiteral("kv") : name, f->Value());
        }
    }
    services::FreeCDS(o);
    return found;
}

// Reads both numbers afresh for the linked object. It writes only to a row already in editing, so
// in viewing or after a cancelled choice on a browsed row nothing changes.
void T_HistFrm::FillKadastr()
{
    if (!KadastrPanel->isVisibleTo(this) || !Editing(CDS_))
        return;
    const int id = FieldInt(CDS_, "Hist_ID");
    if (id == 0)
        return;
    const services::TSQLParams p {{QStringLiteral("ID"), Variant(int32_t(id))}};
    CDS_->FieldByName(QStringLiteral("KNum"))
        .SetValue(services::GetSQLValue(QStringLiteral("Select cast(LGetFullKNum(:ID) as varchar(512))"), p));
    // The object may be a building part or a land plot, and the code alone does not tell which, so
    // both tables are asked.
    CDS_->FieldByName(QStringLiteral("Kadastr"))
        .SetValue(services::GetSQLValue(
            QStringLiteral("Select Kadastr From Appart Where ID = :ID Union All Select Kadastr From Land Where ID = :ID"), p));
}

// Accepts a typed code only if its object exists, and fills the row from that object as part of
// the check. The hint on pressing ESC is set first so that every refusal below carries it.
void T_HistFrm::KodDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid)
{
    AError = QStringLiteral("Для отмены нажмите ESC!");
    if (AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Объект обязательно должен быть указан!!!"));
        AValid = false;
        return;
    }
    bool ok = false;
    const int id = AValue.AsString().trimmed().toInt(&ok);
    // Text that is not a whole number, such as "12a", is refused before any query is made.
    if (!ok || !TakeObject(id)) {
        ui::ShowErrorMsg(QStringLiteral("Объект с кодом ") + AValue.AsString().trimmed() + QStringLiteral(" не найден!"));
        AValid = false;
        return;
    }
    // The field receives the number itself: " 125 " typed with spaces becomes 125.
    AValue = Variant(int32_t(id));
}

// Opens the list that matches the card's register, placed on the linked object. In viewing the
// list is only for looking; a register outside the three groups opens nothing.
void T_HistFrm::actObjExecute()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const bool choose = FMode != 1 && FMode != 7;
    const int current = FieldInt(CDS_, "Hist_ID");
    // SprChoice is shared by the lists, so an older choice must be cleared before this one is
    // read.
    services::SprChoice().Choose = false;
    bool chosen = false;
    try {
        if (services::IsReestrInItem(FReestr, QStringLiteral("sAppartTable")))
            chosen = services::ShowAppartSpis(
                services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), current, choose, QString(), QString());
        else if (services::IsReestrInItem(FReestr, QStringLiteral("sLandTable")))
            chosen = services::ShowLandSpis(
                services::GetReestrItemByWorkName(QStringLiteral("sLandTable")), current, choose, QString(), QString());
        else if (services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz")))
            chosen = services::ShowUrFizSpis(
                services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), current, choose, QString(), QString());
    } catch (const std::exception&) {
        chosen = false; // a list that cannot open leaves the link as it was
    }
    // The list's answer, its flag and a non-zero ID must all agree before the row's link is
    // replaced.
    if (choose && chosen && services::SprChoice().Choose && services::SprChoice().ID != 0)
        TakeObject(services::SprChoice().ID);
    FillKadastr();
}

void T_HistFrm::AddBtnClick()
{
    // The row has to exist before the list opens, because actObjExecute does nothing on an empty
    // set and the chosen object is written into the current row.
    if (!AddNewRecord())
        return;
    RefreshControls();
    actObjExecute();
}

void T_HistFrm::DelBtnClick()
{
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
        CDS_->Delete();
    // Deleting the last row has to lock the editors and the delete button again.
    RefreshControls();
}

void T_HistFrm::SaveExitBtnClick()
{
    // A row still in editing would not be among the posted changes, so it is posted before the
    // dialog reports success.
    if (Editing(CDS_))
        CDS_->Post();
    accept();
}

void T_HistFrm::ExitBtnClick()
{
    reject();
}

void T_HistFrm::closeEvent(QCloseEvent* e)
{
    // Drops just the unfinished edit of the current row; rows posted earlier are not touched here.
    if (Editing(CDS_))
        CDS_->Cancel();
    TOrmelForm::closeEvent(e);
}

} // namespace ormel::client::objects

/*
 * Implements the small attribute windows of a card: land categories, events, zones, purposes of
 * use, area history and encumbrances. All but the area history share one pattern: a static
 * declaration names the table and grid columns, a layout tree makes the editors, and overrides
 * supply the owner key, the filling of new rows and the editable state. Reference-book buttons
 * open a shared chooser, whose result is passed through one global choice record that must be
 * reset before each use. Choices are checked before they are written, and lease cards redirect
 * some keys so that rows belong to the leased object. The area history is a plain read-only grid
 * without editing.
 */
#include "client/details/attributes/AttributeForms.h"

#include "client/forms/DetailForms.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/HourGlass.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_KatZemFrm);
ORMEL_REGISTER_DETAIL_FORM(T_DatesFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ZonaFrm);
ORMEL_REGISTER_DETAIL_FORM(T_NaznFrm);
ORMEL_REGISTER_DETAIL_FORM(T_SFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ServitudeFrm);

namespace {

using namespace forms;

// Shared by the forms whose rows have a validity period, which keeps the field names BegDat and
// EndDat in one place. The member references are moved into the nodes and are spent afterwards.
forms::TNode PeriodRow(TMemberRef ABeg, TMemberRef AEnd)
{
    return Row(QStringLiteral("Период действия записи: "),
        {
            Field(std::move(ABeg), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
            Field(std::move(AEnd), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
        });
}

// The document editor is a custom node of the layout, so its source and field are set by hand,
// after BuildRows has created it.
void BindDocEdit(ui::TOrmelDocEdit* ADocEdit, db::TDataSource* ADS)
{
    ADocEdit->SetCaption(QStringLiteral("Документ"));
    ADocEdit->SetDataSource(ADS);
    ADocEdit->SetDataField(QStringLiteral("Docs_ID"));
}

} // namespace

// Street 12 in district 3 gives (SpStreet_ID = 12 or (SpRai_ID = 3 and SpStreet_ID = 0)): the
// street's own zones plus those set for the district as a whole. District 3 alone gives (SpRai_ID
// = 3), and with neither key the result is empty, meaning no restriction. The outer brackets keep
// the "or" together if the text is joined to another condition.
QString ZonaListFilter(int ASpStreet_ID, int ASpRai_ID)
{
    QString f;
    if (ASpStreet_ID != 0) {
        f = QStringLiteral("SpStreet_ID = %1").arg(ASpStreet_ID);
        if (ASpRai_ID != 0)
            f += QStringLiteral(" or (SpRai_ID = %1 and SpStreet_ID = 0)").arg(ASpRai_ID);
    } else if (ASpRai_ID != 0)
        f = QStringLiteral("SpRai_ID = %1").arg(ASpRai_ID);
    return f.isEmpty() ? f : QLatin1Char('(') + f + QLatin1Char(')');
}

namespace {

// The entry chosen in a book for a row (0: none chosen).
int ChooseFromBook(QWidget* AOwner, const char* ABook, const char* ATable, const QString& ACaption)
{
    // The choice record is shared by the choosers, so an earlier choice would still be marked here
    // and could be taken for a new one after a cancel.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(
            &services::RefBookDataSet(QString::fromLatin1(ABook)), QString::fromLatin1(ATable), ACaption, true, AOwner, nullptr)
        || !services::SprChoice().Choose)
        return 0;
    return services::SprChoice().ID;
}

} // namespace

// ---- land categories ----

const TTimeSlicedDecl& T_KatZemFrm::Decl()
{
    // Made once and shared by the instances. The User column is here to name who changed the row,
    // and the double-click handler of the constructor works from the clicked column.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("KatZem"),
        .CurrentName = "Tek_KatZemFrm",
        .DataSetName = "KatZemCDS_",
        .Generator = QStringLiteral("KatZem"),
        .Table = QStringLiteral("KatZem"),
        .Caption = QStringLiteral("Категории земель"),
        .AddCaption = QStringLiteral("Добавить категорию"),
        .DelCaption = QStringLiteral("Удалить категорию"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы категорий земель для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Категории земель"),
            .Columns = {{"KatZem", QStringLiteral("Категория земель"), 30}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"NDoc", QStringLiteral("№ документа"), 12},
                {"DDoc", QStringLiteral("Дата документа"), 10}, {"User", QStringLiteral("Изм. пользователем"), 16},
                {"ChangeDat", QStringLiteral("Дата изменения"), 10}}}};
    return d;
}

T_KatZemFrm::T_KatZemFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_KatZemFrm;
    setObjectName(QStringLiteral("_KatZemFrm"));
    // The tree is static and holds references to members, not to an instance; BuildRows fills in
    // the editors of the form being constructed.
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Категория земель"),
                {
                    Field(ORMEL_MEMBER(KatZemDBLEdit), "SpKatZem_ID").List("SpKatZemCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprKatZemBtn), QStringLiteral("Выбрать из справочника")),
                }),
            Custom(ORMEL_MEMBER(DocEdit)),
            PeriodRow(ORMEL_MEMBER(BegDatDBEdit), ORMEL_MEMBER(EndDatDBEdit)),
        });
    // From here on the editor and button members are set; the bindings and connections below need
    // them.
    BuildRows(layout);
    BindDocEdit(DocEdit, DS);
    QObject::connect(SprKatZemBtn, &QPushButton::clicked, this, [this] { actSprKatZemExecute(); });
    // a category the book forbids is refused and the old one stays
    KatZemDBLEdit->OnValidate = [](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // Null is let through unchecked, so the category can be cleared.
        if (!AValue.IsEmptyOrNull()
            && services::RefuseDeniedChoice(services::RefBookDataSet(QStringLiteral("SpKatZemCDS")), AValue)) {
            AValid = false;
            AError.clear();
        }
    };
    // the user who changed a row, in their card
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& AIndex) { services::OpenUserCardFromColumn(*Grid, AIndex.column()); });
}

// Needs an existing row to write into; with no rows the button does nothing and does not add one.
void T_KatZemFrm::actSprKatZemExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int id = ChooseFromBook(this, "SpKatZemCDS", "SpKatZem", QStringLiteral("Классификатор категорий земель"));
    // The order matters: 0 means nothing was chosen and stops before either check, then the book's
    // own ban is tested, then KindAllowed. Only an entry that passes all three reaches the row.
    if (id == 0 || services::RefuseDeniedChoice(services::RefBookDataSet(QStringLiteral("SpKatZemCDS")), Variant(int32_t(id)))
        || !KindAllowed(id, true))
        return;
    WriteChoice(QStringLiteral("SpKatZem_ID"), id);
}

// The button is not a data editor and has to be switched separately, or it could still be pressed
// beside read-only fields.
void T_KatZemFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(KatZemDBLEdit), BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    SprKatZemBtn->setEnabled(ARowEditable);
}

// ---- events ----

const TTimeSlicedDecl& T_DatesFrm::Decl()
{
    // An event has a single date, so there are no period columns here and the layout has no period
    // row.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Dates"),
        .CurrentName = "Tek_DatesFrm",
        .DataSetName = "DatesCDS_",
        .Generator = QStringLiteral("Dates"),
        .Table = QStringLiteral("Dates"),
        .Caption = QStringLiteral("События"),
        .AddCaption = QStringLiteral("Добавить событие"),
        .DelCaption = QStringLiteral("Удалить событие"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы событий для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("События"),
            .Columns = {{"DateName", QStringLiteral("Событие"), 30}, {"Dat", QStringLiteral("Дата"), 10},
                {"Prim", QStringLiteral("Примечание"), 30}}}};
    return d;
}

T_DatesFrm::T_DatesFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_DatesFrm;
    setObjectName(QStringLiteral("_DatesFrm"));
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Событие"),
                {
                    Field(ORMEL_MEMBER(DateNameDBLEdit), "SpDateName_ID").List("SpDateNameCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprDateNameBtn), QStringLiteral("Выбрать из справочника")),
                }),
            Field(ORMEL_MEMBER(DatDbEdit), "Dat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
        });
    BuildRows(layout);
    // Caps the note at two editor heights plus a small margin, so it does not push the grid away;
    // longer text is edited in the window opened by the double click.
    PrimDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    QObject::connect(SprDateNameBtn, &QPushButton::clicked, this, [this] { actSprDateNameExecute(); });
}

void T_DatesFrm::actSprDateNameExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int id = ChooseFromBook(this, "SpDateNameCDS", "SpDateName", QStringLiteral("Классификатор наименований событий"));
    // Events have no ban in the book to test, so KindAllowed is the only check between the choice
    // and the row.
    if (id != 0 && KindAllowed(id, true))
        WriteChoice(QStringLiteral("SpDateName_ID"), id);
}

// The row counts as the card's own only when its Key_ID equals the card's ID. With card 40, a row
// keyed 40 is allowed, and one keyed 12, belonging to another record, is not.
bool T_DatesFrm::RowAllowed() const
{
    return IntOf(CDS_, QStringLiteral("Key_ID")) == IntOf(CDS, QStringLiteral("ID"));
}

// Follows the row's flag alone; the second flag is not used by this form.
void T_DatesFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(DateNameDBLEdit), DatDbEdit, PrimDBEdit})
        e->SetReadOnly(!ARowEditable);
    SprDateNameBtn->setEnabled(ARowEditable);
}

// ---- zones of urban-planning value ----

const TTimeSlicedDecl& T_ZonaFrm::Decl()
{
    // The zone's name and value are both columns of the grid, but only the zone's key and the
    // period have editors, so the value is not typed here.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Zona"),
        .CurrentName = "Tek_ZonaFrm",
        .DataSetName = "ZonaCDS_",
        .Generator = QStringLiteral("Zona"),
        .Table = QStringLiteral("Zona"),
        .Caption = QStringLiteral("Зоны градостроительной ценности"),
        .AddCaption = QStringLiteral("Добавить зону"),
        .DelCaption = QStringLiteral("Удалить зону"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы зон градостроительной ценности для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Зоны градостроительной ценности"),
            .Columns
            = {{"Zona", QStringLiteral("Зона градостроительной ценности"), 30}, {"ZonaK", QStringLiteral("Величина"), 10},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

T_ZonaFrm::T_ZonaFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_ZonaFrm;
    setObjectName(QStringLiteral("_ZonaFrm"));
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Зона"),
                {
                    Field(ORMEL_MEMBER(ZonaDBLEdit), "SpZona_ID").List("SpZonaCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprZonaBtn), QStringLiteral("Выбрать из справочника")),
                }),
            PeriodRow(ORMEL_MEMBER(BegDatDBEdit), ORMEL_MEMBER(EndDatDBEdit)),
        });
    // Must run before the connection below, which needs the button, and before LimitZonaList,
    // which uses the zone's lookup box.
    BuildRows(layout);
    QObject::connect(SprZonaBtn, &QPushButton::clicked, this, [this] { actSprZonaExecute(); });
}

void T_ZonaFrm::actSprZonaExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // Written out instead of using ChooseFromBook, because this chooser takes a second dataset
    // beside the book. The same reset of the shared choice is needed.
    services::SprChoice().Choose = false;
    if (!services::ShowSprK(&services::RefBookDataSet(QStringLiteral("SpZonaCDS")),
            &services::RefBookDataSet(QStringLiteral("_SpZonaKCDS")), QStringLiteral("SpZona"),
            QStringLiteral("Классификатор наименований зон градостроительной ценности"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    // An ID of 0 is treated as no choice even if the chooser reported one.
    if (const int id = services::SprChoice().ID; id != 0 && KindAllowed(id, true))
        WriteChoice(QStringLiteral("SpZona_ID"), id);
}

T_ZonaFrm::~T_ZonaFrm() = default;

// The base form's key is passed in along with the master dataset, so the lease rule can be applied
// on top of the ordinary key.
Variant T_ZonaFrm::OwnerKey() const
{
    return LeaseObjectKey(MasterCDS, TTimeSlicedForm::OwnerKey());
}

// The lookup box is narrowed after the rows are open, when the card's street and district can be
// read.
void T_ZonaFrm::AfterOpen()
{
    LimitZonaList();
}

void T_ZonaFrm::LimitZonaList()
{
    if (!services::HasServices() || !CDS)
        return;
    // The keys are taken from the card, not from the zone row. With neither a street nor a
    // district the list is left as it stands.
    const QString filter = ZonaListFilter(IntOf(CDS, QStringLiteral("SpStreet_ID")), IntOf(CDS, QStringLiteral("SpRai_ID")));
    if (filter.isEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpZonaCDS"));
    // The filter names both fields, so a closed book or one lacking either of them is left alone.
    if (!book.Active() || !book.FindField(QStringLiteral("SpStreet_ID")) || !book.FindField(QStringLiteral("SpRai_ID")))
        return;
    // the object's zones only when it has any; the book's own filter is cleared at once
    book.SetFilter(filter);
    // The book is shared with other windows, so the filter may be on only for the few steps below.
    // The emptiness test has to come while it is on.
    book.SetFiltered(true);
    const bool any = !book.IsEmpty();
    // The list is taken while the filter is still on, which is what narrows it.
    if (any)
        ZonaDBLEdit->ApplyListSource();
    book.SetFiltered(false);
    book.SetFilter(QString());
    // No zone matches the place, so the list is taken again with the filter gone and the user sees
    // the whole book.
    if (!any)
        ZonaDBLEdit->ApplyListSource();
}

// The lease keys are filled first, from the master dataset; the zone is only a proposal on top of
// them.
void T_ZonaFrm::FillNewRow(bool)
{
    FillLeaseObjectKeys(MasterCDS, *CDS_);
    // the zone of the object's place is proposed
    Variant zone;
    // The place is read from the master record when there is one, and from the card otherwise.
    services::GetAdrDefZonaID(MasterCDS ? MasterCDS : CDS, zone);
    // A proposal that is Null or not allowed is dropped, and the new row simply starts without a
    // zone.
    if (!zone.IsEmptyOrNull() && KindAllowed(zone.AsInteger(), false))
        CDS_->FieldByName(QStringLiteral("SpZona_ID")).SetValue(zone);
}

// The lookup box, both dates and the book button change together, so a row is either fully
// editable or fully closed.
void T_ZonaFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(ZonaDBLEdit), BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    SprZonaBtn->setEnabled(ARowEditable);
}

// ---- purposes of use ----

bool IsObjectOrPartDataSet(const db::TDataSet* ADataSet)
{
    // The dataset is recognised by the fields it carries, not by its name: either of the two is
    // enough, and a null dataset is neither.
    return ADataSet
        && (ADataSet->FindField(QStringLiteral("SpPartsName_ID")) || ADataSet->FindField(QStringLiteral("SpPomType_ID")));
}

const TTimeSlicedDecl& T_NaznFrm::Decl()
{
    // Rows are tied to their owner through Parts_ID, set as KeyField at the end, and the table
    // behind them is PartsNazn although the alias is Nazn.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Nazn"),
        .CurrentName = "Tek_NaznFrm",
        .DataSetName = "NaznCDS",
        .Generator = QStringLiteral("PartsNazn"),
        .Table = QStringLiteral("PartsNazn"),
        .KindField = QStringLiteral("SpNazn_ID"),
        .Caption = QStringLiteral("Назначение"),
        .AddCaption = QStringLiteral("Добавить назн-е"),
        .DelCaption = QStringLiteral("Удалить назн-е"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы назначений частей помещений для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Назначение"),
            .Columns = {{"Nazn", QStringLiteral("Назначение"), 30}, {"Val", QStringLiteral("Величина"), 10},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}},
        .KeyField = QStringLiteral("Parts_ID")};
    return d;
}

T_NaznFrm::T_NaznFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_NaznFrm;
    setObjectName(QStringLiteral("_NaznFrm"));
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Назначение"),
                {
                    Field(ORMEL_MEMBER(NaznDBLEdit), "SpNazn_ID").List("SpNaznCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprNaznBtn), QStringLiteral("Выбрать из справочника")),
                }),
            Field(ORMEL_MEMBER(ValDBEdit), "Val", QStringLiteral("Величина")),
            PeriodRow(ORMEL_MEMBER(BegDatDBEdit), ORMEL_MEMBER(EndDatDBEdit)),
        });
    BuildRows(layout);
    QObject::connect(SprNaznBtn, &QPushButton::clicked, this, [this] { actSprNaznExecute(); });
    // a typed purpose the user may not use is refused; a chosen one brings its value of today
    NaznDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // Null skips the check, so the purpose can be cleared. The refusal carries no text of its
        // own.
        if (!AValue.IsEmptyOrNull() && !KindAllowed(AValue.AsInteger(), true)) {
            AValid = false;
            AError.clear();
            return;
        }
        // Queued because validation runs before the new key is in the row, and NaznChosen reads
        // the key from there. A cleared purpose is queued too and ends at the zero test.
        QMetaObject::invokeMethod(
            this, [this] { NaznChosen(); }, Qt::QueuedConnection);
    };
}

// For a lease card with ID 7 and Obj_ID 30 the key is 30, so the purposes are those of the object.
// An object or part dataset keeps the ordinary key even if it also has an Obj_ID field.
Variant T_NaznFrm::OwnerKey() const
{
    // a lease object's purposes belong to its object
    if (CDS && !IsObjectOrPartDataSet(CDS) && CDS->FindField(QStringLiteral("Obj_ID")))
        return CDS->FieldByName(QStringLiteral("Obj_ID")).Value();
    return TTimeSlicedForm::OwnerKey();
}

// A row needs an owner, so nothing can be added while the card is closed or has no record.
bool T_NaznFrm::AddAllowed()
{
    return CDS && CDS->Active() && !CDS->IsEmpty();
}

// Object and part cards need nothing more. A lease row also remembers where it was entered: for a
// card with ID 7 and Key_ID 4 it gets ArObj_ID 7 and Arenda_ID 4, beside the object it belongs to.
void T_NaznFrm::FillNewRow(bool)
{
    if (IsObjectOrPartDataSet(CDS) || !CDS->FindField(QStringLiteral("Obj_ID")))
        return;
    CDS_->FieldByName(QStringLiteral("ArObj_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    if (CDS->FindField(QStringLiteral("Key_ID")))
        CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(CDS->FieldByName(QStringLiteral("Key_ID")).Value());
}

// Copies the purpose's current value and its period into the row, replacing what was there.
void T_NaznFrm::NaznChosen()
{
    // Tested again here because the call may arrive late, after the row has been posted or
    // cancelled; writing then would fail or change the wrong row.
    if (!FIsEvent || !InEdit(CDS_) || !CDS_->FindField(QStringLiteral("Val")) || !services::HasServices())
        return;
    const int id = IntOf(CDS_, QStringLiteral("SpNazn_ID"));
    if (id == 0)
        return;
    Variant val;
    TDateTime beg, end;
    // With no current value for the purpose the row is left as it is, including a value typed by
    // hand.
    if (!services::GetCurrentNaznVal(id, val, beg, end))
        return;
    CDS_->FieldByName(QStringLiteral("Val")).SetValue(val);
    // an empty or zero date is no date
    auto setDate = [this](const char* AField, const TDateTime& ADate) {
        db::TField& f = CDS_->FieldByName(QString::fromLatin1(AField));
        // The field is cleared to Null, since a stored zero would be read back as a real date.
        if (ADate.Value() == 0)
            f.Clear();
        else
            f.SetAsDateTime(ADate);
    };
    setDate("BegDat", beg);
    setDate("EndDat", end);
}

void T_NaznFrm::actSprNaznExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // The shared choice is reset for the same reason as in the other choosers; the second dataset
    // holds the purposes' values.
    services::SprChoice().Choose = false;
    if (!services::ShowSprK(&services::RefBookDataSet(QStringLiteral("SpNaznCDS")),
            &services::RefBookDataSet(QStringLiteral("_SpNaznKCDS")), QStringLiteral("SpNazn"),
            QStringLiteral("Справочник назначений"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    if (!KindAllowed(id, true))
        return;
    // The row is put into edit only after the choice has passed, so a cancelled or refused choice
    // leaves it unchanged.
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpNazn_ID")).SetAsInteger(id);
    // Called directly and not queued, because the key is already in the row at this point.
    NaznChosen();
    CanEdit(false);
}

// The value editor is among those switched, so a value brought by the purpose can still be
// corrected in an editable row.
void T_NaznFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(NaznDBLEdit), ValDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    SprNaznBtn->setEnabled(ARowEditable);
}

// ---- area history of a lease object ----

T_SFrm::T_SFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("_SFrm"));
    setWindowTitle(QStringLiteral("Площади объекта"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    // Grid is the active view inside cxGrid and is owned by it; only cxGrid is put into the
    // layout.
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid);
}

// The dataset belongs to the caller and can outlive the window, so the view lets go of it before
// the widgets are destroyed.
T_SFrm::~T_SFrm()
{
    Grid->SetDataSet(nullptr);
}

// With a null dataset only the pointer is stored, and the grid shows nothing new.
void T_SFrm::Init(db::TDataSet* ACDS_, int AObjID, bool AReOpen)
{
    static const forms::TListDecl grid {.StorageName = QStringLiteral("Площадь объекта"),
        .Columns = {{"Val", QStringLiteral("Общая площадь"), 14}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    CDS_ = ACDS_;
    if (!CDS_)
        return;
    // The rows are opened by the object's key first, then the columns are declared against that
    // dataset, and only then is the view attached, so it appears with its final columns.
    services::OpenDataSetWithParam(CDS_, Variant(int32_t(AObjID)), QStringLiteral("Key_ID"), AReOpen);
    forms::ApplyListDecl(grid, *Grid, *CDS_);
    Grid->SetDataSet(CDS_);
    // This is a history to look at: the triggers that would open a cell editor are all turned off.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// ---- encumbrances ----

const TTimeSlicedDecl& T_ServitudeFrm::Decl()
{
    // the lease card embeds it under its own alias; the right holders' forms call the full initialisation
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("ArServitude"),
        .CurrentName = "Tek_ServitudeFrm",
        .DataSetName = "ArServitudeCDS",
        .Generator = QStringLiteral("Servitude"),
        .Table = QStringLiteral("Servitude"),
        .Caption = QStringLiteral("Обременения"),
        .AddCaption = QStringLiteral("Добавить обременение"),
        .DelCaption = QStringLiteral("Удалить обременение"),
        .Grid = {.StorageName = QStringLiteral("Обременения"),
            .Columns = {{"ServitudeReason", QStringLiteral("Причина"), 20}, {"Descript", QStringLiteral("Описание"), 24},
                {"SubjName", QStringLiteral("Субъект"), 24}, {"S", QStringLiteral("Площадь"), 10},
                {"Prim", QStringLiteral("Примечание"), 20}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

// The subject is entered by code or picked from the list; its name beside the code is read-only
// and is written only together with the code.
T_ServitudeFrm::T_ServitudeFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_ServitudeFrm;
    setObjectName(QStringLiteral("_ServitudeFrm"));
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Субъект"),
                {
                    Field(ORMEL_MEMBER(SubjIDEdit), "Subj_ID").OfKind(ui::TValueKind::vkText),
                    Field(ORMEL_MEMBER(SubjNameEdit), "SubjName").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(SprSubjBtn), QStringLiteral("Выбрать из списка")),
                }),
            Row(QStringLiteral("Причина"),
                {
                    Field(ORMEL_MEMBER(ReasonDBLEdit), "SpServitudeReason_ID").List("SpServitudeReasonCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprReasonBtn), QStringLiteral("Выбрать из справочника")),
                }),
            Field(ORMEL_MEMBER(SEdit), "S", QStringLiteral("Площадь")),
            Field(ORMEL_MEMBER(DescriptDBEdit), "Descript", QStringLiteral("Описание")).OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Custom(ORMEL_MEMBER(DocEdit)),
            PeriodRow(ORMEL_MEMBER(BegDatDBEdit), ORMEL_MEMBER(EndDatDBEdit)),
        });
    BuildRows(layout);
    BindDocEdit(DocEdit, DS);
    for (ui::TOrmelDataEditor* e : {DescriptDBEdit, PrimDBEdit})
        e->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*DescriptDBEdit, QStringLiteral("Описание"));
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    QObject::connect(SprSubjBtn, &QPushButton::clicked, this, [this] { actSprSubjExecute(); });
    QObject::connect(SprReasonBtn, &QPushButton::clicked, this, [this] { actSprReasonExecute(); });
    // a typed code is checked, and its subject taken, as the code goes into the row: the editor's line is made anew
    // when the rows open, and a hook on the line made here went with it
    SubjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // The check below writes into the current row, so it is skipped when there is none or when
        // the window is only for viewing.
        if (ViewMode() || !CDS_ || CDS_->IsEmpty())
            return;
        if (!SubjIDEditPropertiesValidate(AValue.IsEmptyOrNull() ? QString() : AValue.AsString())) {
            AValid = false; // refused, and the user told: the row keeps its subject
            AError = QString();
        }
    };
}

// Asked anew on each call, so the owner key, the add check and the filling of new rows follow the
// register the form was opened for.
bool T_ServitudeFrm::TaxPotential() const
{
    try {
        return services::IsReestrInItem(FReestr, QStringLiteral("sNPForm"));
    } catch (const std::exception&) {
        return false; // a database without the item has no such contracts
    }
}

// Gathers the separate arguments into the base form's record and passes them to InitDetail, which
// does the opening.
void T_ServitudeFrm::Init(
    db::TDataSet* ACDS, db::TDataSet* ACDS_, bool AInFormDisplay, int AMode, int AReestr, db::TDataSet* ADocsCDS)
{
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = ACDS_;
    init.InFormDisplay = AInFormDisplay;
    init.Mode = AMode;
    init.Reestr = AReestr;
    init.Docs = ADocsCDS;
    InitDetail(init);
    // Only a window standing on its own gets a starting height and a size grip; an embedded one
    // takes its size from its host.
    if (!InFormDisplay) {
        resize(width(), 400);
        setSizeGripEnabled(true);
    }
}

// The rows are opened by the ordinary key even for a tax-potential contract, where OwnerKey gives
// the object. The call is qualified with the base class, since a plain one would go to the
// override below.
Variant T_ServitudeFrm::OpenKey() const
{
    return TTimeSlicedForm::OwnerKey();
}

Variant T_ServitudeFrm::OwnerKey() const
{
    // a tax-potential contract's encumbrances belong to its object
    if (TaxPotential() && CDS && CDS->FindField(QStringLiteral("Obj_ID")))
        return CDS->FieldByName(QStringLiteral("Obj_ID")).Value();
    return TTimeSlicedForm::OwnerKey();
}

// Both keys are required because new rows depend on them: Obj_ID becomes the owner key and
// ArSubj_ID is copied by FillNewRow. The object is asked for first, so a contract lacking both
// shows one message at a time.
bool T_ServitudeFrm::AddAllowed()
{
    if (!TaxPotential())
        return true;
    if (IntOf(CDS, QStringLiteral("Obj_ID")) == 0) {
        ui::ShowWarningMsg(QStringLiteral("Необходимо указать объект налогового потенциала!"));
        return false;
    }
    if (IntOf(CDS, QStringLiteral("ArSubj_ID")) == 0) {
        ui::ShowWarningMsg(QStringLiteral("Необходимо указать субъекта налогового потенциала!"));
        return false;
    }
    return true;
}

// A tax-potential row is tied to the contract and its subject, any other row to the right holder
// in the master dataset. Without a master no further key is written.
void T_ServitudeFrm::FillNewRow(bool)
{
    if (TaxPotential()) {
        CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
        CDS_->FieldByName(QStringLiteral("ArSubj_ID")).SetValue(CDS->FieldByName(QStringLiteral("ArSubj_ID")).Value());
    } else if (MasterCDS)
        CDS_->FieldByName(QStringLiteral("Owners_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("ID")).Value());
}

bool T_ServitudeFrm::SubjIDEditPropertiesValidate(const QString& ACode)
{
    const QString code = ACode.trimmed();
    // An empty code or the one already in the row is accepted without a search, so leaving the
    // field untouched costs no query and does not put the row into edit.
    if (code.isEmpty() || code == QString::number(IntOf(CDS_, QStringLiteral("Subj_ID"))))
        return true;
    QString fullName, name, inn;
    bool found = false;
    // The wait cursor is turned off on both ways out, and an exception from the search goes on to
    // the caller after that.
    ui::HourGlassOn();
    try {
        found = services::FindUrFizByCode(code, fullName, name, inn, false);
    } catch (...) {
        ui::HourGlassOff();
        throw;
    }
    ui::HourGlassOff();
    if (!found) {
        ui::ShowErrorMsg(QStringLiteral("Для отмены нажмите ESC!"));
        return false;
    }
    // Reached only for a subject that was found. Code and name are written together, so the row
    // does not show one subject's code beside another's name.
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(code.toInt());
    CDS_->FieldByName(QStringLiteral("SubjName")).SetAsString(fullName);
    return true;
}

// Unlike the other choosers this one also opens in view mode, to let the user look at the subject;
// the list is then told that choosing is off.
void T_ServitudeFrm::actSprSubjExecute()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), IntOf(CDS_, QStringLiteral("Subj_ID")),
        !ViewMode(), QString(), QString());
    const services::tSprCommonRecord& c = services::SprChoice();
    // A choice made in view mode, a cancel and the subject already in the row all end here, so the
    // row goes into edit only for a real change.
    if (ViewMode() || !c.Choose || c.ID == IntOf(CDS_, QStringLiteral("Subj_ID")))
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(c.ID);
    CDS_->FieldByName(QStringLiteral("SubjName")).SetValue(c.FullName);
}

void T_ServitudeFrm::actSprReasonExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // The lookup box itself is handed to the chooser, and no result is read back from the shared
    // choice here.
    services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpServitudeReasonCDS")), QStringLiteral("SpServitudeReason"),
        QStringLiteral("Классификатор причин обременений"), true, this, ReasonDBLEdit);
}

// The subject's name is not in the list because the layout made it read-only for good; the two
// buttons follow the row like the editors.
void T_ServitudeFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {SubjIDEdit, static_cast<ui::TOrmelDataEditor*>(ReasonDBLEdit), SEdit, DescriptDBEdit,
             PrimDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    SprSubjBtn->setEnabled(ARowEditable);
    SprReasonBtn->setEnabled(ARowEditable);
}

} // namespace ormel::client::details

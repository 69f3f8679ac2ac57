/*
 * Three forms over TTimeSlicedForm, each made of a static declaration, which the base constructor
 * receives, and a static layout, from which BuildRows sets up the editors. The rest are overrides
 * that the base calls: whether a row may be changed, what a new row is filled with, which editors
 * lock. The zone form does more than the others: it picks its owner key from the master dataset
 * and narrows its lookup list to the address of the object.
 */
#include "client/details/AttributeForms.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_KatZemFrm);
ORMEL_REGISTER_DETAIL_FORM(T_DatesFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ZonaFrm);

namespace {

using namespace forms;

forms::TNode PeriodRow(TMemberRef ABeg, TMemberRef AEnd)
{
    return Row(QStringLiteral("Период действия записи: "),
        {
            Field(std::move(ABeg), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
            Field(std::move(AEnd), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
        });
}

// The layout places this editor as a Custom node without a column, so its source and column are
// set here by hand.
void BindDocEdit(ui::TOrmelDocEdit* ADocEdit, db::TDataSource* ADS)
{
    ADocEdit->SetCaption(QStringLiteral("Документ"));
    ADocEdit->SetDataSource(ADS);
    ADocEdit->SetDataField(QStringLiteral("Docs_ID"));
}

} // namespace

// Street 5 and district 3 give "(SpStreet_ID = 5 or (SpRai_ID = 3 and SpStreet_ID = 0))"; street 5
// alone gives "(SpStreet_ID = 5)", district 3 alone "(SpRai_ID = 3)". Zero means unknown, and two
// zeros give an empty string without brackets, which LimitZonaList takes as "do not filter". The
// outer brackets keep the "or" together if a further condition is joined on.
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

// ---- land categories ----

const TTimeSlicedDecl& T_KatZemFrm::Decl()
{
    // Built on the first call and shared by every instance of the form. Being a static of a
    // function, it is ready when the constructor passes it to the base, whatever the start-up
    // order.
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
    // One layout serves all instances, so it must name members and never hold a pointer taken from
    // one particular form.
    static const TNode layout = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(KatZemDBLEdit), "SpKatZem_ID", QStringLiteral("Категория земель")).List("SpKatZemCDS"),
            Custom(ORMEL_MEMBER(DocEdit)),
            PeriodRow(ORMEL_MEMBER(BegDatDBEdit), ORMEL_MEMBER(EndDatDBEdit)),
        });
    BuildRows(layout);
    BindDocEdit(DocEdit, DS);
}

// The second flag is ignored: all three editors follow the row flag alone. The document link is
// not in the list, so this override leaves its state as it was.
void T_KatZemFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(KatZemDBLEdit), BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
}

// ---- events ----

const TTimeSlicedDecl& T_DatesFrm::Decl()
{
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
            Field(ORMEL_MEMBER(DateNameDBLEdit), "SpDateName_ID", QStringLiteral("Событие")).List("SpDateNameCDS"),
            Field(ORMEL_MEMBER(DatDbEdit), "Dat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
        });
    BuildRows(layout);
    // Must follow BuildRows: PrimDBEdit is null until the layout has been built.
    PrimDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
}

bool T_DatesFrm::RowAllowed() const
{
    // Compares the owner stored in the current row with the card's own record: on card 7 a row
    // with Key_ID 7 may be changed, one with Key_ID 9 may not.
    return IntOf(CDS_, QStringLiteral("Key_ID")) == IntOf(CDS, QStringLiteral("ID"));
}

void T_DatesFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(DateNameDBLEdit), DatDbEdit, PrimDBEdit})
        e->SetReadOnly(!ARowEditable);
}

// ---- zones of urban-planning value ----

const TTimeSlicedDecl& T_ZonaFrm::Decl()
{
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
            Field(ORMEL_MEMBER(ZonaDBLEdit), "SpZona_ID", QStringLiteral("Зона")).List("SpZonaCDS"),
            PeriodRow(ORMEL_MEMBER(BegDatDBEdit), ORMEL_MEMBER(EndDatDBEdit)),
        });
    BuildRows(layout);
}

T_ZonaFrm::~T_ZonaFrm() = default;

// The presence of the Obj_ID column decides, not its value: a master row with ID 12 and Obj_ID 40
// gives 40, and a null Obj_ID is returned as it is. A master without that column, or no master,
// leaves the answer to the base form.
Variant T_ZonaFrm::OwnerKey() const
{
    // a lease object's zones belong to its object
    if (MasterCDS && MasterCDS->FindField(QStringLiteral("Obj_ID")))
        return MasterCDS->FieldByName(QStringLiteral("Obj_ID")).Value();
    return TTimeSlicedForm::OwnerKey();
}

void T_ZonaFrm::AfterOpen()
{
    // The only call, so the list is worked out from the address as it stands at opening; a later
    // change of street or district does not redo it here.
    LimitZonaList();
}

void T_ZonaFrm::LimitZonaList()
{
    if (!services::HasServices() || !CDS)
        return;
    const QString filter = ZonaListFilter(IntOf(CDS, QStringLiteral("SpStreet_ID")), IntOf(CDS, QStringLiteral("SpRai_ID")));
    if (filter.isEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpZonaCDS"));
    // The filter names both columns, so a closed book or one lacking either of them is left alone,
    // and the lookup list with it.
    if (!book.Active() || !book.FindField(QStringLiteral("SpStreet_ID")) || !book.FindField(QStringLiteral("SpRai_ID")))
        return;
    // the object's zones only when it has any; the book's own filter is cleared at once
    book.SetFilter(filter);
    book.SetFiltered(true);
    // Asked while the filter is on, so it tells whether this address has zones of its own, not
    // whether the book has rows.
    const bool any = !book.IsEmpty();
    // ApplyListSource runs exactly once, at one of two moments: here, with the filter still on,
    // when rows match, or after the filter is off when none do, so that an address without zones
    // still gets the full book. Keep any early return out of the stretch between the two
    // SetFiltered calls, or the book would stay filtered for its other users.
    if (any)
        ZonaDBLEdit->ApplyListSource();
    book.SetFiltered(false);
    book.SetFilter(QString());
    if (!any)
        ZonaDBLEdit->ApplyListSource();
}

void T_ZonaFrm::FillNewRow(bool)
{
    // Links the new row to the contract as well as to its object: a master row with ID 12, Key_ID
    // 5 and Obj_ID 40 gives Arenda_ID 5 and ArObj_ID 12, while OwnerKey answers 40. Arenda_ID is
    // left alone when the master has no Key_ID column, and without a master neither is set.
    if (MasterCDS) {
        if (MasterCDS->FindField(QStringLiteral("Key_ID")))
            CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("Key_ID")).Value());
        CDS_->FieldByName(QStringLiteral("ArObj_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("ID")).Value());
    }
}

void T_ZonaFrm::ApplyEditable(bool ARowEditable, bool)
{
    // The cast gives the braced list a single element type; the lookup box and the date editors
    // are declared as different classes, and the loop would not compile without it.
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(ZonaDBLEdit), BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
}

} // namespace ormel::client::details

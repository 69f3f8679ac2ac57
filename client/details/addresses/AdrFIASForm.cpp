/*
 * Shows the addresses of a record read-only and sends changes to a separate address editor. The
 * add button, the edit button and a double click in the grid post pending changes, open that
 * editor on the address dataset and then call CanEdit. Rows also arrive without the editor, as a
 * copy of a building's addresses or from a ready address record. ApplyEditable therefore never
 * unlocks the fields and only decides on the edit button and the planning structure row.
 */
#include "client/details/addresses/AdrFIASForm.h"

#include "client/details/addresses/AddressPageWindow.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/openers/WindowOpeners.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_AdrFIASFrm);

namespace {

using Self = T_AdrFIASFrm;
using namespace forms;

// The current row shown; the address is changed in the editor only.
const TNode& RowLayout()
{
    // The fields are bound to the name columns, not to the book IDs, so they are plain editors
    // with no lists or book buttons.
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(AdrTypeDBEdit), "AdrType", QStringLiteral("Тип адреса")),
            Field(ORMEL_MEMBER(RegionDBEdit), "Region", QStringLiteral("Регион")),
            Field(ORMEL_MEMBER(RaionDBEdit), "Raion", QStringLiteral("Район")),
            Field(ORMEL_MEMBER(SelsovetDBEdit), "Selsovet", QStringLiteral("Поселение")),
            Field(ORMEL_MEMBER(GorodDBEdit), "Gorod", QStringLiteral("Город (н. пункт)")),
            Row(QStringLiteral("Н. пункт города"),
                {
                    Field(ORMEL_MEMBER(NpDBEdit), "NP"),
                    Field(ORMEL_MEMBER(RaiDBEdit), "Rai", QStringLiteral("Р-н города")),
                }),
            Field(ORMEL_MEMBER(PlanStructDBEdit), "PlanStruct", QStringLiteral("Элемент план. структ.")),
            Field(ORMEL_MEMBER(StreetDBEdit), "Street", QStringLiteral("Улица")),
            Row(QStringLiteral("Дом"),
                {
                    Field(ORMEL_MEMBER(DomDBEdit), "Dom"),
                    Field(ORMEL_MEMBER(LiteraDBEdit), "Litera", QStringLiteral("Строение/литера")),
                    Field(ORMEL_MEMBER(KorpusDBEdit), "Korpus", QStringLiteral("Корпус")),
                    Field(ORMEL_MEMBER(KvDBEdit), "Kv", QStringLiteral("Квартира")),
                    Field(ORMEL_MEMBER(RoomDBEdit), "Room", QStringLiteral("Комната")),
                    Field(ORMEL_MEMBER(PostIndexDBEdit), "PostIndex", QStringLiteral("Индекс")),
                }),
            Field(ORMEL_MEMBER(AdrOtherDBEdit), "AdrOther", QStringLiteral("Адр. ориентир")),
        });
    return n;
}

} // namespace

// Declared in full, not derived from another form's declaration. The designated initializers must
// follow the order of the members in TTimeSlicedDecl, so a new setting goes in its place and not
// at the end.
const TTimeSlicedDecl& T_AdrFIASFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Adr"),
        .CurrentName = "Tek_AdrFIASFrm",
        .DataSetName = "AdrCDS_",
        .Generator = QStringLiteral("Adr"),
        .Table = QStringLiteral("Adr"),
        .KindField = QStringLiteral("SpAdrType_ID"),
        .Caption = QStringLiteral("Адреса"),
        .AddCaption = QStringLiteral("Добавить адрес"),
        .DelCaption = QStringLiteral("Удалить адрес"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы адресов для данного объекта!\r\n"),
        .CopyOnlyIntoEmpty = true,
        .Grid = {.StorageName = QStringLiteral("Форма адреса (ФИАС)"),
            .Columns = {{"AdrType", QStringLiteral("Тип"), 12}, {"Region", QStringLiteral("Регион"), 14},
                {"Raion", QStringLiteral("Район"), 14}, {"Selsovet", QStringLiteral("Поселение"), 12},
                {"Gorod", QStringLiteral("Нас.пункт"), 14}, {"Rai", QStringLiteral("Район города"), 12},
                {"NP", QStringLiteral("Н.п. города"), 12}, {"PlanStruct", QStringLiteral("Элемент план. структ."), 12},
                {"Street", QStringLiteral("Улица"), 18}, {"Dom", QStringLiteral("Дом"), 6},
                {"Litera", QStringLiteral("Литера"), 6}, {"Korpus", QStringLiteral("Корпус"), 6},
                {"Kv", QStringLiteral("Квартира"), 6}, {"Room", QStringLiteral("Комната"), 6},
                {"PostIndex", QStringLiteral("Индекс"), 7}, {"AdrOther", QStringLiteral("Адресный ориентир"), 18},
                {"Code", QStringLiteral("Внешний код"), 8}, {"DopField1", QStringLiteral("№ участка"), 8},
                {"DopField2", QStringLiteral("Массив"), 8}}}};
    return d;
}

// The window object is given this form by reference and is held by FWindow. RegisterAs gets only a
// plain pointer to it.
T_AdrFIASFrm::T_AdrFIASFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
    , FWindow(std::make_unique<TAddressPageWindow>(*this, OsnAdr, true))
{
    setObjectName(QStringLiteral("_AdrFIASFrm"));
    BuildRows(RowLayout());
    RegisterAs(FWindow.get());
    // an address is never typed here: "Добавить адрес" and "Редактировать адрес" open the editor
    QObject::disconnect(AddBtn, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddAdrClick(); });
    // The panel is the parent and so owns the button.
    EditBtn = new QPushButton(QStringLiteral("Редактировать адрес"), AddDelPanel);
    EditBtn->setObjectName(QStringLiteral("EditBtn"));
    // Position 1 puts it right after the first item. With another kind of layout the button exists
    // but is not placed.
    if (auto* l = qobject_cast<QHBoxLayout*>(AddDelPanel->layout()))
        l->insertWidget(1, EditBtn);
    QObject::connect(EditBtn, &QPushButton::clicked, this, [this] { EditAdrClick(); });
    // A double click does not depend on the button being enabled, so EditAdrClick tests the
    // conditions itself.
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { EditAdrClick(); });
}

// The answer is the same for any field, in line with ApplyEditable, which sets the editors
// read-only without looking at its arguments.
bool T_AdrFIASFrm::EditorReadOnly(const QString&) const
{
    return true;
}

void T_AdrFIASFrm::AfterOpen()
{
    // The dataset is dereferenced, so it must already be set when this hook runs.
    FWindow->OpenMainAddress(CardForm, *CDS_, OsnAdr);
}

// A new row gets no defaults here; its values come from the address editor or from AddFromAdrRec.
void T_AdrFIASFrm::FillNewRow(bool)
{
}

// Only the row flag counts, and only for the edit button; the second flag is ignored because no
// value can be typed here.
void T_AdrFIASFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e :
        {AdrTypeDBEdit, RegionDBEdit, RaionDBEdit, SelsovetDBEdit, GorodDBEdit, NpDBEdit, RaiDBEdit, PlanStructDBEdit,
            StreetDBEdit, DomDBEdit, LiteraDBEdit, KorpusDBEdit, KvDBEdit, RoomDBEdit, PostIndexDBEdit, AdrOtherDBEdit})
        e->SetReadOnly(true);
    const bool rows = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // A row and a mode other than viewing are needed in any case. Then either an editable row or
    // one of the modes 2, 3 and 4 is enough.
    EditBtn->setEnabled(rows && (ARowEditable || Mode() == 2 || Mode() == 3 || Mode() == 4) && !ViewMode());
    // The field is looked for first, so a dataset without SpPlanStruct_ID just hides the row. It
    // also stays hidden when the current address has no such element.
    const bool plan = rows && CDS_->FindField(QStringLiteral("SpPlanStruct_ID"))
        && !CDS_->FieldByName(QStringLiteral("SpPlanStruct_ID")).IsNull();
    PlanStructDBEdit->setVisible(plan);
}

// The question and the refusal texts are passed to MayReplaceAddresses; the rows are replaced only
// if it agrees.
void T_AdrFIASFrm::ReplaceWithBuildAdr(int BuildID, bool WithMessage)
{
    if (!MayReplaceAddresses(CDS_, BuildID, WithMessage, QStringLiteral("Импорт адресов невозможен, так как объект не указан!"),
            QStringLiteral("Текущие адреса будут заменены на адреса объекта. \r\nВыполнить замену адресов?")))
        return;
    ReplaceRowsWithCopyOf(BuildID);
}

void T_AdrFIASFrm::AddFromAdrRec(const services::TAdrRec& Adr)
{
    // The argument is a reference, so the record is copied before a row is added: changes to the
    // caller's record during that step cannot alter what is written.
    const services::TAdrRec adr = Adr;
    // The qualified name runs the base's own adding of a row, not the editor that this form's add
    // button opens.
    TTimeSlicedForm::AddBtnClick();
    // The row must be in edit and carry the new ID. If adding was refused, the current row is an
    // existing address, and writing the record would overwrite it.
    if (!InEdit(CDS_) || IntOf(CDS_, QStringLiteral("ID")) != NewID)
        return;
    PutAdrRec(*CDS_, adr, true);
    // Posted at once, since the user has no way to finish the row in these read-only fields.
    CDS_->Post();
}

void T_AdrFIASFrm::AddAdrClick()
{
    // CDS needs a current row, but the address dataset may be empty, as this is also how the first
    // address is added.
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || ViewMode())
        return;
    // An unfinished change is posted first, so the editor starts from a dataset that is not in
    // edit.
    if (InEdit(CDS_))
        CDS_->Post();
    // The fourth argument tells whether a main address exists; a null OsnAdr counts as none. The
    // last one is true for a new address, and EditAdrClick passes false for the current one.
    services::ShowAdrFIASEditor(CDS_, CDS, FReestr, OsnAdr && OsnAdr->ID != 0, true);
    CanEdit(false);
}

void T_AdrFIASFrm::EditAdrClick()
{
    // Unlike adding, this needs a current address row, and the mode must be 2, 3 or 4.
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || ViewMode() || !(Mode() == 2 || Mode() == 3 || Mode() == 4))
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    services::ShowAdrFIASEditor(CDS_, CDS, FReestr, OsnAdr && OsnAdr->ID != 0, false);
    CanEdit(false);
}

} // namespace ormel::client::details

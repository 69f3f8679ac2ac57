/*
 * Shows the commission rows of one document or, on two kinds of register, those of a whole
 * contract, and lets the user edit the rows that belong to the current document. BeforeOpen
 * derives SysQueryID from the register, and through AllComShown that value decides the open key,
 * the Main_ID parameter, two extra columns and whether the check box appears. AfterOpen then
 * applies the row filter. CDS supplies the document's own ID, and comparing it with Key_ID of the
 * rows in CDS_ tells own rows from those of other documents.
 */
#include "client/details/documents/_ComForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_ComFrm);

namespace {

using Self = T_ComFrm;
using namespace forms;

// Built on the first call and kept for later forms. The constructor uses the widgets bound here
// right after BuildRows, so an entry removed from the layout leaves its pointer null there.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(AllComCB)),
            Panel(TLayout::Horizontal,
                {
                    Panel(TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(NumDBEdit), "Num", QStringLiteral("Номер")),
                            Field(ORMEL_MEMBER(DatDBEdit), "Dat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(QNumDBEdit), "QNum", QStringLiteral("№ вопроса")),
                        }),
                    Panel(TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("Номер папки")),
                            Row(QStringLiteral("Тип вопроса"),
                                {
                                    Field(ORMEL_MEMBER(QTypeDBLEdit), "SpQType_ID").List("SpQTypeCDS").WithStretch(1),
                                    Button(ORMEL_MEMBER(QTypeBtn), QStringLiteral("..."))
                                        .WithHint(QStringLiteral("Выбрать из справочника")),
                                }),
                            Field(ORMEL_MEMBER(IsRemovedControlDBEdit), "IsRemovedControl", QStringLiteral("Снят с контроля"))
                                .OfKind(ui::TValueKind::vkFlag),
                        }),
                }),
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(ContentDBEdit), "Content", QStringLiteral("Содержание")),
                    Field(ORMEL_MEMBER(ResultDBEdit), "Result", QStringLiteral("Результат")),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
        });
    return n;
}

// Results of GetReestrQueryNameID for which the form works on a whole contract instead of one
// document.
constexpr int kLeaseQuery = 5, kLandLeaseQuery = 8;

} // namespace

// Static, because the constructor hands it to the base class before this object's own members
// exist.
const TTimeSlicedDecl& T_ComFrm::Decl()
{
    // Key_ID is hidden in the grid but has to stay among its fields: the bold drawing looks its
    // column up in the grid's model. DogNum and DogDat are declared for every register and
    // switched on or off in AfterOpen.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Com"),
        .CurrentName = "Tek_ComFrm",
        .DataSetName = "ComCDS_",
        .Generator = QStringLiteral("Com"),
        .Table = QStringLiteral("Com"),
        .KindField = QStringLiteral("SpQType_ID"),
        .Caption = QStringLiteral("Комиссии по объекту"),
        .AddCaption = QStringLiteral("Добавить комиссию"),
        .DelCaption = QStringLiteral("Удалить комиссию"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы комиссий для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Комиссии по объекту"),
            .Columns
            = {{"Num", QStringLiteral("Номер"), 8}, {"Dat", QStringLiteral("Дата"), 10}, {"QNum", QStringLiteral("№ вопроса"), 8},
                {"NKar", QStringLiteral("Номер папки"), 10}, {"QType", QStringLiteral("Тип вопроса"), 14},
                {"Content", QStringLiteral("Содержание"), 30}, {"Result", QStringLiteral("Результат"), 30},
                {"DogNum", QStringLiteral("Номер договора/ДС"), 14}, {"DogDat", QStringLiteral("Дата договора/ДС"), 10},
                {"ChangeUser", QStringLiteral("Изм. пользователем"), 14}, {"ChangeDat", QStringLiteral("Дата изменения"), 12}},
            .HiddenFields = {QStringLiteral("Key_ID")}}};
    return d;
}

T_ComFrm::T_ComFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_ComFrm"));
    AdmWithSp = true;
    // The widget pointers are null until this call, so everything below that touches an editor or
    // button must follow it.
    BuildRows(RowLayout());
    AllComCB->setText(QStringLiteral("Отображать  все комиссии\r\n(по договору и всем ДС)"));
    // Ticked means no row filter, so a contract opens with the rows of all its documents. The box
    // stays hidden until BeforeOpen knows the kind of register.
    AllComCB->setChecked(true);
    AllComCB->setVisible(false);
    // The clicked signal comes from the user and not from setChecked, so setting the box in code
    // does not run the filter.
    QObject::connect(AllComCB, &QCheckBox::clicked, this, [this] { ApplyAllComFilter(); });
    QObject::connect(QTypeBtn, &QPushButton::clicked, this, [this] { QTypeBtnClick(); });
    // a type the user may not use is refused
    QTypeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty type passes, so the field can be cleared. AError is emptied, so this check adds
        // no message text of its own.
        if (!AValue.IsEmptyOrNull() && !KindAllowed(AValue.AsInteger(), false)) {
            AValid = false;
            AError.clear();
        }
    };
    EditMemoOnDoubleClick(*ContentDBEdit, QStringLiteral("Содержание"));
    EditMemoOnDoubleClick(*ResultDBEdit, QStringLiteral("Результат"));
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& AIndex) { services::OpenUserCardFromColumn(*Grid, AIndex.column()); });
    // with all commissions shown, this document's own stand out
    services::SetCustomDrawCell(*Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        if (!AllComShown())
            return;
        // The row in the view can differ from the row in the model, so the index is mapped before
        // Key_ID is read.
        const int row = Grid->DataController().SourceRow(AIndex);
        const int c = Grid->Model().ColumnOfField(QStringLiteral("Key_ID"));
        if (row >= 0 && c >= 0 && Grid->Model().Value(row, c).AsInteger() == DocumentID())
            AOption.font.setBold(true);
    });
}

// Reads CDS, not CDS_: the result is the document the card is open on, whatever commission row is
// current.
int T_ComFrm::DocumentID() const
{
    return IntOf(CDS, QStringLiteral("ID"));
}

bool T_ComFrm::AllComShown() const
{
    return SysQueryID == kLeaseQuery || SysQueryID == kLandLeaseQuery;
}

// SysQueryID must be set first, because AllComShown, and through it OpenKey, depends on it.
// Without services or a register it becomes 0, which gives the plain view of one document.
void T_ComFrm::BeforeOpen()
{
    SysQueryID = services::HasServices() && FReestr != 0 ? services::GetReestrQueryNameID(FReestr) : 0;
    AllComCB->setVisible(AllComShown());
    // all commissions: by the contract's main document; else by this document alone
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("Main_ID")))
            p->SetValue(AllComShown() ? Variant(int32_t(IntOf(CDS, QStringLiteral("Main_ID")))) : Variant(int32_t(0)));
}

// Pairs with the Main_ID parameter set in BeforeOpen: exactly one of the two selects the rows. For
// kind 5 the key is 0 and Main_ID names the contract; for kind 3 Main_ID is 0 and the key is the
// owner's.
Variant T_ComFrm::OpenKey() const
{
    return AllComShown() ? Variant(int32_t(0)) : OwnerKey();
}

// The contract number and date tell rows of different documents apart, so these columns are
// offered just when several documents can be listed.
void T_ComFrm::AfterOpen()
{
    for (const char* field : {"DogNum", "DogDat"}) {
        const int c = Grid->Model().ColumnOfField(QString::fromLatin1(field));
        if (c >= 0)
            ui::SetColumnAvailable(*Grid, c, AllComShown(), AllComShown());
    }
    ApplyAllComFilter();
}

// Narrows the rows already loaded, without reading them again. With document 42 open and the box
// cleared the filter is "Key_ID=42"; with the box ticked, or on other registers, filtering is off.
void T_ComFrm::ApplyAllComFilter()
{
    if (!CDS_ || !CDS_->Active())
        return;
    TQuiet quiet(CDS_);
    if (AllComShown() && !AllComCB->isChecked()) {
        CDS_->SetFilter(QStringLiteral("Key_ID=") + QString::number(DocumentID()));
        CDS_->SetFiltered(true);
    } else
        CDS_->SetFiltered(false);
    // Comes after the filter, which may have left another row current, with another answer from
    // RowAllowed.
    CanEdit(false);
}

void T_ComFrm::FillNewRow(bool)
{
    CDS_->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
}

bool T_ComFrm::RowAllowed() const
{
    // a commission of another document of the contract is only shown here
    return IntOf(CDS_, QStringLiteral("Key_ID")) == DocumentID();
}

// The value flag is ignored: every editor follows the row flag. The "..." button needs its own
// switch, since it changes the type without going through the editor. AllComCB is left out so that
// the view can be switched on a read-only row too.
void T_ComFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {NumDBEdit, NKarDBEdit, DatDBEdit, QNumDBEdit,
             QTypeDBLEdit, ContentDBEdit, ResultDBEdit, PrimDBEdit, IsRemovedControlDBEdit})
        e->SetReadOnly(!ARowEditable);
    QTypeBtn->setEnabled(ARowEditable);
}

// Uses the same SpQTypeCDS list that feeds the type editor in the layout.
void T_ComFrm::QTypeBtnClick()
{
    ChooseKindFromBook("SpQTypeCDS", QStringLiteral("SpQType"), QStringLiteral("Справочник типов вопросов на комиссии"));
}

} // namespace ormel::client::details

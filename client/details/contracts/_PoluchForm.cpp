/*
 * Declares the payee page for the shared time-sliced form and adds what is particular to payees. A
 * payee reaches a row in two ways: its code is typed and checked by the editor's validator, or it
 * is picked in the subjects' list. Either way PoluchName is written along with it, so the grid
 * shows a name that matches the code. Rows are owned by the contract that services find for the
 * card's row, and the card's fields also decide which register's rights apply.
 */
#include "client/details/contracts/_PoluchForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_PoluchFrm);

namespace {

using Self = T_PoluchFrm;
using namespace forms;

// the registers whose rights the recipients follow: land leases and property leases
constexpr int kLandLeaseReestr = 170, kLeaseReestr = 115;

// Built at the first call and shared by later windows, so nothing that belongs to one window
// instance may go into it.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Получатель"),
                {
                    Field(ORMEL_MEMBER(PoluchDBLEdit), "Poluch_ID").OfKind(ui::TValueKind::vkInteger),
                    Field(ORMEL_MEMBER(PoluchNameDBEdit), "PoluchName").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(PoluchBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
            Row(QStringLiteral("Тип получателя"),
                {
                    Field(ORMEL_MEMBER(PoluchTypeDBLEdit), "SpPoluchType_ID").List("SpPoluchTypeCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(PoluchTypeBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Field(ORMEL_MEMBER(DoljaDBEdit), "Dolja", QStringLiteral("Доля, %")),
            Row(QStringLiteral("Период действия: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

} // namespace

const TTimeSlicedDecl& T_PoluchFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Poluch"),
        .CurrentName = "Tek_PoluchFrm",
        .DataSetName = "ArPoluchCDS_",
        .Generator = QStringLiteral("ArPoluch"),
        .Table = QStringLiteral("Poluch"),
        .KindField = QStringLiteral("SpPoluchType_ID"),
        .Caption = QStringLiteral("Получатели платы по договору"),
        .AddCaption = QStringLiteral("Добавить получателя"),
        .DelCaption = QStringLiteral("Удалить получателя"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы Получателей для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Получатели платы по договору"),
            .Columns = {{"Poluch_ID", QStringLiteral("Код"), 8}, {"PoluchName", QStringLiteral("Получатель"), 40},
                {"PoluchType", QStringLiteral("Тип получателя"), 24}, {"Dolja", QStringLiteral("Доля"), 8},
                {"BegDat", QStringLiteral("Дата начала"), 10}, {"EndDat", QStringLiteral("Дата окончания"), 10}}}};
    return d;
}

T_PoluchFrm::T_PoluchFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_PoluchFrm"));
    AdmWithSp = true;
    BuildRows(RowLayout());
    QObject::connect(PoluchBtn, &QPushButton::clicked, this, [this] { ChoosePoluchClick(); });
    QObject::connect(PoluchTypeBtn, &QPushButton::clicked, this, [this] { PoluchTypeBtnClick(); });
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { ChoosePoluchClick(); });
    // An empty or null value is handed on as an empty string instead of being let through, because
    // CheckPoluchCode is what refuses a row without a payee.
    PoluchDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString refusal = CheckPoluchCode(AValue.IsEmptyOrNull() ? QString() : AValue.AsString());
        if (!refusal.isEmpty()) {
            AValid = false;
            AError = refusal;
        }
    };
    // A type that KindAllowed turns down is refused with an empty error text. An empty type is not
    // checked and passes.
    PoluchTypeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValue.IsEmptyOrNull() && !KindAllowed(AValue.AsInteger(), false)) {
            AValid = false;
            AError.clear();
        }
    };
}

// The register is told by the shape of the contract row: if it has a NachPerBegDat field the
// rights are those of 170. Without the field, or without a contract dataset, 115 is taken.
void T_PoluchFrm::BeforeOpen()
{
    // the recipients' rights are those of the contract table, whichever register the card shows
    FReestr = CDS && CDS->FindField(QStringLiteral("NachPerBegDat")) ? kLandLeaseReestr : kLeaseReestr;
}

// The owner is the ID that GetArDogID returns for the card's row, which need not be the ID of that
// row itself.
Variant T_PoluchFrm::OwnerKey() const
{
    return Variant(int32_t(services::GetArDogID(CDS)));
}

// The source row is ignored and the card alone decides: with IsDopSogl equal to 1 no row is
// copied, with another value each row passes.
bool T_PoluchFrm::CopyRow(const db::TDataSet&) const
{
    // an agreement's recipients are its contract's
    return IntOf(CDS, QStringLiteral("IsDopSogl")) != 1;
}

// Expects the new row to be open for editing already, since the type is assigned here without a
// call to Edit.
void T_PoluchFrm::FillNewRow(bool)
{
    CDS_->FieldByName(QStringLiteral("SpPoluchType_ID")).SetAsInteger(1);
}

// PoluchNameDBEdit is left out because the layout already declares it read-only: its text follows
// the code.
void T_PoluchFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e :
        std::initializer_list<ui::TOrmelDataEditor*> {PoluchDBLEdit, PoluchTypeDBLEdit, DoljaDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    PoluchTypeBtn->setEnabled(ARowEditable);
    // Depends on there being a row and not on the right to edit it, as ChoosePoluchClick also
    // opens the list just for viewing.
    PoluchBtn->setEnabled(CDS_ && CDS_->Active() && !CDS_->IsEmpty());
}

// Besides checking, this fills PoluchName on success, so the name is in the row before the method
// returns. An empty result means the code is accepted.
QString T_PoluchFrm::CheckPoluchCode(const QString& ACode)
{
    if (ACode.trimmed().isEmpty()) {
        // The reason is shown here at once; the returned text only tells the user how to leave the
        // editor.
        ui::ShowErrorMsg(QStringLiteral("Получатель обязательно должен быть указан!!!"));
        return QStringLiteral("Для отмены нажмите ESC!");
    }
    QString fullName, name, inn;
    if (!services::FindUrFizByCode(ACode.trimmed(), fullName, name, inn, true))
        return QStringLiteral("Для отмены нажмите ESC!");
    if (CDS_ && CDS_->Active()) {
        // The row may still be in browse state while its editor is being validated, and a field
        // can be assigned only in an edit state.
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("PoluchName")).SetAsString(fullName);
    }
    return {};
}

void T_PoluchFrm::ChoosePoluchClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const bool choose = !ViewMode();
    // SprChoice is one record shared by the choosing windows. It is reset first so that a choice
    // left from an earlier list is not taken for an answer to this one.
    services::SprChoice().Choose = false;
    const bool ok = services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")),
        IntOf(CDS_, QStringLiteral("Poluch_ID")), choose, QString(), QString());
    // The row stays untouched when the list was opened for viewing, was closed without a choice,
    // or returned ID 0.
    if (!choose || !ok || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    // Code and name come from the same choice, so no second search by code is needed.
    CDS_->FieldByName(QStringLiteral("Poluch_ID")).SetAsInteger(services::SprChoice().ID);
    CDS_->FieldByName(QStringLiteral("PoluchName")).SetValue(services::SprChoice().FullName);
}

void T_PoluchFrm::PoluchTypeBtnClick()
{
    ChooseKindFromBook(
        "SpPoluchTypeCDS", QStringLiteral("SpPoluchType"), QStringLiteral("Справочник типов получателей платы по договору"));
}

} // namespace ormel::client::details

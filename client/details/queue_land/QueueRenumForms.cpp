/*
 * Two small dialogs edit a one-row local dataset through bound editors and act on it when OK is
 * pressed. The renumbering dialog keeps its control date in step with the chosen queue kind, which
 * it reads from the shared reference book of kinds. On OK it checks the input and the user's
 * right, saves the date back into that book and only then runs the renumbering. The reason dialog
 * shows a text given by its opener and leaves the typed note on itself as a property.
 */
#include "client/details/queue_land/QueueRenumForms.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/leases/Numbering.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QDate>
#include <QLabel>
#include <QLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TReNumCMCFrm, &TReNumCMCFrm::Init);
ORMEL_REGISTER_WINDOW(TCMCRenumReasonFrm, &TCMCRenumReasonFrm::Init);

using namespace forms;

namespace {

// Opens the shared book if it is closed, so callers may search it at once. The cursor is shared
// too: a caller locates its own kind again before it reads or edits a field.
db::TDataSet& Kinds()
{
    db::TDataSet& k = services::RefBookDataSet(QStringLiteral("SpCMCKindCDS"));
    services::OpenDataSetIfClosed(&k, false, true);
    return k;
}

// Builds the single row the dialog's editors are bound to. The row is posted at once, so later
// code can call Edit without first asking whether a row exists. String fields get a size of 2048;
// other types take size 0.
std::unique_ptr<db::TClientDataSet> ParamsRow(std::initializer_list<std::pair<const char*, TFieldType>> AFields)
{
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->SetName(QStringLiteral("ParamsDS"));
    for (const auto& [name, type] : AFields)
        ds->FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftString ? 2048 : 0);
    ds->CreateDataSet();
    ds->Append();
    ds->Post();
    return ds;
}

} // namespace

// An invalid date, such as a default QDate(), gives the title alone; 1 February 2024 adds the
// bracket with 01.02.2024.
QString ReNumReasonText(const QDate& AControlDate)
{
    QString r = QStringLiteral("Переформирование очереди");
    if (AControlDate.isValid())
        r += QStringLiteral(" (контрольная дата для многодетных ") + AControlDate.toString(QStringLiteral("dd.MM.yyyy"))
            + QLatin1Char(')');
    return r;
}

const TDialogDecl& TReNumCMCFrm::Declaration()
{
    using Self = TReNumCMCFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Переформирование очереди"),
        .Body = {Field(ORMEL_MEMBER(KindEdit), "SpCMCKind_ID", QStringLiteral("Вид очереди")).List("SpCMCKindCDS"),
            Field(ORMEL_MEMBER(ControlDateEdit), "ControlDate", QStringLiteral("Контрольная дата для многодетных*"))
                .OfKind(ui::TValueKind::vkDate),
            Label(QStringLiteral("* при указании контрольной даты, заявления граждан, имеющих трёх и более детей (до 18-ти лет "
                                 "либо до 23-х лет при наличии документа о получении высшего образования) имеют приоритет, при "
                                 "условии, что дата заявления не позже контрольной даты")),
            Field(ORMEL_MEMBER(ReasonPrimEdit), "ReasonPrim", QStringLiteral("Причина")).OfKind(ui::TValueKind::vkMemo)},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 520};
    return d;
}

TReNumCMCFrm::TReNumCMCFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ReNumCMCFrm"));
    Kinds();
    ParamsDS = ParamsRow(
        {{"SpCMCKind_ID", TFieldType::ftInteger}, {"ControlDate", TFieldType::ftDateTime}, {"ReasonPrim", TFieldType::ftString}});
    DS->SetDataSet(ParamsDS.get());
    BuildForm();
    // Without wrapping, the long footnote would ask for the width of its whole text on one line.
    // It is found by its first characters, so the declared text and this prefix must change
    // together.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("* при")))
            l->setWordWrap(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    KindEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        // the kind's date follows the choice once the value is in
        const int kind = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
        QMetaObject::invokeMethod(
            this,
            [this, kind] {
                // Guards against a stale call: if 3 and then 5 were validated before the event
                // loop came round, the call for 3 finds 5 in the row and does nothing.
                if (kind == ParamsDS->FieldByName(QStringLiteral("SpCMCKind_ID")).AsInteger())
                    KindChanged();
            },
            Qt::QueuedConnection);
    };
}

TReNumCMCFrm::~TReNumCMCFrm() = default;

bool TReNumCMCFrm::Init(int QueueKind)
{
    // A kind that is zero, negative or absent from the book is not written to the row; KindChanged
    // still runs and, with no kind chosen, clears the date.
    if (QueueKind > 0 && Kinds().Locate(QStringLiteral("ID"), Variant(int32_t(QueueKind)))) {
        ParamsDS->Edit();
        ParamsDS->FieldByName(QStringLiteral("SpCMCKind_ID")).SetAsInteger(QueueKind);
        ParamsDS->Post();
    }
    KindChanged();
    return true;
}

void TReNumCMCFrm::KindChanged()
{
    const db::TField& kind = ParamsDS->FieldByName(QStringLiteral("SpCMCKind_ID"));
    db::TDataSet& kinds = Kinds();
    Variant date = Variant::Null();
    if (!kind.IsNull() && kinds.Locate(QStringLiteral("ID"), Variant(int32_t(kind.AsInteger()))))
        date = kinds.FieldByName(QStringLiteral("ControlDateForMC")).Value();
    // The row may already be in edit through an editor, or be posted, as after Init; Edit is
    // called only when it is needed.
    if (ParamsDS->State() != db::dsEdit)
        ParamsDS->Edit();
    ParamsDS->FieldByName(QStringLiteral("ControlDate")).SetValue(date.IsEmptyOrNull() ? Variant::Null() : date);
    ParamsDS->Post();
}

bool TReNumCMCFrm::Execute()
{
    if (ParamsDS->State() == db::dsEdit)
        ParamsDS->Post();
    const db::TField& kindField = ParamsDS->FieldByName(QStringLiteral("SpCMCKind_ID"));
    if (kindField.IsNull() || kindField.AsInteger() == 0) {
        services::ShowError(QStringLiteral("Необходимо указать вид очереди!"));
        KindEdit->setFocus();
        return false;
    }
    const int kind = kindField.AsInteger();
    services::TRightQuestion q;
    // The right is asked for the chosen kind, which is why this check follows the one for an empty
    // kind. The message is switched off in the call because the refusal is shown here.
    q.SpReestr_ID = kind;
    q.AdmSpMainOper_ID = 1;
    if (!services::AdmUserCan(q, {.ShowMessage = false})) {
        services::ShowNoRightsMsg(true, QString());
        return false;
    }
    const db::TField& dateField = ParamsDS->FieldByName(QStringLiteral("ControlDate"));
    // An empty date becomes an invalid QDate, and both later uses follow from that: the book gets
    // Null, which removes a date saved earlier, and the reason text omits its bracket.
    const QDate date = dateField.IsNull() ? QDate() : dateField.AsDateTime().ToQDate();
    try {
        db::TDataSet& kinds = Kinds();
        if (!kinds.Locate(QStringLiteral("ID"), Variant(int32_t(kind))))
            throw EOrmelError(QStringLiteral("Вид очереди в справочнике не найден!"));
        // the date is kept with the kind even when the renumbering then fails
        kinds.Edit();
        kinds.FieldByName(QStringLiteral("ControlDateForMC"))
            .SetValue(date.isValid() ? Variant(TDateTime::FromQDate(date)) : Variant::Null());
        kinds.Post();
        // ApplyCDS is given the client dataset type, while the book comes as its base class; a
        // failed cast is treated like a failed save and stops the run before the renumbering.
        auto* cds = dynamic_cast<db::TClientDataSet*>(&kinds);
        if (!cds || !services::ApplyCDS(cds))
            throw EOrmelError(QStringLiteral("Ошибка при сохранении справочника видов очередей!"));
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    int number = 0;
    // the routine shows "Ошибка формирования номера!" with the cause itself
    if (!services::ReNumCMC(
            kind, 0, 2, number, ParamsDS->FieldByName(QStringLiteral("ReasonPrim")).AsString(), ReNumReasonText(date), false))
        return false;
    services::ShowInfo(QStringLiteral("Переформирование очереди выполнено!"));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------------

const TDialogDecl& TCMCRenumReasonFrm::Declaration()
{
    using Self = TCMCRenumReasonFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Укажите причину (примечание) перенумерации очереди"),
        .Body
        = {Field(ORMEL_MEMBER(ReasonTextEdit), "ReasonText", QStringLiteral("Причина")).OfKind(ui::TValueKind::vkMemo).ReadOnly(),
            Field(ORMEL_MEMBER(ReasonPrimEdit), "ReasonPrim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo)},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("  Отменить"),
        .MinWidth = 480};
    return d;
}

TCMCRenumReasonFrm::TCMCRenumReasonFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("CMCRenumReasonFrm"));
    ParamsDS = ParamsRow({{"ReasonText", TFieldType::ftString}, {"ReasonPrim", TFieldType::ftString}});
    DS->SetDataSet(ParamsDS.get());
    BuildForm();
    ReasonTextEdit->SetReadOnly(true);
}

TCMCRenumReasonFrm::~TCMCRenumReasonFrm() = default;

bool TCMCRenumReasonFrm::Init(QString ReasonText)
{
    ParamsDS->Edit();
    ParamsDS->FieldByName(QStringLiteral("ReasonText")).SetAsString(ReasonText);
    ParamsDS->Post();
    return true;
}

bool TCMCRenumReasonFrm::OkBtnClick()
{
    if (ParamsDS->State() == db::dsEdit)
        ParamsDS->Post();
    // The name is not a declared property here, so setProperty stores it as a dynamic one. The
    // opener has to read it while the window object still exists.
    setProperty("ReasonPrim", ParamsDS->FieldByName(QStringLiteral("ReasonPrim")).AsString());
    return true;
}

} // namespace ormel::client::details

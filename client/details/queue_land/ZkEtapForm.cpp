/*
 * Edits the stages of an inspection as rows of a time-sliced form and opens the follow-up stage
 * when a finished one calls for it. A change of stage, result or end date passes a validation
 * handler first; a stage change may have to clear the result, with the user's consent. An accepted
 * value then runs CreateNextEtap from the event loop, which looks up the stage that follows and
 * appends it if it is not yet among the rows. The base form supplies the dataset and the Add
 * action.
 */
#include "client/details/queue_land/ZkEtapForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QTimer>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TzkEtapFrm);

namespace {

using Self = TzkEtapFrm;
using namespace forms;

const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(EtapEdit), "zkSpEtap_ID", QStringLiteral("Этап")).List("zkSpEtapCDS"),
            Field(ORMEL_MEMBER(ExecutorEdit), "Executor_ID", QStringLiteral("Исполнитель")).List("rUsersCDS", "FullName"),
            Row(QStringLiteral("Начало"),
                {
                    Field(ORMEL_MEMBER(BegDatEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                    Label(QStringLiteral("Окончание")),
                    Field(ORMEL_MEMBER(EndDatEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                    Stretch(),
                }),
            Field(ORMEL_MEMBER(ResultEdit), "zkSpEtapResult_ID", QStringLiteral("Результат")).List("zkSpEtapResultCDS"),
            Field(ORMEL_MEMBER(DescriptEdit), "Descript", QStringLiteral("Комментарий")).OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(ResultTextEdit), "ResultText", QStringLiteral("Описание результата"))
                .OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Row(QStringLiteral("Документ"),
                {
                    Field(ORMEL_MEMBER(NDocEdit), "NDoc").ReadOnly().WithStretch(1),
                    Field(ORMEL_MEMBER(DDocEdit), "DDoc").ReadOnly().OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

// Whole days only: the fraction of a TDateTime is the time of day, so 45000.75 gives 45000. An
// empty value gives 0, which CreateNextEtap takes as no end date.
double DayOf(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0 : std::floor(AValue.AsDateTime().Value());
}

} // namespace

const TTimeSlicedDecl& TzkEtapFrm::Decl()
{
    // The grid columns show stage, result and executor through display fields, while the row
    // editors work on the matching ID fields. KeyField ties the rows to their inspection through
    // zkMain_ID.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Etap"),
        .CurrentName = "Tek_zkEtapFrm",
        .DataSetName = "zkEtapCDS",
        .Generator = QStringLiteral("zkEtap"),
        .Table = QStringLiteral("zkEtap"),
        .Caption = QStringLiteral("Этапы проверки"),
        .AddCaption = QStringLiteral("Добавить этап"),
        .DelCaption = QStringLiteral("Удалить этап"),
        .Grid = {.StorageName = QStringLiteral("Этапы проверки МЗК"),
            .Columns = {{"EtapName", QStringLiteral("Этап"), 20}, {"Result", QStringLiteral("Результат"), 16},
                {"Executor", QStringLiteral("Исполнитель"), 16}, {"Descript", QStringLiteral("Комментарий"), 24},
                {"ResultText", QStringLiteral("Описание результата"), 24}, {"Prim", QStringLiteral("Примечание"), 16},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}},
        .KeyParam = QStringLiteral("ID"),
        .KeyField = QStringLiteral("zkMain_ID")};
    return d;
}

TzkEtapFrm::TzkEtapFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("zkEtapFrm"));
    setWindowTitle(Decl().Caption);
    BuildRows(RowLayout());
    services::RefBookDataSet(QStringLiteral("zkSpEtapCDS"));
    services::RefBookDataSet(QStringLiteral("zkSpEtapResultCDS"));
    // what the user changes of the three inputs: the value is the editor's, the others the row's
    const std::pair<ui::TOrmelDataEditor*, const char*> inputs[]
        = {{EtapEdit, "zkSpEtap_ID"}, {ResultEdit, "zkSpEtapResult_ID"}, {EndDatEdit, "EndDat"}};
    for (const auto& [editor, field] : inputs)
        editor->OnValidate = [this, name = QString::fromLatin1(field)](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            if (name == QLatin1String("zkSpEtap_ID") && !StageChangeAccepted(AValue))
                services::RejectEditValue(EtapEdit, {}, AValid, AError);
            // after the editor wrote its value: the rule posts the rows, which an editor's own write may not
            if (AValid)
                QTimer::singleShot(0, this, [this, name, value = AValue] { CreateNextEtap(name, value); });
        };
    for (auto [memo, caption] : {std::pair {DescriptEdit, "Комментарий"}, std::pair {ResultTextEdit, "Описание результата"},
             std::pair {PrimEdit, "Примечание"}})
        EditMemoOnDoubleClick(*memo, QString::fromUtf8(caption));
}

// With result 7 belonging to stage 3, picking stage 3 passes without a question. Picking stage 4
// asks; Yes clears the result and accepts, any other answer refuses the change and keeps the
// result. An empty new stage, or a row without a result, needs no question.
bool TzkEtapFrm::StageChangeAccepted(const Variant& ANew)
{
    const int result = IntOf(CDS_, QStringLiteral("zkSpEtapResult_ID"));
    if (ANew.IsEmptyOrNull() || result == 0)
        return true;
    // a result names the stage it belongs to: another stage cannot keep it
    db::TDataSet& results = services::RefBookDataSet(QStringLiteral("zkSpEtapResultCDS"));
    // If the book is closed or lacks the result, its stage cannot be confirmed, so the question is
    // asked.
    if (results.Active() && results.Locate(QStringLiteral("ID"), Variant(int32_t(result)))
        && IntOf(&results, QStringLiteral("zkSpEtap_ID")) == ANew.AsInteger())
        return true;
    if (ui::MessageDlgButtons(QStringLiteral("При изменении этапа необходимо очистить текущее значение результата этапа!\r\n"
                                             "Выполнить изменение этапа?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Внимание"))
        != 1)
        return false;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("zkSpEtapResult_ID")).Clear();
    return true;
}

void TzkEtapFrm::PressButton(const QString& AName)
{
    if (AName == QLatin1String("AddBtn"))
        AddBtnClick();
}

void TzkEtapFrm::FillNewRow(bool)
{
    // A new stage starts with the current user as its executor; without services the field is not
    // filled here.
    if (services::HasServices())
        CDS_->FieldByName(QStringLiteral("Executor_ID")).SetAsInteger(services::Services().UserID);
}

// The two document editors are absent from this list because the layout declares them read-only.
void TzkEtapFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {
             EtapEdit, ExecutorEdit, BegDatEdit, EndDatEdit, ResultEdit, DescriptEdit, ResultTextEdit, PrimEdit})
        e->SetReadOnly(!ARowEditable);
}

void TzkEtapFrm::CreateNextEtap(const QString& AField, const Variant& ANew)
{
    // The call arrives later than the edit, so the form may meanwhile be hidden, in view mode or
    // without rows. Disabled controls are a sign that other code is walking the dataset, and
    // posting or adding rows would disturb it.
    if (!isVisible() || ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty() || CDS_->ControlsDisabled())
        return;
    // Takes the changed field from the argument and the other two from the row, so the rule does
    // not depend on the new value having reached the dataset.
    auto value = [&](const char* AName) {
        return AField == QLatin1String(AName) ? ANew : CDS_->FieldByName(QString::fromLatin1(AName)).Value();
    };
    const Variant stage = value("zkSpEtap_ID"), result = value("zkSpEtapResult_ID");
    const double end = DayOf(value("EndDat"));
    if (stage.IsEmptyOrNull() || result.IsEmptyOrNull() || end <= 0)
        return;
    // The conditions table maps a stage and its result to the stage that follows; ordering by ID
    // keeps the pick stable when several rows match. A value of 0 or less ends the rule with
    // nothing created.
    const int next = services::GetSQLInt(
        QStringLiteral("select zkSpEtap_ID from zkSpEtapCreateConditions where EtapCreateConditionsType = 1 and "
                       "Initiator_zkSpEtap_ID = :E and Initiator_zkSpEtapResult_ID = :R order by ID"),
        {{QStringLiteral("E"), Variant(int32_t(stage.AsInteger()))},
            {QStringLiteral("R"), Variant(int32_t(result.AsInteger()))}});
    if (next <= 0)
        return;
    // The finished row is saved before the walk and AddBtnClick move away from it.
    if (InEdit(CDS_))
        CDS_->Post();
    const Variant current = CDS_->FieldByName(QStringLiteral("ID")).Value();
    // A next stage that already exists is left as it is, dates included. This also keeps repeated
    // runs from adding duplicates, since each of the three inputs triggers the rule.
    bool present = false;
    {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof() && !present; CDS_->Next())
            present = IntOf(CDS_, QStringLiteral("zkSpEtap_ID")) == next;
    }
    if (!present) {
        AddBtnClick();
        // The fields are written only if AddBtnClick left a row open for input. With an end day of
        // 45000 the new stage begins on 45001.
        if (InEdit(CDS_)) {
            CDS_->FieldByName(QStringLiteral("zkSpEtap_ID")).SetAsInteger(next);
            CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(end + 1));
            CDS_->Post();
        }
    }
    // Returns to the stage the user was editing, whether or not a row was added.
    CDS_->Locate(QStringLiteral("ID"), current);
}

} // namespace ormel::client::details

/*
 * Carries a key typed in a card's look-up editor through the sub-form that keeps its dated rows.
 * The sub-form's own buttons add and save the row, and its dialog result tells whether the step
 * succeeded. A refused step is rolled back in the rows; an accepted one hands back the row's ID
 * and the value valid today, which may belong to different rows.
 */
#include "client/forms/PeriodPickerEntry.h"

#include "client/forms/CardForm.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/services/core/Services.h"
#include "client/services/data/ChoiceCopies.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QPushButton>
#include <QWidget>

namespace ormel::client::forms {

namespace {

bool InEdit(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// 0 stands for no dataset, no ID field or a NULL ID, so callers can treat 0 as "no row".
int IDOf(db::TDataSet* ADataSet)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QStringLiteral("ID")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

int TodayRowID(db::TDataSet* ARows)
{
    // The ID is read from the current row after the search, so a call can move the position in
    // ARows.
    return ARows && ARows->Active() && services::LocateActualRow(ARows, QString(), Variant()) ? IDOf(ARows) : 0;
}

bool ApplyPeriodPickerKey(TCardForm& ACard, ui::TOrmelDBLookupComboBox& AEditor, const TPeriodPicker& APicker, int& ARow,
    Variant& AValue, const std::function<void(const Variant&)>& AAccepted)
{
    const bool given = !AValue.IsEmptyOrNull() && !AValue.AsString().trimmed().isEmpty();
    // Nothing to do counts as success: the card is not being edited, the editor is read-only, or
    // an empty editor had no row anyway. ARow and AValue stay as they came.
    if (!ACard.IsEditMode() || AEditor.ReadOnly() || (ARow == 0 && !given))
        return true;
    db::TDataSet* record = ACard.CDS;
    // Checked before the sub-form is created. A register of 0 counts as missing, just like NULL.
    if (APicker.NeedsReestr) {
        const db::TField* reestr = record ? record->FindField(QStringLiteral("SpReestr_ID")) : nullptr;
        if (!reestr || reestr->IsNull() || reestr->AsInteger() == 0) {
            services::ShowWarning(QStringLiteral("Реестр/Тип объекта учета не указан!"));
            if (auto* e = ui::ChildOf<QWidget>(ACard, QStringLiteral("ReestrDBLEdit")))
                e->setFocus();
            return false;
        }
    }
    const QString alias = QString::fromLatin1(APicker.Alias), field = QString::fromLatin1(APicker.Field);
    ui::TOrmelCustomForm* form = ACard.CreateSubForm(alias, false);
    auto* owning = dynamic_cast<datasets::IOwningWindow*>(form);
    db::TDataSet* rows = owning ? owning->DataSet(QStringLiteral("CDS_")) : nullptr;
    if (!rows)
        return false;
    if (ARow != 0 && !given) {
        const QStringList buttons {QStringLiteral("Да"), QStringLiteral("Отмена")};
        const int answer = APicker.Title ? ui::MessageDlgButtons(QString::fromUtf8(APicker.Question), ui::miConfirmation, buttons,
                               2, QString::fromUtf8(APicker.Title))
                                         : services::AskButtons(QString::fromUtf8(APicker.Question), -6, buttons, 2);
        // Only the first button, answer 1, deletes. Any other answer still returns true, but puts
        // the field's present value back in AValue so the editor shows it again, and ARow keeps
        // its row.
        if (answer != 1) {
            AValue = AEditor.Field() ? AEditor.Field()->Value() : Variant::Null();
            return true;
        }
        if (rows->Locate(QStringLiteral("ID"), Variant(int32_t(ARow))))
            rows->Delete();
        ARow = 0;
        AValue = Variant::Null();
        return true;
    }
    auto* cds = dynamic_cast<db::TClientDataSet*>(rows);
    const bool wasOpen = rows->Active();
    // Marked before any row is touched, so that a refusal undoes this step alone and keeps earlier
    // unsaved changes to the rows.
    const int savePoint = cds && wasOpen ? cds->SavePoint() : 0;
    // A missing or disabled button is simply not pressed; the code after each press finds out from
    // the dataset's state or the form's result.
    auto press = [form](const char* AButton) {
        if (auto* b = ui::ChildOf<QPushButton>(*form, QString::fromLatin1(AButton)); b && b->isEnabled())
            b->click();
    };
    int row = ARow;
    // Success is read from this result alone, so an Accepted left from earlier use must not
    // survive into this step.
    form->setResult(QDialog::Rejected);
    try {
        if (ARow != 0) {
            // EAbort shows no message here; it leads straight to the rollback below.
            if (!rows->Locate(QStringLiteral("ID"), Variant(int32_t(ARow))))
                throw EAbort();
            rows->Edit();
            rows->FieldByName(field).SetValue(AValue);
        } else {
            // the period the rows leave free, as the sub-form would propose it
            TDateTime beg, end;
            const Variant b = owning->Value(QStringLiteral("NewBegDat")), e = owning->Value(QStringLiteral("NewEndDat"));
            // One proposed date is enough to use the form's own period, with the other end left
            // empty. The hook is asked only when both are empty.
            if (!b.IsEmptyOrNull() || !e.IsEmptyOrNull()) {
                beg = b.IsEmptyOrNull() ? TDateTime() : b.AsDateTime();
                end = e.IsEmptyOrNull() ? TDateTime() : e.AsDateTime();
            } else if (const auto& period = QuickEntryHooks().NewValuePeriod)
                period(*form, beg, end);
            // Set before the button is pressed, so the value is already there when the form's add
            // handler runs. For a field X the name is InitX.
            owning->SetValue(QStringLiteral("Init") + field, AValue);
            press("AddBtn");
            // The press returns nothing, so the dataset's state shows whether a new row was really
            // begun.
            if (!InEdit(rows))
                throw EAbort();
            rows->FieldByName(field).SetValue(AValue);
            // An empty date is not written, which leaves whatever the form put in the field.
            if (beg.Value() > 0)
                rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
            if (end.Value() > 0)
                rows->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
            row = IDOf(rows);
        }
        press("SaveExitBtn");
        // a new row takes its key when posted
        if (row == 0 && form->result() == QDialog::Accepted && rows->Active() && !rows->IsEmpty())
            row = IDOf(rows);
    } catch (const EAbort&) {
    } catch (const EOrmelError& e) {
        services::ShowError(e.Message());
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // Refusals and caught errors all arrive here, since none of the handlers above returns.
    if (form->result() != QDialog::Accepted) {
        // the rows as they were before the step
        if (InEdit(rows))
            rows->Cancel();
        // Rows that were open before go back to the save point. Rows opened during this step have
        // no such mark, so all their pending changes are dropped.
        if (cds)
            wasOpen ? cds->SetSavePoint(savePoint) : cds->CancelUpdates();
        return false;
    }
    ARow = row;
    // the record shows the row valid today, or nothing
    Variant actual = Variant::Null();
    // If the new row starts next month, ARow gets its ID while AValue takes the value of the row
    // in force today, or Null when there is none.
    if (services::LocateActualRow(rows, QString(), Variant()))
        actual = rows->FieldByName(field).Value();
    // The search for today's row may have moved the position, so the edited row is made current
    // again.
    if (rows->Active())
        rows->Locate(QStringLiteral("ID"), Variant(int32_t(ARow)));
    AValue = actual;
    // Comes before the callback, so that a callback writing to the record finds it in edit. A
    // record already in edit or insert is left alone.
    if (record && record->Active() && !InEdit(record))
        record->Edit();
    if (AAccepted)
        AAccepted(actual);
    return true;
}

} // namespace ormel::client::forms

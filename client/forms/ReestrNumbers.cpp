/*
 * Numbers a card's record through its register-number window. EditCardNReestr does the work: it
 * either adds a number by itself or shows the window, copies the row in force onto the card in an
 * edit mode, and can take the window's rows back to their state on entry. AskNewCardNReestr is a
 * gate before it that lets through only records already having numbers. The rows are reached
 * through IReestrNumberForm, so the window's class is not needed here.
 */
#include "client/forms/ReestrNumbers.h"

#include "client/services/rights/RecordReestr.h"
#include "core/DateTime.h"
#include "core/Variant.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QDialog>

namespace ormel::client::forms {

QString NReestrWording(int AReestr, int ANumber, const QString& ADefault)
{
    // Seeded with the default, so ADefault is what comes back when the caption lookup writes
    // nothing into w.
    QString w = ADefault;
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(AReestr, QString(), item);
    services::GetNReestrCaption(&item, ANumber, w);
    return w;
}

void EditCardNReestr(IReestrNumberForm* AForm, db::TDataSet* ACardCDS, bool AEditMode, bool Auto, bool IsCheckChanges,
    bool WithQuerySave, const std::function<QString()>& ANumberWord)
{
    if (!AForm || !AForm->NumberRows())
        return;
    db::TDataSet* numbers = AForm->NumberRows();
    auto* rows = dynamic_cast<db::TClientDataSet*>(numbers);
    const bool wasOpen = numbers->Active();
    // Taken before AddNumber or the window can touch the rows, so that a cancel undoes only what
    // happens below.
    const int savePoint = rows && wasOpen ? rows->SavePoint() : 0;
    AForm->SetWithQuerySave(WithQuerySave);
    const double today = TDateTime::Today().Value();
    bool ok = false;
    if (Auto) {
        if (!wasOpen)
            return;
        bool actual = false, numbered = false;
        for (numbers->First(); !numbers->Eof(); numbers->Next()) {
            const db::TField& end = numbers->FieldByName(QStringLiteral("EndDat"));
            // One row with no end, or ending today or later, is enough: with today at 45000 an end
            // of 45000 counts and 44999 does not.
            actual = actual || end.IsNull() || end.AsDateTime().Value() >= today;
            const db::TField* simple = numbers->FindField(QStringLiteral("SimpleNumber"));
            numbered = numbered || (simple && !simple->IsNull() && simple->AsInteger() > 0);
        }
        if (!actual) {
            try {
                ok = AForm->AddNumber(IsCheckChanges) == 1;
            } catch (const std::exception& e) {
                // A refused number leaves ok false, so the rows are handled as after a cancel.
                ui::ShowWarningMsg(QString::fromUtf8(e.what()));
            }
        } else if (numbered)
            return;
        else {
            ui::ShowErrorMsg(QStringLiteral("Не удалось автоматически присвоить ") + ANumberWord() + QStringLiteral("!"));
            ok = AForm->ShowNumbers() == QDialog::Accepted;
        }
    } else
        ok = AForm->ShowNumbers() == QDialog::Accepted;
    if (AEditMode && ACardCDS) {
        // the number in force is the record's copy
        Variant number, date, holder;
        for (numbers->First(); !numbers->Eof(); numbers->Next()) {
            const db::TField& beg = numbers->FieldByName(QStringLiteral("BegDat"));
            const db::TField& end = numbers->FieldByName(QStringLiteral("EndDat"));
            // The first matching row wins. A start up to one day ahead is accepted: with today at
            // 45000, 45001 passes and 45002 does not.
            if ((beg.IsNull() || beg.AsDateTime().Value() <= today + 1) && (end.IsNull() || end.AsDateTime().Value() >= today)) {
                number = numbers->FieldByName(QStringLiteral("NReestr")).Value();
                date = numbers->FieldByName(QStringLiteral("DReestr")).Value();
                holder = numbers->FieldByName(QStringLiteral("UrFiz_ID")).Value();
                break;
            }
        }
        if (ACardCDS->State() != db::dsEdit && ACardCDS->State() != db::dsInsert)
            ACardCDS->Edit();
        const auto put = [ACardCDS](const char* AField, const Variant& AValue) {
            // A card without the field is passed over; with no row in force the Variants are still
            // empty and the card's fields become Null.
            if (db::TField* f = ACardCDS->FindField(QString::fromLatin1(AField)))
                f->SetValue(AValue.IsEmpty() ? Variant::Null() : AValue);
        };
        put("NReestr", number);
        put("DReestr", date);
        put("NReestr_UrFizID", holder);
    }
    if (!ok && AEditMode && rows) {
        // Going back to the save point keeps unsaved changes made before this call; rows that were
        // closed on entry had none, so all updates are dropped.
        if (wasOpen)
            rows->SetSavePoint(savePoint);
        else
            rows->CancelUpdates();
    }
}

bool AskNewCardNReestr(IReestrNumberForm* AForm, db::TDataSet* ACardCDS, bool AEditMode, const QString& AMessage,
    const std::function<QString()>& ANumberWord)
{
    const db::TDataSet* numbers = AForm ? AForm->NumberRows() : nullptr;
    if (!numbers || !numbers->Active() || numbers->IsEmpty())
        return false;
    ui::ShowInfoMsg(AMessage);
    EditCardNReestr(AForm, ACardCDS, AEditMode, false, true, true, ANumberWord);
    // True tells that the window was shown, even if the user cancelled it.
    return true;
}

} // namespace ormel::client::forms

/*
 * Turns a value typed in one card editor into an added, changed or deleted row of the card's cost,
 * code, coefficient or classification rows. While the program's globals are initialized, two hooks
 * are installed that pick a routine by alias; the routine builds its deletion question and calls
 * ValidateQuick, which chooses between add, change and delete. Each of these makes a hidden detail
 * form on the card's rows and does its work inside HiddenStep, which saves or backs out. The state
 * shared between calls is the editor's OrmelFastAccessID: 0 means that no row is bound, AddRow
 * stores the new key there and a completed deletion clears it.
 */
#include "client/details/CardQuickEntry.h"

#include "client/details/ClassificationForm.h"
#include "client/details/CodeForm.h"
#include "client/details/CostForm.h"
#include "client/details/KoefForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/Decimal.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <cmath>

namespace ormel::client::details {

namespace {

// The rows' form of the alias, hidden, on the card's rows (made when the card has none yet) and limited to the kind.
template <typename TForm>
std::unique_ptr<TForm> HiddenForm(forms::TCardForm& ACard, const char* AAlias, const char* ASource, int ASpID)
{
    auto form = std::make_unique<TForm>();
    form->UseFullValidate = true;
    const QString alias = QString::fromLatin1(AAlias);
    // ASource matters only when the card has no data set under this alias yet; rows that exist are
    // reused, so the hidden form sees the card's unsaved changes too.
    db::TDataSet* rows = ACard.DetailDataSet(alias);
    if (!rows)
        rows = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ASource)), alias, &ACard,
            true, true, true, ACard.Mode(), false);
    // The init carries bare pointers to the card and its data sets. Callers keep the returned form
    // in a local variable, so it is gone before the card can be.
    TTimeSlicedInit init;
    init.CDS = ACard.CDS;
    init.Rows = rows;
    init.Card = &ACard;
    init.ForSpID = ASpID;
    init.InFormDisplay = false;
    init.InitDocID = ACard.TekEditDocID;
    // DetailDataSet gives null for an alias the card does not hold, as the test on the rows above
    // shows, so Docs may be null here.
    init.Docs = ACard.DetailDataSet(QStringLiteral("Docs"));
    init.Mode = ACard.Mode();
    init.OldID = ACard.OldCDSID;
    init.Reestr = ACard.OrmelProperties().Reestr();
    form->InitDetail(init);
    return form;
}

// One step on a hidden form: the work, then the form's save. A step refused or failed cancels the row in
// edit, gives back the fast-access key it was to take (when given) and leaves the form without saving.
template <typename TForm, typename FWork> bool HiddenStep(TForm& AForm, FWork AWork, int* AFastAccessID = nullptr)
{
    // The save stands inside the try as well: a SaveExitBtnClick that throws takes the same way
    // back as a refused step. The callers learn of a failure only through the false result.
    try {
        AWork();
        AForm.SaveExitBtnClick();
        return true;
    } catch (const std::exception&) {
        // Cancel comes before the form is closed, so that half-filled values do not stay behind in
        // rows the card goes on using. After a refusal that came before Edit or the add button
        // there is nothing to cancel.
        if (InEdit(AForm.CDS_))
            AForm.CDS_->Cancel();
        // Only AddRow passes the key. If it stored 57 and Post then throws, the editor goes back
        // to 0 and the next value typed is an addition again. A failed change or deletion keeps
        // its key, since that row still exists.
        if (AFastAccessID)
            *AFastAccessID = 0;
        AForm.ExitBtnClick();
        return false;
    }
}

// The row of that key made current; a missing row ends the step.
void LocateRow(db::TDataSet* ARows, int AID)
{
    if (!ARows->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
        throw EAbort();
}

// A new row through the form's add button once ACheck lets it, AFill's values in it, its key the editor's.
template <typename TForm, typename FCheck, typename FFill>
bool AddRow(TForm& AForm, int& AFastAccessID, FCheck ACheck, FFill AFill)
{
    // The order is check, add, fill, take the key, post. AFastAccessID refers to the editor's own
    // field, so the editor is bound to the new row as soon as the key is read.
    return HiddenStep(
        AForm,
        [&] {
            // Asked before the add button is pressed, so a refused value never creates a row.
            if (!ACheck())
                throw EAbort();
            AForm.AddBtnClick();
            // The add button may end without a row in edit; AFill would then write to whatever row
            // is current, so the step stops here.
            if (!InEdit(AForm.CDS_))
                throw EAbort();
            AFill();
            // Read while the new row is still the one in edit. The key must therefore be in the
            // row before Post.
            AFastAccessID = IntOf(AForm.CDS_, QStringLiteral("ID"));
            AForm.CDS_->Post();
        },
        &AFastAccessID);
}

// The row of that key changed by ASet once ACheck lets it.
template <typename TForm, typename FCheck, typename FSet> bool ChangeRow(TForm& AForm, int ARowID, FCheck ACheck, FSet ASet)
{
    // The row is found and the value checked before Edit, so a refusal leaves the row untouched.
    // If ASet throws, for example on a text that is no number, the row is already in edit and
    // HiddenStep cancels it.
    return HiddenStep(AForm, [&] {
        LocateRow(AForm.CDS_, ARowID);
        if (!ACheck())
            throw EAbort();
        AForm.CDS_->Edit();
        ASet();
        AForm.CDS_->Post();
    });
}

// The row of that key deleted through the form's delete button.
template <typename TForm> bool DeleteRow(TForm& AForm, int ARowID)
{
    // No check of the value is needed here. The deletion goes through the form's button rather
    // than straight to the data set, so the form's own handling of a deletion applies.
    return HiddenStep(AForm, [&] {
        LocateRow(AForm.CDS_, ARowID);
        AForm.DelBtnClick();
    });
}

// The check for kinds that have no rule for their value: costs, coefficients and classification
// descriptions. Codes pass CheckCodeValue instead.
const auto kAlways = [] { return true; };

// In modes 1 and 7 quick entry leaves the rows alone: ValidateQuick accepts the value without any
// work, and the classification routine skips its search for the current row.
bool ViewMode(const forms::TCardForm& ACard)
{
    const int mode = ACard.Mode();
    return mode == 1 || mode == 7;
}

// Text of spaces only counts as blank, so typing "  " over a bound value leads to the deletion
// question and not to a row holding spaces.
bool Blank(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty();
}

// An amount as typed ("1 500,25"); a text that is no number is refused.
Decimal Amount(const Variant& AValue)
{
    // The plain space and the no-break space (U+00A0) may both separate thousands, so both are
    // removed: "1 500,25" reaches the parser as "1500,25".
    QString text = AValue.AsString().trimmed();
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    Decimal d;
    // Callers run this inside the fill or set step, when the row is already in edit, so the throw
    // makes HiddenStep cancel that row.
    if (!Decimal::TryParse(text, d))
        throw EOrmelError(QStringLiteral("Неверное значение величины: ") + AValue.AsString());
    return d;
}

// The common frame of the validation: accept at once, ask before a deletion, else add or change.
template <typename TEdit, typename FAdd, typename FChange, typename FDelete>
bool ValidateQuick(
    TEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, const QString& AQuestion, FAdd AAdd, FChange AChange, FDelete ADelete)
{
    // With key 0 and a blank value there is nothing to add or delete, so leaving an empty editor
    // is accepted without opening a form.
    if (ViewMode(ACard) || AEdit.ReadOnly() || (AEdit.OrmelFastAccessID == 0 && Blank(AValue)))
        return true;
    // Raised for the whole time the rows are being changed. TBack lowers it on every way out, a
    // return or an exception, so the editor cannot stay marked as validating.
    AEdit.OrmelFastAccessIsValidating = true;
    struct TBack {
        TEdit& E;
        ~TBack() { E.OrmelFastAccessIsValidating = false; }
    } back {AEdit};
    // From here on, key 0 means that the value is not blank, because the blank case has returned
    // above.
    if (AEdit.OrmelFastAccessID == 0)
        return AAdd();
    // The key is not 0: a value that is not blank overwrites the bound row, a blank one goes on to
    // the question.
    if (!Blank(AValue))
        return AChange();
    // Answer 1 is the first button, "Да"; any other answer keeps the row.
    if (services::AskButtons(AQuestion, -2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) == 1) {
        const bool done = ADelete();
        // The editor is unbound only after a deletion that succeeded, so its next value adds a new
        // row. After a failure the key still points to the existing row.
        if (done)
            AEdit.OrmelFastAccessID = 0;
        return done;
    }
    // Deletion declined: the editor gets its field's value back and the result is true, so the
    // user can leave it. With key 57, a cleared text and "Отмена", row 57 is untouched and its old
    // value is shown again. An editor without a field gets an empty value.
    AValue = AEdit.Field() ? AEdit.Field()->Value() : Variant();
    return true;
}

// The kind's full name; its short name when the book has no full one.
QString FullName(const char* ATable, int AID)
{
    // Tried in this order, the first text that is not blank wins. If both are blank the result is
    // an empty string and the question shows empty quotes.
    for (const char* field : {"FullName", "Name"}) {
        const Variant v = services::SprValue(QString::fromLatin1(ATable), AID, QString::fromLatin1(field));
        if (!v.IsEmptyOrNull() && !v.AsString().trimmed().isEmpty())
            return v.AsString();
    }
    return {};
}

// the cards reach the routines through their hook
const bool kHooked = [] {
    // A constant is used only so that its initializer runs and assigns the hooks; the value true
    // itself carries no meaning.
    forms::QuickEntryHooks().Validate
        = [](ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
              if (AAlias == QLatin1String("Cost"))
                  return ValidateCardCostEdit(AEdit, AValue, ACard, ASpID);
              if (AAlias == QLatin1String("Code"))
                  return ConfirmDeleteCardCode(AEdit, AValue, ACard, ASpID);
              if (AAlias == QLatin1String("Koef"))
                  return ApplyCardKoefValue(AEdit, AValue, ACard, ASpID);
              // An alias with no routine here is accepted as typed, and no row is touched.
              return true;
          };
    forms::QuickEntryHooks().ValidateMemo
        = [](ui::TOrmelDBMemo& AEdit, Variant& AValue, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
              // For any other alias the first operand is already true, so the classification
              // routine is not called and the value is accepted.
              return AAlias != QLatin1String("Classification") || SetClassificationValueFromEdit(AEdit, AValue, ACard, ASpID);
          };
    return true;
}();

} // namespace

// The lambdas capture by reference and read OrmelFastAccessID when they run, not when they are
// made, so they use the key the editor holds at that moment. The code, coefficient and
// classification routines are built the same way.
bool ValidateCardCostEdit(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID)
{
    const QString question = QStringLiteral("Вы хотите удалить текущее значение экономического показателя \"")
        + FullName("SpCost", AShowForSp_ID) + QStringLiteral("\"?");
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddCardCost(AEdit, AValue, ACard, AShowForSp_ID); },
        [&] { return ChangeCardCost(AEdit.OrmelFastAccessID, AValue, ACard, AShowForSp_ID); },
        [&] { return DeleteCardCost(AEdit.OrmelFastAccessID, ACard, AShowForSp_ID); });
}

// The default date is asked of the form before the row is added and is written only when it is
// greater than 0; otherwise Dat_In keeps what the add button gave it.
bool AddCardCost(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID)
{
    auto form = HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID);
    TDateTime dat;
    form->GetDefaultCostDate(AShowForSp_ID, dat);
    return AddRow(*form, AEdit.OrmelFastAccessID, kAlways, [&] {
        // The sum is passed on as a Decimal, without a detour through a binary floating-point
        // number.
        form->CDS_->FieldByName(QStringLiteral("Summa")).SetAsBCD(Amount(AValue));
        if (dat.Value() > 0)
            form->CDS_->FieldByName(QStringLiteral("Dat_In")).SetAsDateTime(dat);
    });
}

// Overwrites the sum of the existing row and leaves its date as it was. No second row is made, so
// the former sum is not kept as history.
bool ChangeCardCost(int ACostID, const Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID)
{
    auto form = HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID);
    return ChangeRow(*form, ACostID, kAlways, [&] { form->CDS_->FieldByName(QStringLiteral("Summa")).SetAsBCD(Amount(AValue)); });
}

bool DeleteCardCost(int ACostID, forms::TCardForm& ACard, int AShowForSp_ID)
{
    auto form = HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID);
    return DeleteRow(*form, ACostID);
}

// Despite its name this is the whole validation of a code editor: it adds and changes as well, and
// asks only before a deletion.
bool ConfirmDeleteCardCode(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    const QString question = QStringLiteral("Вы хотите удалить текущее значение классификационного кода \"")
        + FullName("SpCode", ASpID) + QStringLiteral("\"?");
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddCardCode(AEdit, AValue, ACard, ASpID); },
        [&] { return ChangeCardCode(AEdit.OrmelFastAccessID, AValue, ACard, ASpID); },
        [&] { return DeleteCardCode(AEdit.OrmelFastAccessID, ACard, ASpID); });
}

// The kind is not written here: T_CodeFrm::FillNewRow puts it in SpCode_ID from the form's
// ForSp_ID. CheckCodeValue runs before the row exists, so a registration number already taken adds
// nothing.
bool AddCardCode(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_CodeFrm>(ACard, "Code", "CodeCDS_", ASpID);
    TDateTime beg, end;
    // The result is ignored because each date is tested by itself below: 0 means not proposed, and
    // the field then keeps what the form put in it.
    form->CalcDatesForCode(ASpID, beg, end);
    return AddRow(
        *form, AEdit.OrmelFastAccessID, [&] { return form->CheckCodeValue(ASpID, AValue); },
        [&] {
            form->CDS_->FieldByName(QStringLiteral("Val")).SetAsString(AValue.AsString().trimmed());
            if (beg.Value() != 0)
                form->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
            if (end.Value() != 0)
                form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
        });
}

// Only Val is replaced; the period of the row stays, so a new value holds for the same dates as
// the old one.
bool ChangeCardCode(int ARowID, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_CodeFrm>(ACard, "Code", "CodeCDS_", ASpID);
    return ChangeRow(
        *form, ARowID, [&] { return form->CheckCodeValue(ASpID, AValue); },
        [&] { form->CDS_->FieldByName(QStringLiteral("Val")).SetAsString(AValue.AsString().trimmed()); });
}

bool DeleteCardCode(int ARowID, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_CodeFrm>(ACard, "Code", "CodeCDS_", ASpID);
    return DeleteRow(*form, ARowID);
}

// ---- a coefficient ----

namespace {

// Land plots and land leases keep their coefficients in the land table.
const char* KoefSource(forms::TCardForm& ACard)
{
    // The name chosen matters only when the card has no "Koef" rows yet; HiddenForm otherwise
    // takes the rows the card already has.
    const int kind = services::GetReestrQueryNameID(ACard.OrmelProperties().Reestr());
    return kind == 3 || kind == 8 ? "LKoefCDS_" : "KoefCDS_";
}

// Adding, changing and deleting all get their form here, so the three cannot disagree about the
// source table.
std::unique_ptr<T_KFrm> HiddenKoefForm(forms::TCardForm& ACard, int ASpID)
{
    return HiddenForm<T_KFrm>(ACard, "Koef", KoefSource(ACard), ASpID);
}

} // namespace

bool ApplyCardKoefValue(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AForSp_ID)
{
    const QString question = QStringLiteral("Вы хотите удалить текущее значение коэффициента \"") + FullName("SpKoef", AForSp_ID)
        + QStringLiteral("\"?");
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddCardKoefValue(AEdit, AValue, ACard, AForSp_ID); },
        [&] { return ChangeCardKoefValue(AEdit.OrmelFastAccessID, AValue, ACard, AForSp_ID); },
        [&] { return DeleteCardKoefValue(AEdit.OrmelFastAccessID, ACard, AForSp_ID); });
}

// Unlike the code routine, this one writes the kind into the row itself. A date of 0 is skipped,
// which leaves that end of the period as the form set it.
bool AddCardKoefValue(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int AForSp_ID)
{
    auto form = HiddenKoefForm(ACard, AForSp_ID);
    TDateTime beg, end;
    form->CalcDatesForNewValue(AForSp_ID, beg, end);
    return AddRow(*form, AEdit.OrmelFastAccessID, kAlways, [&] {
        form->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(AForSp_ID);
        // The text goes through Amount first, so spaces between thousands are allowed, and is then
        // stored as a floating-point number, unlike a cost.
        form->CDS_->FieldByName(QStringLiteral("Val")).SetAsFloat(Amount(AValue).ToDouble());
        if (beg.Value() > 0)
            form->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
        if (end.Value() > 0)
            form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
    });
}

bool ChangeCardKoefValue(int AKoefID, const Variant& AValue, forms::TCardForm& ACard, int AForSp_ID)
{
    auto form = HiddenKoefForm(ACard, AForSp_ID);
    return ChangeRow(
        *form, AKoefID, kAlways, [&] { form->CDS_->FieldByName(QStringLiteral("Val")).SetAsFloat(Amount(AValue).ToDouble()); });
}

bool DeleteCardKoefValue(int AKoefID, forms::TCardForm& ACard, int AForSp_ID)
{
    auto form = HiddenKoefForm(ACard, AForSp_ID);
    return DeleteRow(*form, AKoefID);
}

// ---- a description kept as a classification value ----

namespace {

// The category's value valid today among the card's rows (a description the card shows without its row's ID).
int CurrentValueRow(db::TDataSet* ARows, int ASpID)
{
    // Rows that are missing or closed give 0, the same answer as no match, and the caller then
    // treats a typed text as an addition.
    if (!ARows || !ARows->Active())
        return 0;
    // A date is a count of days whose fraction is the time of day. Rounding both sides down
    // compares whole days: an end of 45000.6 still covers day 45000.
    const double today = std::floor(TDateTime::Today().Value());
    services::TDataSetWalk walk(ARows);
    for (ARows->First(); !ARows->Eof(); ARows->Next()) {
        if (IntOf(ARows, QStringLiteral("SpClassificationCategory_ID")) != ASpID)
            continue;
        const db::TField& b = ARows->FieldByName(QStringLiteral("BegDat"));
        const db::TField& e = ARows->FieldByName(QStringLiteral("EndDat"));
        // An empty start or end leaves that side open, and both limits belong to the period. If
        // several rows of the category are valid today, the first in the data set's order is
        // taken.
        if ((b.IsNull() || std::floor(b.AsDateTime().Value()) <= today)
            && (e.IsNull() || std::floor(e.AsDateTime().Value()) >= today))
            return IntOf(ARows, QStringLiteral("ID"));
    }
    return 0;
}

} // namespace

// The search runs even for a blank text. Without it a cleared description would reach
// ValidateQuick with key 0 and be accepted while its row stayed; with the key found, the deletion
// question is asked.
bool SetClassificationValueFromEdit(ui::TOrmelDBMemo& AEdit, Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    if (AEdit.OrmelFastAccessID == 0 && !ViewMode(ACard) && !AEdit.ReadOnly()) {
        // the rows are read once here, so that a description shown is changed, not doubled
        auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
        // If the card shows the text of row 80, the key goes from 0 to 80 and a new text changes
        // that row. If nothing is valid today it stays 0 and the text is added.
        AEdit.OrmelFastAccessID = CurrentValueRow(form->CDS_, ASpID);
        // This form only served to read the rows. It is closed before ValidateQuick starts, as
        // each step there makes a form of its own.
        form->SaveExitBtnClick();
    }
    const QString question = QStringLiteral("Вы хотите удалить текущее значение для \"")
        + FullName("SpClassificationCategory", ASpID) + QStringLiteral("\"?");
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddClassificationValue(AEdit, AValue, ACard, ASpID); },
        [&] { return ChangeClassificationValue(AEdit.OrmelFastAccessID, AValue, ACard, ASpID); },
        [&] { return DeleteClassificationValue(AEdit.OrmelFastAccessID, ACard, ASpID); });
}

// The period comes from the category's free dates as the form computes them, and a date of 0 is
// not written. The description goes to Prim exactly as typed, not trimmed as a code is.
bool AddClassificationValue(ui::TOrmelDBMemo& AEdit, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
    TDateTime beg, end;
    form->CalcDatesForClassification(ASpID, beg, end);
    return AddRow(*form, AEdit.OrmelFastAccessID, kAlways, [&] {
        if (beg.Value() != 0)
            form->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
        if (end.Value() != 0)
            form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
        form->CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(AValue.AsString());
    });
}

// Replaces the description only; the period and the other fields of the row stay as they are.
bool ChangeClassificationValue(int ARowID, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
    return ChangeRow(
        *form, ARowID, kAlways, [&] { form->CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(AValue.AsString()); });
}

bool DeleteClassificationValue(int ARowID, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
    return DeleteRow(*form, ARowID);
}

} // namespace ormel::client::details

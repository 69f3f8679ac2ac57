/*
 * Adds, changes or deletes one dated row of a card (a cost, a code, a coefficient, a
 * classification text, a right holder) from a single editor on that card, and opens the rows of
 * that kind in a window. The card calls in through the hooks; ValidateQuick picks add, change or
 * delete from the editor's OrmelFastAccessID (the key of the row it stands for, 0 for none) and
 * from whether the value is blank. The chosen routine builds a hidden rows' form over the card's
 * data set and works through that form's own buttons inside HiddenStep, which turns an exception
 * into a plain false. The windows use the same forms, shown, once a value still being typed is
 * written.
 */
#include "client/details/attributes/CardQuickEntry.h"

#include "client/details/costs/ClassificationForm.h"
#include "client/details/costs/CodeForm.h"
#include "client/details/costs/CostForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/owners/OwnerKaznaForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/Decimal.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <cmath>
#include <initializer_list>

namespace ormel::client::details {

namespace {

// The card's rows of the alias, made when the card has none yet.
db::TDataSet* CardRows(forms::TCardForm& ACard, const char* AAlias, const char* ASource)
{
    const QString alias = QString::fromLatin1(AAlias);
    db::TDataSet* rows = ACard.DetailDataSet(alias);
    // The card is asked by alias first, so a set it already holds is used as it stands; ASource
    // matters only when the set has to be made.
    if (!rows)
        rows = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ASource)), alias, &ACard,
            true, true, true, ACard.Mode(), false);
    return rows;
}

// The rows' form of the alias on the card's rows, limited to the kind: hidden (its checks in full, as though
// shown) or to be shown by the caller.
template <typename TForm>
std::unique_ptr<TForm> HiddenForm(
    forms::TCardForm& ACard, const char* AAlias, const char* ASource, int ASpID, bool AHidden = true)
{
    auto form = std::make_unique<TForm>();
    form->UseFullValidate = AHidden;
    db::TDataSet* rows = CardRows(ACard, AAlias, ASource);
    TTimeSlicedInit init;
    // The card's own record is the owner and the rows are its detail, so the form works on the
    // card's data sets and not on copies made here.
    init.CDS = ACard.CDS;
    init.Rows = rows;
    init.Card = &ACard;
    init.ForSpID = ASpID;
    init.InFormDisplay = false;
    init.InitDocID = ACard.TekEditDocID;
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
    // Work and save share one try: a save that throws counts as a refusal just like a failed
    // check. The exception ends here, and callers learn only true or false.
    try {
        AWork();
        AForm.SaveExitBtnClick();
        return true;
    } catch (const std::exception&) {
        // The failure may come before any row is in edit, as when LocateRow finds nothing, so
        // Cancel is called only when there is something to cancel.
        if (InEdit(AForm.CDS_))
            AForm.CDS_->Cancel();
        // AddRow stores the new row's key before posting it. If the post or the save then fails, a
        // key left behind would make the next typed value a change of a row that was never kept.
        if (AFastAccessID)
            *AFastAccessID = 0;
        AForm.ExitBtnClick();
        return false;
    }
}

// The row of that key made current; a missing row ends the step.
void LocateRow(db::TDataSet* ARows, int AID)
{
    // EAbort carries no message; it only ends the step, and HiddenStep turns it into false.
    if (!ARows->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
        throw EAbort();
}

// A new row through the form's add button once ACheck lets it, AFill's values in it, its key the editor's.
template <typename TForm, typename FCheck, typename FFill>
bool AddRow(TForm& AForm, int& AFastAccessID, FCheck ACheck, FFill AFill)
{
    // Order matters here: the check runs before the add button, so a refused value creates no row.
    // The form may itself decline to add, and the InEdit test catches that before AFill writes to
    // whatever row happens to be current.
    return HiddenStep(
        AForm,
        [&] {
            if (!ACheck())
                throw EAbort();
            AForm.AddBtnClick();
            if (!InEdit(AForm.CDS_))
                throw EAbort();
            AFill();
            // The key is taken while the new row is still in edit, so the row must have its ID
            // before the post. With key 57 stored, the next value typed in the same editor changes
            // row 57 instead of adding another.
            AFastAccessID = IntOf(AForm.CDS_, QStringLiteral("ID"));
            AForm.CDS_->Post();
        },
        &AFastAccessID);
}

// The row of that key changed by ASet once ACheck lets it.
template <typename TForm, typename FCheck, typename FSet> bool ChangeRow(TForm& AForm, int ARowID, FCheck ACheck, FSet ASet)
{
    // No key is passed to HiddenStep, so a refused change leaves the editor tied to its existing
    // row. The row is located before ACheck, which may therefore rely on it being the current one.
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
    // The editor's key is not touched here; ValidateQuick clears it once the deletion is reported
    // as done.
    return HiddenStep(AForm, [&] {
        LocateRow(AForm.CDS_, ARowID);
        AForm.DelBtnClick();
    });
}

// For the kinds that have no check of their own before the row is added or changed; the form's
// checks still apply.
const auto kAlways = [] { return true; };

bool ViewMode(const forms::TCardForm& ACard)
{
    // In modes 1 and 7 ValidateQuick accepts the value without writing, and the classification row
    // is not looked up either.
    const int mode = ACard.Mode();
    return mode == 1 || mode == 7;
}

bool Blank(const Variant& AValue)
{
    // Null is tested before the text is read. A text of spaces only is blank too, so typing spaces
    // over an existing value asks for its deletion.
    return AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty();
}

// An amount as typed ("1 500,25"); a text that is no number is refused.
Decimal Amount(const Variant& AValue)
{
    // Ordinary and no-break spaces both go, since grouped thousands may be pasted with either: "1
    // 500,25" reaches TryParse as "1500,25".
    QString text = AValue.AsString().trimmed();
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    Decimal d;
    // The callers run this inside the fill or set step, when the row is already in edit; the
    // exception makes HiddenStep cancel that row.
    if (!Decimal::TryParse(text, d))
        throw EOrmelError(QStringLiteral("Неверное значение величины: ") + AValue.AsString());
    return d;
}

// The common frame of the validation: accept at once, ask before a deletion, else add or change.
template <typename TEdit, typename FAdd, typename FChange, typename FDelete>
bool ValidateQuick(
    TEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, const QString& AQuestion, FAdd AAdd, FChange AChange, FDelete ADelete)
{
    // Nothing is to be written in view mode, in a read-only editor, or when a blank value meets an
    // editor without a row. Accepting lets the user leave the field.
    if (ViewMode(ACard) || AEdit.ReadOnly() || (AEdit.OrmelFastAccessID == 0 && Blank(AValue)))
        return true;
    // an accepted value keeps the flag for the editor's change, which tells the value from one the program writes
    AEdit.OrmelFastAccessIsValidating = true;
    // The destructor clears the flag on each way out that did not accept, an exception included,
    // so no return path has to remember it.
    struct TBack {
        TEdit& E;
        bool Accepted = false;
        ~TBack()
        {
            if (!Accepted)
                E.OrmelFastAccessIsValidating = false;
        }
    } back {AEdit};
    // The single = is meant: it records the answer for the destructor of back and returns it in
    // one go.
    auto answer = [&back](bool AAccepted) { return back.Accepted = AAccepted; };
    // With key 0 and "12" a row is added; with key 57 and "15" row 57 is changed; with key 57 and
    // an empty text the question about deletion follows.
    if (AEdit.OrmelFastAccessID == 0)
        return answer(AAdd());
    if (!Blank(AValue))
        return answer(AChange());
    // Only the answer 1 deletes. Any other result goes on to restore the old value below.
    if (services::AskButtons(AQuestion, -2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) == 1) {
        const bool done = ADelete();
        // The key is dropped only after a deletion that succeeded; after a refused one the editor
        // still stands for its row.
        if (done)
            AEdit.OrmelFastAccessID = 0;
        return answer(done);
    }
    // The user kept the value, so the editor gets back what its field holds, or an empty Variant
    // when it is bound to no field. This counts as accepted, otherwise the blank text would hold
    // the user in the editor.
    AValue = AEdit.Field() ? AEdit.Field()->Value() : Variant();
    return answer(true);
}

// The kind's full name; its short name when the book has no full one.
QString FullName(const char* ATable, int AID)
{
    // A full name that is null or only spaces falls through to the short one. When both are blank
    // the result is empty and the question shows just a pair of quotes.
    for (const char* field : {"FullName", "Name"}) {
        const Variant v = services::SprValue(QString::fromLatin1(ATable), AID, QString::fromLatin1(field));
        if (!v.IsEmptyOrNull() && !v.AsString().trimmed().isEmpty())
            return v.AsString();
    }
    return {};
}

// the cards reach the routines through their hook
const bool kHooked = [] {
    // Runs during static initialisation; the bool exists only so that this initialiser is
    // executed. The cards therefore need no call to this code, and each assignment below replaces
    // whatever the hook held before.
    forms::QuickEntryHooks().Validate
        = [](ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
              if (AAlias == QLatin1String("Cost"))
                  return ValidateCardCostEdit(AEdit, AValue, ACard, ASpID);
              if (AAlias == QLatin1String("Code"))
                  return ConfirmDeleteCardCode(AEdit, AValue, ACard, ASpID);
              if (AAlias == QLatin1String("Koef"))
                  return ApplyCardKoefValue(AEdit, AValue, ACard, ASpID);
              if (AAlias == QLatin1String("Owners"))
                  return ValidateCardOwnerEdit(AEdit, AValue, ACard, ASpID);
              // An alias with no routine here is accepted unchanged, so the hook does not block
              // other editors.
              return true;
          };
    forms::QuickEntryHooks().Show = [](ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
        if (AAlias == QLatin1String("Cost"))
            ShowCardCostFrm(AEdit, ACard, ASpID);
        else if (AAlias == QLatin1String("Code"))
            ShowCardCodeFrm(AEdit, ACard, ASpID);
        else if (AAlias == QLatin1String("Koef"))
            ShowCardKoefFrm(AEdit, ACard, ASpID);
        else if (AAlias == QLatin1String("Owners"))
            ShowCardOwnersOfType(AEdit, ACard, ASpID);
    };
    forms::QuickEntryHooks().ShowMemo = [](ui::TOrmelDBMemo& AEdit, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
        if (AAlias == QLatin1String("Classification"))
            ShowClassificationHistory(AEdit, ACard, ASpID);
    };
    forms::QuickEntryHooks().ValidateMemo
        = [](ui::TOrmelDBMemo& AEdit, Variant& AValue, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
              // Another alias makes the left side true and is accepted at once; for
              // "Classification" the right side runs and its result decides.
              return AAlias != QLatin1String("Classification") || SetClassificationValueFromEdit(AEdit, AValue, ACard, ASpID);
          };
    forms::QuickEntryHooks().CurrentMemoRow = [](ui::TOrmelDBMemo&, forms::TCardForm& ACard, const QString& AAlias, int ASpID) {
        // Here 0 means that no row was found, the same meaning it has in OrmelFastAccessID.
        return AAlias == QLatin1String("Classification") ? CurrentClassificationRow(ACard, ASpID) : 0;
    };
    forms::QuickEntryHooks().NewValuePeriod = [](ui::TOrmelCustomForm& AForm, TDateTime& OutBD, TDateTime& OutED) {
        // Both dates are emptied first, so a form that is not a TTimeSlicedForm gives back empty
        // dates rather than the caller's old ones.
        OutBD = OutED = TDateTime();
        if (auto* form = dynamic_cast<TTimeSlicedForm*>(&AForm))
            form->CalcDatesForNewValue(0, OutBD, OutED);
    };
    return true;
}();

} // namespace

bool ValidateCardCostEdit(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID)
{
    // The question is put together before ValidateQuick decides anything, so the reference book is
    // read at each validation, even when nothing is asked.
    const QString question = QStringLiteral("Вы хотите удалить текущее значение экономического показателя \"")
        + FullName("SpCost", AShowForSp_ID) + QStringLiteral("\"?");
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddCardCost(AEdit, AValue, ACard, AShowForSp_ID); },
        [&] { return ChangeCardCost(AEdit.OrmelFastAccessID, AValue, ACard, AShowForSp_ID); },
        [&] { return DeleteCardCost(AEdit.OrmelFastAccessID, ACard, AShowForSp_ID); });
}

bool AddCardCost(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID)
{
    auto form = HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID);
    TDateTime dat;
    // The date is fetched before AddRow puts a new row into the same data set. When there is none,
    // Dat_In stays as the add button left it.
    form->GetDefaultCostDate(AShowForSp_ID, dat);
    return AddRow(*form, AEdit.OrmelFastAccessID, kAlways, [&] {
        form->CDS_->FieldByName(QStringLiteral("Summa")).SetAsBCD(Amount(AValue));
        if (dat.Value() > 0)
            form->CDS_->FieldByName(QStringLiteral("Dat_In")).SetAsDateTime(dat);
    });
}

bool ChangeCardCost(int ACostID, const Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID)
{
    auto form = HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID);
    // Only the sum is replaced; the row keeps its date. The amount goes in as a decimal, so it
    // does not pass through a binary double.
    return ChangeRow(*form, ACostID, kAlways, [&] { form->CDS_->FieldByName(QStringLiteral("Summa")).SetAsBCD(Amount(AValue)); });
}

bool DeleteCardCost(int ACostID, forms::TCardForm& ACard, int AShowForSp_ID)
{
    auto form = HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID);
    return DeleteRow(*form, ACostID);
}

bool ConfirmDeleteCardCode(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    const QString question = QStringLiteral("Вы хотите удалить текущее значение классификационного кода \"")
        + FullName("SpCode", ASpID) + QStringLiteral("\"?");
    // Despite its name the routine handles all three cases, adding and changing a code as well as
    // deleting it.
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddCardCode(AEdit, AValue, ACard, ASpID); },
        [&] { return ChangeCardCode(AEdit.OrmelFastAccessID, AValue, ACard, ASpID); },
        [&] { return DeleteCardCode(AEdit.OrmelFastAccessID, ACard, ASpID); });
}

bool AddCardCode(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_CodeFrm>(ACard, "Code", "CodeCDS_", ASpID);
    TDateTime beg, end;
    // The period is worked out before the new row exists, so that row cannot count in it.
    form->CalcDatesForCode(ASpID, beg, end);
    // CheckCodeValue gets the value as typed and runs before a row is added; the trimmed text is
    // what gets stored.
    return AddRow(
        *form, AEdit.OrmelFastAccessID, [&] { return form->CheckCodeValue(ASpID, AValue); },
        [&] {
            form->CDS_->FieldByName(QStringLiteral("Val")).SetAsString(AValue.AsString().trimmed());
            // A zero date means none was worked out, and that end of the period is left as the
            // form set it.
            if (beg.Value() != 0)
                form->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
            if (end.Value() != 0)
                form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
        });
}

bool ChangeCardCode(int ARowID, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_CodeFrm>(ACard, "Code", "CodeCDS_", ASpID);
    // ChangeRow has already made the row current when CheckCodeValue runs. The period is not
    // recalculated for a changed code.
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
    // The alias stays "Koef" for either table, so the choice takes effect only when CardRows has
    // to create the set.
    const int kind = services::GetReestrQueryNameID(ACard.OrmelProperties().Reestr());
    return kind == 3 || kind == 8 ? "LKoefCDS_" : "KoefCDS_";
}

std::unique_ptr<T_KFrm> HiddenKoefForm(forms::TCardForm& ACard, int ASpID)
{
    // Add, change and delete all get their form here, so they agree on the source table.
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

bool AddCardKoefValue(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int AForSp_ID)
{
    auto form = HiddenKoefForm(ACard, AForSp_ID);
    TDateTime beg, end;
    form->CalcDatesForNewValue(AForSp_ID, beg, end);
    return AddRow(*form, AEdit.OrmelFastAccessID, kAlways, [&] {
        // The kind is written explicitly, besides being passed to the form as its limit.
        form->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(AForSp_ID);
        // The text is parsed as a decimal, with the same refusal as for a cost, and then stored as
        // a floating-point number.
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
    // With no open rows the answer is 0, which the callers read as "nothing to change yet".
    if (!ARows || !ARows->Active())
        return 0;
    const double today = std::floor(TDateTime::Today().Value());
    services::TDataSetWalk walk(ARows);
    for (ARows->First(); !ARows->Eof(); ARows->Next()) {
        // The category is compared here as well, so the result does not depend on the form having
        // limited the rows.
        if (IntOf(ARows, QStringLiteral("SpClassificationCategory_ID")) != ASpID)
            continue;
        const db::TField& b = ARows->FieldByName(QStringLiteral("BegDat"));
        const db::TField& e = ARows->FieldByName(QStringLiteral("EndDat"));
        // Whole days are compared, both ends count and a null end is open. With today as day 100,
        // a row of 90 to 100 fits, one of 90 to 99 does not, and a start of 100.6 is floored to
        // 100 and fits. The first fitting row in the set's order wins.
        if ((b.IsNull() || std::floor(b.AsDateTime().Value()) <= today)
            && (e.IsNull() || std::floor(e.AsDateTime().Value()) >= today))
            return IntOf(ARows, QStringLiteral("ID"));
    }
    return 0;
}

} // namespace

int CurrentClassificationRow(forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
    // The form is built only to have the rows ready; the key is read before the form is closed.
    const int id = CurrentValueRow(form->CDS_, ASpID);
    form->SaveExitBtnClick();
    return id;
}

bool SetClassificationValueFromEdit(ui::TOrmelDBMemo& AEdit, Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    // This must come before ValidateQuick, which branches on the key. If row 57 is found, typed
    // text changes it, and an emptied memo asks about deletion instead of being accepted silently.
    // The conditions mirror those in ValidateQuick, so no form is built when nothing could be
    // written.
    if (AEdit.OrmelFastAccessID == 0 && !ViewMode(ACard) && !AEdit.ReadOnly()) {
        // the rows are read once here, so that a description shown is changed, not doubled
        auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
        AEdit.OrmelFastAccessID = CurrentValueRow(form->CDS_, ASpID);
        form->SaveExitBtnClick();
    }
    const QString question = QStringLiteral("Вы хотите удалить текущее значение для \"")
        + FullName("SpClassificationCategory", ASpID) + QStringLiteral("\"?");
    return ValidateQuick(
        AEdit, AValue, ACard, question, [&] { return AddClassificationValue(AEdit, AValue, ACard, ASpID); },
        [&] { return ChangeClassificationValue(AEdit.OrmelFastAccessID, AValue, ACard, ASpID); },
        [&] { return DeleteClassificationValue(AEdit.OrmelFastAccessID, ACard, ASpID); });
}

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
        // The text is stored as typed, without trimming, unlike a code. Texts of spaces only do
        // not come here from ValidateQuick, which treats them as blank.
        form->CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(AValue.AsString());
    });
}

bool ChangeClassificationValue(int ARowID, const Variant& AValue, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
    // Only the text is replaced; the row keeps its period and its key.
    return ChangeRow(
        *form, ARowID, kAlways, [&] { form->CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(AValue.AsString()); });
}

bool DeleteClassificationValue(int ARowID, forms::TCardForm& ACard, int ASpID)
{
    auto form = HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID);
    return DeleteRow(*form, ARowID);
}

// ---- the rows of a kind in their own window ----

namespace {

// A value typed and not yet written goes in first; a refused one leaves the window unopened.
bool PendingValueWritten(ui::TOrmelDataEditor& AEdit)
{
    // A read-only or untouched editor has nothing pending, so the window may open at once.
    if (AEdit.ReadOnly() || !AEdit.Modified())
        return true;
    try {
        AEdit.FinishEditing();
        return true;
    } catch (const EOrmelError& e) {
        // A refusal with a message is shown to the user, while EAbort stays silent. Both end in
        // false; any other exception passes on to the caller.
        ui::ShowErrorMsg(e.Message());
    } catch (const EAbort&) {
    }
    return false;
}

// The grid sorted by the columns of those captions, in that order (a caption the grid lacks is skipped).
void SortByCaptions(TTimeSlicedForm& AForm, std::initializer_list<std::pair<const char*, Qt::SortOrder>> AColumns)
{
    // Columns are found by their header text, so a caption here must match the grid's header
    // exactly. Renaming a header drops that column from the sort without an error.
    QAbstractItemModel* model = AForm.Grid->model();
    std::vector<ui::TDataSetProxy::TSortColumn> sort;
    for (const auto& [caption, order] : AColumns)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(caption)) {
                // The place in the vector is the sort priority, and the first column with the
                // caption is taken if several share it.
                sort.push_back({c, order});
                break;
            }
    AForm.Grid->DataController().SetSortColumns(std::move(sort));
}

// The form of the card's rows of the kind shown modally; the editor shows what the window left.
template <typename TForm, typename TEdit>
void ShowRowsOfKind(
    TEdit& AEdit, std::unique_ptr<TForm> AForm, std::initializer_list<std::pair<const char*, Qt::SortOrder>> ASort)
{
    // Sorting comes before ShowModal, which returns only when the window is closed; the form is
    // then destroyed before the editor is touched.
    SortByCaptions(*AForm, ASort);
    AForm->ShowModal();
    AForm.reset();
    // A value accepted on the way in leaves this flag set. It is cleared here so that later
    // changes made by the program are not taken for typed ones.
    AEdit.OrmelFastAccessIsValidating = false;
}

} // namespace

void ShowCardKoefFrm(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int AForSp_ID)
{
    // The kind is tested first, so with kind 0 nothing is written or opened. The pending value is
    // written before the form is built, which lets the window include it.
    if (AForSp_ID == 0 || !PendingValueWritten(AEdit))
        return;
    // The last argument, false, makes the form one to be shown, without the full checks forced on
    // a hidden form. Newest periods come first, and equal starts are ordered by name.
    ShowRowsOfKind(AEdit, HiddenForm<T_KFrm>(ACard, "Koef", KoefSource(ACard), AForSp_ID, false),
        {{"Начало", Qt::DescendingOrder}, {"Коэффициент", Qt::AscendingOrder}});
}

void ShowCardCodeFrm(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int ASpID)
{
    if (ASpID == 0 || !PendingValueWritten(AEdit))
        return;
    ShowRowsOfKind(AEdit, HiddenForm<T_CodeFrm>(ACard, "Code", "CodeCDS_", ASpID, false),
        {{"Дата начала", Qt::DescendingOrder}, {"Наименование показателя (кода)", Qt::AscendingOrder}});
}

void ShowCardCostFrm(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int AShowForSp_ID)
{
    if (AShowForSp_ID == 0 || !PendingValueWritten(AEdit))
        return;
    // AddCardCost gives a cost one date and no period, so the sort goes by that date.
    ShowRowsOfKind(AEdit, HiddenForm<T_CostFrm>(ACard, "Cost", "CostCDS_", AShowForSp_ID, false),
        {{"На дату", Qt::DescendingOrder}, {"Показатель", Qt::AscendingOrder}});
}

void ShowClassificationHistory(ui::TOrmelDBMemo& AEdit, forms::TCardForm& ACard, int ASpID)
{
    if (ASpID == 0 || !PendingValueWritten(AEdit))
        return;
    ShowRowsOfKind(AEdit, HiddenForm<T_ClassificationFrm>(ACard, "Classification", "ClassificationCDS_", ASpID, false),
        {{"Начало", Qt::DescendingOrder}, {"Элемент классификации", Qt::AscendingOrder}});
}

// ---- a right holder of a type ----

namespace {

// The card's right holders of the type in the treasury holders' form.
std::unique_ptr<T_OwnerKaznaFrm> OwnersForm(forms::TCardForm& ACard, int AOwnerType, bool AHidden = true)
{
    auto form = std::make_unique<T_OwnerKaznaFrm>();
    form->UseFullValidate = AHidden;
    // Right holders are set up through InitOwners with its own arguments, which is why HiddenForm
    // is not used. The rows still come from CardRows, and the owner type limits them as the kind
    // does elsewhere.
    form->InitOwners(ACard.CDS, CardRows(ACard, "Owners", "OwnerKaznaCDS_"), ACard.OrmelProperties().Reestr(), ACard.OldCDSID,
        ACard.Mode(), ACard.IsOwnerForm, ACard.DetailDataSet(QStringLiteral("Docs")), ACard.TekEditDocID, false, AOwnerType,
        &ACard);
    return form;
}

// The subject of the code in the current row, as the form's subject editor takes it; false when it did not.
bool SubjectTaken(T_OwnerKaznaFrm& AForm, const Variant& ACode)
{
    // The validator's outcome is judged by the row itself: for "125 " the code becomes "125", and
    // the subject is taken only if SpOwner_ID then holds 125. The row has to be in edit already,
    // so the callers use this inside the fill or set step.
    const QString code = ACode.AsString().trimmed();
    AForm.OwnerIDDBEditPropertiesValidate(code);
    return IntOf(AForm.CDS_, QStringLiteral("SpOwner_ID")) == code.toInt();
}

} // namespace

bool ValidateCardOwnerEdit(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AOwnerType)
{
    return ValidateQuick(
        AEdit, AValue, ACard, QStringLiteral("Вы хотите удалить субъекта?"),
        [&] { return AddCardOwner(AEdit, AValue, ACard, AOwnerType); },
        [&] { return ChangeCardOwner(AEdit.OrmelFastAccessID, AValue, ACard, AOwnerType); },
        [&] { return DeleteCardOwner(AEdit.OrmelFastAccessID, ACard, AOwnerType); });
}

bool AddCardOwner(ui::TOrmelDBTextEdit& AEdit, const Variant& ACode, forms::TCardForm& ACard, int AOwnerType)
{
    auto form = OwnersForm(ACard, AOwnerType);
    TDateTime beg, end;
    form->CalcDatesForNewOwner(AOwnerType, beg, end);
    return AddRow(*form, AEdit.OrmelFastAccessID, kAlways, [&] {
        // A refused subject ends the step before the period is written; HiddenStep then cancels
        // the new row and sets the editor's key back to 0.
        if (!SubjectTaken(*form, ACode))
            throw EAbort();
        if (beg.Value() > 0)
            form->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
        if (end.Value() > 0)
            form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
    });
}

bool ChangeCardOwner(int ARowID, const Variant& ACode, forms::TCardForm& ACard, int AOwnerType)
{
    auto form = OwnersForm(ACard, AOwnerType);
    // Only the subject is entered anew and no dates are written here. On a refusal the edit is
    // cancelled and the row keeps its former holder.
    return ChangeRow(*form, ARowID, kAlways, [&] {
        if (!SubjectTaken(*form, ACode))
            throw EAbort();
    });
}

bool DeleteCardOwner(int ARowID, forms::TCardForm& ACard, int AOwnerType)
{
    auto form = OwnersForm(ACard, AOwnerType);
    return DeleteRow(*form, ARowID);
}

void ShowCardOwnersOfType(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int AOwnerType)
{
    // The same order as in the other windows: a refused subject code keeps the window closed, and
    // an accepted one is already among the rows when the form is built.
    if (AOwnerType == 0 || !PendingValueWritten(AEdit))
        return;
    ShowRowsOfKind(
        AEdit, OwnersForm(ACard, AOwnerType, false), {{"Начало", Qt::DescendingOrder}, {"Тип субъекта", Qt::AscendingOrder}});
}

} // namespace ormel::client::details

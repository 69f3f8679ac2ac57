/*
 * Runs the checks and follow-up work around posting, deleting and scrolling rows of the reference
 * books, chosen by dataset name and by the fields a dataset has. Before a post, a history detail
 * goes to its family's checks, a listed name passes unchecked, a book with its own checks runs
 * those, and the rest get the generic set. A refusal shows a message and aborts by exception, so
 * the first failed check ends the sequence. After a post or deletion, a history writes its current
 * value into the master row. Many rules depend on an editing window being registered, and they
 * reach it by string names through ISpWindow.
 */
#include "client/refbooks/SpRules.h"
#include "client/refbooks/SprNames.h"

#include "client/datamodule/OwningWindows.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/SpCatalogue.h"
#include "client/refbooks/SpDataModule.h"
#include "client/rules/RuleTools.h"
#include "client/services/checks/RowRules.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"

namespace ormel::client::refbooks {

namespace {

using services::ShowError;
using services::ShowWarning;

// Compares through Same, as the single-name branches below do, so both ways of choosing a rule
// agree on which names are equal.
bool OneOf(const QString& AName, std::initializer_list<const char*> ANames)
{
    for (const char* n : ANames)
        if (Same(AName, n))
            return true;
    return false;
}

// Gives null when the dataset has no such field. The rules lean on this: a check written as "f &&
// ..." simply does not apply to a book without the column.
db::TField* F(db::TDataSet& ADataSet, const char* AName)
{
    return ADataSet.FindField(QString::fromLatin1(AName));
}

// An absent field counts as empty. Passing F(...) straight in therefore makes the column itself
// mandatory, while testing the pointer first makes the check optional. A value of spaces counts as
// filled here, unlike in BlankText.
bool Empty(const db::TField* AField)
{
    return !AField || AField->IsNull() || AField->AsString().isEmpty();
}

bool BlankText(const db::TField* AField)
{
    return !AField || AField->IsNull() || AField->AsString().trimmed().isEmpty();
}

// Works on the text, so it serves string and numeric fields alike. Null, blank, "0", "abc" and a
// number too large for int all count as zero; "12" does not, and neither does "-3".
bool Zero(const db::TField* AField)
{
    if (!AField || AField->IsNull() || AField->AsString().trimmed().isEmpty())
        return true;
    bool ok = false;
    const int v = AField->AsString().trimmed().toInt(&ok);
    return !ok || v == 0;
}

// True only while a new row is waiting for its first post; editing a stored row gives false, so
// checks tied to this leave existing rows alone.
bool Inserting(const db::TDataSet& ADataSet)
{
    return ADataSet.State() == db::dsInsert;
}

// The refusal: the error box, the window's editor focused, the post aborted silently.
[[noreturn]] void Refuse(
    TSPDM& AModule, const QString& AText, const char* AWindow = nullptr, const char* AEditor = nullptr, bool AWarning = false)
{
    // The message comes first, so the user has read it before the focus moves to the editor at
    // fault.
    AWarning ? ShowWarning(AText) : ShowError(AText);
    // Focusing is a courtesy: it needs both names and a registered window, and it is wrapped so
    // that a failure in it does not take the place of the abort below.
    if (AWindow && AEditor)
        if (ISpWindow* w = AModule.Window(QString::fromLatin1(AWindow)))
            datasets::Swallowed([&] { w->SpFocus(QString::fromLatin1(AEditor)); });
    // Must leave by exception: the function is [[noreturn]], and callers put no return after it.
    Abort();
}

// A null flag asks only that the window is registered; otherwise the window must also report the
// flag as set.
bool WindowWith(TSPDM& AModule, const char* AWindow, const char* AFlag)
{
    ISpWindow* w = AModule.Window(QString::fromLatin1(AWindow));
    return w && (!AFlag || w->SpFlag(QString::fromLatin1(AFlag)));
}

// The rule sets that use this call it before their field checks, so a user who declines the change
// is not first led through messages about single fields.
void ConfirmSystemRow(db::TDataSet& ADataSet)
{
    if (!services::ConfirmSystemRecordChange(&ADataSet))
        Abort();
}

// Rule 18: switching overlap off while the row's history overlaps.
void CheckMayCrossOff(TSPDM& AModule, db::TDataSet& ADataSet)
{
    // Goes on only for a change from Y to something else. Y to N is examined; N to N, or a book
    // without the column, returns at once.
    db::TField* mayCross = F(ADataSet, "MayCross");
    if (!mayCross || mayCross->AsString() == QLatin1String("Y") || mayCross->OldValue().AsString() != QLatin1String("Y"))
        return;
    db::TDataSet* history = nullptr;
    // The history is recognised by its Val column, and the first detail having one is taken. No
    // history, or an empty one, cannot overlap, so switching off is then allowed.
    for (db::TDataSet* d : AModule.Details(ADataSet.Name()))
        if (d->FindField(QStringLiteral("Val"))) {
            history = d;
            break;
        }
    if (!history || !history->Active() || history->IsEmpty())
        return;
    // The scan moves the history's cursor, so the position is kept and the controls are switched
    // off. Disabled controls also make the scroll handlers at the end of this unit return at once.
    bool overlap = false;
    const db::TBookmark mark = history->GetBookmark();
    history->DisableControls();
    // the row's own MayCross is already off: the check runs as without it
    try {
        // CheckPeriodsOverlap is asked again at each row, and the walk ends at the first overlap.
        // An exception ends the walk and is dropped, so the bookmark and EnableControls steps
        // below are still reached.
        for (history->First(); !history->Eof() && !overlap; history->Next())
            if (!services::CheckPeriodsOverlap(history))
                overlap = true;
    } catch (...) {
    }
    if (history->BookmarkValid(mark))
        history->GotoBookmark(mark);
    history->EnableControls();
    if (overlap) {
        ShowError(QStringLiteral("Обнаружено пересечение периодов действия коэффициентов! Сначала настройте периоды действия "
                                 "для коэффициентов , после чего можно будет запретить пересечение."));
        // Y is put back before the abort, so the row stays in editing with a value that agrees
        // with its history.
        mayCross->SetAsString(QStringLiteral("Y"));
        Abort();
    }
}

// The datasets without any posting rule.
bool WithoutPostRules(const QString& AName)
{
    // A name listed here skips the generic set as a whole, including the confirmation for system
    // records. History details are looked up earlier, so listing one here would not switch off its
    // family's checks.
    return OneOf(AName,
        {"SpArTypeCDS", "SpLArTypeCDS", "qlSpThemeCDS", "SpQueryParamTypeCDS", "SpQueryObjTypeCDS", "SpKvartalNaznCDS",
            "_SpKvartalNaznKCDS", "SpZonaNaznCDS", "SpZonaNaznNlgCDS", "SpZonaNazn1CDS", "RecodeDeloDocSourceCDS",
            "DeloDocSourceCDS", "SpFormatReportCDS", "_SpMassOperParamsCDS", "AdmSpTypeCDS", "AdmSpCategoryCDS",
            "ProfileReestrMenuCDS", "SpProfileCDS", "cfgDefFilterCDS", "_cfgDefFilterCDS", "SpLNaznCDS_Lookup", "SpOKTMOCDS",
            "SpKBKHistCDS", "_SpTypeIDListCDS", "cfgSpAttributesInGroupCDS", "SpDocksCDS", "SpTransferGNGTypeCDS",
            "zkSpEtapCreationModeCDS", "zkSpEtapCConditTypeCDS", "zkSpEtapReminderCTCDS", "SpUNPReestr_copyCDS"});
}

// A detail whose family is None is an ordinary one and gives null here. The result points into the
// SpDetailRows table, which has to outlive its use by the caller.
const TSpDetailRow* History(const QString& AName)
{
    for (const TSpDetailRow& r : SpDetailRows())
        if (Same(AName, r.Detail) && r.Family != THistoryFamily::None)
            return &r;
    return nullptr;
}

// The window whose visibility (and flag) the family's rules need.
bool HistoryWindowOpen(TSPDM& AModule, THistoryFamily AFamily)
{
    // Coef and KBK share one window and need its IsKBeforePost flag, Har needs IsEvent, and Pair
    // needs only a registered window. None gives false, which keeps every window-bound history
    // rule off.
    switch (AFamily) {
    case THistoryFamily::Coef:
    case THistoryFamily::KBK: return WindowWith(AModule, "TSprKFrm", "IsKBeforePost");
    case THistoryFamily::Pair: return WindowWith(AModule, "TSpr2kFrm", nullptr);
    case THistoryFamily::Har: return WindowWith(AModule, "TSpPartsHarFrm", "IsEvent");
    case THistoryFamily::None: break;
    }
    return false;
}

// Has to name the same windows as HistoryWindowOpen, since the focus goes to the window that let
// the rules run. The default covers Coef and KBK; callers have already left for None.
const char* HistoryWindow(THistoryFamily AFamily)
{
    switch (AFamily) {
    case THistoryFamily::Pair: return "TSpr2kFrm";
    case THistoryFamily::Har: return "TSpPartsHarFrm";
    default: return "TSprKFrm";
    }
}

// While the family's window is not open, or its flag is off, the row is posted without any of
// these checks. Otherwise the order is value, budget code, then dates, and the first failure is
// the one shown.
void HistoryBeforePost(TSPDM& AModule, db::TDataSet& ADataSet, const TSpDetailRow& ARow)
{
    if (!HistoryWindowOpen(AModule, ARow.Family))
        return;
    const char* w = HistoryWindow(ARow.Family);
    db::TField* val = F(ADataSet, "Val");
    db::TField* kbk = F(ADataSet, "KBK");
    const bool coef = ARow.Family == THistoryFamily::Coef || ARow.Family == THistoryFamily::KBK;
    // A null value is refused together with negative ones. A history without a Val column skips
    // the check.
    if (val && (val->IsNull() || val->AsFloat() < 0)) {
        const char* text = ARow.Family == THistoryFamily::Coef ? "Коэффициент не может быть отрицательным!"
            : ARow.Family == THistoryFamily::Pair ? "Коэффициент должен быть положительным числом!!!"
                                                  : "Коэффициент должен быть целым положительным числом!!!";
        Refuse(AModule, QString::fromUtf8(text), w, "ValDBEdit");
    }
    // Only the families edited in TSprKFrm need the code, and only where the column exists; a code
    // made of spaces is refused too.
    if (coef && kbk && BlankText(kbk))
        Refuse(AModule, QStringLiteral("КБК должен быть указан!!!"), w, "KBKDBEdit");
    const db::TField* beg = F(ADataSet, "BegDat");
    const db::TField* end = F(ADataSet, "EndDat");
    // The casts drop the time of day, so only whole days are compared: a start of 45000.75 and an
    // end of 45000.25 become 45000 and 45000 and pass. A null start or end means an open period
    // and is not compared.
    if (beg && end && !beg->IsNull() && !end->IsNull() && int64_t(end->AsFloat()) < int64_t(beg->AsFloat())) {
        const QString what = kbk && coef ? QStringLiteral("КБК") : QStringLiteral("коэффициента");
        Refuse(AModule,
            QStringLiteral("Дата начала действия ") + what + QStringLiteral(" не может быть позже даты окончания действия ")
                + what + QStringLiteral("!"),
            w, "BegDatDBEdit");
    }
}

// The value valid today into the master (K, or TekKBK and KBK of a budget code).
void WriteActualValue(TSPDM& AModule, db::TDataSet& AHistory, const TSpDetailRow& ARow, bool AAfterDelete)
{
    // Without an open master that has a current row there is nowhere to write the value, so the
    // history's change stands alone.
    db::TDataSet* master = AModule.MasterOf(AHistory);
    if (!master || !master->Active() || master->IsEmpty())
        return;
    // The link fields are lists divided by semicolons, and only the first pair is used as the key:
    // "A;B" gives "A". The master's value of that field selects the history rows by the matching
    // detail field.
    const QString mf = QString::fromLatin1(ARow.MasterFields).section(QLatin1Char(';'), 0, 0);
    const QString df = QString::fromLatin1(ARow.DetailFields).section(QLatin1Char(';'), 0, 0);
    const Variant key = master->FieldByName(mf).Value();
    // TekKBK is renewed after a post and after a deletion, but KBK only after a post, so deleting
    // a history row leaves the master's KBK as it was. The return keeps this family away from the
    // K field below.
    if (ARow.Family == THistoryFamily::KBK) {
        if (master->FindField(QStringLiteral("TekKBK")))
            services::SetFieldFromActualHistory(
                master, &AHistory, QStringLiteral("TekKBK"), false, key, df, QStringLiteral("KBK"));
        if (!AAfterDelete && master->FindField(QStringLiteral("KBK")))
            services::SetFieldFromActualHistory(master, &AHistory, QStringLiteral("KBK"), false, key, df, QStringLiteral("KBK"));
        return;
    }
    if (master->FindField(QStringLiteral("K")))
        services::SetFieldFromActualHistory(master, &AHistory, QStringLiteral("K"), false, key, df, QStringLiteral("Val"));
}

// The row is already posted here, so an overlap cannot stop the post; the row is reopened instead.
// The abort comes before WriteActualValue, so the master never takes a value from a history that
// failed the check.
void HistoryAfterPost(TSPDM& AModule, db::TDataSet& ADataSet, const TSpDetailRow& ARow)
{
    if (!HistoryWindowOpen(AModule, ARow.Family))
        return;
    if (!services::CheckPeriodsOverlap(&ADataSet)) {
        const char* text = ARow.Family == THistoryFamily::Coef ? "Обнаружено пересечение периодов действия коэфициентов!"
            : ARow.Family == THistoryFamily::KBK ? "Обнаружено пересечение периодов действия КБК!"
                                                 : "обнаружено пересечение периодов действия коэффициентов!";
        ShowError(QString::fromUtf8(text));
        if (ISpWindow* w = AModule.Window(QString::fromLatin1(HistoryWindow(ARow.Family))))
            datasets::Swallowed([&] { w->SpFocus(QStringLiteral("BegDatDBEdit")); });
        // the row stays changed until its period is put right
        ADataSet.Edit();
        // Edit alone only opens the row; assigning a field gives it a change of its own.
        if (db::TField* last = F(ADataSet, "LastAccess"))
            last->SetValue(Variant(TDateTime::Today()));
        Abort();
    }
    WriteActualValue(AModule, ADataSet, ARow, false);
}

// One set serves many books: each check looks for its columns and stays silent where they are
// absent. Some steps fill in defaults instead of refusing, and a refusal further down does not
// undo them: they stay in the row being edited.
void GenericRules(TSPDM& AModule, db::TDataSet& ADataSet)
{
    ConfirmSystemRow(ADataSet);
    const QString name = ADataSet.Name();
    // The code is tested only for a new row; an existing row with an odd code can still be edited
    // and posted.
    if (db::TField* id = F(ADataSet, "ID"); id && Inserting(ADataSet) && Zero(id))
        Refuse(AModule, QStringLiteral("Поле КОД должно содержать целое положительное число!"));
    if (db::TField* f = F(ADataSet, "Name"); f && Empty(f))
        Refuse(AModule, QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!"));
    if (db::TField* f = F(ADataSet, "FullName"); f && Empty(f))
        Refuse(AModule, QStringLiteral("Поле ПОЛНОЕ НАИМЕНОВАНИЕ должно быть заполнено!"));
    // A row with a parent may leave the query blank. A book without a Parent_ID column is treated
    // as having no parent, so there the query is required.
    if (db::TField* f = F(ADataSet, "cfgSpQueryName_ID"); f && Empty(f) && Empty(F(ADataSet, "Parent_ID")))
        Refuse(AModule, QStringLiteral("Поле \"Системный запрос\" должно быть заполнено!"));
    // An unset state is filled in with 1, not refused, so the user sees no message about it.
    if (db::TField* f = F(ADataSet, "SpPlatState_ID"); f && Zero(f))
        f->SetAsInteger(1);
    if (db::TField* f = F(ADataSet, "GISGMP_Subj_ID"); f && Zero(f)) {
        // the default recipient is the department's own organisation (constant Velko_ID)
        bool ok = false;
        // A constant that is blank, not a number or 0 leaves the recipient unset, and the post
        // still goes on.
        const int subj = services::ReadConstValue(QStringLiteral("Velko_ID")).trimmed().toInt(&ok);
        if (ok && subj != 0) {
            f->SetAsInteger(subj);
            // The name is a separate field of the row, so it is read for the identifier just
            // assigned; otherwise the row would show the new recipient under an old or blank name.
            if (db::TField* n = F(ADataSet, "GISGMP_Subj_Name"))
                n->SetValue(services::GetSQLValue(
                    QStringLiteral("Select Name From UrFiz Where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(subj))}}));
        }
    }
    // Only a true IsWithoutMoney lifts the requirement. An absent or null flag counts as false, so
    // the payments' block must be given.
    if (db::TField* f = F(ADataSet, "SpUNPReestr_ID"); f && Zero(f)) {
        const db::TField* without = F(ADataSet, "IsWithoutMoney");
        if (!without || without->IsNull() || !without->AsBoolean())
            Refuse(AModule, QStringLiteral("Поле \"Блок платежей/начислений\" должно быть заполнено!"));
    }
    if (db::TField* f = F(ADataSet, "NumPeriod"); f && Zero(f))
        Refuse(AModule, QStringLiteral("Поле ПОРЯДКОВЫЙ НОМЕР ПЕРИОДА должно быть заполнено!"));
    // The presence of the zkSpEtap_ID column, not its value, decides whether the term is required;
    // other books with a Days column may leave it at zero.
    if (db::TField* f = F(ADataSet, "Days"); f && Zero(f) && F(ADataSet, "zkSpEtap_ID"))
        Refuse(AModule, QStringLiteral("Поле \"Срок (календарные дни)\" должно быть заполнено!"));
    if (db::TField* f = F(ADataSet, "BegMes"); f && Zero(f))
        Refuse(AModule, QStringLiteral("Поле МЕСЯЦ НАЧАЛА должно быть заполнено!"));
    if (db::TField* f = F(ADataSet, "EndMes"); f && Zero(f))
        Refuse(AModule, QStringLiteral("Поле МЕСЯЦ КОНЦА должно быть заполнено!"));
    // In SpUNPThremeCDS an unset period is a question, and only the first button lets the post go
    // on; any other answer aborts. Every other book with this column refuses outright.
    if (db::TField* f = F(ADataSet, "SpPeriodType_ID"); f && Zero(f)) {
        const QString text = QStringLiteral("Поле ПЕРИОДИЧНОСТЬ должно быть заполнено!");
        if (Same(name, "SpUNPThremeCDS")) {
            if (services::AskButtons(text, 2, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2) != 1)
                Abort();
        } else {
            Refuse(AModule, text);
        }
    }
    // A counter is needed only when the number template asks for one. "12-[Н(4)]" contains "[Н("
    // and is refused without a counter, while a plain "12" is posted.
    if (db::TField* f = F(ADataSet, "SpReestrCategoryNum_ID"); f && Empty(f))
        if (db::TField* t = F(ADataSet, "NTemplate");
            t && (t->AsString().contains(QStringLiteral("[Н]")) || t->AsString().contains(QStringLiteral("[Н("))))
            Refuse(AModule, QStringLiteral("Поле СЧЕТЧИК НОМЕРА должно быть заполнено!"));
    // Either link alone is accepted, and so are two empty ones; only both filled at once is
    // refused.
    if (db::TField* g = F(ADataSet, "SpGorod_ID"), *np = F(ADataSet, "SpNP_ID"); g && np && !Empty(g) && !Empty(np))
        Refuse(AModule,
            QStringLiteral("Улица должна быть привязана либо к населенному пункту/городу, либо к н.п. города "
                           "(одновременная привязка запрещена)!"));
    // The book is recognised by having both category columns, so SpBase_ID stays optional in other
    // books that happen to have it.
    if (F(ADataSet, "SpReestrCategory_ID") && F(ADataSet, "SpReestrCategoryNum_ID"))
        if (db::TField* b = F(ADataSet, "SpBase_ID"); b && Empty(b))
            Refuse(AModule, QStringLiteral("Поле \"Принадлежность к базе данных\" должно быть заполнено!"));
    if (F(ADataSet, "ProcCalcSum") && F(ADataSet, "SpKoefList"))
        if (db::TField* k = F(ADataSet, "SpKBK_ID"); k && Empty(k))
            Refuse(AModule, QStringLiteral("Поле \"КБК\" должно быть заполнено!"));
    // Runs last because it walks the whole history and may ask nothing of the user until the plain
    // field checks have passed.
    CheckMayCrossOff(AModule, ADataSet);
}

// The confirmation for system records applies to every post. The other checks need TSpReestrFrm
// with its IsEvent flag on, so a post made without that window goes through unchecked.
void ReestrRules(TSPDM& AModule, db::TDataSet& ADataSet)
{
    ConfirmSystemRow(ADataSet);
    if (!WindowWith(AModule, "TSpReestrFrm", "IsEvent"))
        return;
    if (BlankText(F(ADataSet, "Name")))
        Refuse(AModule, QStringLiteral("Наименование обязательно должно быть заполнено!"), "TSpReestrFrm", "NameDBEdit");
    db::TField* litera = F(ADataSet, "Litera");
    // Spaces at the ends are not counted: " АБВГ " has 4 characters and passes, "АБВГД" has 5 and
    // is refused.
    if (litera && litera->AsString().trimmed().size() > 4)
        Refuse(AModule, QStringLiteral("Превышена допустимая длина поля ЛИТЕРА (4 символа)!"), "TSpReestrFrm", "LiteraDbEdit");
    if (db::TField* f = F(ADataSet, "cfgSpQueryName_ID"); f && Empty(f) && Empty(F(ADataSet, "Parent_ID")))
        Refuse(AModule, QStringLiteral("Поле \"Системный запрос\" должно быть заполнено!"));
    // Applies to books that have a Litera column. A new row whose Parent_ID is null or 0 would
    // start a branch of its own and is refused; a new child row, or an edit of an existing top
    // row, passes.
    if (litera && Inserting(ADataSet) && Zero(F(ADataSet, "Parent_ID")))
        Refuse(AModule,
            QStringLiteral("Добавление новых типов реестров/типов объектов учета возможно только разработчиками системы!"));
    // Reached only when every check has passed, so a refused row does not trigger LockKod. A
    // failure in the window does not hold back the post.
    if (ISpWindow* w = AModule.Window(QStringLiteral("TSpReestrFrm")))
        datasets::Swallowed([&] { w->SpRun(QStringLiteral("LockKod")); });
}

// A book without the column passes, unlike the direct Empty(F(...)) tests, which refuse it. With
// ATrim set, a value made only of spaces is refused as well.
void RequireText(TSPDM& AModule, db::TDataSet& ADataSet, const char* AField, const char* AText, bool ATrim = false)
{
    db::TField* f = F(ADataSet, AField);
    if (f && (ATrim ? BlankText(f) : Empty(f)))
        Refuse(AModule, QString::fromUtf8(AText));
}

// A book's own checks before it is posted; false for a book that has none (the generic set runs).
bool OwnRules(TSPDM& AModule, db::TDataSet& ADataSet)
{
    // Returning true means the generic set will not run afterwards, so a branch that still needs
    // it has to call GenericRules itself. SpComCDS, for example, gets the name check alone,
    // without the confirmation for system records.
    const QString name = ADataSet.Name();
    if (OneOf(name, {"SpReestrCDS", "buhSpAccountCDS", "SpKatZemCDS"})) {
        ReestrRules(AModule, ADataSet);
    } else if (Same(name, "SpBankCDS")) {
        // The confirmation is the whole check here: a bank with a blank name is not refused by
        // these rules.
        ConfirmSystemRow(ADataSet);
    } else if (Same(name, "SpKvartalCDS")) {
        ConfirmSystemRow(ADataSet);
        // The code is tested on every post, not just for a new row as in the generic set.
        if (db::TField* id = F(ADataSet, "ID"); id && Zero(id))
            Refuse(AModule, QStringLiteral("Поле КОД должно содержать целое положительное число!"));
        RequireText(AModule, ADataSet, "Name", "Поле НАИМЕНОВАНИЕ должно быть заполнено!");
        RequireText(AModule, ADataSet, "Area", "Поле ОБЛАСТЬ должно быть заполнено!");
    } else if (Same(name, "SpComCDS")) {
        RequireText(AModule, ADataSet, "Name", "Поле НАИМЕНОВАНИЕ должно быть заполнено!");
    } else if (Same(name, "_SpComMemberCDS")) {
        RequireText(AModule, ADataSet, "Name", "Поле ФИО должно быть заполнено!");
    } else if (Same(name, "cfgSpDefFilterCDS")) {
        RequireText(AModule, ADataSet, "Name", "Поле НАИМЕНОВАНИЕ должно быть заполнено!", true);
        RequireText(AModule, ADataSet, "FilterSQL", "Поле ФИЛЬТР должно быть заполнено!", true);
    } else if (Same(name, "SpReestrMenuCDS")) {
        RequireText(AModule, ADataSet, "MenuName", "Поле \"Наименование в меню основного окна\" должно быть заполнено!", true);
    } else if (Same(name, "BuhPlanCDS")) {
        // The generic set goes first, so its refusals and defaults come before the demand for a
        // budget code.
        GenericRules(AModule, ADataSet);
        RequireText(AModule, ADataSet, "SpKBK_ID", "Поле КБК обязательно должно быть заполнено!");
    } else if (Same(name, "SpDocsTemplateCDS")) {
        // Shown as a warning, not as an error, but the post is aborted all the same.
        if (Empty(F(ADataSet, "SpDocNapr_ID")))
            Refuse(AModule, QStringLiteral("Направление документа обязательно должно быть указано!"), "TSpDocsTemplateFrm",
                "DocNaprDBLEdit", true);
    } else if (Same(name, "SpDocsTemplateRCDS")) {
        if (Empty(F(ADataSet, "SpReestr_ID")))
            Refuse(AModule, QStringLiteral("Реестр обязательно должен быть указан!"), nullptr, nullptr, true);
    } else if (Same(name, "cfgSpAttributeGroupsCDS")) {
        // Disabled controls mean that code, not the user, is working through the dataset, so the
        // check is left out. It is also left out while the window is not registered.
        if (!ADataSet.ControlsDisabled() && AModule.Window(QStringLiteral("TSpAttributesFrm")) && BlankText(F(ADataSet, "Name")))
            Refuse(AModule, QStringLiteral("Наименование группы должно быть заполнено!"), "TSpAttributesFrm", "GroupNameEdit");
    } else if (Same(name, "zkSpEtapCreateConditCDS")) {
        GenericRules(AModule, ADataSet);
        // These checks name editors of this window, so without it the row is held to the generic
        // set alone.
        if (AModule.Window(QStringLiteral("TzkSpEtapFrm"))) {
            if (Empty(F(ADataSet, "EtapCreateConditionsType")))
                Refuse(AModule, QStringLiteral("Тип условия должен быть указан!"), "TzkSpEtapFrm", "CConditTypeEdit");
            if (Empty(F(ADataSet, "Initiator_zkSpEtap_ID")))
                Refuse(AModule, QStringLiteral("Наименование этапа (условие создания) должно быть указано!"), "TzkSpEtapFrm",
                    "CConditEtapEdit");
            if (Empty(F(ADataSet, "Initiator_zkSpEtapResult_ID")))
                Refuse(AModule, QStringLiteral("Результат этапа (условие создания) должен быть указан!"), "TzkSpEtapFrm",
                    "CConditEtapResultEdit");
        }
    } else if (Same(name, "zkSpEtapReminderCDS")) {
        GenericRules(AModule, ADataSet);
        if (AModule.Window(QStringLiteral("TzkSpEtapFrm"))) {
            if (Zero(F(ADataSet, "Day")))
                Refuse(AModule, QStringLiteral("Срок напоминания должен быть указан!"), "TzkSpEtapFrm", "ReminderDayEdit");
            if (Empty(F(ADataSet, "ReminderConditionType")))
                Refuse(AModule, QStringLiteral("Условие напоминания должно быть указано!"), "TzkSpEtapFrm", "ReminderCTEdit");
        }
    } else if (Same(name, "SpPartsTypeHarCDS")) {
        ConfirmSystemRow(ADataSet);
        if (WindowWith(AModule, "TSpPartsHarFrm", "IsEvent") && Empty(F(ADataSet, "Name")))
            Refuse(
                AModule, QStringLiteral("Наименование типа характеристики не указано!"), "TSpPartsHarFrm", "TypeHarNameDBEdit");
    } else if (Same(name, "_SpPartsHarCDS")) {
        ConfirmSystemRow(ADataSet);
        if (WindowWith(AModule, "TSpPartsHarFrm", "IsEvent")) {
            db::TField* id = F(ADataSet, "ID");
            // Tested on edits as well as on new rows, and negative codes are refused along with 0:
            // -3 and 0 stop the post, 1 passes.
            if (id && (id->IsNull() || id->AsInteger() <= 0))
                Refuse(AModule, QStringLiteral("Код должен быть целым положительным числом!!!"), "TSpPartsHarFrm", "KodDBEdit");
            if (Empty(F(ADataSet, "Name")))
                Refuse(AModule, QStringLiteral("Наименование характеристики не указано!"), "TSpPartsHarFrm", "HarNameDBEdit");
            // Comes after both checks, so a row that was refused never triggers NoteMaxHarID.
            if (ISpWindow* w = AModule.Window(QStringLiteral("TSpPartsHarFrm")))
                datasets::Swallowed([&] { w->SpRun(QStringLiteral("NoteMaxHarID")); });
        }
    } else if (Same(name, "BuhBlockCDS")) {
        if (!ADataSet.ControlsDisabled() && AModule.Window(QStringLiteral("TBuhBlockFrm"))) {
            if (Empty(F(ADataSet, "SpKBK_ID")))
                Refuse(AModule, QStringLiteral("КБК обязательно должен быть указан!"), "TBuhBlockFrm", "KBKEdit");
            if (Empty(F(ADataSet, "Dat")))
                Refuse(AModule, QStringLiteral("Дата закрытия обязательно должна быть указана!"), "TBuhBlockFrm", "DatEdit");
        }
    } else if (Same(name, "BuhBlockSumCDS")) {
        // Same conditions as for BuhBlockCDS, with the register asked for first, so rows changed
        // by code under disabled controls are not held up by message boxes.
        if (!ADataSet.ControlsDisabled() && AModule.Window(QStringLiteral("TBuhBlockSumFrm"))) {
            if (Empty(F(ADataSet, "SpUNPReestr_ID")))
                Refuse(AModule, QStringLiteral("Реестр обязательно должен быть указан!"), "TBuhBlockSumFrm", "ReestrEdit");
            if (Empty(F(ADataSet, "SpKBK_ID")))
                Refuse(AModule, QStringLiteral("КБК обязательно должен быть указан!"), "TBuhBlockSumFrm", "KBKEdit");
            if (Empty(F(ADataSet, "Dat")))
                Refuse(AModule, QStringLiteral("Дата закрытия обязательно должна быть указана!"), "TBuhBlockSumFrm", "DatEdit");
        }
    } else {
        return false;
    }
    return true;
}

// The group number is the position in the array counted from 1, so SpCodeCDS, at index 2, gives 3,
// and 0 means no group. InitWorkNames receives this number: reordering the array changes which
// group is reloaded, and the loop's bound has to follow its length.
int WorkNameGroup(const QString& AName)
{
    static const char* kGroups[] = {"SpKoefCDS", "SpOwnerTypeCDS", "SpCodeCDS", "SpCostCDS", "SpClassificationCategoryCDS"};
    for (int i = 0; i < 5; ++i)
        if (Same(AName, kGroups[i]))
            return i + 1;
    return 0;
}

// Looks for another row with the same database after the row is posted. If one exists, the posted
// row is reopened with the database cleared, and the abort tells the caller that the step did not
// complete.
void ReestrCategoryBaseAfterPost(TSPDM& AModule, db::TDataSet& ADataSet)
{
    if (ADataSet.ControlsDisabled())
        return;
    // Both values are copied before the scan, because the scan moves the cursor away from the
    // posted row.
    const Variant id = ADataSet.FieldByName(QStringLiteral("ID")).Value();
    const Variant base = ADataSet.FieldByName(QStringLiteral("SpBase_ID")).Value();
    const db::TField* nameField = F(ADataSet, "BaseName");
    if (base.IsEmptyOrNull())
        return;
    // the name the row shows, or the database book's own
    QString baseName = nameField ? nameField->AsString() : QString();
    if (baseName.isEmpty())
        if (db::TDataSet* bases = AModule.Find(QStringLiteral("SpBaseCDS")); bases && bases->Active()) {
            const Variant n = bases->Lookup(QStringLiteral("ID"), base, QStringLiteral("Name"));
            baseName = n.IsEmptyOrNull() ? QString() : n.AsString();
        }
    bool twice = false;
    ADataSet.DisableControls();
    try {
        // The row's own ID is left out, otherwise every row would match itself. With rows 5 and 8
        // both on database 2, posting row 8 meets row 5 and sets the flag.
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            if (!(ADataSet.FieldByName(QStringLiteral("ID")).Value() == id)
                && ADataSet.FieldByName(QStringLiteral("SpBase_ID")).Value() == base)
                twice = true;
    } catch (...) {
    }
    // The cursor must be back on the posted row before the Edit below, or another row would lose
    // its database.
    LocateByID(&ADataSet, id.AsInteger(), QStringLiteral("ID"), QString(), false);
    ADataSet.EnableControls();
    if (!twice)
        return;
    ShowError(QStringLiteral("База \"") + baseName + QStringLiteral("\" уже имеется!"));
    ADataSet.Edit();
    ADataSet.FieldByName(QStringLiteral("SpBase_ID")).Clear();
    if (ISpWindow* w = AModule.Window(QStringLiteral("TSpReestrCategoryFrm")))
        datasets::Swallowed([&] { w->SpFocus(QStringLiteral("BaseEdit")); });
    Abort();
}

} // namespace

// Gives callers the generic set directly: neither the history families, nor the list of exempt
// books, nor a book's own checks are consulted.
void SpGenericBeforePost(TSPDM& AModule, db::TDataSet& ADataSet)
{
    GenericRules(AModule, ADataSet);
}

void SpBeforePost(TSPDM& AModule, db::TDataSet& ADataSet)
{
    // A history detail ends here even when its window is closed, so it never falls through to the
    // generic set.
    if (const TSpDetailRow* h = History(ADataSet.Name())) {
        HistoryBeforePost(AModule, ADataSet, *h);
        return;
    }
    // The exempt names are tested first, so OwnRules is not entered for them.
    if (WithoutPostRules(ADataSet.Name()) || OwnRules(AModule, ADataSet))
        return;
    GenericRules(AModule, ADataSet);
}

namespace {

// A budget code given its payments' register for the first time offers to give it to every payment
// of the code; the book is saved first.
void KBKAfterPost(TSPDM& AModule, db::TDataSet& ADataSet)
{
    // The offer is made only for work in the visible window: its CDS must be this very dataset,
    // and the controls must be enabled, so posts made by code ask nothing.
    ISpWindow* w = AModule.Window(QStringLiteral("TSprKFrm"));
    if (!w || !w->SpVisible() || w->SpDataSet(QStringLiteral("CDS")) != &ADataSet || ADataSet.ControlsDisabled())
        return;
    db::TField* reestr = ADataSet.FindField(QStringLiteral("SpUNPReestr2_ID"));
    if (!reestr || reestr->IsNull() || reestr->AsInteger() == 0)
        return;
    // Only a first assignment counts. Null or 0 changed to 7 brings up the question; 3 changed to
    // 7 does not. This relies on OldValue still giving the earlier value after the post.
    const Variant old = reestr->OldValue();
    if (!old.IsEmptyOrNull() && old.AsInteger() != 0)
        return;
    if (services::AskButtons(QStringLiteral("Проставить всем платежам с данным КБК указанный реестр и состояние платежных "
                                            "документов?\r\n\r\nВнимание!\r\nПеред проставлением реестра все "
                                            "произведенные в справочнике изменения будут сохранены."),
            3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return;
    // Read before Save, so the code does not depend on where saving leaves the cursor.
    const int id = ADataSet.FieldByName(QStringLiteral("ID")).AsInteger();
    bool saved = false;
    datasets::Swallowed([&] {
        w->SpRun(QStringLiteral("Save"));
        saved = true;
    });
    // Saving can fail in two ways: an exception leaves the flag false, and a quiet return can
    // leave changes pending. Either one stops the update of the payments, which would otherwise
    // use a register the book has not stored.
    auto* cds = dynamic_cast<db::TClientDataSet*>(&ADataSet);
    if (!saved || (cds && cds->ChangeCount() > 0))
        return; // the book was not saved
    services::SetUPPJournalUNPReestrForKBK(id);
}

// An open card's form of ticks lists the book's entries: an entry added or renamed in the book shows
// there at once, ticked as the card's rows say, and the form's editors follow.
void CardFormFollowsBook(const char* AWindow, db::TDataSet& ADataSet)
{
    if (!services::HasServices())
        return;
    try {
        // No window for this dataset gives null and nothing is done. The list is renewed before
        // CanEdit, so the editors are set by the entries now shown.
        if (datasets::IOwningWindow* w
            = datasets::GateWindow(services::Services().Windows(), QString::fromLatin1(AWindow), ADataSet)) {
            w->RefreshCommands(QStringLiteral("FollowBook"));
            w->RefreshCommands(QStringLiteral("CanEdit"));
        }
    } catch (const EAbort&) {
        // This handler has to stand before the general one: a deliberate abort goes on to the
        // caller, while other errors end here.
        throw;
    } catch (const std::exception&) {
        // the card's form keeps what it shows; the book's row stands
    }
}

} // namespace

// A history detail gets only its family's step. For the other books the steps below are
// independent and may add up, except that an abort in one keeps the later ones from running.
void SpAfterPost(TSPDM& AModule, db::TDataSet& ADataSet)
{
    const QString name = ADataSet.Name();
    if (const TSpDetailRow* h = History(name)) {
        HistoryAfterPost(AModule, ADataSet, *h);
        return;
    }
    if (const int group = WorkNameGroup(name))
        services::InitWorkNames(group);
    // The row is already posted and stays so; the user is only told the code of the other row.
    // LastDuplicateID is read straight after the check that sets it, before another check can
    // change it.
    if (Same(name, "SpStateCDS") && !services::CheckFieldValueUnique(&ADataSet, QStringLiteral("Name")))
        ShowWarning(QStringLiteral("Такое наименование в справочнике уже есть!\r\nСмотри запись с кодом ")
            + QString::number(services::LastDuplicateID()));
    if (Same(name, "SpReestrCategoryBaseCDS"))
        ReestrCategoryBaseAfterPost(AModule, ADataSet);
    if (Same(name, "SpKBKCDS"))
        KBKAfterPost(AModule, ADataSet);
    if (Same(name, "SpCheckNameCDS"))
        CardFormFollowsBook("Tek_ChecksFrm", ADataSet);
    if (Same(name, "_SpPartsHarCDS")) {
        CardFormFollowsBook("Tek_BlagoFrm", ADataSet);
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpPartsHarFrm")))
            datasets::Swallowed([&] { w->SpRun(QStringLiteral("CanEdit")); });
    }
}

// The row is already gone, so a failure to renew the master's value is dropped. The KBK family
// renews it even with its window closed; the others need the window that their posting rules need.
void SpAfterDelete(TSPDM& AModule, db::TDataSet& ADataSet)
{
    const QString name = ADataSet.Name();
    if (const TSpDetailRow* h = History(name)) {
        try {
            if (h->Family == THistoryFamily::KBK || HistoryWindowOpen(AModule, h->Family))
                WriteActualValue(AModule, ADataSet, *h, true);
        } catch (const std::exception&) {
        }
        return;
    }
    if (const int group = WorkNameGroup(name))
        services::InitWorkNames(group);
}

// The two texts differ only in how they stop at one row. The comparison is strict, so a closing
// does not find itself: with closings on days 10 and 20, deleting day 10 finds day 20, while
// deleting day 20 finds nothing.
QString BuhBlockLaterClosingSQL(bool APostgreSQL)
{
    return APostgreSQL ? QStringLiteral("Select 1 From BuhBlock Where SpKBK_ID = :KBK And Dat > :Dat Limit 1")
                       : QStringLiteral("Select Top 1 1 From BuhBlock Where SpKBK_ID = :KBK And Dat > :Dat");
}

// A null IsStorn is read as N, so only entries marked Y count, and only those dated strictly after
// the closing being deleted.
QString BuhBlockStornoSQL(bool APostgreSQL)
{
    return APostgreSQL ? QStringLiteral("Select 1 From BuhTrans Where SpUnpState_ID = 2 And Coalesce(IsStorn, 'N') iLike 'Y' "
                                        "And SpKBK_ID = :KBK And Dat > :Dat Limit 1")
                       : QStringLiteral("Select Top 1 1 From BuhTrans Where SpUnpState_ID = 2 And IsNull(IsStorn, 'N') = 'Y' "
                                        "And SpKBK_ID = :KBK And Dat > :Dat");
}

// A book without a guard row may always be deleted from as far as this check goes. Otherwise each
// reference is asked in turn, and the first refusal ends the search.
bool SpCommonGuard(TSPDM& AModule, db::TDataSet& ADataSet)
{
    (void)AModule;
    const TSpGuardRow* g = FindSpGuard(ADataSet.Name());
    if (!g)
        return true;
    for (const TSpReference& r : SpGuardReferences(*g))
        if (!services::CheckSprCanDelete(r.Table, r.Column, &ADataSet))
            return false;
    return true;
}

// Every refusal and question comes before the two steps that remove other rows, so a cancelled
// deletion leaves the linked rows in place.
void SpBeforeDelete(TSPDM& AModule, db::TDataSet& ADataSet)
{
    const QString name = ADataSet.Name();
    if (Same(name, "SpReestrCDS") && WindowWith(AModule, "TSpReestrFrm", "IsEvent")) {
        const db::TField* can = F(ADataSet, "CanModify");
        // A book without the CanModify column, or with anything but N in either case, lets the row
        // go on to the guard below.
        if (can && can->AsString().toUpper() == QLatin1String("N")) {
            ShowWarning(QStringLiteral("Запись с наименованием ")
                + ADataSet.FieldByName(QStringLiteral("Name")).AsString().toUpper() + QStringLiteral(" нельзя удалить!"));
            Abort();
        }
    }
    if (Same(name, "SpReestrCategoryBaseCDS")) {
        const db::TField* base = F(ADataSet, "BaseName");
        // Only the first button continues; any other answer aborts.
        if (services::AskButtons(QStringLiteral("Вы действительно желаете удалить индивидуальную настройку для базы \"")
                    + (base ? base->AsString() : QString()) + QStringLiteral("\"?"),
                3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
            Abort();
    }
    if (Same(name, "BuhBlockCDS")) {
        // Both queries take the budget code and date of the row about to be deleted, so the cursor
        // has to be on that row.
        const services::TSQLParams p {{QStringLiteral("KBK"), ADataSet.FieldByName(QStringLiteral("SpKBK_ID")).Value()},
            {QStringLiteral("Dat"), ADataSet.FieldByName(QStringLiteral("Dat")).Value()}};
        if (services::SQLHasRecords(BuhBlockLaterClosingSQL(false), p)) {
            ShowError(QStringLiteral("Нельзя удалить текущую запись!\r\nМожно удалять только последнюю запись для данного КБК."));
            Abort();
        }
        if (services::SQLHasRecords(BuhBlockStornoSQL(false), p)) {
            ShowError(QStringLiteral("Нельзя удалить текущую запись, т.к. после закрытия периода по данному КБК были проведены "
                                     "сторнирующие бухгалтерские проводки!"));
            Abort();
        }
    }
    const TSpGuardRow* g = FindSpGuard(name);
    if (g && !SpCommonGuard(AModule, ADataSet))
        Abort();
    if (Same(name, "_SpPartsHarCDS"))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpPartsHarFrm")))
            if (db::TDataSet* k = w->SpDataSet(QStringLiteral("__CDS")); k && k->Active()) {
                // Each Delete takes the current row out, and the cursor falls on a remaining one,
                // so the loop ends when the set is empty without calling Next.
                k->First();
                while (!k->IsEmpty())
                    k->Delete();
            }
    // the row's details go with it: the books marked so, and every master without a guard of its own
    const bool master = !AModule.Details(name).empty();
    // With a guard row, its Cascade mark decides; without one, a master always loses its details.
    // A guarded book without the mark keeps them.
    if (master && (!g || g->Cascade))
        services::DeleteDetailRecords(&ADataSet);
}

void SpBeforeScroll(TSPDM& AModule, db::TDataSet& ADataSet)
{
    // Scans made by code with the controls disabled must not post anything halfway.
    if (ADataSet.ControlsDisabled())
        return;
    // a matrix cell's values typed and not posted go with the cell they were typed in; a value the
    // rules refuse keeps the cell
    if (OneOf(ADataSet.Name(), {"SpZonaNaznCDS", "SpZonaNaznNlgCDS", "SpZonaNazn1CDS"}))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpr2kFrm"))) {
            // The cell's values are posted before the cell's own row. Nothing is caught here, so a
            // refusal leaves through the exception and the cursor does not move.
            db::TDataSet* values = w->SpDataSet(QStringLiteral("_CDS"));
            if (values && values->Active())
                PostDataSetWithDetails(values);
            if (InEdit(&ADataSet))
                ADataSet.Post();
        }
}

void SpAfterScroll(TSPDM& AModule, db::TDataSet& ADataSet)
{
    // Keeps scans made by code from refreshing the windows once for every row they pass.
    if (ADataSet.ControlsDisabled())
        return;
    const QString name = ADataSet.Name();
    // The cursor has already moved, so an error while refreshing a window is dropped and the
    // remaining refreshes still run.
    auto quiet = [](ISpWindow* w, const char* AMember) {
        try {
            w->SpRun(QString::fromLatin1(AMember));
        } catch (const std::exception&) {
        }
    };
    // These books share one window, and its IsCDSScroll flag lets it switch the refresh off while
    // it moves the cursor itself.
    if (OneOf(name,
            {"SpPartsNameCDS", "SpGorodCDS", "SpRaiCDS", "SpNaznCDS", "SpVidDCDS", "SpKoefCDS", "SpLNaznCDS", "SpZonaCDS",
                "ImpKoefCDS", "SpLZNaznCDS", "SpNpCDS", "_SpKatBuildKCDS", "SpLZNaznNlgCDS", "SpLZNazn1CDS", "SpKBKCDS"}))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSprKFrm")); w && w->SpFlag(QStringLiteral("IsCDSScroll")))
            quiet(w, "CanEditK");
    if (OneOf(name, {"SpZonaNaznCDS", "SpZonaNaznNlgCDS", "SpZonaNazn1CDS"}))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpr2kFrm"))) {
            quiet(w, "CanEdit");
            try {
                // Unlike the post in SpBeforeScroll, a refusal here is dropped: the move has
                // already happened and can no longer be stopped.
                PostDataSetWithDetails(w->SpDataSet(QStringLiteral("_CDS")));
            } catch (const std::exception&) {
            }
        }
    if (Same(name, "SpPartsTypeHarCDS"))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpPartsHarFrm")); w && w->SpFlag(QStringLiteral("IsEvent"))) {
            // Both refreshes depend on IsEvent. A change of type affects the list of
            // characteristics as well as the values below it, so both are asked for.
            quiet(w, "CanEditHar");
            quiet(w, "CanEditK");
        }
    if (Same(name, "cfgSpAttributeGroupsCDS"))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpAttributesFrm")))
            quiet(w, "CanEditGroup");
    if (Same(name, "SpDocsTemplateCDS"))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpDocsTemplateFrm"))) {
            // Each step is guarded on its own, so a failure in one does not keep the next from
            // running.
            quiet(w, "SetRegInfoVisible");
            quiet(w, "SetItemNumVisible");
            quiet(w, "FillSpRCDS");
        }
    if (Same(name, "cfgSpDefFilterCDS"))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpDefFilterFrm")))
            quiet(w, "CanEdit");
    if (Same(name, "_SpPartsHarCDS"))
        if (ISpWindow* w = AModule.Window(QStringLiteral("TSpPartsHarFrm")); w && w->SpFlag(QStringLiteral("IsEvent")))
            quiet(w, "CanEditK");
}

} // namespace ormel::client::refbooks

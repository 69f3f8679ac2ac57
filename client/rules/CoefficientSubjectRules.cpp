// The coefficients and rates of objects, contract objects and parts: their checks, the periods of
// one kind apart, and the current values written back to their owner. The subjects of lease and
// land-lease contracts: the checks of the subject form and the one main subject of a contract.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"

#include <cmath>

namespace ormel::client::datasets {

namespace {

// Attaches validation and follow-up handlers to dataset events by name. A before-post or
// before-delete handler finds its form window through a gate, tests the current row, and stops the
// operation with a refusal or an abort. After-post handlers test what needs the whole set, such as
// overlapping periods or a second main subject, and then carry current values to the owning
// record. After-scroll handlers ask the window to refresh its commands. State lives in the
// datasets and windows, not here, and RegisterCoefficientSubjectRules ties each function to its
// dataset names.
bool Below(const db::TDataSet& ADataSet, const char* AField, double ALimit)
{
    // A null field is not below the limit, so an optional value passes here, and a required one
    // needs a null test of its own. The limit itself passes too: with a limit of 0, a value of 0
    // is accepted and -0.5 is not.
    return !FieldNull(ADataSet, AField) && FieldFloat(ADataSet, AField) < ALimit;
}

// The coefficient dialog edits rates (level 10) rather than coefficients.
bool EditsRates(const IOwningWindow* AWindow)
{
    // A window without a level counts as editing coefficients, because only an explicit 10 selects
    // the rate wording and checks.
    const Variant level = AWindow->Value(L("Uroven"));
    return !level.IsEmptyOrNull() && level.AsInteger() == 10;
}

// The dataset this one is a detail of, or null when it has no master source. The rules use null to
// tell the coefficients of a card from those of a contract object or a part.
db::TDataSet* MasterOf(const db::TDataSet& ADataSet)
{
    db::TDataSource* source = ADataSet.MasterSource();
    return source ? source->DataSet() : nullptr;
}

// Checks one coefficient or rate before it is posted. The dialog level decides the wording and
// which test of S applies. Questions come after the plain value checks, so the user is not asked
// about a row that a missing name or value already rules out.
void Koef_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // No window from the gate means the row is posted without these checks.
    IOwningWindow* w = FullValidationGate(AEnv.Windows, L("Tek_KFrm"), ADataSet);
    if (!w)
        return;
    const bool rate = EditsRates(w);
    // Picks the rate or the coefficient wording, so each check is written once for both uses of
    // the dialog.
    auto say = [&](const char* ARate, const char* ACoefficient) { return Text(rate ? ARate : ACoefficient); };
    // The tolerance is wider than the 1e-8 it is compared with, so values from roughly -0.00001 to
    // 0.00001 are cleared, zero included. A real step such as 0.01 differs by far more than
    // 0.00001 and is kept.
    if (!FieldNull(ADataSet, "RoundedTo") && std::abs(FieldFloat(ADataSet, "RoundedTo") - 1e-8) < 0.00001) {
        EditDataSet(&ADataSet);
        ADataSet.FieldByName(L("RoundedTo")).Clear();
    }
    db::TDataSet* master = MasterOf(ADataSet);
    // Kind 1 is the total area. It is refused only when there is a master without SpPartsName_ID,
    // that is, a contract object. A part, or a card whose coefficients have no master, may still
    // post this kind.
    if (master && !master->FindField(L("SpPartsName_ID")) && FieldInt(ADataSet, "SpKoef_ID") == 1)
        Refuse(w, dmkWarning, Text("Общая площадь объекта может быть изменена только из карточки объекта!"), "KoefDBLEdit");
    if (FieldNull(ADataSet, "SpKoef_ID"))
        Refuse(w, dmkError,
            say("Обязательно должно быть указано наименование ставки!",
                "Обязательно должно быть указано наименование коэффициента!"),
            "KoefDBLEdit");
    // An empty value is accepted when ValFromSpr is "Y", since the value then comes from elsewhere
    // than this field.
    if (FieldNull(ADataSet, "Val") && FieldText(ADataSet, "ValFromSpr") != QLatin1String("Y"))
        Refuse(w, dmkError,
            say("Обязательно должна быть указана ВЕЛИЧИНА ставки!", "Обязательно должна быть указана ВЕЛИЧИНА коэффициента!"),
            "ValDBEdit");
    if (Below(ADataSet, "Val", 0))
        Refuse(w, dmkError,
            say("ВЕЛИЧИНА ставки не может быть отрицательна!", "ВЕЛИЧИНА коэффициента не может быть отрицательна!"), "ValDBEdit");
    if (rate) {
        // For a rate S is a share, for a coefficient the area it covers. The test is the same and
        // only the message differs. Null and zero pass both.
        if (Below(ADataSet, "S", 0))
            Refuse(w, dmkError, Text("Доля (знаменатель использования ставки) не может быть отрицительна!"), "SDBEdit");
    } else {
        if (Below(ADataSet, "S", 0))
            Refuse(w, dmkError, Text("Площадь распространения коэффициента не может быть отрицительна!"), "SDBEdit");
        const Variant reestr = w->Value(L("Reestr"));
        // Without a Reestr value the kind is 0, which is neither 7 nor 30, so the question about
        // the missing area below can still be asked.
        const int32_t kind = !reestr.IsEmptyOrNull() ? AEnv.ReestrQueryNameID(reestr.AsInteger()) : 0;
        // A missing area is a question rather than a refusal: it concerns only rows with CanLgotS
        // "Y", and the user may go on without it. The conditions are tested left to right, so the
        // dialog appears only when all the others hold.
        if (kind != 7 && kind != 30 && FieldText(ADataSet, "CanLgotS") == QLatin1String("Y") && FieldNull(ADataSet, "S")
            && !AEnv.AskContinueByDefault(
                Text("Для коэффициента необходимо указать площадь, на которую он распространяется!\r\n"))) {
            w->FocusEditor(L("SDBEdit"));
            Abort();
        }
    }
    if (FieldText(ADataSet, "UseOnDat") == QLatin1String("Y") && FieldNull(ADataSet, "OnDat")
        && !AEnv.AskContinueByDefault(
            Text("Для коэффициента необходимо указать дату, на которую сформировано его значение!\r\n"))) {
        // The date editor gets the focus only while its panel is visible. The post is aborted
        // either way.
        if (w->Value(L("OnDatPanelVisible")).AsBoolean())
            w->FocusEditor(L("OnDatDBEdit"));
        Abort();
    }
    if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
        Refuse(w, dmkError,
            say("Дата начала действия ставки не может быть позже даты окончания действия!",
                "Дата начала действия коэффициента не может быть позже даты окончания действия!"),
            "BegDatDBEdit");
}

// Periods of one coefficient kind (with AByLevel all rates together) may not overlap.
void RefuseKoefOverlap(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* AWindow, bool AByLevel)
{
    // The level is read from the row itself here, not from the window as in EditsRates. Two rates
    // of different SpKoef_ID, one for January to June and one for March to December, collide when
    // AByLevel is set. Two coefficients of different kinds with those periods do not.
    const bool allRates = AByLevel && FieldInt(ADataSet, "Ur") == 10;
    if (!AEnv.PeriodsApart(ADataSet, allRates ? QString() : L("SpKoef_ID")))
        ReopeningRefusal(ADataSet, AWindow, Text("Обнаружено пересечение периодов действия коэффициентов!"), "BegDatDBEdit");
}

// The owner's current values of its coefficients: a contract object's or part's area (with the
// part's period), or the card's areas, length, registered area and cadastral cost.
void WriteBackKoef(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    // Passes one field of the target to ActualHistory with the kind to look for and the source
    // column, and skips a field the target lacks. This lets cards with different sets of columns
    // share the calls below.
    auto actual = [&](db::TDataSet& target, const char* field, int32_t kind, const char* value, bool sum = false) {
        if (target.FindField(L(field)))
            AEnv.ActualHistory(target, ADataSet, L(field), sum, L("SpKoef_ID"), Variant(kind), L(value));
    };
    // With a master the values go to that contract object or part and the card is left alone. Both
    // branches end in a return.
    if (db::TDataSet* master = MasterOf(ADataSet)) {
        const bool part = master->FindField(L("SpPartsName_ID")) != nullptr;
        // A part keeps its area under kind 3, a contract object under kind 1.
        actual(*master, "S", part ? 3 : 1, "Val");
        if (!part)
            return;
        // The area has to be written before this test, because its result decides the period. A
        // part left without a current area loses both dates, so no old period stays beside an
        // empty area. Otherwise the dates are taken from the same kind 3.
        if (master->FieldByName(L("S")).IsNull()) {
            EditDataSet(master);
            master->FieldByName(L("BegDat")).Clear();
            master->FieldByName(L("EndDat")).Clear();
        } else {
            actual(*master, "BegDat", 3, "BegDat");
            actual(*master, "EndDat", 3, "EndDat");
        }
        return;
    }
    // Without a master the coefficients belong to the card, which the window supplies. With no
    // card there is nothing to update.
    db::TDataSet* card = AWindow->DataSet(L("CDS"));
    if (!card)
        return;
    actual(*card, "S", 1, "Val");
    actual(*card, "L", 2, "Val");
    // These kinds are looked up by name instead of being fixed numbers like 1 and 2 above. A
    // result of 0 means there is no such kind, and its field is then left untouched.
    const auto kindOf = [&](const char* name) { return AEnv.KoefKind(L(name)); };
    if (const int32_t k = kindOf("LivingSquare"))
        actual(*card, "LivingS", k, "Val");
    if (const int32_t k = kindOf("TotalUsableSquare"))
        actual(*card, "TotalUsableS", k, "Val");
    // The kind comes from the row itself, recognised by its WorkName in any letter case. This is
    // the one call that asks for a sum. Errors in it are swallowed so that the cadastral cost
    // below is still written.
    if (FieldText(ADataSet, "WorkName").compare(QLatin1String("REGS"), Qt::CaseInsensitive) == 0)
        Swallowed([&] { actual(*card, "RegS", FieldInt(ADataSet, "SpKoef_ID"), "Val", true); });
    if (const int32_t k = kindOf("CadastrCostByKoef")) {
        actual(*card, "CadastrCost", k, "Val");
        // The mark is set together with the cost, but only on a card that has the column. It does
        // not depend on which kind of coefficient was just posted.
        if (card->FindField(L("CadCostFromKoef"))) {
            EditDataSet(card);
            card->FieldByName(L("CadCostFromKoef")).SetAsString(L("Y"));
        }
    }
}

// Runs after a post and, for the datasets registered so, after a delete as well. Overlaps are
// tested first because the owner's current values are picked by period, and two overlapping rows
// would leave no single current one.
void Koef_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = FullValidationGate(AEnv.Windows, L("Tek_KFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        RefuseKoefOverlap(AEnv, ADataSet, w, true);
        WriteBackKoef(AEnv, ADataSet, w);
    });
}

// Tests periods only and writes nothing back to an owner. With false passed, rates are also
// compared by SpKoef_ID, each kind by itself.
void _OwnerKaznaLKoefCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_KFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) { RefuseKoefOverlap(AEnv, ADataSet, w, false); });
}

void KoefCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_KFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

// ---- contract subjects ----

void SubjectChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* AForm, bool ALand)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L(AForm), ADataSet);
    // The checks rely on Refuse not returning: otherwise a refused empty subject would fall
    // through to the subtenant question.
    Gated(w, [&](IOwningWindow*) {
        const int32_t type = FieldInt(ADataSet, "SpSubjType_ID");
        if (FieldNull(ADataSet, "Subj_ID")) {
            // Only a type 2 subject on the land form may stay empty, and then only if the user
            // agrees. On the lease form the same empty subject is refused whatever its type.
            if (!ALand || type != 2)
                Refuse(w, dmkError, Text("Субъект договора обязательно должен быть указан!"), "SubjDBEdit");
            if (!AEnv.AskYesNoCancel(
                    Text("Субарендатор не указан!\r\nПродолжить выполнение операции без указания субарендатора?"))) {
                w->FocusEditor(L("SubjDBEdit"));
                Abort();
            }
        }
        if (FieldNull(ADataSet, "SpSubjType_ID"))
            Refuse(w, dmkError, Text("Не указан тип субъекта договора!"), "SubjTypeDBLEdit");
        // Type 10 is the previous tenant, whose row makes sense only with the date on which the
        // tenancy ended.
        if (type == 10 && FieldNull(ADataSet, "EndDat"))
            Refuse(w, dmkError, Text("Не указана дата окончания действия предыдущего арендатора!"), "EndDatDBEdit");
        // The testator mark belongs to type 10 alone. When the type is changed to another one the
        // mark is reset without a message, so a stale "Y" is not posted.
        if (type != 10 && FieldText(ADataSet, "IsTestator") == QLatin1String("Y"))
            ADataSet.FieldByName(L("IsTestator")).SetAsString(L("N"));
    });
}

void ArSubjCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    SubjectChecks(AEnv, ADataSet, "Tek_ArSubjFrm", false);
}

void LArSubjCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    SubjectChecks(AEnv, ADataSet, "Tek_LArSubjFrm", true);
}

// After a subject is posted: one main subject per contract, the owners' shares of an exchange, the
// accruals of a replaced main subject, and the tenant's begin date before the contract takes it.
void SubjectAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* AForm, bool ALand)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L(AForm), ADataSet);
    // An empty set has no current row to judge, so the checks below are left out.
    if (!w || ADataSet.IsEmpty())
        return;
    const int32_t type = FieldInt(ADataSet, "SpSubjType_ID");
    // Only type 1, the main subject, has to be unique. Other types may occur several times in one
    // contract.
    if (type == 1 && !AEnv.ValueUnique(ADataSet, L("SpSubjType_ID")))
        Refuse(nullptr, dmkWarning,
            ALand ? Text("В договоре должен быть указан только 1 субъект договора!")
                  : Text("В договоре должен быть указан только один основной субъект!"),
            nullptr);
    const Variant reestr = w->Value(L("Reestr"));
    // The share total is checked only for lease contracts of registry 183 and only when the posted
    // row is of type 1 or 11. Shares of 60% and 40% pass, 60% and 50% are refused.
    if (!ALand && !reestr.IsEmptyOrNull() && reestr.AsInteger() == 183 && (type == 1 || type == 11)
        && !AEnv.SharesAtMostWhole(ADataSet, L("SpSubjType_ID")))
        ReopeningRefusal(ADataSet, w, Text("Суммарная доля собственников превышает 100%!"), "DoljaUpDBEdit");
    const db::TField& subj = ADataSet.FieldByName(L("Subj_ID"));
    // Passes the subject before and after the change, with 0 for none: replacing 15 by 20 gives
    // (15, 20), a first subject gives (0, 20). This depends on OldValue still holding the earlier
    // value once the row is posted. A false result aborts before the begin date is handled.
    if (!AEnv.DogSubjInNachPlat(subj.OldValue().IsEmptyOrNull() ? 0 : subj.OldValue().AsInteger(),
            subj.IsNull() ? 0 : subj.AsInteger(), ADataSet, false))
        Abort();
    if (!AEnv.TenantBegDat(ADataSet))
        Abort();
    // Comes last, so the window takes over the contract's information only when no step above has
    // stopped the handler.
    w->RefreshCommands(L("SetCDSInfo"));
}

void ArSubjCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    SubjectAfterPost(AEnv, ADataSet, "Tek_ArSubjFrm", false);
}

void LArSubjCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    SubjectAfterPost(AEnv, ADataSet, "Tek_LArSubjFrm", true);
}

// Deleting is treated as a change from the current subject to none, hence the 0 and the true. The
// question comes before DeleteDetails, so a refused delete leaves the detail rows in place. A
// missing or null Subj_ID counts as 0.
void SubjectBeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    const db::TField* subj = ADataSet.FindField(L("Subj_ID"));
    const int32_t id = subj && !subj->IsNull() ? subj->AsInteger() : 0;
    if (!AEnv.DogSubjInNachPlat(id, 0, ADataSet, true))
        Abort();
    AEnv.DeleteDetails(ADataSet);
}

// The subject form re-enables its editors, shows the testator mark for the type and checks the representatives.
template <const char* Form> void SubjectAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L(Form), ADataSet, true, false), [](IOwningWindow* w) {
        // The three commands are refreshed in this order on each scroll, since the new row may
        // have another type and other representatives.
        for (const char* command : {"_CanEdit", "SetIsTestatorVisible", "CheckRepresentative"})
            w->RefreshCommands(L(command));
    });
}
// Named arrays are needed because a string literal cannot be a template argument, while an array
// with static storage can.
constexpr char kArSubjForm[] = "Tek_ArSubjFrm", kLArSubjForm[] = "Tek_LArSubjFrm";

// Unlike Below, the limit itself counts as a hit, so with a limit of 0 a zero is refused. There is
// no null test either: an unset field is judged by whatever FieldFloat returns for it.
bool NotAbove(const db::TDataSet& ADataSet, const char* AField, double ALimit)
{
    return FieldFloat(ADataSet, AField) <= ALimit;
}

// Checks a lease's sublease row: the configured check rows first, then the fixed rules. S and K
// have to be above zero, while NaznVal may be zero.
void _SubArCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ArSubjFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        RunCheckRows("_SubArCDS", ADataSet, w);
        if (NotAbove(ADataSet, "S", 0))
            Refuse(w, dmkError, Text("Площадь субаренды должна быть положительным числом!!!"), "SDBEdit");
        if (NotAbove(ADataSet, "K", 0))
            Refuse(w, dmkError, Text("Величина коэффициента субаренды должна быть положительным числом!!!"), "KDBEdit");
        if (Below(ADataSet, "NaznVal", 0))
            Refuse(w, dmkError, Text("Коэффициент типа использования не может быть отрицательным!!!"), "NaznValDBEdit");
        // A chosen purpose needs its value, but a row without a purpose may leave NaznVal empty.
        if (!FieldNull(ADataSet, "SpNazn_ID") && FieldNull(ADataSet, "NaznVal"))
            Refuse(w, dmkError, Text("Коэффициент типа использования не указан!!!"), "NaznValDBEdit");
    });
}

// An area as the contract rounds it: whole units with LRoundS, else two decimals.
double RoundedArea(TRuleEnvironment& AEnv, double AValue)
{
    // With 12.347 the scale 100 gives 1234.7, rounded to 1235 and returned as 12.35, while the
    // scale 1 gives 12. Halves go away from zero, so 12.5 becomes 13 in whole units.
    const double scale = RoundWhole(AEnv) ? 1.0 : 100.0;
    return std::round(AValue * scale) / scale;
}

// The land counterpart of the sublease check. It lets the user decide about an empty area or one
// larger than the leased area, where the lease rules above refuse outright.
void _LSubArCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_LArSubjFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        RunCheckRows("_LSubArCDS", ADataSet, w);
        if (Below(ADataSet, "S", 0))
            Refuse(w, dmkError, Text("Площадь субаренды должна быть положительным числом!!!"), "SDBEdit");
        // Shared ending for both questions: back to the area editor, and the post is aborted.
        auto stop = [&] {
            w->FocusEditor(L("SDBEdit"));
            Abort();
        };
        // An empty area stands for the whole leased area once the user confirms it. The return
        // then skips the comparison, which would have no number to work with.
        if (FieldNull(ADataSet, "S")) {
            if (!AEnv.AskOkCancel(Text("Площадь субаренды не указана.\r\nПо умолчанию будет подразумеваться вся арендуемая "
                                       "площадь объекта аренды.")))
                stop();
            return;
        }
        // Both areas are rounded the same way before they are compared, so digits finer than the
        // contract's precision raise no question. With two decimals, 50.004 against 50 compares as
        // equal, while 50.01 against 50 asks the user.
        const double s = RoundedArea(AEnv, FieldFloat(ADataSet, "S"));
        const double dogS = RoundedArea(AEnv, FieldFloat(ADataSet, "DogS"));
        // DogS may be null, in which case the comparison is skipped whatever FieldFloat returned
        // for it above.
        if (!FieldNull(ADataSet, "DogS") && dogS < s
            && !AEnv.AskContinue(Text("Внимание!\r\nПлощадь субаренды (") + QString::number(s)
                + Text(" кв.м.) превышает "
                       "арендуемую площадь объекта аренды (")
                + QString::number(dogS) + Text(" кв.м.) (по состоянию на текущую дату)!")))
            stop();
    });
}

void _SubArCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    CalcAreaName(ADataSet);
}

void _LSubArCDSCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    CalcFullKNum(ADataSet);
    // Uses the same LRoundS choice as RoundedArea, so the calculated DogS and the sublease area
    // follow one rounding rule.
    CalcDoljaFields(ADataSet, RoundWhole(AEnv));
    CalcAreaName(ADataSet);
}

void ArPoluchCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_PoluchFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) { RunCheckRows("ArPoluchCDS_", ADataSet, w); });
}

// The contract of the commissions form, when it carries a state and a kind.
db::TDataSet* CommissionContract(IOwningWindow* AWindow)
{
    // Null stands for no dataset, an empty one, or one lacking either column. Callers have to test
    // the result before they touch the state.
    db::TDataSet* contract = AWindow->DataSet(L("CDS"));
    if (!contract || contract->IsEmpty() || !contract->FindField(L("SpArDogType_ID")) || !contract->FindField(L("SpState_ID")))
        return nullptr;
    return contract;
}

void ComCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ComFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        if (FieldNull(ADataSet, "Num"))
            Refuse(w, dmkWarning, Text("Номер комиссии обязательно должен быть указан!"), "NumDBEdit");
        RunCheckRows("ComCDS_", ADataSet, w);
        // an application with a commission is most likely a new contract by now
        Swallowed([&] {
            db::TDataSet* contract = CommissionContract(w);
            // The null test keeps a contract without a state apart from one in state 0, the
            // application. The right to change the state is tested before the question, so a user
            // without it is not asked.
            if (contract && FieldInt(*contract, "SpState_ID") == 0 && !FieldNull(*contract, "SpState_ID")
                && AEnv.StateChangeRight(*contract, FieldInt(*contract, "SpArDogType_ID"), 1)
                && AEnv.AskYesNo(Text("Договор\\доп. соглашение имеет статус 'ЗАЯВКА'\r\nПри наличии комиссии статус скорее "
                                      "всего должен быть отличным от данного\r\n\r\nИзменить статус на 'НОВЫЙ'?"))) {
                // The contract is only put into edit and given state 1. This handler does not post
                // it.
                EditDataSet(contract);
                contract->FieldByName(L("SpState_ID")).SetAsInteger(1);
            }
        });
    });
}

void ComCDS_AfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ComFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        db::TDataSet* contract = CommissionContract(w);
        // Offers the way back to an application only once the last commission is gone and the
        // contract is not already in state 0. CommissionContract may return null, so it is tested
        // before the state is read.
        if (ADataSet.IsEmpty() && contract && FieldInt(*contract, "SpState_ID") != 0
            && AEnv.AskYesNo(Text("Изменить статус на 'ЗАЯВКА'?"))) {
            EditDataSet(contract);
            contract->FieldByName(L("SpState_ID")).SetAsInteger(0);
        }
    });
}

// ---- purposes, parts and zones ----

void NaznCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_NaznFrm"), ADataSet);
    if (!w)
        return;
    if (FieldNull(ADataSet, "SpNazn_ID"))
        Refuse(w, dmkError, Text("Обязательно должено быть указано Назначение!"), "NaznDBLEdit");
    // A value of 0 is refused here, unlike a coefficient's value in Koef_BeforePost, where 0
    // passes.
    if (NotAbove(ADataSet, "Val", 0))
        Refuse(w, dmkError, Text("Величина коэффициента назначения (типа использования) должна быть положительным числом!"),
            "ValDBEdit");
    if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
        Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
}

// After a purpose is posted: the purposes' periods apart, and the owner's current purpose and its value.
void NaznCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_NaznFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        // The empty key compares all purposes with one another, so an object has one purpose at a
        // time. Two different purposes, one to the end of June and one from the start of June, are
        // refused.
        if (!AEnv.PeriodsApart(ADataSet, QString()))
            ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия Назначений!"), "BegDatDBEdit");
        // The master only decides whether there is an owner to update. The values themselves go to
        // the window's CDS dataset.
        db::TDataSet* owner = MasterOf(ADataSet) ? w->DataSet(L("CDS")) : nullptr;
        if (owner) {
            // The purpose and its value are both taken without a kind filter, so they come from
            // the same history and stay a matching pair.
            AEnv.ActualHistory(*owner, ADataSet, L("SpNazn_ID"), false, QString(), Variant(), L("SpNazn_ID"));
            AEnv.ActualHistory(*owner, ADataSet, L("NaznVal"), false, QString(), Variant(), L("Val"));
        }
    });
}

// One handler for the forms that only need "CanEdit" refreshed on a scroll. The form name is a
// template argument so that each instance is a plain function the registry can hold.
template <const char* Form> void CanEditOnScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L(Form), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}
constexpr char kNaznForm[] = "Tek_NaznFrm", kLNaznForm[] = "Tek_LNaznFrm", kComForm[] = "Tek_ComFrm";

void PartsCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_PartsFrm"), ADataSet);
    if (w && FieldNull(ADataSet, "SpPartsName_ID"))
        Refuse(w, dmkWarning, Text("Наименование части помещения обязательно должно быть указано!"), "PartNameDBLEdit");
}

// A part a sublease names stays; any other takes its detail rows with it.
void PartsCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Asked before DeleteDetails, so a part that is still in use keeps its detail rows. No window
    // is involved, and the rule therefore holds wherever the part is deleted from.
    if (!AEnv.CanDeleteRecord(L("SubAr"), L("Parts_ID"), FieldInt(ADataSet, "ID")))
        Refuse(nullptr, dmkWarning,
            Text("Часть помещения ") + FieldText(ADataSet, "PartName") + Text(" площадью ") + FieldText(ADataSet, "S")
                + Text(" кв.м. ") + Text(" указана в качестве объекта субаренды в одном из ")
                + Text("договоров аренды и не может быть удалена!"),
            nullptr);
    AEnv.DeleteDetails(ADataSet);
}

// The parts and the improvements windows follow the part shown: its characteristics' ticks and what may be edited.
void SetCheckPartsHar(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Each window is optional and refreshed only if its gate finds it. Both share one try block,
    // so an exception from the parts window also skips the improvements window for this row.
    try {
        if (IOwningWindow* parts = GateWindow(AEnv.Windows, L("Tek_PartsFrm"), ADataSet, true, false))
            parts->RefreshCommands(L("CanEdit"));
        if (IOwningWindow* blago = GateWindow(AEnv.Windows, L("Tek_BlagoFrm"), ADataSet, true, false)) {
            blago->RefreshCommands(L("SetCheckHar"));
            blago->RefreshCommands(L("CanEdit"));
        }
    } catch (const std::exception&) {
        // a window that cannot follow keeps what it shows
    }
}

void ZonaCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ZonaFrm"), ADataSet);
    if (!w)
        return;
    if (FieldNull(ADataSet, "SpZona_ID"))
        Refuse(w, dmkError, Text("Обязательно должено быть указано наименование зоны градостроительной ценности"), "ZonaDBLEdit");
    if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
        Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
}

void ZonaCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_ZonaFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        // Zones are compared without a key, as purposes are: periods of two different zones may
        // not overlap either.
        if (!AEnv.PeriodsApart(ADataSet, QString()))
            ReopeningRefusal(ADataSet, w,
                Text("Обнаружено пересечение периодов действия коэффициентов зон градостроительной ценности!"), "BegDatDBEdit");
    });
}

} // namespace

// Handler names a function, On attaches a named one to a dataset event, and Own does both at once.
// Here each name is introduced before an On refers to it, and new entries should keep that order.
// A misspelt name is not caught by the compiler, since names are plain strings.
void RegisterCoefficientSubjectRules(TRuleRegistry& ARegistry)
{
    ARegistry.Handler("Koef_BeforePost", &Koef_BeforePost);
    for (const char* ds : {"KoefCDS_", "LKoefCDS_", "_KoefCDS", "_LKoefCDS", "_PartsKoefCDS", "__PartsKoefCDS",
             "_OwnerKaznaLKoefCDS", "_OwnerKaznaKoefCDS"})
        ARegistry.On(ds, deBeforePost, "Koef_BeforePost");
    ARegistry.Handler("Koef_AfterPost", &Koef_AfterPost);
    // The delete event runs the same handler, because removing a row can change the owner's
    // current value just as posting one does. The three datasets of the list above that are absent
    // here get the periods-only handler below.
    for (const char* ds : {"KoefCDS_", "LKoefCDS_", "_KoefCDS", "_PartsKoefCDS", "__PartsKoefCDS"}) {
        ARegistry.On(ds, deAfterPost, "Koef_AfterPost");
        ARegistry.On(ds, deAfterDelete, "Koef_AfterPost");
    }
    // the treasury rows' and the land contract objects' coefficients only keep their periods apart
    ARegistry.Own("_OwnerKaznaLKoefCDS", deAfterPost, "_OwnerKaznaLKoefCDSAfterPost", &_OwnerKaznaLKoefCDSAfterPost);
    ARegistry.On("_OwnerKaznaKoefCDS", deAfterPost, "_OwnerKaznaLKoefCDSAfterPost");
    // The same function under a second name, so this dataset's handler can be addressed
    // separately.
    ARegistry.Own("_LKoefCDS", deAfterPost, "_LKoefCDSAfterPost", &_OwnerKaznaLKoefCDSAfterPost);
    ARegistry.Handler("KoefCDS_AfterScroll", &KoefCDS_AfterScroll);
    for (const char* ds : {"KoefCDS_", "LKoefCDS_", "_KoefCDS", "_LKoefCDS", "_OwnerKaznaLKoefCDS", "_OwnerKaznaKoefCDS"})
        ARegistry.On(ds, deAfterScroll, "KoefCDS_AfterScroll");
    ARegistry.Own("_PartsKoefCDS", deAfterScroll, "_PartsKoefCDSAfterScroll", &KoefCDS_AfterScroll);
    ARegistry.On("__PartsKoefCDS", deAfterScroll, "_PartsKoefCDSAfterScroll");

    ARegistry.Own("ArSubjCDS_", deBeforePost, "ArSubjCDS_BeforePost", &ArSubjCDS_BeforePost);
    ARegistry.Own("LArSubjCDS_", deBeforePost, "LArSubjCDS_BeforePost", &LArSubjCDS_BeforePost);
    ARegistry.Own("ArSubjCDS_", deAfterPost, "ArSubjCDS_AfterPost", &ArSubjCDS_AfterPost);
    ARegistry.Own("LArSubjCDS_", deAfterPost, "LArSubjCDS_AfterPost", &LArSubjCDS_AfterPost);
    ARegistry.Own("ArSubjCDS_", deBeforeDelete, "ArSubjCDS_BeforeDelete", &SubjectBeforeDelete);
    ARegistry.Own("LArSubjCDS_", deBeforeDelete, "LArSubjCDS_BeforeDelete", &SubjectBeforeDelete);
    ARegistry.Own("ArSubjCDS_", deAfterScroll, "ArSubjCDS_AfterScroll", &SubjectAfterScroll<kArSubjForm>);
    ARegistry.Own("LArSubjCDS_", deAfterScroll, "LArSubjCDS_AfterScroll", &SubjectAfterScroll<kLArSubjForm>);
    ARegistry.Own("_SubArCDS", deBeforePost, "_SubArCDSBeforePost", &_SubArCDSBeforePost);
    ARegistry.Own("_LSubArCDS", deBeforePost, "_LSubArCDSBeforePost", &_LSubArCDSBeforePost);
    ARegistry.Own("_SubArCDS", deOnCalcFields, "_SubArCDSCalcFields", &_SubArCDSCalcFields);
    ARegistry.Own("_LSubArCDS", deOnCalcFields, "_LSubArCDSCalcFields", &_LSubArCDSCalcFields);
    ARegistry.Own("ArPoluchCDS_", deBeforePost, "ArPoluchCDS_BeforePost", &ArPoluchCDS_BeforePost);
    ARegistry.Own("ComCDS_", deBeforePost, "ComCDS_BeforePost", &ComCDS_BeforePost);
    ARegistry.Own("ComCDS_", deAfterDelete, "ComCDS_AfterDelete", &ComCDS_AfterDelete);
    ARegistry.Own("ComCDS_", deAfterScroll, "ComCDS_AfterScroll", &CanEditOnScroll<kComForm>);

    // the purposes of an object, a contract object and a part share their rules, each group under its handlers
    struct TNaznGroup {
        // The list only refers to its array of names, which lives as long as naznGroups. A copy
        // must not be kept beyond this function.
        std::initializer_list<const char*> DataSets;
        const char *BeforePost, *AfterPost;
        bool AfterDelete;
    };
    // Only the last group, the purposes of parts, also runs its after-post handler after a delete,
    // so the owner's current purpose is worked out again there.
    const TNaznGroup naznGroups[] = {{{"NaznCDS", "_OwnerKaznaLNaznCDS"}, "NaznCDSBeforePost", "NaznCDSAfterPost", false},
        {{"_ANaznCDS"}, "_ANaznCDSBeforePost", "_ANaznCDSAfterPost", false},
        {{"_PartsNaznCDS", "__PartsNaznCDS"}, "_PartsNaznCDSBeforePost", "_PartsNaznCDSAfterPost", true}};
    for (const TNaznGroup& g : naznGroups) {
        // The same two functions are registered once per group, each time under that group's own
        // names.
        ARegistry.Handler(g.BeforePost, &NaznCDSBeforePost);
        ARegistry.Handler(g.AfterPost, &NaznCDSAfterPost);
        for (const char* ds : g.DataSets) {
            ARegistry.On(ds, deBeforePost, g.BeforePost);
            ARegistry.On(ds, deAfterPost, g.AfterPost);
            if (g.AfterDelete)
                ARegistry.On(ds, deAfterDelete, g.AfterPost);
        }
    }
    ARegistry.Handler("NaznCDSAfterScroll", &CanEditOnScroll<kNaznForm>);
    for (const char* ds : {"NaznCDS", "_OwnerKaznaLNaznCDS"})
        ARegistry.On(ds, deAfterScroll, "NaznCDSAfterScroll");
    ARegistry.Own("_ANaznCDS", deAfterScroll, "_ANaznCDSAfterScroll", &CanEditOnScroll<kNaznForm>);
    ARegistry.Own("_PartsNaznCDS", deAfterScroll, "_PartsNaznCDSAfterScroll", &CanEditOnScroll<kNaznForm>);
    ARegistry.Own("__PartsNaznCDS", deAfterScroll, "__PartsNaznCDSAfterScroll", &CanEditOnScroll<kNaznForm>);
    // These two datasets belong to the other purpose form and get only the scroll handler here,
    // with none of the purpose checks above.
    ARegistry.Own("_NaznCDS", deAfterScroll, "_NaznCDSAfterScroll", &CanEditOnScroll<kLNaznForm>);
    ARegistry.Own("LNaznCDS_", deAfterScroll, "LNaznCDS_AfterScroll", &CanEditOnScroll<kLNaznForm>);
    ARegistry.Own("PartsCDS_", deBeforePost, "PartsCDS_BeforePost", &PartsCDS_BeforePost);
    ARegistry.On("_PartsCDS", deBeforePost, "PartsCDS_BeforePost");
    ARegistry.Own("PartsCDS_", deBeforeDelete, "PartsCDS_BeforeDelete", &PartsCDS_BeforeDelete);
    ARegistry.On("_PartsCDS", deBeforeDelete, "PartsCDS_BeforeDelete");
    ARegistry.Handler("SetCheckPartsHar", &SetCheckPartsHar);
    for (const char* ds : {"PartsCDS_", "_PartsCDS"})
        for (TDataSetEventKind e : {deAfterOpen, deAfterScroll})
            ARegistry.On(ds, e, "SetCheckPartsHar");
    // This dataset refreshes the two windows when it is opened but not on a scroll, unlike the
    // parts datasets above.
    ARegistry.On("DescCDS_", deAfterOpen, "SetCheckPartsHar");
    ARegistry.Own("ZonaCDS_", deBeforePost, "ZonaCDS_BeforePost", &ZonaCDS_BeforePost);
    ARegistry.On("_ZonaCDS", deBeforePost, "ZonaCDS_BeforePost");
    ARegistry.Own("ZonaCDS_", deAfterPost, "ZonaCDS_AfterPost", &ZonaCDS_AfterPost);
    ARegistry.On("_ZonaCDS", deAfterPost, "ZonaCDS_AfterPost");
}

} // namespace ormel::client::datasets

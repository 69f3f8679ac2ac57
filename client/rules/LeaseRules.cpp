// Property-lease, pledge and tax-potential contracts and their land counterparts: the books they
// open, the checks of the lease card before a contract is posted, the new contract copied into the
// list the card was opened from, and the block card's tree coupled to its embedded card.
#include "client/datamodule/LeaseWindows.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"

#include <algorithm>
#include <initializer_list>

namespace ormel::client::datasets {

// Sets the debt warning when the dataset has both LDolg and IsDolg, and leaves a dataset lacking
// either untouched, so it can be called for any contract dataset. Any IsDolg other than "Y" writes
// an empty text, which removes an earlier warning. It runs inside Swallowed so that a failure of
// this display text does not hold up the fields calculated after it.
void CalcLDolg(db::TDataSet& ADataSet)
{
    Swallowed([&] {
        db::TField* mark = ADataSet.FindField(L("LDolg"));
        if (mark && ADataSet.FindField(L("IsDolg")))
            mark->SetAsString(FieldText(ADataSet, "IsDolg") == QLatin1String("Y") ? Text("ВНИМАНИЕ!   ДОЛГ!") : QString());
    });
}

namespace {

// The windows are looked up by these names. They are the contract cards; the block cards with the
// tree have the similar names given by BlockCard, and the two must not be mixed up, since the
// casts to the window interfaces would then yield null and the rules would silently do nothing.
constexpr const char* kArCard = "Tek_ArCardFrm";
constexpr const char* kLArCard = "Tek_LArCardFrm";

bool OneOf(int32_t AValue, std::initializer_list<int32_t> AList)
{
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

// The states that must meet the demands made on an actual contract. Besides 2 and the registered
// state 21 this takes in 3, the archive state, so an archived contract is also asked for its
// number, date and signing date. The debt test in RefuseDebtorActualized is narrower and looks at
// 2 and 21 only.
bool ActualGroup(int32_t AState)
{
    return OneOf(AState, {2, 3, 21});
}

// True when the order is broken, that is when ALater precedes AEarlier: a start of 10 May with an
// end of 1 May gives true. The callers therefore refuse on true.
bool Before(const db::TDataSet& ADataSet, const char* AEarlier, const char* ALater)
{
    return EndBeforeBegin(ADataSet, AEarlier, ALater);
}

// Null when no window has this name or it is not a lease card. Visibility, mode and the event flag
// are not asked, so CopyIntoList works in cases where CheckingCard gives no card.
ILeaseCardWindow* LeaseCard(TRuleEnvironment& AEnv, const char* AReference)
{
    return dynamic_cast<ILeaseCardWindow*>(AEnv.Windows.Find(L(AReference)));
}

// The card whose checks run: open, visible, listening, not read-only, the rows not filled by code.
ILeaseCardWindow* CheckingCard(TRuleEnvironment& AEnv, const char* AReference, const db::TDataSet& ADataSet)
{
    // The result is null or a real ILeaseCardWindow, which is what lets the Gated bodies cast
    // their plain window back with static_cast.
    auto* card = dynamic_cast<ILeaseCardWindow*>(GateWindow(AEnv.Windows, L(AReference), ADataSet));
    return card && card->Mode() != 1 && card->Mode() != 7 ? card : nullptr;
}

int32_t ReestrOf(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, int32_t ADefault)
{
    return AEnv.DataSetReestr(ADataSet, ADefault);
}

bool InItem(TRuleEnvironment& AEnv, int32_t AReestr, const char* AItem)
{
    return AEnv.ReestrInItem(AReestr, L(AItem));
}

// The refusals of a card: the page made current, the field's editor focused, the silent abort.
struct TCardRefusal {
    // Must not be null, as no method tests it; the checks fill it from the window Gated has handed
    // them.
    ILeaseCardWindow* Card;

    // The page comes before the editor, because an editor on a page not shown cannot take the
    // focus. Abort ends the post, so code after a refusal needs no return and may rely on the
    // refused condition being false.
    [[noreturn]] void On(const QString& APage, const char* AField) const
    {
        Card->ShowPage(APage);
        Card->FocusEditor(L(AField));
        Abort();
    }
    [[noreturn]] void Say(TDSMessageKind AKind, const QString& AText, const QString& APage, const char* AField) const
    {
        ShowRuleMessage(AKind, AText);
        On(APage, AField);
    }
    // The question asked; no: the page and field shown.
    void Ask(TRuleEnvironment& AEnv, bool (TRuleEnvironment::*AQuestion)(const QString&), const QString& AText,
        const QString& APage, const char* AField) const
    {
        // Unlike Say this can return: a yes lets the remaining checks go on, so one post may bring
        // several questions in a row. The question is passed as a member pointer, which lets each
        // check choose between AskContinue and AskContinueError.
        if (!(AEnv.*AQuestion)(AText))
            On(APage, AField);
    }
};

// A change into an actual state is refused for a tenant in debt.
void RefuseDebtorActualized(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, bool AForLand)
{
    // Only the change into state 2 or 21 is tested, not staying there: 1 to 2 and 2 to 21 are
    // looked up, 2 to 2 is not. A missing old value counts as 0, so a new contract entered
    // directly in state 2 is tested as well. The debt lookup stands last in the condition and runs
    // only for such a change.
    const db::TField& state = ADataSet.FieldByName(L("SpState_ID"));
    const int32_t now = state.IsNull() ? 0 : state.AsInteger();
    const Variant old = state.OldValue();
    if ((now == 2 || now == 21) && now != (old.IsEmptyOrNull() ? 0 : old.AsInteger())
        && AEnv.SubjDolg(FieldInt(ADataSet, "ArID"), AForLand, Text("Актуализация договора невозможна!")))
        Abort();
}

// The years of the term against the span from the start to the planned end.
bool TermMismatch(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, ILeaseCardWindow* ACard)
{
    // No number of years means there is nothing to compare, so this is no mismatch. Years 5
    // without a start or a planned end, by contrast, counts as one, since the term cannot be
    // confirmed.
    if (FieldInt(ADataSet, "Years") <= 0)
        return false;
    if (FieldNull(ADataSet, "BegDat") || FieldNull(ADataSet, "PlanEndDat"))
        return true;
    // The dates come from the posted row, the years they are compared with from the card's dataset
    // if it has one; for the card's main contract these are the same row.
    db::TDataSet* cds = ACard->CardDataSet() ? ACard->CardDataSet() : &ADataSet;
    return AEnv.YearsBetween(ADataSet.FieldByName(L("PlanEndDat")).AsDateTime(), ADataSet.FieldByName(L("BegDat")).AsDateTime())
        != FieldInt(*cds, "Years");
}

// This text and the next two serve both the property and the land checks, so a change of wording
// shows on both cards.
QString TermText()
{
    return Text("Для данного договора указано количество лет его действия, которое не совпадает с реальным количеством лет "
                "между датами начала и планируемого окончания!");
}

QString ArTypeText()
{
    return Text("Не указан тип договора!\r\nВ соответствии с настройками системы для договоров данного вида указание типа "
                "договора является обязательным");
}

QString RegisteredText()
{
    return Text("Состояние АКТУАЛЬНЫЙ ЗАРЕГИСТРИРОВАННЫЙ подразумевает наличие НОМЕРА и ДАТЫ регистрации в РосРеестре!");
}

// The KBK is needed: an error where the payment register keeps accounts by KBK, else the question
// unless the register is exempt.
void CheckKBK(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const TCardRefusal& ARefuse, const QString& AText,
    std::initializer_list<int32_t> AExempt)
{
    // A hidden editor ends the check, as the user would have no place to enter the value; so does
    // a contract for which the KBK is optional.
    if (!ARefuse.Card->EditorVisible(L("SpKBK_ID")) || !FieldNull(ADataSet, "SpKBK_ID") || (AEnv.DogKBKOptional(ADataSet)))
        return;
    // The contract's register leads to its payment register, and that one decides between error
    // and question. The exemption spares only the question: with 137 on the list, register 137 is
    // still refused if its payment register keeps accounts by KBK, and otherwise passes without a
    // word.
    const int32_t reestr = ReestrOf(AEnv, ADataSet, 0);
    const int32_t unp = AEnv.UNPReestrForArDogType(reestr);
    if (AEnv.UNPReestrWithKBK(unp))
        ARefuse.Say(dmkError, AText, QString(), "SpKBK_ID");
    if (!OneOf(reestr, AExempt))
        ARefuse.Ask(AEnv, &TRuleEnvironment::AskContinueError, AText, QString(), "SpKBK_ID");
}

// ---- the copy of a new contract into the card's list ----

// With the card's events off and the list's controls, events and change log off, the new contract
// is appended to the list the card was opened from; the list shows it without a change of its own.
void CopyIntoList(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* ACard, bool ASkipListed)
{
    // Only a new contract of the card's own dataset is copied. A row with a Parent_ID hangs under
    // another contract and does not go into the list.
    ILeaseCardWindow* card = LeaseCard(AEnv, ACard);
    if (!card || ADataSet.State() != db::dsInsert || !FieldNull(ADataSet, "Parent_ID") || card->CardDataSet() != &ADataSet)
        return;
    db::TDataSet* out = card->OutDataSet();
    if (!out || !out->Active())
        return;
    const Variant id = ADataSet.FieldByName(L("ID")).Value();
    // Needed when a post is tried again: the earlier attempt may have left the contract as the
    // list's current row. Only callers passing ASkipListed get this test.
    if (ASkipListed && !out->IsEmpty())
        if (const db::TField* listed = out->FindField(L("ID")); listed && !listed->IsNull() && listed->Value() == id)
            return;
    // The flag is remembered rather than assumed, so a card that was not listening before does not
    // begin to listen afterwards.
    const bool listening = card->IsEvent();
    // The list is looked at in two ways: as a base dataset it can switch controls and events off
    // together, otherwise only its controls; the change log exists only on the client dataset.
    // Either cast may give null.
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(out);
    auto* log = dynamic_cast<TOrmelClientDataSet*>(out);
    const bool logged = log && log->LogChanges();
    card->SetIsEvent(false);
    if (base)
        base->DisableControlsAndEvents();
    else
        out->DisableControls();
    if (logged)
        log->SetLogChanges(false);
    // An error of the copy ends here, unlike the hand-over of a land inspection, where it passes
    // on and stops the post.
    try {
        out->Append();
        out->FieldByName(L("ID")).SetValue(id);
        AEnv.CopyRecord(ADataSet, *out);
        PostDataSetWithDetails(out);
    } catch (const std::exception&) {
        // the list misses the row; the contract is posted all the same
        if (out->State() == db::dsInsert || out->State() == db::dsEdit)
            Swallowed([&] { out->Cancel(); });
    }
    // Reached after success and after a caught error alike. The switches are undone in reverse
    // order, with the card listening again last, when the list is already whole.
    if (logged)
        log->SetLogChanges(true);
    if (base)
        base->EnableControlsAndEvents();
    else
        out->EnableControls();
    card->SetIsEvent(listening);
}

// ---- property leases and pledges ----

void ArendaChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, ILeaseCardWindow* ACard)
{
    const TCardRefusal refuse {ACard};
    // The pledge tab, when visible, takes the place of the main tab, so the refusals below must
    // turn to whichever of the two the card is showing.
    const QString page = ACard->PageVisible(L("ZalogMainTab")) ? L("ZalogMainTab") : L("MainTab");
    const QString first;
    // 115 is the fallback handed to the register lookup.
    const int32_t reestr = ReestrOf(AEnv, ADataSet, 115);
    // The order matters: the card's query id is first set from the contract's register and then
    // read back as kind, which decides several of the tests below. Reading it earlier would judge
    // the contract by the previous id.
    ACard->SetSysQueryID(AEnv.ReestrQueryNameID(reestr));
    const int32_t kind = ACard->SysQueryID();
    // Debt comes first because it cannot be overridden; later, the user would have answered
    // questions for a change that is refused anyway.
    RefuseDebtorActualized(AEnv, ADataSet, false);

    const int32_t state = FieldInt(ADataSet, "SpState_ID");
    const bool agreement = FieldInt(ADataSet, "IsDopSogl") != 0;
    const bool oForm = InItem(AEnv, reestr, "sOForm");
    // A missing start can be confirmed by the user, and is not even asked about in state 0, for
    // registers under sOForm, for register 133, for kind 7 or on a card that answers IsMena.
    if (FieldNull(ADataSet, "BegDat") && state != 0 && !oForm && reestr != 133 && kind != 7 && !ACard->IsMena())
        refuse.Ask(
            AEnv, &TRuleEnvironment::AskContinueError, Text("Не указана дата начала действия документа!"), first, "BegDat");
    // Contradicting dates are an outright error, with no question that could let them through.
    if (Before(ADataSet, "BegDat", "EndDat"))
        refuse.Say(dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), page, "BegDat");
    if (Before(ADataSet, "BegDat", "PlanEndDat"))
        refuse.Say(
            dmkError, Text("Дата начала действия не может быть позже даты планируемого окончания действия!"), page, "PlanEndDat");
    // A supplementary agreement, marked by IsDopSogl, is not asked for kind, type or form.
    if (!agreement && FieldNull(ADataSet, "SpArDogType_ID"))
        refuse.Say(dmkError, Text("Не указан вид договора!"), first, "SpArDogType_ID");
    // Looked up again with the card's own register as fallback instead of 115, so dogType and
    // reestr can differ. The settings for required type and form go by dogType, the other tests by
    // reestr.
    const int32_t dogType = ReestrOf(AEnv, ADataSet, ACard->Reestr());
    if (kind != 7 && !agreement && FieldNull(ADataSet, "SpArType_ID") && AEnv.ArDogTypeRequiresArType(dogType))
        refuse.Say(dmkError, ArTypeText(), first, "SpArType_ID");
    if (!agreement && FieldNull(ADataSet, "SpArForm_ID") && AEnv.ArDogTypeRequiresArForm(dogType))
        refuse.Say(dmkError,
            Text("Не указана форма договора!\r\nВ соответствии с настройками системы для договоров данного вида указание формы "
                 "договора является обязательным"),
            first, "SpArForm_ID");
    CheckKBK(AEnv, ADataSet, refuse, Text("КБК обязательно должен быть указан!"), {137, 138, 159, 161});

    const bool actual = ActualGroup(state);
    // Two separate constants switch off the demands for a number and for a date; "Y" means not
    // controlled.
    auto constantOn = [&](const char* name) { return AEnv.Constant(L(name)) == QLatin1String("Y"); };
    // The number is demanded only of a contract without a parent, whereas the date below is
    // demanded of a subordinate one too. A number made of blanks counts as missing, and kinds
    // numbered by category are let off.
    if (!constantOn("WithoutControlADogNum") && actual && FieldNull(ADataSet, "Parent_ID")
        && FieldText(ADataSet, "DogNum").trimmed().isEmpty() && !(AEnv.DogTypeCategoryNumbering(ADataSet, reestr)) && !oForm)
        refuse.Say(
            dmkError, Text("Состояние АКТУАЛЬНЫЙ подразумевает наличие НОМЕРА договора\\доп. соглашения!"), page, "DogNum");
    if (!constantOn("WithoutControlADogDat") && actual && FieldNull(ADataSet, "DogDat") && !oForm)
        refuse.Say(dmkError, Text("Состояние АКТУАЛЬНЫЙ подразумевает наличие ДАТЫ договора\\доп. соглашения!"), page, "DogNum");
    // Asked only where the card shows the field, since a no must lead to an editor the user can
    // fill.
    if (actual && FieldNull(ADataSet, "DeliveryDat") && ACard->EditorVisible(L("DeliveryDat")))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinueError, Text("Состояние АКТУАЛЬНЫЙ подразумевает наличие ДАТЫ подписания!"),
            page, "DeliveryDat");
    // One missing part is enough: a registration number without its date still brings the
    // question.
    if (state == 21 && (FieldNull(ADataSet, "UstRegNum") || FieldNull(ADataSet, "UstRegDat"))
        && ACard->EditorVisible(L("UstRegNum")))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinue, RegisteredText(), page, "UstRegNum");
    // The term is only a question, so a contract whose years differ from its dates can be posted
    // after a yes.
    if (TermMismatch(AEnv, ADataSet, ACard))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinue, TermText(), page, "Years");
}

void ArendaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Stands outside the gate, so it runs for each post, including rows filled by code and posts
    // without an open card.
    AEnv.RecNoFromID(ADataSet);
    Gated(CheckingCard(AEnv, kArCard, ADataSet),
        [&](IOwningWindow* w) { ArendaChecks(AEnv, ADataSet, static_cast<ILeaseCardWindow*>(w)); });
    // The copy follows the checks: a refusal leaves by Abort before this line, so a contract
    // refused here is not added to the list.
    CopyIntoList(AEnv, ADataSet, kArCard, false);
}

void NalogCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // These contracts get two date checks only: a missing start may be confirmed, an end before
    // the start may not. Both lead to the tab NPMainTab.
    Gated(CheckingCard(AEnv, kArCard, ADataSet), [&](IOwningWindow* w) {
        const TCardRefusal refuse {static_cast<ILeaseCardWindow*>(w)};
        if (FieldNull(ADataSet, "BegDat"))
            refuse.Ask(AEnv, &TRuleEnvironment::AskContinue, Text("Не указана дата начала действия документа!"), L("NPMainTab"),
                "BegDat");
        if (Before(ADataSet, "BegDat", "EndDat"))
            refuse.Say(
                dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), L("NPMainTab"), "BegDat");
    });
    CopyIntoList(AEnv, ADataSet, kArCard, false);
}

// ---- land leases and land pledges ----

// Kinds whose contracts need no start date and are archived without an end date.
bool LandKindWithoutDates(int32_t AKind)
{
    return OneOf(AKind, {135, 169, 178, 179, 184, 189});
}

void LArendaChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, ILeaseCardWindow* ACard)
{
    const TCardRefusal refuse {ACard};
    const QString first;
    // The last argument makes this the test for land debts, where ArendaChecks passes false.
    RefuseDebtorActualized(AEnv, ADataSet, true);
    const int32_t state = FieldInt(ADataSet, "SpState_ID");
    // Two different kinds are in play: landKind is the contract's own field and goes with the
    // number lists, while kind is the card's query id, compared with 30. Swapping them would still
    // compile. The id is only read here, not set from the register as in ArendaChecks.
    const int32_t landKind = FieldInt(ADataSet, "SpLArDogType_ID");
    const bool agreement = FieldInt(ADataSet, "IsDopSogl") != 0;
    const int32_t kind = ACard->SysQueryID();
    if (!agreement && FieldNull(ADataSet, "SpLArDogType_ID"))
        refuse.Say(dmkError, Text("Не указан вид договора!"), first, "SpLArDogType_ID");
    if (!agreement && FieldNull(ADataSet, "SpLArType_ID") && kind != 30
        && AEnv.ArDogTypeRequiresArType(ReestrOf(AEnv, ADataSet, ACard->Reestr())))
        refuse.Say(dmkError, ArTypeText(), first, "SpLArType_ID");
    // No question for kinds such as 135 that live without dates, for state 0 or for query id 30.
    if (FieldNull(ADataSet, "BegDat") && !LandKindWithoutDates(landKind) && state != 0 && kind != 30)
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinueError, Text("Не указана дата начала действия договора/доп.соглашения!"),
            first, "BegDat");
    // the start of the initial accrual period, when there is one, is what the ends may not precede
    const bool fromNachPer = !FieldNull(ADataSet, "NachPerBegDat");
    // With an initial period from 1 March, a contract start of 1 January and an end of 1 February,
    // the contract is refused although the end lies after its start; without the initial period
    // the same end passes.
    const char* start = fromNachPer ? "NachPerBegDat" : "BegDat";
    if (Before(ADataSet, start, "EndDat"))
        refuse.Say(dmkError,
            fromNachPer ? Text("Дата начала действия (начального периода) не может быть позже даты окончания действия!")
                        : Text("Дата начала действия не может быть позже даты окончания действия!"),
            first, "EndDat");
    // The list of exemptions is empty, so no land register is spared the question. The field's
    // name comes from the card's own label, which keeps the message in step with what the user
    // sees.
    CheckKBK(AEnv, ADataSet, refuse, ACard->KBKLabel() + Text("  обязательно должен быть указан!"), {});
    if (Before(ADataSet, start, "PlanEndDat")) {
        // a renewal of these kinds may plan its end before its start
        const db::TDataSet* cds = ACard->CardDataSet() ? ACard->CardDataSet() : &ADataSet;
        // Both conditions are needed: a preceding contract in PredArenda_ID and one of the three
        // kinds.
        const bool renewal = !FieldNull(*cds, "PredArenda_ID") && OneOf(FieldInt(*cds, "SpLArDogType_ID"), {157, 167, 174});
        // Tested before the renewal, and Say does not return, so the leniency for renewals applies
        // only when the start is BegDat and not that of an initial period.
        if (fromNachPer)
            refuse.Say(dmkError,
                Text("Дата начала действия (начального периода) не может быть позже даты планируемого окончания действия!"),
                first, "PlanEndDat");
        if (!renewal)
            refuse.Say(dmkError, Text("Дата начала действия не может быть позже даты планируемого окончания действия!"), first,
                "PlanEndDat");
    }
    // Stricter than for property: the question is the error kind, and it is put without asking
    // whether the editor is visible.
    if (state == 21 && (FieldNull(ADataSet, "UstRegNum") || FieldNull(ADataSet, "UstRegDat")))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinueError, RegisteredText(), first, "UstRegNum");
    if (state == 3 && FieldNull(ADataSet, "EndDat") && !LandKindWithoutDates(landKind))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinueError,
            Text("Состояние АРХИВНЫЙ подразумевает наличие ДАТЫ ФАКТИЧЕСКОГО ОКОНЧАНИЯ!"), first, "EndDat");
    // The group includes state 3, so an archived contract lacking both its end and its signing
    // date can bring two questions, one after the other.
    if (ActualGroup(state) && FieldNull(ADataSet, "DeliveryDat"))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinueError, Text("Состояние АКТУАЛЬНЫЙ подразумевает наличие ДАТЫ подписания!"),
            first, "DeliveryDat");
    if (TermMismatch(AEnv, ADataSet, ACard))
        refuse.Ask(AEnv, &TRuleEnvironment::AskContinue, TermText(), first, "Years");
}

// The checks run even when the card's list shows the new contract already: a post refused and
// tried again would otherwise pass unchecked. Only the copy is skipped then.
void LArendaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.RecNoFromID(ADataSet);
    Gated(CheckingCard(AEnv, kLArCard, ADataSet),
        [&](IOwningWindow* w) { LArendaChecks(AEnv, ADataSet, static_cast<ILeaseCardWindow*>(w)); });
    CopyIntoList(AEnv, ADataSet, kLArCard, true);
}

void LNalogCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The same two checks as for the property counterpart, but a wrong order of dates leads to the
    // end date here, not to the start.
    Gated(CheckingCard(AEnv, kLArCard, ADataSet), [&](IOwningWindow* w) {
        const TCardRefusal refuse {static_cast<ILeaseCardWindow*>(w)};
        if (FieldNull(ADataSet, "BegDat"))
            refuse.Ask(AEnv, &TRuleEnvironment::AskContinue, Text("Не указана дата начала!"), L("NPMainTab"), "BegDat");
        if (Before(ADataSet, "BegDat", "EndDat"))
            refuse.Say(
                dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), L("NPMainTab"), "EndDat");
    });
    CopyIntoList(AEnv, ADataSet, kLArCard, true);
}

// ---- the block card's tree ----

ILeaseBlockWindow* TreeOwner(TRuleEnvironment& AEnv, const char* AReference, db::TDataSet& ADataSet)
{
    // The handlers are tied to dataset names, and a dataset of that name may exist elsewhere.
    // Comparing with the block's own tree keeps scrolling in others from moving this card.
    auto* block = dynamic_cast<ILeaseBlockWindow*>(GateWindow(AEnv.Windows, L(AReference), ADataSet));
    return block && block->TreeDataSet() == &ADataSet ? block : nullptr;
}

const char* BlockCard(bool ALand)
{
    return ALand ? "Tek_LArendaCardFrm" : "Tek_ArendaCardFrm";
}

template <bool ALand> void BlockBeforeScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // When the block declines, for instance because its card cannot be left, Abort stops the move
    // and the tree stays on its row.
    Gated(TreeOwner(AEnv, BlockCard(ALand), ADataSet), [](IOwningWindow* w) {
        if (!static_cast<ILeaseBlockWindow*>(w)->BeforeTreeScroll())
            Abort();
    });
}

template <bool ALand> void BlockAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Runs once the tree stands on the new row, so the embedded card is set up again from that
    // row.
    Gated(
        TreeOwner(AEnv, BlockCard(ALand), ADataSet), [](IOwningWindow* w) { static_cast<ILeaseBlockWindow*>(w)->ReInitCard(); });
}

// ---- opening and calculated fields ----

void ArendaCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    // As a BeforeOpen handler it has the books opened before the contract rows are read. Pledges
    // use the same list through ZalogCDS.
    OpenBooks(AEnv,
        {"SpGorodCDS", "SpStreetCDS", "SpRaiCDS", "SpNaprCDS", "SpNaznCDS", "SpArTypeCDS", "SpArFormCDS", "SpArDogTypeCDS",
            "SpUNPThremeCDS", "SpIskStateCDS", "SpNpCDS", "SpAreaCDS", "SpOrgFCDS", "SpBegMomentCDS", "SpNaznPrimCDS",
            "SpArhReasonCDS", "SpCardLockReasonCDS"});
}

// Differs from the lease list by SpVidSobCDS and SpHozVedCDS, which are opened only for these
// contracts.
void NalogCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    OpenBooks(AEnv,
        {"SpGorodCDS", "SpStreetCDS", "SpRaiCDS", "SpArTypeCDS", "SpArDogTypeCDS", "SpUNPThremeCDS", "SpIskStateCDS", "SpNpCDS",
            "SpAreaCDS", "SpOrgFCDS", "SpVidSobCDS", "SpHozVedCDS", "SpArhReasonCDS"});
}

void LArendaCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    OpenBooks(AEnv,
        {"SpReestrCDS", "SpGorodCDS", "SpStreetCDS", "SpRaiCDS", "SpLArDogTypeCDS", "SpKvartalCDS", "SpLBegMomentCDS", "SpKBKCDS",
            "SpUNPThremeCDS", "SpIskStateCDS", "SpLArTypeCDS", "SpNpCDS", "SpAreaCDS", "SpOrgFCDS", "SpArhReasonCDS",
            "SpKatZemCDS", "SpCardLockReasonCDS"});
}

void LNalogCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    // Against the land lease list it leaves out SpKBKCDS, SpLBegMomentCDS, SpKatZemCDS and
    // SpCardLockReasonCDS, and adds SpVidSobCDS and SpHozVedCDS.
    OpenBooks(AEnv,
        {"SpReestrCDS", "SpGorodCDS", "SpStreetCDS", "SpRaiCDS", "SpLArDogTypeCDS", "SpKvartalCDS", "SpUNPThremeCDS",
            "SpIskStateCDS", "SpLArTypeCDS", "SpNpCDS", "SpAreaCDS", "SpOrgFCDS", "SpVidSobCDS", "SpHozVedCDS",
            "SpArhReasonCDS"});
}

void ContractCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // One handler serves property and land datasets alike, so whatever is added here must cope
    // with the fields of both.
    CalcFullKNum(ADataSet);
    CalcLDolg(ADataSet);
    CalcDoljaFields(ADataSet, RoundWhole(AEnv));
    CalcAreaName(ADataSet);
}

} // namespace

void RegisterLeaseRules(TRuleRegistry& ARegistry)
{
    // Handler gives a function its name and On ties that name to a dataset's event, which lets
    // leases and pledges share one set; the names must agree letter for letter. Own does both
    // steps for a single dataset.
    ARegistry.Handler("ArendaCDSBeforeOpen", &ArendaCDSBeforeOpen);
    ARegistry.Handler("ArendaCDSBeforePost", &ArendaCDSBeforePost);
    // The template argument chooses the block card: false for property, true for land.
    ARegistry.Handler("ArendaCDSBeforeScroll", &BlockBeforeScroll<false>);
    ARegistry.Handler("ArendaCDSAfterScroll", &BlockAfterScroll<false>);
    for (const char* ds : {"ArendaCDS", "ZalogCDS"}) {
        ARegistry.On(ds, deBeforeOpen, "ArendaCDSBeforeOpen");
        ARegistry.On(ds, deBeforePost, "ArendaCDSBeforePost");
        ARegistry.On(ds, deBeforeScroll, "ArendaCDSBeforeScroll");
        ARegistry.On(ds, deAfterScroll, "ArendaCDSAfterScroll");
    }
    ARegistry.Handler("ArendaCDSCalcFields", &ContractCalcFields);
    ARegistry.On("ArendaCDS", deOnCalcFields, "ArendaCDSCalcFields");
    // The land leases use the handler registered under the property name, so replacing it changes
    // both.
    ARegistry.On("LArendaCDS", deOnCalcFields, "ArendaCDSCalcFields");
    ARegistry.Own("NalogCDS", deBeforeOpen, "NalogCDSBeforeOpen", &NalogCDSBeforeOpen);
    ARegistry.Own("NalogCDS", deBeforePost, "NalogCDSBeforePost", &NalogCDSBeforePost);
    ARegistry.Own("NalogCDS", deBeforeScroll, "NalogCDSBeforeScroll", &BlockBeforeScroll<false>);
    ARegistry.Own("NalogCDS", deAfterScroll, "NalogCDSAfterScroll", &BlockAfterScroll<false>);
    ARegistry.Own("NalogCDS", deOnCalcFields, "NalogCDSCalcFields", &ContractCalcFields);

    ARegistry.Handler("LArendaCDSBeforeOpen", &LArendaCDSBeforeOpen);
    ARegistry.Handler("LArendaCDSBeforePost", &LArendaCDSBeforePost);
    ARegistry.Handler("LArendaCDSBeforeScroll", &BlockBeforeScroll<true>);
    ARegistry.Handler("LArendaCDSAfterScroll", &BlockAfterScroll<true>);
    for (const char* ds : {"LArendaCDS", "LZalogCDS"}) {
        ARegistry.On(ds, deBeforeOpen, "LArendaCDSBeforeOpen");
        ARegistry.On(ds, deBeforePost, "LArendaCDSBeforePost");
        ARegistry.On(ds, deBeforeScroll, "LArendaCDSBeforeScroll");
        ARegistry.On(ds, deAfterScroll, "LArendaCDSAfterScroll");
    }
    ARegistry.Own("LNalogCDS", deBeforeOpen, "LNalogCDSBeforeOpen", &LNalogCDSBeforeOpen);
    ARegistry.Own("LNalogCDS", deBeforePost, "LNalogCDSBeforePost", &LNalogCDSBeforePost);
    ARegistry.Own("LNalogCDS", deBeforeScroll, "LNalogCDSBeforeScroll", &BlockBeforeScroll<true>);
    ARegistry.Own("LNalogCDS", deAfterScroll, "LNalogCDSAfterScroll", &BlockAfterScroll<true>);
    ARegistry.Own("LNalogCDS", deOnCalcFields, "LNalogCDSCalcFields", &ContractCalcFields);
}

} // namespace ormel::client::datasets

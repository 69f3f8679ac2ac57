// The editors' rules of both contract cards: the checks of the years, dates, number, state and kind typed
// in, the questions they ask, the express panels of the main object and subject, and the area of the
// premises' parts against the object's.
#include "client/leases/ArCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/SubFormRows.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArCardHelpers.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/ArSubjExpressForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/DogAuctionInfoForm.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/FieldFormat.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace arcard;

// True for the first button alone; any other result counts as a no. The first button is also the
// default.
bool Ask(const QString& AText)
{
    return ui::MessageDlgButtons(
               AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Подтверждение"))
        == 1;
}

// Yes / No / Cancel, Cancel the default: 1, 2 or 3 (closing the box is Cancel).
int AskYesNoCancel(const QString& AText)
{
    const int r = ui::MessageDlgButtons(AText, ui::miConfirmation,
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3, QStringLiteral("Подтверждение"));
    return r == 1 || r == 2 ? r : 3;
}

} // namespace

// Ties the rules below to the editors. The same field can have an editor on several pages, so one
// rule is given to each of them and the row is treated alike wherever the user types.
void TArCardFrm::HookEditors()
{
    // The hooks and event filters are set up once per card, however often this is called.
    if (FHooked)
        return;
    FHooked = true;
    auto hook = [this](ui::TOrmelDataEditor* AEditor, void (TArCardFrm::*ARule)(Variant&, QString&, bool&)) {
        if (!AEditor)
            return;
        // The mode is read when the value is checked, not when the hook is made, as the card may
        // change mode in between. In modes 1 and 7 the rule is skipped and the value passes as
        // typed.
        AEditor->OnValidate = [this, ARule](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            const int mode = Mode();
            if (mode == 1 || mode == 7)
                return;
            (this->*ARule)(AValue, AError, AValid);
        };
    };
    hook(DogNumDbEdit, &TArCardFrm::DogNumDbEditPropertiesValidate);
    hook(zDogNumDbEdit, &TArCardFrm::DogNumDbEditPropertiesValidate);
    hook(npDogNum, &TArCardFrm::DogNumDbEditPropertiesValidate);
    hook(YearsDBEdit, &TArCardFrm::YearsValidate);
    hook(zYearsDBEdit, &TArCardFrm::YearsValidate);
    hook(PlanEndDatDBEdit, &TArCardFrm::PlanEndDatValidate);
    hook(zPlanEndDatDBEdit, &TArCardFrm::PlanEndDatValidate);
    hook(DogDatDBEdit, &TArCardFrm::DogDatValidate);
    hook(zDogDatDBEdit, &TArCardFrm::DogDatValidate);
    hook(BegDatDBEdit, &TArCardFrm::BegDatValidate);
    hook(zBegDatDBEdit, &TArCardFrm::BegDatValidate);
    hook(EndDatDBEdit, &TArCardFrm::EndDatValidate);
    hook(zEndDatDBEdit, &TArCardFrm::EndDatValidate);
    hook(StateDBLEdit, &TArCardFrm::StateValidate);
    hook(zStateDBLEdit, &TArCardFrm::StateValidate);
    hook(ArDogTypeDBLEdit, &TArCardFrm::KindValidate);
    hook(UstRegDatDBEdit, &TArCardFrm::RegDatValidate);
    hook(npUstRegDatDBEdit, &TArCardFrm::RegDatValidate);
    // This page's registration date has a rule of its own, which marks the receipts but offers no
    // new state.
    hook(zUstRegDatDBEdit, &TArCardFrm::PledgeRegDatValidate);
    hook(DeliveryDatDBEdit, &TArCardFrm::DeliveryDatValidate);
    hook(zDeliveryDatDBEdit, &TArCardFrm::DeliveryDatValidate);
    if (UNPThremeDBLEdit)
        UNPThremeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
            const int mode = Mode();
            if (mode == 1 || mode == 7)
                return;
            // the row gets the choice once this returns; the contract follows it now
            if (AValue.IsEmptyOrNull()) {
                // The row is put into edit only if there is something to clear, so an already
                // empty scheme does not mark the card as changed.
                if (!CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).IsNull()) {
                    EditRow(CDS);
                    Put(CDS, "SpUNPThreme_ID", Variant::Null());
                }
            } else
                SetUNPThremeToDog(AValue.AsInteger());
            // Queued, so the panel is refreshed after the editor has written the choice into the
            // row. With the card as its context, the call is dropped if the card is destroyed
            // first.
            QMetaObject::invokeMethod(
                this, [this] { RefreshCreditPanel(); }, Qt::QueuedConnection);
        };
    for (ui::TOrmelDataEditor* kbk :
        {static_cast<ui::TOrmelDataEditor*>(KBKDBLEdit), static_cast<ui::TOrmelDataEditor*>(zKBKDBLEdit)})
        if (kbk)
            kbk->OnValidate = [this, kbk](QObject*, Variant& AValue, QString&, bool&) {
                const int mode = Mode();
                // During validation the field still holds the previous KBK, which lets an
                // unchanged value be told from a new one.
                const Variant old = kbk->Field() ? kbk->Field()->Value() : Variant::Null();
                if (mode == 1 || mode == 7 || AValue == old)
                    return;
                // once the new KBK is in the row
                QMetaObject::invokeMethod(
                    this, [this] { AfterKBKChanged(); }, Qt::QueuedConnection);
            };
    // The date is copied into the queued call, because AValue is a reference that need not outlive
    // this handler.
    if (BMSumDatEdit)
        BMSumDatEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
            // the base month is the month of its calculation date
            if (IsEditMode() && !AValue.IsEmptyOrNull())
                QMetaObject::invokeMethod(
                    this, [this, d = AValue.AsDateTime()] { SetBMSumPeriod(d); }, Qt::QueuedConnection);
        };
    // the land card marks its actual sum apart
    if (ArSumDBEdit)
        ArSumDBEdit->OnValidate
            = [this](QObject*, Variant& AValue, QString&, bool&) { CardSumTyped("ArLgotSum", IsManualFlag, AValue); };
    // Each of the two sums names the other one's field to CardSumTyped. On the land card this one
    // passes IsManualSum as its mark, on the property card IsManualFlag, the same as the other
    // sum.
    if (ArLgotSumDBEdit)
        ArLgotSumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
            CardSumTyped("ArSum", Table().Land ? IsManualSum : IsManualFlag, AValue);
        };
    // Focus goes to the widgets inside a composite editor, so the filter sits on its children and
    // eventFilter traces them back with isAncestorOf. Children created after this point are not
    // watched.
    for (QWidget* e : {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(zStateDBLEdit),
             static_cast<QWidget*>(ArDogTypeDBLEdit), static_cast<QWidget*>(ArTypeDBLEdit)})
        if (e)
            for (QWidget* w : e->findChildren<QWidget*>())
                w->installEventFilter(this);
    HookLookupLists();
    HookOwnEditors();
}

// Gives each list a pair of hooks, one that narrows it as it drops down and one that widens it as
// it closes. Narrowing that late means that the register, the mode and the row are the current
// ones.
void TArCardFrm::HookLookupLists()
{
    // while a list is down it offers the rows the record may take (not deleted, of the user's base, allowed
    // for the register); the books are shared, so each is whole again once it closes
    const auto narrow = [](ui::TOrmelDBLookupComboBox* AEditor, std::function<void()> AInit) {
        if (AEditor)
            AEditor->SetPopupHooks(std::move(AInit), [AEditor] { services::WidenLookup(AEditor); });
    };
    const auto inMode = [this](ui::TOrmelDBLookupComboBox* AEditor, const QString& ABase) {
        // The narrowing is itself a hook and may be unset; the list is then offered whole.
        if (const auto& filter = services::LookupListHooks().SetRightsLookupFilter)
            try {
                filter(AEditor, CDS, Reestr(), Mode(), false, ABase);
            } catch (const std::exception&) {
                // a list not narrowed is still a list to choose from
            }
    };
    for (ui::TOrmelDBLookupComboBox* e :
        {ArFormDBLEdit, NaprDbLEdit, NaznDBLEdit, ArhReasonDBLEdit, BegMomentDBLEdit, npHozVedDBLEdit})
        narrow(e, [e, inMode] { inMode(e, QString()); });
    // the archive reason is narrowed without the card's mode
    narrow(npArhReasonDBLEdit, [this] { services::NarrowLookup(npArhReasonDBLEdit, CDS, Reestr()); });
    // the curator is one of the working users, whatever the contract
    narrow(KuratorDBLEdit, [this] { services::NarrowLookup(KuratorDBLEdit, nullptr, 0); });
    // the kinds that belong to the card's register
    narrow(ArDogTypeDBLEdit,
        [this] { services::NarrowLookup(ArDogTypeDBLEdit, CDS, Reestr(), services::GetDogTypeFilter(CDS, Reestr(), false)); });
    // the schemes of the contract's payments register
    narrow(UNPThremeDBLEdit, [this] {
        // Unlike the lists above, this one is narrowed by the payments register as well as by the
        // card's own.
        if (const auto& filter = services::LookupListHooks().SetPaymentsLookupFilter)
            try {
                filter(UNPThremeDBLEdit, CDS, Reestr(), UNPReestr, Mode());
            } catch (const std::exception&) {
            }
    });
}

// Does the work that has to wait until an editor is left. StateValidate and KindValidate run
// before the new value is in the row, so they only set a mark, and the card is rebuilt here on
// focus out. The event is passed on to the base in every case, so the editors still receive it.
bool TArCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject->isWidgetType()) {
        auto* w = static_cast<QWidget*>(AObject);
        if (AEvent->type() == QEvent::FocusIn && ArTypeDBLEdit->isAncestorOf(w)) {
            // the types of an agreement or of a contract only
            if (db::TDataSet* list = Table().TypeList ? forms::ResolveList(QString::fromLatin1(Table().TypeList)) : nullptr) {
                // With IsDopSogl at 1 the list shows the rows having UseForDS='Y', otherwise those
                // having UseForDog='Y'.
                list->SetFilter(IntOf(CDS, "IsDopSogl") == 1 ? QStringLiteral("UseForDS='Y'") : QStringLiteral("UseForDog='Y'"));
                list->SetFiltered(true);
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            if (ArTypeDBLEdit->isAncestorOf(w)) {
                // The list is shared with other users of the book, so the filter set on entry is
                // lifted on leaving.
                if (db::TDataSet* list = Table().TypeList ? forms::ResolveList(QString::fromLatin1(Table().TypeList)) : nullptr)
                    list->SetFiltered(false);
                RefreshMenaFlags();
            } else if (FStateMarked && (StateDBLEdit->isAncestorOf(w) || zStateDBLEdit->isAncestorOf(w))) {
                // The mark goes first, so a focus change caused by the rebuilding does not start
                // it a second time.
                FStateMarked = false;
                services::THourGlass hg;
                ReInitCanCard(true, 0);
            } else if (FKindMarked && ArDogTypeDBLEdit->isAncestorOf(w)) {
                FKindMarked = false;
                services::THourGlass hg;
                const int kind = KindOf();
                // Written only when it differs, so that leaving the editor does not by itself
                // change the row.
                if (kind != IntOf(CDS, Table().MainKindField))
                    Put(CDS, Table().MainKindField, Variant(int32_t(kind)));
                // The old register has to be read before SetReestr replaces it: the move of the
                // financial operations below needs both, and is skipped when they are equal.
                const int old = Reestr();
                // The kind's number serves as the register's number. It is set before the card is
                // rebuilt, so the rebuilding works with the new register.
                OrmelProperties().SetReestr(kind);
                ReInitCanCard(true, 0);
                SetKindUNPThreme(kind);
                RefreshKBKVisibility();
                if (old != kind)
                    services::MoveFinOperOnDogTypeChange(kind, old, &AsLeaseCard());
            }
        }
    }
    return TCardForm::eventFilter(AObject, AEvent);
}

// Offers to move the contract to AState when a date or number typed in suggests it. The tests run
// from left to right: the present state must be below ABelow, the change must be allowed, and only
// then is the user asked. With AState 21 and ABelow 3, a contract in state 2 gets the question,
// while one in state 3 or 21 does not.
void TArCardFrm::OfferState(int AState, int ABelow, const QString& AQuestion)
{
    try {
        if (IntOf(CDS, "SpState_ID") < ABelow && CanChangeState(AState) && Ask(AQuestion)) {
            EditRow(CDS);
            Put(CDS, "SpState_ID", Variant(int32_t(AState)));
            ReInitCanCard(true, 0);
        }
    } catch (const EOrmelError&) {
        // the date stays accepted whatever the offer met
    }
}

// Turns the typed number of years into an integer and derives the planned end date from it. A
// refused text leaves the row untouched; a blank one is stored as null and keeps the planned date
// as it is.
void TArCardFrm::YearsValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const QString text = AValue.IsEmptyOrNull() ? QString() : AValue.AsString();
    const QString refusal = YearsRefusal(text);
    if (!refusal.isEmpty()) {
        AError = refusal;
        AValid = false;
        return;
    }
    if (text.trimmed().isEmpty()) {
        AValue = Variant::Null();
        return;
    }
    const int years = text.trimmed().toInt();
    AValue = Variant(int32_t(years));
    // Without a start date there is nothing to count from, so the years are accepted alone.
    const Variant beg = CDS->FieldByName(QStringLiteral("BegDat")).Value();
    if (IsEmptyDate(beg))
        return;
    const Variant plan = CDS->FieldByName(QStringLiteral("PlanEndDat")).Value();
    // A planned date that already lies the given number of years from the start is kept, even if
    // it is not the day ArAddYears would give. With 5 years typed, a date 5 years off stays and
    // one 3 years off is replaced.
    if (IsEmptyDate(plan) || services::DateDiffYears(plan.AsDateTime(), beg.AsDateTime()) != years) {
        EditRow(CDS);
        Put(CDS, "PlanEndDat", Variant(services::ArAddYears(years, beg.AsDateTime())));
        // Called after the write above, so it finds the new planned date in the row.
        services::ExtendDogPlanEndDat(CDS);
    }
}

// Compares the planned end with the number of years, and applies only when Years is above 0. A
// missing planned date is refused; a missing start date or a differing number of years brings a
// warning, and the date is accepted.
void TArCardFrm::PlanEndDatValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const int years = IntOf(CDS, "Years");
    if (years <= 0)
        return;
    if (IsEmptyDate(AValue)) {
        AError = QStringLiteral("Для данного документа указано количество лет его действия, что подразумевает наличие "
                                "даты планируемого окончания!");
        AValid = false;
        return;
    }
    const Variant beg = CDS->FieldByName(QStringLiteral("BegDat")).Value();
    if (IsEmptyDate(beg)) {
        ui::ShowWarningMsg(QStringLiteral("Для данного документа указано количество лет, на которые он действует, что "
                                          "подразумевает наличие даты начала действия документа!"));
        return;
    }
    const int n = services::DateDiffYears(AValue.AsDateTime(), beg.AsDateTime());
    if (n != years)
        ui::ShowWarningMsg(QStringLiteral("Количество лет между датами начала и планируемого окончания (%1)не "
                                          "соотвтетствует указанному (%2)")
                               .arg(n)
                               .arg(years));
    // The main record also carries the planned end of the whole contract, which this rule moves
    // later but not earlier: with 31.12.2025 stored, typing 31.12.2027 replaces it and typing
    // 31.12.2024 does not. FindField is used because the column may be absent.
    if (IntOf(CDS, "ID") == IntOf(CDS, "Main_ID"))
        if (db::TField* dog = CDS->FindField(QStringLiteral("DogPlanEndDat")))
            if (dog->IsNull() || dog->AsDateTime() < AValue.AsDateTime())
                dog->SetValue(AValue);
}

// Follows up a typed contract number: the uniqueness check, the counter, the offer of the actual
// state, then the copies in the detail rows. The rule itself does not refuse a number, which is
// why its error and valid parameters have no names. The new number is passed on as AValue, because
// the row still holds the old one during validation.
void TArCardFrm::DogNumDbEditPropertiesValidate(Variant& AValue, QString&, bool&)
{
    services::CheckDogNumUnique(CDS, AValue, false);
    const int mode = Mode();
    const bool land = Table().Land;
    bool numeric = false;
    // A number with other characters in it, such as "15/2", fails the conversion and leaves
    // numeric false, so the counter is not touched. If 120 was drawn, typing 125 brings the
    // question and typing 118 does not. The upper bound protects the cast to int32_t below.
    const qlonglong typed = AValue.IsEmptyOrNull() ? 0 : AValue.AsString().trimmed().toLongLong(&numeric);
    // a typed number above the counter would be handed out again by it later
    if ((mode == 3 || mode == 4) && GeneratedDogNum > 0 && numeric && typed > GeneratedDogNum
        && typed <= std::numeric_limits<int32_t>::max()
        && ui::MessageDlgButtons(QStringLiteral("Изменить максимальный номер договора на текущий?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, land ? 1 : 2, QStringLiteral("Подтверждение"))
            == 1) {
        try {
            // The counter belongs to a kind of contract, given by SpravId. If the call fails, the
            // user is told and the typed number stays.
            services::Services().AppServer().Call(
                land ? QStringLiteral("SetMaxLArValueFunc") : QStringLiteral("SetMaxArendaValueFunc"), int32_t(SpravId),
                int32_t(typed));
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QStringLiteral("Не удалось изменить максимальный номер договора: ") + QString::fromUtf8(e.what()));
        }
    }
    // The land card ends here, with neither the offer of a state nor the copying into detail rows.
    if (land)
        return;
    // The number is tested as well as the state, so clearing it does not offer to make the
    // contract actual.
    if (!AValue.IsEmptyOrNull() && !AValue.AsString().trimmed().isEmpty() && IntOf(CDS, "SpState_ID") <= 1
        && Const("ActualArDogOnEditDogInfo", "Y"))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
    // the subjects and planned sums carry the contract's number and date
    for (const char* alias : {"ArSubj", "ArSum"})
        if (db::TDataSet* rows = DetailDataSet(QString::fromLatin1(alias)); rows && rows->Active())
            services::PropagateArDogNumDat(CDS, rows, AValue, CDS->FieldByName(QStringLiteral("DogDat")).Value());
}

// Follows up a typed contract date: state, signing date, copies in the detail rows and finally the
// start date. An empty date sets off none of this.
void TArCardFrm::DogDatValidate(Variant& AValue, QString&, bool&)
{
    if (IsEmptyDate(AValue))
        return;
    if (Const("ActualArDogOnEditDogInfo", "Y"))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
    // Where the signing date has no visible editor, or the setting says so, it takes the
    // contract's date. If the offer just above was accepted, the state is already 2 and the second
    // one stays silent.
    if (DeliveryDatDBEdit->isHidden() || Const("DogDatInDeliveryDat", "N")) {
        EditRow(CDS);
        Put(CDS, "DeliveryDat", AValue);
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
    }
    // the subjects and planned sums carry the contract's number and date
    for (const char* alias : {"ArSubj", "ArSum"})
        if (db::TDataSet* rows = DetailDataSet(QString::fromLatin1(alias)); rows && rows->Active())
            services::PropagateArDogNumDat(CDS, rows, CDS->FieldByName(QStringLiteral("DogNum")).Value(), AValue);
    // an actual or archived contract's start is offered the contract's new date
    const int state = IntOf(CDS, "SpState_ID");
    // The start date is compared in states 2, 3 and 21 only. Rows with IsDopSogl at 1, registers
    // 127 and 183, and equal dates leave the method before the question.
    const int reestr = services::GetDataSetReestrID(CDS, Reestr());
    const Variant beg = CDS->FieldByName(QStringLiteral("BegDat")).Value();
    if (IntOf(CDS, "IsDopSogl") == 1 || reestr == 127 || reestr == 183 || !Const("NFChangeBegDatFromDogDat", "N")
        || (state != 2 && state != 3 && state != 21) || DateText(beg) == DateText(AValue))
        return;
    const QString text = QStringLiteral("Дата договора (%1) не соответствует дате начала договора (%2)!\r\n")
                             .arg(DateText(AValue), DateText(beg));
    // A read-only start date editor means the user may not change that date, so the mismatch is
    // reported without an offer.
    if (BegDatDBEdit->ReadOnly()) {
        ui::ShowWarningMsg(text + QStringLiteral("У Вас нет прав на смену даты начала договора. "));
        return;
    }
    if (ui::MessageDlgButtons(text + QStringLiteral("Сменить дату начала договора на дату договора?"), ui::miShieldWarning,
            {QStringLiteral("Да"), QStringLiteral("Пропустить")}, 1, QStringLiteral("Предупреждение"))
        == 1) {
        EditRow(CDS);
        // DateOf drops the time of day, so a bare date is stored.
        Put(CDS, "BegDat", Variant(AValue.AsDateTime().DateOf()));
    }
}

// Checks a typed start date against the contract's date and carries it into the dates that depend
// on it. Rows with IsDopSogl at 1 and empty dates are accepted without either.
void TArCardFrm::BegDatValidate(Variant& AValue, QString&, bool& AValid)
{
    if (IntOf(CDS, "IsDopSogl") == 1 || IsEmptyDate(AValue))
        return;
    const Variant dog = CDS->FieldByName(QStringLiteral("DogDat")).Value();
    const int state = IntOf(CDS, "SpState_ID");
    // A differing contract date has to be confirmed in states 2, 3 and 21. If the user does not
    // continue, the value is refused before the planned end is recalculated.
    if (Const("NFChangeBegDatFromDogDat", "N") && (state == 2 || state == 3 || state == 21) && DateText(dog) != DateText(AValue)
        && !AskContinue(QStringLiteral("Дата договора (%1) не соотвтетсвует дате начала договора (%2)!")
                            .arg(DateText(dog), DateText(AValue)))) {
        AValid = false;
        return;
    }
    // The new start is handed over as an argument, since the row still has the previous one.
    RecalcPlanEndDatFromYears(AValue);
    if (IntOf(CDS, "ID") == IntOf(CDS, "Main_ID"))
        Put(CDS, "DogBegDat", AValue);
}

// Handles the end of a contract: the copy in DogEndDat, the right to archive, the date of actual
// release, the archived state and the warning about later accruals. Rows other than the main one
// stop after the check of the right.
void TArCardFrm::EndDatValidate(Variant& AValue, QString&, bool& AValid)
{
    const bool main = IntOf(CDS, "ID") == IntOf(CDS, "Main_ID");
    // Done before the return for an empty date, so clearing EndDat clears DogEndDat too.
    if (main)
        Put(CDS, "DogEndDat", IsEmptyDate(AValue) ? Variant::Null() : AValue);
    if (IsEmptyDate(AValue))
        return;
    const bool archiveOnFact = services::ArchiveDogOnFactEndDat(CDS);
    // An end date normally leads to state 3, so the right to set that state is asked for. It is
    // not needed where archiving goes by the actual release date.
    if (!archiveOnFact && !services::CheckStateChangeRight(CDS, Reestr(), 3, true)) {
        AValid = false;
        return;
    }
    if (!main)
        return;
    const Variant old = CDS->FieldByName(QStringLiteral("EndDat")).Value();
    // Takes the earlier of the stored and the typed end date: with 20.05 stored and 10.05 typed,
    // or the other way round, d is 10.05. The row still holds the stored date here, and d is kept
    // for the warning at the end.
    const TDateTime d
        = IsEmptyDate(old) ? AValue.AsDateTime() : std::min(old.AsDateTime().DateOf(), AValue.AsDateTime().DateOf());
    MarkReceipts();
    // With the release date visible the user decides whether it follows the end date; with it
    // hidden it follows without a question.
    if (!FactEndDatDBEdit->isHidden()) {
        if (Ask(QStringLiteral("Проставить дату фактического освобождения объекта?")))
            Put(CDS, "FactEndDat", AValue);
    } else
        Put(CDS, "FactEndDat", AValue);
    if (FSysQueryID != Table().PledgeQuery) {
        const int state = IntOf(CDS, "SpState_ID");
        // Reads FactEndDat after the step above may have filled it, so the order matters. Where
        // archiving goes by that date and it is still empty, the archive is not offered.
        const bool skip = archiveOnFact && CDS->FieldByName(QStringLiteral("FactEndDat")).IsNull();
        // State 21 is named apart because its number is above 3 although it comes before the
        // archive.
        if (!skip && (state < 3 || state == 21) && Ask(QStringLiteral("Изменить состояние документа на 'АРХИВНЫЙ'?"))) {
            Put(CDS, "SpState_ID", Variant(int32_t(3)));
            ReInitCanCard(true, 0);
        }
    }
    services::WarnNachAfterDat(UNPReestr, IntOf(CDS, "ID"), d);
}

void TArCardFrm::RegDatValidate(Variant& AValue, QString&, bool&)
{
    // Receipts are marked for a cleared date as well; only the offer of a state needs a date.
    MarkReceipts();
    if (!IsEmptyDate(AValue))
        OfferState(21, 3, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ ЗАРЕГИСТРИРОВАННЫЙ'?"));
}

void TArCardFrm::PledgeRegDatValidate(Variant&, QString&, bool&)
{
    // a pledge has no registered state to offer
    MarkReceipts();
}

void TArCardFrm::DeliveryDatValidate(Variant& AValue, QString&, bool&)
{
    MarkReceipts();
    if (!IsEmptyDate(AValue))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
}

// Tells whether the contract may enter a state and shows the reason for some of the refusals.
// Staying in the same state passes at once. The checks of subject and object run on the way from
// another state into 2 or 21, so a step from 2 to 21 needs the right alone.
bool TArCardFrm::CanChangeState(int ANewState)
{
    const int state = IntOf(CDS, "SpState_ID");
    if (ANewState == state)
        return true;
    if (!services::CheckStateChangeRight(CDS, Reestr(), ANewState, false))
        return false;
    if (state != 2 && state != 21 && (ANewState == 2 || ANewState == 21)) {
        // a tenant in debt, or one who has had a privatisation already, does not make a contract actual
        const int subject = IntOf(CDS, "ArID");
        // A contract without a subject skips the debt check.
        if (subject != 0 && services::CheckSubjDolg(subject, false, QStringLiteral("Актуализация договора невозможна!")))
            return false;
        const int reestr = services::GetDataSetReestrID(CDS, Reestr());
        auto in
            = [reestr](std::initializer_list<int> AList) { return std::find(AList.begin(), AList.end(), reestr) != AList.end(); };
        if (in({131, 162, 188}) && !services::CanChooseUrFizForGPrivat(CDS, subject, false))
            return false;
        const int object = IntOf(CDS, "Obj_ID");
        if (object != 0) {
            // The column may be absent from the row, hence FindField first. Without a signing date
            // the checks below get a default TDateTime.
            const Variant signedOn = CDS->FindField(QStringLiteral("DeliveryDat"))
                ? CDS->FieldByName(QStringLiteral("DeliveryDat")).Value()
                : Variant();
            const TDateTime on = IsEmptyDate(signedOn) ? TDateTime() : signedOn.AsDateTime();
            const QString what = QStringLiteral("Объект договора с кодом ") + QString::number(object);
            // The registers differ in what is checked: 182 is tested for emergency and
            // uninhabitable objects but not for the special fund, 132 for the special fund alone,
            // and 131, 162 and 188 for all three.
            if (in({131, 162, 182, 188})) {
                if (services::IsObjEmergency(object, on)) {
                    ui::ShowErrorMsg(what + QStringLiteral(" является аварийным!\r\nАктуализация договора невозможна!"));
                    return false;
                }
                if (services::IsObjUninhabitable(object, on)) {
                    ui::ShowErrorMsg(
                        what + QStringLiteral(" является непригодным для проживания!\r\nАктуализация договора невозможна!"));
                    return false;
                }
            }
            if (in({131, 132, 162, 188}) && services::IsObjSpecFond(object, on)) {
                ui::ShowErrorMsg(what
                    + QStringLiteral(" принадлежит к реестру специализированного фонда!\r\nАктуализация договора приватизации "
                                     "невозможна!"));
                return false;
            }
        }
    }
    return true;
}

// Decides whether a chosen state is accepted and offers to clear the fields that belonged to the
// old one. The rebuilding of the card is left to eventFilter through FStateMarked.
void TArCardFrm::StateValidate(Variant& AValue, QString& AError, bool& AValid)
{
    // An empty choice counts as state 0 and goes through the same checks.
    const int state = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
    const int old = IntOf(CDS, "SpState_ID");
    AError.clear();
    if (state == old)
        return;
    auto refuse = [&] {
        ui::ShowInfoMsg(QStringLiteral("Для отмены смены состояния нажмите ESC"));
        AValid = false;
        AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
    };
    if (!CanChangeState(state)) {
        refuse();
        return;
    }
    // Each cancel below has to take this mark back before refusing, or leaving the editor would
    // rebuild the card for a state that was not accepted.
    FStateMarked = true;
    MarkStateReceipts(old, state);
    // each question may keep or clear its fields; a cancel refuses the new state at once
    if (old == 2 && state != 3 && state != 4 && state != 21
        && (!TextOf(CDS, "DogNum").isEmpty() || !CDS->FieldByName(QStringLiteral("DogDat")).IsNull())) {
        // Asked on leaving state 2 for anything but 3, 4 and 21, and only if there is a number or
        // a date to clear: going from 2 to 1 asks, going from 2 to 3 does not.
        const int a = AskYesNoCancel(QStringLiteral("Очистить информацию о дате и номере договора?"));
        if (a == 3) {
            FStateMarked = false;
            refuse();
            return;
        }
        if (a == 1) {
            Put(CDS, "DogNum", Variant::Null());
            Put(CDS, "DogDat", Variant::Null());
        }
    } else if (old == 3 && state != 4 && state != 99 && !CDS->FieldByName(QStringLiteral("EndDat")).IsNull()) {
        // Leaving the archive for a state other than 4 or 99 raises the question of the end date;
        // the actual release date is cleared with it.
        const int a = AskYesNoCancel(QStringLiteral("Очистить дату расторжения?"));
        if (a == 3) {
            FStateMarked = false;
            refuse();
            return;
        }
        if (a == 1) {
            Put(CDS, "EndDat", Variant::Null());
            Put(CDS, "FactEndDat", Variant::Null());
        }
    } else if (old == 21 && state != 3 && state != 4
        && (!TextOf(CDS, "UstRegNum").isEmpty() || !CDS->FieldByName(QStringLiteral("UstRegDat")).IsNull())) {
        const int a = AskYesNoCancel(QStringLiteral("Очистить информацию о регистрации в РосРеестре?"));
        if (a == 3) {
            FStateMarked = false;
            refuse();
            return;
        }
        if (a == 1) {
            Put(CDS, "UstRegNum", Variant::Null());
            Put(CDS, "UstRegDat", Variant::Null());
        }
        // The signing date is a question of its own, asked once the one about the registration is
        // answered with yes or no. It is reached only where registration data was present.
        if (!CDS->FieldByName(QStringLiteral("DeliveryDat")).IsNull()) {
            const int b = AskYesNoCancel(QStringLiteral("Очистить информацию о дате подписания?"));
            if (b == 3) {
                FStateMarked = false;
                refuse();
                return;
            }
            if (b == 1)
                Put(CDS, "DeliveryDat", Variant::Null());
        }
    }
}

// Confirms a new kind of contract, checks the right to it and the objects under it, then moves the
// KBK and the number over. The rebuilding for the new register waits in eventFilter.
void TArCardFrm::KindValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const int kind = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
    // Comes before the comparison with the present kind, so choosing the same kind again is asked
    // about too.
    if (!Ask(QStringLiteral("Вы действительно хотите изменить вид ") + DocWords().Rod + QStringLiteral("?"))) {
        AValid = false;
        AError = QStringLiteral("Для отмены нажмите ESC!");
        return;
    }
    const int current = KindOf();
    if (kind == current)
        return;
    if (!services::CheckDogTypeRight(CDS, kind, true)) {
        AValid = false;
        AError = QStringLiteral("Для отмены нажмите ESC!");
        return;
    }
    if (const QString finding = KindObjectsRefusal(kind); !finding.isEmpty()) {
        AValid = false;
        AError = finding;
        return;
    }
    // Set after the last refusal, so a refused kind leaves no mark behind.
    FKindMarked = true;
    SetKBKFromDogType(kind, true);
    if (kind != SpravId) {
        const int mode = Mode();
        // The number is given back while SpravId and GeneratedDogNum still describe the old kind;
        // both are overwritten right after.
        if (mode == 3 || mode == 4)
            GiveBackCounterNumber();
        SpravId = kind;
        // With 0 here DogNumDbEditPropertiesValidate does not offer to raise the counter.
        GeneratedDogNum = 0;
        // A new number is drawn for the main record only, when the kind's book has IsAutoNumber at
        // 1 and the setting allows it. The contract date becomes today if it was empty.
        if (IntOf(CDS, "ID") == IntOf(CDS, "Main_ID") && SprInt(Table().KindBook, kind, "IsAutoNumber") == 1
            && !Const("AutoCreateDogNum", "N")) {
            DrawCounterNumber();
            if (CDS->FieldByName(QStringLiteral("DogDat")).IsNull())
                Put(CDS, "DogDat", Variant(TDateTime::Today()));
        }
    }
    // the new kind may have an auction of the main object to take over (once the kind is in the row)
    QMetaObject::invokeMethod(
        this, [this] { CheckAuctionImport(); }, Qt::QueuedConnection);
}

void TArCardFrm::OsnObjChanged()
{
    TekNPID = 0;
    // The auction to take over depends on the main object, so a new object calls for a new look.
    CheckAuctionImport();
}

void TArCardFrm::OsnSubjChanged()
{
    TekNPID = 0;
}

void TArCardFrm::ObjCountChanged()
{
    SetObjTabCaption();
    // The auction page may not have been made yet; the count is written into it only if it is
    // there.
    if (auto* auction = dynamic_cast<T_AuctionFrm*>(SubForm(QStringLiteral("Auction"))); auction && auction->ObjCountEdit)
        auction->ObjCountEdit->setText(QString::number(GetObjCount()));
}

namespace {

// An express panel's form placed once into the host panel of the card's general page.
template <typename TForm> void PlaceExpressForm(TForm*& AForm, QWidget* AHost)
{
    // AForm is the card's own pointer taken by reference, so a second call finds the form and adds
    // no other. The host becomes the form's parent and deletes it with itself.
    if (AForm)
        return;
    AForm = new TForm(AHost);
    if (!AHost->layout())
        new QVBoxLayout(AHost);
    AHost->layout()->setContentsMargins(0, 0, 0, 0);
    AHost->layout()->addWidget(AForm);
    AForm->show();
}

} // namespace

void TArCardFrm::CreateExpressArObjForm()
{
    // a tax-potential card has a general page of its own
    QWidget* host = FSysQueryID == Table().TaxQuery && npArObjExpressPanel ? npArObjExpressPanel : ArObjExpressPanel;
    if (!host)
        return;
    PlaceExpressForm(ArObjExpressFrm, host);
    // Runs on every call, while the form is placed only once, so calling again gives the panel the
    // current rows and mode.
    ArObjExpressFrm->Init(CDS, nullptr, DetailDataSet(QStringLiteral("Docs")), Mode(), this);
}

void TArCardFrm::CreateExpressArSubjForm()
{
    // As with the object's panel, the tax page's host is taken only if that page has one;
    // otherwise the general page's host is used.
    QWidget* host = FSysQueryID == Table().TaxQuery && npArSubjExpressPanel ? npArSubjExpressPanel : ArSubjExpressPanel;
    if (!host)
        return;
    PlaceExpressForm(ArSubjExpressFrm, host);
    ArSubjExpressFrm->Init(CDS, DetailDataSet(QStringLiteral("ArSubj")),
        dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj"))), this, Mode(), DetailDataSet(QStringLiteral("Docs")));
}

// Puts the object whose card is open at the moment into the contract as its first choice. It works
// in mode 3 only and not for rows with IsDopSogl at 1.
void TArCardFrm::AddObjectOfOpenCard()
{
    if (Mode() != 3 || IntOf(CDS, "IsDopSogl") == 1 || !services::HasServices())
        return;
    // The name of the kind field tells the land card from the property card, and with it which
    // open window to look for.
    const bool land = QLatin1String(Table().KindField) == QLatin1String("SpLArDogType_ID");
    datasets::IOwningWindow* card
        = services::Services().Windows().Find(land ? QStringLiteral("Tek_LandCardFrm") : QStringLiteral("Tek_AppartCardFrm"));
    db::TDataSet* object = card ? card->DataSet(QStringLiteral("CDS")) : nullptr;
    // The found rows must not be the contract's own and must hold a record.
    if (!object || object == CDS || IsDataSetEmpty(object))
        return;
    // the contract opens all the same: the object is then chosen on the objects page
    try {
        // Making the page fills ArObjFrm, so the pointer is read after this call.
        CreateArObjTab(false);
        T_ArObjFrm* objects = ArObjFrm;
        if (!objects || !objects->AddObjectOfCard(*object, land))
            return;
        if (FSysQueryID == Table().TaxQuery)
            AddObjOwnerAsArSubj(IntOf(object, "ID"));
    } catch (const EAbort&) {
    } catch (const std::exception&) {
    }
}

// Finds the summed area of the premises' parts for contracts of register 164 and repaints the area
// editor when it has changed.
void TArCardFrm::SetTekPartsS()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || services::GetDataSetReestrID(CDS, Reestr()) != 164)
        return;
    // A negative value means not known, both here and in TekPartsS.
    double value = -1;
    T_ArObjFrm* page = ArObjFrm;
    auto* objects = page ? dynamic_cast<db::TClientDataSet*>(page->CDS_) : nullptr;
    // Unsaved changes are known only to the page, so the sum is then taken from its rows, though
    // not while a row is being edited. In the other cases the stored contract is asked, and only
    // if no sum is known yet.
    if (objects && objects->Active() && objects->ChangeCount() > 0 && objects->State() != db::dsEdit
        && objects->State() != db::dsInsert) {
        try {
            value = page->GetTekPartsS();
        } catch (const std::exception&) {
            value = -1;
        }
    } else if (TekPartsS < 0) {
        try {
            value = services::GetTekPartsS(IntOf(CDS, "Main_ID"));
        } catch (const std::exception&) {
            value = -1;
        }
    }
    // After a failure, or with nothing to ask, the last known sum stays.
    if (value < 0)
        return;
    // Differences below 0.1 are stored without repainting: going from 54.30 to 54.35 changes the
    // value and leaves the editor as it is.
    const bool changed = std::abs(value - TekPartsS) >= 0.1;
    TekPartsS = value;
    if (changed)
        ShowTekPartsS();
}

// Writes the leased area, summed over the whole contract, into the card's row as a derived value
// and not as an edit by the user.
void TArCardFrm::ShowLeasedArea()
{
    auto* ds = dynamic_cast<db::TClientDataSet*>(CDS);
    const char* field = Table().Land ? "DogS" : "S";
    if (!ds || !ds->Active() || ds->IsEmpty() || !ds->FindField(QLatin1String(field)))
        return;
    // A row without a main record stands for itself.
    const int main = IntOf(ds, "Main_ID") != 0 ? IntOf(ds, "Main_ID") : IntOf(ds, "ID");
    const double area = Table().Land ? services::GetLArDogSum(main) : services::GetArDogSum(main);
    const bool logged = ds->LogChanges();
    // With the events off and the change log suspended, the write runs no field rules and does not
    // count as an unsaved change of the card.
    services::SwitchOffEvents(ds);
    ds->SetLogChanges(false);
    try {
        EditRow(ds);
        Put(ds, field, Variant(area));
        ds->Post();
    } catch (...) {
        // Everything is caught here so that the two restoring steps below run after a failure as
        // well.
        ds->Cancel();
    }
    // Puts back the remembered setting and not simply true, as logging may have been off before.
    ds->SetLogChanges(logged);
    services::SwitchOnEvents(ds);
}

void TArCardFrm::ShowTekPartsS()
{
    if (!ArObjExpressFrm || !ArObjExpressFrm->SDBEdit || !CDS || !CDS->Active() || !CDS->FindField(QStringLiteral("S")))
        return;
    // the contract's area against its parts' (a difference below 0.1 counts as none)
    const double s = CDS->FieldByName(QStringLiteral("S")).AsFloat();
    auto area = [](double AValue) { return db::FormatFloat(QStringLiteral("0.00"), Decimal::FromDouble(AValue, 4)).trimmed(); };
    QWidget* editor = ArObjExpressFrm->SDBEdit->InnerWidget();
    // With 54.30 in the contract and 54.35 in the parts the areas count as equal and the editor
    // turns green; with 54.50 in the parts it turns yellow and the tooltip names both areas.
    const bool same = std::abs(s - TekPartsS) < 0.1;
    editor->setStyleSheet(
        same ? QStringLiteral("background-color: rgb(168, 255, 168)") : QStringLiteral("background-color: rgb(255, 255, 157)"));
    ArObjExpressFrm->SDBEdit->setToolTip(same
            ? QStringLiteral("Общая площадь объекта ") + DocWords().Rod + QStringLiteral(" составляет ") + area(s)
                + QStringLiteral(" кв.м., что совпадает с суммарной площадью частей помещений")
            : QStringLiteral("Общая площадь объекта ") + DocWords().Rod + QStringLiteral(" (") + area(s)
                + QStringLiteral(" кв.м.) не соответствует суммарной площади частей помещений (") + area(TekPartsS)
                + QStringLiteral(" кв.м.)"));
}

} // namespace ormel::client::leases

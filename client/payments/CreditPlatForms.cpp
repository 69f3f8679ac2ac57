/*
 * Two windows handle a purchase paid by instalments: one edits the schedule parameters directly in
 * the contract's dataset, the other embeds it and starts the accrual. The editors are bound to the
 * contract through a data source, and the first payment's percent and sum are recalculated from
 * each other on entry by the two Credit functions. The run window finishes open edits, posts and
 * applies the contract, and starts the accrual after that, so the server works from saved
 * parameters. Both windows use the dataset they are given without owning it.
 */
#include "client/payments/CreditPlatForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/rights/MoneyRights.h"
#include "core/DecimalMath.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(T_CreditPayParamsFrm, &T_CreditPayParamsFrm::Init);
ORMEL_REGISTER_WINDOW(TAutoNachCreditPlatFrm, &TAutoNachCreditPlatFrm::Init);

Currency CreditFirstSumma(Currency APrice, const Decimal& APercent)
{
    // A percent of zero or less gives a zero sum. Otherwise price times percent is divided by 100
    // to two decimals: 200000.00 at 15 gives 30000.00. A result that does not fit Currency raises
    // an error and is not cut off.
    if (APercent.Compare(Decimal()) <= 0)
        return Currency();
    Currency r;
    if (!Quotient(Product(Decimal::FromCurrency(APrice), APercent), Decimal::FromInt(100), 2).TryToCurrency(r))
        throw EVariantError(QStringLiteral("Переполнение числа"));
    return r;
}

Decimal CreditFirstPercent(Currency APrice, Currency ASumma)
{
    // A price of zero or less would make the division meaningless, so the answer is 0.00. The
    // percent has two decimals, so it may not lead back to the same sum: 100000 of 300000 gives
    // 33.33, and 33.33 percent of 300000 is 99990.00.
    if (APrice <= Currency())
        return Decimal(0, 2);
    return Quotient(Product(Decimal::FromCurrency(ASumma), Decimal::FromInt(100)), Decimal::FromCurrency(APrice), 2);
}

TDateTime CreditRateDate(TDateTime AGiven, TDateTime AContractDate)
{
    // Dates up to and including 01.01.1900 count as not given. The order of preference is the
    // caller's date, the contract's date, then today.
    const double empty = TDateTime::EncodeDate(1900, 1, 1).Value();
    if (AGiven.Value() > empty)
        return AGiven;
    if (AContractDate.Value() > empty)
        return AContractDate;
    return TDateTime::Today();
}

bool ExecAutoNachCP(int AReestr, int AUNPThreme, int AArendaID, int ARealNach, const QString& APrim, int ASpUNPState_ID)
{
    // The argument order differs from this function's own: the state moves up to fourth place and
    // the accrual flag goes last. Both are integers, so the compiler would not notice a swap.
    return services::RunUAutoNachCP(AReestr, AUNPThreme, AArendaID, ASpUNPState_ID, APrim, ARealNach);
}

bool RunAutoNachCreditPlat(int AReestr, db::TDataSet* AContract, TDateTime ARefinancingRateDate)
{
    // The accounting check comes before the dialog, so when it fails the user is not asked for
    // parameters that could not be used.
    if (!services::CheckBuhBlockOf(AReestr))
        return false;
    return services::ShowAutoNachCreditPlatFrm(AReestr, AContract, ARefinancingRateDate);
}

// -- the parameters -----------------------------------------------------------------------------------

namespace {

const forms::TNode& ParamsLayout()
{
    using namespace forms;
    using Self = T_CreditPayParamsFrm;
    // Built once and reused by later windows. It holds member references and not widgets, so
    // sharing it is possible; Build creates the widgets for each form.
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(PriceLabel), "", QStringLiteral("Цена выкупа")),
                    // the rate's date is put in its caption at opening
                    Field(ORMEL_MEMBER(RateValueLabel), "", QStringLiteral("Ставка рефинансирования на"))
                        .CaptionAs(ORMEL_MEMBER(RateLabel)),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBSpinEdit, MonthCountEdit), "R_MonthCount",
                        QStringLiteral("Срок рассрочки, мес.")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBCurrencyEdit, FirstPercentEdit), "R_FirstPercent",
                        QStringLiteral("Первый платеж, %")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBCurrencyEdit, FirstSummaEdit), "R_FirstSumma",
                        QStringLiteral("Сумма первого платежа")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, FirstPayDatEdit), "R_FirstPayDat",
                        QStringLiteral("Дата первого платежа")),
                    Field(ORMEL_MEMBER(ShiftCB), "", QStringLiteral("График")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBSpinEdit, FPDayEdit), "R_FPDay",
                        QStringLiteral("День начисления первого периода")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBSpinEdit, FPMonthEdit), "R_FPMonth",
                        QStringLiteral("Месяц начисления первого периода")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBSpinEdit, NPDayEdit), "R_NPDay",
                        QStringLiteral("День начисления следующих периодов")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBSpinEdit, NPMonthEdit), "R_NPMonth",
                        QStringLiteral("Месяц в периоде следующих периодов")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBCurrencyEdit, SumInPerEdit), "R_SumInPer",
                        QStringLiteral("Сумма погашения долга в период")),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, ManualStartDatEdit), "R_ManualStartDat",
                        QStringLiteral("Дата начала начисления процентов"))
                        .WithHint(QStringLiteral("Если не указана, то берется из договора")),
                })
                .Tight(),
            Panel(ORMEL_MEMBER(ButtonPanel), TLayout::Horizontal,
                {
                    Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                }),
        });
    return n;
}

const forms::TNode& RunLayout()
{
    using namespace forms;
    using Self = TAutoNachCreditPlatFrm;
    // the parameters are a part of this window, not a window of their own
    TMemberRef params = ORMEL_MEMBER(Params);
    // T_CreditPayParamsFrm is a form of its own, so it is given the plain widget flag here to sit
    // inside the run window's layout and not open separately.
    params.Make = [](QWidget* AParent) -> QWidget* {
        auto* p = new T_CreditPayParamsFrm(AParent);
        p->setWindowFlags(Qt::Widget);
        return p;
    };
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(UserLabel), "", QStringLiteral("Имя пользователя")),
                    Field(ORMEL_MEMBER(StateCB), "", QStringLiteral("Состояние ")),
                })
                .Tight(),
            Custom(std::move(params)),
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
                    Button(ORMEL_MEMBER(RealNachCB), QStringLiteral("Выполнить начисление")),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {
                    Stretch(),
                    Button(ORMEL_MEMBER(StartBtn), QStringLiteral("ПУСК!")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral(" Закрыть")),
                })
                .Tight(),
        });
    return n;
}

} // namespace

T_CreditPayParamsFrm::T_CreditPayParamsFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("CreditPayParamsFrm"));
    setWindowTitle(QStringLiteral("Выкуп с рассрочкой"));
    // The data source is passed to Build so that the fields with a column name are bound to it. It
    // has no dataset yet; Init supplies the contract's.
    forms::Build(*this, ParamsLayout(), this, FDS.get());
    // The item data is the value stored in R_IsShiftSchedule: empty for no shift, "Y" for one
    // period forward, "P" for one period back.
    ShiftCB->addItem(QStringLiteral("Без смещения"), QString());
    ShiftCB->addItem(QStringLiteral("Сместить график на один период вперед"), QStringLiteral("Y"));
    ShiftCB->addItem(QStringLiteral("Сместить график на один период назад"), QStringLiteral("P"));
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        // A value still being typed in the focused editor has to reach the dataset before the
        // dialog closes. The caller posts nothing it cannot see there.
        for (ui::TOrmelDataEditor* e : {MonthCountEdit, FirstPercentEdit, FirstSummaEdit, FirstPayDatEdit, FPDayEdit, FPMonthEdit,
                 NPDayEdit, NPMonthEdit, SumInPerEdit, ManualStartDatEdit})
            e->FinishEditing();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // the repayment per period is checked on its own: it changes neither first-payment field
    FirstPercentEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) { FirstPercentEntered(AValue); };
    FirstSummaEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // a first payment above the price is more than the whole percent the contract can hold
        const Currency price = Price();
        // With no price, or one of zero, there is nothing to compare with and the value passes.
        // With a price of 100000.00 a sum of 100000.01 is rejected, and the early return leaves
        // the percent as it was.
        if (!AValue.IsEmptyOrNull() && price > Currency() && AValue.AsCurrency() > price) {
            AError = QStringLiteral("Сумма первого платежа не может превышать цену выкупа!");
            AValid = false;
            return;
        }
        FirstSummaEntered(AValue);
    };
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the box in Init does not put the contract into edit mode.
    connect(ShiftCB, &QComboBox::activated, this,
        [this] { SetField("R_IsShiftSchedule", Variant(ShiftCB->currentData().toString())); });
}

T_CreditPayParamsFrm::~T_CreditPayParamsFrm()
{
    // The editors are deleted while FDS still exists. Left to the QWidget base, they would be
    // deleted after the form's members, and so after the data source they are bound to.
    for (ui::TOrmelDataEditor* e : {MonthCountEdit, FirstPercentEdit, FirstSummaEdit, FirstPayDatEdit, FPDayEdit, FPMonthEdit,
             NPDayEdit, NPMonthEdit, SumInPerEdit, ManualStartDatEdit})
        delete e;
}

bool T_CreditPayParamsFrm::Init(int AMode, bool AViewOnly, TDateTime ARefinancingRateDate, db::TDataSet* AContract)
{
    // Checked before anything is stored, so a missing contract leaves the form as it was. The run
    // window passes its dataset on to this method and gets the same error.
    if (!AContract)
        throw EOrmelError(QStringLiteral("Не передан набор данных договора"));
    CDS = AContract;
    Mode = AMode;
    FDS->SetDataSet(CDS);
    // Modes 1 and 7 are read-only whatever AViewOnly says. The shift box and the OK button are
    // switched separately, because they are not data editors.
    const bool view = AViewOnly || Mode == 1 || Mode == 7;
    for (ui::TOrmelDataEditor* e : {MonthCountEdit, FirstPercentEdit, FirstSummaEdit, FirstPayDatEdit, FPDayEdit, FPMonthEdit,
             NPDayEdit, NPMonthEdit, SumInPerEdit, ManualStartDatEdit})
        e->SetReadOnly(view);
    ShiftCB->setEnabled(!view);
    OkBtn->setEnabled(!view);
    const QString shift = forms::TextOf(CDS, "R_IsShiftSchedule");
    // A stored "N" means the same as empty and selects the first item. A value that is not in the
    // list makes findData return -1, which max turns into the first item too.
    ShiftCB->setCurrentIndex(std::max(0, ShiftCB->findData(shift == QLatin1String("N") ? QString() : shift)));
    PriceLabel->setText(QString::number(Price().ToDouble(), 'f', 2) + QStringLiteral(" р."));
    const db::TField* dogDat = CDS->FindField(QStringLiteral("DogDat"));
    const TDateTime rateDate
        = CreditRateDate(ARefinancingRateDate, dogDat && !dogDat->IsNull() ? dogDat->AsDateTime() : TDateTime());
    RateLabel->setText(QStringLiteral("Ставка рефинансирования на ") + rateDate.ToQDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Zero is the value shown when no rate covers the date or the query fails; the form opens in
    // both cases.
    RateValue = 0;
    try {
        const QString d = rateDate.ToQDate().toString(QStringLiteral("yyyy-MM-dd"));
        // An open start counts as 1900-01-01 and an open end as 2079-01-01, so a rate without an
        // end date still covers the day. Both bounds are inclusive. If several ranges match, the
        // order by clause decides which single row is taken.
        std::unique_ptr<TOrmelClientDataSet> rate = services::CreateTempDataSet(QStringLiteral(
            "select k.Val from SpKoefK k join SpKoef s on s.ID = k.Sp_ID where s.WorkName = 'RefinancingRate' "
            "and coalesce(k.BegDat, '1900-01-01')::date <= '%1' and coalesce(k.EndDat, '2079-01-01')::date >= '%1' "
            "order by k.BegDat, k.ID limit 1")
                                                                                    .arg(d));
        if (rate && rate->Active() && !rate->IsEmpty())
            RateValue = rate->FieldByName(QStringLiteral("Val")).AsFloat();
    } catch (const std::exception&) {
    }
    RateValueLabel->setText(QString::number(RateValue, 'f', 2) + QLatin1Char('%'));
    return true;
}

void T_CreditPayParamsFrm::SetSubForm(bool ASubForm)
{
    // Inside the run window the parameters' own OK and Cancel would compete with the outer
    // buttons, so they are hidden there.
    ButtonPanel->setVisible(!ASubForm);
}

Currency T_CreditPayParamsFrm::Price() const
{
    // No dataset, no such field and a null value all give a price of zero, which the first-payment
    // functions treat as "cannot be calculated".
    const db::TField* f = CDS ? CDS->FindField(QStringLiteral("TekArLgotSum")) : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

void T_CreditPayParamsFrm::SetField(const char* AField, const Variant& AValue)
{
    // FApplying stops the two first-payment fields from driving each other: if writing the sum
    // leads to a new percent, the nested call returns here. Otherwise rounding could replace the
    // value the user has just typed.
    if (!CDS || FApplying)
        return;
    FApplying = true;
    // A dataset being browsed is put into edit mode before the write. One already in edit or
    // insert mode stays in it, so earlier unsaved changes are kept.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
    FApplying = false;
}

void T_CreditPayParamsFrm::FirstPercentEntered(const Variant& AValue)
{
    // An emptied percent leaves the sum untouched, while an emptied sum counts as zero in
    // FirstSummaEntered and sets the percent to 0.00.
    if (AValue.IsEmptyOrNull())
        return;
    SetField("R_FirstSumma", Variant(CreditFirstSumma(Price(), AValue.AsDecimal())));
}

void T_CreditPayParamsFrm::FirstSummaEntered(const Variant& AValue)
{
    const Currency sum = AValue.IsEmptyOrNull() ? Currency() : AValue.AsCurrency();
    SetField("R_FirstPercent", Variant(CreditFirstPercent(Price(), sum)));
}

// -- the run dialog -----------------------------------------------------------------------------------

TAutoNachCreditPlatFrm::TAutoNachCreditPlatFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("AutoNachCreditPlatFrm"));
    setWindowTitle(QStringLiteral("Начисление. Выкуп с рассрочкой"));
    forms::Build(*this, RunLayout(), this);
    Params->SetSubForm(true);
    RealNachCB->setChecked(true);
    connect(StartBtn, &QPushButton::clicked, this, [this] {
        // Errors are caught here so that they do not leave a Qt slot. EAbort ends the start
        // quietly, while other standard exceptions are shown, and the window stays open in both
        // cases.
        try {
            StartClick();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
}

bool TAutoNachCreditPlatFrm::Init(int AUNPReestr, TDateTime ARefinancingRateDate, db::TDataSet* ADataSet)
{
    UNPReestr = AUNPReestr;
    CDS = ADataSet;
    StartFlag = false;
    UserLabel->setText(services::GetCurrentUserName());
    db::TDataSet* states = &services::Services().RefBook(QStringLiteral("SpUNPStateCDS"));
    services::OpenDataSetIfClosed(states);
    // The item data is the state's ID, which StartClick later hands to the run. State 2 is
    // preselected, or the first one if the list has no 2.
    for (states->First(); !states->Eof(); states->Next())
        StateCB->addItem(forms::TextOf(states, "Name"), forms::IntOf(states, "ID"));
    StateCB->setCurrentIndex(std::max(0, StateCB->findData(2)));
    // The parameters are opened in mode 2 and not view-only, so they can be edited. Their result
    // becomes this window's own.
    return Params->Init(2, false, ARefinancingRateDate, CDS);
}

void TAutoNachCreditPlatFrm::StartClick()
{
    // Typed values must reach the dataset before its state is examined, since finishing an editor
    // may be what puts the contract into edit mode.
    for (ui::TOrmelDataEditor* e :
        {Params->MonthCountEdit, Params->FirstPercentEdit, Params->FirstSummaEdit, Params->FirstPayDatEdit, Params->FPDayEdit,
            Params->FPMonthEdit, Params->NPDayEdit, Params->NPMonthEdit, Params->SumInPerEdit, Params->ManualStartDatEdit})
        e->FinishEditing();
    // the contract's pending changes go to the server first
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Post();
    // Post keeps the changes on the client; ApplyCDS sends them on. If that fails, the method
    // returns with StartFlag still false and the window open. A dataset that is not a
    // TClientDataSet, or has no changes, goes straight to the run.
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS); cds && cds->ChangeCount() > 0 && !services::ApplyCDS(cds))
        return;
    // StartFlag is set once the contract is saved and just before the run, so the caller can tell
    // a start from a cancelled window.
    StartFlag = true;
    ExecAutoNachCP(UNPReestr, forms::IntOf(CDS, "SpUNPThreme_ID"), forms::IntOf(CDS, "ID"), RealNachCB->isChecked() ? 1 : 0,
        PrimEdit->text(), StateCB->currentData().toInt());
    accept();
}

Variant TAutoNachCreditPlatFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("StartFlag"))
        return Variant(StartFlag);
    return {};
}

} // namespace ormel::client::payments

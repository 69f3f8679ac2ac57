/*
 * Matches one accrual with a reported payment, or closes it without one, by adding a single row to
 * the matching table. Init reads the accrual from the journal row, optionally lets the user pick a
 * payment, and leaves the two outstanding sums in UINOSumma and UIPOSumma. Those sums are the
 * limits CheckSumma holds the typed amount to, so Init has to return true before the OK button
 * means anything. OkBtnClick runs the check, then fills and applies an empty copy of the matching
 * dataset. MatchingSum is the one parser of the typed amount, shared by the check and the write.
 */
#include "client/payments/UINUIPForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/payments/ppGetSumForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QGroupBox>
#include <QLineEdit>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TUINUIPFrm, &TUINUIPFrm::Init);

namespace {

using namespace forms;

// the sums are exact to four places: a difference of any of them is over the tolerance of 0.00001
const Currency kTolerance {};

// A missing value from the chosen record counts as zero, so a payment without a sum gives a zero
// limit and CheckSumma then refuses the matching.
Currency MoneyOf(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? Currency() : Currency::FromDouble(AValue.AsFloat());
}

} // namespace

const TDialogDecl& TUINUIPFrm::Declaration()
{
    using Self = TUINUIPFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c {.Caption = QStringLiteral("Квитирование по инициативе АН/ГАН"),
            .OkCaption = QStringLiteral("Выполнить"),
            .CancelCaption = QStringLiteral("Отменить"),
            .MinWidth = 460};
        c.Body = {
            Group(ORMEL_MEMBER(PlatGroup), QStringLiteral("Поступление"), TLayout::Form,
                {Row(QStringLiteral("УИП"), {Custom(ORMEL_MEMBER(UIPEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Сумма поступления"), {Custom(ORMEL_MEMBER(UIPSumEdit))}),
                    Row(QStringLiteral("Сумма к квитированию"), {Custom(ORMEL_MEMBER(UIPOSumEdit))})}),
            Group(QStringLiteral("Начисление"), TLayout::Form,
                {Row(QStringLiteral("УИН"), {Custom(ORMEL_MEMBER(UINEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Сумма начисления"), {Custom(ORMEL_MEMBER(UINSumEdit))}),
                    Row(QStringLiteral("Сумма к квитированию"), {Custom(ORMEL_MEMBER(UINOSumEdit))})}),
            Group(QStringLiteral("Квитирование"), TLayout::Form,
                {Row(QStringLiteral("Сумма квитирования"), {Custom(ORMEL_MEMBER(SummaEdit))})}),
        };
        return c;
    }();
    return d;
}

TUINUIPFrm::TUINUIPFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UINUIPFrm"));
    // The edit pointers start as null and the loop below dereferences them, so the form has to be
    // built first.
    BuildForm();
    for (QLineEdit* e : {UIPEdit, UIPSumEdit, UIPOSumEdit, UINEdit, UINSumEdit, UINOSumEdit})
        e->setReadOnly(true);
}

bool TUINUIPFrm::Init(bool AWithPlat, db::TDataSet* ACDS)
{
    CDS = ACDS;
    WithPlat = AWithPlat;
    // A row in a state other than 3 is refused without a message; the caller sees just the false
    // result. The dataset tests come first because the state is read from its current row.
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || services::RowInt(CDS, "UINSpMainState_ID") != 3)
        return false;
    UINOSumma = services::RowMoney(CDS, "OSumma");
    // A zero or negative remainder means there is nothing left to match, and here the user is told
    // why the dialog does not open.
    if (UINOSumma <= kTolerance) {
        services::ShowInfo(QStringLiteral("Квитирование по данному начислению уже проведено!"));
        return false;
    }
    UIN_ID = services::RowInt(CDS, "ID");
    UINEdit->setText(CDS->FieldByName(QStringLiteral("UIN")).AsString());
    UINSumEdit->setText(SumText2(services::RowMoney(CDS, "ExportSum")));
    UINOSumEdit->setText(SumText2(UINOSumma));
    if (WithPlat) {
        // payments not matched in full whose number, date and sum are those of a current payment of the
        // accrual's contract
        const QString where = QStringLiteral("((Coalesce(m.Amount,0) - Coalesce(k.Summa,0)) > 0) and exists(select np.ID from "
                                             "UNachPlat np where np.Arenda_ID in (select Arenda_ID from UNachPlat where ID in "
                                             "(select Key_ID from UIN where ID = %1)) and np.SpUNPState_ID = 2 and np.PlatNum = "
                                             "m.AccDocNo and np.Dat = m.AccDocDate and np.Summa = m.Amount)")
                                  .arg(UIN_ID);
        services::tSprCommonRecord chosen;
        // Leaving the journal without a choice ends Init with false although the accrual's boxes
        // are already filled, so the caller must go by the result and not by the state of the
        // form.
        if (!services::ShowUIPJournal(
                where, QStringLiteral("Несквитированные поступления, поступления по договору"), true, chosen)
            || !chosen.Choose)
            return false;
        UIP_ID = chosen.ID;
        // The record's general slots carry the payment: Other is its identifier, Other1 its full
        // sum and Other2 the part still to match. Just Other2 becomes a limit.
        UIPEdit->setText(chosen.Other.IsEmptyOrNull() ? QString() : chosen.Other.AsString());
        UIPSumEdit->setText(SumText2(MoneyOf(chosen.Other1)));
        UIPOSumma = MoneyOf(chosen.Other2);
        UIPOSumEdit->setText(SumText2(UIPOSumma));
    } else {
        UIP_ID = 0;
        // Without a payment the accrual's own remainder stands as the second limit, so the minimum
        // below and both comparisons in CheckSumma work unchanged. A remainder of 500 proposes
        // 500.
        UIPOSumma = UINOSumma;
        // The group's height is measured before it is hidden, then taken off the dialog, but not
        // below the minimum height.
        const int h = PlatGroup->sizeHint().height();
        PlatGroup->hide();
        resize(width(), std::max(minimumHeight(), height() - h));
        SummaEdit->setReadOnly(true);
    }
    // The smaller remainder is the largest sum both sides can take: 1000 left on the accrual and
    // 700 on the payment propose 700.
    SummaEdit->setText(SumText2(std::min(UINOSumma, UIPOSumma)));
    return true;
}

bool TUINUIPFrm::MatchingSum(Currency& ASum) const
{
    // Undoes the display format before parsing: "1 234,50 р." loses its spaces, ordinary and
    // non-breaking, then the currency mark, and its comma becomes a point, giving 1234.50. Spaces
    // go first so that the mark is found at the very end. Empty text returns true with a zero sum;
    // CheckSumma refuses that zero.
    QString t = SummaEdit->text().trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    if (t.endsWith(QStringLiteral("р.")))
        t.chop(2);
    ASum = Currency();
    return t.isEmpty() || Currency::TryParse(t.replace(QLatin1Char(','), QLatin1Char('.')), ASum);
}

QString TUINUIPFrm::CheckSumma()
{
    Currency sum;
    if (!MatchingSum(sum) || sum <= kTolerance)
        return QStringLiteral("Необходимо указать сумму квитирования!");
    // Matching the whole remainder is allowed: 700 against 700 leaves a difference of 0, which
    // does not exceed the tolerance.
    if (sum - UINOSumma > kTolerance)
        return QStringLiteral("Сумма квитирования превышает сумму к квитированию начисления!");
    if (sum - UIPOSumma > kTolerance)
        return QStringLiteral("Сумма квитирования превышает сумму к квитированию поступления!");
    return {};
}

bool TUINUIPFrm::OkBtnClick()
{
    if (const QString error = CheckSumma(); !error.isEmpty()) {
        services::ShowError(error);
        SummaEdit->setFocus();
        SummaEdit->selectAll();
        return false;
    }
    Currency sum;
    // The result can be ignored because CheckSumma has just parsed the same text successfully.
    MatchingSum(sum);
    auto copy = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QStringLiteral("UINUIPCDS")), copy.get(), true, false))
        return false;
    // Declared after the copy and so destroyed before it, this guard hands the copy to FreeCDS on
    // every return below, including the early one when no number was obtained.
    struct TFree {
        std::unique_ptr<TOrmelClientDataSet>& C;
        ~TFree() { services::FreeCDS(C); }
    } freeCopy {copy};
    // opened without rows: only the new one goes to the server
    if (db::TParam* p = copy->Params().FindParam(QStringLiteral("UIN_ID")))
        p->SetValue(Variant(int32_t(-999999999)));
    copy->Open();
    // The row's key is obtained before anything is appended; 0 means there is none, and the method
    // leaves with no row written.
    const int id = services::GetGenValue(QStringLiteral("UIN_UIP"), true);
    if (id == 0)
        return false;
    copy->Append();
    copy->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(id)));
    copy->FieldByName(QStringLiteral("UIN_ID")).SetValue(Variant(int32_t(UIN_ID)));
    // Without a payment the field is left unset and not written as 0, so the row carries no
    // reference to a payment.
    if (WithPlat)
        copy->FieldByName(QStringLiteral("UIP_ID")).SetValue(Variant(int32_t(UIP_ID)));
    copy->FieldByName(QStringLiteral("Summa")).SetValue(Variant(sum));
    copy->FieldByName(QStringLiteral("UINSpStatus_id")).SetValue(Variant(int32_t(1)));
    copy->FieldByName(QStringLiteral("UINSpState_id")).SetValue(Variant(int32_t(1)));
    copy->Post();
    return services::ApplyCDS(copy.get());
}

} // namespace ormel::client::payments

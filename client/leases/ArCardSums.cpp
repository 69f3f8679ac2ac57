// The planned payment of both contract cards: the sum of one date computed into the card ("Расчет"), that
// sum moved into the planned-sum list ("В документ"), the list's run over all periods, the initial-use sum, and
// the base-month sum.
#include "client/forms/FieldValues.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/_ArBaseMonthSumForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/money/RentCalls.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"
#include "ui/Dialogs.h"

#include <QTabWidget>

namespace ormel::client::leases {

namespace {

const QString kYes = QStringLiteral("Да");
const QString kCancel = QStringLiteral("Отмена");

// The question about the card's unsaved changes before a calculation; the land card's has a blank line
// before its last one.
QString UnsavedQuestion(bool ALand)
{
    return QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе расчета.\r\nДля более "
                          "корректного расчета рекомендуем сохранить выполненные изменения. \r\n")
        + (ALand ? QStringLiteral("\r\n") : QString()) + QStringLiteral("Сохранить изменения?");
}

// Fields of the card's row into the new list row, each "card field:row field"; a field the card lacks is left out.
void PutFromCard(db::TDataSet* ARows, db::TDataSet* ACard, std::initializer_list<const char*> APairs)
{
    // Each entry must hold a colon, because pair[1] is read without a check. "ArBegDatSum:BegDat",
    // for instance, takes the card's ArBegDatSum into the row's BegDat. Only the card's side may
    // be missing. A null in the card is passed on as it is.
    for (const char* f : APairs) {
        const QStringList pair = QString::fromLatin1(f).split(QLatin1Char(':'));
        if (db::TField* from = ACard->FindField(pair[0]))
            Put(ARows, pair[1].toLatin1().constData(), from->Value());
    }
}

// The page is shown in its own set of tabs.
bool PageShown(QWidget* APage)
{
    // QTabWidget keeps its pages inside an inner stacked widget, so the tab widget is the page's
    // grandparent, not its parent. A null page, or one that sits in no tab widget, ends with index
    // -1 and counts as not shown.
    QWidget* stack = APage ? APage->parentWidget() : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(APage) : -1;
    return index >= 0 && tabs->isTabVisible(index);
}

} // namespace

// The answer to a save question of "save", "go on without saving" and "cancel": saved, or going on unsaved.
bool TArCardFrm::SavedOrGoingOn(int AAnswer)
{
    // Answers are button numbers from 1. With 1 the result of the save decides, 2 goes on unsaved,
    // and anything else stops. It fits only questions whose second button means going on: where
    // the second button is "Отмена", the callers compare the answer with 1 themselves.
    return AAnswer == 1 ? Save(true, true) : AAnswer == 2;
}

void TArCardFrm::CardSumTyped(const char* AOther, bool& AMark, const Variant& AValue)
{
    // Set before the checks, so the mark stands even when the row cannot be changed or a write
    // below throws.
    AMark = true;
    // the value itself is never refused
    try {
        if (!IsEditMode() || !CDS || !CDS->Active())
            return;
        EditRow(CDS);
        // The other sum is filled only while it is null: typing 500 into one sum puts 500 into an
        // empty other one, while a zero already there counts as a value and stays.
        if (!AValue.IsEmptyOrNull() && CDS->FieldByName(QString::fromLatin1(AOther)).IsNull())
            Put(CDS, AOther, AValue);
        const db::TField& dat = CDS->FieldByName(QStringLiteral("ArDatSum"));
        if (dat.IsNull() || IsEmptyDate(dat.AsDateTime()))
            Put(CDS, "ArDatSum", Variant(TDateTime::Today()));
    } catch (const std::exception&) {
    }
}

// Asks about unsaved changes, computes the sum for the card's date and writes the results into the
// card's own row; the planned-sum list is left to ArInDogSumBtnClick. The row is not touched until
// the user has accepted the warnings, so a refusal or a failed calculation leaves its fields as
// they were.
void TArCardFrm::ArCalcSumBtnClick()
{
    if (!IsEditMode() || !CDS || !CDS->Active())
        return;
    const bool land = Table().Land;
    if (IsChangeCard()) {
        const int answer = ui::MessageDlgButtons(
            UnsavedQuestion(land), ui::miWarning, {kYes, kCancel}, 1, land ? QString() : QStringLiteral("Предупреждение"));
        // Going on without saving is not offered here: only "Да" followed by a successful save
        // leads to the calculation.
        if (answer != 1 || !Save(true, true))
            return;
    }
    const db::TField& dat = CDS->FieldByName(QStringLiteral("ArDatSum"));
    // Remembered before anything is written, because the same answer later decides whether the
    // date used must be stored in the card.
    const bool noDate = dat.IsNull() || IsEmptyDate(dat.AsDateTime());
    const TDateTime date = noDate ? TDateTime::Today() : dat.AsDateTime().DateOf();
    Currency sum, lgot;
    QString text, stext, error;
    TDateTime beg, end;
    bool ok = false;
    {
        // The inner block ends the hourglass before any of the message boxes below opens.
        services::THourGlass hg;
        ok = services::CalcArSum(CDS, sum, lgot, date, text, stext, beg, end, error);
    }
    if (!ok) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка расчета!\r\n") + error);
        return;
    }
    // A successful calculation can still return text in error. It then holds warnings, which the
    // user may accept, whereas a false result above stops at once.
    if (!error.isEmpty()) {
        const QString head = QStringLiteral("В процессе расчета сгенерированы следующие предупреждения:");
        const int answer = land
            ? ui::MessageDlgButtons(
                head + QStringLiteral("\r\r") + error + QStringLiteral("\r\n\r\nПродолжить?"), ui::miWarning, {kYes, kCancel}, 1)
            : ui::MessageDlgButtons(head + QStringLiteral("\r\n\r\n") + error + QStringLiteral("\r\n\r\nПродолжить?"),
                ui::miWarning, {kYes, QStringLiteral("Нет")}, 1, QStringLiteral("Предупреждение"));
        if (answer != 1)
            return;
    }
    EditRow(CDS);
    if (noDate)
        Put(CDS, "ArDatSum", Variant(date));
    // without the period request the card's period is the user's
    if (services::ReadConstValue(QStringLiteral("WithGetPossibleSumPeriod"), QStringLiteral("Y")) != QLatin1String("N")) {
        // Reached for every value of the constant except "N", so an unset constant, read as "Y",
        // also replaces the card's period with the computed one.
        Put(CDS, "ArBegDatSum", DateOrNull(beg, true));
        Put(CDS, "ArEndDatSum", DateOrNull(end, true));
    }
    Put(CDS, "ArSum", Variant(sum));
    Put(CDS, "ArLgotSum", Variant(lgot));
    Put(CDS, "ArTextSum", Variant(text));
    Put(CDS, "ArSTextSum", Variant(stext));
    // Cleared after the sums are written: they now come from the calculation, and
    // ArInDogSumBtnClick reads these marks to decide the new row's IsManual.
    IsManualFlag = false;
    IsManualSum = false;
}

void TArCardFrm::ArInDogSumBtnClick()
{
    if (!IsEditMode() || !CDS || !CDS->Active())
        return;
    const bool land = Table().Land;
    // For the land card's right check a copy, mode 4, is asked as an addition, mode 3; the other
    // modes are asked under their own number.
    const int mode = Mode();
    // the list is there only for a user who may see it; the land card's needs the right of the card's mode
    if (!PageShown(ArSumTab) || (land && !forms::CardRights().TableRight(*this, QStringLiteral("ArSum"), mode == 4 ? 3 : mode)))
        return;
    // the new row is shown in its list, the list's pending edits posted as its page is entered
    ShowPage(QStringLiteral("MainArSumTab"));
    ArSumPageControl->setCurrentWidget(ArSumTab);
    CreateArSumTab(false);
    // Both the form and its rows are fetched after CreateArSumTab and tested, since either may
    // still be absent.
    T_ArSumFrm* form = ArSumFrm;
    db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSum"));
    if (!form || !rows || !rows->Active())
        return;
    // Posted before the save point is taken, so that undoing a failed addition does not also throw
    // away what the user had entered in another row.
    if (Editing(rows))
        rows->Post();
    // Any answer but "Да" drops only IsManualSum; a set IsManualFlag still marks the row below.
    // With DisableIsManualCorrect on, no question is asked and the mark stays.
    if (land && IsManualSum && !services::SystemConsts().Flag(QStringLiteral("DisableIsManualCorrect"))
        && ui::MessageDlgButtons(QStringLiteral("Сумма была откорректирована вручную. \r\nУстановить признак ручного ввода?"),
               ui::miWarning, {kYes, QStringLiteral("Нет")}, 1)
            != 1)
        IsManualSum = false;
    auto* c = dynamic_cast<db::TClientDataSet*>(rows);
    // The value -1 stands for rows that are not a client dataset; for them the undo is only the
    // Cancel.
    const int point = c ? c->SavePoint() : -1;
    auto back = [&] {
        // The open row is cancelled first, and then the change log goes back to the save point,
        // which also removes changes that were already posted after it.
        if (rows->State() == db::dsInsert || rows->State() == db::dsEdit)
            rows->Cancel();
        if (c && point >= 0)
            c->SetSavePoint(point);
    };
    try {
        // EAbort takes the quiet way out: the addition is undone and this method shows no message,
        // unlike for other errors.
        if (!form->AddRow() || rows->State() != db::dsInsert)
            throw EAbort();
        // the sums first: a sum written into the row marks it typed by hand, which the card's mark settles below
        PutFromCard(rows, CDS,
            {"ArSum:ArSum", "ArLgotSum:ArLgotSum", "ArTextSum:ArTextSum", "ArSTextSum:ArSTextSum", "ArDatSum:ArDatSum",
                "ArBegDatSum:BegDat", "ArEndDatSum:EndDat", "ID:Arenda_ID", "DogNum:DogNum", "DogDat:DogDat"});
        if (land)
            PutFromCard(rows, CDS, {"DeliveryDat:DeliveryDat"});
        // the land card's row is typed by hand when either of its sums was
        const bool manual = IsManualFlag || (land && IsManualSum);
        // With IsManualFlag off and IsManualSum on, a lease card gives "N" and a land card "Y".
        Put(rows, "IsManual", Variant(manual ? QStringLiteral("Y") : QStringLiteral("N")));
        // The marks are dropped only once the row has taken them, so a failure earlier in this
        // block leaves them for the next try.
        IsManualFlag = false;
        IsManualSum = false;
        // The row is left in insert state for the user to finish, whereas BMSumInDocBtnClick posts
        // its row itself.
        form->FocusEditor(QStringLiteral("ArSumDBEdit"));
    } catch (const EAbort&) {
        back();
    } catch (const std::exception& e) {
        back();
        const QString message = ErrorText(e);
        ui::ShowWarningMsg(land
                ? QStringLiteral("Ошибка внесения суммы в документ!\r\n") + message
                : QStringLiteral("Ошибка внесения суммы в ") + DocWords().Vin + QStringLiteral("!\r\n") + message);
    }
    form->RefreshControls();
}

void TArCardFrm::AutoSumBtnClick()
{
    if (!IsEditMode() || !CDS || !CDS->Active() || !PageShown(ArSumTab))
        return;
    const bool land = Table().Land;
    // Only the lease card depends on this constant. Unset, it reads as "N" and the run is refused
    // with the explanation below.
    if (!land && services::ReadConstValue(QStringLiteral("CanCrossArSum"), QStringLiteral("N")) != QLatin1String("Y")) {
        ui::ShowWarningMsg(QStringLiteral(
            "Технология работы с суммами планируемой платы в Вашей организации не предполагает использование данного "
            "режима.\r\nОбратитесь к системному технологу/администратору системы в Вашей организации.\r\n\r\nИнформация для "
            "системного технолога:\r\nНастройки работы с суммами планируемой платы не предполагают работу с послойной "
            "архитектурой сумм по дополнительным соглашениям.\r\nНастройка производится с использованием константы "
            "CanCrossArSum."));
        return;
    }
    if (IsChangeCard()) {
        // Both captions belong to the second button, so answer 2 means going on unsaved for either
        // card.
        const QString second = land ? QStringLiteral("Нет") : QStringLiteral("Продолжить без сохранения");
        if (!SavedOrGoingOn(ui::MessageDlgButtons(UnsavedQuestion(true), ui::miWarning, {kYes, second, kCancel}, 3)))
            return;
    }
    CreateArSumTab(false);
    if (T_ArSumFrm* form = ArSumFrm)
        form->AutoSum();
}

void TArCardFrm::FullBegSumClearBtnClick()
{
    if (!IsEditMode() || !CDS || !CDS->Active())
        return;
    EditRow(CDS);
    // The fields are set to null rather than zero. The start-moment field has a different name in
    // each contract table, hence the choice inside the list.
    for (const char* f :
        {"FullBegSum", "FullBegTextSum", Table().Land ? "SpLBegMoment_ID" : "SpBegMoment_ID", "FullSumBegDat", "FullSumEndDat"})
        Put(CDS, f, Variant::Null());
}

void TArCardFrm::FullBegSumCalcBtnClick()
{
    if (!IsEditMode() || !CDS || !CDS->Active())
        return;
    if (IsChangeCard()) {
        // The two questions differ in wording but keep the same button order, which SavedOrGoingOn
        // relies on.
        const int answer = Table().Land
            ? ui::MessageDlgButtons(UnsavedQuestion(true), ui::miWarning, {kYes, QStringLiteral("Нет"), kCancel}, 3)
            : ui::MessageDlgButtons(
                QStringLiteral("Карточка содержит несохраненные изменения, которые не будут \r\nучтены в ходе расчета. Для "
                               "более корректного расчета \r\nрекомендуем сохранить выполненные изменения. \r\n\r\nСохранить "
                               "изменения?"),
                ui::miWarning, {kYes, QStringLiteral("Продолжить без сохранения"), kCancel}, 3, QStringLiteral("Предупреждение"));
        if (!SavedOrGoingOn(answer))
            return;
    }
    services::THourGlass hg;
    services::FillLFullBegSum(CDS, false, false);
}

// The base-month sum of the lease card: computed by the base month's formula, moved into its list.
void TArCardFrm::SetBMSumPeriod(TDateTime ADate)
{
    // An invalid date leaves the period as it was, and the row is not even put into editing.
    const QDate d = ADate.ToQDate();
    if (!d.isValid())
        return;
    EditRow(CDS);
    // The period starts on the first day of the date's month: 17 March 2024 gives 1 March 2024.
    Put(CDS, "BMSumBegDat", Variant(TDateTime::FromQDate(QDate(d.year(), d.month(), 1))));
    Put(CDS, "BMSumEndDat", Variant(TDateTime::FromQDate(BaseMonthLastDay(d))));
}

void TArCardFrm::BMSumCalcBtnClick()
{
    if (!IsEditMode())
        return;
    if (IsChangeCard()) {
        const int answer = ui::MessageDlgButtons(
            QStringLiteral("Карточка содержит несохраненные изменения, которые не будут \r\nучтены в ходе расчета. Для более "
                           "корректного расчета \r\nрекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?"),
            2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1);
        if (answer != 1 || !Save(true, true))
            return;
        // a saved card is open again for viewing: the calculation goes on in editing
        if (!IsEditMode())
            SwitchMode(2);
    }
    const db::TField& dat = CDS->FieldByName(QStringLiteral("BMSumDat"));
    const TDateTime date = dat.IsNull() ? TDateTime::Today() : dat.AsDateTime();
    Currency sum, lgot;
    QString text, stext, error;
    bool ok = false;
    {
        services::THourGlass hg;
        ok = services::CalcArSumByFormula(CDS, services::SystemConsts().BaseMonthSumFormula, sum, date, lgot, text, stext, error);
    }
    if (!ok) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка расчета!\r\n") + error);
        return;
    }
    if (!error.isEmpty()
        && ui::MessageDlgButtons(QStringLiteral("В процессе расчета сгенерированы следующие предупреждения:\r\n\r\n") + error
                   + QStringLiteral("\r\n\r\nПродолжить?"),
               2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
            != 1)
        return;
    EditRow(CDS);
    // dat refers to the live field, so this looks at the row as it is now. A missing date is
    // filled with the one the sum was computed for; an existing one is kept.
    if (dat.IsNull())
        Put(CDS, "BMSumDat", Variant(date));
    SetBMSumPeriod(date);
    Put(CDS, "BMSum", Variant(sum));
}

void TArCardFrm::BMSumInDocBtnClick()
{
    if (!IsEditMode())
        return;
    CreateArBaseMSTab(false);
    db::TDataSet* rows = DetailDataSet(QStringLiteral("ArBaseMS"));
    auto* form = dynamic_cast<TArDetailForm*>(SubForm(QStringLiteral("ArBaseMS")));
    if (!rows || !form || !rows->Active())
        return;
    // Posted ahead of the save point, as in ArInDogSumBtnClick, so the undo reaches only the new
    // row.
    if (rows->State() == db::dsEdit || rows->State() == db::dsInsert)
        rows->Post();
    auto* c = dynamic_cast<db::TClientDataSet*>(rows);
    const int point = c ? c->SavePoint() : -1;
    try {
        if (!form->AddRow() || rows->State() != db::dsInsert)
            throw EAbort();
        // The base-month fields go into the list's general sum fields: BMSum becomes ArSum and
        // BMSumDat becomes ArDatSum.
        PutFromCard(rows, CDS,
            {"BMSum:ArSum", "BMSumDat:ArDatSum", "BMSumBegDat:BegDat", "BMSumEndDat:EndDat", "ID:Arenda_ID", "DogNum:DogNum",
                "DogDat:DogDat"});
        // Posting inside the try lets a refused row be undone and reported by the handler below.
        rows->Post();
        form->FocusEditor(QStringLiteral("ArSumDBEdit"));
    } catch (const EAbort&) {
        if (c && point >= 0)
            c->SetSavePoint(point);
    } catch (const std::exception& e) {
        // A failed Post can leave the row in insert state, and it must be cancelled before the log
        // is restored. If the error came after the Post, there is nothing to cancel and the save
        // point alone takes the posted row out.
        if (rows->State() == db::dsInsert)
            rows->Cancel();
        if (c && point >= 0)
            c->SetSavePoint(point);
        ui::ShowWarningMsg(QStringLiteral("Ошибка внесения суммы за Базовый месяц в договор!\r\n") + ErrorText(e));
    }
    form->RefreshControls();
}

} // namespace ormel::client::leases

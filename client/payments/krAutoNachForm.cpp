/*
 * Runs two modal dialogs that start mass charges over a payment register: contributions for one or
 * several operators, and penalties for one subject. In both, Init fills the editors from the
 * shared reference books, StartError checks the input, and OkBtnClick passes it to the service
 * layer and keeps the outcome. The caller reads that outcome afterwards by name through
 * WindowValue. In the accrual dialog a change of the ticked operators flows into the period lists
 * and from there into the date, while FLoading holds the handlers back as code fills the editors.
 * Init has to run before the user can work with either window.
 */
#include "client/payments/krAutoNachForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TkrAutoNachFrm, &TkrAutoNachFrm::Init);
ORMEL_REGISTER_WINDOW(TkrAutoNachPenjaFrm, &TkrAutoNachPenjaFrm::Init);

namespace {

// Gives a reference book by name, opening it on first use. Several methods here use the same books
// and move their cursor, so each one positions the book with First or Locate before reading a
// field and must not rely on where an earlier call left it.
db::TDataSet* Book(const char* AName)
{
    db::TDataSet* b = &services::Services().RefBook(QString::fromLatin1(AName));
    services::OpenDataSetIfClosed(b);
    return b;
}

QDate Today()
{
    return QDate::currentDate();
}

// kopecks always shown: the exact text with its two places
QString SumText(Currency AValue)
{
    QString t = AValue.ToString(QLatin1Char('.'));
    // With 12.5 the dot is at 2 and the size is 4, so the difference of 2 means one decimal and a
    // zero is added: 12,50. Text without a dot, such as 12, becomes 12,00, and 12.34 only changes
    // its separator.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        t += QStringLiteral(".00");
    else if (t.size() - dot == 2)
        t += QLatin1Char('0');
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Each arg() fills the lowest marker still left in the text, so the order of the calls has to
// follow the numbers %1 to %6. The sum goes in as ready text from SumText, which keeps its comma
// and two places.
QString krAutoNachProtocol(const services::TRunCounters& S)
{
    return QStringLiteral(
        "Протокол расчета:\r\nОбщее количество обработанных объектов: %1\r\n  ОШИБОК:              %2\r\n"
        "  Предупреждений: %3\r\n  Нормально:           %4\r\nВсего начислено в ходе выполнения операции: %5 руб.\r\n"
        "Всего объектов, по которым произведено начисление: %6")
        .arg(S.AllObj)
        .arg(S.AllErr)
        .arg(S.AllWarn)
        .arg(S.AllOk)
        .arg(SumText(S.AllSum))
        .arg(S.AllObjSum);
}

// Builds a condition over the alias M: the ids 12 and 15 give M.[ID] in (12,15). The list must not
// be empty, as the brackets would then hold nothing; the accrual dialog calls this only with two
// or more ids.
QString krOperFilter(const std::vector<int>& AOperIDs)
{
    QStringList ids;
    for (int id : AOperIDs)
        ids << QString::number(id);
    return QStringLiteral("M.[ID] in (%1)").arg(ids.join(QLatin1Char(',')));
}

// -- the accrual dialog -------------------------------------------------------------------------------

const forms::TDialogDecl& TkrAutoNachFrm::Declaration()
{
    using namespace forms;
    using Self = TkrAutoNachFrm;
    // a period and its year
    const auto period = [](TMemberRef APeriod, TMemberRef AYear, const QString& ACaption) {
        return Row(ACaption, {Custom(std::move(APeriod)).WithStretch(1), Label(QStringLiteral("год")), Custom(std::move(AYear))});
    };
    // Built once, on the first call, and then shared by every instance of the dialog, so nothing
    // that depends on a single window belongs in it.
    static const TDialogDecl d {.Caption = QStringLiteral("Автоматическое начисление взносов на капитальный ремонт"),
        .Body = {
            Field(ORMEL_MEMBER(UserLabel), "", QStringLiteral("Пользователь")),
            Field(ORMEL_MEMBER(ReestrLabel), "", QStringLiteral("Реестр")),
            Field(ORMEL_MEMBER(OperList), "", QStringLiteral("Операторы")),
            Button(ORMEL_MEMBER(AutoFixCB), QStringLiteral("Автоматическая фиксация изменений")),
            Field(ORMEL_MEMBER(RegimCB), "", QStringLiteral("Режим")),
            period(ORMEL_MEMBER(PeriodCB), ORMEL_MEMBER(GodEdit), QStringLiteral("Период")),
            period(ORMEL_MEMBER(EndPeriodCB), ORMEL_MEMBER(EndGodEdit), QStringLiteral("по период")),
            Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата начисления")).CaptionAs(ORMEL_MEMBER(DatLabel)),
            Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
            Button(ORMEL_MEMBER(IndividualCB), QStringLiteral("Индивидуальный расчет")),
            Row(QStringLiteral("Объект"), {Custom(ORMEL_MEMBER(ObjIDEdit)), Custom(ORMEL_MEMBER(AdrEdit)).WithStretch(1)}),
            Button(ORMEL_MEMBER(ShowProtocolCB), QStringLiteral("Показать протокол операции")),
            Button(ORMEL_MEMBER(CloseCB), QStringLiteral("Закрыть окно после выполнения операции")),
        },
        .OkCaption = QStringLiteral("Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 560};
    return d;
}

TkrAutoNachFrm::TkrAutoNachFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("krAutoNachFrm"));
    // The editors named in the declaration are used from here on, so the form is built before any
    // of them is set up or connected.
    BuildForm();
    OperList->setMaximumHeight(110);
    // The item data, not the position, is the mode handed to the accrual service: 0 skips objects
    // already charged for the period, 1 recalculates them.
    RegimCB->addItem(QStringLiteral("Начислить только по объектам без начислений за период"), 0);
    RegimCB->addItem(QStringLiteral("Пересчитать начисления за период"), 1);
    RegimCB->setCurrentIndex(0);
    // A spin box stops at 99 by default and would cut a year down to that. The range is left wide
    // and 0 stands for a year not given; StartError applies the real limits.
    GodEdit->setRange(0, 9999);
    EndGodEdit->setRange(0, 9999);
    DatEdit->setCalendarPopup(true);
    AdrEdit->setReadOnly(true);
    CloseCB->setChecked(true);
    ObjIDEdit->setEnabled(false);

    // Adding and ticking items in code also raises itemChanged. Without the FLoading test,
    // OperatorChanged would run for a half-filled list while Init builds it.
    connect(OperList, &QListWidget::itemChanged, this, [this] {
        if (!FLoading)
            OperatorChanged();
    });
    // One handler serves both periods and both years. Setting the end year inside it raises
    // valueChanged and enters it again, but the nested call finds the two years equal, so setting
    // the value again raises nothing and the recursion ends.
    auto changed = [this] {
        if (FLoading)
            return;
        // An end year up to 1990 counts as not given. Once an end period is chosen it takes the
        // start year: with 2024 at the start and 0 at the end, the end becomes 2024.
        if (EndPeriodCB->currentData().toInt() != 0 && EndGodEdit->value() <= 1990)
            EndGodEdit->setValue(GodEdit->value());
        RefreshDate();
    };
    connect(PeriodCB, &QComboBox::currentIndexChanged, this, changed);
    connect(EndPeriodCB, &QComboBox::currentIndexChanged, this, changed);
    connect(GodEdit, &QSpinBox::valueChanged, this, changed);
    connect(EndGodEdit, &QSpinBox::valueChanged, this, changed);
    connect(IndividualCB, &QCheckBox::toggled, ObjIDEdit, &QWidget::setEnabled);
}

// The parameters without names are accepted but not used; the penalty dialog's Init takes the same
// list. Operators are appended to the list without clearing it, so a second call on one window
// would list them twice.
bool TkrAutoNachFrm::Init(
    QString ACaption, int AReestr, int ASubjID, int AObjID, int, int, int, bool, QString, QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    Reestr = AReestr;
    FLoading = true;
    UserLabel->setText(services::GetCurrentUserName());
    db::TDataSet* registers = Book("krSpReestrCDS");
    // A register missing from the book is shown by its number instead of a name.
    ReestrLabel->setText(registers->Locate(QStringLiteral("ID"), Variant(int32_t(Reestr))) ? forms::TextOf(registers, "Name")
                                                                                           : QString::number(Reestr));
    // Any filter left on the shared book is lifted, because FillPeriods selects the periods by
    // type itself and has to see them all.
    Book("SpPeriodCDS")->SetFiltered(false);
    db::TDataSet* ops = Book("krSpSubjCDS");
    ops->SetFiltered(false);
    for (ops->First(); !ops->Eof(); ops->Next()) {
        const int reestr = forms::IntOf(ops, "krSpReestr_ID");
        // An operator with no register of its own (0) is offered in every register. For register
        // 5, operators with 0 or 5 are listed and one with 7 is skipped.
        if (reestr != 0 && reestr != Reestr)
            continue;
        auto* item = new QListWidgetItem(forms::TextOf(ops, "Name"), OperList);
        item->setData(Qt::UserRole, forms::IntOf(ops, "ID"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The operator given by the caller is ticked if it is in the list. Without one, a single
    // operator is ticked by itself, while among several the choice is left to the user and the
    // period lists stay empty until then.
    if (ASubjID != 0)
        SetTicked(ASubjID, true);
    else if (OperList->count() == 1)
        OperList->item(0)->setCheckState(Qt::Checked);
    FLoading = false;
    // The ticks above were made with the handler held back, so their effect on the periods is
    // applied here once, after FLoading is cleared.
    OperatorChanged();
    // The index can be copied between the two lists because FillPeriods gives them the same items
    // in the same order.
    if (EndPeriodCB->currentData().toInt() == 0)
        EndPeriodCB->setCurrentIndex(PeriodCB->currentIndex());
    if (EndGodEdit->value() <= 1990)
        EndGodEdit->setValue(GodEdit->value());
    RefreshDate();
    // An id that finds no premises is ignored and the run stays a general one. When it is found,
    // ticking IndividualCB also enables the id editor, so the user may still change the number.
    if (AObjID != 0 && services::FindAppartByID(AObjID)) {
        IndividualCB->setChecked(true);
        ObjIDEdit->setText(QString::number(AObjID));
        QString adr;
        // The address is only shown, so a failure to build it does not keep the window from
        // opening.
        try {
            services::GetAdrStrByMask(AObjID, 0, adr);
        } catch (const std::exception&) {
        }
        AdrEdit->setText(adr);
    }
    return true;
}

// The ids come in list order. That order decides which operator counts as the first in
// OperatorChanged and in which sequence OkBtnClick runs them.
std::vector<int> TkrAutoNachFrm::TickedOperators() const
{
    std::vector<int> r;
    for (int i = 0; i < OperList->count(); ++i)
        if (OperList->item(i)->checkState() == Qt::Checked)
            r.push_back(OperList->item(i)->data(Qt::UserRole).toInt());
    return r;
}

// Does nothing when the operator is not in the list. A changed tick raises itemChanged, so outside
// loading this also runs OperatorChanged.
void TkrAutoNachFrm::SetTicked(int AOperator, bool AOn)
{
    for (int i = 0; i < OperList->count(); ++i)
        if (OperList->item(i)->data(Qt::UserRole).toInt() == AOperator)
            OperList->item(i)->setCheckState(AOn ? Qt::Checked : Qt::Unchecked);
}

// Fills both lists alike: a blank item with data 0, then the periods of the given type, or all of
// them for type 0. The blank item at index 0 is what StartError recognises as no period chosen.
void TkrAutoNachFrm::FillPeriods(int APeriodType)
{
    // The flag is restored rather than cleared, so a caller that is itself loading stays protected
    // after this returns.
    const bool was = FLoading;
    FLoading = true;
    PeriodCB->clear();
    EndPeriodCB->clear();
    PeriodCB->addItem(QString(), 0);
    EndPeriodCB->addItem(QString(), 0);
    db::TDataSet* periods = Book("SpPeriodCDS");
    for (periods->First(); !periods->Eof(); periods->Next()) {
        if (APeriodType != 0 && forms::IntOf(periods, "SpPeriodType_ID") != APeriodType)
            continue;
        PeriodCB->addItem(forms::TextOf(periods, "Name"), forms::IntOf(periods, "ID"));
        EndPeriodCB->addItem(forms::TextOf(periods, "Name"), forms::IntOf(periods, "ID"));
    }
    FLoading = was;
}

// Brings the automatic fixation tick and the period lists in line with the ticked operators. With
// none ticked everything stays as it was.
void TkrAutoNachFrm::OperatorChanged()
{
    const std::vector<int> ticked = TickedOperators();
    db::TDataSet* ops = Book("krSpSubjCDS");
    if (ticked.empty())
        return;
    // With several operators only the fixation default is taken, from the first one in the list;
    // the periods already loaded remain in use for all of them.
    if (ticked.size() > 1) {
        if (ops->Locate(QStringLiteral("ID"), Variant(int32_t(ticked.front()))))
            AutoFixCB->setChecked(forms::TextOf(ops, "DefAutoFix") == QLatin1String("Y"));
        return;
    }
    krSpSubj_ID = ticked.front();
    if (!ops->Locate(QStringLiteral("ID"), Variant(int32_t(krSpSubj_ID))))
        return;
    AutoFixCB->setChecked(forms::TextOf(ops, "DefAutoFix") == QLatin1String("Y"));
    const int type = forms::IntOf(ops, "SpPeriodType_ID");
    const QString filter = type == 0 ? QString() : QStringLiteral("SpPeriodType_ID=%1").arg(type);
    // When the period type is the same as before, the lists are kept, and with them the period the
    // user has chosen. The count test lets the very first fill through, when an empty filter would
    // otherwise equal the initial one.
    if (PeriodCB->count() > 0 && filter == FPeriodFilter)
        return;
    FPeriodFilter = filter;
    FillPeriods(type);
    if (type == 0)
        return;
    FLoading = true;
    int year = Today().year();
    const Variant period = services::FindNachPeriodByType(type, year, TDateTime::Today());
    const int index = period.IsEmptyOrNull() ? -1 : PeriodCB->findData(period.AsInteger());
    // Without a current period, or with one that is not in the list, both lists go to the blank
    // item and the user has to choose.
    if (index < 0) {
        PeriodCB->setCurrentIndex(0);
        EndPeriodCB->setCurrentIndex(0);
    } else {
        GodEdit->setValue(year);
        PeriodCB->setCurrentIndex(index);
        EndPeriodCB->setCurrentIndex(index);
        EndGodEdit->setValue(year);
    }
    // the whole year at once
    if (services::ReadConstValue(QStringLiteral("AutoNachAPForYear"), QStringLiteral("N"), true) == QLatin1String("Y")
        && PeriodCB->count() > 1) {
        // Index 0 is the blank item, so the range goes from 1 to the last one. With twelve monthly
        // periods the list counts 13 items and the range is 1 to 12, both within the start year.
        PeriodCB->setCurrentIndex(1);
        EndPeriodCB->setCurrentIndex(EndPeriodCB->count() - 1);
        EndGodEdit->setValue(GodEdit->value());
    }
    FLoading = false;
    // The editors were set with their handler held back, so the date is brought up to date here in
    // one go.
    RefreshDate();
}

// The accrual date is shown only for a run over a single period, and not at all when the
// UsePeriodsInThreme constant is Y. March 2024 to March 2024 shows it; March 2024 to March 2025
// hides it, because the year differs though the period is the same.
void TkrAutoNachFrm::RefreshDate()
{
    const bool inThreme
        = services::ReadConstValue(QStringLiteral("UsePeriodsInThreme"), QStringLiteral("N"), true) == QLatin1String("Y");
    const int period = PeriodCB->currentData().toInt(), end = EndPeriodCB->currentData().toInt();
    const bool sameYear = EndGodEdit->value() <= 1990 || EndGodEdit->value() == GodEdit->value();
    const bool shown = !inThreme && (end == 0 || (end == period && sameYear));
    DatEdit->setVisible(shown);
    DatLabel->setVisible(shown);
    if (shown && period != 0 && GodEdit->value() > 0) {
        // With no register set, the date is asked for register 101. A result of 1 January 1700 or
        // earlier is not taken, and the editor keeps the date it had.
        const TDateTime d = services::GetPeriodNachDat(Reestr == 0 ? 101 : Reestr, period, GodEdit->value());
        if (d.Value() > TDateTime::EncodeDate(1700, 1, 1).Value())
            DatEdit->setDate(d.ToQDate());
    }
}

// Returns the text of the first rule broken, or an empty string when the run may start. The checks
// go from the operator down to the object, so the user is told of one problem at a time.
QString TkrAutoNachFrm::StartError() const
{
    const std::vector<int> ticked = TickedOperators();
    if (ticked.empty())
        return QStringLiteral("Не указан оператор!");
    if (RegimCB->currentIndex() < 0)
        return QStringLiteral("Не указан режим расчета!");
    // An empty list has no current data, which also reads as 0, so this catches both a blank
    // choice and periods that were never loaded.
    if (PeriodCB->currentData().toInt() == 0)
        return QStringLiteral("Не указан период расчета!");
    if (GodEdit->value() == 0)
        return QStringLiteral("Не указан Год начала периода расчета!");
    // The years 1991 to 2078 are accepted, both ends included.
    if (GodEdit->value() < 1991 || GodEdit->value() > 2078)
        return QStringLiteral("Год начала периода расчета указан неверно!");
    // Text that is not a number converts to 0 and is refused like an empty editor. This matters
    // because 0 is what OkBtnClick passes for a run without a single object.
    if (IndividualCB->isChecked() && ObjIDEdit->text().trimmed().toInt() == 0)
        return QStringLiteral("Не указан объект для индивидуального расчета!");
    return {};
}

// Runs the accrual for each ticked operator in turn and sums up their counters. Returning false
// keeps the dialog open, so a refused input can be corrected.
bool TkrAutoNachFrm::OkBtnClick()
{
    const std::vector<int> ticked = TickedOperators();
    // Asked only when operator 1 is the sole one ticked and automatic fixation is on. Any answer
    // but the first button ends here, before anything is run.
    if (ticked.size() == 1 && ticked.front() == 1 && AutoFixCB->isChecked()
        && ui::MessageDlgButtons(QStringLiteral("Перед начислением взносов региональному оператору будет выполнена операция "
                                                "автоматической помесячной фиксации изменений!\r\n\r\nВыгрузку изменений Вы "
                                                "сможете произвести вручную в журнале фиксаций (выгрузок)."),
               ui::miConfirmation, {QStringLiteral("ОК"), QStringLiteral("Отмена")}, 1, QStringLiteral("Подтверждение"))
            != 1)
        return false;
    if (const QString e = StartError(); !e.isEmpty()) {
        ui::ShowWarningMsg(e);
        return false;
    }
    // The window may stay open after a run, so the totals and operation ids start afresh on each
    // press and do not add to the previous protocol.
    Sum = {};
    OperIDs.clear();
    const int obj = IndividualCB->isChecked() ? ObjIDEdit->text().trimmed().toInt() : 0;
    int done = 0;
    for (int oper : ticked) {
        services::TRunCounters c;
        bool ok = false;
        try {
            ok = services::ExecKrAutoNach(Reestr, oper, obj, RegimCB->currentData().toInt(), PeriodCB->currentData().toInt(), 0,
                GodEdit->value(), 0, TDateTime(), PrimEdit->text(), AutoFixCB->isChecked(), false, c);
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what())); // that operator's run ends, the next goes on
        }
        ++done;
        // The counters are added whether or not the run succeeded, so errors counted by a failed
        // run also reach the protocol. Two operators with 100 and 50 objects give 150.
        Sum.AllObj += c.AllObj;
        Sum.AllOk += c.AllOk;
        Sum.AllWarn += c.AllWarn;
        Sum.AllErr += c.AllErr;
        Sum.AllSum = Sum.AllSum + c.AllSum;
        Sum.AllObjSum += c.AllObjSum;
        if (ok) {
            StartFlag = true;
            // A successful run may come back without an operation id; such a 0 is left out so that
            // it cannot get into the journal filter.
            if (c.PlatOper_ID != 0)
                OperIDs.push_back(c.PlatOper_ID);
        }
    }
    if (!StartFlag)
        return false;
    LastProtocol = krAutoNachProtocol(Sum);
    ui::ShowInfoMsg(LastProtocol);
    if (ShowProtocolCB->isChecked() && !OperIDs.empty()) {
        // One operation is opened by its id. For several the id is 0 and the filter from
        // krOperFilter selects them together under a common title.
        if (OperIDs.size() == 1)
            services::ShowKrPlatOperJournal(Reestr, OperIDs.front(), QString(), false, QString());
        else
            services::ShowKrPlatOperJournal(
                Reestr, 0, krOperFilter(OperIDs), false, QStringLiteral("Операция массового начисления взносов"));
    }
    return CloseCB->isChecked();
}

// The results the caller may ask for. OperID is the last operation recorded, or 0 when there is
// none, so after a run over several operators it names just one of them. An unknown name gives an
// empty value.
Variant TkrAutoNachFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("StartFlag"))
        return Variant(StartFlag);
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(OperIDs.empty() ? 0 : OperIDs.back()));
    return {};
}

// -- the penalty dialog -------------------------------------------------------------------------------

const forms::TDialogDecl& TkrAutoNachPenjaFrm::Declaration()
{
    using namespace forms;
    using Self = TkrAutoNachPenjaFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Автоматическое начисление пени"),
        .Body = {
            Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата расчета")),
            Field(ORMEL_MEMBER(StateCB), "", QStringLiteral("Состояние")),
            Button(ORMEL_MEMBER(DelPredCB), QStringLiteral("Удалять предыдущие пени")),
            Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
            Button(ORMEL_MEMBER(IndividualCB), QStringLiteral("Индивидуальный расчет")),
            Field(ORMEL_MEMBER(ObjIDEdit), "", QStringLiteral("Объект")),
            Button(ORMEL_MEMBER(ShowProtocolCB), QStringLiteral("Показать протокол операции")),
        },
        .OkCaption = QStringLiteral(" Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 460};
    return d;
}

TkrAutoNachPenjaFrm::TkrAutoNachPenjaFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("krAutoNachPenjaFrm"));
    BuildForm();
    DatEdit->setCalendarPopup(true);
    ObjIDEdit->setEnabled(false);
    connect(IndividualCB, &QCheckBox::toggled, ObjIDEdit, &QWidget::setEnabled);
}

// The state list is appended to without being cleared, so this too is meant to run once per
// window.
bool TkrAutoNachPenjaFrm::Init(
    QString ACaption, int AReestr, int ASubjID, int AObjID, int, int, int, bool, QString, QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    Reestr = AReestr;
    krSpSubj_ID = ASubjID;
    // The GetPredDayForCalcPenja constant set to Y moves the proposed calculation date to
    // yesterday; the user can still change it.
    const bool yesterday
        = services::ReadConstValue(QStringLiteral("GetPredDayForCalcPenja"), QStringLiteral("N"), true) == QLatin1String("Y");
    DatEdit->setDate(yesterday ? Today().addDays(-1) : Today());
    db::TDataSet* states = Book("SpUNPStateCDS");
    for (states->First(); !states->Eof(); states->Next())
        StateCB->addItem(forms::TextOf(states, "Name"), forms::IntOf(states, "ID"));
    // State 2 is proposed. If the book lacks it, findData gives -1 and max turns that into the
    // first item.
    StateCB->setCurrentIndex(std::max(0, StateCB->findData(2)));
    if (AObjID != 0) {
        // a premises given: the run is for it alone
        IndividualCB->setChecked(true);
        // The tick is locked as well, so a window opened for one premises cannot be widened to a
        // run over all of them.
        IndividualCB->setEnabled(false);
        ObjIDEdit->setText(QString::number(AObjID));
        // Must come after the tick is set: ticking IndividualCB enables this editor through the
        // connection made in the constructor and would undo an earlier disabling.
        ObjIDEdit->setEnabled(false);
    }
    return true;
}

// Works like the check of the accrual dialog: the first broken rule's text, or empty. A state with
// id 0, or an empty state list, counts as not given.
QString TkrAutoNachPenjaFrm::StartError() const
{
    if (!DatEdit->date().isValid())
        return QStringLiteral("Не указана дата расчета!");
    if (StateCB->currentData().toInt() == 0)
        return QStringLiteral("Состояние должно быть указано!!");
    if (IndividualCB->isChecked() && ObjIDEdit->text().trimmed().toInt() == 0)
        return QStringLiteral("Не указан объект для индивидуального расчета!");
    return {};
}

// Makes a single run, unlike the accrual dialog, for the subject given to Init. Only refused input
// keeps the window open.
bool TkrAutoNachPenjaFrm::OkBtnClick()
{
    if (const QString e = StartError(); !e.isEmpty()) {
        ui::ShowWarningMsg(e);
        return false;
    }
    services::TRunCounters c;
    bool ok = false;
    try {
        // An object id of 0 means the run is not limited to one premises.
        ok = services::ExecKrAutoNachPenja(Reestr, DelPredCB->isChecked() ? 1 : 0, krSpSubj_ID,
            IndividualCB->isChecked() ? ObjIDEdit->text().trimmed().toInt() : 0, TDateTime::FromQDate(DatEdit->date()),
            PrimEdit->text(), StateCB->currentData().toInt(), true, c);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
    // The outcome is stored only after success. As the window closes either way, StartFlag is how
    // the caller tells a completed run from a failed one.
    if (ok) {
        StartFlag = true;
        OperID = c.PlatOper_ID;
        if (ShowProtocolCB->isChecked() && OperID != 0)
            services::ShowKrPlatOperJournal(Reestr, OperID, QString(), false, QString());
    }
    return true; // closes also after a failed run
}

Variant TkrAutoNachPenjaFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("StartFlag"))
        return Variant(StartFlag);
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(OperID));
    return {};
}

} // namespace ormel::client::payments

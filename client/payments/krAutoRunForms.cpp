/*
 * Builds and runs the dialogs that start the capital-repair server runs other than accruals, each
 * for one operator of a register. Every dialog works in the same steps: the constructor lays out
 * the widgets, Init fills them from the reference books and keeps the register, and OkBtnClick
 * checks the input and makes the server call. The resulting operation ID stays in a member, which
 * the caller reads by name through WindowValue. Distribution and return share one class, where
 * ForReturn picks the texts and the server method. The fixing dialog also derives its mode and
 * proposed dates from the operator's last fixing.
 */
#include "client/payments/krAutoRunForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRuns.h"
#include "core/DateTime.h"
#include "db/DataSet.h"
#include "ui/EmptyDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ormel::client::payments {

// The four Init methods take the same parameter list; a dialog leaves the arguments it has no use
// for unnamed in its definition.
ORMEL_REGISTER_WINDOW(TkrAutoFixFrm, &TkrAutoFixFrm::Init);
ORMEL_REGISTER_WINDOW(TkrAutoPlatObjFrm, &TkrAutoPlatObjFrm::Init);
ORMEL_REGISTER_WINDOW(TkrAutoReturnPlatFrm, &TkrAutoReturnPlatFrm::Init);
ORMEL_REGISTER_WINDOW(TkrAutoIncObjFrm, &TkrAutoIncObjFrm::Init);

namespace {

// Opens the book on first use and switches its filter off, because the Locate calls and loops
// below have to see every row. The filter is not put back afterwards.
db::TDataSet* Book(const char* AName)
{
    db::TDataSet* b = &services::Services().RefBook(QString::fromLatin1(AName));
    services::OpenDataSetIfClosed(b);
    b->SetFiltered(false);
    return b;
}

// Finds the panel that BuildForm put first into the dialog's layout and gives it a form layout for
// the rows. It must therefore run after BuildForm; before that there is no item 0 to take.
QFormLayout* BodyForm(forms::TDialogForm& AForm)
{
    QWidget* body = AForm.layout()->itemAt(0)->widget();
    if (auto* f = qobject_cast<QFormLayout*>(body->layout()))
        return f;
    // A widget accepts no second layout while it still has one, so the old layout goes first.
    delete body->layout();
    return new QFormLayout(body);
}

// Falls back to the number itself when the book has no such register, so the heading is not left
// blank.
QString ReestrName(int AReestr)
{
    db::TDataSet* r = Book("krSpReestrCDS");
    return r->Locate(QStringLiteral("ID"), Variant(int32_t(AReestr))) ? forms::TextOf(r, "Name") : QString::number(AReestr);
}

// The register's operators (those of no register too); the given one chosen.
void FillOperators(QComboBox* ACombo, int AReestr, int AChosen)
{
    ACombo->clear();
    // The blank first item carries 0, which the checks of "Пуск" read as no operator chosen.
    ACombo->addItem(QString(), 0);
    db::TDataSet* ops = Book("krSpSubjCDS");
    for (ops->First(); !ops->Eof(); ops->Next()) {
        const int reestr = forms::IntOf(ops, "krSpReestr_ID");
        if (reestr == 0 || reestr == AReestr)
            ACombo->addItem(forms::TextOf(ops, "Name"), forms::IntOf(ops, "ID"));
    }
    // findData gives -1 for an operator that is not listed, and max turns that into 0, the blank
    // item. An unknown operator thus ends as "none chosen", not as an empty combo without a
    // current item.
    ACombo->setCurrentIndex(std::max(0, ACombo->findData(AChosen)));
}

// Creates the two labels and stores them through the reference parameters into the caller's
// members; their texts come later, in Init.
void Heading(QFormLayout* AForm, QLabel*& AUser, QLabel*& AReestr, QWidget* AParent)
{
    AUser = new QLabel(AParent);
    AReestr = new QLabel(AParent);
    AForm->addRow(QStringLiteral("Пользователь"), AUser);
    AForm->addRow(QStringLiteral("Реестр"), AReestr);
}

// an empty date editor shows nothing and reads as no date
const QDate kNoDate(1900, 1, 1);

// To Qt kNoDate is a valid date, so isValid() does not tell an empty editor. Code that reads one
// of these editors must compare its date with kNoDate first.
QDateEdit* DateEditor(QWidget* AParent)
{
    auto* e = new QDateEdit(AParent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ui::AllowEmptyDate(e, kNoDate);
    return e;
}

} // namespace

// The first fixing needs the first day of a month: 01.03.2024 passes, 15.03.2024 does not. A later
// one needs the last day of a month that is not before the begin.
QString krFixEndDateError(bool AFirstFixing, const QDate& ABegin, const QDate& AEnd)
{
    if (!AEnd.isValid())
        return QStringLiteral("Дата обязательно должна быть указана");
    if (AFirstFixing)
        return AEnd.day() == 1 ? QString() : QStringLiteral("Дата первой выгрузки (фиксации) должна быть первым числом месяца");
    // An unknown begin skips this comparison, and a begin equal to the end passes it.
    if (ABegin.isValid() && ABegin > AEnd)
        return QStringLiteral("Окончание периода должно быть позже его начала и обязательно должно быть последним днем месяца");
    // A date is the last of its month when the next day is a first, which covers month lengths and
    // leap years: 29.02.2024 passes, while 28.02.2024 is followed by the 29th and fails.
    if (AEnd.addDays(1).day() != 1)
        return QStringLiteral("Окончание периода должно быть последним числом месяца");
    return {};
}

// A last date on the first of a month can only come from a first fixing and is itself the begin of
// the next period: 01.03.2024 stays. A month's end moves on by a day: 31.03.2024 gives 01.04.2024.
QDate krFixNextBegin(const QDate& ALast)
{
    return ALast.day() == 1 ? ALast : ALast.addDays(1);
}

// -- the fixing of a period ---------------------------------------------------------------------------

const forms::TDialogDecl& TkrAutoFixFrm::Declaration()
{
    // The body is left empty here because the constructor adds the rows itself once BuildForm has
    // made the panel.
    static const forms::TDialogDecl d {.Caption = QStringLiteral("Формирование данных для выгрузки за период"),
        .Body = {},
        .OkCaption = QStringLiteral("ПУСК!"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 520};
    return d;
}

TkrAutoFixFrm::TkrAutoFixFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("krAutoFixFrm"));
    BuildForm();
    QFormLayout* f = BodyForm(*this);
    Heading(f, UserLabel, ReestrLabel, this);
    OperCB = new QComboBox(this);
    OperCB->setObjectName(QStringLiteral("OperCB"));
    f->addRow(QStringLiteral("Оператор"), OperCB);
    ModeLabel = new QLabel(
        QStringLiteral("Предыдущие выгрузки не обнаружены!\r\nАктивирован режим первоначальной выгрузки (фиксации)"), this);
    ModeLabel->setStyleSheet(QStringLiteral("color: maroon;"));
    f->addRow(ModeLabel);
    BegLabel = new QLabel(QStringLiteral("Начало периода"), this);
    BegDatEdit = DateEditor(this);
    // The begin follows from the last fixing or from the end date, so the user cannot type it.
    BegDatEdit->setReadOnly(true);
    f->addRow(BegLabel, BegDatEdit);
    EndLabel = new QLabel(QStringLiteral("Окончание периода"), this);
    EndDatEdit = DateEditor(this);
    f->addRow(EndLabel, EndDatEdit);
    PrimEdit = new QLineEdit(this);
    f->addRow(QStringLiteral("Примечание"), PrimEdit);
    // Connected before Init fills the combo, which is why Init has to block the combo's signals.
    connect(OperCB, &QComboBox::currentIndexChanged, this, [this] { OperatorChanged(); });
    // a valid first date is also the period's begin
    connect(EndDatEdit, &QDateEdit::dateChanged, this, [this](const QDate& ADate) {
        if (FirstMode && krFixEndDateError(true, {}, ADate).isEmpty())
            BegDatEdit->setDate(ADate);
    });
}

// Ends with the dates and the mode set for the chosen operator, so the dialog can be started as
// soon as it is shown.
bool TkrAutoFixFrm::Init(
    QString ACaption, int AReestr, int ASubjID, int, int, int, int, bool, QString, QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    Reestr = AReestr;
    StartFlag = false;
    UserLabel->setText(services::GetCurrentUserName());
    ReestrLabel->setText(ReestrName(Reestr));
    // Clearing and filling the combo changes its index several times. With the signals blocked
    // OperatorChanged runs once, by the call below, and the server is asked once for the last
    // fixing.
    const QSignalBlocker block(OperCB);
    FillOperators(OperCB, Reestr, ASubjID);
    // Two items mean the blank one and a single operator, so there is nothing to choose and that
    // operator is taken.
    if (ASubjID == 0 && OperCB->count() == 2)
        OperCB->setCurrentIndex(1);
    OperatorChanged();
    return true;
}

// Turns the marker of an empty editor into an invalid QDate, the form krFixEndDateError expects
// for a missing date.
QDate TkrAutoFixFrm::EndDate() const
{
    return EndDatEdit->date() == kNoDate ? QDate() : EndDatEdit->date();
}

void TkrAutoFixFrm::SetEndDate(const QDate& ADate)
{
    EndDatEdit->setDate(ADate.isValid() ? ADate : kNoDate);
}

void TkrAutoFixFrm::OperatorChanged()
{
    const int oper = OperCB->currentData().toInt();
    // Without an operator there is no last fixing to ask for: both dates are emptied and the end
    // is locked. FirstMode keeps its old value, which does no harm since StartError refuses a
    // missing operator before it looks at the mode.
    if (oper == 0) {
        EndDatEdit->setReadOnly(true);
        BegDatEdit->setDate(kNoDate);
        EndDatEdit->setDate(kNoDate);
        ModeLabel->setVisible(false);
        return;
    }
    TDateTime last;
    services::GetKrLastFixDat(Reestr, oper, last);
    const QDate lastDate = last.ToQDate();
    // A missing date or one of the year 1900 or earlier counts as no fixing yet and switches to
    // the first mode.
    FirstMode = !lastDate.isValid() || lastDate.year() <= 1900;
    ModeLabel->setVisible(FirstMode);
    BegLabel->setVisible(!FirstMode);
    BegDatEdit->setVisible(!FirstMode);
    if (FirstMode) {
        EndLabel->setText(QStringLiteral("Дата выгрузки"));
        // A date already in the editor survives a change of operator. Only an empty one gets a
        // proposal: first the operator's own start date, then the constant of the same name.
        if (!EndDate().isValid()) {
            db::TDataSet* ops = Book("krSpSubjCDS");
            QDate start;
            if (ops->Locate(QStringLiteral("ID"), Variant(int32_t(oper)))) {
                const db::TField& f = ops->FieldByName(QStringLiteral("StartKapRemontDat"));
                if (!f.IsNull())
                    start = f.AsDateTime().ToQDate();
            }
            if (!start.isValid()) {
                const QString c = services::ReadConstValue(QStringLiteral("StartKapRemontDat"), QString(), true).trimmed();
                // Only a text of eight digits' length is parsed: "20140901" becomes 01.09.2014.
                // With another length start stays invalid and the editor is shown empty.
                if (c.size() == 8)
                    start = QDate::fromString(c, QStringLiteral("yyyyMMdd"));
            }
            SetEndDate(start);
        }
        // Set directly, because dateChanged does not fire when the end editor already held this
        // date.
        BegDatEdit->setDate(EndDate().isValid() ? EndDate() : kNoDate);
    } else {
        EndLabel->setText(QStringLiteral("Окончание периода"));
        // In this mode only the begin is proposed; the end editor keeps what it holds and
        // StartError checks it.
        BegDatEdit->setDate(krFixNextBegin(lastDate));
    }
    EndDatEdit->setReadOnly(false);
    EndDatEdit->setFocus();
}

// Gives the first failing check's text. An empty begin is passed on as an invalid date, so the
// rule does not compare the end with the 1900 marker.
QString TkrAutoFixFrm::StartError() const
{
    if (OperCB->currentData().toInt() == 0)
        return QStringLiteral("Не указан оператор!");
    if (!EndDate().isValid())
        return QStringLiteral("Дата обязательно должна быть указана!");
    return krFixEndDateError(FirstMode, BegDatEdit->date() == kNoDate ? QDate() : BegDatEdit->date(), EndDate());
}

bool TkrAutoFixFrm::OkBtnClick()
{
    const int oper = OperCB->currentData().toInt();
    // Tested before StartError, which has the same check, so that a missing operator shows as a
    // warning and the date faults as errors.
    if (oper == 0) {
        services::ShowWarning(QStringLiteral("Не указан оператор!"));
        return false;
    }
    if (const QString e = StartError(); !e.isEmpty()) {
        services::ShowError(e);
        return false;
    }
    const QDate end = EndDate();
    // A first fixing has no period before it, so its begin and end are the same day.
    const QDate begin = FirstMode ? end : BegDatEdit->date();
    int id = 0;
    StartFlag
        = services::ExecKrAutoFix(Reestr, oper, TDateTime::FromQDate(begin), TDateTime::FromQDate(end), PrimEdit->text(), id);
    // The ID is kept only for a run that succeeded. The method returns true either way, so the
    // caller has to read StartFlag to learn the result.
    krFixOper_ID = StartFlag ? id : 0;
    return true;
}

Variant TkrAutoFixFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("StartFlag"))
        return Variant(StartFlag);
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(krFixOper_ID));
    return {};
}

// -- the distribution onto the premises and the return ------------------------------------------------

const forms::TDialogDecl& TkrAutoPlatObjFrm::Declaration()
{
    static const forms::TDialogDecl d {.Caption = QStringLiteral("Автоматическое распределение взносов по объектам"),
        .Body = {},
        .OkCaption = QStringLiteral("Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 520};
    return d;
}

const forms::TDialogDecl& TkrAutoReturnPlatFrm::Declaration()
{
    static const forms::TDialogDecl d {.Caption = QStringLiteral("Автоматический возврат платежей в журнал"),
        .Body = {},
        .OkCaption = QStringLiteral("ПУСК!"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 520};
    return d;
}

// Declaration is static, so it can be called here before the base exists. AReturn chooses the
// texts now, and ForReturn keeps it for the choice of the server call in OkBtnClick.
TkrAutoPlatObjFrm::TkrAutoPlatObjFrm(QWidget* AParent, bool AReturn)
    : TDialogForm(AReturn ? TkrAutoReturnPlatFrm::Declaration() : Declaration(), AParent)
    , ForReturn(AReturn)
{
    setObjectName(AReturn ? QStringLiteral("krAutoReturnPlatFrm") : QStringLiteral("krAutoPlatObjFrm"));
    BuildForm();
    QFormLayout* f = BodyForm(*this);
    Heading(f, UserLabel, ReestrLabel, this);
    OperCB = new QComboBox(this);
    f->addRow(QStringLiteral("Оператор"), OperCB);
    CurrentCB = new QCheckBox(AReturn ? QStringLiteral("Возвращать только для текущего платежного документа")
                                      : QStringLiteral("Распределять только для текущего платежного документа"),
        this);
    // Ticked before the signal is connected, so CurrentToggled does not run yet; Init calls it
    // when the labels have their texts.
    CurrentCB->setChecked(true);
    f->addRow(CurrentCB);
    DocPanel = new QGroupBox(QStringLiteral("Общие данные о текущем платежном документе"), this);
    auto* doc = new QFormLayout(DocPanel);
    // Each pair holds the address of a label member, so the loop both creates the label and stores
    // it in the right member.
    for (auto [label, caption] : {std::pair {&SummaLabel, "Сумма"}, {&OSummaLabel, "К распределению"}, {&NumLabel, "№"},
             {&DatLabel, "от"}, {&DocPrimLabel, "Примечание"}}) {
        *label = new QLabel(DocPanel);
        (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        doc->addRow(QString::fromUtf8(caption), *label);
    }
    f->addRow(DocPanel);
    PrimEdit = new QLineEdit(this);
    f->addRow(QStringLiteral("Примечание"), PrimEdit);
    ShowProtocolCB = new QCheckBox(QStringLiteral("Показать протокол операции"), this);
    f->addRow(ShowProtocolCB);
    connect(CurrentCB, &QCheckBox::toggled, this, [this](bool AOn) { CurrentToggled(AOn); });
}

TkrAutoReturnPlatFrm::TkrAutoReturnPlatFrm(QWidget* AParent)
    : TkrAutoPlatObjFrm(AParent, true)
{
}

// Passes everything on unchanged. Declaring it here makes &TkrAutoReturnPlatFrm::Init a pointer to
// a member of this class; an inherited Init would give one of the base.
bool TkrAutoReturnPlatFrm::Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr,
    bool AFlag, QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet)
{
    return TkrAutoPlatObjFrm::Init(
        ACaption, AReestr, ASubjID, AObjID, AOperID, AState, AArReestr, AFlag, AArName, AINN, ASubjName, ADataSet);
}

bool TkrAutoPlatObjFrm::Init(
    QString ACaption, int AReestr, int, int, int, int, int, bool, QString, QString, QString, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    Reestr = AReestr;
    // The journal is only borrowed and is read again when the run starts, so it must outlive the
    // dialog and stay on the wanted row.
    Journal = ADataSet;
    const bool row = Journal && Journal->Active() && !Journal->IsEmpty();
    UserLabel->setText(services::GetCurrentUserName());
    ReestrLabel->setText(ReestrName(Reestr));
    // The current document's operator is preselected; without a row the choice stays blank.
    FillOperators(OperCB, Reestr, row ? forms::IntOf(Journal, "krSpSubj_ID") : 0);
    if (row) {
        SummaLabel->setText(forms::TextOf(Journal, "Summa"));
        OSummaLabel->setText(forms::TextOf(Journal, "OSumma"));
        NumLabel->setText(forms::TextOf(Journal, "PlatNum"));
        DatLabel->setText(forms::TextOf(Journal, "Dat"));
        DocPrimLabel->setText(forms::TextOf(Journal, "Prim"));
    }
    CurrentToggled(CurrentCB->isChecked());
    return true;
}

void TkrAutoPlatObjFrm::CurrentToggled(bool AOn)
{
    DocPanel->setVisible(AOn);
    // the window grows and shrinks by the panel
    adjustSize();
}

// A ticked box on the row with ID 57 gives 57 and an unticked box gives 0. A ticked box without a
// row must give -1 and not 0, or the run would take all documents in place of the one asked for.
int TkrAutoPlatObjFrm::DocumentID() const
{
    if (!CurrentCB->isChecked())
        return 0;
    const int id = Journal && Journal->Active() && !Journal->IsEmpty() ? forms::IntOf(Journal, "ID") : 0;
    return id == 0 ? -1 : id;
}

bool TkrAutoPlatObjFrm::OkBtnClick()
{
    const int doc = DocumentID();
    if (doc < 0) {
        services::ShowWarning(ForReturn
                ? QStringLiteral("Ошибка определения идентификатора платежного документа для возврата.")
                : QStringLiteral("Ошибка определения идентификатора платежного документа для распределения."));
        return false;
    }
    const int oper = OperCB->currentData().toInt();
    if (oper == 0) {
        services::ShowWarning(QStringLiteral("Не указан оператор!"));
        return false;
    }
    // Both server calls fill these counters, from which only the operation's ID is kept.
    services::TRunCounters c;
    const bool ok = ForReturn ? services::ExecKrAutoReturnPlat(Reestr, oper, doc, PrimEdit->text(), c)
                              : services::ExecKrAutoPlatObj(Reestr, oper, doc, PrimEdit->text(), c);
    if (!ok)
        return false; // a failed run leaves the dialog open
    krPlatOper_ID = c.PlatOper_ID;
    // Without an operation ID there is no protocol to open, even after a run that succeeded.
    if (ShowProtocolCB->isChecked() && krPlatOper_ID != 0)
        services::ShowKrPlatOperJournal(Reestr, krPlatOper_ID, QString(), false, QString());
    return true;
}

// StartFlag is derived from the operation ID here, so a run that succeeded without giving an ID
// reads as not started.
Variant TkrAutoPlatObjFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(krPlatOper_ID));
    if (AName == QLatin1String("StartFlag"))
        return Variant(krPlatOper_ID != 0);
    return {};
}

// -- the inclusion into and exclusion from the programme ----------------------------------------------

const forms::TDialogDecl& TkrAutoIncObjFrm::Declaration()
{
    static const forms::TDialogDecl d {.Caption = QStringLiteral("Автоматическое включение объектов в программу"),
        .Body = {},
        .OkCaption = QStringLiteral("ПУСК!"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 480};
    return d;
}

TkrAutoIncObjFrm::TkrAutoIncObjFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("krAutoIncObjFrm"));
    BuildForm();
    QFormLayout* f = BodyForm(*this);
    Heading(f, UserLabel, ReestrLabel, this);
    OperCB = new QComboBox(this);
    f->addRow(QStringLiteral("Оператор"), OperCB);
    PrimEdit = new QLineEdit(this);
    f->addRow(QStringLiteral("Примечание"), PrimEdit);
}

// The given caption is ignored, since the mode decides the title. AFlag also goes to the server
// call as DelMode, so the title and the action agree.
bool TkrAutoIncObjFrm::Init(QString, int AReestr, int, int, int, int, int, bool AFlag, QString, QString, QString, db::TDataSet*)
{
    DelMode = AFlag;
    setWindowTitle(DelMode ? QStringLiteral("Автоматическое исключение объектов из программы")
                           : QStringLiteral("Автоматическое включение объектов в программу"));
    Reestr = AReestr;
    UserLabel->setText(services::GetCurrentUserName());
    ReestrLabel->setText(ReestrName(Reestr));
    // The operator with ID 1 is preselected if the register lists it, otherwise the blank item.
    FillOperators(OperCB, Reestr, 1);
    return true;
}

bool TkrAutoIncObjFrm::OkBtnClick()
{
    const int oper = OperCB->currentData().toInt();
    if (oper == 0) {
        services::ShowWarning(QStringLiteral("Не указан оператор!"));
        return false;
    }
    services::TRunCounters c;
    // A failed run returns before the ID is stored and leaves the dialog open for another try.
    if (!services::ExecKrAutoIncObj(Reestr, oper, PrimEdit->text(), DelMode, c))
        return false;
    krPlatOper_ID = c.PlatOper_ID;
    return true;
}

// Answers OperID alone; 0 there means that no run has given an operation yet.
Variant TkrAutoIncObjFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(krPlatOper_ID));
    return {};
}

} // namespace ormel::client::payments

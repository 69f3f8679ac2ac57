/*
 * Four dialogs collect the parameters of an accounting run (rent accrual, penalty and interest,
 * planned sums, balances) and start it through a service call. Their common base holds the choice
 * of contract and subject, remembers the kept boxes and wraps the call in Start. Each constructor
 * builds the form; Init then sets the payment register, fills the lists that depend on it and only
 * after that calls InitContract, which may call back into the dialog's ContractChanged. On OK the
 * StartError text is evaluated first, and the service is called only when it is empty. The opener
 * reads the outcome through WindowValue.
 */
#include "client/payments/AccrualRunForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/EmptyDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <functional>

namespace ormel::client::payments {

// The Init methods share one parameter list, and each dialog names only the positions it uses. The
// sixth parameter is the state in the penalty dialog, the seventh the contract register in the
// planned sums dialog. The order must therefore stay the same in all four.
ORMEL_REGISTER_WINDOW(TUAutoNachAPFrm, &TUAutoNachAPFrm::Init);
ORMEL_REGISTER_WINDOW(TUAutoNachPenjaFrm, &TUAutoNachPenjaFrm::Init);
ORMEL_REGISTER_WINDOW(TUAutoCalcAPFrm, &TUAutoCalcAPFrm::Init);
ORMEL_REGISTER_WINDOW(TUAutoNachSaldoFrm, &TUAutoNachSaldoFrm::Init);

namespace {

// The dialog's rows in their order, each part given as its rows.
forms::TDialogDecl RunDecl(const char* ACaption, int AWidth, std::initializer_list<std::vector<forms::TNode>> AParts)
{
    // The parts are joined in the order given, which is the order of the rows on screen. A dialog
    // moves a shared block, such as the state row, simply by naming it elsewhere in the list.
    std::vector<forms::TNode> body;
    for (const std::vector<forms::TNode>& part : AParts)
        body.insert(body.end(), part.begin(), part.end());
    return {.Caption = QString::fromUtf8(ACaption),
        .Body = std::move(body),
        .OkCaption = QStringLiteral("Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = AWidth};
}

const QString KContractError
    = QStringLiteral("В режиме индивидуального расчета должен быть указан корректный идентификатиор договора для расчета.");
const QString KSubjError
    = QStringLiteral("В режиме индивидуального расчета по субъекту должен быть указан корректный идентификатор субъекта.");
const QString KKBKOnlyIndividual
    = QStringLiteral("Расчет в разрезе аналитического уровня возможен только в индивидуальном режиме запуска");
// the date editors show the earliest date as empty
const QDate KNoDate(1900, 1, 1);

db::TDataSet* Book(const char* AName)
{
    return services::MoneyRefDataSet(QString::fromLatin1(AName));
}

bool ConstOn(const char* AName)
{
    // Only the exact value "Y" switches a constant on; any other text, a lower-case "y" included,
    // counts as off.
    return services::ReadConstValue(QString::fromLatin1(AName), QStringLiteral("N"), true) == QLatin1String("Y");
}

void SetUpDate(QDateEdit* AEditor, const QDate& AValue)
{
    AEditor->setCalendarPopup(true);
    ui::AllowEmptyDate(AEditor, KNoDate);
    AEditor->setDate(AValue);
}

bool IsEmptyDate(const QDateEdit* AEditor)
{
    // Every date of 1900 or earlier counts as empty, not just the marker date: 31.12.1900 is
    // empty, 01.01.1901 is not.
    return !AEditor->date().isValid() || AEditor->date().year() <= 1900;
}

// A positive integer typed in an ID editor, else 0.
int TypedID(const QLineEdit* AEditor)
{
    bool ok = false;
    // " 17 " gives 17. "12a", "-5", an empty text and a number too large for int, such as
    // 3000000000, all give 0, which the callers read as "no ID".
    const int v = AEditor->text().trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

// The book's rows as the combo's items (ID as data), an empty first item when asked.
void FillCombo(QComboBox* ACombo, db::TDataSet* ABook, bool AWithEmpty, const std::function<bool(db::TDataSet*)>& AWanted = {})
{
    // Clearing and refilling move the current index and so emit currentIndexChanged. A caller with
    // a handler on the combo has to hold it off while filling, as the rent dialog does with
    // FLoading.
    ACombo->clear();
    if (AWithEmpty)
        ACombo->addItem(QString(), 0);
    // Rows hidden by a filter must be offered too. The loop leaves the book unfiltered and at its
    // end, so code that needs a certain row looks it up by ID and does not rely on the current
    // one.
    ABook->SetFiltered(false);
    for (ABook->First(); !ABook->Eof(); ABook->Next())
        if (!AWanted || AWanted(ABook))
            ACombo->addItem(forms::TextOf(ABook, "Name"), forms::IntOf(ABook, "ID"));
}

QString DateText(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? QString() : AValue.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString TextOfVariant(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? QString() : AValue.AsString();
}

int IntOfVariant(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
}

} // namespace

// -- the shared part ----------------------------------------------------------------------------------

TAccrualRunDialog::TAccrualRunDialog(const forms::TDialogDecl& ADecl, const char* AStorage, QWidget* AParent)
    : TDialogForm(ADecl, AParent)
    , FStorage(QString::fromLatin1(AStorage))
{
}

// The child widgets are still alive here, since Qt deletes them later, in the base destructors.
// The choices are stored however the dialog was closed. The key is the object name, so renaming a
// kept box loses its stored value.
TAccrualRunDialog::~TAccrualRunDialog()
{
    // the user's last choices of the kept boxes
    QSettings s;
    s.beginGroup(FStorage);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->property("Kept").toBool())
            s.setValue(b->objectName(), b->isChecked());
}

std::vector<forms::TNode> TAccrualRunDialog::UserRow()
{
    using Self = TAccrualRunDialog;
    return {forms::Field(ORMEL_MEMBER(UserLabel), "", QStringLiteral("Пользователь"))};
}

std::vector<forms::TNode> TAccrualRunDialog::StateRow()
{
    using Self = TAccrualRunDialog;
    return {forms::Field(ORMEL_MEMBER(StateCB), "", QStringLiteral("Состояние"))};
}

void TAccrualRunDialog::SetUpState(int AState)
{
    FillCombo(StateCB, Book("SpUNPStateCDS"), false);
    // findData gives -1 for a state the book does not have; the first state is then chosen, so the
    // combo is not left without a selection.
    StateCB->setCurrentIndex(std::max(0, StateCB->findData(AState)));
}

std::vector<forms::TNode> TAccrualRunDialog::ContractRows()
{
    using namespace forms;
    using Self = TAccrualRunDialog;
    return {
        Button(ORMEL_MEMBER(IndividualCB), QStringLiteral("Индивидуальный расчет по договору")),
        Row(QStringLiteral("Договор"),
            {
                Custom(ORMEL_MEMBER(ArDogIDEdit)),
                Button(ORMEL_MEMBER(ArDogBtn), QStringLiteral("...")),
                Custom(ORMEL_MEMBER(ArDogInfo)).WithStretch(1),
            }),
        Button(ORMEL_MEMBER(SubjCB), QStringLiteral("Индивидуальный расчет по субъекту")),
        Row(QStringLiteral("Субъект"),
            {
                Custom(ORMEL_MEMBER(SubjIDEdit)),
                Custom(ORMEL_MEMBER(SubjNameEdit)).WithStretch(1),
                Button(ORMEL_MEMBER(SubjBtn), QStringLiteral("...")),
            }),
    };
}

std::vector<forms::TNode> TAccrualRunDialog::NoteRows()
{
    using namespace forms;
    using Self = TAccrualRunDialog;
    return {
        Field(ORMEL_MEMBER(PrimMemo), "", QStringLiteral("Примечание")),
        Button(ORMEL_MEMBER(ProtocolCB), QStringLiteral("Показать протокол операции")),
    };
}

void TAccrualRunDialog::SetUpContract()
{
    SubjNameEdit->setReadOnly(true);
    // The editors start disabled because both boxes start clear. From then on each box switches
    // its own editor and button.
    ArDogIDEdit->setEnabled(false);
    ArDogBtn->setEnabled(false);
    SubjIDEdit->setEnabled(false);
    SubjBtn->setEnabled(false);
    connect(IndividualCB, &QCheckBox::toggled, this, [this](bool AOn) {
        ArDogIDEdit->setEnabled(AOn);
        ArDogBtn->setEnabled(AOn);
    });
    connect(ArDogBtn, &QPushButton::clicked, this, [this] { ChooseArDog(); });
    connect(SubjCB, &QCheckBox::toggled, this, [this](bool AOn) {
        SubjIDEdit->setEnabled(AOn);
        SubjBtn->setEnabled(AOn);
    });
    // Leaving the editor with the contract already loaded does nothing, which spares a second
    // search and keeps the periods the user may have set since. Text that is not a positive number
    // is not looked up here; IndividualError reports it at the start.
    connect(ArDogIDEdit, &QLineEdit::editingFinished, this, [this] {
        const int id = TypedID(ArDogIDEdit);
        if (id != 0 && id != ArDogRec.ID)
            SetArDogID(id);
    });
    connect(SubjIDEdit, &QLineEdit::editingFinished, this, [this] {
        const int id = TypedID(SubjIDEdit);
        if (id != 0 && id != SubjID)
            SetSubjID(id);
    });
    connect(SubjBtn, &QPushButton::clicked, this, [this] {
        const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
        // The choice record is shared by all lists of the program, so the flag is cleared before
        // the list opens. Otherwise an earlier choice could pass for a new one when the user
        // closes the list without choosing.
        services::SprChoice().Choose = false;
        if (services::ShowUrFizSpis(item, SubjID, true, QString(), QString()) && services::SprChoice().Choose
            && services::SprChoice().ID != 0)
            SetSubjID(services::SprChoice().ID);
    });
}

void TAccrualRunDialog::SetUpNotes()
{
    PrimMemo->setMaximumHeight(60);
    // The marks must be set before the loop below, which restores only marked boxes. A dialog that
    // keeps further buttons has to mark them before it calls SetUpNotes.
    ProtocolCB->setProperty("Kept", true);
    QSettings s;
    s.beginGroup(FStorage);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->property("Kept").toBool() && s.contains(b->objectName()))
            b->setChecked(s.value(b->objectName()).toBool());
}

bool TAccrualRunDialog::LandLease() const
{
    // True only for a register tied to land leases alone: ar 0 and lar 5 give true, ar 3 and lar 5
    // give false. Needs UNPReestr, so it is of use only after Init has set it.
    int ar = 0, lar = 0;
    services::GetUNPReestrArReestr(UNPReestr, ar, lar);
    return lar != 0 && ar == 0;
}

// Accepts only a main contract. An unknown code and a supplementary agreement, recognised by a
// parent ID other than 0, are refused, and ArDogRec keeps the contract it had. AShowMessage
// affects only the warnings, not the result.
bool TAccrualRunDialog::SetArDogID(int AID, bool AShowMessage)
{
    services::tSprCommonRecord r;
    const bool found = LandLease() ? services::FindLArendaByID(AID, r, false) : services::FindArendaByID(AID, r, false);
    const int parent = found ? IntOfVariant(r.Parent_ID) : 0;
    if (!found || parent != 0) {
        if (AShowMessage) {
            if (!found)
                ui::ShowWarningMsg(QStringLiteral("Договор с кодом %1 не найден!").arg(AID));
            else
                ui::ShowWarningMsg(QStringLiteral("Договор с кодом %1 является дополнительным соглашением к договору с кодом "
                                                  "%2!\r\nДополнительное соглашение не может быть объектом начисления.")
                                       .arg(AID)
                                       .arg(parent));
            ui::ShowWarningMsg(QStringLiteral("Некорректный идентификатор договора!\r\nДля отмены нажмите ESC"));
        }
        // the run never starts on a refused code: the editor goes back to the contract it had
        ArDogIDEdit->setText(ArDogRec.ID != 0 ? QString::number(ArDogRec.ID) : QString());
        return false;
    }
    ArDogRec = r;
    // The ID is set from the code that was looked up, because the editor's handler compares
    // against it to tell whether the contract has changed.
    ArDogRec.ID = AID;
    ArDogIDEdit->setText(QString::number(AID));
    // The record carries the start, end and actual end dates in Other, Other1 and Other2. All five
    // texts go into a single arg call, so a percent sign with a digit inside a contract number is
    // not taken for a placeholder.
    ArDogInfo->setText(
        QStringLiteral("№ %1 от %2, с %3 по %4 (факт. %5)")
            .arg(TextOfVariant(r.DogNum), DateText(r.DogDat), DateText(r.Other), DateText(r.Other1), DateText(r.Other2)));
    // Lets the dialog follow the new contract; the rent dialog takes its scheme and refills the
    // periods.
    ContractChanged();
    return true;
}

void TAccrualRunDialog::ChooseArDog()
{
    // the list of the block's contracts: land leases for a land-lease payment register
    const bool land = LandLease();
    const services::TReestrMenuItem* item = nullptr;
    // A failed search for the list's menu item is treated like a missing one: the user gets the
    // explanation below and the dialog stays usable.
    try {
        item = services::GetReestrItemByWorkName(land ? QStringLiteral("sLArenda") : QStringLiteral("sArenda"));
    } catch (const std::exception&) {
        item = nullptr;
    }
    if (!item) {
        ui::ShowWarningMsg(QStringLiteral(
            "Не удалось однозначно определить реестр договоров для данного финансового блока.\r\nУкажите схему начисления или "
            "выполните автоматическое начисление из карточки соответствующего договора."));
        return;
    }
    // Both fields of the shared choice record are cleared, so that an ID left by an earlier list
    // cannot be read as the answer of this one.
    services::SprChoice().Choose = false;
    services::SprChoice().ID = 0;
    const bool chosen = land ? services::ShowLArSpis(item, ArDogRec.ID, true, QString(), QString())
                             : services::ShowArSpis(item, ArDogRec.ID, true, QString(), QString());
    const int id = services::SprChoice().ID;
    if ((!chosen && !services::SprChoice().Choose) || id == 0)
        return;
    // The list also lets the user pick a supplementary agreement. It is replaced by its main
    // contract here, because SetArDogID would refuse it.
    const int parent = services::GetDogParentID(id, land);
    SetArDogID(parent != 0 ? parent : id);
}

bool TAccrualRunDialog::SetSubjID(int AID, bool AShowMessage)
{
    QString full, name, inn;
    if (!services::FindUrFizByID(AID, full, name, inn, false)) {
        if (AShowMessage)
            ui::ShowWarningMsg(QStringLiteral("Субъект с кодом %1 не найден!").arg(AID));
        return false;
    }
    SubjID = AID;
    SubjIDEdit->setText(QString::number(AID));
    // The full name is preferred; the short one is shown only when the full name is empty.
    SubjNameEdit->setText(full.isEmpty() ? name : full);
    return true;
}

int TAccrualRunDialog::ArDogID() const
{
    // The code counts only while its box is ticked, so a number left in the editor of a cleared
    // box has no effect. If this and SubjIDOf both give 0, the run is not limited to one contract
    // or subject.
    return IndividualCB->isChecked() ? TypedID(ArDogIDEdit) : 0;
}

int TAccrualRunDialog::SubjIDOf() const
{
    return SubjCB->isChecked() ? TypedID(SubjIDEdit) : 0;
}

QString TAccrualRunDialog::IndividualError(const QString& ASubjMessage) const
{
    // The contract is tested before the subject, so with both boxes ticked and both codes missing
    // the contract's message appears. The subject's text comes from the caller because the dialogs
    // word it differently.
    if (IndividualCB->isChecked() && TypedID(ArDogIDEdit) == 0)
        return KContractError;
    if (SubjCB->isChecked() && TypedID(SubjIDEdit) == 0)
        return ASubjMessage;
    return {};
}

// Takes over what the opener has chosen: a contract from the shared choice record when ATakeChosen
// is set, and a subject when ASubjID is not 0. UNPReestr and the dialog's lists must be ready,
// because ContractChanged may be called from here. InitArDogID and InitSubjID keep the fact that
// the window was opened for one object, which the rent dialog's StartError tests later.
void TAccrualRunDialog::InitContract(bool ATakeChosen, int ASubjID, const QString& AArName, bool AContractBox)
{
    ArName = AArName;
    if (UserLabel)
        UserLabel->setText(services::GetCurrentUserName());
    const int chosen = ATakeChosen ? services::SprChoice().ID : 0;
    if (chosen != 0) {
        ArDogRec = services::SprChoice();
        ArDogIDEdit->setText(QString::number(chosen));
        ArDogInfo->setText(QStringLiteral("№ %1 от %2").arg(TextOfVariant(ArDogRec.DogNum), DateText(ArDogRec.DogDat)));
        InitArDogID = chosen;
        // Where the register does not allow a run by contract, the contract is still shown but its
        // box stays clear.
        IndividualCB->setChecked(AContractBox);
        ContractChanged();
    }
    if (ASubjID != 0) {
        InitSubjID = ASubjID;
        SubjID = ASubjID;
        SubjIDEdit->setText(QString::number(ASubjID));
        SubjNameEdit->setText(AArName);
        // Ticked only when no contract was taken. With both given, the subject is filled in for
        // information and the contract decides.
        SubjCB->setChecked(chosen == 0);
    }
    // what the opener gave stays as given
    IndividualCB->setEnabled(!IndividualCB->isChecked());
    SubjCB->setEnabled(!SubjCB->isChecked());
    // Ticking the box above has just enabled the editor and the button through the toggled
    // handler, so they have to be disabled after it and not before.
    if (IndividualCB->isChecked()) {
        ArDogIDEdit->setEnabled(false);
        ArDogBtn->setEnabled(false);
    }
    if (SubjCB->isChecked()) {
        SubjIDEdit->setEnabled(false);
        SubjBtn->setEnabled(false);
    }
}

// The result tells the dialog whether to close, not whether the run succeeded. False comes back
// only when AError holds a text, and the user can then correct the input. After the call the
// result is true even if the run failed; success is kept in StartFlag.
bool TAccrualRunDialog::Start(const QString& AError, const std::function<bool(services::TRunCounters&)>& ARun)
{
    if (!AError.isEmpty()) {
        ui::ShowWarningMsg(AError);
        return false;
    }
    services::TRunCounters c;
    bool ok = false;
    try {
        // An EAbort ends the run without a message; any other exception is shown. In both cases ok
        // stays false.
        ok = ARun(c);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
    StartFlag = ok;
    PlatOper_ID = c.PlatOper_ID;
    // The journal opens only for a run that succeeded and returned an operation number, and only
    // when the user asked for it.
    if (ok && ProtocolCB->isChecked() && PlatOper_ID != 0)
        services::ShowPlatOperJournal(UNPReestr, PlatOper_ID, QString(), false, QString());
    return true; // the dialog closes once the call was made
}

Variant TAccrualRunDialog::WindowValue(const QString& AName) const
{
    // Gives the opener the outcome by name, without knowing the dialog's class. An unknown name
    // gives an empty value.
    if (AName == QLatin1String("StartFlag"))
        return Variant(StartFlag);
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(PlatOper_ID));
    return {};
}

// -- rent and actual-use fee --------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoNachAPFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoNachAPFrm;
    // a period and its year
    const auto period = [](TMemberRef APeriod, TMemberRef AYear, const QString& ACaption) {
        return Row(ACaption, {Custom(std::move(APeriod)).WithStretch(1), Label(QStringLiteral("год")), Custom(std::move(AYear))});
    };
    static const TDialogDecl d = RunDecl("Автоматическое начисление арендной платы, платы за ФИ", 600,
        {UserRow(),
            {
                Field(ORMEL_MEMBER(UNPThremeEdit), "", QStringLiteral("Схема начисления")),
                Column(QStringLiteral("Режим"),
                    {
                        Button(ORMEL_MEMBER(DoNachRB), QStringLiteral("Расчет уже сделан (начисление только там, где его нет)")),
                        Button(ORMEL_MEMBER(FullNachRB), QStringLiteral("Начисление с удалением (полный перерасчет)")),
                    }),
                period(ORMEL_MEMBER(PeriodCB), ORMEL_MEMBER(GodEdit), QStringLiteral("С периода")),
                period(ORMEL_MEMBER(EndPeriodCB), ORMEL_MEMBER(EndGodEdit), QStringLiteral("По период")),
                Button(ORMEL_MEMBER(YearBtn), QStringLiteral("Весь год")),
                Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата начисления")).CaptionAs(ORMEL_MEMBER(DatLabel)),
            },
            StateRow(), ContractRows(), NoteRows()});
    return d;
}

TUAutoNachAPFrm::TUAutoNachAPFrm(QWidget* AParent)
    : TAccrualRunDialog(Declaration(), "UAutoNachAPFrm", AParent)
{
    setObjectName(QStringLiteral("UAutoNachAPFrm"));
    // The constructor of the base gets only the declaration. The member widgets exist after this
    // call, so everything that touches them has to follow it.
    BuildForm();
    // Marked before SetUpNotes, which restores the stored mode. The same boxes in the balances
    // dialog are not marked, so there the mode has to be chosen each time.
    DoNachRB->setProperty("Kept", true);
    FullNachRB->setProperty("Kept", true);
    GodEdit->setRange(1990, 2070);
    EndGodEdit->setRange(1990, 2070);
    SetUpDate(DatEdit, QDate::currentDate());
    SetUpState(2);
    SetUpContract();
    SetUpNotes();
    // At the first start nothing is stored yet, so the mode that deletes nothing becomes the
    // default.
    if (!DoNachRB->isChecked() && !FullNachRB->isChecked())
        DoNachRB->setChecked(true);
    // the accrual date follows the periods where no scheme gives it
    if (ConstOn("UsePeriodsInThreme")) {
        DatEdit->hide();
        DatLabel->hide();
    }
    connect(UNPThremeEdit, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            ThremeChanged();
    });
    // Completes the end of the range from its start. The index can be copied because ThremeChanged
    // fills both lists with the same rows. Year 1990, the lower end of the spin box, stands for
    // "not set". Setting a value here calls the handler once more, but by then the end is filled
    // and the nested call only refreshes the date.
    auto changed = [this] {
        if (FLoading)
            return;
        if (EndPeriodCB->currentData().toInt() == 0)
            EndPeriodCB->setCurrentIndex(PeriodCB->currentIndex());
        if (EndGodEdit->value() <= 1990)
            EndGodEdit->setValue(GodEdit->value());
        RefreshDate();
    };
    connect(PeriodCB, &QComboBox::currentIndexChanged, this, changed);
    connect(EndPeriodCB, &QComboBox::currentIndexChanged, this, changed);
    connect(GodEdit, &QSpinBox::valueChanged, this, changed);
    connect(EndGodEdit, &QSpinBox::valueChanged, this, changed);
    connect(YearBtn, &QPushButton::clicked, this, [this] { WholeYear(); });
}

bool TUAutoNachAPFrm::Init(
    QString ACaption, int AReestr, int ASubjID, int, int, int, int, bool AFlag, QString AArName, QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    UNPReestr = AReestr;
    // Read before InitContract, because ContractChanged, which InitContract may call, decides by
    // it whether to move the scheme combo.
    CanAutoNachAPWithoutTheme = ConstOn("CanAutoNachAPWithoutTheme");
    FLoading = true;
    FillCombo(UNPThremeEdit, Book("SpUNPThremeCDS"), true);
    FLoading = false;
    InitContract(AFlag, ASubjID, AArName, true);
    // With a contract given, InitContract has already come here through ContractChanged; without
    // one the periods still have to be filled.
    if (InitArDogID == 0)
        ThremeChanged();
    // Comes last, since it picks from the period list that ThremeChanged has filled.
    if (ConstOn("AutoNachAPForYear"))
        WholeYear();
    return true;
}

void TUAutoNachAPFrm::ContractChanged()
{
    ArDogUNPThreme_ID = services::GetUNPThremeForArDog(UNPReestr, ArDogRec.ID, IntOfVariant(ArDogRec.SpArDogType_ID));
    // Where a scheme is compulsory the combo shows the contract's own. Otherwise the combo is left
    // alone and Threme falls back on ArDogUNPThreme_ID. The handler is held off so that
    // ThremeChanged runs once, at the end.
    if (!CanAutoNachAPWithoutTheme) {
        FLoading = true;
        UNPThremeEdit->setCurrentIndex(std::max(0, UNPThremeEdit->findData(ArDogUNPThreme_ID)));
        FLoading = false;
    }
    ThremeChanged();
}

// The scheme is looked for in three places: the combo, the contract, then the register's default.
// With nothing in the combo, 7 for the contract and 3 for the register the result is 7. 0 means
// that none of them has one.
int TUAutoNachAPFrm::Threme() const
{
    if (const int t = UNPThremeEdit->currentData().toInt(); t != 0)
        return t;
    if (ArDogUNPThreme_ID != 0)
        return ArDogUNPThreme_ID;
    const Variant def
        = Book("SpUNPReestrCDS")->Lookup(QStringLiteral("ID"), Variant(int32_t(UNPReestr)), QStringLiteral("SpUNPThreme_ID"));
    return IntOfVariant(def);
}

// Refills both period lists for the scheme in force and proposes the period and year to accrue.
// Whatever range the user had set is replaced.
void TUAutoNachAPFrm::ThremeChanged()
{
    const int threme = Threme();
    const Variant type = threme == 0
        ? Variant()
        : Book("SpUNPThremeCDS")->Lookup(QStringLiteral("ID"), Variant(int32_t(threme)), QStringLiteral("SpPeriodType_ID"));
    const int periodType = IntOfVariant(type);
    // Held through all the changes below, so that the handler does not copy or compute from
    // half-filled lists; RefreshDate then runs once on the final state.
    FLoading = true;
    // Only periods of the scheme's type are offered, for instance no months for a scheme by
    // quarters. Without a known type every period is offered.
    FillCombo(PeriodCB, Book("SpPeriodCDS"), true,
        [&](db::TDataSet* ABook) { return periodType == 0 || forms::IntOf(ABook, "SpPeriodType_ID") == periodType; });
    FillCombo(EndPeriodCB, Book("SpPeriodCDS"), true,
        [&](db::TDataSet* ABook) { return periodType == 0 || forms::IntOf(ABook, "SpPeriodType_ID") == periodType; });
    int year = QDate::currentDate().year();
    const Variant period
        = threme == 0 ? Variant() : services::GetNachPeriodForDog(UNPReestr, year, ArDogRec.ID, threme, TDateTime::Today());
    const int index = period.IsEmptyOrNull() ? -1 : PeriodCB->findData(period.AsInteger());
    GodEdit->setValue(year);
    EndGodEdit->setValue(year);
    // With no period proposed, or one missing from the list, the index is -1 and the empty first
    // item is chosen.
    PeriodCB->setCurrentIndex(std::max(0, index));
    EndPeriodCB->setCurrentIndex(std::max(0, index));
    FLoading = false;
    RefreshDate();
}

void TUAutoNachAPFrm::WholeYear()
{
    // A single item is the empty one, so there is no period to choose.
    if (PeriodCB->count() < 2)
        return;
    // the first and last period of the list by their order in the year
    db::TDataSet* periods = Book("SpPeriodCDS");
    int first = 0, last = 0, firstNum = 0, lastNum = 0;
    // Starts at 1 to pass over the empty item. The list need not be in the order of the year: with
    // NumPeriod 2, 1, 4, 3 at positions 1 to 4 the loop ends with first 2 and last 3.
    for (int i = 1; i < PeriodCB->count(); ++i) {
        const Variant num
            = periods->Lookup(QStringLiteral("ID"), Variant(int32_t(PeriodCB->itemData(i).toInt())), QStringLiteral("NumPeriod"));
        const int n = IntOfVariant(num);
        if (first == 0 || n < firstNum)
            first = i, firstNum = n;
        if (last == 0 || n > lastNum)
            last = i, lastNum = n;
    }
    FLoading = true;
    PeriodCB->setCurrentIndex(first);
    EndPeriodCB->setCurrentIndex(last);
    // The range stays within one year, the one in the start editor, which is itself not changed.
    EndGodEdit->setValue(GodEdit->value());
    FLoading = false;
    RefreshDate();
}

void TUAutoNachAPFrm::RefreshDate()
{
    const int period = PeriodCB->currentData().toInt(), end = EndPeriodCB->currentData().toInt();
    // One date fits only a single period. Period 3 of 2024 to period 3 of 2024 shows the editor;
    // an end in period 4, or in 2025, hides it. The constant UsePeriodsInThreme hides it in every
    // case.
    const bool shown = !ConstOn("UsePeriodsInThreme")
        && (end == 0 || (end == period && (EndGodEdit->value() <= 1990 || EndGodEdit->value() == GodEdit->value())));
    DatEdit->setVisible(shown);
    DatLabel->setVisible(shown);
    if (shown && period != 0) {
        const TDateTime d = services::GetPeriodNachDat(UNPReestr, period, GodEdit->value());
        // A date of 01.01.1900 or earlier means that the register gives none for this period; the
        // editor then keeps the date it had.
        if (d.Value() > TDateTime::EncodeDate(1900, 1, 1).Value())
            DatEdit->setDate(d.ToQDate());
    }
}

QString TUAutoNachAPFrm::StartError() const
{
    // A window opened from a contract or a subject has one of the boxes ticked. If both are clear
    // the run would cover the whole base, which is allowed only from the main window.
    if ((InitArDogID != 0 || InitSubjID != 0) && !IndividualCB->isChecked() && !SubjCB->isChecked())
        return QStringLiteral(
            "Запуск операции в массовом режиме (по базе целиком) может быть проведен только из основного окна системы!");
    // Tests the combo itself and not Threme(), so a scheme that would come only from the
    // register's default does not satisfy a compulsory choice.
    if (UNPThremeEdit->currentData().toInt() == 0 && !CanAutoNachAPWithoutTheme)
        return QStringLiteral("Не указана схема начисления!");
    if (!DoNachRB->isChecked() && !FullNachRB->isChecked())
        return QStringLiteral("Не указан режим расчета!");
    const int period = PeriodCB->currentData().toInt();
    if (period == 0)
        return QStringLiteral("Не указан период расчета!");
    const int god = GodEdit->value();
    // The editors go down to 1990, and that lowest value means "not set", hence 1991 as the first
    // accepted year.
    if (god < 1991 || god > 2078)
        return QStringLiteral("Год начала периода расчета указан неверно!");
    const int endGod = EndGodEdit->value();
    if (endGod < 1991 || endGod > 2078)
        return QStringLiteral("Год окончания периода расчета указан неверно!");
    if (endGod < god)
        return QStringLiteral("Год окончания периода расчета не может быть ранее года начала!");
    // A range over several years is accepted only in a window opened for a certain contract or
    // subject.
    if (InitArDogID == 0 && InitSubjID == 0 && endGod != god)
        return QStringLiteral("Запуск массовой операции по диапазону лет запрещен администратором!\r\nЗапускайте операцию "
                              "индивидуально для каждого года!");
    const int end = EndPeriodCB->currentData().toInt();
    if (end != 0 && endGod == god && end < period)
        return QStringLiteral("Конечный период должен быть позже начального!");
    // The date is required even while its editor is hidden, because it is sent with the run in any
    // case. The constructor's current date normally satisfies the test.
    if (IsEmptyDate(DatEdit))
        return QStringLiteral("Дата начисления обязательно должна быть указана!");
    return IndividualError(QStringLiteral(
        "В режиме индивидуального расчета по субъекту договора должен быть указан \rкорректный идентификатор субъекта."));
}

bool TUAutoNachAPFrm::OkBtnClick()
{
    const int period = PeriodCB->currentData().toInt();
    const int end = EndPeriodCB->currentData().toInt();
    // StartError is evaluated before Start is entered, and the lambda with the service call runs
    // only if it found nothing. An empty end period is sent as the start period, so the run covers
    // just that one.
    return Start(StartError(), [&](services::TRunCounters& C) {
        return services::ExecAutoNachAP(UNPReestr, Threme(), FullNachRB->isChecked() ? 1 : 0, ArDogID(), SubjIDOf(), period,
            end == 0 ? period : end, GodEdit->value(), EndGodEdit->value(), TDateTime::FromQDate(DatEdit->date()),
            StateCB->currentData().toInt(), PrimMemo->toPlainText(), C);
    });
}

// -- penalty and interest -----------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoNachPenjaFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoNachPenjaFrm;
    // the state's row last: its default is the register's, known at opening
    static const TDialogDecl d = RunDecl("Автоматическое начисление пени, процентов", 560,
        {UserRow(),
            {
                Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата расчета")),
                Button(ORMEL_MEMBER(DelCB),
                    QStringLiteral("Удалять предыдущие пени и проценты (позже последнего актуального сальдо)")),
                Button(ORMEL_MEMBER(MesCB), QStringLiteral("Выполнить помесячный расчет (до ближайшего сальдо) В РАЗРАБОТКЕ!!!"))
                    .Hidden(),
                Button(ORMEL_MEMBER(WithKBKCB), QStringLiteral("Расчет в разрезе аналитического уровня")),
                Row(QString(),
                    {
                        Button(ORMEL_MEMBER(SpArDogTypeCB), QStringLiteral("Расчет только для указанного вида договора")),
                        Custom(ORMEL_MEMBER(ArDogTypeEdit)).WithStretch(1),
                    }),
            },
            ContractRows(), NoteRows(), StateRow()});
    return d;
}

TUAutoNachPenjaFrm::TUAutoNachPenjaFrm(QWidget* AParent)
    : TAccrualRunDialog(Declaration(), "UAutoNachPenjaFrm", AParent)
{
    setObjectName(QStringLiteral("UAutoNachPenjaFrm"));
    BuildForm();
    SetUpDate(DatEdit, QDate::currentDate());
    MesCB->setEnabled(false);
    ArDogTypeEdit->setEnabled(false);
    // The list of contract types can be used only while its box is ticked; the type is sent under
    // the same condition.
    connect(SpArDogTypeCB, &QCheckBox::toggled, ArDogTypeEdit, &QWidget::setEnabled);
    SetUpContract();
    SetUpNotes();
}

bool TUAutoNachPenjaFrm::Init(QString ACaption, int AReestr, int ASubjID, int, int, int AState, int, bool AFlag, QString AArName,
    QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    UNPReestr = AReestr;
    // The constructor has set today's date; with this constant on, the calculation proposes
    // yesterday instead.
    if (ConstOn("GetPredDayForCalcPenja"))
        DatEdit->setDate(QDate::currentDate().addDays(-1));
    UNPAr = services::IsUNPReestrByDog(UNPReestr);
    // The breakdown is offered only for a register that is kept neither by contract nor already
    // with this level.
    WithKBKCB->setVisible(!UNPAr && !services::IsUNPReestrWithKBK(UNPReestr));
    // The opener's state wins; 0 means that it gave none, and state 2 is taken then.
    SetUpState(AState != 0 ? AState : 2);
    int ar = 0, lar = 0;
    services::GetUNPReestrArReestr(UNPReestr, ar, lar);
    // The list of types follows the contracts the register is tied to: ar 3 and lar 0 give the
    // rent types, ar 0 and lar 5 the land lease types. If both or neither are set, the book with
    // all types is used.
    FillCombo(ArDogTypeEdit,
        Book(ar != 0 && lar == 0      ? "SpArDogTypeCDS"
                : lar != 0 && ar == 0 ? "SpLArDogTypeCDS"
                                      : "SpAllArDogTypeCDS"),
        true);
    InitContract(AFlag, ASubjID, AArName, UNPAr || services::UNPReestrItogForDog(UNPReestr));
    return true;
}

int TUAutoNachPenjaFrm::Regim() const
{
    const bool del = DelCB->isChecked();
    if (MesCB->isEnabled() && MesCB->isChecked())
        return del ? 3 : 2;
    return del ? 1 : 0;
}

QString TUAutoNachPenjaFrm::StartError() const
{
    if (IsEmptyDate(DatEdit))
        return QStringLiteral("Не указана дата расчета!");
    if (IndividualCB->isChecked() && TypedID(ArDogIDEdit) == 0)
        return KContractError;
    // An empty item carries 0. Without this test a ticked box with no type would start a run for
    // all types, since 0 is also what a clear box sends.
    if (SpArDogTypeCB->isChecked() && ArDogTypeEdit->currentData().toInt() == 0)
        return QStringLiteral("В режиме расчета по виду договора необходимо указать вид договора!");
    if (const QString e = IndividualError(KSubjError); !e.isEmpty())
        return e;
    // isHidden tells whether the box itself was hidden by Init. isVisible would also be false
    // whenever the dialog is not on screen.
    if (!WithKBKCB->isHidden() && WithKBKCB->isChecked() && !IndividualCB->isChecked() && !SubjCB->isChecked())
        return KKBKOnlyIndividual;
    return {};
}

bool TUAutoNachPenjaFrm::OkBtnClick()
{
    return Start(StartError(), [&](services::TRunCounters& C) {
        return services::ExecAutoNachPenja(UNPReestr, ArDogID(), SubjIDOf(), Regim(), TDateTime::FromQDate(DatEdit->date()),
            StateCB->currentData().toInt(), PrimMemo->toPlainText(),
            !WithKBKCB->isHidden() && WithKBKCB->isChecked() ? QStringLiteral("Y") : QString(),
            SpArDogTypeCB->isChecked() ? ArDogTypeEdit->currentData().toInt() : 0, C);
    });
}

// -- planned sums -------------------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoCalcAPFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoCalcAPFrm;
    static const TDialogDecl d = RunDecl("Автоматический расчет суммы планируемой платы по договору", 560,
        {UserRow(),
            {
                Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата расчета")),
                Row(QStringLiteral("Сумма действует с"),
                    {Custom(ORMEL_MEMBER(BegDatEdit)), Label(QStringLiteral("по")), Custom(ORMEL_MEMBER(EndDatEdit))}),
                Field(ORMEL_MEMBER(FormulaEdit), "", QStringLiteral("Формула")),
            },
            ContractRows(), NoteRows()});
    return d;
}

TUAutoCalcAPFrm::TUAutoCalcAPFrm(QWidget* AParent)
    : TAccrualRunDialog(Declaration(), "UAutoCalcAPFrm", AParent)
{
    setObjectName(QStringLiteral("UAutoCalcAPFrm"));
    BuildForm();
    const QDate today = QDate::currentDate();
    SetUpDate(DatEdit, today);
    // The sum is proposed for the whole current year, 1 January to 31 December; the user may clear
    // the end date.
    SetUpDate(BegDatEdit, QDate(today.year(), 1, 1));
    SetUpDate(EndDatEdit, QDate(today.year(), 12, 31));
    SetUpContract();
    SetUpNotes();
}

bool TUAutoCalcAPFrm::Init(QString ACaption, int AReestr, int ASubjID, int, int, int, int AArReestr, bool AFlag, QString AArName,
    QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    UNPReestr = AReestr;
    ArReestr = AArReestr;
    // The opener may name the contract register itself; only when it gives 0 is it derived from
    // the payment register.
    if (ArReestr == 0) {
        int ar = 0, lar = 0;
        ArReestr = services::GetUNPReestrArReestr(UNPReestr, ar, lar);
    }
    // the register's formulas, and those kept for no register
    db::TDataSet* formulas = Book("FormulaCDS");
    // The book may lack either column. Its value then counts as 0, so that part of the filter lets
    // every formula through.
    const bool byUNP = formulas->FindField(QStringLiteral("SpUNPReestr_ID")) != nullptr;
    const bool byReestr = formulas->FindField(QStringLiteral("SpReestr_ID")) != nullptr;
    FillCombo(FormulaEdit, formulas, true, [&](db::TDataSet* ABook) {
        const int unp = byUNP ? forms::IntOf(ABook, "SpUNPReestr_ID") : 0;
        const int reestr = byReestr ? forms::IntOf(ABook, "SpReestr_ID") : 0;
        // For payment register 4 and contract register 2, a formula with (0, 0) or (4, 2) is
        // offered, while (5, 0) and (4, 3) are not. If the contract register is unknown, that is
        // 0, (4, 3) is offered as well.
        return (unp == 0 || unp == UNPReestr) && (reestr == 0 || ArReestr == 0 || reestr == ArReestr);
    });
    InitContract(AFlag, ASubjID, AArName, true);
    return true;
}

QString TUAutoCalcAPFrm::StartError() const
{
    if (IsEmptyDate(DatEdit))
        return QStringLiteral("Не указана дата расчета!");
    // Only the start of validity is compulsory. The end date and the formula may stay empty and
    // are not tested here.
    if (IsEmptyDate(BegDatEdit))
        return QStringLiteral("Не указана дата начала действия суммы!");
    return IndividualError(KSubjError);
}

bool TUAutoCalcAPFrm::OkBtnClick()
{
    return Start(StartError(), [&](services::TRunCounters& C) {
        return services::ExecAutoCalcAP(UNPReestr, FormulaEdit->currentData().toInt(), ArDogID(), SubjIDOf(),
            TDateTime::FromQDate(DatEdit->date()), TDateTime::FromQDate(BegDatEdit->date()),
            IsEmptyDate(EndDatEdit) ? TDateTime() : TDateTime::FromQDate(EndDatEdit->date()), PrimMemo->toPlainText(), C);
    });
}

// -- balances -----------------------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoNachSaldoFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoNachSaldoFrm;
    // the state's default is the register's, known at opening
    static const TDialogDecl d = RunDecl("Автоматический расчет сальдо", 560,
        {UserRow(),
            {
                Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата расчета")),
                Column(QStringLiteral("Режим"),
                    {
                        Button(ORMEL_MEMBER(DoNachRB),
                            QStringLiteral("Расчет уже сделан (начисление только по субъектам, для которых на дату расчета "
                                           "отсутствует сальдо)")),
                        Button(ORMEL_MEMBER(FullNachRB), QStringLiteral("Начисление с удалением (полный перерасчет)")),
                    }),
                Button(ORMEL_MEMBER(WithKBKCB), QStringLiteral("Расчет в разрезе аналитического уровня")),
            },
            StateRow(), ContractRows(), NoteRows()});
    return d;
}

TUAutoNachSaldoFrm::TUAutoNachSaldoFrm(QWidget* AParent)
    : TAccrualRunDialog(Declaration(), "UAutoNachSaldoFrm", AParent)
{
    setObjectName(QStringLiteral("UAutoNachSaldoFrm"));
    BuildForm();
    SetUpDate(DatEdit, QDate::currentDate());
    SetUpContract();
    SetUpNotes();
}

bool TUAutoNachSaldoFrm::Init(
    QString ACaption, int AReestr, int ASubjID, int, int, int, int, bool AFlag, QString AArName, QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    UNPReestr = AReestr;
    UNPAr = services::IsUNPReestrByDog(UNPReestr);
    WithKBKCB->setVisible(!UNPAr && !services::IsUNPReestrWithKBK(UNPReestr));
    // The state proposed is the one set for this register's balances, not a fixed one as in the
    // rent dialog.
    SetUpState(services::GetUNPReestrSaldoState(UNPReestr));
    // The contract box is ticked in advance only for a register kept by contract or one with
    // totals by contract.
    InitContract(AFlag, ASubjID, AArName, UNPAr || services::UNPReestrItogForDog(UNPReestr));
    return true;
}

QString TUAutoNachSaldoFrm::StartError() const
{
    if (IsEmptyDate(DatEdit))
        return QStringLiteral("Не указана дата расчета!");
    if (IndividualCB->isChecked() && TypedID(ArDogIDEdit) == 0)
        return KContractError;
    // State 2 is the actual one, as the message says, and the register may forbid creating such
    // balances automatically. The test stands here and not in Init because the user can change the
    // state until the start.
    if (StateCB->currentData().toInt() == 2 && !services::UNPReestrCanActualSaldo(UNPReestr))
        return QStringLiteral("Автоматическое формирование АКТУАЛЬНЫХ сальдо запрещено администратором.\r\nИзмените "
                              "состояние на любое отличное от актуального и попробуйте снова.");
    if (const QString e = IndividualError(KSubjError); !e.isEmpty())
        return e;
    if (!WithKBKCB->isHidden() && WithKBKCB->isChecked() && !IndividualCB->isChecked() && !SubjCB->isChecked())
        return KKBKOnlyIndividual;
    // Neither mode is selected by the constructor, so the choice between filling gaps and a full
    // recalculation with deletion has to be made knowingly.
    if (!DoNachRB->isChecked() && !FullNachRB->isChecked())
        return QStringLiteral("Не указан режим расчета!");
    return {};
}

bool TUAutoNachSaldoFrm::OkBtnClick()
{
    return Start(StartError(), [&](services::TRunCounters& C) {
        // The mode goes as 1 for the full recalculation with deletion and 0 for subjects without a
        // balance on the date. Both IDs are 0 when their boxes are clear.
        return services::ExecAutoNachSaldo(UNPReestr, ArDogID(), SubjIDOf(), FullNachRB->isChecked() ? 1 : 0,
            TDateTime::FromQDate(DatEdit->date()), StateCB->currentData().toInt(), PrimMemo->toPlainText(),
            !WithKBKCB->isHidden() && WithKBKCB->isChecked() ? QStringLiteral("Y") : QString(), C);
    });
}

} // namespace ormel::client::payments

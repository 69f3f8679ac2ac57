/*
 * Passes a lease contract from its current subject to a new one by rewriting the contract's
 * subject rows, and on request has the server move the finances as well. Init keeps the caller's
 * contract and subject datasets and fills in the current subject; the codes can then be typed or
 * chosen from the register. OkBtnClick runs CheckInput, which also turns the typed codes into the
 * numeric IDs that DoAssignment works with, so DoAssignment must not run before it. The finances
 * go last, after the subject rows are posted, through the open contract card.
 */
#include "client/details/contracts/AssignmentRightsWizard.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/EmptyDate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TAssignmentRightsWizardFrm, &TAssignmentRightsWizardFrm::Init);

namespace {

using Self = TAssignmentRightsWizardFrm;
using namespace forms;
using forms::IntOf;
using forms::TextOf;

const QString kTitle = QStringLiteral("Внимание!");

QString Dmy(double ADay)
{
    return TDateTime(ADay).ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Returns the whole day, so comparisons ignore the time: 45366.75 becomes 45366. A missing field,
// a Null and a zero date all give 0, which the callers read as "no date".
double DayOf(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() && f->AsDateTime().Value() != 0 ? std::floor(f->AsDateTime().Value()) : 0;
}

// A field the dataset lacks is skipped silently, so the same steps serve subject datasets with
// differing columns. The row must already be in edit or insert.
void Set(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

// The first row of the kind (and of the subject, when one is given), found with the controls off.
bool FindRow(db::TDataSet* ARows, int AKind, int ASubj)
{
    ARows->DisableControls();
    bool found = false;
    // On success the cursor stays on the row found, and the callers edit or read that current row.
    // With ASubj 0 the kind alone decides.
    for (ARows->First(); !ARows->Eof(); ARows->Next())
        if (IntOf(ARows, "SpSubjType_ID") == AKind && (ASubj == 0 || IntOf(ARows, "Subj_ID") == ASubj)) {
            found = true;
            break;
        }
    ARows->EnableControls();
    return found;
}

// Spaces around the code are allowed: " 15 " gives 15. For an empty text, "12a" or a number too
// large for int the result is False and AID is 0.
bool ParseCode(const QString& AText, int& AID)
{
    bool ok = false;
    AID = AText.trimmed().toInt(&ok);
    return ok;
}

} // namespace

const TDialogDecl& TAssignmentRightsWizardFrm::Declaration()
{
    // Built once, on the first call, and shared by later windows; the constructor hands it to the
    // base class before the controls exist.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Переуступка права");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 640;
        c.Body = {
            Group(QStringLiteral("Текущий субъект"), TLayout::Vertical,
                {
                    Panel(TLayout::Horizontal,
                        {
                            Custom(ORMEL_MEMBER(TekArIDEdit)),
                            Button(ORMEL_MEMBER(TekArBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                            Custom(ORMEL_MEMBER(TekArNameEdit)).WithStretch(1),
                        }),
                    Button(ORMEL_MEMBER(IsTestatorCB), QStringLiteral("Наследодатель"))
                        .WithHint(QStringLiteral("Если выбрано, то вся финансовая информация по данному договору (на вкладке "
                                                 "\"Платежи\") будет перенесена на нового субъекта")),
                }),
            Group(QStringLiteral("Новый субъект"), TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(NewArIDEdit)),
                    Button(ORMEL_MEMBER(NewArBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                    Custom(ORMEL_MEMBER(NewArNameEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(ButtonExchangeArendatorsBtn), QStringLiteral("⇅"))
                        .WithHint(QStringLiteral("Сделать текущего субъекта новым субъектом")),
                }),
            Row(QStringLiteral("Дата актуализации нового субъекта"),
                {
                    Custom(ORMEL_MEMBER(DateEdit)),
                    Button(ORMEL_MEMBER(ClearDateBtn), QStringLiteral("Очистить")),
                    Button(ORMEL_MEMBER(TodayBtn), QStringLiteral("Сегодня")),
                    Stretch(),
                }),
            Button(ORMEL_MEMBER(IsAssignDatAsEndDatCB), QStringLiteral("Рассчитывать % после даты переуступки"))
                .WithHint(
                    QStringLiteral("Для предыдущего субъекта дата переуступки воспринимается как дата расторжения договора")),
        };
        return c;
    }();
    return d;
}

TAssignmentRightsWizardFrm::TAssignmentRightsWizardFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("AssignmentRightsWizardFrm"));
    // Creates the controls that the declaration names, so everything below that touches them has
    // to come after it.
    BuildForm();
    TekArNameEdit->setReadOnly(true);
    NewArNameEdit->setReadOnly(true);
    TekArIDEdit->setMaximumWidth(90);
    NewArIDEdit->setMaximumWidth(90);
    DateEdit->setCalendarPopup(true);
    DateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ui::AllowEmptyDate(DateEdit);
    SetDate(TDateTime());
    // editingFinished comes on Enter or when the field loses the focus, not on each key, so a
    // half-typed code is not looked up. Setting the text from code does not emit it either, which
    // is why the choosers below fill in the name and INN themselves.
    QObject::connect(TekArIDEdit, &QLineEdit::editingFinished, this, [this] { TekArIDEditPropertiesValidate(); });
    QObject::connect(NewArIDEdit, &QLineEdit::editingFinished, this, [this] { SubjIDEditPropertiesValidate(); });
    QObject::connect(TekArBtn, &QPushButton::clicked, this, [this] { actTekArExecute(); });
    QObject::connect(NewArBtn, &QPushButton::clicked, this, [this] { actNewArExecute(); });
    QObject::connect(ButtonExchangeArendatorsBtn, &QPushButton::clicked, this, [this] { ButtonExchangeArendatorsBtnClick(); });
    QObject::connect(ClearDateBtn, &QPushButton::clicked, this, [this] { SetDate(TDateTime()); });
    QObject::connect(TodayBtn, &QPushButton::clicked, this, [this] { SetDate(TDateTime::Today()); });
}

void TAssignmentRightsWizardFrm::SetDate(const TDateTime& ADate)
{
    // The editor cannot hold "no date", so its minimum date stands for an empty one; Date() turns
    // it back into 0. Both must keep to the same convention, or CheckInput would no longer notice
    // a missing date.
    DateEdit->setDate(ADate.Value() == 0 ? DateEdit->minimumDate() : ADate.ToQDate());
}

TDateTime TAssignmentRightsWizardFrm::Date() const
{
    return DateEdit->date() == DateEdit->minimumDate() ? TDateTime() : TDateTime::FromQDate(DateEdit->date());
}

// The datasets stay the caller's and must outlive the wizard. False means that one is missing or
// the subjects are not open, and nothing has been filled in.
bool TAssignmentRightsWizardFrm::Init(db::TDataSet* Contract, db::TDataSet* Subjects)
{
    ArendaCDS = Contract;
    SubjCDS = Subjects;
    if (!ArendaCDS || !SubjCDS || !SubjCDS->Active())
        return false;
    // The constant sets the starting state of the box, with "N" when it is not defined; the user
    // may still change it for this assignment.
    IsAssignDatAsEndDatCB->setChecked(
        services::ReadConstValue(QStringLiteral("IsAssignDatAsEndDat"), QStringLiteral("N"), true) == QLatin1String("Y"));
    FindOldArendator();
    return true;
}

void TAssignmentRightsWizardFrm::FindOldArendator()
{
    // Everything is cleared first, so a contract without a row of kind 1 leaves ID 0, and
    // CheckInput then skips its comparison with the contract's own subject.
    OldArendatorID = 0;
    OldArendatorName.clear();
    TekArendatorINN.clear();
    TekArIDEdit->clear();
    TekArNameEdit->clear();
    // Kind 1 is the row of the subject now holding the contract; 0 takes it whoever the subject
    // is.
    if (!FindRow(SubjCDS, 1, 0))
        return;
    OldArendatorID = IntOf(SubjCDS, "Subj_ID");
    OldArendatorName = TextOf(SubjCDS, "ArName");
    TekArendatorINN = TextOf(SubjCDS, "INN");
    TekArIDEdit->setText(QString::number(OldArendatorID));
    TekArNameEdit->setText(OldArendatorName);
}

bool TAssignmentRightsWizardFrm::TekArIDEditPropertiesValidate()
{
    return ValidateCode(TekArIDEdit, TekArNameEdit, TekArendatorINN);
}

bool TAssignmentRightsWizardFrm::SubjIDEditPropertiesValidate()
{
    return ValidateCode(NewArIDEdit, NewArNameEdit, NewArendatorINN);
}

// Shared by both subjects. An empty code is accepted here and just clears the name; CheckInput is
// what insists on a code. An unknown code also clears the name, but the typed text stays for
// correction.
bool TAssignmentRightsWizardFrm::ValidateCode(QLineEdit* ACode, QLineEdit* AName, QString& AINN)
{
    const QString code = ACode->text().trimmed();
    if (code.isEmpty()) {
        AName->clear();
        return true;
    }
    QString full, name, inn;
    if (!services::FindUrFizByCode(code, full, name, inn, true)) {
        AName->clear();
        return false;
    }
    AName->setText(full);
    AINN = inn;
    return true;
}

void TAssignmentRightsWizardFrm::actTekArExecute()
{
    // The choice record is shared, so the mark is cleared before the list opens; otherwise a list
    // closed without a choice would look like one that returned an earlier subject.
    services::SprChoice().Choose = false;
    int id = 0;
    // An unreadable code is reported, but the list still opens, with 0 in place of a subject to
    // stand on.
    if (!TekArIDEdit->text().trimmed().isEmpty() && !ParseCode(TekArIDEdit->text(), id)) {
        ui::ShowErrorMsg(QStringLiteral("Код субъекта указан не корректно!"), kTitle);
        id = 0;
    }
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), id, true, QString(), QString());
    if (!services::SprChoice().Choose)
        return;
    TekArIDEdit->setText(QString::number(services::SprChoice().ID));
    // The name and INN may be Null in the register, and an empty text is then shown instead of
    // converting the Null.
    TekArNameEdit->setText(
        services::SprChoice().FullName.IsEmptyOrNull() ? QString() : services::SprChoice().FullName.AsString());
    TekArendatorINN = services::SprChoice().INN.IsEmptyOrNull() ? QString() : services::SprChoice().INN.AsString();
}

// Works as actTekArExecute does, but for the new subject's code, name and INN.
void TAssignmentRightsWizardFrm::actNewArExecute()
{
    services::SprChoice().Choose = false;
    int id = 0;
    if (!NewArIDEdit->text().trimmed().isEmpty() && !ParseCode(NewArIDEdit->text(), id)) {
        ui::ShowErrorMsg(QStringLiteral("Код субъекта указан не корректно!"), kTitle);
        id = 0;
    }
    // The list opens at the subject whose code is already typed, if it could be read.
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), id, true, QString(), QString());
    if (!services::SprChoice().Choose)
        return;
    NewArIDEdit->setText(QString::number(services::SprChoice().ID));
    NewArNameEdit->setText(
        services::SprChoice().FullName.IsEmptyOrNull() ? QString() : services::SprChoice().FullName.AsString());
    NewArendatorINN = services::SprChoice().INN.IsEmptyOrNull() ? QString() : services::SprChoice().INN.AsString();
}

// This moves, it does not swap: with 15 as current and 30 as new, 15 becomes the new subject, 30
// is dropped and the current one is left empty to be entered. It suits a contract whose row
// already names the new holder, a case CheckInput accepts.
void TAssignmentRightsWizardFrm::ButtonExchangeArendatorsBtnClick()
{
    NewArIDEdit->setText(TekArIDEdit->text());
    NewArNameEdit->setText(TekArNameEdit->text());
    NewArendatorINN = TekArendatorINN;
    TekArIDEdit->clear();
    TekArNameEdit->clear();
    TekArendatorINN.clear();
    TekArendatorID = 0;
}

// Returns the first error's text, or an empty string when the input will do. As a side effect it
// sets TekArendatorID and NewArendatorID, which DoAssignment and TransferFinances use.
QString TAssignmentRightsWizardFrm::CheckInput()
{
    if (TekArIDEdit->text().trimmed().isEmpty())
        return QStringLiteral("Текущий субъект договора обязательно должен быть указан!");
    if (!ParseCode(TekArIDEdit->text(), TekArendatorID))
        return QStringLiteral("Код текущего субъекта указан не корректно!");
    if (NewArIDEdit->text().trimmed().isEmpty())
        return QStringLiteral("Новый субъект обязательно должен быть указан!");
    if (!ParseCode(NewArIDEdit->text(), NewArendatorID))
        return QStringLiteral("Код нового субъекта указан не корректно!");
    // Numbers are compared, not texts, so "015" and "15" count as the same subject.
    if (TekArendatorID == NewArendatorID)
        return QStringLiteral("Новый субъект совпадает с текущим субъектом!");
    // The subject that held the contract on opening must be one of the two entered. If that was
    // 15, then 15 to 30 and 20 to 15 pass, while 20 to 30 is refused; 0 means there was none to
    // compare with.
    if (OldArendatorID != 0 && OldArendatorID != TekArendatorID && OldArendatorID != NewArendatorID)
        return QStringLiteral("Один из субъектов указан не верно!\r\nОтсутствует субъект: \"") + OldArendatorName
            + QStringLiteral("\"!");
    if (Date().Value() == 0)
        return QStringLiteral("Дата актуализации нового субъекта обязательно должна быть указана!");
    return {};
}

// This key goes into Key_ID of the subject rows; the ID of the contract record itself goes
// separately into Arenda_ID.
int TAssignmentRightsWizardFrm::ContractKey() const
{
    return services::GetArDogID(ArendaCDS);
}

// Returns False when the current subject's period would end before it begins or when no key for a
// new row is given. The current subject's row is dealt with first, and its change of kind keeps it
// out of the later search for kind 1.
bool TAssignmentRightsWizardFrm::DoAssignment(const TDateTime& ADate)
{
    services::THourGlass hourGlass;
    // The time of day is dropped, so that d - 1 is exactly the day before.
    const double d = std::floor(ADate.Value());
    // The contract's values are read once, up front, and written into both rows. FieldByName is
    // used here, so the contract must have these fields.
    const Variant cardID = ArendaCDS->FieldByName(QStringLiteral("ID")).Value();
    const Variant dogNum = ArendaCDS->FieldByName(QStringLiteral("DogNum")).Value();
    const Variant dogDat = ArendaCDS->FieldByName(QStringLiteral("DogDat")).Value();
    const Variant key {int32_t(ContractKey())};
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    // the current tenant's row closes the day before
    if (FindRow(SubjCDS, 1, TekArendatorID)) {
        const double own = DayOf(SubjCDS, "EndDat");
        // An end already set is kept if it is no later than the day before. For an assignment on
        // 15.03.2024, an end on 10.03 stays, while one on 31.12 or an empty one becomes 14.03.
        const double e = own != 0 && own <= d - 1 ? own : d - 1;
        const double b = DayOf(SubjCDS, "BegDat");
        // Checked before Edit, so a refusal leaves the row untouched. With the end on 14.03 a
        // beginning on 14.03 passes as a period of one day, and one on 20.03 is refused; an empty
        // beginning is not checked.
        if (b != 0 && b > e) {
            ui::ShowErrorMsg(QStringLiteral("Дата начала действия текущего субъекта (") + Dmy(b)
                    + QStringLiteral(") позже предполагаемой даты окончания (") + Dmy(e) + QStringLiteral(")!"),
                kTitle);
            return false;
        }
        SubjCDS->Edit();
        // Kind 10 marks the former holder. FindRow with kind 1 no longer finds the row, so the
        // contract is left with one holder when the new one is written.
        Set(SubjCDS, "SpSubjType_ID", Variant(int32_t(10)));
        Set(SubjCDS, "EndDat", Variant(TDateTime(e)));
        Set(SubjCDS, "IsTestator", Variant(IsTestatorCB->isChecked() ? yes : no));
        Set(SubjCDS, "IsAssignDatAsEndDat", Variant(IsAssignDatAsEndDatCB->isChecked() ? yes : no));
        SubjCDS->Post();
    } else {
        // The key is drawn before Append, so when none is given (0) no unfinished row is left in
        // the dataset.
        const int id = services::GetGenValue(QStringLiteral("ArSubj"), true);
        if (id == 0)
            return false;
        SubjCDS->Append();
        Set(SubjCDS, "ID", Variant(int32_t(id)));
        Set(SubjCDS, "Key_ID", key);
        Set(SubjCDS, "SpSubjType_ID", Variant(int32_t(10)));
        Set(SubjCDS, "Subj_ID", Variant(int32_t(TekArendatorID)));
        Set(SubjCDS, "ArName", Variant(TekArNameEdit->text()));
        Set(SubjCDS, "INN", Variant(TekArendatorINN));
        Set(SubjCDS, "BegDat", Variant(TDateTime(d - 1)));
        Set(SubjCDS, "Arenda_ID", cardID);
        Set(SubjCDS, "DogNum", dogNum);
        Set(SubjCDS, "DogDat", dogDat);
        SubjCDS->Post();
    }
    // the new tenant holds the contract from the date
    if (FindRow(SubjCDS, 1, NewArendatorID)) {
        // A row of kind 1 that already names the new subject is reused with its ID, name and INN,
        // so the subject does not appear twice.
        SubjCDS->Edit();
    } else {
        const int id = services::GetGenValue(QStringLiteral("ArSubj"), true);
        if (id == 0)
            return false;
        SubjCDS->Append();
        Set(SubjCDS, "ID", Variant(int32_t(id)));
        Set(SubjCDS, "SpSubjType_ID", Variant(int32_t(1)));
        Set(SubjCDS, "Subj_ID", Variant(int32_t(NewArendatorID)));
        Set(SubjCDS, "ArName", Variant(NewArNameEdit->text()));
        Set(SubjCDS, "INN", Variant(NewArendatorINN));
    }
    // Written for a reused row and an appended one alike; the beginning is the assignment day
    // itself, so it follows the former holder's last day without overlap.
    Set(SubjCDS, "Key_ID", key);
    Set(SubjCDS, "BegDat", Variant(TDateTime(d)));
    Set(SubjCDS, "Arenda_ID", cardID);
    Set(SubjCDS, "DogNum", dogNum);
    Set(SubjCDS, "DogDat", dogDat);
    PostDataSetWithDetails(SubjCDS);
    // a supplementary agreement without a beginning begins with the assignment
    if (ArendaCDS->FindField(QStringLiteral("IsDopSogl")) && IntOf(ArendaCDS, "IsDopSogl") == 1
        && DayOf(ArendaCDS, "BegDat") == 0) {
        // A card may already have the contract in edit or insert, and that state is kept. The new
        // beginning is not posted here.
        if (ArendaCDS->State() != db::dsEdit && ArendaCDS->State() != db::dsInsert)
            ArendaCDS->Edit();
        ArendaCDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(d));
    }
    // Comes after both rows are posted, since the transfer first saves the card together with
    // them.
    if (IsTestatorCB->isChecked())
        TransferFinances();
    return true;
}

datasets::IOwningWindow* TAssignmentRightsWizardFrm::ContractCard() const
{
    // Either kind of contract card may be open, perhaps on another contract. Comparing the dataset
    // pointer with ArendaCDS makes sure the card found shows this very contract.
    for (const char* name : {"Tek_ArCardFrm", "Tek_LArCardFrm"})
        if (datasets::IOwningWindow* w = services::Services().Windows().Find(QString::fromLatin1(name));
            w && w->DataSet(QStringLiteral("CDS")) == ArendaCDS)
            return w;
    return nullptr;
}

bool TAssignmentRightsWizardFrm::TransferFinances()
{
    // the card that shows the contract saves it first: the move of the finances is the server's and final
    datasets::IOwningWindow* card = ContractCard();
    if (!card) {
        ui::ShowErrorMsg(QStringLiteral("Не найдена карточка договора: финансовая информация не перенесена!"), kTitle);
        return false;
    }
    // no number is drawn and the tenant's name is not asked: the wizard has set them itself
    if (!card->SaveKeepingNumbers() || IsDataSetModified(ArendaCDS) || IsDataSetModified(SubjCDS))
        return false; // the card did not save: no transfer
    // An output argument: the server call puts its error text here, and it starts out as a string
    // for that purpose.
    Variant err {QString()};
    // The contract is named to the server by Main_ID, not by its own ID, followed by the old and
    // the new subject.
    const int r = services::Services()
                      .AppServer()
                      .Call(QStringLiteral("ChangeSubjInUNachPlat"), int32_t(IntOf(ArendaCDS, "Main_ID")),
                          int32_t(IntOf(ArendaCDS, "SpState_ID")), int32_t(TekArendatorID), int32_t(NewArendatorID),
                          TekArNameEdit->text(), NewArNameEdit->text(), err)
                      .AsInteger();
    // 0 means success; with another result the server's text is shown. The card's accruals are
    // refreshed in either case.
    if (r != 0)
        ui::ShowErrorMsg(err.AsString());
    card->RefreshCommands(QStringLiteral("UNachPlat"));
    return r == 0;
}

// The questions come before any dataset is changed, so a refusal at this stage leaves the contract
// as it was.
bool TAssignmentRightsWizardFrm::OkBtnClick()
{
    if (const QString error = CheckInput(); !error.isEmpty()) {
        ui::ShowErrorMsg(error, kTitle);
        return false;
    }
    // Moving the finances cannot be taken back here, so it needs an explicit "Да", which is answer
    // 1; any other answer stops the assignment.
    if (IsTestatorCB->isChecked()
        && ui::MessageDlgButtons(QStringLiteral("Вся финансовая информация по данному договору будет перенесена на нового "
                                                "субъекта!\rПродолжить выполнение операции?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2, QStringLiteral("Перенос информации"))
            != 1)
        return false;
    // Asks for consent to saving unsaved accruals; the saving itself happens in TransferFinances.
    // Without an open card there is nothing to ask, and TransferFinances reports its absence.
    if (IsTestatorCB->isChecked()) {
        datasets::IOwningWindow* card = ContractCard();
        db::TDataSet* accruals = card ? card->DataSet(QStringLiteral("UNachPlat")) : nullptr;
        if (accruals && IsDataSetModified(accruals)
            && ui::MessageDlgButtons(QStringLiteral("Для выполнения операции необходимо сохранить произведенные изменения в "
                                                    "карточке договора!\rВыполнить сохранение?"),
                   ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2,
                   QStringLiteral("Сохранение изменений"))
                != 1)
            return false;
    }
    // CheckInput has made sure that the date is not empty.
    return DoAssignment(Date());
}

} // namespace ormel::client::details

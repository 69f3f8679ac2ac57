/*
 * Three dialogs start a payment run on the server side and remember the operation it returns. A
 * window is built from a static declaration, Init then fits the widgets to the caller's registry,
 * subject and journal row, and OkBtnClick turns them into IDs through StartError before it calls
 * the run. A false result from OkBtnClick goes with a refused check, a declined question or a
 * failed run, and PlatOper_ID then keeps its earlier value. After the run the caller reads the
 * outcome by name through WindowValue. The import-operation part is one shared helper, which
 * exchanges its lookup results with the services through the global SprChoice record.
 */
#include "client/payments/AutoPlatForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace ormel::client::payments {

// The three Init methods take the same argument list, so they can be opened in the same way; each
// leaves the arguments it has no use for unnamed.
ORMEL_REGISTER_WINDOW(TUAutoPlatSubjFrm, &TUAutoPlatSubjFrm::Init);
ORMEL_REGISTER_WINDOW(TUAutoPlatDogFrm, &TUAutoPlatDogFrm::Init);
ORMEL_REGISTER_WINDOW(TUAutoReturnPlatFrm, &TUAutoReturnPlatFrm::Init);

namespace {

// The dialog's rows in their order, each part given as its rows.
std::vector<forms::TNode> Rows(std::initializer_list<std::vector<forms::TNode>> AParts)
{
    // The parts arrive in an initializer_list, whose elements are const, so the nodes are copied
    // here and not moved.
    std::vector<forms::TNode> rows;
    for (const std::vector<forms::TNode>& part : AParts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

QString ReestrName(int AReestr)
{
    // The name serves as a caption suffix, so a failed lookup must not stop the dialog from
    // opening. With a missing name or an exception the number itself is returned: registry 5 then
    // gives "Caption (5)".
    try {
        db::TDataSet* r = services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        const Variant v = r->Lookup(QStringLiteral("ID"), Variant(int32_t(AReestr)), QStringLiteral("Name"));
        return v.IsEmptyOrNull() ? QString::number(AReestr) : v.AsString();
    } catch (const std::exception&) {
        return QString::number(AReestr);
    }
}

// the import operation of the journal's current row
int RowOper(db::TDataSet* AJournal)
{
    // A missing, closed or empty journal gives 0, which SetOper takes as "no operation". The tests
    // run from left to right, so the dataset is not touched before the pointer is known to be set.
    return AJournal && AJournal->Active() && !AJournal->IsEmpty() ? services::RowInt(AJournal, "UPlatOper_ID") : 0;
}

void OpenProtocol(int AReestr, int AOperID)
{
    // Operation 0 means there is no protocol to show. Registry 0 is replaced by 240, the same
    // registry the chooser's list is opened with.
    if (AOperID != 0)
        services::ShowPlatOperJournal(AReestr == 0 ? 240 : AReestr, AOperID, QString(), false, QString());
}

} // namespace

// -- the import operation ----------------------------------------------------------------------------

void TPlatOperChooser::SetUp(const QString& AFilterForChoose)
{
    // Needs the four widgets to exist, so the forms call it after BuildForm. The chooser is not a
    // QObject, so the widgets themselves serve as connection contexts. The handlers capture this,
    // which means that the chooser must stay where it is, as a plain member of its form.
    ChooseFilter = AFilterForChoose;
    PlatOperBtn->setMaximumWidth(30);
    PlatOperInfo->setWordWrap(true);
    QObject::connect(PlatOperCB, &QCheckBox::toggled, PlatOperIDEdit, [this] { Refresh(); });
    // A code that is not found keeps the typed text and puts a notice in the info label. An empty
    // text goes to Refresh, which clears the label.
    QObject::connect(PlatOperIDEdit, &QLineEdit::editingFinished, PlatOperIDEdit, [this] {
        const QString t = PlatOperIDEdit->text().trimmed();
        if (t.isEmpty() || services::FindPlatOperByCode(t))
            Refresh();
        else
            PlatOperInfo->setText(QStringLiteral("Для отмены нажмите ESC!"));
    });
    QObject::connect(PlatOperBtn, &QPushButton::clicked, PlatOperBtn, [this] {
        // The result of Oper is ignored on purpose: the ID just tells the list where to start, and
        // with unreadable text it is 0.
        int id = 0;
        Oper(id);
        // SprChoice is shared by the choosers and may still hold an earlier answer. Without this
        // reset, closing the list without a choice could be taken for a new one.
        services::SprChoice().Choose = false;
        services::ShowPlatOperJournal(240, id, ChooseFilter, true, QStringLiteral("Операции импорта"));
        if (services::SprChoice().Choose && services::SprChoice().ID != 0)
            SetOper(services::SprChoice().ID);
    });
    Refresh();
}

void TPlatOperChooser::SetOper(int AOperID)
{
    // A change of the box fires toggled, and so Refresh, while the edit still holds the old text.
    // The explicit Refresh at the end is therefore needed: setText does not emit editingFinished,
    // and a box that keeps its state emits nothing at all.
    PlatOperCB->setChecked(AOperID != 0);
    PlatOperIDEdit->setText(AOperID != 0 ? QString::number(AOperID) : QString());
    Refresh();
}

bool TPlatOperChooser::Oper(int& AOperID) const
{
    // Callers may use AOperID just when the result is true. With the box on, " 125 " gives 125 and
    // true, "12a" gives 0 and false, and "-5" gives false although -5 is left in AOperID. With the
    // box off the text is not read and the answer is 0 and true.
    AOperID = 0;
    if (!PlatOperCB->isChecked())
        return true;
    bool ok = false;
    AOperID = PlatOperIDEdit->text().trimmed().toInt(&ok);
    return ok && AOperID > 0;
}

void TPlatOperChooser::Refresh()
{
    const bool on = PlatOperCB->isChecked();
    PlatOperIDEdit->setEnabled(on);
    PlatOperBtn->setEnabled(on);
    PlatOperInfo->setVisible(on);
    int id = 0;
    // Past this test the box is on and id is positive, so the lookup below is not tried for empty
    // or unreadable text.
    if (!on || !Oper(id)) {
        PlatOperInfo->clear();
        return;
    }
    try {
        // A successful search leaves the operation's data in the shared SprChoice record, which is
        // read straight afterwards, before another lookup can overwrite it.
        if (!services::FindPlatOperByID(id)) {
            PlatOperInfo->clear();
            return;
        }
        const services::tSprCommonRecord& r = services::SprChoice();
        auto text = [](const Variant& V) { return V.IsEmptyOrNull() ? QString() : V.AsString(); };
        // Empty values keep their place between the separators: with Other null the label reads
        // "A; ; C; D".
        PlatOperInfo->setText(
            QStringList {text(r.Name), text(r.Other), text(r.FullName), text(r.Other1)}.join(QStringLiteral("; ")));
    } catch (const std::exception&) {
        // The label is a help to the user and not a condition of the run, so a failed lookup
        // leaves it blank and the dialog stays usable.
        PlatOperInfo->clear();
    }
}

// -- by subject ---------------------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoPlatSubjFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoPlatSubjFrm;
    // The declaration is made once, on first use, and shared by the instances of the form. It can
    // be static because it names members of the class and not widgets of one object.
    static const TDialogDecl d {.Caption = QStringLiteral("Автоматическое распределение платежей по субъектам"),
        .Body = Rows({TPlatOperChooser::Rows(&Self::Oper,
                          QStringLiteral("Распределять только для указанной операции импорта (импортированного файла)")),
            {
                Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
                Button(ORMEL_MEMBER(ProtocolCB), QStringLiteral("Показать протокол операции")),
            }}),
        .OkCaption = QStringLiteral("Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 560};
    return d;
}

TUAutoPlatSubjFrm::TUAutoPlatSubjFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UAutoPlatSubjFrm"));
    // BuildForm creates the widgets that the chooser's pointers refer to; SetUp dereferences them
    // at once and has to come second.
    BuildForm();
    Oper.SetUp(QStringLiteral("M.SpPlatOperType_ID=110"));
}

bool TUAutoPlatSubjFrm::Init(
    QString ACaption, int AReestr, int, int, int AOperID, int, int, bool, QString, QString, QString, db::TDataSet*)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption + QStringLiteral(" (") + ReestrName(AReestr) + ')');
    // The registry is kept for the run and the protocol. Operation 0 switches the chooser's box
    // off and empties its edit, so the run is then not limited to one import.
    Reestr = AReestr;
    Oper.SetOper(AOperID);
    return true;
}

Variant TUAutoPlatSubjFrm::WindowValue(const QString& AName) const
{
    // Both values stay 0 and false until a run has returned an operation ID. An unknown name gives
    // an empty Variant and no error.
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(PlatOper_ID));
    if (AName == QLatin1String("StartFlag"))
        return Variant(PlatOper_ID != 0);
    return Variant();
}

QString TUAutoPlatSubjFrm::StartError() const
{
    // The ID is needed here just as an output argument; the check is whether the chooser's state
    // is usable. An unticked box passes.
    int id = 0;
    if (!Oper.Oper(id))
        return QStringLiteral("В режиме распределения только для указанной операции импорта должен быть указан корректный "
                              "идентификатиор операции.");
    return QString();
}

bool TUAutoPlatSubjFrm::OkBtnClick()
{
    if (const QString e = StartError(); !e.isEmpty()) {
        services::ShowWarning(e);
        return false;
    }
    // StartError has accepted the chooser, so this second reading succeeds and oper is 0 or a
    // positive ID. The counters are emptied first so that figures of an earlier start in the same
    // window do not remain.
    int oper = 0;
    Oper.Oper(oper);
    Counters = {};
    if (!services::ExecAutoPlatSubj(Reestr, oper, PrimEdit->text(), Counters))
        return false;
    PlatOper_ID = Counters.PlatOper_ID;
    if (ProtocolCB->isChecked())
        OpenProtocol(Reestr, PlatOper_ID);
    return true;
}

// -- by contract --------------------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoPlatDogFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoPlatDogFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Автоматическое распределение платежей по договорам"),
        .Body = {
            Panel(ORMEL_MEMBER(ImportPanel), TLayout::Form,
                TPlatOperChooser::Rows(
                    &Self::Oper, QStringLiteral("Распределять только для указанной операции импорта (импортированного файла)")))
                .Tight(),
            Button(ORMEL_MEMBER(ppCB), QStringLiteral("Распределять только для текущего платежного документа")),
            Panel(ORMEL_MEMBER(ppPanel), TLayout::Horizontal, {Custom(ORMEL_MEMBER(ppInfo))}).Tight(),
            Button(ORMEL_MEMBER(SubjCB), QStringLiteral("Распределять на указанного субъекта")),
            Row(ORMEL_MEMBER(SubjPanel), QStringLiteral("Субъект"),
                {
                    Custom(ORMEL_MEMBER(SubjIDEdit)),
                    Button(ORMEL_MEMBER(SubjBtn), QStringLiteral("...")),
                    Custom(ORMEL_MEMBER(SubjNameEdit)).WithStretch(2),
                    Label(QStringLiteral("ИНН")),
                    Custom(ORMEL_MEMBER(SubjINNEdit)).WithStretch(1),
                }),
            Button(ORMEL_MEMBER(WithOKATOCB), QStringLiteral("Распределять с учетом OKTMO/ОКАТО объектов договора")),
            Button(ORMEL_MEMBER(WithPropModeCB), QStringLiteral("Распределять пропорционально начислениям субъекта")),
            Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
            Button(ORMEL_MEMBER(ProtocolCB), QStringLiteral("Показать протокол операции")),
        },
        .OkCaption = QStringLiteral("Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 600};
    return d;
}

TUAutoPlatDogFrm::TUAutoPlatDogFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UAutoPlatDogFrm"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Автоматическое_распределение_по_договорам");
    BuildForm();
    Oper.SetUp(QStringLiteral("M.SpPlatOperType_ID=110"));
    // The chooser's SetUp covers its own widgets; the document label and the subject fields belong
    // to this form. Name and INN are read-only because they describe the subject whose ID stands
    // in SubjIDEdit, and that ID is what the run receives.
    ppInfo->setWordWrap(true);
    SubjBtn->setMaximumWidth(30);
    SubjNameEdit->setReadOnly(true);
    SubjINNEdit->setReadOnly(true);
    // the user's last choices of the three boxes
    QSettings s;
    s.beginGroup(QStringLiteral("UAutoPlatDogFrm"));
    ProtocolCB->setChecked(s.value(QStringLiteral("ProtocolCB"), false).toBool());
    WithOKATOCB->setChecked(s.value(QStringLiteral("WithOKATOCB"), false).toBool());
    WithPropModeCB->setChecked(s.value(QStringLiteral("WithPropModeCB"), false).toBool());
    connect(ppCB, &QCheckBox::toggled, this, [this] { ShowDocument(); });
    connect(SubjBtn, &QPushButton::clicked, this, [this] {
        // With a journal at hand the subject list is narrowed to the payer's INN. An INN of "123"
        // becomes the parameter "%123%", a match anywhere in the value, and "ИНН=123" is passed
        // along as text. Without an INN the filter, the parameters and the text stay empty.
        const QString inn = ppJournalCDS ? forms::TextOf(ppJournalCDS, "INN").trimmed() : QString();
        services::TChosenSubject chosen;
        std::vector<std::pair<QString, Variant>> params;
        QString filter;
        if (!inn.isEmpty()) {
            filter = services::KPayerINNFilter;
            params.emplace_back(QStringLiteral("PayerINN"), Variant(QStringLiteral("%") + inn + QStringLiteral("%")));
        }
        // ChooseSubject is a replaceable hook, so it is tested before the call; if it is not set,
        // the button does nothing. The three fields change together and just after a confirmed
        // choice.
        if (services::MoneyWindows().ChooseSubject
            && services::MoneyWindows().ChooseSubject(
                filter, params, inn.isEmpty() ? QString() : QStringLiteral("ИНН=") + inn, chosen)) {
            SubjIDEdit->setText(QString::number(chosen.ID));
            SubjNameEdit->setText(chosen.Name);
            SubjINNEdit->setText(chosen.INN);
        }
    });
}

TUAutoPlatDogFrm::~TUAutoPlatDogFrm()
{
    // The boxes are saved when the dialog is destroyed, whether or not a run was started. The
    // widgets can still be read here, because the QWidget base deletes its children after this
    // body has finished.
    QSettings s;
    s.beginGroup(QStringLiteral("UAutoPlatDogFrm"));
    s.setValue(QStringLiteral("ProtocolCB"), ProtocolCB->isChecked());
    s.setValue(QStringLiteral("WithOKATOCB"), WithOKATOCB->isChecked());
    s.setValue(QStringLiteral("WithPropModeCB"), WithPropModeCB->isChecked());
}

void TUAutoPlatDogFrm::ShowDocument()
{
    ppPanel->setVisible(ppCB->isChecked());
    if (!ppCB->isChecked() || !ppJournalCDS || !ppJournalCDS->Active() || ppJournalCDS->IsEmpty()) {
        ppInfo->clear();
        return;
    }
    // PSumma is subtracted from the document's sum to give what is left to distribute: 1000.00
    // with 400.00 in PSumma shows 600.00.
    const Currency rest = services::RowMoney(ppJournalCDS, "Summa") - services::RowMoney(ppJournalCDS, "PSumma");
    // The nine texts go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a "%2" inside a payment purpose would itself be taken for a marker.
    ppInfo->setText(
        QStringLiteral("%1: %2; Сумма: %3; К распределению: %4; № %5 от %6; ИНН %7; %8; %9")
            .arg(services::GetKBKLabel(Reestr).isEmpty() ? QStringLiteral("КБК") : services::GetKBKLabel(Reestr),
                forms::TextOf(ppJournalCDS, "KBK"), forms::TextOf(ppJournalCDS, "Summa"), rest.ToString(QLatin1Char(',')),
                forms::TextOf(ppJournalCDS, "PlatNum"), forms::TextOf(ppJournalCDS, "Dat"), forms::TextOf(ppJournalCDS, "INN"),
                forms::TextOf(ppJournalCDS, "Name"), forms::TextOf(ppJournalCDS, "PlatNazn")));
}

bool TUAutoPlatDogFrm::Init(QString ACaption, int AReestr, int ASubjID, int, int, int, int, bool, QString, QString AINN,
    QString ASubjName, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption + QStringLiteral(" (") + ReestrName(AReestr) + ')');
    Reestr = AReestr;
    ppJournalCDS = ADataSet;
    // Without a journal there is no current document, so the box is cleared and locked. The
    // subject branch below ticks it again; StartError then refuses the start, because it finds no
    // row.
    if (!ppJournalCDS) {
        ppCB->setChecked(false);
        ppCB->setEnabled(false);
    }
    // A given subject puts the dialog in single-document mode: no import operation, the document
    // box ticked and locked, and the subject filled in. Without one, the subject part is hidden
    // and the operation is proposed from the journal's current row.
    if (ASubjID != 0) {
        ProtocolCB->setVisible(false);
        ImportPanel->setVisible(false);
        Oper.SetOper(0);
        ppCB->setChecked(true);
        ppCB->setEnabled(false);
        SubjCB->setChecked(true);
        SubjIDEdit->setText(QString::number(ASubjID));
        SubjNameEdit->setText(ASubjName);
        SubjINNEdit->setText(AINN);
    } else {
        SubjCB->setVisible(false);
        // setRowVisible hides the row together with its "Субъект" caption; hiding the panel alone
        // would leave the caption standing. The plain call remains for a parent with another kind
        // of layout.
        if (auto* f = qobject_cast<QFormLayout*>(SubjPanel->parentWidget()->layout()))
            f->setRowVisible(SubjPanel, false);
        else
            SubjPanel->setVisible(false);
        Oper.SetOper(RowOper(ppJournalCDS));
    }
    // Called directly because toggled does not fire when a box already has the wanted state, and
    // the label would then keep its old content.
    ShowDocument();
    return true;
}

Variant TUAutoPlatDogFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(PlatOper_ID));
    if (AName == QLatin1String("StartFlag"))
        return Variant(PlatOper_ID != 0);
    return Variant();
}

QString TUAutoPlatDogFrm::StartError(int& AppID, int& ASubjID, int& AOperID) const
{
    // The outputs are cleared first, so 0 means "not limited by this" for a part whose box is off.
    AppID = ASubjID = AOperID = 0;
    if (!Oper.Oper(AOperID))
        return QStringLiteral("В режиме распределения только для указанной операции импорта должен быть указан корректный "
                              "идентификатор операции.");
    if (ppCB->isChecked()) {
        // The row is read at the moment of the start, so the run takes the document that is
        // current in the journal then. An ID of 0 counts as no document.
        AppID = ppJournalCDS && ppJournalCDS->Active() && !ppJournalCDS->IsEmpty() ? services::RowInt(ppJournalCDS, "ID") : 0;
        if (AppID == 0)
            return QStringLiteral("Ошибка определения идентификатора платежного документа для распределения.");
    }
    if (SubjCB->isChecked()) {
        // This relies on AppID from the block above, so the document must be settled before the
        // subject. A subject without a single document is refused.
        if (AppID == 0)
            return QStringLiteral("Распределение на указанного субъекта возможно только в индивидуальном режиме (Режим "
                                  "распределения для текущего платежного документа)");
        bool ok = false;
        ASubjID = SubjIDEdit->text().trimmed().toInt(&ok);
        if (!ok || ASubjID <= 0)
            return QStringLiteral("В режиме распределения на указанного субъекта должен быть указан корректный идентификатор "
                                  "субъекта.");
    }
    return QString();
}

bool TUAutoPlatDogFrm::OkBtnClick()
{
    int pp = 0, subj = 0, oper = 0;
    if (const QString e = StartError(pp, subj, oper); !e.isEmpty()) {
        services::ShowWarning(e);
        return false;
    }
    Counters = {};
    if (!services::ExecAutoPlatDog(
            Reestr, WithOKATOCB->isChecked(), WithPropModeCB->isChecked(), oper, pp, subj, PrimEdit->text(), Counters))
        return false;
    PlatOper_ID = Counters.PlatOper_ID;
    // In subject mode the protocol box is hidden but may still be ticked from the saved settings.
    // The visibility test keeps the protocol from opening there.
    if (ProtocolCB->isChecked() && ProtocolCB->isVisible())
        OpenProtocol(Reestr, PlatOper_ID);
    return true;
}

// -- return -------------------------------------------------------------------------------------------

const forms::TDialogDecl& TUAutoReturnPlatFrm::Declaration()
{
    using namespace forms;
    using Self = TUAutoReturnPlatFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Автоматический возврат платежей в журнал"),
        .Body = Rows({TPlatOperChooser::Rows(&Self::Oper,
                          QStringLiteral("Выполнять только для указанной операции импорта (импортированного файла)")),
            {
                Button(ORMEL_MEMBER(ppCB), QStringLiteral("Выполнять только для текущего платежного документа")),
                Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")),
                Button(ORMEL_MEMBER(ProtocolCB), QStringLiteral("Показать протокол операции")),
            }}),
        .OkCaption = QStringLiteral("Пуск"),
        .CancelCaption = QStringLiteral("Закрыть"),
        .MinWidth = 560};
    return d;
}

TUAutoReturnPlatFrm::TUAutoReturnPlatFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UAutoReturnPlatFrm"));
    BuildForm();
    Oper.SetUp(QStringLiteral("M.SpPlatOperType_ID=110"));
}

bool TUAutoReturnPlatFrm::Init(
    QString ACaption, int, int, int, int, int, int, bool, QString, QString, QString, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    ppJournalCDS = ADataSet;
    // The registry comes from the journal's row and not from the caller. Without a row it is 0,
    // which OpenProtocol replaces by its default.
    const bool row = ppJournalCDS && ppJournalCDS->Active() && !ppJournalCDS->IsEmpty();
    Reestr = row ? services::RowInt(ppJournalCDS, "SpUNPReestr_ID") : 0;
    // The box depends on the pointer alone. A closed or empty journal still ticks it, and the
    // start is then refused until the user unticks it.
    ppCB->setChecked(ppJournalCDS != nullptr);
    ppCB->setEnabled(ppJournalCDS != nullptr);
    Oper.SetOper(0);
    return true;
}

Variant TUAutoReturnPlatFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(PlatOper_ID));
    // Here the flag follows Done and not the operation ID, so it also reports a successful run
    // that returned operation 0.
    if (AName == QLatin1String("StartFlag"))
        return Variant(Done);
    return Variant();
}

QString TUAutoReturnPlatFrm::StartError(int& AppID, int& AOperID) const
{
    AppID = AOperID = 0;
    if (!Oper.Oper(AOperID))
        return QStringLiteral("В режиме возврата только для указанной операции импорта должен быть указан корректный "
                              "идентификатор операции.");
    if (ppCB->isChecked()) {
        AppID = ppJournalCDS && ppJournalCDS->Active() && !ppJournalCDS->IsEmpty() ? services::RowInt(ppJournalCDS, "ID") : 0;
        if (AppID == 0)
            return QStringLiteral("Ошибка определения идентификатора платежного документа для возврата.");
    }
    return QString();
}

bool TUAutoReturnPlatFrm::OkBtnClick()
{
    int pp = 0, oper = 0;
    if (const QString e = StartError(pp, oper); !e.isEmpty()) {
        services::ShowWarning(e);
        return false;
    }
    // Both IDs are 0 when neither box limits the run, which means the whole journal. The user must
    // then confirm, and an answer other than 1 leaves without a call. With one of the two IDs set
    // no question is asked.
    if (pp == 0 && oper == 0
        && services::AskButtons(QStringLiteral("Внимание! \r\nВы выбрали операцию возврата платежей ДЛЯ ВСЕГО ЖУРНАЛА платежных "
                                               "документов.\r\nЭто приведет к полному возврату всех платежей из карточек всех "
                                               "субъектов и договоров.\r\n\r\nВы уверены, что хотите продолжить операцию???"),
               3, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    Counters = {};
    if (!services::ExecAutoReturnPlat(Reestr, oper, pp, 0, 0, PrimEdit->text(), Counters))
        return false;
    // Set after the driver has reported success, so a refused or failed start leaves StartFlag
    // false.
    Done = true;
    PlatOper_ID = Counters.PlatOper_ID;
    if (ProtocolCB->isChecked())
        OpenProtocol(Reestr, PlatOper_ID);
    return true;
}

} // namespace ormel::client::payments

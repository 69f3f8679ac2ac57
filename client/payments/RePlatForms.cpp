/*
 * Runs the window that splits one payment into two sums, each with its own kind, and sets the
 * subject and contract they go to; a second small window asks for a refusal reason. Init loads the
 * payment row before the window is shown. From then on SubjID, ArendaID and RowSumma hold the
 * state, and the labels and edits mirror it. Changing the subject or the contract checks the pair
 * and may lead on to choosing the other one. Execute checks the whole on OK, and the handlers set
 * by InstallRePlatDialogs carry the result to the caller.
 */
#include "client/payments/RePlatForms.h"

#include "client/forms/FieldValues.h"
#include "client/payments/PlatChooseForm.h"
#include "client/payments/ppGetSumForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ormel::client::payments {

namespace {

const QString kEsc = QStringLiteral("Для отмены нажмите ESC!");
const Currency kTolerance = Currency::FromUnits(1); // 0.0001, the exact sums' step

// Opens the reference list on first use and returns the service's own data set, not a copy made
// here. Callers move its cursor, so no one should count on its current row between calls.
db::TDataSet* Book(const char* AName)
{
    db::TDataSet* b = services::MoneyRefDataSet(QString::fromLatin1(AName));
    services::OpenDataSetIfClosed(b);
    return b;
}

// A missing field and a null date both give an empty string, so a label stays blank instead of
// showing a made-up date.
QString DateText(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = services::RowField(ADataSet, AField);
    return f && !f->IsNull() ? f->AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString RowText(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = services::RowField(ADataSet, AField);
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

const forms::TDialogDecl& TURePlatFrm::Declaration()
{
    using namespace forms;
    using Self = TURePlatFrm;
    const auto choose
        = [](TMemberRef AButton, const char* ACaption) { return Button(std::move(AButton), QString::fromUtf8(ACaption)); };
    // a split: its payment kind and its sum with the rest button
    const auto split = [](TMemberRef AType, TMemberRef ASum, TMemberRef ARest) {
        return Panel(TLayout::Horizontal,
            {
                Custom(std::move(AType)).WithStretch(2),
                Custom(std::move(ASum)).WithStretch(1),
                Button(std::move(ARest), QStringLiteral("Остаток")),
            })
            .Tight();
    };
    // Built once, on the first call, and used again for each window. It can name only members, not
    // widgets, because no window exists in a static method; BuildForm makes the widgets for each
    // instance.
    static const TDialogDecl d {.Caption = QStringLiteral("Перераспределение суммы платежа"),
        .Body = {Panel(TLayout::Vertical,
            {
                Group(QStringLiteral("Информация по исходному платежу"), TLayout::Form,
                    {
                        Row(QStringLiteral("Сумма"),
                            {Custom(ORMEL_MEMBER(SummaInfo)), Label(QStringLiteral("Дата")), Custom(ORMEL_MEMBER(DatInfo)),
                                Stretch()}),
                        Field(ORMEL_MEMBER(PrimInfo), "", QStringLiteral("Примечание")),
                        Field(ORMEL_MEMBER(OperInfo), "", QStringLiteral("Операция")),
                        Row(QStringLiteral("КБК"),
                            {Custom(ORMEL_MEMBER(KBKInfo)), choose(ORMEL_MEMBER(KBKBtn), "Выбрать из справочника"), Stretch()}),
                        Row(QStringLiteral("Субъект"),
                            {Custom(ORMEL_MEMBER(SubjInfo)), choose(ORMEL_MEMBER(SubjInfoBtn), "Выбрать из списка"), Stretch()}),
                    }),
                Group(QStringLiteral("УКАЖИТЕ ДОГОВОР"), TLayout::Form,
                    {
                        Row(QStringLiteral("Договор"),
                            {Custom(ORMEL_MEMBER(DogIDEdit)), choose(ORMEL_MEMBER(DogBtn), "Выбрать из списка"),
                                Label(QStringLiteral("№")), Custom(ORMEL_MEMBER(DogNumLabel)), Label(QStringLiteral("от")),
                                Custom(ORMEL_MEMBER(DogDatLabel)), Stretch()}),
                        Row(QStringLiteral("Арендатор"),
                            {Custom(ORMEL_MEMBER(DogArIDEdit)), choose(ORMEL_MEMBER(DogArBtn), "Выбрать из списка"),
                                Custom(ORMEL_MEMBER(DogArNameLabel)), Stretch()}),
                    }),
                Group(QStringLiteral("УКАЖИТЕ СУБЪЕКТА"), TLayout::Form,
                    {
                        Row(QStringLiteral("Субъект"),
                            {Custom(ORMEL_MEMBER(ArIDEdit)), choose(ORMEL_MEMBER(ArBtn), "Выбрать из списка"),
                                Custom(ORMEL_MEMBER(ArNameLabel)), Stretch()}),
                    }),
                Group(QStringLiteral("УКАЖИТЕ ВИД И СУММУ ПЛАТЕЖА"), TLayout::Vertical,
                    {
                        split(ORMEL_MEMBER(UNPTypeEdit1), ORMEL_MEMBER(SumEdit1), ORMEL_MEMBER(RestBtn1)),
                        split(ORMEL_MEMBER(UNPTypeEdit2), ORMEL_MEMBER(SumEdit2), ORMEL_MEMBER(RestBtn2)),
                    }),
            })
                     .Tight()},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 640};
    return d;
}

TURePlatFrm::TURePlatFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("URePlatFrm"));
    // The labels, edits and buttons used below exist only after this call, so everything that
    // touches them has to follow it.
    BuildForm();
    for (QLabel* l :
        {SummaInfo, DatInfo, PrimInfo, OperInfo, KBKInfo, SubjInfo, DogNumLabel, DogDatLabel, DogArNameLabel, ArNameLabel})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PrimInfo->setWordWrap(true);
    for (QLineEdit* e : {DogIDEdit, DogArIDEdit, ArIDEdit})
        e->setMaximumWidth(100);
    // The tenant is set only by ShowContract, together with the contract, and so cannot be typed.
    DogArIDEdit->setReadOnly(true);
    SumEdit1->setPlaceholderText(QStringLiteral("0,00р."));
    SumEdit2->setPlaceholderText(QStringLiteral("0,00р."));

    // Wraps a button's step, because an exception must not leave a Qt slot. EAbort is a quiet stop
    // and is caught first; any other standard exception is shown as a message.
    auto guarded = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] {
            try {
                AHandler();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    guarded(RestBtn1, [this] { RestBtnClick(1); });
    guarded(RestBtn2, [this] { RestBtnClick(2); });
    guarded(ArBtn, [this] { ChooseSubjectClick(); });
    guarded(DogBtn, [this] { ChooseContractClick(); });
    guarded(KBKBtn, [] {
        services::TSprColumn3 c;
        c.Name = QStringLiteral("KBK");
        c.Type = QStringLiteral("String");
        c.Caption = QStringLiteral("КБК");
        c.CaptionFull = QStringLiteral("КБК");
        services::ShowSprC3(
            Book("SpKBKCDS"), QStringLiteral("SpKBK"), QStringLiteral("Справочник КБК"), c, false, nullptr, nullptr);
    });
    // the two subjects' lists open on the tenant and on the row's subject
    auto showSubject = [](int AID) {
        // Does nothing without a subject, or when no list window has been registered with the
        // services.
        if (AID != 0 && services::MoneyWindows().ShowList)
            services::MoneyWindows().ShowList(
                QStringLiteral("sUrFiz"), QStringLiteral("Субъект"), QStringLiteral("M.ID=") + QString::number(AID));
    };
    guarded(DogArBtn, [this, showSubject] { showSubject(DogArID); });
    guarded(SubjInfoBtn, [this, showSubject] { showSubject(services::RowInt(CDS_, "Subj_ID")); });
    connect(SumEdit1, &QLineEdit::editingFinished, this, [this] { SumValidated(1); });
    connect(SumEdit2, &QLineEdit::editingFinished, this, [this] { SumValidated(2); });
    // editingFinished also fires when the field merely loses focus, so an unchanged code is passed
    // over. Text that is not a number reads as 0, which SetSubject refuses. After a refusal the
    // edit goes back to SubjID; setText does not fire editingFinished, so this does not loop.
    connect(ArIDEdit, &QLineEdit::editingFinished, this, [this] {
        const int id = ArIDEdit->text().trimmed().toInt();
        if (id != SubjID && !SetSubject(id))
            ArIDEdit->setText(SubjID ? QString::number(SubjID) : QString());
    });
    // ContractEdited accepts only the unchanged code or an emptied field. After a refusal the edit
    // shows the contract still held in ArendaID.
    connect(DogIDEdit, &QLineEdit::editingFinished, this, [this] {
        if (!ContractEdited(DogIDEdit->text()))
            DogIDEdit->setText(ArendaID ? QString::number(ArendaID) : QString());
    });
}

// Puts a blank kind with code 0 first in both boxes, then the rows the reference list shows under
// its present filter. It clears the boxes, so it must run before SetSplitType selects anything.
// The kind's ID is kept as item data, which SplitType reads back.
void TURePlatFrm::FillKinds()
{
    db::TDataSet* types = Book("SpUNPTypeCDS");
    for (QComboBox* c : {UNPTypeEdit1, UNPTypeEdit2}) {
        c->clear();
        c->addItem(QString(), 0);
        for (types->First(); !types->Eof(); types->Next())
            c->addItem(forms::TextOf(types, "Name"), forms::IntOf(types, "ID"));
    }
}

// The blank item gives 0, and so does a box with no selection, since an invalid QVariant reads as
// 0.
int TURePlatFrm::SplitType(int ASplit) const
{
    return (ASplit == 1 ? UNPTypeEdit1 : UNPTypeEdit2)->currentData().toInt();
}

void TURePlatFrm::SetSplitType(int ASplit, int AType)
{
    QComboBox* c = ASplit == 1 ? UNPTypeEdit1 : UNPTypeEdit2;
    int i = c->findData(AType);
    if (i < 0 && AType != 0) {
        // a kind the filter leaves out is still the row's own
        const Variant name = Book("SpUNPTypeCDS")->Lookup(QStringLiteral("ID"), Variant(int32_t(AType)), QStringLiteral("Name"));
        // When the lookup finds no name, the code itself is shown, so the kind is not lost. The
        // new item is the last one, hence count() - 1.
        c->addItem(name.IsEmptyOrNull() ? QString::number(AType) : name.AsString(), AType);
        i = c->count() - 1;
    }
    c->setCurrentIndex(std::max(0, i));
}

// Throws when there is no payment row, so the window cannot open empty. The order matters: the
// kinds are filled before they are selected, and SubjID is read before the contract because it can
// stand in as the tenant. ACDS may be null; only the tenant is taken from it.
void TURePlatFrm::Init(db::TDataSet* ACDS, db::TDataSet* AUNachPlatCDS_, int ASpUNPType1, int ASpUNPType2)
{
    if (!AUNachPlatCDS_ || !AUNachPlatCDS_->Active() || AUNachPlatCDS_->IsEmpty())
        throw EOrmelError(QStringLiteral("Не передан платеж для перераспределения"));
    CDS = ACDS;
    CDS_ = AUNachPlatCDS_;
    db::TDataSet* types = Book("SpUNPTypeCDS");
    SaveSpUNPTypeFilter = types->Filtered() ? types->Filter() : QString();
    FillKinds();
    UNPReestr = services::RowInt(CDS_, "SpUNPReestr_ID");
    // True makes the contract compulsory: ContractEdited then refuses to clear it and Execute
    // refuses to go on without it.
    UNPAr = services::IsUNPReestrByDog(UNPReestr);
    // The payment's whole sum is the ceiling for both splits together; RestBtnClick, SumValidated
    // and Execute all measure against it.
    RowSumma = services::RowMoney(CDS_, "Summa");

    SummaInfo->setText(SumText2(RowSumma) + QStringLiteral("р."));
    DatInfo->setText(DateText(CDS_, "Dat"));
    PrimInfo->setText(RowText(CDS_, "Prim"));
    OperInfo->setText(RowText(CDS_, "UNPType"));
    KBKInfo->setText(RowText(CDS_, "KBK"));
    SubjInfo->setText(RowText(CDS_, "FullName"));

    SubjID = services::RowInt(CDS_, "Subj_ID");
    ArIDEdit->setText(SubjID ? QString::number(SubjID) : QString());
    ArNameLabel->setText(RowText(CDS_, "FullName"));
    // the tenant is the caller's when its list has one, else the row's subject
    const bool callerTenant = CDS && CDS->Active() && CDS->FindField(QStringLiteral("ArID"));
    const int tenant = callerTenant ? services::RowInt(CDS, "ArID") : SubjID;
    const QString tenantName = callerTenant ? RowText(CDS, "ArName") : RowText(CDS_, "FullName");
    ShowContract(services::RowInt(CDS_, "Arenda_ID"), RowText(CDS_, "DogNum"), DateText(CDS_, "DogDat"), tenant, tenantName);

    SetSplitType(1, ASpUNPType1);
    SetSplitType(2, ASpUNPType2);
    // The whole sum starts on the split that has the row's own kind. With kinds 3 and 7 offered
    // and a sum of 1000, a row of kind 3 puts 1000 in split 1 and a row of kind 7 puts it in split
    // 2. A row of kind 5 fits neither, so split 2 is switched to 5 and gets the 1000. The other
    // sum stays empty, which counts as zero.
    const int rowType = services::RowInt(CDS_, "SpUNPType_ID");
    if (rowType == ASpUNPType1) {
        SetSplitSum(1, RowSumma);
    } else {
        if (rowType != ASpUNPType2)
            SetSplitType(2, rowType);
        SetSplitSum(2, RowSumma);
    }
}

// Sets ArendaID, DogArID and their widgets together so that they cannot drift apart. It checks
// nothing and asks nothing, which lets SetContract use it both to show a new contract and to put
// the old one back. With code 0 the tenant is cleared whatever was passed.
void TURePlatFrm::ShowContract(int AArendaID, const QString& ANum, const QString& ADat, int ATenant, const QString& ATenantName)
{
    ArendaID = AArendaID;
    DogIDEdit->setText(AArendaID ? QString::number(AArendaID) : QString());
    DogNumLabel->setText(ANum);
    DogDatLabel->setText(ADat);
    DogArID = AArendaID ? ATenant : 0;
    DogArIDEdit->setText(DogArID ? QString::number(DogArID) : QString());
    DogArNameLabel->setText(AArendaID ? ATenantName : QString());
}

// A subject of any type counts, not just the tenant, as the query has no SpSubjType_ID condition.
bool TURePlatFrm::SubjectIsOfContract(int ASubjID, int AArendaID) const
{
    return services::SQLHasRecords(QStringLiteral("Select ID From ArSubj Where Key_ID=:A And Subj_ID=:S"),
        {{QStringLiteral("A"), Variant(int32_t(AArendaID))}, {QStringLiteral("S"), Variant(int32_t(ASubjID))}});
}

// Returns false when the old subject stays: the code is 0, it is not found, or the user cancels
// the question. Otherwise the new subject is in place, even if the contract was left as it was.
bool TURePlatFrm::SetSubject(int ASubjID)
{
    if (ASubjID == 0) {
        services::ShowError(QStringLiteral("Субъект обязательно должен быть указан!!!"));
        return false;
    }
    QString fullName, name, inn;
    {
        // The block ends the wait cursor before the question below is put to the user.
        const services::THourGlass hourGlass;
        if (!services::FindUrFizByCode(QString::number(ASubjID), fullName, name, inn, true))
            return false;
    }
    const int oldSubj = SubjID;
    const QString oldName = ArNameLabel->text();
    // The new subject is set before the question because ChooseContractClick limits its list by
    // SubjID. The old code and name are kept to undo this.
    SubjID = ASubjID;
    ArIDEdit->setText(QString::number(SubjID));
    ArNameLabel->setText(fullName);
    if (ArendaID != 0 && !SubjectIsOfContract(SubjID, ArendaID)) {
        switch (services::AskButtons(QStringLiteral("Договор не является договором указанного субъекта\r\nСменить договор?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
        case 1: ChooseContractClick(); break;
        // "Нет" keeps the new subject together with the old contract.
        case 2: break;
        // Cancel and any answer other than the first two bring back the old subject.
        default:
            SubjID = oldSubj;
            ArIDEdit->setText(oldSubj ? QString::number(oldSubj) : QString());
            ArNameLabel->setText(oldName);
            return false;
        }
    }
    return true;
}

// The counterpart of SetSubject: it reads the contract, shows it, then checks that the current
// subject belongs to it. An unknown code returns false with nothing changed.
bool TURePlatFrm::SetContract(int AArendaID)
{
    const auto ds = services::CreateTempDataSet(
        QStringLiteral("select M.ID, M.DogNum, M.DogDat,\r\n"
                       "  (select min(s.Subj_ID) from ArSubj s where s.Key_ID = M.Main_ID and s.SpSubjType_ID = 1) as ArID,\r\n"
                       "  (select min(u.FullName) from ArSubj s inner join UrFiz u on u.ID = s.Subj_ID\r\n"
                       "    where s.Key_ID = M.Main_ID and s.SpSubjType_ID = 1) as ArName\r\n"
                       "from AllArendaTableView M where M.ID = %1")
            .arg(AArendaID));
    if (ds->IsEmpty())
        return false;
    // ShowContract overwrites all five values, so they are saved first for the way back on Cancel.
    const int oldID = ArendaID, oldTenant = DogArID;
    const QString oldNum = DogNumLabel->text(), oldDat = DogDatLabel->text(), oldName = DogArNameLabel->text();
    ShowContract(AArendaID, forms::TextOf(ds.get(), "DogNum"), DateText(ds.get(), "DogDat"), forms::IntOf(ds.get(), "ArID"),
        forms::TextOf(ds.get(), "ArName"));
    if (SubjID != 0 && !SubjectIsOfContract(SubjID, ArendaID)) {
        switch (services::AskButtons(QStringLiteral("Субъект не является субъектом данного договора\r\nСменить субъект?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
        // ArendaID is already the new contract here, so the list offers that contract's subjects.
        // The one picked then passes the check in SetSubject, and the two methods do not go on
        // questioning each other.
        case 1: ChooseSubjectClick(); break;
        case 2: break;
        default: ShowContract(oldID, oldNum, oldDat, oldTenant, oldName); return false;
        }
    }
    return true;
}

// By hand the contract can only be cleared, not replaced. With contract 512, the text 512 passes
// unchanged, 513 is refused with a pointer to the button, and an empty field clears the contract
// unless the register requires one.
bool TURePlatFrm::ContractEdited(const QString& AText)
{
    const QString t = AText.trimmed();
    if (t == (ArendaID ? QString::number(ArendaID) : QString()))
        return true;
    if (!t.isEmpty()) {
        services::ShowError(QStringLiteral("Для смены договора воспользуйтесь кнопкой \"Договор\""));
        return false;
    }
    if (UNPAr) {
        services::ShowError(QStringLiteral("Договор обязательно должен быть указан!!!"));
        return false;
    }
    ShowContract(0, QString(), QString(), 0, QString());
    return true;
}

void TURePlatFrm::ChooseSubjectClick()
{
    QString where, description;
    // With a contract set, only its subjects are offered; without one the condition stays empty
    // and the list is not narrowed.
    if (ArendaID != 0) {
        where = QStringLiteral("Exists(Select ID From ArSubj Where Subj_ID=M.ID And Key_ID=%1)").arg(ArendaID);
        description = QStringLiteral("Субъект договора с кодом ") + QString::number(ArendaID);
    }
    QVariantMap chosen;
    if (!ChooseSubjectByWhere(where, description, chosen))
        return;
    // The map's keys are in lower case and its values are strings; a missing or null ID gives 0
    // and is ignored. Picking the current subject again is skipped, so its check and question are
    // not repeated.
    const int id = chosen.value(QStringLiteral("id")).toInt();
    if (id != 0 && id != SubjID)
        SetSubject(id);
}

void TURePlatFrm::ChooseContractClick()
{
    int ar = 0, lar = 0;
    // The payment register decides the kind of contracts to list. When it gives 0, the kind of the
    // current contract is used, and when there is no contract either, the user is warned and
    // nothing changes.
    int kind = services::GetUNPReestrArReestr(UNPReestr, ar, lar);
    if (kind == 0 && ArendaID != 0)
        kind = services::GetArDogTypeOfArenda(ArendaID);
    if (kind == 0) {
        services::ShowWarning(
            QStringLiteral("Не удалось однозначно определить реестр договоров для данного финансового блока.\r\nПопробуйте "
                           "вернуть платеж в журнал и заново его распределить из журнала нераспределенных поступлений"));
        return;
    }
    QString where, description;
    // Narrows the list to contracts the current subject takes part in, whatever its type there.
    if (SubjID != 0) {
        where = QStringLiteral("Exists (Select ArSubj.id from ArSubj Where ArSubj.Key_ID=M.Main_ID And  ArSubj.Subj_ID=%1)")
                    .arg(SubjID);
        description = QStringLiteral("Субъектом договора является лицо с кодом ") + QString::number(SubjID);
    }
    QVariantMap chosen;
    if (!ChooseSearchedContract(kind, QStringLiteral("Договоры"), where, description, chosen))
        return;
    const int id = chosen.value(QStringLiteral("id")).toInt();
    if (id != 0)
        SetContract(id);
}

// Reads a sum as people type it: "1 234,50р." loses its blanks and "р.", then becomes 1234.50. An
// empty field is a valid zero; false means only that the text could not be read, and callers then
// choose their own fallback.
bool TURePlatFrm::SplitSum(int ASplit, Currency& ASum) const
{
    QString t = (ASplit == 1 ? SumEdit1 : SumEdit2)->text().trimmed();
    // 0xA0 is the no-break space, which often separates thousands in formatted sums.
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    if (t.endsWith(QStringLiteral("р.")))
        t.chop(2);
    if (t.isEmpty()) {
        ASum = Currency();
        return true;
    }
    return Currency::TryParse(t.replace(QLatin1Char(','), QLatin1Char('.')), ASum);
}

void TURePlatFrm::SetSplitSum(int ASplit, Currency ASum)
{
    (ASplit == 1 ? SumEdit1 : SumEdit2)->setText(SumText2(ASum));
}

// Gives this split whatever the other one leaves. With a payment of 1000, an other sum of 300
// gives 700 and one of 1200 gives 0, never a negative sum. An unreadable other sum counts as zero.
void TURePlatFrm::RestBtnClick(int ASplit)
{
    Currency other;
    if (!SplitSum(ASplit == 1 ? 2 : 1, other))
        other = Currency();
    const Currency rest = RowSumma - other;
    SetSplitSum(ASplit, rest < Currency() ? Currency() : rest);
}

// The sum just edited wins and the other one gives way. With a payment of 1000 and 700 in split 2,
// entering 500 in split 1 lowers split 2 to 500. Entering 1200 lowers it to 0 but leaves the 1200,
// which Execute then refuses. A total below the payment is left alone.
void TURePlatFrm::SumValidated(int ASplit)
{
    Currency mine, other;
    const int otherSplit = ASplit == 1 ? 2 : 1;
    if (!SplitSum(ASplit, mine) || !SplitSum(otherSplit, other) || other <= Currency())
        return;
    if (mine + other > RowSumma) {
        const Currency lowered = RowSumma - mine;
        SetSplitSum(otherSplit, lowered < Currency() ? Currency() : lowered);
    }
}

// Returns an empty string when all is in order, else the message it has already shown. The first
// failed check ends the run, so the user sees one message at a time. A total below the payment's
// sum passes.
QString TURePlatFrm::Execute()
{
    Currency s1, s2;
    if (!SplitSum(1, s1) || !SplitSum(2, s2)) {
        const QString t = QStringLiteral("Сумма указана неверно!");
        services::ShowError(t);
        return t;
    }
    // 1
    if (s1 + s2 > RowSumma + kTolerance) {
        const QString t = QStringLiteral("Общая сумма перераспределяемых средств (") + SumText2(s1 + s2)
            + QStringLiteral(" руб.) превышает исходную сумму ( ") + SumText2(RowSumma) + QStringLiteral(" руб.)");
        services::ShowError(t);
        SumEdit1->setFocus();
        return t;
    }
    // 2
    if (SubjID == 0) {
        const QString t = QStringLiteral("Субъект не указан!");
        services::ShowError(t);
        ArIDEdit->setFocus();
        return t;
    }
    // 3
    if (ArendaID == 0) {
        // A contract may be left out unless the register requires one, or the subject has UNP_Ar =
        // Y and the constant allowindunpar is Y as well. The constant is read only when the
        // subject's mark is set.
        QString t;
        if (UNPAr)
            t = QStringLiteral("Договор не указан!");
        else if (services::GetSQLStr(QStringLiteral("select UNP_Ar from UrFiz where ID = :ID"),
                     {{QStringLiteral("ID"), Variant(int32_t(SubjID))}})
                == QLatin1String("Y")
            && services::GetSQLStr(QStringLiteral("select Val from Const where lower(WorkName) = 'allowindunpar'"))
                == QLatin1String("Y"))
            t = QStringLiteral("Для субъекта определен подоговорной учет\r\nДоговор не указан!");
        if (!t.isEmpty()) {
            services::ShowError(t);
            DogIDEdit->setFocus();
            return t;
        }
    }
    // 4
    if (ArendaID != 0
        && services::GetSQLInt(QStringLiteral("select SpKBK_ID from AllArendaTableView_Table t where ID = :A"),
               {{QStringLiteral("A"), Variant(int32_t(ArendaID))}})
            != services::RowInt(CDS_, "SpKBK_ID")) {
        // Reached only with a contract set: its budget code must equal the one on the payment row.
        // A payment without a contract skips this comparison.
        const QString t = QStringLiteral("КБК договора не соответствует КБК платежа!");
        services::ShowError(t);
        return t;
    }
    return QString();
}

// Execute runs queries that can throw; a thrown error is shown and counts as a refusal, so OK is
// not accepted on an unfinished check.
bool TURePlatFrm::OkBtnClick()
{
    try {
        return Execute().isEmpty();
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

const forms::TDialogDecl& TPrichinaOtkazaFrm::Declaration()
{
    using Self = TPrichinaOtkazaFrm;
    static const forms::TDialogDecl d {.Caption = QStringLiteral("Причина отказа"),
        .Body = {forms::Custom(ORMEL_MEMBER(PrichinaMemo)).WithStretch(1)},
        .OkCaption = QStringLiteral("ВЫПОЛНИТЬ"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 420,
        .MinHeight = 220};
    return d;
}

TPrichinaOtkazaFrm::TPrichinaOtkazaFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("PrichinaOtkazaFrm"));
    BuildForm();
}

// Fills only the handlers that are still empty, so one registered earlier stays in force and a
// second call changes nothing.
void InstallRePlatDialogs()
{
    services::TMoneyWindows& w = services::MoneyWindows();
    if (!w.RePlatDialog)
        w.RePlatDialog = [](services::TRePlatDialog& ADialog) {
            // The window lives only for this call, so its values are copied out before it is
            // destroyed. On Cancel the handler returns false and ADialog keeps what the caller put
            // in it. An error from Init goes straight to the caller, before any window appears.
            TURePlatFrm frm;
            frm.Init(ADialog.Source, ADialog.Row, ADialog.SpUNPType1, ADialog.SpUNPType2);
            if (frm.ShowModal() != 1)
                return false;
            ADialog.SubjID = frm.SubjID;
            ADialog.ArendaID = frm.ArendaID;
            ADialog.UNPType1 = frm.SplitType(1);
            ADialog.UNPType2 = frm.SplitType(2);
            // an unreadable sum counts as none
            if (!frm.SplitSum(1, ADialog.Sum1))
                ADialog.Sum1 = Currency();
            if (!frm.SplitSum(2, ADialog.Sum2))
                ADialog.Sum2 = Currency();
            return true;
        };
    if (!w.RollbackReasonDialog)
        w.RollbackReasonDialog = [](QString& AReason) {
            // AReason changes only after a confirmed answer. The text is passed on as typed and
            // may be empty.
            TPrichinaOtkazaFrm frm;
            if (frm.ShowModal() != 1)
                return false;
            AReason = frm.PrichinaMemo->toPlainText();
            return true;
        };
}

} // namespace ormel::client::payments

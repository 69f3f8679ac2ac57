#include "client/payments/ppCorrectForm.h"

#include "client/forms/FieldValues.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"
#include "ui/Dialogs.h"
#include "ui/EmptyDate.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::payments {

namespace {

void SetUpDate(QDateEdit& AEdit)
{
    AEdit.setCalendarPopup(true);
    AEdit.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ui::AllowEmptyDate(&AEdit, QDate(1900, 1, 1));
}

bool DateEmpty(const QDateEdit* AEdit)
{
    return AEdit->date() == AEdit->minimumDate();
}

void SetDate(QDateEdit* AEdit, db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = services::RowField(ADataSet, AField);
    AEdit->setDate(f && !f->IsNull() ? f->AsDateTime().ToQDate() : AEdit->minimumDate());
}

bool ParseSum(const QString& AText, Currency& ASum)
{
    QString t = AText.trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    return !t.isEmpty() && Currency::TryParse(t, ASum);
}

QString SumEditText(Currency ASum)
{
    return QString::number(ASum.ToDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Info(db::TDataSet* ADataSet, bool AWithPayee)
{
    using forms::TextOf;
    QString t = QStringLiteral("КБК: %1\nСумма: %2; Состояние: %3\nНазначение: %4\nТип: %5; № %6 от %7; Дата поступления "
                               "(операц. день): %8")
                    .arg(TextOf(ADataSet, "KBK"), SumEditText(services::RowMoney(ADataSet, "Summa")),
                        TextOf(ADataSet, "PlatState"), TextOf(ADataSet, "PlatNazn"), TextOf(ADataSet, "PlatDocType"),
                        TextOf(ADataSet, "PlatNum"), TextOf(ADataSet, "Dat"), TextOf(ADataSet, "DatePost"));
    if (AWithPayee)
        t += QStringLiteral("\nОКТМО: %1; ИНН получателя: %2; КПП получателя: %3")
                 .arg(TextOf(ADataSet, "OKATO"), TextOf(ADataSet, "PoluchINN"), TextOf(ADataSet, "PoluchKPP"));
    return t;
}

// "Указать": the row's own document reference.
bool ChooseBasis(db::TDataSet* ADataSet, TDocBasis& ADoc)
{
    const int id = services::ChooseRowDocument(ADataSet, services::RowInt(ADataSet, "SpUNPReestr_ID"), true);
    if (id == 0)
        return false;
    const services::tSprCommonRecord& r = services::SprChoice();
    ADoc.Docs_ID = id;
    ADoc.Docs_NDoc = r.NKar.IsEmptyOrNull() ? QString() : r.NKar.AsString();
    ADoc.Docs_DDoc = r.Other.IsEmptyOrNull() ? QString() : r.Other.AsString();
    return true;
}

QString ServerText(const Variant& AText)
{
    return AText.IsEmptyOrNull() ? QString() : AText.AsString();
}

} // namespace

QString TDocBasis::Text() const
{
    QString t;
    if (!Docs_NDoc.isEmpty())
        t = QStringLiteral("№") + Docs_NDoc;
    if (!Docs_DDoc.isEmpty())
        t += QStringLiteral(" от ") + Docs_DDoc;
    return t;
}

// -- correction ---------------------------------------------------------------------------------------

const forms::TDialogDecl& TppCorrectFrm::Declaration()
{
    using namespace forms;
    using Self = TppCorrectFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Уточнение платежа"),
        .Body = {
            Field(ORMEL_MEMBER(InfoLabel), "", QStringLiteral("Информация по платежному документу")),
            Row(QStringLiteral("Укажите КБК"),
                {Custom(ORMEL_MEMBER(KBKEdit)).WithStretch(1), Button(ORMEL_MEMBER(KBKBtn), QStringLiteral("..."))}),
            Field(ORMEL_MEMBER(DatePostEdit), "", QStringLiteral("Уточните дату поступления (операционный день)")),
            Field(ORMEL_MEMBER(SummaEdit), "", QStringLiteral("Сумма уточнения")),
            Field(ORMEL_MEMBER(DatEdit), "", QStringLiteral("Дата платежа")),
            Field(ORMEL_MEMBER(OKTMODBLEdit), "", QStringLiteral("Укажите ОКТМО")),
            Field(ORMEL_MEMBER(INNEdit), "", QStringLiteral("ИНН получателя")),
            Field(ORMEL_MEMBER(KPPEdit), "", QStringLiteral("КПП получателя")),
            Row(QStringLiteral("Документ"),
                {Custom(ORMEL_MEMBER(DocEdit)).WithStretch(1), Button(ORMEL_MEMBER(DocBtn), QStringLiteral("Указать")),
                    Button(ORMEL_MEMBER(DocClearBtn), QStringLiteral("Очистить"))}),
        },
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 560};
    return d;
}

TppCorrectFrm::TppCorrectFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ppCorrectFrm"));
    BuildForm();
    InfoLabel->setWordWrap(true);
    KBKBtn->setMaximumWidth(30);
    SetUpDate(*DatePostEdit);
    SetUpDate(*DatEdit);
    DocEdit->setReadOnly(true);
    DocClearBtn->setEnabled(false);
    connect(KBKBtn, &QPushButton::clicked, this, [this] {
        try {
            db::TDataSet* book = services::MoneyRefDataSet(QStringLiteral("SpKBKHistCDS"));
            if (services::ShowSpr(
                    book, QStringLiteral("SpKBKHist"), QStringLiteral("Справочник КБК (с учетом изменений)"), true, this, nullptr)
                && services::SprChoice().Choose)
                KBKEdit->setText(forms::TextOf(book, "KBK").trimmed());
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(DocBtn, &QPushButton::clicked, this, [this] {
        if (ChooseBasis(CDS, Doc)) {
            DocEdit->setText(Doc.Text());
            DocClearBtn->setEnabled(true);
        }
    });
    connect(DocClearBtn, &QPushButton::clicked, this, [this] {
        Doc = {};
        DocEdit->clear();
        DocClearBtn->setEnabled(false);
    });
}

void TppCorrectFrm::init(db::TDataSet* ACDS, services::TPlatRec* APlatChoice)
{
    CDS = ACDS;
    PlatChoice = APlatChoice;
    Doc = {};
    SummaEdit->setText(SumEditText(services::RowMoney(CDS, "Summa")));
    SetDate(DatEdit, CDS, "Dat");
    SetDate(DatePostEdit, CDS, services::RowIsNull(CDS, "DatePost") ? "Dat" : "DatePost");
    OKTMODBLEdit->setText(forms::TextOf(CDS, "OKATO").trimmed());
    INNEdit->setText(forms::TextOf(CDS, "PoluchINN").trimmed());
    KPPEdit->setText(forms::TextOf(CDS, "PoluchKPP").trimmed());
    KBKEdit->setText(forms::TextOf(CDS, "KBK").trimmed());
    InfoLabel->setText(Info(CDS, true));
}

QString TppCorrectFrm::Execute()
{
    using services::AskButtons;
    const QStringList goOn {QStringLiteral("Продолжить"), QStringLiteral("Отмена")};
    auto stop = [](QWidget* AAt, const QString& AText, bool AError = false) {
        if (AError)
            services::ShowError(AText);
        else
            services::ShowWarning(AText);
        AAt->setFocus();
        return AText;
    };
    // 1, 2
    if (DateEmpty(DatEdit))
        return stop(DatEdit, QStringLiteral("Дата платежа обязательно должна быть заполнена"));
    const QString kbk = KBKEdit->text().trimmed();
    if (kbk.isEmpty())
        return stop(KBKEdit, QStringLiteral("КБК обязательно должен быть указан"));
    // 3: the code and its validity on the receipt date
    const int known = services::GetSQLInt(
        QStringLiteral("select count(*) from SpKBKHist where KBK = :KBK"), {{QStringLiteral("KBK"), Variant(kbk)}});
    if (known == 0) {
        if (AskButtons(QStringLiteral("Не удалось определить КБК!"), ui::miConfirmation, goOn, 1) != 1) {
            KBKEdit->setFocus();
            return QStringLiteral("Не удалось определить КБК!");
        }
    } else {
        const int valid = DateEmpty(DatePostEdit)
            ? 0
            : services::GetSQLInt(QStringLiteral("select count(*) from SpKBKHist where KBK = :KBK and "
                                                 "(BegDat is null or BegDat <= :D) and (EndDat is null or EndDat >= :D)"),
                {{QStringLiteral("KBK"), Variant(kbk)},
                    {QStringLiteral("D"), Variant(TDateTime::FromQDate(DatePostEdit->date()))}});
        if (valid == 0
            && AskButtons(QStringLiteral("Указанный КБК не действует на дату поступления!"), ui::miConfirmation, goOn, 1) != 1) {
            KBKEdit->setFocus();
            return QStringLiteral("Указанный КБК не действует на дату поступления!");
        }
    }
    // 4, 5
    Currency sum;
    if (!ParseSum(SummaEdit->text(), sum) || sum == Currency())
        return stop(SummaEdit, QStringLiteral("Сумма уточнения обязательно должна быть указана!"));
    if (DateEmpty(DatePostEdit))
        return stop(DatePostEdit, QStringLiteral("Дата поступления (операционный день) обязательно должна быть заполнена"));
    // 6
    if (Doc.Docs_ID == 0
        && AskButtons(
               QStringLiteral("Не указан документ-основание для выполнения операции\r\n\r\nПродолжить выполнение операции?"),
               ui::miConfirmation, goOn, 1)
            != 1) {
        DocBtn->setFocus();
        return QStringLiteral("Не указан документ-основание");
    }
    // 7
    const QString inn = INNEdit->text().trimmed();
    if (!inn.isEmpty() && !CheckINN(inn))
        return stop(INNEdit, QStringLiteral("ИНН некорректен!"), true);
    // 8
    const TDateTime dat = TDateTime::FromQDate(DatEdit->date()), datePost = TDateTime::FromQDate(DatePostEdit->date());
    if (PlatChoice) {
        services::FillPlatRec(CDS, *PlatChoice);
        PlatChoice->Docs_ID = Variant(int32_t(Doc.Docs_ID));
        PlatChoice->NDoc = Variant(Doc.Docs_NDoc);
        PlatChoice->DDoc = Variant(Doc.Docs_DDoc);
        PlatChoice->Summa = Variant(sum);
        PlatChoice->Dat = Variant(dat);
        PlatChoice->DatePost = Variant(datePost);
        PlatChoice->OKTMO = Variant(OKTMODBLEdit->text().trimmed());
        PlatChoice->INN = Variant(inn);
        PlatChoice->KPP = Variant(KPPEdit->text().trimmed());
        PlatChoice->SpUNPReestr_ID = 0;
        PlatChoice->Choose = false;
    }
    // 9: the register is the stored function's choice
    Variant err {QString()};
    int r = 1;
    try {
        r = services::Services()
                .AppServer()
                .Call(QStringLiteral("ppCorrect"), int32_t(services::RowInt(CDS, "ID")), int32_t(0), kbk, sum.ToDouble(), dat,
                    datePost, int32_t(Doc.Docs_ID), OKTMODBLEdit->text().trimmed(), inn, KPPEdit->text().trimmed(), err)
                .AsInteger();
    } catch (const std::exception& e) {
        err = Variant(QString::fromUtf8(e.what()));
    }
    if (r != 0) {
        const QString t = ServerText(err);
        services::ShowError(t);
        return t.isEmpty() ? QStringLiteral("Операция не выполнена") : t;
    }
    if (PlatChoice)
        PlatChoice->Choose = true;
    return QString();
}

bool TppCorrectFrm::OkBtnClick()
{
    return Execute().isEmpty();
}

// -- refusal ------------------------------------------------------------------------------------------

const forms::TDialogDecl& TppCancelFrm::Declaration()
{
    using namespace forms;
    using Self = TppCancelFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Отказ от платежа"),
        .Body = {
            Field(ORMEL_MEMBER(InfoLabel), "", QStringLiteral("Информация по платежному документу")),
            Field(ORMEL_MEMBER(DateEdit), "", QStringLiteral("Дата отказа от платежа")),
            Field(ORMEL_MEMBER(SummaEdit), "", QStringLiteral("Сумма отказа")),
            Row(QStringLiteral("Документ"),
                {Custom(ORMEL_MEMBER(DocEdit)).WithStretch(1), Button(ORMEL_MEMBER(DocBtn), QStringLiteral("Указать"))}),
        },
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 520};
    return d;
}

TppCancelFrm::TppCancelFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ppCancelFrm"));
    BuildForm();
    InfoLabel->setWordWrap(true);
    SetUpDate(*DateEdit);
    DocEdit->setReadOnly(true);
    connect(DocBtn, &QPushButton::clicked, this, [this] {
        if (ChooseBasis(CDS, Doc))
            DocEdit->setText(Doc.Text());
    });
}

void TppCancelFrm::Init(db::TDataSet* ACDS)
{
    CDS = ACDS;
    Doc = {};
    SummaEdit->setText(SumEditText(services::RowMoney(CDS, "Summa")));
    InfoLabel->setText(Info(CDS, false));
}

QString TppCancelFrm::Execute()
{
    if (DateEmpty(DateEdit)) {
        const QString t = QStringLiteral("Дата отказа от платежа обязательно должна быть указана!");
        services::ShowWarning(t);
        DateEdit->setFocus();
        return t;
    }
    if (Doc.Docs_ID == 0) {
        const QString t = QStringLiteral("Документ-основание обязательно должен быть указан!");
        services::ShowWarning(t);
        DocBtn->setFocus();
        return t;
    }
    Currency sum;
    if (!ParseSum(SummaEdit->text(), sum))
        sum = Currency();
    Variant err {QString()};
    int r = 1;
    try {
        r = services::Services()
                .AppServer()
                .Call(QStringLiteral("ppCancel"), int32_t(services::RowInt(CDS, "ID")), TDateTime::FromQDate(DateEdit->date()),
                    sum.ToDouble(), int32_t(Doc.Docs_ID), err)
                .AsInteger();
    } catch (const std::exception& e) {
        err = Variant(QString::fromUtf8(e.what()));
    }
    if (r != 0) {
        const QString t = QStringLiteral("Ошибка выполнения операции!\r\n") + ServerText(err);
        services::ShowError(t);
        return t;
    }
    return QString();
}

bool TppCancelFrm::OkBtnClick()
{
    return Execute().isEmpty();
}

void InstallCorrectionDialogs()
{
    services::TMoneyWindows& w = services::MoneyWindows();
    if (!w.CorrectPlatDialog)
        w.CorrectPlatDialog = [](db::TDataSet* AJournal, services::TPlatRec& AChoice) {
            TppCorrectFrm frm;
            frm.init(AJournal, &AChoice);
            return frm.ShowModal() == 1 && AChoice.Choose;
        };
    if (!w.RefusePlatDialog)
        w.RefusePlatDialog = [](db::TDataSet* AJournal) {
            TppCancelFrm frm;
            frm.Init(AJournal);
            return frm.ShowModal() == 1;
        };
}

} // namespace ormel::client::payments

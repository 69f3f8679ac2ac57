#include "client/payments/ppGetSumForm.h"

#include "client/forms/FieldValues.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ormel::client::payments {

namespace {

db::TDataSet* Book(const char* AName)
{
    db::TDataSet* b = services::MoneyRefDataSet(QString::fromLatin1(AName));
    services::OpenDataSetIfClosed(b);
    return b;
}

Currency RowSum(db::TDataSet* ADataSet, const char* AField)
{
    return services::RowMoney(ADataSet, AField);
}

bool Yes(const char* AConst)
{
    return services::ReadConstValue(QString::fromLatin1(AConst), QStringLiteral("N"), true) == QLatin1String("Y");
}

QString KBKOf(int AID, const char* AField)
{
    if (AID == 0)
        return QString();
    db::TDataSet* kbk = Book("SpKBKCDS");
    const Variant v = kbk->Lookup(QStringLiteral("ID"), Variant(int32_t(AID)), QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

TDateTime RowDate(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = services::RowField(ADataSet, AField);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

} // namespace

QString SumText2(Currency AValue)
{
    return QString::number(AValue.ToDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

const forms::TDialogDecl& TppGetSumFrm::Declaration()
{
    using namespace forms;
    using Self = TppGetSumFrm;
    // a split: its payment kind, its sum with the rest button, its period and year
    const auto split = [](TMemberRef APanel, TMemberRef AType, TMemberRef ASum, TMemberRef ABtn, TMemberRef APeriodPanel,
                           TMemberRef APeriod, TMemberRef AGod) {
        return Panel(std::move(APanel), TLayout::Horizontal,
            {
                Custom(std::move(AType)).WithStretch(2),
                Custom(std::move(ASum)).WithStretch(1),
                Button(std::move(ABtn), QStringLiteral("Остаток")).WithHint(QStringLiteral("Весь остаток суммы")),
                Panel(std::move(APeriodPanel), TLayout::Horizontal,
                    {Label(QStringLiteral("за")), Custom(std::move(APeriod)).WithStretch(1), Custom(std::move(AGod))})
                    .Tight()
                    .WithStretch(1),
            })
            .Tight();
    };
    static const TDialogDecl d {.Caption = QStringLiteral("Введите сумму для распределения в данный договор"),
        .Body = {Panel(TLayout::Vertical,
            {
                Group(QStringLiteral("Информация по платежному документу"), TLayout::Form,
                    {
                        Field(ORMEL_MEMBER(KBKInfo), "", QStringLiteral("КБК")).CaptionAs(ORMEL_MEMBER(KBKLabel)),
                        Row(QStringLiteral("Сумма"),
                            {
                                Custom(ORMEL_MEMBER(SummaInfo)),
                                Label(QStringLiteral("К распределению")),
                                Custom(ORMEL_MEMBER(OSummaInfo)),
                                Stretch(),
                            }),
                        Field(ORMEL_MEMBER(StateInfo), "", QStringLiteral("Состояние")),
                        Field(ORMEL_MEMBER(NaznInfo), "", QStringLiteral("Назначение")),
                        Field(ORMEL_MEMBER(NalPeriodInfo), "", QStringLiteral("Нал. период")),
                        Field(ORMEL_MEMBER(OsnInfo), "", QStringLiteral("Осн. платежа")),
                        Field(ORMEL_MEMBER(NumDokInfo), "", QStringLiteral("№ док-та осн-я")),
                        Field(ORMEL_MEMBER(DateDokInfo), "", QStringLiteral("Дата док-та осн-я")),
                    }),
                Panel(ORMEL_MEMBER(AutoPanel), TLayout::Form,
                    {
                        Field(ORMEL_MEMBER(SubjEdit), "", QStringLiteral("Субъект")),
                        Button(ORMEL_MEMBER(AutoCB), QStringLiteral("Автоматическое распределение по видам начисления")),
                    })
                    .Tight(),
                Group(ORMEL_MEMBER(LGetSumPanel), QStringLiteral("Укажите вид и сумму платежа, КБК"), TLayout::Vertical,
                    {
                        Panel(
                            TLayout::Horizontal, {Label(QStringLiteral("КБК")), Custom(ORMEL_MEMBER(KBKDBLEdit)).WithStretch(1)})
                            .Tight(),
                        split({}, ORMEL_MEMBER(UNPTypeDBLEdit1), ORMEL_MEMBER(GetSumEdit1), ORMEL_MEMBER(GetSumBtn1),
                            ORMEL_MEMBER(PeriodPanel1), ORMEL_MEMBER(PeriodDBLEdit1), ORMEL_MEMBER(GodDBEdit1)),
                        split(ORMEL_MEMBER(Split2Panel), ORMEL_MEMBER(UNPTypeDBLEdit2), ORMEL_MEMBER(GetSumEdit2),
                            ORMEL_MEMBER(GetSumBtn2), ORMEL_MEMBER(PeriodPanel2), ORMEL_MEMBER(PeriodDBLEdit2),
                            ORMEL_MEMBER(GodDBEdit2)),
                    }),
                Label(QStringLiteral("Комментарий")),
                Custom(ORMEL_MEMBER(CommentMemo)),
            })
                     .Tight()},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 620};
    return d;
}

TppGetSumFrm::TppGetSumFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ppGetSumFrm"));
    BuildForm();
    for (QLabel* l : {KBKInfo, SummaInfo, OSummaInfo, StateInfo, NaznInfo, NalPeriodInfo, OsnInfo, NumDokInfo, DateDokInfo})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NaznInfo->setWordWrap(true);
    KBKDBLEdit->view()->setMinimumWidth(500);
    for (QLineEdit* e : {GetSumEdit1, GetSumEdit2})
        e->setPlaceholderText(QStringLiteral("0,00р."));
    for (QSpinBox* g : {GodDBEdit1, GodDBEdit2}) {
        g->setRange(1990, 9999);
        g->setSpecialValueText(QStringLiteral(" "));
        g->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    PeriodPanel = LGetSumPanel;
    CommentMemo->setMaximumHeight(70);

    connect(GetSumBtn1, &QPushButton::clicked, this, [this] { GetSumBtnClick(1); });
    connect(GetSumBtn2, &QPushButton::clicked, this, [this] { GetSumBtnClick(2); });
    connect(GetSumEdit1, &QLineEdit::editingFinished, this, [this] { SumValidated(1); });
    connect(GetSumEdit2, &QLineEdit::editingFinished, this, [this] { SumValidated(2); });
    connect(AutoCB, &QCheckBox::toggled, this, [this](bool AOn) { LGetSumPanel->setVisible(!AOn); });
    // a period chosen without a year takes the document's year
    auto periodChosen = [this](QComboBox* APeriod, QSpinBox* AGod) {
        connect(APeriod, &QComboBox::currentIndexChanged, this, [this, APeriod, AGod] {
            if (APeriod->currentData().toInt() != 0 && AGod->value() <= 1990 && ppJournalCDS) {
                const TDateTime d = RowDate(ppJournalCDS, "Dat");
                AGod->setValue((d.Value() == 0) ? QDate::currentDate().year() : d.ToQDate().year());
            }
        });
    };
    periodChosen(PeriodDBLEdit1, GodDBEdit1);
    periodChosen(PeriodDBLEdit2, GodDBEdit2);
}

bool TppGetSumFrm::SplitSum(int ASplit, Currency& ASum) const
{
    QString t = (ASplit == 1 ? GetSumEdit1 : GetSumEdit2)->text().trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    if (t.endsWith(QStringLiteral("р.")))
        t.chop(2);
    if (t.isEmpty()) {
        ASum = Currency();
        return true;
    }
    return Currency::TryParse(t.replace(QLatin1Char(','), QLatin1Char('.')), ASum);
}

void TppGetSumFrm::SetSplitSum(int ASplit, Currency ASum)
{
    (ASplit == 1 ? GetSumEdit1 : GetSumEdit2)->setText(SumText2(ASum));
}

void TppGetSumFrm::GetSumBtnClick(int ASplit)
{
    Currency other;
    if (!SplitSum(ASplit == 1 ? 2 : 1, other))
        other = Currency();
    Currency rest = Remainder - other;
    if (Remainder.Units() >= 0 && rest.Units() < 0)
        rest = Currency();
    SetSplitSum(ASplit, rest);
}

void TppGetSumFrm::SumValidated(int ASplit)
{
    Currency v, o;
    const int other = ASplit == 1 ? 2 : 1;
    if (!SplitSum(ASplit, v) || !SplitSum(other, o) || o.Units() <= 0)
        return;
    if (o + v > Remainder) {
        Currency rest = Remainder - v;
        if (rest.Units() < 0)
            rest = Currency();
        SetSplitSum(other, rest);
    }
}

void TppGetSumFrm::FillKBKs(bool AOnlyPlatCode)
{
    KBKDBLEdit->clear();
    KBKDBLEdit->addItem(QString(), 0);
    db::TDataSet* kbk = Book("SpKBKCDS");
    const QString code = KBKOf(PlatKBKID, "Code");
    for (kbk->First(); !kbk->Eof(); kbk->Next()) {
        if (forms::TextOf(kbk, "IsDel") == QLatin1String("Y"))
            continue;
        const int id = forms::IntOf(kbk, "ID");
        if (AOnlyPlatCode && id != PlatKBKID && id != FKBK && forms::TextOf(kbk, "Code") != code)
            continue;
        KBKDBLEdit->addItem(forms::TextOf(kbk, "KBK") + QStringLiteral("  ") + forms::TextOf(kbk, "Name"), id);
    }
}

void TppGetSumFrm::FillTypes(int AFirst, int ASecond)
{
    db::TDataSet* types = Book("SpUNPTypeCDS");
    for (QComboBox* c : {UNPTypeDBLEdit1, UNPTypeDBLEdit2}) {
        c->clear();
        c->addItem(QString(), 0);
        for (types->First(); !types->Eof(); types->Next())
            c->addItem(forms::TextOf(types, "Name"), forms::IntOf(types, "ID"));
    }
    UNPTypeDBLEdit1->setCurrentIndex(std::max(0, UNPTypeDBLEdit1->findData(AFirst)));
    if (ASecond > 0 && Split2Shown)
        UNPTypeDBLEdit2->setCurrentIndex(std::max(0, UNPTypeDBLEdit2->findData(ASecond)));
}

void TppGetSumFrm::FillPeriods()
{
    db::TDataSet* periods = Book("SpPeriodCDS");
    periods->SetFiltered(false);
    UNPThreme = 0;
    int periodType = 0;
    try {
        UNPThreme = services::GetUNPThremeForArDog(UNPReestr, ArDogID, PlatRec ? PlatRec->SpArDogType_ID : 0);
        db::TDataSet* themes = Book("SpUNPThremeCDS");
        const Variant t = themes->Lookup(QStringLiteral("ID"), Variant(int32_t(UNPThreme)), QStringLiteral("SpPeriodType_ID"));
        periodType = t.IsEmptyOrNull() ? 0 : t.AsInteger();
    } catch (const std::exception&) {
        // without a scheme every period is offered
    }
    for (QComboBox* c : {PeriodDBLEdit1, PeriodDBLEdit2}) {
        c->clear();
        c->addItem(QString(), 0);
        for (periods->First(); !periods->Eof(); periods->Next())
            if (periodType == 0 || forms::IntOf(periods, "SpPeriodType_ID") == periodType)
                c->addItem(forms::TextOf(periods, "Name"), forms::IntOf(periods, "ID"));
    }
    GodDBEdit1->setValue(1990);
    GodDBEdit2->setValue(1990);
    const QString nal = forms::TextOf(ppJournalCDS, "NalPeriod").trimmed();
    if (nal.isEmpty())
        return;
    TDateTime dat = RowDate(ppJournalCDS, "Dat");
    if ((dat.Value() == 0))
        dat = TDateTime::Today();
    services::GetPlatNalPeriod(ArDogID, nal, SpPeriod_ID, God, dat);
    if (SpPeriod_ID != 0 && God != 0) {
        for (auto [p, g] : {std::pair {PeriodDBLEdit1, GodDBEdit1}, std::pair {PeriodDBLEdit2, GodDBEdit2}}) {
            p->setCurrentIndex(std::max(0, p->findData(SpPeriod_ID)));
            g->setValue(God);
        }
    }
}

void TppGetSumFrm::FillSubjects()
{
    const QString sql = ArDogID != 0
        ? QStringLiteral(
              "select\r\n  u.ID,\r\n  t.Name as TypeName,\r\n  u.FullName as Name\r\nfrom\r\n  ArSubj s inner join UrFiz u on "
              "s.Subj_ID = u.ID\r\n           left outer join SpSubjType t on s.SpSubjType_ID = t.ID\r\nwhere\r\n  "
              "s.Key_ID = ")
            + QString::number(ArDogID)
            + QStringLiteral(" and\r\n  s.SpSubjType_ID in (1,10)\r\norder by\r\n  s.SpSubjType_ID,\r\n  s.BegDat desc")
        : QStringLiteral(
              "select\r\n  u.ID,\r\n  null as TypeName,\r\n  u.FullName as Name\r\nfrom\r\n  UrFiz u\r\nwhere\r\n  u.ID = ")
            + QString::number(SubjID);
    SubjEdit->clear();
    try {
        auto ds = services::CreateTempDataSet(sql);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QString type = forms::TextOf(ds.get(), "TypeName");
            SubjEdit->addItem(forms::TextOf(ds.get(), "Name") + (type.isEmpty() ? QString() : QStringLiteral(" (") + type + ')'),
                forms::IntOf(ds.get(), "ID"));
            SubjEdit->setItemData(SubjEdit->count() - 1, forms::TextOf(ds.get(), "Name"), Qt::UserRole + 1);
        }
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка при формировании списка субъектов!") + QString::fromUtf8(e.what()));
    }
    const int at = SubjEdit->findData(SubjID);
    SubjEdit->setCurrentIndex(at >= 0 ? at : 0);
}

bool TppGetSumFrm::Init(int AUNPReestr, db::TDataSet* AppJournalCDS, services::TPlatRec& APlatRec)
{
    using namespace services;
    // 1
    UNPReestr = AUNPReestr;
    ppJournalCDS = AppJournalCDS;
    PlatRec = &APlatRec;
    ArDogID = APlatRec.ArDogID;
    SubjID = APlatRec.SubjID;
    FKBK = APlatRec.ArDogSpKBK_ID;
    const QString label = GetKBKLabel(UNPReestr).isEmpty() ? QStringLiteral("КБК") : GetKBKLabel(UNPReestr);
    KBKLabel->setText(label);
    KBKInfo->setText(forms::TextOf(ppJournalCDS, "KBK"));
    SummaInfo->setText(SumText2(RowSum(ppJournalCDS, "Summa")) + QStringLiteral("р."));
    const QString state = forms::TextOf(ppJournalCDS, "PlatState");
    StateInfo->setText(state.isEmpty() ? QString::number(RowInt(ppJournalCDS, "SpPlatState_ID")) : state);
    NaznInfo->setText(forms::TextOf(ppJournalCDS, "PlatNazn"));
    NalPeriodInfo->setText(forms::TextOf(ppJournalCDS, "NalPeriod"));
    OsnInfo->setText(forms::TextOf(ppJournalCDS, "Osn"));
    NumDokInfo->setText(forms::TextOf(ppJournalCDS, "Num_Dok"));
    DateDokInfo->setText(forms::TextOf(ppJournalCDS, "Date_Dok"));
    db::TDataSet* kbk = Book("SpKBKCDS");
    Book("SpUNPTypeCDS");
    // 2: penalties go to the contract code's penalty code
    if (UNPReestr == 245 && FKBK != 0) {
        const QString pen = KBKOf(FKBK, "SpKBK_ID_ForPenja").trimmed();
        bool ok = false;
        const int p = pen.toInt(&ok);
        if (ok && p != 0)
            FKBK = p;
    }
    // 3
    TDateTime dat = RowDate(ppJournalCDS, "DatePost");
    if ((dat.Value() == 0))
        dat = RowDate(ppJournalCDS, "Dat");
    db::TField* base = RowField(ppJournalCDS, "SpBase_ID");
    const int p = GetKBKIDByCode(forms::TextOf(ppJournalCDS, "KBK"), base ? base->AsVariant() : Variant(),
        RowInt(ppJournalCDS, "SpUNPReestr_ID"), true, dat);
    // 4
    db::TDataSet* types = Book("SpUNPTypeCDS");
    int d1 = 0, d2 = 0;
    SetPlatUNPTypeFilter(types, UNPReestr, APlatRec.SpArDogType_ID, d2, d1);
    if (APlatRec.SpArDogType_ID == 182 || APlatRec.SpArDogType_ID == 189) {
        d1 = 250;
        d2 = 252;
    }
    InitSpUNPTypeFilter = types->Filter();
    FDefType1 = d1;
    FDefType2 = d2;
    // 8: report registers have one split
    Split2Shown = !IsReestrInItemOf(UNPReestr, QStringLiteral("SOppJournal"));
    Split2Panel->setVisible(Split2Shown);
    FillTypes(d1, d2);
    // 5
    Remainder = RowSum(ppJournalCDS, "Summa") - RowSum(ppJournalCDS, "PSumma");
    OSummaInfo->setText(SumText2(Remainder) + QStringLiteral("р."));
    SetSplitSum(1, Remainder);
    // 6
    const bool anyKBK = Yes("DistributePaymentIfNotMatchKBK");
    const bool strict = ArDogID != 0 && (!anyKBK || IsBuhEnabled(UNPReestr));
    PlatKBKID = p;
    FillKBKs(!anyKBK);
    int shown = 0;
    if (strict) {
        if (p == 0) {
            ShowWarning(QStringLiteral("Не удалось определить KBK поступления.\r\nОперация не может быть выполнена!"));
            return false;
        }
        if (FKBK == 0) {
            ShowWarning(QStringLiteral("Не удалось определить KBK договора.\r\nОперация не может быть выполнена!"));
            return false;
        }
        if (p == FKBK) {
            shown = p;
        } else {
            kbk->DisableControls();
            const QString pc = KBKOf(p, "Code").trimmed(), kc = KBKOf(FKBK, "Code").trimmed();
            kbk->EnableControls();
            if (pc.isEmpty() || pc != kc) {
                ShowWarning(
                    QStringLiteral("КБК поступления не соответствует КБК договора.\r\nОперация не может быть выполнена!"));
                return false;
            }
            shown = FKBK;
            if (KBKOf(p, "KBK") != KBKOf(FKBK, "KBK"))
                ShowInfo(QStringLiteral("При распределении в карточку договора КБК поступления ") + KBKOf(p, "KBK")
                    + QStringLiteral("\r\nбудет автоматически изменен на КБК договора ") + KBKOf(FKBK, "KBK"));
        }
    } else if (p != 0 && FKBK != 0) {
        shown = GetKBKText(p, 1) != GetKBKText(FKBK, 1) ? p : FKBK;
    } else if (p != 0) {
        shown = p;
    }
    if (KBKDBLEdit->findData(shown) < 0 && shown != 0)
        KBKDBLEdit->addItem(KBKOf(shown, "KBK") + QStringLiteral("  ") + KBKOf(shown, "Name"), shown);
    KBKDBLEdit->setCurrentIndex(std::max(0, KBKDBLEdit->findData(shown)));
    // 7
    KBKDBLEdit->setEnabled(!(UNPReestr == 245 || ArDogID != 0 || IsBuhEnabled(UNPReestr)));
    // 9
    AutoCB->setEnabled(ArDogID != 0);
    if (ArDogID != 0 && !APlatRec.SpUNPThreme_ID.IsEmptyOrNull()) {
        db::TDataSet* themes = Book("SpUNPThremeCDS");
        const Variant def = themes->Lookup(QStringLiteral("ID"), APlatRec.SpUNPThreme_ID, QStringLiteral("DefAutoPlatNach"));
        AutoCB->setChecked(!def.IsEmptyOrNull() && def.AsString() == QLatin1String("Y"));
    }
    LGetSumPanel->setVisible(!AutoCB->isChecked());
    // 10
    PeriodShown = Yes("ShowPeriodForPlat");
    for (QComboBox* c : {PeriodDBLEdit1, PeriodDBLEdit2})
        c->parentWidget()->setVisible(PeriodShown);
    if (PeriodShown)
        FillPeriods();
    // 11
    FillSubjects();
    return true;
}

QString TppGetSumFrm::Execute()
{
    using namespace services;
    const int chosenKBK = KBKDBLEdit->currentData().toInt();
    // 1
    if (chosenKBK == 0) {
        ui::ShowWarningMsg(QStringLiteral("Не указан КБК!"), QStringLiteral("Внимание!"));
        return QStringLiteral("Не указан КБК!");
    }
    // 2
    const bool anyKBK = Yes("DistributePaymentIfNotMatchKBK") && !IsBuhEnabled(UNPReestr);
    if (UNPReestr != 245 && !anyKBK && ArDogID != 0 && chosenKBK != PlatRec->ArDogSpKBK_ID) {
        const QString t = QStringLiteral("Указанный КБК \"") + GetKBKText(chosenKBK, 2)
            + QStringLiteral("\"\r\nне соответствует КБК по договору \"") + GetKBKText(PlatRec->ArDogSpKBK_ID, 2)
            + QStringLiteral("\"!");
        ShowWarning(t);
        return t;
    }
    // 3
    if (ArDogID != 0 && !Yes("DistributePaymentIfNotMatchOKATO")) {
        const QString okato
            = services::Services().AppServer().Call(QStringLiteral("GetOKATOForDog"), int32_t(ArDogID)).AsString().trimmed();
        const QString oktmo
            = services::Services().AppServer().Call(QStringLiteral("GetOKTMOForDog"), int32_t(ArDogID)).AsString().trimmed();
        const QString code = forms::TextOf(ppJournalCDS, "OKATO").trimmed();
        if (code != okato && code != oktmo) {
            const QString t = QStringLiteral("ОКТМО/ОКАТО платежа (") + code
                + QStringLiteral(") не соответствует ОКТМО/ОКАТО по договору (") + oktmo + QLatin1Char('/') + okato
                + QStringLiteral(")!");
            ShowWarning(t);
            return t;
        }
    }
    // 4
    if (SubjEdit->currentIndex() < 0 || SubjEdit->currentData().toInt() == 0) {
        ui::ShowWarningMsg(QStringLiteral("Не указан СУБЪЕКТ!"), QStringLiteral("Внимание!"));
        return QStringLiteral("Не указан СУБЪЕКТ!");
    }
    // 5
    SubjID = SubjEdit->currentData().toInt();
    const int arDog = PlatRec->ArDogID, kbkDog = PlatRec->ArDogSpKBK_ID, kind = PlatRec->SpArDogType_ID;
    const Variant threme = PlatRec->SpUNPThreme_ID;
    FillPlatRec(ppJournalCDS, *PlatRec);
    PlatRec->ArDogID = arDog;
    PlatRec->ArDogSpKBK_ID = kbkDog;
    PlatRec->SpArDogType_ID = kind;
    PlatRec->SpUNPThreme_ID = threme;
    PlatRec->SubjID = SubjID;
    PlatRec->SubjFullName = SubjEdit->currentData(Qt::UserRole + 1).toString();
    PlatRec->SpKBK_ID = Variant(int32_t(chosenKBK));
    PlatRec->Prim = Variant(CommentMemo->toPlainText().trimmed());
    PlatRec->Auto = AutoPanel->isVisible() && AutoCB->isVisible() && AutoCB->isChecked();
    try {
        // 6
        Currency s1, s2;
        if (!SplitSum(1, s1))
            throw EOrmelError(QStringLiteral("'") + GetSumEdit1->text() + QStringLiteral("' не является суммой"));
        if (!Split2Shown || !SplitSum(2, s2))
            s2 = Currency();
        const int t1 = UNPTypeDBLEdit1->currentData().toInt(), t2 = Split2Shown ? UNPTypeDBLEdit2->currentData().toInt() : 0;
        PlatRec->SpUNPType_ID = t1 ? Variant(int32_t(t1)) : Variant::Null();
        PlatRec->Summa = Variant(s1);
        PlatRec->SpUNPType_ID1 = t2 ? Variant(int32_t(t2)) : Variant::Null();
        PlatRec->Summa1 = Split2Shown && s2.Units() != 0 ? Variant(s2) : Variant::Null();
        if (PeriodShown) {
            const int maxYear = QDate::currentDate().year() + 1;
            for (auto* g : {GodDBEdit1, GodDBEdit2}) {
                if (g->value() > 1990 && (g->value() <= 1994 || g->value() > maxYear)) {
                    g->setFocus();
                    throw EOrmelError(QStringLiteral(
                        "Значение года периода поступления (%1) не соответствует допустимому диапазону с 1995 по %2")
                                          .arg(g->value())
                                          .arg(maxYear));
                }
            }
            auto per = [](QComboBox* C) {
                return C->currentData().toInt() ? Variant(int32_t(C->currentData().toInt())) : Variant::Null();
            };
            auto god = [](QSpinBox* S) { return S->value() > 1990 ? Variant(int32_t(S->value())) : Variant::Null(); };
            PlatRec->SpPeriod_ID = per(PeriodDBLEdit1);
            PlatRec->God = god(GodDBEdit1);
            PlatRec->SpPeriod_ID1 = per(PeriodDBLEdit2);
            PlatRec->God1 = god(GodDBEdit2);
        }
        // 7: never more than the remainder (a negative document: never less)
        const Currency total = s1 + s2;
        if (Remainder.Units() >= 0 && total > Remainder)
            throw EOrmelError(QStringLiteral("Указанная сумма (") + SumText2(s1) + '+' + SumText2(s2) + '=' + SumText2(total)
                + QStringLiteral(" руб.) больше распределенного остатка платежного документа (") + SumText2(Remainder)
                + QStringLiteral(" руб.)!"));
        if (Remainder.Units() < 0 && total < Remainder)
            throw EOrmelError(QStringLiteral("Указанная ОТРИЦАТЕЛЬНАЯ сумма (") + SumText2(s1) + '+' + SumText2(s2) + '='
                + SumText2(total) + QStringLiteral(" руб.) меньше нераспределенного остатка платежного документа (")
                + SumText2(Remainder) + QStringLiteral(" руб.)!"));
        // 8: a report register's accrual goes with the payment
        if (ArDogID != 0) {
            const int reestr = GetUNPReestrForArDogType(GetArDogTypeOfArenda(ArDogID));
            if (reestr != 0 && IsReestrInItemOf(reestr, QStringLiteral("SOppJournal"))) {
                db::TDataSet* types = Book("SpUNPTypeCDS");
                const bool was = types->Filtered();
                types->SetFiltered(false);
                const Variant nach = types->Lookup(QStringLiteral("ID"), Variant(int32_t(t1)), QStringLiteral("ForNach_Id"));
                types->SetFiltered(was);
                PlatRec->SummaNach = Variant(s1);
                PlatRec->SpUNPType_IDNach = nach;
            }
        }
    } catch (const std::exception& e) {
        // 9
        const QString t = QStringLiteral("Ошибка обработки введенных данных\r\n") + QString::fromUtf8(e.what())
            + QStringLiteral("\r\n\r\nОперация не выполнена!");
        ShowError(t);
        return t;
    }
    // 10
    PlatRec->Choose = true;
    return QString();
}

bool TppGetSumFrm::OkBtnClick()
{
    try {
        return Execute().isEmpty();
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

void InstallDistributionDialog()
{
    services::TMoneyWindows& w = services::MoneyWindows();
    if (!w.DistributionDialog)
        w.DistributionDialog = [](int AReestr, db::TDataSet* AJournal, services::TPlatRec& APlatRec) {
            TppGetSumFrm frm;
            if (!frm.Init(AReestr, AJournal, APlatRec))
                return false;
            // the payment-kind book goes back to its filter whenever a kind is being chosen
            return frm.ShowModal() == 1 && APlatRec.Choose;
        };
}

} // namespace ormel::client::payments

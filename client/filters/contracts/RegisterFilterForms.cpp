// The claims register's and the large-family queue's filter windows, and the one place a window that
// builds special conditions for another is made by its class.
#include "client/filters/contracts/FilterWindows.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <memory>

namespace ormel::client::filters {

namespace {

using K = TEditKind;

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

TFilterDecl IskDecl()
{
    return {.Title = "Параметры фильтрации реестра исков",
        .QueryKind = 11,
        .Tabs = {{"MainTab", "Основные данные",
                     {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                         {"NameZEdit/NameEdit", "Наименование", TOps::Text, K::Line, "$M.Name", "Наименование"},
                         {"DeloNumZEdit/DeloNumEdit", "Номер дела", TOps::Text, K::Line, "$M.DeloNum", "Номер дела"},
                         {"IskStateZEdit/IskStateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpIskState_ID", "Состояние",
                             "", "SpIskStateCDS"},
                         {"IskKatZEdit/IskKatEdit", "Категория", TOps::Refs, K::CheckList, "$M.SpIskKat_ID", "Категория", "",
                             "SpIskKatCDS"},
                         {"IskResultZEdit/IskResultEdit", "Результат", TOps::Refs, K::CheckList, "$M.SpIskResult_ID", "Результат",
                             "", "SpIskResultCDS"},
                         {"BegDatZEdit/BegDatEdit", "Дата начала", TOps::Numbers, K::Date, "$M.BegDat", "Дата начала"},
                         {"BegDat1ZEdit/BegDat1Edit", "Дата начала", TOps::Numbers, K::Date, "$M.BegDat", "Дата начала"},
                         {"EndDatZEdit/EndDatEdit", "Дата окончания", TOps::Numbers, K::Date, "$M.EndDat", "Дата окончания"},
                         {"ZadolgBegDatZEdit/ZadolgBegDatEdit", "Период задолж. с", TOps::Numbers, K::Date, "$M.ZadolgBegDat",
                             "Начало периода задолженности"},
                         {"ZadolgEndDatZEdit/ZadolgEndDatEdit", "Период задолж. по", TOps::Numbers, K::Date, "$M.ZadolgEndDat",
                             "Окончание периода задолженности"},
                         {"SumAPZEdit/SumAPEdit", "Сумма АП", TOps::Numbers, K::Number, "$M.SumAP", "Сумма АП", "", nullptr, 2},
                         {"SumPeniZEdit/SumPeniEdit", "Сумма пени", TOps::Numbers, K::Number, "$M.SumPeni", "Сумма пени", "",
                             nullptr, 2},
                         {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}}},
            {"SubjTab", "Участники",
                {{"PlaintiffZEdit/PlaintiffEdit", "Истец", TOps::Text, K::Line, "IsNull(pu.FullName,'')+'#'+IsNull(pu.Name,'')",
                     "Истец"},
                    {"RespondentZEdit/RespondentEdit", "Ответчик", TOps::Text, K::Line,
                        "IsNull(ru.FullName,'')+'#'+IsNull(ru.Name,'')", "Ответчик"},
                    {"RespondentINNZEdit/RespondentINNEdit", "ИНН ответчика", TOps::Text, K::Line, "ru.INN", "ИНН ответчика"}}}},
        .FullClearCaption = "Очистить полностью (показать все иски)",
        .QuickSection = "Isk",
        .QuickGroups = {U("QFilterMainCB|Основные данные|InMain"), U("QFilterAdrCB|Адрес объекта|InAdr")}};
}

QGroupBox* SpecialGroup(
    QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton, const QString& AStem)
{
    auto* group = new QGroupBox(ACaption, APage);
    auto* lay = new QGridLayout(group);
    APair.SQLMemo = new ui::TOrmelMemo(group);
    APair.SQLMemo->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("SQLMemo"));
    APair.SQLMemo->setVisible(false);
    APair.StrMemo = new ui::TOrmelMemo(group);
    APair.StrMemo->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("StrMemo"));
    APair.StrMemo->setReadOnly(true);
    APair.StrMemo->setFixedHeight(44);
    AButton = new QPushButton(U("Построить особые условия фильтрации"), group);
    AButton->setObjectName(AStem + QStringLiteral("FilterBtn"));
    auto* clear = new QPushButton(U("Очистить особые условия"), group);
    QObject::connect(clear, &QPushButton::clicked, group, [&APair] { APair.Clear(); });
    lay->addWidget(APair.StrMemo, 0, 0, 1, 2);
    lay->addWidget(AButton, 1, 0);
    lay->addWidget(clear, 1, 1);
    if (auto* v = qobject_cast<QBoxLayout*>(APage->layout()))
        v->insertWidget(v->count() - 1, group);
    return group;
}

void RunPicker(QWidget* AOwner, TSpecialCondition& APair, const QString& AClass, const QString& AWorkName);

} // namespace

std::unique_ptr<TCriteriaFilterFrm> MakeNestedFilterWindow(const QString& AClass, QWidget* AParent)
{
    if (AClass == QLatin1String("TArendaFilterFrm"))
        return std::make_unique<TArendaFilterFrm>(AParent);
    if (AClass == QLatin1String("TLArendaFilterFrm"))
        return std::make_unique<TLArendaFilterFrm>(AParent);
    if (AClass == QLatin1String("TUrFizFilterFrm"))
        return std::make_unique<TUrFizFilterFrm>(AParent);
    if (AClass == QLatin1String("TUppJournalFilterFrm"))
        return std::make_unique<TUppJournalFilterFrm>(AParent);
    if (AClass == QLatin1String("TIskReestrFilterFrm"))
        return std::make_unique<TIskReestrFilterFrm>(AParent);
    if (AClass == QLatin1String("TCMCFilterFrm"))
        return std::make_unique<TCMCFilterFrm>(AParent);
    return nullptr;
}

namespace {

void RunPicker(QWidget* AOwner, TSpecialCondition& APair, const QString& AClass, const QString& AWorkName)
{
    std::unique_ptr<TCriteriaFilterFrm> w = MakeNestedFilterWindow(AClass, AOwner);
    if (!w)
        return;
    if (!AWorkName.isEmpty()) {
        try {
            if (const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(AWorkName))
                w->Init(item->ID);
        } catch (const std::exception&) {
            // without the tree item the window filters with an empty one
        }
    }
    w->PrepareAsPicker();
    if (w->exec() == QDialog::Accepted) {
        APair.SQLMemo->setPlainText(w->WhereFilterSQL);
        APair.StrMemo->setPlainText(w->FilterStr);
    }
}

} // namespace

TIskReestrFilterFrm::TIskReestrFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(IskDecl(), AParent)
{
    setObjectName(QStringLiteral("IskReestrFilterFrm"));
    VeryImpCheck = new QCheckBox(U("Особо важный этап"), Tab(QStringLiteral("MainTab")));
    VeryImpCheck->setObjectName(QStringLiteral("VeryImpCheck"));
    if (auto* v = qobject_cast<QBoxLayout*>(Tab(QStringLiteral("MainTab"))->layout()))
        v->insertWidget(v->count() - 1, VeryImpCheck);
    QWidget* subj = Tab(QStringLiteral("SubjTab"));
    SpecialGroup(subj, U("Особые условия на ответчика"), MoreRespondent, RespondentFilterBtn, QStringLiteral("Respondent"));
    SpecialGroup(subj, U("Особые условия на договор"), MoreArenda, ArendaFilterBtn, QStringLiteral("Arenda"));
    connect(RespondentFilterBtn, &QPushButton::clicked, this,
        [this] { RunPicker(this, MoreRespondent, QStringLiteral("TUrFizFilterFrm"), QStringLiteral("sUrFiz")); });
    connect(ArendaFilterBtn, &QPushButton::clicked, this,
        [this] { RunPicker(this, MoreArenda, QStringLiteral("TArendaFilterFrm"), QStringLiteral("sArenda")); });
}

void TIskReestrFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    if (VeryImpCheck->isChecked())
        AState.Main += U(" M.VeryImp=1 /*Особо важный этап*/ and ");
}

void TIskReestrFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    if (!MoreRespondent.SQL().isEmpty()) {
        // the subject window's conditions are written over its row M: here the claim's respondent
        AppendDirect(AState.Where,
            QStringLiteral("m.ID in (select Isk.ID from Isk left outer join IskRespondent r on Isk.ID = r.Isk_ID left outer join "
                           "UrFiz m on m.ID = r.Subj_ID where ")
                + CRLF + QStringLiteral("      ") + MoreRespondent.SQL() + CRLF
                + U("             ) /*---Особые условия на ответчика---*/ "));
        AState.FilterStr += U("Ответчик(") + MoreRespondent.Str() + QStringLiteral("),");
    }
    if (!MoreArenda.SQL().isEmpty()) {
        AppendDirect(AState.Where,
            QStringLiteral("m.ID in (select Isk.ID from Isk inner join Arenda m on m.ID = Isk.Arenda_ID where ") + CRLF
                + QStringLiteral("      ") + MoreArenda.SQL() + CRLF + U("             ) /*---Особые условия на договор---*/ "));
        AState.FilterStr += U("Договор(") + MoreArenda.Str() + QStringLiteral("),");
    }
}

QString TIskReestrFilterFrm::QuickFilterSQL(const QString& AText) const
{
    QStringList columns;
    if (QuickGroupChecked(QStringLiteral("InMain")))
        columns << QStringLiteral("IsNull(M.QFilterMain,'')");
    if (QuickGroupChecked(QStringLiteral("InAdr")))
        columns << QStringLiteral("IsNull(M.QFilterAdr,'')");
    return columns.isEmpty() ? QString() : BuildQuickFilterSQL(columns.join(QLatin1Char('+')), AText);
}

namespace {

TFilterDecl CMCDecl()
{
    return {.Title = "Параметры фильтрации реестра граждан, участников очереди",
        .QueryKind = 12,
        .Tabs = {{"MainTab", "Основные данные",
            {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                {"NumberZEdit/NumberEdit", "Номер в очереди", TOps::Numbers, K::Number, "$M.Number", "Номер в очереди"},
                {"StateZEdit/StateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
                    "SpStateCMCMemDS"},
                {"KindZEdit/KindEdit", "Вид очереди", TOps::Refs, K::CheckList, "$M.SpCMCKind_ID", "Вид очереди", "",
                    "SpCMCKindCDS"},
                {"DatInZEdit/DatInEdit", "Дата постановки", TOps::Numbers, K::Date, "$M.DatIn", "Дата постановки"},
                {"DatInZEdit2/DatInEdit2", "Дата постановки", TOps::Numbers, K::Date, "$M.DatIn", "Дата постановки"},
                {"DatOutZEdit/DatOutEdit", "Дата снятия", TOps::Numbers, K::Date, "$M.DatOut", "Дата снятия"},
                {"ReasonOutZEdit/ReasonOutEdit", "Причина снятия", TOps::Refs, K::CheckList, "$M.SpCMCReasonOut_ID",
                    "Причина снятия", "", "SpCMCReasonOutCDS"},
                {"SubjZEdit/SubjEdit", "Заявитель", TOps::Text, K::Line, "IsNull(u.FullName,'')+'#'+IsNull(u.Name,'')",
                    "Заявитель"},
                {"CitizenAgeZEdit/CitizenAgeEdit", "Возраст заявителя/супруга(и)", TOps::Numbers6, K::Number, "", ""},
                {"/CitizenAgeDatEdit", "Возраст на дату", TOps::Fixed, K::OnDate, "", ""},
                {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}}}},
        .FullClearCaption = "Очистить полностью (показать всех)"};
}

} // namespace

QString CitizenAgeCondition(const QString& AOperator, int AYears, const QDate& AAt)
{
    const QString d = AAt.isValid() ? QLatin1Char('\'') + AAt.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'')
                                    : QStringLiteral("dbo.GetTekDate()");
    // the years as a number, never as typed
    const QString a = QString::number(AYears);
    const QString applicant = QStringLiteral("(select min(DatR) from UrFiz where ID in (select UrFiz_ID from CMCApplicant where "
                                             "Key_ID = M.ID))");
    const QString spouse = QStringLiteral("(select case when f.UrFiz_ID is null then f.DatR else u.DatR end from Family f left "
                                          "outer join UrFiz u on f.UrFiz_ID = u.ID where f.Key_ID = M.UrFiz_ID and "
                                          "f.SpFamily_ID in (select ID from SpFamily where (WorkName iLike 'Husband' Or WorkName "
                                          "iLike 'Wife')) Limit 1)");
    const bool both = AOperator == QLatin1String("<>") || AOperator == QLatin1String("<") || AOperator == QLatin1String("<=");
    const QString first = QStringLiteral("((dbo.GetAge(") + applicant + QStringLiteral(", ") + d + QStringLiteral(", 0) ")
        + AOperator + QLatin1Char(' ') + a + QStringLiteral(") ");
    // a card without a spouse is judged by the applicant alone
    const QString second = both ? QStringLiteral(" (") + spouse + QStringLiteral(" is null or dbo.GetAge(") + spouse
            + QStringLiteral(", ") + d + QStringLiteral(", 0) ") + AOperator + QLatin1Char(' ') + a + QStringLiteral("))")
                                : QStringLiteral(" (dbo.GetAge(") + spouse + QStringLiteral(", ") + d + QStringLiteral(", 0) ")
            + AOperator + QLatin1Char(' ') + a + QStringLiteral("))");
    return first + (both ? QStringLiteral("and ") : QStringLiteral("or ")) + CRLF + second
        + U(" /*Возраст заявителя/супруга(и)*/ and ");
}

TCMCFilterFrm::TCMCFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(CMCDecl(), AParent)
{
    setObjectName(QStringLiteral("CMCFilterFrm"));
}

void TCMCFilterFrm::SetClearDefaults()
{
    // the queue without the removed cards
    SetOp(QStringLiteral("State"), QStringLiteral("<>"));
    CheckIDs(QStringLiteral("State"), {3});
    if (auto* c = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("State"))); c && c->count() == 0) {
        c->AddItem(U("Снят с учета"), true);
        c->setItemData(0, 3, Qt::UserRole);
    }
}

void TCMCFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    if (!HasValue(QStringLiteral("CitizenAge")))
        return;
    const auto* n = static_cast<ui::TOrmelCurrencyEdit*>(Editor(QStringLiteral("CitizenAge")));
    const TDateTime at = DateOf(QStringLiteral("CitizenAgeDat"));
    AState.Main
        += CitizenAgeCondition(OpText(QStringLiteral("CitizenAge")), int(n->value()), at.Value() > 0 ? at.ToQDate() : QDate());
    AState.FilterStr += U("Возраст заявителя/супруга(и),");
}

ORMEL_REGISTER_WINDOW(TIskReestrFilterFrm, &TIskReestrFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TCMCFilterFrm, &TCMCFilterFrm::Init);

} // namespace ormel::client::filters

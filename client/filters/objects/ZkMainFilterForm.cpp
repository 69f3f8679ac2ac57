/*
 * Builds the filter window for inspections from a declaration of criteria plus the parts a
 * declaration cannot express: special conditions on objects and on claims, each made in another
 * filter window, and an address part. PrepareForReestr works out from the current register which
 * kind of objects it concerns, keeps that in ObjQN and collects the IDs each reference book may
 * offer; BookRowOffered then judges book rows by them. When the SQL is built, BuildOwnConditions
 * must come before BuildAfterSubqueries, since the first adds to the presc accumulator and the
 * second folds it, with the other object parts, into one condition.
 */
#include "client/filters/objects/ZkMainFilterForm.h"

#include "client/filters/objects/FilterWindow.h"
#include "client/filters/objects/Fragments.h"
#include "client/filters/objects/InspectionFilter.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/PlanPeriods.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace ormel::client::filters::objects {

ORMEL_REGISTER_WINDOW(TzkMainFilterFrm, &TzkMainFilterFrm::Init);

namespace {

using K = ::ormel::client::filters::TEditKind;
using Op = ::ormel::client::filters::TOps;

// The literals hold Cyrillic text and are decoded as UTF-8, so the compiler has to keep them in
// that encoding. OpText results are compared with strings made this way.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Dates written as yyyymmdd without separators. In the declaration kLow goes with the beginning
// dates (BegDat, PlanBegDat, EtapBegDat) and kHigh with the matching end dates; the remaining date
// criteria, such as ExpiryDat, are given neither.
constexpr const char* kLow = "19000101";
constexpr const char* kHigh = "20790101";

// Each name is an operator combo and its editor, split by a slash; an empty second half means
// there is a combo only. Dates come in pairs over one column, so two operators can bound a range:
// BegDatZEdit1 from below, BegDatZEdit2 from above. The accumulators cross and etap have a
// subquery declared at the end. viol, obj and presc deliberately have none, because
// BuildAfterSubqueries takes them over; a subquery for them here would test them a second time.
// RevokedZEdit names no column and gets its condition in BuildOwnConditions.
TFilterDecl ZkDecl()
{
    return {.Title = "Параметры фильтрации реестра проверок (МЗК)",
        .QueryKind = 13,
        .Tabs
        = {{"MainTab", "Основные данные",
               {{"KodZEdit/KodEdit", "Код", Op::Codes, K::Codes, "$M.ID", "Код"},
                   {"ReestrZEdit/ReestrEdit", "Реестр", Op::Refs, K::CheckList, "$M.zkSpReestr_ID", "Реестр", "",
                       "zkSpReestrCDS"},
                   {"YearZEdit/YearEdit", "Год", Op::Numbers, K::Number, "$M.Year", "Год"},
                   {"PeriodZEdit/PeriodEdit", "Период", Op::Refs, K::CheckList, "$M.SpPeriod_ID", "Период", "", "SpPeriodCDS"},
                   {"FormZEdit/FormEdit", "Форма", Op::Refs, K::CheckList, "$M.zkSpForm_ID", "Форма", "", "zkSpFormCDS"},
                   {"KatZEdit/KatEdit", "Категория", Op::Refs, K::CheckList, "$M.zkSpKat_ID", "Категория", "", "zkSpKatCDS"},
                   {"StateZEdit/StateEdit", "Состояние", Op::Refs, K::CheckList, "$M.zkSpState_ID", "Состояние", "",
                       "zkSpStateCDS"},
                   {"KuratorZEdit/KuratorEdit", "Куратор", Op::Refs, K::CheckList, "$M.Kurator_ID", "Куратор", "", "rUsersCDS"},
                   {"SubjZEdit/SubjEdit", "Субъект", Op::Text, K::Line, "uf.FullName", "Субъект"},
                   {"BegDatZEdit1/BegDatEdit1", "Фактическое начало", Op::Numbers, K::Date, "$M.BegDat", "Фактическое начало", "",
                       nullptr, 0, kLow},
                   {"BegDatZEdit2/BegDatEdit2", "Фактическое начало", Op::Numbers, K::Date, "$M.BegDat", "Фактическое начало", "",
                       nullptr, 0, kLow},
                   {"EndDatZEdit1/EndDatEdit1", "Факт. окончание", Op::Numbers, K::Date, "$M.EndDat", "Фактическое окончание", "",
                       nullptr, 0, kHigh},
                   {"EndDatZEdit2/EndDatEdit2", "Факт. окончание", Op::Numbers, K::Date, "$M.EndDat", "Фактическое окончание", "",
                       nullptr, 0, kHigh},
                   {"PrimZEdit/PrimEdit", "Примечание", Op::Text, K::Line, "$M.Prim", "Примечание"},
                   {"ResultZEdit/ResultEdit", "Результат", Op::Refs, K::CheckList, "$M.zkSpResult_ID", "Тип", "",
                       "zkSpResultCDS"},
                   {"ResultTextZEdit/ResultTextEdit", "Описание результата", Op::Text, K::Line, "$M.ResultText",
                       "Текст результата"},
                   {"DescriptZEdit/DescriptEdit", "Цель проверки", Op::Text, K::Line, "$M.Descript", "Цель проверки"},
                   {"BegMonthZEdit/BegMonthEdit", "Месяц начала", Op::Refs, K::CheckList, "$M.SpMonth_ID", "Месяц начала", "",
                       "SpMonthCDS"},
                   {"PlanBegDatZEdit1/PlanBegDatEdit1", "Планируемое начало", Op::Numbers, K::Date, "$M.PlanBegDat",
                       "Планируемое начало", "", nullptr, 0, kLow},
                   {"PlanBegDatZEdit2/PlanBegDatEdit2", "Планируемое начало", Op::Numbers, K::Date, "$M.PlanBegDat",
                       "Планируемое начало", "", nullptr, 0, kLow},
                   {"PlanEndDatZEdit1/PlanEndDatEdit1", "План. окончание", Op::Numbers, K::Date, "$M.PlanEndDat",
                       "Планируемое окончание", "", nullptr, 0, kHigh},
                   {"PlanEndDatZEdit2/PlanEndDatEdit2", "План. окончание", Op::Numbers, K::Date, "$M.PlanEndDat",
                       "Планируемое окончание", "", nullptr, 0, kHigh},
                   {"PoruchEndDatZEdit1/PoruchEndDatEdit1", "Срок исп. поручения", Op::Numbers, K::Date, "$M.PoruchEndDat",
                       "Срок исполнения поручения"},
                   {"PoruchEndDatZEdit2/PoruchEndDatEdit2", "Срок исп. поручения", Op::Numbers, K::Date, "$M.PoruchEndDat",
                       "Срок исполнения поручения"},
                   {"PlanDurationZEdit/PlanDurationEdit", "Срок проведения", Op::Refs, K::CheckList, "$M.zkSpPlanDuration_ID",
                       "Срок проведения", "", "zkSpPlanDurationCDS"},
                   {"NoticeTypeZEdit/NoticeTypeEdit", "Вид отправки увед.", Op::Refs, K::CheckList, "$M.zkSpNoticeType_ID",
                       "Вид отправки уведомления", "", "zkSpNoticeTypeCDS"},
                   {"DocPostDatZEdit1/DocPostDatEdit1", "Дата отправки увед.", Op::Numbers, K::Date, "$M.NoticePostDat",
                       "Дата отправки уведомления"},
                   {"DocPostDatZEdit2/DocPostDatEdit2", "Дата отправки увед.", Op::Numbers, K::Date, "$M.NoticePostDat",
                       "Дата отправки уведомления"},
                   {"NoticeHandingDatZEdit1/NoticeHandingDatEdit1", "Дата вручения увед.", Op::Numbers, K::Date,
                       "$M.NoticeHandingDat", "Дата вручения уведомления"},
                   {"NoticeHandingDatZEdit2/NoticeHandingDatEdit2", "Дата вручения увед.", Op::Numbers, K::Date,
                       "$M.NoticeHandingDat", "Дата вручения уведомления"},
                   {"FReestrNumZEdit/FReestrNumEdit", "Номер в фед. реестре", Op::Text, K::Line, "$M.FReestrNum",
                       "Номер в федеральном реестре"},
                   {"InitiatorStrZEdit/InitiatorStrEdit", "Побудитель", Op::Text, K::Line, "$M.InitiatorStr", "Побудитель"},
                   {"InspectorZEdit/InspectorEdit", "Инспектор", Op::Refs, K::CheckList, "$M.Inspector_ID", "Инспектор", "",
                       "rUsersCDS"},
                   {"CrossOrgZEdit/CrossOrgEdit", "Соисполнитель", Op::Refs, K::CheckList, "zkSpCrossOrg_ID", "Соисполнитель",
                       "cross", "zkSpCrossOrgCDS"}}},
            {"EtapTab", "Этапы",
                {{"EtapZEdit/EtapEdit", "Этап", Op::Refs, K::CheckList, "zkSpEtap_ID", "Этап", "etap", "zkSpEtapCDS"},
                    {"EtapDescriptZEdit/EtapDescriptEdit", "Комментарий", Op::Text, K::Line, "Descript", "Комментарий", "etap"},
                    {"EtapResultZEdit/EtapResultEdit", "Результат", Op::Refs, K::CheckList, "zkSpEtapResult_ID", "Результат",
                        "etap", "zkSpEtapResultCDS"},
                    {"EtapResultTextZEdit/EtapResultTextEdit", "Описание результата", Op::Text, K::Line, "ResultText",
                        "Описание результата", "etap"},
                    {"EtapPrimZEdit/EtapPrimEdit", "Примечание", Op::Text, K::Line, "Prim", "Примечание", "etap"},
                    {"EtapBegDatZEdit1/EtapBegDatEdit1", "Дата начала", Op::Numbers, K::Date, "BegDat", "Дата начала", "etap",
                        nullptr, 0, kLow},
                    {"EtapBegDatZEdit2/EtapBegDatEdit2", "Дата начала", Op::Numbers, K::Date, "BegDat", "Дата начала", "etap",
                        nullptr, 0, kLow},
                    {"EtapEndDatZEdit1/EtapEndDatEdit1", "Дата окончания", Op::Numbers, K::Date, "EndDat", "Дата окончания",
                        "etap", nullptr, 0, kHigh},
                    {"EtapEndDatZEdit2/EtapEndDatEdit2", "Дата окончания", Op::Numbers, K::Date, "EndDat", "Дата окончания",
                        "etap", nullptr, 0, kHigh},
                    {"EtapExecutorZEdit/EtapExecutorEdit", "Исполнитель", Op::Refs, K::CheckList, "Executor_ID", "Исполнитель",
                        "etap", "rUsersCDS"}}},
            {"ObjTab", "Объекты",
                {{"ViolationZEdit/ViolationEdit", "Нарушение", Op::Refs, K::CheckList, "zkSpViolation_ID", "Нарушение", "viol",
                     "zkSpViolationCDS"},
                    {"ViolationTextZEdit/ViolationTextEdit", "Прим. к нарушению", Op::Text, K::Line, "Obj.ViolationText",
                        "Примечание к нарушению", "obj"},
                    {"ObjPrimZEdit/ObjPrimEdit", "Примечание", Op::Text, K::Line, "Obj.Prim", "Примечание", "obj"}}},
            {"InspectionTab", "Осмотр",
                {{"MeasureMadeZEdit/MeasureMadeEdit", "Обмер произвел", Op::Refs, K::CheckList, "Obj.MeasureMade_ID",
                     "Обмер произвел", "obj", "rUsersCDS"},
                    {"ToolsMeasureZEdit/ToolsMeasureEdit", "Средство измерения", Op::Refs, K::CheckList,
                        "Obj.zkSpToolsMeasure_ID", "Средство измерения", "obj", "zkSpToolsMeasureCDS"},
                    {"MeasureSZEdit/MeasureSEdit", "Площадь согласно обмеру", Op::NumbersA, K::Number, "Obj.MeasureS",
                        "Площадь согласно обмеру", "obj", nullptr, 2},
                    {"MeasureSpecNotesZEdit/MeasureSpecNotesEdit", "Особые отметки", Op::Text, K::Line, "Obj.MeasureSpecNotes",
                        "Особые отметки", "obj"},
                    {"InspectionPrimZEdit/InspectionPrimEdit", "Примечание", Op::Text, K::Line, "Obj.InspectionPrim",
                        "Примечание к осмотру", "obj"}}},
            {"PrescriptTab", "Вынесенное решение",
                {{"PrescriptTypeZEdit/PrescriptTypeEdit", "Тип решения", Op::Refs, K::CheckList, "zkSpPrescriptType_ID",
                     "Тип решения", "presc", "zkSpPrescriptTypeCDS"},
                    {"PrescriptTextZEdit/PrescriptTextEdit", "Содержание", Op::Text, K::Line, "PrescriptText",
                        "Содержание решения", "presc"},
                    {"SumZEdit/SumEdit", "Сумма НО", Op::NumbersA, K::Number, "Sum", "Сумма НО", "presc", nullptr, 2},
                    {"SumPZEdit/SumPEdit", "Сумма % УВ", Op::NumbersA, K::Number, "SumP", "Сумма % УВ", "presc", nullptr, 2},
                    {"ExpiryDatZEdit1/ExpiryDatEdit1", "Срок исполнения", Op::Numbers, K::Date, "ExpiryDat", "Срок исполнения",
                        "presc"},
                    {"ExpiryDatZEdit2/ExpiryDatEdit2", "Срок исполнения", Op::Numbers, K::Date, "ExpiryDat", "Срок исполнения",
                        "presc"},
                    {"ExecutionTextZEdit/ExecutionTextEdit", "Содержание исполнения", Op::Text, K::Line, "ExecutionText",
                        "Содержание исполнения", "presc"},
                    {"PaySumZEdit/PaySumEdit", "Исп. сумма НО", Op::NumbersA, K::Number, "PaySum", "Сумма НО (исполнение)",
                        "presc", nullptr, 2},
                    {"PaySumPZEdit/PaySumPEdit", "Исп. сумма % УВ", Op::NumbersA, K::Number, "PaySumP", "Сумма % УВ (исполнение)",
                        "presc", nullptr, 2},
                    {"ExecutionDatZEdit1/ExecutionDatEdit1", "Дата исполнения", Op::Numbers, K::Date, "ExecutionDat",
                        "Дата исполнения", "presc"},
                    {"ExecutionDatZEdit2/ExecutionDatEdit2", "Дата исполнения", Op::Numbers, K::Date, "ExecutionDat",
                        "Дата исполнения", "presc"},
                    {"PrescriptPrimZEdit/PrescriptPrimEdit", "Примечание", Op::Text, K::Line, "Prim", "Примечание к решению",
                        "presc"},
                    {"RevokedDatZEdit1/RevokedDatEdit1", "Дата отмены", Op::Numbers, K::Date, "RevokedDat", "Дата отмены",
                        "presc"},
                    {"RevokedDatZEdit2/RevokedDatEdit2", "Дата отмены", Op::Numbers, K::Date, "RevokedDat", "Дата отмены",
                        "presc"},
                    {"RevokedZEdit/", "Отменено", Op::YesNo, K::OperatorOnly, "", ""}}},
            {"IskTab", "Иски", {{"IskZEdit/", "Претензионная работа", Op::Presence, K::OperatorOnly, "", ""}}}},
        .Subqueries
        = {{"cross", "zkCrossOrg", "zkMain_ID", "$M.ID", "Соисполнители"}, {"etap", "zkEtap", "zkMain_ID", "$M.ID", "Этапы"},
            {"isk", "Isk", "zkMain_ID", "$M.ID", "Претензионная работа", "IskZEdit"}},
        .FullClearCaption = "Очистить полностью (показать все проверки)"};
}

// The tables whose rows belong to a kind of register, by criterion.
const std::map<QString, QString>& KindTables()
{
    // The keys are criterion names without the ZEdit and Edit endings, the same ones that Editor
    // and FOffered use. A book added here should also join the list of combos cleared at the end
    // of PrepareForReestr. Being local to the function, the map is built at the first call and not
    // at program start.
    static const std::map<QString, QString> t = {{QStringLiteral("Form"), QStringLiteral("zkSpForm")},
        {QStringLiteral("Kat"), QStringLiteral("zkSpKat")}, {QStringLiteral("PlanDuration"), QStringLiteral("zkSpPlanDuration")}};
    return t;
}

// A failed lookup counts as no overlap. If it fails for both sMIK and sMZK, PrepareForReestr ends
// up with ObjQN 3, the land plots.
bool Overlaps(const services::TReestrMenuItem& AItem, const char* AWorkName)
{
    try {
        return services::IsReestrItemOverlapping(&AItem, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false; // a tree without that set
    }
}

} // namespace

TzkMainFilterFrm::TzkMainFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(ZkDecl(), AParent)
{
    setObjectName(QStringLiteral("zkMainFilterFrm"));
    // Both special condition builders open their window through this member, so it can be replaced
    // without touching them.
    RunSubFilter = &TObjectFilterWindow::RunRegisteredSubFilter;
    // the special conditions after the criteria of their page, their text shown to those who may see SQL
    const auto special = [this](const char* ATab, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton,
                             const QString& AStem) {
        QWidget* page = Tab(QString::fromLatin1(ATab));
        QGroupBox* group = AddSpecialConditionGroup(page, ACaption, APair, AButton, AStem);
        if (auto* grid = qobject_cast<QGridLayout*>(group->layout()))
            grid->addWidget(APair.SQLMemo, 2, 0, 1, 2);
        // The memo is hidden and not left out, because BuildObjSpecial and BuildIskSpecial write
        // the condition into it whether or not the user may see SQL.
        APair.SQLMemo->setVisible(CanUseFilterSQL());
        if (QBoxLayout* v = PageBody(page))
            v->insertWidget(v->count() - 1, group);
    };
    special("ObjTab", U("Особые условия фильтрации по объекту"), MoreObj, ObjFilterBtn, QStringLiteral("Obj"));
    // The numbers are the object kinds used throughout this class: 3 for land plots, 2 for
    // property objects. The menu is made once here, but PrepareForReestr attaches it to the button
    // only when the register covers both.
    ObjFilterMenu = new QMenu(ObjFilterBtn);
    ObjFilterMenu->addAction(U("Земельные участки"), this, [this] { BuildObjSpecial(3); });
    ObjFilterMenu->addAction(U("Объекты имущества"), this, [this] { BuildObjSpecial(2); });
    // With a single kind the click goes straight to its window. When ObjQN is 0 the button carries
    // the menu instead, and the test keeps a click from building for no kind.
    connect(ObjFilterBtn, &QPushButton::clicked, this, [this] {
        if (ObjQN != 0)
            BuildObjSpecial(ObjQN);
    });
    special("IskTab", U("Особые условия фильтрации по искам"), MoreIsk, IskFilterBtn, QStringLiteral("Isk"));
    IskFilterBtn->setText(U("Построить особые условия фильтрации по искам"));
    connect(IskFilterBtn, &QPushButton::clicked, this, [this] { BuildIskSpecial(); });
    AddChooseButton(QStringLiteral("Subj"), "actSubj", U("Выбрать из реестра субъектов"),
        [this] { ChooseSubjectName(QStringLiteral("Subj")); });
    // the address of the objects is asked only by those who open their page
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == Tab(QStringLiteral("ObjTab")))
            EnsureAdrFilter();
    });
    SetRowVisible(QStringLiteral("Period"), services::ShowZkPlanPeriodControls(nullptr, nullptr, 0));
}

bool TzkMainFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

// Creates the address part once, on the first visit to the objects' page, and places it above the
// criteria there. Until then ObjFilterAdrFrm is null, which is why ClearOwn and
// BuildAfterSubqueries test it before use.
void TzkMainFilterFrm::EnsureAdrFilter()
{
    if (ObjFilterAdrFrm)
        return;
    QWidget* page = Tab(QStringLiteral("ObjTab"));
    auto* box = new QGroupBox(U("Адрес объекта"), page);
    box->setObjectName(QStringLiteral("ObjAdrGDFormDisplay"));
    auto* lay = new QVBoxLayout(box);
    ObjFilterAdrFrm = new T_FilterAdrFrm(box);
    lay->addWidget(ObjFilterAdrFrm);
    if (QBoxLayout* v = PageBody(page))
        v->insertWidget(0, box);
}

void TzkMainFilterFrm::PrepareForReestr()
{
    const bool property = Overlaps(ReestrMenuItem, "sMIK");
    const bool land = Overlaps(ReestrMenuItem, "sMZK");
    // Overlap with both sets gives 0, with sMIK alone 2, and otherwise 3, so a register that
    // overlaps neither is treated as one of land plots.
    ObjQN = property && land ? 0 : property ? 2 : 3;
    // Passing null takes the menu off again, which matters when the window goes from a mixed
    // register to one of a single kind.
    ObjFilterBtn->setMenu(ObjQN == 0 ? ObjFilterMenu : nullptr);
    // the books of this register's kind are read again
    FOffered.clear();
    QString ids;
    try {
        services::ReestrMenuItemIDList(&ReestrMenuItem, false, ids);
    } catch (const std::exception&) {
        ids.clear();
    }
    // A list such as 4,7 becomes the two strings 4 and 7. When there are no IDs no entry is made,
    // and BookRowOffered then lets every register through.
    if (!ids.isEmpty())
        FOffered[QStringLiteral("Reestr")] = ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A mixed register (ObjQN 0) skips this, so the form, category and duration books stay whole
    // for it.
    if (ObjQN != 0)
        for (const auto& [criterion, table] : KindTables()) {
            // A missing entry and an empty one differ: without an entry the book offers all its
            // rows, with an empty list it offers none. The right side of the assignment is
            // evaluated before operator[] creates the entry, so when the lookup throws no entry is
            // left behind and the book stays whole.
            try {
                FOffered[criterion]
                    = services::GetSpIDListForItem(table, ObjQN == 3 ? QStringLiteral("sMZK") : QStringLiteral("sMIK"))
                          .split(QLatin1Char(','), Qt::SkipEmptyParts);
            } catch (const std::exception&) {
                // a book that cannot be told apart offers all its rows
            }
        }
    // These are the combos whose rows depend on FOffered. Rows loaded for the register before
    // would otherwise stay in them.
    for (const char* name : {"Reestr", "Form", "Kat", "PlanDuration"})
        if (auto* combo = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QString::fromLatin1(name))))
            combo->clear();
}

// Decides for one book row whether the criterion's combo shows it. With FOffered holding 4 and 7
// for Reestr, the row with ID 7 is offered and the one with ID 5 is not; a row without an ID field
// is refused as well. A criterion with no entry, such as State, offers each row.
bool TzkMainFilterFrm::BookRowOffered(const QString& ACriterion, db::TDataSet& ARow) const
{
    const db::TField* id = ARow.FindField(QStringLiteral("ID"));
    // Periods are chosen by type and not by an ID list: the row's SpPeriodType_ID has to equal the
    // zkPlanSpPeriodTypeID constant, read with 0 as its default. A row without that field is not
    // offered.
    if (ACriterion == QLatin1String("Period")) {
        const db::TField* type = ARow.FindField(QStringLiteral("SpPeriodType_ID"));
        const QString wanted = services::ReadConstValue(QStringLiteral("zkPlanSpPeriodTypeID"), QStringLiteral("0"), true);
        return type && type->AsString().trimmed() == wanted.trimmed();
    }
    auto it = FOffered.find(ACriterion);
    return it == FOffered.end() || (id && it->second.contains(id->AsString().trimmed()));
}

void TzkMainFilterFrm::SetClearDefaults()
{
    // finished inspections are left out unless asked for
    SetOp(QStringLiteral("State"), QStringLiteral("<>"));
    // With the operator set above, the default condition is a state other than ID 3. This 3 is a
    // row of the state book and has nothing to do with the 3 of ObjQN.
    CheckIDs(QStringLiteral("State"), {3});
}

// Resets what the declaration does not know of. MoreObjQN goes together with the special condition
// it describes, whereas ObjQN stays, since it follows from the register and not from the user's
// input.
void TzkMainFilterFrm::ClearOwn(bool AFullClear)
{
    MoreObjQN = 0;
    if (ObjFilterAdrFrm)
        ObjFilterAdrFrm->ClearEdits(AFullClear);
    MoreObj.Clear();
    MoreIsk.Clear();
    PageControl->setCurrentIndex(0);
}

// Opens the filter window of the given kind and keeps its result. A cancelled window returns early
// and leaves the previous condition whole. An accepted one replaces it, so there is one special
// condition at a time, for land plots or for property objects but not for both.
void TzkMainFilterFrm::BuildObjSpecial(int AObjQN)
{
    const bool land = AObjQN == 3;
    QString where, str;
    if (!RunSubFilter(land ? QStringLiteral("TLandFilterFrm") : QStringLiteral("TAppartFilterFrm"),
            land ? QStringLiteral("sLandTable") : QStringLiteral("sAppartTable"), where, str))
        return;
    MoreObj.SQLMemo->setPlainText(where);
    MoreObj.StrMemo->setPlainText(str);
    // The SQL text alone does not tell which table it was written for, and in a mixed register
    // ObjQN is 0 and cannot tell either. It is set only after acceptance, so it keeps matching the
    // text in the memos.
    MoreObjQN = AObjQN;
}

void TzkMainFilterFrm::BuildIskSpecial()
{
    QString where, str;
    if (!RunSubFilter(QStringLiteral("TIskReestrFilterFrm"), QStringLiteral("sIsk"), where, str))
        return;
    MoreIsk.SQLMemo->setPlainText(where);
    MoreIsk.StrMemo->setPlainText(str);
}

// Adds the revoked test to presc, so it stands with the other criteria on the decision. It also
// empties the IskZEdit operator when a special condition on claims exists: the isk subquery is
// tied to that combo, and BuildAfterSubqueries adds the claims condition itself. This changes the
// control on screen, not just the SQL.
void TzkMainFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    const QString revoked = OpText(QStringLiteral("RevokedZEdit"));
    // Both answers are compared with Y and only the operator changes. A null IsRevoked is read as
    // N, so such a decision passes for Нет and fails for Да. With the combo left empty nothing is
    // added.
    if (revoked == U("Да") || revoked == U("Нет"))
        AddFilterCondition(QStringLiteral("IsNull(IsRevoked,'N')"), U("Отменено (") + revoked + QLatin1Char(')'),
            revoked == U("Да") ? U("РАВНО") : U("НЕ РАВНО"), QStringLiteral("Y"), AState.Parts[QStringLiteral("presc")],
            AState.FilterStr);
    // the claims' own conditions say more than their presence
    if (!MoreIsk.SQL().isEmpty())
        SetOp(QStringLiteral("IskZEdit"), QString());
}

// Gathers the address, the violations, the object criteria, the decisions and the special
// condition into one structure, from which a single condition on the inspection's objects is made.
// This is the place where viol, obj and presc enter the query. The address part runs first, so its
// words precede those of the objects in FilterStr.
void TzkMainFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    TInspectionObjectParts objects;
    if (ObjFilterAdrFrm) {
        try {
            ObjFilterAdrFrm->BuildFilterSQL(objects.AddressSQL, AState.FilterStr);
        } catch (const std::exception&) {
            objects.AddressSQL.clear();
        }
    }
    objects.Violations = AState.Parts[QStringLiteral("viol")];
    objects.Objects = AState.Parts[QStringLiteral("obj")];
    objects.Prescriptions = AState.Parts[QStringLiteral("presc")];
    objects.SpecialSQL = MoreObj.SQL();
    objects.SpecialStr = MoreObj.Str();
    objects.ObjQN = ObjQN;
    // The kind counts only together with a condition. If 3 is still remembered from a land plot
    // condition but the SQL is now empty, 0 is passed on.
    objects.MoreObjQN = objects.SpecialSQL.isEmpty() ? 0 : MoreObjQN;
    AppendDirect(AState.Where, InspectionObjectsCondition(objects, AState.FilterStr));
    // Claims have no kind to choose between, so their SQL is wrapped and appended directly, with
    // its description added in the same comma-ended form as the other pieces.
    if (!MoreIsk.SQL().isEmpty()) {
        AppendDirect(AState.Where, InspectionClaimsCondition(MoreIsk.SQL()));
        AState.FilterStr += U("Иски(") + MoreIsk.Str() + QStringLiteral("),");
    }
}

} // namespace ormel::client::filters::objects

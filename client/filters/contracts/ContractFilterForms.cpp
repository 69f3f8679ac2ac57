// The lease contract windows: property lease (with other incomes, pledges and tax potential) and land
// lease. Their criteria on the contract row, the linked tables (objects, subjects, coefficients,
// claims), the previous and follow-up contracts, and the conditions nested windows build for them.
#include "client/filters/contracts/FilterWindows.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

namespace ormel::client::filters {

namespace {

using K = TEditKind;

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

// The rows every contract window has, over its own table's columns.
std::vector<TCriterionDecl> MainRows(bool ALand)
{
    std::vector<TCriterionDecl> r = {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
        {"StateZEdit/StateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "", "SpStateDogMemDS"},
        {"BaseZEdit/BaseDBEdit", "База", TOps::Refs, K::CheckList, "$M.SpBase_ID", "База", "", "SpBaseCDS"},
        {"ArDogTypeZEdit/ArDogTypeDBEdit", "Вид договора", TOps::Refs, K::CheckList,
            ALand ? "$M.SpLArDogType_ID" : "$M.SpArDogType_ID", "ВИД договора", "", ALand ? "SpLArDogTypeCDS" : "SpArDogTypeCDS"},
        {"ArTypeZEdit/ArTypeDBEdit", "Тип договора", TOps::Refs, K::CheckList, ALand ? "$M.SpLArType_ID" : "$M.SpArType_ID",
            "Тип договора", "", ALand ? "SpLArTypeCDS" : "SpArTypeCDS"},
        {"ArhReasonZEdit/ArhReasonEdit", "Причина растор.", TOps::Refs, K::CheckList, "$M.SpArhReason_ID", "Причина расторжения",
            "", "SpArhReasonCDS"},
        {"DogNumZEdit/DogNumEdit", "Номер", TOps::Text, K::Line, "$M.DogNum", "Номер"},
        {"DogDatZEdit/DogDatEdit", "Дата", TOps::Numbers, K::Date, "$M.DogDat", "Дата"},
        {"DogDatZEdit1/DogDatEdit1", "Дата", TOps::Numbers, K::Date, "$M.DogDat", "Дата"},
        {"UstRegNumZEdit/UstRegNumEdit", "Гос. рег. номер", TOps::TextEq, K::Line, "$M.UstRegNum", "Номер Гос.регистрации"},
        {"UstRegDatZEdit/UstRegDatEdit", "Гос. рег. дата", TOps::Numbers, K::Date, "$M.UstRegDat", "Дата Гос.регистрации"},
        {"BegdatZEdit/BegDatEdit", "Начало", TOps::Numbers, K::Date, "$M.BegDat", "Дата начала", "", nullptr, 0, "19000101"},
        {"PlanEndDatZEdit/PlanEndDatEdit", "План. окончание", TOps::Numbers, K::Date, "$M.PlanEndDat", "Дата планир. окончания"},
        {"EndDatZEdit/EndDatEdit", "Расторжение", TOps::Numbers, K::Date, "$M.EndDat", "Дата фактич. окончания", "", nullptr, 0,
            "20790101"},
        {"BegdatZEdit1/BegDatEdit1", "Начало", TOps::Numbers, K::Date, "$M.BegDat", "Дата начала", "", nullptr, 0, "19000101"},
        {"PlanEndDatZEdit1/PlanEndDatEdit1", "План. окончание", TOps::Numbers, K::Date, "$M.PlanEndDat",
            "Дата планир. окончания"},
        {"EndDatZEdit1/EndDatEdit1", "Расторжение", TOps::Numbers, K::Date, "$M.EndDat", "Дата фактич. окончания"},
        {"OsobZEdit/OsobEdit", "Особ. усл.", TOps::Text, K::Line, "$M.Osob", "Особые условия"},
        {"EndReasonZEdit/EndReasonEdit", "Прим. пр. растор.", TOps::Text, K::Line, "$M.EndReason",
            "Примечание причины расторжения"},
        {"DescriptZEdit/DescriptEdit", "Целевое исп.", TOps::Text, K::Line, "$M.Descript", "Целевое использование"},
        {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
        {"CreateDatZEdit/CreateDatEdit", "Дата создания", TOps::Numbers, K::Date, "$M.CreateDat", "Дата создания"}};
    if (!ALand) {
        r.push_back({"ArFormZEdit/ArFormDBEdit", "Форма", TOps::Refs, K::CheckList, "$M.SpArForm_ID", "Форма пользования", "",
            "SpArFormCDS"});
        r.push_back(
            {"NaprZEdit/NaprDBEdit", "Направление", TOps::Refs, K::CheckList, "$M.SpNapr_ID", "Направление", "", "SpNaprCDS"});
        r.push_back({"NaznZEdit/NaznDBEdit", "Назначение", TOps::Refs, K::CheckList, "$M.SpNazn_ID", "Заявленное назначение", "",
            "SpNaznCDS"});
    }
    return r;
}

// The tax-potential variant of the general tab.
std::vector<TCriterionDecl> TaxPotentialRows()
{
    return {{"NPKodZEdit/NPKodEdit", "Код", TOps::Numbers, K::Number, "$M.ID", "Код"},
        {"npStateZEdit/npStateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
            "SpStateNalogMemDS"},
        {"npDogNumZEdit/npDogNumEdit", "Условный номер", TOps::TextEq, K::Line, "$M.DogNum", "Условный номер"},
        {"npDogDatZEdit/npDogDatEdit", "Дата условного номера", TOps::Numbers, K::Date, "$M.DogDat", "Дата условного номера"},
        {"NPSpVidSobZEdit/NPSpVidSobEdit", "Вид собственности", TOps::Refs, K::CheckList, "$M.SpVidSob_ID", "Вид собственности",
            "", "SpVidSobCDS"},
        {"NPSpHozVedZEdit/NPSpHozVedEdit", "Вид права", TOps::Refs, K::CheckList, "$M.SpHozVed_ID", "Вид права", "",
            "SpHozVedCDS"},
        {"NPPrimZEdit/NPPrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}};
}

std::vector<TCriterionDecl> SubjectRows()
{
    return {
        {"ArSubjKodZEdit/ArSubjKodEdit", "Код субъекта", TOps::Numbers, K::Number, "ArSubj.Subj_ID", "Код субъекта", "arsubj"},
        {"ArSubjZEdit/ArSubjEdit", "Субъект", TOps::TextA, K::Line, "IsNull(M.FullName,'')+'#'+IsNull(M.Name,'')", "Субъект",
            "subjcard"},
        {"ArSubjINNZEdit/ArSubjINNEdit", "ИНН субъекта", TOps::Text, K::Line, "M.INN", "ИНН субъекта", "subjcard"},
        {"/ArSubjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "arsubj"}};
}

std::vector<TCriterionDecl> KoefRows(const char* AKoef)
{
    const bool land = QString::fromLatin1(AKoef) == QLatin1String("LKoef");
    return {{"/PenjaKoefNameDbEdit", "Ставка пени", TOps::Fixed, K::CheckList, land ? "LKoef.SpKoef_ID" : "Koef.SpKoef_ID",
                "Ставка пени", "penja", "SpKoefCDS"},
        {"PenjaKoefZEdit/PenjaKoefEdit", "Значение ставки пени", TOps::NumbersA, K::Number, land ? "LKoef.Val" : "Koef.Val",
            "Ставка пени", "penja", nullptr, 6},
        {"/PenjaKoefOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "penja"},
        {"/UVKoefNameDbEdit", "Ставка %УВ", TOps::Fixed, K::CheckList, land ? "LKoef.SpKoef_ID" : "Koef.SpKoef_ID", "Ставка %УВ",
            "uv", "SpKoefCDS"},
        {"UVKoefZEdit/UVKoefEdit", "Значение ставки %УВ", TOps::NumbersA, K::Number, land ? "LKoef.Val" : "Koef.Val",
            "Ставка %УВ", "uv", nullptr, 6},
        {"/UVKoefOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "uv"}};
}

std::vector<TCriterionDecl> OtherRows()
{
    return {{"PredArenda", "Предыдущий договор", TOps::Presence, K::OperatorOnly, "", ""},
        {"PredArDogTypeZEdit/PredArDogTYpeDBEdit", "Вид пред. договора", TOps::Refs, K::CheckList, "SpArDogType_ID",
            "ВИД договора", "pred", "SpArDogTypeCDS"},
        {"NextArenda", "Следующий договор", TOps::Presence, K::OperatorOnly, "", ""},
        {"NextArDogTypeZEdit/NextArDogTypeDBEdit", "Вид след. договора", TOps::Refs, K::CheckList, "SpArDogType_ID",
            "ВИД договора", "next", "SpArDogTypeCDS"},
        {"CheckNameZEdit/", "Признаки", TOps::Presence, K::OperatorOnly, "", ""},
        {"/CheckNameDBEdit", "Признак", TOps::Fixed, K::CheckList, "SpCheckName_ID", "Признак", "checks", "SpCheckNameCDS"},
        {"FileZedit/", "Файлы", TOps::Presence, K::OperatorOnly, "", ""},
        {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::Text, K::Line, "Name", "Имя файла", "files"},
        {"FilePrimZEdit/FilePrimEdit", "Примечание к файлу", TOps::Text, K::Line, "Prim", "Примечание к файлу", "files"},
        {"IsCardLockEdit/", "Блокировки карточки", TOps::Presence, K::OperatorOnly, "", ""},
        {"SpCardLockReasonZEdit/SpCardLockReasonEdit", "Причина блокировки", TOps::Refs, K::CheckList, "SpCardLockReason_ID",
            "Причина", "cardlock", "SpCardLockReasonCDS"},
        {"CardLockBegDatZEdit/CardLockBegDatEdit", "Блокировка с", TOps::Numbers, K::Date, "BegDat", "Дата начала", "cardlock",
            nullptr, 0, "19000101"},
        {"CardLockPrimZEdit/CardLockPrimEdit", "Примечание блокировки", TOps::Text, K::Line, "Prim", "Примечание", "cardlock"},
        {"/IsCardLockOnDatEdit", "Блокировка на дату", TOps::Fixed, K::OnDate, "", "", "cardlock"},
        {"NeedUNachPlatCB/", "Требует администрирование поступлений", TOps::YesNo, K::OperatorOnly, "", ""},
        {"DoneUnachPlatCB/", "Администрирование поступлений проведено", TOps::YesNo, K::OperatorOnly, "", ""}};
}

TFilterDecl ArendaDecl()
{
    return {.Title = "Параметры фильтрации договоров имущества/прочих доходов",
        .QueryKind = 5,
        .Tabs = {{"MainTab", "Общие", MainRows(false)}, {"NPMainTab", "Общие", TaxPotentialRows()},
            {"ObjTab", "Объекты",
                {{"ArObjZEdit/ArObjEdit", "Код объекта", TOps::NumbersA, K::Number, "ArObj.Obj_ID", "Объект", "arobj"},
                    {"ObjLocationZEdit/ObjLocationEdit", "Расположение", TOps::Text, K::Line, "M.Location",
                        "Расположение/Литеры/Номера на плане", "premises"},
                    {"/ArObjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "arobj"}}},
            {"TabSheet2", "Субъекты", SubjectRows()}, {"KoefTab", "Коэффициенты", KoefRows("Koef")},
            {"IskTab", "Иски", {{"Isk", "Претензионная работа по договору", TOps::Presence, K::OperatorOnly, "", ""}}},
            {"OtherTab", "Другое", OtherRows()}},
        .Subqueries = {{"isk", "Isk", "Arenda_ID", "$M.ID", "Претензионная работа по договору ", "Isk"},
            {"penja", "Koef With (NoLock) Left Outer Join SpKoef On Koef.SpKoef_ID=SpKoef.ID", "Key_ID", "$M.ID", "Ставка пени",
                "PenjaKoef", "PenjaKoefOnDat", "Koef", nullptr, " IsNull(sysSpGroup_ID,0) = 1 and "},
            {"uv", "Koef With (NoLock) Left Outer Join SpKoef On Koef.SpKoef_ID=SpKoef.ID", "Key_ID", "$M.ID", "Ставка %УВ",
                "UVKoef", "UVKoefOnDat", "Koef", nullptr, " IsNull(sysSpGroup_ID,0) = 2 and "},
            {"arsubj", "ArSubj", "Key_ID", "$M.Main_ID", "Субъект", "ArSubj", "ArSubjOnDat"},
            {"checks", "Checks", "Key_ID", "$M.ID", "Признаки", "CheckNameZEdit"},
            {"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"},
            {"cardlock", "CardLock", "Key_ID", "$M.Main_ID", "Блокировки карточки", "IsCardLockEdit", "IsCardLockOnDat"},
            {"arobj",
                "ArObj Left Outer Join Adr On Adr.Key_ID=ArObj.Obj_ID Left Join SpArea A1 On A1.ID=Adr.SpArea_ID Left Join SpNP "
                "N "
                "On N.ID=Adr.SpNP_ID Left Join SpStreet S On S.ID=Adr.SpStreet_ID Left Join SpGorod G Left Join SpArea A On "
                "A.ID=G.SpArea_ID On G.ID=Adr.SpGorod_ID\r\n left outer join ArObj_Formula Arf on Arf.Key_Id in (ArObj.Id, "
                "M.Main_ID)",
                "Key_ID", "$M.Main_ID", "Объект", "ArObj", "ArObjOnDat", "ArObj"}},
        .FullClearCaption = "Очистить полностью (показать все договоры)",
        .ChainItems = {U("только в договорах"), U("в договорах и ДС"), U("только в ДС")},
        .ChainTable = "Arenda",
        .ExtraCheck = "ClosedCB",
        .ExtraCheckCaption = "Включая \"закрытые\"",
        .QuickSection = "Arenda",
        .QuickGroups = {U("QFilterMainCB|Основные данные|InMain"), U("QFilterAdrCB|Основной адрес объекта|InAdr")}};
}

TFilterDecl LArendaDecl()
{
    TFilterDecl d = ArendaDecl();
    d.Title = "Параметры фильтрации договоров аренды земли";
    d.QueryKind = 8;
    d.Tabs = {{"MainTab", "Общие", MainRows(true)}, {"NPMainTab", "Общие", TaxPotentialRows()},
        {"ObjTab", "Объекты",
            {{"ArObjZEdit/ArObjEdit", "Код участка", TOps::NumbersA, K::Number, "ArObj.Obj_ID", "Объект", "arobj"},
                {"KNumZEdit/KNumEdit", "Кад.номер", TOps::Text, K::Line, "Land.KNum", "Кад.номер", "arobj"},
                {"FullKNumZEdit/FullKNumEdit", "Полный Кад.номер", TOps::Text, K::Line, "Land.NormalKNum", "Полный Кад.номер",
                    "arobj", nullptr, 0, "", {}, true},
                {"ObjSZEdit/ObjSEdit", "Площадь", TOps::Numbers, K::Number, "LKoef.Val", "Площадь", "arobj", nullptr, 2},
                {"/ObjSOnDatEdit", "Площадь на дату", TOps::Fixed, K::OnDate, "", "", "arobj"},
                {"/ArObjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "arobj"}}},
        {"TabSheet2", "Субъекты", SubjectRows()}, {"KoefTab", "Коэффициенты", KoefRows("LKoef")},
        {"IskTab", "Иски", {{"Isk", "Претензионная работа по договору", TOps::Presence, K::OperatorOnly, "", ""}}},
        {"OtherTab", "Другое", OtherRows()}};
    // the objects' Exists is composed by the window: its joins follow the criteria used
    d.Subqueries = {{"isk", "Isk", "Arenda_ID", "$M.ID", "Претензионная работа по договору ", "Isk"},
        {"penja", "LKoef With (NoLock) Left Join SpKoef On LKoef.SpKoef_ID=SpKoef.ID", "Key_ID", "$M.ID", "Ставка пени",
            "PenjaKoef", "PenjaKoefOnDat", "LKoef", nullptr, " IsNull(sysSpGroup_ID,0) = 1 and "},
        {"uv", "LKoef With (NoLock) Left Outer Join SpKoef On LKoef.SpKoef_ID=SpKoef.ID", "Key_ID", "$M.ID", "Ставка %УВ",
            "UVKoef", "UVKoefOnDat", "LKoef", nullptr, " IsNull(sysSpGroup_ID,0) = 2 and "},
        {"arsubj", "ArSubj", "Key_ID", "$M.Main_ID", "Субъект", "ArSubj", "ArSubjOnDat"},
        {"checks", "Checks", "Key_ID", "$M.ID", "Признаки", "CheckNameZEdit"},
        {"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"},
        {"cardlock", "CardLock", "Key_ID", "$M.Main_ID", "Блокировки карточки", "IsCardLockEdit", "IsCardLockOnDat"}};
    d.ChainTable = "LArenda";
    d.QuickSection = "LArenda";
    return d;
}

} // namespace

QString TSpecialCondition::SQL() const
{
    return SQLMemo ? SQLMemo->toPlainText().trimmed() : QString();
}

QString TSpecialCondition::Str() const
{
    return StrMemo ? StrMemo->toPlainText().trimmed() : QString();
}

void TSpecialCondition::Clear()
{
    if (SQLMemo)
        SQLMemo->clear();
    if (StrMemo)
        StrMemo->clear();
}

// The windows that build special conditions for another: made by class, shown modally by the caller.
std::unique_ptr<TCriteriaFilterFrm> MakeNestedFilterWindow(const QString& AClass, QWidget* AParent);

TContractFilterFrm::TContractFilterFrm(const TFilterDecl& ADecl, QWidget* AParent)
    : TCriteriaFilterFrm(ADecl, AParent)
{
    AddSpecialGroup(
        QStringLiteral("OtherTab"), U("Особые условия на предыдущий договор"), MorePredArenda, PredArendaFilterBtn, "PredArenda");
    AddSpecialGroup(QStringLiteral("OtherTab"), U("Особые условия на следующий (переоформленный) договор"), MoreNextArenda,
        NextArendaFilterBtn, "NextArenda");
    AddSpecialGroup(QStringLiteral("TabSheet2"), U("Особые условия на субъекта"), MoreArSubj, UrFizFilterBtn, "UrFiz");
    AddSpecialGroup(
        QStringLiteral("OtherTab"), U("Особые условия на поступления"), MorePPJournal, PPJournalFilterBtn, "PPJournal");
    const QString self = QString::fromLatin1(ADecl.ChainTable) == QLatin1String("LArenda") ? QStringLiteral("TLArendaFilterFrm")
                                                                                           : QStringLiteral("TArendaFilterFrm");
    connect(PredArendaFilterBtn, &QPushButton::clicked, this, [this, self] { RunNestedWindow(MorePredArenda, self, QString()); });
    connect(NextArendaFilterBtn, &QPushButton::clicked, this, [this, self] { RunNestedWindow(MoreNextArenda, self, QString()); });
    connect(UrFizFilterBtn, &QPushButton::clicked, this,
        [this] { RunNestedWindow(MoreArSubj, QStringLiteral("TUrFizFilterFrm"), QStringLiteral("sUrFiz")); });
    connect(PPJournalFilterBtn, &QPushButton::clicked, this,
        [this] { RunNestedWindow(MorePPJournal, QStringLiteral("TUppJournalFilterFrm"), QString()); });
    PageControl->setTabVisible(PageControl->indexOf(Tab(QStringLiteral("NPMainTab"))), false);
    ShowFirstDogForGroupCB = new QCheckBox(U("Показывать один \"договор\" для группы"), Tab(QStringLiteral("OtherTab")));
    ShowFirstDogForGroupCB->setObjectName(QStringLiteral("ShowFirstDogForGroupCB"));
    ShowFirstDogForGroupCB->setToolTip(U("Из договоров одной группы показывается первый"));
    if (auto* v = qobject_cast<QBoxLayout*>(Tab(QStringLiteral("OtherTab"))->layout()))
        v->insertWidget(v->count() - 1, ShowFirstDogForGroupCB);
}

QGroupBox* TContractFilterFrm::AddSpecialGroup(
    const QString& ATab, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton, const char* AName)
{
    QWidget* page = Tab(ATab);
    auto* group = new QGroupBox(ACaption, page);
    auto* lay = new QGridLayout(group);
    const QString stem = QString::fromLatin1(AName);
    APair.SQLMemo = new ui::TOrmelMemo(group);
    APair.SQLMemo->setObjectName(QStringLiteral("More") + stem + QStringLiteral("SQLMemo"));
    APair.SQLMemo->setReadOnly(true);
    APair.StrMemo = new ui::TOrmelMemo(group);
    APair.StrMemo->setObjectName(QStringLiteral("More") + stem + QStringLiteral("StrMemo"));
    APair.StrMemo->setReadOnly(true);
    for (ui::TOrmelMemo* m : {APair.SQLMemo, APair.StrMemo})
        m->setFixedHeight(44);
    AButton = new QPushButton(U("Построить особые условия фильтрации"), group);
    AButton->setObjectName(stem + QStringLiteral("FilterBtn"));
    auto* clear = new QPushButton(U("Очистить особые условия"), group);
    connect(clear, &QPushButton::clicked, this, [&APair] { APair.Clear(); });
    lay->addWidget(APair.StrMemo, 0, 0, 1, 2);
    lay->addWidget(AButton, 1, 0);
    lay->addWidget(clear, 1, 1);
    if (auto* v = qobject_cast<QBoxLayout*>(page->layout()))
        v->insertWidget(v->count() - 1, group);
    return group;
}

void TContractFilterFrm::RunNestedWindow(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName)
{
    std::unique_ptr<TCriteriaFilterFrm> w = MakeNestedFilterWindow(AClass, this);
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
    if (auto* upp = dynamic_cast<TUppJournalFilterFrm*>(w.get())) {
        int reestr = 0;
        try {
            reestr = services::GetUNPReestrForArDogType(services::GetFirstReestrID(&ReestrMenuItem));
        } catch (const std::exception&) {
            reestr = 0;
        }
        upp->PrepareAsBuilder(reestr);
    } else {
        w->PrepareAsPicker();
    }
    if (w->exec() == QDialog::Accepted) {
        APair.SQLMemo->setPlainText(w->WhereFilterSQL);
        APair.StrMemo->setPlainText(w->FilterStr);
    }
}

void TContractFilterFrm::PrepareForReestr()
{
    FTaxPotential = false;
    if (ReestrMenuItem.ID != 0) {
        try {
            FTaxPotential = services::IsReestrItemOverlapping(&ReestrMenuItem, QStringLiteral("sNPForm"));
        } catch (const std::exception&) {
            FTaxPotential = false; // no tax-potential item in this tree
        }
    }
    PageControl->setTabVisible(PageControl->indexOf(Tab(QStringLiteral("NPMainTab"))), FTaxPotential);
    PageControl->setTabVisible(PageControl->indexOf(Tab(QStringLiteral("MainTab"))), !FTaxPotential);
    PageControl->setTabVisible(PageControl->indexOf(Tab(QStringLiteral("KoefTab"))), !FTaxPotential);
    PageControl->setCurrentWidget(Tab(FTaxPotential ? QStringLiteral("NPMainTab") : QStringLiteral("MainTab")));
}

bool TContractFilterFrm::RowTakesPart(const TCriterionDecl& ARow) const
{
    // the hidden general tab's editors add nothing
    for (const TTabDecl& t : Decl().Tabs) {
        const bool np = QString::fromLatin1(t.Name) == QLatin1String("NPMainTab");
        const bool main = QString::fromLatin1(t.Name) == QLatin1String("MainTab");
        if (!np && !main)
            continue;
        for (const TCriterionDecl& r : t.Rows)
            if (&r == &ARow)
                return np ? FTaxPotential : !FTaxPotential;
    }
    return true;
}

QString TContractFilterFrm::ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const
{
    const QString name = CriterionNames(ARow.Name).Key;
    // a comparison with the planned end takes the latest among the main contract and its agreements
    if ((name == QLatin1String("PlanEndDat") || name == QLatin1String("PlanEndDat1")) && AOperator.size() < 5)
        return QStringLiteral("(Select Max(PlanEndDat) From ") + QString::fromLatin1(ContractTable())
            + QStringLiteral(" Where Main_ID=M.Main_ID)");
    return TCriteriaFilterFrm::ColumnFor(ARow, AOperator);
}

QString TContractFilterFrm::ChainContractText(bool ANext, const QString& APart, TBuildState& AState) const
{
    const QString op = OpText(ANext ? QStringLiteral("NextArenda") : QStringLiteral("PredArenda"));
    const TSpecialCondition& more = ANext ? MoreNextArenda : MorePredArenda;
    const bool absent = op == U("Отсутствует");
    if (!absent && op != U("Присутствует") && more.SQL().isEmpty() && APart.trimmed().isEmpty())
        return {};
    const QString t = QString::fromLatin1(ContractTable());
    const QString link = ANext ? QStringLiteral(" M.PredArenda_ID=MainM.ID ") : QStringLiteral(" M.ID=MainM.PredArenda_ID ");
    QString text = QStringLiteral("Exists(Select M.ID From ") + t + QStringLiteral(" M Where ")
        + (APart.trimmed().isEmpty() ? link.mid(1) : APart + link);
    if (!more.SQL().isEmpty())
        text += QStringLiteral(" And ") + CRLF + QStringLiteral("      ") + more.SQL()
            + (ANext ? U("  /*---Особые условия на следующий (переоформленный) договор---*/")
                     : U("  /*---Особые условия на предыдущий договор---*/"));
    text += CRLF + QStringLiteral("    )");
    if (absent)
        text = QStringLiteral("Not(") + text + QLatin1Char(')');
    AState.FilterStr
        += (ANext ? U("Следующий (переоформленный) договор(") : U("Предыдущий договор(")) + more.Str() + QStringLiteral("),");
    return text;
}

void TContractFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    // the subject's own criteria become the subject links' condition
    QString card = AState.Parts[QStringLiteral("subjcard")];
    if (!MoreArSubj.SQL().isEmpty()) {
        card += (card.isEmpty() ? QString() : CRLF) + MoreArSubj.SQL() + U("/*---Особые условия на субъекта---*/");
        AState.FilterStr += U("Субъект(") + MoreArSubj.Str() + QStringLiteral("),");
    }
    if (!card.trimmed().isEmpty()) {
        QString& link = AState.Parts[QStringLiteral("arsubj")];
        link += (link.isEmpty() ? QString() : CRLF) + QStringLiteral("ArSubj.Subj_ID in (Select M.ID From UrFiz M Where ") + CRLF
            + services::CutTrailingAnd(card.trimmed()) + CRLF + QStringLiteral(") And ");
    }
    // the premises' own criteria become the object links' condition
    const QString premises = AState.Parts[QStringLiteral("premises")];
    if (!premises.trimmed().isEmpty()) {
        QString& obj = AState.Parts[QStringLiteral("arobj")];
        obj += (obj.isEmpty() ? QString() : CRLF) + QStringLiteral("ArObj.Obj_ID in (Select M.ID From Appart M Where ") + CRLF
            + services::CutTrailingAnd(premises.trimmed()) + CRLF + U(") /*---Особые условия на объект договора---*/ And ");
    }
}

void TContractFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    AppendDirect(AState.Where, ChainContractText(false, AState.Parts[QStringLiteral("pred")], AState));
    AppendDirect(AState.Where, ChainContractText(true, AState.Parts[QStringLiteral("next")], AState));
    if (ShowFirstDogForGroupCB->isChecked()) {
        const QString t = QString::fromLatin1(ContractTable());
        AppendDirect(AState.Where,
            QStringLiteral("Not Exists(Select ID From ") + t
                + U(" Where ID=Main_ID And Group_ID=MainM.Group_ID And ID<MainM.ID) /*Показывать один \"договор\" для группы*/"));
        AState.FilterStr += U("Показывать один \"договор\" для группы,");
    }
    // the receipt-administration marks: "Нет" is the same test negated, so the work name's case never matters
    for (const auto& [row, work, caption] :
        {std::tuple {"NeedUNachPlatCB", "NeedUNachPlat", "Требует администрирование поступлений"},
            std::tuple {"DoneUnachPlatCB", "DoneUnachPlat", "Администрирование поступлений проведено"}}) {
        const QString op = OpText(QString::fromLatin1(row));
        if (op != U("Да") && op != U("Нет"))
            continue;
        const QString mark = U(caption) + QStringLiteral(" (") + op + QLatin1Char(')');
        AppendDirect(AState.Where,
            QString(op == U("Нет") ? QStringLiteral("not ") : QString())
                + QStringLiteral("exists(select ID from Checks where Key_ID =M.Main_ID and SpCheckName_ID = (select ID from "
                                 "SpCheckName where WorkName iLike '")
                + QString::fromLatin1(work) + QStringLiteral("' Limit 1) Limit 1) /*") + mark + QStringLiteral("*/"));
        AState.FilterStr += mark + QLatin1Char(',');
    }
    if (!MorePPJournal.SQL().isEmpty()) {
        AppendDirect(AState.Where,
            QStringLiteral("Exists (Select UNachPlat.id from UNachPlat Where UNachPlat.Arenda_ID = $M.Main_ID And "
                           "UPPJournal_ID in (Select M.ID From UPPJournal M Where ")
                + CRLF + MorePPJournal.SQL() + U(") /*---Особые условия на поступления---*/)"));
        AState.FilterStr += U("Поступления(") + MorePPJournal.Str() + QStringLiteral("),");
    }
}

TArendaFilterFrm::TArendaFilterFrm(QWidget* AParent)
    : TContractFilterFrm(ArendaDecl(), AParent)
{
    setObjectName(QStringLiteral("ArendaFilterFrm"));
}

QString TArendaFilterFrm::QuickFilterSQL(const QString& AText) const
{
    return GetArendaQuickFilterSQL(
        AText, QuickGroupChecked(QStringLiteral("InMain")), QuickGroupChecked(QStringLiteral("InAdr")));
}

TLArendaFilterFrm::TLArendaFilterFrm(QWidget* AParent)
    : TContractFilterFrm(LArendaDecl(), AParent)
{
    setObjectName(QStringLiteral("LArendaFilterFrm"));
}

QString TLArendaFilterFrm::QuickFilterSQL(const QString& AText) const
{
    return GetLArendaQuickFilterSQL(
        AText, QuickGroupChecked(QStringLiteral("InMain")), QuickGroupChecked(QStringLiteral("InAdr")));
}

void TLArendaFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    // the objects' Exists joins exactly the tables its conditions name, and the area's own when its date is tested
    QString part = AState.Parts[QStringLiteral("arobj")];
    const TDateTime areaDate = DateOf(QStringLiteral("ObjSOnDat"));
    QString extra;
    if (areaDate.Value() > 0)
        extra = QStringLiteral("('") + areaDate.ToQDate().toString(QStringLiteral("yyyyMMdd"))
            + U("' BetWeen IsNull(LKoef.BegDat,'19000101') And IsNull(LKoef.EndDat,'20790101')) /*площадь на дату*/");
    QString table = QStringLiteral("ArObj");
    if (part.contains(QLatin1String("Land.")))
        table += QStringLiteral(" Left Join Land On Land.Id=ArObj.Obj_ID");
    if (part.contains(QLatin1String("LKoef.")) || !extra.isEmpty())
        table += QStringLiteral(" Left Join LKoef With (NoLock) On LKoef.Key_ID=ArObj.Obj_ID And LKoef.SpKoef_ID=1");
    if (!extra.isEmpty() && !part.trimmed().isEmpty() && !part.trimmed().endsWith(QLatin1String("and"), Qt::CaseInsensitive))
        part += QStringLiteral(" and ");
    AddExistsCondition(part, table, AState.Where, AState.FilterStr, U("Объект"), OpText(QStringLiteral("ArObj")),
        DateOf(QStringLiteral("ArObjOnDat")), QStringLiteral("$M.Main_ID"), QString(), extra, QStringLiteral("Key_ID"), QString(),
        QStringLiteral("ArObj"));
    TContractFilterFrm::BuildAfterSubqueries(AState);
}

ORMEL_REGISTER_WINDOW(TArendaFilterFrm, &TArendaFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TLArendaFilterFrm, &TLArendaFilterFrm::Init);

} // namespace ormel::client::filters

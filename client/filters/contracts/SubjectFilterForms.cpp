// The subject windows: the full filter of the subject register (names and documents with their
// history, sub-objects, claims, queues, contracts, receipts) and the short search of a person.
#include "client/filters/contracts/FilterWindows.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace ormel::client::filters {

std::unique_ptr<TCriteriaFilterFrm> MakeNestedFilterWindow(const QString& AClass, QWidget* AParent);

namespace {

using K = TEditKind;

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

TFilterDecl UrFizDecl()
{
    return {.Title = "Параметры фильтрации субъектов",
        .QueryKind = 4,
        .Tabs
        = {{"MainTab", "Основные данные",
               {{"KodZEdit/KodEdit", "Код субъекта", TOps::Codes, K::Codes, "$M.ID", "Код субъекта"},
                   {"NKarZEdit/NKarEdit", "Номер карточки", TOps::Text, K::Line, "$M.NKar", "Номер карточки"},
                   {"StateZEdit/StateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
                       "SpStateSubjMemDS"},
                   {"INNZEdit/INNEdit", "ИНН", TOps::Text, K::Line, "$M.INN", "ИНН"},
                   {"NameZEdit/NameEdit", "Наименование", TOps::Text, K::Line, "IsNull($M.Name,'')+'#'+IsNull($M.FullName,'')",
                       "Наименование", "names"},
                   {"FullNameZEdit/FullNameEdit", "Полное наим-ние", TOps::Text, K::Line, "$M.FullName", "Полное наименование",
                       "names"},
                   {"ShortNameZEdit/ShortNameEdit", "Краткое наим-ние", TOps::Text, K::Line, "$M.Name", "Краткое наименование",
                       "names"},
                   {"SurNameZEdit/SurNameEdit", "Фамилия", TOps::Text, K::Line, "$M.SurName", "Фамилия", "names"},
                   {"FirstNameZEdit/FirstNameEdit", "Имя", TOps::Text, K::Line, "$M.FirstName", "Имя", "names"},
                   {"PatronymicZEdit/PatronymicEdit", "Отчество", TOps::Text, K::Line, "$M.Patronymic", "Отчество", "names"},
                   {"BaseZEdit/BaseEdit", "База", TOps::Refs, K::CheckList, "$M.SpBase_ID", "База", "", "SpBaseCDS"},
                   {"DatRZEdit/DatREdit", "Дата рождения", TOps::Numbers, K::Date, "$M.DatR", "Дата рождения"},
                   {"DeathDatZEdit/DeathDatEdit", "Дата смерти", TOps::Numbers, K::Date, "$M.DeathDat", "Дата смерти"},
                   {"PolZEdit/PolEdit", "Пол", TOps::Refs, K::CheckList, "$M.SpPol_ID", "Пол", "", "SpPolCDS"},
                   {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}}},
            {"DocComTab", "Документы и комиссии",
                {{"PaspSerZEdit/PaspSerEdit", "Серия", TOps::Text, K::Line, "$M.PaspSer", "Серия уд.личности", "pasp"},
                    {"PaspNumZEdit/PaspNumEdit", "Номер", TOps::Text, K::Line, "$M.PaspNum", "№ уд.личности", "pasp"},
                    {"PaspDatZEdit/PaspDatEdit", "Дата выдачи", TOps::Numbers, K::Date, "$M.PaspDat", "Дата уд.личности", "pasp"},
                    {"PaspOrgZEdit/PaspOrgEdit", "Кем выдан", TOps::Text, K::Line, "$M.PaspOrg", "Кем выдано уд.личности",
                        "pasp"}}},
            {"OtherTab", "Другое", {{"Isk", "Претензионная работа", TOps::Presence, K::OperatorOnly, "", ""}}},
            {"CMCTab", "Очереди", {{"CMC", "Включен в очередь", TOps::YesNo, K::OperatorOnly, "", ""}}}},
        .Subqueries = {{"isk",
            "Isk left outer join (select Isk_ID, Subj_ID from IskPlaintiff union all select Isk_ID, Subj_ID from IskRespondent "
            "union all select Isk_ID, Subj_ID from IskThirdSide) AllurFiz on Isk.ID = AllurFiz.Isk_ID",
            "AllUrFiz.Subj_ID", "$M.ID", "Претензионная работа", "Isk", nullptr, "Isk"}},
        .ClearCaption = "Очистить (фильтр на не архивные объекты)",
        .FullClearCaption = "Очистить полностью (показать все объекты)",
        .ChainTable = "UrFiz",
        .ExtraCheck = "SubObjCB",
        .ExtraCheckCaption = "Включая подобъекты",
        .ExtraCheckIsChain = true,
        .QuickSection = "UrFiz",
        .QuickGroups = {U("QFilterMainCB|Основные данные|InMain"), U("QFilterPaspCB|Удостоверение личности|InPasp"),
            U("QFilterAdrCB|Основной адрес|InAdr")}};
}

// A group of criteria joined into main: its own conditions, or those of any one of its history rows.
void JoinWithHistory(
    QString& AMain, QString APart, bool AWithHistory, const QString& ATable, const QString& ALink, const QString& ACaption)
{
    if (APart.trimmed().isEmpty())
        return;
    if (!AWithHistory) {
        AMain += (AMain.isEmpty() ? QString() : CRLF) + APart;
        return;
    }
    if (!AMain.isEmpty())
        AMain += CRLF;
    QString h, str;
    AddExistsCondition(RemoveMainAlias(APart), ATable, h, str, ACaption, QString(), TDateTime(), QStringLiteral("$M.ID"),
        QString(), QString(), ALink);
    APart = APart.trimmed();
    APart.chop(3);
    AMain += QStringLiteral("((") + APart + QStringLiteral(") or ") + CRLF + QLatin1Char('(') + h + QStringLiteral(")) and ");
}

QGroupBox* SpecialGroup(
    QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton, const QString& AStem)
{
    auto* group = new QGroupBox(ACaption, APage);
    auto* lay = new QGridLayout(group);
    APair.SQLMemo = new ui::TOrmelMemo(group);
    APair.SQLMemo->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("SQLMemo"));
    APair.SQLMemo->setReadOnly(true);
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
    if (auto* upp = dynamic_cast<TUppJournalFilterFrm*>(w.get()))
        upp->PrepareAsBuilder(0);
    else
        w->PrepareAsPicker();
    if (w->exec() == QDialog::Accepted) {
        APair.SQLMemo->setPlainText(w->WhereFilterSQL);
        APair.StrMemo->setPlainText(w->FilterStr);
    }
}

// The short window's values handed to the next full window ("Полный фильтр").
bool& ShortValuesPending()
{
    static bool pending = false;
    return pending;
}

} // namespace

TUrFizFilterFrm::TUrFizFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(UrFizDecl(), AParent)
{
    setObjectName(QStringLiteral("UrFizFilterFrm"));
    WithHistEdit = new QCheckBox(U("с учетом истории"), Tab(QStringLiteral("MainTab")));
    WithHistEdit->setObjectName(QStringLiteral("WithHistEdit"));
    WithPaspHist = new QCheckBox(U("с учетом истории"), Tab(QStringLiteral("DocComTab")));
    WithPaspHist->setObjectName(QStringLiteral("WithPaspHist"));
    for (auto [cb, tab] : {std::pair {WithHistEdit, "MainTab"}, std::pair {WithPaspHist, "DocComTab"}})
        if (auto* v = qobject_cast<QBoxLayout*>(Tab(QString::fromLatin1(tab))->layout()))
            v->insertWidget(v->count() - 1, cb);
    QWidget* queues = Tab(QStringLiteral("CMCTab"));
    auto* box = new QGroupBox(U("Участие в очереди"), queues);
    auto* lay = new QGridLayout(box);
    const std::pair<QCheckBox**, const char*> checks[] = {{&CMCIsApplicantEdit, "Заявитель"},
        {&CMCApplicantIsOsnEdit, "основной"}, {&CMCIsFamilyEdit, "Член семьи заявителя"}, {&CMCFamilyIsOsnEdit, "основного"}};
    const char* names[] = {"CMCIsApplicantEdit", "CMCApplicantIsOsnEdit", "CMCIsFamilyEdit", "CMCFamilyIsOsnEdit"};
    int i = 0;
    for (auto [member, caption] : checks) {
        *member = new QCheckBox(U(caption), box);
        (*member)->setObjectName(QString::fromLatin1(names[i]));
        lay->addWidget(*member, i / 2, i % 2);
        ++i;
    }
    if (auto* v = qobject_cast<QBoxLayout*>(queues->layout()))
        v->insertWidget(v->count() - 1, box);
    SpecialGroup(queues, U("Особые условия на карточки очереди"), MoreCMC, CMCFilterBtn, QStringLiteral("CMC"));
    SpecialGroup(
        Tab(QStringLiteral("OtherTab")), U("Особые условия на договоры"), MoreArenda, ArendaFilterBtn, QStringLiteral("Arenda"));
    SpecialGroup(Tab(QStringLiteral("OtherTab")), U("Особые условия на поступления"), MorePPJournal, PPJournalFilterBtn,
        QStringLiteral("PPJournal"));
    connect(CMCFilterBtn, &QPushButton::clicked, this,
        [this] { RunPicker(this, MoreCMC, QStringLiteral("TCMCFilterFrm"), QStringLiteral("sCMC")); });
    connect(ArendaFilterBtn, &QPushButton::clicked, this,
        [this] { RunPicker(this, MoreArenda, QStringLiteral("TArendaFilterFrm"), QStringLiteral("sArenda")); });
    connect(PPJournalFilterBtn, &QPushButton::clicked, this,
        [this] { RunPicker(this, MorePPJournal, QStringLiteral("TUppJournalFilterFrm"), QString()); });
}

void TUrFizFilterFrm::SetClearDefaults()
{
    WithPaspHist->setChecked(true);
    WithHistEdit->setChecked(false);
    if (ShortValuesPending()) {
        // the short window's values, once
        ShortValuesPending() = false;
        const services::TUrFizFieldsRec& r = services::NewUrFizFields();
        const std::pair<const Variant*, const char*> texts[] = {{&r.SurName, "SurName"}, {&r.FirstName, "FirstName"},
            {&r.Patronymic, "Patronymic"}, {&r.PaspSer, "PaspSer"}, {&r.PaspNum, "PaspNum"}, {&r.PaspOrg, "PaspOrg"}};
        for (auto [v, name] : texts)
            if (!v->IsEmptyOrNull())
                SetText(QString::fromLatin1(name), v->AsString());
    }
}

void TUrFizFilterFrm::ExtInit(const QString& AName, const QString& AINN)
{
    SetText(QStringLiteral("Name"), AName);
    SetText(QStringLiteral("INN"), AINN);
}

QString TUrFizFilterFrm::ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const
{
    // the INN with its history: the subject's INNs of all times in one text
    if (CriterionNames(ARow.Name).Key == QLatin1String("INN") && WithHistEdit->isChecked())
        return QStringLiteral("dbo.GetHistINNListStr($M.ID,1)");
    return TCriteriaFilterFrm::ColumnFor(ARow, AOperator);
}

void TUrFizFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    const QString innOp = OpText(QStringLiteral("INN")).toUpper();
    if (WithHistEdit->isChecked() && HasValue(QStringLiteral("INN")) && innOp != U("СОДЕРЖИТ") && innOp != U("НЕ СОДЕРЖИТ")) {
        services::ShowError(U("Поиск по ИНН с учетом истории поддерживает только операции \"Содержит\"/\"Не содержит\"!"));
        AState.Aborted = true;
        return;
    }
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("names")], WithHistEdit->isChecked(),
        QStringLiteral("UrFizNameHist"), QStringLiteral("UrFiz_ID"), U("Наименование"));
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("pasp")], WithPaspHist->isChecked(), QStringLiteral("Pasp"),
        QStringLiteral("Key_ID"), U("Удостоверение личности"));
}

void TUrFizFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    const QString cmc = OpText(QStringLiteral("CMC"));
    if ((cmc == U("Да") || cmc == U("Нет")) && (CMCIsApplicantEdit->isChecked() || CMCIsFamilyEdit->isChecked())) {
        QString q;
        if (CMCIsApplicantEdit->isChecked())
            q = QStringLiteral("    select Key_ID, UrFiz_ID from CMCApplicant")
                + (CMCApplicantIsOsnEdit->isChecked() ? QStringLiteral(" where IsNull(IsOsn,'N') = 'Y'") : QString());
        if (CMCIsFamilyEdit->isChecked()) {
            if (!q.isEmpty())
                q += QStringLiteral(" union all") + CRLF;
            q += QStringLiteral(
                     "    select a.Key_ID, f.UrFiz_ID from Family f inner join CMCApplicant a on f.Key_ID = a.UrFiz_ID")
                + (CMCFamilyIsOsnEdit->isChecked() ? QStringLiteral(" and IsNull(a.IsOsn,'N') = 'Y'") : QString());
        }
        q = QStringLiteral("select") + CRLF + QStringLiteral("  uf.UrFiz_ID") + CRLF + QStringLiteral("from") + CRLF
            + QStringLiteral("  CitizensManyChildren m inner join") + CRLF + QStringLiteral(" (") + CRLF + q + CRLF
            + QStringLiteral(" ) uf on uf.Key_ID = m.ID");
        const bool no = cmc == U("Нет");
        if (no)
            q += CRLF + QStringLiteral("where uf.UrFiz_ID is not null");
        if (!MoreCMC.SQL().isEmpty())
            q += CRLF + (no ? QStringLiteral("and") : QStringLiteral("where")) + CRLF + MoreCMC.SQL();
        q = QStringLiteral("m.ID in (") + CRLF + q + CRLF + QStringLiteral(") --Очереди") + CRLF;
        if (no)
            q = QStringLiteral("not ") + q;
        if (!AState.Where.trimmed().isEmpty())
            AState.Where += QStringLiteral(" and ");
        AState.Where += CRLF + q;
        AState.FilterStr += U("Очереди,");
    }
    if (!MoreArenda.SQL().isEmpty()) {
        AppendDirect(AState.Where,
            QStringLiteral("Exists (Select ArSubj.id from ArSubj Where ArSubj.Subj_ID = $M.ID And ArSubj.Key_ID in (Select "
                           "M.Main_ID From Arenda M Where ")
                + CRLF + MoreArenda.SQL() + U(")) /*---Особые условия на договоры---*/"));
        AState.FilterStr += U("Договоры(") + MoreArenda.Str() + QStringLiteral("),");
    }
    if (!MorePPJournal.SQL().isEmpty()) {
        AppendDirect(AState.Where,
            QStringLiteral("Exists (Select UNachPlat.id from UNachPlat Where UNachPlat.Subj_ID = $M.ID And UPPJournal_ID in "
                           "(Select M.ID From UPPJournal M Where ")
                + CRLF + MorePPJournal.SQL() + U(")) /*---Особые условия на поступления---*/"));
        AState.FilterStr += U("Поступления(") + MorePPJournal.Str() + QStringLiteral("),");
    }
}

QString TUrFizFilterFrm::QuickFilterSQL(const QString& AText) const
{
    return GetUrFizQuickFilterSQL(AText, QuickGroupChecked(QStringLiteral("InMain")), QuickGroupChecked(QStringLiteral("InPasp")),
        QuickGroupChecked(QStringLiteral("InAdr")));
}

namespace {

TFilterDecl UrFiz2Decl()
{
    return {.Title = "Параметры фильтрации",
        .QueryKind = 4,
        .Tabs = {{"MainTab", "Поиск субъекта",
            {{"SurNameZEdit/SurNameEdit", "Фамилия", TOps::Text, K::Line, "$M.SurName", "Фамилия", "names"},
                {"FirstNameZEdit/FirstNameEdit", "Имя", TOps::Text, K::Line, "$M.FirstName", "Имя", "names"},
                {"PatronymicZEdit/PatronymicEdit", "Отчество", TOps::Text, K::Line, "$M.Patronymic", "Отчество", "names"},
                {"DatRZEdit/DatREdit", "Дата рождения", TOps::Numbers, K::Date, "$M.DatR", "Дата рождения"},
                {"PaspSerZEdit/PaspSerEdit", "Серия", TOps::Text, K::Line, "$M.PaspSer", "Серия уд.личности", "pasp"},
                {"PaspNumZEdit/PaspNumEdit", "Номер", TOps::Text, K::Line, "$M.PaspNum", "№ уд.личности", "pasp"},
                {"PaspDatZEdit/PaspDatEdit", "Дата выдачи", TOps::Numbers, K::Date, "$M.PaspDat", "Дата уд.личности", "pasp"},
                {"PaspOrgZEdit/PaspOrgEdit", "Кем выдан", TOps::Text, K::Line, "$M.PaspOrg", "Кем выдано уд.личности", "pasp"}}}},
        .WithNegation = false};
}

} // namespace

TUrFizFilter2Frm::TUrFizFilter2Frm(QWidget* AParent)
    : TCriteriaFilterFrm(UrFiz2Decl(), AParent)
{
    setObjectName(QStringLiteral("UrFizFilter2Frm"));
    // a new search only: no modes, presets or free SQL
    OkFilterBtn->setMenu(nullptr);
    PageControl->setTabVisible(PageControl->indexOf(SQLTab), false);
    FullFilterBtn = new QPushButton(U("Полный фильтр"), Panel1);
    FullFilterBtn->setObjectName(QStringLiteral("FullFilterBtn"));
    if (auto* h = qobject_cast<QBoxLayout*>(Panel1->layout()))
        h->insertWidget(h->count() - 3, FullFilterBtn);
    connect(FullFilterBtn, &QPushButton::clicked, this, [this] { FullFilterBtnClick(); });
    connect(OkFilterBtn, &QToolButton::clicked, this, [this] { SetUrFizFieldsForNew(); });
}

void TUrFizFilter2Frm::SetUrFizFieldsForNew()
{
    services::TUrFizFieldsRec& r = services::NewUrFizFields();
    services::ClearNewUrFizFields(r);
    const std::pair<Variant*, const char*> texts[] = {{&r.SurName, "SurName"}, {&r.FirstName, "FirstName"},
        {&r.Patronymic, "Patronymic"}, {&r.PaspSer, "PaspSer"}, {&r.PaspNum, "PaspNum"}, {&r.PaspOrg, "PaspOrg"}};
    for (auto [v, name] : texts)
        if (auto* l = dynamic_cast<QLineEdit*>(Editor(QString::fromLatin1(name))); l && !l->text().trimmed().isEmpty())
            *v = Variant(l->text());
    for (auto [v, name] : {std::pair {&r.DatR, "DatR"}, std::pair {&r.PaspDat, "PaspDat"}})
        if (const TDateTime d = DateOf(QString::fromLatin1(name)); d.Value() > 0)
            *v = Variant(d);
}

void TUrFizFilter2Frm::FullFilterBtnClick()
{
    hide();
    FullFilterBtn->setProperty("Tag", 1);
    SetUrFizFieldsForNew();
    ShortValuesPending() = true;
    try {
        const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
        services::ShowUrFizSpis(item, 0, true, QString(), QString());
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    FullFilterBtn->setProperty("Tag", 0);
    reject();
}

void TUrFizFilter2Frm::BuildOwnConditions(TBuildState& AState)
{
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("names")], true, QStringLiteral("UrFizNameHist"),
        QStringLiteral("UrFiz_ID"), U("Наименование"));
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("pasp")], true, QStringLiteral("Pasp"), QStringLiteral("Key_ID"),
        U("Удостоверение личности"));
}

ORMEL_REGISTER_WINDOW(TUrFizFilterFrm, &TUrFizFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TUrFizFilter2Frm, &TUrFizFilter2Frm::Init);

} // namespace ormel::client::filters

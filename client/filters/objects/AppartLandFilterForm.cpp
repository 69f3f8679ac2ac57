// The premises-and-land filter window (see AppartLandFilterForm.h).
//
// The placeholder "$M." stands for the listed row; in the searches over a whole chain of objects it
// becomes "AllM." inside the Exists over AllObjectsView. Texts written without it ("m.NormalKNum", the
// tax potential's "m.ID") keep referring to the listed row.
#include "client/filters/objects/AppartLandFilterForm.h"

#include "client/filters/framework/PluginTab.h"
#include "client/filters/objects/Fragments.h"
#include "client/forms/WindowRegistration.h"
#include "client/plugins/PluginFilterForm.h"
#include "client/plugins/PluginManager.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ormel::client::filters {
// the framework's windows that build special conditions for another (subjects, claims)
std::unique_ptr<TCriteriaFilterFrm> MakeNestedFilterWindow(const QString& AClass, QWidget* AParent);
} // namespace ormel::client::filters

namespace ormel::client::filters::objects {

namespace {

using K = TEditKind;
using FOps = filters::TOps; // the framework's lists, not those of the objects' criteria tables
// Line break for the multi-line SQL assembled below; the conditions end up as readable text in the
// memos, so long pieces are put on lines of their own.
const QString CRLF = QStringLiteral("\r\n");

// Decodes a literal as UTF-8. The Cyrillic captions and operator names have to go through it,
// because QString::fromLatin1 would turn each byte into a separate character and comparisons such
// as the one with "ОТСУТСТВУЕТ" would then never match.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Declares a row that holds only a day: the name starts with "/", so there is no operator editor,
// and the empty SQL expression means the row adds no condition of its own. A subquery picks the
// day up by the row's name, as "balans" does with BalansOwnerOnDat. The cost and treasury days are
// given an empty part, since BuildOwnConditions and BuildAfterSubqueries read them by hand.
TCriterionDecl OnDate(const char* AName, const char* APart)
{
    return {AName, "на дату", FOps::Fixed, K::OnDate, "", "", APart};
}

// Describes the window as data for the base class. A row's name is "operator editor/value editor",
// and either half may be missing; the code below finds a row by the value editor's stem ("Kod" for
// KodEdit) or, where there is only an operator, by its full name ("IskZEdit"). The part key ties a
// row to the subquery of the same key. Renaming a row or a key therefore means changing the
// lookups by string in this window too.
TFilterDecl AppartLandDecl()
{
    // Three things are easy to break here. "subject" has no subquery of its own:
    // BuildOwnConditions folds it into "owners". The two mass operation dates test the same column
    // in the same part, so one can give the lower and the other the upper bound for a single
    // operation. The Case expressions turn a mark other than 'Y' into Null, so that an object
    // marked 'N' counts as not filled rather than filled.
    return {.Title = "Параметры фильтрации объектов",
        .QueryKind = 1,
        .Tabs
        = {{"MainTab", "Основные данные",
               {{"KodZEdit/KodEdit", "Код", FOps::Codes, K::Codes, "$M.ID", "Код"},
                   {"NKarZEdit/NKarEdit", "№ карточки", FOps::TextEq, K::Line, "$M.NKAR", "№ карточки"},
                   {"StateZEdit/StateEdit", "Состояние", FOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
                       "SpStateObjMemDS"},
                   {"BaseZEdit/BaseDBEdit", "База", FOps::Refs, K::CheckList, "$M.SpBase_ID", "База", "", "SpBaseCDS"},
                   {"KvartalZEdit/KvartalDBEdit", "Кад.квартал", FOps::Refs, K::CheckList, "$M.SpKvartal_ID", "Кад.квартал", "",
                       "SpKvartalCDS"},
                   {"KNumZEdit/KNumEdit", "Кад.номер", FOps::Text, K::Line, "$M.KNum", "Кад.номер"},
                   {"FullKNumZEdit/FullKNumEdit", "Полный кад.номер", FOps::TextG, K::TextList, "m.NormalKNum",
                       "Полный кад.номер", "", nullptr, 0, "", {}, true},
                   {"KNumDatZEdit/KNumDatEdit", "Кад.номер присвоен", FOps::Numbers, K::Date, "$M.KNumDat", "Кад.номер присвоен"},
                   {"KadastrZEdit/KadastrEdit", "Условный кад.номер", FOps::Text, K::Line, "$M.Kadastr", "Условный кад.номер"},
                   {"FullNameZEdit/FullNameEdit", "Полное наименование", FOps::Text, K::Line, "$M.FullNAME",
                       "Полное наименование"},
                   {"NameZEdit/NameEdit", "Наименование", FOps::Text, K::Line, "$M.NAME", "Наименование"},
                   {"SZEdit/SEdit", "Общая площадь", FOps::NumbersA, K::Number, "Val", "Общая площадь", "area", nullptr, 6},
                   OnDate("/SOnDatEdit", "area"),
                   {"ReestrZEdit/ReestrDbEdit", "Реестр", FOps::Refs, K::CheckList, "$M.SpReestr_ID", "Реестр"},
                   // the register number and the balance holder carry captions of the register: built by the window
                   {"NReestrZEdit/NReestrEdit", "Номер в реестре", FOps::TextA, K::Line, "", "", "nreestr"},
                   OnDate("/NReestrOnDatEdit", "nreestr"),
                   {"PodReestrZEdit/PodReestrDbEdit", "Подреестр", FOps::RefsA, K::CheckList, "PodReestr.SpPodReestr_ID",
                       "Подреестр", "podreestr"},
                   OnDate("/PodReestrOnDatEdit", "podreestr"),
                   {"BalansOwnerZEdit/BalansOwnerEdit", "Балансодержатель", FOps::TextA, K::Line, "", "", "balans"},
                   OnDate("/BalansOwnerOnDatEdit", "balans")}},
            {"DocsTab", "Документы и комиссии", {}},
            {"SubjTab", "Субъекты права",
                {{"/SubjTypeDbEdit", "Тип субъекта", FOps::Fixed, K::CheckList, "Owners.SpOwnerType_ID", "Тип субъекта", "owners",
                     "SpOwnerTypeCDS"},
                    {"OwnerKodZEdit/OwnerKodEdit", "Код субъекта", FOps::Numbers, K::Number, "Owners.SpOwner_ID", "Код субъекта",
                        "owners"},
                    {"VidSobZEdit/VidSobDBEdit", "Вид собственности", FOps::Refs, K::CheckList, "Owners.SpVidSob_ID",
                        "Вид собственности", "owners", "SpVidSobCDS"},
                    {"HozVedZEdit/HozVedDBEdit", "Право пользования", FOps::Refs, K::CheckList, "Owners.SpHozVed_ID",
                        "Право пользования", "owners", "SpHozVedCDS"},
                    {"OwnerPrimZEdit/OwnerPrimEdit", "Примечание субъекта права", FOps::Text, K::Line, "Owners.Prim",
                        "Примечание субъекта права", "owners"},
                    {"OwnerSubjZEdit/OwnerSubjEdit", "Субъект", FOps::TextA, K::Line, "IsNull(FullName,'')+'#'+IsNull(Name,'')",
                        "Субъект", "subject"},
                    {"OwnerINNZEdit/OwnerINNEdit", "ИНН субъекта", FOps::Text, K::Line, "INN", "ИНН субъекта", "subject"},
                    OnDate("/SubjOnDatEdit", "owners")}},
            {"AuctionTab", "Аукционы", {}},
            {"IskTab", "Иски",
                {{"IskZEdit/", "Претензионная работа", FOps::PresenceLast, K::OperatorOnly, "", "Претензионная работа"}}},
            {"OtherTab", "Другое",
                {{"BegDatZEdit/BegDatEdit", "Дата образования", FOps::Numbers, K::Date, "$M.BegDat", "Дата образования", "",
                     nullptr, 0, "19000101"},
                    {"EndDatZEdit/EndDatEdit", "Дата сдачи в архив", FOps::Numbers, K::Date, "$M.EndDat", "Дата сдачи в архив",
                        "", nullptr, 0, "20790101"},
                    {"IsSMBusinessZedit/", "СМП", FOps::Filled, K::OperatorOnly,
                        "Case $M.IsSMBusiness When 'Y' Then 'Y' Else Null End", "СМП"},
                    {"IsNoRegZedit/", "Не требует регистрации", FOps::Filled, K::OperatorOnly,
                        "Case $M.IsNoReg When 'Y' Then 'Y' Else Null End", "Не требует регистрации"},
                    {"PrimZEdit/PrimEdit", "Примечание", FOps::Text, K::Line, "$M.Prim", "Примечание"},
                    {"OtherInfoZEdit/OtherInfoEdit", "Доп. информация", FOps::Text, K::Line, "$M.OtherInfo", "доп.инфо."},
                    {"CreateReasonZEdit/CreateReasonDBEdit", "Причина/источник создания", FOps::Refs, K::CheckList,
                        "$M.SpCreateReason_ID", "Причина.источник создания объекта", "", "SpCreateReasonCDS"},
                    {"ArhReasonZEdit/ArhReasonDBEdit", "Причина сдачи в архив", FOps::Refs, K::CheckList, "$M.SpArhReason_ID",
                        "Причина сдачи в архив", "", "SpArhReasonCDS"},
                    {"/CostNameDbEdit", "Тип эконом. показателя", FOps::Fixed, K::CheckList, "SpCost_ID",
                        "Тип эконом. показателя", "cost", "SpCostCDS"},
                    {"CostZEdit/CostEdit", "Эконом. показатель", FOps::NumbersA, K::Number, "Summa", "Эконом. показатель", "cost",
                        nullptr, 6},
                    OnDate("/CostOnDatEdit", ""),
                    {"/CodeNameDbEdit", "Имя тех.показателя", FOps::Fixed, K::CheckList, "SpCode_ID", "Имя тех.показателя",
                        "code", "SpCodeCDS"},
                    {"CodeZEdit/CodeEdit", "Тех. показатель", FOps::TextA, K::Line, "Val", "тех. показатель", "code"},
                    OnDate("/CodeOnDatEdit", "code"),
                    {"/DoljaNameDBEdit", "Ед-цы из-я доли", FOps::Fixed, K::CheckList, "SpEdIzm_ID", "Ед-цы из-я доли", "dolja",
                        "SpEdIzmCDS"},
                    {"DoljaZEdit/DoljaEdit", "Доля", FOps::NumbersA, K::Number, "Val", "Доля", "dolja", nullptr, 6},
                    {"FotoZEdit/", "Фото", FOps::Presence, K::OperatorOnly, "", ""},
                    {"PictDatZEdit/PictDatEdit", "Дата снимка", FOps::Numbers, K::Date, "PictDat", "Дата снимка", "photo"},
                    {"PictDescZEdit/PictDescEdit", "Описание снимка", FOps::Text, K::Line, "PictDesc", "Описание снимка",
                        "photo"},
                    {"FileZedit/", "Файлы", FOps::Presence, K::OperatorOnly, "", ""},
                    {"FileNameZEdit/FileNameEdit", "Имя файла", FOps::Text, K::Line, "Name", "Имя файла", "files"},
                    {"FilePrimZEdit/FilePrimEdit", "Примечание к файлу", FOps::Text, K::Line, "Prim", "Примечание к файлу",
                        "files"},
                    {"CheckNameZEdit/", "Признаки", FOps::Presence, K::OperatorOnly, "", ""},
                    {"/CheckNameDBEdit", "Наименование признака", FOps::Fixed, K::CheckList, "SpCheckName_ID",
                        "Наименование признака", "marks", "SpCheckNameCDS"},
                    {"CheckPrimZEdit/CheckPrimDBEdit", "Примечание признака", FOps::Text, K::Line, "Prim", "Примечание признака",
                        "marks"},
                    {"KaznaZEdit/", "Казна", FOps::Presence, K::OperatorOnly, "", ""}, OnDate("/KaznaOnDatEdit", ""),
                    {"/IsNPObjEdit", "Объекты налогового потенциала", FOps::Fixed, K::Combo, "", "", "", nullptr, 0, "",
                        {QString(), U("Да"), U("Нет")}}}},
            // the operation's own "Отсутствует" would add nothing inside its Exists: the lists leave it out
            {"Other2Tab", "Другое 2",
                {{"/MassOperProtocolEdit", "Код массовой операции", FOps::Fixed, K::Number, "mo.ID", "Массовая операция",
                     "massoper"},
                    {"MassOperNameZEdit/MassOperNameEdit", "Массовая операция", FOps::Refs, K::CheckList, "mo.SpMassOper_ID",
                        "Массовая операция", "massoper", "SpMassOperCDS"},
                    {"MassOperDatZEdit/MassOperDatEdit", "Дата массовой операции", FOps::Numbers, K::Date, "mo.Dat",
                        "Дата массовой операции", "massoper"},
                    {"MassOperDat2ZEdit/MassOperDat2Edit", "Дата массовой операции", FOps::Numbers, K::Date, "mo.Dat",
                        "Дата массовой операции", "massoper"},
                    {"MassOperResultZEdit/MassOperResultEdit", "Результат массовой операции", FOps::Refs, K::CheckList,
                        "mop.SpOperStatus_ID", "Результат массовой операции", "massoper", "SpOperStatusCDS"},
                    {"MassOperPrimZEdit/MassOperPrimEdit", "Примечание массовой операции", FOps::Text, K::Line, "mop.Prim",
                        "Примечание массовой операции", "massoper"}}}},
        .Subqueries = {{"marks", "Checks", "Key_ID", "$M.ID", "Признаки", "CheckNameZEdit"},
            {"balans", "sysOwnersView Owners Left Outer Join UrFiz On UrFiz.ID=Owners.SpOwner_ID", "Key_ID", "$M.ID",
                "Балансодержатель/землепользователь", "BalansOwner", "BalansOwnerOnDat", "Owners"},
            {"massoper", "MassOperProtocol mop inner join MassOper mo on mop.MassOper_ID = mo.ID", "mop.Key_ID", "$M.ID",
                "Массовые операции", nullptr, nullptr, "mop"},
            {"isk", "Isk", "Obj_ID", "$M.ID", "Претензионная работа", "IskZEdit"},
            {"nreestr", "SysNReestrView NReestr", "Key_ID", "$M.ID", "№ в реестре", "NReestr", "NReestrOnDat", "NReestr"},
            {"podreestr", "PodReestr", "Key_ID", "$M.ID", "PodReestr", "PodReestr", "PodReestrOnDat"}, {"adr", "Adr"},
            {"docs", "sysDocsView Docs", "Key_ID", "$M.ID", "", nullptr, nullptr, "Docs"}, {"com", "Com"},
            {"cost", "Cost", "Key_ID", "$M.ID", "Экон. показатель", "Cost"},
            {"code", "Code", "Key_ID", "$M.ID", "тех. показатель", "Code", "CodeOnDat"},
            {"dolja", "Dolja", "Key_ID", "$M.ID", "Доля", "Dolja"},
            {"area", "LKoef", "Key_ID", "$M.ID", "Общая площадь", "S", "SOnDat"},
            {"owners", "sysOwnersView Owners", "Key_ID", "$M.ID", "Субъект права", "OwnerSubj", "SubjOnDat", "Owners"},
            {"photo", "Pict", "Key_ID", "$M.ID", "Фото", "FotoZEdit"},
            {"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"},
            {"auction",
                "Auction Left Outer Join UrFiz On UrFiz.ID=Auction.StartSumComp_ID Left Outer Join AuctionBidder On "
                "AuctionBidder.Auction_ID=Auction.ID Left Outer Join UrFiz abUrFiz On abUrFiz.ID=AuctionBidder.Bidder_ID",
                "Key_ID", "$M.ID", "Аукцион"}},
        .ClearCaption = "Очистить (фильтр на не архивные объекты)",
        .FullClearCaption = "Очистить полностью (показать все объекты)",
        .ClearDefaultsAlways = true,
        .ChainItems = {U("только в объектах"), U("в объектах и подобъектах"), U("только в подобъектах")},
        .ChainTable = "AllObjectsView",
        .ExtraCheck = "WithSubObjEdit",
        .ExtraCheckCaption = "Отображать подобъекты"};
}

// Reads a yes/no constant of the program. Only the exact text "Y" counts as yes; with no services,
// or when reading throws, the answer is no, so the constructor can use it where no database is
// connected and the optional rows simply stay hidden.
bool ConstIsY(const char* AName, const char* ADefault)
{
    try {
        return services::HasServices()
            && services::ReadConstValue(QString::fromLatin1(AName), QString::fromLatin1(ADefault), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

// A group of a special condition on its page: the condition (read-only, shown to those who may see
// SQL), its readable text and the two buttons.
QGroupBox* SpecialGroup(QWidget* APage, const QString& ACaption, const QString& ABuildCaption, const QString& AStem,
    ui::TOrmelMemo*& ASQL, ui::TOrmelMemo*& AStr, QPushButton*& ABuild, const std::function<void()>& AClear)
{
    // The memos and the build button are handed back through the reference parameters, which are
    // the window's own members. AClear reads those members when the button is clicked, not when it
    // is connected, so it may be passed in before they are assigned.
    auto* group = new QGroupBox(ACaption, APage);
    auto* lay = new QGridLayout(group);
    ASQL = new ui::TOrmelMemo(group);
    // The object names are put together from the stem: "OwnerSubj" gives MoreOwnerSubjSQLMemo,
    // MoreOwnerSubjStrMemo and OwnerSubjFilterBtn, the same names as the members. Another stem
    // changes what a lookup by object name finds.
    ASQL->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("SQLMemo"));
    ASQL->setReadOnly(true);
    AStr = new ui::TOrmelMemo(group);
    AStr->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("StrMemo"));
    AStr->setReadOnly(true);
    for (ui::TOrmelMemo* m : {ASQL, AStr})
        m->setFixedHeight(48);
    ABuild = new QPushButton(ABuildCaption, group);
    ABuild->setObjectName(AStem + QStringLiteral("FilterBtn"));
    auto* clear = new QPushButton(U("Очистить особые условия"), group);
    // The group is the context object of the connection, so the callback, which captures the
    // window, is disconnected as soon as the group is destroyed.
    QObject::connect(clear, &QPushButton::clicked, group, AClear);
    lay->addWidget(ASQL, 0, 0, 1, 2);
    lay->addWidget(AStr, 1, 0, 1, 2);
    lay->addWidget(ABuild, 2, 0);
    lay->addWidget(clear, 2, 1);
    // Inserting at count() - 1 places the group before the last item of the page's layout, so that
    // item stays at the bottom. With an empty layout the index is -1, which Qt takes as "append".
    if (QBoxLayout* v = TCriteriaFilterFrm::PageBody(APage))
        v->insertWidget(v->count() - 1, group);
    return group;
}

} // namespace

// The base constructor builds the pages and rows from the declaration first, and the body then
// relies on them through Tab, Editor, ExtraCB and SubObjEdit. Only the address fragment is created
// here; the documents, commissions, auctions, events and classification wait for PageChanged, so
// their pointers are null until the user opens the page in question.
TAppartLandFilterFrm::TAppartLandFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(AppartLandDecl(), AParent)
{
    setObjectName(QStringLiteral("AppartLandFilterFrm"));
    ExtraCB->setToolTip(U("Кроме объектов отображать и подобъекты, удовлетворяющие условию фильтра"));
    // Together with the next connection this keeps the two controls in step: going back to "only
    // in objects" unticks the showing of sub-objects, and ticking that box moves the list from the
    // first item to the second. The signals activated and clicked come from the user alone, so the
    // two handlers do not set each other off. Changes made by code, such as the reset in ClearOwn,
    // skip this rule, and WherePrefix still has a case for the first item with the box ticked.
    connect(SubObjEdit, &QComboBox::activated, this, [this](int AIndex) {
        if (AIndex == 0 && ExtraCB->isChecked())
            ExtraCB->setChecked(false);
    });
    connect(ExtraCB, &QCheckBox::clicked, this, [this](bool AChecked) {
        if (AChecked && SubObjEdit->currentIndex() == 0)
            SubObjEdit->setCurrentIndex(1);
    });
    auto* search = new QLabel(U("Поиск"), Panel1);
    // Taking the index of the list itself puts the label directly in front of it, whatever else
    // the panel holds.
    if (auto* h = qobject_cast<QBoxLayout*>(Panel1->layout()))
        h->insertWidget(h->indexOf(SubObjEdit), search);

    QWidget* main = Tab(QStringLiteral("MainTab"));
    auto* adrBox = new QGroupBox(U("Адрес"), main);
    adrBox->setObjectName(QStringLiteral("AdrGDFormDisplay"));
    auto* adrLay = new QVBoxLayout(adrBox);
    _FilterAdrFrm = new T_FilterAdrFrm(adrBox);
    adrLay->addWidget(_FilterAdrFrm);
    if (QBoxLayout* v = PageBody(main))
        v->insertWidget(v->count() - 1, adrBox);

    // Clearing empties the SQL and its readable text together. BuildOwnConditions looks only at
    // the SQL to decide whether a special condition exists and then copies the text into the
    // filter's description, so the two must not drift apart.
    SpecialGroup(Tab(QStringLiteral("SubjTab")), U("Особые условия фильтрации субъектов"),
        U("Построить особые условия фильтрации субъектов"), QStringLiteral("OwnerSubj"), MoreOwnerSubjSQLMemo,
        MoreOwnerSubjStrMemo, OwnerSubjFilterBtn, [this] {
            MoreOwnerSubjSQLMemo->clear();
            MoreOwnerSubjStrMemo->clear();
        });
    SpecialGroup(Tab(QStringLiteral("IskTab")), U("Особые условия фильтрации по искам"),
        U("Построить особые условия фильтрации по искам"), QStringLiteral("Isk"), MoreIskSQLMemo, MoreIskStrMemo, IskFilterBtn,
        [this] {
            MoreIskSQLMemo->clear();
            MoreIskStrMemo->clear();
        });
    connect(OwnerSubjFilterBtn, &QPushButton::clicked, this, [this] { BuildSpecial(false); });
    connect(IskFilterBtn, &QPushButton::clicked, this, [this] { BuildSpecial(true); });

    // choosing from the books and the subjects' register
    const auto book = [this](const char* AName, const char* AAction, const char* ABook, const char* ACaption) {
        // The row name is copied into a QString, which the click handler captures by value. The
        // book name and the caption are captured as bare pointers and read only on the click, long
        // after this constructor has ended, so callers must pass string literals and not the
        // contents of a temporary.
        const QString name = QString::fromLatin1(AName);
        AddChooseButton(name, AAction, U("Выбрать из справочника"),
            [this, name, ABook, ACaption] { ChooseFromBook(name, QString::fromLatin1(ABook), U(ACaption)); });
    };
    book("SubjType", "actSubjType", "SpOwnerType", "Классификатор типов субъектов права");
    book("VidSob", "actVidSob", "SpVidSob", "Классификатор видов собственности");
    book("HozVed", "actHozVed", "SpHozVed", "Классификатор видов права пользования");
    book("CostName", "actCost", "SpCost", "Справочник типов экономических показателей");
    book("CodeName", "actCode", "SpCode", "Справочник технических показателей");
    book("DoljaName", "actDolja", "SpEdIzm", "Справочник единиц измерения");
    book("CreateReason", "actCreateReason", "SpCreateReason", "Справочник причин/источников  создания объектов");
    book("ArhReason", "actArhReason", "SpArhReason", "Справочник причин сдачи в архив");
    book("CheckName", "actCheckName", "SpCheckName", "Классификатор наименований Признаков");
    book("Kvartal", "actKvartal", "SpKvartal", "Классификатор кадастровых кварталов");
    // a template of the additional information becomes the text searched for
    AddChooseButton(QStringLiteral("OtherInfo"), "actOtherInfo", U("Выбрать из справочника"), [this] {
        // SprChoice is one shared object that the selection windows fill in. Its flag is lowered
        // before the window opens; otherwise a choice left over from an earlier selection, perhaps
        // from another book, could be taken for the answer to this one. The other choosers below
        // follow the same order: lower the flag, show, test both the result and the flag, read the
        // value.
        services::SprChoice().Choose = false;
        if (services::ShowSpr(&services::Services().RefBook(QStringLiteral("SpOtherInfoCDS")), QStringLiteral("SpOtherInfo"),
                U("Классификатор шаблонов доп. информации по объектам"), true, this, nullptr)
            && services::SprChoice().Choose)
            SetText(QStringLiteral("OtherInfo"), services::SprChoice().Name.AsString());
    });
    AddChooseButton(QStringLiteral("OwnerSubj"), "actOwnerSubj", U("Выбрать из списка"),
        [this] { ChooseSubjectName(QStringLiteral("OwnerSubj")); });
    AddChooseButton(QStringLiteral("BalansOwner"), "actBalansOwnerSpr", U("Выбрать из списка"),
        [this] { ChooseSubjectName(QStringLiteral("BalansOwner")); });
    AddChooseButton(QStringLiteral("OwnerKod"), "actOwnerSubjKod", U("Выбрать из списка"), [this] {
        // What is taken over here is the subject's ID, to be compared with Owners.SpOwner_ID,
        // while the OwnerSubj button above goes through ChooseSubjectName and searches by name.
        services::SprChoice().Choose = false;
        if (services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), 0, true, QString(), QString())
            && services::SprChoice().Choose)
            SetNumber(QStringLiteral("OwnerKod"), services::SprChoice().ID);
    });
    AddChooseButton(QStringLiteral("MassOperProtocol"), "actMassOperProtocol", U("Выбрать из списка"), [this] {
        // The number already entered is passed to the list, cut to a whole number; 0 stands in if
        // the editor is not a currency editor.
        const auto* edit = dynamic_cast<const ui::TOrmelCurrencyEdit*>(Editor(QStringLiteral("MassOperProtocol")));
        services::SprChoice().Choose = false;
        if (services::ShowMassOperProtocol(edit ? int(edit->value()) : 0, true) && services::SprChoice().Choose)
            SetNumber(QStringLiteral("MassOperProtocol"), services::SprChoice().ID);
    });

    // the tax potential and the mark of no registration only where the constants offer them
    SetRowVisible(QStringLiteral("IsNPObj"), ConstIsY("EnableNPForm", "N"));
    SetRowVisible(QStringLiteral("IsNoRegZedit"), ConstIsY("LShowIsNoReg", "N"));
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    plugins::TPluginFilterSite site;
    // A plug-in asks for its tab through this callback, which goes through CreateNewTab so that
    // the right to see SQL is applied to its page as well. The host made from the site must exist
    // before Init, because Init hands its interface to the plug-ins.
    site.CreateTab = [this](const QString& ACaption, bool AShowExistsPanel) {
        return PluginTabSite(CreateNewTab(ACaption, AShowExistsPanel));
    };
    // showing itself for a plug-in's special conditions and handing its texts out: not this window's
    FPluginHost = std::make_unique<plugins::TPluginFilterFormHost>(std::move(site));
}

// The body runs before the members and the child widgets are destroyed, so the address fragment
// and FPluginHost are both still alive for these two steps. RestoreAdrFilters is also reached here
// for a window that was never shown or is already hidden, so it has to bear a call without a
// matching SaveAdrFilters.
TAppartLandFilterFrm::~TAppartLandFilterFrm()
{
    // closed while shown: the shared address lists go back to their owners
    if (_FilterAdrFrm)
        _FilterAdrFrm->RestoreAdrFilters();
    // A destructor must not let an exception out, since that would end the program; this is why
    // the catch takes everything and not just std::exception.
    try {
        plugins::GetPluginManager().UnInitFormPlugins(this);
    } catch (...) {
        // the manager is gone with the program
    }
}

// Prepares the window for the tree item RM. The base call comes first because the steps after it
// work with ReestrMenuItem: the caption of the register number, then the plug-ins. A failure in
// either is swallowed and the result is still true, so the window opens with the default wording
// or without plug-in tabs.
bool TAppartLandFilterFrm::Init(int RM)
{
    TCriteriaFilterFrm::Init(RM);
    InitReestrMenuItem = ReestrMenuItem;
    try {
        QString caption;
        services::GetNReestrCaption(&ReestrMenuItem, 7, caption);
        if (!caption.trimmed().isEmpty())
            NReestrCaption = caption.trimmed();
    } catch (const std::exception&) {
        // the register keeps the default wording
    }
    // The label is found by its buddy or by the default wording. After an earlier Init has
    // replaced the wording, the buddy is what still identifies it. The same NReestrCaption goes
    // into the filter's description in BuildOwnConditions, so the row and the description use one
    // name.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == Editor(QStringLiteral("NReestr")) || l->text() == U("Номер в реестре"))
            l->setText(NReestrCaption);
    // Init may run again for another tree item, so the plug-ins are detached before they are
    // attached; without this a second call would attach them on top of the first.
    try {
        plugins::GetPluginManager().UnInitFormPlugins(this);
        plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPFilterForm>(), plugins::pbFilter);
    } catch (const std::exception&) {
        // a plug-in that fails is reported by the manager; the window works without it
    }
    return true;
}

// Adds a page for a plug-in and returns its frame, or null if none was made. The memo with raw SQL
// is shown only to users who may use SQL in filters, the same rule ClearOwn applies to the
// window's own special conditions.
T_FilterPluginFrm* TAppartLandFilterFrm::CreateNewTab(const QString& ACaption, bool AShowExistsPanel)
{
    T_FilterPluginFrm* frm = plgCreateFilterTab(PageControl, ACaption, AShowExistsPanel);
    if (frm)
        frm->MoreSQLMemo->setVisible(CanUseFilterSQL());
    return frm;
}

// Lets a caller have the register lists ready without showing the window. Calling it and then
// showing the window costs nothing extra, as FillReestrLists returns at once for an item it has
// already handled.
void TAppartLandFilterFrm::PrepareForReestr()
{
    FillReestrLists();
}

// The lists are filled on showing as well, for callers that skip PrepareForReestr. Because the
// item's ID is remembered, showing the window again does not refill them, and the registers the
// user has ticked stay ticked. SaveAdrFilters is the opening half of a pair closed by hideEvent
// or, if the window is destroyed first, by the destructor.
void TAppartLandFilterFrm::showEvent(QShowEvent* AEvent)
{
    TCriteriaFilterFrm::showEvent(AEvent);
    FillReestrLists();
    // while shown, the address lists follow each other; the shared lists come back whole on hiding
    if (_FilterAdrFrm)
        _FilterAdrFrm->SaveAdrFilters();
}

void TAppartLandFilterFrm::hideEvent(QHideEvent* AEvent)
{
    if (_FilterAdrFrm)
        _FilterAdrFrm->RestoreAdrFilters();
    TCriteriaFilterFrm::hideEvent(AEvent);
}

// Fills the register and sub-register lists for the current tree item, limited to what the user
// may view, and keeps the same limit as SQL in SpReestrFilterSQL.
void TAppartLandFilterFrm::FillReestrLists()
{
    // The ID is recorded only once services are available, so a call made too early does no harm:
    // the next one still fills the lists.
    if (FReestrListFor == ReestrMenuItem.ID || !services::HasServices())
        return;
    FReestrListFor = ReestrMenuItem.ID;
    auto* reestr = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("Reestr")));
    auto* pod = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("PodReestr")));
    reestr->clear();
    pod->clear();
    QStringList ids;
    // Only the yes or no of the rights check matters here; the row filter and the mark it also
    // returns are not used.
    for (const int id : ReestrMenuItem.ReestrIDList) {
        QString rowFilter, mark;
        if (services::GetReestrViewRights(id, false, rowFilter, mark))
            ids << QString::number(id);
    }
    // With registers 5 and 7 allowed this gives "(Reestr_ID in (5,7))". With none allowed the list
    // becomes "0", because an empty "in ()" is not valid SQL.
    SpReestrFilterSQL = QStringLiteral("(Reestr_ID in (") + (ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(',')))
        + QStringLiteral("))");
    try {
        db::TDataSet& book = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
        if (!book.Active())
            book.Open();
        for (book.First(); !book.Eof(); book.Next()) {
            if (book.FieldByName(QStringLiteral("IsDel")).AsString() == QLatin1String("Y"))
                continue;
            const QString id = book.FieldByName(QStringLiteral("ID")).AsString();
            const QString parent = book.FieldByName(QStringLiteral("Reestr_ID")).AsString();
            // Sorts a row of the book by its own ID first and by its parent second. With 5 and 7
            // allowed, row 5 goes to the registers, row 12 under parent 5 to the sub-registers,
            // and row 12 under parent 9 to neither. A row whose ID and parent are both allowed
            // lands among the registers only, because its own ID is tested first.
            ui::TOrmelCheckComboBox* into = ids.contains(id) ? reestr : ids.contains(parent) ? pod : nullptr;
            if (!into)
                continue;
            into->AddItem(book.FieldByName(QStringLiteral("Name")).AsString());
            // The ID is attached to the item just added, hence count() - 1. The name is only for
            // the eye: the columns these two lists filter, SpReestr_ID and SpPodReestr_ID, hold
            // IDs.
            into->setItemData(into->count() - 1, id.toInt(), Qt::UserRole);
        }
    } catch (const std::exception&) {
        // without the book the two lists stay empty
    }
}

// Creates the heavier fragments when their page is first opened. The null tests make this happen
// once per page, and a fragment never opened stays null, which is why the building and clearing
// steps test each pointer before using it.
void TAppartLandFilterFrm::PageChanged()
{
    QWidget* page = PageControl->currentWidget();
    const auto host = [](QWidget* APage, const QString& ACaption, const char* AName) {
        auto* box = new QGroupBox(ACaption, APage);
        box->setObjectName(QString::fromLatin1(AName));
        // A layout constructed with a widget as its parent installs itself on that widget, so
        // d->layout() and its fellows below are already set when the fragment is added.
        new QVBoxLayout(box);
        if (QBoxLayout* v = PageBody(APage))
            v->insertWidget(v->count() - 1, box);
        return box;
    };
    // Documents and commissions are created in the same step, so testing the first pointer covers
    // both. Events and classification on the "Другое" page work the same way through
    // _FilterDatesFrm; if one of a pair is moved to another page it needs a test of its own.
    if (page == Tab(QStringLiteral("DocsTab")) && !_FilterDocFrm) {
        QWidget* d = host(page, U("Документы"), "DocGDFormDisplay");
        _FilterDocFrm = new T_FilterDocFrm(d);
        d->layout()->addWidget(_FilterDocFrm);
        QWidget* c = host(page, U("Комиссии"), "ComGDFormDisplay");
        _FilterComFrm = new T_FilterComFrm(c);
        c->layout()->addWidget(_FilterComFrm);
    } else if (page == Tab(QStringLiteral("AuctionTab")) && !_FilterAuctionFrm) {
        QWidget* a = host(page, U("Аукционы"), "AuctionGDFormDisplay");
        _FilterAuctionFrm = new T_FilterAuctionFrm(a);
        a->layout()->addWidget(_FilterAuctionFrm);
    } else if (page == Tab(QStringLiteral("OtherTab")) && !_FilterDatesFrm) {
        QWidget* e = host(page, U("События"), "DatesGDFormDisplay");
        _FilterDatesFrm = new T_FilterDatesFrm(e);
        e->layout()->addWidget(_FilterDatesFrm);
        QWidget* k = host(page, U("Классификация"), "ClassificationGDFormDisplay");
        _FilterClassificationFrm = new T_FilterClassificationFrm(k);
        k->layout()->addWidget(_FilterClassificationFrm);
        // The classification takes the tree item as it is at this moment, so the window's Init has
        // to come before the page is opened.
        _FilterClassificationFrm->Init(ReestrMenuItem, false);
    }
}

// Opens the subjects' or the claims' filter window as a picker and keeps what it built: the SQL
// and its readable text go into the two memos of the group, and from there BuildOwnConditions
// takes them on the next search. Nothing is searched here. The nested window belongs to the
// unique_ptr and is gone when the method returns, so its results have to be copied out before
// that.
void TAppartLandFilterFrm::BuildSpecial(bool AClaims)
{
    const QString cls = AClaims ? QStringLiteral("TIskReestrFilterFrm") : QStringLiteral("TUrFizFilterFrm");
    std::unique_ptr<TCriteriaFilterFrm> w = MakeNestedFilterWindow(cls, AClaims ? static_cast<QWidget*>(this) : nullptr);
    if (!w)
        return;
    // Only the subjects' window is initialised with a tree item, found by its work name. If the
    // item is missing or Init throws, the window is still shown.
    if (!AClaims) {
        try {
            if (const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")))
                w->Init(item->ID);
        } catch (const std::exception&) {
            // the subjects' window filters with an empty item
        }
    }
    w->PrepareAsPicker();
    // If RunSpecialFilter is set, it decides in place of the modal dialog and its answer is
    // treated exactly like the user's: true means the nested window's texts are to be taken over.
    const bool ok = RunSpecialFilter ? RunSpecialFilter(*w) : w->exec() == QDialog::Accepted;
    w->ManualFilterRB->setEnabled(true);
    w->ManualSQLMemo->setReadOnly(false);
    // Cancelling leaves the memos untouched, so a condition built earlier remains in force. Only
    // the clear button or ClearOwn removes it.
    if (!ok)
        return;
    (AClaims ? MoreIskSQLMemo : MoreOwnerSubjSQLMemo)->setPlainText(w->WhereFilterSQL);
    (AClaims ? MoreIskStrMemo : MoreOwnerSubjStrMemo)->setPlainText(w->FilterStr);
}

// WithSubObj is the value BuildOwnConditions stored during the last build, not the present state
// of the box, so the filter has to be built before this is asked. SubObjBoth, by contrast, is read
// from the list at the time of the call and is true only for "in objects and sub-objects".
services::IFilterWindow::TResult TAppartLandFilterFrm::FilterResult() const
{
    TResult r = TCriteriaFilterFrm::FilterResult();
    r.WithSubObj = WithSubObj ? 1 : 0;
    r.SubObjBoth = SubObjEdit->currentIndex() == 1;
    return r;
}

// Adds what the declaration cannot express. Pieces of SQL go into AState.Parts under a key, and
// the declared subquery with that key wraps them; "classification" and "dates" have no declared
// subquery and are picked up by BuildAfterSubqueries. A piece carries its own trailing "And", so
// pieces can simply be strung together, and the description of the filter grows alongside in
// AState.FilterStr.
void TAppartLandFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    WithSubObj = ExtraCB->isChecked();
    // Operator captions are compared in upper case, so "Отсутствует" in the list matches
    // "ОТСУТСТВУЕТ" in the test below.
    const auto upper = [this](const char* AName) { return OpText(QString::fromLatin1(AName)).toUpper(); };
    const auto emptinessOrAbsent
        = [](const QString& AOp) { return AOp == U("ОТСУТСТВУЕТ") || AOp == U("ЗАПОЛНЕНО") || AOp == U("НЕ ЗАПОЛНЕНО"); };
    // the register number and the balance holder under the register's own captions
    AddTextCondition(QStringLiteral("NReestr.NReestr"), NReestrCaption, OpText(QStringLiteral("NReestr")),
        dynamic_cast<QLineEdit*>(Editor(QStringLiteral("NReestr"))), AState.Parts[QStringLiteral("nreestr")], AState.FilterStr);
    QString& balans = AState.Parts[QStringLiteral("balans")];
    AddTextCondition(QStringLiteral("IsNull(FullName,'')+'#'+IsNull(Name,'')"), BalansOwnerCaption,
        OpText(QStringLiteral("BalansOwner")), dynamic_cast<QLineEdit*>(Editor(QStringLiteral("BalansOwner"))), balans,
        AState.FilterStr);
    // Balance holders and land users share the owners' view with other kinds of subject, so the
    // type test goes in front of the condition. It is needed for "absent" too: without it an
    // object would count as lacking a balance holder only if it had no owner of any type. An
    // untouched row must not get the prefix, as that alone would turn into a condition and hide
    // objects without such an owner.
    if (emptinessOrAbsent(upper("BalansOwner")) || HasValue(QStringLiteral("BalansOwner")))
        balans = U("SpOwnerType_ID in (1,4) /*тип субъекта права (балансодержатель/землепользователь)*/ And ") + balans;
    QString& area = AState.Parts[QStringLiteral("area")];
    // The same pattern as for the balance holder: LKoef holds coefficients of several kinds, and
    // without the prefix a number typed as the area would be compared with the others too. It is
    // added only when the row is in use.
    if (emptinessOrAbsent(upper("S")) || HasValue(QStringLiteral("S")))
        area = U("SpKoef_ID=1 /*площадь объекта*/ And ") + area;

    // the parts of the embedded fragments; one that fails adds nothing
    const auto guarded = [](const std::function<void()>& AWork) {
        // The fragments are guarded one by one, so an exception in the address, say, does not keep
        // the documents or the auctions out of the search.
        try {
            AWork();
        } catch (const std::exception&) {
        }
    };
    guarded([&] {
        if (_FilterAdrFrm)
            _FilterAdrFrm->BuildFilterSQL(AState.Parts[QStringLiteral("adr")], AState.FilterStr);
    });
    guarded([&] {
        if (_FilterAuctionFrm)
            _FilterAuctionFrm->BuildFilterSQL(AState.Parts[QStringLiteral("auction")], AState.FilterStr);
    });
    guarded([&] {
        if (_FilterDocFrm)
            AState.Parts[QStringLiteral("docs")] = _FilterDocFrm->BuildFilterSQL(AState.FilterStr);
    });
    guarded([&] {
        if (_FilterComFrm)
            AState.Parts[QStringLiteral("com")] = _FilterComFrm->BuildFilterSQL(AState.FilterStr);
    });
    guarded([&] {
        if (_FilterClassificationFrm)
            AState.Parts[QStringLiteral("classification")] = _FilterClassificationFrm->BuildFilterSQL(AState.FilterStr);
    });
    guarded([&] {
        if (_FilterDatesFrm)
            AState.Parts[QStringLiteral("dates")] = _FilterDatesFrm->BuildFilterSQL(AState.FilterStr);
    });

    // the latest value of each indicator dated on or before the day
    const TDateTime costDay = DateOf(QStringLiteral("CostOnDat"));
    QString& cost = AState.Parts[QStringLiteral("cost")];
    // The day refines a cost criterion and adds nothing by itself. With values of one indicator
    // entered on days 10, 40 and 70 and the day set to 50, the subquery yields 40, so only that
    // value is compared with the sum. Matching on both Key_ID and SpCost_ID keeps the maximum
    // within one object and one indicator. The Dat_In without an alias belongs to C2, the
    // innermost table.
    if (costDay.Value() > 0 && !cost.trimmed().isEmpty())
        cost += QStringLiteral("Dat_In = (Select Max(Dat_IN) From Cost C2 Where C2.Key_ID=Cost.Key_ID And "
                               "C2.SpCost_ID=Cost.SpCost_ID And Dat_In<='")
            + costDay.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("') and ");

    // claims: the special condition replaces the presence test
    FClaims.clear();
    // The first m.ID is the listed object, while inside the brackets m is the claim. The condition
    // from the nested window is pasted in as it stands, so it can rely only on the aliases joined
    // here (m, p, r, t, ur, ur2, ur3), and it must not end in "And", because the closing bracket
    // follows. The outer joins keep claims that have no main plaintiff, respondent or third side.
    if (const QString more = MoreIskSQLMemo->toPlainText().trimmed(); !more.isEmpty()) {
        FClaims = QStringList {QStringLiteral("m.ID in (select m.Obj_ID"),
            QStringLiteral("from Isk m left outer join IskPlaintiff p  on m.ID = p.Isk_ID and IsNull(p.IsMain,'N') = 'Y' left "
                           "outer join UrFiz ur  on p.Subj_ID = ur.ID"),
            QStringLiteral("           left outer join IskRespondent r on m.ID = r.Isk_ID and IsNull(r.IsMain,'N') = 'Y' left "
                           "outer join UrFiz ur2 on r.Subj_ID = ur2.ID"),
            QStringLiteral("           left outer join IskThirdSide t  on m.ID = t.Isk_ID and IsNull(t.IsMain,'N') = 'Y' left "
                           "outer join UrFiz Ur3 on t.Subj_ID = ur3.ID"),
            QStringLiteral("where "), QStringLiteral("      ") + more, U("             ) /*---Особые условия по искам---*/ ")}
                      .join(CRLF);
        AState.FilterStr += U("Иски(") + MoreIskStrMemo->toPlainText() + QStringLiteral("),");
        // Emptying the operator makes the test just below fail, so the plain presence test is not
        // added beside the special condition. The row in the window is emptied with it.
        SetOp(QStringLiteral("IskZEdit"), QString());
    }
    // The presence operator has no value to compare, so the part gets a condition that is true for
    // any claim and the operator alone decides between having and not having one.
    if (!OpText(QStringLiteral("IskZEdit")).isEmpty())
        AState.Parts[QStringLiteral("isk")] = QStringLiteral("1=1");

    // the subjects' special condition and criteria: the owners whose subject they hold
    QString& subject = AState.Parts[QStringLiteral("subject")];
    // The special condition is put after the criteria of the subject rows, which already end in
    // "And", so both must hold for the same subject.
    if (const QString more = MoreOwnerSubjSQLMemo->toPlainText().trimmed(); !more.isEmpty()) {
        if (!subject.isEmpty())
            subject += CRLF;
        subject += more + U("/*---Особые условия на субъекта---*/");
        AState.FilterStr += U("Субъекты(") + MoreOwnerSubjStrMemo->toPlainText() + QStringLiteral("),");
    }
    if (!subject.trimmed().isEmpty()) {
        // Nesting the subject test inside the owners' part ties it to the same owner row as the
        // other criteria. With a type ticked and an INN typed, the part reads "owner type ... And
        // Owners.SpOwner_ID in (Select M.ID From UrFiz M Where INN ...) And": one owner must meet
        // both, rather than one owner having the type and another the INN. A missing "And" is
        // supplied first, and the one at the end of the subject text is cut because a bracket
        // follows it.
        QString& owners = AState.Parts[QStringLiteral("owners")];
        if (!owners.trimmed().isEmpty() && !owners.trimmed().endsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            owners += QStringLiteral(" And ");
        owners += CRLF + QStringLiteral("Owners.SpOwner_ID in (Select M.ID From UrFiz M Where ") + CRLF
            + services::CutTrailingAnd(subject) + CRLF + QStringLiteral(") And ");
    }
}

// Adds the conditions that do not fit a declared subquery, after those subqueries are in
// AState.Where. It depends on BuildOwnConditions having run for the same state, which leaves the
// claims text in FClaims and the "classification" and "dates" parts.
void TAppartLandFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    // The claims text is already a complete "m.ID in (...)" and is appended without an Exists
    // around it. It is empty when no special condition was built.
    AppendDirect(AState.Where, FClaims);
    // The fragment supplies its own operator and day, since the declaration has no row for either.
    if (_FilterClassificationFrm)
        AddExistsCondition(AState.Parts[QStringLiteral("classification")], QStringLiteral("sysClassificationView Classification"),
            AState.Where, AState.FilterStr, U("Классификация"), _FilterClassificationFrm->ExistsOperator(),
            _FilterClassificationFrm->OnDate(), QStringLiteral("$M.ID"), QString(), QString(), QStringLiteral("Key_ID"),
            QString(), QStringLiteral("Classification"));
    if (_FilterDatesFrm)
        AddExistsCondition(AState.Parts[QStringLiteral("dates")], QStringLiteral("Dates"), AState.Where, AState.FilterStr,
            U("События"), QString(), TDateTime());
    // the treasury: its own table, or the owners of type 1 that are the treasury subject
    bool oldKazna = false;
    // The treasury subject is kept as text because it is pasted into SQL. A constant " 12 "
    // becomes 12, while text that is not a number, a missing constant or no services leaves -1.
    QString kazna = QStringLiteral("-1");
    try {
        if (services::HasServices()) {
            oldKazna = services::ReadConstValue(QStringLiteral("OldKazna"), QStringLiteral("N"), true) == QLatin1String("Y");
            bool ok = false;
            const int id = services::ReadConstValue(QStringLiteral("Kazna_ID"), QStringLiteral("-1")).trimmed().toInt(&ok);
            kazna = QString::number(ok ? id : -1); // a number, whatever the constant holds
        }
    } catch (const std::exception&) {
        // If reading the second constant fails after the first was read as "Y", the choice falls
        // back to the owners' view, so a half-read pair of settings is not used.
        oldKazna = false;
    }
    const QString kaznaOp = OpText(QStringLiteral("KaznaZEdit"));
    const TDateTime kaznaDay = DateOf(QStringLiteral("KaznaOnDat"));
    // Either the operator or a day alone is enough to bring the treasury into the search. Both
    // branches pass an empty part: there is no value to compare, and for the owners' view the
    // fixed condition on type and subject takes its place.
    if (!kaznaOp.isEmpty() || kaznaDay.Value() > 0) {
        if (oldKazna)
            AddExistsCondition(QString(), QStringLiteral("Kazna"), AState.Where, AState.FilterStr, U("Казна"), kaznaOp, kaznaDay);
        else
            AddExistsCondition(QString(), QStringLiteral("sysOwnersView Owners"), AState.Where, AState.FilterStr, U("Казна"),
                kaznaOp, kaznaDay, QString(), QString(), QStringLiteral("SpOwnerType_ID=1 And SPOwner_ID=") + kazna,
                QStringLiteral("Key_ID"), QString(), QStringLiteral("Owners"));
    }
    // the tax potential: contract types 154 and 155
    const auto* np = dynamic_cast<const QComboBox*>(Editor(QStringLiteral("IsNPObj")));
    // Only the two answers add a condition; the empty first item or a missing editor leaves the
    // tax potential out. "Да" and "Нет" differ just in the "not" before the same Exists, so the
    // two answers split the objects without overlap.
    const QString yes = np ? np->currentText() : QString();
    if (yes == U("Да") || yes == U("Нет")) {
        const bool has = yes == U("Да");
        AppendDirect(AState.Where,
            (has ? QStringLiteral("exists(") : QStringLiteral("not exists("))
                + QStringLiteral("select ID from ArObj where Obj_ID = m.ID and Key_ID in (select ID from AllArendaTableView "
                                 "where SpArDogType_ID in (154,155)))")
                + (has ? U(" /*Объекты налогового потенциала (Да)*/") : U(" /*Объекты налогового потенциала (Нет)*/")));
    }
}

// Tells whether the criteria are to be searched over the object together with its sub-objects.
// With the second or third item chosen and the box unticked it is true; ticking the box makes it
// false, and WherePrefix takes over. The two never act together, since one needs the box unticked
// and the other needs it ticked.
bool TAppartLandFilterFrm::ChainMode() const
{
    // showing the sub-objects themselves needs no search over the chain
    return SubObjEdit->currentIndex() > 0 && !ExtraCB->isChecked();
}

// Limits which rows are listed when sub-objects are shown as rows of their own: the first item
// keeps objects without a parent, the third only those with one, and the second sets no limit. The
// text ends in "And", so it has to stand in front of a further condition.
QString TAppartLandFilterFrm::WherePrefix() const
{
    if (!ExtraCB->isChecked())
        return {};
    if (SubObjEdit->currentIndex() == 0)
        return QStringLiteral("M.Parent_ID Is Null And") + CRLF;
    if (SubObjEdit->currentIndex() == 2)
        return QStringLiteral("M.Parent_ID Is Not Null And") + CRLF;
    return {};
}

// Lets the plug-in pages add their conditions once the window's own text is complete; the text is
// changed in place through the reference.
void TAppartLandFilterFrm::FinishComposedWhere(QString& AWhere)
{
    GetPluginFilterSQL(PageControl, AWhere);
}

void TAppartLandFilterFrm::SetClearDefaults()
{
    // a plain clear shows the objects that are not archived
    CheckIDs(QStringLiteral("State"), {3});
    // The default names the one state to leave out instead of ticking the others, so a state added
    // to the book later is shown without a change here.
    SetOp(QStringLiteral("State"), QStringLiteral("<>"));
}

// Resets what lies outside the declared rows: the chain list, the negation, the fragments, the
// special conditions and the plug-in pages. Pointers are tested because the fragments of unopened
// pages do not exist yet, and an exception in one fragment does not stop the others from being
// cleared.
void TAppartLandFilterFrm::ClearOwn(bool AFullClear)
{
    SubObjEdit->setCurrentIndex(0);
    NotCB->setChecked(false);
    for (TFilterFragment* f : std::initializer_list<TFilterFragment*> {
             _FilterAdrFrm, _FilterAuctionFrm, _FilterDocFrm, _FilterComFrm, _FilterClassificationFrm, _FilterDatesFrm})
        try {
            if (f)
                f->ClearEdits(AFullClear);
        } catch (const std::exception&) {
        }
    // Runs after ClearEdits, which would otherwise wipe what is set here. A full clear is meant to
    // show everything, so it leaves the address without this default.
    if (_FilterAdrFrm && !AFullClear)
        try {
            _FilterAdrFrm->SetDefGorod();
        } catch (const std::exception&) {
        }
    for (ui::TOrmelMemo* m : {MoreOwnerSubjSQLMemo, MoreOwnerSubjStrMemo, MoreIskSQLMemo, MoreIskStrMemo})
        if (m)
            m->clear();
    // The right to see SQL is applied again at each clear. Only the two SQL memos are hidden by
    // it; the readable texts stay visible, so a user without the right can still tell that a
    // special condition is set.
    if (MoreOwnerSubjSQLMemo)
        for (ui::TOrmelMemo* m : {MoreOwnerSubjSQLMemo, MoreIskSQLMemo})
            m->setVisible(CanUseFilterSQL());
    ClearPluginFilters(PageControl);
}

ORMEL_REGISTER_WINDOW(TAppartLandFilterFrm, &TAppartLandFilterFrm::Init);

} // namespace ormel::client::filters::objects

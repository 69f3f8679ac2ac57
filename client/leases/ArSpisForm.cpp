/*
 * Runs the registers of property and land contracts as one list form whose differences come from a
 * kind table. The form opens as a window, on a page or inside a card, and each of these three ways
 * ends in the long Init, which turns the arguments into an SQL condition and a status text and
 * lets the base class open the dataset. With a main contract given, the form shows that contract's
 * documents as a tree, and on closing copies the root row back to the outer list. OpenCard picks
 * the card for a row, and a choice travels through the shared SprChoice record. The remaining code
 * serves object lists: a check before a contract is added, a read-only detail panel and printing.
 */
#include "client/leases/ArSpisForm.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ormel::client::leases {

// What tells the property list from the land list: declarations, tree columns, texts and aliases.
struct TContractListKind {
    forms::TReestrListDecl Decl;
    QString TreeStorageName, TreeCaption;
    std::vector<forms::TListColumn> TreeColumns;
    std::vector<QString> TreeHiddenFields;
    QString BlockCardClass, ContractCardClass;
    const char* DogTypesBook; // the contract kinds whose add right enables "Добавить"
    const char* Sources[3]; // the data-module datasets by query kind: tax potential, pledge, other
    // Looked up by alias through EmbeddingOf when the list sits inside a card. Each alias used
    // there also needs a row in AliasAvailable if its rights are to be tested.
    std::vector<TContractSpisForm::TEmbedding> Embeddings;
    QString UnknownAliasText; // the alias is appended in quotes where the text ends with a space
    QString NewLine; // the line break of its messages
    QString FilterFailedText;
    // In practice this is also the general land switch. It selects the balance holder caption, the
    // cadastral mask constant, the grouping column, the painted columns, the wording for an
    // unknown alias, the arguments of both cards and the way a chosen row's planned end date is
    // filled.
    bool LandAnswers; // the unsaved subject card question's buttons
};

namespace {

using TEmbedding = TContractSpisForm::TEmbedding;

// Matches through M.Main_ID, so a supplementary document is listed when its main contract holds
// the object. The conditions below that use M.ID look at the row's own objects instead. For a row
// with ID 512 and Main_ID 500, this one searches the objects of 500 and the others those of 512.
constexpr const char* kObjectOfContract
    = "Exists (Select ArObj.id from ArObj Where  ArObj.Key_ID=M.Main_ID And  ArObj.Obj_ID=:ParentCDSID )";
// The contracts that hold the card's own object (its sub-objects' contracts are not listed).
constexpr const char* kOwnObjectOfContract = "Exists (Select ID From ArObj o Where o.Key_ID = M.ID And o.Obj_ID = :ParentCDSID)";
// The object is compared by its Main_ID, not its ID, which is what brings in the sub-objects. The
// card's object itself matches only if its own row carries its ID in Main_ID.
constexpr const char* kLandOrSubObjectOfContract = "Exists (Select o.ID From ArObj o Inner Join Land Ap On Ap.ID = o.Obj_ID "
                                                   "Where o.Key_ID = M.ID And Ap.Main_ID = :ParentCDSID)";
constexpr const char* kAppartOrSubObjectOfContract = "Exists (Select o.ID From ArObj o Inner Join Appart Ap On Ap.ID = o.Obj_ID "
                                                     "Where o.Key_ID = M.ID And Ap.Main_ID = :ParentCDSID)";
constexpr const char* kSubObjectsText = "Все договоры объекта и подобъектов";
// the status text of an object's own contracts, with its code
constexpr const char* kOwnObjectText = "Код объекта договора = %1";
constexpr const char* kSubjectOfTaxPotential
    = "Exists (Select ArSubj.ID from ArSubj Where ArSubj.Key_ID = M.Main_ID And ArSubj.Subj_ID = :ParentCDSID)";
// Narrower than the tax potential condition above: the person must take part as subject type 1 or
// 10. Someone recorded on the contract with another type does not bring it into the list.
constexpr const char* kSubjectOfContract = "Exists (Select ArSubj.id from ArSubj Where  SpSubjType_ID in (1,10) And "
                                           "ArSubj.Key_ID=M.Main_ID And  ArSubj.Subj_ID=:ParentCDSID )";

// Status texts are Cyrillic literals kept as plain char pointers, so they must be decoded as
// UTF-8; Latin-1, which serves for field names and aliases, would garble them.
QString L(const char* AText)
{
    return QString::fromUtf8(AText);
}

std::vector<QString> Fields(std::initializer_list<const char*> ANames)
{
    std::vector<QString> out;
    for (const char* n : ANames)
        out.push_back(QString::fromLatin1(n));
    return out;
}

// Built on the first call and kept until the program ends, which the forms rely on: FKind refers
// to this object, and EmbeddingOf hands out pointers into its Embeddings. The designated
// initialisers must follow the order of the field declarations. Embedding rows are filled by
// position: alias, source dataset, condition, status text, register work name, then the condition
// and text that take in sub-objects, left out where the alias offers no such choice.
const TContractListKind& PropertyKind()
{
    static const TContractListKind k {
        .Decl = {.FormName = QStringLiteral("ArSpisFrm"),
            .Caption = QStringLiteral("Договоры имущество"),
            .FormStorageName = QStringLiteral("Договоры_имущество"),
            .QueryKind = 5,
            .Grid = {.StorageName = QStringLiteral("Реестр договоров имущества (список)"),
                .Columns
                = {{"HasChild", QStringLiteral("+")}, {"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
                    {"DogNum", QStringLiteral("Номер договора")}, {"DogDat", QStringLiteral("Дата договора")},
                    {"S", QStringLiteral("Площадь")}, {"ArName", QStringLiteral("Субъект договора")},
                    {"INN", QStringLiteral("ИНН субъекта")}, {"BegDat", QStringLiteral("Дата начала")},
                    {"DogPlanEndDat", QStringLiteral("Планируемая дата окончания")}, {"EndDat", QStringLiteral("Расторгнут с")},
                    {"EndReason", QStringLiteral("Причина расторжения")}, {"UstRegNum", QStringLiteral("Номер гос. регистрации")},
                    {"UstRegDat", QStringLiteral("Дата гос. регистрации")}, {"DocOsnList", QStringLiteral("Документы-основания")},
                    {"AdrStr", QStringLiteral("Адрес")}, {"TekArLgotSum", QStringLiteral("Текущая планируемая плата")},
                    {"KBK", QStringLiteral("КБК")}, {"ArDogType", QStringLiteral("Вид договора")},
                    {"TekDescript", QStringLiteral("Текущее целевое использование")}, {"Osob", QStringLiteral("Особые условия")},
                    {"ArForm", QStringLiteral("Форма")}, {"BalName", QStringLiteral("Балансодержатель")},
                    {"Dolja", QStringLiteral("Доля")}, {"Prim", QStringLiteral("Примечание")},
                    {"ArhReason", QStringLiteral("Причина архивации")}}},
            .OfferedFields = Fields({"AdrStr_Subj", "CreateDat", "PlanEndDat", "FactEndDat", "DeliveryDat", "PostIndex",
                "CalcArea", "Gorod", "Rai", "NP", "Street", "Dom", "Litera", "Kv", "Korpus", "adrOther", "MunObr", "ObjName",
                "Descript", "Nazn", "NaznK", "Kurator", "Obj_ID", "Kadastr", "BalINN", "BalBegDat", "Dolja_Up", "Dolja_Down",
                "Base", "IsDolg", "IsClosed", "ForSubAr", "SpState_ID", "SpArDogType_ID", "MainSpArDogType_ID", "ObjCount",
                "Formula", "CardIsLocked", "CardLockBegDat", "CardLockReason"}),
            .CardClass = QStringLiteral("TArendaCardFrm")},
        .TreeStorageName = QStringLiteral("Реестр договоров имущества (дерево)"),
        .TreeCaption = QStringLiteral("Дерево документов"),
        .TreeColumns = {{"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
            {"Street", QStringLiteral("Улица")}, {"Dom", QStringLiteral("Дом")}, {"Litera", QStringLiteral("Литера")},
            {"Kv", QStringLiteral("Квартира")}, {"adrOther", QStringLiteral("Адресный ориентир")},
            {"S", QStringLiteral("Площадь")}, {"BalName", QStringLiteral("Балансодержатель")},
            {"Name", QStringLiteral("Субъект договора")}, {"DogDat", QStringLiteral("Дата документа")},
            {"DogNum", QStringLiteral("Номер документа")}, {"BegDat", QStringLiteral("Дата начала")},
            {"PlanEndDat", QStringLiteral("Планируемое окончание")}, {"EndDat", QStringLiteral("Расторгнут с")},
            {"FactEndDat", QStringLiteral("Дата освобождения")}, {"EndReason", QStringLiteral("Причина расторжения")},
            {"Osob", QStringLiteral("Особые условия")}, {"CalcArea", QStringLiteral("Район")},
            {"Gorod", QStringLiteral("Нас. пункт")}, {"PostIndex", QStringLiteral("Почтовый индекс")},
            {"ArType", QStringLiteral("Тип договора")}, {"ArDogType", QStringLiteral("Вид договора")},
            {"ArForm", QStringLiteral("Форма")}, {"Napr", QStringLiteral("Направление")}, {"Base", QStringLiteral("База")}},
        .TreeHiddenFields = Fields({"IsDopSogl", "SpState_ID", "ForSubAr", "IsDolg"}),
        .BlockCardClass = QStringLiteral("TArendaCardFrm"),
        .ContractCardClass = QStringLiteral("TArCardFrm"),
        .DogTypesBook = "SpArDogTypeCDS",
        .Sources = {"NalogCDS", "ZalogCDS", "ArendaCDS"},
        .Embeddings
        = {{"Zalog", "ZalogCDS", kObjectOfContract, "Среди объектов договора присутствует данный объект", "rZalogForm"},
            {"UrFizNalog", "NalogCDS", kSubjectOfTaxPotential, "Субъектов налогового потенциала данное лицо", "rNPForm"},
            {"UrFizArOther", "ArendaCDS", kSubjectOfContract, "Среди субъектов документа присутствует данное лицо", "sOForm"},
            {"UrFizArenda", "ArendaCDS", kSubjectOfContract, "Среди субъектов договора присутствует данное лицо", "sArenda"},
            {"Arenda", "ArendaCDS", kOwnObjectOfContract, kOwnObjectText, "sArenda", kAppartOrSubObjectOfContract,
                kSubObjectsText},
            {"Nalog", "NalogCDS", kOwnObjectOfContract, kOwnObjectText, "rNPForm", kAppartOrSubObjectOfContract,
                kSubObjectsText}},
        .UnknownAliasText = QStringLiteral("Инициализация формы под другим псевдонимом запрещена! Сообщите разработчикам!"),
        .NewLine = QStringLiteral("\r"),
        .FilterFailedText = QStringLiteral(
            "В связи с ошибкой выполнения фильтрации список не может быть отображен!\r\n\r\nОбратитесь к разработчику!"),
        .LandAnswers = false,
    };
    return k;
}

// The land twin, with the same lifetime and field order. Its four aliases differ from all the
// property ones, so an alias passed to the wrong form is not found and ends in an exception
// instead of opening the other register.
const TContractListKind& LandKind()
{
    static const TContractListKind k {
        .Decl = {.FormName = QStringLiteral("LArSpisFrm"),
            .Caption = QStringLiteral("Договоры ЗУ"),
            .FormStorageName = QStringLiteral("Договоры_ЗУ"),
            .QueryKind = 8,
            .Grid = {.StorageName = QStringLiteral("Реестр договоров ЗУ (список)"),
                .Columns
                = {{"HasChild", QStringLiteral("+")}, {"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
                    {"DogNum", QStringLiteral("Номер договора")}, {"DogDat", QStringLiteral("Дата договора")},
                    {"S", QStringLiteral("Общая площадь объектов")}, {"ArName", QStringLiteral("Субъект договора")},
                    {"INN", QStringLiteral("ИНН субъекта")}, {"BegDat", QStringLiteral("Дата начала")},
                    {"DogPlanEndDat", QStringLiteral("Планируемое расторжение с учетом продлений")},
                    {"EndDat", QStringLiteral("Дата расторжения")}, {"EndReason", QStringLiteral("Причина расторжения")},
                    {"UstRegNum", QStringLiteral("Номер гос. регистрации")},
                    {"UstRegDat", QStringLiteral("Дата гос. регистрации")}, {"Years", QStringLiteral("Срок (лет)")},
                    {"AdrStr", QStringLiteral("Адрес")}, {"TekArLgotSum", QStringLiteral("Текущая планируемая плата")},
                    {"KBK", QStringLiteral("КБК")}, {"LArDogType", QStringLiteral("Вид договора")},
                    {"TekDescript", QStringLiteral("Текущее целевое использование")},
                    {"Limitation", QStringLiteral("Ограничения")}, {"Osob", QStringLiteral("Особые условия")},
                    {"FullKNum", QStringLiteral("Кадастровый номер")}, {"CadastrCost", QStringLiteral("Кадастровая стоимость")},
                    {"KatZem", QStringLiteral("Категория земель")}, {"Prim", QStringLiteral("Примечание")},
                    {"DocOsnList", QStringLiteral("Документы-основания")}, {"ArhReason", QStringLiteral("Причина архивации")}}},
            .OfferedFields
            = Fields({"DogS", "ArID", "AdrStr_Subj", "CreateDat", "NachPerBegDat", "PlanEndDat", "FactEndDat", "DogRegNum",
                "DogRegDat", "PrintDat", "DeliveryDat", "PostIndex", "CalcArea", "Gorod", "Rai", "NP", "Street", "Dom", "Litera",
                "Korpus", "AdrOther", "MunObr", "KBKCode", "KBKName", "LArType", "Descript", "PodReestr", "LBegMoment", "Obj_ID",
                "Kadastr", "FullBegSum", "AutoProlong", "PredArenda_ID", "Base", "SpState_ID", "SpKBK_ID", "SpLArDogType_ID",
                "IsDopSogl", "IsClosed", "BalName", "BalID", "BalINN", "BalBegDat", "ZP_ID", "ZP_Name", "ZP_INN", "ZP_BegDat",
                "Area", "Kvartal", "KNum", "ForSubAr", "IsDolg", "SpOrgFLitera", "ArSum", "ArLgotSum", "ArDatSum",
                "FullBegTextSum", "ArTextSum", "Kv", "ObjCount", "Formula", "CardIsLocked", "CardLockBegDat", "CardLockReason"}),
            .CardClass = QStringLiteral("TLArendaCardFrm")},
        .TreeStorageName = QStringLiteral("Реестр договоров ЗУ (дерево)"),
        .TreeCaption = QStringLiteral("Список документов по договору ЗУ"),
        .TreeColumns = {{"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
            {"BegDat", QStringLiteral("Начало")}, {"EndDat", QStringLiteral("Расторгнуто с...")},
            {"FullKNum", QStringLiteral("Кад.номер")}, {"S", QStringLiteral("Площадь по договору")},
            {"ArName", QStringLiteral("Субъект")}, {"INN", QStringLiteral("ИНН субъекта")}, {"CalcArea", QStringLiteral("Район")},
            {"Gorod", QStringLiteral("Нас.пункт")}, {"Rai", QStringLiteral("Р-н города")}, {"Street", QStringLiteral("Улица")},
            {"Dom", QStringLiteral("Дом")}, {"Litera", QStringLiteral("Литера")}, {"Kv", QStringLiteral("Кв.")},
            {"AdrOther", QStringLiteral("Адр.ориентир")}, {"TekArLgotSum", QStringLiteral("Текущая планируемая плата")},
            {"DogNum", QStringLiteral("№ договора/ДС")}, {"DogRegNum", QStringLiteral("Номер вн. регистрации")},
            {"DogDat", QStringLiteral("Дата договора/ДС")}, {"CreateDat", QStringLiteral("Дата создания")},
            {"DeliveryDat", QStringLiteral("Дата подписания")}},
        .TreeHiddenFields = Fields({"SpState_ID"}),
        .BlockCardClass = QStringLiteral("TLArendaCardFrm"),
        .ContractCardClass = QStringLiteral("TLArCardFrm"),
        .DogTypesBook = "SpLArDogTypeCDS",
        .Sources = {"LNalogCDS", "LZalogCDS", "LArendaCDS"},
        .Embeddings
        = {{"UrFizLNalog", "LNalogCDS", kSubjectOfTaxPotential, "Субъектов налогового потенциала данное лицо", "rLNPForm"},
            {"UrFizLArenda", "LArendaCDS", kSubjectOfContract, "Среди субъектов договора присутствует данное лицо", "sLArenda"},
            {"LArenda", "LArendaCDS", kOwnObjectOfContract, kOwnObjectText, "sLArenda", kLandOrSubObjectOfContract,
                kSubObjectsText},
            {"LNalog", "LNalogCDS", kOwnObjectOfContract, kOwnObjectText, "rLNPForm", kLandOrSubObjectOfContract,
                kSubObjectsText}},
        .UnknownAliasText = QStringLiteral("Форма не поддерживает инициализацию с псевдонимом "),
        .NewLine = QStringLiteral("\r\n"),
        .FilterFailedText
        = QStringLiteral("В связи с ошибкой выполнения фильтрации список не может быть отображен!\r\rОбратитесь к разработчику!"),
        .LandAnswers = true,
    };
    return k;
}

// The filter and mark are filled by the call but dropped here, since the callers need just the yes
// or no.
bool MayView(int AReestr)
{
    QString filter, mark;
    return services::GetReestrViewRights(AReestr, false, filter, mark);
}

// The default is "N", so the tax potential lists stay closed until the constant is set to exactly
// "Y".
bool NPFormEnabled()
{
    return services::ReadConstValue(QStringLiteral("EnableNPForm"), QStringLiteral("N"), true) == QLatin1String("Y");
}

// Who may see a list embedded under an alias, beyond the card's own test.
bool AliasAvailable(const QString& AAlias)
{
    // A row names the register whose view right is needed and whether EnableNPForm must be on too.
    // For "UrFizNalog" the constant is read first, and the right for register 154 is asked only if
    // it is "Y"; for "Arenda" the right for register 115 is enough. An alias without a row here
    // passes, so a new embedding needs its row added along with its entry in the kind table.
    static const struct {
        const char* Alias;
        int Reestr;
        bool NeedsNP;
    } kRights[] = {{"Zalog", 127, false}, {"UrFizNalog", 154, true}, {"UrFizArOther", 145, false}, {"UrFizArenda", 115, false},
        {"UrFizLNalog", 155, true}, {"UrFizLArenda", 170, false}, {"Arenda", 115, false}, {"Nalog", 154, true},
        {"LArenda", 170, false}, {"LNalog", 155, true}};
    for (const auto& r : kRights)
        if (AAlias == QLatin1String(r.Alias))
            return (!r.NeedsNP || NPFormEnabled()) && MayView(r.Reestr);
    return true;
}

// Gives 0 for a null dataset, an unknown field and a null value alike, so callers take 0 as "no
// value". Two absent fields therefore compare as equal, which is why comparisons of IDs are
// preceded by a HasRows test.
int IntOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// The base class has already built the list grid from the kind's declaration; the constructor adds
// the tree beside it and hides it. Both live in the same container for the whole life of the form,
// and ShowTreeView swaps them when a single contract is opened.
TContractSpisForm::TContractSpisForm(const TContractListKind& AKind, QWidget* AParent)
    : TReestrListForm(AKind.Decl, AParent)
    , FKind(AKind)
{
    cxDBGridContainer->setObjectName(QStringLiteral("ArDBGrid"));
    ArTreeDBGrid = new ui::TOrmelDBTreeList(ObjContainer);
    ArTreeDBGrid->setObjectName(QStringLiteral("ArTreeDBGrid"));
    ArTreeDBGrid->OrmelProperties().StorageName = FKind.TreeStorageName;
    ArTreeDBGrid->OrmelProperties().AutoRestore = false;
    ArTreeDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ArTreeDBGrid->hide();
    // Inserted right after the list grid, so the tree takes the same place on screen once the grid
    // is hidden. Without a box layout the tree stays a child of the container but gets no managed
    // position.
    if (auto* box = qobject_cast<QBoxLayout*>(ObjContainer->layout()))
        box->insertWidget(box->indexOf(cxDBGridContainer) + 1, ArTreeDBGrid, 3);
    services::ApplyMainTreeListStyles(*ArTreeDBGrid);
    // The same double click confirms the row while choosing and opens its card otherwise, so
    // ForChoose is read at the click and not when the connection is made.
    connect(ArTreeDBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForChoose)
            OkBtnClick();
        else
            CardBtnClick();
    });
    // the balance holder is captioned as owner type 1 is named (the system constants' pass reads it)
    const services::TSystemConsts& consts = services::SystemConsts();
    // Kept in a member because two places need it: AdjustColumns labels the list's field with it,
    // and ShowTreeView the tree's column. An empty constant falls back to the standard word, so
    // the column never ends up without a caption.
    FBalansCaption = FKind.LandAnswers ? consts.LBalansHolderCaption : consts.BalansHolderCaption;
    if (FBalansCaption.isEmpty())
        FBalansCaption = QStringLiteral("Балансодержатель");
}

// The comparison is exact and case-sensitive, and null means that this kind does not know the
// alias. The pointer leads into the static kind table and may be kept.
const TContractSpisForm::TEmbedding* TContractSpisForm::EmbeddingOf(const QString& AAlias) const
{
    for (const TEmbedding& e : FKind.Embeddings)
        if (AAlias == QLatin1String(e.Alias))
            return &e;
    return nullptr;
}

// Adapts the window opener's argument order to Init. The tree is not asked for by a flag: a
// non-zero AMainID is what turns it on. AMainID 500 with AInitID 512 gives the tree of contract
// 500 with 512 passed as the initial record, while AMainID 0 gives a list. The unnamed flag is
// ignored.
bool TContractSpisForm::InitByOpener(int RM, bool ASubForm, int AMainID, int AInitID, bool AForChoose, bool, QString WhereSQL,
    QString NewFilterStr, QString Caption, db::TDataSet* AOutCDS, db::TDataSet* MainCDS)
{
    // the tree of one contract is asked for by its main contract
    return Init(AOutCDS, MainCDS, forms::ReestrItemOfArg(RM), AMainID != 0, AMainID, AInitID, AForChoose, ASubForm, WhereSQL,
        NewFilterStr, Caption);
}

// The widget flag has to replace the window flags, or the form would appear as a window of its own
// and not as part of its page. A page list is not a sub-form, so it keeps its filter buttons and
// may add contracts, and errors from opening it reach the caller as exceptions.
bool TContractSpisForm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    setWindowFlags(Qt::Widget);
    return Init(nullptr, MainCDS, forms::ReestrItemOfArg(RM), false, 0, 0, false, false, WhereSQL, NewFilterStr, QString());
}

// Prepares the dataset, chooses one of three conditions, opens the list through InitList and then
// fits the buttons to the mode. A false result means that nothing usable was opened, and the
// buttons, tree and title are then left alone. Embedded lists report their errors on screen and
// return false; for windows and pages an exception from InitList passes to the caller.
bool TContractSpisForm::Init(db::TDataSet* AOutCDS, db::TDataSet* TreeCDS, const services::TReestrMenuItem* RM, bool AShowTree,
    int AMainID, int AInitID, bool AForChoose, bool ASubForm, const QString& WhereSQL, const QString& NewFilterStr,
    const QString& CaptionStr)
{
    OutCDS = AOutCDS;
    ShowTree = AShowTree;
    MainID = AMainID;
    if (TreeCDS) {
        // An old local filter would hide rows of the new selection, and the dataset is closed so
        // that its next opening reads with the new Parent value: 1 for the tree, 0 for the list.
        TreeCDS->SetFiltered(false);
        if (TreeCDS->Active())
            TreeCDS->Close();
        services::SetDataSetParam(TreeCDS, QStringLiteral("Parent"), Variant(int32_t(ShowTree ? 1 : 0)));
    }
    forms::TReestrListInit init;
    init.CDS = TreeCDS;
    init.Item = RM;
    init.ForChoose = AForChoose;
    init.SubForm = ASubForm;
    // The tree ignores the caller's WhereSQL and filter text. For main contract 500 the condition
    // becomes "M.Main_ID=500" and the status "Основной код=500", while AInitID only names the
    // initial record.
    if (ShowTree && MainID != 0) {
        init.InitID = AInitID;
        init.WhereSQL = QStringLiteral("M.Main_ID=") + QString::number(MainID);
        init.NewFilterStr = QStringLiteral("Основной код=") + QString::number(MainID);
    } else if (AInitID == 0 || !WhereSQL.isEmpty()) {
        // A condition from the caller wins over a single record: with both a WhereSQL and AInitID
        // 512, the condition selects the rows and 512 stays the initial record. With AInitID 0
        // this branch is taken even if WhereSQL is empty.
        init.InitID = AInitID;
        init.WhereSQL = WhereSQL;
        init.NewFilterStr = NewFilterStr;
        init.WithWindow = true; // with neither a condition nor a record the register's filter window asks first
    } else {
        // Just a record was given, so the list is narrowed to it: AInitID 512 yields "M.ID=512"
        // and the status "Код=512".
        init.InitID = AInitID;
        init.WhereSQL = QStringLiteral("M.ID=") + QString::number(AInitID);
        init.NewFilterStr = QStringLiteral("Код=") + QString::number(AInitID);
    }
    bool opened = false;
    try {
        opened = InitList(init);
    } catch (const std::exception& e) {
        // The host card must survive a list that fails to open, so the error is shown here and the
        // flow goes on with opened still false, which adds the filter message below and returns
        // false.
        if (!ASubForm)
            throw;
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // Assigned after InitList, so that the members end up with the caller's values whatever the
    // base class did with them while opening. InitID gets the value here in all three cases.
    MainID = AMainID;
    InitID = AInitID;
    // For an embedded list, an empty filter text counts as a failure even if the dataset opened,
    // because such a list must be limited to its card's record. For windows and pages the result
    // of InitList alone decides.
    if (!opened || (ASubForm && FilterSTR.isEmpty())) {
        if (ASubForm) {
            services::ShowError(FKind.FilterFailedText);
            return false;
        }
        if (ShowTree)
            FilterSTR = QStringLiteral("ОШИБКА");
        if (!opened)
            return false;
    }
    // the kinds of contract the user may add decide "Добавить"
    const bool mayAdd = !ShowTree && !ASubForm
        && services::CheckAnyReestrOperRight(&services::RefBookDataSet(QString::fromLatin1(FKind.DogTypesBook)), 3);
    // The right can only take away: a button the base class has already disabled stays disabled.
    // AddBtn must be settled first, because its action, the copy button and the copy action take
    // their state from it in turn.
    AddBtn->setEnabled(AddBtn->isEnabled() && mayAdd);
    ActionAdd->setEnabled(AddBtn->isEnabled());
    AddAsBtn->setEnabled(AddBtn->isEnabled());
    ActionAddAs->setEnabled(AddAsBtn->isEnabled());
    // Tree mode hides all seven buttons. An embedded list loses just the two filter buttons, since
    // its condition belongs to the card, and a window or page keeps them all.
    for (QPushButton* b : {AddBtn, AddAsBtn, FilterBtn, ClearFilterBtn, TreeBtn, PrintBtn, ExportBtn})
        b->setVisible(!ShowTree && !(ASubForm && (b == FilterBtn || b == ClearFilterBtn)));
    MassOperBtn->setEnabled(!ShowTree);
    // Comes after InitList because the tree's columns are built from the opened dataset, and
    // before the caption is set so that a caption from the caller replaces the tree's own title.
    if (ShowTree)
        ShowTreeView();
    services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
    if (!CaptionStr.isEmpty())
        setWindowTitle(CaptionStr);
    return true;
}

// Turns the form into a tree for the rest of its life; nothing here switches it back. The columns
// are applied first, since the Litera and painter lookups below ask the tree's model for their
// indexes. FTreeShown is set last and tells RefreshBtnClick that there is a tree to expand.
void TContractSpisForm::ShowTreeView()
{
    cxDBGridContainer->hide();
    ArTreeDBGrid->show();
    setWindowTitle(FKind.TreeCaption);
    // the tree's captions are its own: the list's grid is not shown in tree mode
    std::vector<forms::TListColumn> columns = FKind.TreeColumns;
    // Works on a copy of the kind's columns, because the table is shared by all forms of that kind
    // and the caption comes from the system constants.
    for (forms::TListColumn& c : columns)
        if (c.Field == QLatin1String("BalName"))
            c.Caption = FBalansCaption;
    forms::ApplyTreeListColumns(columns, *ArTreeDBGrid, *CDS);
    ui::TDataSetModel* model = ArTreeDBGrid->TreeModel()->Source();
    QHeaderView* header = ArTreeDBGrid->header();
    if (const int litera = model->ColumnOfField(QStringLiteral("Litera")); litera >= 0)
        header->setSectionHidden(
            litera, services::ReadConstValue(QStringLiteral("ShowAdrLitera"), QStringLiteral("Y"), true) != QStringLiteral("Y"));
    // Column indexes are looked up once, not for each painted cell. The painter's BegDat is fed
    // from the contract date DogDat, not from the field BegDat, in the list as well as in the
    // tree.
    services::TReestrPaintColumns paint;
    paint.SubAr = model->ColumnOfField(QStringLiteral("ForSubAr"));
    paint.State = model->ColumnOfField(QStringLiteral("SpState_ID"));
    paint.EndDat = model->ColumnOfField(QStringLiteral("EndDat"));
    paint.BegDat = model->ColumnOfField(QStringLiteral("DogDat"));
    // The column set is captured by value: it is a local variable, and the painter goes on being
    // called long after this method has returned.
    services::SetCustomDrawCell(*ArTreeDBGrid, [this, paint](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        services::PaintReestrTreeListCell(*ArTreeDBGrid, AIndex, AOption, 170, paint);
    });
    ArTreeDBGrid->Loaded();
    ArTreeDBGrid->expandAll();
    FTreeShown = true;
}

// Adapts the list's fields and view to the constants and the kind. Fields are looked up with
// FindField and skipped when absent, so the same code serves both registers though their queries
// return different fields.
void TContractSpisForm::AdjustColumns()
{
    if (db::TField* f = CDS->FindField(QStringLiteral("BalName")))
        f->SetDisplayLabel(FBalansCaption);
    if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Litera")); c >= 0)
        View->header()->setSectionHidden(
            c, services::ReadConstValue(QStringLiteral("ShowAdrLitera"), QStringLiteral("Y"), true) != QStringLiteral("Y"));
    // Each kind has its own mask constant with an empty default, and an empty mask leaves the
    // field as it is, so cadastral numbers are entered freely until a mask is configured.
    const QString mask = services::ReadConstValue(
        FKind.LandAnswers ? QStringLiteral("LKadastrInputMask") : QStringLiteral("KadastrInputMask"), QString(), true);
    if (db::TField* f = CDS->FindField(QStringLiteral("Kadastr")); f && !mask.isEmpty())
        f->SetEditMask(mask);
    // The area shows one decimal at most and drops it when it is zero, while the payment below has
    // two fixed decimals. Negative values have their own section, with the minus written out.
    if (db::TField* f = CDS->FindField(QStringLiteral("S")))
        f->SetDisplayFormat(QStringLiteral(",0.#;-,0.#;"));
    if (db::TField* f = CDS->FindField(QStringLiteral("TekArLgotSum")))
        f->SetDisplayFormat(QStringLiteral(",0.00;-,0.00;"));
    // rows by the register painters: locked, closed, overdue, sub-leased, in debt, by state and dates
    const ui::TDataSetModel& model = View->Model();
    services::TReestrPaintColumns paint;
    paint.Locked = model.ColumnOfField(QStringLiteral("CardIsLocked"));
    // Only the property list passes the closed flag to the painter; the land list leaves that
    // column at its default even when the query supplies IsClosed.
    if (!FKind.LandAnswers)
        paint.Closed = model.ColumnOfField(QStringLiteral("IsClosed"));
    paint.PlanEndDat = model.ColumnOfField(QStringLiteral("DogPlanEndDat"));
    paint.SubAr = model.ColumnOfField(QStringLiteral("ForSubAr"));
    paint.Dolg = model.ColumnOfField(QStringLiteral("IsDolg"));
    paint.State = model.ColumnOfField(QStringLiteral("SpState_ID"));
    paint.EndDat = model.ColumnOfField(QStringLiteral("EndDat"));
    paint.BegDat = model.ColumnOfField(QStringLiteral("DogDat"));
    services::SetCustomDrawCell(*View, [this, paint](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        services::PaintReestrListCell(*View, AIndex, AOption, &ReestrMenuItem, paint);
    });
}

// Groups the rows by kind of contract when four things hold: the list is embedded and not a tree,
// it has rows, its register is composite, and the client settings ask for grouping. If the view
// has no such column the list simply stays flat.
void TContractSpisForm::OrmelFormAfterInitView()
{
    // embedded over several registers the rows group by their kind of contract
    if (!SubForm || ShowTree || !HasRows(CDS) || !services::IsCompositeReestr(&ReestrMenuItem)
        || !GlobalInfo().ClientConfig.DogSubFormGroup)
        return;
    const int c
        = ui::FindColumnIndexByFieldName(*View, FKind.LandAnswers ? QStringLiteral("LArDogType") : QStringLiteral("ArDogType"));
    if (c < 0)
        return;
    View->GroupByBoxVisible = true;
    View->DataController().SetGroupColumns({c});
}

// Returns true when opening the card may go on. The question concerns modes 3 and 4 alone, and
// only when the host card is the very window registered as the current subject card and has
// unsaved changes. A "yes" saves through that card and lets its result decide. An exception on the
// way is swallowed and counts as permission to continue.
bool TContractSpisForm::AskAboutSubjectCard(int AMode)
{
    if ((AMode != 3 && AMode != 4) || !FCard)
        return true;
    auto* card = dynamic_cast<forms::TCardForm*>(FCard.data());
    datasets::IOwningWindow* subject = services::Services().Windows().Find(QStringLiteral("Tek_UrFizCardFrm"));
    // Both pointers are compared as IOwningWindow, since the registry knows windows by that
    // interface. A subject card other than the one holding this list must not be asked about.
    if (!card || !subject || dynamic_cast<datasets::IOwningWindow*>(card) != subject)
        return true;
    try {
        if (!card->IsChangeCard())
            return true;
        const QString text = QStringLiteral("Карточка ЮФЛ содержит несохраненные изменения. Сохранить изменения?");
        if (FKind.LandAnswers) {
            // The two kinds read the answer differently. For land only 1 and 2 can continue, so
            // anything else stops; for property only 3 stops, so anything but 1 and 3 continues
            // without saving.
            const int a
                = services::AskButtons(text, 250, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
            if (a == 1)
                return card->SaveInHost();
            return a == 2;
        }
        const int a = services::AskButtons(
            text, 250, {QStringLiteral("Да"), QStringLiteral("Продолжить без сохранения"), QStringLiteral("Отмена")}, 3);
        if (a == 1)
            return card->SaveInHost();
        return a != 3;
    } catch (const std::exception&) {
        return true;
    }
}

// Null when the list is not embedded, so callers must test it, as the sub-object box does before
// it reloads.
ui::TOrmelCustomCardForm* TContractSpisForm::Card() const
{
    return dynamic_cast<ui::TOrmelCustomCardForm*>(FCard.data());
}

// Asks about unsaved subject data first, then checks the rights, then selects one of two modal
// cards. The block card serves main contracts outside the tree, and the contract card all the
// rest. Whatever path is taken after that, the TAfter guard tidies up the list.
void TContractSpisForm::OpenCard(int AMode)
{
    if (!CDS || !AskAboutSubjectCard(AMode) || !MayOpen(AMode))
        return;
    // Modes 1 and 7 work on the current row, so an empty list ends here; the other modes go on
    // without one.
    if ((AMode == 1 || AMode == 7) && !HasRows(CDS))
        return;
    // Runs on each exit below, exceptions included, and after the card has been destroyed, since
    // the card is declared later. The tree is read again because the card may have changed its
    // documents. The refresh is wrapped because an exception leaving a destructor would end the
    // program. Choose is cleared so that a choice made inside the card is not taken for a choice
    // in this list.
    struct TAfter {
        TContractSpisForm& List;
        ~TAfter()
        {
            try {
                if (List.ShowTree && List.CDS && List.CDS->Active())
                    services::RefreshDataSet(List.CDS, true, 0, true, 0);
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
            List.RecordCount();
            services::SprChoice().Choose = false;
        }
    } after {*this};
    // A main contract is a row whose ID equals its Main_ID: 500 with Main_ID 500 is one, 512 with
    // Main_ID 500 is not. HasRows comes first because on an empty list both sides could be 0.
    const bool mainContract = HasRows(CDS) && IntOf(CDS, "ID") == IntOf(CDS, "Main_ID");
    const bool editable = !ShowTree && !SubForm;
    if (!ShowTree && mainContract && (AMode == 1 || AMode == 2 || AMode == 7)
        && services::IsServiceWindowRegistered(FKind.BlockCardClass, QStringLiteral("FirstInit"))) {
        std::unique_ptr<services::IServiceWindow> card
            = services::CreateServiceWindow(FKind.BlockCardClass, QStringLiteral("FirstInit"));
        services::TWindowArgs args {{"OutCDS", CDS}, {"RM", ReestrMenuItem.ID}, {"FormMode", AMode}, {"CanEditCard", true}};
        // The property card's entry is also handed BuildCDS, here with no dataset; the land card
        // gets the four common arguments.
        if (!FKind.LandAnswers)
            args.emplace_back("BuildCDS", nullptr);
        if (services::InitServiceWindow(*card, FKind.BlockCardClass, QStringLiteral("FirstInit"), args))
            card->ShowModal();
        // Leaves even when the block card refused to initialise, so a main contract is not offered
        // in the contract card as a second try.
        return;
    }
    // every other document, and every document of a contract's tree, in the contract card
    const int reestr = services::GetCardReestrID(CDS, &ReestrMenuItem, AMode);
    // Modes 3 and 4 always arrive here, also for a main contract. The card gets both the register
    // worked out for this record and mode and the list's own register. Its editable flag is off
    // for a tree and for an embedded list.
    std::unique_ptr<services::IServiceWindow> card = services::CreateServiceWindow(FKind.ContractCardClass);
    if (services::InitServiceWindow(*card, FKind.ContractCardClass, QString(),
            services::ContractCardArgs(FKind.LandAnswers, CDS, reestr, ReestrMenuItem.ID, AMode, editable)))
        card->ShowModal();
}

// Opens the documents of the current row's contract. For row 512 with Main_ID 500 the tree is that
// of 500 with 512 as the current record; a row whose Main_ID is null or 0 serves as its own root.
void TContractSpisForm::TreeBtnClick()
{
    if (!HasRows(CDS))
        return;
    const int current = IntOf(CDS, "ID");
    const int contract = IntOf(CDS, "Main_ID") != 0 ? IntOf(CDS, "Main_ID") : current;
    services::ShowSubObjTree(CDS, &ReestrMenuItem, contract, current, ForChoose);
    // The choice made in the tree is already in SprChoice, so the list closes as accepted without
    // filling the record again from its own row.
    if (ForChoose && services::SprChoice().Choose)
        accept();
}

// Hands the current row to whoever opened the list for choosing and closes it as accepted.
// FillSprCommonRecord must come first, because the Other values are written on top of what it
// fills in.
void TContractSpisForm::OkBtnClick()
{
    if (!ForChoose || !HasRows(CDS))
        return;
    // The flag is trimmed because its text may be padded. A null or absent flag counts as open, so
    // only a plain "Y" stops the choice, and the form then stays on screen for another row.
    if (db::TField* closed = CDS->FindField(QStringLiteral("IsClosed"));
        closed && closed->AsString().trimmed() == QLatin1String("Y")) {
        services::ShowWarning(QStringLiteral("Договор \"Закрыт\".") + FKind.NewLine
            + QStringLiteral("Операции с \"закрытым\" договором запрещены"));
        return;
    }
    services::tSprCommonRecord& choice = services::SprChoice();
    services::FillSprCommonRecord(CDS, choice);
    auto value = [this](const char* AField) {
        const db::TField* f = CDS->FindField(QString::fromLatin1(AField));
        return f ? f->AsVariant() : Variant::Null();
    };
    choice.Other = value("BegDat");
    // For land the planned end is written in any case, as null when the query has no such field.
    // For property an absent field leaves Other1 as FillSprCommonRecord set it.
    if (FKind.LandAnswers || CDS->FindField(QStringLiteral("PlanEndDat")))
        choice.Other1 = value("PlanEndDat");
    choice.Other2 = value("EndDat");
    accept();
}

// Tests the button itself because the method can be called by other ways than a click, and must
// then respect a hidden or disabled button.
void TContractSpisForm::RefreshBtnClick()
{
    if (RefreshBtn->isHidden() || !RefreshBtn->isEnabled() || !CDS)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on every exit. Override cursors are stacked in Qt, so without this an
    // exception during the refresh would leave the wait cursor on the whole application.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The overload with View belongs to the list grid; in tree mode that grid is hidden, so the
    // dataset is refreshed without it.
    if (ShowTree || cxDBGridContainer->isHidden())
        services::RefreshDataSet(CDS, true, 0, false, 0);
    else
        services::RefreshDataSet(CDS, true, ReestrMenuItem.SpQueryName_ID, View, false, 0);
    // Reading the rows again loses the expanded state, so the tree is opened fully once more, as
    // ShowTreeView did.
    if (FTreeShown)
        ArTreeDBGrid->expandAll();
    RecordCount();
}

// Brings changes made in the tree into the list it was opened from, without a new query. It
// touches the outer row only if that row is the tree's root contract. A failure ends in a warning
// that advises a refresh, and the form still closes.
void TContractSpisForm::CopyContractRowToOuter()
{
    if (!ShowTree || !HasRows(OutCDS) || !HasRows(CDS))
        return;
    try {
        CDS->DisableControls();
        struct TEnable {
            db::TDataSet* DataSet;
            ~TEnable() { DataSet->EnableControls(); }
        } enable {CDS};
        // Looks for the root document, the first row with a null Parent_ID. If the tree holds 500
        // at the root and 512 below it, and the outer list stands on 500, the row is copied; if it
        // stands on 512, nothing is written, as the root's values would land in the wrong row.
        CDS->First();
        while (!CDS->Eof() && !CDS->FieldByName(QStringLiteral("Parent_ID")).IsNull())
            CDS->Next();
        if (CDS->Eof() || IntOf(CDS, "ID") != IntOf(OutCDS, "ID"))
            return;
        auto* outer = dynamic_cast<db::TClientDataSet*>(OutCDS);
        // Change logging is switched off during the copy, so that values already stored on the
        // server do not count as pending edits of the outer list. The earlier setting is read
        // before that and put back by TLog on any exit, ahead of EnableControls, because the
        // guards are destroyed in reverse order.
        const bool logged = outer && outer->LogChanges();
        if (outer)
            outer->SetLogChanges(false);
        struct TLog {
            db::TClientDataSet* DataSet;
            bool Logged;
            ~TLog()
            {
                if (DataSet)
                    DataSet->SetLogChanges(Logged);
            }
        } log {outer, logged};
        EditDataSet(OutCDS);
        // Walks the target's fields, so columns that exist only in the tree are ignored and those
        // the tree lacks keep their value. Fields of other kinds, such as calculated ones, are
        // skipped because their values are not stored data to be assigned.
        for (db::TField* target : OutCDS->Fields()) {
            if (target->FieldKind() != db::TFieldKind::fkData)
                continue;
            if (const db::TField* source = CDS->FindField(target->FieldName()))
                target->SetValue(source->AsVariant());
        }
        PostDataSetWithDetails(OutCDS);
    } catch (const std::exception& e) {
        const QString n = FKind.NewLine;
        services::ShowWarning(QStringLiteral("Не удалось отобразить все изменения в основном списке.") + n
            + QStringLiteral("Если это необходимо нажмите на кнопку ОБНОВИТЬ основного окна") + n + QString::fromUtf8(e.what()));
    }
}

void TContractSpisForm::closeEvent(QCloseEvent* AEvent)
{
    // Must precede the base class's handling, as the copy still needs the tree's rows and the
    // outer dataset.
    CopyContractRowToOuter();
    TReestrListForm::closeEvent(AEvent);
}

// The base class's test runs first, and the rights are asked only if it passes.
bool TContractSpisForm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TReestrListForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

bool TContractSpisForm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!AliasAvailable(AAlias))
        return false;
    // a card of register 12 shows its contracts only to a user who may view its contracts' table
    if (AAlias == QLatin1String("Arenda") && ACard.OrmelProperties().Reestr() == 12) {
        bool perRecord = false;
        return services::CheckUserRights(ACard.CDS, 12, 1, QStringLiteral("ArTab"), -1, true, perRecord, false);
    }
    return true;
}

// Binds the list to the card's current record and opens it as a sub-form. The card and alias are
// stored before the binding, because the sub-object box calls this method again with them. An
// alias outside the kind table is a programming error and throws before anything is stored.
void TContractSpisForm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    const TEmbedding* e = EmbeddingOf(AAlias);
    if (!e)
        throw EOrmelError(
            FKind.LandAnswers ? FKind.UnknownAliasText + QLatin1Char('"') + AAlias + QLatin1Char('"') : FKind.UnknownAliasText);
    FCard = &ACard;
    FAlias = AAlias;
    // the sub-objects' contracts are offered for a main object only
    const bool mainObject = ACard.CDS && ACard.CDS->Active() && !ACard.CDS->IsEmpty()
        && (!ACard.CDS->FindField(QStringLiteral("Parent_ID")) || ACard.CDS->FieldByName(QStringLiteral("Parent_ID")).IsNull());
    // Created on first need and kept for later calls, so the user's tick survives a move to
    // another record. Aliases without a sub-object condition, such as those for a person, do not
    // create the box.
    if (e->SubObjectsWhereSQL && !SubObjCB && BtnPanel && BtnPanel->layout()) {
        SubObjCB = new QCheckBox(QStringLiteral("Отображать договоры подобъектов"), BtnPanel);
        SubObjCB->setObjectName(QStringLiteral("SubObjCB"));
        BtnPanel->layout()->addWidget(SubObjCB);
        connect(SubObjCB, &QCheckBox::toggled, this, [this] {
            // another condition: the object is read again
            if (auto* card = Card(); card && !FAlias.isEmpty()) {
                // The record is the same but the condition is not. Clearing the remembered id
                // keeps the binding below from taking the list as already loaded for this record.
                LoadedID() = -1;
                Init(*card, FAlias);
            }
        });
    }
    if (SubObjCB)
        SubObjCB->setVisible(mainObject);
    // The tick counts for main objects alone. After a move from a main object to a sub-object the
    // box is hidden, still ticked, and the list goes back to the object's own contracts.
    const bool subObjects = SubObjCB && mainObject && SubObjCB->isChecked();
    int id = 0;
    if (!forms::BindListToCardRecord(*this, ACard, AAlias, QString::fromLatin1(e->Source), false, LoadedID(), id))
        return;
    QString status = L(subObjects ? e->SubObjectsFilterStr : e->FilterStr);
    // Only the own-object text has a place for the code: with id 77 it reads "Код объекта договора
    // = 77". QString::arg warns when there is no placeholder, hence the test.
    if (status.contains(QLatin1String("%1")))
        status = status.arg(id);
    // Both ids are 0, so the long Init takes the branch that uses the given condition, and the
    // sub-form flag makes it show errors instead of throwing them.
    Init(nullptr, CDS, services::GetReestrItemByWorkName(QString::fromLatin1(e->ItemWorkName)), false, 0, 0, false, true,
        QString::fromLatin1(subObjects ? e->SubObjectsWhereSQL : e->WhereSQL), status, QString());
    LoadedID() = id;
    OrmelCustomFormEmbed(); // embedded, every button says what it does
}

TArSpisFrm::TArSpisFrm(QWidget* AParent)
    : TContractSpisForm(PropertyKind(), AParent)
{
}

TLArSpisFrm::TLArSpisFrm(QWidget* AParent)
    : TContractSpisForm(LandKind(), AParent)
{
}

// Returns true when the list may go on opening a card for its object. An object still being
// inserted stops every mode, because its record is not saved yet; the pledge and emergency checks
// apply to modes 3 and 4 alone. A pledge either forbids the contract or asks first, and an
// emergency state can only raise a question, after the pledge has been passed.
bool ObjectMayTakeContract(TContractSpisForm& AList, ui::TOrmelCustomCardForm* ACard, int AMode,
    std::initializer_list<int> AStopReestrs, bool AAlwaysStop, const QString& ANewLine, const QString& AAsk, const QString& ANo,
    bool AEmergency)
{
    // Just the first button counts as consent; any other result, such as closing the box, is a
    // refusal.
    auto ask = [](const QString& AText, const QString& ANoText) {
        return ui::MessageDlgButtons(AText, ui::miConfirmation, {QStringLiteral("Да"), ANoText}, 2) == 1;
    };
    db::TDataSet* object = ACard ? ACard->CDS : nullptr;
    if (object && object->State() == db::dsInsert) {
        services::ShowWarning(QStringLiteral("Объект находится в состоянии добавления.") + ANewLine
            + QStringLiteral("Продолжение возможно только после сохранения всех изменений!") + ANewLine
            + QStringLiteral("Запомните изменения и попробуйте снова!"));
        return false;
    }
    if (AMode != 3 && AMode != 4)
        return true;
    // The card's own record is preferred, and the id last loaded into the list stands in when the
    // card has no rows. With 0 there is no object to check, so the contract is allowed.
    const int objID = HasRows(object) ? IntOf(object, "ID") : AList.LoadedID();
    if (objID == 0)
        return true;
    if (services::IsObjInZalog(objID)) {
        const int reestr = services::GetCardReestrID(AList.CDS, &AList.ReestrMenuItem, AMode);
        // Depends on the register the new contract would go to. With a stop list of 115, a pledged
        // object is refused for register 115, while for 170 the user is asked; AAlwaysStop refuses
        // for all registers.
        if (AAlwaysStop || std::find(AStopReestrs.begin(), AStopReestrs.end(), reestr) != AStopReestrs.end()) {
            ui::ShowInfoMsg(QStringLiteral("Объект передан в залог!"));
            return false;
        }
        if (!ask(AAsk, ANo))
            return false;
    }
    if (AEmergency && services::IsObjEmergency(objID)
        && !ask(QStringLiteral("Объект является аварийным!\r\n\r\nПродолжить?"), QStringLiteral("Нет")))
        return false;
    return true;
}

// Builds a read-only view of one contract whose editors all read from FDS. The layout trees are
// static and shared by all panels: they name members, not widgets, and Build creates the widgets
// for this instance. A property panel gets the common part alone, so NalogPanel and LandPart stay
// null there and must be tested before use.
TContractPanel::TContractPanel(bool ALand, QWidget* AParent)
    : QWidget(AParent)
    , FDS(new db::TDataSource)
    , FLand(ALand)
{
    using Self = TContractPanel;
    using namespace forms;
    setObjectName(QStringLiteral("ContractPanel"));
    auto text = [](TMemberRef AMember, const char* AField, const QString& ACaption) {
        return Field(std::move(AMember), AField, ACaption).ReadOnly();
    };
    auto date = [](TMemberRef AMember, const char* AField, const QString& ACaption) {
        return DateField(std::move(AMember), AField, ACaption).ReadOnly();
    };
    static const TNode common = Panel(ORMEL_MEMBER(ContractPart), TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    text(ORMEL_MEMBER(IDDBEdit), "ID", QStringLiteral("Код")),
                    text(ORMEL_MEMBER(StateDBEdit), "State", QStringLiteral("Состояние")).WithStretch(1),
                }),
            Panel(ORMEL_MEMBER(KindPanel), TLayout::Horizontal,
                {
                    text(ORMEL_MEMBER(ArDogTypeDBEdit), "ArDogType", QStringLiteral("Вид договора")).WithStretch(1),
                    text(ORMEL_MEMBER(ArTypeDBEdit), "ArType", QStringLiteral("Тип договора")).WithStretch(1),
                }),
            Panel(ORMEL_MEMBER(InvestPanel), TLayout::Form,
                {
                    text(ORMEL_MEMBER(InvestProjNameDBEdit), "InvestProjName",
                        QStringLiteral("Наименование инвестиционного проекта")),
                }),
            Panel(ORMEL_MEMBER(SubjPanel), TLayout::Horizontal,
                {
                    text(ORMEL_MEMBER(ArIDDBEdit), "ArID", QStringLiteral("Субъект")),
                    text(ORMEL_MEMBER(ArNameDBEdit), "ArName", QString()).WithStretch(1),
                    text(ORMEL_MEMBER(INNDBEdit), "INN", QStringLiteral("ИНН")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Group(QStringLiteral("Договор"), TLayout::Horizontal,
                        {
                            text(ORMEL_MEMBER(DogNumDBEdit), "DogNum", QStringLiteral("Номер")).WithStretch(1),
                            date(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("Дата")),
                        }),
                    Group(QStringLiteral("Период действия"), TLayout::Horizontal,
                        {
                            date(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Начало")),
                            date(ORMEL_MEMBER(PlanEndDatDBEdit), "PlanEndDat", QStringLiteral("Планируемое окончание")),
                            date(ORMEL_MEMBER(FactEndDatDBEdit), "FactEndDat", QStringLiteral("Фактическое окончание")),
                        }),
                }),
            Panel(TLayout::Form,
                {
                    text(ORMEL_MEMBER(OsobDBEdit), "Osob", QStringLiteral("Особые условия")),
                    text(ORMEL_MEMBER(ArhReasonDBEdit), "ArhReason", QStringLiteral("Причина расторжения")),
                    text(ORMEL_MEMBER(EndReasonDBEdit), "EndReason", QStringLiteral("Примечание причины расторжения")),
                    text(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
            Panel(ORMEL_MEMBER(RentPanel), TLayout::Form,
                {
                    text(ORMEL_MEMBER(TekArLgotSumDBEdit), "TekArLgotSum",
                        QStringLiteral("Текущая фактическая планируемая плата")),
                }),
        });
    static const TNode land = Panel(ORMEL_MEMBER(LandPart), TLayout::Vertical,
        {
            Group(QStringLiteral("Регистрация"), TLayout::Horizontal,
                {
                    text(ORMEL_MEMBER(DogRegNumDBEdit), "DogRegNum", QStringLiteral("Номер")).WithStretch(1),
                    date(ORMEL_MEMBER(DogRegDatDBEdit), "DogRegDat", QStringLiteral("Дата")),
                }),
            Panel(TLayout::Form,
                {
                    text(ORMEL_MEMBER(DescriptDBEdit), "Descript", QStringLiteral("Качественная характеристика ЗУ (описание)")),
                }),
        });
    // a plot's land-tax records
    static const TNode nalog = Panel(ORMEL_MEMBER(NalogPanel), TLayout::Form,
        {
            text(ORMEL_MEMBER(NlgDogNumDBEdit), "DogNum", QStringLiteral("Условный номер")),
            Row(QStringLiteral("Период действия"),
                {
                    date(ORMEL_MEMBER(NlgBegDatDBEdit), "BegDat", QStringLiteral("Начало")),
                    date(ORMEL_MEMBER(NlgEndDatDBEdit), "EndDat", QStringLiteral("Окончание")),
                }),
            Row(QStringLiteral("Гос. регистрация"),
                {
                    text(ORMEL_MEMBER(NlgUstRegNumDBEdit), "UstRegNum", QString()).WithStretch(1),
                    date(ORMEL_MEMBER(NlgUstRegDatDBEdit), "UstRegDat", QString()),
                }),
            text(ORMEL_MEMBER(NlgSumDBEdit), "TekArLgotSum", QStringLiteral("Сумма налога")),
            text(ORMEL_MEMBER(NlgDescriptDBEdit), "Descript", QStringLiteral("Целевое использование")),
            text(ORMEL_MEMBER(NlgArhReasonDBEdit), "ArhReason", QStringLiteral("Причина окончания")),
        });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, common, this, FDS);
    if (ALand) {
        // The parts are stacked in the order of the Build calls. The tax part starts hidden and
        // appears when SetDataSet is told that the rows are tax records.
        Build(*this, nalog, this, FDS);
        NalogPanel->hide();
        // Their field names are cleared, not just their panels hidden, so the editors do not look
        // for these fields in a land dataset.
        Build(*this, land, this, FDS);
        // the property contracts' kind, type and project have no land twin here
        for (ui::TOrmelDataEditor* e : {ArDogTypeDBEdit, ArTypeDBEdit, InvestProjNameDBEdit})
            e->SetDataField(QString());
        KindPanel->hide();
    }
    InvestPanel->hide();
}

TContractPanel::~TContractPanel()
{
    // the editors go before their source
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The source has no parent, so the panel frees it itself. Qt would delete the child widgets
    // only after this body, when the editors would still refer to a deleted source.
    delete FDS;
}

// Selects the visible parts, then attaches the dataset. Each flag works for one kind: tax records
// replace the whole contract part on a land panel, and an investment project replaces the kind,
// subject and rent rows on a property panel. With ATaxRecords set, a property panel looks as
// usual.
void TContractPanel::SetDataSet(db::TDataSet* ADataSet, bool AInvestProject, bool ATaxRecords)
{
    const bool tax = FLand && ATaxRecords;
    ContractPart->setVisible(!tax);
    if (LandPart)
        LandPart->setVisible(!tax);
    if (NalogPanel)
        NalogPanel->setVisible(tax);
    const bool invest = !FLand && AInvestProject;
    InvestPanel->setVisible(invest);
    // The kind row stays hidden on land panels whatever the flags say, since its editors were
    // detached in the constructor.
    for (QWidget* w : {KindPanel, SubjPanel, RentPanel})
        w->setVisible(!invest && (w != KindPanel || !FLand));
    FDS->SetDataSet(ADataSet);
}

// Placed directly after the list grid, which puts it ahead of the tree inserted there by the
// constructor. The container is its parent and deletes it, so callers must not.
TContractPanel* AddContractPanel(TContractSpisForm& AList, bool ALand)
{
    auto* panel = new TContractPanel(ALand, AList.ObjContainer);
    if (auto* box = qobject_cast<QBoxLayout*>(AList.ObjContainer->layout()))
        box->insertWidget(box->indexOf(AList.cxDBGridContainer) + 1, panel);
    return panel;
}

// Replaces the list's print button action with a menu of two items: report forms for the current
// record, and a print of the visible list. The list item's handler captures this object, so it has
// to live as long as the list's print menu can be used.
void TObjectListPrint::Make(TContractSpisForm& AList, int AReestr)
{
    auto* menu = new QMenu(AList.PrintBtn);
    FormsItem = menu->addAction(QStringLiteral("Индивидуальные печатные формы"));
    ListItem = menu->addAction(QStringLiteral("Печать списка"));
    // Drops the button's earlier connections to the list; otherwise a click would run the former
    // action as well as open the menu.
    AList.PrintBtn->disconnect(&AList);
    QObject::connect(AList.PrintBtn, &QPushButton::clicked, &AList,
        [&AList, menu] { menu->popup(AList.PrintBtn->mapToGlobal(QPoint(0, AList.PrintBtn->height()))); });
    QObject::connect(FormsItem, &QAction::triggered, &AList, [&AList, AReestr] {
        if (!AList.CDS || !AList.CDS->Active() || AList.CDS->IsEmpty())
            return;
        // A register given by the caller is used for all records; with 0 it is taken from the
        // current record at the moment of the click.
        services::OpenReportsWindow(true, AReestr != 0 ? AReestr : AList.CurrentRecordReestrID(), AList.CDS, QStringLiteral("ID"),
            false, false, false, false);
    });
    QObject::connect(ListItem, &QAction::triggered, &AList, [this, &AList] {
        // PrintList is read when the item is triggered, so a function assigned after Make takes
        // effect, and an empty one makes the item do nothing.
        if (AList.View && PrintList)
            PrintList(ListHtml(*AList.View, AList.windowTitle()));
    });
    // The HTML goes through a text document to the printer picked in the dialog; cancelling prints
    // nothing.
    PrintList = [&AList](const QString& AHtml) {
        QPrinter printer;
        QPrintDialog dialog(&printer, &AList);
        if (dialog.exec() != QDialog::Accepted)
            return;
        QTextDocument page;
        page.setHtml(AHtml);
        page.print(&printer);
    };
}

// Prints what the user sees: visible columns in their order on screen, with the texts the model
// shows. Every value is escaped, so a name containing "<" cannot break the table. Each template
// takes a single argument, so a "%1" inside the data is not replaced again. Without a model the
// result is the title and an empty table.
QString TObjectListPrint::ListHtml(const ui::TOrmelGridDBTableView& AView, const QString& ATitle)
{
    const QAbstractItemModel* m = AView.model();
    const QHeaderView* header = AView.header();
    std::vector<int> columns;
    // The loop runs over screen positions but collects logical indexes, which the model calls
    // need. If logical column 3 was dragged to the front and 0 is hidden, the columns come out as
    // 3, 1, 2.
    for (int visual = 0; m && visual < header->count(); ++visual)
        if (const int logical = header->logicalIndex(visual); logical >= 0 && !header->isSectionHidden(logical))
            columns.push_back(logical);
    QString html
        = QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>").arg(ATitle.toHtmlEscaped());
    for (int c : columns)
        html += QStringLiteral("<th>%1</th>").arg(m->headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; m && r < m->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c : columns)
            html += QStringLiteral("<td>%1</td>").arg(m->index(r, c).data().toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

namespace {

// Must repeat the parameter list of InitByOpener exactly, as the one below repeats that of
// InitOnPage; otherwise the registrations no longer compile. The methods belong to the shared base
// class, and their pointers convert to the derived form's type.
template <typename TForm>
using TOpenerEntry = bool (TForm::*)(int, bool, int, int, bool, bool, QString, QString, QString, db::TDataSet*, db::TDataSet*);
template <typename TForm> using TPageEntry = bool (TForm::*)(int, QString, QString, int, db::TDataSet*);

// These objects register the windows from their constructors during program start. Each form gets
// two entries: the unnamed one opens a window, and "OnPage" puts the list on a page.
const forms::TWindowRegistration<TOpenerEntry<TArSpisFrm>> kArList("TArSpisFrm", "", &TContractSpisForm::InitByOpener);
const forms::TWindowRegistration<TPageEntry<TArSpisFrm>> kArPage("TArSpisFrm", "OnPage", &TContractSpisForm::InitOnPage);
const forms::TWindowRegistration<TOpenerEntry<TLArSpisFrm>> kLArList("TLArSpisFrm", "", &TContractSpisForm::InitByOpener);
const forms::TWindowRegistration<TPageEntry<TLArSpisFrm>> kLArPage("TLArSpisFrm", "OnPage", &TContractSpisForm::InitOnPage);

} // namespace

ORMEL_REGISTER_DETAIL_FORM(TArSpisFrm);
ORMEL_REGISTER_DETAIL_FORM(TLArSpisFrm);

} // namespace ormel::client::leases

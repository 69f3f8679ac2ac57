/*
 * Builds the parameter cards of mass operations from declarations: one form class lays out the
 * editors, look-ups and base-document rows a card's table entry lists, so a card without special
 * behaviour needs no code of its own. OpenParamsCard picks the declaration by the operation's card
 * code, Init puts the operation's presets into the editors, and RunBtnClick checks the input and
 * collects ResultParamList, which replaces the operation's parameters once the card is accepted.
 * Base documents are edited in a nested card of the same class and kept in DocOper and DopDocOper
 * until the result is filled. Behaviour peculiar to one card comes from the rules found by its
 * code, called at the end of Init, on a changed value, in the check and after the result is
 * filled. The reference books behind the combos are shared with other windows, so a filter set for
 * an open list is put back when the list closes.
 */
#include "client/massops/MassOperParamsForm.h"

#include "client/massops/MassOperAdrParamsFIASForm.h"

#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocsTemplateChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/DateTime.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/EmptyDate.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QUuid>
#include <optional>

namespace ormel::client::massops {

// How a look-up's list is narrowed while it is down (the rows the user may take in the card's register, the
// address parts under their parent); the shared book is whole again once it closes.
struct TListNarrowing {
    // Upper case, because FindListNarrowing compares it exactly with the code that CardName
    // returns.
    const char* Card;
    // The look-up field whose list is narrowed; together with the card it is the key of the row.
    const char* Field;
    // Chooses the branch of InitLookupPopup, and so which hook filters the list and which parent
    // fields are read.
    TNarrow How;
    // Passed on to the register filter only; the address branches do not read it.
    const char* Condition = nullptr; // the condition the list starts from
    // With "SpClassificationCategory_ID=" as the condition and 7 as the chosen category the filter
    // gets "SpClassificationCategory_ID=7"; with no category the whole condition is dropped, since
    // a text ending in "=" could not be evaluated.
    const char* ConditionValue = nullptr; // ... followed by this field's value, only when it is set
};
namespace {

using K = TParamKind;

// The document card's fourteen names; the other steps take three of them under their own names.
const char* const kDocNames[] = {"NDoc", "DDoc", "EndDat", "OutNDoc", "Name", "SpDocNapr_ID", "SpDocType_ID", "SpDocIst_ID",
    "SpDocState_ID", "Prim", "EDOInt_ID", "EDOGUID_ID", "EDOStr_ID", "SpDocsTemplate_ID"};
// Stands for "no date" in the date editors, as QDateEdit has no empty state of its own. SetValue
// writes it for null and Value turns it back into null, so this very day cannot be entered as a
// real date.
const QDate kNoDate(1900, 1, 1);

// Declarations shared by several cards. A changed name, caption or kind here reaches every card
// that lists the constant; a card needing another caption spells the field out in its own entry,
// as OWNERSPARAMS does for SpHozVed_ID.
const TParamFieldDecl fUrFiz {"UrFiz_ID", "Субъект права", K::Subject};
const TParamFieldDecl fDat {"Dat", "Дата", K::Date};
const TParamFieldDecl fHozVed {"SpHozVed_ID", "Вид права", K::Lookup, "SpHozVedCDS"};
const TParamFieldDecl fVidSob {"SpVidSob_ID", "Вид собственности", K::Lookup, "SpVidSobCDS"};
const TParamFieldDecl fOwnerType {"SpOwnerType_ID", "Тип субъекта", K::Lookup, "SpOwnerTypeCDS"};
const TParamFieldDecl fPrim {"Prim", "Примечание", K::Memo};
const TParamFieldDecl fBegDat {"BegDat", "Дата начала", K::Date};
const TParamFieldDecl fEndDat {"EndDat", "Дата окончания", K::Date};

// The form in which card codes are compared throughout: trimmed and upper case. Literals compared
// with the result have to be upper case as well, or the comparison silently fails.
QString CardName(const char* ACode)
{
    return QString::fromLatin1(ACode).trimmed().toUpper();
}

// The reference book a lookup's "..." opens: its table, title, and the value the book is opened
// under (the town's streets, the category's elements), with what stands for none.
struct TBookChooser {
    // A row naming a card must stand before the row for any card with the same field, because the
    // search stops at the first match.
    const char* Card; // null: any card
    const char* Field;
    const char* Table;
    const char* Title;
    // Field of the same card whose value is the parent the book is opened under, such as the area
    // for towns.
    const char* Master = nullptr;
    // Passed as the parent when the master field is empty. It differs by book: towns without an
    // area get 0, streets without a town get -1.
    int MasterNone = -1;
    // A second parent field, used for streets: the settlement goes along with the town, or -1 when
    // it is empty.
    const char* Np = nullptr;
    // Needed where the field has no book in its declaration, as with the memo fields that take
    // text from a book of templates.
    const char* Book = nullptr; // another book than the field's
    bool Append = false; // the chosen row's name goes to the end of the text
};
// Serves two purposes: the constructor adds a "..." button to a look-up or memo only when a row is
// found here, and ChooseFromBook takes the table and title from that row. For SpOwnerType_ID the
// OWNERSHOZVED row comes first, so that card gets its own title and other cards fall through to
// the general one. The PODREESTRPARAMS row brings the button into being, while the choice itself
// is made from a tree in actPodReestrExecute.
const TBookChooser kBookChoosers[] = {
    {"DOCPARAMS", "Name", "SpDocName", "Справочник шаблонов наименований документов", nullptr, -1, nullptr, "SpDocNameCDS", true},
    {"DOCPARAMS", "Prim", "SpDocPrim", "Справочник шаблонов примечаний документов", nullptr, -1, nullptr, "SpDocPrimCDS", true},
    {nullptr, "SpDocNapr_ID", "SpDocNapr", "Справочник направлений документов"},
    {nullptr, "SpDocType_ID", "SpDocType", "Справочник типов документов"},
    {nullptr, "SpDocIst_ID", "SpDocIst", "Справочник источников документов"},
    {nullptr, "SpDocState_ID", "SpDocState", "Справочник состояний документов"},
    {nullptr, "SpHozVed_ID", "SpHozVed", "Классификатор видов права пользования"},
    {nullptr, "SpVidSob_ID", "SpVidSob", "Справочник видов собственности"},
    {"OWNERSHOZVED", "SpOwnerType_ID", "SpOwnerType", "Классификатор типов субъектов"},
    {nullptr, "SpOwnerType_ID", "SpOwnerType", "Классификатор типов субъектов права"},
    {nullptr, "SpArhReason_ID", "SpArhReason", "Справочник причин сдачи в архив"},
    {nullptr, "SpAdrType_ID", "SpAdrType", "Справочник типов адресов"},
    {nullptr, "SpArea_ID", "SpArea", "Классификатор районов области"},
    {nullptr, "SpGorod_ID", "SpGorod", "Справочник городов", "SpArea_ID", 0},
    {nullptr, "SpNp_ID", "SpNp", "Справочник населенных пунктов", "SpGorod_ID", 0},
    {nullptr, "SpStreet_ID", "SpStreet", "Справочник улиц", "SpGorod_ID", -1, "SpNp_ID"},
    {nullptr, "SpRai_ID", "Sprai", "Классификатор районов города", "SpGorod_ID", -1},
    {nullptr, "SpServitudeReason_ID", "SpServitudeReason", "Классификатор причин обременений"},
    {nullptr, "SpCheckName_ID", "SpCheckName", "Классификатор наименований признаков"},
    {"CHANGESTATE", "SpReason_ID", "SpArhReason", "Справочник причин сдачи в архив"},
    {nullptr, "SpPomType_ID", "SpPomType", "Справочник типов объектов"},
    {nullptr, "SpPomKind_ID", "SpPomKind", "Справочник видов объектов"},
    {nullptr, "SpPeriod_ID", "SpPeriod", "Классификатор периодов начислений"},
    {nullptr, "SpCMCReasonOut_ID", "SpCMCReasonOut", "Классификатор причин исключения из очереди"},
    {nullptr, "SpClassificationCategory_ID", "SpClassificationCategory", "Справочник категорий классификации"},
    {nullptr, "SpClassification_ID", "SpClassification", "Справочник наименований элементов классификации",
        "SpClassificationCategory_ID", -1},
    {nullptr, "SpCost_ID", "SpCost", "Справочник экономических показателей"},
    {"PODREESTRPARAMS", "SpPodReestr_ID", "SpReestr", "Выбор подреестра"},
};

// Look-ups not listed here show their whole book when opened. The constructor stores pointers to
// these rows in the combos' callbacks, which is sound because the table lives as long as the
// program.
const TListNarrowing kListNarrowings[] = {
    {"WRITEDOWNESTATE", "SpArhReason_ID", TNarrow::ForReestr},
    {"SERVITUDE", "SpServitudeReason_ID", TNarrow::ForReestr},
    {"CHECKSPARAMS", "SpCheckName_ID", TNarrow::ForReestr},
    // the balance holder is never offered here
    {"OWNERSPARAMS", "SpOwnerType_ID", TNarrow::ForReestr, "ID <> 1"},
    {"COSTPARAMS", "SpCost_ID", TNarrow::ForReestr},
    {"CLASSIFICATIONPARAMS", "SpClassificationCategory_ID", TNarrow::ForReestr},
    {"CLASSIFICATIONPARAMS", "SpClassification_ID", TNarrow::ForReestr,
        "SpClassificationCategory_ID=", "SpClassificationCategory_ID"},
    {"ADRPARAMS", "SpGorod_ID", TNarrow::TownsOfArea},
    {"ADRPARAMS", "SpRai_ID", TNarrow::OfTown},
    {"ADRPARAMS", "SpNp_ID", TNarrow::OfTown},
    {"ADRPARAMS", "SpStreet_ID", TNarrow::StreetsOfNpOrTown},
};

// Null means the combo gets no popup callbacks at all, so its book's filter is left alone.
const TListNarrowing* FindListNarrowing(const QString& ACard, const QString& AField)
{
    for (const TListNarrowing& n : kListNarrowings)
        if (ACard == QLatin1String(n.Card) && AField == QLatin1String(n.Field))
            return &n;
    return nullptr;
}

const TBookChooser* FindBookChooser(const QString& ACard, const QString& AField)
{
    // The first match wins; a row with a null card fits whatever card is asked for.
    for (const TBookChooser& c : kBookChoosers)
        if (AField == QLatin1String(c.Field) && (!c.Card || ACard == QLatin1String(c.Card)))
            return &c;
    return nullptr;
}

// A companion button that is open and shown exactly while its editor is.
class TFollowEnabled : public QObject {
public:
    // The parent is meant to be the watched editor: the filter then goes away together with the
    // widget it is installed on, and needs no other owner.
    TFollowEnabled(QWidget* AFollower, QObject* AParent)
        : QObject(AParent)
        , FFollower(AFollower)
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Qt sends EnabledChange after the state has changed, so isEnabled already gives the new
        // value. The event also comes when an enclosing panel is disabled, which is how the
        // buttons follow a locked panel. The cast holds because the filter is installed on widgets
        // only.
        if (AEvent->type() == QEvent::EnabledChange)
            FFollower->setEnabled(static_cast<QWidget*>(AWatched)->isEnabled());
        // The event is watched, not consumed; returning true would keep it from the editor, which
        // needs it to repaint itself.
        return false;
    }

private:
    QWidget* FFollower;
};

} // namespace

// Built on the first call and kept for the rest of the run, so the pointers FindParamsCardDecl
// returns stay valid. The list must not be changed after that.
const std::vector<TParamsCardDecl>& ParamsCardDecls()
{
    // An entry holds the card code, the form's class name, the caption and the fields in display
    // order. Cards with base documents add their number, the prefix for the second document's
    // parameter names, and the field that takes its date from the first document. Field names
    // double as parameter names in the result, so renaming one changes what the operation is
    // given. Hidden fields get no editor but still travel from presets to result.
    static const std::vector<TParamsCardDecl> decls = {
        {"DOCPARAMS", "TMassOperDocParamsFrm", "Параметры документа",
            {{"NDoc", "Номер", K::Text}, {"DDoc", "Дата", K::Date}, {"EndDat", "Дата окончания", K::Date},
                {"OutNDoc", "Внешний номер", K::Text}, {"Name", "Наименование", K::Memo},
                {"SpDocNapr_ID", "Направление", K::Lookup, "SpDocNaprCDS"}, {"SpDocType_ID", "Тип", K::Lookup, "SpDocTypeCDS"},
                {"SpDocIst_ID", "Источник", K::Lookup, "SpDocIstCDS"}, {"SpDocState_ID", "Состояние", K::Lookup, "SpDocStateCDS"},
                {"Prim", "Примечание", K::Memo}, {"EDOInt_ID", "Код ЭДО (Integer)", K::Integer},
                {"EDOGUID_ID", "Код ЭДО (GUID)", K::Text}}},
        {"SETTLEDESTATEINTENTION", "TMOSettledEstateIntentionParamsFrm", "Закрепление имущества - намерение",
            {fUrFiz, fDat, fHozVed, fVidSob}, 1, "Dop", "Dat"},
        {"SETTLEDESTATEFACT", "TMOSettledEstateFactParamsFrm", "Закрепление имущества - факт",
            {fUrFiz, fDat, fHozVed, fVidSob, {"BuhSpKOSGU_ID", "Уровень передачи/КОСГУ", K::Lookup, "buhSpKOSGUCDS"},
                {"IsSpisOut", "Списание", K::Hidden}, {"CopyInvNum", "Копировать инвентарный номер", K::FlagYN}},
            2, "Dop", "Dat"},
        {"WRITEDOWNESTATE", "TMOWriteDownEstateParamsFrm", "Списание имущества",
            {{"SpArhReason_ID", "Причина списания", K::Lookup, "SpArhReasonCDS"}, {"Dat", "Дата списания", K::Date}}, 2, "Dop",
            "Dat"},
        {"ADRPARAMS", "TMassOperAdrParamsFrm", "Параметры адреса",
            {{"SpAdrType_ID", "Тип адреса", K::Lookup, "SpAdrTypeCDS"}, {"SpArea_ID", "Район", K::Lookup, "SpAreaCDS"},
                {"PostIndex", "Индекс", K::Integer}, {"SpGorod_ID", "Город", K::Lookup, "SpGorodCDS"},
                {"SpRai_ID", "Район города", K::Lookup, "SpRaiCDS"}, {"SpNp_ID", "Населенный пункт", K::Lookup, "SpNpCDS"},
                {"SpStreet_ID", "Улица", K::Lookup, "SpStreetCDS"}, {"Dom", "Дом", K::Text}, {"Litera", "Литера", K::Text},
                {"Kv", "Квартира", K::Text}, {"AdrOther", "Адр.ориентир", K::Memo}}},
        {"DOCRECEIPTNOTIFICATION", "TMODocReceiptNotificationParamsFrm",
            "Добавление документа  \"Квитанция/Уведомление о размере оплаты за период\"",
            {{"SpDocNapr_ID", "Направление документа", K::Hidden}, {"SpDocType_ID", "Тип документа", K::Hidden},
                {"God", "Год", K::Integer}, {"SpPeriod_ID", "Период", K::Lookup, "SpPeriodCDS"}, fPrim,
                {"WithOverpayment", "Печатать, включая квитанции с переплатой", K::Bool}}},
        {"GETREESTRNUMBER", "TMOGetReestrNumberFrm", "Присвоение реестрового номера",
            {{"AllowCloseCurNum", "Закрыть текущий номер", K::FlagYN}, {"IsTemporary", "Временный номер", K::FlagYN},
                {"DReestr", "Дата присвоения", K::Date}, fBegDat},
            1, "Dop", "BegDat"},
        {"SERVITUDE", "TMOServitudeParamsFrm", "Обременение",
            {{"Subj_ID", "Код субъекта", K::Subject}, {"SubjName", "Субъект", K::Text},
                {"SpServitudeReason_ID", "Основание", K::Lookup, "SpServitudeReasonCDS"}, {"S", "Площадь", K::Money},
                {"Descript", "Описание", K::Memo}, fPrim, fBegDat, fEndDat,
                {"IsCloseCur", "Закрыть текущие обременения", K::FlagYN}},
            1, "Dop", "BegDat"},
        {"PODREESTRPARAMS", "TMassOperPodReestrParamsFrm", "Параметры подреестра",
            {{"SpPodReestr_ID", "Подреестр", K::Lookup, "SpReestrCDS"}, fBegDat, fEndDat}, 1, "Dop", "BegDat"},
        {"CHECKSPARAMS", "TMassOperChecksFrm", "Установка/удаление признака",
            {{"SpCheckName_ID", "Признак", K::Lookup, "SpCheckNameCDS"}, fPrim, {"IsDel", "Действие", K::Action}}},
        {"OBJLANDPARAMS", "TMassOperObjLandFrm", "Привязка объектов к земельному участку",
            {{"Land_ID", "Земельный участок", K::Land}, {"BegDat", "Дата", K::Date}, fPrim}},
        {"CHANGESTATE", "TMassOperChangeStateFrm", "Изменение состояния карточки",
            {{"SpState_ID", "Новый статус", K::Lookup, "SpStateCDS"}, fDat,
                {"SpReason_ID", "Причина", K::Lookup, "SpArhReasonCDS"}},
            1, "Dop", "Dat"},
        {"POMTYPEKIND", "TMOPomTypeKindFrm", "Изменение типа и вида объекта",
            {{"SpPomType_ID", "Тип объекта", K::Lookup, "SpPomTypeCDS"},
                {"SpPomKind_ID", "Вид объекта", K::Lookup, "SpPomKindCDS"},
                {"IsUseType", "Признак использования атрибута \"Тип объекта\"", K::Check01},
                {"IsUseKind", "Признак использования атрибута \"Вид объекта\"", K::Check01}}},
        {"EXCLUDECMC", "TMOExcludeCMCFrm", "Исключение из очереди",
            {{"SpCMCReasonOut_ID", "Причина исключения", K::Lookup, "SpCMCReasonOutCDS"}, fDat}},
        {"OWNERSHOZVED", "TMassOperOwnersHozVedFrm", "Изменение вида права (субъекта права)", {fOwnerType, fHozVed, fDat}},
        {"ROSREESTRLANDDATAINTODOG", "TMassOperImportRRLDIntoDogFrm",
            "Импорт данных сервиса публичной кадастровой карты Росреестра (в договор ЗУ)",
            {{"IsDescript", "Разрешенное использование", K::FlagYN}, {"IsCadCost", "Кадастровая стоимость", K::FlagYN}}},
        {"ROSREESTRLANDDATAINTOOBJ", "TMassOperImportRRLDIntoObjFrm",
            "Импорт данных сервиса публичной кадастровой карты Росреестра (в карточку ЗУ)",
            {{"IsCadCost", "Кадастровая стоимость", K::FlagYN}, {"IsDescript", "Разрешенное использование", K::FlagYN},
                {"IsS", "Площадь", K::FlagYN}, {"IsKatZem", "Категория земель", K::FlagYN},
                {"IsCadCostToDog", "Кадастровая стоимость в договоры объекта", K::FlagYN}}},
        {"ISNOREGPARAMS", "TMassOperIsNoRegFrm", "Установка/Удаление признака \"Не требует регистрации\"",
            {{"Val", "Не требует регистрации", K::FlagYN}}},
        {"CLASSIFICATIONPARAMS", "TMassOperClassificationFrm", "Добавление классификации",
            {{"SpClassificationCategory_ID", "Категория", K::Lookup, "SpClassificationCategoryCDS"},
                {"SpClassification_ID", "Элемент", K::Lookup, "SpClassificationCDS"}, {"Prim", "Описание", K::Memo},
                {"BegDat", "Дата начала действия", K::Date}, {"EndDat", "Дата окончания действия", K::Hidden}},
            2, "DocOut", "BegDat"},
        {"COSTPARAMS", "TMassOperCostFrm", "Добавление экономического показателя",
            {{"SpCost_ID", "Тип показателя", K::Lookup, "SpCostCDS"}, {"ForCost_ID", "Как", K::Hidden},
                {"Dat_In", "На дату", K::Date}, {"Summa", "Величина", K::Money}, fPrim},
            1, "Dop", "Dat_In"},
        {"MERGTWINAPPARTPARAMS", "TMOMergTwinAppartParamsFrm", "Слияние объектов имущества",
            {{"Elit_ID", "Элитный объект", K::Object}}},
        {"OWNERSPARAMS", "TMassOperOwnersParamsFrm", "Добавление субъекта права (кроме балансодержателя)",
            {fUrFiz, fDat, fOwnerType, {"SpHozVed_ID", "Право пользования", K::Lookup, "SpHozVedCDS"}, fVidSob}, 2, "Dop", "Dat"},
    };
    return decls;
}

// Null for an unknown code; OpenParamsCard turns that into a message to the user. The case and
// outer spaces of the argument do not matter.
const TParamsCardDecl* FindParamsCardDecl(const QString& ACode)
{
    const QString code = ACode.trimmed().toUpper();
    for (const TParamsCardDecl& d : ParamsCardDecls())
        if (CardName(d.Code) == code)
            return &d;
    return nullptr;
}

// Gives a base document's parameter its name in the step's list. Three names get "Doc" in front
// because a step may have fields of the same name: SERVITUDE has its own Prim and EndDat, which
// the document's values would otherwise overwrite. "Name" with the prefix "Dop" becomes
// "DopDocName", without a prefix "DocName"; "NDoc" with "Dop" becomes plain "DopNDoc".
QString BaseDocumentName(const QString& ADocName, const QString& APrefix)
{
    QString n = ADocName;
    if (n == QLatin1String("EndDat"))
        n = QStringLiteral("DocEndDat");
    else if (n == QLatin1String("Name"))
        n = QStringLiteral("DocName");
    else if (n == QLatin1String("Prim"))
        n = QStringLiteral("DocPrim");
    return APrefix + n;
}

// Works in three passes: the buffer with one column per visible field, then a tree of layout
// nodes, then the widgets built from it, which are sized, connected and filled with their lists.
// Editors exist only after Build has run, so whatever touches them has to come after it. Presets
// are not applied here but in Init.
TMassOperParamsFrm::TMassOperParamsFrm(const TParamsCardDecl& ADecl, QWidget* AParent)
    : TOrmelForm(AParent)
    , Decl(ADecl)
{
    // The leading "T" of the class name is dropped: "TMassOperDocParamsFrm" gives the object name
    // "MassOperDocParamsFrm".
    setObjectName(QString::fromLatin1(ADecl.ClassName).mid(1));
    setWindowTitle(QString::fromUtf8(ADecl.Caption));
    // A buffer of one row that mirrors the card's values. It is written when the result is filled
    // and handed to the template chooser; the editors, not this row, are what Value reads.
    ParamsDS = std::make_unique<db::TClientDataSet>();
    ParamsDS->SetName(QStringLiteral("ParamsDS"));
    for (const TParamFieldDecl& f : ADecl.Fields) {
        const QString n = QString::fromLatin1(f.Name);
        switch (f.Kind) {
        case K::Integer:
        case K::Lookup:
        case K::Subject:
        case K::Land:
        case K::Object:
        // Subjects, plots and objects are held by their ID, and a Check01 tick as 1 or 0, hence
        // the integer column for such different editors.
        case K::Check01: ParamsDS->FieldDefs().Add(n, TFieldType::ftInteger); break;
        case K::Bool: ParamsDS->FieldDefs().Add(n, TFieldType::ftBoolean); break;
        case K::Hidden: break; // kept beside the buffer, any kind of value
        case K::Money: ParamsDS->FieldDefs().Add(n, TFieldType::ftFloat); break;
        case K::Date: ParamsDS->FieldDefs().Add(n, TFieldType::ftDateTime); break;
        case K::FlagYN:
        // One character is enough: Value yields "Y" or "N" for both kinds.
        case K::Action: ParamsDS->FieldDefs().Add(n, TFieldType::ftString, 1); break;
        // Text and memo fields.
        default: ParamsDS->FieldDefs().Add(n, TFieldType::ftString, 2048); break;
        }
    }
    ParamsDS->CreateDataSet();
    // Puts in the single row; FillResultParamList calls Edit on it and relies on its being there.
    ParamsDS->Append();
    ParamsDS->Post();

    using namespace forms;
    using Self = TMassOperParamsFrm;
    const QString card = CardName(ADecl.Code);
    // The address card differs from the others in its ticks, and useName gives an empty name
    // wherever no tick belongs.
    const bool address = card == QLatin1String("ADRPARAMS");
    // the address card says which parts it changes: a tick beside each part
    const auto useName = [address](const QString& AName) {
        if (!address || AName == QLatin1String("SpAdrType_ID"))
            return QString();
        // The tick's name without "Use" later becomes the part's name in UsedFields, so the
        // settlement is written there as SpNP_ID although its field is SpNp_ID. The rest keep the
        // field's spelling, as in "UsePostIndex".
        return QStringLiteral("Use") + (AName == QLatin1String("SpNp_ID") ? QStringLiteral("SpNP_ID") : AName);
    };
    // Registers a widget under its field name when the builder creates it. The name is captured by
    // value because that happens in Build, long after the loop variable it came from is gone.
    const auto keep = [this](const QString& AName) { return [this, AName](QWidget* AWidget) { FEditors[AName] = AWidget; }; };
    std::vector<TNode> rows;
    for (const TParamFieldDecl& f : ADecl.Fields) {
        const QString n = QString::fromLatin1(f.Name), caption = QString::fromUtf8(f.Caption);
        // A null entry is made at once, since SetValue recognises a hidden field by its presence
        // in FHidden.
        if (f.Kind == K::Hidden) {
            FHidden[n] = Variant::Null();
            continue;
        }
        if (f.Kind == K::Subject || f.Kind == K::Land || f.Kind == K::Object) {
            // the ID with the subject's name or the plot's or object's address, and the list to choose from
            TNode choose = Button(Keyed<QPushButton>(n + QStringLiteral("ChooseBtn")), QStringLiteral("..."))
                               .WithHint(QStringLiteral("Выбрать из списка"));
            // The button is still created, only not shown, so the later lookup of "ChooseBtn"
            // works for objects too.
            choose.HiddenMark = f.Kind == K::Object; // an object is given by its code
            rows.push_back(Row(caption,
                {Custom(Keyed<QLineEdit>(n, keep(n))),
                    Custom(Keyed<QLabel>(n + QStringLiteral("Name"), [this, n](QLabel* AName) { FNames[n] = AName; }))
                        .WithStretch(1),
                    std::move(choose)}));
            continue;
        }
        // The kind decides the widget class, and SetValue, Value and ShownText cast to that class
        // without checking in several places. A kind given another editor here has to be changed
        // there as well.
        TNode editor;
        switch (f.Kind) {
        case K::Bool:
        case K::FlagYN:
        case K::Check01: editor = Button(Keyed<QCheckBox>(n, keep(n)), caption); break;
        case K::Memo: editor = Field(Keyed<QPlainTextEdit>(n, keep(n)), ""); break;
        case K::Date: editor = Field(Keyed<QDateEdit>(n, keep(n)), ""); break;
        case K::Lookup: editor = Field(Keyed<ui::TLookupCombo>(n, keep(n)), ""); break;
        // The radio buttons are named after the field plus the value they stand for, "IsDelN" and
        // "IsDelY"; SetValue and Value find them by these names.
        case K::Action: // " Действие ": setting the value (N) or removing it (Y)
            editor = Group(Keyed<QGroupBox>(n, keep(n)), caption, TLayout::Horizontal,
                {Button(Keyed<QRadioButton>(n + QStringLiteral("N")), QStringLiteral("Установка")),
                    Button(Keyed<QRadioButton>(n + QStringLiteral("Y")), QStringLiteral("Удаление")), Stretch()});
            break;
        default: editor = Field(Keyed<QLineEdit>(n, keep(n)), ""); break;
        }
        // Stays empty when the book table has no row for the field, which is the case for memo
        // fields outside DOCPARAMS.
        std::optional<TNode> choose;
        if ((f.Kind == K::Lookup || f.Kind == K::Memo) && FindBookChooser(card, n))
            choose = Button(Keyed<QPushButton>(n + QStringLiteral("SprBtn")), QStringLiteral("..."))
                         .WithHint(QStringLiteral("Выбрать из справочника"));
        // An address part becomes a row of tick, editor and, where there is a book, its button.
        // The editor is moved into the row, so it must not be used after this point.
        if (const QString use = useName(n); !use.isEmpty()) {
            std::vector<TNode> parts {
                Custom(Keyed<QCheckBox>(use)).WithHint(QStringLiteral("Используемые поля")), std::move(editor).WithStretch(1)};
            if (choose)
                parts.push_back(std::move(*choose));
            rows.push_back(Row(caption, std::move(parts)));
        } else if (choose)
            rows.push_back(Row(caption, {std::move(editor).WithStretch(1), std::move(*choose)}));
        else {
            // Field nodes take the caption here, having been created with an empty one. Ticks and
            // groups already carry it in their own text, and a second caption would show it twice.
            if (editor.Kind == TNodeKind::Field)
                editor.Caption = caption;
            rows.push_back(std::move(editor));
        }
    }
    // Index 0 is the base document, kept in DocOper, and index 1 the additional one, kept in
    // DopDocOper; the same numbering is used by EditDocument, ShowDocDescription and
    // DocumentEmpty.
    for (int i = 0; i < ADecl.Documents; ++i) {
        // the transfer and write-off cards name what each document founds
        QString caption = i == 0 ? QStringLiteral("Документ") : QStringLiteral("Доп. документ");
        if (card == QLatin1String("SETTLEDESTATEINTENTION"))
            caption = QStringLiteral("Документ-основание");
        else if (card == QLatin1String("SETTLEDESTATEFACT"))
            caption = i == 0 ? QStringLiteral("Документ-основание исключения текущего")
                             : QStringLiteral("Документ-основание включения нового");
        else if (card == QLatin1String("WRITEDOWNESTATE"))
            caption = i == 0 ? QStringLiteral("Док.-основание") : QStringLiteral("Доп. док.-основание");
        else if (card == QLatin1String("OWNERSPARAMS"))
            caption = i == 0 ? QStringLiteral("Документ-основание") : QStringLiteral("Доп. док.-основание");
        // The labels are collected as they are built, so their place in DocDescription follows the
        // order of the rows, base document first.
        TNode text = Custom(
            Keyed<QLabel>(i == 0 ? QStringLiteral("DocDescription") : QStringLiteral("DopDocDescription"), [this](QLabel* AText) {
                DocDescription.push_back(AText);
            })).WithStretch(1);
        if (card == QLatin1String("SETTLEDESTATEFACT") && i == 1)
            text.Hint = QStringLiteral("Если не указан, то берется документ-онование исключения текущего");
        rows.push_back(Row(caption,
            {std::move(text),
                Button(Keyed<QPushButton>(i == 0 ? QStringLiteral("DocBtn") : QStringLiteral("DopDocBtn")),
                    QStringLiteral("Указать"))}));
    }
    // The document card is the one with the list of founding entities and the template button;
    // their member pointers are set by the builder for this card alone.
    const bool docCard = card == QLatin1String("DOCPARAMS");
    std::vector<TNode> body {Panel(ORMEL_MEMBER(DocFieldsPanel), TLayout::Form, std::move(rows)).WithStretch(1)};
    std::vector<TNode> buttons;
    if (docCard) {
        body.push_back(Panel(ORMEL_MEMBER(DocOsnPanel), TLayout::Vertical,
            {Label(QStringLiteral("Является основанием")), Custom(Member(&Self::DocOsnGrid, "DocOsnCDS")).WithStretch(1)})
                           .Hidden());
        buttons.push_back(Button(ORMEL_MEMBER(AddFromTemplateBtn), QStringLiteral("Шаблоны документов"))
                              .WithHint(QStringLiteral("Добавить из справочника шаблонов документов")));
        // no outside document system is reachable here
        buttons.push_back(Button(ORMEL_MEMBER(GetFromEDOBtn), QStringLiteral("Получить из ЭДО")).Hidden());
    }
    // Pushes the two closing buttons to the right, away from the template buttons of the document
    // card.
    buttons.push_back(Stretch());
    buttons.push_back(Button(ORMEL_MEMBER(RunBtn), QStringLiteral("Выполнить")));
    buttons.push_back(Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отмена")));
    // The buttons lie in a panel of their own, outside DocFieldsPanel. That keeps them usable when
    // a template disables the fields panel.
    FLayout = Panel(TLayout::Vertical,
        {Panel(TLayout::Horizontal, std::move(body)).Tight().WithStretch(1),
            Panel(ORMEL_MEMBER(Panel1), TLayout::Horizontal, std::move(buttons))});
    // Creates the widgets, and with them fills FEditors, FNames and DocDescription through the
    // callbacks given above.
    FBuilt = Build(*this, FLayout, this);

    // Holds because the panel was declared with the form layout; its type has to change together
    // with that declaration.
    auto* form = static_cast<QFormLayout*>(DocFieldsPanel->layout());
    for (const TParamFieldDecl& f : ADecl.Fields) {
        const QString n = QString::fromLatin1(f.Name);
        // Null for hidden fields, which have nothing to size or connect.
        QWidget* e = Editor(n);
        if (!e)
            continue;
        if (f.Kind == K::Subject || f.Kind == K::Land || f.Kind == K::Object) {
            e->setMaximumWidth(90);
            FNames[n]->setWordWrap(true);
            auto* choose = static_cast<QPushButton*>(FBuilt.Find(n + QStringLiteral("ChooseBtn")));
            choose->setFixedWidth(24);
            const bool subject = f.Kind == K::Subject;
            // The name and the subject flag are copied into the callback, as both are locals of
            // this loop.
            connect(choose, &QPushButton::clicked, this, [this, n, subject] { ChooseIDValue(n, subject); });
            // editingFinished also comes when the editor merely loses focus. The modified flag
            // separates a typed code from an untouched one: setText clears the flag, so values set
            // by the program do not start a lookup or a message.
            connect(static_cast<QLineEdit*>(e), &QLineEdit::editingFinished, this, [this, n, subject] {
                if (qobject_cast<QLineEdit*>(Editor(n))->isModified())
                    ValidateIDValue(n, subject);
            });
            continue;
        }
        switch (f.Kind) {
        case K::Memo: e->setMaximumHeight(60); break;
        case K::Date:
            static_cast<QDateEdit*>(e)->setCalendarPopup(true);
            // Ties the editor's empty state to the same day that SetValue and Value treat as null.
            ui::AllowEmptyDate(static_cast<QDateEdit*>(e), kNoDate);
            break;
        case K::Lookup: {
            auto* c = static_cast<ui::TLookupCombo*>(e);
            // The book is looked up by name and may fail; the failure is kept to this one combo so
            // that the rest of the card still opens.
            try {
                db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(f.Book));
                // The books spell their key column in two ways, so the one that is present is
                // taken.
                c->SetList(&book, book.FindField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("Id"),
                    QStringLiteral("Name"));
            } catch (const std::exception&) {
                // a book this installation lacks leaves the combo with its empty row only
            }
            // Done also when no list could be set, which leaves the empty row.
            c->LoadList();
            // The filter is set when the list drops down, not here, because the parent values it
            // depends on can change while the card is open.
            if (const TListNarrowing* narrowing = FindListNarrowing(card, n)) {
                c->OnInitPopup = [this, c, narrowing] { InitLookupPopup(*c, *narrowing); };
                c->OnCloseUp = [this, c] { ResetLookupFilter(*c); };
            }
            // activated reports a choice made by the user, not a key set by code. Init can
            // therefore load presets without running the card's change rules; code that wants them
            // calls LookupChanged itself, as ChooseFromBook does.
            connect(c, &QComboBox::activated, this, [this, n] { LookupChanged(n); });
            break;
        }
        // One of the two must be on from the start; "N", setting the value, is the default unless
        // a preset says otherwise.
        case K::Action: e->findChild<QRadioButton*>(n + QStringLiteral("N"))->setChecked(true); break;
        default: break;
        }
        // "Выбрать из справочника": open and closed with its combo
        auto* choose = qobject_cast<QPushButton*>(FBuilt.Find(n + QStringLiteral("SprBtn")));
        // Absent when the field has no row among the book choosers.
        if (choose) {
            choose->setFixedWidth(24);
            // The filter belongs to the editor and is destroyed with it. Locking an editor is thus
            // enough to lock its button, wherever the lock comes from.
            e->installEventFilter(new TFollowEnabled(choose, e));
            connect(choose, &QPushButton::clicked, this, [this, n] { ChooseFromBook(n); });
        }
        // The name without its first three letters is remembered: "UseSpGorod_ID" gives
        // "SpGorod_ID". UseNames keeps the order of the fields, and FillResultParamList lists the
        // ticked parts in that order.
        if (auto* use = qobject_cast<QCheckBox*>(FBuilt.Find(useName(n)))) {
            // the part's editor open only while ticked; the tick comes after the editor in the tab order
            UseNames << use->objectName().mid(3);
            // The companion button follows through the editor's event filter, so it needs no
            // connection of its own.
            connect(use, &QCheckBox::toggled, e, &QWidget::setEnabled);
            // The tick is placed left of the editor, and without this the focus would reach it
            // first.
            QWidget::setTabOrder(choose ? static_cast<QWidget*>(choose) : e, use);
        }
    }
    for (QLabel* text : DocDescription)
        text->setWordWrap(true);
    // The buttons are found by the names given when the rows were declared; the index is copied
    // into the callback and tells EditDocument which document is meant.
    for (int i = 0; i < ADecl.Documents; ++i)
        connect(static_cast<QPushButton*>(FBuilt.Find(i == 0 ? QStringLiteral("DocBtn") : QStringLiteral("DopDocBtn"))),
            &QPushButton::clicked, this, [this, i] { EditDocument(i); });
    // the classification's closing document goes through as the operation gave it, never edited here
    if (card == QLatin1String("CLASSIFICATIONPARAMS") && DocDescription.size() > 1)
        form->setRowVisible(DocDescription[1]->parentWidget(), false);
    // These widgets were built for the document card only, so their pointers may be used only
    // under this condition.
    if (docCard) {
        DocOsnPanel->setFixedWidth(175);
        DocOsnGrid->setColumnCount(1);
        DocOsnGrid->horizontalHeader()->hide();
        DocOsnGrid->verticalHeader()->hide();
        DocOsnGrid->horizontalHeader()->setStretchLastSection(true);
        // If the book cannot be read the grid keeps the rows added so far, possibly none, and the
        // card opens all the same.
        try {
            db::TDataSet& entities = services::RefBookDataSet(QStringLiteral("SpDocOsnEntityCDS"));
            for (entities.First(); !entities.Eof(); entities.Next()) {
                auto* item = new QTableWidgetItem(entities.FieldByName(QStringLiteral("Name")).AsString());
                // The entity's ID is stored in the item; FillResultParamList reads it from there,
                // not from the visible name.
                item->setData(Qt::UserRole, entities.FieldByName(QStringLiteral("ID")).AsInteger());
                // Replaces the default flags: the row can be ticked, but its text cannot be edited
                // or selected.
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                item->setCheckState(Qt::Unchecked);
                DocOsnGrid->insertRow(DocOsnGrid->rowCount());
                DocOsnGrid->setItem(DocOsnGrid->rowCount() - 1, 0, item);
            }
        } catch (const std::exception&) {
        }
        connect(AddFromTemplateBtn, &QPushButton::clicked, this, [this] { AddFromTemplateBtnClick(); });
        // Compared in upper case, so the spelling in the constant does not matter.
        const QString link = services::ReadConstValue(QStringLiteral("DocsLinkWith"), QString(), true).toUpper();
        // One of these four values keeps the two EDO code fields in view; with another value, or
        // none, they are hidden.
        const bool edo = link == QLatin1String("DLWDELO") || link == QLatin1String("DLWQADE")
            || link == QLatin1String("DLWVELKOMA") || link == QLatin1String("DLWGISOD");
        // Hidden, not removed: a preset code still sits in the editor, is checked by CheckParams
        // and goes into the result.
        for (const char* n : {"EDOInt_ID", "EDOGUID_ID"})
            if (QWidget* e = Editor(QString::fromLatin1(n))) {
                e->setVisible(edo);
                // The caption is a separate widget in the form and would otherwise be left
                // standing beside an empty place.
                if (QWidget* label = FBuilt.CaptionOf(e))
                    label->setVisible(edo);
            }
    }
    for (QPushButton* b : {RunBtn, CancelBtn}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
    // The result is emptied before closing so that a caller looking at it after a cancel finds
    // nothing.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        ResultParamList.clear();
        reject();
    });
    setMinimumSize(600, 300);
}

// Runs before the base class destroys the child widgets, so the combo is still alive here and
// would be left pointing to a freed dataset. It is detached from the list first and the list
// released after that; the order must stay so.
TMassOperParamsFrm::~TMassOperParamsFrm()
{
    if (SpReestrCDS) {
        // The combo is absent on cards without the sub-register field, hence the checked cast.
        if (auto* c = dynamic_cast<ui::TLookupCombo*>(Editor(QStringLiteral("SpPodReestr_ID"))))
            c->SetList(nullptr, QString(), QString());
        services::FreeCDS(SpReestrCDS); // the server's provider copy goes with it
    }
}

// Null for hidden fields and for names the card does not have; callers test for this, which lets
// shared code ask for fields only some cards contain.
QWidget* TMassOperParamsFrm::Editor(const QString& AName) const
{
    const auto it = FEditors.find(AName);
    return it == FEditors.end() ? nullptr : it->second;
}

// Puts a value into whatever editor the field has, with null clearing it. A name without editor or
// hidden entry is ignored. The branches go from special to general, and a variant that does not
// convert may throw, which Init catches for each preset.
void TMassOperParamsFrm::SetValue(const QString& AName, const Variant& AValue)
{
    // Hidden values are stored as they come, without conversion, so the type a preset had is the
    // type it leaves with.
    if (auto h = FHidden.find(AName); h != FHidden.end()) {
        h->second = AValue;
        return;
    }
    QWidget* e = Editor(AName);
    if (!e)
        return;
    // Computed once, because the conversions further down must not be tried on a null value.
    const bool none = AValue.IsEmptyOrNull();
    // Real booleans are handled apart from the flags below, which compare text with "Y" and "1"
    // and so depend on how a boolean is written as a string.
    if (auto* b = qobject_cast<QCheckBox*>(e); b && !none && AValue.Type() == VarType::Boolean) {
        b->setChecked(AValue.AsBoolean());
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(e)) {
        // Everything but "Y", null included, selects the "N" button, so one of the two stays on.
        const bool yes = !none && AValue.AsString() == QLatin1String("Y");
        if (auto* r = g->findChild<QRadioButton*>(AName + (yes ? QStringLiteral("Y") : QStringLiteral("N"))))
            r->setChecked(true);
        return;
    }
    // setText also resets the modified flag, so a value set here is not looked up again when the
    // focus leaves the field. The tick at the end of the chain accepts "Y" and "1", so the string
    // flag and the number 1 both switch it on, while null or other text switches it off.
    if (auto* l = qobject_cast<QLineEdit*>(e))
        l->setText(none ? QString() : AValue.AsString());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(e))
        m->setPlainText(none ? QString() : AValue.AsString());
    else if (auto* d = qobject_cast<QDateEdit*>(e))
        d->setDate(none ? kNoDate : AValue.AsDateTime().ToQDateTime().date());
    else if (auto* c = dynamic_cast<ui::TLookupCombo*>(e))
        c->SetKey(none ? Variant::Null() : Variant(AValue.AsInteger()));
    else if (auto* b = qobject_cast<QCheckBox*>(e))
        b->setChecked(!none && (AValue.AsString() == QLatin1String("Y") || AValue.AsString() == QLatin1String("1")));
}

// Reads the editor back in the form the operation expects. Null stands for an empty field, an
// undeclared name, or text that is no number, so callers need not tell these apart. Ticks and the
// action give a definite value in either state.
Variant TMassOperParamsFrm::Value(const QString& AName) const
{
    QWidget* e = Editor(AName);
    const TParamFieldDecl* decl = nullptr;
    for (const TParamFieldDecl& f : Decl.Fields)
        if (AName == QLatin1String(f.Name))
            decl = &f;
    // Without a declaration the kind is unknown and the editor cannot be interpreted.
    if (!decl)
        return Variant::Null();
    // Answered before the editor is looked at, since a hidden field has none.
    if (decl->Kind == K::Hidden) {
        const auto h = FHidden.find(AName);
        return h == FHidden.end() ? Variant::Null() : h->second;
    }
    if (!e)
        return Variant::Null();
    // The kind determines the editor class through the constructor, which is why the results of
    // the casts are used without a test.
    switch (decl->Kind) {
    case K::Hidden: break;
    case K::Bool: return Variant(qobject_cast<QCheckBox*>(e)->isChecked());
    case K::Text:
    case K::Memo: {
        // Both kinds share the branch; the actual widget tells a one-line editor from a memo.
        // Spaces are kept as typed.
        const QString t
            = qobject_cast<QLineEdit*>(e) ? qobject_cast<QLineEdit*>(e)->text() : qobject_cast<QPlainTextEdit*>(e)->toPlainText();
        return t.isEmpty() ? Variant::Null() : Variant(t);
    }
    case K::Integer:
    case K::Subject:
    case K::Land:
    case K::Object: {
        // The whole text has to be a number: "12" gives 12, while "12a" or an empty field gives
        // null, not 0.
        bool ok = false;
        const int v = qobject_cast<QLineEdit*>(e)->text().trimmed().toInt(&ok);
        return ok ? Variant(v) : Variant::Null();
    }
    case K::Money: {
        // the decimal comma of the clerks' typing
        bool ok = false;
        const double v = qobject_cast<QLineEdit*>(e)->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? Variant(v) : Variant::Null();
    }
    case K::Date: {
        const QDate d = qobject_cast<QDateEdit*>(e)->date();
        // A valid date with an empty time gives midnight, so the parameter carries the day alone.
        return d == kNoDate ? Variant::Null() : Variant(TDateTime::FromQDateTime(QDateTime(d, QTime())));
    }
    case K::Lookup: {
        const Variant v = dynamic_cast<ui::TLookupCombo*>(e)->Key();
        // The key is reduced to an integer, matching the way SetValue sets it.
        return v.IsEmptyOrNull() ? Variant::Null() : Variant(v.AsInteger());
    }
    case K::Action: {
        const auto* yes = e->findChild<QRadioButton*>(AName + QStringLiteral("Y"));
        // Falls back to "N" if the "Y" button is off or not found.
        return Variant(yes && yes->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    case K::FlagYN: return Variant(qobject_cast<QCheckBox*>(e)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    // Off is 0, not null, so ShownText can take AsInteger without a test.
    case K::Check01: return Variant(qobject_cast<QCheckBox*>(e)->isChecked() ? 1 : 0);
    }
    return Variant::Null();
}

// The readable counterpart of Value, stored beside it in the result. It takes what the user sees:
// a combo's chosen row, the name beside an ID, a date in day-month-year order.
QString TMassOperParamsFrm::ShownText(const TParamFieldDecl& AField) const
{
    // The number alone would say little to a reader, so the text of the neighbouring label is
    // used.
    if (AField.Kind == K::Subject || AField.Kind == K::Land || AField.Kind == K::Object)
        return ShownName(QString::fromLatin1(AField.Name));
    if (AField.Kind == K::Check01)
        return Value(QString::fromLatin1(AField.Name)).AsInteger() == 1 ? QStringLiteral("Да") : QStringLiteral("Нет");
    QWidget* e = Editor(QString::fromLatin1(AField.Name));
    // The editor is null for a hidden field; qobject_cast passes null through, and the value
    // itself is used at the end.
    if (auto* c = qobject_cast<QComboBox*>(e))
        return c->currentText();
    if (auto* d = qobject_cast<QDateEdit*>(e))
        return d->date() == kNoDate ? QString() : d->date().toString(QStringLiteral("dd.MM.yyyy"));
    // Text, numbers and the Y/N flags are shown as their plain value; null becomes an empty
    // string.
    const Variant v = Value(QString::fromLatin1(AField.Name));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// To be called once after construction and before the card is shown. Own fields come first, then
// names and accepted codes, then the base documents, and the card's rules last, so that they see
// everything already filled in. The result is true in every case.
bool TMassOperParamsFrm::Init(const TMassOper& AOper, int AReestr, bool AIsSubForm, int AObjID)
{
    ReestrID = AReestr;
    ObjID = AObjID;
    IsSubForm = AIsSubForm;
    const QString code = CardName(Decl.Code);
    // Missing and empty presets are skipped, which leaves the constructor's defaults in place,
    // such as the "N" action.
    for (const TParamFieldDecl& f : Decl.Fields) {
        const Variant v = GetMassOperParamValue(AOper.Params, QString::fromLatin1(f.Name));
        if (!v.IsEmptyOrNull() && !(v.IsString() && v.AsString().isEmpty())) {
            try {
                SetValue(QString::fromLatin1(f.Name), v);
            } catch (const std::exception&) {
                // a preset the field cannot take is dropped
            }
        }
    }
    // Set after the presets, so on this card today's date replaces one the operation brought.
    if (code == QLatin1String("OWNERSHOZVED"))
        SetValue(QStringLiteral("Dat"), Variant(TDateTime::Today()));
    // the book keeps the new state under the procedure's own name
    if (code == QLatin1String("CHANGESTATE") && Value(QStringLiteral("SpState_ID")).IsEmptyOrNull())
        SetValue(QStringLiteral("SpState_ID"), GetMassOperParamValue(AOper.Params, QStringLiteral("NewSpState_ID")));
    // a subject or plot given by preset shows its name
    for (const auto& [n, label] : FNames)
        if (const Variant v = Value(n); !v.IsEmptyOrNull() && v.AsInteger() != 0)
            if (FillIDName(n, v.AsInteger(), IsSubjectField(n)))
                FAcceptedIDs[n] = qobject_cast<QLineEdit*>(Editor(n))->text(); // a refused code brings it back
    // Within another card the button confirms the document and runs nothing, so its caption
    // changes.
    if (IsSubForm)
        RunBtn->setText(code == QLatin1String("DOCPARAMS") ? QStringLiteral("OK") : QStringLiteral("Ok"));
    // Applies whether the document is an operation's own card or is being edited from another
    // card.
    if (code == QLatin1String("DOCPARAMS")) {
        // The list of founding entities is offered only when the card is opened by the operation
        // itself and its code is the EDO document one.
        DocOsnPanel->setVisible(!IsSubForm && AOper.Code.compare(MassOperCodeEDODoc, Qt::CaseInsensitive) == 0);
        QStringList names;
        for (const char* n : kDocNames)
            names << QString::fromLatin1(n);
        // The names are the document card's own, without a prefix, and have to be spelled like
        // this in the lock list.
        LockFields(AOper.CannotEditParamList, names);
        // These two have no editor on the card. They are carried through DocOper so that
        // FillResultParamList can give them back unchanged.
        for (const char* n : {"EDOStr_ID", "SpDocsTemplate_ID"})
            SetMassOperParam(
                DocOper.Params, QString::fromLatin1(n), GetMassOperParamValue(AOper.Params, QString::fromLatin1(n)), {}, {});
    }
    // base documents: the presets under the document card's names, also when they came under the
    // names the steps use (a card's own result handed back as presets)
    for (int i = 0; i < Decl.Documents; ++i) {
        // Chosen by reference: what is set below stays in the member that EditDocument later
        // opens.
        TMassOper& doc = i == 0 ? DocOper : DopDocOper;
        const QString prefix = i == 0 ? QString() : QString::fromLatin1(Decl.SecondPrefix);
        for (const char* n : kDocNames) {
            const QString name = QString::fromLatin1(n);
            // The plain name is tried first, then the step's name. For the additional document of
            // a "Dop" card and the field "Name" that is "DopName", then "DopDocName"; a null under
            // the first is treated like an absent one.
            TMassOperParam p = GetMassOperParam(AOper.Params, prefix + name);
            if (p.Value.IsEmptyOrNull())
                p = GetMassOperParam(AOper.Params, BaseDocumentName(name, prefix));
            // Entered if either name exists, even with a null value. The record is copied whole,
            // so its text and caption stay with the value, and under the unprefixed name the
            // document card looks for.
            if (FindMassOperParam(AOper.Params, prefix + name) >= 0
                || FindMassOperParam(AOper.Params, BaseDocumentName(name, prefix)) >= 0)
                SetMassOperParamRec(doc.Params, name, p);
        }
        ShowDocDescription(i);
    }
    // A card without rules, or whose rules have no Init, is ready at this point.
    if (const TParamsCardRules* rules = FindParamsCardRules(code); rules && rules->Init)
        rules->Init(*this, AOper);
    return true;
}

// Locks editors and does not open any, so a second call can only add locks. Their book buttons
// follow through the event filter.
void TMassOperParamsFrm::LockFields(const QString& ACannotEdit, const QStringList& ANames)
{
    // Brought to the form ",NDoc,DDoc," from input such as "NDoc, DDoc": spaces removed and a
    // comma at both ends. The search is then for ",NDoc," with its commas, which keeps "Name" from
    // matching inside "SubjName". Case matters.
    QString locked = ACannotEdit.trimmed();
    if (locked.isEmpty())
        return;
    locked.remove(QLatin1Char(' '));
    if (!locked.startsWith(QLatin1Char(',')))
        locked.prepend(QLatin1Char(','));
    if (!locked.endsWith(QLatin1Char(',')))
        locked.append(QLatin1Char(','));
    for (const QString& n : ANames)
        if (QWidget* e = Editor(n); e && locked.contains(QLatin1Char(',') + n + QLatin1Char(',')))
            e->setEnabled(false);
}

// Empty for a field without a name label, that is for kinds other than subject, plot and object.
QString TMassOperParamsFrm::ShownName(const QString& AName) const
{
    const auto it = FNames.find(AName);
    return it == FNames.end() ? QString() : it->second->text();
}

// Changes the label alone; the ID in the editor is set separately.
void TMassOperParamsFrm::SetShownName(const QString& AName, const QString& AText)
{
    if (const auto it = FNames.find(AName); it != FNames.end())
        it->second->setText(AText);
}

// Takes the name as UseNames keeps it, "SpNP_ID" for the settlement. Null on cards without ticks.
QCheckBox* TMassOperParamsFrm::UseBox(const QString& AName) const
{
    return findChild<QCheckBox*>(QStringLiteral("Use") + AName);
}

// Shows the name or address that belongs to an ID and tells whether it was found; otherwise the
// label is cleared, so no name of an earlier ID stays beside a new one. For object fields a true
// result says only that the address could be fetched, not that the object exists, so
// ValidateIDValue looks a typed one up beforehand.
bool TMassOperParamsFrm::FillIDName(const QString& AName, int AID, bool ASubject)
{
    QString text;
    bool found = false;
    try {
        if (ASubject) {
            QString name, inn;
            // Of the three texts returned only the first is shown; the other two are there because
            // the call demands them.
            found = services::FindUrFizByID(AID, text, name, inn, false);
        } else if (IsObjectField(AName)) {
            // a preset is shown by its address; a typed code is looked up first (below)
            found = true;
            services::GetCardAdrStr(AID, 0, 2, text);
        } else {
            // The address is fetched only for a plot that was found.
            found = services::FindLandByID(AID);
            if (found)
                services::GetCardAdrStr(AID, 0, 2, text);
        }
    } catch (const std::exception&) {
        // A failed lookup counts as not found, so opening a card with a preset ID does not break
        // off.
        found = false;
    }
    SetShownName(AName, found ? text : QString());
    return found;
}

// Lets the user take the ID from the register's list. Cancelling leaves the field, its label and
// the accepted code as they were.
void TMassOperParamsFrm::ChooseIDValue(const QString& AName, bool ASubject)
{
    // The list opens on the current row, or without one when the field is empty.
    const Variant cur = Value(AName);
    const int id = cur.IsEmptyOrNull() ? 0 : cur.AsInteger();
    // The choice is a record shared by the book and list windows. Clearing it first means that
    // what is read afterwards comes from this call and not from an earlier window.
    services::SprChoice() = {};
    const auto* item = services::GetReestrItemByWorkName(ASubject ? QStringLiteral("sUrFiz") : QStringLiteral("sLandTable"));
    const bool chosen = ASubject ? services::ShowUrFizSpis(item, id, true, QString(), QString())
                                 : services::ShowLandSpis(item, id, true, QString(), QString());
    // Both conditions must hold: the window reported a choice and the record is marked as chosen.
    if (!chosen || !services::SprChoice().Choose)
        return;
    // Writes the ID without marking the editor as modified, so leaving the field does not validate
    // it a second time.
    SetValue(AName, Variant(services::SprChoice().ID));
    if (ASubject)
        SetShownName(AName, services::SprChoice().FullName.AsString());
    else {
        // Plots have no name of their own here and are shown by their address.
        QString text;
        services::GetCardAdrStr(services::SprChoice().ID, 0, 2, text);
        SetShownName(AName, text);
    }
    // Makes the chosen ID the one a later refused entry falls back to.
    IDValueChanged(AName);
}

// Checks a code typed by hand. If it is accepted the label and the remembered code change and the
// card's rules run; if not, the user gets the previous code back.
bool TMassOperParamsFrm::ValidateIDValue(const QString& AName, bool ASubject)
{
    auto* e = qobject_cast<QLineEdit*>(Editor(AName));
    // Cleared before a message can appear: the message box takes the focus, editingFinished comes
    // again, and with the flag still set this method would be entered a second time.
    e->setModified(false);
    const QString code = e->text().trimmed();
    bool ok = false;
    if (ASubject) {
        if (code.isEmpty())
            services::ShowError(AName == QLatin1String("Subj_ID")
                    ? QStringLiteral("Субъект обязательно должен быть указан!")
                    : QStringLiteral("Субъект права обязательно должен быть указан!"));
        else {
            QString full, name, inn;
            // A subject is looked up by the typed code as text, while plots and objects are looked
            // up by number.
            ok = services::FindUrFizByCode(code, full, name, inn, true);
            if (ok)
                SetShownName(AName, full);
        }
    } else {
        // Text that is no number and the number 0 are refused alike. For an object the existence
        // check comes before FillIDName, which by itself would take an object as found; for a plot
        // FillIDName makes the check.
        const int id = code.toInt(&ok);
        if (!ok || id == 0) {
            ok = false;
            services::ShowError(IsObjectField(AName) ? QStringLiteral("Элитный объект обязательно должен быть указан!!!")
                                                     : QStringLiteral("Земельный участок обязательно должен быть указан!!!"));
        } else
            ok = (!IsObjectField(AName) || services::FindAppartByID(id)) && FillIDName(AName, id, false);
    }
    // The map is asked with count first, so a field that has had no accepted code falls back to an
    // empty text without gaining an entry.
    if (!ok) {
        // the typed code is refused: the last accepted value comes back
        e->setText(FAcceptedIDs.count(AName) ? FAcceptedIDs[AName] : QString());
        return false;
    }
    // Reached only with an accepted code, so FAcceptedIDs does not take in a refused one.
    IDValueChanged(AName);
    return true;
}

// False also for names the card does not declare.
bool TMassOperParamsFrm::IsSubjectField(const QString& AName) const
{
    for (const TParamFieldDecl& f : Decl.Fields)
        if (AName == QLatin1String(f.Name))
            return f.Kind == K::Subject;
    return false;
}

// Separates objects from plots, which share the code path for IDs but differ in lookup and
// message.
bool TMassOperParamsFrm::IsObjectField(const QString& AName) const
{
    for (const TParamFieldDecl& f : Decl.Fields)
        if (AName == QLatin1String(f.Name))
            return f.Kind == K::Object;
    return false;
}

void TMassOperParamsFrm::IDValueChanged(const QString& AName)
{
    // Stored as the editor's text and not as a number, because it is put back into the editor as
    // it is.
    FAcceptedIDs[AName] = qobject_cast<QLineEdit*>(Editor(AName))->text();
    LookupChanged(AName);
}

// The single way to a card's change rules, used by combos, book choices and ID fields. A rule that
// calls SetValue does not come back here, since that only writes the editor.
void TMassOperParamsFrm::LookupChanged(const QString& AName)
{
    if (const TParamsCardRules* rules = FindParamsCardRules(CardName(Decl.Code)); rules && rules->Changed)
        rules->Changed(*this, AName);
}

// Shows the message, moves the focus to the field and returns false in every case, so that a check
// can end with "return Fail(...)".
bool TMassOperParamsFrm::Fail(const QString& AText, const QString& AField, bool AWarning)
{
    if (AWarning)
        services::ShowWarning(AText);
    else
        services::ShowError(AText);
    // A locked editor cannot take the focus and is passed over. "DocDescription" is no field but
    // stands for the base document's row, and is used on cards that have one.
    if (QWidget* e = AField.isEmpty() ? nullptr : Editor(AField); e && e->isEnabled())
        e->setFocus();
    else if (AField == QLatin1String("DocDescription") && !DocDescription.empty())
        DocDescription.front()->setFocus();
    return false;
}

// True means the user answered yes and the card is to stay open; the focus then goes to the field
// in question. No lets the caller continue.
bool TMassOperParamsFrm::CancelAsked(const QString& AQuestion, const QString& AField, bool ADefaultYes)
{
    if (!services::AskYesNo(AQuestion, -1, ADefaultYes))
        return false;
    if (QWidget* e = Editor(AField); e && e->isEnabled())
        e->setFocus();
    return true;
}

// Index 0 asks about the base document, another index about the additional one. Empty means that
// the parameters hold nulls only, not that the list has no entries.
bool TMassOperParamsFrm::DocumentEmpty(int AIndex) const
{
    return MassOperParamsAllNull(AIndex == 0 ? DocOper.Params : DopDocOper.Params);
}

// Gives a combo another list, or the same one read anew, and keeps the chosen value if the new
// list has it. Does nothing when the card has no such look-up.
void TMassOperParamsFrm::SetLookupList(const QString& AName, db::TDataSet& AList)
{
    auto* c = dynamic_cast<ui::TLookupCombo*>(Editor(AName));
    if (!c)
        return;
    // Read before the list is replaced, as the reload may lose the current row.
    const Variant keep = Value(AName);
    c->SetList(
        &AList, AList.FindField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("Id"), QStringLiteral("Name"));
    c->LoadList();
    // Tried on the new list; row 0 is the empty one, so an index of 0 or less afterwards shows
    // that the value is not there.
    SetValue(AName, keep);
    // a value the new list lacks is no value
    if (!keep.IsEmptyOrNull() && c->currentIndex() <= 0)
        c->SetKey(Variant::Null());
}

// Runs as the list drops down. The filter is set on the shared book itself, so until
// ResetLookupFilter runs, other users of that dataset see the narrowed rows too.
void TMassOperParamsFrm::InitLookupPopup(ui::TLookupCombo& ACombo, const TListNarrowing& n)
{
    // Null when the book could not be found in the constructor.
    db::TDataSet* list = ACombo.ListDataSet();
    const services::TLookupListHooks& hooks = services::LookupListHooks();
    if (!list)
        return;
    // Saved before a hook can change anything, and under the combo's address, as a card has
    // several look-ups. It is saved even if no filter follows, which makes the restoring on close
    // harmless.
    FSavedListFilters[&ACombo] = {list->Filter(), list->Filtered()};
    // Empty and 0 both become -1, the sign for "no parent chosen" in the branches below.
    const auto idOf = [this](const char* AField) {
        const Variant v = Value(QString::fromLatin1(AField));
        return v.IsEmptyOrNull() || v.AsInteger() == 0 ? -1 : v.AsInteger();
    };
    switch (n.How) {
    case TNarrow::ForReestr: {
        QString condition = n.Condition ? QString::fromLatin1(n.Condition) : QString();
        // A condition that needs a value is used only with that value; otherwise just the register
        // narrows the list.
        if (n.ConditionValue)
            condition = idOf(n.ConditionValue) == -1 ? QString() : condition + QString::number(idOf(n.ConditionValue));
        // The hooks are optional functions, and calling an empty std::function would throw.
        // Without the hook the list stays whole.
        if (hooks.FilterListForReestr)
            hooks.FilterListForReestr(list, ReestrID, condition);
        break;
    }
    // without the parent value the list stays as it is
    case TNarrow::TownsOfArea:
        if (idOf("SpArea_ID") != -1 && hooks.FilterListByArea)
            hooks.FilterListByArea(list, idOf("SpArea_ID"));
        break;
    case TNarrow::OfTown:
        if (idOf("SpGorod_ID") != -1 && hooks.FilterListByGorod)
            hooks.FilterListByGorod(list, idOf("SpGorod_ID"));
        break;
    case TNarrow::StreetsOfNpOrTown:
        // The settlement is the narrower parent and goes first, together with the town, which may
        // be -1. Only without a settlement do the town's streets come up, and with neither the
        // list stays as it is.
        if (idOf("SpNp_ID") != -1 && hooks.FilterListByNpOrGorod)
            hooks.FilterListByNpOrGorod(list, idOf("SpNp_ID"), idOf("SpGorod_ID"));
        else if (idOf("SpGorod_ID") != -1 && hooks.FilterListByGorod)
            hooks.FilterListByGorod(list, idOf("SpGorod_ID"));
        break;
    }
}

// Counterpart of InitLookupPopup. If nothing is saved for the combo, for instance on a second
// close, the book is not touched.
void TMassOperParamsFrm::ResetLookupFilter(ui::TLookupCombo& ACombo)
{
    const auto saved = FSavedListFilters.find(&ACombo);
    db::TDataSet* list = ACombo.ListDataSet();
    if (saved == FSavedListFilters.end() || !list)
        return;
    // the book as the other windows left it
    list->SetFilter(saved->second.first);
    // Switched after the text is restored, so filtering does not come on with the narrowed
    // condition still in place.
    list->SetFiltered(saved->second.second);
    // Removed so that the next opening saves the state of that moment, which another window may
    // have changed.
    FSavedListFilters.erase(saved);
}

// An index without a label is ignored, so the method may be called on cards that have fewer
// documents.
void TMassOperParamsFrm::ShowDocDescription(int AIndex)
{
    if (AIndex < int(DocDescription.size()))
        DocDescription[std::size_t(AIndex)]->setText(MassOperParamsText(AIndex == 0 ? DocOper.Params : DopDocOper.Params));
}

// Presets and locks the kind of right and the form of ownership from the program's constants. It
// can be called again for another subject, and does nothing on cards lacking either combo.
void TMassOperParamsFrm::ApplyTreasuryRules(int ASubjID)
{
    auto* hozVed = qobject_cast<QComboBox*>(Editor(QStringLiteral("SpHozVed_ID")));
    auto* vidSob = qobject_cast<QComboBox*>(Editor(QStringLiteral("SpVidSob_ID")));
    if (!hozVed || !vidSob)
        return;
    // Both are opened first, because a previous subject may have locked them and the new one may
    // not call for it.
    hozVed->setEnabled(true);
    vidSob->setEnabled(true);
    // A missing constant and one that is not a number both give 0, which below means that the rule
    // is not in force.
    const auto constInt = [](const char* AName) {
        return services::ReadConstValue(QString::fromLatin1(AName), QStringLiteral("0")).trimmed().toInt();
    };
    // Does not depend on the subject: once the constant is set, the form of ownership is fixed for
    // whoever is chosen.
    if (const int vid = constInt("SpVidSob_ID_ForKazna_And_Bal"); vid != 0) {
        SetValue(QStringLiteral("SpVidSob_ID"), Variant(vid));
        vidSob->setEnabled(false);
    }
    const int kazna = constInt("Kazna_ID");
    // The test for 0 matters: with no subject chosen and no treasury constant both sides are 0 and
    // would count as equal.
    if (ASubjID != 0 && ASubjID == kazna)
        if (const int hoz = constInt("SpHozVed_ID_ForKazna"); hoz != 0) {
            SetValue(QStringLiteral("SpHozVed_ID"), Variant(hoz));
            hozVed->setEnabled(false);
        }
}

// Opens the document card over this one for one of the two documents. On cancel the stored
// document, its description and the card's date stay unchanged.
bool TMassOperParamsFrm::EditDocument(int AIndex)
{
    const TParamsCardDecl* doc = FindParamsCardDecl(QStringLiteral("DOCPARAMS"));
    TMassOper& oper = AIndex == 0 ? DocOper : DopDocOper;
    TMassOperParamsFrm card(*doc, this);
    // The stored parameters bear the document card's own names, so they serve directly as its
    // presets.
    card.Init(oper, ReestrID, true);
    if (card.ShowModal() != QDialog::Accepted)
        return false;
    // Replaces the list as a whole, so the cleared fields of the document are cleared here too.
    // The copy is needed because the nested card ends with this method.
    oper.Params = card.ResultParamList;
    ShowDocDescription(AIndex);
    // Fills the card's date only while it is empty: with a document of 5 March an untouched date
    // becomes 5 March, while one already entered stays.
    const Variant ddoc = GetMassOperParamValue(oper.Params, QStringLiteral("DDoc"));
    // only the base document dates the card; the additional one changes its own description alone
    if (AIndex == 0 && Decl.DocDateField && !ddoc.IsEmptyOrNull()
        && Value(QString::fromLatin1(Decl.DocDateField)).IsEmptyOrNull())
        SetValue(QString::fromLatin1(Decl.DocDateField), ddoc);
    return true;
}

// Opens the reference book behind a field's "..." button and takes over the chosen row. False
// means that nothing was changed: no book, a locked editor, a cancelled window or a district of
// another town.
bool TMassOperParamsFrm::ChooseFromBook(const QString& AName)
{
    const QString code = CardName(Decl.Code);
    const TBookChooser* c = FindBookChooser(code, AName);
    const TParamFieldDecl* field = nullptr;
    for (const TParamFieldDecl& f : Decl.Fields)
        if (AName == QLatin1String(f.Name))
            field = &f;
    QWidget* editor = Editor(AName);
    // The editor's state is checked here too and not left to the button, since the method can be
    // called without it.
    if (!c || !field || !editor || !editor->isEnabled())
        return false;
    // Registers form a tree and have a window of their own, so the table's row is not used
    // further.
    if (code == QLatin1String("PODREESTRPARAMS"))
        return actPodReestrExecute();
    // The chooser's own book goes first; the memo fields depend on that, as their declarations
    // name none.
    QString book = QString::fromLatin1(c->Book ? c->Book : field->Book), table = QString::fromLatin1(c->Table),
            title = QString::fromUtf8(c->Title);
    if (code == QLatin1String("CHANGESTATE") && AName == QLatin1String("SpReason_ID")) {
        // a state of creation takes its reason from the book of creation reasons
        const int state
            = Value(QStringLiteral("SpState_ID")).IsEmptyOrNull() ? 0 : Value(QStringLiteral("SpState_ID")).AsInteger();
        if (state == 2 || state == 21) {
            book = QStringLiteral("SpCreateReasonCDS");
            table = QStringLiteral("SpCreateReason");
            title = QStringLiteral("Классификатор источников/причин создания объекта");
        }
    }
    // Gives the parent its "none" value when the field is empty or the chooser names no parent.
    // For towns without an area that is 0, for books without a parent -1.
    const auto idOf = [this](const char* AField, int ANone) {
        const Variant v = AField ? Value(QString::fromLatin1(AField)) : Variant::Null();
        return v.IsEmptyOrNull() ? ANone : v.AsInteger();
    };
    db::TDataSet& books = services::RefBookDataSet(book);
    // Cleared for the same reason as in ChooseIDValue: an earlier choice must not be read as this
    // one.
    services::SprChoice() = {};
    const bool chosen = services::ShowSpr(
        &books, table, title, true, this, nullptr, -1, idOf(c->Master, c->MasterNone), c->Np ? idOf(c->Np, -1) : -1);
    if (!chosen || !services::SprChoice().Choose)
        return false;
    const int id = services::SprChoice().ID;
    // The name is put straight after the existing text, with no separator, so several templates
    // can be joined by choosing them in turn. These fields hold text, and the steps for look-ups
    // further down do not apply.
    if (c->Append) {
        const QString text = Value(AName).IsEmptyOrNull() ? QString() : Value(AName).AsString();
        SetValue(AName, Variant(text + services::SprChoice().Name.AsString()));
        return true;
    }
    // The check is made only when a town is set; without one a district of whatever town is
    // accepted.
    if (AName == QLatin1String("SpRai_ID") && !Value(QStringLiteral("SpGorod_ID")).IsEmptyOrNull()) {
        // a district is taken only among the town's own
        const int town = Value(QStringLiteral("SpGorod_ID")).AsInteger();
        bool found = false;
        // Both the ID and the town have to match in the same row. The loop ends at the first match
        // and moves the current row of the shared book.
        for (books.First(); !books.Eof() && !found; books.Next())
            found = books.FieldByName(QStringLiteral("ID")).AsInteger() == id && books.FindField(QStringLiteral("SpGorod_ID"))
                && books.FieldByName(QStringLiteral("SpGorod_ID")).AsInteger() == town;
        if (!found) {
            services::ShowWarning(QStringLiteral("Выбранный район не найден среди районов указанного населенного пункта"));
            return false;
        }
    }
    SetLookupList(AName, books); // a row added in the book window is offered too
    // Comes after the list is reloaded, otherwise a row just added in the book would not be found
    // by its key.
    SetValue(AName, Variant(id));
    // Needed because setting the key by code does not emit activated, so the rules would not hear
    // of the choice.
    LookupChanged(AName);
    return true;
}

// The choice of a sub-register from the register tree. It works on the card's own dataset, and
// without it there is nothing to show.
bool TMassOperParamsFrm::actPodReestrExecute()
{
    if (!SpReestrCDS)
        return false;
    const Variant cur = Value(QStringLiteral("SpPodReestr_ID"));
    services::SprChoice() = {};
    // sub-registers may be chosen, registers not
    const bool chosen = services::ShowSpReestrTree(SpReestrCDS.get(), QStringLiteral("Выбор подреестра"), true, false, true, this,
        nullptr, cur.IsEmptyOrNull() ? 0 : cur.AsInteger());
    if (!chosen || !services::SprChoice().Choose)
        return false;
    SetValue(QStringLiteral("SpPodReestr_ID"), Variant(services::SprChoice().ID));
    // Moves on to the next field, as if the user had left the combo with Tab.
    focusNextChild();
    return true;
}

// A result of 0 means that no template was taken. The chosen ID is then located in the template
// book, and if it is missing there the card stays as it is.
void TMassOperParamsFrm::AddFromTemplateBtnClick()
{
    const int id = services::ChooseDocsTemplate(ParamsDS.get(), ReestrID, 3);
    if (id == 0)
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpDocsTemplateCDS"));
    if (book.Locate(QStringLiteral("ID"), Variant(id)))
        ApplyDocsTemplate(book);
}

// Copies the template's current row into the card. The dataset has to stand on the wanted row
// already; an empty one changes nothing.
void TMassOperParamsFrm::ApplyDocsTemplate(db::TDataSet& ATemplate)
{
    if (ATemplate.IsEmpty())
        return;
    // Matching is by column name. A column that is present but null clears the editor, whereas a
    // field without a column keeps its value.
    for (const TParamFieldDecl& f : Decl.Fields)
        if (const db::TField* t = ATemplate.FindField(QString::fromLatin1(f.Name)))
            SetValue(QString::fromLatin1(f.Name), t->Value());
    const Variant id = ATemplate.FieldByName(QStringLiteral("ID")).Value();
    // The ID has no editor on the card, so it is kept in DocOper, from where FillResultParamList
    // takes it into the result.
    SetMassOperParam(
        DocOper.Params, QStringLiteral("SpDocsTemplate_ID"), id, id.AsString(), QStringLiteral("Код шаблона документа"));
    // a template whose documents may not be edited keeps its values until another one is chosen
    const db::TField* can = ATemplate.FindField(QStringLiteral("CanDocsEdit"));
    // Without "Y", or without the column, the whole panel is locked. Its values can still be read,
    // so they go into the result, and the template button lies outside the panel and can bring
    // another template.
    DocFieldsPanel->setEnabled(can && can->AsString().trimmed().toUpper() == QLatin1String("Y"));
}

// Called before the result is filled; false keeps the card open. Failures are reported through
// Fail, which also puts the focus on the field, and the checks peculiar to a card follow at the
// end in its rules.
bool TMassOperParamsFrm::CheckParams()
{
    const QString code = CardName(Decl.Code);
    if (code == QLatin1String("DOCPARAMS")) {
        if (Value(QStringLiteral("SpDocNapr_ID")).IsEmptyOrNull())
            return Fail(QStringLiteral("Направление документа обязательно должно быть указано!"), QStringLiteral("SpDocNapr_ID"));
        auto* guid = qobject_cast<QLineEdit*>(Editor(QStringLiteral("EDOGUID_ID")));
        QString g = guid->text().trimmed();
        // The code is optional, but if given it must be a GUID. Missing braces are added on either
        // side and shown in the editor, so the value stored later has the same form whichever way
        // it was typed.
        if (!g.isEmpty()) {
            if (!g.startsWith(QLatin1Char('{')))
                g.prepend(QLatin1Char('{'));
            if (!g.endsWith(QLatin1Char('}')))
                g.append(QLatin1Char('}'));
            guid->setText(g);
            if (QUuid::fromString(g).isNull())
                return Fail(QStringLiteral("Некорректное значение параметра \"Код ЭДО (GUID)\"!"), QStringLiteral("EDOGUID_ID"));
        } else
            guid->setText(g);
    }
    // A rule's verdict is final; a card without a check is accepted.
    if (const TParamsCardRules* rules = FindParamsCardRules(code); rules && rules->Check)
        return rules->Check(*this);
    return true;
}

// Collects the result anew on each call: ticked address parts, the card's fields, the extras of
// the document card, the base documents, and last the rules, which can thus still correct what was
// entered before them. It takes the values as they are, so CheckParams has to come first.
void TMassOperParamsFrm::FillResultParamList()
{
    ResultParamList.clear();
    const QString code = CardName(Decl.Code);
    // With the index and the settlement ticked the text is ";PostIndex;SpNP_ID;". The separators
    // on both ends allow a search for a whole name such as ";SpNP_ID;". With nothing ticked the
    // parameter is present but empty.
    if (!UseNames.isEmpty()) {
        // the parts to apply, in the list's order
        QString used;
        for (const QString& n : UseNames)
            if (UseBox(n)->isChecked())
                used += n + QLatin1Char(';');
        if (!used.isEmpty())
            used.prepend(QLatin1Char(';'));
        SetMassOperParam(ResultParamList, QStringLiteral("UsedFields"), Variant(used), used, QStringLiteral("Используемые поля"));
    }
    // Fields left empty are entered too, with null, so the operation finds every declared name of
    // the card in the list.
    for (const TParamFieldDecl& f : Decl.Fields) {
        const QString n = QString::fromLatin1(f.Name);
        const Variant v = Value(n);
        SetMassOperParam(ResultParamList, n, v, ShownText(f), QString::fromUtf8(f.Caption));
        // Hidden fields have no column in the buffer and are passed over.
        if (ParamsDS->FindField(n)) {
            ParamsDS->Edit();
            ParamsDS->FieldByName(n).SetValue(v);
            ParamsDS->Post();
        }
    }
    if (code == QLatin1String("DOCPARAMS")) {
        // Neither has an editor; they come from DocOper, where Init or a chosen template put them.
        for (const char* n : {"EDOStr_ID", "SpDocsTemplate_ID"}) {
            const Variant v = GetMassOperParamValue(DocOper.Params, QString::fromLatin1(n));
            SetMassOperParam(ResultParamList, QString::fromLatin1(n), v, v.AsString(),
                QString::fromLatin1(n) == QLatin1String("EDOStr_ID") ? QStringLiteral("Код ЭДО (String)")
                                                                     : QStringLiteral("Код шаблона документа"));
        }
        // Same form as the list of address parts: entities 3 and 5 ticked give ";3;5;", none gives
        // an empty text.
        QString list;
        for (int r = 0; DocOsnGrid && r < DocOsnGrid->rowCount(); ++r)
            if (DocOsnGrid->item(r, 0)->checkState() == Qt::Checked)
                list += QString::number(DocOsnGrid->item(r, 0)->data(Qt::UserRole).toInt()) + QLatin1Char(';');
        if (!list.isEmpty())
            list.prepend(QLatin1Char(';'));
        SetMassOperParam(
            ResultParamList, QStringLiteral("DocOsnList"), Variant(list), list, QStringLiteral("Сущности документов-оснований"));
    }
    // the base documents: fourteen names each, also when untouched
    for (int i = 0; i < Decl.Documents; ++i) {
        const TMassOper& doc = i == 0 ? DocOper : DopDocOper;
        // The second document's names start with the card's prefix, "DopDocPrim" or
        // "DocOutDocPrim" for instance, which keeps the two documents apart in one list.
        const QString prefix = i == 0 ? QString() : QString::fromLatin1(Decl.SecondPrefix);
        // A record is copied under its new name together with its text and caption.
        for (const char* n : kDocNames)
            SetMassOperParamRec(ResultParamList, BaseDocumentName(QString::fromLatin1(n), prefix),
                GetMassOperParam(doc.Params, QString::fromLatin1(n)));
    }
    // The list is complete by now, so a rule can read as well as replace what is in it.
    if (const TParamsCardRules* rules = FindParamsCardRules(code); rules && rules->Fill)
        rules->Fill(*this);
}

// An exception in the check is shown and counts as a refusal, so the card stays open with the
// user's input. The result is filled before accept, as the caller reads it as soon as ShowModal
// returns.
void TMassOperParamsFrm::RunBtnClick()
{
    bool ok = false;
    try {
        ok = CheckParams();
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    if (!ok)
        return;
    FillResultParamList();
    accept();
}

// Opens the card named by the operation and replaces the operation's parameters with its result.
// On a cancel or an unknown card it returns false and leaves the operation as it was.
bool OpenParamsCard(TMassOper& AOper, int AObjID, int AReestr)
{
    // The address has two cards; the setting behind UseFIASAddressCard decides between them. The
    // test precedes the search, because ADRPARAMS is in the declarations too and would be found
    // there.
    if (AOper.ParamsCardName.trimmed().compare(QLatin1String("ADRPARAMS"), Qt::CaseInsensitive) == 0 && UseFIASAddressCard()) {
        TMassOperAdrParamsFIASFrm card;
        card.Init(AOper, AObjID, false, AReestr);
        if (card.ShowModal() != QDialog::Accepted)
            return false;
        AOper.Params = card.ResultParamList;
        return true;
    }
    const TParamsCardDecl* decl = FindParamsCardDecl(AOper.ParamsCardName);
    // The code goes into the message, so that a wrong card name in the operation's settings can be
    // recognised.
    if (!decl) {
        services::ShowError(
            QStringLiteral("Не найдена соответствующая форма для редактирования параметров!\r\n\r\nParamsCardName: \"")
            + AOper.ParamsCardName.trimmed().toUpper() + QLatin1Char('"'));
        return false;
    }
    TMassOperParamsFrm card(*decl);
    // Not a nested card, so the button keeps its "Выполнить" caption.
    card.Init(AOper, AReestr, false, AObjID);
    if (card.ShowModal() != QDialog::Accepted)
        return false;
    // The list is taken over as a whole: a preset that the card neither declares nor carries along
    // is no longer there afterwards.
    AOper.Params = card.ResultParamList;
    return true;
}

} // namespace ormel::client::massops

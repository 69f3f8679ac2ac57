// The lease contract windows: property lease (with other incomes, pledges and tax potential) and land
// lease. Their criteria on the contract row, the linked tables (objects, subjects, coefficients,
// claims), the previous and follow-up contracts, and the conditions nested windows build for them.
#include "client/filters/contracts/FilterWindows.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/LibQueryReestrs.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelEditors.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <limits>
#include <memory>

namespace ormel::client::filters {

namespace {

using K = TEditKind;

// Cyrillic captions are held as plain UTF-8 literals and have to pass through here.
// QString::fromLatin1, used in this file for ASCII names, would turn each byte of a Cyrillic
// letter into a character of its own.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Breaks the generated SQL into readable lines, since the text can be shown in a memo. Inside a
// statement it counts as plain white space.
const QString CRLF = QStringLiteral("\r\n");

// The contract windows' embedded parts.
const std::vector<TEmbeddedPartDecl> kContractParts = {{"Adr", "ObjTab", "AdrGDFormDisplay", "Адрес объекта", "arobj"},
    {"Doc", "DocComTab", "DocGDFormDisplay", "Документы", "@docs"}, {"Com", "DocComTab", "ComGDFormDisplay", "Комиссии", "@com"},
    {"Classification", "OtherTab", "ClassificationGDFormDisplay", "Классификация", "@classification"},
    {"Dates", "OtherTab", "DatesGDFormDisplay", "События", "@dates"},
    {"Auction", "AuctionTab", "AuctionGDFormDisplay", "Аукционы", "@auction"},
    {"UserOper", "Other2Tab", "UserOperGDFormDisplay", "Журнал операций", "@useroper"},
    {"Servitude", "ServitudeTab", "ServitudeGDFormDisplay", "Обременения", "@servitude"},
    {"UNP", "UNachPlatTab", "UNPGDFormDisplay", "Начисления/Платежи", nullptr}};

// The number of a contract's objects as the contract lists count them, when the list query names none.
constexpr const char* kObjCountColumn
    = "(Select Count(*) From ArObj x Where x.Key_ID = M.Main_ID And IsNull(x.IsDel, 'N') <> 'Y')";

// When a group of rows is shown for the window's register item; a row is shown when every rule naming it says so.
enum class TShownWhen : uint8_t {
    Constant, // the system constant is "Y" (its default when the database has none)
    ConstantWithoutItem, // the same in a window without a register item; with one, the pledge rule alone decides
    NotPledge, // the item is not a pledge item (all its registers among the pledges)
    // The exact opposite of NotPledge. Both are answered from the flag PrepareForReestr hands to
    // ApplyRowRules, not from the item itself.
    Pledge,
    TaxPotential, // the item shares a register with the tax potential's
    NotTaxPotential,
    NotQueryKind, // the item's list is not of query kind QueryKind
    CreditRegisters, // a register of the item is one whose contracts carry credits (164, 113, 115)
    ReceiptMarks, // the receipt-administration mark applies to the item's first register
};
// Ties a group of rows to one condition. The two Constant kinds read Constant and Default,
// NotQueryKind reads QueryKind, and the other kinds use none of the three. A row that no rule
// names is left untouched by ApplyRowRules.
struct TRowRule {
    char Window; // 'A' the property window, 'L' the land window, 0 both
    TShownWhen When;
    std::vector<const char*> Rows;
    // Name of the system constant; it is set in each rule of the two Constant kinds below and
    // stays null in the rest.
    const char* Constant = nullptr;
    // Serves twice: it is passed along when the constant is read, and it decides by itself when
    // reading throws. "Y" shows the rows, anything else hides them.
    const char* Default = "N";
    int QueryKind = 0;
};
// A row may stand in several rules, and one refusal hides it. The property window's Kurator is
// named by a ConstantWithoutItem rule and by NotPledge: with a register item the first says yes
// and the pledge flag decides, while in a window without an item the constant ShowArKurator
// decides.
const std::vector<TRowRule> kRowRules = {
    {'A', TShownWhen::ConstantWithoutItem, {"StrahDat"}, "IsStrahDatVisible"},
    {'A', TShownWhen::ConstantWithoutItem, {"TehDat"}, "IsTehDatVisible"},
    {'A', TShownWhen::ConstantWithoutItem, {"Kurator"}, "ShowArKurator"},
    {'A', TShownWhen::Constant, {"UstRegNum", "UstRegDat", "UstRegDat1"}, "ShowArUstInfo"}, // "Гос. регистрация"
    {'A', TShownWhen::Constant, {"FactEndDat", "FactEndDat1"}, "ShowFactEndDat"},
    {'L', TShownWhen::Constant, {"RegNum", "RegDat", "RegDat1"}, "ShowLArRegInfo", "Y"}, // "Регистрация"
    {'L', TShownWhen::Constant, {"FactEndDat"}, "ShowFactEndDat"},
    {'L', TShownWhen::ConstantWithoutItem, {"Kurator"}, "ShowLArKurator"},
    {'L', TShownWhen::Constant, {"AutoProlongEdit"}, "LAutoProlongVisible"},
    {0, TShownWhen::Pledge, {"InvProjName"}},
    // a pledge has no kind, budget code, type, form, direction or purpose of its own, no insurance,
    // technical passport or curator, and no kinds of the contracts before and after it
    {'A', TShownWhen::NotPledge,
        {"ArDogType", "ArKBK", "ArType", "ArForm", "Napr", "Nazn", "StrahDat", "TehDat", "Kurator", "PredArDogType",
            "NextArDogType"}},
    {'L', TShownWhen::NotPledge, {"Kurator", "PredArDogType", "NextArDogType"}},
    {0, TShownWhen::TaxPotential, {"NPSpVidSob", "NPSpHozVed"}},
    {0, TShownWhen::NotTaxPotential, {"SubjType"}},
    // "Плата за начальный период", "Настройки", the individual penalty and %УВ rates: the pledges' list has none
    {'A', TShownWhen::NotQueryKind,
        {"FullBegSum", "BegMoment", "NachBegDat", "FirstDayPenja", "PenjaKoefName", "PenjaKoef", "PenjaKoefOnDat", "UVKoefName",
            "UVKoef", "UVKoefOnDat"},
        nullptr, "N", 7},
    {'L', TShownWhen::NotQueryKind, {"FullBegSum", "LBegMoment"}, nullptr, "N", 30},
    {'A', TShownWhen::CreditRegisters, {"ArCreditSum", "ArCreditPrim", "ArCreditPercentVal", "ArCreditOnPeriod"}}, // "Зачеты"
    {0, TShownWhen::ReceiptMarks, {"NeedUNachPlatCB", "DoneUnachPlatCB"}},
};

// The rows of the contract row every contract window has, over its own table's columns.
std::vector<TCriterionDecl> MainRows(bool ALand)
{
    // A name holds the operator's editor before the slash and the value's editor after it; one
    // side is empty where a row has no such editor. The window's code asks for a row by the common
    // stem, "DogDat" for "DogDatZEdit/DogDatEdit". Several dates have a second row over the same
    // column ("DogDat1"), so that one can carry the lower bound and the other the upper bound of a
    // period.
    std::vector<TCriterionDecl> r = {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
        {"StateZEdit/StateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "", "SpStateDogMemDS"},
        {"BaseZEdit/BaseDBEdit", "База", TOps::Refs, K::CheckList, "$M.SpBase_ID", "База", "", "SpBaseCDS"},
        {"KuratorZEdit/KuratorDBEdit", "Куратор", TOps::Refs, K::CheckList, "$M.AdmUserS_ID", "Куратор", "", kUsersList},
        {"ArKBKZEdit/ArKBKDBEdit", "КБК", TOps::Refs, K::CheckList, "$M.SpKBK_ID", "КБК", "", "SpKBKCDS"},
        {"ArDogTypeZEdit/ArDogTypeDBEdit", "Вид договора", TOps::Refs, K::CheckList,
            ALand ? "$M.SpLArDogType_ID" : "$M.SpArDogType_ID", "ВИД договора", "", ALand ? "SpLArDogTypeCDS" : "SpArDogTypeCDS"},
        {"ArTypeZEdit/ArTypeDBEdit", "Тип договора", TOps::Refs, K::CheckList, ALand ? "$M.SpLArType_ID" : "$M.SpArType_ID",
            "Тип договора", "", ALand ? "SpLArTypeCDS" : "SpArTypeCDS"},
        {"ArhReasonZEdit/ArhReasonEdit", "Причина растор.", TOps::Refs, K::CheckList, "$M.SpArhReason_ID", "Причина расторжения",
            "", "SpArhReasonCDS"},
        {"DogNumZEdit/DogNumEdit", "Номер", TOps::Text, K::Line, "$M.DogNum", "Номер"},
        {"DogDatZEdit/DogDatEdit", "Дата", TOps::Numbers, K::Date, "$M.DogDat", "Дата"},
        {"DogDatZEdit1/DogDatEdit1", "Дата", TOps::Numbers, K::Date, "$M.DogDat", "Дата"},
        {"SrokZEdit/", "Срок", TOps::Term, K::OperatorOnly, "", "Срок"},
        {"UstRegNumZEdit/UstRegNumEdit", "Гос. рег. номер", TOps::TextEq, K::Line, "$M.UstRegNum", "Номер Гос.регистрации"},
        {"UstRegDatZEdit/UstRegDatEdit", "Гос. рег. дата", TOps::Numbers, K::Date, "$M.UstRegDat", "Дата Гос.регистрации"},
        {"UstRegDatZEdit1/UstRegDatEdit1", "Гос. рег. дата", TOps::Numbers, K::Date, "$M.UstRegDat", "Дата Гос.регистрации"},
        {"BegdatZEdit/BegDatEdit", "Начало", TOps::Numbers, K::Date, "$M.BegDat", "Дата начала", "", nullptr, 0, "19000101"},
        {"PlanEndDatZEdit/PlanEndDatEdit", "План. окончание", TOps::Numbers, K::Date, "$M.PlanEndDat", "Дата планир. окончания"},
        {"EndDatZEdit/EndDatEdit", "Расторжение", TOps::Numbers, K::Date, "$M.EndDat", "Дата фактич. окончания", "", nullptr, 0,
            "20790101"},
        {"BegdatZEdit1/BegDatEdit1", "Начало", TOps::Numbers, K::Date, "$M.BegDat", "Дата начала", "", nullptr, 0, "19000101"},
        {"PlanEndDatZEdit1/PlanEndDatEdit1", "План. окончание", TOps::Numbers, K::Date, "$M.PlanEndDat",
            "Дата планир. окончания"},
        {"EndDatZEdit1/EndDatEdit1", "Расторжение", TOps::Numbers, K::Date, "$M.EndDat", "Дата фактич. окончания"},
        {"FactEndDatZEdit/FactEndDatEdit", "Освобождение", TOps::Numbers, K::Date, "$M.FactEndDat", "Дата освобождения"},
        {"DeliverydatZEdit/DeliveryDatEdit", "Подписан", TOps::Numbers, K::Date, "$M.DeliveryDat", "Дата выдачи"},
        {"DeliveryDatZEdit1/DeliveryDatEdit1", "Подписан", TOps::Numbers, K::Date, "$M.DeliveryDat", "Дата выдачи"},
        {"InvProjNameZEdit/InvProjNameEdit", "Наим. инвест. пр.", TOps::Text, K::Line, "$M.InvestProjName", "Наим. инвест. пр."},
        {"OsobZEdit/OsobEdit", "Особ. усл.", TOps::Text, K::Line, "$M.Osob", "Особые условия"},
        {"EndReasonZEdit/EndReasonEdit", "Прим. пр. растор.", TOps::Text, K::Line, "$M.EndReason",
            "Примечание причины расторжения"},
        {"DescriptZEdit/DescriptEdit", "Целевое исп.", TOps::Text, K::Line, "$M.Descript", "Целевое использование"},
        {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
        {"CreateDatZEdit/CreateDatEdit", "Дата создания", TOps::Numbers, K::Date, "$M.CreateDat", "Дата создания"}};
    if (ALand) {
        // RegNum and RegDat read the contract's DogRegNum and DogRegDat, columns other than the
        // UstRegNum and UstRegDat of the common rows above, so a land contract can be searched by
        // both registrations.
        const std::vector<TCriterionDecl> land
            = {{"RegNumZEdit/RegNumEdit", "Номер регистрации", TOps::TextEq, K::Line, "$M.DogRegNum", "Номер регистрации"},
                {"RegDatZEdit/RegDatEdit", "Дата регистрации", TOps::Numbers, K::Date, "$M.DogRegDat", "Дата регистрации"},
                {"RegDatZEdit1/RegDatEdit1", "Дата регистрации", TOps::Numbers, K::Date, "$M.DogRegDat", "Дата регистрации"},
                {"YearsZEdit/YearsEdit", "Кол-во лет", TOps::Numbers, K::Number, "$M.Years", "Кол-во лет"},
                {"NachPerBegDatZEdit/NachPerBegDatEdit", "Начало нач. периода", TOps::Numbers, K::Date, "$M.NachPerBegDat",
                    "Дата начала нач.периода"},
                {"LimitationZEdit/LimitationEdit", "Ограничения", TOps::Text, K::Line, "$M.Limitation", "Ограничения"},
                {"PredArendaIDZEdit/PredArendaIDEdit", "Пред. договор", TOps::Numbers, K::Number, "$M.PredArenda_ID",
                    "Пред.договор"}};
        r.insert(r.end(), land.begin(), land.end());
    } else {
        // The second FactEndDat row exists in the property window alone, which is why the rule for
        // "ShowFactEndDat" names two rows for window 'A' and one for window 'L'.
        const std::vector<TCriterionDecl> property = {{"ArFormZEdit/ArFormDBEdit", "Форма", TOps::Refs, K::CheckList,
                                                          "$M.SpArForm_ID", "Форма пользования", "", "SpArFormCDS"},
            {"NaprZEdit/NaprDBEdit", "Направление", TOps::Refs, K::CheckList, "$M.SpNapr_ID", "Направление", "", "SpNaprCDS"},
            {"NaznZEdit/NaznDBEdit", "Назначение", TOps::Refs, K::CheckList, "$M.SpNazn_ID", "Заявленное назначение", "",
                "SpNaznCDS", 0, "", {}, false, nullptr, "NaznDBEditTree"},
            {"StrahDatZEdit/StrahDatEdit", "Страховка", TOps::Numbers, K::Date, "$M.StrahDat", "Страховка"},
            {"TehDatZEdit/TehDatEdit", "Тех. паспорт", TOps::Numbers, K::Date, "$M.TehDat", "Тех.паспорт"},
            {"FactEndDatZEdit1/FactEndDatEdit1", "Освобождение", TOps::Numbers, K::Date, "$M.FactEndDat", "Дата освобождения"}};
        r.insert(r.end(), property.begin(), property.end());
    }
    return r;
}

// The tax-potential variant of the general tab.
std::vector<TCriterionDecl> TaxPotentialRows(bool ALand)
{
    // These rows mostly test the same contract columns as MainRows, under names of their own,
    // because both general tabs are made in the same window. PrepareForReestr leaves one of the
    // two tabs visible, and RowTakesPart then drops the rows of the hidden one; otherwise one
    // column could be tested from two places.
    return {{"NPKodZEdit/NPKodEdit", "Код", TOps::Numbers, K::Number, "$M.ID", "Код"},
        {"npStateZEdit/npStateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
            "SpStateNalogMemDS"},
        {"NPArTypeZEdit/NPArTypeDBEdit", "Тип", TOps::Refs, K::CheckList, ALand ? "$M.SpLArType_ID" : "$M.SpArType_ID", "Тип", "",
            ALand ? "SpLArTypeCDS" : "SpArTypeCDS"},
        {ALand ? "NPArDogTypeZEdit/NPArDogTypeDBEdit" : "NPArDogTypeZEdit/NPArDogTypeEdit", "Вид договора", TOps::Refs,
            K::CheckList, ALand ? "$M.SpLArDogType_ID" : "$M.SpArDogType_ID", "ВИД договора", "",
            ALand ? "SpLArDogTypeCDS" : "SpArDogTypeCDS"},
        {"NPArhReasonZEdit/NPArhReasonEdit", "Причина окончания", TOps::Refs, K::CheckList, "$M.SpArhReason_ID",
            "Причина окончания", "", "SpArhReasonCDS"},
        {"npDogNumZEdit/npDogNumEdit", "Условный номер", TOps::TextEq, K::Line, "$M.DogNum", "Условный номер"},
        {"npDogDatZEdit/npDogDatEdit", "Дата условного номера", TOps::Numbers, K::Date, "$M.DogDat", "Дата условного номера"},
        {"npDogDatZEdit2/npDogDatEdit2", "Дата условного номера", TOps::Numbers, K::Date, "$M.DogDat", "Дата условного номера"},
        {"NPUstRegNumZEdit/NPUstRegNumEdit", "Гос. рег. номер", TOps::TextEq, K::Line, "$M.UstRegNum", "Номер Гос.регистрации"},
        {"NPUstRegDatZEdit/NPUstRegDatEdit", "Гос. рег. дата", TOps::Numbers, K::Date, "$M.UstRegDat", "Дата Гос.регистрации"},
        {"NPUstRegDatZEdit2/NPUstRegDatEdit2", "Гос. рег. дата", TOps::Numbers, K::Date, "$M.UstRegDat", "Дата Гос.регистрации"},
        {"NPBegDatZEdit/NPBegDatEdit", "Начало", TOps::Numbers, K::Date, "$M.BegDat", "Начало", "", nullptr, 0, "19000101"},
        {"NPBegDatZEdit2/NPBegDatEdit2", "Начало", TOps::Numbers, K::Date, "$M.BegDat", "Начало", "", nullptr, 0, "19000101"},
        {"NPEndDatZEdit/NPEndDatEdit", "Окончание", TOps::Numbers, K::Date, "$M.EndDat", "Окончание", "", nullptr, 0, "20790101"},
        {"NPEndDatZEdit2/NPEndDatEdit2", "Окончание", TOps::Numbers, K::Date, "$M.EndDat", "Окончание", "", nullptr, 0,
            "20790101"},
        {"npEndReasonZEdit/npEndReasonEdit", "Причина окончания", TOps::Text, K::Line, "$M.EndReason", "Причина окончания"},
        {"NPSpVidSobZEdit/NPSpVidSobEdit", "Вид собственности", TOps::Refs, K::CheckList, "$M.SpVidSob_ID", "Вид собственности",
            "", "SpVidSobCDS"},
        {"NPSpHozVedZEdit/NPSpHozVedEdit", "Вид права", TOps::Refs, K::CheckList, "$M.SpHozVed_ID", "Вид права", "",
            "SpHozVedCDS"},
        {"NPDescriptZEdit/NPDescriptEdit", "Целевое исп.", TOps::Text, K::Line, "$M.Descript", "Целевое использование"},
        {"NPPrimZEdit/NPPrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
        {"NPCreateDatZEdit/NPCreateDatEdit", "Дата создания", TOps::Numbers, K::Date, "$M.CreateDat", "Дата создания"}};
}

std::vector<TCriterionDecl> SubjectRows()
{
    // Two parts are filled here. "arsubj" rows test the link between contract and subject,
    // "subjcard" rows test the subject's own card under the alias M, and BuildOwnConditions later
    // wraps the latter into a condition on ArSubj.Subj_ID. The name row searches both names at
    // once: IsNull keeps one missing name from making the whole expression null, and '#' separates
    // the full name from the short one.
    return {{"/SubjTypeDbEdit", "Тип субъекта", TOps::Fixed, K::CheckList, "ArSubj.SpSubjType_ID", "Тип субъекта", "arsubj",
                "SpSubjTypeCDS"},
        {"ArSubjKodZEdit/ArSubjKodEdit", "Код субъекта", TOps::Numbers, K::Number, "ArSubj.Subj_ID", "Код субъекта", "arsubj"},
        {"ArSubjZEdit/ArSubjEdit", "Субъект", TOps::TextA, K::Line, "IsNull(M.FullName,'')+'#'+IsNull(M.Name,'')", "Субъект",
            "subjcard"},
        {"ArINNZEdit/ArINNEdit", "ИНН субъекта", TOps::Text, K::Line, "M.INN", "ИНН субъекта", "subjcard"},
        {"/ArSubjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "arsubj"}};
}

// The objects tab's rows of both windows (the land window adds its plots' own).
std::vector<TCriterionDecl> ObjectRows(bool ALand)
{
    // Rows marked "arobj" become conditions inside the Exists over the contract's objects. The
    // formula row has no column on purpose: BuildFormulaCondition reads its operator, ticks and
    // date by name and writes the text itself.
    std::vector<TCriterionDecl> r = {{"ArObjZEdit/ArObjEdit", ALand ? "Код участка" : "Код объекта", TOps::NumbersA, K::Number,
                                         "ArObj.Obj_ID", "Объект", "arobj"},
        {"ArObjBegDatZEdit/ArObjBegDatEdit", "Дата начала", TOps::Numbers, K::Date, "ArObj.BegDat", "Дата начала", "arobj",
            nullptr, 0, "19000101"},
        {"ArObjEndDatZEdit/ArObjEndDatEdit", "Дата окончания", TOps::Numbers, K::Date, "ArObj.EndDat", "Дата окончания", "arobj",
            nullptr, 0, "20790101"},
        // the formula is the window's rule: "Отсутствует" tests the contract's objects as a whole
        {"ArObjFormulaZEdit/ArObjFormulaEdit", "Формула", TOps::RefsA, K::CheckList, "",
            ALand ? "Текст формулы(по расчету АП)" : "Формула", "arobj", "FormulaCDS"},
        {"/ArObjFormulaOnDatEdit", "Формула на дату", TOps::Fixed, K::OnDate, "", "", "arobj"},
        // the column is the list's own: ColumnFor reads it from the register query
        {"ObjCountZEdit/ObjCountEdit", "Кол-во объектов", TOps::Numbers6, K::Number, kObjCountColumn, "Количество объектов"}};
    // Area and share come from outer joins, so their gaps are filled in the expressions. An area
    // of 200 with a share of 1/4 gives 200*1/4 = 50 as the leased area. Without a share row the
    // numerator becomes 0 and the denominator 1, so the leased area is 0 and not null.
    if (ALand) {
        // The table prefixes in these columns are more than SQL:
        // TLArendaFilterFrm::BuildAfterSubqueries searches the finished text for "Land.", "LKoef."
        // and "ArObj_Dolja." and joins just the tables it finds. A row over another table needs a
        // matching join added there.
        const std::vector<TCriterionDecl> land = {
            {"KNumZEdit/KNumEdit", "Кад.номер", TOps::Text, K::Line, "Land.KNum", "Кад.номер", "arobj"},
            {"FullKNumZEdit/FullKNumEdit", "Полный Кад.номер", TOps::Text, K::Line, "Land.NormalKNum", "Полный Кад.номер",
                "arobj", nullptr, 0, "", {}, true},
            {"KvartalZEdit/KvartalDBEdit", "Кад.квартал", TOps::Refs, K::CheckList, "Land.SpKvartal_ID", "Кад.квартал", "arobj",
                "SpKvartalCDS"},
            {"ObjSZEdit/ObjSEdit", "Площадь", TOps::Numbers, K::Number, "LKoef.Val", "Общ.площадь", "arobj", nullptr, 2},
            {"ArSZEdit/ArSEdit", "Ар. площадь", TOps::Numbers, K::Number,
                "LKoef.Val*IsNull(ArObj_Dolja.Dolja_Up,0)/IsNull(ArObj_Dolja.Dolja_Down,1)", "Ар.площадь", "arobj", nullptr, 2},
            {"DoljaUpZEdit/DoljaUpEdit", "Доля числитель", TOps::Numbers, K::Number, "ArObj_Dolja.Dolja_Up", "Доля числитель",
                "arobj"},
            {"DoljaDownZEdit/DoljaDownEdit", "Доля знаменатель", TOps::Numbers, K::Number, "ArObj_Dolja.Dolja_Down",
                "Доля знаменатель", "arobj"},
            {"DoljaZEdit/DoljaEdit", "Доля", TOps::Numbers, K::Number,
                "IsNull(ArObj_Dolja.Dolja_Up,0)/IsNull(ArObj_Dolja.Dolja_Down,1)", "Доля", "arobj", nullptr, 6},
            {"/ObjSOnDatEdit", "Площадь на дату", TOps::Fixed, K::OnDate, "", "", "arobj"},
            {"/ObjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "arobj"}};
        r.insert(r.end(), land.begin(), land.end());
    } else {
        // The location belongs to the object's own row and not to its link with the contract, so
        // it goes into the separate part "premises", which AddObjectConditions turns into a
        // selection from the objects' table.
        r.push_back({"ObjLocationZEdit/ObjLocationEdit", "Расположение", TOps::Text, K::Line, "M.Location",
            "Расположение/Литеры/Номера на плане", "premises"});
        // This date dates the links in the "arobj" Exists declared by ArendaDecl. The land window
        // has "ObjOnDat" instead and reads it when it composes its own Exists.
        r.push_back({"/ArObjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "arobj"});
    }
    return r;
}

std::vector<TCriterionDecl> KoefRows(bool ALand)
{
    // Land contracts keep their rates in LKoef, property contracts in Koef. The same choice is
    // made in ContractSubqueries, and the two have to agree, since these columns are used inside
    // those Exists.
    const char* koef = ALand ? "LKoef.SpKoef_ID" : "Koef.SpKoef_ID";
    const char* val = ALand ? "LKoef.Val" : "Koef.Val";
    // The penalty and the %УВ rows test the very same columns. What tells them apart is the part
    // name: "penja" and "uv" have Exists of their own in ContractSubqueries, limited to
    // sysSpGroup_ID 1 and 2.
    std::vector<TCriterionDecl> r = {
        {"/PenjaKoefNameDbEdit", "Ставка пени", TOps::Fixed, K::CheckList, koef, "Наим.ставки", "penja", "SpKoefCDS"},
        {"PenjaKoefZEdit/PenjaKoefEdit", "Значение ставки пени", TOps::NumbersA, K::Number, val, "Величина ставки", "penja",
            nullptr, 8},
        {"/PenjaKoefOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "penja"},
        {"/UVKoefNameDbEdit", "Ставка %УВ", TOps::Fixed, K::CheckList, koef, "Наим.ставки", "uv", "SpKoefCDS"},
        {"UVKoefZEdit/UVKoefEdit", "Значение ставки %УВ", TOps::NumbersA, K::Number, val, "Величина ставки", "uv", nullptr, 8},
        {"/UVKoefOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "uv"}};
    if (!ALand) {
        // Property only. The coefficient rows use the "arkoef" Exists; the credit rows use
        // "credit", whose join lets the sum and note from ArCreditSum be tested together with the
        // percentage from ArCreditPeriod. The credit rows are further limited by the
        // CreditRegisters rule.
        const std::vector<TCriterionDecl> own = {{"/ArKoefNameDbEdit", "Коэффициент", TOps::Fixed, K::CheckList, "Koef.SpKoef_ID",
                                                     "Наим.коэф-та", "arkoef", "SpKoefCDS"},
            {"ArKoefZEdit/ArKoefEdit", "Значение коэффициента", TOps::NumbersA, K::Number, "Koef.Val", "Коэффициент", "arkoef",
                nullptr, 6},
            {"/ArKoefOnDatEdit", "Коэффициент на дату", TOps::Fixed, K::OnDate, "", "", "arkoef"},
            {"ArCreditSumZEdit/ArCreditSumEdit", "Сумма зачета", TOps::NumbersA, K::Number, "ArCreditSum.Summa", "Сумма зачета",
                "credit", nullptr, 2},
            {"ArCreditPrimZEdit/ArCreditPrimEdit", "Примечание зачета", TOps::Text, K::Line, "ArCreditSum.Prim", "Примечание",
                "credit"},
            {"ArCreditPercentValZEdit/ArCreditPercentValEdit", "Величина процента", TOps::Numbers, K::Number,
                "ArCreditPeriod.PercentVal", "Величина процента", "credit", nullptr, 4},
            {"/ArCreditOnPeriodEdit", "Зачет на дату", TOps::Fixed, K::OnDate, "", "", "credit"}};
        r.insert(r.end(), own.begin(), own.end());
    }
    return r;
}

// The planned rent and the settings of accrual.
std::vector<TCriterionDecl> SumRows(bool ALand)
{
    // Two sources meet on this tab. The first rows, which differ by window, test columns of the
    // contract itself, among them the rent as written in the land document. The planned rows added
    // after them test the table of planned sums through the part "arsum".
    std::vector<TCriterionDecl> r;
    if (ALand)
        r = {{"DocArSumZEdit/DocArSumEdit", "Всего (по док-ту)", TOps::Numbers, K::Number, "$M.ArSum",
                 "Ар.плата всего(по док-ту)", "", nullptr, 2},
            {"DocArLgotSumZEdit/DocArLgotSumEdit", "Фактически (по док-ту)", TOps::Numbers, K::Number, "$M.ArLgotSum",
                "Ар.плата фактически(по док-ту)", "", nullptr, 2},
            {"DocArDatSumZEdit/DocArDatSumEdit", "Дата расчета (по док-ту)", TOps::Numbers, K::Date, "$M.ArDatSum",
                "дата расчета ар.платы(по док-ту)"},
            {"DocArTextSumZEdit/DocArTextSumEdit", "Текст формулы (по док-ту)", TOps::Text, K::Line, "$M.ArTextSum",
                "Текст формулы(по док-ту)"},
            {"DocArSTextSumZEdit/DocArSTextSumEdit", "Краткий текст (по док-ту)", TOps::Text, K::Line, "$M.ArSTextSum",
                "Краткий текст формулы(по док-ту)"},
            {"FullBegSumZEdit/FullBegSumEdit", "Плата за начальный период", TOps::Numbers, K::Number, "$M.FullBegSum",
                "Общая сумма за начальное использование", "", nullptr, 2},
            {"LBegMomentZEdit/LBegMomentDBEdit", "C момента...", TOps::Refs, K::CheckList, "$M.SpLBegMoment_ID", "Нач.момент", "",
                "SpLBegMomentCDS"}};
    else
        r = {{"NachBegDatZEdit/NachBegdatEdit", "Дата начала начислений", TOps::Numbers, K::Date, "M.NachBegDat",
                 "Дата начала начислений"},
            {"FirstDayPenjaZEdit/FirstDayPenjaEdit", "Первый день расчета пени", TOps::Numbers, K::Number, "M.FirstDayPenja",
                "Первый день начала расчета пени"},
            {"FullBegSumZEdit/FullBegSumEdit", "Плата за начальный период", TOps::Numbers, K::Number, "$M.FullBegSum",
                "Общая сумма за начальное использование", "", nullptr, 2},
            {"BegMomentZEdit/BegMomentDBEdit", "C момента...", TOps::Refs, K::CheckList, "$M.SpBegMoment_ID", "Нач.момент", "",
                "SpBegMomentCDS"}};
    // Sharing the part "arsum" puts these conditions into one Exists, so a single planned sum has
    // to meet them together. The manual-entry row turns everything except 'Y' into null, so a test
    // for a filled value separates manual sums from the rest, with 'N' and null on the same side.
    const std::vector<TCriterionDecl> planned = {
        {"ArSumZEdit/ArSumEdit", "Всего", TOps::Numbers, K::Number, "ArSum", "Ар.плата всего(к оплате)", "arsum", nullptr, 2},
        {"ArLgotSumZEdit/ArLgotSumEdit", "Фактически", TOps::Numbers, K::Number, "ArLgotSum", "Ар.плата фактически(к оплате)",
            "arsum", nullptr, 2},
        {"ArSumIsManualEdit/", "Ручной ввод", TOps::Filled, K::OperatorOnly, "Case IsManual When 'Y' Then 'Y' Else Null End",
            "Ручной ввод", "arsum"},
        {"ArDatSumZEdit/ArDatSumEdit", "Дата расчета", TOps::Numbers, K::Date, "ArDatSum", "Дата расчета ар.платы(к оплате)",
            "arsum"},
        {"ArTextSumZEdit/ArTextSumEdit", "Текст формулы", TOps::Text, K::Line, "ArTextSum", "Текст формулы(к оплате)", "arsum"},
        {"ArSTextSumZEdit/ArSTextSumEdit", "Краткий текст", TOps::Text, K::Line, "ArSTextSum", "Краткий текст формулы(к оплате)",
            "arsum"},
        {"ArSumBegDatZEdit1/ArSumBegDatEdit1", "Дата начала", TOps::Numbers, K::Date, "BegDat", "Дата начала", "arsum", nullptr,
            0, "19000101"},
        {"ArSumBegDatZEdit2/ArSumBegDatEdit2", "Дата начала", TOps::Numbers, K::Date, "BegDat", "Дата начала", "arsum", nullptr,
            0, "19000101"},
        {"ArSumEndDatZEdit1/ArSumEndDatEdit1", "Дата окончания", TOps::Numbers, K::Date, "EndDat", "Дата окончания", "arsum",
            nullptr, 0, "20790101"},
        {"ArSumEndDatZEdit2/ArSumEndDatEdit2", "Дата окончания", TOps::Numbers, K::Date, "EndDat", "Дата окончания", "arsum",
            nullptr, 0, "20790101"},
        {"ArSumOnDatZEdit/ArSumOnDatEdit", "Сумма на дату", TOps::Presence, K::OnDate, "", "", "arsum"}};
    r.insert(r.end(), planned.begin(), planned.end());
    return r;
}

// The receipts' own criteria (over the receipts journal's row).
std::vector<TCriterionDecl> ReceiptRows()
{
    // M stands here for a row of the receipts journal and not for the contract.
    // BuildAfterSubqueries takes the part "receipt", puts it into a selection from UPPJournal and
    // links that to the contract through UNachPlat.
    return {{"PPJournalINNZEdit/PPJournalINNEdit", "ИНН плательщика", TOps::Text, K::Line, "M.INN", "ИНН плательщика", "receipt"},
        {"PPJournalNameZEdit/PPJournalNameEdit", "Наименование плательщика", TOps::Text, K::Line, "M.Name",
            "Наименование плательщика", "receipt"},
        {"PPJournalNaznZEdit/PPJournalNaznEdit", "Назначение платежа", TOps::Text, K::Line, "M.PlatNazn", "Назначение платежа",
            "receipt"}};
}

// The recipients of the rent and the payment scheme.
std::vector<TCriterionDecl> PaymentRows()
{
    // The recipient's name is found in UrFiz, which the "poluch" Exists joins to ArPoluch. The
    // scheme row has a second use: when exactly one scheme is ticked,
    // UNPThremeDBEditPropertiesChange passes it to the embedded payments part.
    return {{"/PoluchTypeDBEdit", "Тип получателя", TOps::Fixed, K::CheckList, "SpPoluchType_ID", "Тип получателя", "poluch",
                "SpPoluchTypeCDS"},
        {"PoluchZEdit/PoluchEdit", "Получатель", TOps::TextA, K::Line, "UrFiz.Name", "Получатель", "poluch"},
        {"PoluchDoljaZEdit/PoluchDoljaEdit", "Доля", TOps::Numbers, K::Number, "ArPoluch.Dolja", "Доля получателя", "poluch",
            nullptr, 8},
        {"ArPoluchBegDatZEdit/ArPoluchBegDatEdit", "Дата начала", TOps::Numbers, K::Date, "ArPoluch.BegDat", "Дата начала",
            "poluch", nullptr, 0, "19000101"},
        {"ArPoluchBegDat2ZEdit/ArPoluchBegDat2Edit", "Дата начала", TOps::Numbers, K::Date, "ArPoluch.BegDat", "Дата начала",
            "poluch", nullptr, 0, "19000101"},
        {"ArPoluchEndDatZEdit/ArPoluchEndDatEdit", "Дата окончания", TOps::Numbers, K::Date, "ArPoluch.EndDat", "Дата окончания",
            "poluch", nullptr, 0, "20790101"},
        {"ArPoluchEndDat2ZEdit/ArPoluchEndDat2Edit", "Дата окончания", TOps::Numbers, K::Date, "ArPoluch.EndDat",
            "Дата окончания", "poluch", nullptr, 0, "20790101"},
        {"UNPThremeZEdit/UNPThremeDBEdit", "Схема начисления", TOps::Refs, K::CheckList, "SpUNPThreme_ID", "Схема начисления",
            "unpthreme", "SpUNPThremeCDS"},
        {"/UNPThremeOnDatEdit", "Схема на дату", TOps::Fixed, K::OnDate, "", "", "unpthreme"}};
}

// The previous and the follow-up (renewed) contract of a chain.
std::vector<TCriterionDecl> ChainRows(bool ALand)
{
    // The parts "pred" and "next" have no entry in ContractSubqueries. ChainContractText picks up
    // their text together with the presence operators and builds the Exists on the neighbouring
    // contract itself, so a new row for these parts must use columns of the contract table.
    return {{"PredArenda", "Предыдущий договор", TOps::Presence, K::OperatorOnly, "", ""},
        {"PredArDogTypeZEdit/PredArDogTYpeDBEdit", "Вид пред. договора", TOps::Refs, K::CheckList,
            ALand ? "SpLArDogType_ID" : "SpArDogType_ID", "ВИД договора", "pred", ALand ? "SpLArDogTypeCDS" : "SpArDogTypeCDS"},
        {"NextArenda", "Следующий договор", TOps::Presence, K::OperatorOnly, "", ""},
        {"NextArDogTypeZEdit/NextArDogTypeDBEdit", "Вид след. договора", TOps::Refs, K::CheckList,
            ALand ? "SpLArDogType_ID" : "SpArDogType_ID", "ВИД договора", "next", ALand ? "SpLArDogTypeCDS" : "SpArDogTypeCDS"}};
}

std::vector<TCriterionDecl> OtherRows(bool ALand)
{
    // The yes/no rows carry neither column nor part. BuildFlags and BuildAfterSubqueries look them
    // up by name and write their SQL, so a row renamed here has to be renamed there too, or its
    // choice has no effect on the filter.
    std::vector<TCriterionDecl> r = {{"CheckNameZEdit/", "Признаки", TOps::Presence, K::OperatorOnly, "", ""},
        {"/CheckNameDBEdit", "Признак", TOps::Fixed, K::CheckList, "SpCheckName_ID", "Наименование признака", "checks",
            "SpCheckNameCDS"},
        {"CheckPrimZEdit/CheckPrimDBEdit", "Примечание признака", TOps::Text, K::Line, "Prim", "Примечание признака", "checks"},
        {"FileZedit/", "Файлы", TOps::Presence, K::OperatorOnly, "", ""},
        {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::Text, K::Line, "Name", "Имя файла", "files"},
        {"FilePrimZEdit/FilePrimEdit", "Примечание к файлу", TOps::Text, K::Line, "Prim", "Примечание к файлу", "files"},
        {"/DogKoefNameEdit", "Коэффициент", TOps::Fixed, K::CheckList, "SpKoef_ID", "Наим.коэф-та", "dogkoef", "SpKoefCDS"},
        {"DogKoefZEdit/DogKoefEdit", "Значение коэффициента", TOps::NumbersA, K::Number, "Val", "Коэффициент", "dogkoef", nullptr,
            6},
        {"/DogKoefOnDatEdit", "Коэффициент на дату", TOps::Fixed, K::OnDate, "", "", "dogkoef"},
        {"IsClosedEdit/", "Договор \"закрыт\"", TOps::YesNo, K::OperatorOnly, "", ""},
        {"IsMultiplicityObjZEdit/", "Множественность объектов", TOps::YesNo, K::OperatorOnly, "", ""},
        {"/IsMultiplicityObjDateEdit", "Множественность на дату", TOps::Fixed, K::OnDate, "", ""},
        {"IsExistsDopSogl/", "Имеются доп.соглашения", TOps::YesNo, K::OperatorOnly, "", ""},
        {"NeedUNachPlatCB/", "Требует администрирование поступлений", TOps::YesNo, K::OperatorOnly, "", ""},
        {"DoneUnachPlatCB/", "Администрирование поступлений проведено", TOps::YesNo, K::OperatorOnly, "", ""}};
    if (ALand) {
        // Both flags are land only. BuildFlags asks for them in either window, and its helper
        // passes over a row the window does not have.
        r.push_back({"AutoProlongEdit/", "Автопролонгация", TOps::YesNo, K::OperatorOnly, "", ""});
        r.push_back({"IsMultiplicitySubj/", "Множественность субъектов", TOps::YesNo, K::OperatorOnly, "", ""});
    }
    return r;
}

// Card locks and mass operations.
std::vector<TCriterionDecl> Other3Rows()
{
    // The aliases come from the "massoper" Exists: mo is the run of an operation, mop its record
    // for one contract. Because the rows share that part, the date, the result and the note have
    // to hold for the same record.
    return {{"IsCardLockEdit/", "Блокировки карточки", TOps::Presence, K::OperatorOnly, "", ""},
        {"SpCardLockReasonZEdit/SpCardLockReasonEdit", "Причина блокировки", TOps::Refs, K::CheckList, "SpCardLockReason_ID",
            "Причина", "cardlock", "SpCardLockReasonCDS"},
        {"CardLockBegDatZEdit/CardLockBegDatEdit", "Блокировка с", TOps::Numbers, K::Date, "BegDat", "Дата начала", "cardlock",
            nullptr, 0, "19000101"},
        {"CardLockEndDatZEdit/CardLockEndDatEdit", "Блокировка по", TOps::Numbers, K::Date, "EndDat", "Дата окончания",
            "cardlock", nullptr, 0, "20790101"},
        {"CardLockPrimZEdit/CardLockPrimEdit", "Примечание блокировки", TOps::Text, K::Line, "Prim", "Примечание", "cardlock"},
        {"/IsCardLockOnDatEdit", "Блокировка на дату", TOps::Fixed, K::OnDate, "", "", "cardlock"},
        // "Отсутствует" is not offered: the runs' Exists takes no presence operator
        {"/MassOperProtocolEdit", "Журнал операций", TOps::Fixed, K::CheckList, "mo.ID", "Массовая операция", "massoper",
            kMassOperJournal},
        {"MassOperNameZEdit/MassOperNameEdit", "Массовая операция", TOps::Refs, K::CheckList, "mo.SpMassOper_ID",
            "Массовая операция", "massoper", "SpMassOperCDS"},
        {"MassOperDatZEdit/MassOperDatEdit", "Дата операции", TOps::Numbers, K::Date, "mo.Dat", "Дата массовой операции",
            "massoper"},
        {"MassOperDat2ZEdit/MassOperDat2Edit", "Дата операции", TOps::Numbers, K::Date, "mo.Dat", "Дата массовой операции",
            "massoper"},
        {"MassOperResultZEdit/MassOperResultEdit", "Результат", TOps::Refs, K::CheckList, "mop.SpOperStatus_ID",
            "Результат массовой операции", "massoper", "SpOperStatusCDS"},
        {"MassOperPrimZEdit/MassOperPrimEdit", "Примечание операции", TOps::Text, K::Line, "mop.Prim",
            "Примечание массовой операции", "massoper"}};
}

// The land window keeps its rates on the planned rent's tab; the property window has a tab of coefficients.
std::vector<TTabDecl> ContractTabs(bool ALand)
{
    // The land window's rates are added to a copy of the planned-sum rows before the tabs are
    // listed; for property they go to KoefTab further down.
    std::vector<TCriterionDecl> sums = SumRows(ALand);
    if (ALand) {
        const std::vector<TCriterionDecl> rates = KoefRows(true);
        sums.insert(sums.end(), rates.begin(), rates.end());
    }
    // Both general tabs are declared, and PrepareForReestr shows the one that suits the register
    // item. Tabs with an empty row list are not empty on screen: kContractParts names them as the
    // places of embedded parts, which are made when the tab is first opened.
    std::vector<TTabDecl> tabs = {{"MainTab", "Общие", MainRows(ALand)}, {"NPMainTab", "Общие", TaxPotentialRows(ALand)},
        {"DocComTab", "Документы и комиссии", {}}, {"ObjTab", "Объекты", ObjectRows(ALand)},
        {"TabSheet2", "Субъекты", SubjectRows()}, {"ServitudeTab", "Обременения", {}}, {"ArSumTab", "Планируемая плата", sums},
        {"UNachPlatTab", "Платежи", PaymentRows()}, {"PPJournalTab", "Поступления", ReceiptRows()},
        {"IskTab", "Иски", {{"Isk", "Претензионная работа по договору ", TOps::PresenceLast, K::OperatorOnly, "", ""}}},
        {"AuctionTab", "Аукционы", {}}, {"OtherTab", "Другое", OtherRows(ALand)}, {"Other2Tab", "Другое 2", ChainRows(ALand)},
        {"Other3Tab", "Другое 3", Other3Rows()}};
    // Index 9 is IskTab in the list above, counting from 0, so KoefTab lands between PPJournalTab
    // and IskTab. Adding or removing a tab before that point means changing this number.
    if (!ALand)
        tabs.insert(tabs.begin() + 9, TTabDecl {"KoefTab", "Коэффициенты", KoefRows(false)});
    return tabs;
}

// The linked tables both windows test the same way (the objects' Exists is each window's own).
std::vector<TExistsDecl> ContractSubqueries(bool ALand)
{
    // The join with SpKoef gives access to sysSpGroup_ID, by which one table of rates serves three
    // Exists: group 1 for the penalty, 2 for %УВ and 0 for ordinary coefficients. A null group is
    // read as 0, so a coefficient without a group is found by "arkoef" and not by the other two.
    const char* koef = ALand ? "LKoef With (NoLock) Left Join SpKoef On LKoef.SpKoef_ID=SpKoef.ID"
                             : "Koef With (NoLock) Left Outer Join SpKoef On Koef.SpKoef_ID=SpKoef.ID";
    // Passed as the alias in the "penja" and "uv" entries, whose table text is a join; it has to
    // match the table chosen just above.
    const char* koefAlias = ALand ? "LKoef" : "Koef";
    // The first field is the part name that criteria rows carry; what they gather under it becomes
    // the inside of that Exists. Tables linked through $M.Main_ID hang on the main contract, so it
    // and its agreements give the same answer, while those linked through $M.ID belong to the
    // single row. Names with "@" are filled by embedded parts, as listed in kContractParts.
    std::vector<TExistsDecl> q = {{"massoper", "MassOperProtocol mop inner join MassOper mo on mop.MassOper_ID = mo.ID",
                                      "mop.Key_ID", "$M.ID", "Массовые операции", nullptr, nullptr, "mop"},
        {"isk", "Isk", "Arenda_ID", "$M.ID", "Претензионная работа по договору ", "Isk"},
        {"dogkoef", "AllKoefView", "Key_ID", "$M.Main_ID", "Коэффициент", "DogKoef", "DogKoefOnDat", nullptr, nullptr, nullptr,
            "Arenda_ID"},
        {"penja", koef, "Key_ID", "$M.ID", "Ставка пени", "PenjaKoef", "PenjaKoefOnDat", koefAlias, nullptr,
            " IsNull(sysSpGroup_ID,0) = 1 and "},
        {"uv", koef, "Key_ID", "$M.ID", "Ставка %УВ", "UVKoef", "UVKoefOnDat", koefAlias, nullptr,
            " IsNull(sysSpGroup_ID,0) = 2 and "},
        {"credit", "ArCreditSum Left Outer Join ArCreditPeriod On ArCreditPeriod.ArCreditSum_ID=ArCreditSum.ID", "Key_ID",
            "$M.Main_ID", "Зачет", "ArCreditSum", "ArCreditOnPeriod", "ArCreditSum", "ArCreditPeriod"},
        {"unpthreme", "UNPThreme", "Key_ID", "$M.ID", "Схема начисления", "UNPThreme", "UNPThremeOnDat"},
        // its category operator and on-date are the part's own
        {"@classification", "sysClassificationView Classification", "Key_ID", "$M.ID", "Классификация", nullptr, nullptr,
            "Classification"},
        {"arsubj", "ArSubj", "Key_ID", "$M.Main_ID", "Субъект", "ArSubj", "ArSubjOnDat"},
        {"cardlock", "CardLock", "Key_ID", "$M.Main_ID", "Блокировки карточки", "IsCardLockEdit", "IsCardLockOnDat"},
        {"arsum", ALand ? "LArSum" : "ArSum", "Key_ID", "$M.Main_ID",
            ALand ? "Сумма договора(к оплате)" : "Сумма планируемой платы(к оплате)", "ArSumOnDat", "ArSumOnDat"},
        {"poluch", "ArPoluch Left Outer Join UrFiz On UrFiz.ID=ArPoluch.Poluch_ID", "Key_ID", "$M.Main_ID", "Получатель",
            "Poluch"},
        {"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"},
        {"arkoef", "Koef With (NoLock) Left Join SpKoef On Koef.SpKoef_ID=SpKoef.ID", "Key_ID", "$M.ID", "Коэффициент", "ArKoef",
            "ArKoefOnDat", "Koef", nullptr, " IsNull(sysSpGroup_ID,0) = 0 and "},
        {"checks", "Checks", "Key_ID", "$M.ID", "Признаки", "CheckNameZEdit"},
        // the embedded parts' conditions
        {"@dates", "Dates", "Key_ID", "$M.ID"},
        {"@docs", "sysDocsView Docs", "Key_ID", "$M.ID", "", nullptr, nullptr, "Docs", nullptr, kSharedCardDocs},
        {"@com", "Com", "Key_ID", "$M.ID"}, {"@useroper", "UserOper", "Key_ID", "$M.ID"},
        {"@servitude", "Servitude", "Arenda_ID", "$M.ID"},
        {"@auction",
            "Auction Left Outer Join UrFiz On UrFiz.ID=Auction.StartSumComp_ID Left Outer Join AuctionBidder On "
            "AuctionBidder.Auction_ID=Auction.ID Left Outer Join UrFiz abUrFiz On abUrFiz.ID=AuctionBidder.Bidder_ID",
            "Key_ID", "$M.ID", "Аукцион"}};
    return q;
}

TFilterDecl ArendaDecl()
{
    // A quick-search group is written as check box name, caption and key, separated by "|". The
    // keys "InMain" and "InAdr" are the ones QuickFilterSQL asks about, so they must stay the same
    // in both places.
    TFilterDecl d {.Title = "Параметры фильтрации договоров имущества/прочих доходов",
        .QueryKind = 5,
        .Tabs = ContractTabs(false),
        .Subqueries = ContractSubqueries(false),
        .FullClearCaption = "Очистить полностью (показать все договоры)",
        .ChainItems = {U("только в договорах"), U("в договорах и ДС"), U("только в ДС")},
        .ChainTable = "Arenda",
        .ExtraCheck = "ClosedCB",
        .ExtraCheckCaption = "Включая \"закрытые\"",
        .QuickSection = "Arenda",
        .QuickGroups = {U("QFilterMainCB|Основные данные|InMain"), U("QFilterAdrCB|Основной адрес объекта|InAdr")}};
    // Declared here and not in ContractSubqueries because the land window composes its own. The
    // address joins serve the embedded address part, whose conditions also go into "arobj". A
    // formula may hang on the object's link or on the whole contract, hence the key compared with
    // both ArObj.Id and M.Main_ID.
    d.Subqueries.push_back({"arobj",
        "ArObj Left Outer Join Adr On Adr.Key_ID=ArObj.Obj_ID Left Join SpArea A1 On A1.ID=Adr.SpArea_ID Left Join SpNP N On "
        "N.ID=Adr.SpNP_ID Left Join SpStreet S On S.ID=Adr.SpStreet_ID Left Join SpGorod G Left Join SpArea A On "
        "A.ID=G.SpArea_ID On G.ID=Adr.SpGorod_ID\r\n left outer join ArObj_Formula Arf on Arf.Key_Id in (ArObj.Id, M.Main_ID)",
        "Key_ID", "$M.Main_ID", "Объект", "ArObj", "ArObjOnDat", "ArObj"});
    return d;
}

TFilterDecl LArendaDecl()
{
    // Starts from the property declaration and replaces what depends on the table. The chain
    // choices, the box for closed contracts, the full-clear caption and the quick-search groups
    // are inherited, so a change to them in ArendaDecl reaches both windows. Replacing Subqueries
    // as a whole also drops the property window's "arobj".
    TFilterDecl d = ArendaDecl();
    d.Title = "Параметры поиска/фильтрации договоров на Земельные участки";
    d.QueryKind = 8;
    d.Tabs = ContractTabs(true);
    // the objects' Exists is composed by the window: its joins follow the criteria used
    d.Subqueries = ContractSubqueries(true);
    d.ChainTable = "LArenda";
    d.QuickSection = "LArenda";
    return d;
}

} // namespace

// An empty result means "no special condition", both when the memo has not been made and when it
// holds nothing but blanks. The builders rely on this and test isEmpty() before adding any text.
QString TSpecialCondition::SQL() const
{
    return SQLMemo ? SQLMemo->toPlainText().trimmed() : QString();
}

// The phrase the user reads, kept next to the SQL it describes. It is added to the filter's
// description and takes no part in the query.
QString TSpecialCondition::Str() const
{
    return StrMemo ? StrMemo->toPlainText().trimmed() : QString();
}

// Empties both memos together, so a phrase cannot stay behind to describe a condition that is
// gone.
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
    // Read from the declaration handed in. ApplyRowRules, which also runs during construction,
    // does the same instead of asking ContractTable().
    const bool land = QString::fromLatin1(ADecl.ChainTable) == QLatin1String("LArenda");
    // Each call fills a pair of memos and the button pointer passed by reference, so the groups
    // have to be made before the click handlers below are connected to those buttons.
    AddSpecialConditionGroup(Tab(QStringLiteral("ObjTab")), U("Особые условия фильтрации по объектам"), MoreArObj, ObjFilterBtn,
        land ? TSpecialConditionNames {"MoreArObjSQLMemo", "MoreArObjStrMemo", "LandFilterBtn", "ClearLandFilter",
            "Построить особые условия фильтрации объектов"}
             : TSpecialConditionNames {"MoreArObjSQLMemo", "MoreArObjStrMemo", "AppartFilterBtn", "ClearAppartFilter",
                 "Построить особые условия фильтрации объектов"});
    AddSpecialConditionGroup(Tab(QStringLiteral("TabSheet2")), U("Особые условия фильтрации по субъектам"), MoreArSubj,
        UrFizFilterBtn,
        {"MoreArSubjSQLMemo", "MoreArSubjStrMemo", "UrFizFilterBtn", "ClearUrFizFilter",
            "Построить особые условия фильтрации субъекта"});
    AddSpecialConditionGroup(Tab(QStringLiteral("PPJournalTab")), U("Особые условия фильтрации по поступлениям"), MorePPJournal,
        PPJournalFilterBtn,
        {"MorePPJournalSQLMemo", "MoreppJournalStrMemo", "PPJournalFilterBtn", "ClearPPJournalFilter",
            "Построить особые условия фильтрации поступлений"});
    AddSpecialConditionGroup(Tab(QStringLiteral("IskTab")), U("Особые условия фильтрации по искам"), MoreIsk, IskFilterBtn,
        {"MoreIskSQLMemo", "MoreIskStrMemo", "IskFilterBtn", "ClearIskFilter", "Построить особые условия фильтрации по искам"});
    AddSpecialConditionGroup(Tab(QStringLiteral("Other2Tab")), U("Особые условия фильтрации по предыдущим договорам"),
        MorePredArenda, PredArendaFilterBtn,
        {"MorePredArendaSQLMemo", "MorePredArendaStrMemo", "PredArendaFilterBtn", "ClearPredArendaFilter",
            "Построить особые условия фильтрации по предыдущим договорам"});
    AddSpecialConditionGroup(Tab(QStringLiteral("Other2Tab")),
        U("Особые условия фильтрации по следующим (переоформленным) договорам"), MoreNextArenda, NextArendaFilterBtn,
        {"MoreNextArendaSQLMemo", "MoreNextArendaStrMemo", "NextArendaFilterBtn", "ClearNextArendaFilterBtn",
            "Построить особые условия фильтрации по следующим (переоформленным) договорам"});
    // A previous or following contract lives in the same table as this one, so its conditions are
    // built in another window of this window's own class.
    const QString self = land ? QStringLiteral("TLArendaFilterFrm") : QStringLiteral("TArendaFilterFrm");
    connect(ObjFilterBtn, &QPushButton::clicked, this, [this] { RunObjectFilter(); });
    // The empty work name leaves the nested window without a register item, and so with both
    // general tabs and with rows governed by the constants alone.
    connect(PredArendaFilterBtn, &QPushButton::clicked, this, [this, self] { RunNestedWindow(MorePredArenda, self, QString()); });
    connect(NextArendaFilterBtn, &QPushButton::clicked, this, [this, self] { RunNestedWindow(MoreNextArenda, self, QString()); });
    connect(UrFizFilterBtn, &QPushButton::clicked, this,
        [this] { RunNestedWindow(MoreArSubj, QStringLiteral("TUrFizFilterFrm"), QStringLiteral("sUrFiz")); });
    connect(IskFilterBtn, &QPushButton::clicked, this,
        [this] { RunNestedWindow(MoreIsk, QStringLiteral("TIskReestrFilterFrm"), QStringLiteral("sIsk")); });
    connect(PPJournalFilterBtn, &QPushButton::clicked, this,
        [this] { RunNestedWindow(MorePPJournal, QStringLiteral("TUppJournalFilterFrm"), QString()); });
    // An entry holds the criterion, the button's name and the book's caption, then optionally one
    // of three variations: a subject chosen by name (true), a book whose text is copied (the fifth
    // field), or a register list whose object ID is taken (the sixth). Without them the row's own
    // book is used.
    if (land)
        AddBookPickers(*this,
            {{"ArDogType", "actArDogType", "Классификатор видов договоров  ЗУ"},
                {"NPArDogType", "actNPArDogType", "Классификатор видов договоров  ЗУ"},
                {"PredArDogType", "actPredArDogType", "Классификатор видов договоров  ЗУ"},
                {"NextArDogType", "actNextArDogType", "Классификатор видов договоров  ЗУ"},
                {"ArType", "actArType", "Классификатор типов договоров на земельные участки"},
                {"NPArType", "actNPArType", "Справочник типов договора"},
                {"ArhReason", "actArhReason", "Справочник причин расторжения"},
                {"NPArhReason", "actNPArhReason", "Справочник причин сдачи в архив"},
                {"NPSpVidSob", "actNPSpVidSob", "Справочник видов собственности"},
                {"NPSpHozVed", "actNPSpHozVed", "Классификатор видов права пользования"},
                {"SubjType", "actSubjType", "Справочник типов субъектов договоров"},
                {"LBegMoment", "actLBegMoment", "Справочник моментов начального использования ЗУ"},
                {"PenjaKoefName", "actPenjaKoef", "Ставки рефинансирования"},
                {"UVKoefName", "actUVKoef", "Ставки рефинансирования"},
                {"DogKoefName", "actDogKoef", "Справочник коэффициентов уровня объекта"},
                {"CheckName", "actCheckName", "Классификатор наименований признаков"},
                {"PoluchType", "actPoluchType", "Справочник типов получателей платы по договору"},
                {"UNPThreme", "actUNPThreme", "Классификатор схем начисления"},
                {"SpCardLockReason", "SpCardLockReasonBtn", "Классификатор причин блокировок карточек"},
                {"ArKBK", "actKBK", "Классификатор КБК/аналитических уровней учета платежей и начислений"},
                {"Kvartal", "actKvartal", "Классификатор кадастровых кварталов"},
                {"Descript", "actDescript", "Классификатор шаблонов целевого/разрешенного использования ЗУ", false, "SpDescript"},
                {"NPDescript", "actNPDescript", "Классификатор шаблонов целевого/разрешенного использования ЗУ", false,
                    "SpDescript"},
                {"Osob", "actOsob", "Справочник особых условий", false, "SpLOsob"},
                {"Limitation", "actSpLimitation", "Справочник ограничений использования ЗУ", false, "SpLLimitation"},
                {"EndReason", "actSpEndReason", "Справочник причин расторжения", false, "SpLEndReason"},
                {"Prim", "actSpPrim", "Справочник шаблонов текстов примечания", false, "SpLArendaPrim"},
                {"ArObj", "actArObj", "", false, nullptr, "sLandTable"}, {"ArSubj", "actArSubj", "", true},
                {"ArSubjKod", "actArSubjKod", "", false, nullptr, "sUrFiz"}, {"Poluch", "actPoluch", "", true},
                {"MassOperProtocol", "actMassOperProtocol"}});
    else
        AddBookPickers(*this,
            {{"ArDogType", "actArDogType", "Классификатор ВИДОВ договоров"},
                {"NPArDogType", "actNPArDogType", "Классификатор ВИДОВ договоров"},
                {"PredArDogType", "actPredArDogType", "Классификатор видов договоров на имущество"},
                {"NextArDogType", "actNextArDogType", "Классификатор видов договоров на имущество"},
                {"ArForm", "actArForm", "Справочник Форм аренды/пользования"},
                {"ArhReason", "actArhReason", "Справочник причин расторжения"},
                {"NPArhReason", "actNPArhReason", "Справочник причин сдачи в архив"},
                {"ArType", "actArType", "Справочник типов договора"},
                {"NPArType", "actNPArDogType2", "Справочник типов договора"},
                {"Napr", "actNapr", "Справочник направлений аренды/пользования"},
                {"BegMoment", "actBegMoment", "Справочник моментов начального использования имущества"},
                {"CheckName", "actCheckName", "Классификатор наименований признаков"},
                {"NPSpHozVed", "actNPSpHozVed", "Классификатор видов права пользования"},
                {"NPSpVidSob", "actNPSpVidSob", "Справочник видов собственности"},
                {"PoluchType", "actPoluchType", "Справочник типов получателей платы по договору"},
                {"SpCardLockReason", "actSpCardLockReason", "Классификатор причин блокировок карточек"},
                {"SubjType", "actSubjType", "Классификатор типов субъектов"},
                {"UNPThreme", "actUNPThreme", "Классификатор схем начисления"},
                {"Nazn", "actNazn", "Классификатор типов использования (назначений)"},
                {"ArKBK", "actKBK", "Классификатор КБК/аналитических уровней учета платежей и начислений"},
                {"ArKoefName", "actArKoef", "Справочник коэффициентов уровня объекта"},
                {"DogKoefName", "actDogKoef", "Справочник коэффициентов уровня объекта"},
                {"PenjaKoefName", "actPenjaKoef", "Ставки рефинансирования"},
                {"UVKoefName", "actUVKoef", "Ставки рефинансирования"},
                {"Descript", "actDescript", "Справочник шаблонов назначений объектов имущества", false, "SpNaznPrim"},
                {"NPDescript", "actNPDescript", "Справочник шаблонов назначений объектов имущества", false, "SpNaznPrim"},
                {"ArObj", "actArObj", "", false, nullptr, "sAppart"}, {"ArSubj", "actArSubj", "", true},
                {"ArSubjKod", "actArSubjKod", "", false, nullptr, "sUrFiz"}, {"Poluch", "actPoluch", "", true},
                {"MassOperProtocol", "actMassOperProtocol"}});
    // the budget code is captioned as payments register 210 captions it
    try {
        // Without services, on a failed read or with a blank caption the label falls back to
        // "КБК", so the row is not left without a name.
        KBKLabel = services::HasServices() ? services::GetKBKLabel(210) : QString();
    } catch (const std::exception&) {
        KBKLabel.clear();
    }
    if (KBKLabel.trimmed().isEmpty())
        KBKLabel = QStringLiteral("КБК");
    if (QLabel* kbk = RowLabel(QStringLiteral("ArKBK"))) {
        kbk->setObjectName(QStringLiteral("lbKBK"));
        kbk->setText(KBKLabel);
    }
    // the objects' formula is chosen in the formula constructor
    AddChooseButton(
        QStringLiteral("ArObjFormula"), land ? "actFormula" : "actArObjFormula", U("Выбрать из конструктора формул"), [this] {
            // SprChoice() is shared by the choosing windows. The flag is lowered first, so that a
            // choice left from an earlier window is not taken for a new one when the user closes
            // the constructor without choosing.
            services::SprChoice().Choose = false;
            if (services::ShowFormulaConstructor(QStringLiteral("N"), true, this, nullptr) && services::SprChoice().Choose)
                CheckIDs(QStringLiteral("ArObjFormula"), {int(services::SprChoice().ID)});
        });
    // both general tabs stay until a register item picks one: the previous and next contracts' windows have none
    ShowFirstDogForGroupCB = new QCheckBox(U("Показывать один \"договор\" для группы"), Tab(QStringLiteral("MainTab")));
    ShowFirstDogForGroupCB->setObjectName(QStringLiteral("ShowFirstDogForGroupCB"));
    ShowFirstDogForGroupCB->setToolTip(
        U("Выставлять галочку необходимо в случае, если необходимо посчитать, например, количество заключенных договоров, "
          "либо площади по договорам.\r\nЕсли же необходимо просто найти договор по субъекту, по коду договора, или найти "
          "количество разных субъектов, с которыми заключены договоры, то галочку выставлять не надо."));
    ShowFirstDogForGroupCB->installEventFilter(this); // long to read: it stays while pointed at
    // Inserting at count() - 1 keeps the last item of the page's layout last, so the box follows
    // the criteria.
    if (QBoxLayout* v = PageBody(Tab(QStringLiteral("MainTab"))))
        v->insertWidget(v->count() - 1, ShowFirstDogForGroupCB);
    AddQuickFilterAbout();
    // Makes only the empty group boxes. A part itself is made when its tab is first shown, so
    // Part() may return null until then, and the code using it tests for that.
    FEmbedded.AddHosts(*this, kContractParts);
    if (QWidget* com = FEmbedded.Host(QStringLiteral("Com")))
        com->setObjectName(QStringLiteral("ComGroupBox")); // the commissions' group, hidden for pledges
    // Brings a newly made part up to date with what the window learned before the part existed.
    // PrepareForReestr can give the item to the classification only if that part is already there;
    // otherwise it receives it here.
    FEmbedded.Made = [this](const QString& AKind, IEmbeddedFilterPart& APart) {
        if (AKind == QLatin1String("Adr") && DefFilterEdit && DefFilterEdit->currentIndex() > 0)
            APart.Clear(true); // a preset chosen: the address starts empty
        if (AKind == QLatin1String("Classification"))
            APart.SetReestrItem(ReestrMenuItem); // its categories are the register item's
    };
    // the payments part learns the register and the scheme on every visit of its tab and every change of the schemes
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        // The signal comes for a change to any tab, hence the test. By the time this runs the
        // payments part may not be made yet; the call then does nothing.
        if (PageControl->currentWidget() == Tab(QStringLiteral("UNachPlatTab")))
            UNPThremeDBEditPropertiesChange();
    });
    // Ticking an entry changes the data of the combo's model and need not change its current
    // index, so the model's signal is the one to listen to.
    if (auto* schemes = dynamic_cast<QComboBox*>(Editor(QStringLiteral("UNPThreme"))))
        connect(schemes->model(), &QAbstractItemModel::dataChanged, this, [this] { UNPThremeDBEditPropertiesChange(); });
    // Needed for eventFilter to see the moment this box loses focus and call SubObjEditExit.
    SubObjEdit->installEventFilter(this);
    SetOp(QStringLiteral("Isk"), QString()); // the claims' blank item: no condition until one is chosen
    // a window shown without a register item (the previous and follow-up contracts') follows the constants alone
    if (services::HasServices())
        ApplyRowRules(false, true);
}

// Tells the payments part which payments register and scheme to work with, once that part exists.
// A scheme is passed when exactly one is ticked: {4} gives 4, while none or {4, 9} gives 0.
// UNPReestr has to be set before the call, which ClearOwn and PrepareForReestr both do.
void TContractFilterFrm::UNPThremeDBEditPropertiesChange()
{
    auto* payments = dynamic_cast<IEmbeddedPaymentsPart*>(FEmbedded.Part(QStringLiteral("UNP")));
    if (!payments)
        return;
    const std::vector<int> schemes
        = GetCheckComboIDArray(dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("UNPThreme"))));
    try {
        payments->SetUNPReestr(services::GetFirstReestrID(&ReestrMenuItem), UNPReestr, schemes.size() == 1 ? schemes.front() : 0);
    } catch (const std::exception&) {
        // the part keeps what it was told before
    }
}

// Leaving the box with nothing selected puts it back on its first entry, so a filter built
// afterwards finds a valid index. An empty box stays as it is.
void TContractFilterFrm::SubObjEditExit()
{
    if (SubObjEdit->currentIndex() < 0 && SubObjEdit->count() > 0)
        SubObjEdit->setCurrentIndex(0);
}

// The largest int is about 24 days in milliseconds, so the long hint does not time out while the
// pointer rests on the box.
void TContractFilterFrm::ShowFirstDogForGroupCBMouseEnter()
{
    ShowFirstDogForGroupCB->setToolTipDuration(std::numeric_limits<int>::max());
}

// Puts back a short duration and hides the hint at once; with the long duration set on entry it
// could otherwise linger after the pointer has gone.
void TContractFilterFrm::ShowFirstDogForGroupCBMouseLeave()
{
    ShowFirstDogForGroupCB->setToolTipDuration(2500);
    QToolTip::hideText();
}

// Watches the two controls on which the constructor installed it and changes nothing in the
// events: whatever happens here, the event goes on to the base class, whose answer is returned.
bool TContractFilterFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ShowFirstDogForGroupCB) {
        if (AEvent->type() == QEvent::Enter)
            ShowFirstDogForGroupCBMouseEnter();
        else if (AEvent->type() == QEvent::Leave)
            ShowFirstDogForGroupCBMouseLeave();
    }
    if (AObject == SubObjEdit && AEvent->type() == QEvent::FocusOut)
        SubObjEditExit();
    return TCriteriaFilterFrm::eventFilter(AObject, AEvent);
}

// Called twice by BuildAfterSubqueries: first for the accruals and payments, then, as the last
// step, for the debts. The part composes both texts on each call, and the one not wanted is thrown
// away. Its phrase is added in the first call alone, or the description would name the payments
// twice.
void TContractFilterFrm::BuildPaymentsConditions(TBuildState& AState, bool ADebts)
{
    auto* payments = dynamic_cast<IEmbeddedPaymentsPart*>(FEmbedded.Part(QStringLiteral("UNP")));
    if (!payments)
        return;
    // A failure inside the part must not stop the search, so the exception ends here.
    try {
        QString accruals, debts, phrase;
        payments->BuildPaymentsSQL(accruals, debts, phrase);
        if (ADebts) {
            AppendDirect(AState.Where, debts.trimmed());
            return;
        }
        AState.FilterStr += phrase;
        // The accruals are tied to the main contract through Arenda_ID, and the presence operator
        // comes from the part itself, since the window has no such row of its own.
        AddExistsCondition(accruals, AccrualsTable(), AState.Where, AState.FilterStr, U("Начисления/Платежи"),
            payments->ExistsOperator(), TDateTime(), QStringLiteral("$M.Main_ID"), QString(), QString(),
            QStringLiteral("Arenda_ID"));
    } catch (const std::exception&) {
        // the filter is built without the payments
    }
}

// A window without the quick-search group gets no button, and QAboutBtn is then not set here.
void TContractFilterFrm::AddQuickFilterAbout()
{
    if (!QuickFilterGroup || !QuickFilterGroup->layout())
        return;
    QAboutBtn = new QToolButton(QuickFilterGroup);
    QAboutBtn->setObjectName(QStringLiteral("QAboutBtn"));
    QAboutBtn->setText(QStringLiteral("?"));
    QAboutBtn->setToolTip(U("Быстрый поиск"));
    QuickFilterGroup->layout()->addWidget(QAboutBtn);
    connect(QAboutBtn, &QToolButton::clicked, this, [this] { QAboutBtnClick(); });
}

void TContractFilterFrm::QAboutBtnClick()
{
    // a small window over this one: what each group of the quick search looks in
    QDialog about(this);
    about.setObjectName(QStringLiteral("QuickFilterAboutFrm"));
    about.setWindowTitle(U("Быстрый поиск"));
    auto* lay = new QVBoxLayout(&about);
    auto* text = new QLabel(&about);
    // With plain text Qt does not try to recognise markup, and the line breaks and leading spaces
    // of the list are kept as written.
    text->setTextFormat(Qt::PlainText);
    QString body = U("Основные данные:\r\n");
    // The two lists differ because the searches do: land adds the intended use and the cadastral
    // number. The text is written by hand and not derived from the search, so a change to the
    // quick search of either window has to be repeated here.
    body += QString::fromLatin1(ContractTable()) == QLatin1String("LArenda")
        ? U("   - Код;\r\n   - Номер;\r\n   - Дата;\r\n   - Целевое использование;\r\n   - Наименование, Полное "
            "наименование объекта; \r\n   - Кадастровый номер объекта;\r\n   - Площадь объекта;\r\n   - Наименование, "
            "Полное наименование, ИНН арендатора.")
        : U("   - Код;\r\n   - Номер;\r\n   - Дата;\r\n   - Наименование, Полное наименование объекта;\r\n   - Площадь "
            "объекта;\r\n   - Наименование, Полное наименование, ИНН арендатора.");
    body += U("\r\nОсновной адрес объекта:\r\n   - Регион;\r\n   - Населенный пункт/город;\r\n   - Населенный пункт "
              "города;\r\n   - Улица;\r\n   - Дом;\r\n   - Литера;\r\n   - Корпус;\r\n   - Адресный ориентир.");
    body += U("\r\n\r\n  Разделителем критериев являются символы: пробел, запятая.\r\n  Порядок критериев в строке поиска "
              "значения не имеет.");
    text->setText(body);
    lay->addWidget(text);
    auto* close = new QPushButton(U("Закрыть"), &about);
    close->setObjectName(QStringLiteral("CloseQuickFilterAboutBtn"));
    connect(close, &QPushButton::clicked, &about, &QDialog::accept);
    lay->addWidget(close, 0, Qt::AlignRight);
    // Points at a local dialog, so it is valid just while exec() runs and is reset right after.
    QuickFilterAboutFrm = &about;
    about.exec();
    QuickFilterAboutFrm = nullptr;
}

// For each entry the first matching kind wins: subject, text book, register list, the journal of
// mass operations, then the row's own book. An entry whose criterion this window lacks is passed
// over, so a list may name rows that a particular window does not have.
void AddBookPickers(TCriteriaFilterFrm& AForm, std::initializer_list<TBookPicker> APickers)
{
    for (const TBookPicker& p : APickers) {
        // Copied into the click handlers below. The handlers run long after the list of pickers
        // has gone, so they must not hold on to p; the form is held by reference because the
        // buttons are its own.
        const QString name = QString::fromLatin1(p.Criterion);
        const TCriterionDecl* row = AForm.Criterion(name);
        if (!row)
            continue;
        if (p.Subject) {
            AForm.AddChooseButton(
                name, p.Action, U("Выбрать из списка субъектов"), [&AForm, name] { AForm.ChooseSubjectName(name); });
            continue;
        }
        // For free-text rows: the chosen entry's name is written into the editor, not its ID. The
        // dataset's name is the book's name with "CDS" added, as "SpDescript" gives
        // "SpDescriptCDS".
        if (p.NameBook) {
            AForm.AddChooseButton(name, p.Action, U("Выбрать из справочника"),
                [&AForm, name, book = QString::fromLatin1(p.NameBook), caption = U(p.Caption)] {
                    // Lowered before the window opens, so that closing it without a choice leaves
                    // the row's text as it was.
                    services::SprChoice().Choose = false;
                    if (services::ShowSpr(
                            &services::Services().RefBook(book + QStringLiteral("CDS")), book, caption, true, &AForm, nullptr)
                        && services::SprChoice().Choose)
                        AForm.SetText(name, services::SprChoice().Name.AsString());
                });
            continue;
        }
        // For rows that hold an object's or subject's ID as a number; the ID chosen in the
        // register list is written into the editor.
        if (p.IDItem) {
            AForm.AddChooseButton(name, p.Action, U("Выбрать из списка"), [&AForm, name, item = QString::fromLatin1(p.IDItem)] {
                services::SprChoice().Choose = false;
                // Looked up at the moment of the click and not when the button is made, so
                // building the window does not depend on the register tree.
                const services::TReestrMenuItem* rm = services::GetReestrItemByWorkName(item);
                // "sUrFiz" opens the subjects and "sAppart" the premises; any other work name ends
                // in the land list, so a new kind of register needs a branch of its own.
                const bool shown = item == QLatin1String("sUrFiz") ? services::ShowUrFizSpis(rm, 0, true, QString(), QString())
                    : item == QLatin1String("sAppart")             ? services::ShowAppartSpis(rm, 0, true, QString(), QString())
                                                                   : services::ShowLandSpis(rm, 0, true, QString(), QString());
                if (shown && services::SprChoice().Choose)
                    AForm.SetNumber(name, services::SprChoice().ID);
            });
            continue;
        }
        // A row with no book and none of the special kinds above gets no button, as there is
        // nothing to choose from.
        if (!row->Book)
            continue;
        QString book = QString::fromLatin1(row->Book);
        // The journal has its own chooser, so it is caught before the general book branch, which
        // would treat its name as a reference book.
        if (book == QLatin1String(kMassOperJournal)) {
            // the run chosen in the journal of mass operations, ticked alone
            AForm.AddChooseButton(name, p.Action, U("Выбрать из списка"), [&AForm, name] {
                // A single ticked run is passed to the journal as the current one; with none or
                // several ticked 0 is passed, because no one of them stands out.
                const std::vector<int> ticked = GetCheckComboIDArray(dynamic_cast<ui::TOrmelCheckComboBox*>(AForm.Editor(name)));
                services::SprChoice().Choose = false;
                if (services::ShowMassOperProtocol(ticked.size() == 1 ? ticked.front() : 0, true) && services::SprChoice().Choose)
                    AForm.CheckIDs(name, {int(services::SprChoice().ID)});
            });
            continue;
        }
        // The row names its dataset, while ChooseFromBook is given the bare book name: "SpKBKCDS"
        // becomes "SpKBK". A name without the suffix is used unchanged.
        if (book.endsWith(QLatin1String("CDS")))
            book.chop(3);
        AForm.AddChooseButton(name, p.Action, U("Выбрать из справочника"),
            [&AForm, name, book, caption = U(p.Caption)] { AForm.ChooseFromBook(name, book, caption); });
    }
}

namespace {
// Declared ahead because both overloads below call it before its body appears.
QGroupBox* MakeSpecialConditionGroup(QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton,
    const TSpecialConditionNames& ANames);
} // namespace

// Derives the four object names from one stem: "Isk" gives MoreIskSQLMemo, MoreIskStrMemo,
// IskFilterBtn and ClearIskFilter. Names that do not follow this pattern need the overload that
// takes them in full.
QGroupBox* AddSpecialConditionGroup(
    QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton, const QString& AStem)
{
    // The names structure holds bare pointers, so the byte arrays are kept as local variables
    // until the group is made. Temporaries in the call's braces would do for one statement, but
    // not for names used later.
    const QByteArray sql = ("More" + AStem + "SQLMemo").toLatin1(), str = ("More" + AStem + "StrMemo").toLatin1(),
                     button = (AStem + "FilterBtn").toLatin1(), clear = ("Clear" + AStem + "Filter").toLatin1();
    QGroupBox* group = MakeSpecialConditionGroup(
        APage, ACaption, APair, AButton, {sql.constData(), str.constData(), button.constData(), clear.constData()});
    // after the page's criteria, scrolling with them
    if (QBoxLayout* v = TCriteriaFilterFrm::PageBody(APage))
        v->insertWidget(v->count() - 1, group);
    return group;
}

// Takes the object names as given. The contract windows need it because some of theirs break the
// pattern, such as "MoreppJournalStrMemo" or "ClearNextArendaFilterBtn".
QGroupBox* AddSpecialConditionGroup(QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton,
    const TSpecialConditionNames& ANames)
{
    QGroupBox* group = MakeSpecialConditionGroup(APage, ACaption, APair, AButton, ANames);
    // after the page's criteria, scrolling with them
    if (QBoxLayout* v = TCriteriaFilterFrm::PageBody(APage))
        v->insertWidget(v->count() - 1, group);
    return group;
}

namespace {

// Fills APair and AButton for the caller and connects the clearing button. The building button is
// left unconnected, as which window it opens is the caller's business.
QGroupBox* MakeSpecialConditionGroup(QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton,
    const TSpecialConditionNames& ANames)
{
    auto* group = new QGroupBox(ACaption, APage);
    auto* lay = new QGridLayout(group);
    // the condition itself stays out of sight: the user reads its phrase
    APair.SQLMemo = new ui::TOrmelMemo(group);
    APair.SQLMemo->setObjectName(QString::fromLatin1(ANames.SQLMemo));
    APair.SQLMemo->setReadOnly(true);
    // Hidden at first; ClearOwn later shows it where CanUseFilterSQL() allows.
    APair.SQLMemo->setVisible(false);
    APair.StrMemo = new ui::TOrmelMemo(group);
    APair.StrMemo->setObjectName(QString::fromLatin1(ANames.StrMemo));
    APair.StrMemo->setReadOnly(true);
    APair.StrMemo->setFixedHeight(44);
    AButton = new QPushButton(U(ANames.BuildCaption), group);
    AButton->setObjectName(QString::fromLatin1(ANames.BuildBtn));
    auto* clear = new QPushButton(U("Очистить особые условия"), group);
    clear->setObjectName(QString::fromLatin1(ANames.ClearBtn));
    // The handler keeps a reference to the pair, so the pair has to live as long as the group. The
    // contract windows hold theirs as members.
    QObject::connect(clear, &QPushButton::clicked, group, [&APair] { APair.Clear(); });
    APair.SQLMemo->setFixedHeight(44);
    lay->addWidget(APair.SQLMemo, 0, 0, 1, 2);
    lay->addWidget(APair.StrMemo, 1, 0, 1, 2);
    lay->addWidget(AButton, 2, 0);
    lay->addWidget(clear, 2, 1);
    return group;
}

} // namespace

// Opens another filter window over this one and keeps what it built: the SQL in one memo, its
// phrase in the other. The stored condition is replaced when the user accepts; a cancelled window
// leaves the earlier one in place. If no window can be made for the class, nothing happens.
void TContractFilterFrm::RunNestedWindow(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName)
{
    std::unique_ptr<TCriteriaFilterFrm> w = MakeNestedFilterWindow(AClass, this);
    if (!w)
        return;
    // Initialised through the register tree before it is prepared and shown, so that the window
    // opens for the right register item. An unknown work name merely skips this step.
    if (!AWorkName.isEmpty()) {
        try {
            if (const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(AWorkName))
                w->Init(item->ID);
        } catch (const std::exception&) {
            // without the tree item the window filters with an empty one
        }
    }
    // The receipts journal window is prepared differently from the rest: it is told the payments
    // register that belongs to this window's first register. If that cannot be found out, it gets
    // 0.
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
    // Both memos are written together. The SQL is stored as built and may end in "And", which is
    // why several places that use it pass it through CutTrailingAnd.
    if (w->exec() == QDialog::Accepted) {
        APair.SQLMemo->setPlainText(w->WhereFilterSQL);
        APair.StrMemo->setPlainText(w->FilterStr);
    }
}

namespace {

// Hooks shared by all windows of the program. Until they are set, RunObjectFilter returns at once
// and MakeShown makes no parts, and the rest of the window works without them.
TObjectConditionRun GObjectConditionRun;
TEmbeddedPartMaker GEmbeddedPartMaker;

} // namespace

// A later call replaces the earlier function, and an empty function makes the objects' button do
// nothing.
void SetObjectConditionRun(TObjectConditionRun ARun)
{
    GObjectConditionRun = std::move(ARun);
}

// Because parts are made on demand, a maker set after a window was built still serves it at its
// next tab change or showing. Parts already made are not replaced.
void SetEmbeddedPartMaker(TEmbeddedPartMaker AMaker)
{
    GEmbeddedPartMaker = std::move(AMaker);
}

// Puts one group box per declared part on its tab and remembers it by kind. A declaration whose
// tab has no body is skipped; it then has no host, so MakeShown will not make its part either. The
// declarations are stored, since MakeShown and Build walk them later in the same order.
void TEmbeddedParts::AddHosts(TCriteriaFilterFrm& AWindow, std::vector<TEmbeddedPartDecl> ADecls)
{
    FDecls = std::move(ADecls);
    for (const TEmbeddedPartDecl& p : FDecls) {
        QWidget* tab = AWindow.Tab(QString::fromLatin1(p.Tab));
        QBoxLayout* body = TCriteriaFilterFrm::PageBody(tab);
        if (!body)
            continue;
        auto* host = new QGroupBox(U(p.Caption), tab);
        host->setObjectName(QString::fromLatin1(p.Host));
        // Gives the host the layout into which MakeShown will put the part; without it layout()
        // would return null there.
        new QVBoxLayout(host);
        body->insertWidget(body->count() - 1, host);
        FHosts[QString::fromLatin1(p.Kind)] = host;
    }
    // With the window as the connection's context the link is dropped when the window goes.
    QObject::connect(AWindow.PageControl, &QTabWidget::currentChanged, &AWindow, [this, &AWindow] { MakeShown(AWindow); });
}

// Makes the missing parts of the current tab, and only while the window is visible, so tabs the
// user does not open cost nothing. A part is recorded as its last step; if making it fails,
// nothing is recorded and the next visit to the tab tries again.
void TEmbeddedParts::MakeShown(TCriteriaFilterFrm& AWindow)
{
    if (!AWindow.isVisible() || !GEmbeddedPartMaker)
        return;
    for (const TEmbeddedPartDecl& p : FDecls) {
        const QString kind = QString::fromLatin1(p.Kind);
        const auto host = FHosts.find(kind);
        // Three reasons to pass over a declaration: it belongs to another tab, its part exists
        // already, or it was given no host.
        if (AWindow.PageControl->currentWidget() != AWindow.Tab(QString::fromLatin1(p.Tab)) || FParts.count(kind)
            || host == FHosts.end())
            continue;
        try {
            std::unique_ptr<IEmbeddedFilterPart> part = GEmbeddedPartMaker(kind, host->second);
            if (!part)
                continue;
            // The order matters for what the part knows: it is placed, told its register, handed
            // to the window through Made, and after that told that it is shown.
            host->second->layout()->addWidget(part->Widget());
            part->Widget()->show();
            // A register given by SetReestr before the part existed was kept for this moment.
            if (const auto reestr = FReestrs.find(kind); reestr != FReestrs.end())
                part->SetReestr(reestr->second);
            if (Made)
                Made(kind, *part);
            part->Shown(); // made while the window is shown
            FParts[kind] = std::move(part);
            // Remembers the order of making, which Shown follows and Hidden reverses.
            FMade.push_back(kind);
        } catch (const std::exception&) {
            // the window works without the part
        }
    }
}

// Reaches the parts made so far. A part not made yet has no entries to clear, and the window's
// Made callback settles what it starts with.
void TEmbeddedParts::Clear(bool AFullClear)
{
    for (auto& [kind, part] : FParts) {
        try {
            part->Clear(AFullClear);
        } catch (const std::exception&) {
            // the other parts are cleared all the same
        }
    }
}

// Adds what the made parts have to say to the SQL part named in their declaration. Payments have
// no such name and are handled by BuildPaymentsConditions. The address shares "arobj" with the
// criteria rows, so its conditions and theirs apply to the same object of the contract.
void TEmbeddedParts::Build(TBuildState& AState) const
{
    for (const TEmbeddedPartDecl& p : FDecls) {
        const auto made = FParts.find(QString::fromLatin1(p.Kind));
        if (made == FParts.end() || !p.Part)
            continue;
        try {
            const QString text = made->second->BuildFilterSQL(AState.FilterStr).trimmed();
            if (text.isEmpty())
                continue;
            // Texts are chained by "and" left at the end: "X=1" is stored as "X=1 and ", while a
            // text already ending in "And" gets no second one. Whatever was in the part before
            // stays in front.
            QString& into = AState.Parts[QString::fromLatin1(p.Part)];
            into += (into.isEmpty() ? QString() : CRLF) + text
                + (text.endsWith(QLatin1String("and"), Qt::CaseInsensitive) ? QString() : QStringLiteral(" and "));
        } catch (const std::exception&) {
            // the filter is built without the part's conditions
        }
    }
}

// Hidden catches the exceptions of each part, so none leaves the destructor. After a normal close
// the parts are told a second time, so a part's Hidden has to bear being repeated.
TEmbeddedParts::~TEmbeddedParts()
{
    // a window closed while shown gives the shared lists back all the same
    Hidden();
}

// Tells the parts in the order they were made. One failing part does not keep the rest from being
// told.
void TEmbeddedParts::Shown()
{
    for (const QString& kind : FMade) {
        try {
            FParts.at(kind)->Shown();
        } catch (const std::exception&) {
            // the part's lists stay as they are
        }
    }
}

// Goes through the parts in the reverse of the order they were made, so what was taken last is
// given back first.
void TEmbeddedParts::Hidden()
{
    for (auto kind = FMade.rbegin(); kind != FMade.rend(); ++kind) {
        try {
            FParts.at(*kind)->Hidden();
        } catch (const std::exception&) {
            // the other parts give their lists back all the same
        }
    }
}

// The register is remembered even when the part does not exist yet, and MakeShown hands it over
// later. PrepareForReestr can therefore call this without caring which tabs have been opened.
void TEmbeddedParts::SetReestr(const QString& AKind, int AReestr)
{
    FReestrs[AKind] = AReestr;
    if (IEmbeddedFilterPart* part = Part(AKind)) {
        try {
            part->SetReestr(AReestr);
        } catch (const std::exception&) {
            // the extra fields stay as they were
        }
    }
}

// Null for a kind that was not declared or whose tab had no body, so callers test the result.
QWidget* TEmbeddedParts::Host(const QString& AKind) const
{
    const auto it = FHosts.find(AKind);
    return it == FHosts.end() ? nullptr : it->second;
}

// Null until the part's tab has been shown with a maker in place. The set keeps ownership, and the
// pointer is good as long as the set itself.
IEmbeddedFilterPart* TEmbeddedParts::Part(const QString& AKind) const
{
    const auto it = FParts.find(AKind);
    return it == FParts.end() ? nullptr : it->second.get();
}

// The tab open at the start sends no change signal while the window is visible, so its parts are
// made here. Parts made earlier are told that they are shown again.
void TContractFilterFrm::showEvent(QShowEvent* AEvent)
{
    TCriteriaFilterFrm::showEvent(AEvent);
    FEmbedded.MakeShown(*this);
    FEmbedded.Shown();
}

// The parts are told before the base class handles the event, the reverse of the order in
// showEvent.
void TContractFilterFrm::hideEvent(QHideEvent* AEvent)
{
    FEmbedded.Hidden();
    TCriteriaFilterFrm::hideEvent(AEvent);
}

// Unlike the other special conditions this one goes through the hook set by SetObjectConditionRun.
// Land contracts open the land filter, property contracts the premises filter, the latter over the
// movables when the register item overlaps "rDArendaForm".
void TContractFilterFrm::RunObjectFilter()
{
    if (!GObjectConditionRun)
        return;
    const bool land = QString::fromLatin1(ContractTable()) == QLatin1String("LArenda");
    // the contracts of movable property pick among the movables
    bool movable = false;
    try {
        movable = !land && ReestrMenuItem.ID != 0
            && services::IsReestrItemOverlapping(&ReestrMenuItem, QStringLiteral("rDArendaForm"));
    } catch (const std::exception&) {
        movable = false; // no such item in this tree
    }
    const QString cls = land ? QStringLiteral("TLandFilterFrm") : QStringLiteral("TAppartFilterFrm");
    const QString item = land ? QStringLiteral("sLandTable") : movable ? QStringLiteral("sDvig") : QStringLiteral("sAppartTable");
    QString where, str;
    // On false both memos keep the condition built before.
    if (GObjectConditionRun(cls, item, where, str)) {
        MoreArObj.SQLMemo->setPlainText(where);
        MoreArObj.StrMemo->setPlainText(str);
    }
}

// Turns conditions on the object's own row into one on the contract's link: ArObj.Obj_ID in
// (Select M.ID From Appart M Where ...) And. The result joins the other "arobj" conditions, so
// they speak of the same object. This has to happen before the Exists over the objects is
// composed.
void TContractFilterFrm::AddObjectConditions(TBuildState& AState, const char* AObjectTable)
{
    // the objects' own criteria and the object window's conditions test the contract's objects
    QString own = AState.Parts[QStringLiteral("premises")];
    // The trailing "And" is cut from the window's text because a bracket follows it in the end; an
    // "And" standing before ")" would break the statement. The phrase goes into the description at
    // the same time.
    if (!MoreArObj.SQL().isEmpty()) {
        own += (own.trimmed().isEmpty() ? QString() : CRLF) + services::CutTrailingAnd(MoreArObj.SQL())
            + U("/*---Особые условия на объекты---*/");
        AState.FilterStr += U("Объекты(") + MoreArObj.Str() + QStringLiteral("),");
    }
    if (own.trimmed().isEmpty())
        return;
    // The selection is appended with its own trailing "And", the form in which the parts are kept
    // while they are being gathered.
    QString& obj = AState.Parts[QStringLiteral("arobj")];
    obj += (obj.isEmpty() ? QString() : CRLF) + QStringLiteral("ArObj.Obj_ID in (Select M.ID From ")
        + QString::fromLatin1(AObjectTable) + QStringLiteral(" M Where ") + CRLF + services::CutTrailingAnd(own.trimmed()) + CRLF
        + U(") /*---Особые условия на объект договора---*/ And ");
}

void TContractFilterFrm::SetClearDefaults()
{
    // the user's own base preselected where the department asks for it
    const bool land = QString::fromLatin1(ContractTable()) == QLatin1String("LArenda");
    if (services::ReadConstValue(land ? QStringLiteral("LArendaFilterByUserBase") : QStringLiteral("ArendaFilterByUserBase"),
            QStringLiteral("N"), true)
        != QLatin1String("Y"))
        return;
    // An ID of 0 or less means the user has no base of their own, and then nothing is preselected
    // even when the constant is "Y".
    if (const int base = services::GetCurrentUserBaseID(); base > 0) {
        SetOp(QStringLiteral("Base"), QStringLiteral("="));
        CheckIDs(QStringLiteral("Base"), {base});
    }
}

// Clears what the base window does not know about: embedded parts, special conditions, the group
// box and the box for closed contracts. It then returns to the visible general tab and works out
// the payments register again, so the payments part ends up with current data.
void TContractFilterFrm::ClearOwn(bool AFullClear)
{
    FEmbedded.Clear(AFullClear);
    // The box starts as the department's constant says; without services it keeps its state, and
    // on a failed read it is cleared.
    if (ExtraCB && services::HasServices()) {
        try {
            ExtraCB->setChecked(services::ReadConstValue(QStringLiteral("DefShowClosedDogsInFilter"), QStringLiteral("N"), true)
                == QLatin1String("Y"));
        } catch (const std::exception&) {
            ExtraCB->setChecked(false);
        }
    }
    for (TSpecialCondition* pair : {&MoreArObj, &MoreArSubj, &MoreIsk, &MorePredArenda, &MoreNextArenda, &MorePPJournal}) {
        pair->Clear();
        // the condition is shown to those who may write one
        pair->SQLMemo->setVisible(CanUseFilterSQL());
    }
    if (ShowFirstDogForGroupCB)
        ShowFirstDogForGroupCB->setChecked(false);
    // FTaxPotential tells which of the general tabs is visible; choosing the other one would point
    // at a hidden page.
    PageControl->setCurrentWidget(Tab(FTaxPotential ? QStringLiteral("NPMainTab") : QStringLiteral("MainTab")));
    try {
        // Without an answer the register falls back to 210, the same one whose caption the
        // constructor uses for the budget code.
        UNPReestr = services::GetUNPReestrForArDogType(services::GetFirstReestrID(&ReestrMenuItem));
    } catch (const std::exception&) {
        UNPReestr = 210;
    }
    // Called after UNPReestr has been set, because that value is what the part is given.
    UNPThremeDBEditPropertiesChange();
}

// First asks every applicable rule, then sets the visibility of each named row once. Setting it
// rule by rule would let the last rule win, whereas a row named by several rules has to be allowed
// by each of them. With AConstantsOnly the rules that depend on the register item are skipped, and
// their rows keep the visibility they had.
void TContractFilterFrm::ApplyRowRules(bool APledge, bool AConstantsOnly)
{
    // the declaration's, since the constructor runs this before the window's own table is known
    const bool land = QString::fromLatin1(Decl().ChainTable) == QLatin1String("LArenda");
    const int first = services::GetFirstReestrID(&ReestrMenuItem);
    auto shown = [&](const TRowRule& ARule) {
        // If a rule throws, constants fall back to their default, the credit rows are hidden and
        // rows of the other kinds are shown.
        try {
            switch (ARule.When) {
            case TShownWhen::ConstantWithoutItem:
                // With a register item the constant is not consulted and this rule agrees; for the
                // rows concerned the pledge rule then decides. Without an item the case goes on to
                // read the constant.
                if (ReestrMenuItem.ID != 0)
                    return true;
                [[fallthrough]];
            case TShownWhen::Constant:
                // Shown for exactly "Y"; any other value hides the rows.
                return services::ReadConstValue(QString::fromLatin1(ARule.Constant), QString::fromLatin1(ARule.Default), true)
                    == QLatin1String("Y");
            case TShownWhen::NotPledge: return !APledge;
            case TShownWhen::Pledge: return APledge;
            case TShownWhen::TaxPotential: return FTaxPotential;
            case TShownWhen::NotTaxPotential: return !FTaxPotential;
            // Compared with the kind of the item's list, not with the window's own declared
            // QueryKind.
            case TShownWhen::NotQueryKind: return ReestrMenuItem.SpQueryName_ID != ARule.QueryKind;
            case TShownWhen::CreditRegisters: return services::ReestrIDListsOverlap(ReestrMenuItem.ReestrIDList, {164, 113, 115});
            case TShownWhen::ReceiptMarks: return services::NeedUNachPlatApplies(first);
            }
        } catch (const std::exception&) {
            // the constant or the register cannot be read: the default
            return ARule.When == TShownWhen::Constant || ARule.When == TShownWhen::ConstantWithoutItem
                ? QLatin1String(ARule.Default) == QLatin1String("Y")
                : ARule.When != TShownWhen::CreditRegisters;
        }
        return true;
    };
    std::set<QString> rows, hidden;
    for (const TRowRule& r : kRowRules) {
        // Window 0 passes for both windows; otherwise the letter has to match.
        if ((r.Window && r.Window != (land ? 'L' : 'A'))
            || (AConstantsOnly && r.When != TShownWhen::Constant && r.When != TShownWhen::ConstantWithoutItem))
            continue;
        const bool show = shown(r);
        for (const char* row : r.Rows) {
            rows.insert(QString::fromLatin1(row));
            if (!show)
                hidden.insert(QString::fromLatin1(row));
        }
    }
    for (const QString& row : rows)
        SetRowVisible(row, !hidden.count(row));
    // Replaced as a whole, so a row hidden for the previous item does not stay in the set.
    FHiddenRows = std::move(hidden);
}

// Fits the window to its register item: the embedded parts, the visible tabs, the rows and some
// captions. FTaxPotential and the pledge flag are settled first, because the tabs and
// ApplyRowRules depend on them. A lookup that fails because the tree has no such item counts as
// "no".
void TContractFilterFrm::PrepareForReestr()
{
    const int first = ReestrMenuItem.ID != 0 ? services::GetFirstReestrID(&ReestrMenuItem) : 0;
    FEmbedded.SetReestr(QStringLiteral("Adr"), first);
    // If the part has not been made yet nothing is lost: the Made callback set in the constructor
    // gives it the item later.
    if (IEmbeddedFilterPart* classification = FEmbedded.Part(QStringLiteral("Classification"))) {
        try {
            classification->SetReestrItem(ReestrMenuItem);
        } catch (const std::exception&) {
            // the categories stay those of the item before
        }
    }
    // Reset first, so a window without an item does not keep the answer of the previous one. One
    // register shared with "sNPForm" is enough here, whereas a pledge needs all of its registers
    // within the pledge item.
    FTaxPotential = false;
    if (ReestrMenuItem.ID != 0) {
        try {
            FTaxPotential = services::IsReestrItemOverlapping(&ReestrMenuItem, QStringLiteral("sNPForm"));
        } catch (const std::exception&) {
            FTaxPotential = false; // no tax-potential item in this tree
        }
    }
    const bool land = QString::fromLatin1(ContractTable()) == QLatin1String("LArenda");
    // a pledge item: every register of it among the pledges
    bool pledge = false, noMoney = false;
    if (ReestrMenuItem.ID != 0) {
        try {
            pledge = services::IsReestrItemWithin(
                &ReestrMenuItem, land ? QStringLiteral("sLZalogForm") : QStringLiteral("sZalogForm"));
        } catch (const std::exception&) {
            pledge = false; // no pledge item in this tree
        }
        noMoney = services::ReestrMenuItemAllWithoutMoney(ReestrMenuItem.ReestrIDList);
    }
    // the payments part follows the register's payments register and the one ticked scheme
    try {
        // The payments register has to be known before the payments part is informed below; on
        // failure 210 is used, as in ClearOwn.
        UNPReestr = services::GetUNPReestrForArDogType(first);
    } catch (const std::exception&) {
        UNPReestr = 210;
    }
    UNPThremeDBEditPropertiesChange();
    // A tab the window does not have is passed over, so the same calls serve both windows; the
    // land window, for one, has no KoefTab.
    auto showTab = [this](const char* AName, bool AVisible) {
        if (QWidget* t = Tab(QString::fromLatin1(AName)))
            PageControl->setTabVisible(PageControl->indexOf(t), AVisible);
    };
    // Exactly one of the two general tabs stays visible. RowTakesPart looks at this visibility to
    // leave the rows of the other out of the filter.
    showTab("NPMainTab", FTaxPotential);
    showTab("MainTab", !FTaxPotential);
    // the property window's coefficients: a pledge has them only where the department keeps them
    bool koef = !pledge;
    // The constant is consulted for pledges alone; other contracts have coefficients without
    // asking. If it cannot be read, the pledge goes without them.
    if (!koef) {
        try {
            koef = services::ReadConstValue(QStringLiteral("EnableArKoef"), QStringLiteral("N"), true) == QLatin1String("Y");
        } catch (const std::exception&) {
            koef = false;
        }
    }
    showTab("KoefTab", koef && !FTaxPotential);
    showTab("ServitudeTab", FTaxPotential);
    // These tabs go together for registers that are all kept without money.
    for (const char* money : {"UNachPlatTab", "ArSumTab", "PPJournalTab"})
        showTab(money, !noMoney);
    // the land window's auctions whatever the money; the property window's only with the payments
    showTab("AuctionTab", !FTaxPotential && (land || !noMoney));
    // Runs after FTaxPotential has its new value, since two kinds of rules read it.
    ApplyRowRules(pledge, false);
    if (QWidget* com = FEmbedded.Host(QStringLiteral("Com")))
        com->setVisible(!pledge);
    if (QWidget* docs = Tab(QStringLiteral("DocComTab")))
        PageControl->setTabText(PageControl->indexOf(docs), pledge ? U("Документы") : U("Документы и комиссии"));
    if (!land) {
        // register 166 keeps the premises' numbers on the plan where others keep their location
        if (QLabel* location = RowLabel(QStringLiteral("ObjLocation")))
            location->setText(first == 166 ? U("Номера на плане") : U("Расположение"));
        // the contracts of register 150 alone run for a term rather than end on a date
        bool term = false;
        try {
            // GetFirstReestrID sees just the first register of an item, so an item made of several
            // registers that starts with 150 has to be ruled out separately.
            term = first == 150 && !services::IsCompositeReestr(&ReestrMenuItem);
        } catch (const std::exception&) {
            term = false;
        }
        // Both rows of the period are renamed, or the two ends of one range would carry different
        // captions.
        for (const char* row : {"PlanEndDat", "PlanEndDat1"})
            if (QLabel* l = RowLabel(QString::fromLatin1(row)))
                l->setText(term ? U("Срок исполнения") : U("План. окончание"));
        for (const char* row : {"EndDat", "EndDat1"})
            if (QLabel* l = RowLabel(QString::fromLatin1(row)))
                l->setText(term ? U("Срок действия") : U("Расторжение"));
    }
    // The tab open until now may just have been hidden, so the visible general one is brought
    // forward.
    PageControl->setCurrentWidget(Tab(FTaxPotential ? QStringLiteral("NPMainTab") : QStringLiteral("MainTab")));
}

// Gives the classification's Exists the operator and date chosen inside the embedded part. Before
// that part is made, and for other Exists, the values passed in are left as they were.
void TContractFilterFrm::SubqueryOptions(const TExistsDecl& AQuery, QString& APresence, TDateTime& AOnDate) const
{
    if (QString::fromLatin1(AQuery.Part) != QLatin1String("@classification"))
        return;
    if (const IEmbeddedFilterPart* part = FEmbedded.Part(QStringLiteral("Classification"))) {
        try {
            APresence = part->ExistsOperator();
            AOnDate = part->OnDate();
        } catch (const std::exception&) {
            // the Exists without the part's options
        }
    }
}

// ListPerItem treats any non-zero level as its own "yes", so a coefficient list added here is
// covered there without further change.
int TContractFilterFrm::ListLevel(const QString& ACriterion) const
{
    if (ACriterion == QLatin1String("PenjaKoefName") || ACriterion == QLatin1String("UVKoefName"))
        return 10;
    if (ACriterion == QLatin1String("DogKoefName") || ACriterion == QLatin1String("ArKoefName"))
        return 2;
    return 0;
}

// The names of marks are the one list that answers yes while its level is 0.
bool TContractFilterFrm::ListPerItem(const QString& ACriterion) const
{
    return ListLevel(ACriterion) != 0 || ACriterion == QLatin1String("CheckName");
}

// A row counts when it is not hidden itself and does not stand on a hidden general tab. Rows are
// recognised by address, so ARow has to refer to an element of Decl(); a copy would not be found
// on the general tabs and would be taken as used.
bool TContractFilterFrm::RowTakesPart(const TCriterionDecl& ARow) const
{
    if (!RowShown(CriterionNames(ARow.Name).Key))
        return false;
    // a hidden general tab's editors add nothing; a window without an item shows and reads both
    for (const TTabDecl& t : Decl().Tabs) {
        const QString name = QString::fromLatin1(t.Name);
        if (name != QLatin1String("NPMainTab") && name != QLatin1String("MainTab"))
            continue;
        for (const TCriterionDecl& r : t.Rows)
            if (&r == &ARow)
                return PageControl->isTabVisible(PageControl->indexOf(Tab(name)));
    }
    return true;
}

// Replaces the declared column in two cases. The number of objects is counted by the expression
// the list's own query uses, so filter and list agree. The planned end becomes the latest date of
// the main contract and its agreements: 2020 in the contract and 2023 in an agreement compares as
// 2023. The length test tells signs such as ">=" from longer word operators like "Отсутствует",
// which look at the plain column.
QString TContractFilterFrm::ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const
{
    const QString name = CriterionNames(ARow.Name).Key;
    if (name == QLatin1String("ObjCount")) {
        // the count the list shows, as its query computes it
        QString expr;
        try {
            // Read from the system query of the window's kind. If there is no such query or
            // expression, the file's own counting subquery takes its place.
            expr = services::GetFieldExprFromSQL(QStringLiteral("ObjCount"), services::GetSysQuerySQL(Decl().QueryKind));
        } catch (const std::exception&) {
            expr.clear();
        }
        return expr.trimmed().isEmpty() ? QString::fromLatin1(kObjCountColumn) : expr.trimmed();
    }
    // a comparison with the planned end takes the latest among the main contract and its agreements
    if ((name == QLatin1String("PlanEndDat") || name == QLatin1String("PlanEndDat1")) && AOperator.size() < 5)
        return QStringLiteral("(Select Max(PlanEndDat) From ") + QString::fromLatin1(ContractTable())
            + QStringLiteral(" Where Main_ID=M.Main_ID)");
    return TCriteriaFilterFrm::ColumnFor(ARow, AOperator);
}

// Builds the condition on the neighbouring contract in the chain and returns an empty string when
// nothing was asked about it. A contract 20 with PredArenda_ID 10 has 10 as its previous one; seen
// from 10, contract 20 is the next. Conditions given together with "Отсутствует" are negated as a
// whole: no neighbour that meets them, rather than no neighbour at all.
QString TContractFilterFrm::ChainContractText(bool ANext, const QString& APart, TBuildState& AState) const
{
    const QString op = OpText(ANext ? QStringLiteral("NextArenda") : QStringLiteral("PredArenda"));
    const TSpecialCondition& more = ANext ? MoreNextArenda : MorePredArenda;
    const bool absent = op == U("Отсутствует");
    // Criteria or a special condition are enough by themselves: without an operator they work as
    // "Присутствует".
    if (!absent && op != U("Присутствует") && more.SQL().isEmpty() && APart.trimmed().isEmpty())
        return {};
    const QString t = QString::fromLatin1(ContractTable());
    // MainM is the contract being listed and M its neighbour. The link begins with a space so that
    // it can follow an "And"; when it comes straight after "Where " that space is dropped by
    // mid(1).
    const QString link = ANext ? QStringLiteral(" M.PredArenda_ID=MainM.ID ") : QStringLiteral(" M.ID=MainM.PredArenda_ID ");
    // Text gathered in APart has to end in "And", because the link is put directly after it.
    QString text = QStringLiteral("Exists(Select M.ID From ") + t + QStringLiteral(" M Where ")
        + (APart.trimmed().isEmpty() ? link.mid(1) : APart + link);
    if (!more.SQL().isEmpty())
        text += QStringLiteral(" And ") + CRLF + QStringLiteral("      ") + more.SQL()
            + (ANext ? U("  /*---Особые условия на следующий (переоформленный) договор---*/")
                     : U("  /*---Особые условия на предыдущий договор---*/"));
    text += CRLF + QStringLiteral("    )");
    // Wraps the finished Exists, so the link and the conditions are inside the negation.
    if (absent)
        text = QStringLiteral("Not(") + text + QLatin1Char(')');
    AState.FilterStr
        += (ANext ? U("Следующий (переоформленный) договор(") : U("Предыдущий договор(")) + more.Str() + QStringLiteral("),");
    return text;
}

namespace {

// Gives 20240301 for 1 March 2024, the same form as the '19000101' and '20790101' literals. It
// does not depend on the user's regional settings.
QString Yyyymmdd(const TDateTime& ADate)
{
    return ADate.ToQDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// Handles the formula row, which has no column of its own. Normally the ticked formulas and the
// date join the "arobj" conditions and are tested on one object. "Отсутствует" speaks of the
// contract as a whole, so it becomes a separate Not Exists in the main conditions.
void TContractFilterFrm::BuildFormulaCondition(TBuildState& AState)
{
    const QString op = OpText(QStringLiteral("ArObjFormula"));
    auto* formulas = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("ArObjFormula")));
    const TDateTime at = DateOf(QStringLiteral("ArObjFormulaOnDat"));
    if (!formulas)
        return;
    if (op.toUpper() != U("ОТСУТСТВУЕТ")) {
        QString& obj = AState.Parts[QStringLiteral("arobj")];
        // Appended to "arobj" with its own operator, so the formula and the other object criteria
        // have to hold for the same object.
        AddCheckComboCondition(QStringLiteral("Arf.Formula_Id"), U(Criterion(QStringLiteral("ArObjFormula"))->Caption), op,
            formulas, obj, AState.FilterStr);
        // A date by itself adds nothing: without another condition in the part there would be no
        // Exists to date. Missing limits are read as 1900 and 2079, so an open period contains the
        // date.
        if (!obj.trimmed().isEmpty() && at.Value() > 0)
            obj += QStringLiteral(" '") + Yyyymmdd(at)
                + QStringLiteral("' Between IsNull(ArF.BegDat,'19000101') And IsNull(ArF.EndDat,'20790101') And ");
        return;
    }
    // no object of the contract has such a formula (on the date): without either, no object at all
    QString text = QStringLiteral("Not Exists(Select ArObj.id from ArObj left outer join ArObj_Formula Arf on Arf.Key_Id in "
                                  "(ArObj.Id, M.Main_ID) Where ArObj.Key_ID=M.Main_ID");
    // with no formula ticked: no object has any formula (an object without one is no match)
    const QString ids = GetCheckComboIDs(formulas, false);
    // With formulas 3 and 5 ticked the text ends in "IN (3,5)": a contract using either of them is
    // rejected.
    text += ids.isEmpty() ? QStringLiteral(" And Arf.Formula_Id is not null")
                          : QStringLiteral(" And Arf.Formula_Id IN (") + ids + QLatin1Char(')');
    // The date goes inside the Not Exists: a formula that was valid at another time does not
    // reject the contract.
    if (at.Value() > 0)
        text += QStringLiteral(" And '") + Yyyymmdd(at)
            + QStringLiteral("' Between IsNull(ArF.BegDat,'19000101') And IsNull(ArF.EndDat,'20790101')");
    // The bracket closing "Not Exists(" stands in this tail, after the SQL comment, so the date
    // has to be added before it.
    AState.Main += text + U(" /* Текст формулы(по расчету АП)*/) And ");
}

// Writes the yes/no rows into the filter. The tests run on the contract row itself or on short
// subqueries and do not use the shared Exists declarations.
void TContractFilterFrm::BuildFlags(TBuildState& AState)
{
    const QString t = QString::fromLatin1(ContractTable());
    // Adds one of two ready conditions and returns true for "Да" alone. A row that is missing,
    // hidden or left without an answer adds nothing and returns false, which lets both windows use
    // the same calls.
    auto flag = [&](const char* ARow, const QString& AYes, const QString& ANo, const QString& AYesStr = {},
                    const QString& ANoStr = {}) {
        if (!Op(QString::fromLatin1(ARow)) || !RowShown(QString::fromLatin1(ARow)))
            return false;
        const QString op = OpText(QString::fromLatin1(ARow));
        if (op != U("Да") && op != U("Нет"))
            return false;
        AppendDirect(AState.Where, op == U("Да") ? AYes : ANo);
        AState.FilterStr += op == U("Да") ? AYesStr : ANoStr;
        return op == U("Да");
    };
    if (flag("IsClosedEdit", QStringLiteral("(IsNull(MainM.IsClosed,'N') = 'Y') /*Закрыт*/"),
            U("(IsNull(MainM.IsClosed,'N') <> 'Y') /*Не закрыт*/")))
        ExtraCB->setChecked(true); // the list keeps the closed contracts asked for
    flag("AutoProlongEdit", U("(IsNull(MainM.AutoProlong,'N') = 'Y') /*Автопролонгация (Да)*/"),
        U("(IsNull(MainM.AutoProlong,'N') <> 'Y') /*Автопролонгация (Нет)*/"));
    // An empty date leaves the count without a time limit; then links from any time are counted.
    const TDateTime at = DateOf(QStringLiteral("IsMultiplicityObj")); // IsMultiplicityObjDateEdit
    // Distinct objects are counted, so repeated links do not matter: objects 5, 5 and 8 make 2 and
    // count as several, objects 5 and 5 make 1 and do not.
    const QString count = QStringLiteral("(IsNull((select Count(distinct Obj_ID) from ArObj where Key_ID = m.ID")
        + (at.Value() > 0 ? QStringLiteral(" and '") + Yyyymmdd(at)
                    + QStringLiteral("' between IsNull(BegDat,'19000101') and IsNull(EndDat,'20790101')")
                          : QString())
        + QStringLiteral("),0) > 1)");
    flag("IsMultiplicityObjZEdit", count + U(" /*Множественность объектов (Да)*/"),
        QStringLiteral("not ") + count + U(" /*Множественность объектов (Нет)*/"));
    // Several subjects are recorded as several contracts in one group. The test looks for another
    // contract of the same Group_ID that has no parent, so an agreement in the group is not taken
    // for a second subject.
    const QString subj = QStringLiteral("exists(select ID from ") + t
        + QStringLiteral(" where Group_ID = m.Group_ID and ID <> m.ID and Parent_ID is null)");
    flag("IsMultiplicitySubj", subj + U(" /*Множественность субъектов (Да)*/"),
        QStringLiteral("not ") + subj + U(" /*Множественность субъектов (Нет)*/"));
    // An additional agreement is a row of the same table whose Parent_ID points at the contract.
    const QString dop = QStringLiteral("exists(select ID from ") + t + QStringLiteral(" where Parent_ID = m.ID)");
    flag("IsExistsDopSogl", dop + U(" /*Имеются доп.соглашения (Да)*/"),
        QStringLiteral("not ") + dop + U(" /*Имеются доп.соглашения (Нет)*/"), U("Имеются доп. соглашения,"),
        U("Не имеются доп. соглашения,"));
}

// Completes the parts before they are turned into Exists: embedded parts, formula, claims,
// subjects and objects add their texts here. Conditions that need an Exists of another shape wait
// for BuildAfterSubqueries.
void TContractFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    FEmbedded.Build(AState);
    BuildFormulaCondition(AState);
    // the claims window's conditions make the claims presence row irrelevant
    if (!MoreIsk.SQL().isEmpty()) {
        // The conditions built in the claims window may name the main plaintiff, respondent and
        // third side, so the selection joins all three with the aliases p, r and t and their
        // subjects ur, ur2 and ur3. The joins are outer ones, which keeps claims that lack one of
        // the sides.
        AState.Main += QStringLiteral("m.ID in (select m.Arenda_ID") + CRLF
            + QStringLiteral("from Isk m left outer join IskPlaintiff p  on m.ID = p.Isk_ID and IsNull(p.IsMain,'N') = 'Y' left "
                             "outer join UrFiz ur  on p.Subj_ID = ur.ID")
            + CRLF
            + QStringLiteral("           left outer join IskRespondent r on m.ID = r.Isk_ID and IsNull(r.IsMain,'N') = 'Y' left "
                             "outer join UrFiz ur2 on r.Subj_ID = ur2.ID")
            + CRLF
            + QStringLiteral("           left outer join IskThirdSide t  on m.ID = t.Isk_ID and IsNull(t.IsMain,'N') = 'Y' left "
                             "outer join UrFiz Ur3 on t.Subj_ID = ur3.ID")
            + CRLF + QStringLiteral("where ") + CRLF + QStringLiteral("      ") + MoreIsk.SQL() + CRLF
            + U("             ) /*---Особые условия по искам---*/ ") + QStringLiteral(" and ");
        AState.FilterStr += U("Иски(") + MoreIsk.Str() + QStringLiteral("),");
        // Blanks the operator in the window itself, not just in the text being built, so the user
        // also sees that the presence row no longer counts.
        SetOp(QStringLiteral("Isk"), QString());
    }
    // the subject's own criteria become the subject links' condition
    QString card = AState.Parts[QStringLiteral("subjcard")];
    // The window's condition is added after the criteria typed on the tab, so both have to hold
    // for the same subject.
    if (!MoreArSubj.SQL().isEmpty()) {
        card += (card.isEmpty() ? QString() : CRLF) + MoreArSubj.SQL() + U("/*---Особые условия на субъекта---*/");
        AState.FilterStr += U("Субъект(") + MoreArSubj.Str() + QStringLiteral("),");
    }
    // One condition on the link is made from the subject's card, and it joins the other "arsubj"
    // criteria. The subject's type and the date are thereby tested on the same link as the name.
    // The last "And" is cut because a bracket follows.
    if (!card.trimmed().isEmpty()) {
        QString& link = AState.Parts[QStringLiteral("arsubj")];
        link += (link.isEmpty() ? QString() : CRLF) + QStringLiteral("ArSubj.Subj_ID in (Select M.ID From UrFiz M Where ") + CRLF
            + services::CutTrailingAnd(card.trimmed()) + CRLF + QStringLiteral(") And ");
    }
    // The table from which objects are picked follows the contract table: Land for LArenda, Appart
    // otherwise.
    AddObjectConditions(AState, QString::fromLatin1(ContractTable()) == QLatin1String("LArenda") ? "Land" : "Appart");
}

// Adds the conditions that the declared Exists cannot express: the chain, payments, one contract
// per group, the receipt marks, the receipts and the yes/no rows. The debts come last.
void TContractFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    // The parts "pred" and "next" were filled from the criteria by now; the function also adds its
    // phrase to the description.
    AppendDirect(AState.Where, ChainContractText(false, AState.Parts[QStringLiteral("pred")], AState));
    AppendDirect(AState.Where, ChainContractText(true, AState.Parts[QStringLiteral("next")], AState));
    BuildPaymentsConditions(AState, false);
    // Keeps a contract when its group has no main contract with a smaller ID: of main contracts 7,
    // 9 and 12 in one group, 7 remains. A contract with a null Group_ID is kept as well, since a
    // comparison with null matches nothing.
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
        // Without a clear "Да" or "Нет", or when the ReceiptMarks rule has hidden the row, the
        // mark is not tested.
        if ((op != U("Да") && op != U("Нет")) || !RowShown(QString::fromLatin1(row)))
            continue;
        // One text serves both as the comment inside the SQL and as the phrase in the filter's
        // description.
        const QString mark = U(caption) + QStringLiteral(" (") + op + QLatin1Char(')');
        // The mark is looked for on the main contract, so an agreement is judged by the marks of
        // the contract it belongs to. For "Нет" a contract without the mark qualifies.
        AppendDirect(AState.Where,
            QString(op == U("Нет") ? QStringLiteral("not ") : QString())
                + QStringLiteral("exists(select ID from Checks where Key_ID =M.Main_ID and SpCheckName_ID = (select ID from "
                                 "SpCheckName where WorkName iLike '")
                + QString::fromLatin1(work) + QStringLiteral("' Limit 1) Limit 1) /*") + mark + QStringLiteral("*/"));
        AState.FilterStr += mark + QLatin1Char(',');
    }
    // the receipts' criteria and the journal window's conditions test the documents distributed to the contract
    QString receipt = AState.Parts[QStringLiteral("receipt")];
    // The journal window's text uses the same alias M as the criteria rows, so both can stand in
    // one selection from UPPJournal.
    if (!MorePPJournal.SQL().isEmpty()) {
        receipt += (receipt.isEmpty() ? QString() : CRLF) + MorePPJournal.SQL();
        AState.FilterStr += U("Поступления(") + MorePPJournal.Str() + QStringLiteral("),");
    }
    receipt = services::CutTrailingAnd(receipt.trimmed());
    // Skipped when neither the rows nor the journal window gave a condition; otherwise contracts
    // without receipts would be lost from an unfiltered list.
    if (!receipt.trimmed().isEmpty()) {
        receipt = QStringLiteral("UPPJournal_ID in (Select M.ID From UPPJournal M Where ") + CRLF + receipt
            + U(") /*---Особые условия на поступления---*/ And");
        // UNachPlat is the link: its Arenda_ID leads to the main contract, its UPPJournal_ID to
        // the receipt that was distributed.
        AddExistsCondition(receipt, QStringLiteral("UNachPlat"), AState.Where, AState.FilterStr, U("Поступления"), QString(),
            TDateTime(), QStringLiteral("$M.Main_ID"), QString(), QString(), QStringLiteral("UNachPlat.Arenda_ID"));
    }
    BuildFlags(AState);
    BuildPaymentsConditions(AState, true);
}

TArendaFilterFrm::TArendaFilterFrm(QWidget* AParent)
    : TContractFilterFrm(ArendaDecl(), AParent)
{
    setObjectName(QStringLiteral("ArendaFilterFrm"));
}

// The quick search looks in the groups that are ticked; both flags are passed on as they stand,
// and the text is composed outside this class.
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

// Same keys as in the property window, since the land declaration inherits its quick-search
// groups; just the composing function differs.
QString TLArendaFilterFrm::QuickFilterSQL(const QString& AText) const
{
    return GetLArendaQuickFilterSQL(
        AText, QuickGroupChecked(QStringLiteral("InMain")), QuickGroupChecked(QStringLiteral("InAdr")));
}

void TLArendaFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    // the objects' Exists joins exactly the tables its conditions name, and the area's own when its date is tested
    QString part = AState.Parts[QStringLiteral("arobj")];
    // Dates the area and not the link between plot and contract; the latter has its own date,
    // "ObjOnDat", used below.
    const TDateTime areaDate = DateOf(QStringLiteral("ObjSOnDat"));
    QString extra;
    if (areaDate.Value() > 0)
        extra = QStringLiteral("('") + areaDate.ToQDate().toString(QStringLiteral("yyyyMMdd"))
            + U("' BetWeen IsNull(LKoef.BegDat,'19000101') And IsNull(LKoef.EndDat,'20790101')) /*площадь на дату*/");
    // The table list grows with the conditions found in the text. "Land.SpKvartal_ID in (4)"
    // contains "Land." but not "SpKvartal.", so Land is joined alone; the book of cadastral blocks
    // follows when a condition names one of its columns.
    QString table = QStringLiteral("ArObj");
    if (part.contains(QLatin1String("Land.")))
        table += part.contains(QLatin1String("SpKvartal."))
            ? QStringLiteral(" Left Join Land Left Join SpKvartal On SpKvartal.ID=Land.SpKvartal_ID On Land.Id=ArObj.Obj_ID")
            : QStringLiteral(" Left Join Land On Land.Id=ArObj.Obj_ID");
    // The rate number stands in the join and not among the conditions, so a plot without an area
    // row is kept by the outer join. A date for the area needs the table even when no area was
    // entered.
    if (part.contains(QLatin1String("LKoef.")) || !extra.isEmpty())
        table += QStringLiteral(" Left Join LKoef With (NoLock) On LKoef.Key_ID=ArObj.Obj_ID And LKoef.SpKoef_ID=1");
    if (part.contains(QLatin1String("ArObj_Dolja.")))
        table += QStringLiteral(" Left Outer Join ArObj_Dolja On ArObj_Dolja.Key_ID=ArObj.ID");
    // the formula's date names ArF: it joins the formulas as their own criterion does
    if (part.contains(QLatin1String("Arf."), Qt::CaseInsensitive))
        table += QStringLiteral(" left outer join ArObj_Formula Arf on Arf.Key_Id in (ArObj.Id, M.Main_ID)");
    // The extra date condition follows the part, so an "and" is needed between them unless the
    // part already ends in one.
    if (!extra.isEmpty() && !part.trimmed().isEmpty() && !part.trimmed().endsWith(QLatin1String("and"), Qt::CaseInsensitive))
        part += QStringLiteral(" and ");
    // Works on the "arobj" text after BuildOwnConditions has finished it, including the address,
    // the formula and the land window's conditions.
    AddExistsCondition(part, table, AState.Where, AState.FilterStr, U("Объект договора"), OpText(QStringLiteral("ArObj")),
        DateOf(QStringLiteral("ObjOnDat")), QStringLiteral("$M.Main_ID"), QString(), extra, QStringLiteral("Key_ID"), QString(),
        QStringLiteral("ArObj"));
    // The common conditions come after the objects' own, and the description follows the same
    // order.
    TContractFilterFrm::BuildAfterSubqueries(AState);
}

// Both windows are registered with their Init, so they are opened for a register item; the nested
// ones are made separately by MakeNestedFilterWindow.
ORMEL_REGISTER_WINDOW(TArendaFilterFrm, &TArendaFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TLArendaFilterFrm, &TLArendaFilterFrm::Init);

} // namespace ormel::client::filters

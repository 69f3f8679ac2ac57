// The subject windows: the full filter of the subject register (names and documents with their
// history, sub-objects, claims, queues, contracts, receipts) and the short search of a person.
#include "client/filters/contracts/FilterWindows.h"

#include "client/filters/framework/PluginTab.h"
#include "client/forms/CardForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/plugins/PluginFilterForm.h"
#include "client/plugins/PluginManager.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <memory>

namespace ormel::client::filters {

std::unique_ptr<TCriteriaFilterFrm> MakeNestedFilterWindow(const QString& AClass, QWidget* AParent);

namespace {

using K = TEditKind;

// The texts in the declarations are plain char literals in UTF-8. Anything with Cyrillic letters
// has to pass through here, because fromLatin1, used for widget names and SQL, would turn those
// letters into garbage.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

// The subject window's embedded parts; the objects' address joins the objects' Exists.
const std::vector<TEmbeddedPartDecl> kSubjectParts = {{"Adr", "MainTab", "AdrGDFormDisplay", "Адрес", "@adr"},
    {"BalObjAdr", "BalObjTab", "BalObjAdrGDFormDisplay", "Адрес объекта", "balobj"},
    {"Doc", "DocComTab", "DocGDFormDisplay", "Документы", "@docs"}, {"Com", "DocComTab", "ComGDFormDisplay", "Комиссии", "@com"},
    {"Dates", "OtherTab", "DatesGDFormDisplay", "События", "@dates"},
    {"Changes", "Other2Tab", "ChangesGDFormDisplay", "Записи об изменении", "@changes"},
    {"UserOper", "Other2Tab", "UserOperGDFormDisplay", "Журнал операций", "@useroper"},
    {"UNP", "ArTab", "UNPGDFormDisplay", "Начисления/Платежи", nullptr}};

// Each accrual with the latest state of its payment identifier.
const char* const kAccrualsJoin
    = "UNachPlat left join (select key_id,UIN,UINSPState.Name as UINSPState_Name, UINSPState.ID as UINSPState_ID, "
      "UINSPKvitir.ID as UINSPKvitir_id\r\n"
      "from UIN left join UIN_log    on UIN.GUID=UIN_log.UIN_GUID\r\n"
      "left join UINSPState on UIN_log.UINSPState_id = UINSPState.id\r\n"
      "left join UINSPKvitir on UIN_log.UINSPKvitir_id = UINSPKvitir.id\r\n"
      "where UIN_log.id = (select max(id) from UIN_log UIN_log2 where UIN_log2.UIN_GUID=UIN_log.UIN_GUID)\r\n"
      ")  as  UIN    on UnachPlat.id=UIN.key_id";

// Declares the whole window as data for the base class. A row gives its widget names, label,
// operator set, editor kind, column, caption for the description, and a condition group.
// "INNZEdit/INNEdit" has the key INN, by which OpText, HasValue and Editor find it later. A name
// that starts with a slash, such as "/TelOnDatEdit", has an editor but no operator of its own; one
// that ends with a slash, such as "NoPenjaEdit/", has an operator alone.
TFilterDecl UrFizDecl()
{
    // The group of a row decides where its condition ends up. Most groups match a key in
    // Subqueries and so share one subquery, which makes their conditions hold for the same row of
    // that table. The groups names, pasp, ownersubj and cost have no entry there:
    // BuildOwnConditions folds the first three into other parts and BuildAfterSubqueries writes
    // cost. A new row with a group that is in neither place would have nowhere to go. The keys
    // hist and tespecial have no rows here and are filled by BuildOwnConditions.
    return {.Title = "Параметры фильтрации",
        .QueryKind = 4,
        .Tabs
        = {{"MainTab", "Основные данные",
               {{"KodZEdit/KodEdit", "Код субъекта", TOps::Codes, K::Codes, "$M.ID", "Код субъекта"},
                   {"NKarZEdit/NKarEdit", "Номер карточки", TOps::TextEq, K::Line, "$M.NKar", "Номер карточки"},
                   {"StateZEdit/StateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
                       "SpStateSubjMemDS"},
                   {"INNZEdit/INNEdit", "ИНН", TOps::Text, K::Line, "$M.INN", "ИНН"},
                   {"NameZEdit/NameEdit", "Наименование", TOps::Text, K::Line,
                       "IsNull($M.FullName,'')+'#'+IsNull($M.Name,'')+'#'+IsNull($M.SurName,'')+'#'+"
                       "IsNull($M.FirstName,'')+'#'+IsNull($M.Patronymic,'')",
                       "Наименование", "names"},
                   {"FullNameZEdit/FullNameEdit", "Полное наим-ние", TOps::Text, K::Line, "$M.FullName", "Полное наименование",
                       "names"},
                   {"ShortNameZEdit/ShortNameEdit", "Краткое наим-ние", TOps::Text, K::Line, "$M.Name", "Краткое наименование",
                       "names"},
                   {"SurNameZEdit/SurNameEdit", "Фамилия", TOps::Text, K::Line, "$M.SurName", "Фамилия", "names"},
                   {"FirstNameZEdit/FirstNameEdit", "Имя", TOps::Text, K::Line, "$M.FirstName", "Имя", "names"},
                   {"PatronymicZEdit/PatronymicEdit", "Отчество", TOps::Text, K::Line, "$M.Patronymic", "Отчество", "names"},
                   {"BaseZEdit/BaseDBEdit", "База", TOps::Refs, K::CheckList, "$M.SpBase_ID", "База", "", "SpBaseCDS"},
                   {"ReestrZEdit/ReestrDbEdit", "Реестр", TOps::Refs, K::CheckList, "$M.SpReestr_ID", "Реестр", "",
                       "SpReestrCDS"},
                   {"DatRZEdit/DatREdit", "Дата рождения", TOps::Numbers, K::Date, "$M.DatR", "Дата рождения"},
                   {"DeathDatZEdit/DeathDatEdit", "Дата смерти", TOps::Numbers, K::Date, "$M.DeathDat", "Дата смерти"},
                   {"PolZEdit/PolDbEdit", "Пол", TOps::Refs, K::CheckList, "$M.SpPol_ID", "Пол", "", "SpPolCDS"},
                   {"PodReestrZEdit/PodReestrDbEdit", "Подреестр", TOps::Refs, K::CheckList, "PodReestr.SpPodReestr_ID",
                       "Подреестр", "podreestr", "SpPodReestrCDS", 0, "", {}, false, nullptr, "PodReestrDbTree", nullptr, true},
                   {"/PodReestrOnDatEdit", "Подреестр на дату", TOps::Fixed, K::OnDate, "", "", "podreestr"},
                   {"NReestrZEdit/NReestrEdit", "Номер в реестре", TOps::Text, K::Line, "NReestr.NReestr", "№ в реестре",
                       "nreestr"},
                   {"NReestrDateZEdit/NReestrDateEdit", "Дата", TOps::Numbers, K::Date, "NReestr.DReestr",
                       "Дата реестрового номера", "nreestr"},
                   {"/NReestrOnDatEdit", "Номер на дату", TOps::Fixed, K::OnDate, "", "", "nreestr"}}},
            {"DocComTab", "Документы и комиссии",
                {{"PaspSerZEdit/PaspSerEdit", "Серия", TOps::Text, K::Line, "$M.PaspSer", "Серия уд.личности", "pasp"},
                    {"PaspNumZEdit/PaspNumEdit", "Номер", TOps::Text, K::Line, "$M.PaspNum", "№ уд.личности", "pasp"},
                    {"PaspSerNumZEdit/PaspSerNumEdit", "Серия и Номер", TOps::Text, K::Line,
                        "Replace(Replace(IsNull($M.PaspSer,'')+IsNull($M.PaspNum,''),' ',''),'-','')",
                        "Серия и Номер уд.личности", "pasp"},
                    {"PaspDatZEdit/PaspDatEdit", "Дата выдачи", TOps::Numbers, K::Date, "$M.PaspDat", "Дата уд.личности", "pasp"},
                    {"PaspOrgZEdit/PaspOrgEdit", "Кем выдан", TOps::Text, K::Line, "$M.PaspOrg", "Кем выдано уд.личности",
                        "pasp"},
                    {"PaspTypeZEdit/PaspTypeDBEdit", "Тип документа", TOps::Refs, K::CheckList, "$M.SpPaspType_ID",
                        "Тип уд.личности", "pasp", "SpPaspTypeCDS"}}},
            {"ArTab", "Договоры",
                {{"Arenda", "Договоры имущества", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/ArendaOnDatEdit", "Договор имущества на дату", TOps::Fixed, K::OnDate, "", ""},
                    {"LArenda", "Договоры аренды земли", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/LArendaOnDatEdit", "Договор аренды земли на дату", TOps::Fixed, K::OnDate, "", ""}}},
            {"BankrTab", "Банкротство",
                {{"BankrotStateZEdit/BankrotStateEdit", "Состояние банкр-ва", TOps::Refs, K::CheckList,
                     "BankrotMain.SpBankrotState_ID", "Состояние банкротства", "bankrot", "SpBankrotStateCDS"},
                    {"BegBankrZEdit/BegBankrEdit", "Дата начала", TOps::Numbers, K::Date, "BankrotMain.BegDat",
                        "Дата начала банкротства", "bankrot", nullptr, 0, "19000101"},
                    {"EndBankrZEdit/EndBankrEdit", "Дата окончания", TOps::Numbers, K::Date, "BankrotMain.EndDat",
                        "Дата окончания банкротства", "bankrot", nullptr, 0, "20790101"},
                    {"DeloNumZEdit/DeloNumEdit", "Номер дела", TOps::Text, K::Line, "BankrotMain.DeloNum",
                        "Номер дела банкротства", "bankrot"},
                    {"BankrotResponsibleZEdit/BankrotResponsibleEdit", "Отв.спец.", TOps::Refs, K::CheckList,
                        "BankrotMain.AdmUser_ID_Responsible", "Отв.спец.", "bankrot", "rUsersCDS"},
                    {"BankrotZEdit/BankrotEdit", "Стадия банкр-ва", TOps::Refs, K::CheckList, "BankrotStep.SpBankrot_ID",
                        "Стадия банкротства", "bankrotstep", "SpBankrotCDS"},
                    {"OrgZEdit/OrgEdit", "СРО", TOps::Text, K::Line, "u1.name", "СРО", "bankrotstep"},
                    {"ManagerZEdit/ManagerEdit", "Управляющий", TOps::Text, K::Line, "u2.name", "Управляющий", "bankrotstep"},
                    {"BegStateDatZEdit/BegStateDatEdit", "Период с", TOps::Numbers, K::Date, "BankrotStep.BegDat", "Период с",
                        "bankrotstep", nullptr, 0, "19000101"},
                    {"EndStateDatZEdit/EndStateDatEdit", "Период по", TOps::Numbers, K::Date, "BankrotStep.EndDat", "Период по",
                        "bankrotstep", nullptr, 0, "20790101"},
                    {"BankruptcyPublishedNumZEdit/BankruptcyPublishedNumEdit", "Номер публикации", TOps::Text, K::Line,
                        "BankrotStep.BankruptcyPublishedNum", "Номер публикации объявления", "bankrotstep"},
                    {"BankruptcyPublishedDatZEdit/BankruptcyPublishedDatEdit", "Дата публикации", TOps::Numbers, K::Date,
                        "BankrotStep.BankruptcyPublishedDat", "Дата публикации объявления", "bankrotstep"},
                    {"BankruptcyPublishedSMIZEdit/BankruptcyPublishedSMIEdit", "СМИ", TOps::Text, K::Line,
                        "BankrotStep.BankruptcyPublishedSMI", "СМИ публикации объявления", "bankrotstep"},
                    {"NoPenjaEdit/", "Запрет пени", TOps::YesNo, K::OperatorOnly, "", ""},
                    {"BankrotStepPrimZEdit/BankrotStepPrimEdit", "Примечание стадии", TOps::Text, K::Line, "BankrotStep.Prim",
                        "Примечание", "bankrotstep"},
                    {"NDocZEdit/NDocEdit", "Документ номер", TOps::Text, K::Line, "d.NDoc", "Документ номер", "bankrotstep"},
                    {"DDocZEdit/DDocEdit", "Документ дата", TOps::Numbers, K::Date, "d.DDoc", "Документ дата", "bankrotstep"},
                    {"ConventionDatZEdit/ConventionDatEdit", "Дата заседания", TOps::Numbers, K::Date, "bsc.ConventionDat",
                        "Дата заседания", "bankrotstep"},
                    {"ConventionQZEdit/ConventionQEdit", "Вопрос заседания", TOps::Text, K::Line, "bsc.ConventionQ",
                        "Вопрос заседания", "bankrotstep"},
                    {"BankrPrimZEdit/BankrPrimEdit", "Примечание заседания", TOps::Text, K::Line, "bsc.Prim", "Примечание",
                        "bankrotstep"},
                    {"KreditorZEdit/KreditorEdit", "Осн. кредитор", TOps::Text, K::Line, "u3.name", "Кредитор", "bankrotstep"},
                    {"SummZadolgFirstZEdit/SummZadolgFirstEdit", "Задолж. 1-ой очереди", TOps::Numbers, K::Number,
                        "BankrotStep.SummZadolgFirst", "Сумма задолжен. 1-ой очереди", "bankrotstep", nullptr, 2},
                    {"SummZadolgSecondZEdit/SummZadolgSecondEdit", "Задолж. 2-ой очереди", TOps::Numbers, K::Number,
                        "BankrotStep.SummZadolgSecond", "Сумма задолжен. 2-ой очереди", "bankrotstep", nullptr, 2},
                    {"SummZadolgThirdZEdit/SummZadolgThirdEdit", "Задолж. 3-ей очереди", TOps::Numbers, K::Number,
                        "BankrotStep.SummZadolgThird", "Сумма задолжен. 3-ей очереди", "bankrotstep", nullptr, 2},
                    {"SummAllZEdit/SummAllEdit", "Общая сумма задолженности", TOps::Numbers, K::Number, "BankrotStep.SummAll",
                        "Общая сумма задолженности", "bankrotstep", nullptr, 2},
                    {"KolvoZEdit/KolvoEdit", "Кол-во работников", TOps::Numbers, K::Number, "BankrotStep.Kolvo",
                        "Кол-во работников", "bankrotstep"},
                    {"ReestrPrimZEdit/ReestrPrimEdit", "Примечание реестра", TOps::Text, K::Line, "BankrotStep.ReestrPrim",
                        "Примечание", "bankrotstep"},
                    {"DvigImvoSumZEdit/DvigImvoSumEdit", "Движимое имущество", TOps::Numbers, K::Number,
                        "BankrotStep.DvigImvoSum", "Движимое имущество", "bankrotstep", nullptr, 2},
                    {"NedvigImvoSumZEdit/NedvigImvoSumEdit", "Недвижимое имущество", TOps::Numbers, K::Number,
                        "BankrotStep.NedvigImvoSum", "Недвижимое имущество", "bankrotstep", nullptr, 2},
                    {"ZemUchastkiSumZEdit/ZemUchastkiSumEdit", "Земельные участки", TOps::Numbers, K::Number,
                        "BankrotStep.ZemUchastkiSum", "Земельные участки", "bankrotstep", nullptr, 2},
                    {"DebitZadolgSumZEdit/DebitZadolgSumEdit", "Дебиторская задолженность", TOps::Numbers, K::Number,
                        "BankrotStep.DebitZadolgSum", "Дебиторская задолженность", "bankrotstep", nullptr, 2},
                    {"ImvoZalogSumZEdit/ImvoZalogSumEdit", "Имущество в залоге", TOps::Numbers, K::Number,
                        "BankrotStep.ImvoZalogSum", "Имущество в залоге", "bankrotstep", nullptr, 2},
                    {"DvigImvoPrimZEdit/DvigImvoPrimEdit", "Движимое имущество примеч.", TOps::Text, K::Line,
                        "BankrotStep.DvigImvoPrim", "Движимое имущество примеч.", "bankrotstep"},
                    {"NedvigImvoPrimZEdit/NedvigImvoPrimEdit", "Недвижимое им-во примеч.", TOps::Text, K::Line,
                        "BankrotStep.NedvigImvoPrim", "Недвижимое имущество примеч.", "bankrotstep"},
                    {"ZemUchastkiPrimZEdit/ZemUchastkiPrimEdit", "Земельные участки примеч.", TOps::Text, K::Line,
                        "BankrotStep.ZemUchastkiPrim", "Земельные участки примеч.", "bankrotstep"},
                    {"DebitZadolgPrimZEdit/DebitZadolgPrimEdit", "Дебиторская задолж. примеч.", TOps::Text, K::Line,
                        "BankrotStep.DebitZadolgPrim", "Дебиторская задолженность примеч.", "bankrotstep"},
                    {"ImvoZalogPrimZEdit/ImvoZalogPrimEdit", "Имущество в залоге примеч.", TOps::Text, K::Line,
                        "BankrotStep.ImvoZalogPrim", "Имущество в залоге примеч.", "bankrotstep"},
                    {"/BankrotOnDatEdit", "Стадия на дату", TOps::Fixed, K::OnDate, "", "", "bankrotstep"},
                    {"PlanDateSKZEdit/PlanDateSKEdit", "Планир. дата СК", TOps::Numbers, K::Date, "B.PlanDat", "План. дата СК",
                        "bankrotsk"},
                    {"FactDateSKZEdit/FactDateSKEdit", "Фактич. дата СК", TOps::Numbers, K::Date, "B.Dat", "Факт. дата СК",
                        "bankrotsk"},
                    {"ResultSKZEdit/ResultSKEdit", "Результат СК", TOps::Text, K::Line, "B.Result", "Результат СК", "bankrotsk"},
                    {"MembersSKZEdit/MembersSKEdit", "Участники СК", TOps::Text, K::Line, "B.Members", "Участники СК",
                        "bankrotsk"},
                    {"PovestkaSKZEdit/PovestkaSKEdit", "Повестка СК", TOps::Text, K::Line, "B.Povestka", "Повестка СК",
                        "bankrotsk"},
                    {"PrimSKZEdit/PrimSKEdit", "Примечание СК", TOps::Text, K::Line, "B.Prim", "Примечание СК", "bankrotsk"},
                    {"BankrotSKZEdit/BankrotSKEdit", "Стадия банкр-ва СК", TOps::Refs, K::CheckList, "B.SpBankrot_ID",
                        "Стадия банкротства СК", "bankrotsk", "SpBankrotCDS"}}},
            {"IskTab", "Иски", {{"Isk", "Претензионная работа", TOps::PresenceLast, K::OperatorOnly, "", ""}}},
            {"ObjectSheet", "Субъекты права",
                {{"/SubjTypeDbEdit", "Тип субъекта", TOps::Fixed, K::CheckList, "Owners.SpOwnerType_ID", "Тип субъекта", "owners",
                     "SpOwnerTypeCDS"},
                    {"OwnerSubjZEdit/OwnerSubjEdit", "Субъект", TOps::TextA, K::Line, "Name", "Субъект", "ownersubj"},
                    {"OwnerINNZEdit/OwnerINNEdit", "ИНН субъекта", TOps::Text, K::Line, "INN", "ИНН субъекта", "ownersubj"},
                    {"/SubjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "owners"}}},
            {"BalObjTab", "Объекты",
                {{"BalObjZEdit/BalObjEdit", "Код объекта", TOps::NumbersA, K::Number, "Owners.Key_ID", "Объект", "balobj"},
                    {"/BalObjOwnerTypeEdit", "Тип субъекта", TOps::Fixed, K::CheckList, "Owners.SpOwnerType_ID", "Тип субъекта",
                        "balobj", "SpOwnerTypeCDS"},
                    {"BalObjVidSobZEdit/BalObjVidSobEdit", "Вид собственности", TOps::Refs, K::CheckList, "Owners.SpVidSob_ID",
                        "Вид собственности", "balobj", "SpVidSobCDS"},
                    {"BalObjHozVedZEdit/BalObjHozVedEdit", "Вид права", TOps::Refs, K::CheckList, "Owners.SpHozVed_ID",
                        "Вид права пользования", "balobj", "SpHozVedCDS"},
                    {"/BalObjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "balobj"}}},
            {"CMCTab", "Очереди", {{"CMC", "Включен в очередь", TOps::YesNo, K::OperatorOnly, "", ""}}},
            {"MZKTab", "Земельный контроль",
                {{"MZK", "Земельный контроль", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/MZKOnDatEdit", "Проверка на дату", TOps::Fixed, K::OnDate, "", ""}}},
            {"MIKTab", "Имущественный контроль",
                {{"MIK", "Имущественный контроль", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/MIKOnDatEdit", "Проверка на дату", TOps::Fixed, K::OnDate, "", ""}}},
            {"TransferEstateTab", "Передача имущества",
                {{"TEObjIDZEdit/TEObjIDEdit", "Код объекта", TOps::NumbersA, K::Number, "t.Key_ID", "Объект", "te"},
                    {"TEDateZEdit/TEDateEdit", "Дата", TOps::Numbers, K::Date, "Dat", "Дата", "te"},
                    {"TENameZEdit/TENameEdit", "Наименование", TOps::TextA, K::Line, "Name", "Наименование", "te"},
                    {"TEPrimZEdit/TEPrimEdit", "Примечание", TOps::TextA, K::Line, "Prim", "примечание", "te"}}},
            {"TelTab", "Контакты",
                {{"TelVladZEdit/TelVladEdit", "Должность", TOps::Refs, K::CheckList, "SpTelVlad_ID", "Должность", "tel",
                     "SpTelVladCDS"},
                    {"IsDirZEdit/", "Руководитель", TOps::Filled, K::OperatorOnly, "Case IsDir When 'Y' Then 'Y' Else Null End",
                        "Руководитель", "tel"},
                    {"IsBuhZEdit/", "Главный бухгалтер", TOps::Filled, K::OperatorOnly,
                        "Case IsBuh When 'Y' Then 'Y' Else Null End", "Главный бухгалтер", "tel"},
                    {"TelVladPrimZEdit/TelVladPrimEdit", "Должность полностью", TOps::Text, K::Line, "TelVladPrim",
                        "Должность полностью", "tel"},
                    {"TelFIOZEdit/TelFIOEdit", "ФИО", TOps::Text, K::Line, "FIO", "ФИО", "tel"},
                    {"TelDatRZEdit/TelDatREdit", "Дата рождения", TOps::Numbers, K::Date, "DatR", "Дата рождения", "tel"},
                    {"TelNumZEdit/TelNumEdit", "Номер телефона", TOps::Text, K::Line, "TelNum", "Номер телефона", "tel"},
                    {"TelTypeZEdit/TelTypeEdit", "Тип телефона", TOps::Refs, K::CheckList, "SpTelType_ID", "Тип телефона", "tel",
                        "SpTelTypeCDS"},
                    {"TelEMailZEdit/TelEMailEdit", "Эл. почта", TOps::Text, K::Line, "EMail", "Эл. почта", "tel"},
                    {"TelPrimZEdit/TelPrimEdit", "Примечание", TOps::Text, K::Line, "Prim", "Примечание", "tel"},
                    {"/TelOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "tel"}}},
            {"OtherTab", "Другое",
                {{"OrgFZEdit/OrgFDBEdit", "Орг. форма", TOps::Refs, K::CheckList, "$M.SpOrgF_ID", "Орг. форма", "", "SpOrgFCDS",
                     0, "", {}, false, nullptr, "OrgFDBEditTree"},
                    {"VidSobZEdit/VidSobDbEdit", "Вид собственности", TOps::Refs, K::CheckList, "$M.SpVidSob_ID",
                        "Вид cобственности", "", "SpVidSobCDS", 0, "", {}, false, nullptr, "VidSobDbEditTree",
                        "Вид собственности"},
                    {"VidDZEdit/VidDDbEdit", "Вид деятельности", TOps::Refs, K::CheckList, "$M.SpVidD_ID", "Вид деят-ти", "",
                        "SpVidDCDS", 0, "", {}, false, nullptr, "VidDDbEditTree"},
                    {"PlatRaiZEdit/PlatRaiDBEdit", "Район плательщика", TOps::Refs, K::CheckList, "$M.SpPlatRai_ID",
                        "Район плательщика", "", "SpPlatRaiCDS"},
                    {"DirZEdit/DirEdit", "Директор", TOps::Text, K::Line, "$M.Dir", "Директор"},
                    {"DirPostZEdit/DirPostEdit", "Должность", TOps::Text, K::Line, "$M.DirPost", "Должность директора"},
                    {"BuhZEdit/BuhEdit", "Главный бухгалтер", TOps::Text, K::Line, "$M.Buh", "Гл.бух."},
                    {"EMailZEdit/EMailEdit", "E-Mail", TOps::Text, K::Line, "$M.EMail", "EMail"},
                    {"ObjNameZEdit/ObjNameEdit", "Доп. инфо", TOps::Text, K::Line, "$M.ObjName",
                        "Наим.об-та перед. в пользование"},
                    {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
                    {"HistNameZEdit/HistNameEdit", "Преобразовано из", TOps::Text, K::Line, "$M.Hist_Name", "Преобразовано из"},
                    {"BegDatZEdit/BegDatEdit", "Дата образования", TOps::Numbers, K::Date, "$M.BegDat", "Дата образования", "",
                        nullptr, 0, "19000101"},
                    {"EndDatZEdit/EndDatEdit", "Дата сдачи в архив", TOps::Numbers, K::Date, "$M.EndDat", "Дата сдачи в архив",
                        "", nullptr, 0, "20790101"},
                    {"ArhReasonZEdit/ArhReasonDBEdit", "Причина сдачи", TOps::Refs, K::CheckList, "$M.SpArhReason_ID",
                        "Причина сдачи в архив", "", "SpArhReasonCDS"},
                    {"IsSMBusinessZedit/", "СМП", TOps::Filled, K::OperatorOnly,
                        "Case $M.IsSMBusiness When 'Y' Then 'Y' Else Null End", "СМП"},
                    {"CheckNameZEdit/", "Признаки", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/CheckNameDBEdit", "Признак", TOps::Fixed, K::CheckList, "SpCheckName_ID", "Наименование признака",
                        "checks", "SpCheckNameCDS"},
                    {"CheckPrimZEdit/CheckPrimDBEdit", "Примечание признака", TOps::Text, K::Line, "Prim", "Примечание признака",
                        "checks"},
                    {"/BalansNameDbEdit", "Фин. результаты", TOps::Fixed, K::CheckList, "SpBalans_ID",
                        "Показатель финансового результата", "balans", "SpBalansCDS"},
                    {"BalansZEdit/BalansEdit", "Величина", TOps::NumbersA, K::Number, "Summa", "Величина финасового результата",
                        "balans", nullptr, 2},
                    {"/BalansPeriodEdit", "Период", TOps::Fixed, K::CheckList, "SpBalansPeriod_ID",
                        "Период финасового результата", "balans", "SpBalansPeriodCDS"},
                    {"/BalansGodEdit", "Год", TOps::Fixed, K::Number, "God", "Год финасового результата", "balans"},
                    {"/CostNameDbEdit", "Эконом. пок-тель", TOps::Fixed, K::CheckList, "SpCost_ID", "Тип эконом. показателя",
                        "cost", "SpCostCDS"},
                    {"CostZEdit/CostEdit", "Величина показателя", TOps::NumbersA, K::Number, "Summa", "Эконом. показатель",
                        "cost", nullptr, 2},
                    {"/CostOnDatEdit", "Показатель на дату", TOps::Fixed, K::OnDate, "", "", "cost"},
                    {"/CodeNameDbEdit", "Классифик. код", TOps::Fixed, K::CheckList, "SpCode_ID", "Имя клас.кода", "code",
                        "SpCodeCDS"},
                    {"CodeZEdit/CodeEdit", "Значение кода", TOps::Text, K::Line, "Val", "Клас.Код", "code"},
                    {"/CodeOnDatEdit", "Код на дату", TOps::Fixed, K::OnDate, "", "", "code"},
                    {"OwnerZEdit/OwnerEdit", "Представитель", TOps::TextA, K::Line, "UrFiz.Name", "Представитель", "repr"},
                    {"FotoZEdit/", "Фото", TOps::Presence, K::OperatorOnly, "", ""},
                    {"PictDatZEdit/PictDatEdit", "Дата снимка (фото)", TOps::Numbers, K::Date, "PictDat", "Дата снимка", "pict"},
                    {"PictDescZEdit/PictDescEdit", "Аннотация фото", TOps::Text, K::Line, "PictDesc", "Описание снимка", "pict"},
                    {"FileZedit/", "Файлы", TOps::Presence, K::OperatorOnly, "", ""},
                    {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::Text, K::Line, "Name", "Имя файла", "files"},
                    {"FilePrimZEdit/FilePrimEdit", "Примечание к файлу", TOps::Text, K::Line, "Prim", "Примечание к файлу",
                        "files"}}},
            {"Other2Tab", "Другое 2",
                {{"/MassOperProtocolEdit", "Журнал операций", TOps::Fixed, K::CheckList, "mo.ID", "Массовая операция", "massoper",
                     kMassOperJournal},
                    {"MassOperNameZEdit/MassOperNameEdit", "Операция", TOps::Refs, K::CheckList, "mo.SpMassOper_ID",
                        "Массовая операция", "massoper", "SpMassOperCDS"},
                    {"MassOperDatZEdit/MassOperDatEdit", "Дата", TOps::Numbers, K::Date, "mo.Dat", "Дата массовой операции",
                        "massoper"},
                    {"MassOperDat2ZEdit/MassOperDat2Edit", "Дата", TOps::Numbers, K::Date, "mo.Dat", "Дата массовой операции",
                        "massoper"},
                    {"MassOperResultZEdit/MassOperResultEdit", "Результат", TOps::Refs, K::CheckList, "mop.SpOperStatus_ID",
                        "Результат массовой операции", "massoper", "SpOperStatusCDS"},
                    {"MassOperPrimZEdit/MassOperPrimEdit", "Примечание", TOps::Text, K::Line, "mop.Prim",
                        "Примечание массовой операции", "massoper"}}}},
        .Subqueries = {{"massoper", "MassOperProtocol mop inner join MassOper mo on mop.MassOper_ID = mo.ID", "mop.Key_ID",
                           "$M.ID", "Массовые операции", nullptr, nullptr, "mop"},
            {"isk",
                "Isk left outer join (select Isk_ID, Subj_ID from IskPlaintiff union all select Isk_ID, Subj_ID from "
                "IskRespondent "
                "union all select Isk_ID, Subj_ID from IskThirdSide) AllurFiz on Isk.ID = AllurFiz.Isk_ID",
                "AllUrFiz.Subj_ID", "$M.ID", "Претензионная работа", "Isk", nullptr, "Isk"},
            {"tel", "Tel", "Key_ID", "$M.ID", "Контакты", nullptr, "TelOnDat"},
            {"checks", "Checks", "Key_ID", "$M.ID", "Признаки", "CheckNameZEdit"},
            {"balans", "Balans", "Key_ID", "$M.ID", "Финансовые результаты", "Balans"},
            {"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"}, {"bankrot", "BankrotMain", "Key_ID", "$M.ID"},
            // the embedded parts' conditions
            {"@adr", "Adr", "Key_ID", "$M.ID"},
            {"@docs", "sysDocsView Docs", "Key_ID", "$M.ID", "", nullptr, nullptr, "Docs", nullptr, kSharedCardDocs},
            {"@dates", "Dates", "Key_ID", "$M.ID"}, {"@com", "Com", "Key_ID", "$M.ID"},
            {"@changes", "Changes", "Key_ID", "$M.ID"}, {"@useroper", "UserOper", "Key_ID", "$M.ID"},
            {"nreestr", "sysNReestrView NReestr", "Key_ID", "$M.ID", "№ в реестре", "NReestr", "NReestrOnDat", "NReestr"},
            {"podreestr", "PodReestr", "Key_ID", "$M.ID", "PodReestr", "PodReestr", "PodReestrOnDat"},
            {"balobj",
                "sysOwnersView Owners Left Join Adr Left Join SpNP On SpNP.ID=Adr.SpNP_ID Left Join SpStreet On "
                "SpStreet.ID=Adr.SpStreet_ID Left Join SpGorod Left Join SpArea On SpArea.ID=SpGorod.SpArea_ID On "
                "SpGorod.ID=Adr.SpGorod_ID On Adr.Key_ID=Owners.Key_ID",
                "SpOwner_ID", "$M.Main_ID", "Объекты", "BalObj", "BalObjOnDat", "Owners"},
            {"te", "TransferenceEstate Left Outer Join TransferedEstate t On t.TransferenceEstate_ID=TransferenceEstate.ID",
                "Key_ID", "$M.ID", "Передача имущества"},
            {"tespecial",
                "TransferenceEstate Left Outer Join TransferedEstate t On t.TransferenceEstate_ID=TransferenceEstate.ID",
                "Key_ID", "$M.ID", "Передача имущества"},
            {"hist", "Hist Left Outer Join UrFiz On Hist.Hist_ID=UrFiz.ID", "Key_ID", "$M.ID", "История", "HistName"},
            {"repr", "sysOwnersView Owners Left Outer Join UrFiz On UrFiz.ID=Owners.SpOwner_ID", "Key_ID", "$M.ID",
                "Представитель", "Owner", nullptr, "Owners"},
            {"owners", "Owners", "Key_ID", "$M.ID", "Субъект права", "OwnerSubj", "SubjOnDat"},
            {"code", "Code", "Key_ID", "$M.ID", "тех. показатель", "Code", "CodeOnDat"},
            {"pict", "Pict", "Key_ID", "$M.ID", "Фото", "FotoZEdit"},
            {"bankrotstep",
                "BankrotMain Inner Join BankrotStep On BankrotMain.ID=BankrotStep.BankrotMain_ID\r\nleft outer join UrFiz u1 on "
                "BankrotStep.Org_ID=u1.id\r\nleft outer join UrFiz u2 on BankrotStep.manager_ID=u2.id\r\nleft outer join "
                "UrFiz u3 on BankrotStep.kreditor_ID=u3.id\r\nleft outer join docs d on BankrotStep.docs_ID=d.id\r\nleft "
                "outer join BankrotStepConv bsc on BankrotStep.ID = bsc.BankrotStep_ID",
                "Key_ID", "$M.ID", "", nullptr, "BankrotOnDat", "BankrotMain", "BankrotStep"},
            {"bankrotsk", "BankrotMain Inner Join BankrotSK B On BankrotMain.ID=b.BankrotMain_ID", "Key_ID", "$M.ID"}},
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
    // A group with no conditions must add nothing: the code below would otherwise wrap an empty
    // text in brackets and break the statement.
    if (APart.trimmed().isEmpty())
        return;
    // Without history the part goes into main unchanged. It keeps its own closing "and", so the
    // next condition can follow it directly.
    if (!AWithHistory) {
        AMain += (AMain.isEmpty() ? QString() : CRLF) + APart;
        return;
    }
    if (!AMain.isEmpty())
        AMain += CRLF;
    // h receives the Exists text. str takes the description and is dropped, since the criteria
    // were already described when the part itself was built.
    QString h, str;
    // The same conditions, without the main table's alias, are put to the rows of the history
    // table, which are tied to the subject by ALink: UrFiz_ID for the names and Key_ID for the
    // identity documents.
    AddExistsCondition(RemoveMainAlias(APart), ATable, h, str, ACaption, QString(), TDateTime(), QStringLiteral("$M.ID"),
        QString(), QString(), ALink);
    // The part must end in "and" here, because three characters are cut without a check. "x and "
    // is trimmed to "x and" and then cut to "x ", which can stand inside the brackets.
    APart = APart.trimmed();
    APart.chop(3);
    // The conditions of one group must be met by one row. With surname A and first name B asked
    // for, a subject passes if it is A B now or if one history row is A B; being A now and B in an
    // old row is not enough.
    AMain += QStringLiteral("((") + APart + QStringLiteral(") or ") + CRLF + QLatin1Char('(') + h + QStringLiteral(")) and ");
}

// The short window's values handed to the next full window ("Полный фильтр").
bool& ShortValuesPending()
{
    // A function-level static, shared by the two window classes of the program: the short window
    // raises it in FullFilterBtnClick, and the full window lowers it in SetClearDefaults.
    static bool pending = false;
    return pending;
}

} // namespace

// Hands out the join that BuildAfterSubqueries also uses for accruals, so conditions written
// elsewhere against it can rely on the same aliases. The left join keeps accruals that have no UIN
// row. Of the log rows of one GUID the highest id is taken: with ids 5, 9 and 12 the state comes
// from row 12.
QString AccrualsTable()
{
    return QString::fromLatin1(kAccrualsJoin);
}

// The base constructor has already built the tabs and rows of UrFizDecl, so Tab and Op can be used
// from the first line. What follows adds the parts a declaration can't express: history boxes,
// queue roles, blocks of special conditions, embedded parts, the payments register and the plug-in
// host.
TUrFizFilterFrm::TUrFizFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(UrFizDecl(), AParent)
{
    setObjectName(QStringLiteral("UrFizFilterFrm"));
    // Opens a nested filter window for a block of special conditions. BuildSpecial hands this
    // callback to BuildSpecialCondition together with the pair that receives the resulting SQL and
    // description.
    RunSubFilter = [this](const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr) {
        int unp = 0;
        if (AClass == QLatin1String("TUppJournalFilterFrm")) {
            try {
                // Only the receipts window needs a payments register, worked out from the register
                // this window was opened for. If it can't be found, 0 is passed and the nested
                // window still opens.
                unp = services::GetUNPReestrForArDogType(services::GetFirstReestrID(&ReestrMenuItem));
            } catch (const std::exception&) {
                unp = 0;
            }
        }
        // the object windows start empty, without their register's defaults
        const bool full = AClass == QLatin1String("TAppartFilterFrm") || AClass == QLatin1String("TLandFilterFrm");
        // FullClear is set for the premises and land windows alone, and the payments register
        // stays 0 for any class other than the receipts window.
        return RunSpecialPicker(this, AClass, AWorkName, AWhere, AStr, {.FullClear = full, .UNPReestr = unp});
    };
    AddBookPickers(*this,
        {{"PaspType", "actPaspType", "Справочник организаций, выдавших документ"}, {"MassOperProtocol", "actMassOperProtocol"},
            {"PlatRai", "actPlatRai", "Справочник районов плательщиков"}, {"TelVlad", "actTelVlad", "Справочник должностей"},
            {"TelType", "actTelType", "Справочник типов телефонов"},
            {"CheckName", "actCheckName", "Классификатор наименований признаков"},
            {"BalansName", "actBalans", "Справочник финансовых результатов"},
            {"SubjType", "actSubjType", "Классификатор типов субъектов права"},
            {"BalObjOwnerType", "actBalObjOwnerType", "Классификатор типов субъектов права"},
            {"BalObjVidSob", "actBalObjVidSob", "Классификатор видов собственности"},
            {"BalObjHozVed", "actBalObjHozVed", "Классификатор видов права пользования"},
            {"CostName", "actCost", "Справочник типов экономических показателей"},
            {"CodeName", "actCode", "Справочник наименований классификационных кодов"},
            {"BankrotState", "actBankrotState", "Классификатор состояний банкротства"},
            {"Bankrot", "actBankrot", "Классификатор стадий банкротства"},
            {"BankrotSK", "actBankrotSK", "Классификатор стадий банкротства"},
            {"ArhReason", "ArhReasonBtn", "Справочник причин сдачи в архив"},
            {"BalObj", "actBalObj", "", false, nullptr, "sAppart"}, {"TEObjID", "actTEObj", "", false, nullptr, "sAppart"}});
    // This box governs two things: whether the names group is also looked up in UrFizNameHist, and
    // whether ColumnFor swaps the INN column for the list of INNs of all times. WithPaspHist below
    // does the same for the documents group alone. ClearOwn resets the first to off and the second
    // to on.
    WithHistEdit = new QCheckBox(U("с учетом истории"), Tab(QStringLiteral("MainTab")));
    WithHistEdit->setObjectName(QStringLiteral("WithHistEdit"));
    WithPaspHist = new QCheckBox(U("с учетом истории"), Tab(QStringLiteral("DocComTab")));
    WithPaspHist->setObjectName(QStringLiteral("WithPaspHist"));
    // Both boxes go in before the last item of the page body, so that item stays at the bottom of
    // the tab.
    for (auto [cb, tab] : {std::pair {WithHistEdit, "MainTab"}, std::pair {WithPaspHist, "DocComTab"}})
        if (QBoxLayout* v = PageBody(Tab(QString::fromLatin1(tab))))
            v->insertWidget(v->count() - 1, cb);

    // the queue's roles
    using Self = TUrFizFilterFrm;
    // The tree is static and serves each window of the class, so it must hold nothing that belongs
    // to one window. The built widgets are reached through the members named in it.
    static const forms::TNode kQueueRoles = forms::Group(U("Участие в очереди"), forms::TLayout::Vertical,
        {
            forms::Panel(forms::TLayout::Horizontal,
                {
                    forms::Button(ORMEL_MEMBER(CMCIsApplicantEdit), U("Заявитель")),
                    forms::Button(ORMEL_MEMBER(CMCApplicantIsOsnEdit), U("основной")),
                })
                .Tight(),
            forms::Panel(forms::TLayout::Horizontal,
                {
                    forms::Button(ORMEL_MEMBER(CMCIsFamilyEdit), U("Член семьи заявителя")),
                    forms::Button(ORMEL_MEMBER(CMCFamilyIsOsnEdit), U("основного")),
                })
                .Tight(),
        });
    QWidget* queues = Tab(QStringLiteral("CMCTab"));
    forms::TBuiltForm built;
    // Building the tree sets the four role members. The connections below read those pointers, so
    // they must come after this call.
    QWidget* box = forms::BuildWidget(built, *this, kQueueRoles, queues, nullptr);
    // The box itself is passed on, because CMCSwitched acts differently for a role and for its
    // "main applicant" companion and also tests which widget has the focus.
    for (QCheckBox* role : {CMCIsApplicantEdit, CMCApplicantIsOsnEdit, CMCIsFamilyEdit, CMCFamilyIsOsnEdit})
        connect(role, &QCheckBox::toggled, this, [this, role] { CMCSwitched(role); });
    if (ui::TOrmelComboBox* cmc = Op(QStringLiteral("CMC")))
        connect(cmc, &QComboBox::currentIndexChanged, this, [this, cmc] { CMCSwitched(cmc); });
    if (QBoxLayout* v = PageBody(queues))
        v->insertWidget(v->count() - 1, box);

    // the blocks of special conditions, each built in the window the table names
    const struct {
        // Pair and Button point to members of the window. AddSpecialConditionGroup fills them, so
        // they are empty until the loop below has run for the row.
        TSpecialCondition* Pair;
        QPushButton** Button;
        const char* Tab;
        const char* Group;
        // The stem is built into the names of the block's widgets: "LArenda" gives a clear button
        // called ClearLArendaFilter, which is looked up by that name further down.
        const char* Stem;
        const char* Caption;
        const char* Class; // empty: a button of its own below
        const char* WorkName;
    } blocks[] = {{&MoreArenda, &ArendaFilterBtn, "ArTab", "Особые условия фильтрации по договорам НЕЖИЛОГО ФОНДА", "Arenda",
                      "Построить особые условия фильтрации объектов", "TArendaFilterFrm", "sArenda"},
        {&MoreLArenda, &LMDButton1, "ArTab", "Особые условия фильтрации по договорам ЗЕМЕЛЬНЫХ УЧАСТКОВ", "LArenda",
            "Построить особые условия фильтрации объектов", "TLArendaFilterFrm", "sLArenda"},
        {&MorePPJournal, &PPJournalFilterBtn, "ArTab", "Особые условия фильтрации по поступлениям", "PPJournal",
            "Построить особые условия фильтрации поступлений", "TUppJournalFilterFrm", ""},
        {&MoreIsk, &IskFilterBtn, "IskTab", "Особые условия фильтрации по искам", "Isk",
            "Построить особые условия фильтрации по искам", "TIskReestrFilterFrm", ""},
        {&MoreOwnerSubj, &UrFizFilterBtn, "ObjectSheet", "Особые условия фильтрации по субъектам", "OwnerSubj",
            "Построить особые условия фильтрации субъектов", "TUrFizFilterFrm", "sUrFiz"},
        {&MoreBalObj, &BalObjFilterBtn, "BalObjTab", "Особые условия фильтрации по объектам ", "BalObj",
            "Построить особые условия фильтрации объектов", "", ""},
        {&MoreCMC, &CMCFilterBtn, "CMCTab", "Особые условия фильтрации по очередям", "CMC",
            "Построить особые условия фильтрации по очередям", "TCMCFilterFrm", "sCMC"},
        {&MoreMZK, &MZKFilterBtn, "MZKTab", "Особые условия фильтрации по земельному контролю", "MZK",
            "Построить особые условия фильтрации", "TzkMainFilterFrm", "sMZK"},
        {&MoreMIK, &MIKFilterBtn, "MIKTab", "Особые условия фильтрации по имущественному контролю", "MIK",
            "Построить особые условия фильтрации", "TzkMainFilterFrm", "sMIK"},
        {&MoreTEObj, &LMDButton5, "TransferEstateTab", "Особые условия фильтрации по переданным объектам", "TEObj",
            "Построить особые условия фильтрации по переданным объектам", "TAppartFilterFrm", "sAppartTable"}};
    for (const auto& b : blocks) {
        // This call creates the button, so its caption and its connection can be set only
        // afterwards.
        AddSpecialConditionGroup(Tab(QString::fromLatin1(b.Tab)), U(b.Group), *b.Pair, *b.Button, QString::fromLatin1(b.Stem));
        (*b.Button)->setText(U(b.Caption));
        // The block for objects has an empty class and gets a menu instead, because its conditions
        // may come from either of two windows.
        if (*b.Class)
            connect(*b.Button, &QPushButton::clicked, this,
                [this, pair = b.Pair, cls = QString::fromLatin1(b.Class), work = QString::fromLatin1(b.WorkName)] {
                    // The pointer and the two names are copied into the lambda because the table
                    // is local to the constructor and is gone by the time of a click. A nested
                    // subject window is also created on the click and not here, so a subject
                    // window inside a subject window doesn't build itself without end.
                    BuildSpecial(*pair, cls, work);
                });
    }
    // The names given by stem are replaced with these after the loop, once the buttons exist.
    LMDButton1->setObjectName(QStringLiteral("LMDButton1"));
    LMDButton5->setObjectName(QStringLiteral("LMDButton5"));
    // The clear buttons are found by their stem names and renamed. The search relies on the names
    // from the loop, so changing a stem in the table means changing it here too; a button that
    // isn't found is passed over.
    for (const auto& [stem, name] : {std::pair {"ClearLArendaFilter", "LMDButton2"},
             std::pair {"ClearOwnerSubjFilter", "ClearUrFizFilter"}, std::pair {"ClearTEObjFilter", "LMDButton6"}})
        if (auto* clear = findChild<QPushButton*>(QString::fromLatin1(stem)))
            clear->setObjectName(QString::fromLatin1(name));
    UrFizFilterBtn->setObjectName(QStringLiteral("UrFizFilterBtn"));
    // the objects' conditions in the premises or the land window, as the user picks
    ChooseBalObjPM = new QMenu(BalObjFilterBtn);
    ChooseBalObjPM->setObjectName(QStringLiteral("ChooseBalObjPM"));
    ChooseObjPM_Appart = ChooseBalObjPM->addAction(U("Имущество"));
    ChooseObjPM_Appart->setObjectName(QStringLiteral("ChooseObjPM_Appart"));
    ChooseObjPM_Land = ChooseBalObjPM->addAction(U("Земля"));
    ChooseObjPM_Land->setObjectName(QStringLiteral("ChooseObjPM_Land"));
    // The number passed is kept in BalObjReestr. It picks the nested window now and the table of
    // the subselect later: 80 leads to Appart and 20 to Land.
    connect(ChooseObjPM_Appart, &QAction::triggered, this, [this] { BuildBalObjSpecial(80); });
    connect(ChooseObjPM_Land, &QAction::triggered, this, [this] { BuildBalObjSpecial(20); });
    // With a menu set, a press on the button offers the choice of window instead of building
    // anything itself.
    BalObjFilterBtn->setMenu(ChooseBalObjPM);

    // the quick search's help
    if (QuickFilterGroup) {
        // The help exists only where the base class has made a quick search group, so QAboutBtn
        // and QuickFilterAboutFrm may stay unset in the window.
        QAboutBtn = new QPushButton(QStringLiteral("?"), QuickFilterGroup);
        QAboutBtn->setObjectName(QStringLiteral("QAboutBtn"));
        QAboutBtn->setFixedWidth(28);
        if (QLayout* l = QuickFilterGroup->layout())
            l->addWidget(QAboutBtn);
        static const forms::TNode kQuickFilterAbout
            = forms::Group(ORMEL_MEMBER(QuickFilterAboutFrm), U("Быстрый поиск"), forms::TLayout::Vertical,
                {
                    forms::Panel(forms::TLayout::Horizontal,
                        {
                            forms::Group(U("Основные данные"), forms::TLayout::Vertical,
                                {forms::Label(U("   - Код;\n   - ИНН;\n   - ОГРН/ОГРНИП;\n   - Организационная форма (литера);\n"
                                                "   - Наименование;\n   - Полное наименование;\n   - Фамилия;\n   - Имя;\n"
                                                "   - Отчество;\n   - Дата рождения."))}),
                            forms::Group(U("Удостоверение личности"), forms::TLayout::Vertical,
                                {forms::Label(U("   - Серия;\n   - Номер;\n   - Кем выдано."))}),
                            forms::Group(U("Основной адрес"), forms::TLayout::Vertical,
                                {forms::Label(U("   - Регион;\n   - Населенный пункт/город;\n   - Населенный пункт города;\n"
                                                "   - Улица;\n   - Дом;\n   - Литера;\n   - Корпус;\n   - Адресный ориентир."))}),
                        })
                        .Tight(),
                    forms::Label(U("\n  Поиск осуществляется с учетом истории наименований и удостоверений личности.\n  "
                                   "Разделителем критериев являются символы: пробел, запятая.\n  Порядок критериев в "
                                   "строке поиска значения не имеет.")),
                    forms::Panel(forms::TLayout::Horizontal,
                        {forms::Stretch(), forms::Button(ORMEL_MEMBER(CloseQuickFilterAboutBtn), U("Закрыть"))})
                        .Tight(),
                });
        forms::BuildWidget(built, *this, kQuickFilterAbout, Tab(QStringLiteral("MainTab")), nullptr);
        // The help panel starts hidden at the top of the main tab. The two connections below show
        // and hide the same widget, so it isn't rebuilt on each press.
        QuickFilterAboutFrm->hide();
        if (QBoxLayout* v = PageBody(Tab(QStringLiteral("MainTab"))))
            v->insertWidget(0, QuickFilterAboutFrm);
        connect(QAboutBtn, &QPushButton::clicked, QuickFilterAboutFrm, &QWidget::show);
        connect(CloseQuickFilterAboutBtn, &QPushButton::clicked, QuickFilterAboutFrm, &QWidget::hide);
    }

    // The hosts are places on the tabs. The parts themselves are made later, from showEvent, so
    // the Made callback set next is in place before the first of them appears.
    FEmbedded.AddHosts(*this, kSubjectParts);
    // Runs for each part as it is made, to give it the state it can't know by itself. It goes by
    // the part's kind for the address and by its interface for the payments.
    FEmbedded.Made = [this](const QString& AKind, IEmbeddedFilterPart& APart) {
        if (AKind == QLatin1String("BalObjAdr"))
            APart.Clear(true); // the objects' address starts empty, with no default town
        // The payments part is told the register of the window and the chosen payments register. A
        // choice made before the part existed reaches it here; later choices reach it through the
        // combo's handler below.
        if (auto* payments = dynamic_cast<IEmbeddedPaymentsPart*>(&APart))
            payments->SetUNPReestr(services::GetFirstReestrID(&ReestrMenuItem), UNPReestr(), 0);
    };
    // the payments register the accruals must belong to, above the payments part
    if (QWidget* host = FEmbedded.Host(QStringLiteral("UNP"))) {
        static const forms::TNode kUNPReestr = forms::Panel(forms::TLayout::Horizontal,
            {
                forms::Field(ORMEL_MEMBER(UNPReestrDBEdit), "", U("БЛОК")).WithStretch(1),
                forms::Label(U("Если пусто, то любой")),
            })
                                                   .Tight();
        // The register row is built into the host's own layout, which AddHosts must have created
        // as a box layout; the static cast doesn't check this.
        static_cast<QBoxLayout*>(host->layout())->addWidget(forms::BuildWidget(built, *this, kUNPReestr, host, nullptr));
        // The combo is filled before its signal is connected. Adding the first item to an empty
        // combo changes the current index and would otherwise run the handler at once.
        FillUNPReestrs();
        connect(UNPReestrDBEdit, &QComboBox::currentIndexChanged, this, [this] {
            // Before the payments tab has been made there is no part, the cast gives null, and the
            // choice simply waits in the combo.
            if (auto* payments = dynamic_cast<IEmbeddedPaymentsPart*>(FEmbedded.Part(QStringLiteral("UNP")))) {
                try {
                    payments->SetUNPReestr(services::GetFirstReestrID(&ReestrMenuItem), UNPReestr(), 0);
                } catch (const std::exception&) {
                    // the part keeps its register
                }
            }
        });
    }

    // The plug-ins don't see the window class. They get this set of callbacks, which capture the
    // window and so must not outlive it; the destructor detaches the plug-ins for that reason.
    plugins::TPluginFilterSite site;
    site.CreateTab = [this](const QString& ACaption, bool AShowExistsPanel) {
        T_FilterPluginFrm* frm = CreateNewTab(ACaption, AShowExistsPanel);
        // A missing page is reported as an exception, because the callbacks made below keep the
        // page pointer and would otherwise use null on their first call.
        if (!frm)
            throw EOrmelError(U("Страница модуля расширения не создана"));
        plugins::TPluginFilterTabSite t;
        t.SetWhereSQLText = [frm](const QString& AText) { frm->SetWhereSQLText(AText); };
        t.SetDescText = [frm](const QString& AText) { frm->SetDescText(AText); };
        t.SetExistsSQLText = [frm](const QString& AText) { frm->SetExistsSQLText(AText); };
        t.SetFilterButtonAction = [frm](QAction* AAction) { frm->SetFilterButtonAction(AAction); };
        return t;
    };
    site.ShowForSpecialFilteringConditions = [this] { return ShowForSpecialFilteringConditions(); };
    // The texts are read at the moment a plug-in asks, so it gets the result of the latest build
    // and not the state at construction.
    site.WhereFilterSQL = [this] { return WhereFilterSQL; };
    site.FilterStr = [this] { return FilterStr; };
    // The site is moved into the host, after its last callback is set. Init and PluginFace take
    // the interface from this host, so it has to exist before either is called.
    FPluginHost = std::make_unique<plugins::TPluginFilterFormHost>(std::move(site));
}

TUrFizFilterFrm::~TUrFizFilterFrm()
{
    // The plug-ins are detached while the window and its host are still whole. The catch takes
    // everything because an exception that leaves a destructor ends the program.
    try {
        plugins::GetPluginManager().UnInitFormPlugins(this);
    } catch (...) {
        // the manager is gone with the program
    }
    // the payments register chosen survives the program
    if (UNPReestrDBEdit && !GlobalInfo().Files.OrmelIni.isEmpty())
        QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
            .setValue(QStringLiteral("UrFizFilterForm/UNPReestr"), UNPReestr());
}

void TUrFizFilterFrm::FillUNPReestrs()
{
    // The empty first item carries 0, which stands for any register. UNPReestr returns it,
    // SetUNPReestr falls back to index 0, and BuildAfterSubqueries writes no register condition
    // for it.
    UNPReestrDBEdit->addItem(QString(), 0);
    // Without services there is no reference book to read, and the combo is left with the empty
    // choice.
    if (!services::HasServices())
        return;
    try {
        db::TDataSet& regs = services::Services().RefBook(QStringLiteral("SpUNPReestrCDS"));
        // The book is shared through the services, so it is opened only if nobody has done so yet.
        if (!regs.Active())
            regs.Open();
        // The field may be absent from the book. Then the pointer is null and no register is held
        // back; where the field exists, rows with a value other than "Y" are left out.
        const db::TField* enabled = regs.FindField(QStringLiteral("Enabled"));
        for (regs.First(); !regs.Eof(); regs.Next())
            if (!enabled || enabled->AsString() == QLatin1String("Y"))
                UNPReestrDBEdit->addItem(
                    regs.FieldByName(QStringLiteral("Name")).AsString(), regs.FieldByName(QStringLiteral("ID")).AsInteger());
    } catch (const std::exception&) {
        // no payments registers offered: any
    }
}

int TUrFizFilterFrm::UNPReestr() const
{
    // The combo exists only if the payments part got a host. Without it the answer is 0, the same
    // as for the empty choice, so callers need no check of their own.
    return UNPReestrDBEdit ? UNPReestrDBEdit->currentData().toInt() : 0;
}

void TUrFizFilterFrm::SetUNPReestr(int AUNPReestr)
{
    if (!UNPReestrDBEdit)
        return;
    // A register that the list no longer offers, for example one saved earlier and since disabled,
    // gives -1 here and selects the empty item.
    const int at = UNPReestrDBEdit->findData(AUNPReestr);
    UNPReestrDBEdit->setCurrentIndex(at < 0 ? 0 : at);
}

// Can run more than once for a window: ShowForSpecialFilteringConditions calls it again with the
// item of the subject register.
bool TUrFizFilterFrm::Init(int RM)
{
    TCriteriaFilterFrm::Init(RM);
    try {
        // Detaching first keeps a repeated Init from attaching the same plug-ins twice.
        plugins::GetPluginManager().UnInitFormPlugins(this);
        plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPFilterForm>(), plugins::pbFilter);
    } catch (const std::exception&) {
        // a plug-in that fails is reported by the manager; the window works without it
    }
    return true;
}

// Gives out the same interface that Init hands to the plug-ins. It belongs to FPluginHost and is
// valid as long as the window lives.
IOPUnknown* TUrFizFilterFrm::PluginFace()
{
    return FPluginHost->Intf<IOPFilterForm>();
}

T_FilterPluginFrm* TUrFizFilterFrm::CreateNewTab(const QString& ACaption, bool AShowExistsPanel)
{
    T_FilterPluginFrm* frm = plgCreateFilterTab(PageControl, ACaption, AShowExistsPanel);
    // The page's own SQL box is shown just to those who may write SQL in filters.
    if (frm)
        frm->MoreSQLMemo->setVisible(CanUseFilterSQL());
    return frm;
}

// Runs the window as a picker of special conditions on behalf of a plug-in. The result is 1 when
// the user accepts and 2 for any other way of closing; the plug-in then reads the conditions
// through the site's WhereFilterSQL and FilterStr.
int TUrFizFilterFrm::ShowForSpecialFilteringConditions()
{
    PrepareAsPicker(false);
    try {
        // The register item may be missing from the user's tree, and then Init isn't called and
        // the window opens as it was.
        if (const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")))
            Init(int(item->ID));
    } catch (const std::exception&) {
        // the window keeps its item
    }
    return exec() == QDialog::Accepted ? 1 : 2;
}

void TUrFizFilterFrm::FinishComposedWhere(QString& AWhere)
{
    // the plug-in pages' conditions, outside the negation and the sub-objects
    GetPluginFilterSQL(PageControl, AWhere);
}

// The common way from a block's button or menu to a nested window. What comes back is kept in the
// pair and read through SQL() and Str() by BuildOwnConditions and BuildAfterSubqueries when this
// window builds its own filter.
void TUrFizFilterFrm::BuildSpecial(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName)
{
    BuildSpecialCondition(RunSubFilter, APair, AClass, AWorkName);
}

void TUrFizFilterFrm::BuildBalObjSpecial(int AReestr)
{
    // the register counts for the next build also when the window is cancelled
    BalObjReestr = AReestr;
    // The class and the work name are chosen by the same test as the table name in
    // BuildOwnConditions: 80 is the premises case and any other number the land case. A third kind
    // of object would need a branch in both places.
    BuildSpecial(MoreBalObj, AReestr == 80 ? QStringLiteral("TAppartFilterFrm") : QStringLiteral("TLandFilterFrm"),
        AReestr == 80 ? QStringLiteral("sAppartTable") : QStringLiteral("sLandTable"));
}

// Keeps the queue combo and the four role boxes consistent, since the queue condition in
// BuildAfterSubqueries is written only when the combo says "Да" or "Нет" and at least one role is
// ticked.
void TUrFizFilterFrm::CMCSwitched(QObject* ASender)
{
    // only what the user changes moves the others
    auto* w = qobject_cast<QWidget*>(ASender);
    // The focus test also stops recursion. The setChecked and setCurrentIndex calls below send the
    // same signals back into this method, but from widgets without the focus, so those calls end
    // here. ClearOwn relies on this as well.
    if (!w || !w->hasFocus())
        return;
    ui::TOrmelComboBox* cmc = Op(QStringLiteral("CMC"));
    if (!cmc)
        return;
    // Fills in "Да" for an empty combo only. A user who has chosen "Нет" and then ticks a role
    // keeps "Нет".
    auto setYes = [cmc] {
        if (cmc->currentText().isEmpty())
            cmc->setCurrentIndex(cmc->findText(QString::fromUtf8("Да")));
    };
    if (ASender == cmc) {
        // No answer in the combo means no queue criterion, so the roles are dropped with it.
        if (cmc->currentText().isEmpty()) {
            for (QCheckBox* c : {CMCIsApplicantEdit, CMCApplicantIsOsnEdit, CMCIsFamilyEdit, CMCFamilyIsOsnEdit})
                c->setChecked(false);
        } else if (!CMCIsApplicantEdit->isChecked() && !CMCIsFamilyEdit->isChecked()) {
            // An answer without a role would produce no condition, so the main applicant is taken.
            // Choosing "Да" in an empty tab therefore ticks "Заявитель" and "основной"; if either
            // role is already ticked, nothing changes.
            CMCIsApplicantEdit->setChecked(true);
            CMCApplicantIsOsnEdit->setChecked(true);
        }
        return;
    }
    // The two pairs follow the same rules: a role with the box that narrows it to the main
    // applicant.
    for (auto [role, main] :
        {std::pair {CMCIsApplicantEdit, CMCApplicantIsOsnEdit}, std::pair {CMCIsFamilyEdit, CMCFamilyIsOsnEdit}}) {
        if (ASender == role) {
            if (role->isChecked())
                setYes();
            // The narrowing box follows its role both ways. Ticking "Заявитель" also ticks
            // "основной", and the user may untick the latter afterwards to include other
            // applicants.
            main->setChecked(role->isChecked());
        } else if (ASender == main && main->isChecked()) {
            // Ticking the narrowing box brings its role with it, because the SQL reads it only
            // inside the role's branch. Unticking it leaves the role as it is.
            setYes();
            role->setChecked(true);
        }
    }
    // When the last box goes, the criterion goes too. If "Заявитель" was the only role, unticking
    // it clears "основной" above and then empties the combo here.
    if (!CMCIsApplicantEdit->isChecked() && !CMCApplicantIsOsnEdit->isChecked() && !CMCIsFamilyEdit->isChecked()
        && !CMCFamilyIsOsnEdit->isChecked())
        cmc->setCurrentIndex(cmc->findText(QString()));
}

// Adapts the window to the register it was opened for: captions, rows and tabs. It may run again
// for another register, so each step sets its state outright instead of adding to the previous
// one. Tabs hidden here are left out of the filter by RowTakesPart.
void TUrFizFilterFrm::PrepareForReestr()
{
    // the subject's own address lays out its extra fields for the window's register
    try {
        // With no register item, or when the register can't be determined, the address part gets
        // 0.
        FEmbedded.SetReestr(QStringLiteral("Adr"), ReestrMenuItem.ID != 0 ? services::GetFirstReestrID(&ReestrMenuItem) : 0);
    } catch (const std::exception&) {
        FEmbedded.SetReestr(QStringLiteral("Adr"), 0);
    }
    // a tree without the item of a kind of subject shows what that kind would
    auto same = [this](const char* AItem, bool AExact, bool AUnknown) {
        // AUnknown is the answer when the window has no register item or the comparison fails.
        // Callers choose it so that doubt has the less harmful effect: rows of persons stay
        // visible, while the tab of transferred property stays hidden.
        if (ReestrMenuItem.ID == 0)
            return AUnknown;
        try {
            // An exact match asks for the same item; otherwise an overlap is enough, so a mixed
            // register can count as holding persons and organisations at once.
            return AExact ? services::IsReestrItemSameAs(&ReestrMenuItem, QString::fromLatin1(AItem))
                          : services::IsReestrItemOverlapping(&ReestrMenuItem, QString::fromLatin1(AItem));
        } catch (const std::exception&) {
            return AUnknown;
        }
    };
    // A register that is absent from the tree, or whose rights can't be read, counts as not
    // viewable. The filter and mark texts are required by the call and aren't used.
    auto mayView = [](const char* AWorkName) {
        try {
            const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QString::fromLatin1(AWorkName));
            QString filter, mark;
            return item && services::GetReestrItemViewRights(item, false, filter, mark);
        } catch (const std::exception&) {
            return false;
        }
    };
    // The register holds natural persons or entrepreneurs, or its content is unknown.
    const bool persons = same("rSpFiz", false, true) || same("rSpIP", false, true);
    // a person's rows (the birth and death dates among them) are not an organisation's: where the
    // register holds organisations and of persons only the entrepreneurs, they say whose they are
    const bool entrepreneursOnly = persons && !same("rSpFiz", false, true) && same("rSpUr", false, false);
    for (const char* row : {"SurName", "FirstName", "Patronymic", "Pol", "DatR", "DeathDat"}) {
        const QString name = QString::fromLatin1(row);
        SetRowVisible(name, persons);
        if (QLabel* label = RowLabel(name)) {
            // The original caption is saved on the label at the first run. Without it a second run
            // would read "Фамилия (ИП)" as the original and append the mark again, or leave it on
            // after a change of register.
            if (!label->property("OwnCaption").isValid())
                label->setProperty("OwnCaption", label->text());
            const QString own = label->property("OwnCaption").toString();
            label->setText(entrepreneursOnly ? own + QStringLiteral(" (ИП)") : own);
        }
    }
    // The quick search by identity document makes sense for persons only; the group box may be
    // missing, hence the lookup before the access.
    if (QCheckBox* pasp = QuickGroupCBs.count(QStringLiteral("InPasp")) ? QuickGroupCBs.at(QStringLiteral("InPasp")) : nullptr)
        pasp->setVisible(persons);
    // the financial results are the organisations': hidden where the register is known to hold persons
    const bool knownPersons = same("rSpFiz", false, false) || same("rSpIP", false, false);
    // The test differs from the one for persons: here an unknown register counts as not holding
    // them, so the four rows stay visible in doubt.
    for (const char* row : {"BalansName", "Balans", "BalansPeriod", "BalansGod"})
        SetRowVisible(QString::fromLatin1(row), !knownPersons);
    // Exact on purpose: a register that merely overlaps with persons also has organisations, and
    // keeps the general captions.
    const bool exactPersons = same("rSpFiz", true, false);
    // Within this loop persons is the caption for a register of persons and hides the flag of the
    // same name declared above.
    for (auto [row, name, persons, other] : {std::tuple {"FullName", "FullNameLabel", "ФИО полностью", "Полное наим-ние"},
             std::tuple {"ShortName", "NameLabel", "ФИО кратко", "Краткое наим-ние"}})
        if (QLabel* label = RowLabel(QString::fromLatin1(row))) {
            label->setObjectName(QString::fromLatin1(name));
            label->setText(U(exactPersons ? persons : other));
        }
    // Hides the page without removing it. The widgets live on and Tab still finds them, which is
    // what RowTakesPart uses to test visibility.
    auto showTab = [this](const char* ATab, bool AShow) {
        PageControl->setTabVisible(PageControl->indexOf(Tab(QString::fromLatin1(ATab))), AShow);
    };
    // Shown just for the register of organisations itself; an overlap or an unknown register isn't
    // enough.
    showTab("TransferEstateTab", same("rSpUr", true, false));
    // Queues concern natural persons, so the tab needs both a register that may hold them and the
    // right to view the queue register.
    showTab("CMCTab", same("rSpFiz", false, true) && mayView("sCMC"));
    bool zk = false;
    try {
        zk = services::ReadConstValue(QStringLiteral("zkEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        zk = false;
    }
    // The control tabs need the zkEnabled constant to be "Y" and the view right to their own
    // register. A constant that can't be read counts as "N".
    showTab("MZKTab", zk && mayView("sMZK"));
    showTab("MIKTab", zk && mayView("sMIK"));
}

// Decides where the former names are searched: among the rows of Hist, or in the single Hist_Name
// column of the subject. If the constant can't be read, the rows are used.
bool TUrFizFilterFrm::MultiHist() const
{
    try {
        return services::ReadConstValue(QStringLiteral("UseUrFizMultiHist"), QStringLiteral("Y"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        return true;
    }
}

// Tells the base class which rows it should turn into conditions by itself. Returning false here
// doesn't always mean that the criterion is ignored, since two rows are written by
// BuildOwnConditions.
bool TUrFizFilterFrm::RowTakesPart(const TCriterionDecl& ARow) const
{
    // Left to the base class, PaspSerNum would compare the text as typed, and "45-06 123456" can't
    // match a column from which blanks and dashes were removed.
    const QString key = CriterionNames(ARow.Name).Key;
    // written by the window itself: the series and number without separators, the former names
    if (key == QLatin1String("PaspSerNum") || key == QLatin1String("HistName"))
        return false;
    // a tab the register does not show takes no part
    for (const char* tab : {"TransferEstateTab", "CMCTab", "MZKTab", "MIKTab"}) {
        // The names must be those that PrepareForReestr may hide. A tab hidden there but missing
        // from this list would still filter by values the user can no longer see.
        QWidget* page = Tab(QString::fromLatin1(tab));
        // The row is matched by address or by name, so a copy of a declaration is recognised too.
        if (page && !PageControl->isTabVisible(PageControl->indexOf(page)))
            for (const TTabDecl& t : Decl().Tabs)
                if (QLatin1String(t.Name) == QLatin1String(tab))
                    for (const TCriterionDecl& r : t.Rows)
                        if (&r == &ARow || QLatin1String(r.Name) == QLatin1String(ARow.Name))
                            return false;
    }
    return true;
}

void TUrFizFilterFrm::SetClearDefaults()
{
    // the user's own base, where the department filters subjects by it
    try {
        if (services::ReadConstValue(QStringLiteral("UrFizFilterByUserBase"), QStringLiteral("N"), true) == QLatin1String("Y"))
            if (const int base = services::GetCurrentUserBaseID(); base > 0) {
                // The default is set as an operator plus a ticked value, just as the user would
                // set it, and can be seen and removed in the window. A base number of 0 or less
                // leaves the row empty.
                SetOp(QStringLiteral("Base"), QStringLiteral("="));
                CheckIDs(QStringLiteral("Base"), {base});
            }
    } catch (const std::exception&) {
        // the base is a help, the window works without it
    }
    // The flag is lowered before the values are read, so they fill one window and a later clear
    // gives empty fields again.
    if (ShortValuesPending()) {
        // the short window's values, once
        ShortValuesPending() = false;
        const services::TUrFizFieldsRec& r = services::NewUrFizFields();
        // These names are the row keys, equal in both windows. Six text fields are taken over.
        const std::pair<const Variant*, const char*> texts[] = {{&r.SurName, "SurName"}, {&r.FirstName, "FirstName"},
            {&r.Patronymic, "Patronymic"}, {&r.PaspSer, "PaspSer"}, {&r.PaspNum, "PaspNum"}, {&r.PaspOrg, "PaspOrg"}};
        // Fields the user left empty in the short window were cleared by SetUrFizFieldsForNew and
        // are passed over here.
        for (auto [v, name] : texts)
            if (!v->IsEmptyOrNull())
                SetText(QString::fromLatin1(name), v->AsString());
    }
}

// The parts are made on the first display and not in the constructor, which keeps a window that is
// only prepared cheap. The base class goes first, then the parts due are made, then they are told
// that they are visible.
void TUrFizFilterFrm::showEvent(QShowEvent* AEvent)
{
    TCriteriaFilterFrm::showEvent(AEvent);
    FEmbedded.MakeShown(*this);
    FEmbedded.Shown();
}

// Limits the tree of subregisters to the registers in question. Other criteria get an empty text,
// which means no limit.
QString TUrFizFilterFrm::TreeListFilter(const QString& ACriterion) const
{
    if (ACriterion != QLatin1String("PodReestr"))
        return {};
    // The registers ticked in the window come first. With none ticked, those of the window's
    // register item are used.
    std::vector<int> registers = GetCheckComboIDArray(dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("Reestr"))));
    if (registers.empty())
        registers.assign(ReestrMenuItem.ReestrIDList.begin(), ReestrMenuItem.ReestrIDList.end());
    // With no register known the tree isn't limited; an empty list inside "in ()" would be invalid
    // SQL.
    if (registers.empty())
        return {};
    QStringList ids;
    for (int r : registers)
        ids << QString::number(r);
    // Registers 3 and 7, for example, give "Reestr_ID in (3,7)".
    return QStringLiteral("Reestr_ID in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TUrFizFilterFrm::hideEvent(QHideEvent* AEvent)
{
    // The parts are told before the base class handles the event, the reverse of showEvent.
    FEmbedded.Hidden();
    TCriteriaFilterFrm::hideEvent(AEvent);
}

// Resets what the base class doesn't know of: the embedded parts, the special conditions, the
// queue roles, the history boxes and the plug-in pages. The pointers are tested because some of
// these pieces exist only under conditions.
void TUrFizFilterFrm::ClearOwn(bool /*AFullClear*/)
{
    FEmbedded.Clear(true); // reset whole: the address parts take no default town here
    // A clear returns to the payments register saved by the last window that closed, not to the
    // empty choice. The key has to stay equal to the one written by the destructor.
    if (UNPReestrDBEdit && !GlobalInfo().Files.OrmelIni.isEmpty())
        SetUNPReestr(QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
                         .value(QStringLiteral("UrFizFilterForm/UNPReestr"), 0)
                         .toInt());
    // A new pair of special conditions has to be added here as well, or its SQL would survive a
    // clear and go on filtering. Pairs whose memo wasn't built are skipped.
    for (TSpecialCondition* p : {&MoreArenda, &MoreLArenda, &MorePPJournal, &MoreCMC, &MoreIsk, &MoreOwnerSubj, &MoreBalObj,
             &MoreMZK, &MoreMIK, &MoreTEObj})
        if (p->SQLMemo)
            p->Clear();
    // These changes reach CMCSwitched, which ignores them because the boxes don't have the focus.
    for (QCheckBox* c : {CMCIsApplicantEdit, CMCApplicantIsOsnEdit, CMCIsFamilyEdit, CMCFamilyIsOsnEdit})
        if (c)
            c->setChecked(false);
    if (ui::TOrmelComboBox* cmc = Op(QStringLiteral("CMC")))
        cmc->setCurrentIndex(cmc->findText(QString()));
    // The two history boxes have opposite defaults: old identity documents are searched from the
    // start, former names only on request.
    if (WithPaspHist)
        WithPaspHist->setChecked(true);
    if (WithHistEdit)
        WithHistEdit->setChecked(false);
    if (QuickFilterAboutFrm)
        QuickFilterAboutFrm->hide();
    ClearPluginFilters(PageControl);
}

void TUrFizFilterFrm::ExtInit(const QString& AName, const QString& AINN)
{
    SetText(QStringLiteral("Name"), AName);
    SetText(QStringLiteral("INN"), AINN);
}

// The function returns one text for the subject, so comparing it for equality or order would be
// meaningless. BuildOwnConditions therefore refuses operators other than "Содержит" and "Не
// содержит" in this mode.
QString TUrFizFilterFrm::ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const
{
    // the INN with its history: the subject's INNs of all times in one text
    if (CriterionNames(ARow.Name).Key == QLatin1String("INN") && WithHistEdit->isChecked())
        return QStringLiteral("dbo.GetHistINNListStr($M.ID,1)");
    return TCriteriaFilterFrm::ColumnFor(ARow, AOperator);
}

// Runs before the subqueries are assembled, and works on the texts the base class has collected
// per group in AState.Parts. The order matters: a part must be complete before it is joined into
// main or wrapped in a subselect. A condition is expected to end in "and" so that the next can
// follow.
void TUrFizFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    FEmbedded.Build(AState);
    // IsNull makes a stage without a mark count as "N". "Нет" thus finds stages marked "N" and
    // unmarked ones, and an empty operator adds nothing. The condition joins the group of the
    // stage's other criteria and holds for the same stage.
    if (const QString op = OpText(QStringLiteral("NoPenjaEdit")); op == U("Да") || op == U("Нет"))
        AState.Parts[QStringLiteral("bankrotstep")] += CRLF
            + (op == U("Да") ? U("(IsNull(BankrotStep.NoPenja,'N') = 'Y') /*Запрет пени (да)*/ and ")
                             : U("(IsNull(BankrotStep.NoPenja,'N') <> 'Y') /*Запрет пени (нет)*/ and "));
    const QString innOp = OpText(QStringLiteral("INN")).toUpper();
    // Applies when the INN row has a value. Any operator but the two is refused with a message,
    // and Aborted is set so that the caller drops the build; the steps below are not reached.
    if (WithHistEdit->isChecked() && HasValue(QStringLiteral("INN")) && innOp != U("СОДЕРЖИТ") && innOp != U("НЕ СОДЕРЖИТ")) {
        services::ShowError(U("Поиск по ИНН с учетом истории поддерживает только операции \"Содержит\"/\"Не содержит\"!"));
        AState.Aborted = true;
        return;
    }
    // the series and number as one text, the blanks and dashes the user typed not counted
    if (auto* serNum = dynamic_cast<QLineEdit*>(Editor(QStringLiteral("PaspSerNum"))))
        if (const TCriterionDecl* row = Criterion(QStringLiteral("PaspSerNum"))) {
            // The typed text gets the same treatment as the column in the declaration, which
            // strips blanks and dashes from the joined series and number. "45-06 123456" becomes
            // "4506123456" and matches however the parts were stored.
            QString typed = serNum->text();
            typed.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
            // The fragment without its first letter fits both "Заполнено" and "Не заполнено", the
            // operators that need no typed value. With any other operator an empty text adds no
            // condition.
            const QString op = OpText(QStringLiteral("PaspSerNum"));
            if (!typed.isEmpty() || op.contains(U("аполнено")))
                AddFilterCondition(QString::fromUtf8(row->Column), U(row->Caption), op, typed,
                    AState.Parts[QStringLiteral("pasp")], AState.FilterStr);
        }
    // The names group is complete at this point and goes into main; with the history box ticked, a
    // former name is enough.
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("names")], WithHistEdit->isChecked(),
        QStringLiteral("UrFizNameHist"), QStringLiteral("UrFiz_ID"), U("Наименование"));
    // Has to follow the series-and-number step above, which adds to the same part. Done earlier,
    // that condition would be lost from the filter.
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("pasp")], WithPaspHist->isChecked(), QStringLiteral("Pasp"),
        QStringLiteral("Key_ID"), U("Удостоверение личности"));

    // the former names: of the subject's history rows, in their own text or in the subject they point to
    if (auto* hist = dynamic_cast<QLineEdit*>(Editor(QStringLiteral("HistName")))) {
        // Two ways of storing former names are served. With several history rows, the search
        // covers the text kept in Hist and the name of the subject that Hist points to; otherwise
        // it covers one column of the subject itself.
        const QString op = OpText(QStringLiteral("HistName"));
        if (MultiHist()) {
            QString part;
            AddTextCondition(QStringLiteral("Hist.Hist_Name"), U("Преобразовано из"), op, hist, part, AState.FilterStr);
            // The second condition writes its description into a throwaway text, so the criterion
            // appears once in the description shown to the user.
            QString none;
            // The length after the first condition marks where the second begins, and is used
            // below to take them apart again.
            const qsizetype first = part.size();
            AddTextCondition(QStringLiteral("UrFiz.Name"), QString(), op, hist, part, none);
            if (!part.trimmed().isEmpty()) {
                // only the joining words change: the first condition's closing "and " becomes "Or "
                QString a = part.left(first), b = part.mid(first);
                // Both halves lose their closing "and" before being bracketed. With conditions A
                // and B the part becomes "(A Or B)". If the second is empty, the brackets hold A
                // alone.
                a = services::CutTrailingAnd(a.trimmed());
                b = services::CutTrailingAnd(b.trimmed());
                part = QLatin1Char('(') + a + (b.isEmpty() ? QString() : QStringLiteral(" Or ") + b) + QStringLiteral(")    ");
                AState.Parts[QStringLiteral("hist")] = part;
            }
        } else {
            // One column on the main table needs no subquery, so the condition goes straight into
            // main.
            AddTextCondition(QStringLiteral("$M.Hist_Name"), U("Преобразовано из"), op, hist, AState.Main, AState.FilterStr);
        }
    }
    // the representatives: the type of the owner rows first, also for "Отсутствует" with no name
    {
        // Compared in upper case so that the case of the operator's caption doesn't matter.
        const QString op = OpText(QStringLiteral("Owner")).toUpper();
        QString& repr = AState.Parts[QStringLiteral("repr")];
        // The type is put in front of whatever the name criterion wrote. For "Отсутствует" without
        // a name it is the whole condition: without it the subquery would look for owner rows of
        // any type and not for missing representatives.
        if (op == U("ОТСУТСТВУЕТ") || op == U("ЗАПОЛНЕНО") || op == U("НЕ ЗАПОЛНЕНО") || HasValue(QStringLiteral("Owner")))
            repr = U("SpOwnerType_ID=2 /*тип представителя*/ And ") + repr;
    }
    // the claims' special conditions take the place of their presence (shown on the combo)
    if (!MoreIsk.SQL().isEmpty())
        if (ui::TOrmelComboBox* isk = Op(QStringLiteral("Isk")))
            isk->setCurrentIndex(isk->count() - 1);
    // the owning subjects' own criteria and special conditions become the owner rows' condition
    {
        // The rows of this group use bare columns such as Name and INN, which get their meaning
        // only in the subselect on UrFiz built below. That is why the group has no subquery of its
        // own.
        QString subj = AState.Parts[QStringLiteral("ownersubj")];
        // The row criteria and the nested window's conditions are put together, so one owner must
        // meet both.
        if (!MoreOwnerSubj.SQL().isEmpty()) {
            subj += (subj.isEmpty() ? QString() : CRLF) + MoreOwnerSubj.SQL() + U("/*---Особые условия на субъекта---*/");
            AState.FilterStr += U("Субъекты(") + MoreOwnerSubj.Str() + QStringLiteral("),");
        }
        // With neither criteria nor special conditions no subselect is added, and the owners group
        // keeps just its type and date.
        if (!subj.trimmed().isEmpty()) {
            QString& owners = AState.Parts[QStringLiteral("owners")];
            // The closing "and" of the inner text is cut because a bracket follows it, and a new
            // one is put after the bracket to let the owners part continue.
            owners += (owners.isEmpty() ? QString() : CRLF)
                + QStringLiteral("Owners.SpOwner_ID in (Select M.ID From UrFiz M Where ") + CRLF
                + services::CutTrailingAnd(subj.trimmed()) + CRLF + QStringLiteral(") And");
        }
    }
    // the owned objects that meet the premises' or the land window's conditions
    if (!MoreBalObj.SQL().isEmpty()) {
        // Added to the same group as the kind of ownership, the right and the object's address, so
        // one owned object must satisfy them all.
        QString& obj = AState.Parts[QStringLiteral("balobj")];
        // The subselect gives its table the alias M. The table must be the one whose window
        // produced the conditions, and BalObjReestr, set by the menu, is what ties the two
        // together.
        obj += (obj.isEmpty() ? QString() : CRLF) + QStringLiteral("Owners.Key_ID in (Select M.ID From ")
            + (BalObjReestr == 80 ? QStringLiteral("Appart") : QStringLiteral("Land")) + QStringLiteral(" M Where ") + CRLF
            + services::CutTrailingAnd(MoreBalObj.SQL() + U("/*---Особые условия на объекты---*/")) + CRLF
            + QStringLiteral(") And");
        AState.FilterStr += U("Объекты(") + MoreBalObj.Str() + QStringLiteral("),");
    }
    // the transferred premises that meet the premises window's conditions
    if (!MoreTEObj.SQL().isEmpty()) {
        // Goes into a part of its own, apart from the other criteria of the transfer tab. The
        // premises meeting these conditions may therefore belong to a different transfer than the
        // one matching the date or name.
        AState.Parts[QStringLiteral("tespecial")] = QStringLiteral("t.Key_ID in (Select M.ID From Appart M Where ") + CRLF
            + QStringLiteral("      ") + MoreTEObj.SQL() + CRLF + QStringLiteral("             ")
            + U(") /*---Особые условия на переданное имущество---*/ And");
        AState.FilterStr += U("Передача имущества(") + MoreTEObj.Str() + QStringLiteral("),");
    }
}

// Runs once the subqueries are part of AState.Where. The conditions here need shapes that the
// declared subqueries don't offer, and they are appended to the finished text one after another,
// with their descriptions added to FilterStr.
void TUrFizFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    // a party of a claim that meets the claims window's conditions; the presence of claims gives way to it
    if (!MoreIsk.SQL().isEmpty()) {
        const QString pad(11, QLatin1Char(' '));
        // Inside the brackets m is the claim and hides the outer m, which is the subject. The
        // joins p, r and t bring in the main party of each side for use by the nested conditions,
        // while AllurFiz lists the parties of all three sides. A subject is thus found in
        // whichever role it took part.
        AppendDirect(AState.Where,
            QStringLiteral("m.ID in (select AllUrFiz.Subj_ID") + CRLF
                + QStringLiteral("from Isk m left outer join IskPlaintiff p  on m.ID = p.Isk_ID and IsNull(p.IsMain,'N') = 'Y' "
                                 "left outer join UrFiz ur  on p.Subj_ID = ur.ID")
                + CRLF + pad
                + QStringLiteral("left outer join IskRespondent r on m.ID = r.Isk_ID and IsNull(r.IsMain,'N') = 'Y' left outer "
                                 "join UrFiz ur2 on r.Subj_ID = ur2.ID")
                + CRLF + pad
                + QStringLiteral("left outer join IskThirdSide t  on m.ID = t.Isk_ID and IsNull(t.IsMain,'N') = 'Y' left outer "
                                 "join UrFiz Ur3 on t.Subj_ID = ur3.ID")
                + CRLF + pad + QStringLiteral("left outer join (select Isk_ID, Subj_ID from IskPlaintiff union all") + CRLF
                + QString(28, QLatin1Char(' ')) + QStringLiteral("select Isk_ID, Subj_ID from IskRespondent union all") + CRLF
                + QString(28, QLatin1Char(' ')) + QStringLiteral("select Isk_ID, Subj_ID from IskThirdSide") + CRLF
                + QString(27, QLatin1Char(' ')) + QStringLiteral(") AllurFiz on m.ID = AllurFiz.Isk_ID") + CRLF
                + QStringLiteral("where ") + CRLF + QStringLiteral("      ") + MoreIsk.SQL() + CRLF
                + QString(13, QLatin1Char(' ')) + U(") /*---Особые условия по искам---*/ "));
        AState.FilterStr += U("Иски(") + MoreIsk.Str() + QStringLiteral("),");
    }
    const QString cmc = OpText(QStringLiteral("CMC"));
    // An answer without a ticked role writes nothing here. CMCSwitched normally prevents that
    // state by ticking the applicant.
    if ((cmc == U("Да") || cmc == U("Нет")) && (CMCIsApplicantEdit->isChecked() || CMCIsFamilyEdit->isChecked())) {
        QString q;
        // For applicants, the pair of queue record and subject is taken directly; "основной" keeps
        // the rows marked as main.
        if (CMCIsApplicantEdit->isChecked())
            q = QStringLiteral("    select Key_ID, UrFiz_ID from CMCApplicant")
                + (CMCApplicantIsOsnEdit->isChecked() ? QStringLiteral(" where IsNull(IsOsn,'N') = 'Y'") : QString());
        if (CMCIsFamilyEdit->isChecked()) {
            // With both roles ticked, the two lists are united, and a person found by either of
            // them counts.
            if (!q.isEmpty())
                q += QStringLiteral(" union all") + CRLF;
            // A family member is reached through the applicant: Family is tied to the applicant's
            // subject, the queue record comes from the applicant's row and the person from the
            // family row. "основного" here limits the applicant, not the member.
            q += QStringLiteral(
                     "    select a.Key_ID, f.UrFiz_ID from Family f inner join CMCApplicant a on f.Key_ID = a.UrFiz_ID")
                + (CMCFamilyIsOsnEdit->isChecked() ? QStringLiteral(" and IsNull(a.IsOsn,'N') = 'Y'") : QString());
        }
        // The queue table gets the alias m, to which the nested window's conditions can refer. The
        // inner join drops applicants whose queue record doesn't exist.
        q = QStringLiteral("select") + CRLF + QStringLiteral("  uf.UrFiz_ID") + CRLF + QStringLiteral("from") + CRLF
            + QStringLiteral("  CitizensManyChildren m inner join") + CRLF + QStringLiteral(" (") + CRLF + q + CRLF
            + QStringLiteral(" ) uf on uf.Key_ID = m.ID");
        const bool no = cmc == U("Нет");
        // In SQL, "not in" against a list that contains a null is not true for any row. Without
        // this line one queue row with no subject would empty the whole "Нет" result.
        if (no)
            q += CRLF + QStringLiteral("where uf.UrFiz_ID is not null");
        // For "Нет" a where clause already exists and the special conditions continue it with
        // "and"; for "Да" they open it themselves.
        if (!MoreCMC.SQL().isEmpty())
            q += CRLF + (no ? QStringLiteral("and") : QStringLiteral("where")) + CRLF + MoreCMC.SQL();
        // The text ends in a line comment, so the line break after it is essential: without it,
        // anything appended next would be part of the comment and drop out of the query.
        q = QStringLiteral("m.ID in (") + CRLF + q + CRLF + QStringLiteral(") --Очереди") + CRLF;
        if (no)
            q = QStringLiteral("not ") + q;
        // This condition is joined by hand, so the "and" is written only if there is something
        // before it.
        if (!AState.Where.trimmed().isEmpty())
            AState.Where += QStringLiteral(" and ");
        AState.Where += CRLF + q;
        AState.FilterStr += U("Очереди,");
    }
    // the economic indicators: with a date, only each one's latest value up to it
    const TDateTime costAt = DateOf(QStringLiteral("CostOnDat"));
    // The date is handed over as an extra condition and not as the date argument. With values of
    // one indicator from January, March and June and a date in April, the March row alone is
    // compared. Without a date any of the three may meet the criterion.
    AddExistsCondition(AState.Parts[QStringLiteral("cost")], QStringLiteral("Cost"), AState.Where, AState.FilterStr,
        U("Экон. показатель"), OpText(QStringLiteral("Cost")), TDateTime(), QStringLiteral("$M.ID"), QString(),
        costAt.Value() > 0 ? QStringLiteral("Dat_In = (Select Max(Dat_IN) From Cost C2 Where C2.Key_ID=Cost.Key_ID And "
                                            "C2.SpCost_ID=Cost.SpCost_ID And Dat_In<='")
                + costAt.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("')")
                           : QString());
    // accruals that meet the payments part's conditions (of the chosen payments register), then the debt
    if (auto* payments = dynamic_cast<IEmbeddedPaymentsPart*>(FEmbedded.Part(QStringLiteral("UNP")))) {
        // The payments come from an embedded part that may not have been made yet; then the cast
        // gives null and the block is skipped.
        try {
            QString accruals, debts;
            payments->BuildPaymentsSQL(accruals, debts, AState.FilterStr);
            // The payments register narrows accrual conditions that already exist. Chosen alone,
            // with the part empty, it adds no condition, so the register remembered from an
            // earlier session doesn't filter unnoticed.
            if (!accruals.trimmed().isEmpty() && UNPReestr() != 0)
                AddFilterCondition(QStringLiteral("SpUNPReestr_ID"), U("БЛОК"), QStringLiteral("="), QString::number(UNPReestr()),
                    accruals, AState.FilterStr);
            // Accruals are tied to the subject by Subj_ID, hence the last argument. The operator
            // comes from the part, so it can also ask for subjects without such accruals.
            AddExistsCondition(accruals, QString::fromLatin1(kAccrualsJoin), AState.Where, AState.FilterStr,
                U("Начисления/Платежи"), payments->ExistsOperator(), TDateTime(), QStringLiteral("$M.ID"), QString(), QString(),
                QStringLiteral("Subj_ID"));
            // The debt condition is complete in itself and stands beside the accruals instead of
            // inside their subquery.
            if (!debts.trimmed().isEmpty())
                AppendDirect(AState.Where, debts.trimmed());
        } catch (const std::exception&) {
            // the filter is built without the payments
        }
    }
    // a party of a contract (in force on the date) that meets the contract window's conditions
    for (const auto& [row, table, more, caption] : {std::tuple {"Arenda", "Arenda", &MoreArenda, "Договоры("},
             std::tuple {"LArenda", "LArenda", &MoreLArenda, "Договоры ЗУ("}}) {
        const QString op = OpText(QString::fromLatin1(row));
        const TDateTime at = DateOf(QString::fromLatin1(row) + QStringLiteral("OnDat"));
        // Any of the three is enough to make a condition: an operator, special conditions or a
        // date. A date alone thus finds subjects that have a contract in force on that day.
        if (op != U("Присутствует") && op != U("Отсутствует") && more->SQL().isEmpty() && at.Value() <= 0)
            continue;
        // M is the contract inside the subselect, which is the alias the nested contract window's
        // conditions use, while $M outside stands for the subject.
        QString c = QStringLiteral("$M.ID in (Select ArSubj.Subj_ID From ") + QString::fromLatin1(table)
            + QStringLiteral(" M, ArSubj Where M.ID=ArSubj.Key_ID");
        // Missing bounds count as open: a contract without a start date began long ago, and one
        // without an end date runs on. For 15 May 2024 the text becomes '20240515' between the two
        // dates.
        if (at.Value() > 0)
            c += QStringLiteral(" And") + CRLF + QStringLiteral("      ('") + at.ToQDate().toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral("' BetWeen IsNull(M.BegDat,'19000101') And ")
                + U("IsNull(Dbo.GetDogEndDat(M.EndDat),'20790101')) /* Договор на дату*/");
        if (!more->SQL().isEmpty())
            c += QStringLiteral(" And ") + CRLF + QStringLiteral("      ") + more->SQL()
                + U("  /*---Особые условия на объект договора---*/");
        c += CRLF + QStringLiteral("    )");
        // The negation covers the whole subselect, including the date and the special conditions.
        // With a date, "Отсутствует" means no contract in force on that day, though older ones may
        // exist.
        if (op == U("Отсутствует"))
            c = QStringLiteral("Not(") + c + QLatin1Char(')');
        AppendDirect(AState.Where, c);
        AState.FilterStr += U(caption) + more->Str() + QStringLiteral("),");
    }
    if (!MorePPJournal.SQL().isEmpty()) {
        // The link goes through the accruals: the subject needs at least one accrual whose receipt
        // is among those the nested window's conditions select.
        AppendDirect(AState.Where,
            QStringLiteral("Exists (Select UNachPlat.id from UNachPlat Where UNachPlat.Subj_ID = $M.ID And UPPJournal_ID in "
                           "(Select M.ID From UPPJournal M Where ")
                + CRLF + MorePPJournal.SQL() + U(")) /*---Особые условия на поступления---*/"));
        AState.FilterStr += U("Поступления(") + MorePPJournal.Str() + QStringLiteral("),");
    }
    // the subject checked in the land or the property control
    for (const auto& [key, work, more, caption, comment] :
        {std::tuple {"MZK", "sMZK", &MoreMZK, "Земельный контроль", "Особые условия на земельный контроль"},
            std::tuple {"MIK", "sMIK", &MoreMIK, "Имущественный контроль", "Особые условия на имущественный контроль"}}) {
        const QString k = QString::fromLatin1(key);
        QWidget* page = Tab(k + QStringLiteral("Tab"));
        // The same rule as in RowTakesPart, repeated because these conditions don't come from
        // rows: values left on a hidden tab must not filter.
        if (page && !PageControl->isTabVisible(PageControl->indexOf(page)))
            continue;
        // The register's work name is what tells the land control from the property control; both
        // tabs otherwise go through the same code and the same nested window class.
        const QString c = ControlCondition(
            QString::fromLatin1(work), OpText(k), DateOf(k + QStringLiteral("OnDat")), more->SQL(), U(comment));
        // An empty text means the tab sets no condition. Then no description is added either, so
        // the text shown to the user matches the filter.
        if (c.isEmpty())
            continue;
        AppendDirect(AState.Where, c);
        AState.FilterStr += U(caption)
            + (more->Str().trimmed().isEmpty() ? QString() : QLatin1Char('(') + more->Str() + QLatin1Char(')'))
            + QLatin1Char(',');
    }
}

// The three boxes of the quick search decide where the words are looked up. Their keys are the
// third fields of QuickGroups in the declaration and have to stay equal to them.
QString TUrFizFilterFrm::QuickFilterSQL(const QString& AText) const
{
    return GetUrFizQuickFilterSQL(AText, QuickGroupChecked(QStringLiteral("InMain")), QuickGroupChecked(QStringLiteral("InPasp")),
        QuickGroupChecked(QStringLiteral("InAdr")));
}

namespace {

// The short window repeats the keys of the full window's rows, such as SurName and PaspSer. This
// is what lets the values be handed over by name when the user goes on to the full filter.
TFilterDecl UrFiz2Decl()
{
    // No subqueries are declared because the two groups used, names and pasp, are both folded into
    // main by this window's BuildOwnConditions.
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
                {"PaspOrgZEdit/PaspOrgEdit", "Кем выдан", TOps::Text, K::Line, "$M.PaspOrg", "Кем выдано уд.личности", "pasp"},
                {"PaspTypeZEdit/PaspTypeDBEdit", "Тип документа", TOps::Refs, K::CheckList, "$M.SpPaspType_ID", "Тип уд.личности",
                    "pasp", "SpPaspTypeCDS"}}}},
        .WithNegation = false};
}

} // namespace

TUrFizFilter2Frm::TUrFizFilter2Frm(QWidget* AParent)
    : TCriteriaFilterFrm(UrFiz2Decl(), AParent)
{
    setObjectName(QStringLiteral("UrFizFilter2Frm"));
    // a new search only: no modes, presets or free SQL
    OkFilterBtn->setMenu(nullptr);
    // The page is hidden, not deleted, so the members of the base class that belong to it remain
    // valid.
    PageControl->setTabVisible(PageControl->indexOf(SQLTab), false);
    FullFilterBtn = new QPushButton(U("Полный фильтр"), Panel1);
    FullFilterBtn->setObjectName(QStringLiteral("FullFilterBtn"));
    // Placed three items before the end of the button panel, which depends on how the base class
    // lays that panel out.
    if (auto* h = qobject_cast<QBoxLayout*>(Panel1->layout()))
        h->insertWidget(h->count() - 3, FullFilterBtn);
    connect(FullFilterBtn, &QPushButton::clicked, this, [this] { FullFilterBtnClick(); });
    // An accepted search also leaves its values in the shared record, so that a card created for a
    // person who wasn't found starts with what the user has already typed.
    connect(OkFilterBtn, &QToolButton::clicked, this, [this] { SetUrFizFieldsForNew(); });
    AddBookPickers(*this, {{"PaspType", "actPaspType", "Справочник организаций, выдавших документ"}});
    // always a new search (the dispatcher gives it no register item): nothing to save, no presets to take
    SaveBtn->setVisible(false);
    SavedFilterBtn->setVisible(false);
    ActionSaveFilter->setEnabled(false);
    DefFilterPanel->setVisible(false);
}

// Copies the search values into the record shared through services::NewUrFizFields. It serves both
// ways out of the window: the OK button, for a new card, and the full filter button, for the full
// window.
void TUrFizFilter2Frm::SetUrFizFieldsForNew()
{
    services::TUrFizFieldsRec& r = services::NewUrFizFields();
    // The record outlives the window, so the values of an earlier search are removed first; the
    // loops below write just the fields that are filled in.
    services::ClearNewUrFizFields(r);
    const std::pair<Variant*, const char*> texts[] = {{&r.SurName, "SurName"}, {&r.FirstName, "FirstName"},
        {&r.Patronymic, "Patronymic"}, {&r.PaspSer, "PaspSer"}, {&r.PaspNum, "PaspNum"}, {&r.PaspOrg, "PaspOrg"}};
    // Blank texts are skipped and leave the field empty. Other text is stored as typed, outer
    // blanks included.
    for (auto [v, name] : texts)
        if (auto* l = dynamic_cast<QLineEdit*>(Editor(QString::fromLatin1(name))); l && !l->text().trimmed().isEmpty())
            *v = Variant(l->text());
    // A value of 0 or less means that no date was entered, and the field stays empty.
    for (auto [v, name] : {std::pair {&r.DatR, "DatR"}, std::pair {&r.PaspDat, "PaspDat"}})
        if (const TDateTime d = DateOf(QString::fromLatin1(name)); d.Value() > 0)
            *v = Variant(d);
    // a new card takes one document type: the one ticked alone
    if (auto* types = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("PaspType"))))
        if (const std::vector<int> ids = GetCheckComboIDArray(types, false); ids.size() == 1)
            r.SpPaspType_ID = Variant(ids.front());
    // a dwelling's card that looks for its owner gives the new subject the dwelling's main address
    if (auto* card = dynamic_cast<forms::TCardForm*>(InitCardFrm.data())) {
        // the register of the card's own record: a flat opened from the list of all premises is still a flat
        const int reestr = services::GetDataSetReestrID(card->CDS, card->OrmelProperties().Reestr());
        // For these registers the card's main address is copied to the new subject. Opened from
        // any other card, or from none, the window leaves the address empty as cleared above.
        if (reestr == 1 || reestr == 21 || reestr == 61 || reestr == 71)
            r.Adr = card->ObjectMainAddress();
    }
}

// Passes the search on to the full window and closes this one. The short window disappears first,
// so the two aren't on the screen together.
void TUrFizFilter2Frm::FullFilterBtnClick()
{
    hide();
    FullFilterBtn->setProperty("Tag", 1);
    SetUrFizFieldsForNew();
    // Raised after the record is filled and before the full window is opened, since that window
    // takes the values while it sets its defaults.
    ShortValuesPending() = true;
    try {
        const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
        services::ShowUrFizSpis(item, 0, true, QString(), QString());
    } catch (const std::exception& e) {
        // A failure is shown to the user and goes no further, so the window is still closed
        // properly below.
        services::ShowError(QString::fromUtf8(e.what()));
    }
    FullFilterBtn->setProperty("Tag", 0);
    // Ends as a cancel even though a search may have been made: the full window has done the work,
    // and the caller must not apply this window's own filter as well.
    reject();
}

void TUrFizFilter2Frm::BuildOwnConditions(TBuildState& AState)
{
    // History is included in both groups without asking, as the short window has no boxes for it:
    // a person is found by a former surname or an old passport too.
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("names")], true, QStringLiteral("UrFizNameHist"),
        QStringLiteral("UrFiz_ID"), U("Наименование"));
    JoinWithHistory(AState.Main, AState.Parts[QStringLiteral("pasp")], true, QStringLiteral("Pasp"), QStringLiteral("Key_ID"),
        U("Удостоверение личности"));
}

// Nested windows are asked for by class name as text, as with "TUrFizFilterFrm" in the table of
// blocks, so renaming a class means changing those texts too.
ORMEL_REGISTER_WINDOW(TUrFizFilterFrm, &TUrFizFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TUrFizFilter2Frm, &TUrFizFilter2Frm::Init);

} // namespace ormel::client::filters

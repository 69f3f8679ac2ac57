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
                   {"BaseZEdit/BaseDBEdit", "База", TOps::Refs, K::CheckList, "$M.SpBase_ID", "База", "", "SpBaseCDS"},
                   {"ReestrZEdit/ReestrDbEdit", "Реестр", TOps::Refs, K::CheckList, "$M.SpReestr_ID", "Реестр", "",
                       "SpReestrCDS"},
                   {"DatRZEdit/DatREdit", "Дата рождения", TOps::Numbers, K::Date, "$M.DatR", "Дата рождения"},
                   {"DeathDatZEdit/DeathDatEdit", "Дата смерти", TOps::Numbers, K::Date, "$M.DeathDat", "Дата смерти"},
                   {"PolZEdit/PolDbEdit", "Пол", TOps::Refs, K::CheckList, "$M.SpPol_ID", "Пол", "", "SpPolCDS"},
                   {"PodReestrZEdit/PodReestrDbEdit", "Подреестр", TOps::Refs, K::CheckList, "PodReestr.SpPodReestr_ID",
                       "Подреестр", "podreestr", "SpPodReestrCDS"},
                   {"/PodReestrOnDatEdit", "Подреестр на дату", TOps::Fixed, K::OnDate, "", "", "podreestr"},
                   {"NReestrZEdit/NReestrEdit", "Номер в реестре", TOps::Text, K::Line, "NReestr.NReestr", "№ в реестре",
                       "nreestr"},
                   {"NReestrDateZEdit/NReestrDateEdit", "Дата", TOps::Numbers, K::Date, "NReestr.DReestr",
                       "Дата реестрового номера", "nreestr"},
                   {"/NReestrOnDatEdit", "Номер на дату", TOps::Fixed, K::OnDate, "", "", "nreestr"}}},
            {"BalObjTab", "Объекты",
                {{"BalObjZEdit/BalObjEdit", "Код объекта", TOps::NumbersA, K::Number, "Owners.Key_ID", "Объект", "balobj"},
                    {"/BalObjOwnerTypeEdit", "Тип субъекта", TOps::Fixed, K::CheckList, "Owners.SpOwnerType_ID", "Тип субъекта",
                        "balobj", "SpOwnerTypeCDS"},
                    {"BalObjVidSobZEdit/BalObjVidSobEdit", "Вид собственности", TOps::Refs, K::CheckList, "Owners.SpVidSob_ID",
                        "Вид собственности", "balobj", "SpVidSobCDS"},
                    {"BalObjHozVedZEdit/BalObjHozVedEdit", "Вид права", TOps::Refs, K::CheckList, "Owners.SpHozVed_ID",
                        "Вид права пользования", "balobj", "SpHozVedCDS"},
                    {"/BalObjOnDatEdit", "На дату", TOps::Fixed, K::OnDate, "", "", "balobj"},
                    {"TENameZEdit/TENameEdit", "Передача: наименование", TOps::Text, K::Line, "Name", "Наименование", "te"},
                    {"TEPrimZEdit/TEPrimEdit", "Передача: примечание", TOps::Text, K::Line, "Prim", "примечание", "te"},
                    {"TEDateZEdit/TEDateEdit", "Передача: дата", TOps::Numbers, K::Date, "Dat", "Дата", "te"},
                    {"TEObjIDZEdit/TEObjIDEdit", "Передача: код объекта", TOps::NumbersA, K::Number, "t.Key_ID", "Объект",
                        "te"}}},
            {"OtherTab2", "Другое",
                {{"OrgFZEdit/OrgFDBEdit", "Орг. форма", TOps::Refs, K::CheckList, "$M.SpOrgF_ID", "Орг. форма", "", "SpOrgFCDS"},
                    {"VidSobZEdit/VidSobDbEdit", "Вид собственности", TOps::Refs, K::CheckList, "$M.SpVidSob_ID",
                        "Вид cобственности", "", "SpVidSobCDS"},
                    {"VidDZEdit/VidDDbEdit", "Вид деятельности", TOps::Refs, K::CheckList, "$M.SpVidD_ID", "Вид деят-ти", "",
                        "SpVidDCDS"},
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
                    {"FotoZEdit/", "Фото", TOps::Presence, K::OperatorOnly, "", ""},
                    {"PictDatZEdit/PictDatEdit", "Дата снимка (фото)", TOps::Numbers, K::Date, "PictDat", "Дата снимка", "pict"},
                    {"PictDescZEdit/PictDescEdit", "Аннотация фото", TOps::Text, K::Line, "PictDesc", "Описание снимка", "pict"},
                    {"FileZedit/", "Файлы", TOps::Presence, K::OperatorOnly, "", ""},
                    {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::Text, K::Line, "Name", "Имя файла", "files"},
                    {"FilePrimZEdit/FilePrimEdit", "Примечание к файлу", TOps::Text, K::Line, "Prim", "Примечание к файлу",
                        "files"}}},
            {"BankrotTab", "Банкротство",
                {{"BankrotStateZEdit/BankrotStateEdit", "Состояние банкр-ва", TOps::Refs, K::CheckList,
                     "BankrotMain.SpBankrotState_ID", "Состояние банкротства", "bankrot", "SpBankrotStateCDS"},
                    {"BegBankrZEdit/BegBankrEdit", "Дата начала", TOps::Numbers, K::Date, "BankrotMain.BegDat",
                        "Дата начала банкротства", "bankrot", nullptr, 0, "19000101"},
                    {"EndBankrZEdit/EndBankrEdit", "Дата окончания", TOps::Numbers, K::Date, "BankrotMain.EndDat",
                        "Дата окончания банкротства", "bankrot", nullptr, 0, "20790101"},
                    {"DeloNumZEdit/DeloNumEdit", "Номер дела", TOps::Text, K::Line, "BankrotMain.DeloNum",
                        "Номер дела банкротства", "bankrot"},
                    {"BankrotResponsibleZEdit/BankrotResponsibleEdit", "Отв.спец.", TOps::Refs, K::CheckList,
                        "BankrotMain.AdmUser_ID_Responsible", "Отв.спец.", "bankrot", "AdmUsersCDS"},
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
            {"DocComTab", "Документы и комиссии",
                {{"PaspSerZEdit/PaspSerEdit", "Серия", TOps::Text, K::Line, "$M.PaspSer", "Серия уд.личности", "pasp"},
                    {"PaspNumZEdit/PaspNumEdit", "Номер", TOps::Text, K::Line, "$M.PaspNum", "№ уд.личности", "pasp"},
                    {"PaspDatZEdit/PaspDatEdit", "Дата выдачи", TOps::Numbers, K::Date, "$M.PaspDat", "Дата уд.личности", "pasp"},
                    {"PaspOrgZEdit/PaspOrgEdit", "Кем выдан", TOps::Text, K::Line, "$M.PaspOrg", "Кем выдано уд.личности",
                        "pasp"},
                    {"PaspTypeZEdit/PaspTypeDBEdit", "Тип документа", TOps::Refs, K::CheckList, "$M.SpPaspType_ID",
                        "Тип уд.личности", "pasp", "SpPaspTypeCDS"}}},
            {"OtherTab", "Договоры",
                {{"Isk", "Претензионная работа", TOps::Presence, K::OperatorOnly, "", ""},
                    {"Arenda", "Договоры имущества", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/ArendaOnDatEdit", "Договор имущества на дату", TOps::Fixed, K::OnDate, "", ""},
                    {"LArenda", "Договоры аренды земли", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/LArendaOnDatEdit", "Договор аренды земли на дату", TOps::Fixed, K::OnDate, "", ""}}},
            {"CMCTab", "Очереди", {{"CMC", "Включен в очередь", TOps::YesNo, K::OperatorOnly, "", ""}}}},
        .Subqueries = {{"isk",
                           "Isk left outer join (select Isk_ID, Subj_ID from IskPlaintiff union all select Isk_ID, Subj_ID from "
                           "IskRespondent "
                           "union all select Isk_ID, Subj_ID from IskThirdSide) AllurFiz on Isk.ID = AllurFiz.Isk_ID",
                           "AllUrFiz.Subj_ID", "$M.ID", "Претензионная работа", "Isk", nullptr, "Isk"},
            {"tel", "Tel", "Key_ID", "$M.ID", "Контакты", nullptr, "TelOnDat"},
            {"checks", "Checks", "Key_ID", "$M.ID", "Признаки", "CheckNameZEdit"},
            {"balans", "Balans", "Key_ID", "$M.ID", "Финансовые результаты", "Balans"},
            {"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"}, {"bankrot", "BankrotMain", "Key_ID", "$M.ID"},
            {"nreestr", "sysNReestrView NReestr", "Key_ID", "$M.ID", "№ в реестре", "NReestr", "NReestrOnDat", "NReestr"},
            {"podreestr", "PodReestr", "Key_ID", "$M.ID", "PodReestr", "PodReestr", "PodReestrOnDat"},
            {"balobj",
                "sysOwnersView Owners Left Join Adr Left Join SpNP On SpNP.ID=Adr.SpNP_ID Left Join SpStreet On "
                "SpStreet.ID=Adr.SpStreet_ID Left Join SpGorod Left Join SpArea On SpArea.ID=SpGorod.SpArea_ID On "
                "SpGorod.ID=Adr.SpGorod_ID On Adr.Key_ID=Owners.Key_ID",
                "SpOwner_ID", "$M.Main_ID", "Объекты", "BalObj", "BalObjOnDat", "Owners"},
            {"te", "TransferenceEstate Left Outer Join TransferedEstate t On t.TransferenceEstate_ID=TransferenceEstate.ID",
                "Key_ID", "$M.ID", "Передача имущества"},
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
    AddBookPickers(*this,
        {{"PaspType", "actPaspType", "Справочник организаций, выдавших документ"},
            {"PlatRai", "actPlatRai", "Справочник районов плательщиков"}, {"TelVlad", "actTelVlad", "Справочник должностей"},
            {"TelType", "actTelType", "Справочник типов телефонов"},
            {"CheckName", "actCheckName", "Классификатор наименований признаков"},
            {"BalansName", "actBalans", "Справочник финансовых результатов"},
            {"BalObjOwnerType", "actBalObjOwnerType", "Классификатор типов субъектов права"},
            {"BalObjVidSob", "actBalObjVidSob", "Классификатор видов собственности"},
            {"BalObjHozVed", "actBalObjHozVed", "Классификатор видов права пользования"},
            {"CostName", "actCost", "Справочник типов экономических показателей"},
            {"CodeName", "actCode", "Справочник наименований классификационных кодов"},
            {"BankrotState", "actBankrotState", "Классификатор состояний банкротства"},
            {"Bankrot", "actBankrot", "Классификатор стадий банкротства"},
            {"BankrotSK", "actBankrotSK", "Классификатор стадий банкротства"}});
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
    AddSpecialConditionGroup(queues, U("Особые условия на карточки очереди"), MoreCMC, CMCFilterBtn, QStringLiteral("CMC"));
    AddSpecialConditionGroup(
        Tab(QStringLiteral("OtherTab")), U("Особые условия на договоры"), MoreArenda, ArendaFilterBtn, QStringLiteral("Arenda"));
    AddSpecialConditionGroup(Tab(QStringLiteral("OtherTab")), U("Особые условия на договоры аренды земли"), MoreLArenda,
        LArendaFilterBtn, QStringLiteral("LArenda"));
    connect(LArendaFilterBtn, &QPushButton::clicked, this,
        [this] { RunPicker(this, MoreLArenda, QStringLiteral("TLArendaFilterFrm"), QStringLiteral("sLArenda")); });
    AddSpecialConditionGroup(Tab(QStringLiteral("OtherTab")), U("Особые условия на поступления"), MorePPJournal,
        PPJournalFilterBtn, QStringLiteral("PPJournal"));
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
    if (const QString op = OpText(QStringLiteral("NoPenjaEdit")); op == U("Да") || op == U("Нет"))
        AState.Parts[QStringLiteral("bankrotstep")] += CRLF
            + (op == U("Да") ? U("(IsNull(BankrotStep.NoPenja,'N') = 'Y') /*Запрет пени (да)*/ and ")
                             : U("(IsNull(BankrotStep.NoPenja,'N') <> 'Y') /*Запрет пени (нет)*/ and "));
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
    // the economic indicators: with a date, only each one's latest value up to it
    const TDateTime costAt = DateOf(QStringLiteral("CostOnDat"));
    AddExistsCondition(AState.Parts[QStringLiteral("cost")], QStringLiteral("Cost"), AState.Where, AState.FilterStr,
        U("Экон. показатель"), OpText(QStringLiteral("Cost")), TDateTime(), QStringLiteral("$M.ID"), QString(),
        costAt.Value() > 0 ? QStringLiteral("Dat_In = (Select Max(Dat_IN) From Cost C2 Where C2.Key_ID=Cost.Key_ID And "
                                            "C2.SpCost_ID=Cost.SpCost_ID And Dat_In<='")
                + costAt.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("')")
                           : QString());
    // a party of a contract (in force on the date) that meets the contract window's conditions
    for (const auto& [row, table, more, caption] : {std::tuple {"Arenda", "Arenda", &MoreArenda, "Договоры("},
             std::tuple {"LArenda", "LArenda", &MoreLArenda, "Договоры ЗУ("}}) {
        const QString op = OpText(QString::fromLatin1(row));
        const TDateTime at = DateOf(QString::fromLatin1(row) + QStringLiteral("OnDat"));
        if (op != U("Присутствует") && op != U("Отсутствует") && more->SQL().isEmpty() && at.Value() <= 0)
            continue;
        QString c = QStringLiteral("$M.ID in (Select ArSubj.Subj_ID From ") + QString::fromLatin1(table)
            + QStringLiteral(" M, ArSubj Where M.ID=ArSubj.Key_ID");
        if (at.Value() > 0)
            c += QStringLiteral(" And") + CRLF + QStringLiteral("      ('") + at.ToQDate().toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral("' BetWeen IsNull(M.BegDat,'19000101') And ")
                + U("IsNull(Dbo.GetDogEndDat(M.EndDat),'20790101')) /* Договор на дату*/");
        if (!more->SQL().isEmpty())
            c += QStringLiteral(" And ") + CRLF + QStringLiteral("      ") + more->SQL()
                + U("  /*---Особые условия на объект договора---*/");
        c += CRLF + QStringLiteral("    )");
        if (op == U("Отсутствует"))
            c = QStringLiteral("Not(") + c + QLatin1Char(')');
        AppendDirect(AState.Where, c);
        AState.FilterStr += U(caption) + more->Str() + QStringLiteral("),");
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
    PageControl->setTabVisible(PageControl->indexOf(SQLTab), false);
    FullFilterBtn = new QPushButton(U("Полный фильтр"), Panel1);
    FullFilterBtn->setObjectName(QStringLiteral("FullFilterBtn"));
    if (auto* h = qobject_cast<QBoxLayout*>(Panel1->layout()))
        h->insertWidget(h->count() - 3, FullFilterBtn);
    connect(FullFilterBtn, &QPushButton::clicked, this, [this] { FullFilterBtnClick(); });
    connect(OkFilterBtn, &QToolButton::clicked, this, [this] { SetUrFizFieldsForNew(); });
    AddBookPickers(*this, {{"PaspType", "actPaspType", "Справочник организаций, выдавших документ"}});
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
    // a new card takes one document type: the one ticked alone
    if (auto* types = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("PaspType"))))
        if (const std::vector<int> ids = GetCheckComboIDArray(types, false); ids.size() == 1)
            r.SpPaspType_ID = Variant(ids.front());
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

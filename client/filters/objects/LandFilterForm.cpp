#include "client/filters/objects/LandFilterForm.h"

#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/rights/RecordReestr.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace ormel::client::filters::objects {

namespace {

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");
constexpr int kLandQueryKind = 3;

// clang-format off
const TCriterion kCriteria[] = {
    {"Основные данные", "Код", "KodEdit", TKind::Memo, "KodZEdit", TOps::NG, "$M.ID", "Код", "W", "", 0, ""},
    {"Основные данные", "№ карточки", "NKarEdit", TKind::Text, "NKarZEdit", TOps::T1, "$M.NKAR", "№ карточки", "W", "", 0, ""},
    {"Основные данные", "Состояние", "StateEdit", TKind::Check, "StateZEdit", TOps::R, "$M.SpState_ID", "Состояние", "W", "SpStateObjMemDS", 0, ""},
    {"Основные данные", "База", "BaseDBEdit", TKind::Check, "BaseZEdit", TOps::R, "$M.SpBase_ID", "База", "W", "SpBaseCDS", 0, ""},
    {"Основные данные", "Кад.квартал", "KvartalDBEdit", TKind::Lookup, "KvartalZEdit", TOps::R, "$M.SpKvartal_ID", "Кад.квартал", "W", "SpKvartalCDS", 0, ""},
    {"Основные данные", "Кад.номер", "KNumEdit", TKind::Text, "KNumZEdit", TOps::T, "$M.KNum", "Кад.номер", "W", "", 0, ""},
    {"Основные данные", "Дата присвоения кад.номера", "KNumDatEdit", TKind::Date, "KNumDatZEdit", TOps::N, "$M.KNumDat", "Дата присвоения кад.номера", "W", "", 0, ""},
    {"Основные данные", "Полный кад.номер", "FullKNumEdit", TKind::Memo, "FullKNumZEdit", TOps::TG, "m.NormalKNum", "Полный кад.номер", "W", "", 0, "", "", true},
    {"Основные данные", "Кадастровый (условный) номер", "KadastrEdit", TKind::Text, "KadastrZEdit", TOps::T, "$M.Kadastr", "Кадастровый (условный) номер", "W", "", 0, ""},
    {"Основные данные", "Общая площадь", "SEdit", TKind::Number, "SZEdit", TOps::NPlus, "Val", "Общая площадь", "area", "", 6, ""},
    {"Основные данные", "На дату", "SOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Основные данные", "Наим.коэф-та", "KoefNameDbEdit", TKind::Check, "", TOps::Eq, "SpKoef_ID", "Наим.коэф-та", "koef", "SpKoefCDS", 0, ""},
    {"Основные данные", "Коэффициент", "KoefEdit", TKind::Number, "KoefZEdit", TOps::NPlus, "Val", "Коэффициент", "koef", "", 6, ""},
    {"Основные данные", "На дату", "KoefOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Основные данные", "Дата образования", "BegDatEdit", TKind::Date, "BegDatZEdit", TOps::N, "$M.BegDat", "Дата образования", "W", "", 0, "19000101"},
    {"Основные данные", "Дата сдачи в архив", "EndDatEdit", TKind::Date, "EndDatZEdit", TOps::N, "$M.EndDat", "Дата сдачи в архив", "W", "", 0, "20790101"},
    // the two register lists are filled by the window: its item's registers and their sub-registers
    {"Основные данные", "Реестр", "ReestrDbEdit", TKind::Check, "ReestrZEdit", TOps::R, "$M.SpReestr_ID", "Реестр", "W", "", 0, ""},
    {"Основные данные", "Реестровый номер", "NReestrEdit", TKind::Text, "NReestrZEdit", TOps::TPlus, "NReestr.NReestr", "Реестровый номер", "nreestr", "", 0, ""},
    {"Основные данные", "Дата реестрового номера", "NReestrDateEdit", TKind::Date, "NReestrDateZEdit", TOps::N, "NReestr.DReestr", "Дата реестрового номера", "nreestr", "", 0, ""},
    {"Основные данные", "На дату", "NReestrOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Основные данные", "Подреестр", "PodReestrDbEdit", TKind::Check, "PodReestrZEdit", TOps::RPlus, "PodReestr.SpPodReestr_ID", "Подреестр", "podreestr", "", 0, ""},
    {"Основные данные", "На дату", "PodReestrOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Основные данные", "Категория земель", "KatZemDBEdit", TKind::Check, "KatZemZEdit", TOps::RPlus, "KatZem.SpKatZem_ID", "Категория земель", "katzem", "SpKatZemCDS", 0, ""},
    {"Основные данные", "На дату", "KatZemOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Другое", "ЖС", "", TKind::Flag, "JilStroyZedit", TOps::F, "Case $M.JilStroy When 'Y' Then 'Y' Else Null End", "ЖС", "W", "", 0, ""},
    {"Другое", "ИЖС", "", TKind::Flag, "IndJilStroyZedit", TOps::F, "Case $M.IndJilStroy When 'Y' Then 'Y' Else Null End", "ИЖС", "W", "", 0, ""},
    {"Другое", "СМП", "", TKind::Flag, "IsSMBusinessZedit", TOps::F, "Case $M.IsSMBusiness When 'Y' Then 'Y' Else Null End", "СМП", "W", "", 0, ""},
    {"Другое", "Не требует регистрации", "", TKind::Flag, "IsNoRegZedit", TOps::F, "Case $M.IsNoReg When 'Y' Then 'Y' Else Null End", "Не требует регистрации", "W", "", 0, ""},
    {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@fragments"},
    {"Другое", "Целевое использование ЗУ", "DescriptEdit", TKind::Text, "DescriptZEdit", TOps::T, "$M.Descript", "Целевое использование ЗУ", "W", "", 0, ""},
    {"Другое", "Примечание", "PrimEdit", TKind::Text, "PrimZEdit", TOps::T, "$M.Prim", "Примечание", "W", "", 0, ""},
    {"Другое", "доп.инфо.", "OtherInfoEdit", TKind::Text, "OtherInfoZEdit", TOps::T, "$M.OtherInfo", "доп.инфо.", "W", "", 0, ""},
    {"Другое", "Причина.источник создания объекта", "CreateReasonDBEdit", TKind::Check, "CreateReasonZEdit", TOps::R, "$M.SpCreateReason_ID", "Причина.источник создания объекта", "W", "SpCreateReasonCDS", 0, ""},
    {"Другое", "Причина сдачи в архив", "ArhReasonDBEdit", TKind::Check, "ArhReasonZEdit", TOps::R, "$M.SpArhReason_ID", "Причина сдачи в архив", "W", "SpArhReasonCDS", 0, ""},
    {"Другое|Признаки и показатели", "Наименование признака", "CheckNameDBEdit", TKind::Check, "", TOps::Eq, "SpCheckName_ID", "Наименование признака", "checks", "SpCheckNameCDS", 0, ""},
    {"Другое|Признаки и показатели", "Примечание признака", "CheckPrimDBEdit", TKind::Text, "CheckPrimZEdit", TOps::T, "Prim", "Примечание признака", "checks", "", 0, ""},
    {"Другое|Признаки и показатели", "Тип эконом. показателя", "CostNameDbEdit", TKind::Check, "", TOps::Eq, "SpCost_ID", "Тип эконом. показателя", "cost", "SpCostCDS", 0, ""},
    {"Другое|Признаки и показатели", "Эконом. показатель", "CostEdit", TKind::Number, "CostZEdit", TOps::NPlus, "Summa", "Эконом. показатель", "cost", "", 6, ""},
    {"Другое|Признаки и показатели", "На дату", "CostOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Другое|Признаки и показатели", "Имя тех.показателя", "CodeNameDbEdit", TKind::Check, "", TOps::Eq, "SpCode_ID", "Имя тех.показателя", "code", "SpCodeCDS", 0, ""},
    {"Другое|Признаки и показатели", "тех. показатель", "CodeEdit", TKind::Text, "CodeZEdit", TOps::TPlus, "Val", "тех. показатель", "code", "", 0, ""},
    {"Другое|Признаки и показатели", "На дату", "CodeOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Типы использования|Типы использования", "Зона", "ZonaNameDBEdit", TKind::Check, "", TOps::Eq, "SpZona_ID", "Зона", "zona", "SpZonaCDS", 0, ""},
    {"Типы использования|Типы использования", "Коеф.Зоны", "ZonaEdit", TKind::Number, "ZonaZEdit", TOps::NPlus, "SpZonaK.Val", "Коеф.Зоны", "zona", "", 6, ""},
    {"Типы использования|Типы использования", "На дату", "ZonaOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Типы использования|Типы использования", "Тип использования", "LNaznNameDBEdit", TKind::Check, "", TOps::Eq, "SpLNazn_ID", "Тип использования", "lnazn", "SpLNaznCDS", 0, "", "LNaznNameDBEditTree"},
    {"Типы использования|Типы использования", "Коеф.типа использования", "LNaznEdit", TKind::Number, "LNaznZEdit", TOps::NPlus, "SpLNaznK.Val", "Коеф.типа использования", "lnazn", "", 6, ""},
    {"Типы использования|Типы использования", "Примечание", "LNaznPrimEdit", TKind::Text, "LNaznPrimZEdit", TOps::T, "LNazn.Prim", "Примечание", "lnazn", "", 0, ""},
    {"Типы использования|Типы использования", "Общее назначение", "LComNaznDBEdit", TKind::Check, "LComNaznZEdit", TOps::RPlus, "SpLComNazn_ID", "Общее назначение", "lnazn", "SpLComNaznCDS", 0, "", "LComNaznDBEditTree"},
    {"Типы использования|Типы использования", "Тип.исп. по обл.клас.", "LOblNaznDBEdit", TKind::Check, "LOblNaznZEdit", TOps::RPlus, "SpLOblNazn_ID", "Тип.исп. по обл.клас.", "lnazn", "SpLOblNaznCDS", 0, "", "LOblNaznDBEditTree"},
    {"Типы использования|Типы использования", "На дату", "LNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Типы использования|Типы использования", "Кадастровый тип использования", "LKNaznNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLKNazn_ID", "Кадастровый тип использования", "lknazn", "SpLKNaznCDS", 0, ""},
    {"Типы использования|Типы использования", "Тип использования для баз.САП", "LZNaznNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNazn_ID", "Тип использования для баз.САП", "lzn", "SpLZNaznCDS", 0, ""},
    {"Типы использования|Типы использования", "Зональная Баз.САП", "LZNaznEdit", TKind::Number, "LZNaznZEdit", TOps::NPlus, "dbo.LGetZonaNaznVal(Zona.SpZona_ID, LNazn.SpLZNazn_ID, dbo.GetTekDate())", "Зональная Баз.САП", "lzn", "", 6, ""},
    {"Типы использования|Типы использования", "На дату", "LZNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Типы использования|Типы использования", "Тип использования для ставок земельного налога", "LZNaznNlgNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNaznNlg_ID", "Тип использования для ставок земельного налога", "lznnlg", "SpLZNaznNlgCDS", 0, ""},
    {"Типы использования|Типы использования", "Ставка зем. налога", "LZNaznNlgEdit", TKind::Number, "LZNaznNlgZEdit", TOps::NPlus, "dbo.LGetZonaNaznNlgVal(Zona.SpZona_ID, LNazn.SpLZNaznNlg_ID, dbo.GetTekDate())", "Ставка зем. налога", "lznnlg", "", 6, ""},
    {"Типы использования|Типы использования", "На дату", "LZNaznNlgOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Типы использования|Типы использования", "Показатель среднего уровня КС", "LZNazn1NameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNazn1_ID", "Показатель среднего уровня КС", "lzn1", "SpLZNazn1CDS", 0, ""},
    {"Типы использования|Типы использования", "Средний уровень КС", "LZNazn1Edit", TKind::Number, "LZNazn1ZEdit", TOps::NPlus, "dbo.LGetZonaNazn1Val(Zona.SpZona_ID, LNazn.SpLZNazn1_ID, dbo.GetTekDate())", "Средний уровень КС", "lzn1", "", 6, ""},
    {"Типы использования|Типы использования", "На дату", "LZNazn1OnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Типы использования|Типы использования", "Кадастровая оценка", "LKNaznEdit", TKind::Number, "LKNaznZEdit", TOps::NPlus, "SpKvartalNaznK.Val", "Кадастровая оценка", "lknazn", "", 6, ""},
    {"Типы использования|Типы использования", "На дату", "LKNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Другое|Фото и файлы", "Дата снимка", "PictDatEdit", TKind::Date, "PictDatZEdit", TOps::N, "PictDat", "Дата снимка", "pict", "", 0, ""},
    {"Другое|Фото и файлы", "Описание снимка", "PictDescEdit", TKind::Text, "PictDescZEdit", TOps::T, "PictDesc", "Описание снимка", "pict", "", 0, ""},
    {"Другое|Фото и файлы", "Имя файла", "FileNameEdit", TKind::Text, "FileNameZEdit", TOps::T, "Name", "Имя файла", "files", "", 0, ""},
    {"Другое|Фото и файлы", "Примечание к файлу", "FilePrimEdit", TKind::Text, "FilePrimZEdit", TOps::T, "Prim", "Примечание к файлу", "files", "", 0, ""},
    {"Субъекты права|Субъект права", "Тип субъекта", "SubjTypeDBEdit", TKind::Lookup, "", TOps::Eq, "Owners.SpOwnerType_ID", "Тип субъекта", "owners", "SpOwnerTypeCDS", 0, ""},
    {"Субъекты права|Субъект права", "Код субъекта", "OwnerKodEdit", TKind::Number, "OwnerKodZEdit", TOps::N, "Owners.SpOwner_ID", "Код субъекта", "owners", "", 6, ""},
    {"Субъекты права|Субъект права", "Вид собственности", "VidSobDBEdit", TKind::Check, "VidSobZEdit", TOps::R, "Owners.SpVidSob_ID", "Вид собственности", "owners", "SpVidSobCDS", 0, ""},
    {"Субъекты права|Субъект права", "Вид права пользования", "HozVedDBEdit", TKind::Check, "HozVedZEdit", TOps::R, "Owners.SpHozVed_ID", "Вид права пользования", "owners", "SpHozVedCDS", 0, ""},
    {"Субъекты права|Субъект права", "Примечание субъекта права", "OwnerPrimEdit", TKind::Text, "OwnerPrimZEdit", TOps::T, "Owners.Prim", "Примечание субъекта права", "owners", "", 0, ""},
    {"Субъекты права|Субъект права", "Субъект", "OwnerSubjEdit", TKind::Text, "OwnerSubjZEdit", TOps::TPlus, "IsNull(FullName,'')+'#'+IsNull(Name,'')", "Субъект", "subj", "", 0, ""},
    {"Субъекты права|Субъект права", "ИНН субъекта", "OwnerINNEdit", TKind::Text, "OwnerINNZEdit", TOps::T, "INN", "ИНН субъекта", "subj", "", 0, ""},
    {"Субъекты права|Субъект права", "Дата начала", "OwnerBegDatEdit1", TKind::Date, "OwnerBegDatZEdit1", TOps::N, "Owners.BegDat", "Дата начала", "owners", "", 0, "19000101"},
    {"Субъекты права|Субъект права", "Дата начала", "OwnerBegDatEdit2", TKind::Date, "OwnerBegDatZEdit2", TOps::N, "Owners.BegDat", "Дата начала", "owners", "", 0, "19000101"},
    {"Субъекты права|Субъект права", "Дата окончания", "OwnerEndDatEdit1", TKind::Date, "OwnerEndDatZEdit1", TOps::N, "Owners.EndDat", "Дата окончания", "owners", "", 0, "20790101"},
    {"Субъекты права|Субъект права", "Дата окончания", "OwnerEndDatEdit2", TKind::Date, "OwnerEndDatZEdit2", TOps::N, "Owners.EndDat", "Дата окончания", "owners", "", 0, "20790101"},
    {"Субъекты права|Субъект права", "На дату", "SubjOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@owners"},
    {"Другое 2|Массовые операции", "Массовая операция", "MassOperProtocolEdit", TKind::Lookup, "", TOps::Eq, "mo.ID", "Массовая операция", "massoper", "MassOperCDS", 0, ""},
    {"Другое 2|Массовые операции", "Массовая операция", "MassOperNameEdit", TKind::Check, "MassOperNameZEdit", TOps::RPlus, "mo.SpMassOper_ID", "Массовая операция", "massoper", "SpMassOperCDS", 0, ""},
    {"Другое 2|Массовые операции", "Дата массовой операции", "MassOperDatEdit", TKind::Date, "MassOperDatZEdit", TOps::N, "mo.Dat", "Дата массовой операции", "massoper", "", 0, ""},
    {"Другое 2|Массовые операции", "Дата массовой операции", "MassOperDat2Edit", TKind::Date, "MassOperDat2ZEdit", TOps::N, "mo.Dat", "Дата массовой операции", "massoper", "", 0, ""},
    {"Другое 2|Массовые операции", "Результат массовой операции", "MassOperResultEdit", TKind::Check, "MassOperResultZEdit", TOps::RPlus, "mop.SpOperStatus_ID", "Результат массовой операции", "massoper", "SpOperStatusCDS", 0, ""},
    {"Другое 2|Массовые операции", "Примечание массовой операции", "MassOperPrimEdit", TKind::Text, "MassOperPrimZEdit", TOps::TPlus, "mop.Prim", "Примечание массовой операции", "massoper", "", 0, ""},
};

const TCriterion kChoices[] = {
    {"Другое|Признаки и показатели", "Признаки", "CheckNameZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Фото и файлы", "Фото", "FotoZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Фото и файлы", "Файлы", "FileZedit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Признаки участка", "В КАЗНЕ", "KaznaZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Признаки участка", "На дату", "KaznaOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Другое|Признаки участка", "Имеются подобъекты", "IsExistsSubObj", TKind::Choice, "", TOps::Y, "", "", ""},
    {"Другое|Признаки участка", "Занят объектами недвижимости", "IsExistsAppartEdit", TKind::Choice, "", TOps::Y, "", "", ""},
    {"Другое|Признаки участка", "Объекты налогового потенциала", "IsNPObjEdit", TKind::Choice, "", TOps::Y, "", "", ""},
    {"Договоры", "Договор на дату", "ArendaZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Договоры", "На дату", "ArendaOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Иски|Иски", "Претензионная работа", "IskZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Земельный контроль", "Проверка на дату", "MZKZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Земельный контроль", "На дату", "MZKOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
};

#define ZONE_JOIN "LNazn Left Outer Join Zona on Zona.Key_ID = LNazn.Key_ID and Zona.ArObj_ID is null and dbo.GetTekDate() between IsNull(Zona.BegDat,'19000101') and IsNull(Zona.EndDat,'20790101')"
#define ZONE_JOIN_SUB "LNazn Left Outer Join Zona on Zona.Key_ID = LNazn.Key_ID and LNazn.ArObj_ID=Zona.ArObj_ID and dbo.GetTekDate() between IsNull(Zona.BegDat,'19000101') and IsNull(Zona.EndDat,'20790101')"

const TExistsGroup kGroupsBeforeOwners[] = {
    {"nreestr", "SysNReestrView NReestr", "NReestr", "Key_ID", "", "", "", "NReestrOnDatEdit", "NReestrZEdit", "№ в реестре"},
    {"podreestr", "PodReestr", "", "Key_ID", "", "", "", "PodReestrOnDatEdit", "PodReestrZEdit", "PodReestr"},
    {"katzem", "KatZem", "", "Key_ID", "", "", "", "KatZemOnDatEdit", "KatZemZEdit", "KatZem"},
    {"@adr", "Adr", "", "Key_ID", "", "", "", "", "", ""},
    {"@docs", "sysDocsView Docs", "Docs", "Key_ID", "", "", "", "", "", ""},
    {"@com", "Com", "", "Key_ID", "", "", "", "", "", ""},
    {"@classification", "sysClassificationView Classification", "Classification", "Key_ID", "", "", "", "", "", "Классификация"},
    {"@dates", "Dates", "", "Key_ID", "", "", "", "", "", ""},
    {"@changes", "Changes", "", "Key_ID", "", "", "", "", "", ""},
    {"@useroper", "UserOper", "", "Key_ID", "", "", "", "", "", ""},
    {"cost", "Cost", "", "Key_ID", "", "", "", "", "CostZEdit", "Экон. показатель"},
    {"checks", "Checks", "", "Key_ID", "", "", "", "", "CheckNameZEdit", "Признаки"},
    {"code", "Code", "", "Key_ID", "", "", "", "CodeOnDatEdit", "CodeZEdit", "тех. показатель"},
    {"@kazna", "", "", "", "", "", "", "", "", ""},
    {"area", "LKoef", "", "Key_ID", "", "", "", "SOnDatEdit", "SZEdit", "Общая площадь"},
};

const TExistsGroup kGroupsAfterOwners[] = {
    {"zona", "Zona Left Outer Join SpZonaK On Zona.SpZona_ID=SpZonaK.Sp_ID", "", "Key_ID", "SpZonaK", "Zona.ArObj_ID=arObj.ID", "", "ZonaOnDatEdit", "ZonaZEdit", "Зона", true},
    {"koef", "LKoef", "", "Key_ID", "", "", "", "KoefOnDatEdit", "KoefZEdit", "Коэффициент"},
    {"pict", "Pict", "", "Key_ID", "", "", "", "", "FotoZEdit", "Фото"},
    {"files", "Files", "", "Key_ID", "", "", "", "", "FileZedit", "Файлы"},
    {"lnazn", "LNazn Left Outer Join SpLNaznK On LNazn.SpLNazn_ID=SpLNaznK.Sp_ID", "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LNaznOnDatEdit", "LNaznZEdit", "Общее использование", true},
    {"lknazn", "LNazn Left Outer Join SpKvartalNazn  Left Outer Join SpKvartalNaznK On SpKvartalNaznK.Sp_ID=SpKvartalNazn.ID On SpKvartalNazn.SpKvartal_ID=$M.SpKvartal_ID And SpKvartalNazn.SpLKNazn_ID=LNazn.SpLKNazn_ID", "", "Key_ID", "SpKvartalNaznK", "LNazn.ArObj_ID=arObj.ID", "", "LKNaznOnDatEdit", "LKNaznZEdit", "Кадастровая оценка", true},
    {"lzn", ZONE_JOIN, "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LZNaznOnDatEdit", "LZNaznZEdit", "Зональная баз.САП", true},
    {"lznnlg", ZONE_JOIN, "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LZNaznNlgOnDatEdit", "LZNaznNlgZEdit", "Ставка земельного налога", true},
    {"lzn1", ZONE_JOIN, "", "Key_ID", "LNazn", "LNazn.ArObj_ID=arObj.ID", "", "LZNazn1OnDatEdit", "LZNazn1ZEdit", "Показатель среднего уровня КС", true},
};
const TChooseAction kChoose[] = {
    {"actKvartal", "KvartalDBEdit", TChoose::BookC3, "SpKvartal", "Классификатор кадастровых кварталов", "Area|S|Область"},
    {"actZona", "ZonaNameDBEdit", TChoose::BookK, "SpZona", "Классификатор зон градостроительной ценности"},
    {"actKoef", "KoefNameDbEdit", TChoose::BookKC3, "SpKoef", "Справочник коэффициентов уровня объекта", "Litera|S|Литера", 2},
    {"actSubjType", "SubjTypeDBEdit", TChoose::Book, "SpOwnerType", "Классификатор типов субъектов права"},
    {"actOwnerSubj", "OwnerSubjEdit", TChoose::Subject},
    {"actOwnerSubjKod", "OwnerKodEdit", TChoose::SubjectID},
    {"actVidSob", "VidSobDBEdit", TChoose::Book, "SpVidSob", "Классификатор видов собственности"},
    {"actHozVed", "HozVedDBEdit", TChoose::Book, "SpHozVed", "Классификатор видов права пользования"},
    {"actDescript", "DescriptEdit", TChoose::Book, "SpDescript", "Классификатор шаблонов целевого/разрешенного использования ЗУ"},
    {"actLNazn", "LNaznNameDBEdit", TChoose::BookK, "SpLNazn", "Классификатор типов использования (коэффициентов кратности) ЗУ"},
    {"actLComNazn", "LComNaznDBEdit", TChoose::Book, "SpLComNazn", "Классификатор типов использований (общих назначений) ЗУ"},
    {"actLOblNazn", "LOblNaznDBEdit", TChoose::Book, "SpLOblNazn", "Классификатор типов использований ЗУ (по региональной/областной классификации)"},
    {"actLKNazn", "LKNaznNameDBEdit", TChoose::Book, "SpLKNazn", "Классификатор типов использований ЗУ для кадастровой оценки"},
    {"actLZNazn", "LZNaznNameDBEdit", TChoose::Book, "SpLZNazn", "Классификатор типов использований ЗУ для зональных базовых САП"},
    {"actLZNaznNlg", "LZNaznNlgNameDBEdit", TChoose::Book, "SpLZNaznNlg", "Классификатор типов использований ЗУ для зональных ставок земельного налога"},
    {"actLZNazn1", "LZNazn1NameDBEdit", TChoose::Book, "SpLZNazn1", "Классификатор показателей среднего уровня КС"},
    {"actOtherInfo", "OtherInfoEdit", TChoose::Book, "SpOtherInfo", "Классификатор шаблонов доп. информации по объектам"},
    {"actCost", "CostNameDbEdit", TChoose::Book, "SpCost", "Справочник типов экономических показателей"},
    {"actCode", "CodeNameDbEdit", TChoose::Book, "SpCode", "Справочник технических показателей"},
    {"actCreateReason", "CreateReasonDBEdit", TChoose::Book, "SpCreateReason", "Справочник причин/источников  создания объектов"},
    {"actArhReason", "ArhReasonDBEdit", TChoose::Book, "SpArhReason", "Справочник причин сдачи в архив"},
    {"actCheckName", "CheckNameDBEdit", TChoose::Book, "SpCheckName", "Классификатор наименований Признаков"},
    {"actMassOperProtocol", "MassOperProtocolEdit", TChoose::MassOper},
};
// clang-format on

} // namespace

TLandFilterFrm::TLandFilterFrm(QWidget* AParent)
    : TObjectFilterWindow(
        "LandFilterFrm", U("Параметры фильтрации земельных участков, долей ЗУ"), kLandQueryKind, "Land", AParent)
{
    MakeCriteria({"Основные данные", "Документы и комиссии", "Субъекты права", "Типы использования", "Договоры", "Аукционы",
                     "Иски", "Земельный контроль", "Другое", "Другое 2"},
        kCriteria, kChoices);
    AddContractsSpecial(
        U("Построить особые условия фильтрации договоров"), QStringLiteral("TLArendaFilterFrm"), QStringLiteral("sLArenda"));
    AddControlSpecial(QStringLiteral("MZK"), "Земельный контроль", U("земельному контролю"), QStringLiteral("sMZK"));
    Chooser.Before = [this](const TChooseAction& A, TChooseArgs& AArgs) {
        if (QLatin1String(A.Edit) == QLatin1String("CodeNameDbEdit"))
            AArgs.Level = FCodeKind;
    };
    Criteria.ListAccept[QStringLiteral("CodeNameDbEdit")] = [this](db::TDataSet& ADs) { return OfLevel(ADs, FCodeKind); };
    FinishCriteria(kChoose);
    PrepareForm();
    resize(900, 640);
}

bool TLandFilterFrm::Init(int RM)
{
    return InitOnItem(RM);
}

void TLandFilterFrm::PrepareForm()
{
    PrepareCommon();
    if (services::HasServices()) {
        try {
            ReadItemCaptionAndKind(FCodeKind);
        } catch (const std::exception&) {
        }
    }
    if (auto* l = findChild<QLabel*>(QStringLiteral("NReestrLabel")))
        l->setText(NReestrCaption);
    SetPageVisible(U("Земельный контроль"), ControlEnabled());
}

void TLandFilterFrm::PageChanged(QWidget* APage)
{
    TObjectFilterWindow::PageChanged(APage);
    if (!APage || PageName(APage) != U("Другое"))
        return;
    try {
        if (!FilterClassificationFrm) {
            MakeFragment(FilterClassificationFrm, FragmentHost("Другое", U("Классификация")));
            FilterClassificationFrm->Init(ReestrMenuItem, false);
        }
        MakeFragment(FilterDatesFrm, FragmentHost("Другое", U("События")));
    } catch (const std::exception&) {
    }
}

void TLandFilterFrm::ClearFilterEdits(bool FullClear)
{
    TObjectFilterWindow::ClearFilterEdits(FullClear);
    if (!PartialClear(FullClear))
        return;
    // a partial clearing asks for the plots not in the archive
    PresetNotArchived();
    PresetUserBase("LandFilterByUserBase");
}

bool TLandFilterFrm::BuildFilterProc(TFilterType Mode)
{
    if (!StartBuild())
        return false;
    TAccumulators acc = StartAccumulators();
    for (const TCriterion& r : Criteria.Rows()) {
        const QString a = QString::fromLatin1(r.Acc);
        if (a.isEmpty() || a == QLatin1String("massoper"))
            continue;
        if (a == QLatin1String("@fragments")) {
            BuildFragments(acc, {"@adr", "@auction", "@docs", "@dates", "@classification", "@com", "@changes", "@useroper"});
            continue;
        }
        if (a == QLatin1String("@owners")) {
            BuildOwnerParts(acc[QStringLiteral("owners")]);
            continue;
        }
        AddCriterion(r, acc[a]);
    }
    // land control, then the contracts block
    const QString mzk
        = ControlBlock(QStringLiteral("MZK"), "sMZK", U("Земельный контроль"), U("Особые условия на земельный контроль"));
    const QString arenda = ContractsBlock("LArenda", U("Особые условия на объект аренды"));
    StartWhere(acc);
    AppendMassOperAndClaims(acc[QStringLiteral("massoper")], WhereFilterSQL);
    AppendGroups(kGroupsBeforeOwners, acc);
    AppendOwners(acc);
    AppendGroups(kGroupsAfterOwners, acc, [this](const TExistsGroup& AGroup, QString& AInner) {
        if (!ForArenda || QLatin1String(AGroup.Table) != QLatin1String(ZONE_JOIN))
            return false;
        TExistsGroup sub = AGroup;
        sub.Table = ZONE_JOIN_SUB;
        AppendGroup(sub, AInner, WhereFilterSQL);
        return true;
    });
    AppendAuction(acc);
    Join(WhereFilterSQL, arenda);
    JoinSubObjectsFlag("Land");
    JoinFlag(WhereFilterSQL, "IsExistsAppartEdit",
        U("exists(select ID from Appart where Land_ID = m.ID) /*Занят объектами недвижимости*/"),
        U("not exists(select ID from Appart where Land_ID = m.ID) /*Не занят объектами недвижимости*/"));
    JoinTaxPotentialFlag("LArenda", "SpLArDogType_ID", 155);
    Join(WhereFilterSQL, mzk);
    return FinishBuild(Mode, QStringLiteral("Land"));
}

QString TLandFilterFrm::QuickFilterInfo() const
{
    return U("Поиск ведется по полям:\n\n"
             "Группа \"Основной адрес\": регион, населенный пункт/город, населенный пункт города, улица, дом, литера, "
             "корпус, адресный ориентир.\n\n"
             "Группа \"Основные данные\": код, кадастровый номер, реестровый номер, разрешенное использование, площадь, "
             "наименование, полное наименование и ИНН балансодержателя и арендатора.\n\n"
             "Поиск учитывает историю реестровых номеров. Критерии поиска разделяются пробелами и запятыми, порядок их "
             "указания значения не имеет.");
}

ORMEL_REGISTER_WINDOW(TLandFilterFrm, &TLandFilterFrm::Init);

} // namespace ormel::client::filters::objects

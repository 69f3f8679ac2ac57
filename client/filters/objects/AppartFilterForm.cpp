/*
 * Builds the search window for property objects and turns what the user enters into an SQL
 * condition plus a readable filter text. Static tables describe the criteria rows, the choices,
 * the related-table groups and the choose buttons; the constructor makes the editors from them and
 * installs the hooks. PrepareForm then fits pages, captions and the special-condition items to the
 * current register item. BuildFilterProc walks the criteria in table order, gathers conditions in
 * accumulators keyed by the rows, and appends one group per accumulator to WhereFilterSQL, with
 * FilterStr growing alongside. Row order, accumulator keys and editor names therefore tie the
 * tables to the code and must be changed together.
 */
#include "client/filters/objects/AppartFilterForm.h"

#include "client/filters/objects/SharedCriteria.h"

#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/Registers.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace ormel::client::filters::objects {

namespace {

// Decodes a literal as UTF-8, which the Cyrillic captions need: read as Latin-1, each of their
// letters would become two wrong characters. Editor and register names are plain ASCII and go
// through fromLatin1 instead. Words read back from combo boxes are compared with U() values too,
// so both sides have to be decoded alike.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Separates conditions inside the SQL text, so the built query stays readable line by line. It is
// part of the accumulated strings that BuildFilterProc later compares with each other.
const QString CRLF = QStringLiteral("\r\n");
constexpr int kAppartQueryKind = 2;

// clang-format off
// The window's criteria in their order: the shared rows in its words, then its own.
const TRows& CriteriaRows()
{
    // Built once on first use and then shared, so it must not depend on the current item. The
    // order is part of the logic. BuildFilterProc handles rows one after another: NameEdit has to
    // be the last of the three "names" rows, and in each block of object parts the part name comes
    // first and the value last. Rows whose accumulator starts with "@" are markers that start a
    // special step at that point, and rows with an empty accumulator are skipped there. "$M."
    // stands for the alias of the filtered object.
    static const TRows rows = Concat<TCriterion>({
        Pick(kSharedRows, {"KodEdit", "NKarEdit", "StateEdit", "BaseDBEdit"}, {{"KodEdit", "Код объекта"}, {"NKarEdit", "Номер карточки"}}),
        TRows {
            {"Основные данные", "Наименование", "JointNameEdit", TKind::Text, "JointNameZEdit", TOps::T, "IsNull($M.FullName,'')+'#'+IsNull($M.Name,'')", "Наименование", "names", "", 0, ""},
            {"Основные данные", "Полное наим-ние", "FullNameEdit", TKind::Text, "FullNameZEdit", TOps::T, "$M.FullNAME", "Полное наименование", "names", "", 0, ""},
            {"Основные данные", "Краткое наим-ние", "NameEdit", TKind::Text, "NameZEdit", TOps::T, "$M.NAME", "Наименование", "names", "", 0, ""},
            {"Основные данные", "Код адр.объекта", "BuildEdit", TKind::Number, "BuildZEdit", TOps::N, "$M.Build_ID", "Код здания", "W", "", 0, ""},
            {"Основные данные", "Год постройки", "BuildYearEdit", TKind::Number, "BuildYearZEdit", TOps::N, "$M.Build_Year", "Год постройки", "W", "", 0, ""},
            {"Основные данные", "Площадь", "SEdit", TKind::Number, "SZEdit", TOps::N, "Val", "Общая площадь", "area", "", 6, ""},
            {"Основные данные", "На дату", "SOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", "@kr"},
            {"Другое 2|Капитальный ремонт", "Оператор", "krSpSubjDBLEdit", TKind::Check, "", TOps::Eq, "krSpSubj_ID", "Оператор", "kr", "krSpSubjCDS", 0, ""},
            {"Другое 2|Капитальный ремонт", "Лицевой счет", "krAccountEdit", TKind::Text, "krAccountZEdit", TOps::TPlus, "Account", "Лицевой счет", "kr", "", 0, ""},
            {"Другое 2|Капитальный ремонт", "Включен в программу", "krIsKapRemontZEdit", TKind::Choice, "", TOps::D, "", "", ""},
            {"Другое 2|Капитальный ремонт", "На дату", "krIsKapRemontOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Другое 2|Капитальный ремонт", "Оператор присутствует", "krSpSubjZEdit", TKind::Choice, "", TOps::P, "", "", ""},
            {"Другое 2|Капитальный ремонт", "На дату", "krSpSubjOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Основные данные", "Длина", "Ledit", TKind::Number, "LZEdit", TOps::N, "Val", "Длина", "length", "", 6, ""},
            {"Основные данные", "На дату", "LOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Другое", "Коэффициент", "KoefNameDbEdit1", TKind::Check, "", TOps::Eq, "SpKoef_ID", "Наим.коэф-та", "koef", "SpKoefCDS", 0, ""},
        },
        Pick(kSharedRows, {"KoefEdit", "KoefOnDatEdit", "BegDatEdit", "EndDatEdit"}, {{"BegDatEdit", "Дата включения"}}, "Другое"),
        TRows {
            {"Основные данные", "Балансодержатель", "BalansOwnerEdit", TKind::Text, "BalansOwnerZEdit", TOps::TPlus, "IsNull(FullName,'')+'#'+IsNull(Name,'')", "Балансодержатель", "balans", "", 0, ""},
            {"Основные данные", "На дату", "BalansOwnerOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Основные данные", "Инвентарный номер", "InvNumEdit", TKind::Text, "InvNumZEdit", TOps::TPlus, "InvNum", "Инв. номер", "inv", "", 0, ""},
            {"Основные данные", "На дату", "InvNumOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
        },
        // the two register lists are filled by the window: its item's registers and their sub-registers
        Pick(kSharedRows, {"ReestrDbEdit", "NReestrEdit", "NReestrDateEdit", "NReestrOnDatEdit", "PodReestrDbEdit", "PodReestrOnDatEdit"}, {{"NReestrDateEdit", "Дата"}}),
        Pick(kSharedRows, {"KvartalDBEdit", "KNumEdit"}, {{"KvartalDBEdit", "Кадастр.квартал"}, {"KNumEdit", "Номер"}}),
        TRows {
            {"Основные данные", "Номер", "KNum2Edit", TKind::Text, "KNumZEdit", TOps::T, "$M.KNum2", "Кад.номер", "W", "", 0, ""},
            {"Основные данные", "Номер", "KNum3Edit", TKind::Text, "KNumZEdit", TOps::T, "$M.KNum3", "Кад.номер", "W", "", 0, ""},
        },
        Pick(kSharedRows, {"KNumDatEdit", "FullKNumEdit"}, {{"KNumDatEdit", "Кад.номер присвоен"}, {"FullKNumEdit", "Кадастровый номер"}}),
        TRows {
            {"Другое", "Категория", "KatBuildEdit", TKind::Check, "KatBuildZEdit", TOps::R, "$M.SpKatBuild_ID", "Категория", "W", "SpKatBuildCDS_", 0, ""},
            {"Субъекты|Эмитент", "Эмитент", "EmitentEdit", TKind::Text, "EmitentZEdit", TOps::TPlus, "emitent.FullName", "Эмитент", "adp", "", 0, ""},
            {"Субъекты|Регистратор", "Наименование", "RegistNameEdit", TKind::Text, "RegistNameZEdit", TOps::TPlus, "AppartADP.RegistName", "Наименование регистратора", "adp", "", 0, ""},
            {"Субъекты|Регистратор", "Адрес", "RegistAdrEdit", TKind::Text, "RegistAdrZEdit", TOps::TPlus, "AppartADP.RegistAdr", "Адрес регистратора", "adp", "", 0, ""},
            {"Субъекты|Регистратор", "Телефон", "RegistTelEdit", TKind::Text, "RegistTelZEdit", TOps::TPlus, "AppartADP.RegistTel", "Телефон регистратора", "adp", "", 0, ""},
            {"Субъекты|Ревизор", "Наименование", "RevisorNameEdit", TKind::Text, "RevisorNameZEdit", TOps::TPlus, "AppartADP.RevisorName", "Наименование ревизора", "adp", "", 0, ""},
            {"Субъекты|Ревизор", "Телефон", "RevisorTelEdit", TKind::Text, "RevisorTelZEdit", TOps::TPlus, "AppartADP.RevisorTel", "Телефон ревизора", "adp", "", 0, ""},
            {"Субъекты|Аудитор", "Наименование", "AuditorNameEdit", TKind::Text, "AuditorNameZEdit", TOps::TPlus, "AppartADP.AuditorName", "Наименование аудитора", "adp", "", 0, ""},
            {"Субъекты|Аудитор", "Телефон", "AuditorTelEdit", TKind::Text, "AuditorTelZEdit", TOps::TPlus, "AppartADP.AuditorTel", "Телефон аудитора", "adp", "", 0, ""},
            {"Субъекты|Генеральный директор", "ФИО", "GenDirNameEdit", TKind::Text, "GenDirNameZEdit", TOps::TPlus, "AppartADP.GenDirName", "ФИО генерального директора", "adp", "", 0, ""},
            {"Субъекты|Генеральный директор", "Телефон", "GenDirTelEdit", TKind::Text, "GenDirTelZEdit", TOps::TPlus, "AppartADP.GenDirTel", "Телефон генерального директора", "adp", "", 0, ""},
            {"Субъекты|Член совета директоров", "ФИО", "DirCouncilFIOEdit", TKind::Text, "DirCouncilFIOZEdit", TOps::TPlus, "DirectorsCouncil.FIO", "ФИО члена совета директоров", "dircouncil", "", 0, ""},
            {"Субъекты|Член совета директоров", "Должность", "DirCouncilPostEdit", TKind::Text, "DirCouncilPostZEdit", TOps::TPlus, "DirectorsCouncil.Post", "Должность члена совета директоров", "dircouncil", "", 0, ""},
            {"Субъекты|Член ревизионной комиссии", "ФИО", "RevisionComFIOEdit", TKind::Text, "RevisionComFIOZEdit", TOps::TPlus, "RevisionCom.FIO", "ФИО члена ревизионной комиссии", "revcom", "", 0, ""},
            {"Субъекты|Член ревизионной комиссии", "Должность", "RevisionComPostEdit", TKind::Text, "RevisionComPostZEdit", TOps::TPlus, "RevisionCom.Post", "Должность члена ревизионной комиссии", "revcom", "", 0, ""},
            {"Заседания|Заседание совета директоров", "Дата", "DirCouncilMeetingDatEdit", TKind::Date, "DirCouncilMeetingDatZEdit", TOps::N, "DirCouncilMeeting.Dat", "Дата заседания совета директоров", "dcmeeting", "", 0, ""},
            {"Заседания|Заседание совета директоров", "Очно", "", TKind::Flag, "DirCouncilMeetingIsInternallyEdit", TOps::F, "Case DirCouncilMeeting.IsInternally When 'Y' Then 'Y' Else Null End", "Очно (заседание совета директоров)", "dcmeeting", "", 0, ""},
            {"Заседания|Заседание совета директоров", "Повестка дня", "DirCouncilMeetingAgendaEdit", TKind::Text, "DirCouncilMeetingAgendaZEdit", TOps::TPlus, "DirCouncilMeeting.Agenda", "Повестка дня заседания совета директоров", "dcmeeting", "", 0, ""},
            {"Заседания|Заседание совета директоров", "Результат", "DirCouncilMeetingResultEdit", TKind::Text, "DirCouncilMeetingResultZEdit", TOps::TPlus, "DirCouncilMeeting.Result", "Результат заседания совета директоров", "dcmeeting", "", 0, ""},
            {"Заседания|Заседание совета директоров", "Примечание", "DirCouncilMeetingPrimEdit", TKind::Text, "DirCouncilMeetingPrimZEdit", TOps::TPlus, "DirCouncilMeeting.Prim", "Примечание заседания совета директоров", "dcmeeting", "", 0, ""},
            {"Заседания|Общее собрание акционеров", "Дата", "ShareholdGenMeetingDatEdit", TKind::Date, "ShareholdGenMeetingDatZEdit", TOps::N, "ShareholdGenMeeting.Dat", "Дата общего собрания акционеров", "shmeeting", "", 0, ""},
            {"Заседания|Общее собрание акционеров", "Внеочередное", "", TKind::Flag, "ShareholdGenMeetingIsExtraordinaryEdit", TOps::F, "Case ShareholdGenMeeting.IsExtraordinary When 'Y' Then 'Y' Else Null End", "Внеочередное (общее собрание акционеров)", "shmeeting", "", 0, ""},
            {"Заседания|Общее собрание акционеров", "Очно", "", TKind::Flag, "ShareholdGenMeetingIsInternallyEdit", TOps::F, "Case ShareholdGenMeeting.IsInternally When 'Y' Then 'Y' Else Null End", "Очно (общее собрание акционеров)", "shmeeting", "", 0, ""},
            {"Заседания|Общее собрание акционеров", "Повестка дня", "ShareholdGenMeetingAgendaEdit", TKind::Text, "ShareholdGenMeetingAgendaZEdit", TOps::TPlus, "ShareholdGenMeeting.Agenda", "Повестка дня общего собрание акционеров", "shmeeting", "", 0, ""},
            {"Заседания|Общее собрание акционеров", "Результат", "ShareholdGenMeetingResultEdit", TKind::Text, "ShareholdGenMeetingResultZEdit", TOps::TPlus, "ShareholdGenMeeting.Result", "Результат общего собрание акционеров", "shmeeting", "", 0, ""},
            {"Заседания|Общее собрание акционеров", "Примечание", "ShareholdGenMeetingPrimEdit", TKind::Text, "ShareholdGenMeetingPrimZEdit", TOps::TPlus, "ShareholdGenMeeting.Prim", "Примечание общего собрание акционеров", "shmeeting", "", 0, ""},
            {"Комнаты", "Код комнаты", "GRoomEdit", TKind::Number, "GRoomZEdit", TOps::NPlus, "ID", "Комната", "groom", "", 0, ""},
            {"Здание", "Код здания", "GBuildEdit", TKind::Number, "GBuildZEdit", TOps::NPlus, "ID", "Здание", "gbuild", "", 0, ""},
            {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@mik"},
            {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@fragments"},
            {"Части пом.|Часть помещения", "Часть помещения", "PartsNameDBEdit", TKind::Check, "", TOps::Eq, "SpPartsName_ID", "Часть помещения", "parts", "SpPartsNameCDS", 0, ""},
            {"Части пом.|Назначение части", "Для части помещения", "PartsNameDbEdit1", TKind::Check, "", TOps::Eq, "SpPartsName_ID", "", "partnazn", "SpPartsNameCDS", 0, ""},
            {"Части пом.|Назначение части", "Назначение", "PartNaznNameDBEdit", TKind::Check, "", TOps::Eq, "SpNazn_ID", "Наим. назначения части пом-я", "partnazn", "SpNaznCDS", 0, "", "PartNaznNameDBEditTree"},
            {"Части пом.|Назначение части", "Назначение", "PartNaznValEdit", TKind::Number, "PartNaznZEdit", TOps::NPlus, "Val", "Коэ-т назначения", "partnazn", "", 6, ""},
            {"Части пом.|Назначение части", "На дату", "PartNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Части пом.|Коэффициент части", "Для части помещения", "PartsNameDBEdit2", TKind::Check, "", TOps::Eq, "SpPartsName_ID", "", "partkoef", "SpPartsNameCDS", 0, ""},
            {"Части пом.|Коэффициент части", "Коэффициент", "PartKoefNameDBEdit", TKind::Check, "", TOps::Eq, "SpKoef_ID", "Наим. коэф-та части пом-я", "partkoef", "SpKoefCDS", 0, ""},
            {"Части пом.|Коэффициент части", "Коэффициент", "PartKoefEdit", TKind::Number, "PartKoefZEdit", TOps::NPlus, "Val", "Коэ-т части пом-я", "partkoef", "", 6, ""},
            {"Части пом.|Коэффициент части", "На дату", "PartKoefOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Части пом.|Площадь части", "Для части помещения", "PartsNameDBEdit3", TKind::Check, "", TOps::Eq, "SpPartsName_ID", "", "parts_s", "SpPartsNameCDS", 0, ""},
            {"Части пом.|Площадь части", "Площадь", "PartSEdit", TKind::Number, "PartSZEdit", TOps::NPlus, "Val", "Площадь части пом-я", "parts_s", "", 6, ""},
            {"Части пом.|Площадь части", "На дату", "PartSOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
            {"Другое", "Тип объекта", "PomTypeDBEdit", TKind::Check, "PomTypeZEdit", TOps::R, "$M.SpPomType_ID", "Тип объекта", "W", "SpPomTypeCDS", 0, ""},
            {"Другое", "Вид объекта", "PomKindDbEdit", TKind::Check, "PomKindZEdit", TOps::R, "$M.SpPomKind_ID", "Вид объекта", "W", "SpPomKindCDS", 0, ""},
            {"Другое", "Назначение", "GlobNaznDBEdit", TKind::Check, "GlobNaznZEdit", TOps::R, "$M.SpNazn_ID", "Глобальное назначение", "W", "SpNaznCDS", 0, "", "GlobNaznDBEditTree"},
        },
        Pick(kSharedRows, {"PrimEdit", "OtherInfoEdit"}, {{"OtherInfoEdit", "Доп. информация"}}),
        TRows {
            {"Другое", "Расположение", "LocationEdit", TKind::Text, "LocationZEdit", TOps::T, "$M.Location", "Размещение/Литеры на плане", "W", "", 0, ""},
            {"Другое", "Назначение (текст)", "NaznPrimEdit", TKind::Text, "NaznPrimZEdit", TOps::T, "$M.NaznPrim", "Назначение (текст)", "W", "", 0, ""},
            {"Другое", "Служебное", "AppartmentEdit", TKind::Text, "AppartmentZEdit", TOps::T, "$M.Appartment", "Appartment", "W", "", 0, ""},
            {"Другое", "Памятник", "", TKind::Flag, "MemorialZedit", TOps::F, "Case $M.Memorial When 'Y' Then 'Y' Else Null End", "Памятник", "W", "", 0, ""},
            {"Другое", "СКБ", "", TKind::Flag, "IsSKBZedit", TOps::F, "Case $M.IsSKB When 'Y' Then 'Y' Else Null End", "СКБ", "W", "", 0, ""},
        },
        Pick(kSharedRows, {"IsSMBusinessZedit", "IsNoRegZedit", "KadastrEdit", "ArhReasonDBEdit", "CreateReasonDBEdit"},
            {{"KadastrEdit", "Условный номер"}, {"ArhReasonDBEdit", "Причина"}, {"CreateReasonDBEdit", "Причина"}}),
        Pick(kSharedRows, {"CheckNameDBEdit", "CheckPrimDBEdit"}, {{"CheckNameDBEdit", "Признак"}}, "Другое|Признаки"),
        TRows {
            {"Аварийный ЖФ", "Признак", "ECheckNameDBEdit", TKind::Check, "", TOps::Eq, "SpCheckName_ID", "Наименование признака аварийного ЖФ", "echecks", "SpCheckNameCDS", 0, ""},
            {"Аварийный ЖФ", "Примечание признака", "ECheckPrimDBEdit", TKind::Text, "ECheckPrimZEdit", TOps::T, "Prim", "Примечание признака аварийного ЖФ", "echecks", "", 0, ""},
        },
        Pick(kSharedRows, {"CostNameDbEdit", "CostEdit", "CostOnDatEdit"}, {{"CostNameDbEdit", "Эконом. пок-тель"}, {"CostEdit", "Эконом. пок-тель"}}, "Другое|Показатели"),
        TRows {
            {"Аварийный ЖФ", "Показатель", "ECostEdit", TKind::Number, "ECostZEdit", TOps::NPlus, "Summa", "Показатель АЖФ", "ecost", "", 6, ""},
            {"Аварийный ЖФ", "Показатель", "ECostNameDBEdit", TKind::Check, "", TOps::Eq, "SpCost_ID", "Тип показателя АЖФ", "ecost", "SpCostCDS", 0, ""},
        },
        Pick(kSharedRows, {"CodeNameDbEdit", "CodeEdit", "CodeOnDatEdit"}, {{"CodeNameDbEdit", "Тех. показатель"}, {"CodeEdit", "Тех. показатель"}}, "Другое|Показатели"),
        Pick(kSharedRows, {"PictDatEdit", "PictDescEdit", "FileNameEdit", "FilePrimEdit", "SubjTypeDBEdit", "OwnerKodEdit", "VidSobDBEdit", "HozVedDBEdit", "OwnerPrimEdit", "OwnerSubjEdit", "OwnerINNEdit", "OwnerBegDatEdit1", "OwnerBegDatEdit2", "OwnerEndDatEdit1", "OwnerEndDatEdit2", "SubjOnDatEdit"},
            {{"PictDescEdit", "Аннотация к фото"}, {"OwnerKodEdit", nullptr, 0}, {"HozVedDBEdit", "Вид права"}, {"OwnerPrimEdit", "Примечание"}}),
        TRows {
            {"", "", "", TKind::OnDate, "", TOps::Eq, "", "", "@owners"},
            {"Переводы", "Тип перевода", "TransferGNGTypeEdit", TKind::Check, "TransferGNGTypeZEdit", TOps::R, "t.TransferType", "Тип перевода", "transfer", "SpTransferGNGTypeCDS", 0, ""},
            {"Переводы", "Состояние", "TransferGNGStateEdit", TKind::Check, "TransferGNGStateZEdit", TOps::R, "t.SpTransferGNGState_ID", "Состояние", "transfer", "SpTransferGNGStateCDS", 0, ""},
            {"Переводы", "Куратор", "TransferGNGAdmUserEdit", TKind::Check, "TransferGNGAdmUserZEdit", TOps::R, "t.AdmUsers_ID", "Куратор", "transfer", "rUsersCDS", 0, ""},
            {"Переводы", "Собственник", "TransferGNGUrFizEdit", TKind::Text, "TransferGNGUrFizZEdit", TOps::TPlus, "t.UrFizName", "Собственник", "transfer", "", 0, ""},
            {"Переводы", "Предполагаемое использование", "TransferGNGDescriptEdit", TKind::Text, "TransferGNGDescriptZEdit", TOps::T, "t.Descript", "Предполагаемое использование", "transfer", "", 0, ""},
            {"Переводы", "Номер нежилого помещения", "TransferGNGNGNumEdit", TKind::Text, "TransferGNGNGNumZEdit", TOps::T, "t.NGNum", "Номер нежилого помещения", "transfer", "", 0, ""},
        },
        Pick(kSharedRows, {"MassOperProtocolEdit", "MassOperNameEdit", "MassOperDatEdit", "MassOperDat2Edit", "MassOperResultEdit", "MassOperPrimEdit"},
            {{"MassOperProtocolEdit", "Журнал операций"}, {"MassOperNameEdit", "Операция"}, {"MassOperDatEdit", "Дата"}, {"MassOperDat2Edit", "Дата"},
                {"MassOperResultEdit", "Результат"}, {"MassOperPrimEdit", "Примечание"}}),
    });
    // Returned by reference to a static object, so the rows and the literal pointers in them stay
    // valid for the life of the program.
    return rows;
}

const TRows& ChoiceRows()
{
    // The rows spelled out here carry no accumulator, so they produce no condition by themselves.
    // Their editors are read by name elsewhere: PartsNameZEdit and ECheckNameZEdit are named as
    // presence editors in Groups(), while IsExistsLandEdit and ExistsLandIDEdit are read directly
    // in BuildFilterProc. Renaming one here means renaming it there.
    static const TRows rows = Concat<TCriterion>({
        TRows {
            {"Части пом.|Часть помещения", "Наличие", "PartsNameZEdit", TKind::Choice, "", TOps::P, "", "", ""},
        },
        Pick(kSharedChoices, {"CheckNameZEdit"}, {}, "Другое|Признаки"),
        Pick(kSharedChoices, {"FotoZEdit", "FileZedit"}),
        Pick(kSharedChoices, {"KaznaZEdit", "KaznaOnDatEdit"}, {}, "Другое|Признаки объекта"),
        TRows {
            {"Другое|Признаки объекта", "Имеются связанные ЗУ", "IsExistsLandEdit", TKind::Choice, "", TOps::Y, "", "", ""},
            {"Другое|Признаки объекта", "Код ЗУ", "ExistsLandIDEdit", TKind::Text, "", TOps::Eq, "", "", ""},
        },
        Pick(kSharedChoices, {"IsExistsSubObj", "IsNPObjEdit"}, {}, "Другое|Признаки объекта"),
        TRows {
            {"Аварийный ЖФ", "Признаки", "ECheckNameZEdit", TKind::Choice, "", TOps::P, "", "", ""},
            {"Аварийный ЖФ", "На дату", "eCostOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
        },
        Pick(kSharedChoices, {"ArendaZEdit", "ArendaOnDatEdit", "IskZEdit"}),
        TRows {
            {"Имущественный контроль", "Проверка на дату", "MIKZEdit", TKind::Choice, "", TOps::P, "", "", ""},
            {"Имущественный контроль", "На дату", "MIKOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
        },
    });
    return rows;
}


// The related rows' Exists groups, in the order they are appended after the claims.
const TGroups& Groups()
{
    // The first field of a group is the accumulator key of the criteria rows that feed it; a key
    // that differs between the two tables would leave the conditions out of the query. Several
    // groups read the same table and are told apart only by their accumulated text: "area" and
    // "length" both read Koef, so the length needs its SpKoef_ID=2 prefix, and "balans" and "inv"
    // both read sysOwnersView, so they need the owner type. BuildFilterProc writes those prefixes.
    static const TGroups groups = Concat<TExistsGroup>({
        PickGroups({"nreestr", "podreestr"}),
        TGroups {
            {"adp", "AppartADP left outer join UrFiz emitent on AppartADP.Emitent_ID = emitent.ID", "", "ID", "", "", "", "", "", "Субъекты"},
            {"dircouncil", "DirectorsCouncil", "", "Key_ID", "", "", "", "", "", "Член совета директоров"},
            {"revcom", "RevisionCom", "", "Key_ID", "", "", "", "", "", "Член ревизионной комиссии"},
            {"dcmeeting", "DirCouncilMeeting", "", "Key_ID", "", "", "", "", "", "Заседание совета директоров"},
            {"shmeeting", "ShareholdGenMeeting", "", "Key_ID", "", "", "", "", "", "Общее собрание акционеров"},
        },
        PickGroups({"@adr", "@docs", "@com", "@changes", "@useroper", "cost"}),
        TGroups {
            {"ecost", "Cost", "", "Key_ID", "", "", "", "", "ECostZEdit", "Показатель АЖФ"},
        },
        PickGroups({"checks"}),
        TGroups {
            {"echecks", "Checks", "", "Key_ID", "", "", "", "", "ECheckNameZEdit", "Признаки аварийного ЖФ"},
            {"@dates", "Dates", "", "Key_ID", "", "", "", "", "", "События"},
        },
        PickGroups({"@classification"}),
        TGroups {
            {"@eclassification", "sysClassificationView Classification", "Classification", "Key_ID", "", "", "", "", "", "Стадии аварийного ЖФ"},
        },
        PickGroups({"code"}),
        TGroups {
            {"area", "Koef", "", "Key_ID", "", "", "", "SOnDatEdit", "SZEdit", "Общая площадь"},
            {"length", "Koef", "", "Key_ID", "", "", "", "LOnDatEdit", "LZEdit", "Длина"},
            {"balans", "sysOwnersView Owners Left Outer Join UrFiz On UrFiz.ID=Owners.SpOwner_ID", "Owners", "Key_ID", "", "", "", "BalansOwnerOnDatEdit", "BalansOwnerZEdit", "Балансодержатель"},
            {"inv", "sysOwnersView Owners Left Outer Join UrFiz On UrFiz.ID=Owners.SpOwner_ID", "Owners", "Key_ID", "", "", "", "InvNumOnDatEdit", "InvNumZEdit", "Инв. номер"},
            {"kr", "syskrObjView", "", "Obj_ID", "", "", "", "krSpSubjOnDatEdit", "krSpSubjZEdit", "Оператор кап.ремонта"},
            {"koef", "Koef With (NoLock) Left Join SpKoef On Koef.SpKoef_ID=SpKoef.ID", "", "Key_ID", "", "Koef.ArObj_ID=arObj.ID", "", "KoefOnDatEdit", "KoefZEdit", "Коэффициент", true},
            {"parts", "Parts", "", "Key_ID", "", "Parts.ArObj_ID=arObj.ID", "", "", "PartsNameZEdit", "Часть помещения", true},
        },
        PickGroups({"pict", "files", "@kazna"}),
        TGroups {
            {"partnazn", "Parts left outer join PartsNazn pn On pn.Parts_ID=Parts.ID", "", "Key_ID", "pn", "Parts.ArObj_ID=arObj.ID", "", "PartNaznOnDatEdit", "PartNaznZEdit", "Назн-е части пом-я", true},
            {"partkoef", "Parts left outer join Koef k On k.Key_ID=Parts.ID", "", "Key_ID", "k", "Parts.ArObj_ID=arObj.ID", "", "PartKoefOnDatEdit", "PartKoefZEdit", "Коэф-т части пом-я", true},
            {"parts_s", "Parts left outer join Koef k On k.Key_ID=Parts.ID", "", "Key_ID", "k", "Parts.ArObj_ID=arObj.ID", "", "PartSOnDatEdit", "PartSZEdit", "Площадь части пом-я", true},
        },
    });
    return groups;
}

const TChooses& ChooseActions()
{
    // Ties each choose action to the editor it fills. One action name may serve several editors,
    // as actParts does for the four part-name lists, so the editor name is what tells the entries
    // apart. The closing 2 and 3 of the coefficient books are the same levels that the
    // constructor's list filters use for these editors; keep them equal, or the book would offer
    // rows that the list leaves out.
    static const TChooses actions = Concat<TChooseAction>({
        TChooses {
            {"actShowBalansOwnerSpr", "BalansOwnerEdit", TChoose::Subject},
        },
        PickChoose({"KvartalDBEdit"}, {{"KvartalDBEdit", "actShowKvartalSpr"}}),
        TChooses {
            {"actBuild", "BuildEdit", TChoose::Build},
        },
        PickChoose({"SubjTypeDBEdit", "OwnerSubjEdit", "OwnerKodEdit", "VidSobDBEdit", "HozVedDBEdit"}, {{"SubjTypeDBEdit", "actShowSubjTypeSpr"}, {"OwnerKodEdit", "actOwnerKod"}, {"VidSobDBEdit", "actShowVidSobSpr"}, {"HozVedDBEdit", "actShowHozVedSpr"}}),
        TChooses {
            {"actEmitent", "EmitentEdit", TChoose::Subject},
            {"actGRoom", "GRoomEdit", TChoose::Objects},
            {"actGBuild", "GBuildEdit", TChoose::Objects},
            {"actParts", "PartsNameDBEdit", TChoose::Book, "SpPartsName", "Справочник наименований частей помещений"},
            {"actParts", "PartsNameDbEdit1", TChoose::Book, "SpPartsName", "Справочник наименований частей помещений"},
            {"actParts", "PartsNameDBEdit2", TChoose::Book, "SpPartsName", "Справочник наименований частей помещений"},
            {"actParts", "PartsNameDBEdit3", TChoose::Book, "SpPartsName", "Справочник наименований частей помещений"},
            {"actPartsNazn", "PartNaznNameDBEdit", TChoose::BookK, "SpNazn", "Классификатор типов использования (назначений)"},
            {"actPartsKoef", "PartKoefNameDBEdit", TChoose::BookKC3, "SpKoef", "Справочник коэффициентов уровня части помещения", "Litera|S|Литера", 3},
            {"actTransferGNGUrFiz", "TransferGNGUrFizEdit", TChoose::Subject},
            {"actPomType", "PomTypeDBEdit", TChoose::Book, "SpPomType", "Справочник типов помещений"},
            {"actGlobNazn", "GlobNaznDBEdit", TChoose::BookK, "SpNazn", "Классификатор типов использования (назначений)"},
            {"actKoef", "KoefNameDbEdit1", TChoose::BookKC3, "SpKoef", "Справочник коэффициентов уровня объекта", "Litera|S|Литера", 2},
            {"actLocation", "LocationEdit", TChoose::Book, "SpLocation", "Классификатор шаблонов наименований расположения/литер/номеров на плане объектов"},
            {"actNaznPrim", "NaznPrimEdit", TChoose::Book, "SpNaznPrim", "Справочник шаблонов наименований назначений объектов (текст)"},
            {"actPomKind", "PomKindDbEdit", TChoose::Book, "SpPomKind", "Справочник видов объектов"},
        },
        PickChoose({"OtherInfoEdit", "CostNameDbEdit", "CodeNameDbEdit", "CheckNameDBEdit", "CreateReasonDBEdit", "ArhReasonDBEdit"}, {{"CheckNameDBEdit", nullptr, "Классификатор наименований признаков"}, {"CreateReasonDBEdit", "actInPrich"}, {"ArhReasonDBEdit", "actOutPrich"}}),
        TChooses {
            {"actExistsLandID", "ExistsLandIDEdit", TChoose::Land},
            {"actKatBuild", "KatBuildEdit", TChoose::BookK, "SpKatBuild", "Классификатор Категорий зданий"},
            {"actKrSpSubjButton", "krSpSubjDBLEdit", TChoose::BookC3, "krSpSubj", "Классификатор операторов взносов на капитальный ремонт"},
        },
        PickChoose({"MassOperProtocolEdit"}),
    });
    return actions;
}
// clang-format on

QString Ymd(TDateTime ADate)
{
    // Gives the unseparated date form, for example 20240305 for 5 March 2024, which SQL Server
    // reads the same way under every language and date-format setting. An invalid date would give
    // an empty string, so the caller checks that a date is set before it calls this.
    return ADate.ToQDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// The order of the steps matters: the criteria and special groups come first, then the hooks, then
// the label names, and PrepareForm at the end because it uses all of them.
TAppartFilterFrm::TAppartFilterFrm(QWidget* AParent)
    : TObjectFilterWindow("AppartFilterFrm", U("Поиск/фильтрация объектов имущества"), kAppartQueryKind, "Appart", AParent)
{
    // These page titles are also lookup keys. The rows name their page by the same text before the
    // "|", and SetPageVisible, Page, FragmentHost and PageChanged use it again, so a title has to
    // be changed in all these places at once.
    MakeCriteria(
        {"Основные данные", "Документы и комиссии", "Части пом.", "Субъекты права", "Субъекты", "Заседания", "Договоры",
            "Аукционы", "Иски", "Имущественный контроль", "Комнаты", "Здание", "Переводы", "Аварийный ЖФ", "Другое", "Другое 2"},
        CriteriaRows(), ChoiceRows());
    AddContractsSpecial(
        U("Построить особые условия фильтрации по договорам"), QStringLiteral("TArendaFilterFrm"), QStringLiteral("sArenda"));
    // The key "MIK" is used again in BuildFilterProc, where ControlBlock turns what was entered
    // for this group into SQL.
    AddControlSpecial(QStringLiteral("MIK"), "Имущественный контроль", U("имущественному контролю"), QStringLiteral("sMIK"));
    // The special conditions on contained and containing objects open this same window class on
    // another register item. The item and the captions given here are only starting values:
    // PrepareForm replaces them through setCaptions once it knows which item is shown.
    AddSpecial(QStringLiteral("GRoom"), "Комнаты", U("Особые условия фильтрации по комнатам"),
        U("Построить особые условия фильтрации комнат"), QStringLiteral("TAppartFilterFrm"), QStringLiteral("rGRoom"),
        QStringLiteral("MoreGRoomSQLMemo"), QStringLiteral("MoreGRoomStrMemo"));
    AddSpecial(QStringLiteral("GBuild"), "Здание", U("Особые условия фильтрации по зданиям"),
        U("Построить особые условия фильтрации зданий"), QStringLiteral("TAppartFilterFrm"), QStringLiteral("rGBuild"),
        QStringLiteral("MoreGBuildSQLMemo"), QStringLiteral("MoreGBuildStrMemo"));
    // The arguments are looked up when the hook is called, not copied now, because InitUroven and
    // the items of the special groups are settled later, in PrepareForm. As a result a room or
    // building code is picked from the same register that the special conditions next to it are
    // built on.
    Chooser.Before = [this](const TChooseAction& A, TChooseArgs& AArgs) {
        const QString edit = QString::fromLatin1(A.Edit);
        if (edit == QLatin1String("CodeNameDbEdit"))
            AArgs.Level = InitUroven;
        else if (edit == QLatin1String("GRoomEdit"))
            AArgs.WorkName = Specials[QStringLiteral("GRoom")].Item;
        else if (edit == QLatin1String("GBuildEdit"))
            AArgs.WorkName = Specials[QStringLiteral("GBuild")].Item;
    };
    // the lists of coefficients, indicators and signs offer the rows of their level or system
    const auto field = [](db::TDataSet& ADs, const char* AName) {
        // A missing column and a NULL both read as an empty string. A row without a value in
        // IsEmergencySystem therefore counts as not being "Y" and goes to the ordinary lists.
        const db::TField* f = ADs.FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    // Coefficients of objects and of their parts share one reference book. Level 2 keeps the
    // object's coefficients in this list and level 3 keeps those of the parts in the next one.
    Criteria.ListAccept[QStringLiteral("KoefNameDbEdit1")] = [](db::TDataSet& ADs) { return OfLevel(ADs, 2); };
    Criteria.ListAccept[QStringLiteral("PartKoefNameDBEdit")] = [](db::TDataSet& ADs) { return OfLevel(ADs, 3); };
    // Captures the window rather than the number, so the filter follows InitUroven when
    // PrepareForm runs for another item.
    Criteria.ListAccept[QStringLiteral("CodeNameDbEdit")] = [this](db::TDataSet& ADs) { return OfLevel(ADs, InitUroven); };
    // Leaves out the emergency-housing rows. The loop below accepts exactly the rows refused here,
    // so each indicator or sign is offered either on the general page or on the emergency-housing
    // page, not on both.
    for (const char* edit : {"CostNameDbEdit", "CheckNameDBEdit"})
        Criteria.ListAccept[QString::fromLatin1(edit)]
            = [field](db::TDataSet& ADs) { return field(ADs, "IsEmergencySystem") != QLatin1String("Y"); };
    for (const char* edit : {"ECostNameDBEdit", "ECheckNameDBEdit"})
        Criteria.ListAccept[QString::fromLatin1(edit)]
            = [field](db::TDataSet& ADs) { return field(ADs, "IsEmergencySystem") == QLatin1String("Y"); };
    // a part name ticked while its presence is not chosen asks for objects with such a part
    if (auto* parts = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("PartsNameDBEdit")))
        connect(parts->model(), &QAbstractItemModel::dataChanged, this, [this, parts] {
            // Acts only while the presence box is blank, so a choice the user has already made,
            // such as absence, is not overwritten by ticking a name. Clearing the ticks does not
            // blank the box again.
            auto* presence = Ed<QComboBox>(QStringLiteral("PartsNameZEdit"));
            if (presence && presence->currentText().isEmpty() && !GetCheckComboIDArray(parts).empty())
                SelectWord(presence, U("Присутствует"));
        });
    FinishCriteria(ChooseActions());
    // Gives three row labels fixed object names, because PrepareForm later finds them with
    // findChild and changes their text to suit the item. Without the names those lookups would
    // find nothing and the labels would keep the wording of the criteria table.
    for (const auto& [edit, label] : {std::pair {"BalansOwnerEdit", "lbBalansOwner"}, std::pair {"GRoomEdit", "lbGRoom"},
             std::pair {"GBuildEdit", "lbGBuild"}})
        if (QLabel* l = Criteria.RowLabel(QString::fromLatin1(edit)))
            l->setObjectName(QString::fromLatin1(label));
    // Kept as a replaceable function that all item tests go through by way of Is(). It answers
    // false instead of throwing, so the layout code can call it freely; a false answer leads to
    // the general wording, such as "Объект" in place of "Комната".
    ItemIs = [this](const QString& AHow, const QString& AWorkName) {
        try {
            // With no services or no item set there is nothing to compare with, so each relation
            // is answered with false.
            if (!services::HasServices() || ReestrMenuItem.ID == 0)
                return false;
            if (AHow == QLatin1String("overlaps"))
                return services::IsReestrItemOverlapping(&ReestrMenuItem, AWorkName);
            if (AHow == QLatin1String("within"))
                return services::IsReestrItemWithin(&ReestrMenuItem, AWorkName);
            // Reached for "same" and also for a word that is neither "overlaps" nor "within", so a
            // misspelt relation silently becomes a test for sameness.
            return services::IsReestrItemSameAs(&ReestrMenuItem, AWorkName);
        } catch (const std::exception&) {
            return false;
        }
    };
    // Finds the number of the first register behind a work name, which the special conditions put
    // into their SpReestr_ID test. Failure is reported as 0, not as an exception, so building the
    // filter goes on.
    FirstReestrOf = [](const QString& AWorkName) {
        try {
            return services::GetFirstReestrID(services::GetReestrItemByWorkName(AWorkName));
        } catch (const std::exception&) {
            return 0;
        }
    };
    // Has to come after the hooks, the label names and the special groups: it asks ItemIs about
    // the item, looks labels up by name and uses the box and button pointers stored in Specials
    // without checking them.
    PrepareForm();
    resize(900, 640);
}

// Tests the current item against a work name. An unset ItemIs counts as "no", so the captions and
// page rules also work before the hook is installed.
bool TAppartFilterFrm::Is(const char* AHow, const char* AWorkName) const
{
    return ItemIs && ItemIs(QString::fromLatin1(AHow), QString::fromLatin1(AWorkName));
}

// Passes RM on unchanged and returns the shared routine's answer. The registration at the end of
// the file takes this method's address, so its signature cannot be changed on its own.
bool TAppartFilterFrm::Init(int RM)
{
    return InitOnItem(RM);
}

QString TAppartFilterFrm::ContainedCaption() const
{
    // Names what the current item holds one level down: premises hold rooms and a building holds
    // premises. Other items get the neutral word. RowCaption uses the result for the GRoomEdit
    // criterion.
    return Is("same", "rGAppart") ? U("Комната") : Is("same", "rGBuild") ? U("Помещение") : U("Объект");
}

QString TAppartFilterFrm::ContainingCaption() const
{
    // The mirror of ContainedCaption, one level up: premises lie in a building and a room lies in
    // premises. A building itself falls to the neutral word, as it has no named level above it
    // here.
    return Is("same", "rGAppart") ? U("Здание") : Is("same", "rGRoom") ? U("Помещение") : U("Объект");
}

// Sets each page, caption and special item from the answers for the current item, with a value in
// every branch, so a second run for another item leaves no wording of the first behind.
void TAppartFilterFrm::PrepareForm()
{
    PrepareCommon();
    // "Overlaps" and "within" are used on purpose for different pages. An item that overlaps
    // sAkcii without lying within it shows the subjects and meetings pages and also keeps the
    // right holders' page; an item lying within it loses the right holders' page.
    const bool shares = Is("overlaps", "sAkcii");
    SetPageVisible(U("Субъекты"), shares);
    SetPageVisible(U("Заседания"), shares);
    SetPageVisible(U("Субъекты права"), !Is("within", "sAkcii"));
    SetPageVisible(U("Части пом."), !Is("overlaps", "rDvig") && !Is("overlaps", "rReclama") && !Is("overlaps", "rIS") && !shares);
    // Shown for items that have something above them: premises of either kind and rooms. The rooms
    // page below is the counterpart, for items that have something beneath them. Since rGAppart
    // stands in both tests, premises show both pages.
    SetPageVisible(U("Здание"), Is("overlaps", "rNGAppart") || Is("overlaps", "rGAppart") || Is("overlaps", "rGRoom"));
    SetPageVisible(U("Комнаты"), Is("overlaps", "rIK") || Is("overlaps", "rGBuild") || Is("overlaps", "rGAppart"));
    SetPageVisible(U("Переводы"),
        Is("overlaps", "rGAppart") || Is("overlaps", "rNGAppart") || Is("overlaps", "rGRoom") || Is("overlaps", "rGBuild"));
    SetPageVisible(U("Имущественный контроль"), ControlEnabled());
    // page captions by the item: what the rooms and building pages hold
    const int rooms = PageControl->indexOf(Page(U("Комнаты"))->parentWidget()->parentWidget());
    // The same page serves different levels. For a building its tab reads "Помещения", for
    // premises "Комнаты", and for other items "Объекты".
    PageControl->setTabText(rooms, Is("same", "rGBuild") ? U("Помещения") : Is("same", "rGAppart") ? U("Комнаты") : U("Объекты"));
    const int build = PageControl->indexOf(Page(U("Здание"))->parentWidget()->parentWidget());
    PageControl->setTabText(build, Is("same", "rGAppart") ? U("Здание") : Is("same", "rGRoom") ? U("Помещение") : U("Объект"));
    // the contained and the containing objects: their code's label, special group and the register they are chosen in
    const bool building = Is("same", "rGBuild"), premises = Is("same", "rGAppart"), room = Is("same", "rGRoom");
    // Changes the code label, the group title, the button text and the register item in one step
    // so that they cannot disagree. The item matters beyond the wording: Chooser.Before hands it
    // to the chooser, so it decides which register the object code is picked from.
    const auto setCaptions = [this](const char* AKey, const char* ALabel, const QString& ACode, const QString& AWhat,
                                 const QString& AWhom, const QString& AItem) {
        // The label is optional here, but the special group is not: its box and button are used
        // right away, so AKey must be one of the keys added in the constructor.
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(ALabel)))
            l->setText(ACode);
        TSpecial& sp = Specials[QString::fromLatin1(AKey)];
        sp.Box->setTitle(U("Особые условия фильтрации по ") + AWhat);
        sp.BuildBtn->setText(U("Построить особые условия фильтрации ") + AWhom);
        sp.Item = AItem;
    };
    // For premises (rGAppart), for example, the contained side asks for "Код комнаты" and works on
    // rGRoom, while the containing side below asks for "Код здания" and works on rGBuild.
    if (building)
        setCaptions("GRoom", "lbGRoom", U("Код помещения"), U("помещениям"), U("помещений"), QStringLiteral("rGAppart"));
    else if (premises)
        setCaptions("GRoom", "lbGRoom", U("Код комнаты"), U("комнатам"), U("комнат"), QStringLiteral("rGRoom"));
    else
        setCaptions("GRoom", "lbGRoom", U("Код объекта"), U("объектам"), U("объектов"), QStringLiteral("sAppart"));
    // There is no branch for a building here. It takes the last one, with the neutral wording and
    // the item rIK; rNGAppart takes the same wording but the item rGBuild.
    if (premises)
        setCaptions("GBuild", "lbGBuild", U("Код здания"), U("зданиям"), U("зданий"), QStringLiteral("rGBuild"));
    else if (room)
        setCaptions("GBuild", "lbGBuild", U("Код помещения"), U("помещениям"), U("помещений"), QStringLiteral("rGAppart"));
    else
        setCaptions("GBuild", "lbGBuild", U("Код объекта"), U("объекту"), U("объекта"),
            QString::fromLatin1(Is("same", "rNGAppart") ? "rGBuild" : "rIK"));
    // Reading the reference data is optional. If it throws, the window still opens and the labels
    // below are set from whatever caption is held at that moment.
    if (services::HasServices()) {
        try {
            // the technical indicators of the item's object kind
            ReadItemCaptionAndKind(InitUroven);
            // the balance holder is called as the right-holder type 1 is
            db::TDataSet& types = services::Services().RefBook(QStringLiteral("SpOwnerTypeCDS"));
            // The reference book is shared through the services and may not have been opened yet;
            // Locate needs an open data set.
            if (!types.Active())
                types.Open();
            // Type 1 is the same owner type that BuildFilterProc writes into its SpOwnerType_ID=1
            // conditions, so the label always names what is really searched. If there is no such
            // row, the caption held so far stays.
            if (types.Locate(QStringLiteral("ID"), Variant(1)))
                BalansOwnerCaption = types.FieldByName(QStringLiteral("Name")).AsString().trimmed();
            // Covers both a missing row and a name made only of spaces, since the name was trimmed
            // above. An empty caption would leave the label blank.
            if (BalansOwnerCaption.isEmpty())
                BalansOwnerCaption = U("Балансодержатель");
        } catch (const std::exception&) {
        }
    }
    if (auto* l = findChild<QLabel*>(QStringLiteral("NReestrLabel")))
        l->setText(NReestrCaption);
    // The same caption is used by RowCaption and in the SQL remark about the owner type, so the
    // screen, the filter text and the query name the holder alike.
    if (auto* l = findChild<QLabel*>(QStringLiteral("lbBalansOwner")))
        l->setText(BalansOwnerCaption);
}

QString TAppartFilterFrm::QuickFilterInfo() const
{
    // This is only help text and nothing here derives it from the search itself. A change in the
    // fields that the quick search covers has to be repeated in this wording by hand.
    return U("Поиск ведется по полям:\n\n"
             "Группа \"Основной адрес\": регион, населенный пункт/город, населенный пункт города, улица, дом, литера, "
             "корпус, адресный ориентир.\n\n"
             "Группа \"Основные данные\": код, наименование, полное наименование, кадастровый номер, реестровый номер, "
             "инвентарный номер, год постройки, площадь, наименование, полное наименование и ИНН балансодержателя и "
             "арендатора.\n\n"
             "Поиск учитывает историю реестровых и инвентарных номеров. Критерии поиска разделяются пробелами и запятыми, "
             "порядок их указания значения не имеет.");
}

// Makes the heavier parts of two pages when the page is first opened, so a window whose user never
// goes there does not pay for them. The rest of the class must therefore expect these pointers to
// be null.
void TAppartFilterFrm::PageChanged(QWidget* APage)
{
    TObjectFilterWindow::PageChanged(APage);
    if (!APage)
        return;
    const QString name = PageName(APage);
    try {
        // The guard makes sure the part is set up once; running Init on each visit would repeat
        // the work on a part that is already in use. The second argument of Init is true for the
        // emergency-housing stages and false for the general classification, although both get the
        // same item.
        if (name == U("Аварийный ЖФ")) {
            if (!EFilterClassificationFrm) {
                MakeFragment(EFilterClassificationFrm, FragmentHost("Аварийный ЖФ", U("Стадии процесса")));
                EFilterClassificationFrm->Init(ReestrMenuItem, true);
            }
        } else if (name == U("Другое")) {
            MakeFragment(FilterDatesFrm, FragmentHost("Другое", U("События")));
            if (!FilterClassificationFrm) {
                MakeFragment(FilterClassificationFrm, FragmentHost("Другое", U("Классификация")));
                FilterClassificationFrm->Init(ReestrMenuItem, false);
            }
        }
    } catch (const std::exception&) {
        // a part that cannot be made is left out
    }
}

void TAppartFilterFrm::ClearFilterEdits(bool FullClear)
{
    TObjectFilterWindow::ClearFilterEdits(FullClear);
    // The part exists only after its page has been opened. Until then it holds nothing that needs
    // clearing.
    if (EFilterClassificationFrm)
        EFilterClassificationFrm->ClearEdits(FullClear);
    // The defaults below are set only when PartialClear allows it; otherwise the editors stay as
    // the clearing above left them.
    if (!PartialClear(FullClear))
        return;
    try {
        // an ordinary list starts on the objects not in the archive
        bool whole = Is("same", "sGFond");
        // For sGFond the answer is already known, so the register lookups are skipped.
        if (!whole && services::HasServices()) {
            const int first = services::GetFirstReestrID(&ReestrMenuItem);
            const bool composite = ReestrMenuItem.ReestrIDList.size() > 1;
            // With register 61 enabled, an item made of a single register numbered 1, 9, 21 or 61
            // starts on all its objects. For example, first = 21 with one register in the list
            // gives whole = true and no archive default. The same first register in a list of two
            // is composite, so whole stays false and the default applies.
            whole = services::IsReestrEnabled(61) && !composite && (first == 61 || first == 1 || first == 21 || first == 9);
        }
        if (!whole)
            PresetNotArchived();
        // Applied whether or not the archive default was set. It stands inside the try block
        // because the register lookups above may throw, and then both defaults are left out.
        PresetUserBase("AppartFilterByUserBase");
    } catch (const std::exception&) {
        // the defaults are skipped
    }
}

// Works in two phases. The loop turns the rows into accumulators, and the assembly then appends
// them to WhereFilterSQL in a fixed order, independent of the row order. Returns false when the
// build cannot start or the land plot code is not a number; otherwise the answer is that of
// FinishBuild.
bool TAppartFilterFrm::BuildFilterProc(TFilterType Mode)
{
    if (!StartBuild())
        return false;
    // a chosen land plot is a number or no choice at all: its text never reaches the query as typed
    const QString landText = Ed<QLineEdit>(QStringLiteral("ExistsLandIDEdit"))->text().trimmed();
    // Starts as true so that an empty field is not taken for an error. "25" gives 25, an empty
    // text gives 0 for no choice, and "25a" or a number too large for 64 bits clears the flag and
    // stops the build before any condition has been gathered.
    bool landOk = true;
    const qlonglong landID = landText.isEmpty() ? 0 : landText.toLongLong(&landOk);
    if (!landOk) {
        services::ShowError(U("Код ЗУ должен быть целым числом!"));
        return false;
    }
    TAccumulators acc = StartAccumulators();
    // This reference is kept through the whole loop while acc[a] may add further keys. It depends
    // on TAccumulators being a container whose insertions leave references to other entries valid,
    // as std::map does; a hash or a flat vector would leave W dangling.
    QString& W = acc[QStringLiteral("W")];
    const auto op = [this](const char* AName) { return Criteria.Op(QString::fromLatin1(AName)); };
    const auto given = [this](const char* AName) { return Criteria.HasValue(QString::fromLatin1(AName)); };
    // Some operators, such as presence or absence, need no value. The prefix steps below therefore
    // ask for "has a value or has such an operator"; testing the value alone would lose the
    // coefficient or owner type for those choices.
    const auto noValueOp = [this](const char* AName) { return NoValueOp(AName); };
    // Holds the text of a parts block as it stood right after its part-name row, so that the
    // block's last row can tell whether anything was added since.
    QString partRemembered;
    // Both texts are produced when their marker row is reached but joined to the query only in the
    // assembly, so their place in the SQL does not depend on the place of the markers.
    QString blocksMIK, blocksArenda;
    for (const TCriterion& r : Criteria.Rows()) {
        const QString a = QString::fromLatin1(r.Acc);
        const QString edit = QString::fromLatin1(r.Edit);
        // A row without an accumulator is a date or a choice that other steps read by name. The
        // transfers and mass operations are left for the assembly, which adds them after all other
        // criteria.
        if (a.isEmpty() || a == QLatin1String("transfer") || a == QLatin1String("massoper"))
            continue;
        // The marker sits on the date row of the area criterion, so the capital-repair programme
        // condition is made right after the area. That row's own date adds nothing here; the
        // "area" group names its editor.
        if (a == QLatin1String("@kr")) {
            const QString kr = op("krIsKapRemontZEdit");
            // The comparison is case-sensitive, and this list uses capitals, "ДА" and "НЕТ", while
            // the land plot choice further down uses "Да" and "Нет". The two sets of words cannot
            // be swapped. A blank choice adds no condition.
            if (kr == U("ДА") || kr == U("НЕТ")) {
                const TDateTime on = Criteria.DateOf(QStringLiteral("krIsKapRemontOnDatEdit"));
                // One arg() call fills both %1 places, so the function gets the same day as start
                // and end. For 5 March 2024 the condition is
                // dbo.krIsKapRemont($M.ID,0,0,'20240305','20240305') = 1, and "НЕТ" changes the
                // sign to <>. Without a date both arguments are Null.
                const QString dates = on.Value() > 0 ? QStringLiteral("'%1','%1'").arg(Ymd(on)) : QStringLiteral("Null,Null");
                AddFilterCondition(QStringLiteral("dbo.krIsKapRemont($M.ID,0,0,") + dates + QLatin1Char(')'),
                    U("Программа кап.ремонта"), kr == U("ДА") ? QStringLiteral("=") : QStringLiteral("<>"), QStringLiteral("1"),
                    W, FilterStr);
            }
            continue;
        }
        if (a == QLatin1String("@mik")) {
            blocksMIK = ControlBlock(
                QStringLiteral("MIK"), "sMIK", U("Имущественный контроль"), U("Особые условия на имущественный контроль"));
            continue;
        }
        // Lets the separately made parts write their conditions under these keys. The groups in
        // Groups() pick them up by the same keys, apart from "@auction", which is not listed
        // there; AppendAuction receives the accumulators later on.
        if (a == QLatin1String("@fragments")) {
            BuildFragments(acc,
                {"@adr", "@auction", "@docs", "@classification", "@eclassification", "@dates", "@com", "@changes", "@useroper"});
            continue;
        }
        // The right holders only gather their inner conditions here. The table they are tested
        // against is chosen in the assembly, since it depends on ForArenda and on the chosen
        // holder type.
        if (a == QLatin1String("@owners")) {
            BuildOwnerParts(acc[QStringLiteral("owners")]);
            // the contracts block follows the owners
            blocksArenda = ContractsBlock("Arenda", U("Особые условия на объект договора"));
            continue;
        }
        // Rows with the same key write into one string, so their conditions must hold for the same
        // related row. The prefixes below assign rather than append; that loses nothing because
        // the rows concerned are the first, or only, ones of their accumulator. Moving another row
        // in front of them would drop its condition.
        QString& into = acc[a];
        // accumulators that start with their coefficient type (the area's is the shared step's)
        if (edit == QLatin1String("Ledit") && (given("Ledit") || noValueOp("LZEdit")))
            into = U("SpKoef_ID=2 /*длина объекта*/ And ");
        // Limits the owners view to the balance holder. Without it a name or an inventory number
        // would also match right holders of other types. The caption goes into an SQL remark only
        // and has no effect on the result.
        const QString balansType
            = QStringLiteral("SpOwnerType_ID=1 /*тип субъекта права (") + BalansOwnerCaption + QStringLiteral(")*/ And ");
        if (edit == QLatin1String("BalansOwnerEdit") && (given("BalansOwnerEdit") || noValueOp("BalansOwnerZEdit")))
            into = balansType;
        if (edit == QLatin1String("InvNumEdit") && given("InvNumEdit"))
            into = balansType;
        // Puts the coefficient type between the remembered part name and the area. SpKoef_ID=3 is
        // needed because the joined Koef rows of a part hold other coefficients as well, and a
        // number alone would match any of them.
        if (edit == QLatin1String("PartSEdit") && (given("PartSEdit") || noValueOp("PartSZEdit")))
            into = partRemembered + CRLF + U("   SpKoef_ID=3 /*площадь части пом-я*/ And ");
        // The check on the parts below compares strings, so it depends on this call leaving the
        // accumulator untouched when the row is not filled in.
        AddCriterion(r, into);
        // the parts' blocks: a part name alone makes no sub-query
        if (edit == QLatin1String("PartsNameDbEdit1") || edit == QLatin1String("PartsNameDBEdit2")
            || edit == QLatin1String("PartsNameDBEdit3"))
            partRemembered = into;
        // Runs on the last row of each parts block. If the text still equals what was remembered
        // after the part name, only the name was given and the block is dropped. If a purpose or
        // coefficient name was also ticked, the text has grown, so the block stays even without a
        // number.
        if ((edit == QLatin1String("PartNaznValEdit") || edit == QLatin1String("PartKoefEdit")
                || edit == QLatin1String("PartSEdit"))
            && into == partRemembered)
            into.clear();
        // NameEdit is the last row that writes to "names", so all three name criteria are complete
        // at this point. They are put into W here because Groups() has no entry for that key.
        if (edit == QLatin1String("NameEdit")) {
            QString& names = acc[QStringLiteral("names")];
            if (!names.trimmed().isEmpty()) {
                static const QRegularExpression placeholder(QStringLiteral("\\$M\\."), QRegularExpression::CaseInsensitiveOption);
                // The history table is searched with the same conditions, but its columns are not
                // those of the filtered object, so the alias placeholder is removed from a copy.
                // The original keeps it for the test on the current name.
                QString inner = names;
                inner.remove(placeholder);
                QString H, ignored;
                // Looks for the same names among the earlier ones of this object, matching
                // UrFiz_ID to the object's ID. The second output goes to a throwaway string, since
                // the name criteria should not appear twice in the readable filter text.
                AddExistsCondition(inner, QStringLiteral("UrFizNameHist"), H, ignored, U("Наименование"), QString(), TDateTime(),
                    QStringLiteral("$M.ID"), QString(), QString(), QStringLiteral("UrFiz_ID"));
                QString n = names.trimmed();
                // The accumulated text ends in "And" once the blanks are trimmed, and these three
                // letters have to go before a closing bracket. A text "X And " becomes "X ", and W
                // receives ((X ) or (history)) and. The outer brackets keep the "or" from
                // splitting the conditions around it.
                n.chop(3);
                W += (W.isEmpty() ? QString() : CRLF) + QStringLiteral("((") + n + QStringLiteral(") or ") + CRLF
                    + QLatin1Char('(') + H + QStringLiteral(")) and ");
            }
        }
    }

    // the assembly
    StartWhere(acc);
    // Adds all transfer rows in one go, which is why the loop skipped them. This has to come
    // before the group below, which wraps the gathered text.
    Criteria.AddAll("transfer", acc[QStringLiteral("transfer")], FilterStr);
    // A transfer is not tied to the object directly: ObjTransferGNG links the two, with Key_ID
    // pointing to the transfer and Obj_ID to the object. The group is therefore matched on
    // objt.Obj_ID.
    AppendGroup({"transfer", "TransferGNG t inner join ObjTransferGNG objt on objt.Key_ID = t.ID", "objt", "objt.Obj_ID", "", "",
                    "", "", "", "Переводы (жилой-нежилой)"},
        acc[QStringLiteral("transfer")], WhereFilterSQL);
    AppendMassOperAndClaims(acc[QStringLiteral("massoper")], WhereFilterSQL);
    // Lets one group be handled differently and reports that with true; false leaves the group to
    // the usual step. When the filter is built for contracts, the balance holder is looked up on
    // the main object, through M.Main_ID.
    AppendGroups(Groups(), acc, [this](const TExistsGroup& AGroup, QString& AInner) {
        if (!ForArenda || QLatin1String(AGroup.Acc) != QLatin1String("balans"))
            return false;
        // Works on a copy because Groups() is shared by all windows of this class; a changed key
        // there would stay in force for later filters.
        TExistsGroup main = AGroup;
        main.OuterKey = "M.Main_ID";
        AppendGroup(main, AInner, WhereFilterSQL);
        return true;
    });
    // the right holders, with the subject's conditions inside
    const auto* subjType = Ed<ui::TOrmelLookupComboBox>(QStringLiteral("SubjTypeDBEdit"));
    // An empty key must not be read as a number, so it is tested first. Only a chosen type 1, the
    // balance holder, takes the special path below.
    const bool balansType = subjType && !subjType->Key().IsEmptyOrNull() && subjType->Key().AsInteger() == 1;
    if (ForArenda && balansType) {
        const TDateTime on = Criteria.DateOf(QStringLiteral("SubjOnDatEdit"));
        // The date test becomes part of the join conditions, not of the outer Where. An owner row
        // that does not fit the date then counts as absent, and the main object's row can take its
        // place.
        const auto dateTest = [&](const char* AAlias) { return OnDateCondition(QLatin1String(AAlias), true, on); };
        // Stands in for the Owners table and picks the object's own balance holder, or the main
        // object's where it has none. If the object has owner row 50, IsNull gives 50; if it has
        // none and its main object has row 70, it gives 70. The bytes are kept in a named variable
        // because the next call receives only a pointer to them.
        const QByteArray table
            = (QStringLiteral("(select * from Owners where ID in (select IsNull(o.ID, mo.ID) from Appart a left outer "
                              "join Owners o on o.Key_ID = a.ID and o.SpOwnerType_ID = 1 ")
                + dateTest("o") + QStringLiteral(" left outer join Owners mo on mo.Key_ID = a.Main_ID and mo.SpOwnerType_ID = 1 ")
                + dateTest("mo") + QStringLiteral(" where a.ID = M.ID)) Owners"))
                  .toUtf8();
        // The row chosen above may belong to the object or to its main object, so both IDs are
        // passed as the outer key. With the object's ID alone, the rows taken from the main object
        // would never match.
        AppendOwners(acc, table.constData(), "$M.ID, $M.Main_ID");
    } else {
        AppendOwners(acc);
    }
    AppendAuction(acc);
    // contained and containing objects, with their special conditions
    const QByteArray groomCaption = (Is("same", "rGAppart") ? U("Комната") : U("Помещение")).toUtf8();
    AppendGroup({"", "Appart", "", "Obj_ID", "", "", "", "", "GRoomZEdit", groomCaption.constData()},
        acc[QStringLiteral("groom")], WhereFilterSQL);
    // Wraps the special conditions of a contained or containing object in a sub-query limited to
    // one register. Only for premises do the passed child register and words apply; for other
    // items the related object is always taken as premises from rGAppart.
    const auto special = [&](const char* AKey, const char* AChild, const char* AWordRoom, const char* ANameRoom) {
        const QString memo = SpecialSQL(QString::fromLatin1(AKey));
        // Without special conditions nothing is added, neither to the query nor to the readable
        // text.
        if (memo.isEmpty())
            return QString();
        const bool first = Is("same", "rGAppart");
        const int reestr = FirstReestrOf ? FirstReestrOf(QString::fromLatin1(first ? AChild : "rGAppart")) : 0;
        const QString word = first ? U(AWordRoom) : U("помещение");
        const QString name = first ? U(ANameRoom) : U("Помещение");
        FilterStr += name + QLatin1Char('(') + SpecialStr(QString::fromLatin1(AKey)) + QStringLiteral("),");
        // For rooms of premises with register number 12 this gives ID in (Select M.ID From Appart
        // M Where M.SpReestr_ID = 12 and ...), followed by a remark and "And", the ending the
        // other accumulated texts have. Inside the brackets M means the related object and hides
        // the outer M, so the stored conditions apply to the room and not to the object being
        // searched.
        return QStringLiteral("ID in (Select M.ID From Appart M Where M.SpReestr_ID = ") + QString::number(reestr)
            + QStringLiteral(" and ") + CRLF + QStringLiteral("      ") + memo + CRLF
            + QStringLiteral("             ) /*---Особые условия на ") + word + QStringLiteral("---*/ And");
    };
    // A group separate from the one for the room code above. An object can therefore pass when one
    // contained object has the code and another meets the special conditions.
    AppendGroup(
        {"", "Appart", "", "Obj_ID", "", "", "", "", "", ""}, special("GRoom", "rGRoom", "комнату", "Комната"), WhereFilterSQL);
    const QByteArray gbuildCaption = (Is("same", "rGAppart") ? U("Здание") : U("Помещение")).toUtf8();
    // The reverse direction of the contained objects: there the related row's Obj_ID points to
    // this object, while here this object's Obj_ID points to the related row's ID.
    AppendGroup({"", "Appart", "", "ID", "", "", "$M.Obj_ID", "", "GBuildZEdit", gbuildCaption.constData()},
        acc[QStringLiteral("gbuild")], WhereFilterSQL);
    AppendGroup({"", "Appart", "", "ID", "", "", "$M.Obj_ID", "", "", ""}, special("GBuild", "rGBuild", "здание", "Здание"),
        WhereFilterSQL);
    Join(WhereFilterSQL, blocksArenda);
    // the flags
    const QString land = landID > 0 ? QStringLiteral(" and Land_ID = ") + QString::number(landID) : QString();
    // The plot code only narrows a chosen "Да" or "Нет"; by itself it adds nothing. With code 25,
    // "Да" finds objects linked to plot 25, while "Нет" finds objects not linked to plot 25,
    // including those linked to other plots. Without a code, "Нет" means no linked plot at all.
    const QString hasLand = op("IsExistsLandEdit");
    if (hasLand == U("Да"))
        Join(WhereFilterSQL,
            QStringLiteral("exists(select ID from ObjLand where Key_ID = m.ID ") + land + U(") /*Имеются связанные ЗУ (Да)*/"));
    else if (hasLand == U("Нет"))
        Join(WhereFilterSQL,
            QStringLiteral("not exists(select ID from ObjLand where Key_ID = m.ID ") + land
                + U(") /*Имеются связанные ЗУ (Нет)*/"));
    JoinSubObjectsFlag("Appart");
    JoinTaxPotentialFlag("Arenda", "SpArDogType_ID", 154);
    Join(WhereFilterSQL, blocksMIK);
    // Mode plays no part in the conditions above; it is only passed on here together with the main
    // table's name.
    return FinishBuild(Mode, QStringLiteral("Appart"));
}

// The criteria table is shared and holds fixed captions, so the three that depend on the item are
// replaced here. For a building, GRoomEdit is called "Помещение" although its row says "Комната".
// Other rows keep the shared wording.
QString TAppartFilterFrm::RowCaption(const QString& AEdit) const
{
    if (AEdit == QLatin1String("BalansOwnerEdit"))
        return BalansOwnerCaption;
    if (AEdit == QLatin1String("GRoomEdit"))
        return ContainedCaption();
    if (AEdit == QLatin1String("GBuildEdit"))
        return ContainingCaption();
    return TObjectFilterWindow::RowCaption(AEdit);
}

// Makes the window available under its class name together with Init. The special groups for rooms
// and buildings refer to it by that name as a string, so renaming the class means changing those
// strings as well; the compiler would not notice a mismatch.
ORMEL_REGISTER_WINDOW(TAppartFilterFrm, &TAppartFilterFrm::Init);

} // namespace ormel::client::filters::objects

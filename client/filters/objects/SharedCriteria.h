/*
 * Holds constant tables that filter windows draw on to assemble their own criteria, and the
 * helpers that take entries out by name. The tables are tied together by plain strings: an
 * editor's name links a criterion to its choose button and to a window's wording, and an
 * accumulator's name links a criterion to its Exists group. A window picks entries in its own
 * order, rewords some, and joins them with its private rows through Concat; the tables themselves
 * are constant and stay as written. Being constexpr they are ready before any dynamic
 * initialisation, so a static table in another source file can be built from them.
 */
#pragma once
// The criteria, choices and Exists groups the object and the land plot filter windows both have, each said once:
// a window takes the rows it shows by their editor's name, in its own order, and words them as its own caption
// list does (a label, the page or group, the decimals). What only one window has stays in its own table.
//
//   static const TRows rows = Concat<TCriterion>({
//       Pick(kSharedRows, {"KodEdit", "NKarEdit"}, {{"KodEdit", "Код объекта"}}),
//       TRows {{"Основные данные", "Наименование", "JointNameEdit", ...}},
//   });
#include "client/filters/objects/FilterWindow.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace ormel::client::filters::objects {

using TRows = std::vector<TCriterion>;
using TGroups = std::vector<TExistsGroup>;
using TChooses = std::vector<TChooseAction>;

// A shared row in a window's words: its label, and its number editor's decimals (-1: the shared row's).
struct TWording {
    // The key by which the wording finds its row, so it needs a value in each wording. Copy the
    // spelling from the table, whose mixed case follows no single pattern: KvartalDBEdit but
    // ReestrDbEdit. A flag row has an empty editor name and goes by its operator combo, such as
    // IsSMBusinessZedit.
    const char* Edit;
    // Only the pointer is held, not the text, so pass a literal or another string that outlives
    // the use of the wording. Null is the default, which lets a wording change the decimals alone.
    const char* Label = nullptr;
    // The unset mark is -1 because 0 is a real value that most shared rows carry. KoefEdit, for
    // example, has 6 decimals in the table; a wording that gives 0 asks for whole numbers, while
    // one that stops after the label keeps the 6.
    int Decimals = -1;
};

// The named rows of AFrom (a flag by its operator combo) in the order named, in the window's words, all in
// AGroup when it is given. A name AFrom lacks is a mistake of the window's table and raises.
TRows Pick(std::span<const TCriterion> AFrom, std::initializer_list<const char*> AEdits,
    std::initializer_list<TWording> AWords = {}, const char* AGroup = nullptr);
// A shared choose button in a window's words: its action's name and its book window's caption.
struct TChooseWording {
    // The editor the button belongs to, which is the second field of a kSharedChoose entry and not
    // the first. The button of OwnerKodEdit is therefore worded under that name, though its shared
    // action is called actOwnerSubjKod.
    const char* Edit;
    // Null when the window has no action name of its own. It comes before the caption, so a
    // wording that changes the caption alone has to write nullptr here or name its members.
    const char* Action = nullptr;
    // Matters for entries that open a book. The OwnerSubjEdit, OwnerKodEdit and
    // MassOperProtocolEdit entries of the shared table carry no caption at all.
    const char* Caption = nullptr;
};
// The shared choose buttons of the named editors, in the order named, in the window's words.
TChooses PickChoose(std::initializer_list<const char*> AEdits, std::initializer_list<TChooseWording> AWords = {});
// The named shared Exists groups (by accumulator) in the order named.
TGroups PickGroups(std::initializer_list<const char*> AAccs);
// Joins the parts into one new vector, in the order given and with the order inside each part
// kept. Nothing is compared or dropped: a row that stands in two parts comes out twice, so a
// window must not both pick a shared row and repeat it in its own list. An empty part adds
// nothing, and no parts at all give an empty vector. Naming T at the call, as in
// Concat<TCriterion>, lets a part be written as a bare brace list.
template <class T> std::vector<T> Concat(std::initializer_list<std::vector<T>> AParts)
{
    std::vector<T> all;
    // The elements of an initializer_list are const, so the entries are copied out of the parts
    // and cannot be moved. The parts are temporaries of the calling expression, and the result
    // keeps no reference to them.
    for (const std::vector<T>& part : AParts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The shared rows as the land plot window words them; the object window says its own labels.
// clang-format off
inline constexpr TCriterion kSharedRows[] = {
    {"Основные данные", "Код", "KodEdit", TKind::Memo, "KodZEdit", TOps::NG, "$M.ID", "Код", "W", "", 0, ""},
    {"Основные данные", "№ карточки", "NKarEdit", TKind::Text, "NKarZEdit", TOps::T1, "$M.NKAR", "№ карточки", "W", "", 0, ""},
    {"Основные данные", "Состояние", "StateEdit", TKind::Check, "StateZEdit", TOps::R, "$M.SpState_ID", "Состояние", "W", "SpStateObjMemDS", 0, ""},
    {"Основные данные", "База", "BaseDBEdit", TKind::Check, "BaseZEdit", TOps::R, "$M.SpBase_ID", "База", "W", "SpBaseCDS", 0, ""},
    {"Основные данные", "Кад.квартал", "KvartalDBEdit", TKind::Lookup, "KvartalZEdit", TOps::R, "$M.SpKvartal_ID", "Кад.квартал", "W", "SpKvartalCDS", 0, ""},
    {"Основные данные", "Кад.номер", "KNumEdit", TKind::Text, "KNumZEdit", TOps::T, "$M.KNum", "Кад.номер", "W", "", 0, ""},
    {"Основные данные", "Дата присвоения кад.номера", "KNumDatEdit", TKind::Date, "KNumDatZEdit", TOps::N, "$M.KNumDat", "Дата присвоения кад.номера", "W", "", 0, ""},
    {"Основные данные", "Полный кад.номер", "FullKNumEdit", TKind::Memo, "FullKNumZEdit", TOps::TG, "m.NormalKNum", "Полный кад.номер", "W", "", 0, "", "", true},
    {"Основные данные", "Кадастровый (условный) номер", "KadastrEdit", TKind::Text, "KadastrZEdit", TOps::T, "$M.Kadastr", "Кадастровый (условный) номер", "W", "", 0, ""},
    {"Основные данные", "Коэффициент", "KoefEdit", TKind::Number, "KoefZEdit", TOps::NPlus, "Val", "Коэффициент", "koef", "", 6, ""},
    {"Основные данные", "На дату", "KoefOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Основные данные", "Дата образования", "BegDatEdit", TKind::Date, "BegDatZEdit", TOps::N, "$M.BegDat", "Дата образования", "W", "", 0, "19000101"},
    {"Основные данные", "Дата сдачи в архив", "EndDatEdit", TKind::Date, "EndDatZEdit", TOps::N, "$M.EndDat", "Дата сдачи в архив", "W", "", 0, "20790101"},
    {"Основные данные", "Реестр", "ReestrDbEdit", TKind::Check, "ReestrZEdit", TOps::R, "$M.SpReestr_ID", "Реестр", "W", "", 0, ""},
    {"Основные данные", "Реестровый номер", "NReestrEdit", TKind::Text, "NReestrZEdit", TOps::TPlus, "NReestr.NReestr", "Реестровый номер", "nreestr", "", 0, ""},
    {"Основные данные", "Дата реестрового номера", "NReestrDateEdit", TKind::Date, "NReestrDateZEdit", TOps::N, "NReestr.DReestr", "Дата реестрового номера", "nreestr", "", 0, ""},
    {"Основные данные", "На дату", "NReestrOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Основные данные", "Подреестр", "PodReestrDbEdit", TKind::Check, "PodReestrZEdit", TOps::RPlus, "PodReestr.SpPodReestr_ID", "Подреестр", "podreestr", "", 0, ""},
    {"Основные данные", "На дату", "PodReestrOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Другое", "СМП", "", TKind::Flag, "IsSMBusinessZedit", TOps::F, "Case $M.IsSMBusiness When 'Y' Then 'Y' Else Null End", "СМП", "W", "", 0, ""},
    {"Другое", "Не требует регистрации", "", TKind::Flag, "IsNoRegZedit", TOps::F, "Case $M.IsNoReg When 'Y' Then 'Y' Else Null End", "Не требует регистрации", "W", "", 0, ""},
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
    {"Другое 2|Массовые операции", "Массовая операция", "MassOperProtocolEdit", TKind::Lookup, "", TOps::Eq, "mo.ID", "Массовая операция", "massoper", "MassOperCDS", 0, ""},
    {"Другое 2|Массовые операции", "Массовая операция", "MassOperNameEdit", TKind::Check, "MassOperNameZEdit", TOps::RPlus, "mo.SpMassOper_ID", "Массовая операция", "massoper", "SpMassOperCDS", 0, ""},
    {"Другое 2|Массовые операции", "Дата массовой операции", "MassOperDatEdit", TKind::Date, "MassOperDatZEdit", TOps::N, "mo.Dat", "Дата массовой операции", "massoper", "", 0, ""},
    {"Другое 2|Массовые операции", "Дата массовой операции", "MassOperDat2Edit", TKind::Date, "MassOperDat2ZEdit", TOps::N, "mo.Dat", "Дата массовой операции", "massoper", "", 0, ""},
    {"Другое 2|Массовые операции", "Результат массовой операции", "MassOperResultEdit", TKind::Check, "MassOperResultZEdit", TOps::RPlus, "mop.SpOperStatus_ID", "Результат массовой операции", "massoper", "SpOperStatusCDS", 0, ""},
    {"Другое 2|Массовые операции", "Примечание массовой операции", "MassOperPrimEdit", TKind::Text, "MassOperPrimZEdit", TOps::TPlus, "mop.Prim", "Примечание массовой операции", "massoper", "", 0, ""},
};

// Criteria without a column: each is an operator combo, or the date that goes with one, so the
// column, caption and accumulator fields are empty. The condition has to come from elsewhere.
// CheckNameZEdit, FotoZEdit and FileZedit are named as the combo of the checks, pict and files
// entries of kSharedGroups; the other combos here are named by no entry there. This is a table
// apart from kSharedRows, so pass it to Pick by itself: asking kSharedRows for FotoZEdit raises.
inline constexpr TCriterion kSharedChoices[] = {
    {"Другое|Признаки и показатели", "Признаки", "CheckNameZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Фото и файлы", "Фото", "FotoZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Фото и файлы", "Файлы", "FileZedit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Признаки участка", "В КАЗНЕ", "KaznaZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Другое|Признаки участка", "На дату", "KaznaOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Другое|Признаки участка", "Имеются подобъекты", "IsExistsSubObj", TKind::Choice, "", TOps::Y, "", "", ""},
    {"Другое|Признаки участка", "Объекты налогового потенциала", "IsNPObjEdit", TKind::Choice, "", TOps::Y, "", "", ""},
    {"Договоры", "Договор на дату", "ArendaZEdit", TKind::Choice, "", TOps::P, "", "", ""},
    {"Договоры", "На дату", "ArendaOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Иски|Иски", "Претензионная работа", "IskZEdit", TKind::Choice, "", TOps::P, "", "", ""},
};

// The first field is the accumulator, the same word that a criterion names: CheckNameDBEdit and
// CheckPrimDBEdit both say checks and so belong to one group over Checks. Columns in the criteria
// lean on the table names and aliases given here. NReestr.DReestr works only while the view is
// aliased NReestr, so change both together. The accumulators koef, owners, subj and massoper are
// used by shared criteria but have no entry, so a window taking those criteria cannot get their
// group from here. The names with @ are used by no shared criterion.
inline constexpr TExistsGroup kSharedGroups[] = {
    {"nreestr", "SysNReestrView NReestr", "NReestr", "Key_ID", "", "", "", "NReestrOnDatEdit", "NReestrZEdit", "№ в реестре"},
    {"podreestr", "PodReestr", "", "Key_ID", "", "", "", "PodReestrOnDatEdit", "PodReestrZEdit", "PodReestr"},
    {"@adr", "Adr", "", "Key_ID", "", "", "", "", "", ""},
    {"@docs", "sysDocsView Docs", "Docs", "Key_ID", "", "", "", "", "", ""},
    {"@com", "Com", "", "Key_ID", "", "", "", "", "", ""},
    {"@classification", "sysClassificationView Classification", "Classification", "Key_ID", "", "", "", "", "", "Классификация"},
    {"@changes", "Changes", "", "Key_ID", "", "", "", "", "", ""},
    {"@useroper", "UserOper", "", "Key_ID", "", "", "", "", "", ""},
    {"cost", "Cost", "", "Key_ID", "", "", "", "", "CostZEdit", "Экон. показатель"},
    {"checks", "Checks", "", "Key_ID", "", "", "", "", "CheckNameZEdit", "Признаки"},
    {"code", "Code", "", "Key_ID", "", "", "", "CodeOnDatEdit", "CodeZEdit", "тех. показатель"},
    {"@kazna", "", "", "", "", "", "", "", "", ""},
    {"pict", "Pict", "", "Key_ID", "", "", "", "", "FotoZEdit", "Фото"},
    {"files", "Files", "", "Key_ID", "", "", "", "", "FileZedit", "Файлы"},
};

// Each entry ties an action to the editor it serves, and each of those editors is also in
// kSharedRows, so a renamed editor must change in both tables. An editor occurs once here, which
// is what lets PickChoose look a button up by it. The Book entries give a table and a window
// caption, and the BookC3 entry adds one more field for its extra column. Subject, SubjectID and
// MassOper entries stop after the kind and leave the rest at the defaults.
inline constexpr TChooseAction kSharedChoose[] = {
    {"actKvartal", "KvartalDBEdit", TChoose::BookC3, "SpKvartal", "Классификатор кадастровых кварталов", "Area|S|Область"},
    {"actSubjType", "SubjTypeDBEdit", TChoose::Book, "SpOwnerType", "Классификатор типов субъектов права"},
    {"actOwnerSubj", "OwnerSubjEdit", TChoose::Subject},
    {"actOwnerSubjKod", "OwnerKodEdit", TChoose::SubjectID},
    {"actVidSob", "VidSobDBEdit", TChoose::Book, "SpVidSob", "Классификатор видов собственности"},
    {"actHozVed", "HozVedDBEdit", TChoose::Book, "SpHozVed", "Классификатор видов права пользования"},
    {"actOtherInfo", "OtherInfoEdit", TChoose::Book, "SpOtherInfo", "Классификатор шаблонов доп. информации по объектам"},
    {"actCost", "CostNameDbEdit", TChoose::Book, "SpCost", "Справочник типов экономических показателей"},
    {"actCode", "CodeNameDbEdit", TChoose::Book, "SpCode", "Справочник технических показателей"},
    {"actCreateReason", "CreateReasonDBEdit", TChoose::Book, "SpCreateReason", "Справочник причин/источников  создания объектов"},
    {"actArhReason", "ArhReasonDBEdit", TChoose::Book, "SpArhReason", "Справочник причин сдачи в архив"},
    {"actCheckName", "CheckNameDBEdit", TChoose::Book, "SpCheckName", "Классификатор наименований Признаков"},
    {"actMassOperProtocol", "MassOperProtocolEdit", TChoose::MassOper},
};
// clang-format on

} // namespace ormel::client::filters::objects

// The meetings and registration-requests filter windows (see MeetingRequestFilterForms.h).
//
// The texts of applications, subjects and contracts are tested inside their Exists, where an
// "Отсутствует" would say nothing: their operator lists leave it out.
#include "client/filters/journals/MeetingRequestFilterForms.h"

#include "client/forms/WindowRegistration.h"

namespace ormel::client::filters {

namespace {

using K = TEditKind;

// Declares two filter windows, for commission meetings and for contract registration requests,
// entirely as data. Rows without a group name test the main record through $M; rows with one are
// tested inside the subquery whose key equals that name. The constructors hand these declarations
// to TCriteriaFilterFrm, and neither class adds conditions, defaults or buttons. A change in what
// is filtered is therefore made in the declarations, where group names and subquery keys must stay
// in step.
TFilterDecl MeetingDecl()
{
    // Rows of the agenda group must be met by a single application: a meeting with the wanted name
    // in one application and the wanted address in another is not found. The commission member is
    // tested apart from them, in a different table. Prim here is the application's note, not one
    // of the meeting.
    return {.Title = "Параметры фильтрации заседаний межведомственных комиссий",
        .QueryKind = 16,
        .Tabs = {{"MainTab", "Основные данные",
            {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                {"NumZEdit/NumEdit", "Номер", TOps::TextEq, K::Line, "$M.MNum", "Номер"},
                {"DatZEdit/DatEdit", "Дата", TOps::Numbers, K::Date, "$M.MDat", "Дата"},
                {"ProtocolDatZEdit/ProtocolDatEdit", "Дата протокола", TOps::Numbers, K::Date, "$M.ProtocolDat",
                    "Дата протокола"},
                {"DirZEdit/DirEdit", "Руководитель", TOps::Refs, K::CheckList, "$M.AdmUsers_ID_Dir", "Руководитель", "",
                    "rUsersCDS"},
                {"LeaderZEdit/LeaderEdit", "Протокол вел", TOps::Refs, K::CheckList, "$M.AdmUsers_ID_Leader", "Протокол вел", "",
                    "rUsersCDS"},
                {"FIOZEdit/FIOEdit", "ФИО/Организация", TOps::Text, K::Line, "IskMeetingAgenda.FIO", "ФИО/Организация", "agenda"},
                {"AdrZEdit/AdrEdit", "Адрес", TOps::Text, K::Line, "IskMeetingAgenda.Adr", "Адрес", "agenda"},
                {"SubjectZEdit/SubjectEdit", "Содержание заявления", TOps::Text, K::Line, "IskMeetingAgenda.Subject",
                    "Содержание заявления", "agenda"},
                {"CourtNameZEdit/CourtNameEdit", "Наименование суда", TOps::Text, K::Line, "IskMeetingAgenda.CourtName",
                    "Наименование суда", "agenda"},
                {"ResultZEdit/ResultEdit", "Решение", TOps::Refs, K::CheckList, "IskMeetingAgenda.SpIskAgendaResult_ID",
                    "Решение", "agenda", "SpIskAgendaResultCDS"},
                {"ResultPrimZEdit/ResultPrimEdit", "Решение (примечание)", TOps::Text, K::Line, "IskMeetingAgenda.ResultPrim",
                    "Решение (примечание)", "agenda"},
                {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "IskMeetingAgenda.Prim", "Примечание", "agenda"},
                {"MemberZEdit/MemberEdit", "Член комиссии", TOps::Refs, K::CheckList, "IskMeetingMembers.AdmUsers_ID_Member",
                    "Член комиссии", "members", "rUsersCDS"}}}},
        // the members first, then the applications; each test holds for one and the same row
        .Subqueries
        = {{"members", "IskMeetingMembers", "IskMeeting_ID", "$M.ID"}, {"agenda", "IskMeetingAgenda", "IskMeeting_ID", "$M.ID"}},
        .ClearCaption = "Очистить",
        .FullClearCaption = "Очистить полностью"};
}

// Subject and contract are looked up independently. A request holding two contracts passes when
// the subject belongs to one and the number to the other, while number and date must belong to the
// same contract. The outer joins bring in no unrelated rows: a subject without a registered
// contract has Null in RegRosreestr_ID, which equals no request's ID. Both subqueries use
// RegRosreestrDog without a clash, since each has its own scope.
TFilterDecl RequestDecl()
{
    return {.Title = "Параметры фильтрации заявок на регистрацию договоров",
        .QueryKind = 18,
        .Tabs = {{"MainTab", "Основные данные",
            {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                {"UFSKKDirectionDatZEdit/UFSKKDirectionDatEdit", "Дата направления в УФСКиК", TOps::Numbers, K::Date,
                    "$M.UFSKKDirectionDat", "Дата направления в УФСКиК"},
                {"PreDeliveryDatZEdit/PreDeliveryDatEdit", "Дата предв. выдачи документов", TOps::Numbers, K::Date,
                    "$M.PreDeliveryDat", "Дата предв. выдачи документов"},
                {"RequestNumZEdit/RequestNumEdit", "Номер заявки", TOps::Text, K::Line, "$M.RequestNum", "Номер заявки"},
                {"ReceiptNumZEdit/ReceiptNumEdit", "Номер расписки", TOps::Text, K::Line, "$M.ReceiptNum", "Номер расписки"},
                {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
                {"RegistratorZEdit/RegistratorEdit", "Регистратор", TOps::Refs, K::CheckList, "$M.AdmUsers_ID_Registrator",
                    "Регистратор", "", "rUsersCDS"},
                {"FIOZEdit/FIOEdit", "Субъект договора", TOps::Text, K::Line, "UrFiz.FullName", "Субъект", "subject"},
                {"NumZEdit/NumEdit", "Номер договора", TOps::Text, K::Line, "AllArendaTableView.DogNum", "Номер договора",
                    "contract"},
                {"DatZEdit/DatEdit", "Дата договора", TOps::Numbers, K::Date, "AllArendaTableView.DogDat", "Дата договора",
                    "contract"}}}},
        // both contract tests stand in one Exists: they hold for one and the same contract of the request
        .Subqueries = {{"subject",
                           "UrFiz left outer join AllArendaView on UrFiz.ID = AllArendaView.Subj_ID left outer join "
                           "RegRosreestrDog on AllArendaView.ID = RegRosreestrDog.Arenda_ID",
                           "RegRosreestrDog.RegRosreestr_ID", "$M.ID", "Субъект", nullptr, nullptr, "UrFiz"},
            {"contract",
                "AllArendaTableView left outer join RegRosreestrDog on AllArendaTableView.ID = RegRosreestrDog.Arenda_ID",
                "RegRosreestrDog.RegRosreestr_ID", "$M.ID", "Договор", nullptr, nullptr, "AllArendaTableView"}},
        .ClearCaption = "Очистить",
        .FullClearCaption = "Очистить полностью"};
}

} // namespace

TIskMeetingFilterFrm::TIskMeetingFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(MeetingDecl(), AParent)
{
    // Set after the base has been constructed from MeetingDecl, so the rows come from the
    // declaration alone.
    setObjectName(QStringLiteral("IskMeetingFilterFrm"));
}

bool TIskMeetingFilterFrm::Init(int RM)
{
    // Passes RM and the result through; the declaration in this class is what lets the
    // registration name an Init of its own type.
    return TCriteriaFilterFrm::Init(RM);
}

TRegRosreestrFilterFrm::TRegRosreestrFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(RequestDecl(), AParent)
{
    // The joins through contracts stay inside RequestDecl, so this class needs no build override
    // for them.
    setObjectName(QStringLiteral("RegRosreestrFilterFrm"));
}

bool TRegRosreestrFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

// Both entries stand outside the unnamed namespace, next to the classes they name, and pair each
// class with its own Init.
ORMEL_REGISTER_WINDOW(TIskMeetingFilterFrm, &TIskMeetingFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TRegRosreestrFilterFrm, &TRegRosreestrFilterFrm::Init);

} // namespace ormel::client::filters

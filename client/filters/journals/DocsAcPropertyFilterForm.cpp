// The accounting documents' filter window (see DocsAcPropertyFilterForm.h).
//
// Query 17 joins the right holder as "ur" and the official's department as "o"; the holder's two
// names are compared joined by "#", so a text is found in either.
#include "client/filters/journals/DocsAcPropertyFilterForm.h"

#include "client/forms/WindowRegistration.h"

namespace ormel::client::filters {

namespace {

using K = TEditKind;

// Describes the accounting documents' criteria as data and hands them to TCriteriaFilterFrm for
// the generic work. The constructor passes the result of DocsDecl to the base first, then attaches
// a pick button to the Subj row declared there. BuildOwnConditions adds the one case that a
// comparison of names cannot state, a record with no right holder. Short row names, such as Subj
// for SubjZEdit/SubjEdit, tie the declaration to the later steps.
TFilterDecl DocsDecl()
{
    // In the Subj expression IsNull keeps one missing name from turning the whole joined text into
    // Null. The # stops a match across the joint: names ab and cd give ab#cd, so a search for bc
    // finds nothing.
    return {.Title = "Параметры фильтрации документов, поступивших для учета муниципального имущества",
        .QueryKind = 17,
        .Tabs = {{"MainTab", "Основные данные",
            {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                {"NDocZEdit/NDocEdit", "Номер", TOps::TextEq, K::Line, "$M.NDoc", "Номер"},
                {"DDocZEdit/DDocEdit", "Дата", TOps::Numbers, K::Date, "$M.DDoc", "Дата"},
                {"OUCntZEdit/OUCntEdit", "Кол-во карт ОУ", TOps::Numbers, K::Number, "$M.OUCnt", "Кол-во карт ОУ"},
                {"LicCntZEdit/LicCntEdit", "Кол-во карт лиц", TOps::Numbers, K::Number, "$M.LicCnt", "Кол-во карт лиц"},
                {"RecChangeOUCntZEdit/RecChangeOUCntEdit", "Кол-во записей об изменениях сведений об ОУ", TOps::Numbers,
                    K::Number, "$M.RecChangeOUCnt", "Кол-во записей об изменениях сведений об ОУ"},
                {"RecTerminationCntZEdit/RecTerminationCntEdit",
                    "Кол-во записей о прекращении права собственности муниц-го обр-я на имущество", TOps::Numbers, K::Number,
                    "$M.RecTerminationCnt", "Кол-во записей о прекращении права собственности муниц-го обр-я на имущество"},
                {"DocConfirmingCntZEdit/DocConfirmingCntEdit",
                    "Кол-во документов, подтверждающих содержащиеся в картах и записях сведения", TOps::Numbers, K::Number,
                    "$M.DocConfirmingCnt", "Кол-во документов, подтверждающих содержащиеся в картах и записях сведения"},
                {"TotalSheetsCntZEdit/TotalSheetsCntEdit", "Общее кол-во листов", TOps::Numbers, K::Number, "$M.TotalSheetsCnt",
                    "Общее кол-во листов"},
                {"OfficialZEdit/OfficialEdit", "ФИО должностного лица", TOps::Refs, K::CheckList, "$M.Official_ID",
                    "ФИО должностного лица", "", "rUsersCDS"},
                {"SubjZEdit/SubjEdit", "Правообладатель", TOps::TextA, K::Line, "IsNull(ur.FullName,'')+'#'+IsNull(ur.Name,'')",
                    "Правообладатель"},
                {"OfficialOtdelZEdit/OfficialOtdelEdit", "Структурное подразделение", TOps::Refs, K::CheckList, "o.ID",
                    "Структурное подразделение", "", "SpUserOtdelCDS"},
                {"AddDatZEdit/AddDatEdit", "Дата внесения записи", TOps::Numbers, K::Date, "$M.AddDat", "Дата внесения записи"},
                {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}}}},
        .ClearMenu = false};
}

} // namespace

TDocsAcPropertyFilterFrm::TDocsAcPropertyFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(DocsDecl(), AParent)
{
    setObjectName(QStringLiteral("DocsAcPropertyFilterFrm"));
    // Subj must stay the short name of the row in DocsDecl, for the button as well as for the
    // choice it starts.
    AddChooseButton(QStringLiteral("Subj"), "actSubj", QStringLiteral("Выбрать из списка"),
        [this] { ChooseSubjectName(QStringLiteral("Subj")); });
}

bool TDocsAcPropertyFilterFrm::Init(int RM)
{
    // Forwards RM and the result unchanged. Declaring Init here gives the registration below a
    // member pointer of this class; the address of an inherited Init would have the base class's
    // type.
    return TCriteriaFilterFrm::Init(RM);
}

void TDocsAcPropertyFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    // the text builder has nothing to compare for a holder that is absent: the record names none
    if (OpText(QStringLiteral("Subj")) == QStringLiteral("Отсутствует")) {
        // Missing names compare as a bare #, which does not tell an absent holder from one with
        // empty names, so the key itself is tested. The SQL piece ends in "and" and the readable
        // text in a comma, so that another piece can follow directly.
        AState.Main += QStringLiteral("$M.Subj_ID Is Null and ");
        AState.FilterStr += QStringLiteral("Правообладатель отсутствует,");
    }
}

ORMEL_REGISTER_WINDOW(TDocsAcPropertyFilterFrm, &TDocsAcPropertyFilterFrm::Init);

} // namespace ormel::client::filters

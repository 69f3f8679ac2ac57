// A company's boards of directors and audit commissions with their members and meetings (edited on
// the shares page of the object card and on the boards' own windows), and a card's administrative locks.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// Members and meetings: the object card with its events on; the editors sit on its shares page.
IOwningWindow* SharesCard(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_AppartCardFrm"), ADataSet);
}

// The shares page is asked anew at each failure: it may have been made or replaced since.
IOwningWindow* SharesPage(IOwningWindow* ACard)
{
    IOwningWindow* page = ACard ? ACard->DetailWindow(L("AppartADP")) : nullptr;
    return page ? page : ACard;
}

struct TTermRules {
    const char* Window; // null: the object card's shares page
    const char* NameField;
    const char* NameMessage;
    const char* NameEditor;
    const char* DateMessage;
    const char* DateEditor;
    const char* OverlapKey; // null: no key, every row of the dataset is one sequence
    const char* OverlapMessage;
};

const TTermRules kDirectors {nullptr, "FIO", "ФИО члена совета директоров обязательно должно быть указано!",
    "DirectorsCouncilFIOEdit", "Дата начала действия полномочий не может быть позже даты окончания действия!",
    "DirectorsCouncilBegDatEdit", "FIO", "Обнаружено пересечение периодов действия полномочий членов совета директоров!"};
const TTermRules kRevisors {nullptr, "FIO", "ФИО члена ревизионной комиссии обязательно должно быть указано!",
    "RevisionComFIOEdit", "Дата начала действия полномочий не может быть позже даты окончания действия!", "RevisionComBegDatEdit",
    "FIO", "Обнаружено пересечение периодов действия полномочий членов ревизионной комиссии!"};
const TTermRules kCouncils {"Tek_DirCouncilFrm", "Name", "Наименование совета директоров обязательно должно быть указано!",
    "DirCouncilNameEdit", "Дата начала действия не может быть позже даты окончания действия!", "DirCouncilBegDatEdit", nullptr,
    "Обнаружено пересечение периодов действия совета директоров!"};
const TTermRules kCommissions {"Tek_RevComFrm", "Name", "Наименование ревизионной комиссии обязательно должно быть указано!",
    "RevComNameEdit", "Дата начала действия не может быть позже даты окончания действия!", "RevComBegDatEdit", nullptr,
    "Обнаружено пересечение периодов действия ревизионной комиссии!"};

// The boards' windows have no event flag.
IOwningWindow* TermWindow(TRuleEnvironment& AEnv, const TTermRules& ARules, const db::TDataSet& ADataSet)
{
    return ARules.Window ? GateWindow(AEnv.Windows, L(ARules.Window), ADataSet, false) : SharesCard(AEnv, ADataSet);
}

IOwningWindow* EditorsOf(const TTermRules& ARules, IOwningWindow* AWindow)
{
    return ARules.Window ? AWindow : SharesPage(AWindow);
}

template <const TTermRules& R> void TermBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(TermWindow(AEnv, R, ADataSet), [&](IOwningWindow* w) {
        if (FieldText(ADataSet, R.NameField).trimmed().isEmpty())
            Refuse(EditorsOf(R, w), dmkError, Text(R.NameMessage), R.NameEditor);
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(EditorsOf(R, w), dmkError, Text(R.DateMessage), R.DateEditor);
    });
}

template <const TTermRules& R> void TermAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(TermWindow(AEnv, R, ADataSet), [&](IOwningWindow* w) {
        if (ADataSet.IsEmpty())
            return;
        if (!AEnv.PeriodsApart(ADataSet, R.OverlapKey ? L(R.OverlapKey) : QString()))
            ReopeningRefusal(ADataSet, EditorsOf(R, w), Text(R.OverlapMessage), R.DateEditor);
    });
}

// A board goes with its members.
void DirCouncilCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.DeleteDetails(ADataSet);
}

template <const char* const* AMessage> void MeetingBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(SharesCard(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "Dat"))
            Refuse(SharesPage(w), dmkError, Text(AMessage[0]), AMessage[1]);
    });
}

constexpr const char* kBoardMeeting[]
    = {"Дата заседания совета директоров обязательно должна быть указана!", "DirCouncilMeetingDatEdit"};
constexpr const char* kShareholdersMeeting[]
    = {"Дата общего собрания акционеров обязательно должна быть указана!", "ShareholdGenMeetingDatEdit"};

// The locks of one card are edited in a working copy whose Frm is the lock window; it acts whether
// shown or not, and never for rows filled by code.
IOwningWindow* LockWindow(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    IOwningWindow* w = AEnv.Windows.FormOf(ADataSet);
    return w && !ADataSet.ControlsDisabled() ? w : nullptr;
}

void CardLockCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(LockWindow(AEnv, ADataSet), [&](IOwningWindow* w) { RunCheckRows("CardLockCDS", ADataSet, w); });
}

void CardLockCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(LockWindow(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (!AEnv.PeriodsApart(ADataSet, QString()))
            ReopeningRefusal(ADataSet, w, QStringLiteral("Обнаружено пересечение периодов действия блокировок!"), "BegDatEdit");
    });
}

void CardLockCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(LockWindow(AEnv, ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

} // namespace

void RegisterGovernanceLockRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("_DirectorsCouncilCDS", deBeforePost, "_DirectorsCouncilCDSBeforePost", &TermBeforePost<kDirectors>);
    ARegistry.Own("_DirectorsCouncilCDS", deAfterPost, "_DirectorsCouncilCDSAfterPost", &TermAfterPost<kDirectors>);
    ARegistry.Own("_RevisionComCDS", deBeforePost, "_RevisionComCDSBeforePost", &TermBeforePost<kRevisors>);
    ARegistry.Own("_RevisionComCDS", deAfterPost, "_RevisionComCDSAfterPost", &TermAfterPost<kRevisors>);
    ARegistry.Own("DirCouncilCDS_", deBeforePost, "DirCouncilCDS_BeforePost", &TermBeforePost<kCouncils>);
    ARegistry.Own("DirCouncilCDS_", deAfterPost, "DirCouncilCDS_AfterPost", &TermAfterPost<kCouncils>);
    ARegistry.Own("DirCouncilCDS_", deBeforeDelete, "DirCouncilCDS_BeforeDelete", &DirCouncilCDS_BeforeDelete);
    ARegistry.Own("RevComCDS_", deBeforePost, "RevComCDS_BeforePost", &TermBeforePost<kCommissions>);
    ARegistry.Own("RevComCDS_", deAfterPost, "RevComCDS_AfterPost", &TermAfterPost<kCommissions>);
    ARegistry.On("RevComCDS_", deBeforeDelete, "DirCouncilCDS_BeforeDelete");
    ARegistry.Own("DirCouncilMeetingCDS", deBeforePost, "DirCouncilMeetingCDSBeforePost", &MeetingBeforePost<kBoardMeeting>);
    ARegistry.Own(
        "ShareholdGenMeetingCDS", deBeforePost, "ShareholdGenMeetingCDSBeforePost", &MeetingBeforePost<kShareholdersMeeting>);

    ARegistry.Own("CardLockCDS", deBeforePost, "CardLockCDSBeforePost", &CardLockCDSBeforePost);
    ARegistry.Own("CardLockCDS", deAfterPost, "CardLockCDSAfterPost", &CardLockCDSAfterPost);
    ARegistry.Own("CardLockCDS", deAfterScroll, "CardLockCDSAfterScroll", &CardLockCDSAfterScroll);
}

} // namespace ormel::client::datasets

#include "server/catalogue/TableRights.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace ormel::server {

namespace {

using R = TTableRight;

constexpr TTableRightRow kRows[] = {
    // the accounts, their groups and rights: the administration's rows of the catalogue (101, 102)
    {"AdmUsers AdmUserGroups AdmUserRights", R::Catalogue},
    // the administration of the system: departments, register classes, attribute groups with the card
    // containers they make, the containers' links and the layouts of the universal card's design mode
    {"AdmSpUserOtdel AdmSpType AdmSpCategory AdmSpUserRights adm.SpUserRights RecodeDeloDocSource UINSettingsView "
     "GisGmpSubjView cfgSpAttributeGroups cfgSpAttributesInGroup design.SpDocks "
     "design.ReestrDockLinks design.PageLayouts design.PageLayoutsDef design.DockLayouts",
        R::Administrator},
    // what the client gives the grand administrator alone: the global settings, the register tree and its
    // menus and profiles, extra columns, default filters, the register classifier
    {"cfg.Settings cfg.SpMenu cfg.SpMenuGroup cfg.SpMenuReestr SpReestrMenu ProfileReestrMenu SpProfile cfg.SpMoreFields "
     "cfg.SpMoreFieldsItems cfg.SpDefFilter cfg.DefFilter SpCardsType cfg.SpType",
        R::GrandAdministrator},
    // the constants: the administration's operation 104, as the menu enables their editor
    {"Const", R::AdmOperation, 104},
    // the budget codes' blocks: the administration's operation 113 (the handler asks it per code)
    {"BuhBlock BuhBlockSum", R::AdmOperation, 113},
    // a contract card's locks: operation 175 in the card's register
    {"CardLock", R::CardOperation, 175},
    // the user's own saved filters and marks of reminders read
    {"cfg.SavedFilter zkUserEtapReminderRead", R::OwnRows, 0, "AdmUsers_ID"},
    // the registers a book's entry holds for, saved with the book
    {"sysSpTypeIDList", R::BookRows, 0, "SpTableName"},
    // premises and land plots in one list: the cards write them
    {"AppartLandView", R::Nobody},
    // the cards of the registers and their parts
    {"Appart Land Build Cards UrFiz Arenda LArenda Adr Com Code Hist Pict Zona PartsDesc Pasp PartsNazn KatZem ObjDolja "
     "AppartADP CreateDocsInLink NReestr Owners OwnersDocsLink OwnersDocsOutLink Cost Checks Classification "
     "ClassificationDocsLink ClassificationDocsOutLink Dates Kazna Koef LKoef LNazn PodReestr RegRosreestr Servitude "
     "TransferGNG TransferedEstate TransferenceEstate ArSum LArSum ArObj_Formula ArPoluch BaseMonthSum LArNPSum LSubAr SubAr "
     "RegRosreestrDog ArhDocsOutLink Balans Bank Docs DocsAcProperty Files Representative RevCom RevisionCom "
     "ShareholdGenMeeting DirCouncilMeeting Tel ArObj ArObj_Dolja Auction AuctionBidder AuctionDocsLink BankrotMain "
     "BankrotSK BankrotStep BankrotStepConv Changes ChangesDocsLink DirCouncil DirectorsCouncil Formula Formula_Docs "
     "Formula_Koef FormulaImp Params Svz Isk ObjLand Parts ObjTransferGNG sysAttributesView",
        R::Card},
    // the claims, the queues and the land control
    {"CMCApplicant CMCStage CitizensManyChildren Family FamilyDocsLink IskEtap IskEtapDocsLink IskEtapDocsOutLink IskMeeting "
     "IskMeetingAgenda IskMeetingMembers IskPlaintiff IskRespondent IskThirdSide Memorial zkMain zkObj zkEtap "
     "zkEtapDocsLink zkCrossOrg zkPlan zkPrescript zkViolation",
        R::Card},
    // accruals and payments, forecasts, and the payment identifiers: their tables' rights
    {"UNachPlat UNachPlatDocsLink IncomeForecast UNPThreme UppJournal UppJournalUv UPlatOper UIP UIN_UIP UIN_log "
     "UPlatOperFilesTmp ArCreditSum ArCreditPeriod BuhTrans",
        R::Card},
    // the capital repairs' accruals, objects, source documents and payments: their registers' tables
    {"krNachPlat krObj krSourceDoc krSourceDocRevision krppJournal", R::Card},
    // the reports, their themes and their bindings to cards, as the menu's "Настройка отчетов и печатных форм"
    // asks (operation 45 of the general reports), and the query library as its "Запросы" asks (operation 65)
    {.Tables = "SpReports SpReportTheme RepObj SpRepObj",
        .Right = R::AdmOperation,
        .Operation = 45,
        .Register = 250,
        .MainOper = 6},
    {.Tables = "qlMain qlParams qlSpTheme", .Right = R::AdmOperation, .Operation = 65, .Register = 252},
    // reference books: the right to change the book
    {"Sp* zkSp* krSp* buhSp* UINSp* qlSp* sysSpAttributesKind BuhPlan", R::RefBook},
};

QString Normal(const QString& ATable)
{
    QString t = ATable.trimmed().toLower();
    if (t.startsWith(QLatin1String("public.")))
        t = t.mid(7);
    return t;
}

struct TIndex {
    QHash<QString, const TTableRightRow*> Names;
    std::vector<std::pair<QString, const TTableRightRow*>> Prefixes; // longest first
};

const TIndex& Index()
{
    static const TIndex index = [] {
        TIndex i;
        for (const TTableRightRow& row : kRows)
            for (const QString& name : QString::fromLatin1(row.Tables).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString n = Normal(name);
                if (n.endsWith(QLatin1Char('*')))
                    i.Prefixes.emplace_back(n.chopped(1), &row);
                else
                    i.Names.insert(n, &row);
            }
        std::sort(
            i.Prefixes.begin(), i.Prefixes.end(), [](const auto& A, const auto& B) { return A.first.size() > B.first.size(); });
        return i;
    }();
    return index;
}

} // namespace

std::span<const TTableRightRow> TableRightRows()
{
    return kRows;
}

const TTableRightRow* FindTableRight(const QString& ATable)
{
    const QString t = Normal(ATable);
    if (t.isEmpty())
        return nullptr;
    const TIndex& i = Index();
    if (const auto it = i.Names.constFind(t); it != i.Names.constEnd())
        return it.value();
    if (t.contains(QLatin1Char('.')))
        return nullptr; // a pattern stands for tables of the public schema only
    for (const auto& [prefix, row] : i.Prefixes)
        if (t.startsWith(prefix))
            return row;
    return nullptr;
}

} // namespace ormel::server

/*
 * Ties each register kind to a dataset name, a grid view name and a storage name in one constant
 * table and hands it to the register services. RegisterMainSysQueries needs the dataset catalogue
 * in place: it collects the datasets it can get, has their texts fetched ahead together and then
 * registers them one by one. The two lookup functions give out pointers into the same static
 * table, so nobody frees them and they stay valid while the program runs.
 */
#include "client/shell/MainSysQueries.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "shared/TempQuery.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace ormel::client {

namespace {

// Kinds 1 to 15 and 26 with the main window's grid views and the system's storage names. The registers from 16
// on, which the system shows in windows of their own, this program shows on the main page as well: those with a
// grid keep a storage name of the same form, or their layouts could not be kept ("Не определен ini-файл ...").
constexpr TMainSysQueryRow kRows[] = {
    {26, "CardsCDS", "cxCardsDBGrid", "Реестр объектов пользовательского типа ОСНОВНОЙ"},
    {1, "AppartLandCDS", "cxAppartLandDBGrid", "Реестр ЗУ, движимого, недвижимого имущества ОСНОВНОЙ"},
    {2, "AppartCDS", "cxAppartDBGrid", "Реестр движимого, недвижимого имущества ОСНОВНОЙ"},
    {3, "LandCDS", "cxLandDBGrid", "Реестр ЗУ ОСНОВНОЙ"},
    {4, "UrFizCDS", "cxUrFizDBGrid", "Реестр ЮФЛ ОСНОВНОЙ"},
    {5, "ArendaCDS", "cxArendaDbGrid", "Реестр договоров обременения НФ ОСНОВНОЙ"},
    {6, "NalogCDS", "cxNalogDBGrid", "Реестр налогового потенциала НИ ОСНОВНОЙ"},
    {7, "ZalogCDS", "cxZalogDBGrid", "Реестр залогов ОСНОВНОЙ"},
    {30, "LZalogCDS", "cxLZalogDBGrid", "Реестр залогов ЗУ ОСНОВНОЙ"},
    {8, "LArendaCDS", "cxLArendaDBGrid", "Реестр договоров обременения ЗУ ОСНОВНОЙ"},
    {9, "LNalogCDS", "cxLNalogDBGrid", "Реестр налогового потенциала ЗУ ОСНОВНОЙ"},
    {11, "IskCDS", "cxIskDBGrid", "Реестр исков ОСНОВНОЙ"},
    {12, "CitizensManyChildrenCDS", "cxCMCDBGrid", "Реестр граждан, участников очереди ОСНОВНОЙ"},
    {13, "zkMainCDS", "cxMZKDBGrid", "Реестр МЗК ОСНОВНОЙ"},
    {14, "BuildCDS", "cxBuildDBGrid", "Реестр Адресных объектов - Зданий"},
    {15, "TransferGNGCDS", "cxTransferGNGGrid",
        "Реестр информации по переводу объектов из жилого в нежилой фонд и наоборот ОСНОВНОЙ"},
    {16, "IskMeetingCDS", "cxIskMeetingDBGrid", "Реестр заседаний межведомственных комиссий ОСНОВНОЙ"},
    {17, "DocsAccountingPropertyCDS", "cxDocsAccountingPropertyDBGrid",
        "Журнал документов, поступивших для учета муниципального имущества ОСНОВНОЙ"},
    {18, "RegRosreestrCDS", "cxRegRosreestrDBGrid", "Реестр заявок на регистрацию договоров ОСНОВНОЙ"},
    {20, "UINCDS", "cxUINDBGrid", "Журнал начислений, выгруженных в ГИС ГМП ОСНОВНОЙ"},
    {21, "UIPCDS", "cxUIPDBGrid", "Журнал платежей из ГИС ГМП ОСНОВНОЙ"},
    {10, "UPPJournalCDS", "", ""},
    {22, "UPlatOperCDS", "cxUPlatOperDBGrid", "Журнал автоматических операций ОСНОВНОЙ"},
    {23, "krPlatOperCDS", "cxkrPlatOperDBGrid", "Журнал операций с платежами (кап. ремонт) ОСНОВНОЙ"},
    {24, "krFixOperCDS", "cxkrFixOperDBGrid", "Журнал фиксации начислений (кап. ремонт) ОСНОВНОЙ"},
    {25, "krppJournalCDS", "cxkrppJournalDBGrid", "Журнал платежных документов (кап. ремонт) ОСНОВНОЙ"},
    {27, "IncomeForecastCDS", "", ""},
    {28, "AllReestrCDS", "", ""},
    {29, "krSourceDocCDS", "", ""},
    {31, "krSourceDocRevisionCDS", "", ""},
};

} // namespace

// ACount is written without a test and must not be null. The rows come in table order, not by kind
// number: 26 stands first and 10 follows 21, so a kind cannot serve as an index.
const TMainSysQueryRow* MainSysQueryRows(int* ACount)
{
    *ACount = int(std::size(kRows));
    return kRows;
}

// A kind without a row, such as 19, gives nullptr, which callers have to test for. A row that is
// found does not promise a grid: kind 10 has one, with its view and storage names empty.
const TMainSysQueryRow* FindMainSysQueryRow(int AKind)
{
    for (const TMainSysQueryRow& r : kRows)
        if (r.Kind == AKind)
            return &r;
    return nullptr;
}

void RegisterMainSysQueries()
{
    auto& sets = services::Services().DataSets();
    // Row and dataset travel as pairs, because a row that drops out below would shift every later
    // position against the table.
    std::vector<std::pair<const TMainSysQueryRow*, db::TClientDataSet*>> found;
    for (const TMainSysQueryRow& r : kRows) {
        // Caught row by row, so a dataset the catalogue cannot give costs its own kind alone and
        // the loop goes on with the next.
        try {
            found.emplace_back(&r, &sets.ClientDataSet(QString::fromLatin1(r.DataSet)));
        } catch (const std::exception&) {
        }
    }
    // their texts asked together: each registration then finds its own
    std::vector<db::TDataSet*> datasets;
    for (const auto& [row, ds] : found)
        datasets.push_back(ds);
    services::ProviderSQLsAhead(datasets);
    // Registration keeps the table order. The storage names are Cyrillic and need fromUtf8, while
    // the dataset names are plain Latin; a row such as kind 27 hands over an empty storage name.
    for (const auto& [row, ds] : found)
        services::RegisterSysQuery(row->Kind, ds, QString::fromUtf8(row->StorageName));
}

} // namespace ormel::client

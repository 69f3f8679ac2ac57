/*
 * Chooses which register's reports to offer for a record, then hands a filled argument block to
 * the window functions registered in MoneyWindows(). The card's print command goes through
 * OpenCardReports to OpenReportsWindow, which resolves the register with ReportReestrOf;
 * PrintReportByCode skips the window and calls the report builder directly. The report catalogue
 * is one shared data set, so the code either works on a clone and frees it on each way out, or
 * puts back the filter and row it found. A single process-wide flag tells the card whether its
 * record has to be read again.
 */
#include "client/services/exports/ReportsWindow.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include <utility>

namespace ormel::client::services {

namespace {

db::TClientDataSet* ReportsCatalogue()
{
    return &Services().DataSets().ClientDataSet(QStringLiteral("SpReportsCDS"));
}

// An edit that is not posted yet adds nothing to ChangeCount, so the edit and insert states are
// tested too. A null data set, or one that is no client data set, fails the cast and counts as
// unchanged.
bool HasChanges(db::TDataSet* ADataSet)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return cds && (cds->ChangeCount() > 0 || cds->State() == db::dsEdit || cds->State() == db::dsInsert);
}

} // namespace

int ReportReestrOf(db::TDataSet* AObjCDS, int AReestr)
{
    if (!AObjCDS)
        return AReestr;
    // When the field exists it decides alone: a null there gives 0 and does not fall back to the
    // caller's register.
    if (db::TField* f = AObjCDS->FindField(QStringLiteral("SpRepObj_ID")))
        return f->IsNull() ? 0 : f->AsInteger();
    // A missing field, a null and an empty data set all read as 0, so the switch below needs no
    // checks of its own.
    auto intOf = [&](const char* AName) {
        db::TField* f = AObjCDS->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() && !AObjCDS->IsEmpty() ? f->AsInteger() : 0;
    };
    switch (ReestrTableKindOf(AReestr)) {
    case 1:
    case 2:
    case 3: return intOf("SpReestr_ID");
    case 4: return intOf("IsDopSogl") != 0 ? 117 : GetDataSetReestrID(AObjCDS, AReestr);
    case 5: return intOf("IsDopSogl") != 0 ? 172 : GetDataSetReestrID(AObjCDS, AReestr);
    default: return AReestr;
    }
}

bool OpenReportsWindow(bool ACheckChanges, int AReestr, db::TDataSet* AObjCDS, const QString& AObjIDField, bool AFromQry,
    bool AUseOwnReportsCopy, bool AForSendToZEREV, bool AZEREVFileForGroup, const std::vector<int>& ASelectedIDs)
{
    int reestr = AReestr;
    // With AFromQry the caller's register is taken as it is, and the question about unsaved
    // changes is not asked.
    if (!AFromQry) {
        if (ACheckChanges && !IsDataSetEmpty(AObjCDS) && HasChanges(AObjCDS)
            && AskButtons(
                   QStringLiteral("Набор данных имеет несохраненные изменения, которые не будут отображены в печатной форме!"), 2,
                   {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
                != 1)
            return false;
        reestr = ReportReestrOf(AObjCDS, AReestr);
    }
    if (!MoneyWindows().ReportsWindow)
        return false;
    TReportsWindowArgs args;
    args.CheckChanges = ACheckChanges;
    args.ZEREVFileForGroup = AZEREVFileForGroup;
    args.ForSendToZEREV = AForSendToZEREV;
    args.FromQry = AFromQry;
    args.ObjCDS = AObjCDS;
    args.ObjIDField = AObjIDField;
    args.Reestr = reestr;
    // One selected row is not a mass run, so the list stays empty for it: {5} leaves "", while {5,
    // 7, 9} gives "5,7,9".
    if (ASelectedIDs.size() > 1)
        for (const int id : ASelectedIDs)
            args.SelectedIDs += (args.SelectedIDs.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);
    // Without a current row, or with a null key, ObjID keeps the default of the argument block.
    if (AObjCDS && !AObjIDField.isEmpty() && !IsDataSetEmpty(AObjCDS))
        if (db::TField* f = AObjCDS->FindField(AObjIDField); f && !f->IsNull())
            args.ObjID = f->AsInteger();
    std::unique_ptr<TOrmelClientDataSet> copy;
    // The private copy lets the window filter and move through the catalogue without disturbing
    // the shared one; it has to live until the window function returns.
    if (AUseOwnReportsCopy) {
        copy = std::make_unique<TOrmelClientDataSet>();
        if (!CloneClientDataSet(0, ReportsCatalogue(), copy.get(), false, false))
            return false;
        args.Reports = copy.get();
    } else
        args.Reports = ReportsCatalogue();
    bool started = false;
    try {
        // The copy is released both after a normal return and before an exception travels on.
        started = MoneyWindows().ReportsWindow(args);
    } catch (...) {
        FreeCDS(copy);
        throw;
    }
    FreeCDS(copy);
    return started;
}

bool& ReportProcBeforeExecuted()
{
    static bool executed = false;
    return executed;
}

bool OpenCardReports(db::TDataSet* ACDS, int AReestr)
{
    // Cleared first, so that a flag left by an earlier report cannot make this card reload.
    ReportProcBeforeExecuted() = false;
    const bool shown
        = OpenReportsWindow(false, GetDataSetReestrID(ACDS, AReestr), ACDS, QStringLiteral("ID"), false, false, false, false);
    // The exchange stands on the left of && so that the flag is reset even when the window was not
    // shown.
    return std::exchange(ReportProcBeforeExecuted(), false) && shown;
}

bool PrintReportByCode(int AReportID, int AObjID, int AMode, const QString& AFileName, int AFormatCode)
{
    std::unique_ptr<TOrmelClientDataSet> copy;
    bool ok = true;
    try {
        db::TDataSet* reports = MoneyWindows().ReportsCatalogue ? MoneyWindows().ReportsCatalogue() : nullptr;
        if (!reports) {
            copy = std::make_unique<TOrmelClientDataSet>();
            if (!CloneClientDataSet(0, ReportsCatalogue(), copy.get(), false, false))
                throw EOrmelError(QStringLiteral("Не удалось открыть каталог отчетов"));
            reports = copy.get();
        }
        if (!reports->Active())
            reports->Open();
        // A filter could hide the wanted report from Locate, so it is switched off before the
        // search.
        reports->SetFiltered(false);
        if (!reports->Locate(QStringLiteral("ID"), Variant(int32_t(AReportID))))
            throw EOrmelError(QStringLiteral("Отчет с кодом %1 не найден").arg(AReportID));
        if (!MoneyWindows().MakeReport)
            throw EOrmelError(QStringLiteral("Построитель отчетов недоступен"));
        MoneyWindows().MakeReport(reports, AReportID, AObjID, AMode, AFileName, AFormatCode);
    } catch (const EAbort&) {
        // An abort goes on to the caller without a message; other exceptions are shown below and
        // become a false result.
        FreeCDS(copy);
        throw;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка при подготовке отчета (") + QString::fromUtf8(e.what()) + QStringLiteral(")"));
        ok = false;
    }
    FreeCDS(copy);
    return ok;
}

bool ShowManageReports(int AInitID, bool AForChoose)
{
    if (!CheckReportRight(250, 45)) {
        ShowInfo(QStringLiteral("У вас нет прав на выполнение данной операции!"));
        return false;
    }
    db::TDataSet* reports = MoneyWindows().ReportsCatalogue ? MoneyWindows().ReportsCatalogue() : ReportsCatalogue();
    if (!reports->Active())
        reports->Open();
    // Filter, filter state and current report are remembered here because the window gets the
    // catalogue unfiltered.
    const QString filter = reports->Filter();
    const bool filtered = reports->Filtered();
    db::TField* idField = reports->FindField(QStringLiteral("ID"));
    const Variant current = idField && !reports->IsEmpty() ? idField->Value() : Variant();
    // The choice record is shared, so an old choice must be wiped or the last line would report it
    // as this window's answer.
    ClearSprCommonRecord(SprChoice());
    // The filter goes back before the search, so the row is looked for among the rows that the
    // caller will see.
    auto restore = [&] {
        reports->SetFilter(filter);
        reports->SetFiltered(filtered);
        if (!current.IsEmptyOrNull())
            reports->Locate(QStringLiteral("ID"), current);
    };
    try {
        reports->SetFiltered(false);
        reports->SetFilter(QString());
        if (MoneyWindows().ManageReportsWindow)
            MoneyWindows().ManageReportsWindow(reports, AInitID, AForChoose);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return SprChoice().Choose;
}

QString GetReportsFilter(bool AFromCard, int AReestrID)
{
    THourGlass wait;
    return Services()
        .AppServer()
        .Call(QStringLiteral("GetDefReportsFilterCDS"), int32_t(AFromCard ? 1 : 0), int32_t(AReestrID))
        .AsString();
}

} // namespace ormel::client::services

/*
 * Runs the checks, stamps, audit and procedure calls for one changed record, driven by table rows.
 * FindHandlerRow looks the provider up in an index built from the area tables, and RunHandlerRow
 * takes its row through the Before hook, the steps of its kind and the After hook. These share one
 * TUpdateRecordContext, whose Applied flag says that the record needs no further write. A refused
 * check leaves through Abort, a failed procedure through EOrmelError. Handlers written as code are
 * found by name through FindUpdateHandler.
 */
#include "server/handlers/UpdateHandlers.h"

#include "core/OrmelError.h"
#include "server/handlers/AdmUsersHandlers.h"
#include "server/handlers/ConfigHandlers.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/ObjectContractHandlers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "sql/SqlDriver.h"

#include <QHash>

namespace ormel::server {

namespace {

// The areas' handler tables; an area adds its table here.
constexpr std::span<const THandlerRow> (*kHandlerTables[])() = {
    AdminHandlerRows,
    RefBookHandlerRows,
    ObjectHandlerRows,
    ConfigHandlerRows,
    LeaseHandlerRows,
    SubjectHandlerRows,
    CapitalRepairHandlerRows,
    ClaimQueueLandHandlerRows,
    PaymentHandlerRows,
    ReportHandlerRows,
};

// The handlers written as code, one file per area.
constexpr TCodeHandlerRow kCodeHandlers[] = {
    {"rUsersProvBeforeUpdateRecord", rUsersProvBeforeUpdateRecord},
    {"UserStorageProvBeforeUpdateRecord", UserStorageProvBeforeUpdateRecord},
    {"UserDockLayoutsProvBeforeUpdateRecord", UserDockLayoutsProvBeforeUpdateRecord},
    {"ObjLandProvBeforeUpdateRecord", ObjLandProvBeforeUpdateRecord},
    {"_ObjTransferGNGProvBeforeUpdateRecord", ObjTransferGNGProvBeforeUpdateRecord},
    {"ArServitudeProvBeforeUpdateRecord", ArServitudeProvBeforeUpdateRecord},
    {"ChangesProv_BeforeUpdateRecord", ChangesProv_BeforeUpdateRecord},
    {"ArCreditSumProv_BeforeUpdateRecord", ArCreditSumProv_BeforeUpdateRecord},
    {"_DescProvBeforeUpdateRecord", DescProvBeforeUpdateRecord},
};

bool Same(const char* A, const QString& B)
{
    return B.compare(QLatin1String(A), Qt::CaseInsensitive) == 0;
}

const QHash<QString, const THandlerRow*>& RowIndex()
{
    // Built on the first call and kept. The pointers refer to the rows inside the areas' tables,
    // not to copies, so those tables must outlive the index. A provider named twice keeps the row
    // inserted last.
    static const QHash<QString, const THandlerRow*> index = [] {
        QHash<QString, const THandlerRow*> r;
        for (std::span<const THandlerRow> table : HandlerRowTables())
            for (const THandlerRow& row : table)
                r.insert(QString::fromUtf8(row.Provider).toLower(), &row);
        return r;
    }();
    return index;
}

QStringList Items(const char* AList)
{
    if (!AList)
        return {};
    QStringList r;
    for (const QString& s : QString::fromUtf8(AList).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        r << s.trimmed();
    return r;
}

// "Table.Field" (the table may be schema-qualified: the field is after the last dot).
void SplitRef(const QString& AItem, QString& ATable, QString& AField)
{
    // For "core.Adr.Key_ID" the dot is at 8, which gives table "core.Adr" and field "Key_ID". An
    // item without a dot comes back whole as both.
    const qsizetype dot = AItem.lastIndexOf(QLatin1Char('.'));
    ATable = AItem.left(dot);
    AField = AItem.mid(dot + 1);
}

QString Text(const char* A)
{
    return A ? QString::fromUtf8(A) : QString();
}

// RefChecks go before Refs and the first refusal ends the record, so the order in the row decides
// which one is met.
void CheckRefs(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    TDM& dm = *c.Module;
    for (const TRefCheck& r : ARow.RefChecks)
        if (!CheckNoRefsEx(dm, &c.DeltaDS, c.UpdateKind, Text(r.Table), Text(r.Field), Text(r.Message),
                r.SelectField ? Text(r.SelectField) : QStringLiteral("ID"), -1, true))
            Abort();
    for (const QString& item : Items(ARow.Refs)) {
        QString table, field;
        SplitRef(item, table, field);
        if (!CheckNoRefs(c, table, field))
            Abort();
    }
}

void NoChangeSkip(TUpdateRecordContext& c)
{
    // When Applied is already set, SetAuditFields is not called, so a record that a hook has
    // written is not stamped again.
    c.Applied = c.Applied || SetAuditFields(c);
}

// Stamps, then the caption and the audit of a record that changes something.
void DataRecord(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    NoChangeSkip(c);
    if (c.Applied)
        return;
    if (ARow.Caption)
        AddUpdateTable(c, Text(ARow.Caption));
    AuditRecord(c, Text(ARow.Table), false);
}

Variant ProcValue(TUpdateRecordContext& c, const QString& ASource)
{
    TQDMItem& session = c.Module->RequireSession();
    if (ASource.compare(QLatin1String(":user"), Qt::CaseInsensitive) == 0)
        return Variant(session.UserID);
    if (ASource.compare(QLatin1String(":kind"), Qt::CaseInsensitive) == 0)
        return Variant(int32_t(GetDeltaOperKind(c.DeltaDS, c.UpdateKind)));
    if (ASource.compare(QLatin1String(":state"), Qt::CaseInsensitive) == 0)
        return Variant(int32_t(session.TekCDSState));
    if (ASource.compare(QLatin1String(":docs"), Qt::CaseInsensitive) == 0)
        return Variant(session.OperDocs_ID);
    if (ASource.compare(QLatin1String(":now"), Qt::CaseInsensitive) == 0)
        return Variant(TDateTime::Now());
    // The length test keeps a lone quote from counting as both the opening and the closing one;
    // 'abc' has 5 characters and passes the middle 3.
    if (ASource.size() >= 2 && ASource.startsWith(QLatin1Char('\'')) && ASource.endsWith(QLatin1Char('\'')))
        return Variant(ASource.mid(1, ASource.size() - 2));
    Variant v;
    GetDeltaFieldValue(c.DeltaDS, ASource, v);
    return v;
}

void RunProcedure(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    try {
        sql::TSqlProcParams params;
        for (const QString& item : Items(ARow.ProcParams)) {
            // "@UpdateKind=:kind" splits at 11 into "@UpdateKind" and ":kind"; "@Key_ID" has no
            // sign, so the name without its first character, Key_ID, is the source. Only the first
            // sign splits, so a quoted text may contain "=", but not ";", which Items has already
            // cut at.
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? item : item.left(eq).trimmed();
            QString source = eq < 0 ? name.mid(1) : item.mid(eq + 1).trimmed();
            const Variant value = ProcValue(c, source);
            TFieldType type = TFieldType::ftUnknown;
            // A field passes its declared type whatever its current value is. Of the ":" sources
            // only :now is a date; the others are integers, so a new source of another type needs
            // a branch here.
            if (const db::TField* f = source.startsWith(QLatin1Char(':')) ? nullptr : c.DeltaDS.FindField(source))
                type = f->DataType();
            else if (source.startsWith(QLatin1Char('\'')))
                type = TFieldType::ftString;
            else
                type = source.compare(QLatin1String(":now"), Qt::CaseInsensitive) == 0 ? TFieldType::ftDateTime
                                                                                       : TFieldType::ftInteger;
            params.push_back({name, value, sql::TSqlParamType::ptInput, type});
        }
        c.Module->OrmelDB().SqlConnection().ExecProc(Text(ARow.Procedure), params);
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that an abort keeps its type;
        // ApplyDeltasInTransaction answers 2 for EAbort and 1 for other exceptions.
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(Text(ARow.ErrorPrefix) + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
    // Reached only when the procedure succeeded; after a failure the flag stays as it was.
    c.Applied = true;
}

} // namespace

// Does not look at Applied or test Module. Called from a Before hook, it leaves Applied set, so
// RunHandlerRow skips the kind's steps and an hkProcWriter row does not run its procedure twice.
void RunRowProcedure(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    RunProcedure(c, ARow);
}

std::span<const TCodeHandlerRow> CodeHandlerRows()
{
    return kCodeHandlers;
}

std::vector<std::span<const THandlerRow>> HandlerRowTables()
{
    std::vector<std::span<const THandlerRow>> r;
    for (auto table : kHandlerTables)
        r.push_back(table());
    return r;
}

const THandlerRow* FindHandlerRow(const QString& AProvider)
{
    return RowIndex().value(AProvider.toLower());
}

void RunHandlerRow(const THandlerRow& ARow, TUpdateRecordContext& c)
{
    if (!c.Module)
        throw EOrmelError(QStringLiteral("Обработчик провайдера %1 вызван вне модуля данных").arg(Text(ARow.Provider)));
    if (ARow.Before)
        ARow.Before(c, ARow);
    if (!c.Applied) {
        switch (ARow.Kind) {
        case hkRefBook:
            CheckRefs(c, ARow);
            if (!SpBeforeUpdateRecord(c, Text(ARow.Table)))
                Abort();
            if (ARow.NoChangeSkip)
                NoChangeSkip(c);
            break;
        case hkRefBookExt:
            CheckRefs(c, ARow);
            if (!SpExtBeforeUpdateRecord(c, Text(ARow.Table), Text(ARow.ExtTable)))
                Abort();
            if (ARow.NoChangeSkip)
                NoChangeSkip(c);
            break;
        case hkDeleteCheck:
            CheckRefs(c, ARow);
            if (ARow.NoChangeSkip)
                NoChangeSkip(c);
            break;
        case hkDataRecord: DataRecord(c, ARow); break;
        case hkObject:
            if (ARow.ChildKind >= 0 && !CheckNoChildObjects(c, ARow.ChildKind))
                Abort();
            CheckRefs(c, ARow);
            // The cascade waits until the child and reference checks have passed, so a refused
            // delete has removed no dependent rows.
            for (const QString& item : Items(ARow.Cascade)) {
                QString table, field;
                SplitRef(item, table, field);
                CascadeDelete(c, table, field);
            }
            DataRecord(c, ARow);
            break;
        case hkProcWriter:
            CheckRefs(c, ARow);
            DataRecord(c, ARow);
            // Applied here means that the data record found nothing to change, and the procedure
            // is then not called.
            if (!c.Applied)
                RunProcedure(c, ARow);
            break;
        case hkCode: break;
        }
    }
    // Runs even when Applied was set early, so the hook must allow for a record that was not
    // written; an exception from a step above skips it.
    if (ARow.After)
        ARow.After(c, ARow);
}

TUpdateHandler FindUpdateHandler(const QString& AName)
{
    // The first match wins. Without one the result is an empty function, which the caller must
    // test, since calling it throws std::bad_function_call.
    for (const TCodeHandlerRow& r : CodeHandlerRows())
        if (Same(r.Handler, AName))
            return r.Run;
    return {};
}

} // namespace ormel::server

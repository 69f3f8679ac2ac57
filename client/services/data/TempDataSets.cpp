/*
 * Runs SQL texts on the server through copies of the GMRSCDS provider and gives back datasets,
 * single values or ID lists. CreateTempDataSet makes a provider copy for one dataset, which is
 * released through FreeCDS; ReadRows reads on a copy whose name is kept in the session's state,
 * and GetSQLValue and the look-ups of reference rows are built on it. TReadsAhead sends such
 * requests in advance, and its texts go through the same OneShotDataSet as ReadRows so that both
 * ask for the same thing. The remaining helpers work on a dataset the caller already has and
 * silence its controls and some handlers while they move through it.
 */
#include "client/services/data/TempDataSets.h"

#include "client/services/core/ProviderMissing.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "db/AppServer.h"
#include "db/Params.h"
#include "shared/ShareKlientServerFunc.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ormel::client::services {

namespace {

// Controls, scroll events and the filter off for a look-up; the dataset as it was afterwards.
class TLookupScope {
public:
    explicit TLookupScope(db::TDataSet& ADataSet)
        : FDataSet(ADataSet)
    {
        // A closed dataset is opened for the look-up and stays open afterwards; the destructor
        // does not close it.
        if (!FDataSet.Active())
            FDataSet.Open();
        // FID stays unset for an empty dataset or one without an ID column: there is then no row
        // to go back to.
        if (const db::TField* id = FDataSet.FindField(QStringLiteral("ID")); id && !FDataSet.IsEmpty())
            FID = id->AsInteger();
        FFiltered = FDataSet.Filtered();
        FDataSet.DisableControls();
        // The handlers are moved out and then set to nullptr explicitly, since a moved-from object
        // is not promised to be empty.
        FBefore = std::move(FDataSet.BeforeScroll);
        FAfter = std::move(FDataSet.AfterScroll);
        FDataSet.BeforeScroll = nullptr;
        FDataSet.AfterScroll = nullptr;
        // The filter goes off last, when controls and scroll handlers are already silent, so the
        // change of visible rows reaches neither of them.
        FDataSet.SetFiltered(false);
    }
    ~TLookupScope()
    {
        // An exception leaving a destructor would end the program, so a failed return to the row
        // is swallowed and the handlers and controls below are still put back.
        try {
            // The filter comes back before the row is sought, so the position is found among the
            // rows the user sees.
            FDataSet.SetFiltered(FFiltered);
            if (FID)
                FindRecordByID(&FDataSet, *FID, QStringLiteral("ID"), false);
        } catch (const std::exception&) {
        }
        // The handlers return after the repositioning, so they do not see the look-up's own moves.
        FDataSet.BeforeScroll = std::move(FBefore);
        FDataSet.AfterScroll = std::move(FAfter);
        FDataSet.EnableControls();
    }
    TLookupScope(const TLookupScope&) = delete;
    TLookupScope& operator=(const TLookupScope&) = delete;

private:
    db::TDataSet& FDataSet;
    std::optional<int> FID;
    bool FFiltered = false;
    decltype(db::TDataSet::BeforeScroll) FBefore;
    decltype(db::TDataSet::AfterScroll) FAfter;
};

// The field of the row with the ID, or none.
const db::TField* FieldOfRowByID(db::TDataSet& ADataSet, int AID, const QString& AFieldName)
{
    // The first row is compared directly and Locate runs only when it is another one. A Null ID on
    // that row does not count as a match in this shortcut, whatever AID is.
    ADataSet.First();
    const db::TField* id = ADataSet.FindField(QStringLiteral("ID"));
    const bool here = id && !ADataSet.IsEmpty() && !id->IsNull() && id->AsInteger() == AID;
    if (!here && !ADataSet.Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
        return nullptr;
    // The field shows the dataset's current row, so the caller must read it before its
    // TLookupScope ends and moves the dataset back.
    return &ADataSet.FieldByName(AFieldName);
}

} // namespace

std::unique_ptr<TOrmelClientDataSet> CreateTempDataSet(const QString& ASQL, bool ANotOpen)
{
    TClientServices& svc = Services();
    std::unique_ptr<TOrmelClientDataSet> ds;
    try {
        const QString sql = svc.PostgreSQL ? shared::ConvertDefaultSQLToPostgreSQL(ASQL) : ASQL;
        ds = std::make_unique<TOrmelClientDataSet>();
        // the server makes the copy with its first read: one call where an opening made two
        if (!CloneClientDataSet(0, &svc.DataSets().ClientDataSet(QStringLiteral("GMRSCDS")), ds.get(), true, false, {}, true)) {
            // With ds empty the handler below has nothing to free. The error thrown next is caught
            // there too and comes out as the cause behind the general message.
            ds.reset(); // nothing is left on the server
            throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
        }
        ds->SetCommandText(sql);
        // With ANotOpen the text is set but not run, so the caller can still fill in parameters.
        if (!ANotOpen)
            ds->Open();
        return ds;
    } catch (const std::exception& e) {
        // A dataset that was cloned but failed later, in its opening for instance, goes through
        // FreeCDS so that its provider copy is released before the error is passed on.
        if (ds)
            FreeCDS(ds);
        throw EOrmelError(QStringLiteral("Ошибка создания временного набора данных!\r\n") + QString::fromUtf8(e.what()));
    }
}

bool GetIDListBySQL(const QString& ASQL, QString& AIDList)
{
    auto ds = CreateTempDataSet(ASQL);
    // Cleared only after the read succeeded: when CreateTempDataSet raises, the caller's list is
    // unchanged.
    AIDList.clear();
    const bool has = !ds->IsEmpty();
    // Rows without an ID column still give true with an empty list. Rows with the IDs 3, 7 and 7
    // give "3,7,7": duplicates are kept.
    if (const db::TField* id = ds->FindField(QStringLiteral("ID")); has && id) {
        QStringList ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << id->AsString();
        AIDList = ids.join(QLatin1Char(','));
    }
    FreeCDS(ds);
    return has;
}

QString GetSpIDListForItem(const QString& ATableName, const QString& AItemWorkName)
{
    // A table name cannot be a parameter and is joined into the text below, so it must pass as an
    // identifier first.
    CheckSQLIdentifier(ATableName);
    // The first select takes the rows tied to a register type of the menu item, the second the
    // rows with no tie at all, which count as usable everywhere. The union drops repeated IDs.
    auto sql = QStringLiteral("select Sp_ID from sysSpTypeIDList where SpTableName = :TableName and AdmSpType_ID in "
                              "(select cfgSpType_ID from cfg.SpMenuReestrTableFunc((select ID from cfg.SpMenu where "
                              "cfgSpMenuGroup_ID = 1 and WorkName = :WorkName)))\r\n"
                              "union select ID from ")
        + ATableName + QStringLiteral(" where not ID in (select Sp_ID from sysSpTypeIDList where SpTableName = :TableName2)");
    // The table name is wanted in two places of the text, under two parameter names, so it is
    // passed twice.
    auto q = ReadRows(sql,
        {{QStringLiteral("TableName"), Variant(ATableName)}, {QStringLiteral("TableName2"), Variant(ATableName)},
            {QStringLiteral("WorkName"), Variant(AItemWorkName)}});
    QStringList ids;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->Fields()[0]->AsString();
    return ids.join(QLatin1Char(','));
}

namespace {

// The session's own server copy of the look-up provider, shared by the reads of one value or one answer: each
// is then one call instead of three (copy, read, free). The calls of a session go one at a time and each of
// these reads takes every row at once, so none is left open on it for the next.
struct TOneShotReads {
    // Empty until the first ReadRows of the session has made the copy, and emptied again when the
    // server no longer knows it.
    QString Provider;
};

} // namespace

namespace {

// The one-shot read of the text on the session's copy, not opened yet.
std::unique_ptr<TOrmelClientDataSet> OneShotDataSet(
    TClientServices& svc, const QString& AProvider, db::TClientDataSet& ASource, const QString& ASQL, const TSQLParams& AParams)
{
    // The dataset gets no Tag here. FreeProviders in WorkingCopies.cpp releases a provider only
    // for a dataset with one, so freeing such a dataset leaves the shared copy in place for the
    // next read.
    auto ds = std::make_unique<TOrmelClientDataSet>();
    ds->SetName(AProvider + QStringLiteral("_C"));
    ds->OwnerName = svc.DMName;
    ds->SetPacketRecords(-1);
    // The source's own server is asked when it has one, else the session's broker;
    // TReadsAhead::SendAll depends on this choice.
    ds->SetRemoteServer(ASource.RemoteServer() ? ASource.RemoteServer() : &svc.Providers());
    ds->SetProviderName(AProvider);
    ds->SetCommandText(svc.PostgreSQL ? shared::ConvertDefaultSQLToPostgreSQL(ASQL) : ASQL);
    for (const auto& [name, value] : AParams)
        ds->Params().Add(name).SetValue(value);
    return ds;
}

} // namespace

std::unique_ptr<TOrmelClientDataSet> ReadRows(const QString& ASQL, const TSQLParams& AParams)
{
    TClientServices& svc = Services();
    // A reference into the session's state: assigning or clearing it here changes what the next
    // call and TReadsAhead find.
    QString& provider = svc.State<TOneShotReads>().Provider;
    db::TClientDataSet& source = svc.DataSets().ClientDataSet(QStringLiteral("GMRSCDS"));
    auto open = [&] {
        if (provider.isEmpty()) {
            // The name is fixed, without the time stamp and counter of CloneClientDataSet, since
            // the session needs just one such copy.
            const QString name = QStringLiteral("_GMRSCDS_OneShotP");
            if (svc.AppServer().Call(QStringLiteral("CopyProv"), source.ProviderName(), name, int32_t(0)).AsInteger() != 0)
                throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
            // Stored only after the server answered 0, so a refused copy is tried again by the
            // next read.
            provider = name;
        }
        auto ds = OneShotDataSet(svc, provider, source, ASQL, AParams);
        ds->Open();
        return ds;
    };
    try {
        try {
            return open();
        } catch (const EProviderMissing& e) {
            // a session the server started anew has none of the old one's providers: the copy is made again
            if (provider.isEmpty() || !e.Provider().contains(provider, Qt::CaseInsensitive))
                throw;
            // The emptied name makes open() call CopyProv again. A second failure is not retried
            // and goes to the outer handlers.
            provider.clear();
            return open();
        }
    } catch (const EAbort&) {
        // An abort keeps its type; wrapped as EOrmelError below, a silent cancel would turn into
        // an error message.
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка создания временного набора данных!\r\n") + QString::fromUtf8(e.what()));
    }
}

std::unique_ptr<TOrmelClientDataSet> ReadRows(const TSqlRead& ARead)
{
    return ReadRows(ARead.SQL, ARead.Params);
}

TReadsAhead::TReadsAhead(const std::vector<TSqlRead>& AReads)
{
    std::vector<TOpeningRead> reads;
    reads.reserve(AReads.size());
    // The null DataSet marks the entry as a text read; SendAll tells the two kinds apart by it.
    for (const TSqlRead& r : AReads)
        reads.push_back({r, nullptr});
    SendAll(reads);
}

TReadsAhead::TReadsAhead(const std::vector<db::TClientDataSet*>& ADataSets)
{
    std::vector<TOpeningRead> reads;
    reads.reserve(ADataSets.size());
    // Null entries are skipped here, since a null DataSet would pass for a read of an empty text.
    for (db::TClientDataSet* ds : ADataSets)
        if (ds)
            reads.push_back({{}, ds});
    SendAll(reads);
}

TReadsAhead::TReadsAhead(const std::vector<TOpeningRead>& AReads)
{
    SendAll(AReads);
}

void TReadsAhead::SendAll(const std::vector<TOpeningRead>& AReads)
{
    if (!HasServices() || AReads.empty())
        return;
    TClientServices& svc = Services();
    const db::IAppServer* broker = &svc.Providers();
    // While no ReadRows has made the shared copy this is empty, and text reads are left out
    // instead of making the copy here; openings of datasets are still sent.
    const QString& provider = svc.State<TOneShotReads>().Provider;
    db::TClientDataSet* source = nullptr;
    // texts only over the session's copy that ReadRows reads on, once made, and through the broker it asks
    if (!provider.isEmpty() && std::any_of(AReads.begin(), AReads.end(), [](const TOpeningRead& r) { return !r.DataSet; })) {
        source = &svc.DataSets().ClientDataSet(QStringLiteral("GMRSCDS"));
        // ReadRows would ask the source's own server in this case and not find answers waiting at
        // the broker, so the texts are not sent.
        if (source->RemoteServer() && source->RemoteServer() != broker)
            source = nullptr;
    }
    try {
        for (const TOpeningRead& r : AReads) {
            if (r.DataSet) {
                db::TClientDataSet& ds = *r.DataSet;
                // A dataset that is open, has no provider or reads through another server is
                // passed over and the loop goes on. Only a refused Send ends it, because the
                // connection takes no more.
                if (!ds.Active() && ds.RemoteServer() == broker && !ds.ProviderName().isEmpty() && !Send(ds))
                    break;
            } else if (source && !Send(*OneShotDataSet(svc, provider, *source, r.Sql.SQL, r.Sql.Params)))
                break;
        }
    } catch (const std::exception&) {
        // what was not sent is read when asked for, and a broken connection says so then
    }
}

bool TReadsAhead::Send(db::TClientDataSet& AOpening)
{
    // as the dataset's opening asks for its rows
    const uint64_t ticket = Services().Broker().SendReadAhead(AOpening.ProviderName(), AOpening.PacketRecords(),
        db::grMetaData | db::grReset, AOpening.CommandText(), db::PackParams(AOpening.Params()));
    // Ticket 0 means the request was not sent, so it is not kept and does not count in Sent().
    if (ticket)
        FTickets.push_back(ticket);
    return ticket != 0;
}

size_t TReadsAhead::Untaken() const
{
    // Without services there is no broker to ask, and each ticket counts as untaken.
    if (!HasServices())
        return FTickets.size();
    const TBrokerAppServer& broker = Services().Broker();
    return size_t(std::count_if(FTickets.begin(), FTickets.end(), [&](uint64_t t) { return broker.ReadAheadPending(t); }));
}

TReadsAhead::~TReadsAhead()
{
    // The object may outlive the session's context; there is then no broker left holding answers
    // for it.
    if (!HasServices())
        return;
    for (uint64_t t : FTickets)
        Services().Broker().ForgetReadAhead(t);
}

Variant GetSQLValue(const QString& ASQL, const TSQLParams& AParams)
{
    auto ds = ReadRows(ASQL, AParams);
    // A missing row and a Null in the first column give the same Null. A caller who must tell them
    // apart needs SQLHasRecords.
    Variant r = Variant::Null();
    if (!ds->IsEmpty() && ds->Fields().Count() > 0)
        r = ds->Fields()[0]->Value();
    return r;
}

int32_t GetSQLInt(const QString& ASQL, const TSQLParams& AParams)
{
    // Outside the try on purpose: a failed read raises, while only a value that does not convert
    // to a number becomes 0.
    const Variant v = GetSQLValue(ASQL, AParams);
    if (v.IsEmptyOrNull())
        return 0;
    try {
        return v.AsInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

QString GetSQLStr(const QString& ASQL, const TSQLParams& AParams)
{
    const Variant v = GetSQLValue(ASQL, AParams);
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

TDateTime GetSQLDate(const QString& ASQL, const TSQLParams& AParams)
{
    // As in GetSQLInt, a failed read raises and only the conversion is forgiven; the default date
    // stands for no date.
    const Variant v = GetSQLValue(ASQL, AParams);
    if (v.IsEmptyOrNull())
        return TDateTime();
    try {
        return v.AsDateTime();
    } catch (const std::exception&) {
        return TDateTime();
    }
}

bool SQLHasRecords(const QString& ASQL, const TSQLParams& AParams)
{
    // ReadRows fetches every row the text gives just to test for one, so the text should select
    // little.
    return !ReadRows(ASQL, AParams)->IsEmpty();
}

TDateTime GetServerDate()
{
    // The text is in the SQL Server dialect, and OneShotDataSet converts it for PostgreSQL.
    const TDateTime d = GetSQLDate(QStringLiteral("select GetDate()"));
    int year = 0, month = 0, day = 0;
    // GetSQLDate gives a default date for an empty answer, and this test turns it into an error.
    // The year 1900 is refused and 1901 passes; a bare time such as 0.75 has the whole part 0 and
    // is refused too.
    if (!d.DecodeDate(year, month, day) || year <= 1900 || std::floor(d.Value()) == 0)
        throw EOrmelError(QStringLiteral("Ошибка определения текущей даты на сервере БД!"));
    return d;
}

void GetFieldTextByID(db::TDataSet* ADataSet, int AID, const QString& AFieldName, QString& AText)
{
    // Cleared first, so a null dataset or a missing row leaves an empty text and not the caller's
    // old one.
    AText.clear();
    if (!ADataSet)
        return;
    TLookupScope scope(*ADataSet);
    if (const db::TField* f = FieldOfRowByID(*ADataSet, AID, AFieldName))
        AText = f->AsString();
}

int GetFieldIntByID(db::TDataSet* ADataSet, int AID, const QString& AFieldName)
{
    if (!ADataSet)
        return 0;
    // The scope must stay alive until the value is read in the return below, as the field follows
    // the dataset's position.
    TLookupScope scope(*ADataSet);
    const db::TField* f = FieldOfRowByID(*ADataSet, AID, AFieldName);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void DeleteAllRecords(db::TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active())
        return;
    ADataSet->DisableControls();
    // Only the delete handlers are silenced; scroll handlers still run while the rows go.
    auto before = std::move(ADataSet->BeforeDelete);
    auto after = std::move(ADataSet->AfterDelete);
    ADataSet->BeforeDelete = nullptr;
    ADataSet->AfterDelete = nullptr;
    // Used on the normal path and on the failing one, so the handlers and controls come back once
    // either way.
    auto restore = [&] {
        ADataSet->BeforeDelete = std::move(before);
        ADataSet->AfterDelete = std::move(after);
        ADataSet->EnableControls();
    };
    try {
        ADataSet->First();
        // The loop needs no Next: after a Delete the following row is current, and the test is
        // whether a row remains.
        while (!ADataSet->IsEmpty())
            ADataSet->Delete();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

bool IoLogObjTableExists()
{
    // Three states: empty means not asked yet, "Y" and "N" are answers kept for the context. A
    // table created after an "N" is not noticed in the same context.
    if (IoLogObjExists().isEmpty()) {
        try {
            IoLogObjExists()
                = SQLHasRecords(QStringLiteral("select * from information_schema.tables where lower(table_name) = 'iologobj'"))
                ? QStringLiteral("Y")
                : QStringLiteral("N");
        } catch (const std::exception&) {
            // A failed test answers false but leaves the state empty, so the next call asks again.
            return false;
        }
    }
    return IoLogObjExists() == QLatin1String("Y");
}

Variant SprValue(const QString& ATable, int AID, const QString& AField)
{
    const TSqlRead read = SprValuesRead(ATable, AID, {AField});
    return GetSQLValue(read.SQL, read.Params);
}

// Builds the read without running it, so a caller can hand it to TReadsAhead and SprValues later
// takes the answer to the same text. For the table T and the fields A and B the text is "select A,
// B from T where ID = :ID".
TSqlRead SprValuesRead(const QString& ATable, int AID, const QStringList& AFields)
{
    CheckSQLIdentifier(ATable);
    for (const QString& f : AFields)
        CheckSQLIdentifier(f);
    return {QStringLiteral("select ") + AFields.join(QStringLiteral(", ")) + QStringLiteral(" from ") + ATable
            + QStringLiteral(" where ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(AID))}}};
}

std::vector<Variant> SprValues(const QString& ATable, int AID, const QStringList& AFields)
{
    auto ds = ReadRows(SprValuesRead(ATable, AID, AFields));
    // Sized by the request and filled with Null first, so the result has one entry per asked field
    // even without a row.
    std::vector<Variant> r(AFields.size(), Variant::Null());
    if (!ds->IsEmpty())
        for (int i = 0; i < AFields.size() && i < ds->Fields().Count(); ++i)
            r[i] = ds->Fields()[i]->Value();
    return r;
}

int SprIDByWorkName(const QString& ATable, const QString& AWorkName)
{
    CheckSQLIdentifier(ATable);
    // When several rows share the work name, the lowest ID wins; SprIDsByWorkNames keeps to the
    // same rule with min(ID).
    return GetSQLInt(
        QStringLiteral("select ID from ") + ATable + QStringLiteral(" where upper(WorkName) = upper(:W) order by ID limit 1"),
        {{QStringLiteral("W"), Variant(AWorkName)}});
}

std::vector<int> SprIDsByWorkNames(const QString& ATable, const QStringList& AWorkNames)
{
    CheckSQLIdentifier(ATable);
    std::vector<int> r(size_t(AWorkNames.size()), 0);
    // An empty list must return here, since "in ()" is not valid SQL.
    if (AWorkNames.isEmpty())
        return r;
    QStringList marks;
    TSQLParams params;
    for (int i = 0; i < AWorkNames.size(); ++i) {
        // Each name gets a numbered parameter: two names give "upper(:W0), upper(:W1)", with W0
        // and W1 filled in the same order.
        marks << QStringLiteral("upper(:W%1)").arg(i);
        params.push_back({QStringLiteral("W%1").arg(i), Variant(AWorkNames[i])});
    }
    const auto rows = ReadRows(QStringLiteral("select upper(WorkName) as W, min(ID) as ID from ") + ATable
            + QStringLiteral(" where upper(WorkName) in (") + marks.join(QStringLiteral(", "))
            + QStringLiteral(") group by upper(WorkName)"),
        params);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString found = rows->Fields()[0]->AsString();
        // The rows come back in no set order, so each is matched to its places by name. The loop
        // does not stop at the first match: "abc" and "ABC" asked together both get the ID.
        for (int i = 0; i < AWorkNames.size(); ++i)
            if (AWorkNames[i].toUpper() == found)
                r[size_t(i)] = rows->Fields()[1]->AsInteger();
    }
    return r;
}

namespace {
// The kinds already read, by register ID, kept in the session's state.
struct TReestrQueryKinds {
    QHash<int, int> Kinds;
};
} // namespace

int ReestrQueryKind(int AReestr)
{
    // the registers' configuration is read once a run, as the data module's copy of it is
    QHash<int, int>& kinds = Services().State<TReestrQueryKinds>().Kinds;
    // A stored 0 counts as an answer, so an unknown register is not asked about again.
    if (const auto it = kinds.constFind(AReestr); it != kinds.constEnd())
        return *it;
    const int kind = GetSQLInt(QStringLiteral("select cfgSpQueryName_ID from cfg.SpType where ID = :R"),
        {{QStringLiteral("R"), Variant(int32_t(AReestr))}});
    kinds.insert(AReestr, kind);
    return kind;
}

// AIDExpr becomes part of the SQL text, so it must be a column or a parameter name from the code,
// not a value someone typed. Without matching rows string_agg gives Null, which SprTypeIDList
// returns as an empty text; the types 2, 5 and 11 give "2|5|11".
QString SprTypeIDListSelect(const QString& AIDExpr)
{
    return QStringLiteral("(select string_agg(l.AdmSpType_ID::text, '|' order by l.AdmSpType_ID) from sysSpTypeIDList l"
                          " where lower(l.SpTableName) = lower(:T) and l.Sp_ID = %1)")
        .arg(AIDExpr);
}

QString SprTypeIDList(const QString& ATable, int AID)
{
    return GetSQLStr(QStringLiteral("select ") + SprTypeIDListSelect(QStringLiteral(":ID")),
        {{QStringLiteral("T"), Variant(ATable)}, {QStringLiteral("ID"), Variant(int32_t(AID))}});
}

QString& IoLogObjExists()
{
    // The tag type declared in place keeps this text apart from other QString values of the
    // context. The reference is to the stored text itself, so assigning to it sets the state.
    return Services().Value<struct IoLogObjExistsTag, QString>();
}

} // namespace ormel::client::services

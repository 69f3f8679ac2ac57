#pragma once
// The components of a data module: its database connections, queries, providers and stored
// procedures. A module builds them when it is created; the session the module creates takes them
// over as one object, with whatever they hold open, and every later module of the session works on
// them. They are used on the thread of the module the session is attached to, one call at a time.
#include "db/DataSetProvider.h"
#include "server/components/ServerStoredProc.h"
#include "server/components/UniversalStoredProc.h"
#include "server/utils/DBBackendBudget.h"
#include "server/utils/ServerSettings.h"
#include "shared/OrmelConnection.h"
#include "shared/OrmelFetcher.h"
#include "shared/OrmelQuery.h"
#include "shared/OrmelStoredProc.h"

#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace ormel::server {

class TDM;
class TDMComponents;
struct TProviderRow;
class TQueryTexts;

// What the layers above the components give a provider of the catalogue: the handlers of its saves
// and the rights of the session's user on the tables it writes. The program passes the server's own
// (handlers/ProviderBehaviour.h).
class IProviderBehaviour {
public:
    virtual ~IProviderBehaviour() = default;
    // Sets the save events of a new provider of the row: its update handlers, acting for the module
    // the components work for when a change arrives, and what a refused record does.
    virtual void AttachSaves(TDMComponents& AComponents, const TProviderRow& ARow, db::TDataSetProvider& AProvider) const = 0;
    // The table the row's handlers write; empty when they name none.
    virtual QString HandlerTable(const TProviderRow& ARow) const = 0;
    virtual bool UserMayChangeTable(
        sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind) const = 0;
    // Whether the user may make a change of that kind to a row of the table naming that entry of the
    // reference book the table's rights may be given per (EntryRightField).
    virtual const char* EntryRightField(const QString& ATable) const = 0;
    virtual bool UserMayChangeEntry(
        sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind, int32_t AEntryID) const = 0;
    // Whether the user may make that change to the record whose values AValue gives (a column's old value
    // with AOld, else its new one), where the table's right depends on the record (UserMayChangeRecord).
    virtual bool UserMayChangeRecord(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind,
        const std::function<Variant(const QString& AField, bool AOld)>& AValue) const = 0;
    // The refusal of a change the user has no right to.
    virtual QString NoRightsText() const = 0;
    // Why the user may not make the change of a register's record by its register's and state's
    // operation rights (add, change, delete, new state); empty when it may, or the table holds no
    // register's records.
    virtual QString RecordOperRefusal(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, const db::TDelta& ADelta,
        const db::TDeltaRecord& ARec) const = 0;
};

// A provider of the module: its row of the catalogue, the query it publishes and the provider itself.
struct TDMProvider {
    const TProviderRow* Row = nullptr;
    shared::TOrmelQuery* Query = nullptr; // null for a provider without a query
    std::unique_ptr<db::TDataSetProvider> Provider;
};

class TDMComponents {
public:
    // The connections with the options the module gives them, on the database kinds of the settings;
    // nothing is connected. The providers take their saves and rights from the behaviour.
    TDMComponents(const TServerSettings& ASettings, const IProviderBehaviour& ABehaviour);
    ~TDMComponents(); // queries first, then their connections
    TDMComponents(const TDMComponents&) = delete;
    TDMComponents& operator=(const TDMComponents&) = delete;

    shared::TOrmelConnection& OrmelDB() { return *FOrmelDB; }
    shared::TOrmelConnection& FIASDB() { return *FFIASDB; }
    // The outside document system's database: connected on its first read and kept open for the
    // session; raises "Не удалось подключиться к БД системы "Дело"…" with the reason when it cannot be.
    shared::TOrmelConnection& DeloDB() { return *FDeloDB; }
    void ConnectDeloDB();
    // The connection a catalogue row names ("OrmelDB", "FIASDB", "DeloDB"); raises for another name.
    shared::TOrmelConnection& ConnectionByName(const QString& AName);

    // By component name, letter case ignored; null when the module has none of the name.
    shared::TOrmelQuery* FindQuery(const QString& AName) const;
    shared::TOrmelStoredProc* FindStoredProc(const QString& AName) const;
    const TDMProvider* FindProvider(const QString& AName) const;
    // Raises "Provider not exported: <name>" as the platform words it, for a name the module lacks.
    const TDMProvider& ProviderByName(const QString& AName) const;
    // The provider calls by provider name, over every provider of the module.
    db::TProviderAppServer& AppServer() { return FAppServer; }

    // The module the components work for now: their update handlers act for it. Set by the module
    // that builds them and by every module that takes their session over.
    TDM* Module() const { return FModule.load(); }
    void SetModule(TDM* AModule) { FModule.store(AModule); }

    // Adds a query on the connection of the name; its texts and parameters are the caller's.
    shared::TOrmelQuery& AddQuery(const QString& AName, const QString& AConnection = QStringLiteral("OrmelDB"));
    shared::TOrmelStoredProc& AddStoredProc(const QString& AName, const QString& AProcName);
    // Adds a provider over the query its row names (which must be there unless the row names none),
    // with the row's options and update mode, and the update handler the row names.
    const TDMProvider& AddProvider(const TProviderRow& ARow);
    // The same under another name, over the query given (a client's copy).
    const TDMProvider& AddProvider(const TProviderRow& ARow, const QString& AName, shared::TOrmelQuery* AQuery);

    // The stored procedure a client names and runs through the provider UnivarsalStoredProcProv.
    TUniversalStoredProc& UniversalStoredProc() { return *FUniversal; }

    int QueryCount() const { return static_cast<int>(FQueries.size()); }
    // The queries, then the stored procedures, by name: what the dataset definition checker walks.
    std::vector<shared::TFetcherComponent> FetcherComponents() const;
    int ProviderCount() const { return static_cast<int>(FProviders.size()); }

    // Adds the catalogue: a query for every provider row that names one, with its texts where they are
    // written (the others receive theirs from the client), and the provider over it.
    void AddCatalogue(const TQueryTexts& ATexts);
    // Before log-in a module publishes only the user list of the login window (names and ids, read
    // only), so that a connection that has not logged in costs no catalogue.
    void AddLoginCatalogue(const TQueryTexts& ATexts);
    // The whole catalogue, once (at log-in): the login window's list gives way to it, and the
    // backends opened from then on are a session's.
    void EnsureCatalogue(const TQueryTexts& ATexts);
    bool HasCatalogue() const { return FHasCatalogue; }
    // The backends of both connections are counted there, and checked against the database's room.
    void SetBackendBudget(TDBBackendBudget* ABudget);
    // The session has no connection to serve it: the backends go back, the records stay, and the
    // next statement opens a backend again.
    void SuspendConnections() noexcept;
    // The server's idle rule for reads: a read no packet was asked of for the provider's idle time
    // is closed, and a read backend no read has used for as long goes back.
    void CloseIdleReads(std::chrono::steady_clock::time_point ANow = std::chrono::steady_clock::now());

    // Closes every connection; the queries close with them.
    void CloseAll() noexcept;

    // A copy of a provider under another name over a copy of its query (named AResult + "Q": texts,
    // parameters, persistent fields); with ANested its query's nested details are copied too (each
    // named by the last 31 characters of the copy's query name + the detail's name) and nested in the
    // copy as in the source. False when there is no provider ASource. The copy lives until
    // FreeProvider or the end of the session.
    bool CopyProvider(const QString& ASource, const QString& AResult, bool ANested = false);
    // The tables a save through the provider of the row writes, as its rights are asked: the table of its
    // handler, else of its resolver, then the tables of its nested details; an empty name where none
    // is found (such a change is refused).
    std::vector<QString> WrittenTables(const TProviderRow& ARow);
    // The nested detail queries of a query, in the order they were added (catalogue rows with a master,
    // or a copy's).
    std::vector<shared::TOrmelQuery*> DetailQueries(const QString& AMasterQuery) const;
    // Raises "Provider not exported: <name>" for a name the module lacks.
    void FreeProvider(const QString& AName);
    // A client's command text runs only while this says so (the module: a logged-in session).
    std::function<bool()> CommandTextAllowed;
    // A register list's text of the client's own making runs only for a user this says may send one
    // (IsFreeRegisterText); unset: for nobody.
    std::function<bool(sql::ISqlConnection& ADB, int32_t AUserID)> FreeRegisterTextAllowed;
    // Of the relations a register list's text names beyond its own text's (AOwn, sorted), the registers'
    // tables holding a register the user may not view in every base (UnviewableRegisterTables); a user
    // without the right to free SQL is refused such a text. Unset: every text that names a relation its
    // own text does not is refused him.
    std::function<QStringList(
        sql::ISqlConnection& ADB, int32_t AUserID, const std::vector<qint64>& ARelations, const std::vector<qint64>& AOwn)>
        UnviewableTables;
    // The condition a register list (a provider row with ViewRightsField or ViewQueryKind) keeps the rows its user may
    // view by (TOrmelQuery::PSRowFilter); unset: such a list answers no one with a session.
    std::function<QString(sql::ISqlConnection& ADB, int32_t AUserID, const QString& AReestrField, int AQueryKind,
        const std::function<std::vector<sql::TSqlColumn>()>& AColumns,
        const std::function<std::vector<sql::TSqlColumn>()>& AOwnColumns, const QString& ARowsAlias)>
        ViewableRowsCondition;
    // The longest a client's text may run (the settings' statement time-out).
    int ClientStatementTimeoutMs() const { return FClientTimeoutMs; }
    // The routines the settings let a client run by name (the plug-ins').
    const QStringList& ClientRoutines() const { return FClientRoutines; }
    // The declarations of the routines called so far, by schema and lower-case name: a mass operation
    // calls the same routine once an object, and the catalogue read would be a statement more each time.
    std::map<QString, TProcDeclaration>& Declarations() { return FDeclarations; }
    // The main list queries open without rows (their FetchOptimize section) until the session is
    // prepared; from then on that section is gone from them.
    void RemoveFetchOptimize();

private:
    // ARead with the query's text narrowed to the rows of registers its session's user may view.
    void ReadViewableRows(
        sql::ISqlConnection& ADB, shared::TOrmelQuery& AQuery, const TProviderRow& ARow, const std::function<void()>& ARead);
    struct TNameLess {
        bool operator()(const QString& A, const QString& B) const { return A.compare(B, Qt::CaseInsensitive) < 0; }
    };
    // the columns of the register lists' own texts and of the texts they were read by, as the database
    // described them
    std::map<QString, std::vector<sql::TSqlColumn>> FTextColumns;
    std::vector<sql::TSqlColumn> TextColumns(sql::ISqlConnection& ADB, const QString& AText);
    // the relations the register lists' own texts name (TextRelations)
    std::map<QString, std::vector<qint64>> FOwnListRelations;
    // the client texts, by their own text and their words without their literals, found to name no relation
    // their own text does not: another object's key or date gives the same relations
    std::set<QString> FTextsWithinOwnRelations;
    // A text of a register list, other than its own, from a user without the right to free SQL: refused
    // when it names the table of a register the user may not view in every base.
    void CheckTextRelations(sql::ISqlConnection& ADB, const QString& AOwnText, const QString& AText);
    std::unique_ptr<TDBBackendLease> FBackends; // outlives the connections it counts for
    std::unique_ptr<shared::TOrmelConnection> FOrmelDB;
    std::unique_ptr<shared::TOrmelConnection> FFIASDB;
    std::unique_ptr<shared::TOrmelConnection> FDeloDB;
    TDeloDBSettings FDeloSettings;
    std::map<QString, std::unique_ptr<shared::TOrmelQuery>, TNameLess> FQueries;
    std::map<QString, std::unique_ptr<shared::TOrmelStoredProc>, TNameLess> FStoredProcs;
    struct TNestedDetail {
        shared::TOrmelQuery* Query;
        QString ParamFields; // detail parameter=master field links
    };
    // The detail queries nested in a master query, by the master query's name.
    std::map<QString, std::vector<TNestedDetail>, TNameLess> FDetails;
    shared::TOrmelQuery& CloneQuery(
        const shared::TOrmelQuery& ASource, const QString& AName, const QString& APrefix, bool ANested);
    void RemoveQuery(const QString& AName); // with the copies nested in it
    std::unique_ptr<TUniversalStoredProc> FUniversal;
    std::map<QString, TDMProvider, TNameLess> FProviders;
    db::TProviderAppServer FAppServer;
    std::atomic<TDM*> FModule {nullptr}; // written by the module taking the session over
    bool FHasCatalogue = false;
    int FClientTimeoutMs;
    QStringList FClientRoutines;
    std::map<QString, TProcDeclaration> FDeclarations;
    const IProviderBehaviour& FBehaviour;
    // The table a save through the provider writes its own records to (not its details').
    QString MasterTable(const TProviderRow& ARow, db::TDataSetProvider& AProvider) const;
    // Every change of a delta (nested ones included) before any of it runs: the session's user needs
    // the right on the provider's table for its kind.
    void CheckDeltaRights(const TProviderRow& ARow, db::TDataSetProvider& AProvider, const db::TDelta& ADelta);
};

inline constexpr const char* kUniversalProvider = "UnivarsalStoredProcProv";

// The database kind of a settings value (0 Microsoft SQL Server, 1 PostgreSQL).
shared::TOrmelDBType DBTypeOfSettings(int32_t ADBType);

} // namespace ormel::server

#pragma once
// The context of the client's service layer: the data module and its datasets, the provider calls
// over the current connection, the boxes the services show, the clock of the working-copy names, the
// client's direct database connection and the few values a run keeps. The application makes one
// after the login and hands it to SetServices; tests make their own per test.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "client/datamodule/DataSetFactory.h"
#include "client/datamodule/RuleRegistry.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/startup/DM.h"
#include "db/AppServer.h"
#include "rpc/RemoteAppServer.h"
#include "shared/OrmelConnection.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace ormel::client::services {

// A system query: the reference dataset and text of a kind of register list, by its code.
struct TSysQuery {
    int ID = 0;
    QString Caption;
    QString SpReestrFieldName;
    QString EtalonSQL;
    db::TClientDataSet* EtalonCDS = nullptr; // the data module's, not owned
    int PrevReestrMenuID = 0;
    QString StorageName;
};

// The boxes the services show; the defaults are the client's dialogs.
struct TServicesUI {
    std::function<void(const QString& AText)> Warning;
    std::function<void(const QString& AText)> Error;
    std::function<void(const QString& AText)> Info;
    // (text, icon, button captions, default button) -> the 1-based button pressed, 0 when closed
    std::function<int(const QString& AText, int AIcon, const QStringList& AButtons, int ADefault)> Ask;
    // A box with its own title and the one button "OK".
    std::function<void(const QString& ATitle, const QString& AText)> Message;
};

// The provider calls of the datasets, sent over the data module's current connection (connected on
// demand).
//
// A working copy's provider can wait for its first read: the server then makes and reads it in one call
// (CopyProvGetRecords). Any other call naming it makes it first. While frees are held (a closing card),
// they go in one call (FreeProvs) when the last hold ends.
class TBrokerAppServer : public rpc::TRemoteAppServer {
public:
    explicit TBrokerAppServer(TDM& ADM);

    void DeferCopy(const QString& ANew, const QString& ASource, bool AFoundNest);
    bool IsDeferred(const QString& AName) const { return FDeferred.contains(AName); }
    // The deferred copy made now (nothing when it is not deferred); raises when the server refuses it.
    void MakeCopy(const QString& AName);
    // A deferred copy the server never made is dropped without a call; true when it was one.
    bool ForgetCopy(const QString& AName);

    // The frees of a working copy (FreeProv's arguments): sent at once, or queued while held. False when
    // the server failed it.
    bool FreeProvider(const QString& AProvName, const QString& ACDSName);
    void HoldFrees() { ++FFreeHolds; }
    void ReleaseFrees();

    // A read of rows sent ahead on the current connection: the same read asked later (AS_GetRecords with the
    // same arguments, on that connection) takes its answer instead of a call, so that several reads wait for
    // the server once. Only for reads that no call made meanwhile changes: the answer is the rows at the
    // sending. A copy still to be made goes as the call that makes and reads it: the server answers in turn, so
    // it is made for every call after. The same read sent again while the first is on its way joins it: its
    // ticket is given again, and either sender forgetting it forgets it (a card's opening that takes over the
    // reads its opener sent drops what it left untaken). 0 when not sent (not connected, a transport that waits
    // for every answer).
    uint64_t SendReadAhead(
        const QString& ProviderName, int32_t Count, int32_t Options, const QString& CommandText, const Variant& Params);
    // A read ahead no longer wanted: its answer is dropped when it comes.
    void ForgetReadAhead(uint64_t ATicket) noexcept;
    bool ReadAheadPending(uint64_t ATicket) const; // sent and not yet taken by its read
    int ReadsAheadTaken() const { return FReadsAheadTaken; } // the reads answered by one sent ahead, this session
    int ReadsAheadJoined() const { return FReadsAheadJoined; } // the reads sent ahead that joined one on its way

    Variant AS_ApplyUpdates(
        const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData) override;
    Variant AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
        const QString& CommandText, Variant& Params, Variant& OwnerData) override;
    Variant AS_DataRequest(const QString& ProviderName, const Variant& Data) override;
    Variant AS_GetParams(const QString& ProviderName, Variant& OwnerData) override;
    Variant AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData) override;
    void AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData) override;

private:
    struct TDeferredCopy {
        QString Source;
        bool FoundNest = false;
    };
    struct TReadAhead {
        QByteArray Request; // the read as AS_GetRecords asks it
        uint64_t Ticket = 0;
        rpc::TDispatchConnection* Connection = nullptr;
        QString Copy; // a copy made by the read: its name, and what makes it again when the read fails
        TDeferredCopy Deferred;
    };
    // A copy's read sent ahead and not taken by its own read: its answer is waited for, and a copy it did
    // not make waits for its first read again.
    void SettleCopyAhead(const QString& AName);
    void SettleCopyAhead(std::vector<TReadAhead>::iterator AIt) noexcept;
    TDM& FDM;
    QHash<QString, TDeferredCopy> FDeferred;
    std::vector<TReadAhead> FReadsAhead;
    int FReadsAheadTaken = 0;
    int FReadsAheadJoined = 0;
    int FFreeHolds = 0;
    VariantArray FHeldProvs, FHeldNames;
};

struct TReestrMenuItem; // rights/ReestrMenu.h

// The main window's register tree as the services reach it (the main window fills it): the items of
// its nodes in order, and a node's register opened in the main window with the objects chosen on a
// map (the node selected, its group active, the side panel as its switch says).
struct TMainReestrTree {
    std::function<std::vector<const TReestrMenuItem*>()> Items;
    std::function<void(int ANode, const QString& AMapObjIDs, const TReestrMenuItem* AMapRM, int AMapSpTypeID)> OpenForMap;
};

class TClientServices {
public:
    // ARules: the rules the data module's datasets get (the program gives the rules library's; none: no rules).
    explicit TClientServices(TDM& ADM, datasets::TProgramRules ARules = {});
    ~TClientServices();
    TClientServices(const TClientServices&) = delete;
    TClientServices& operator=(const TClientServices&) = delete;

    TDM& DM() { return FDM; }
    rpc::TAppServer& AppServer() { return FDM.GetDMAppServer(); }
    db::IAppServer& Providers() { return FProviders; }
    TBrokerAppServer& Broker() { return FProviders; }
    // The data module's datasets (built on first use, bound to Providers).
    datasets::TCatalogueDataSets& DataSets() { return FDataSets; }
    // The windows the datasets' rules belong to (each registers while it is shown), and what the
    // rules reach besides; null when the module was made without rules.
    datasets::TOwningWindows& Windows() { return FWindows; }
    datasets::TRuleEnvironment* Rules() { return FRules.get(); }
    // The data module's name as its datasets' owner.
    QString DMName = QStringLiteral("DM");

    TServicesUI UI;
    // The time the names of working copies are stamped with: its seconds and milliseconds only, which a zone's
    // whole-minute offset leaves as they are; the local time took the zone's rules at every copy a card made.
    std::function<QTime()> Now
        = [] { return QTime::fromMSecsSinceStartOfDay(int(QDateTime::currentMSecsSinceEpoch() % 86'400'000)); };

    // The database is PostgreSQL (known once connected; the only kind this client can reach).
    bool PostgreSQL = true;
    // Where the database is, as the login received it (server, database, port; no login, no password):
    // what an outside library is told. The client itself reads only through the server.
    QString DirectConnectionText;

    // The user as the main window keeps them (UserGrandAdmin: the rights store flags the user an administrator).
    int UserID = 0;
    bool UserGrandAdmin = false;
    int UserBaseID = 0;
    // The constants read so far by upper-case work name, beside CacheConstMDS (rebuilt from it
    // whenever their counts differ).
    QHash<QString, QString> ConstIndex;
    db::TDataSet* ConstCache = nullptr;
    // The system queries registered for the run, by code.
    std::map<int, TSysQuery> SysQueries;
    // The reference books of the reference-book module by dataset name; unset (or answering none):
    // a dataset of the services' own on the book's provider ("SpBaseCDS" on "SpBaseProv"; the few
    // books whose providers keep other names, "SpKatBuildCDS_" on "SpKatBuildProv", on theirs).
    std::function<db::TDataSet*(const QString& AName)> RefBooks;
    std::map<QString, std::unique_ptr<db::TClientDataSet>> OwnRefBooks;
    // The reference book by dataset name, not opened (the look-ups of the module's datasets use it).
    db::TDataSet& RefBook(const QString& AName);
    TMainReestrTree MainReestrTree;

    // The run state a service of a higher theme keeps with the context, by its type: made empty on
    // first use and freed with the context, so a new login (or test) starts from nothing while the
    // context knows none of those types.
    template <class T> T& State()
    {
        std::unique_ptr<IState>& slot = FStates[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<TState<T>>();
        return static_cast<TState<T>&>(*slot).Value;
    }
    // One value of the run kept the same way, told apart by its service's tag type.
    template <class Tag, class V> V& Value() { return State<TTagged<Tag, V>>().Value; }

private:
    struct IState {
        virtual ~IState() = default;
    };
    template <class T> struct TState : IState {
        T Value {};
    };
    template <class Tag, class V> struct TTagged {
        V Value {};
    };
    void HookRules();
    bool FOwnsMessageProc = false;
    std::optional<int32_t> FCornerAdrType; // read once, on the first corner address
    TDM& FDM;
    TBrokerAppServer FProviders;
    datasets::TCatalogueDataSets FDataSets;
    datasets::TOwningWindows FWindows;
    std::shared_ptr<datasets::TRuleEnvironment> FRules;
    // declared last, freed first: a service's state may still reach the datasets above
    std::unordered_map<std::type_index, std::unique_ptr<IState>> FStates;
};

// The services of the run; raises when none is set.
TClientServices& Services();
bool HasServices();
void SetServices(TClientServices* AServices);

// Calls sent to the server together: as many on their way as the connection keeps, each answer
// taken as the next call goes and handed to AOnAnswer with the call's place in AArgs, in order. A pass over many
// such calls then waits for the server a few times instead of once a call. A call that fails ends it there (the
// answers after it are dropped as they come), and a transport that waits for every answer answers none: the
// caller's own reads then ask the rest one by one, and report what fails.
struct TCallAhead {
    rpc::TRequestKind Kind = rpc::TRequestKind::Call;
    QString Member;
    VariantArray Args;
};
void CallsAhead(const std::vector<TCallAhead>& ACalls, const std::function<void(size_t, const Variant&)>& AOnAnswer);
// The calls of one member, each with its arguments.
void CallsAhead(
    const QString& AMember, const std::vector<VariantArray>& AArgs, const std::function<void(size_t, const Variant&)>& AOnAnswer);

// The reference book, opened.
db::TDataSet& RefBookDataSet(const QString& AName);
// The reference books as their datasets, opened or not: for their openings sent together (TReadsAhead).
std::vector<db::TClientDataSet*> RefBookDataSets(const QStringList& ANames);
// The IDs of the rows found by work name (GlobalInfo().WorkNames) from the reference books; 0 all groups.
void InitWorkNames(int AForCDSNum = 0);

// The boxes through the context's UI.
void ShowWarning(const QString& AText);
void ShowError(const QString& AText);
void ShowInfo(const QString& AText);
int AskButtons(const QString& AText, int AIcon, const QStringList& AButtons, int ADefault);
void ShowTitledMessage(const QString& ATitle, const QString& AText);

// The hourglass cursor for the scope.
class THourGlass {
public:
    THourGlass();
    ~THourGlass();
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    bool FSet = false;
};

// Raises "Системный запрос с кодом "<code>" не зарегистрирован!" for an unknown code.
const TSysQuery& GetSysQuery(int ACode);

} // namespace ormel::client::services

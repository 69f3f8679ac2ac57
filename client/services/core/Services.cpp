/*
 * Holds the client's services object and the broker that stands between datasets and the server's
 * providers. A provider copy is at first only noted in FDeferred and is made by the first call
 * that needs it, if possible together with its first read. Reads may be sent ahead; they wait in
 * FReadsAhead until an identical AS_GetRecords takes the answer. CallsAhead does the same for
 * lists of plain calls. The free functions reach everything through one global pointer, which
 * SetServices must fill before Services() is used.
 */
#include "client/services/core/Services.h"
#include "client/services/core/ProviderMissing.h"

#include "client/datamodule/DataModuleHooks.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/DetailRows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/SystemConsts.h"
#include "client/startup/GlobalInfo.h"

#include "core/OrmelError.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <deque>

namespace ormel::client::services {

namespace {

// A plain pointer without ownership: SetServices stores it, and the destructor of the object it
// points to clears it.
TClientServices* GServices = nullptr;

} // namespace

namespace {

// The server's words for a provider it does not have (the platform's).
const QLatin1String kNotExported("Provider not exported: ");

// A call whose provider the server lacks raises EProviderMissing; any other error passes as it came.
template <typename TCall> auto ProviderCall(TCall ACall) -> decltype(ACall())
{
    try {
        return ACall();
    } catch (const EProviderMissing&) {
        // EProviderMissing is itself an EOrmelError, so it has to be caught first to pass on
        // untouched.
        throw;
    } catch (const EOrmelError& e) {
        // Recognised by the start of the message alone: "Provider not exported: DogProv" raises
        // with "DogProv" as the provider's name.
        if (e.Message().startsWith(kNotExported))
            throw EProviderMissing(e.Message().mid(kNotExported.size()).trimmed());
        throw;
    }
}

} // namespace

// The text for the user does not name the provider; the name is kept in FProvider.
EProviderMissing::EProviderMissing(QString AProvider)
    : EOrmelError(QStringLiteral("Сервер не предоставляет эти данные: программа и сервер разных версий или сервер "
                                 "установлен не полностью.\r\nОбратитесь к администратору системы."))
    , FProvider(std::move(AProvider))
{
}

TBrokerAppServer::TBrokerAppServer(TDM& ADM)
    : rpc::TRemoteAppServer([&ADM]() -> rpc::TDispatchConnection& {
        ADM.ConnectionBroker().GetAppServer(); // connects on demand
        return *ADM.CurrentConnection();
    })
    , FDM(ADM)
{
}

// Nothing is sent here. Noting the same name again replaces the earlier source.
void TBrokerAppServer::DeferCopy(const QString& ANew, const QString& ASource, bool AFoundNest)
{
    FDeferred.insert(ANew, {ASource, AFoundNest});
}

void TBrokerAppServer::MakeCopy(const QString& AName)
{
    // A read under way may already have made this copy. Settling it first either confirms that,
    // and nothing is found below, or puts the name back into FDeferred so that it is made here.
    SettleCopyAhead(AName);
    const auto it = FDeferred.constFind(AName);
    if (it == FDeferred.constEnd())
        return;
    // Taken by value, because the erase on the next line ends the entry the iterator points to.
    const TDeferredCopy copy = *it;
    FDeferred.erase(it);
    // Starts as a failure, so an EAbort swallowed below ends in the same error as a non-zero
    // answer from the server.
    int32_t result = 1;
    try {
        result = FDM.GetDMAppServer()
                     .Call(QStringLiteral("CopyProv"), copy.Source, AName, int32_t(copy.FoundNest ? 1 : 0))
                     .AsInteger();
    } catch (const EAbort&) {
    }
    if (result != 0)
        throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
}

bool TBrokerAppServer::ForgetCopy(const QString& AName)
{
    return FDeferred.remove(AName) > 0;
}

bool TBrokerAppServer::FreeProvider(const QString& AProvName, const QString& ACDSName)
{
    // A copy that was only noted does not exist on the server, so forgetting the note is the whole
    // job.
    if (ForgetCopy(AProvName))
        return true;
    // a copy read ahead is made before the free is served: the free goes, and the read's answer is dropped
    const auto read
        = std::find_if(FReadsAhead.begin(), FReadsAhead.end(), [&AProvName](const TReadAhead& r) { return r.Copy == AProvName; });
    if (read != FReadsAhead.end()) {
        read->Connection->ForgetAhead(read->Ticket);
        FReadsAhead.erase(read);
    }
    // While frees are held, the names are collected and True is answered before the server has
    // heard of them; ReleaseFrees sends them together in one call.
    if (FFreeHolds > 0) {
        FHeldProvs.push_back(Variant(AProvName));
        FHeldNames.push_back(Variant(ACDSName));
        return true;
    }
    // The server answers 0 for success.
    return FDM.GetDMAppServer().Call(QStringLiteral("FreeProv"), AProvName, ACDSName).AsInteger() == 0;
}

void TBrokerAppServer::ReleaseFrees()
{
    // Only the release that brings the count to zero sends anything: with two holds the first call
    // goes from 2 to 1 and returns, the second reaches 0 and sends. A release without a hold
    // leaves the count at 0.
    if (FFreeHolds == 0 || --FFreeHolds > 0 || FHeldProvs.empty())
        return;
    Variant provs(std::move(FHeldProvs)), names(std::move(FHeldNames));
    // A moved-from list has no guaranteed content, so both are emptied for the next hold. This
    // happens before the call, so a failure does not leave names behind to be freed again.
    FHeldProvs.clear();
    FHeldNames.clear();
    try {
        FDM.GetDMAppServer().Call(QStringLiteral("FreeProvs"), provs, names);
    } catch (const std::exception&) {
        // a closing window has no one to tell; the session's copies go with it
    }
}

Variant TBrokerAppServer::AS_ApplyUpdates(
    const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData)
{
    // The provider may be a copy that is still only noted, and the server can serve a call on it
    // only once it exists. The other calls below start in the same way; AS_GetRecords instead
    // joins the making with the read.
    MakeCopy(ProviderName);
    return ProviderCall([&] { return TRemoteAppServer::AS_ApplyUpdates(ProviderName, Delta, MaxErrors, ErrorCount, OwnerData); });
}

namespace {

// AS_GetRecords's arguments in declared order, the count of records sent back left empty
VariantArray GetRecordsArgs(const QString& AProvider, int32_t ACount, int32_t AOptions, const QString& AText,
    const Variant& AParams, const Variant& AOwnerData)
{
    return {Variant(AProvider), Variant(ACount), Variant(), Variant(AOptions), Variant(AText), AParams, AOwnerData};
}

// The encoded bytes serve as the identity of a read: SendReadAhead stores them and AS_GetRecords
// compares them. Both have to build them through this function, or no answer sent ahead would be
// recognised.
QByteArray GetRecordsRequest(const VariantArray& AArgs)
{
    return rpc::EncodeRequest(rpc::TRpcRequest {rpc::TRequestKind::Call, QStringLiteral("AS_GetRecords"), AArgs, {}});
}

const QString kCopyProvGetRecords = QStringLiteral("CopyProvGetRecords");

// CopyProvGetRecords's arguments in declared order: a copy made of ASource and read as AS_GetRecords's
// arguments AReadArgs ask
VariantArray CopyGetRecordsArgs(const QString& ASource, bool AFoundNest, const VariantArray& AReadArgs)
{
    // The seven arguments become nine: the source goes before the provider name and the nesting
    // flag after it, so everything from the count on moves by two. The records sent back move from
    // index 2 to 4, the parameters from 5 to 7, the owner data from 6 to 8.
    return {Variant(ASource), AReadArgs[0], Variant(int32_t(AFoundNest ? 1 : 0)), AReadArgs[1], Variant(), AReadArgs[3],
        AReadArgs[4], AReadArgs[5], AReadArgs[6]};
}

} // namespace

// Answers 0 when nothing was sent; the later AS_GetRecords then simply asks the server itself.
uint64_t TBrokerAppServer::SendReadAhead(
    const QString& ProviderName, int32_t Count, int32_t Options, const QString& CommandText, const Variant& Params)
{
    // Takes the connection as it stands and does not connect on demand: without a live one there
    // is nothing to send ahead on.
    rpc::TDispatchConnection* c = FDM.CurrentConnection();
    if (!c || !c->Connected())
        return 0;
    const VariantArray args = GetRecordsArgs(ProviderName, Count, Options, CommandText, Params, Variant());
    const auto deferred = FDeferred.constFind(ProviderName);
    if (deferred == FDeferred.constEnd()) {
        QByteArray request = GetRecordsRequest(args);
        // The same plain read already under way on this connection is joined instead of sent
        // twice. The ticket is then shared: once its answer is taken or forgotten, it is gone for
        // all who hold it. Reads that make a copy are not joined.
        const auto sent = std::find_if(FReadsAhead.begin(), FReadsAhead.end(),
            [&](const TReadAhead& r) { return r.Connection == c && r.Copy.isEmpty() && r.Request == request; });
        if (sent != FReadsAhead.end()) {
            ++FReadsAheadJoined;
            return sent->Ticket;
        }
        const uint64_t ticket = c->AppServer().InvokeAhead(rpc::TRequestKind::Call, QStringLiteral("AS_GetRecords"), args);
        if (ticket)
            FReadsAhead.push_back({std::move(request), ticket, c, {}, {}});
        return ticket;
    }
    const TDeferredCopy copy = *deferred;
    const uint64_t ticket = c->AppServer().InvokeAhead(
        rpc::TRequestKind::Call, kCopyProvGetRecords, CopyGetRecordsArgs(copy.Source, copy.FoundNest, args));
    if (!ticket)
        return 0;
    // The note leaves FDeferred only after the call was really sent. From here the entry in
    // FReadsAhead carries it, so it can be given back if the answer is lost.
    FDeferred.erase(deferred);
    // Stored under the plain read's bytes, not those of the call actually sent, because
    // AS_GetRecords looks for the plain form.
    FReadsAhead.push_back({GetRecordsRequest(args), ticket, c, ProviderName, copy});
    return ticket;
}

bool TBrokerAppServer::ReadAheadPending(uint64_t ATicket) const
{
    // False as soon as the answer was taken, forgotten or settled, since each of these removes the
    // entry.
    return std::any_of(FReadsAhead.begin(), FReadsAhead.end(), [ATicket](const TReadAhead& r) { return r.Ticket == ATicket; });
}

void TBrokerAppServer::ForgetReadAhead(uint64_t ATicket) noexcept
{
    const auto it
        = std::find_if(FReadsAhead.begin(), FReadsAhead.end(), [ATicket](const TReadAhead& r) { return r.Ticket == ATicket; });
    if (it == FReadsAhead.end())
        return;
    // A read that makes a copy cannot just be dropped: the broker has to learn whether the copy
    // now exists, or a later call would rely on a provider that may not be there.
    if (!it->Copy.isEmpty()) {
        SettleCopyAhead(it);
        return;
    }
    it->Connection->ForgetAhead(ATicket); // the data module's own connection: it lives as long as the module
    FReadsAhead.erase(it);
}

void TBrokerAppServer::SettleCopyAhead(const QString& AName)
{
    if (FReadsAhead.empty())
        return;
    const auto it
        = std::find_if(FReadsAhead.begin(), FReadsAhead.end(), [&AName](const TReadAhead& r) { return r.Copy == AName; });
    if (it != FReadsAhead.end())
        SettleCopyAhead(it);
}

void TBrokerAppServer::SettleCopyAhead(std::vector<TReadAhead>::iterator AIt) noexcept
{
    // Moved out first, because the erase makes AIt invalid while the ticket and the note are still
    // needed below.
    const TReadAhead r = std::move(*AIt);
    FReadsAhead.erase(AIt);
    bool made = false;
    try {
        // its rows are not wanted; whether it made the copy is
        if (r.Connection->AheadKept(r.Ticket)) {
            // Nine empty places for the nine arguments of CopyProvGetRecords; what comes back in
            // them is not used.
            VariantArray args(9);
            r.Connection->AppServer().TakeAhead(r.Ticket, rpc::TRequestKind::Call, kCopyProvGetRecords, args);
            made = true;
        }
    } catch (...) {
    }
    // If the connection lost the answer or taking it raised, the note goes back and the next call
    // that needs the copy makes it.
    if (!made)
        FDeferred.insert(r.Copy, r.Deferred);
}

Variant TBrokerAppServer::AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
    const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    if (!FReadsAhead.empty()) {
        // the same read sent ahead on this connection takes its answer
        VariantArray args = GetRecordsArgs(ProviderName, Count, Options, CommandText, Params, OwnerData);
        // The match is byte for byte. Reads ahead were encoded with empty owner data, so only a
        // read that passes it empty can take one of their answers.
        const QByteArray request = GetRecordsRequest(args);
        rpc::TDispatchConnection* c = FDM.CurrentConnection();
        const auto it = std::find_if(FReadsAhead.begin(), FReadsAhead.end(),
            [&](const TReadAhead& r) { return r.Connection == c && r.Request == request; });
        const uint64_t ticket = it == FReadsAhead.end() ? 0 : it->Ticket;
        TReadAhead read;
        if (ticket) {
            // Removed before the answer is taken, so an error in it does not leave an entry whose
            // ticket is already used up.
            read = std::move(*it);
            FReadsAhead.erase(it);
        }
        // one the connection lost with its stream (a reconnection since) is asked again below
        if (ticket && c->AheadKept(ticket)) {
            ++FReadsAheadTaken;
            const bool copy = !read.Copy.isEmpty();
            // The answer has to be taken with the member and arguments it was sent with, and for a
            // copy that was the joined call rather than AS_GetRecords.
            if (copy)
                args = CopyGetRecordsArgs(read.Deferred.Source, read.Deferred.FoundNest, args);
            const QString member = copy ? kCopyProvGetRecords : QStringLiteral("AS_GetRecords");
            const Variant r
                = ProviderCall([&] { return c->AppServer().TakeAhead(ticket, rpc::TRequestKind::Call, member, args); });
            const size_t at = copy ? 2 : 0; // the copy's call names its source and nesting first
            // For a plain read the values stand at 2, 5 and 6, for a copy at 4, 7 and 8. An empty
            // count of records is read as 0.
            RecsOut = args[2 + at].IsEmptyOrNull() ? 0 : args[2 + at].AsInteger();
            Params = std::move(args[5 + at]);
            OwnerData = std::move(args[6 + at]);
            return r;
        }
        if (ticket && !read.Copy.isEmpty())
            FDeferred.insert(read.Copy, read.Deferred); // lost: the copy is made by the read asked below
        // a copy read ahead with other arguments has made the copy, or gives it back to be made
        SettleCopyAhead(ProviderName);
    }
    // At this point the name is noted only if the copy still has to be made; otherwise the
    // provider exists and is read directly.
    const auto it = FDeferred.constFind(ProviderName);
    if (it == FDeferred.constEnd())
        return ProviderCall([&] {
            return TRemoteAppServer::AS_GetRecords(ProviderName, Count, RecsOut, Options, CommandText, Params, OwnerData);
        });
    const TDeferredCopy copy = *it;
    FDeferred.erase(it);
    Variant recs;
    // One call makes the copy and reads it, which saves the separate round trip MakeCopy would
    // need.
    const Variant r = ProviderCall([&] {
        return FDM.GetDMAppServer().Call(QStringLiteral("CopyProvGetRecords"), copy.Source, ProviderName,
            int32_t(copy.FoundNest ? 1 : 0), Count, recs, Options, CommandText, Params, OwnerData);
    });
    RecsOut = recs.IsEmptyOrNull() ? 0 : recs.AsInteger();
    return r;
}

Variant TBrokerAppServer::AS_DataRequest(const QString& ProviderName, const Variant& Data)
{
    MakeCopy(ProviderName);
    return ProviderCall([&] { return TRemoteAppServer::AS_DataRequest(ProviderName, Data); });
}

Variant TBrokerAppServer::AS_GetParams(const QString& ProviderName, Variant& OwnerData)
{
    MakeCopy(ProviderName);
    return ProviderCall([&] { return TRemoteAppServer::AS_GetParams(ProviderName, OwnerData); });
}

Variant TBrokerAppServer::AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData)
{
    MakeCopy(ProviderName);
    return ProviderCall([&] { return TRemoteAppServer::AS_RowRequest(ProviderName, Row, RequestType, OwnerData); });
}

void TBrokerAppServer::AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    MakeCopy(ProviderName);
    ProviderCall([&] { TRemoteAppServer::AS_Execute(ProviderName, CommandText, Params, OwnerData); });
}

// The datasets find their reference books through RefBook of this object, and the rules'
// environment is built over the datasets and windows. Without a MakeEnvironment function FRules
// stays empty and a null pointer is passed on.
TClientServices::TClientServices(TDM& ADM, datasets::TProgramRules ARules)
    : FDM(ADM)
    , FProviders(ADM)
    , FDataSets(&FProviders, [this](const QString& AName) { return &RefBook(AName); })
    , FRules(ARules.MakeEnvironment ? ARules.MakeEnvironment(FDataSets, FWindows) : nullptr)
{
    UI.Warning = [](const QString& t) { ui::ShowWarningMsg(t); };
    UI.Error = [](const QString& t) { ui::ShowErrorMsg(t); };
    UI.Info = [](const QString& t) { ui::ShowInfoMsg(t); };
    UI.Ask = [](const QString& t, int icon, const QStringList& buttons, int def) {
        return ui::MessageDlgButtons(t, icon, buttons, def);
    };
    UI.Message = [](const QString& title, const QString& t) { ui::MessageDlgButtons(t, 0, {QStringLiteral("OK")}, 1, title); };
    HookRules();
    // Runs last in the constructor, when the boxes, the message hook and the rules' environment it
    // is given are in place. FRules keeps ownership of the environment; only the pointer is handed
    // over.
    datasets::DataModuleCreate(
        FDataSets, {[](db::TDataSet& AMaster) { DeleteDetailRecords(&AMaster); }, FRules.get(), ARules.Registry});
}

void TClientServices::HookRules()
{
    // the rules' refusals are the services' boxes unless someone else shows them already
    if (!DSMessageProc) {
        DSMessageProc = [](TDSMessageKind AKind, const QString& AText) {
            if (AKind == dmkWarning)
                ShowWarning(AText);
            else
                ShowError(AText);
        };
        // Remembers that the hook is this object's own, so that the destructor does not remove one
        // somebody else installed.
        FOwnsMessageProc = true;
    }
}

TClientServices::~TClientServices()
{
    if (FOwnsMessageProc)
        DSMessageProc = nullptr;
    // Another object may have been set in the meantime; its registration stays.
    if (GServices == this)
        GServices = nullptr;
}

// Sends as many calls as the connection accepts, then takes the oldest answer and fills up again.
// With three calls and room for two, 0 and 1 are sent, 0 is taken, 2 is sent, then 1 and 2 are
// taken. AOnAnswer therefore gets the answers in the order of ACalls.
void CallsAhead(const std::vector<TCallAhead>& ACalls, const std::function<void(size_t, const Variant&)>& AOnAnswer)
{
    if (ACalls.empty())
        return;
    TClientServices& svc = Services();
    svc.AppServer(); // connects on demand
    rpc::TDispatchConnection* connection = svc.DM().CurrentConnection();
    if (!connection)
        return;
    rpc::TAppServer& server = connection->AppServer();
    std::deque<uint64_t> sent;
    size_t next = 0, answered = 0;
    try {
        while (next < ACalls.size() || !sent.empty()) {
            while (next < ACalls.size()) {
                const TCallAhead& c = ACalls[next];
                const uint64_t ticket = server.InvokeAhead(c.Kind, c.Member, c.Args);
                // A ticket of 0 means the call was not sent; next stays on it, so it is tried
                // again after an answer has been taken.
                if (!ticket)
                    break;
                sent.push_back(ticket);
                ++next;
            }
            // Nothing is under way and nothing could be sent, so waiting would not help: the
            // remaining calls stay unanswered without an error.
            if (sent.empty())
                return;
            const uint64_t ticket = sent.front();
            // Taken off the queue before the answer is awaited, so the handler below forgets only
            // tickets that are still outstanding.
            sent.pop_front();
            const TCallAhead& c = ACalls[answered];
            // A copy, because TakeAhead gets the arguments to work on while the caller's list is
            // constant.
            VariantArray args = c.Args;
            const Variant r = server.TakeAhead(ticket, c.Kind, c.Member, args);
            AOnAnswer(answered++, r);
        }
    } catch (const std::exception&) {
        // Any standard exception, including one from AOnAnswer, ends the run here and is not
        // passed on. The caller can tell what is missing only by the indexes AOnAnswer was given.
        for (const uint64_t ticket : sent)
            connection->ForgetAhead(ticket);
    }
}

void CallsAhead(
    const QString& AMember, const std::vector<VariantArray>& AArgs, const std::function<void(size_t, const Variant&)>& AOnAnswer)
{
    std::vector<TCallAhead> calls;
    calls.reserve(AArgs.size());
    // The calls keep the order of AArgs, so the index given to AOnAnswer is the index of the
    // argument list.
    for (const VariantArray& args : AArgs)
        calls.push_back({rpc::TRequestKind::Call, AMember, args});
    CallsAhead(calls, AOnAnswer);
}

TClientServices& Services()
{
    if (!GServices)
        throw EOrmelError(QStringLiteral("Сервисы клиента не инициализированы"));
    return *GServices;
}

bool HasServices()
{
    return GServices != nullptr;
}

void SetServices(TClientServices* AServices)
{
    GServices = AServices;
}

// Without services or without a handler the text is dropped silently, so this may be called before
// start-up is complete. ShowError, ShowInfo and ShowTitledMessage behave alike.
void ShowWarning(const QString& AText)
{
    if (HasServices() && Services().UI.Warning)
        Services().UI.Warning(AText);
}

void ShowError(const QString& AText)
{
    if (HasServices() && Services().UI.Error)
        Services().UI.Error(AText);
}

void ShowInfo(const QString& AText)
{
    if (HasServices() && Services().UI.Info)
        Services().UI.Info(AText);
}

int AskButtons(const QString& AText, int AIcon, const QStringList& AButtons, int ADefault)
{
    if (HasServices() && Services().UI.Ask)
        return Services().UI.Ask(AText, AIcon, AButtons, ADefault);
    // Nobody could be asked: the answer is 0 and not ADefault.
    return 0;
}

void ShowTitledMessage(const QString& ATitle, const QString& AText)
{
    if (HasServices() && Services().UI.Message)
        Services().UI.Message(ATitle, AText);
}

THourGlass::THourGlass()
{
    // A process with only a QCoreApplication has no cursor to change. Qt stacks override cursors,
    // so FSet makes sure that each object takes back exactly the one it set, also when they are
    // nested.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        FSet = true;
    }
}

THourGlass::~THourGlass()
{
    if (FSet)
        QGuiApplication::restoreOverrideCursor();
}

namespace {

// A book's provider is its name with Prov for CDS, but for the few the providers' names keep.
QString RefBookProvider(const QString& ABook)
{
    // By the general rule "SpThemeCDS" gives "SpThemeProv". "SpKatBuildCDS_" does not end in CDS
    // and would become "SpKatBuildCDS_Prov", so it needs its entry here. A name without the ending
    // just gets Prov added.
    static constexpr std::pair<const char*, const char*> kExceptions[] = {{"qlSpThemeCDS", "SpQueryThemesProv"},
        {"SpIskPrimNameCDS", "SpIskPrimNameProvider"}, {"SpReestrCategoryBaseCDS", "_SpReestrCategoryBaseProv"},
        {"SpKatBuildCDS_", "SpKatBuildProv"}, {"SpKatBuildYearCDS_", "SpKatBuildYearProv"}, {"SpLNaznCDS_Lookup", "SpLNaznProv"}};
    for (const auto& [book, provider] : kExceptions)
        if (ABook.compare(QLatin1String(book), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(provider);
    QString provider = ABook;
    if (provider.endsWith(QLatin1String("CDS"), Qt::CaseInsensitive))
        provider.chop(3);
    return provider + QStringLiteral("Prov");
}

} // namespace

db::TDataSet& TClientServices::RefBook(const QString& AName)
{
    // The RefBooks function is asked first; a dataset of this object's own is made only when it is
    // not set or answers null.
    if (db::TDataSet* ds = RefBooks ? RefBooks(AName) : nullptr)
        return *ds;
    // The key ignores case, so all spellings share one dataset, which keeps the name and provider
    // from the first spelling used. It is created closed; RefBookDataSet opens it when needed.
    auto& own = OwnRefBooks[AName.toUpper()];
    if (!own) {
        own = std::make_unique<db::TClientDataSet>();
        own->SetName(AName);
        own->SetProviderName(RefBookProvider(AName));
        own->SetRemoteServer(&FProviders);
        // a book that names rows by work name refreshes their IDs after each post
        for (int group = 1; group <= 5; ++group)
            if (AName.compare(TOrmelWorkNames::GroupDataSet(group), Qt::CaseInsensitive) == 0)
                own->AfterPost = [group](db::TDataSet&) { InitWorkNames(group); };
    }
    return *own;
}

db::TDataSet& RefBookDataSet(const QString& AName)
{
    db::TDataSet& ds = Services().RefBook(AName);
    if (!ds.Active())
        ds.Open();
    return ds;
}

std::vector<db::TClientDataSet*> RefBookDataSets(const QStringList& ANames)
{
    std::vector<db::TClientDataSet*> books;
    // The list keeps the order and length of ANames: a book that is not a TClientDataSet leaves a
    // null in its place. The books are not opened here.
    for (const QString& name : ANames)
        books.push_back(dynamic_cast<db::TClientDataSet*>(&Services().RefBook(name)));
    return books;
}

void InitWorkNames(int AForCDSNum)
{
    // The books are handed over through RefBookDataSet, so one that is still closed is opened when
    // the work names ask for it.
    GlobalInfo().WorkNames.Init(AForCDSNum, [](const QString& AName) -> db::TDataSet& { return RefBookDataSet(AName); });
}

const TSysQuery& GetSysQuery(int ACode)
{
    const auto& list = Services().SysQueries;
    auto it = list.find(ACode);
    if (it == list.end())
        throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не зарегистрирован!").arg(ACode));
    // A reference into the registered list, valid only as long as the entry stays there.
    return it->second;
}

} // namespace ormel::client::services

#include "client/services/openers/ListCount.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/GridHelpers.h"
#include "client/startup/DM.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "shared/OrmelBaseDataSet.h"
#include "shared/OrmelQuery.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelGrid.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace ormel::client::services {

namespace {

// the count that answers at once, shared::TOrmelQuery::kCounting while the server's count runs
const QString kAskCount = QStringLiteral("GetCountCDSNoWait");

bool CountingOff()
{
    return HasServices() && SystemConsts().NotGetCountSQL.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// The program's count hook answers from the dataset alone while this lives: the count kept from the
// opening is read, nothing is asked (an unknown answer is not kept).
class TLocalCountOnly {
public:
    TLocalCountOnly()
        : FSaved(std::exchange(shared::GlobalGetRecordCountFunc, LocalRecordCount))
    {
    }
    ~TLocalCountOnly() { shared::GlobalGetRecordCountFunc = std::move(FSaved); }
    TLocalCountOnly(const TLocalCountOnly&) = delete;
    TLocalCountOnly& operator=(const TLocalCountOnly&) = delete;

private:
    shared::TGetRecordCountFunc FSaved;
};

} // namespace

int32_t KnownRecordCount(db::TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active())
        return -1;
    try {
        if (auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet)) {
            const TLocalCountOnly local;
            return base->GetRealRecordCount();
        }
        return LocalRecordCount(*ADataSet);
    } catch (const std::exception&) {
        return -1;
    }
}

void SetGridModeByKnownCount(db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView, int ARecordLimit)
{
    if (!AView || !ADataSet)
        return;
    if (KnownRecordCount(ADataSet) >= 0 || !dynamic_cast<db::TClientDataSet*>(ADataSet)) {
        const TLocalCountOnly local;
        SetGridModeByRecordCount(ADataSet, AView, ARecordLimit);
        return;
    }
    // the first packet came back full: paged until the count says otherwise
    AView->GridMode = true;
}

TListCountRequest::TListCountRequest(QObject* AOwner)
    : QObject(AOwner)
{
}

TListCountRequest::~TListCountRequest()
{
    Cancel();
}

QString TListCountRequest::PendingText()
{
    return QStringLiteral("подсчет...");
}

bool TListCountRequest::Ask(db::TDataSet* ADataSet, QWidget* APainted, std::function<void(const QString&)> AOnCount)
{
    Cancel();
    if (!ADataSet || !ADataSet->Active() || CountingOff() || KnownRecordCount(ADataSet) >= 0) {
        if (AOnCount)
            AOnCount(GetRecordCountStr(ADataSet));
        return true;
    }
    FDataSet = ADataSet;
    FOnCount = std::move(AOnCount);
    FPending = true;
    if (APainted) {
        FPainted = APainted;
        APainted->installEventFilter(this);
    }
    // a grid that is shown but does not paint (a minimised window) still gets its count; one not shown
    // yet gets it at the loop's next turn unless it has been shown by then (a window shown modally)
    FWaitedForPaint = APainted && APainted->isVisible();
    Schedule(FGeneration, FWaitedForPaint ? 500 : 0, true);
    return false;
}

void TListCountRequest::Cancel()
{
    ++FGeneration;
    FPending = false;
    FDataSet = nullptr;
    FOnCount = nullptr;
    StopWatching();
    // a count on its way is left to the next read of the connection, which drops it without waiting now
    if (FTicket && HasServices() && Services().DM().CurrentConnection() == FAheadOn)
        FAheadOn->ForgetAhead(FTicket);
    FTicket = 0;
    FAheadOn = nullptr;
    FCounting = false;
}

void TListCountRequest::RunNow()
{
    if (!FTicket && !FCounting)
        Run(FGeneration, false);
    if (FTicket)
        TakeAnswer(true);
    else if (FCounting)
        Finish(false, -1); // the call waits for the count the server is running
}

void TListCountRequest::StopWatching()
{
    if (FPainted)
        FPainted->removeEventFilter(this);
    FPainted = nullptr;
}

bool TListCountRequest::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // the count goes once this paint is done
    if (FPending && AWatched == FPainted && AEvent->type() == QEvent::Paint) {
        StopWatching();
        Schedule(FGeneration, 0, false);
    }
    return QObject::eventFilter(AWatched, AEvent);
}

void TListCountRequest::Schedule(quint64 AGeneration, int AMs, bool AInsteadOfPaint)
{
    QTimer::singleShot(AMs, this, [this, AGeneration, AInsteadOfPaint] { Run(AGeneration, AInsteadOfPaint); });
}

void TListCountRequest::Run(quint64 AGeneration, bool AInsteadOfPaint)
{
    // sent already: the paint's run and the one that stands in for it both come
    if (!FPending || AGeneration != FGeneration || FTicket || FCounting)
        return;
    if (AInsteadOfPaint && !FWaitedForPaint && FPainted && FPainted->isVisible()) {
        FWaitedForPaint = true;
        Schedule(AGeneration, 500, true);
        return;
    }
    if (SendAhead()) {
        Poll(AGeneration);
        return;
    }
    Finish(false, -1);
}

bool TListCountRequest::SendAhead()
{
    if (!FDataSet || !HasServices() || !CountsByProvider(*FDataSet))
        return false;
    rpc::TDispatchConnection* conn = Services().DM().CurrentConnection();
    if (!conn || !conn->Connected())
        return false;
    const QString provider = static_cast<db::TClientDataSet*>(FDataSet)->ProviderName();
    try {
        Services().Broker().MakeCopy(provider);
        FTicket = conn->AppServer().InvokeAhead(rpc::TRequestKind::Call, kAskCount, {Variant(provider)});
    } catch (const std::exception&) {
        FTicket = 0; // asked as a call, which says what failed
    }
    if (!FTicket)
        return false;
    FAheadOn = conn;
    FProvider = provider;
    return true;
}

void TListCountRequest::Poll(quint64 AGeneration)
{
    // the answer looked for at short steps; the socket is read only when no call waits on it
    QTimer::singleShot(10, this, [this, AGeneration] {
        if (!FPending || AGeneration != FGeneration || !FTicket)
            return;
        if (HasServices() && Services().DM().CurrentConnection() == FAheadOn && !FAheadOn->AheadReady(FTicket)) {
            Poll(AGeneration);
            return;
        }
        TakeAnswer(false);
    });
}

void TListCountRequest::TakeAnswer(bool AWait)
{
    rpc::TDispatchConnection* conn = std::exchange(FAheadOn, nullptr);
    const uint64_t ticket = std::exchange(FTicket, 0);
    if (!HasServices() || Services().DM().CurrentConnection() != conn) {
        Finish(false, -1); // the connection changed: asked again as a call
        return;
    }
    int32_t n = -1;
    try {
        VariantArray args {Variant(FProvider)};
        n = conn->AppServer().TakeAhead(ticket, rpc::TRequestKind::Call, kAskCount, args).AsInteger();
    } catch (const EOrmelError& e) {
        // a refusal or a lost connection: the call says it again (a lost one is restored by it)
        (void)e;
        Finish(false, -1);
        return;
    }
    if (n != shared::TOrmelQuery::kCounting) {
        Finish(true, n);
        return;
    }
    if (AWait) {
        Finish(false, -1);
        return;
    }
    // the server counts on the read's backend and answers the session's other calls meanwhile: asked again
    FCounting = true;
    const quint64 generation = FGeneration;
    QTimer::singleShot(50, this, [this, generation] {
        if (!FPending || generation != FGeneration || !FCounting)
            return;
        FCounting = false;
        if (SendAhead())
            Poll(generation);
        else
            Finish(false, -1);
    });
}

// The count's text to the handler: the answer taken, else the count asked as a call.
void TListCountRequest::Finish(bool ATaken, int32_t ACount)
{
    db::TDataSet* ds = FDataSet;
    std::function<void(const QString&)> onCount = std::move(FOnCount);
    Cancel();
    QString text;
    try {
        if (ATaken) {
            GiveAnsweredCount(ds, ACount);
            text = GetRecordCountStr(ds);
        } else {
            const THourGlass wait;
            text = GetRecordCountStr(ds);
        }
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        text = QStringLiteral("Ошибка(%1/?)").arg(ds && ds->Active() ? ds->RecordCount() : 0);
    }
    if (ATaken)
        GiveAnsweredCount(nullptr, -1); // not taken by a count that did not ask the server
    if (onCount)
        onCount(text);
}

} // namespace ormel::client::services

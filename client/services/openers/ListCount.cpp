#include "client/services/openers/ListCount.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "shared/OrmelBaseDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelGrid.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace ormel::client::services {

namespace {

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
}

void TListCountRequest::RunNow()
{
    Run(FGeneration, false);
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
    if (!FPending || AGeneration != FGeneration)
        return;
    if (AInsteadOfPaint && !FWaitedForPaint && FPainted && FPainted->isVisible()) {
        FWaitedForPaint = true;
        Schedule(AGeneration, 500, true);
        return;
    }
    db::TDataSet* ds = FDataSet;
    std::function<void(const QString&)> onCount = std::move(FOnCount);
    Cancel();
    QString text;
    try {
        const THourGlass wait;
        text = GetRecordCountStr(ds);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        text = QStringLiteral("Ошибка(%1/?)").arg(ds && ds->Active() ? ds->RecordCount() : 0);
    }
    if (onCount)
        onCount(text);
}

} // namespace ormel::client::services

#pragma once
// A list's record count taken off its first paint: the count the list knows alone (the count kept from
// this opening, a list read whole in its first packet, counting switched off) at once, any other asked of
// the server once the list's grid has painted its first page; the grid mode chosen meanwhile from the
// first packet.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "db/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace ormel::ui {
class TOrmelGridDBTableView;
}
namespace ormel::rpc {
class TDispatchConnection;
}

namespace ormel::client::services {

// The real record count when it is known without asking the server, else -1.
int32_t KnownRecordCount(db::TDataSet* ADataSet);

// The grid mode as SetGridModeByRecordCount chooses it when the count is known; otherwise the mode of
// a list whose first packet came back full (rows follow), and the view's reset waits for the count.
void SetGridModeByKnownCount(db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView, int ARecordLimit);

// One list's count at a time. Ask hands the count's text (as GetRecordCountStr words it) to its handler:
// at once when the count is known without the server (true is returned), else after APainted's next paint
// (at the event loop's next turn when it is not shown by then). A new Ask or Cancel drops the one pending; a
// request whose owner is gone never runs. A count by the list's provider is sent ahead on the list's
// connection and taken when its answer has come, so the window keeps working while the server counts; a
// call made meanwhile on that connection reads the answer first and keeps it. The server counts on the
// read's backend and answers at once while it counts, so the session's calls are not held behind the count;
// the count is asked again until it is in.
class TListCountRequest : public QObject {
public:
    explicit TListCountRequest(QObject* AOwner);
    ~TListCountRequest() override;
    bool Ask(db::TDataSet* ADataSet, QWidget* APainted, std::function<void(const QString& ACountText)> AOnCount);
    void Cancel();
    bool Pending() const { return FPending; }
    // The pending count asked and taken now, before the event loop turns.
    void RunNow();
    // The count has been sent and its answer is awaited.
    bool Sent() const { return FTicket != 0 || FCounting; }

    // The status text while the count is on its way.
    static QString PendingText();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // AInsteadOfPaint: the timer that stands in for a paint that has not come
    void Schedule(quint64 AGeneration, int AMs, bool AInsteadOfPaint);
    void Run(quint64 AGeneration, bool AInsteadOfPaint);
    void StopWatching();
    bool SendAhead(); // false: not sent, the count is asked as a call
    void Poll(quint64 AGeneration);
    void TakeAnswer(bool AWait); // AWait: a count still running on the server is waited for
    void Finish(bool ATaken, int32_t ACount);

    db::TDataSet* FDataSet = nullptr;
    QPointer<QWidget> FPainted;
    std::function<void(const QString&)> FOnCount;
    quint64 FGeneration = 0;
    bool FPending = false;
    bool FWaitedForPaint = false;
    rpc::TDispatchConnection* FAheadOn = nullptr; // the connection the count went on, and its ticket
    uint64_t FTicket = 0;
    bool FCounting = false; // the server counts; asked again shortly
    QString FProvider;
};

} // namespace ormel::client::services

#pragma once
// The automatic runs under way, by session. A run registers the connection it runs on; a cancel that
// comes over another connection with the session's id and secret stops the run's statement, and the
// run, told so when it ends, rolls its transaction back. A read for the session on a connection of
// its own (SessionRead) registers under a tag of the client's, and only a cancel naming that tag stops it.
//
//   TSessionRun run(session, db);          // for the time of the run
//   ...statements...
//   if (run.End()) throw ...;               // a cancel came, between two statements too
#include <QByteArray>
#include <QString>

namespace ormel::sql {
class ISqlConnection;
}

namespace ormel::server {

class TQDMItem;

class TSessionRun {
public:
    // Without a session, nothing is registered and End() gives false. ATag: a tagged read's.
    TSessionRun(const TQDMItem* ASession, sql::ISqlConnection& AConnection, const QString& ATag = {});
    ~TSessionRun();
    TSessionRun(const TSessionRun&) = delete;
    TSessionRun& operator=(const TSessionRun&) = delete;

    // No cancel reaches the run after this; true when one came while it ran.
    bool End();

private:
    QString FSessionID;
    quint64 FEntry = 0;
    bool FRegistered = false;
};

// Stops the run the session of that id has under way, when AKey is its secret. True when a run was
// told to stop; false for an unknown id, a wrong secret or no run.
bool CancelSessionRun(const QString& ASessionID, const QByteArray& AKey);
// Stops the session's reads under the tag; true when one was told to stop.
bool CancelSessionRead(const QString& ASessionID, const QByteArray& AKey, const QString& ATag);

} // namespace ormel::server

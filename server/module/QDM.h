#pragma once
// The session store: the per-client session records that outlive a connection's data module, are
// attached to a new module when the client reconnects, and end after a long time without one.
#include "server/utils/ServerCommonUtils.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ormel::server {

class TQDMItem;
class TDMComponents;
using TQDMItemPtr = std::shared_ptr<TQDMItem>;

// What the store needs of a data module. The store calls these under its lock; a module never calls
// the store while holding its own lock.
class IQDMModule {
public:
    virtual ~IQDMModule() = default;
    virtual TQDMItemPtr Session() const = 0;
    // The session takes over the module's components as one object.
    virtual void HandOverComponents(TQDMItem& AItem) = 0;
    // The module drops its own components and works on the session's from now on.
    virtual void AttachSession(const TQDMItemPtr& AItem) = 0;
    // Another connection took the session over: the module lets it go and ends.
    virtual void ReleaseSession() = 0;
    // The module thread's number as log lines end with it.
    virtual QString ThreadText() const = 0;
};

// The description of the next save: the user-operation record it writes.
struct TUpdateInfoRec {
    int32_t ID = 0; // key of the main record saved
    int32_t State = 0;
    int32_t Docs_ID = 0;
    int32_t Oper = 0; // the client's operation mode
    QString Tables; // names or captions of the tables touched, each followed by ","
    int32_t SpReports_ID = 0;
    int32_t qlMain_ID = 0;
    int32_t cfgSpMenu_ID = 0;
};

// One client's session.
class TQDMItem {
public:
    TQDMItem(QString ASessionID, QByteArray AKey);
    ~TQDMItem();
    TQDMItem(const TQDMItem&) = delete;
    TQDMItem& operator=(const TQDMItem&) = delete;

    const QString& SessionID() const { return FSessionID; }
    // The secret the client received with the id; without it the id finds nothing.
    const QByteArray& SessionKey() const { return FSessionKey; }
    bool Ended() const { return FEnded; }

    // The components taken over from the module that created the session, with all they hold open.
    std::unique_ptr<TDMComponents> Components;
    // Held by a module for each call it makes on the session: a module that takes the session over
    // waits for a call of the previous module still under way.
    std::mutex CallLock;

    QString QADECString;
    int32_t UserID = 0;
    bool UserGrandAdmin = false;
    int32_t UserRole = 0;
    QString UserName;
    QString UserFIO;
    QString UserDolg;
    int32_t UserBaseID = 0;
    QString UserTel;
    int32_t OldAdm = 0;
    int32_t UserLog_ID = 0;
    QString HostName;
    QString LocalIP;
    QString DomainName;
    QString LocalComputerName;
    QString LocalUserName;
    int32_t OperDocs_ID = 0;
    bool InDogItogForAllSubj = false;
    int32_t NewUserRole = -1;
    QString NewUserName;
    TIntPairList UpdateList;
    int32_t RDM_ID = 0;
    QString RDMStr; // at most 3 characters
    int16_t TekCDSState = 0;
    int32_t TekPlatOperID = 0;
    int32_t TekUPlatOperID = 0;
    TDateTime TekUPlatOperDat; // when the import TekUPlatOperID was made
    std::vector<int32_t> NewUppJournalIDs; // taken for a delta's new documents, used from the back
    std::bitset<128> AuditSet;
    int32_t TekArDogID = 0;
    int32_t TekLArDogID = 0;
    // The contracts ("Arenda"/"LArenda", ID) whose state or end dates this save changes: a lock must not hold
    // them once every packet, the card's lock rows among them, is written.
    std::vector<std::pair<QString, int32_t>> LockGuardedChanges;
    // The numbers this session drew from the generators a new record may give a number back to (by the
    // generator's name in lower case): only these may be given back, and by this session only.
    std::map<QString, std::vector<int32_t>> DrawnGenValues;
    // The inspections whose curator this one-call save has let the session change: their objects, stages
    // and prescriptions come after their record, which may already name another curator.
    std::vector<int32_t> CuratedInspections;
    TUpdateInfoRec UpdateInfoRec;
    int32_t KeyIDForClearCostKaznaIDAfterUpdateOwners = 0;
    int32_t NeedReopenOwners = 0;
    bool MoreFieldsCreated = false;

    void LockStartTimer();
    void UnLockStartTimer();

private:
    friend class TQDMManager;
    void End(); // closes the components; logged

    // The read login of the session's report templates (NewReadLogin), guarded by the store's lock.
    QString FReadLogin;
    QByteArray FReadSecret;
    std::chrono::steady_clock::time_point FReadDeadline;

    QString FSessionID;
    QByteArray FSessionKey;
    IQDMModule* FRDM = nullptr; // guarded by the store's lock
    int FLockStartTimerCount = 0;
    bool FTimerRunning = false;
    std::chrono::steady_clock::time_point FOrphanDeadline;
    std::chrono::steady_clock::time_point FOrphanedAt;
    bool FEnded = false;
};

// A session's read login as the client receives it.
struct TQDMReadLogin {
    QString Login;
    QByteArray Secret; // printable
};

// The store behind one interface, so that it can later be kept elsewhere (the database).
class IQDMStore {
public:
    virtual ~IQDMStore() = default;
    virtual TQDMItemPtr AddNew(IQDMModule& AModule) = 0;
    // Attaches the session of that id to the module when AKey is its secret; false for an unknown id
    // or a wrong secret. Raises for a module that already has a session.
    virtual bool FindAndAssign(IQDMModule& AModule, const QString& ASessionID, const QByteArray& AKey) = 0;
    // The session of that id when AKey is its secret, left where it is attached; null otherwise.
    virtual TQDMItemPtr FindWithKey(const QString& ASessionID, const QByteArray& AKey) const = 0;
    // Ends the session, when AModule (if given) is still the one it is attached to.
    virtual void Remove(const TQDMItemPtr& AItem, const IQDMModule* AModule = nullptr) = 0;
    // The module ends: its session, when still attached to it, starts its orphan time.
    virtual void Detach(IQDMModule& AModule, const TQDMItemPtr& AItem) = 0;
    virtual int Count() const = 0;
    // A new login of the session for the database-protocol reads of its report templates: a random
    // name and secret, kept in memory only, valid for ALife and at most while the session lives; it
    // replaces the session's previous one.
    virtual TQDMReadLogin NewReadLogin(const TQDMItemPtr& AItem, std::chrono::milliseconds ALife) = 0;
    // The live session whose read login ALogin is, when AProof accepts its secret (asked under the
    // store's lock, so that the secret never leaves it); null otherwise.
    virtual TQDMItemPtr FindByReadLogin(const QString& ALogin, const std::function<bool(const QByteArray&)>& AProof) const = 0;
};

struct TQDMSettings {
    // How long a session without a connection waits to be found again (section [Sessions] of the
    // server's settings, OrphanLife in minutes).
    std::chrono::milliseconds OrphanLife {30 * 60 * 1000};
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
    // Told of every new session before the client hears of it (a test logs its user in here).
    std::function<void(TQDMItem&)> OnNewSession;
    // The sessions without a connection one user may hold (MaxOrphansPerUser); past it the oldest
    // ends. 0: no cap.
    int MaxOrphansPerUser = 3;
};

class TQDMManager final : public IQDMStore {
public:
    explicit TQDMManager(TQDMSettings ASettings = {});
    ~TQDMManager() override; // ends every session, the last first

    TQDMItemPtr AddNew(IQDMModule& AModule) override;
    bool FindAndAssign(IQDMModule& AModule, const QString& ASessionID, const QByteArray& AKey) override;
    TQDMItemPtr FindWithKey(const QString& ASessionID, const QByteArray& AKey) const override;
    void Remove(const TQDMItemPtr& AItem, const IQDMModule* AModule = nullptr) override;
    void Detach(IQDMModule& AModule, const TQDMItemPtr& AItem) override;
    int Count() const override;
    TQDMReadLogin NewReadLogin(const TQDMItemPtr& AItem, std::chrono::milliseconds ALife) override;
    TQDMItemPtr FindByReadLogin(const QString& ALogin, const std::function<bool(const QByteArray&)>& AProof) const override;
    TQDMItemPtr Find(const QString& ASessionID) const; // null when no session has that id
    // Sessions that wait for their client to come back.
    int OrphanCount() const;
    // The settings read at start.
    void SetOrphanLimits(std::chrono::milliseconds ALife, int AMaxPerUser);
    std::chrono::milliseconds OrphanLife() const;
    int MaxOrphansPerUser() const;

    // The next id at the moment given: the stamp, or the stamp + ".N" when the stamp repeats.
    QString NewSessionID(const QDateTime& AMoment);
    static QByteArray NewSessionKey();

private:
    // Outside the lock: the sessions taken out of the list end; a failure is logged by the line given.
    static void EndSessions(const std::vector<TQDMItemPtr>& AItems, const QString& AErrorLine);
    void StartTimer(TQDMItem& AItem);
    void StopTimer(TQDMItem& AItem);
    void TimerLoop();

    TQDMSettings FSettings;
    mutable std::mutex FLock;
    std::vector<TQDMItemPtr> FList;
    QString FLastStamp;
    int FStampRepeats = 0;

    // One thread waits for every orphaned session's end instead of one thread a session.
    std::condition_variable FTimerWake;
    bool FStopping = false;
    std::thread FTimerThread;
};

} // namespace ormel::server

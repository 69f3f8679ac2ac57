#pragma once
// The link to the outside document-management system: its registration card opened as a web page or
// in its desktop program (started on a background thread when needed), the workstation's login to
// it, and the second document system's card and current document. The outside programs sit behind
// interfaces; on a workstation without them the program's own implementations report that.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace ormel::client::integrations {

// The desktop program's shared key store and notification registry.
class IDeloEnvironment {
public:
    virtual ~IDeloEnvironment() = default;
    virtual bool KeyExists(const QString& AKey) = 0;
    virtual void OpenDELO() = 0;
    virtual void DropKey(const QString& AKey) = 0;
    virtual void PushValue(const QString& AKey, const QString& AValue) = 0;
    virtual void Revoke(const QString& AName) = 0;
    virtual void Add(const QString& AName, quintptr AWindow) = 0;
    virtual void Notify(const QString& AName, int A1, int A2, int A3) = 0;
};

// The second document system's document object. A parameter it cannot give comes back invalid.
class IEdoDocument {
public:
    virtual ~IEdoDocument() = default;
    virtual void ShowKardDoc(int& ADocNumber) = 0;
    virtual void GiveParamsDoc() = 0;
    virtual QVariant Param(const QString& AName) = 0;
};

struct TDocsRec {
    QVariant NDoc, DDoc, EndDat, OutNDoc, Name, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Prim, DELO_ID, QADE_ID;
};

// Seams the program fills with what the workstation has (nothing, on this platform: the factories raise).
struct TDeloSeams {
    std::function<std::unique_ptr<IDeloEnvironment>()> CreateEnvironment;
    std::function<std::unique_ptr<IEdoDocument>()> CreateEdoDocument;
    // One second of waiting for the desktop program; tests shorten it.
    std::function<void()> WaitASecond;
    // The warning of the background thread, carried to the main thread.
    std::function<void(const QString&)> Warn;
};
TDeloSeams& DeloSeams();

QString DeloRcPageUrl(const QString& AWebUrl, int ARcID);
// Web page when DeloWebURL is set, else the desktop program on a thread of its own (returns at once;
// the returned handle waits for it, for callers that must).
std::function<void()> OpenDeloRC(int ARcID);
// The start-and-open sequence the thread runs; its failure text, or empty.
QString RunDeloOpenSequence(int ARcID, int ATimeoutSeconds);

// The login from the program's ini file (its path is the setting Delo/IniFile); empty when there is none.
void GetDeloLogin(QString& ALogId, QString& ALogPassword);
QString DeloIniFile();

void ShowEDODocCard(int ADocID);
bool GetEDODocParams(TDocsRec& ARec);

} // namespace ormel::client::integrations

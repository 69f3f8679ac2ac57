#pragma once
// The workplace's automation object for an outside document-management program: a local socket in
// the user's runtime folder, readable and writable by the user only, carrying four methods in the
// frames of the server's protocol. It listens only when "OLVLogin.ini" has [COM] Active = "TRUE".
// Requests act only while the main window is the active window; the windows they open come through
// hooks that the mass-operation and card windows fill.
#include "core/Variant.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace ormel::client {

using TAppKernelParams = std::vector<std::pair<QString, Variant>>;

// What MassOperAddDocToObject hands to the mass-operation window.
struct TAppKernelMassOper {
    QString Caption;
    bool ShowParamsCard = true;
    QString CannotEditParamList;
    TAppKernelParams Params; // the given document values, in the method's order
};

struct TAppKernelHooks {
    std::function<bool()> MainWindowActive;
    std::function<void(const QString& AText, const QString& ATitle)> Info;
    std::function<void(const QString& AText)> Error;
    std::function<void(const TAppKernelMassOper& AOper)> StartMassOperAddDoc;
    // The objects list with the filter condition over "m" and its bound values, and its caption.
    std::function<void(const QString& ACaption, const QString& ACondition, const TAppKernelParams& AParams)> ShowObjectList;
    std::function<void(const Variant& AID, const Variant& AKNum)> ShowCard;
    std::function<void(int AObjectID)> ShowObjectCard;
    // The object a document belongs to (its Docs.Key_ID); 0 when none.
    std::function<int(int ADocID)> DocObjectID;
};

class TAppKernel : public QObject {
public:
    explicit TAppKernel(QObject* AParent = nullptr);
    ~TAppKernel() override;

    TAppKernelHooks Hooks;

    // [COM] Active of the login settings in the program folder.
    static bool Enabled(const QString& AAppDir);
    // The socket's path: the user's runtime folder and "ormdesk-appkernel".
    static QString SocketPath();
    // False when the socket cannot be opened (another workplace of the user holds it).
    bool Listen(const QString& APath = SocketPath());
    QString ListeningPath() const;

    // The methods (arguments as they came; an omitted one is Empty). They never fail to the caller.
    void MassOperAddDocToObject(const VariantArray& AArgs);
    void ShowObjectWithDoc(const VariantArray& AArgs);
    void ShowCard(const Variant& AID, const Variant& AKNum);
    void ShowCardForDocID(const Variant& ADocID);

    // The condition ShowObjectWithDoc filters by: the document arguments from NDoc on; empty when none
    // is given. An integer argument that is not one raises.
    static QString DocCondition(const VariantArray& ADocArgs, TAppKernelParams& AParams);

private:
    void Serve(QLocalSocket* ASocket);
    template <typename F> void Guarded(F&& AAction);
    bool MainWindowActive() const;
    QLocalServer* FServer = nullptr;
};

} // namespace ormel::client

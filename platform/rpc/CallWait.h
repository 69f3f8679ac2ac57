#pragma once
// A long call that keeps its window alive, and its cancel.
//
//   rpc::SetCallWaitHook([&] { QCoreApplication::processEvents(); ... });  // this thread's calls
//   connection.AppServer().Call(...);                                       // waits in short steps
//   rpc::SetCallWaitHook({});
//
// While a hook is set for a thread, its calls on the socket transports wait for their answer in short
// steps and run the hook between them (the HTTP transport blocks as before). A call made from the
// hook on the connection that waits is refused with EOrmelError; the connection stays as it was.
#include <QString>
#include <functional>
#include <memory>

namespace ormel::rpc {

class TDispatchConnection;

void SetCallWaitHook(std::function<void()> AHook);
const std::function<void()>& CallWaitHook();

// The transport of this thread that waits with the hook now (none: nullptr).
const void* WaitingTransport();
void SetWaitingTransport(const void* ATransport);

// Asks the server, over a connection of its own to the same server, to stop the automatic run the
// session of that id has under way; the connection's session secret goes with it. True when a run
// was told to stop; false when none ran, the secret did not fit or the server could not be reached.
bool CancelSessionRun(const TDispatchConnection& AConnection, const QString& ASessionID);
// The same for the session's reads under the tag (SessionRead).
bool CancelSessionRead(const TDispatchConnection& AConnection, const QString& ASessionID, const QString& ATag);

// A component of the same transport and address as AConnection, unconnected, without its
// notifications; null for a transport it cannot copy.
std::unique_ptr<TDispatchConnection> SameServerConnection(const TDispatchConnection& AConnection);

} // namespace ormel::rpc

#pragma once
// No exception crosses the plug-in boundary: a host method turns one into a failure status with the
// thread's error record, and a failure a plug-in answers becomes an exception again in the host.
#include "core/OrmelError.h"
#include "plugins/include/OrmelPluginApi.h"

#include <QString>

namespace ormel::client::plugins {

// A failure of the operating system's kind (facility 7): the low 16 bits of the status.
class EOSError : public EOrmelError {
public:
    EOSError(const QString& AMessage, int AErrorCode)
        : EOrmelError(AMessage)
        , ErrorCode(AErrorCode)
    {
    }
    int ErrorCode;
};

// Any other failure a plug-in answered, with its error record.
class EOleException : public EOrmelError {
public:
    EOleException(
        const QString& AMessage, OPHRESULT AErrorCode, const QString& ASource, const QString& AHelpFile, int AHelpContext)
        : EOrmelError(AMessage)
        , ErrorCode(AErrorCode)
        , Source(ASource)
        , HelpFile(AHelpFile)
        , HelpContext(AHelpContext)
    {
    }
    OPHRESULT ErrorCode;
    QString Source, HelpFile;
    int HelpContext;
};

// Sets the thread's error record; answers AErrorCode, or OP_E_UNEXPECTED for 0.
OPHRESULT SetComErrorInfo(const QString& ADescription, int AHelpContext, OPHRESULT AErrorCode, const QString& AHelpFile,
    const QString& ASource, const OPGUID& AGUID);
// The description is "<place>: <message>" (the message alone for an empty place).
OPHRESULT SetPluginErrorInfo(const EOrmelError& E, const QString& APlace);

// The exception for a failure status, from the thread's error record.
[[noreturn]] void RaiseSafeCallError(OPHRESULT AErrorCode);
inline void CheckSafeCall(OPHRESULT AResult)
{
    if (OPFailed(AResult))
        RaiseSafeCallError(AResult);
}

// The frame of every host method that can fail.
template <typename F> OPHRESULT HostCall(const char* APlace, F&& AWork) noexcept
{
    try {
        AWork();
        return OP_S_OK;
    } catch (const EOrmelError& e) {
        try {
            SetPluginErrorInfo(e, QString::fromLatin1(APlace));
        } catch (...) {
        }
        return OP_E_UNEXPECTED;
    } catch (...) {
        OPClearErrorInfo();
        return OP_E_UNEXPECTED;
    }
}

} // namespace ormel::client::plugins

/*
 * Carries failures across the plug-in boundary in both directions through the thread's error
 * record. On the way out an exception's text and code are written into the record; on the way in
 * the record is read, released and thrown as an exception.
 */
#include "client/plugins/PluginError.h"

#include "client/plugins/PluginTypes.h"

namespace ormel::client::plugins {

OPHRESULT SetComErrorInfo(const QString& ADescription, int AHelpContext, OPHRESULT AErrorCode, const QString& AHelpFile,
    const QString& ASource, const OPGUID& AGUID)
{
    OPErrorInfo info {};
    info.Guid = AGUID;
    info.Source = ASource.isEmpty() ? nullptr : ToOP(ASource);
    info.HelpFile = AHelpFile.isEmpty() ? nullptr : ToOP(AHelpFile);
    info.Description = ADescription.isEmpty() ? nullptr : ToOP(ADescription);
    info.HelpContext = AHelpContext;
    OPSetErrorInfo(&info);
    // Released only after the record has been set, since it is filled from these strings.
    OPStrFree(info.Source);
    OPStrFree(info.HelpFile);
    OPStrFree(info.Description);
    return AErrorCode ? AErrorCode : OP_E_UNEXPECTED;
}

OPHRESULT SetPluginErrorInfo(const EOrmelError& E, const QString& APlace)
{
    const QString text = APlace.isEmpty() ? E.Message() : APlace + QStringLiteral(": ") + E.Message();
    int helpContext = 0;
    OPHRESULT code = OP_E_UNEXPECTED;
    // Only a failing code is taken over; an exception carrying a success code still reports
    // OP_E_UNEXPECTED.
    if (const auto* ole = dynamic_cast<const EOleException*>(&E)) {
        helpContext = ole->HelpContext;
        if (OPFailed(ole->ErrorCode))
            code = ole->ErrorCode;
    }
    SetComErrorInfo(text, helpContext, code, {}, {}, OP_NULL_GUID);
    return code;
}

void RaiseSafeCallError(OPHRESULT AErrorCode)
{
    OPErrorInfo info {};
    QString source, description, helpFile;
    int helpContext = 0;
    if (OPGetErrorInfo(&info)) {
        source = FromOP(info.Source);
        description = FromOP(info.Description);
        helpFile = FromOP(info.HelpFile);
        helpContext = info.HelpContext;
        OPFreeErrorInfo(&info);
    }
    // The facility sits in bits 16 to 28: 0x80070005 shifted gives 0x8007, masked gives 7, so
    // EOSError gets code 5.
    if (((uint32_t(AErrorCode) >> 16) & 0x1FFF) == 7)
        throw EOSError(description, int(uint32_t(AErrorCode) & 0xFFFF));
    throw EOleException(description, AErrorCode, source, helpFile, helpContext);
}

} // namespace ormel::client::plugins

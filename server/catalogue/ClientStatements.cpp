#include "server/catalogue/ClientStatements.h"

namespace ormel::server {

// The client's own code sends no statement as text: its writes travel as change packets and as
// members with bound parameters. The plug-in host passes a plug-in's text on unchanged; such texts are
// refused unless a row here names them.
std::span<const TClientStatementRow> ClientStatementRows()
{
    return {};
}

} // namespace ormel::server

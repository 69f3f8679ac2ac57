#include "client/services/rights/UserSqlSafety.h"

#include "client/services/core/Services.h"
#include "client/services/rights/Registers.h"
#include "shared/UserSqlGuard.h"

namespace ormel::client::services {

namespace {
int& LastCode()
{
    static int code = 0;
    return code;
}
} // namespace

int LastUserSqlRefusal()
{
    return LastCode();
}

bool CheckUserSqlSafety(const QString& ASQL, int AQueryKind)
{
    if (ASQL.isEmpty())
        return true;
    int code = 0;
    try {
        // a library query's text is its item's own: only the words are checked here, the server
        // holds it to a read as every client text
        code = shared::UserSqlRefusalCode(ASQL, AQueryKind == 26 ? ASQL : GetSysQuery(AQueryKind).EtalonSQL);
    } catch (const std::exception&) {
        code = 1; // a text the check cannot examine is not used
    }
    LastCode() = code;
    if (code == 0)
        return true;
    ShowError(shared::UserSqlRefusalText(code));
    return false;
}

} // namespace ormel::client::services

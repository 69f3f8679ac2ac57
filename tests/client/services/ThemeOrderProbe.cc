// Compiled as a source of the data theme: it includes a header of the rights theme, which must not compile.
#include "client/services/rights/UserSqlSafety.h"

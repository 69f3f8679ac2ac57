#pragma once
// The data services of the module that update handlers use as well (bound in DataMembers.cpp).
#include <QString>
#include <cstdint>

namespace ormel::server {

class TDM;

int32_t GetCountSQL(TDM& ADM, const QString& ASQLStr);
// The largest ID of the table (0 when it has none); the name must be a plain name.
int32_t GetMaxID(TDM& ADM, const QString& ATableName);
// The constant for the session's base, ADefVal when there is none.
QString GetConst(TDM& ADM, const QString& AWorkName, const QString& ADefVal);

} // namespace ormel::server

#pragma once
// The system queries of the register lists and the datasets made for them: a working copy of the
// registered reference dataset on a provider of its own, or, where the constant DirectReestr allows
// it, a query over the client's direct connection.
#include "client/services/Services.h"

#include <memory>

namespace ormel::client::services {

// Raises "Указанный CDS не создан." without a dataset.
void RegisterSysQuery(int ACode, db::TClientDataSet* ADataSet, const QString& ACaption, const QString& AEtalonSQL = {});
// Raises "Системный запрос с кодом "<code>" не зарегистрирован!" for an unknown code.
const TSysQuery& GetSysQuery(int ACode);
void FreeSysQueryList();

// DirectReestr "Y" and one of the codes 2, 3, 4, 5, 8 and 21.
bool UseDirectReestrRead(int ACode);
// A new, unopened dataset for the system query; errors read "Ошибка выполнения операции (function
// GetNewReestrDataSet)!" and the cause on the next line.
std::unique_ptr<db::TDataSet> GetNewReestrDataSet(int ACode);

} // namespace ormel::client::services

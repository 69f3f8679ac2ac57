#pragma once
// The system queries of the register lists and the datasets made for them: a working copy of the
// registered reference dataset on a provider of its own, or, where the constant DirectReestr allows
// it, a query over the client's direct connection.
#include "client/services/Services.h"

#include <memory>

namespace ormel::client::services {

// Registers the reference dataset of a system query (a query kind of SpQueryNameCDS) once for the
// run; an error is shown ("Ошибка регистрации системного запроса с кодом ...") and the code stays
// unregistered.
void RegisterSysQuery(int ACode, db::TClientDataSet* ADataSet, const QString& AStorageName = {});
// Raises "Системный запрос с кодом "<code>" не зарегистрирован!" for an unknown code.
const TSysQuery& GetSysQuery(int ACode);
void FreeSysQueryList();

// DirectReestr "Y" and one of the codes 2, 3, 4, 5, 8 and 21.
bool UseDirectReestrRead(int ACode);
// A new, unopened dataset for the system query; errors read "Ошибка выполнения операции (function
// GetNewReestrDataSet)!" and the cause on the next line.
std::unique_ptr<db::TDataSet> GetNewReestrDataSet(int ACode);

} // namespace ormel::client::services

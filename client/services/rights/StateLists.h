#pragma once
// The state lists of the reference books: five in-memory copies of SpStateCDS, each holding the
// states one kind of record may take (objects, subjects, contracts, tax-potential records, the
// large-family queue). The filter forms and cards take their state choices from them.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "db/DataSet.h"

#include <QString>
#include <QStringList>

namespace ormel::client::services {

// The names of the five lists, in the order they are built.
const QStringList& SpStateMemDSNames();
// The filter over SpStateCDS that makes a list (after the constants pass: the object and contract
// lists follow UseState0/5/21ForObj and UseState0ForDog); empty: every state.
QString SpStateMemDSFilter(const QString& AName);
// Rebuilds the five lists (ID, Name) from SpStateCDS; its filter is off afterwards, also on errors.
void CreateSpStateMemDS();
// A list by name (empty until the first build); raises for another name.
db::TDataSet& SpStateMemDS(const QString& AName);

} // namespace ormel::client::services

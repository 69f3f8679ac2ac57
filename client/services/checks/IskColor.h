#pragma once
// The claims colour of a record: what the database answers for the claims of its main object, shown by
// the object card's code editor and the claim cards' marks.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(3, "checks");

#include "client/services/data/TempDataSets.h"

#include <QColor>
#include <optional>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {

// 1 an open claim (yellow), 2 an open claim marked very important, 3 only finished claims; any other
// answer gives ADefault.
QColor IskColorOfAnswer(int AAnswer, const QColor& ADefault);
// The answer of the database for the record's main object (its own key when it has none).
QColor GetIskColor(db::TDataSet* ADataSet, const QColor& ADefault);
// That read (none where the record has no key), for a card to send ahead.
std::optional<TSqlRead> IskColorRead(db::TDataSet* ADataSet);

} // namespace ormel::client::services

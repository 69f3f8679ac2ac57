#pragma once
// The card windows of the register kinds: which window serves a kind and what it is initialised
// with. The windows register themselves with their contract rows (client/forms); each row takes the
// entry's name first ("FirstInit" or "Init"), then the arguments by name, the register item by its ID.
#include "client/services/core/WindowContracts.h"
#include "client/services/rights/ReestrMenu.h"

#include <QString>
#include <vector>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client {

namespace services {
struct TReestrMenuItem;
}
using services::TReestrMenuItem;

struct TCardCall {
    QString ClassName, Entry;
    services::TWindowArgs Args;
};

// The call that opens the card of kind AKind. Raises "Не определен вид объекта учета
// "SpQueryName_ID - <n>"!" for a kind without a card, and for the kinds that need a client dataset of
// the data module's kind "Режим прямого доступа для данного типа реестра не поддерживается…".
TCardCall CardCallOfKind(
    int AKind, int AMode, db::TDataSet* ADataSet, const TReestrMenuItem& AItem, int ARecordID, int AReportedKind);

// Whether kind AKind has a card window of its own (a list of that kind opens it whatever the record's
// register says).
bool HasCardOfKind(int AKind);

// The register item of the card being opened (the windows read it while they initialise).
const TReestrMenuItem* CardReestrMenuItem();
void SetCardReestrMenuItem(const TReestrMenuItem* AItem);

} // namespace ormel::client

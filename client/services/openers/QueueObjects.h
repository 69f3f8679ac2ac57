#pragma once
// The object a queue hands out (a land plot or a property object), for the queue card and its stages of
// provision: chosen from the register list the queue kind names, or typed as a code, with the pledge and
// emergency questions before it is taken.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include <QString>

namespace ormel::client::services {

// The register of the objects the queue kind hands out (its ObjSpReestr_ID); 0 when it names none.
int QueueKindObjReestr(int AKindID);
// Whether the kind hands out property (its register lies under sAppartTable), not land.
bool QueueKindHandsOutProperty(int AKindID);

// The list of the kind's objects (ATableKind 1 property, 2 land; 0: as the kind says) stood on ACurrent, in
// choose mode with AChoose; the chosen ID, 0 when nothing was chosen or a pledged object was declined.
int ChooseQueueObject(int AKindID, int ATableKind, int ACurrent, bool AChoose);

// A typed code: a property object (pledge and emergency asked), else a land plot (pledge asked). The
// object's ID, or 0: not found (AError says so) or declined (AError empty). APledgedPropertyDefaultYes: the
// pledge question of a property object offers "Да" first.
int AcceptQueueObjectCode(const QString& ACode, QString& AError, bool APledgedPropertyDefaultYes = false);

} // namespace ormel::client::services

#pragma once
// The detail form classes as they stand, to be put back later: a test that registers a stand-in under a
// real class's name, or removes one, leaves the program's own to the tests after it.
#include "client/forms/DetailForms.h"

#include <QHash>

namespace ormel::client::forms {

struct TDetailFormClass {
    TDetailFormFactory Factory;
    TDetailFormAvailable Available;
};
using TDetailFormClassRegistry = QHash<QString, TDetailFormClass>;
TDetailFormClassRegistry SavedDetailFormClasses();
void RestoreDetailFormClasses(const TDetailFormClassRegistry& ARegistry);

} // namespace ormel::client::forms

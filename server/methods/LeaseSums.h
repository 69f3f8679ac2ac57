#pragma once
// What the rent calculations of the database and the server agree on.
#include <cstdint>

namespace ormel::server {

// The value a rent calculation leaves in its check code when it ran to its end; the database's
// calculations give it through core.CalcCheckCodeSuccess().
constexpr int32_t kCalcCheckCodeSuccess = 1;

} // namespace ormel::server

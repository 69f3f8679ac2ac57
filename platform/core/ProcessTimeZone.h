#pragma once
// The process's time zone, fixed once at start.

namespace ormel {

// Sets TZ from the system's zone when it is not set, before the program starts its threads: every
// local-time conversion then uses the zone loaded once, where without TZ the C library looks at the
// zone file again on every call.
void SetProcessTimeZone();

} // namespace ormel

#pragma once
// Every header of the service layer names its theme, and the sources of each theme's library are
// compiled with their own rank: a header of a higher theme included from a lower one (directly or
// through another header) stops the compile there. In order: core 0, data 1, rights 2, checks 3,
// money 4, leases 5, openers 6, exports 7. Above the service layer every theme may be included.
#ifndef ORMEL_SERVICES_THEME
#define ORMEL_SERVICES_THEME 99
#endif

#define ORMEL_THEME_HEADER(ARank, AName)                                                                                         \
    static_assert(ORMEL_SERVICES_THEME >= (ARank), "a lower theme of the service layer includes a header of the " AName " theme")

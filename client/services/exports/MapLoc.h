#pragma once
// The calls of the cadastral map module "maploc" (a shared library beside the client, loaded when
// needed): coordinates of a cadastral number or an address for the map viewer, and the public
// cadastral map's address of a number. Texts in are UTF-16, zero-terminated; a result of 0 is
// success; error texts come back UTF-8 in the 1024-byte buffer (UTF-16 for the map address call).
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include <cstdint>

extern "C" {
using TGetCoordByCadNum = int32_t (*)(const char16_t* ACadNum, double* AX, double* AY, int32_t* AApprox,
    const char16_t* AProxyHost, const char16_t* AProxyUser, const char16_t* AProxyPassword, int32_t AProxyPort, char* AError);
using TGetCoordByAddress = int32_t (*)(const char16_t* AAddress, char* AX, char* AY, const char16_t* AProxyHost,
    const char16_t* AProxyUser, const char16_t* AProxyPassword, int32_t AProxyPort, int32_t* ASimilar, char* AError);
using TGetRosreestrOpenMapUrlByCadNum = int32_t (*)(const char16_t* ACadNum, char16_t* AUrl, char16_t* AError);
}

// The allocator and the error record shared with the plug-ins: exported by the program, resolved by
// the plug-in libraries when they are loaded.
#include "plugins/include/OrmelPluginApi.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Owns the strings of a stored error while Set is true, and frees them when the thread ends.
struct TErrorSlot {
    bool Set = false;
    OPErrorInfo Info {};
    ~TErrorSlot()
    {
        if (Set)
            OPFreeErrorInfo(&Info);
    }
};

// One slot per thread, so an error must be read on the thread that recorded it.
thread_local TErrorSlot GError;

// Keeps null as null. The length comes from the prefix before the characters, so AStr must come
// from OPStrAlloc; a plain literal has no prefix.
OPString Dup(const char16_t* AStr)
{
    return AStr ? OPStrAlloc(AStr, OPStrLen(AStr)) : nullptr;
}

} // namespace

extern "C" {

// Lays out a 32-bit byte count, the characters and a closing zero, and returns the address of the
// characters. For "abc" it allocates 4 + 4 * 2 = 12 bytes, stores 6 in the prefix and returns a
// pointer 4 bytes into the block.
OPString OPStrAlloc(const char16_t* AChars, uint32_t ALength)
{
    // Keeps the byte count, twice the length, within 32 bits.
    if (ALength > 0x3FFFFFF0u)
        return nullptr;
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (size_t(ALength) + 1) * sizeof(char16_t)));
    if (!block)
        return nullptr;
    block[0] = ALength * uint32_t(sizeof(char16_t));
    auto* chars = reinterpret_cast<char16_t*>(block + 1);
    // With length 0 AChars is not touched and may be null.
    if (ALength)
        std::memcpy(chars, AChars, ALength * sizeof(char16_t));
    chars[ALength] = 0;
    return chars;
}

void OPStrFree(OPString AStr)
{
    // Steps back over the prefix to the address malloc returned.
    if (AStr)
        std::free(reinterpret_cast<uint32_t*>(AStr) - 1);
}

// Reads the prefix and does not search for a zero, so embedded zeros count: a prefix of 6 gives 3.
uint32_t OPStrLen(const char16_t* AStr)
{
    return AStr ? reinterpret_cast<const uint32_t*>(AStr)[-1] / uint32_t(sizeof(char16_t)) : 0;
}

// Overwrites without freeing, so it suits fresh memory; a variant that already owns something
// needs OPVariantClear.
void OPVariantInit(OPVariant* AValue)
{
    if (AValue)
        std::memset(AValue, 0, sizeof(OPVariant));
}

void OPVariantClear(OPVariant* AValue)
{
    if (!AValue)
        return;
    if (AValue->VType == OPVT_BSTR)
        OPStrFree(AValue->StrVal);
    else if (AValue->VType == (OPVT_ARRAY | OPVT_VARIANT) && AValue->ArrayVal) {
        // Items are released first, nested arrays included, because they lie inside the block
        // freed next.
        for (uint32_t i = 0; i < AValue->ArrayVal->Count; ++i)
            OPVariantClear(&AValue->ArrayVal->Items[i]);
        std::free(AValue->ArrayVal);
    }
    OPVariantInit(AValue);
}

OPVariantArray* OPVariantArrayCreate(uint32_t ACount)
{
    if (ACount > 0x00FFFFFFu)
        return nullptr;
    // The items follow the header in one block. There is room for at least one even when Count is
    // 0, and calloc leaves them all zeroed, ready for OPVariantClear.
    const size_t bytes = offsetof(OPVariantArray, Items) + sizeof(OPVariant) * (ACount ? ACount : 1);
    auto* a = static_cast<OPVariantArray*>(std::calloc(1, bytes));
    if (a)
        a->Count = ACount;
    return a;
}

OPHRESULT OPVariantCopy(OPVariant* ADest, const OPVariant* ASource)
{
    if (!ADest || !ASource)
        return OP_E_POINTER;
    // The copy is built aside and ADest is cleared only afterwards, so a source lying inside
    // ADest's own array is still readable. If the outer array cannot be allocated, ADest stays
    // unchanged.
    OPVariant v = *ASource;
    if (v.VType == OPVT_BSTR)
        v.StrVal = Dup(ASource->StrVal);
    else if (v.VType == (OPVT_ARRAY | OPVT_VARIANT) && ASource->ArrayVal) {
        v.ArrayVal = OPVariantArrayCreate(ASource->ArrayVal->Count);
        if (!v.ArrayVal)
            return OP_E_UNEXPECTED;
        for (uint32_t i = 0; i < ASource->ArrayVal->Count; ++i)
            OPVariantCopy(&v.ArrayVal->Items[i], &ASource->ArrayVal->Items[i]);
    }
    if (ADest != ASource)
        OPVariantClear(ADest);
    *ADest = v;
    return OP_S_OK;
}

OPBitmap* OPBitmapAlloc(int32_t AWidth, int32_t AHeight)
{
    if (AWidth < 0 || AHeight < 0 || AWidth > 16384 || AHeight > 16384)
        return nullptr;
    // At the largest size, 16384 by 16384, this is 268435456 pixels or 1 GiB. An empty bitmap
    // still gets room for one pixel.
    const size_t pixels = size_t(AWidth) * size_t(AHeight);
    auto* b = static_cast<OPBitmap*>(std::calloc(1, offsetof(OPBitmap, Pixels) + sizeof(uint32_t) * (pixels ? pixels : 1)));
    if (b) {
        b->Width = AWidth;
        b->Height = AHeight;
    }
    return b;
}

void OPBitmapFree(OPBitmap* ABitmap)
{
    std::free(ABitmap);
}

void OPSetErrorInfo(const OPErrorInfo* AInfo)
{
    // The old record goes first, so passing null simply clears it. The strings are duplicated, and
    // the caller keeps its own.
    OPClearErrorInfo();
    if (!AInfo)
        return;
    GError.Info.Guid = AInfo->Guid;
    GError.Info.Source = Dup(AInfo->Source);
    GError.Info.Description = Dup(AInfo->Description);
    GError.Info.HelpFile = Dup(AInfo->HelpFile);
    GError.Info.HelpContext = AInfo->HelpContext;
    GError.Set = true;
}

OPBool OPGetErrorInfo(OPErrorInfo* AInfo)
{
    if (!AInfo)
        return OP_FALSE;
    std::memset(AInfo, 0, sizeof(OPErrorInfo));
    if (!GError.Set)
        return OP_FALSE;
    *AInfo = GError.Info;
    // The strings now belong to the caller, who releases them with OPFreeErrorInfo. The slot
    // forgets them without freeing, or they would be freed twice; a second call returns OP_FALSE.
    GError.Info = OPErrorInfo {};
    GError.Set = false;
    return OP_TRUE;
}

// Frees the strings and zeroes the structure, but not the structure itself, which may be a local
// variable.
void OPFreeErrorInfo(OPErrorInfo* AInfo)
{
    if (!AInfo)
        return;
    OPStrFree(AInfo->Source);
    OPStrFree(AInfo->Description);
    OPStrFree(AInfo->HelpFile);
    std::memset(AInfo, 0, sizeof(OPErrorInfo));
}

void OPClearErrorInfo()
{
    if (GError.Set)
        OPFreeErrorInfo(&GError.Info);
    GError.Set = false;
}
}

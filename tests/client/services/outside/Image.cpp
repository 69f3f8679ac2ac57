// A floor-plan viewer library for the tests: remembers what it was shown with.
#include <cstdint>
#include <string>

namespace {
std::u16string GConnection, GFilter;
int32_t GObjectID = 0, GDemoMode = -1, GReadOnly = -1, GCalls = 0;
} // namespace

extern "C" {
__attribute__((visibility("default"))) void FloorShow(
    uintptr_t, const char16_t* AConnection, const char16_t* AFilter, int32_t AObjectID, int32_t ADemoMode, int32_t AReadOnly)
{
    GConnection = AConnection ? AConnection : u"";
    GFilter = AFilter ? AFilter : u"";
    GObjectID = AObjectID;
    GDemoMode = ADemoMode;
    GReadOnly = AReadOnly;
    ++GCalls;
}
__attribute__((visibility("default"))) const char16_t* LastFloorFilter()
{
    return GFilter.c_str();
}
__attribute__((visibility("default"))) const char16_t* LastFloorConnection()
{
    return GConnection.c_str();
}
__attribute__((visibility("default"))) int32_t LastFloorArgs(int32_t AWhich)
{
    return AWhich == 0 ? GObjectID : AWhich == 1 ? GDemoMode : AWhich == 2 ? GReadOnly : GCalls;
}
}

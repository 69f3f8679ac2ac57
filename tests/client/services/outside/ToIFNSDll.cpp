// A tax-office export library for the tests: remembers what it was given and calls back once.
#include <cstdint>
#include <string>

namespace {
std::u16string GConnection, GText;
}

extern "C" {
__attribute__((visibility("default"))) void ExportToIFNS(
    const char16_t* AConnection, const char16_t* AText, int32_t, void (*ACallback)(int32_t))
{
    GConnection = AConnection ? AConnection : u"";
    GText = AText ? AText : u"";
    if (ACallback)
        ACallback(77);
}
__attribute__((visibility("default"))) const char16_t* LastConnectionText()
{
    return GConnection.c_str();
}
}

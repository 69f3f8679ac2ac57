// A tax-office export library for the tests: remembers what it was given and calls back once, with the
// object the text starts with (none for a text that starts with no number or with 0).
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
    int32_t object = 0;
    for (char16_t c : GText) {
        if (c < u'0' || c > u'9')
            break;
        object = object * 10 + (c - u'0');
    }
    if (ACallback && object > 0)
        ACallback(object);
}
__attribute__((visibility("default"))) const char16_t* LastConnectionText()
{
    return GConnection.c_str();
}
}

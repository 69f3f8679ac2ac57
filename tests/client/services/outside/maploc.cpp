// A public-cadastral-map library for the tests: "fail" answers 5 with an empty error text, other
// numbers fill the record.
#include <cstdint>
#include <cstring>
#include <string>

// The record's layout: the number as a short string at 0, the area as a double at 288.
struct TLandData {
    unsigned char Record[632];
};

extern "C" __attribute__((visibility("default"))) int32_t GetInfoByCadNum(const char16_t* ACadNum, TLandData* AData, int32_t*,
    const char16_t*, const char16_t*, const char16_t*, int32_t, char16_t* AError)
{
    const std::u16string n = ACadNum ? ACadNum : u"";
    if (n == u"fail") {
        AError[0] = u'\0';
        return 5;
    }
    size_t i = 0;
    for (; i < n.size() && i < 18; ++i)
        AData->Record[1 + i] = static_cast<unsigned char>(n[i]);
    AData->Record[0] = static_cast<unsigned char>(i);
    const double area = 1234.5;
    std::memcpy(AData->Record + 288, &area, sizeof area);
    return 0;
}

// The map links' calls: fixed coordinates and addresses; "0:0:0:0" is refused, "47:14:0101001:9"
// has no known borders; an empty number has no map address.
namespace {

void CopyError(char* ABuffer, const char* AText)
{
    std::size_t i = 0;
    for (; AText[i] && i < 1023; ++i)
        ABuffer[i] = AText[i];
    ABuffer[i] = '\0';
}

void CopyText(char16_t* ABuffer, const std::u16string& AText)
{
    std::size_t i = 0;
    for (; i < AText.size() && i < 511; ++i)
        ABuffer[i] = AText[i];
    ABuffer[i] = u'\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t GetCoordByCadNum(const char16_t* ACadNum, double* AX, double* AY,
    int32_t* AApprox, const char16_t*, const char16_t*, const char16_t*, int32_t, char* AError)
{
    const std::u16string n = ACadNum ? ACadNum : u"";
    if (n == u"0:0:0:0") {
        CopyError(AError, "no such plot");
        return 1;
    }
    *AX = 59.5;
    *AY = 30.25;
    *AApprox = n == u"47:14:0101001:9" ? 1 : 0;
    return 0;
}

extern "C" __attribute__((visibility("default"))) int32_t GetCoordByAddress(
    const char16_t*, char* AX, char* AY, const char16_t*, const char16_t*, const char16_t*, int32_t, int32_t* ASimilar, char*)
{
    CopyError(AX, "60.1");
    CopyError(AY, "30.2");
    *ASimilar = 0;
    return 0;
}

extern "C" __attribute__((visibility("default"))) int32_t GetRosreestrOpenMapUrlByCadNum(
    const char16_t* ACadNum, char16_t* AUrl, char16_t* AError)
{
    const std::u16string n = ACadNum ? ACadNum : u"";
    if (n.empty()) {
        CopyText(AError, u"пустой номер");
        return 2;
    }
    CopyText(AUrl, u"https://map.example/" + n);
    return 0;
}

// A public-cadastral-map library for the tests: "fail" answers 5 with an empty error text, other
// numbers fill the record.
#include <cstdint>
#include <string>

struct TLandData {
    char16_t CadNum[64];
    char16_t Address[1024];
    char16_t Category[256];
    char16_t Utilization[512];
    double Area;
    double CadCost;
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
    for (; i < n.size() && i < 63; ++i)
        AData->CadNum[i] = n[i];
    AData->CadNum[i] = u'\0';
    AData->Area = 1234.5;
    return 0;
}

// A declension library for the tests: the case and the sex are written after the text, "long"
// answers 1500 characters, "fail" a non-zero code; GetSex tells "X" as undetermined.
#include <cstdint>
#include <string>

namespace {

// Answers the declension calls with predictable text instead of real grammar. The exported
// functions turn their arguments into strings with Of, join the parts with spaces or a prefix, and
// pass them to Declined, which builds the answer and lets Put copy it out; GetSex and GetPadegID
// return a number directly. *ALength is the buffer's capacity in characters on entry and the count
// written on return, so a caller has to set it again before the next call.
int32_t Put(const std::u16string& AText, char16_t* ABuffer, int32_t* ALength)
{
    const size_t n = AText.size() < static_cast<size_t>(*ALength) ? AText.size() : static_cast<size_t>(*ALength);
    for (size_t i = 0; i < n; ++i)
        ABuffer[i] = AText[i];
    // The terminator is written only when there is room: with a capacity of 1000, "long" gives
    // 1000 characters, no terminator and *ALength 1000, so the length tells where the text ends.
    if (n < static_cast<size_t>(*ALength))
        ABuffer[n] = u'\0';
    *ALength = static_cast<int32_t>(n);
    return 0;
}

std::u16string Of(const char16_t* AText)
{
    return AText ? std::u16string(AText) : std::u16string();
}

int32_t Declined(const std::u16string& AText, int32_t ASex, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    // The whole text must match, and the buffer and *ALength stay untouched. Functions that add a
    // prefix or join parts with spaces do not get here: "fail" as an office arrives as "office
    // fail".
    if (AText == u"fail")
        return 3;
    if (AText == u"long")
        return Put(std::u16string(1500, u'я'), ABuffer, ALength);
    std::u16string r = AText + u"|";
    // A negative sex means undetermined, so "Иванов" with sex -1 and case 2 becomes "Иванов|?|2",
    // and with sex 1 "Иванов|m|2".
    r += ASex < 0 ? u"?" : ASex ? u"m" : u"f";
    r += u"|";
    r += static_cast<char16_t>(u'0' + APadeg);
    return Put(r, ABuffer, ALength);
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) int32_t GetFIOPadegFS(
    const char16_t* AFIO, int32_t ASex, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(AFIO), ASex, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetFIOPadegFSAS(
    const char16_t* AFIO, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(AFIO), -1, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetFIOPadeg(const char16_t* ALast, const char16_t* AFirst, const char16_t* AMiddle,
    int32_t ASex, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(ALast) + u" " + Of(AFirst) + u" " + Of(AMiddle), ASex, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetFIOPadegAS(
    const char16_t* ALast, const char16_t* AFirst, const char16_t* AMiddle, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(ALast) + u" " + Of(AFirst) + u" " + Of(AMiddle), -1, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetIFPadeg(
    const char16_t* AFirst, const char16_t* ALast, int32_t ASex, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(AFirst) + u" " + Of(ALast), ASex, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetIFPadegFS(
    const char16_t* AIF, int32_t ASex, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(AIF), ASex, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetNominativePadeg(const char16_t* AFIO, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(AFIO), -1, 1, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetAppointmentPadeg(
    const char16_t* AText, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(u"post " + Of(AText), -1, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetFullAppointmentPadeg(
    const char16_t* AText, const char16_t* AOffice, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(Of(AText) + u" " + Of(AOffice), -1, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetOfficePadeg(
    const char16_t* AText, int32_t APadeg, char16_t* ABuffer, int32_t* ALength)
{
    return Declined(u"office " + Of(AText), -1, APadeg, ABuffer, ALength);
}
__attribute__((visibility("default"))) int32_t GetSex(const char16_t* AText)
{
    const std::u16string t = Of(AText);
    // Anything else, a null or empty text included, counts as male.
    return t == u"X" ? -1 : t == u"Ж" ? 0 : 1;
}
__attribute__((visibility("default"))) int32_t GetPadegID(const char16_t* AText)
{
    return Of(AText).size() % 7;
}
}

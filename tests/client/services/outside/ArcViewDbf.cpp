// An ArcView exchange library for the tests: the export writes its text into the output file, the
// import answers the contents of the input file as its list.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Narrow(const char16_t* AText)
{
    std::string r;
    for (; AText && *AText; ++AText)
        r += static_cast<char>(*AText < 128 ? *AText : '?');
    return r;
}

std::u16string GResult;

} // namespace

extern "C" {
__attribute__((visibility("default"))) int32_t ExportToArcView(const char16_t* AText, const char16_t* AOutFile)
{
    std::ofstream out(Narrow(AOutFile));
    out << Narrow(AText);
    return out.good() ? 1 : 0;
}
__attribute__((visibility("default"))) int32_t ImportFromArcView(
    const char16_t* AInFile, const char16_t* /*ADefArea*/, int32_t* ASize)
{
    std::ifstream in(Narrow(AInFile));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GResult.assign(text.begin(), text.end());
    *ASize = static_cast<int32_t>((GResult.size() + 1) * sizeof(char16_t));
    return in.good() || !text.empty() ? 1 : 0;
}
__attribute__((visibility("default"))) void GetResultFromArcView(char16_t* ABuffer)
{
    for (size_t i = 0; i < GResult.size(); ++i)
        ABuffer[i] = GResult[i];
    ABuffer[GResult.size()] = u'\0';
}
}

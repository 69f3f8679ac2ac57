// A stand-in for the outside register's synchronisation library: it records what it is given and
// answers with fixed values. Built once whole and once without RegisterArendaInZEREV.
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" {
struct TZerevText {
    void* Context;
    void (*Put)(void* AContext, const char16_t* AText);
};

static int32_t GInit = 0, GAutomatic = -1, GLastId = 0;
static std::u16string GLastText;
// the land-lease registration's answer a test sets; the ids joined otherwise
static std::u16string GArendaAnswer;
static bool GHasArendaAnswer = false;
// the card holders the searches hand back (the test's own), and the register's answer to an object link
static void* GSubjectHolder = nullptr;
static void* GObjectHolder = nullptr;
static int32_t GObjectLinkAnswer = 0;

__attribute__((visibility("default"))) void RegisterDocumentInZEREV(
    int32_t, int32_t, int32_t, int32_t, int32_t, const char16_t*, const char16_t*, int32_t)
{
}
__attribute__((visibility("default"))) int32_t ShowDocumentInZEREV(int32_t ADoc, const char16_t*)
{
    GLastId = ADoc;
    return 0;
}
__attribute__((visibility("default"))) int32_t BeginDetectDocsChange(int32_t, const char16_t*)
{
    return 0;
}
__attribute__((visibility("default"))) int32_t EndDetectDocsChange()
{
    return 77;
}
__attribute__((visibility("default"))) int32_t ShowFindSubjectForm(void** AHolder)
{
    *AHolder = GSubjectHolder;
    return 0;
}
__attribute__((visibility("default"))) int32_t ShowFindObjectForm(void** AHolder)
{
    *AHolder = GObjectHolder;
    return 0;
}
__attribute__((visibility("default"))) int32_t CreateLinkInZEREVForSubject(int32_t AID, const char16_t* AZerev)
{
    GLastId = AID;
    GLastText = AZerev;
    return 1;
}
__attribute__((visibility("default"))) int32_t CreateLinkInZEREVForObject(int32_t AID, const char16_t* AZerev)
{
    GLastId = AID;
    GLastText = AZerev;
    return GObjectLinkAnswer;
}
// the start of the file the last land-lease registration was handed (empty when it was missing)
static std::string GArendaFileStart;
#ifndef FAKE_WITHOUT_REGISTER_ARENDA
__attribute__((visibility("default"))) void RegisterArendaInZEREV(
    TZerevText* AOut, const int32_t* AIds, int32_t ACount, int32_t, const char16_t* AFile, int32_t, int32_t)
{
    GArendaFileStart.clear();
    std::string name;
    for (const char16_t* c = AFile; c && *c; ++c)
        name += char(*c); // the tests' temporary names are ASCII
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char head[6] = {};
        GArendaFileStart.assign(head, std::fread(head, 1, sizeof head - 1, f));
        std::fclose(f);
    }
    if (GHasArendaAnswer) {
        AOut->Put(AOut->Context, GArendaAnswer.c_str());
        return;
    }
    std::u16string ids;
    for (int32_t i = 0; i < ACount; ++i) {
        if (i)
            ids += u'|';
        for (char c : std::to_string(AIds[i]))
            ids += char16_t(c);
    }
    AOut->Put(AOut->Context, ids.c_str());
}
#endif
__attribute__((visibility("default"))) void UpdateArendaInZEREV(TZerevText* AOut, int32_t, int32_t)
{
    AOut->Put(AOut->Context, u"a1b2c3d4-0000-4000-8000-000000000001");
}
__attribute__((visibility("default"))) void ShowMergeSubjectForm(int32_t AAutomatic, const char16_t*, int32_t, void (*)(int32_t))
{
    GAutomatic = AAutomatic;
}
__attribute__((visibility("default"))) void ShowMergeObjectForm(int32_t AAutomatic, const char16_t*, int32_t, void (*)(int32_t))
{
    GAutomatic = 10 + AAutomatic;
}
__attribute__((visibility("default"))) void dxInitialize()
{
    ++GInit;
}
__attribute__((visibility("default"))) void dxFinalize()
{
    --GInit;
}
__attribute__((visibility("default"))) void FakeZerevSetArendaAnswer(const char16_t* AAnswer)
{
    GHasArendaAnswer = AAnswer != nullptr;
    GArendaAnswer = AAnswer ? AAnswer : u"";
}
__attribute__((visibility("default"))) void FakeZerevSetHolders(void* ASubject, void* AObject, int32_t AObjectLinkAnswer)
{
    GSubjectHolder = ASubject;
    GObjectHolder = AObject;
    GObjectLinkAnswer = AObjectLinkAnswer;
}
__attribute__((visibility("default"))) const char* FakeZerevArendaFileStart()
{
    return GArendaFileStart.c_str();
}
// what the test reads back
__attribute__((visibility("default"))) int32_t FakeZerevProbe(int32_t AWhat)
{
    return AWhat == 0 ? GInit : AWhat == 1 ? GAutomatic : GLastId;
}
}

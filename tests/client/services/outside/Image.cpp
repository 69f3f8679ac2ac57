// A floor-plan viewer library for the tests: remembers what it was shown with and reads the plan's rows
// through the host it was given, as a viewer would. It keeps the host, so a test can see it refused
// once the viewer is closed.
#include "OrmelPluginApi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An input text of the interface made without the program's allocator: the byte length in front.
class TName {
public:
    explicit TName(std::u16string_view AText)
        : FBlock(1 + (AText.size() + 2) / 2, 0)
    {
        FBlock[0] = uint32_t(AText.size() * sizeof(char16_t));
        char16_t* chars = reinterpret_cast<char16_t*>(FBlock.data() + 1);
        for (size_t i = 0; i < AText.size(); ++i)
            chars[i] = AText[i];
    }
    OPString Get() { return reinterpret_cast<char16_t*>(FBlock.data() + 1); }

private:
    std::vector<uint32_t> FBlock;
};

std::u16string GRows;
IOPFloorPlanHost* GKept = nullptr;
int32_t GObjectID = 0, GDemoMode = -1, GReadOnly = -1, GCalls = 0, GHostGiven = 0, GMainID = 0, GReadStatus = 1, GEditStatus = 1;

} // namespace

extern "C" {
__attribute__((visibility("default"))) void FloorShow(
    OPWindowId, IOPFloorPlanHost* AHost, int32_t AObjectID, OPBool ADemoMode, OPBool AReadOnly)
{
    GObjectID = AObjectID;
    GDemoMode = ADemoMode;
    GReadOnly = AReadOnly;
    GHostGiven = AHost ? 1 : 0;
    GRows.clear();
    ++GCalls;
    if (!AHost)
        return;
    AHost->AddRef();
    GKept = AHost;
    AHost->GetMainID(&GMainID);
    IOPDataSet* rows = nullptr;
    GReadStatus = AHost->ReadPlanRows(&rows);
    if (OPFailed(GReadStatus) || !rows)
        return;
    int32_t count = 0;
    rows->RecordCount(&count);
    rows->First();
    TName id(u"ID");
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        rows->GetValueAsInt(id.Get(), &value);
        if (!GRows.empty())
            GRows += u',';
        for (char c : std::to_string(value))
            GRows += char16_t(c);
        rows->Next();
    }
    GEditStatus = rows->Edit();
    rows->Release();
}
// The IDs of the rows read, joined by ",".
__attribute__((visibility("default"))) const char16_t* LastPlanRows()
{
    return GRows.c_str();
}
// 0 the object, 1 demonstration, 2 read-only, 3 calls, 4 a host was given, 5 the host's main object,
// 6 the status of the read, 7 the status of an edit of the rows.
__attribute__((visibility("default"))) int32_t LastFloorArgs(int32_t AWhich)
{
    const int32_t values[] = {GObjectID, GDemoMode, GReadOnly, GCalls, GHostGiven, GMainID, GReadStatus, GEditStatus};
    return AWhich >= 0 && AWhich < 8 ? values[AWhich] : 0;
}
// The kept host asked again after the viewer closed (its status); the host is let go.
__attribute__((visibility("default"))) int32_t ReadAgainAfterClose()
{
    if (!GKept)
        return 1;
    IOPDataSet* rows = nullptr;
    const int32_t r = GKept->ReadPlanRows(&rows);
    if (rows)
        rows->Release();
    GKept->Release();
    GKept = nullptr;
    return r;
}
}

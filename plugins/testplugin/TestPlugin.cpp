// A plug-in built from the public header and a compiler alone; it exercises the host and writes what
// it did to "<library>.log". "<library>.ini" may change it: "guid=..." (empty for none), "noinfo=1"
// (no information interface), "failmain=1" (its main-window export fails), "viewer=1" (it shows files),
// "exists=<condition>" (what its page of a filter window asks of the records when the user picks their presence).
#include "OrmelPluginApi.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <tuple>

namespace {

// Asks the dynamic loader which library holds this function's own address and cuts that path at
// its last ".so": "/a.so.d/t.so" gives "/a.so.d/t", and "/p/t.so.1" gives "/p/t". The settings,
// the log and the load marker are all named from this base, so copies of the library under
// different names keep separate files. When the loader has no answer the base is empty.
std::string SelfBase()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(&SelfBase), &info) || !info.dli_fname)
        return {};
    std::string p = info.dli_fname;
    const auto dot = p.rfind(".so");
    return dot == std::string::npos ? p : p.substr(0, dot);
}

// Opens and scans the settings file anew at each call, so an edit takes effect at the next call
// without reloading the library. A missing file or key gives the default; when a key stands on
// several lines the last one wins. "guid=" gives an empty string, not the default.
std::string Setting(const char* AKey, const std::string& ADefault)
{
    std::FILE* f = std::fopen((SelfBase() + ".ini").c_str(), "r");
    if (!f)
        return ADefault;
    std::string result = ADefault;
    // One read takes at most 511 characters, so a key with its value has to fit in that.
    char line[512];
    const size_t keyLen = std::strlen(AKey);
    while (std::fgets(line, sizeof line, f)) {
        std::string l(line);
        // Both line-end characters go, so that a file with CRLF endings still yields "1" and not
        // "1\r", which would fail the comparisons made by the callers.
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        // The length is checked before the character after the key is looked at. Asking for that
        // '=' keeps "guid" from matching "guid2=x", and also means no blanks may stand before it.
        // For "noinfo=1" the key length is 6, so the value starts at 7.
        if (l.compare(0, keyLen, AKey) == 0 && l.size() > keyLen && l[keyLen] == '=')
            result = l.substr(keyLen + 1);
    }
    std::fclose(f);
    return result;
}

// Opens, appends and closes for each line, so a line has left the process by the time the call
// returns and survives a later crash of the host. If the file can't be opened the text is dropped
// silently and the plug-in goes on.
void Log(const std::string& AText)
{
    if (std::FILE* f = std::fopen((SelfBase() + ".log").c_str(), "a")) {
        std::fprintf(f, "%s\n", AText.c_str());
        std::fclose(f);
    }
}

// the marker that tells the library was opened at all
__attribute__((constructor)) void Loaded()
{
    // Opening for writing is enough to create the empty marker or cut an old one to nothing. As a
    // library constructor this runs during loading, before the host can call an export.
    if (std::FILE* f = std::fopen((SelfBase() + ".loaded").c_str(), "w"))
        std::fclose(f);
}

// Widens byte by byte, one UTF-16 unit for each char, which is right for ASCII alone; Cyrillic
// text goes through Str16. The new string belongs to the caller, who frees it with OPStrFree or
// passes it on through an out parameter.
OPString Str(const std::string& AUtf8Ascii)
{
    std::u16string w(AUtf8Ascii.begin(), AUtf8Ascii.end());
    return OPStrAlloc(w.data(), uint32_t(w.size()));
}
OPString Str16(const char16_t* AText)
{
    // The length is counted up to the terminating zero, so the text can't hold a zero inside.
    return OPStrAlloc(AText, uint32_t(std::char_traits<char16_t>::length(AText)));
}
std::string Ascii(const char16_t* AStr)
{
    std::string r;
    for (uint32_t i = 0; i < OPStrLen(AStr); ++i)
        r += AStr[i] < 128 ? char(AStr[i]) : '?';
    return r;
}

// Gives a counted reference that the caller must Release, or null when the object is null or
// doesn't answer the interface. The cast from void* is right because QueryInterface stores the
// pointer already converted to the interface asked for.
template <typename T> T* Query(IOPUnknown* AObject)
{
    void* p = nullptr;
    if (!AObject || AObject->QueryInterface(T::IID, &p) != OP_S_OK)
        return nullptr;
    return static_cast<T*>(p);
}

// A counted object of the plug-in answering the given interfaces.
template <typename... I> class TObject : public I... {
public:
    // The slot is cleared first, so a refusal leaves null behind. The fold then tries the
    // interfaces in the order of the template list; the first match fills the slot, and the null
    // test makes the remaining ones skip.
    OPHRESULT QueryInterface(const OPGUID& AIID, void** AObject) override
    {
        *AObject = nullptr;
        // Each interface brings its own IOPUnknown base, so a direct cast would be ambiguous.
        // Going through the first interface of the list gives the same pointer at every call,
        // which is what lets a host compare objects by their IOPUnknown.
        if (AIID == IOPUnknown::IID)
            *AObject = static_cast<IOPUnknown*>(static_cast<std::tuple_element_t<0, std::tuple<I...>>*>(this));
        ((*AObject == nullptr && AIID == I::IID ? void(*AObject = static_cast<I*>(this)) : void()), ...);
        if (!*AObject)
            return OP_E_NOINTERFACE;
        // The pointer just handed out counts as one more reference, which its receiver gives back
        // with Release.
        AddRef();
        return OP_S_OK;
    }
    uint32_t AddRef() override { return ++FRef; }
    uint32_t Release() override
    {
        // The new count is kept in a local because the object, FRef included, may be gone by the
        // time it is returned.
        const uint32_t r = --FRef;
        if (r == 0)
            delete this;
        return r;
    }
    // Virtual because Release deletes through this base: without it the destructor of a derived
    // class, such as the one of TProtocolFormObject that releases its listeners, would not run.
    virtual ~TObject() = default;

private:
    // Starts at zero, so whoever creates an object must call AddRef before giving it away. A
    // QueryInterface and Release pair on a fresh object would otherwise bring the count back to
    // zero and delete it. Atomic, so that references may be taken and dropped on different
    // threads.
    std::atomic<uint32_t> FRef {0};
};

IOPAppCore* GCore = nullptr;

class TMainObject final : public TObject<IOPPluginInfo, IOPEvent> {
public:
    OPHRESULT GetGUID(OPString* R) override
    {
        // The comma stores the string in the out parameter first and then yields the result code;
        // the getters below do the same. The new string passes to the caller. An empty "guid=" in
        // the settings gives an empty string here.
        return *R = Str(Setting("guid", "{6E1F3C2A-5B4D-4E8F-9A1B-2C3D4E5F6A7B}")), OP_S_OK;
    }
    OPHRESULT GetName(OPString* R) override { return *R = Str16(u"Тестовый плагин"), OP_S_OK; }
    OPHRESULT GetDesc(OPString* R) override { return *R = Str16(u"Проверка интерфейса плагинов"), OP_S_OK; }
    OPHRESULT GetAutor(OPString* R) override { return *R = Str("Ormel"), OP_S_OK; }
    OPHRESULT GetVersion(OPString* R) override { return *R = Str("1.2.3"), OP_S_OK; }
    OPHRESULT Notify(OPString AEventName) override
    {
        Log("Notify " + Ascii(AEventName));
        return OP_S_OK;
    }
};

// Adds the file viewer to what TMainObject answers. The information and event calls are passed on
// to an inner TMainObject, so both variants report the same GUID, name and version, and a change
// there shows in both.
class TViewerObject final : public TObject<IOPPluginInfo, IOPEvent, IOPFileViewer> {
public:
    OPHRESULT GetGUID(OPString* R) override { return FInfo.GetGUID(R); }
    OPHRESULT GetName(OPString* R) override { return FInfo.GetName(R); }
    OPHRESULT GetDesc(OPString* R) override { return FInfo.GetDesc(R); }
    OPHRESULT GetAutor(OPString* R) override { return FInfo.GetAutor(R); }
    OPHRESULT GetVersion(OPString* R) override { return FInfo.GetVersion(R); }
    OPHRESULT Notify(OPString AEventName) override { return FInfo.Notify(AEventName); }
    OPHRESULT ViewFile(int32_t AFileID) override
    {
        Log("ViewFile " + std::to_string(AFileID));
        return OP_S_OK;
    }

private:
    // Held by value and called directly. Its own reference count stays at zero and must not be
    // used: an AddRef and Release on it would try to delete a member. For the same reason no
    // pointer to it is handed out.
    TMainObject FInfo;
};

// Asked for IOPPluginInfo this object returns OP_E_NOINTERFACE, which is the point of the "noinfo"
// setting. It also serves the query library, query editor and filter exports as a result object
// that does nothing with its events.
class TInfoLess final : public TObject<IOPEvent> {
public:
    OPHRESULT Notify(OPString) override { return OP_S_OK; }
};

// the plug-in's object for the main window: it hears the window's grids being grouped
class TMainFormObject final : public TObject<IOPEvent, IOPGridGroupingListener> {
public:
    OPHRESULT Notify(OPString) override { return OP_S_OK; }
    OPHRESULT OnEvent(int32_t AEventType, IOPUnknown*) override
    {
        Log("Grouping " + std::to_string(AEventType));
        return OP_S_OK;
    }
};

// the plug-in's object for an object card: it hears the card initialised and its code and register changed
class TCardFormObject final : public TObject<IOPEvent, IOPCardEventListener> {
public:
    OPHRESULT Notify(OPString) override { return OP_S_OK; }
    OPHRESULT OnEvent(int32_t AEventType, IOPUnknown* AData) override
    {
        // The data object is tested for presence and not queried, so the line tells whether the
        // event carried one, as in "CardEvent 2 data".
        Log("CardEvent " + std::to_string(AEventType) + (AData ? " data" : ""));
        return OP_S_OK;
    }
};

// The listeners of an operations protocol window: each cell's field is written once (and its "Tables" cells
// are painted red), each popup with its kind.
class TDrawListener final : public TObject<IOPGridDrawCellListener> {
public:
    OPHRESULT OnEvent(int32_t, IOPUnknown* AData) override
    {
        auto* info = Query<IOPEventGridDrawCellInfo>(AData);
        // Covers both a null event object and one of another kind; nothing has been acquired yet,
        // so there is nothing to release.
        if (!info)
            return OP_E_NOINTERFACE;
        OPString name = nullptr;
        info->FieldName(&name);
        const std::string field = Ascii(name);
        // The field name was given to this method as its own string, so it is freed as soon as the
        // ASCII copy exists.
        OPStrFree(name);
        // The bars on both sides make the search match whole names: with "|TableName|" already
        // noted, "|Name|" is still not found and gets its own line. The list lives as long as the
        // listener, so a new window starts afresh.
        if (FSeen.find("|" + field + "|") == std::string::npos) {
            FSeen += "|" + field + "|";
            Log("DrawCell " + field);
        }
        // Stands outside the once-only check, so the brush is set at every drawing of such a cell
        // and not just at the first. The red part is the low byte of the colour.
        if (field == "Tables")
            info->SetBrushColor(0x0000FF);
        info->Release();
        return OP_S_OK;
    }

private:
    std::string FSeen;
};

class TPopupListener final : public TObject<IOPGridPopupListener> {
public:
    OPHRESULT OnEvent(int32_t, IOPUnknown* AData) override
    {
        auto* info = Query<IOPEventGridMenuPopupInfo>(AData);
        if (!info)
            return OP_E_NOINTERFACE;
        // Stays -1 in the log if the call does not fill it in, which sets that case apart from a
        // kind of 0.
        int32_t kind = -1;
        info->GetPopupType(&kind);
        info->Release();
        Log("GridPopup " + std::to_string(kind));
        return OP_S_OK;
    }
};

// The drawing, popup and grouping listeners all have an OnEvent with the same parameters, so one
// class deriving from all three would get a single method unable to tell them apart. The first two
// therefore live in objects of their own, and this one answers for grouping alone.
class TProtocolFormObject final : public TObject<IOPEvent, IOPGridGroupingListener> {
public:
    TProtocolFormObject()
    {
        // Both listeners were created by the member initializers with a count of zero; this
        // reference keeps them alive between the host's queries.
        FDraw->AddRef();
        FPopup->AddRef();
    }
    ~TProtocolFormObject() override
    {
        // Gives back just this object's own reference. A listener the host still holds lives on
        // until the host releases it, since it doesn't point back here.
        FDraw->Release();
        FPopup->Release();
    }
    // The reference handed out for the two listeners is counted on the listener, not on this
    // object. Asking that listener for another interface goes to its own QueryInterface and does
    // not lead back here.
    OPHRESULT QueryInterface(const OPGUID& AIID, void** AObject) override
    {
        if (AIID == IOPGridDrawCellListener::IID)
            return FDraw->QueryInterface(AIID, AObject);
        if (AIID == IOPGridPopupListener::IID)
            return FPopup->QueryInterface(AIID, AObject);
        return TObject::QueryInterface(AIID, AObject);
    }
    OPHRESULT Notify(OPString) override { return OP_S_OK; }
    OPHRESULT OnEvent(int32_t AEventType, IOPUnknown*) override
    {
        Log("Grouping " + std::to_string(AEventType));
        return OP_S_OK;
    }

private:
    TDrawListener* FDraw = new TDrawListener;
    TPopupListener* FPopup = new TPopupListener;
};

// Several items share this handler, on the main, popup and card menus, so the caption read from
// the sender is what tells them apart in the log. A sender that is not a menu item is logged as
// "Click ?".
OPHRESULT OnMenuClick(void*, IOPUnknown* ASender)
{
    std::string caption = "?";
    if (auto* item = Query<IOPMenuItem>(ASender)) {
        OPString c = nullptr;
        item->GetCaption(&c);
        caption = Ascii(c);
        OPStrFree(c);
        item->Release();
    }
    Log("Click " + caption);
    return OP_S_OK;
}

OPHRESULT OnActionExecute(void*, IOPUnknown*)
{
    Log("Execute action");
    return OP_S_OK;
}

// The braces zero every field not set here. The caption is stored as a bare pointer and stays the
// caller's, so it must not be freed before the last call that is given these settings. The same
// holds for ButtonSettings further down.
TOPMenuItemSettings ItemSettings(OPString ACaption)
{
    TOPMenuItemSettings s {};
    s.Caption = ACaption;
    s.ImgIndex = -1;
    s.Enabled = OP_TRUE;
    s.Visible = OP_TRUE;
    return s;
}

// Works on the main window passed in without taking or dropping a reference to it; the data set it
// obtains is its own and is released at the end.
void ReadRegister(IOPMainForm* AMain)
{
    IOPDataSet* ds = nullptr;
    if (AMain->Data(&ds) != OP_S_OK || !ds) {
        Log("Data none");
        return;
    }
    int32_t count = 0;
    ds->RecordCount(&count);
    // Moves to the first row before the value is read, because the log line promises the first ID
    // and not the one of the row the user stands on. A missing value shows as -1 through the
    // default.
    ds->First();
    OPString idName = Str("ID");
    int32_t firstID = 0;
    ds->GetValueAsIntDef(idName, -1, &firstID);
    OPStrFree(idName);
    Log("Data " + std::to_string(count) + " first " + std::to_string(firstID));
    ds->Release();
}

} // namespace

OP_PLUGIN_EXPORT OPHRESULT Zorv_InitPluginCore(IOPAppCore* AAppCore, IOPUnknown** AResult)
{
    GCore = AAppCore;
    int32_t version = 0;
    AAppCore->APIVersion(&version);
    Log("InitPluginCore " + std::to_string(version));
    IOPUnknown* obj;
    // When both settings are "1", "noinfo" wins because it is tested first. The cast to one
    // interface is needed in the other branches, as an object with several interfaces has no
    // single IOPUnknown to convert to.
    if (Setting("noinfo", "0") == "1")
        obj = static_cast<IOPEvent*>(new TInfoLess);
    else if (Setting("viewer", "0") == "1")
        obj = static_cast<IOPPluginInfo*>(new TViewerObject);
    else
        obj = static_cast<IOPPluginInfo*>(new TMainObject);
    // Raises the count from zero to one; that one reference goes to the host with the result.
    obj->AddRef();
    *AResult = obj;
    return OP_S_OK;
}

OP_PLUGIN_EXPORT OPHRESULT Zorv_InitDBConnection(OPString AConnectionString, OPBool* AResult)
{
    // Logs the length alone, which shows that the string arrived and keeps its contents out of the
    // log.
    Log("InitDBConnection " + std::to_string(OPStrLen(AConnectionString)));
    *AResult = OP_TRUE;
    return OP_S_OK;
}

OP_PLUGIN_EXPORT OPHRESULT Zorv_InitMainFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    // The result was set to null above, so the refusal hands over no object, only the error text.
    // The description remains the plug-in's string and is freed after OPSetErrorInfo has returned.
    if (Setting("failmain", "0") == "1") {
        OPErrorInfo e {};
        e.Description = Str("main window refused");
        OPSetErrorInfo(&e);
        OPStrFree(e.Description);
        return OP_E_FAIL;
    }
    // Three views of the same window, each with its own reference; all three are needed for the
    // steps below and are released after the last of them.
    auto* main = Query<IOPMainForm>(AForm);
    auto* menu = Query<IOPMenu>(AForm);
    auto* actions = Query<IOPActions>(AForm);
    if (!main || !menu || !actions)
        return OP_E_NOINTERFACE;
    int32_t reestr = -1;
    main->ReestrID(&reestr);
    Log("InitMainForm reestr " + std::to_string(reestr));

    OPString top = Str("Plugin tools");
    TOPMenuItemSettings s = ItemSettings(top);
    s.NoVisibleChildTriggerType = 2;
    IOPMenuItem* parent = nullptr;
    // Made before the items below because it is passed to them as their parent. It has no handler
    // of its own, so a click on it writes nothing.
    menu->CreateItem(OP_MENU_MAIN, &s, nullptr, nullptr, nullptr, 0, &parent);
    OPString child = Str("Say hello");
    TOPMenuItemSettings cs = ItemSettings(child);
    IOPMenuItem* item = nullptr;
    menu->CreateItem(OP_MENU_MAIN, &cs, &OnMenuClick, nullptr, parent, 0, &item);
    OPString popup = Str("Plugin row command");
    TOPMenuItemSettings ps = ItemSettings(popup);
    IOPMenuItem* popupItem = nullptr;
    // Takes no parent, so it stands directly in the grid's popup menu; it shares OnMenuClick with
    // the item above.
    menu->CreateItem(OP_MENU_GRID_POPUP, &ps, &OnMenuClick, nullptr, nullptr, 1, &popupItem);

    OPString actionCaption = Str("Plugin action");
    TOPActionSettings as {actionCaption, -1, 7, OP_TRUE, OP_TRUE, nullptr};
    IOPAction* action = nullptr;
    // The action has to exist before the menu item that is bound to it. That item is given no
    // handler: the action's own one writes "Execute action".
    actions->CreateAction(&as, &OnActionExecute, nullptr, nullptr, nullptr, &action);
    OPString bound = Str("Action item");
    TOPMenuItemSettings bs = ItemSettings(bound);
    IOPMenuItem* actionItem = nullptr;
    menu->CreateItemAction(OP_MENU_MAIN, &bs, action, 0, parent, &actionItem);

    IOPMenuItem* bad = nullptr;
    // Asks for menu 3 on purpose to see it refused. The error information is read only after a
    // failed result, and the line is logged only when both are there. The settings of the child
    // item are used again, so its caption must still be alive here.
    const OPHRESULT r = menu->CreateItem(3, &cs, nullptr, nullptr, nullptr, 0, &bad);
    OPErrorInfo e {};
    if (OPFailed(r) && OPGetErrorInfo(&e)) {
        Log("Menu 3 refused");
        OPFreeErrorInfo(&e);
    }
    // Freed together at this point because the settings above point into these strings up to the
    // refused call.
    for (OPString t : {top, child, popup, actionCaption, bound})
        OPStrFree(t);

    // Must come before the release of the main window, whose data it reads.
    ReadRegister(main);
    main->Release();
    menu->Release();
    actions->Release();
    auto* obj = new TMainFormObject;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

OP_PLUGIN_EXPORT OPHRESULT Zorv_InitCardFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    // Off unless the settings file has "cardevents=1". The export then succeeds with a null
    // object, so the host has to accept a card without a plug-in object.
    if (Setting("cardevents", "0") != "1")
        return OP_S_OK;
    auto* card = Query<IOPCardForm>(AForm);
    if (!card)
        return OP_E_NOINTERFACE;
    int32_t id = 0;
    card->GetCardID(&id);
    Log("InitCardForm " + std::to_string(id));
    // The card is done with here; the menu below is asked from the window itself and carries its
    // own reference.
    card->Release();
    // an item on the card's operations menu; the second menu takes nothing, a third is refused
    if (auto* menu = Query<IOPMenu>(AForm)) {
        OPString caption = Str("Plugin card command");
        TOPMenuItemSettings s = ItemSettings(caption);
        IOPMenuItem* item = nullptr;
        // Needs both a good result and an item. The second menu is judged the other way round: the
        // call must succeed and still give no item.
        const bool made = menu->CreateItem(OP_MENU_MAIN, &s, &OnMenuClick, nullptr, nullptr, 0, &item) == OP_S_OK && item;
        IOPMenuItem* none = nullptr;
        const bool second = menu->CreateItem(OP_MENU_GRID_POPUP, &s, nullptr, nullptr, nullptr, 0, &none) == OP_S_OK && !none;
        IOPMenuItem* bad = nullptr;
        std::string refused = "accepted";
        if (OPFailed(menu->CreateItem(3, &s, nullptr, nullptr, nullptr, 0, &bad))) {
            // the place of the error, before its Cyrillic text
            OPErrorInfo e {};
            refused = "refused";
            if (OPGetErrorInfo(&e)) {
                const std::string text = Ascii(e.Description);
                // Keeps the text up to the first colon, so "ab: cd" adds " ab". Without a colon
                // find gives npos and the whole text is kept.
                refused += " " + text.substr(0, text.find(':'));
                OPFreeErrorInfo(&e);
            }
        }
        Log(std::string("CardMenu ") + (made ? "item" : "none") + (second ? " second nil" : " second?") + " third " + refused);
        if (item)
            item->Release();
        OPStrFree(caption);
        menu->Release();
    } else
        Log("CardMenu missing");
    auto* obj = new TCardFormObject;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

// The operations protocol window a plug-in opened: its type and how many rows it shows; the object
// given back is the one the window finds again for this plug-in.
OP_PLUGIN_EXPORT OPHRESULT Zorv_InitOperationsProtocolFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    auto* form = Query<IOPStandardForm>(AForm);
    if (!form)
        return OP_E_NOINTERFACE;
    OPString type = nullptr;
    form->TypeGUID(&type);
    // The -1 stays when the window gives no data set, so "rows -1" means no data and "rows 0" an
    // empty one.
    int32_t count = -1;
    IOPDataSet* ds = nullptr;
    if (form->Data(&ds) == OP_S_OK && ds) {
        ds->RecordCount(&count);
        ds->Release();
    }
    Log("InitOperProt " + Ascii(type) + " rows " + std::to_string(count));
    OPStrFree(type);
    form->Release();
    // Besides its two own interfaces this object answers for the cell drawing and popup listeners,
    // so the host can reach all of them from the one pointer returned.
    auto* obj = new TProtocolFormObject;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

// A simple window (the public cadastral data window): its class name, and its import button switched
// off through the window's controls.
OP_PLUGIN_EXPORT OPHRESULT Zorv_InitSimpleFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    auto* form = Query<IOPSimpleForm>(AForm);
    if (!form)
        return OP_E_NOINTERFACE;
    OPString name = nullptr;
    form->ClassName(&name);
    std::string line = "InitSimple " + Ascii(name);
    OPStrFree(name);
    // The controls are optional: without them the line ends after the class name. With them it
    // tells whether the button was found, because "done" starts false and the switch-off has to
    // set it.
    if (auto* controls = Query<IOPControlsInteraction>(AForm)) {
        OPString button = Str("ImportBtn");
        OPBool done = OP_FALSE;
        controls->SetControlEnabled(button, OP_FALSE, &done);
        OPStrFree(button);
        line += done == OP_TRUE ? " ImportBtn off" : " ImportBtn missing";
        controls->Release();
    }
    Log(line);
    form->Release();
    // The same class as for the main window, so grouping events of this window are logged as
    // "Grouping" lines too.
    auto* obj = new TMainFormObject;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

namespace {

// AData is the pointer that was given with the button. It points to a string literal, "library" or
// "editor", which stays valid as long as the library is loaded, so nothing has to be freed.
OPHRESULT OnQueryButton(void* AData, IOPUnknown*)
{
    Log(std::string("Button ") + static_cast<const char*>(AData));
    return OP_S_OK;
}

// Turns a result into a word for the log. "refused" takes both a failed result and error
// information to go with it; that information is taken and freed here.
std::string Refusal(OPHRESULT AResult)
{
    OPErrorInfo e {};
    if (!OPFailed(AResult) || !OPGetErrorInfo(&e))
        return "accepted";
    OPFreeErrorInfo(&e);
    return "refused";
}

TOPToolBtnSettings ButtonSettings(OPString ACaption)
{
    TOPToolBtnSettings s {};
    s.Caption = ACaption;
    s.ImgIndex = -1;
    s.Enabled = OP_TRUE;
    s.Visible = OP_TRUE;
    s.ShowCaption = OP_TRUE;
    return s;
}

} // namespace

// The query library of a type: its type and queries are read, a button and a separator join its tool bar,
// an item its grid popup (menu 1; menu 2 is refused).
OP_PLUGIN_EXPORT OPHRESULT Zorv_InitQueryLibraryFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    auto* form = Query<IOPQueryLibraryForm>(AForm);
    auto* bar = Query<IOPToolBar>(AForm);
    auto* menu = Query<IOPMenu>(AForm);
    if (!form || !bar || !menu)
        return OP_E_NOINTERFACE;
    OPString type = nullptr;
    form->GetTypeGUID(&type);
    int32_t count = -1;
    IOPDataSet* ds = nullptr;
    if (form->Data(&ds) == OP_S_OK && ds) {
        ds->RecordCount(&count);
        ds->Release();
    }
    std::string line = "InitQueryLibrary [" + Ascii(type) + "] rows " + std::to_string(count);
    OPStrFree(type);
    OPString caption = Str("Plugin query button");
    TOPToolBtnSettings bs = ButtonSettings(caption);
    IOPToolBtn* btn = nullptr;
    IOPToolBtn* sep = nullptr;
    // The calls run in the order in which the line is built, so each error is picked up by Refusal
    // before the next call can leave another.
    line += " separator " + Refusal(bar->AddSeparator(7, &sep));
    line += " button "
        + Refusal(bar->AddToolBtn(5, &bs, &OnQueryButton, const_cast<char*>("library"), nullptr, nullptr, nullptr, &btn));
    OPString item = Str("Plugin query item");
    TOPMenuItemSettings ms = ItemSettings(item);
    IOPMenuItem* mi = nullptr;
    line += " menu1 " + Refusal(menu->CreateItem(1, &ms, &OnMenuClick, nullptr, nullptr, 0, &mi));
    line += " menu2 " + Refusal(menu->CreateItem(2, &ms, &OnMenuClick, nullptr, nullptr, 0, &mi));
    // Both captions are read through the settings up to the refused menu call, so they can go only
    // now.
    OPStrFree(caption);
    OPStrFree(item);
    Log(line);
    form->Release();
    bar->Release();
    menu->Release();
    auto* obj = new TInfoLess;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

// The query editor: its type and query, a warning over it, a button on its parameters' tool bar (3 is
// refused) and its query name field read through its controls.
OP_PLUGIN_EXPORT OPHRESULT Zorv_InitQueryLibraryEditorFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    auto* form = Query<IOPQueryLibraryEditorForm>(AForm);
    auto* bar = Query<IOPToolBar>(AForm);
    auto* controls = Query<IOPControlsInteraction>(AForm);
    if (!form || !bar || !controls)
        return OP_E_NOINTERFACE;
    OPString type = nullptr;
    form->GetTypeGUID(&type);
    int32_t id = 0;
    form->GetRecordID(&id);
    std::string line = "InitQueryEditor [" + Ascii(type) + "] id " + std::to_string(id);
    OPStrFree(type);
    OPString warning = Str("Plugin warning");
    form->ShowWarningPanel(warning);
    OPStrFree(warning);
    OPString caption = Str("Plugin editor button");
    TOPToolBtnSettings bs = ButtonSettings(caption);
    IOPToolBtn* btn = nullptr;
    line += " bar2 "
        + Refusal(bar->AddToolBtn(2, &bs, &OnQueryButton, const_cast<char*>("editor"), nullptr, nullptr, nullptr, &btn));
    line += " bar3 "
        + Refusal(bar->AddToolBtn(3, &bs, &OnQueryButton, const_cast<char*>("editor"), nullptr, nullptr, nullptr, &btn));
    OPStrFree(caption);
    // The name serves two calls and is freed after the second. If the field is missing, its
    // absence is logged and the text is not shown.
    OPString name = Str("NameEd");
    OPBool exists = OP_FALSE;
    controls->ControlExists(name, &exists);
    OPString text = nullptr;
    controls->GetControlText(name, &text);
    OPStrFree(name);
    line += exists == OP_TRUE ? " NameEd [" + Ascii(text) + "]" : " no NameEd";
    OPStrFree(text);
    Log(line);
    form->Release();
    bar->Release();
    controls->Release();
    auto* obj = new TInfoLess;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

// A page "Тестовый фильтр" on every register filter window; its presence condition from the settings.
OP_PLUGIN_EXPORT OPHRESULT Zorv_InitFilterFormPlugin(IOPUnknown* AForm, IOPUnknown** AResult)
{
    *AResult = nullptr;
    auto* form = Query<IOPFilterForm>(AForm);
    if (!form)
        return OP_E_NOINTERFACE;
    OPString caption = Str16(u"Тестовый фильтр");
    IOPFilterTab* tab = nullptr;
    const OPHRESULT r = form->CreateNewTab(nullptr, caption, OP_TRUE, &tab);
    OPStrFree(caption);
    // Released before the outcome is looked at, so that both the failing and the good way out have
    // given the window back.
    form->Release();
    // A call that succeeds without giving a page counts as a failure too, since the page is used
    // below.
    if (OPFailed(r) || !tab)
        return OP_E_FAIL;
    const std::string exists = Setting("exists", "");
    // With no condition in the settings the page is left as created; an empty text is not passed
    // on.
    if (!exists.empty()) {
        OPString text = Str(exists);
        tab->SetExistsSQLText(text);
        OPStrFree(text);
    }
    tab->Release();
    Log("InitFilterForm");
    auto* obj = new TInfoLess;
    obj->AddRef();
    *AResult = static_cast<IOPEvent*>(obj);
    return OP_S_OK;
}

// The benchmark's walk: every row, each field read as text and as a number.
OP_PLUGIN_EXPORT OPHRESULT OrmelTestPlugin_Walk(IOPDataSet* ADataSet, const OPString* AFields, int32_t ACount, int64_t* ASum)
{
    int64_t sum = 0;
    ADataSet->First();
    for (int32_t row = 0;; ++row) {
        for (int32_t i = 0; i < ACount; ++i) {
            OPString s = nullptr;
            if (OPFailed(ADataSet->GetValueAsStr(AFields[i], &s)))
                return OP_E_FAIL;
            sum += OPStrLen(s);
            OPStrFree(s);
            int32_t v = 0;
            if (i == 0 && OPFailed(ADataSet->GetValueAsInt(AFields[i], &v)))
                return OP_E_FAIL;
            sum += v;
        }
        int32_t recNo = 0, count = 0;
        ADataSet->GetRecNo(&recNo);
        ADataSet->RecordCount(&count);
        // Tested after the row has been read, so the last row is counted: with three rows numbered
        // from 1 the loop leaves at record 3 without a further Next.
        if (recNo >= count)
            break;
        ADataSet->Next();
    }
    *ASum = sum;
    return OP_S_OK;
}

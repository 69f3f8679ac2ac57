#pragma once
// The public interface of ormdesk plug-ins. A plug-in is a shared library of the program's "Plugins"
// folder (or the user's "Ormdesk/Plugins/") built against this header alone: no Qt, no header of the
// program.
//
// Conventions
// - Interfaces are abstract classes; the method order is the calling contract. Every interface begins
//   with QueryInterface, AddRef and Release and has no virtual destructor.
// - Methods answer a 32-bit status (OP_S_OK, or a failure such as OP_E_UNEXPECTED); a declared result
//   travels in a trailing out parameter. A failed host method leaves its description in the thread's
//   error record (OPGetErrorInfo).
// - Booleans are 32-bit: the host answers -1 for true and takes any non-zero value as true.
// - Strings are OPString: UTF-16 with a 32-bit byte length in front, allocated by OPStrAlloc. Input
//   strings are borrowed; strings a method hands out belong to the caller (OPStrFree). A null
//   OPString is the empty string.
// - Values are OPVariant records (OPVariantClear frees what they hold); date-times travel as texts
//   "yyyy-mm-ddThh:nn:ss.zzz".
// - No exception crosses the boundary in either direction.
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define OP_API_IMPORT __declspec(dllimport)
#define OP_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define OP_API_IMPORT __attribute__((visibility("default")))
#define OP_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using OPHRESULT = int32_t;
using OPBool = int32_t;
using OPString = char16_t*;
using OPWindowId = uintptr_t;

inline constexpr OPHRESULT OP_S_OK = 0;
inline constexpr OPHRESULT OP_S_FALSE = 1;
inline constexpr OPHRESULT OP_E_NOTIMPL = static_cast<OPHRESULT>(0x80004001u);
inline constexpr OPHRESULT OP_E_NOINTERFACE = static_cast<OPHRESULT>(0x80004002u);
inline constexpr OPHRESULT OP_E_POINTER = static_cast<OPHRESULT>(0x80004003u);
inline constexpr OPHRESULT OP_E_FAIL = static_cast<OPHRESULT>(0x80004005u);
inline constexpr OPHRESULT OP_E_UNEXPECTED = static_cast<OPHRESULT>(0x8000FFFFu);
inline constexpr OPHRESULT OP_E_ACCESSDENIED = static_cast<OPHRESULT>(0x80070005u);
inline constexpr OPBool OP_TRUE = -1;
inline constexpr OPBool OP_FALSE = 0;

inline constexpr bool OPFailed(OPHRESULT r)
{
    return r < 0;
}

struct OPGUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

inline constexpr bool operator==(const OPGUID& a, const OPGUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

namespace op_detail {
constexpr uint32_t Hex(char c)
{
    return c >= '0' && c <= '9' ? uint32_t(c - '0')
        : c >= 'a' && c <= 'f'  ? uint32_t(c - 'a' + 10)
        : c >= 'A' && c <= 'F'  ? uint32_t(c - 'A' + 10)
                                : throw "bad GUID digit";
}
constexpr uint32_t HexRun(const char* s, int pos, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 4) | Hex(s[pos + i]);
    return v;
}
} // namespace op_detail

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time.
constexpr OPGUID OPGuid(const char (&s)[39])
{
    using op_detail::HexRun;
    return OPGUID {HexRun(s, 1, 8), static_cast<uint16_t>(HexRun(s, 10, 4)), static_cast<uint16_t>(HexRun(s, 15, 4)),
        {static_cast<uint8_t>(HexRun(s, 20, 2)), static_cast<uint8_t>(HexRun(s, 22, 2)), static_cast<uint8_t>(HexRun(s, 25, 2)),
            static_cast<uint8_t>(HexRun(s, 27, 2)), static_cast<uint8_t>(HexRun(s, 29, 2)),
            static_cast<uint8_t>(HexRun(s, 31, 2)), static_cast<uint8_t>(HexRun(s, 33, 2)),
            static_cast<uint8_t>(HexRun(s, 35, 2))}};
}

inline constexpr OPGUID OP_NULL_GUID = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Value kinds of OPVariant (the OLE numbering).
enum : uint16_t {
    OPVT_EMPTY = 0,
    OPVT_NULL = 1,
    OPVT_I2 = 2,
    OPVT_I4 = 3,
    OPVT_R8 = 5,
    OPVT_CY = 6, // money: Int64 in units of 1/10000
    OPVT_DATE = 7, // days since 1899-12-30, the time as the fraction
    OPVT_BSTR = 8,
    OPVT_BOOL = 11, // -1 true, 0 false (in BoolVal)
    OPVT_I8 = 20,
    OPVT_ARRAY = 0x2000, // with OPVT_VARIANT: ArrayVal holds an array of values
    OPVT_VARIANT = 12,
};

struct OPVariantArray;

struct OPVariant {
    uint16_t VType;
    uint16_t Reserved1, Reserved2, Reserved3;
    union {
        int32_t IntVal;
        int64_t Int64Val;
        double DoubleVal;
        int16_t BoolVal;
        int16_t ShortVal;
        OPString StrVal;
        OPVariantArray* ArrayVal;
    };
};

struct OPVariantArray {
    uint32_t Count;
    OPVariant Items[1]; // Count items
};

// The error record of the thread (GUID, source, description, help file, help context).
struct OPErrorInfo {
    OPGUID Guid;
    OPString Source;
    OPString Description;
    OPString HelpFile;
    int32_t HelpContext;
};

// A bitmap: Width x Height pixels of 32-bit ARGB, row by row from the top.
struct OPBitmap {
    int32_t Width;
    int32_t Height;
    uint32_t Pixels[1];
};

// Shared by program and plug-ins: every string, value array, bitmap and error record crossing the
// boundary is made and freed by these.
extern "C" {
OP_API_IMPORT OPString OPStrAlloc(const char16_t* AChars, uint32_t ALength);
OP_API_IMPORT void OPStrFree(OPString AStr);
OP_API_IMPORT uint32_t OPStrLen(const char16_t* AStr); // in characters; 0 for null
OP_API_IMPORT void OPVariantInit(OPVariant* AValue);
OP_API_IMPORT void OPVariantClear(OPVariant* AValue);
OP_API_IMPORT OPHRESULT OPVariantCopy(OPVariant* ADest, const OPVariant* ASource);
OP_API_IMPORT OPVariantArray* OPVariantArrayCreate(uint32_t ACount); // values empty; freed with the variant
OP_API_IMPORT OPBitmap* OPBitmapAlloc(int32_t AWidth, int32_t AHeight);
OP_API_IMPORT void OPBitmapFree(OPBitmap* ABitmap);
// Copies the record into the thread's error record (replacing one there).
OP_API_IMPORT void OPSetErrorInfo(const OPErrorInfo* AInfo);
// Moves the thread's error record out (the caller frees it with OPFreeErrorInfo); false when none.
OP_API_IMPORT OPBool OPGetErrorInfo(OPErrorInfo* AInfo);
OP_API_IMPORT void OPFreeErrorInfo(OPErrorInfo* AInfo);
OP_API_IMPORT void OPClearErrorInfo();
}

class IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{00000000-0000-0000-C000-000000000046}");
    virtual OPHRESULT QueryInterface(const OPGUID& AIID, void** AObject) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
};

// A plug-in's event procedure: Code(Data, Sender). Code null (any value below 65536) means none.
using TOPNotifyProc = OPHRESULT (*)(void* AData, IOPUnknown* ASender);
struct TOPNotifyEvent {
    TOPNotifyProc Code;
    void* Data;
};

class IOPDataSet;
class IOPField;
class IOPMenuItem;
class IOPAction;
class IOPToolBtn;
class IOPCardTab;
class IOPForm;
class IOPProgressForm;
class IOPProgressBar;
class IOPFilterForm;

// ---- what a plug-in's main object may implement

class IOPPluginInfo : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{75A6340B-4AE9-41BD-B018-BE2770C962C1}");
    virtual OPHRESULT GetGUID(OPString* AResult) = 0;
    virtual OPHRESULT GetName(OPString* AResult) = 0;
    virtual OPHRESULT GetDesc(OPString* AResult) = 0;
    virtual OPHRESULT GetAutor(OPString* AResult) = 0;
    virtual OPHRESULT GetVersion(OPString* AResult) = 0;
};

// A plug-in that shows files kept in the database: the host calls its one method with the file's ID.
class IOPFileViewer : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{758B1C48-2E8D-49A6-94A4-FB25E208574A}");
    virtual OPHRESULT ViewFile(int32_t AFileID) = 0;
};

// The floor-plan viewer: an optional library "Image" beside the program exporting FloorShow
// (TOPFloorShow). It gets no database connection and no password: what the plan shows comes from
// the host, read over the user's own session with the user's rights. The host is usable only until
// FloorShow returns; afterwards every call fails with OP_E_ACCESSDENIED.
class IOPFloorPlanHost : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{69EEBF79-756C-40AB-8A56-FDE15AF01420}");
    // The objects of the card's main object (ID, Main_ID, Parent_ID, SpReestr_ID, KNum, Name,
    // Location, NKar), read afresh and read-only; the caller releases the dataset.
    virtual OPHRESULT ReadPlanRows(IOPDataSet** AResult) = 0;
    // The main object the plan belongs to.
    virtual OPHRESULT GetMainID(int32_t* AResult) = 0;
};
// FloorShow(parent window, host, the card's object, demonstration, read-only): returns when the viewer
// is closed.
using TOPFloorShow = void (*)(OPWindowId AParent, IOPFloorPlanHost* AHost, int32_t AObjectID, OPBool ADemoMode, OPBool AReadOnly);

class IOPEvent : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{F0B6A70F-DEFC-44D5-B153-ECDDD89F84ED}");
    virtual OPHRESULT Notify(OPString AEventName) = 0;
};

// Listeners of a plug-in's per-form objects: the host calls the one method with (event type, data).
class IOPEventListener : public IOPUnknown {
public:
    virtual OPHRESULT OnEvent(int32_t AEventType, IOPUnknown* AEventData) = 0;
};
class IOPCardEventListener : public IOPEventListener {
public:
    static constexpr OPGUID IID = OPGuid("{F5C14AB5-555E-482B-8256-1E3ED529133F}");
};
class IOPGridDrawCellListener : public IOPEventListener {
public:
    static constexpr OPGUID IID = OPGuid("{1A26E46F-F516-4E54-9936-970B1FFC5F3F}");
};
class IOPGridPopupListener : public IOPEventListener {
public:
    static constexpr OPGUID IID = OPGuid("{5EA9FCF9-6952-48A2-A740-6BD88521D5B1}");
};
class IOPGridGroupingListener : public IOPEventListener {
public:
    static constexpr OPGUID IID = OPGuid("{F1DA334B-F9D9-4466-A1F9-2EB88DEE0F52}");
};

// Event codes of IOPCardEventListener.
enum : int32_t { OP_CARD_KOD_CHANGED = 1, OP_CARD_REESTR_CHANGED = 2, OP_CARD_INITIALIZED = 3 };

// ---- the application core

class IOPAppCore : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{4ACACBF4-435E-46E3-9497-3FB1E07BB625}");
    virtual OPHRESULT APIVersion(int32_t* AResult) = 0; // 30
};

class IOPDataBase : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{18BC7E76-5EFF-4ECB-80BA-36B9E0BE38DD}");
    virtual OPHRESULT ExecSQL(OPString ASQL, OPString* AErrorText, OPBool* AResult) = 0;
    virtual OPHRESULT ExecSQLScalar(OPString ASQL, OPVariant* AResult) = 0;
    virtual OPHRESULT CreateDataSet(OPString AName, IOPDataSet** AResult) = 0;
    virtual OPHRESULT GetConnectionString(OPBool AForODBC, OPString* AResult) = 0;
    virtual OPHRESULT ExecStoredProc(OPString AStoredProcName, OPString AParamNames, const OPVariant* AParamValues,
        OPString AResultParamNames, OPVariant* AResult)
        = 0;
};

class IOPReports : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{F72D6FF3-E81A-46CC-8B56-CAC8632C15EE}");
    virtual OPHRESULT MakeReport(
        int32_t AReportID, int32_t AObjectID, int32_t AMode, int32_t AExportKind, OPString AFileName, OPBool* AResult)
        = 0;
};

class IOPProxy : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{BB9CAA9E-3FFF-4342-93A0-92D2E6F85FF8}");
    virtual OPHRESULT ServerProxyType(int32_t* AResult) = 0;
    virtual OPHRESULT UserProxyType(int32_t* AResult) = 0;
    virtual OPHRESULT Host(OPString* AResult) = 0;
    virtual OPHRESULT Port(int32_t* AResult) = 0;
    virtual OPHRESULT User(OPString* AResult) = 0;
    virtual OPHRESULT Password(OPString* AResult) = 0;
};

class IOPConsts : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{87894244-2C5F-4B69-9EA7-A3D10499D188}");
    virtual OPHRESULT GetConstValue(OPString AWorkName, OPString* AResult) = 0;
    virtual OPHRESULT GetConstValueDef(OPString AWorkName, OPString ADefault, OPString* AResult) = 0;
};

class IOPStyleInfo : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{32A80594-2C25-4982-9BC5-8172442FB077}");
    virtual OPHRESULT SkinName(OPString* AResult) = 0;
    virtual OPHRESULT SkinFileName(OPString* AResult) = 0;
    virtual OPHRESULT SkinNativeStyle(OPBool* AResult) = 0;
    virtual OPHRESULT RefreshSkin() = 0;
};

class IOPUtils : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{F8A08BB1-83D7-41E0-9D58-8D24E2ACC542}");
    virtual OPHRESULT GetObjectTag(uintptr_t AObject, int32_t* AResult) = 0;
    virtual OPHRESULT ApplyStyles(uintptr_t AObject) = 0;
    virtual OPHRESULT ShowMessageDlg(OPString ATitle, OPString AText, uint8_t AMainIcon, const OPString* AButtons,
        int32_t AButtonCount, int32_t ADefaultButton, OPString AExpandedText, OPString AExpandButtonCaption, OPString ACaption,
        int32_t AFooterIcon, OPString AFooterText, int32_t* AResult)
        = 0;
    virtual OPHRESULT UserID(int32_t* AResult) = 0;
    virtual OPHRESULT ShowOperationsProtocolForm(
        IOPDataSet* ADataSet, OPString ACaption, OPString AFormTypeGUID, int32_t AIconIndex, int32_t AIconType)
        = 0;
    virtual OPHRESULT CreateOperationsProtocolForm(
        IOPDataSet* ADataSet, OPString ACaption, OPString AFormTypeGUID, int32_t AIconIndex, int32_t AIconType, IOPForm** AResult)
        = 0;
    virtual OPHRESULT ShowCard(int32_t AObjectID) = 0;
    virtual OPHRESULT ShowCardKN(const OPVariant* AID, const OPVariant* AKNum) = 0;
    virtual OPHRESULT ShowObectsByWhereSQL(OPString AWhereSQL, OPString ACaption) = 0;
    virtual OPHRESULT ShowLandByWhereSQL(OPString AWhereSQL, OPString AFilterText) = 0;
    virtual OPHRESULT ShowOnMapRosReestr(OPString ACadNum) = 0;
    virtual OPHRESULT ShowRosReestrDataForm(OPString ACadNum) = 0;
    virtual OPHRESULT CreateProgressForm(IOPProgressForm** AResult) = 0;
    virtual OPHRESULT ShowQueryLibraryForm(OPString ACaption, OPString ATypeGUID, int32_t AIconIndex, int32_t AIconType) = 0;
    virtual OPHRESULT RegisterIcon(int32_t AIconType, const OPBitmap* ABitmap, int32_t* AResult) = 0;
    virtual OPHRESULT ExtractIcon(int32_t AIndex, int32_t AIconType, OPBitmap** AResult) = 0; // freed by the caller
    virtual OPHRESULT ReestrInReestrList(int32_t AReestrID, OPString AReestrList, OPBool* AResult) = 0;
    virtual OPHRESULT GetApplicationHandle(OPWindowId* AResult) = 0;
    virtual OPHRESULT GetScreenObject(uintptr_t* AResult) = 0; // the application object: usable only with the program's Qt
    virtual OPHRESULT ChooseLandID(int32_t AReestrID, int32_t AInitID, OPString AWhereSQL, OPString AFilterText, int32_t* AResult)
        = 0;
    virtual OPHRESULT GetDirPath(OPString AName, OPString* AResult) = 0;
    virtual OPHRESULT GetUserConfig(OPString AName, OPString* AResult) = 0;
    virtual OPHRESULT StartWait() = 0;
    virtual OPHRESULT EndWait() = 0;
    virtual OPHRESULT CreateFilterForm(int32_t AType, IOPFilterForm** AResult) = 0;
    virtual OPHRESULT FreeFilterForm(IOPFilterForm* AForm) = 0;
    virtual OPHRESULT ShowFilterSQL(OPBool* AResult) = 0;
    virtual OPHRESULT FreeForm(IOPUnknown* AForm) = 0;
    virtual OPHRESULT UserIsAdminOrGrandAdmin(OPBool* AResult) = 0;
};

class IOPProgressBar : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{8CE49879-0C18-4B4C-85AF-373DA189BBF2}");
    virtual OPHRESULT SetMax(int32_t AValue) = 0;
    virtual OPHRESULT SetPosition(int32_t AValue) = 0;
    virtual OPHRESULT SetState(int32_t AValue) = 0; // 1 paused, 2 error, else normal
    virtual OPHRESULT SetStyle(int32_t AValue) = 0; // 1 marquee, else normal
};

class IOPProgressForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{A9EBB855-E57E-4825-BB68-3D00BA51F529}");
    virtual OPHRESULT Show() = 0;
    virtual OPHRESULT Close() = 0;
    virtual OPHRESULT GetProgressBar(IOPProgressBar** AResult) = 0;
    virtual OPHRESULT SetTitle(OPString AValue) = 0;
};

// ---- datasets and fields

// Field-type codes: the position in this list, from 1.
enum : int32_t {
    opftUnknown = 1,
    opftString,
    opftSmallint,
    opftInteger,
    opftWord,
    opftBoolean,
    opftFloat,
    opftCurrency,
    opftBCD,
    opftDate,
    opftTime,
    opftDateTime,
    opftBytes,
    opftVarBytes,
    opftAutoInc,
    opftBlob,
    opftMemo,
    opftGraphic,
    opftFmtMemo,
    opftParadoxOle,
    opftDBaseOle,
    opftTypedBinary,
    opftCursor,
    opftFixedChar,
    opftWideString,
    opftLargeint,
    opftADT,
    opftArray,
    opftReference,
    opftDataSet,
    opftOraBlob,
    opftOraClob,
    opftVariant,
    opftInterface,
    opftIDispatch,
    opftGuid,
    opftTimeStamp,
    opftFMTBcd,
    opftFixedWideChar,
    opftWideMemo,
    opftOraTimeStamp,
    opftOraInterval,
    opftLongWord,
    opftShortint,
    opftByte,
    opftExtended,
    opftConnection,
    opftParams,
    opftStream,
    opftTimeStampOffset,
    opftObject,
    opftSingle
};

// Index option bits of IOPDataSet.AddIndex.
enum : int32_t {
    opixPrimary = 1,
    opixUnique = 2,
    opixDescending = 4,
    opixCaseInsensitive = 8,
    opixExpression = 16,
    opixNonMaintained = 32
};

class IOPDataSet : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{205D1958-77AC-4163-A491-899F707A00B0}");
    virtual OPHRESULT GetActive(OPBool* AResult) = 0;
    virtual OPHRESULT SetActive(OPBool AValue) = 0;
    virtual OPHRESULT SetSQLText(OPString AValue) = 0;
    virtual OPHRESULT GetSQLText(OPString* AResult) = 0;
    virtual OPHRESULT GetRecNo(int32_t* AResult) = 0;
    virtual OPHRESULT SetRecNo(int32_t AValue) = 0;
    virtual OPHRESULT GetIndexFieldNames(OPString* AResult) = 0;
    virtual OPHRESULT SetIndexFieldNames(OPString AValue) = 0;
    virtual OPHRESULT AddIndex(
        OPString AName, OPString AFields, int32_t AOptions, OPString ADescFields, OPString ACaseInsFields, int32_t AGroupingLevel)
        = 0;
    virtual OPHRESULT DeleteIndex(OPString AName) = 0;
    virtual OPHRESULT GetIndexName(OPString* AResult) = 0;
    virtual OPHRESULT SetIndexName(OPString AValue) = 0;
    virtual OPHRESULT SetFilter(OPString AValue) = 0;
    virtual OPHRESULT GetFilter(OPString* AResult) = 0;
    virtual OPHRESULT SetFiltered(OPBool AValue) = 0;
    virtual OPHRESULT GetFiltered(OPBool* AResult) = 0;
    virtual OPHRESULT GetField(OPString AFieldName, IOPField** AResult) = 0;
    virtual OPHRESULT GetValueAsStr(OPString AFieldName, OPString* AResult) = 0;
    virtual OPHRESULT SetValueAsStr(OPString AFieldName, OPString AValue) = 0;
    virtual OPHRESULT GetValueAsStrDef(OPString AFieldName, OPString ADefault, OPString* AResult) = 0;
    virtual OPHRESULT GetValueAsInt(OPString AFieldName, int32_t* AResult) = 0;
    virtual OPHRESULT SetValueAsInt(OPString AFieldName, int32_t AValue) = 0;
    virtual OPHRESULT GetValueAsIntDef(OPString AFieldName, int32_t ADefault, int32_t* AResult) = 0;
    virtual OPHRESULT GetValueAsInt64(OPString AFieldName, int64_t* AResult) = 0;
    virtual OPHRESULT SetValueAsInt64(OPString AFieldName, int64_t AValue) = 0;
    virtual OPHRESULT GetValueAsInt64Def(OPString AFieldName, int64_t ADefault, int64_t* AResult) = 0;
    virtual OPHRESULT GetValueAsDateTime(OPString AFieldName, OPString* AResult) = 0;
    virtual OPHRESULT SetValueAsDateTime(OPString AFieldName, OPString AValue) = 0;
    virtual OPHRESULT GetValueAsDateTimeDef(OPString AFieldName, OPString ADefault, OPString* AResult) = 0;
    virtual OPHRESULT GetValueAsVariant(OPString AFieldName, OPVariant* AResult) = 0;
    virtual OPHRESULT SetValueAsVariant(OPString AFieldName, const OPVariant* AValue) = 0;
    virtual OPHRESULT GetValueAsVariantDef(OPString AFieldName, const OPVariant* ADefault, OPVariant* AResult) = 0;
    virtual OPHRESULT GetValueIsNull(OPString AFieldName, OPBool* AResult) = 0;
    virtual OPHRESULT SetValueNull(OPString AFieldName) = 0;
    virtual OPHRESULT GetParamValueAsVariant(OPString AParamName, OPVariant* AResult) = 0;
    virtual OPHRESULT SetParamValueAsVariant(OPString AParamName, const OPVariant* AValue) = 0;
    virtual OPHRESULT CreateField(int32_t AFieldType, OPString AFieldName, IOPField** AResult) = 0;
    virtual OPHRESULT HasField(OPString AFieldName, OPBool* AResult) = 0;
    virtual OPHRESULT Open() = 0;
    virtual OPHRESULT Cancel() = 0;
    virtual OPHRESULT Close() = 0;
    virtual OPHRESULT Edit() = 0;
    virtual OPHRESULT Insert() = 0;
    virtual OPHRESULT Post() = 0;
    virtual OPHRESULT PostAndApply() = 0;
    virtual OPHRESULT First() = 0;
    virtual OPHRESULT Last() = 0;
    virtual OPHRESULT Next() = 0;
    virtual OPHRESULT Prior() = 0;
    virtual OPHRESULT DisableControls() = 0;
    virtual OPHRESULT EnableControls() = 0;
    virtual OPHRESULT RecordCount(int32_t* AResult) = 0;
    virtual OPHRESULT Locate(OPString AKeyFields, const OPVariant* AKeyValues, OPBool* AResult) = 0;
    virtual OPHRESULT Lookup(OPString AKeyFields, const OPVariant* AKeyValues, OPString AResultFields, OPVariant* AResult) = 0;
};

class IOPField : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{8FE1C5E3-C168-4DCD-AF12-8173947D53D1}");
    virtual OPHRESULT GetName(OPString* AResult) = 0;
    virtual OPHRESULT SetName(OPString AValue) = 0;
    virtual OPHRESULT GetDisplayLabel(OPString* AResult) = 0;
    virtual OPHRESULT SetDisplayLabel(OPString AValue) = 0;
    virtual OPHRESULT GetDisplayWidth(int32_t* AResult) = 0;
    virtual OPHRESULT SetDisplayWidth(int32_t AValue) = 0;
    virtual OPHRESULT GetEditMask(OPString* AResult) = 0;
    virtual OPHRESULT SetEditMask(OPString AValue) = 0;
    virtual OPHRESULT GetFieldName(OPString* AResult) = 0;
    virtual OPHRESULT SetFieldName(OPString AValue) = 0;
    virtual OPHRESULT GetVisible(OPBool* AResult) = 0;
    virtual OPHRESULT SetVisible(OPBool AValue) = 0;
    virtual OPHRESULT GetSize(int32_t* AResult) = 0;
    virtual OPHRESULT SetSize(int32_t AValue) = 0;
    virtual OPHRESULT GetBlobSize(int32_t* AResult) = 0;
    virtual OPHRESULT GetBlobType(int32_t* AResult) = 0;
    virtual OPHRESULT SetBlobType(int32_t AValue) = 0;
    virtual OPHRESULT GetClassName(OPString* AResult) = 0;
    virtual OPHRESULT GetNumericEditFormat(OPString* AResult) = 0;
    virtual OPHRESULT SetNumericEditFormat(OPString AValue) = 0;
    virtual OPHRESULT GetNumericDisplayFormat(OPString* AResult) = 0;
    virtual OPHRESULT SetNumericDisplayFormat(OPString AValue) = 0;
    virtual OPHRESULT GetFloatCurrency(OPBool* AResult) = 0;
    virtual OPHRESULT SetFloatCurrency(OPBool AValue) = 0;
    virtual OPHRESULT GetFloatPrecision(int32_t* AResult) = 0;
    virtual OPHRESULT SetFloatPrecision(int32_t AValue) = 0;
    virtual OPHRESULT GetDateTimeDisplayFormat(OPString* AResult) = 0;
    virtual OPHRESULT SetDateTimeDisplayFormat(OPString AValue) = 0;
    virtual OPHRESULT GetAsString(OPString* AResult) = 0;
    virtual OPHRESULT SetAsString(OPString AValue) = 0;
    virtual OPHRESULT GetAsInteger(int32_t* AResult) = 0;
    virtual OPHRESULT SetAsInteger(int32_t AValue) = 0;
    virtual OPHRESULT GetAsDateTime(OPString* AResult) = 0;
    virtual OPHRESULT SetAsDateTime(OPString AValue) = 0;
    virtual OPHRESULT GetAsInt64(int64_t* AResult) = 0;
    virtual OPHRESULT SetAsInt64(int64_t AValue) = 0;
    virtual OPHRESULT GetAsVariant(OPVariant* AResult) = 0;
    virtual OPHRESULT SetAsVariant(const OPVariant* AValue) = 0;
    virtual OPHRESULT CopyBlobData(void* ABuffer) = 0; // GetBlobSize bytes
    virtual OPHRESULT IsNull(OPBool* AResult) = 0;
    virtual OPHRESULT SetNull() = 0;
};

// ---- menus, actions, tool buttons, tabs

struct TOPMenuItemSettings {
    OPString Caption;
    int32_t ImgIndex;
    int32_t Tag;
    OPBool Enabled;
    OPBool Visible;
    OPBool Default;
    int32_t NoVisibleChildTriggerType; // 1: enabled while a plug-in child is visible; 2: visible while one is
    int32_t NoEnableChildTriggerType;
};

struct TOPToolBtnSettings {
    OPString Caption;
    int32_t ImgIndex;
    int32_t Tag;
    OPBool Enabled;
    OPBool Visible;
    OPBool Default;
    OPString Hint;
    OPBool ShowCaption;
    OPBool ShowIcon;
};

struct TOPActionSettings {
    OPString Caption;
    int32_t ImgIndex;
    int32_t Tag;
    OPBool Enabled;
    OPBool Visible;
    OPString Hint;
};

class IOPMenuItem : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{4102E5B3-93F1-4B7B-B174-A35670D9BFEE}");
    virtual OPHRESULT GetCaption(OPString* AResult) = 0;
    virtual OPHRESULT GetChecked(OPBool* AResult) = 0;
    virtual OPHRESULT GetDefault(OPBool* AResult) = 0;
    virtual OPHRESULT GetEnabled(OPBool* AResult) = 0;
    virtual OPHRESULT GetHint(OPString* AResult) = 0;
    virtual OPHRESULT GetImgIndex(int32_t* AResult) = 0;
    virtual OPHRESULT GetMenuIndex(int32_t* AResult) = 0;
    virtual OPHRESULT GetParent(IOPMenuItem** AResult) = 0;
    virtual OPHRESULT GetTag(int32_t* AResult) = 0;
    virtual OPHRESULT GetVisible(OPBool* AResult) = 0;
    virtual OPHRESULT SetCaption(OPString AValue) = 0;
    virtual OPHRESULT SetChecked(OPBool AValue) = 0;
    virtual OPHRESULT SetDefault(OPBool AValue) = 0;
    virtual OPHRESULT SetEnabled(OPBool AValue) = 0;
    virtual OPHRESULT SetHint(OPString AValue) = 0;
    virtual OPHRESULT SetImgIndex(int32_t AValue) = 0;
    virtual OPHRESULT SetMenuIndex(int32_t AValue) = 0;
    virtual OPHRESULT SetTag(int32_t AValue) = 0;
    virtual OPHRESULT SetVisible(OPBool AValue) = 0;
    virtual OPHRESULT SetClickEventProc(TOPNotifyProc ACode, void* AData) = 0;
};

class IOPAction : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{9677DC24-3C80-446A-8EB2-068E96510CB9}");
    virtual OPHRESULT GetCaption(OPString* AResult) = 0;
    virtual OPHRESULT GetChecked(OPBool* AResult) = 0;
    virtual OPHRESULT GetEnabled(OPBool* AResult) = 0;
    virtual OPHRESULT GetVisible(OPBool* AResult) = 0;
    virtual OPHRESULT GetHint(OPString* AResult) = 0;
    virtual OPHRESULT GetTag(int32_t* AResult) = 0;
    virtual OPHRESULT SetCaption(OPString AValue) = 0;
    virtual OPHRESULT SetChecked(OPBool AValue) = 0;
    virtual OPHRESULT SetEnabled(OPBool AValue) = 0;
    virtual OPHRESULT SetVisible(OPBool AValue) = 0;
    virtual OPHRESULT SetHint(OPString AValue) = 0;
    virtual OPHRESULT SetTag(int32_t AValue) = 0;
    virtual OPHRESULT SetExecuteEventProc(TOPNotifyProc ACode, void* AData) = 0;
    virtual OPHRESULT SetUpdateEventProc(TOPNotifyProc ACode, void* AData) = 0;
    virtual OPHRESULT Execute(OPBool* AResult) = 0;
};

class IOPToolBtn : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{42458E9C-511E-46B2-A6A9-5D5CDA365F32}");
    virtual OPHRESULT GetCaption(OPString* AResult) = 0;
    virtual OPHRESULT GetDefault(OPBool* AResult) = 0;
    virtual OPHRESULT GetEnabled(OPBool* AResult) = 0;
    virtual OPHRESULT GetImgIndex(int32_t* AResult) = 0;
    virtual OPHRESULT GetTag(int32_t* AResult) = 0;
    virtual OPHRESULT GetVisible(OPBool* AResult) = 0;
    virtual OPHRESULT GetShowCaption(OPBool* AResult) = 0;
    virtual OPHRESULT GetShowIcon(OPBool* AResult) = 0;
    virtual OPHRESULT SetCaption(OPString AValue) = 0;
    virtual OPHRESULT SetDefault(OPBool AValue) = 0;
    virtual OPHRESULT SetImgIndex(int32_t AValue) = 0;
    virtual OPHRESULT SetTag(int32_t AValue) = 0;
    virtual OPHRESULT SetVisible(OPBool AValue) = 0;
    virtual OPHRESULT SetEnabled(OPBool AValue) = 0;
    virtual OPHRESULT SetShowCaption(OPBool AValue) = 0;
    virtual OPHRESULT SetShowIcon(OPBool AValue) = 0;
};

class IOPCardTab : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{9C247812-BDB5-49ED-B113-C8D6D041917E}");
    virtual OPHRESULT SetVisible(OPBool AValue) = 0;
};

// Menu numbers of IOPMenu on the main window.
enum : int32_t { OP_MENU_MAIN = 1, OP_MENU_GRID_POPUP = 2 };

class IOPMenu : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{3E8C3F96-2627-46FA-9DC5-76EDC14D6182}");
    virtual OPHRESULT CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings, TOPNotifyProc AClickCode, void* AClickData,
        IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
        = 0;
    virtual OPHRESULT CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings, IOPAction* AAction, int32_t AIndex,
        IOPMenuItem* AParent, IOPMenuItem** AResult)
        = 0;
    virtual OPHRESULT CreateSplitter(int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult) = 0;
    virtual OPHRESULT DeleteItem(IOPMenuItem* AItem) = 0;
};

class IOPActions : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{607DF9FD-2C0A-4282-98ED-BCCBBBE25731}");
    virtual OPHRESULT CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
        TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult)
        = 0;
};

// The tool bars of a host form: buttons with their own procedures (a button without an execute procedure
// drops its list of child buttons down), buttons bound to a plug-in action, separators. A form with one
// tool bar does not look at AToolBar.
class IOPToolBar : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{C1F6A3D2-8B47-4E15-A9D0-3F5B2E7C6A18}");
    virtual OPHRESULT AddToolBtn(int32_t AToolBar, const TOPToolBtnSettings* ASettings, TOPNotifyProc AExecuteCode,
        void* AExecuteData, TOPNotifyProc AUpdateCode, void* AUpdateData, IOPToolBtn* AParentBtn, IOPToolBtn** AResult)
        = 0;
    virtual OPHRESULT AddToolBtnAction(
        int32_t AToolBar, IOPAction* AAction, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn, IOPToolBtn** AResult)
        = 0;
    virtual OPHRESULT AddSeparator(int32_t AToolBar, IOPToolBtn** AResult) = 0;
};

// ---- host forms

class IOPForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{9D5F6644-C7CF-4B8C-AE38-8329B8E88CC4}");
    virtual OPHRESULT GetPluginObject(OPString APluginGUID, IOPUnknown** AResult) = 0;
};

class IOPControlsInteraction : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{73D7907A-D1C8-4901-9045-AB5D81F0F4D8}");
    virtual OPHRESULT SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult) = 0;
    virtual OPHRESULT SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult) = 0;
    virtual OPHRESULT GetControlText(OPString AName, OPString* AResult) = 0;
    virtual OPHRESULT SetControlText(OPString AName, OPString AText, OPBool* AResult) = 0;
    virtual OPHRESULT SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult) = 0;
    virtual OPHRESULT ControlExists(OPString AName, OPBool* AResult) = 0;
};

class IOPCardForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{1A76507E-70CE-4CA3-BC8A-F7E415D91F00}");
    virtual OPHRESULT GetCardID(int32_t* AResult) = 0;
    virtual OPHRESULT GetReestrID(int32_t* AResult) = 0;
    virtual OPHRESULT GetReserved1(int32_t* AResult) = 0; // every card answers 0
    virtual OPHRESULT GetReserved2(int32_t* AResult) = 0; // every card answers 0
    virtual OPHRESULT CreateTab(
        OPString ACaption, IOPUnknown* AForm, TOPNotifyProc AShowCode, void* AShowData, IOPCardTab** AResult)
        = 0;
    virtual OPHRESULT GetMode(int32_t* AResult) = 0;
};

class IOPGrid : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{FE306AB3-2277-4B00-BC1D-76E8AF6B4B60}");
    virtual OPHRESULT RowsCount(int32_t* AResult) = 0;
    virtual OPHRESULT GoToNextFiltered(OPBool* AResult) = 0;
    virtual OPHRESULT GoToPrevFiltered(OPBool* AResult) = 0;
    virtual OPHRESULT GoToFirstFiltered(OPBool* AResult) = 0;
    virtual OPHRESULT GoToLastFiltered(OPBool* AResult) = 0;
    virtual OPHRESULT BeginUpdate() = 0;
    virtual OPHRESULT EndUpdate() = 0;
    virtual OPHRESULT SetMultiSelect(OPBool AValue) = 0;
    virtual OPHRESULT GetMultiSelect(OPBool* AResult) = 0;
    virtual OPHRESULT SelectedRowCount(int32_t* AResult) = 0;
    virtual OPHRESULT GoToPrevSelected(OPBool* AResult) = 0;
    virtual OPHRESULT GoToNextSelected(OPBool* AResult) = 0;
    virtual OPHRESULT GoToFirstSelected(OPBool* AResult) = 0;
    virtual OPHRESULT GoToLastSelected(OPBool* AResult) = 0;
    virtual OPHRESULT FilteredRecordCount(int32_t* AResult) = 0;
    virtual OPHRESULT ClearGrouping() = 0;
    virtual OPHRESULT FilteredRecordIndex(int32_t* AResult) = 0;
    virtual OPHRESULT FocusedRecordIndex(int32_t* AResult) = 0;
    virtual OPHRESULT FocusedRowIndex(int32_t* AResult) = 0;
    virtual OPHRESULT FocusedDataRowIndex(int32_t* AResult) = 0;
    virtual OPHRESULT SetFocusedRecordIndex(int32_t AIndex, OPBool* AResult) = 0;
    virtual OPHRESULT SetFocusedRowIndex(int32_t AIndex, OPBool* AResult) = 0;
};

class IOPMainForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{110A8BEE-43C6-435B-9123-E29E5A9E1C8A}");
    virtual OPHRESULT ReestrID(int32_t* AResult) = 0;
    virtual OPHRESULT Data(IOPDataSet** AResult) = 0;
    virtual OPHRESULT GetHandle(OPWindowId* AResult) = 0;
    virtual OPHRESULT GetRecordReestrID(int32_t* AResult) = 0;
};

// A list window of registers: its register, the register of its current record and its data.
class IOPSpisForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{05886F39-B1A7-4537-BAA3-6BFD04D4312B}");
    virtual OPHRESULT ReestrID(int32_t* AResult) = 0;
    virtual OPHRESULT Data(IOPDataSet** AResult) = 0; // nil when the grid has no data
    virtual OPHRESULT GetRecordReestrID(int32_t* AResult) = 0;
};

// A window over a set of records that a plug-in opened (the operations protocol): the type the plug-in
// gave it, its data, a total the plug-in counted itself and its procedure for a double click.
class IOPStandardForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{20B66E09-C14B-4439-8C81-FC603CC1C61D}");
    virtual OPHRESULT TypeGUID(OPString* AResult) = 0;
    virtual OPHRESULT Data(IOPDataSet** AResult) = 0; // nil when the window shows no data
    virtual OPHRESULT SetTotalRecordCount(int32_t AValue) = 0;
    virtual OPHRESULT SetEventDataDblClickEvent(TOPNotifyProc ACode, void* AData) = 0;
};

// The mass-operation window: its object list (not owned by the wrapper), its status-panel gauge, and the
// gauge shown or hidden; its operation menu is menu 1 of IOPMenu.
class IOPMassOperForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{D312A249-E0C9-4E3E-9F6E-0A1EFD51F18C}");
    virtual OPHRESULT Data(IOPDataSet** AResult) = 0;
    virtual OPHRESULT GetProgressBar(IOPProgressBar** AResult) = 0;
    virtual OPHRESULT SetProgressBarVisible(OPBool AVisible) = 0;
};

// A page a plug-in adds to a register filter window: the plug-in writes the query of its condition (the
// IDs of the register's records), its readable text and an Exists text; the window reads them each
// time it builds its filter.
class IOPFilterTab : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{3E0B5C1A-7F43-4B8E-9C2D-5A61E4F09B27}");
    virtual OPHRESULT SetWhereSQLText(OPString AValue) = 0;
    virtual OPHRESULT SetDescText(OPString AValue) = 0;
    virtual OPHRESULT SetExistsSQLText(OPString AValue) = 0;
    virtual OPHRESULT SetFilterButtonAction(IOPAction* AAction) = 0;
};

// A register filter window offered to the filter plug-ins. A window answers OP_E_NOTIMPL for what it
// does not do.
class IOPFilterForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{A9295C51-B567-4C3F-9282-34107F76883E}");
    // AReserved is not read; the page goes before the window's last page ("SQL").
    virtual OPHRESULT CreateNewTab(IOPUnknown* AReserved, OPString ACaption, OPBool AShowExistsPanel, IOPFilterTab** AResult) = 0;
    // The window shown for a plug-in's special conditions: 1 applied, 2 cancelled.
    virtual OPHRESULT ShowForSpecialFilteringConditions(int32_t* AResult) = 0;
    virtual OPHRESULT GetWhereFilterSQL(OPString* AResult) = 0;
    virtual OPHRESULT GetFilterStr(OPString* AResult) = 0;
};

// Grid event data: IOPEventGridDrawCellInfo and IOPEventGridMenuPopupInfo share one GUID; the event
// that brings them tells which.
class IOPEventGridDrawCellInfo : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{9A8CE05B-0396-4EDB-9080-FB266CE199B8}");
    virtual OPHRESULT FieldName(OPString* AName) = 0;
    virtual OPHRESULT Index(int32_t* AValue) = 0;
    virtual OPHRESULT Text(OPString* AValue) = 0;
    virtual OPHRESULT Selected(OPBool* AValue) = 0;
    virtual OPHRESULT Focused(OPBool* AValue) = 0;
    virtual OPHRESULT Values(int32_t AIndex, OPVariant* AValue) = 0;
    virtual OPHRESULT ValueByFieldName(OPString AFieldName, OPVariant* AValue) = 0;
    virtual OPHRESULT IndexByFieldName(OPString AFieldName, int32_t* AValue) = 0;
    virtual OPHRESULT SetFontColor(int32_t AColor) = 0;
    virtual OPHRESULT SetBrushColor(int32_t AColor) = 0;
};

class IOPEventGridMenuPopupInfo : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{9A8CE05B-0396-4EDB-9080-FB266CE199B8}");
    virtual OPHRESULT GetPopupType(int32_t* AValue) = 0;
};

// A small window of the program offered to the simple-form plug-ins (the public cadastral data window):
// its class name, and an information message shown over it.
class IOPSimpleForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{77C9720B-2900-42AF-876C-08418BAA70A7}");
    virtual OPHRESULT ClassName(OPString* AResult) = 0;
    virtual OPHRESULT ShowInfoMsg(OPString AText) = 0;
};

// The query library window: the query type it was opened for (empty: the program's own library) and its
// list of queries. The window also answers IOPGrid, IOPMenu (menu 1, the grid's popup), IOPActions and
// IOPToolBar.
class IOPQueryLibraryForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{A3D30C93-2CD9-41C9-BD78-B5CEB64238FB}");
    virtual OPHRESULT GetTypeGUID(OPString* AResult) = 0;
    virtual OPHRESULT Data(IOPDataSet** AResult) = 0;
};

// The query editor: the query type, the query's key and a warning shown over the editor. The editor
// also answers IOPToolBar (1 the top tool bar, 2 the parameters' one) and IOPControlsInteraction.
class IOPQueryLibraryEditorForm : public IOPUnknown {
public:
    static constexpr OPGUID IID = OPGuid("{5A2E6C04-C440-40C4-95F4-C2B6DA5A1B05}");
    virtual OPHRESULT GetTypeGUID(OPString* AResult) = 0;
    virtual OPHRESULT GetRecordID(int32_t* AResult) = 0;
    virtual OPHRESULT ShowWarningPanel(OPString AText) = 0;
};

inline constexpr OPGUID IID_IOPStandardForm = IOPStandardForm::IID;
inline constexpr OPGUID IID_IOPMassOperForm = IOPMassOperForm::IID;
inline constexpr OPGUID IID_IOPQueryLibraryForm = IOPQueryLibraryForm::IID;
inline constexpr OPGUID IID_IOPQueryLibraryEditorForm = IOPQueryLibraryEditorForm::IID;
inline constexpr OPGUID IID_IOPSimpleForm = IOPSimpleForm::IID;
inline constexpr OPGUID IID_IOPSpisForm = IOPSpisForm::IID;
inline constexpr OPGUID IID_IOPFilterForm = IOPFilterForm::IID;

// ---- the exports of a plug-in library (only Zorv_InitPluginCore is required)

extern "C" {
using TInitPluginCore = OPHRESULT (*)(IOPAppCore* AAppCore, IOPUnknown** AResult);
using TInitFormPlugin = OPHRESULT (*)(IOPUnknown* AFormInterface, IOPUnknown** AResult);
using TInitDBConnection = OPHRESULT (*)(OPString AConnectionString, OPBool* AResult);
}
// Export names: "Zorv_InitPluginCore" (TInitPluginCore), "Zorv_InitDBConnection" (TInitDBConnection) and the
// form exports (TInitFormPlugin, the form's interface of its kind as the argument): "Zorv_InitCardFormPlugin"
// (IOPCardForm), "Zorv_InitMainFormPlugin" (IOPMainForm), "Zorv_InitOperationsProtocolFormPlugin",
// "Zorv_InitMassOperFormPlugin", "Zorv_InitQueryLibraryFormPlugin", "Zorv_InitQueryLibraryEditorFormPlugin",
// "Zorv_InitSimpleFormPlugin", "Zorv_InitSpisFormPlugin", "Zorv_InitFilterFormPlugin".

/*
 * Adapts host datasets and their fields to the interfaces that plug-ins call. TPluginDataSet
 * forwards to a db::TDataSet and hands out TPluginField objects, which forward to a db::TField of
 * that dataset. Method bodies run as lambdas inside HostCall, under their interface name, so
 * errors thrown in them pass through it. Client datasets and TOrmelQuery are told apart by
 * dynamic_cast wherever SQL text, parameters, indexes or applying updates differ. The value
 * setters do not change the dataset's state, so a plug-in calls Edit or Insert itself before it
 * writes and then Post or PostAndApply.
 */
#include "client/plugins/PluginDataSet.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginTypes.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "shared/OrmelQuery.h"

#include <cstring>

namespace ormel::client::plugins {

namespace {

// Ties one interface type code to the host's own field type. Several codes may share a host type,
// so the table can be read exactly from code to type but only approximately back.
struct TCodeType {
    const char* Name;
    // False marks a code that is known by name but for which no field can be made. Such rows carry
    // ftUnknown as their type, and FieldTypeOfCode rejects them with the name in the message.
    bool HasClass;
    TFieldType Type;
};

// The interface's list of field types in order; the position is the code.
constexpr TCodeType kCodes[52] = {{"ftUnknown", false, TFieldType::ftUnknown}, {"ftString", true, TFieldType::ftString},
    {"ftSmallint", true, TFieldType::ftSmallint}, {"ftInteger", true, TFieldType::ftInteger},
    {"ftWord", true, TFieldType::ftWord}, {"ftBoolean", true, TFieldType::ftBoolean}, {"ftFloat", true, TFieldType::ftFloat},
    {"ftCurrency", true, TFieldType::ftCurrency}, {"ftBCD", true, TFieldType::ftBCD}, {"ftDate", true, TFieldType::ftDate},
    {"ftTime", true, TFieldType::ftTime}, {"ftDateTime", true, TFieldType::ftDateTime}, {"ftBytes", true, TFieldType::ftBytes},
    {"ftVarBytes", true, TFieldType::ftVarBytes}, {"ftAutoInc", true, TFieldType::ftAutoInc},
    {"ftBlob", true, TFieldType::ftBlob}, {"ftMemo", true, TFieldType::ftMemo}, {"ftGraphic", true, TFieldType::ftGraphic},
    {"ftFmtMemo", true, TFieldType::ftMemo}, {"ftParadoxOle", true, TFieldType::ftBlob}, {"ftDBaseOle", true, TFieldType::ftBlob},
    {"ftTypedBinary", true, TFieldType::ftBlob}, {"ftCursor", false, TFieldType::ftUnknown},
    {"ftFixedChar", true, TFieldType::ftString}, {"ftWideString", true, TFieldType::ftWideString},
    {"ftLargeint", true, TFieldType::ftLargeint}, {"ftADT", false, TFieldType::ftUnknown},
    {"ftArray", false, TFieldType::ftUnknown}, {"ftReference", false, TFieldType::ftUnknown},
    {"ftDataSet", true, TFieldType::ftDataSet}, {"ftOraBlob", true, TFieldType::ftBlob}, {"ftOraClob", true, TFieldType::ftMemo},
    {"ftVariant", false, TFieldType::ftUnknown}, {"ftInterface", false, TFieldType::ftUnknown},
    {"ftIDispatch", false, TFieldType::ftUnknown}, {"ftGuid", true, TFieldType::ftGuid},
    {"ftTimeStamp", true, TFieldType::ftTimeStamp}, {"ftFMTBcd", true, TFieldType::ftFMTBcd},
    {"ftFixedWideChar", true, TFieldType::ftWideString}, {"ftWideMemo", true, TFieldType::ftWideMemo},
    {"ftOraTimeStamp", true, TFieldType::ftTimeStamp}, {"ftOraInterval", false, TFieldType::ftUnknown},
    {"ftLongWord", true, TFieldType::ftLargeint}, {"ftShortint", true, TFieldType::ftSmallint},
    {"ftByte", true, TFieldType::ftSmallint}, {"ftExtended", true, TFieldType::ftFloat},
    {"ftConnection", false, TFieldType::ftUnknown}, {"ftParams", false, TFieldType::ftUnknown},
    {"ftStream", false, TFieldType::ftUnknown}, {"ftTimeStampOffset", true, TFieldType::ftTimeStamp},
    {"ftObject", false, TFieldType::ftUnknown}, {"ftSingle", true, TFieldType::ftFloat}};

// Pairs a host field type with the class name that GetClassName reports to plug-ins.
struct TFieldClass {
    TFieldType Type;
    const char* ClassName;
};
// Keyed by host type, not by interface code, so codes that share a type also share a class name: a
// field created with code 19 (ftFmtMemo) is held as ftMemo and reports TMemoField. A type occurs
// here once at most; one without a row is reported as TField.
constexpr TFieldClass kClasses[] = {{TFieldType::ftString, "TStringField"}, {TFieldType::ftWideString, "TWideStringField"},
    {TFieldType::ftSmallint, "TSmallintField"}, {TFieldType::ftInteger, "TIntegerField"}, {TFieldType::ftWord, "TWordField"},
    {TFieldType::ftLargeint, "TLargeintField"}, {TFieldType::ftAutoInc, "TAutoIncField"},
    {TFieldType::ftBoolean, "TBooleanField"}, {TFieldType::ftFloat, "TFloatField"}, {TFieldType::ftCurrency, "TCurrencyField"},
    {TFieldType::ftBCD, "TBCDField"}, {TFieldType::ftFMTBcd, "TFMTBCDField"}, {TFieldType::ftDate, "TDateField"},
    {TFieldType::ftTime, "TTimeField"}, {TFieldType::ftDateTime, "TDateTimeField"},
    {TFieldType::ftTimeStamp, "TSQLTimeStampField"}, {TFieldType::ftMemo, "TMemoField"},
    {TFieldType::ftWideMemo, "TWideMemoField"}, {TFieldType::ftBlob, "TBlobField"}, {TFieldType::ftGraphic, "TGraphicField"},
    {TFieldType::ftBytes, "TBytesField"}, {TFieldType::ftVarBytes, "TVarBytesField"}, {TFieldType::ftGuid, "TGuidField"},
    {TFieldType::ftDataSet, "TDataSetField"}};

// Decides which fields the blob methods of TPluginField serve. ftBytes and ftVarBytes are not
// among them, so GetBlobSize gives 0 for such a field even when it holds data.
bool IsBlob(const db::TField& f)
{
    const TFieldType t = f.DataType();
    return t == TFieldType::ftBlob || t == TFieldType::ftMemo || t == TFieldType::ftWideMemo || t == TFieldType::ftGraphic;
}
// Gates the currency flag and the precision. Codes 46 (ftExtended) and 52 (ftSingle) map to
// ftFloat and so count, while the BCD types do not.
bool IsFloat(const db::TField& f)
{
    return f.DataType() == TFieldType::ftFloat || f.DataType() == TFieldType::ftCurrency;
}
bool IsNumeric(const db::TField& f)
{
    return IsNumericFieldType(f.DataType());
}
bool IsDateTime(const db::TField& f)
{
    return IsDateTimeFieldType(f.DataType());
}

// Being noreturn, it lets ParamsOf end in this call although that function must return a
// reference.
[[noreturn]] void UnsupportedDataSet()
{
    throw EOrmelError(QStringLiteral("Неподдерживаемый тип набора данных"));
}

// Reaches the parameters through the concrete class, trying the two supported kinds in turn. A
// dataset of another kind raises an error, as there is no parameter list to refer to.
db::TParams& ParamsOf(db::TDataSet* ds)
{
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(ds))
        return cds->Params();
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ds))
        return q->Params();
    UnsupportedDataSet();
}

// Called first in the index methods, because these then go through the base class, which would
// accept a dataset of any kind. The check limits them to client datasets and queries.
void CheckIndexKind(db::TDataSet* ds)
{
    if (!dynamic_cast<db::TClientDataSet*>(ds) && !dynamic_cast<shared::TOrmelQuery*>(ds))
        UnsupportedDataSet();
}

// Several key values travel as an array.
Variant KeyValues(const OPVariant* AValue)
{
    return FromOPVariant(AValue);
}

} // namespace

// Turns a plug-in's code into a host type. Codes start at 1 while the array starts at 0, so code 4
// reads kCodes[3] and gives ftInteger. Code 1 is in range but has no field class, so it fails at
// the second check.
TFieldType FieldTypeOfCode(int32_t ACode)
{
    // The limit 52 equals the length of kCodes, and CodeOfFieldType loops to the same number. All
    // three must change together when a code is added, and new rows belong at the end, since
    // inserting one would shift the codes after it.
    if (ACode < 1 || ACode > 52)
        throw EOrmelError(QStringLiteral("Неподдерживаемый тип поля"));
    const TCodeType& c = kCodes[ACode - 1];
    if (!c.HasClass)
        throw EOrmelError(QStringLiteral("Тип поля %1 не имеет класса поля").arg(QLatin1String(c.Name)));
    return c.Type;
}

// Searches from the start, so the first code wins where several share a type: ftMemo gives 17 even
// if the field was created with 19 or 32, and ftLargeint gives 26 even for a field created with
// 43. A type without a row gives 1, the code of ftUnknown.
int32_t CodeOfFieldType(TFieldType AType)
{
    for (int i = 0; i < 52; ++i)
        if (kCodes[i].Type == AType && (kCodes[i].HasClass || AType == TFieldType::ftUnknown))
            return i + 1;
    return 1;
}

// ---- TPluginDataSet

TPluginDataSet::TPluginDataSet(db::TDataSet* ADataSet, bool AFreeDataSetOnDestroy)
    : FDataSet(ADataSet)
    , FFreeDataSetOnDestroy(AFreeDataSetOnDestroy)
{
}

// Frees the dataset only when the wrapper was made as its owner. Otherwise the dataset belongs to
// the host and has to outlive the wrapper, since the methods use FDataSet without checking it.
TPluginDataSet::~TPluginDataSet()
{
    if (FFreeDataSetOnDestroy && FDataSet)
        services::FreeCDS(FDataSet);
}

// Makes a temporary client dataset together with the wrapper that owns it. The condition 1=0
// matches no row, so the query itself supplies no records. An empty name leaves the dataset's name
// as it was created.
TPluginDataSet* TPluginDataSet::CreateOwned(const QString& AName)
{
    std::unique_ptr<TOrmelClientDataSet> ds = services::CreateTempDataSet(QStringLiteral("select null where 1=0"), true);
    if (!AName.isEmpty())
        ds->SetName(AName);
    // The unique_ptr gives up the dataset here and the flag true makes the wrapper responsible for
    // it; without the flag the destructor would leave it allocated.
    return new TPluginDataSet(ds.release(), true);
}

// Goes back from an interface pointer to the host's dataset. The result is null when As finds no
// TPluginDataSet behind the pointer, so callers must check it. Ownership does not move: a wrapper
// that owns the dataset will still free it.
db::TDataSet* TPluginDataSet::HostDataSet(IOPDataSet* ADataSet)
{
    auto* w = TPluginHostObject::As<TPluginDataSet>(ADataSet);
    return w ? w->FDataSet : nullptr;
}

// The macro contains the return, so anything that must be done before the call, such as presetting
// a result, has to stand above it. NAME must be a string literal because it is joined to the
// prefix by the compiler. The variadic part lets a body contain commas outside parentheses.
#define DS_CALL(NAME, ...) return HostCall("IOPDataSet." NAME, [&] __VA_ARGS__)

OPHRESULT TPluginDataSet::GetActive(OPBool* AResult)
{
    DS_CALL("GetActive", { *AResult = ToOPBool(FDataSet->Active()); });
}
OPHRESULT TPluginDataSet::SetActive(OPBool AValue)
{
    DS_CALL("SetActive", { FDataSet->SetActive(FromOPBool(AValue)); });
}
// A client dataset takes the text as its command, a query as its SQL. For another kind the call
// does nothing and raises no error, unlike the parameter methods.
OPHRESULT TPluginDataSet::SetSQLText(OPString AValue)
{
    DS_CALL("SetSQLText", {
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(FDataSet))
            cds->SetCommandText(FromOP(AValue));
        else if (auto* q = dynamic_cast<shared::TOrmelQuery*>(FDataSet))
            q->SetSQL(FromOP(AValue));
    });
}
// The text stays empty for a dataset that is neither a client dataset nor a query, so an empty
// answer does not prove that no SQL was set.
OPHRESULT TPluginDataSet::GetSQLText(OPString* AResult)
{
    DS_CALL("GetSQLText", {
        QString sql;
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(FDataSet))
            sql = cds->CommandText();
        else if (auto* q = dynamic_cast<shared::TOrmelQuery*>(FDataSet))
            sql = q->SQL();
        SetOut(AResult, sql);
    });
}
OPHRESULT TPluginDataSet::GetRecNo(int32_t* AResult)
{
    DS_CALL("GetRecNo", { *AResult = FDataSet->RecNo(); });
}
OPHRESULT TPluginDataSet::SetRecNo(int32_t AValue)
{
    DS_CALL("SetRecNo", { FDataSet->SetRecNo(AValue); });
}
OPHRESULT TPluginDataSet::GetIndexFieldNames(OPString* AResult)
{
    DS_CALL("GetIndexFieldNames", {
        CheckIndexKind(FDataSet);
        SetOut(AResult, FDataSet->IndexFieldNames());
    });
}
OPHRESULT TPluginDataSet::SetIndexFieldNames(OPString AValue)
{
    DS_CALL("SetIndexFieldNames", {
        CheckIndexKind(FDataSet);
        FDataSet->SetIndexFieldNames(FromOP(AValue));
    });
}
// The mask 0x3F keeps the six lowest option bits, so 0x41 becomes 0x01 before it reaches the
// dataset. For a query the expression and non-maintained bits are dropped silently as well. The
// last argument is accepted but not used.
OPHRESULT TPluginDataSet::AddIndex(
    OPString AName, OPString AFields, int32_t AOptions, OPString ADescFields, OPString ACaseInsFields, int32_t)
{
    DS_CALL("AddIndex", {
        CheckIndexKind(FDataSet);
        db::TIndexOptions options = db::TIndexOptions(AOptions & 0x3F);
        if (dynamic_cast<shared::TOrmelQuery*>(FDataSet)) // the query kind knows no expression or maintenance option
            options &= ~db::TIndexOptions(db::ixExpression | db::ixNonMaintained);
        FDataSet->AddIndex(FromOP(AName), FromOP(AFields), options, FromOP(ADescFields), FromOP(ACaseInsFields));
    });
}
OPHRESULT TPluginDataSet::DeleteIndex(OPString AName)
{
    DS_CALL("DeleteIndex", {
        CheckIndexKind(FDataSet);
        FDataSet->DeleteIndex(FromOP(AName));
    });
}
OPHRESULT TPluginDataSet::GetIndexName(OPString* AResult)
{
    DS_CALL("GetIndexName", {
        CheckIndexKind(FDataSet);
        SetOut(AResult, FDataSet->IndexName());
    });
}
OPHRESULT TPluginDataSet::SetIndexName(OPString AValue)
{
    DS_CALL("SetIndexName", {
        CheckIndexKind(FDataSet);
        FDataSet->SetIndexName(FromOP(AValue));
    });
}
// Passes on the filter expression only; whether filtering is switched on is set separately through
// SetFiltered.
OPHRESULT TPluginDataSet::SetFilter(OPString AValue)
{
    DS_CALL("SetFilter", { FDataSet->SetFilter(FromOP(AValue)); });
}
OPHRESULT TPluginDataSet::GetFilter(OPString* AResult)
{
    DS_CALL("GetFilter", { SetOut(AResult, FDataSet->Filter()); });
}
OPHRESULT TPluginDataSet::SetFiltered(OPBool AValue)
{
    DS_CALL("SetFiltered", { FDataSet->SetFiltered(FromOPBool(AValue)); });
}
OPHRESULT TPluginDataSet::GetFiltered(OPBool* AResult)
{
    DS_CALL("GetFiltered", { *AResult = ToOPBool(FDataSet->Filtered()); });
}
// An unknown name is not an error here: the result stays null and the plug-in has to test it. The
// methods that use FieldByName need a field that exists.
OPHRESULT TPluginDataSet::GetField(OPString AFieldName, IOPField** AResult)
{
    // Done before the lookup so that the caller does not read an old pointer when the field is
    // missing or the lookup fails.
    if (AResult)
        *AResult = nullptr;
    DS_CALL("GetField", {
        if (db::TField* f = FDataSet->FindField(FromOP(AFieldName)))
            SetOutIntf<IOPField>(AResult, new TPluginField(f));
    });
}
OPHRESULT TPluginDataSet::GetValueAsStr(OPString AFieldName, OPString* AResult)
{
    DS_CALL("GetValueAsStr", { SetOut(AResult, FDataSet->FieldByName(FromOP(AFieldName)).AsString()); });
}
OPHRESULT TPluginDataSet::SetValueAsStr(OPString AFieldName, OPString AValue)
{
    DS_CALL("SetValueAsStr", { FDataSet->FieldByName(FromOP(AFieldName)).SetAsString(FromOP(AValue)); });
}
// The default covers both a missing field and a null value. With the default "-", a null field
// gives "-", but a field holding an empty string gives the empty string, because it is not null.
OPHRESULT TPluginDataSet::GetValueAsStrDef(OPString AFieldName, OPString ADefault, OPString* AResult)
{
    // Written ahead of the lookup, so the default is already in place whichever way the call ends;
    // the body replaces it only when there is a real value. The other Def methods follow the same
    // order.
    SetOut(AResult, FromOP(ADefault));
    DS_CALL("GetValueAsStrDef", {
        if (db::TField* f = FDataSet->FindField(FromOP(AFieldName)); f && !f->IsNull())
            SetOut(AResult, f->AsString());
    });
}
OPHRESULT TPluginDataSet::GetValueAsInt(OPString AFieldName, int32_t* AResult)
{
    DS_CALL("GetValueAsInt", { *AResult = FDataSet->FieldByName(FromOP(AFieldName)).AsInteger(); });
}
OPHRESULT TPluginDataSet::SetValueAsInt(OPString AFieldName, int32_t AValue)
{
    DS_CALL("SetValueAsInt", { FDataSet->FieldByName(FromOP(AFieldName)).SetAsInteger(AValue); });
}
// Only a missing or null field leaves the default in place. With a default of -1, a stored 0 is
// returned as 0.
OPHRESULT TPluginDataSet::GetValueAsIntDef(OPString AFieldName, int32_t ADefault, int32_t* AResult)
{
    if (AResult)
        *AResult = ADefault;
    DS_CALL("GetValueAsIntDef", {
        if (db::TField* f = FDataSet->FindField(FromOP(AFieldName)); f && !f->IsNull())
            *AResult = f->AsInteger();
    });
}
OPHRESULT TPluginDataSet::GetValueAsInt64(OPString AFieldName, int64_t* AResult)
{
    DS_CALL("GetValueAsInt64", { *AResult = FDataSet->FieldByName(FromOP(AFieldName)).AsLargeInt(); });
}
OPHRESULT TPluginDataSet::SetValueAsInt64(OPString AFieldName, int64_t AValue)
{
    DS_CALL("SetValueAsInt64", { FDataSet->FieldByName(FromOP(AFieldName)).SetAsLargeInt(AValue); });
}
OPHRESULT TPluginDataSet::GetValueAsInt64Def(OPString AFieldName, int64_t ADefault, int64_t* AResult)
{
    if (AResult)
        *AResult = ADefault;
    DS_CALL("GetValueAsInt64Def", {
        if (db::TField* f = FDataSet->FindField(FromOP(AFieldName)); f && !f->IsNull())
            *AResult = f->AsLargeInt();
    });
}
// Dates cross the interface as text. A null field gives the text of a default TDateTime, not an
// error, so a plug-in that must tell null apart should ask GetValueIsNull or use the Def method.
OPHRESULT TPluginDataSet::GetValueAsDateTime(OPString AFieldName, OPString* AResult)
{
    DS_CALL("GetValueAsDateTime", {
        db::TField& f = FDataSet->FieldByName(FromOP(AFieldName));
        SetOut(AResult, DateTimeToText(f.IsNull() ? TDateTime() : f.AsDateTime()));
    });
}
OPHRESULT TPluginDataSet::SetValueAsDateTime(OPString AFieldName, OPString AValue)
{
    DS_CALL("SetValueAsDateTime", {
        db::TField& f = FDataSet->FieldByName(FromOP(AFieldName));
        f.SetAsDateTime(TextToDateTime(FromOP(AValue)));
    });
}
OPHRESULT TPluginDataSet::GetValueAsDateTimeDef(OPString AFieldName, OPString ADefault, OPString* AResult)
{
    SetOut(AResult, FromOP(ADefault));
    DS_CALL("GetValueAsDateTimeDef", {
        if (db::TField* f = FDataSet->FindField(FromOP(AFieldName)); f && !f->IsNull())
            SetOut(AResult, DateTimeToText(f->AsDateTime()));
    });
}
// Unlike the typed getters, this one keeps null visible: a null field arrives as a Null variant
// and not as a zero or an empty text.
OPHRESULT TPluginDataSet::GetValueAsVariant(OPString AFieldName, OPVariant* AResult)
{
    OPVariantClear(AResult);
    DS_CALL("GetValueAsVariant", {
        const db::TField& f = FDataSet->FieldByName(FromOP(AFieldName));
        ToOPVariant(f.IsNull() ? Variant::Null() : f.Value(), AResult);
    });
}
OPHRESULT TPluginDataSet::SetValueAsVariant(OPString AFieldName, const OPVariant* AValue)
{
    DS_CALL("SetValueAsVariant", { FDataSet->FieldByName(FromOP(AFieldName)).SetValue(FromOPVariant(AValue)); });
}
OPHRESULT TPluginDataSet::GetValueAsVariantDef(OPString AFieldName, const OPVariant* ADefault, OPVariant* AResult)
{
    // The old content is released first and the default copied in after it; the reverse order
    // would wipe the default. Without a default the result stays cleared when the field is missing
    // or null.
    OPVariantClear(AResult);
    if (ADefault && AResult)
        OPVariantCopy(AResult, ADefault);
    DS_CALL("GetValueAsVariantDef", {
        if (db::TField* f = FDataSet->FindField(FromOP(AFieldName)); f && !f->IsNull())
            ToOPVariant(f->Value(), AResult);
    });
}
OPHRESULT TPluginDataSet::GetValueIsNull(OPString AFieldName, OPBool* AResult)
{
    DS_CALL("GetValueIsNull", { *AResult = ToOPBool(FDataSet->FieldByName(FromOP(AFieldName)).IsNull()); });
}
OPHRESULT TPluginDataSet::SetValueNull(OPString AFieldName)
{
    DS_CALL("SetValueNull", { FDataSet->FieldByName(FromOP(AFieldName)).Clear(); });
}
// Works on client datasets and queries alone, as ParamsOf raises an error for other kinds. The
// result is cleared beforehand, so it holds no old value if that happens.
OPHRESULT TPluginDataSet::GetParamValueAsVariant(OPString AParamName, OPVariant* AResult)
{
    OPVariantClear(AResult);
    DS_CALL("GetParamValueAsVariant", { ToOPVariant(ParamsOf(FDataSet).ParamByName(FromOP(AParamName)).Value(), AResult); });
}
OPHRESULT TPluginDataSet::SetParamValueAsVariant(OPString AParamName, const OPVariant* AValue)
{
    DS_CALL("SetParamValueAsVariant", { ParamsOf(FDataSet).ParamByName(FromOP(AParamName)).SetValue(FromOPVariant(AValue)); });
}
// Adds a field to a closed dataset. The code is checked before the open state, so a bad code is
// reported first even on an open dataset. String types, among them code 24 (ftFixedChar), start
// with size 20 and the rest with 0; SetSize on the returned field can change it.
OPHRESULT TPluginDataSet::CreateField(int32_t AFieldType, OPString AFieldName, IOPField** AResult)
{
    if (AResult)
        *AResult = nullptr;
    DS_CALL("CreateField", {
        const TFieldType type = FieldTypeOfCode(AFieldType);
        if (FDataSet->Active())
            throw EOrmelError(QStringLiteral("Cannot perform this operation on an open dataset"));
        const int size = type == TFieldType::ftString || type == TFieldType::ftWideString ? 20 : 0;
        db::TField& f = FDataSet->AddField(FromOP(AFieldName), type, size);
        SetOutIntf<IOPField>(AResult, new TPluginField(&f));
    });
}
OPHRESULT TPluginDataSet::HasField(OPString AFieldName, OPBool* AResult)
{
    DS_CALL("HasField", { *AResult = ToOPBool(FDataSet->FindField(FromOP(AFieldName)) != nullptr); });
}
OPHRESULT TPluginDataSet::Open()
{
    DS_CALL("Open", { FDataSet->Open(); });
}
OPHRESULT TPluginDataSet::Cancel()
{
    DS_CALL("Cancel", { FDataSet->Cancel(); });
}
OPHRESULT TPluginDataSet::Close()
{
    DS_CALL("Close", { FDataSet->Close(); });
}
OPHRESULT TPluginDataSet::Edit()
{
    DS_CALL("Edit", { FDataSet->Edit(); });
}
OPHRESULT TPluginDataSet::Insert()
{
    DS_CALL("Insert", { FDataSet->Insert(); });
}
OPHRESULT TPluginDataSet::Post()
{
    DS_CALL("Post", { FDataSet->Post(); });
}
// Posts the current record and makes sure it is written out. It demands edit or insert state up
// front, so there is always a record in progress to post. A client dataset needs the extra
// ApplyUpdates step, as its post alone does not send the change.
OPHRESULT TPluginDataSet::PostAndApply()
{
    DS_CALL("PostAndApply", {
        if (FDataSet->State() != db::dsEdit && FDataSet->State() != db::dsInsert)
            throw EOrmelError(QStringLiteral("Dataset not in edit or insert mode"));
        FDataSet->Post();
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(FDataSet)) {
            // Any reported error count above 0 becomes an exception. The post is already done by
            // then, so the failure concerns the applying and does not return the record to edit
            // state here.
            if (cds->ApplyUpdates(0) > 0)
                throw EOrmelError(QStringLiteral("Изменения не сохранены"));
        } else if (!dynamic_cast<shared::TOrmelQuery*>(FDataSet)) // the query kind writes at the post
            throw EOrmelError(QStringLiteral("Обработка для класса набора данных не назначена"));
    });
}
OPHRESULT TPluginDataSet::First()
{
    DS_CALL("First", { FDataSet->First(); });
}
OPHRESULT TPluginDataSet::Last()
{
    DS_CALL("Last", { FDataSet->Last(); });
}
OPHRESULT TPluginDataSet::Next()
{
    DS_CALL("Next", { FDataSet->Next(); });
}
OPHRESULT TPluginDataSet::Prior()
{
    DS_CALL("Prior", { FDataSet->Prior(); });
}
// Nothing in this class pairs the two calls, so a plug-in must call EnableControls itself, also
// when its work in between fails.
OPHRESULT TPluginDataSet::DisableControls()
{
    DS_CALL("DisableControls", { FDataSet->DisableControls(); });
}
OPHRESULT TPluginDataSet::EnableControls()
{
    DS_CALL("EnableControls", { FDataSet->EnableControls(); });
}
// A closed dataset answers 0 without being asked for its count, so 0 may mean either closed or
// empty.
OPHRESULT TPluginDataSet::RecordCount(int32_t* AResult)
{
    DS_CALL("RecordCount", { *AResult = FDataSet->Active() ? FDataSet->RecordCount() : 0; });
}
OPHRESULT TPluginDataSet::Locate(OPString AKeyFields, const OPVariant* AKeyValues, OPBool* AResult)
{
    DS_CALL("Locate", { *AResult = ToOPBool(FDataSet->Locate(FromOP(AKeyFields), KeyValues(AKeyValues))); });
}
// The result is cleared before the search so that a failed call does not leave an earlier variant
// behind. Key values pass through KeyValues as in Locate, a single value or an array.
OPHRESULT TPluginDataSet::Lookup(OPString AKeyFields, const OPVariant* AKeyValues, OPString AResultFields, OPVariant* AResult)
{
    OPVariantClear(AResult);
    DS_CALL(
        "Lookup", { ToOPVariant(FDataSet->Lookup(FromOP(AKeyFields), KeyValues(AKeyValues), FromOP(AResultFields)), AResult); });
}

#undef DS_CALL

// ---- TPluginField

#define F_CALL(NAME, ...) return HostCall("IOPField." NAME, [&] __VA_ARGS__)

OPHRESULT TPluginField::GetName(OPString* AResult)
{
    F_CALL("GetName", { SetOut(AResult, FField->FieldName()); });
}
OPHRESULT TPluginField::SetName(OPString)
{
    F_CALL("SetName", {});
} // the component name is the field name here
OPHRESULT TPluginField::GetDisplayLabel(OPString* AResult)
{
    F_CALL("GetDisplayLabel", { SetOut(AResult, FField->DisplayLabel()); });
}
OPHRESULT TPluginField::SetDisplayLabel(OPString AValue)
{
    F_CALL("SetDisplayLabel", { FField->SetDisplayLabel(FromOP(AValue)); });
}
OPHRESULT TPluginField::GetDisplayWidth(int32_t* AResult)
{
    F_CALL("GetDisplayWidth", { *AResult = FField->DisplayWidth(); });
}
OPHRESULT TPluginField::SetDisplayWidth(int32_t AValue)
{
    F_CALL("SetDisplayWidth", { FField->SetDisplayWidth(AValue); });
}
OPHRESULT TPluginField::GetEditMask(OPString* AResult)
{
    F_CALL("GetEditMask", { SetOut(AResult, FField->EditMask()); });
}
OPHRESULT TPluginField::SetEditMask(OPString AValue)
{
    F_CALL("SetEditMask", { FField->SetEditMask(FromOP(AValue)); });
}
OPHRESULT TPluginField::GetFieldName(OPString* AResult)
{
    F_CALL("GetFieldName", { SetOut(AResult, FField->FieldName()); });
}
OPHRESULT TPluginField::SetFieldName(OPString AValue)
{
    F_CALL("SetFieldName", { FField->SetFieldName(FromOP(AValue)); });
}
OPHRESULT TPluginField::GetVisible(OPBool* AResult)
{
    F_CALL("GetVisible", { *AResult = ToOPBool(FField->Visible()); });
}
OPHRESULT TPluginField::SetVisible(OPBool AValue)
{
    F_CALL("SetVisible", { FField->SetVisible(FromOPBool(AValue)); });
}
OPHRESULT TPluginField::GetSize(int32_t* AResult)
{
    F_CALL("GetSize", { *AResult = FField->Size(); });
}
OPHRESULT TPluginField::SetSize(int32_t AValue)
{
    F_CALL("SetSize", { FField->SetSize(AValue); });
}
// The size is that of the field's bytes, which are fetched in full just to be counted, so the call
// is costly for large values. A null value and a field that is no blob both give 0.
OPHRESULT TPluginField::GetBlobSize(int32_t* AResult)
{
    F_CALL("GetBlobSize", { *AResult = IsBlob(*FField) && !FField->IsNull() ? int32_t(FField->AsBytes().size()) : 0; });
}
// Returns the first code for the host type, so it can differ from the one given to SetBlobType:
// setting 32 (ftOraClob) stores ftMemo, which reads back as 17. The 0 for other fields lies
// outside the code range and cannot be mistaken for a type.
OPHRESULT TPluginField::GetBlobType(int32_t* AResult)
{
    F_CALL("GetBlobType", { *AResult = IsBlob(*FField) ? CodeOfFieldType(FField->DataType()) : 0; });
}
OPHRESULT TPluginField::SetBlobType(int32_t AValue)
{
    F_CALL("SetBlobType", {
        if (IsBlob(*FField))
            FField->SetBlobType(FieldTypeOfCode(AValue));
    });
}
// Looks the name up by host type, starting from the general name TField, which remains when no row
// matches.
OPHRESULT TPluginField::GetClassName(OPString* AResult)
{
    F_CALL("GetClassName", {
        QString name = QStringLiteral("TField");
        for (const TFieldClass& c : kClasses)
            if (c.Type == FField->DataType())
                name = QLatin1String(c.ClassName);
        SetOut(AResult, name);
    });
}
OPHRESULT TPluginField::GetNumericEditFormat(OPString* AResult)
{
    F_CALL("GetNumericEditFormat", { SetOut(AResult, IsNumeric(*FField) ? FField->EditFormat() : QString()); });
}
// Ignored without an error on a field that is not numeric; the matching getter then gives an empty
// text.
OPHRESULT TPluginField::SetNumericEditFormat(OPString AValue)
{
    F_CALL("SetNumericEditFormat", {
        if (IsNumeric(*FField))
            FField->SetEditFormat(FromOP(AValue));
    });
}
OPHRESULT TPluginField::GetNumericDisplayFormat(OPString* AResult)
{
    F_CALL("GetNumericDisplayFormat", { SetOut(AResult, IsNumeric(*FField) ? FField->DisplayFormat() : QString()); });
}
OPHRESULT TPluginField::SetNumericDisplayFormat(OPString AValue)
{
    F_CALL("SetNumericDisplayFormat", {
        if (IsNumeric(*FField))
            FField->SetDisplayFormat(FromOP(AValue));
    });
}
OPHRESULT TPluginField::GetFloatCurrency(OPBool* AResult)
{
    F_CALL("GetFloatCurrency", { *AResult = ToOPBool(IsFloat(*FField) && FField->IsCurrency()); });
}
// Takes effect on ftFloat and ftCurrency fields only and is otherwise skipped silently, so a
// plug-in can apply it to a mixed list of fields.
OPHRESULT TPluginField::SetFloatCurrency(OPBool AValue)
{
    F_CALL("SetFloatCurrency", {
        if (IsFloat(*FField))
            FField->SetCurrency(FromOPBool(AValue));
    });
}
OPHRESULT TPluginField::GetFloatPrecision(int32_t* AResult)
{
    F_CALL("GetFloatPrecision", { *AResult = IsFloat(*FField) ? FField->Precision() : 0; });
}
OPHRESULT TPluginField::SetFloatPrecision(int32_t AValue)
{
    F_CALL("SetFloatPrecision", {
        if (IsFloat(*FField))
            FField->SetPrecision(AValue);
    });
}
OPHRESULT TPluginField::GetDateTimeDisplayFormat(OPString* AResult)
{
    F_CALL("GetDateTimeDisplayFormat", { SetOut(AResult, IsDateTime(*FField) ? FField->DisplayFormat() : QString()); });
}
// Uses the same DisplayFormat property as the numeric method; the field's type decides which of
// the two pairs reaches it.
OPHRESULT TPluginField::SetDateTimeDisplayFormat(OPString AValue)
{
    F_CALL("SetDateTimeDisplayFormat", {
        if (IsDateTime(*FField))
            FField->SetDisplayFormat(FromOP(AValue));
    });
}
// A closed dataset gives an empty text, since there is no current record to read. GetAsInteger and
// GetAsInt64 answer 0 in the same case.
OPHRESULT TPluginField::GetAsString(OPString* AResult)
{
    F_CALL("GetAsString", { SetOut(AResult, FField->DataSet()->Active() ? FField->AsString() : QString()); });
}
OPHRESULT TPluginField::SetAsString(OPString AValue)
{
    F_CALL("SetAsString", { FField->SetAsString(FromOP(AValue)); });
}
OPHRESULT TPluginField::GetAsInteger(int32_t* AResult)
{
    F_CALL("GetAsInteger", { *AResult = FField->DataSet()->Active() ? FField->AsInteger() : 0; });
}
OPHRESULT TPluginField::SetAsInteger(int32_t AValue)
{
    F_CALL("SetAsInteger", { FField->SetAsInteger(AValue); });
}
// Here a closed dataset is an error, unlike in the other value getters, while a null value in an
// open one still gives the text of a default TDateTime.
OPHRESULT TPluginField::GetAsDateTime(OPString* AResult)
{
    F_CALL("GetAsDateTime", {
        if (!FField->DataSet()->Active())
            throw EOrmelError(QStringLiteral("Набор данных не открыт"));
        SetOut(AResult, DateTimeToText(FField->IsNull() ? TDateTime() : FField->AsDateTime()));
    });
}
OPHRESULT TPluginField::SetAsDateTime(OPString AValue)
{
    F_CALL("SetAsDateTime", { FField->SetAsDateTime(TextToDateTime(FromOP(AValue))); });
}
OPHRESULT TPluginField::GetAsInt64(int64_t* AResult)
{
    F_CALL("GetAsInt64", { *AResult = FField->DataSet()->Active() ? FField->AsLargeInt() : 0; });
}
OPHRESULT TPluginField::SetAsInt64(int64_t AValue)
{
    F_CALL("SetAsInt64", { FField->SetAsLargeInt(AValue); });
}
// Null stands for two cases, a closed dataset and a null value. The open state is tested first, so
// the field's value is not touched while the dataset is closed.
OPHRESULT TPluginField::GetAsVariant(OPVariant* AResult)
{
    OPVariantClear(AResult);
    F_CALL("GetAsVariant",
        { ToOPVariant(FField->DataSet()->Active() && !FField->IsNull() ? FField->Value() : Variant::Null(), AResult); });
}
OPHRESULT TPluginField::SetAsVariant(const OPVariant* AValue)
{
    F_CALL("SetAsVariant", { FField->SetValue(FromOPVariant(AValue)); });
}
// Copies the whole value into the caller's memory. No length is passed, so the buffer must hold at
// least as many bytes as GetBlobSize reports for the same record. A null buffer or an empty value
// copies nothing and is no error, but a field that is no blob raises one, where GetBlobSize would
// answer 0.
OPHRESULT TPluginField::CopyBlobData(void* ABuffer)
{
    F_CALL("CopyBlobData", {
        if (!IsBlob(*FField))
            throw EOrmelError(QStringLiteral("Поле не является Blob полем"));
        const QByteArray bytes = FField->IsNull() ? QByteArray() : FField->AsBytes();
        if (ABuffer && !bytes.isEmpty())
            std::memcpy(ABuffer, bytes.constData(), size_t(bytes.size()));
    });
}
OPHRESULT TPluginField::IsNull(OPBool* AResult)
{
    F_CALL("IsNull", { *AResult = ToOPBool(FField->IsNull()); });
}
OPHRESULT TPluginField::SetNull()
{
    F_CALL("SetNull", { FField->Clear(); });
}

#undef F_CALL

} // namespace ormel::client::plugins

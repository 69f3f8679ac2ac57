/*
 * Puts two adapters between a plug-in and the host's database classes: one around a dataset, one
 * around a single field. Calls arrive through the interface's virtual methods, which return a
 * status and hand any result back through a pointer. A plug-in reaches a value either by field
 * name on the dataset or through a field object it got from the dataset. Both adapters hold plain
 * pointers to host objects, so the order of destruction matters: a field adapter is usable only
 * while the field behind it lives. Two free functions translate between the interface's numeric
 * field types and the host's.
 */
#pragma once
// The datasets and fields a plug-in reads and writes: thin wrappers that turn the interface's types
// into the host's dataset operations. A wrapper made for the plug-in's own query owns its dataset
// (freed with its provider copy on the server); one over a host form's list never frees it.
#include "client/plugins/PluginObject.h"
#include "core/FieldType.h"

#include <QString>

namespace ormel::db {
// Forward declarations are enough because this header only stores and passes pointers; code that
// calls into the dataset or field needs their full headers.
class TDataSet;
class TField;
} // namespace ormel::db

namespace ormel::client::plugins {

class TPluginDataSet final : public TOPObject<true, IOPDataSet> {
public:
    // The flag settles ownership once, at construction. Passing true for a dataset that a form
    // also frees would lead to a double free, and passing false for one nobody else holds would
    // leak it.
    TPluginDataSet(db::TDataSet* ADataSet, bool AFreeDataSetOnDestroy);
    // Defined out of line because TDataSet is incomplete here, and deleting an incomplete type is
    // undefined when its destructor does real work.
    ~TPluginDataSet() override;
    // A dataset of its own for "select null where 1=0", named AName when given.
    static TPluginDataSet* CreateOwned(const QString& AName);
    // The host's dataset behind an interface a plug-in passes back (nullptr for a foreign one).
    static db::TDataSet* HostDataSet(IOPDataSet* ADataSet);
    // A borrowed pointer: the caller must not free it, nor keep it past the wrapper when the
    // wrapper owns the dataset.
    db::TDataSet* DataSet() const { return FDataSet; }

    // As in the rest of the interface, the return value is only the status and the answer goes to
    // AResult, so a caller checks the status before using the answer.
    OPHRESULT GetActive(OPBool* AResult) override;
    OPHRESULT SetActive(OPBool AValue) override;
    OPHRESULT SetSQLText(OPString AValue) override;
    OPHRESULT GetSQLText(OPString* AResult) override;
    OPHRESULT GetRecNo(int32_t* AResult) override;
    OPHRESULT SetRecNo(int32_t AValue) override;
    OPHRESULT GetIndexFieldNames(OPString* AResult) override;
    OPHRESULT SetIndexFieldNames(OPString AValue) override;
    OPHRESULT AddIndex(OPString AName, OPString AFields, int32_t AOptions, OPString ADescFields, OPString ACaseInsFields,
        int32_t AGroupingLevel) override;
    OPHRESULT DeleteIndex(OPString AName) override;
    OPHRESULT GetIndexName(OPString* AResult) override;
    OPHRESULT SetIndexName(OPString AValue) override;
    OPHRESULT SetFilter(OPString AValue) override;
    OPHRESULT GetFilter(OPString* AResult) override;
    OPHRESULT SetFiltered(OPBool AValue) override;
    OPHRESULT GetFiltered(OPBool* AResult) override;
    // The answer is an interface to a field object, not a value; use it when several properties of
    // one field are needed, and the by-name accessors below for a single value.
    OPHRESULT GetField(OPString AFieldName, IOPField** AResult) override;
    OPHRESULT GetValueAsStr(OPString AFieldName, OPString* AResult) override;
    OPHRESULT SetValueAsStr(OPString AFieldName, OPString AValue) override;
    // The Def forms take the fallback from the caller, in the same type as the result.
    OPHRESULT GetValueAsStrDef(OPString AFieldName, OPString ADefault, OPString* AResult) override;
    OPHRESULT GetValueAsInt(OPString AFieldName, int32_t* AResult) override;
    OPHRESULT SetValueAsInt(OPString AFieldName, int32_t AValue) override;
    OPHRESULT GetValueAsIntDef(OPString AFieldName, int32_t ADefault, int32_t* AResult) override;
    OPHRESULT GetValueAsInt64(OPString AFieldName, int64_t* AResult) override;
    OPHRESULT SetValueAsInt64(OPString AFieldName, int64_t AValue) override;
    OPHRESULT GetValueAsInt64Def(OPString AFieldName, int64_t ADefault, int64_t* AResult) override;
    // Dates cross the boundary as strings in both directions, here and in TPluginField, while
    // integers and variants keep their own types.
    OPHRESULT GetValueAsDateTime(OPString AFieldName, OPString* AResult) override;
    OPHRESULT SetValueAsDateTime(OPString AFieldName, OPString AValue) override;
    OPHRESULT GetValueAsDateTimeDef(OPString AFieldName, OPString ADefault, OPString* AResult) override;
    OPHRESULT GetValueAsVariant(OPString AFieldName, OPVariant* AResult) override;
    OPHRESULT SetValueAsVariant(OPString AFieldName, const OPVariant* AValue) override;
    OPHRESULT GetValueAsVariantDef(OPString AFieldName, const OPVariant* ADefault, OPVariant* AResult) override;
    OPHRESULT GetValueIsNull(OPString AFieldName, OPBool* AResult) override;
    OPHRESULT SetValueNull(OPString AFieldName) override;
    OPHRESULT GetParamValueAsVariant(OPString AParamName, OPVariant* AResult) override;
    OPHRESULT SetParamValueAsVariant(OPString AParamName, const OPVariant* AValue) override;
    // AFieldType is a number of the interface, not the host's TFieldType value; the conversion
    // functions at the end of this header define the mapping.
    OPHRESULT CreateField(int32_t AFieldType, OPString AFieldName, IOPField** AResult) override;
    OPHRESULT HasField(OPString AFieldName, OPBool* AResult) override;
    OPHRESULT Open() override;
    OPHRESULT Cancel() override;
    OPHRESULT Close() override;
    OPHRESULT Edit() override;
    OPHRESULT Insert() override;
    OPHRESULT Post() override;
    OPHRESULT PostAndApply() override;
    OPHRESULT First() override;
    OPHRESULT Last() override;
    OPHRESULT Next() override;
    OPHRESULT Prior() override;
    OPHRESULT DisableControls() override;
    OPHRESULT EnableControls() override;
    OPHRESULT RecordCount(int32_t* AResult) override;
    // Whether a record was found is answered in AResult, apart from the status, so a search
    // without a match can be told from a failed call.
    OPHRESULT Locate(OPString AKeyFields, const OPVariant* AKeyValues, OPBool* AResult) override;
    OPHRESULT Lookup(OPString AKeyFields, const OPVariant* AKeyValues, OPString AResultFields, OPVariant* AResult) override;

private:
    db::TDataSet* FDataSet;
    bool FFreeDataSetOnDestroy;
};

class TPluginField final : public TOPObject<true, IOPField> {
public:
    // Explicit, so that a bare TField pointer never turns into a wrapper by accident. The pointer
    // is stored unchecked.
    explicit TPluginField(db::TField* AField)
        : FField(AField)
    {
    }
    OPHRESULT GetName(OPString* AResult) override;
    OPHRESULT SetName(OPString AValue) override;
    OPHRESULT GetDisplayLabel(OPString* AResult) override;
    OPHRESULT SetDisplayLabel(OPString AValue) override;
    OPHRESULT GetDisplayWidth(int32_t* AResult) override;
    OPHRESULT SetDisplayWidth(int32_t AValue) override;
    OPHRESULT GetEditMask(OPString* AResult) override;
    OPHRESULT SetEditMask(OPString AValue) override;
    OPHRESULT GetFieldName(OPString* AResult) override;
    OPHRESULT SetFieldName(OPString AValue) override;
    OPHRESULT GetVisible(OPBool* AResult) override;
    OPHRESULT SetVisible(OPBool AValue) override;
    OPHRESULT GetSize(int32_t* AResult) override;
    OPHRESULT SetSize(int32_t AValue) override;
    // Size in bytes and class name have no setters, unlike the properties around them.
    OPHRESULT GetBlobSize(int32_t* AResult) override;
    OPHRESULT GetBlobType(int32_t* AResult) override;
    OPHRESULT SetBlobType(int32_t AValue) override;
    OPHRESULT GetClassName(OPString* AResult) override;
    // One wrapper class serves fields of different kinds, so the numeric, float and date settings
    // sit side by side although a given field has use for only some of them.
    OPHRESULT GetNumericEditFormat(OPString* AResult) override;
    OPHRESULT SetNumericEditFormat(OPString AValue) override;
    OPHRESULT GetNumericDisplayFormat(OPString* AResult) override;
    OPHRESULT SetNumericDisplayFormat(OPString AValue) override;
    OPHRESULT GetFloatCurrency(OPBool* AResult) override;
    OPHRESULT SetFloatCurrency(OPBool AValue) override;
    OPHRESULT GetFloatPrecision(int32_t* AResult) override;
    OPHRESULT SetFloatPrecision(int32_t AValue) override;
    OPHRESULT GetDateTimeDisplayFormat(OPString* AResult) override;
    OPHRESULT SetDateTimeDisplayFormat(OPString AValue) override;
    OPHRESULT GetAsString(OPString* AResult) override;
    OPHRESULT SetAsString(OPString AValue) override;
    OPHRESULT GetAsInteger(int32_t* AResult) override;
    OPHRESULT SetAsInteger(int32_t AValue) override;
    OPHRESULT GetAsDateTime(OPString* AResult) override;
    OPHRESULT SetAsDateTime(OPString AValue) override;
    OPHRESULT GetAsInt64(int64_t* AResult) override;
    OPHRESULT SetAsInt64(int64_t AValue) override;
    OPHRESULT GetAsVariant(OPVariant* AResult) override;
    OPHRESULT SetAsVariant(const OPVariant* AValue) override;
    // The buffer comes without a length, so the caller must provide enough room beforehand;
    // GetBlobSize is the call that tells how much.
    OPHRESULT CopyBlobData(void* ABuffer) override;
    OPHRESULT IsNull(OPBool* AResult) override;
    OPHRESULT SetNull() override;

private:
    // Borrowed: there is no ownership flag as in TPluginDataSet, and this class declares no
    // destructor to free it.
    db::TField* FField;
};

// Field-type codes of the interface: the position in its list of 52, from 1.
TFieldType FieldTypeOfCode(int32_t ACode); // raises "Неподдерживаемый тип поля"
// The way back from FieldTypeOfCode. Counting starts at 1, so the first type in the list is code
// 1, the last is 52, and 0 names no type. Plug-ins hold these numbers, so reordering the list
// would change their meaning.
int32_t CodeOfFieldType(TFieldType AType);

} // namespace ormel::client::plugins

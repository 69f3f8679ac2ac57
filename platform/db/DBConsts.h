/*
 * Gives the dataset layer one exception type, one function that throws it and the message
 * templates that callers fill. The dataset code takes a template from msg, wraps it in
 * QLatin1String, fills its numbered places and passes the text on with the dataset itself.
 * DatabaseError does not return, so the code after a check may rely on the condition that was
 * checked.
 */
#pragma once
// The dataset layer's error kind and its message texts, kept in one place so every dataset words a
// fault the same way. "%1", "%2" are filled with QString::arg.
#include "core/OrmelError.h"

#include <QString>

namespace ormel::db {

class TDataSet;

// Has a type of its own so that a handler can tell a dataset fault from other EOrmelError
// failures: BuildLocateKeys takes one raised by a field conversion as "no record matches", and
// UpdateRange leaves that master value null. Handlers of EOrmelError receive it too.
class EDatabaseError : public EOrmelError {
public:
    using EOrmelError::EOrmelError;
};

// Raises EDatabaseError; a dataset with a name prefixes the text with it ("ArendaCDS: ...").
[[noreturn]] void DatabaseError(const QString& message, const TDataSet* dataSet = nullptr);

namespace msg {
inline constexpr const char* FieldNotFound = "Field '%1' not found";
inline constexpr const char* FieldRequired = "Field '%1' must have a value";
inline constexpr const char* FieldReadOnly = "Field '%1' cannot be modified";
inline constexpr const char* DuplicateFieldName = "Duplicate field name '%1'";
inline constexpr const char* InvalidIntegerValue = "'%1' is not a valid integer value for field '%2'";
inline constexpr const char* InvalidFloatValue = "'%1' is not a valid floating point value for field '%2'";
inline constexpr const char* InvalidBcdValue = "'%1' is not a valid BCD value for field '%2'";
inline constexpr const char* InvalidBoolValue = "'%1' is not a valid boolean value for field '%2'";
inline constexpr const char* InvalidDateTimeValue = "'%1' is not a valid date and time value for field '%2'";
inline constexpr const char* FieldRangeError = "%1 is not a valid value for field '%2'. The allowed range is %3 to %4";
// BindFields gives the field's own type for %2 and the definition's for %3. It fills the three
// places in one arg call, so a percent sign inside a field name is not taken for a place.
inline constexpr const char* FieldTypeMismatch = "Type mismatch for field '%1', expecting: %2 actual: %3";
inline constexpr const char* TooManyValues = "%1 values given for a record of %2 fields";
inline constexpr const char* BcdOverflow = "%1 has more digits than field '%2' holds (precision %3, scale %4)";
inline constexpr const char* FieldAccessError = "Cannot access field '%1' as type %2";
inline constexpr const char* NotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* DataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* DataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* DataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* DataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* NoFieldDefs = "Missing data provider or data packet";
inline constexpr const char* RecordNotFound = "Record not found";
inline constexpr const char* BookmarkNotFound = "Bookmark not found for dataset";
inline constexpr const char* CircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* IndexNotFound = "Index '%1' not found";
inline constexpr const char* ParamNotFound = "Parameter '%1' not found";
// Raised for an empty key list as well, and for a master and a detail field list of different
// lengths: two master fields against one detail field stop UpdateRange with this text.
inline constexpr const char* FieldCountMismatch = "Key fields and key values do not match";
inline constexpr const char* FilterSyntax = "Invalid filter expression: %1 at position %2";
inline constexpr const char* FilterTypeMismatch = "Type mismatch in filter expression: %1";
inline constexpr const char* MustApplyUpdates = "Must apply updates before refreshing data";
inline constexpr const char* NoProvider = "Missing data provider or data packet";
inline constexpr const char* NestedMasterNotPosted = "Master record must be posted before its detail records";
inline constexpr const char* NotNestedField = "Field '%1' is not a dataset field";
inline constexpr const char* DeltaFixedRecords = "Cannot insert or delete records of a change packet";
inline constexpr const char* CloneMismatch = "Cannot clone a cursor with a different record structure";
} // namespace msg

} // namespace ormel::db

#pragma once
// Fields of a dataset: the definitions a dataset is built from (TFieldDefs) and the field objects the
// code reads and writes through (TField, one class driven by its TFieldType; TFields). A field has no
// storage of its own: it reads and writes the dataset's active record.
#include "core/FieldType.h"
#include "core/Variant.h"
#include "db/DBConsts.h"

#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ormel::db {

class TDataSet;
class TField;

enum class TFieldKind : uint8_t { fkData, fkCalculated, fkLookup, fkInternalCalc };

class TFieldDef {
public:
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0; // characters for texts, scale (decimals) for BCD
    int Precision = 0; // digits of BCD values
    bool Required = false;
    bool ReadOnly = false;
};

class TFieldDefs {
public:
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    int Count() const { return static_cast<int>(FItems.size()); }
    TFieldDef& operator[](int i) { return FItems[static_cast<size_t>(i)]; }
    const TFieldDef& operator[](int i) const { return FItems[static_cast<size_t>(i)]; }
    int IndexOf(const QString& name) const; // letter case ignored
    const TFieldDef* Find(const QString& name) const;
    void Clear()
    {
        FItems.clear();
        FByName.clear();
    }

private:
    std::vector<TFieldDef> FItems;
    // positions by the case-blind hash of their names, so that adding a wide record's definitions is
    // not quadratic; a name is not changed once added
    std::unordered_multimap<size_t, int> FByName;
};

using TFieldNotifyEvent = std::function<void(TField&)>;
using TFieldGetTextEvent = std::function<void(TField& sender, QString& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField& sender, const QString& text)>;

// Names compared the way field and parameter names are looked up: letter case ignored, any alphabet.
bool SameName(const QString& a, const QString& b);
bool SameName(const QString& a, QLatin1StringView b);
// A hash equal for names SameName holds equal.
size_t NameHash(const QString& name);
size_t NameHash(QLatin1StringView name);
// Splits "A;B; C" into trimmed names.
QStringList SplitFieldNames(const QString& names);

class TField {
public:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size, TFieldKind kind);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    const QString& FieldName() const { return FFieldName; }
    // Only while the dataset is closed: the name binds the field to its column at the next open.
    void SetFieldName(const QString& v);
    TFieldType DataType() const { return FDataType; }
    // Blob fields only, to another blob kind, while the dataset is closed; any other type is ignored.
    void SetBlobType(TFieldType v);
    TFieldKind FieldKind() const { return FFieldKind; }
    bool Calculated() const { return FFieldKind == TFieldKind::fkCalculated || FFieldKind == TFieldKind::fkInternalCalc; }
    bool Lookup() const { return FFieldKind == TFieldKind::fkLookup; }
    int Index() const { return FIndex; } // position in the dataset's Fields
    int FieldNo() const { return FFieldNo; } // 1-based position in FieldDefs, 0 for calculated and lookup fields

    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& v) { FDisplayLabel = v; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& v) { FEditFormat = v; }
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& v) { FEditMask = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int v) { FPrecision = v; }
    // Money shown as money (two decimals, thousands grouped); on by default for currency fields.
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool v) { FCurrency = v; }
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    int DisplayWidth() const;
    void SetDisplayWidth(int v) { FDisplayWidth = v; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags v) { FProviderFlags = v; }
    const QString& Origin() const { return FOrigin; }
    void SetOrigin(const QString& v) { FOrigin = v; }
    int Tag = 0;

    // Lookup fields: KeyFields of this dataset matched against LookupKeyFields of LookupDataSet.
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* v) { FLookupDataSet = v; }
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& v) { FKeyFields = v; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& v) { FLookupKeyFields = v; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& v) { FLookupResultField = v; }

    // Values of the active record. Reading a null gives the kind's zero (AsString: empty text);
    // writing needs the dataset in edit or insert state and converts, or raises naming the field.
    bool IsNull() const;
    void Clear();
    Variant Value() const;
    void SetValue(const Variant& v);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant& v) { SetValue(v); }
    QString AsString() const;
    void SetAsString(const QString& v);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t v) { SetValue(Variant(v)); }
    int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t v) { SetValue(Variant(v)); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    ormel::Currency AsCurrency() const;
    void SetAsCurrency(ormel::Currency v) { SetValue(Variant(v)); }
    ormel::Decimal AsBCD() const;
    void SetAsBCD(const ormel::Decimal& v) { SetValue(Variant(v)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime v) { SetValue(Variant(v)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& v) { SetValue(Variant(v)); }

    // Text for editors and grids: OnGetText when assigned, else DisplayFormat (display) or EditFormat.
    QString Text() const;
    void SetText(const QString& v); // OnSetText when assigned, else SetAsString
    QString DisplayText() const;

    // The value before the current edit (the stored record) and the value being edited; a dataset
    // over a change log may answer both from the change (see TDeltaDataSet).
    Variant OldValue() const;
    Variant NewValue() const;
    // The value another user left in the database, while a refused change is reconciled; Empty
    // otherwise.
    Variant CurValue() const;

    TFieldNotifyEvent OnValidate;
    TFieldNotifyEvent OnChange;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // The value converted to what the field stores; raises the field's conversion message.
    Variant Convert(const Variant& v) const;
    // Whether Convert would give v back as it is (of the slot's kind, within the field's range and
    // size): then it is stored without a copy.
    bool StoresAsGiven(const Variant& v) const;
    // What the field stores of v: v itself where it stores it as given, else its conversion, made in `converted`.
    const Variant& Stored(const Variant& v, Variant& converted) const { return StoresAsGiven(v) ? v : (converted = Convert(v)); }
    int Slot() const { return FSlot; }

private:
    friend class TDataSet;
    QString FormatText(bool display) const;
    [[noreturn]] void ConvertError(const char* message, const QString& text) const;

    TDataSet* FDataSet;
    QString FFieldName, FDisplayLabel, FDisplayFormat, FEditFormat, FEditMask, FOrigin;
    QString FKeyFields, FLookupKeyFields, FLookupResultField;
    TDataSet* FLookupDataSet = nullptr;
    TFieldType FDataType;
    TFieldKind FFieldKind;
    TProviderFlags FProviderFlags = kDefaultProviderFlags;
    bool FRequired = false, FReadOnly = false, FVisible = true, FCurrency = false;
    int FSize, FPrecision = 0, FDisplayWidth = 0;
    int FIndex = -1, FFieldNo = 0, FSlot = -1;
};

// A number compared with a numeric field keeps its own exactness (9.5 stays 9.5 against an integer
// field); a text that reads as a number becomes that number. False when the field must convert it.
bool KeepsExactness(const TField& field, Variant& literal);

class TFields {
public:
    int Count() const { return static_cast<int>(FList.size()); }
    TField* operator[](int i) const { return FList[static_cast<size_t>(i)]; }
    // Letter case ignored, as SameName compares.
    TField* FindField(const QString& name) const;
    // A name written in the code, found without making a text of it first.
    TField* FindField(QLatin1StringView name) const;
    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

private:
    friend class TDataSet;
    friend class TField;
    void Add(TField* f);
    void Clear();
    void Reserve(size_t n);
    void Rehash(size_t room);
    void Place(size_t hash, TField* f);
    template <typename Name> TField* Find(const Name& name) const;
    std::vector<TField*> FList;
    // the fields by the case-blind hash of their names, open addressing (a free place has no field):
    // rules and look-ups ask for fields by name for every record, and a wide record's list is long.
    // Fields are added one by one, renamed (the table is built anew) or all removed at once.
    struct TSlot {
        size_t Hash = 0;
        TField* Field = nullptr;
    };
    std::vector<TSlot> FTable;
};

} // namespace ormel::db

/*
 * Converts, stores and reads the values of dataset fields, and looks up fields and their
 * definitions by name, whatever the case. A written value is brought to the field's type, put into
 * its slot of the dataset's writable record buffer and announced to the dataset. The readers take
 * that slot from the active buffer and convert it again to the type asked for. Both name indexes
 * rest on SameName and NameHash, which must agree on which names are equal. Bad values and misuse
 * end in DatabaseError.
 */
#include "db/Field.h"

#include "core/FormatSettings.h"
#include "db/DataSet.h"
#include "db/FieldFormat.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ormel::db {

// Control never comes back from here: both paths throw. Callers rely on it, as ReadAs and AsBytes
// do by ending in this call without returning a value.
void DatabaseError(const QString& message, const TDataSet* dataSet)
{
    if (dataSet && !dataSet->Name().isEmpty())
        throw EDatabaseError(dataSet->Name() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

bool SameName(const QString& a, const QString& b)
{
    // names of other lengths differ at once: the case-blind comparison is the costly part of every field look-up
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Comparing sizes is right for Latin-1 too, as each of its characters is one UTF-16 unit in a
// QString.
bool SameName(const QString& a, QLatin1StringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Keeps the order of the names and any repeats. " Id; Name;;" gives "Id" and "Name": empty parts
// are dropped by the split, blank ones after trimming. An empty text gives an empty list.
QStringList SplitFieldNames(const QString& names)
{
    QStringList r;
    for (const QString& p : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString t = p.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

namespace {
constexpr size_t kHashStart = 0xcbf29ce484222325ULL;

// Each code point folded as the comparison folds it; the names written in the code are ASCII, whose
// folding needs no table.
size_t HashStep(size_t h, char32_t c)
{
    // Adding 32 turns an ASCII capital into its small letter: 'A' is 65 and becomes 97, 'a'. Two
    // names that SameName holds equal must fold to the same code points here, or a look-up would
    // start in the wrong place and miss the field.
    const char32_t folded = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : QChar::toCaseFolded(c);
    return (h ^ folded) * 0x100000001b3ULL;
}
} // namespace

// Both overloads must give one hash for one name, since fields are placed by their QString name
// and may be searched by a Latin-1 one. Both therefore start from kHashStart and feed code points
// to HashStep.
size_t NameHash(const QString& name)
{
    size_t h = kHashStart;
    const qsizetype n = name.size();
    const QChar* p = name.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // A surrogate pair is joined into one code point before folding, and ++i skips its second
        // half. A surrogate without its partner is hashed as it stands.
        char32_t c = p[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), p[++i].unicode());
        h = HashStep(h, c);
    }
    return h;
}

size_t NameHash(QLatin1StringView name)
{
    size_t h = kHashStart;
    for (char ch : name)
        h = HashStep(h, static_cast<unsigned char>(ch));
    return h;
}

// The duplicate check comes before any change, so a refused name leaves the definitions as they
// were. An equal hash only nominates candidates; SameName decides. "ID" is refused when "Id" is
// already there.
TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    const size_t h = NameHash(name);
    auto [from, to] = FByName.equal_range(h);
    for (auto it = from; it != to; ++it)
        if (SameName(FItems[static_cast<size_t>(it->second)].Name, name))
            DatabaseError(QLatin1String(msg::DuplicateFieldName).arg(name));
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    d.Required = required;
    FItems.push_back(d);
    // The index holds the position in FItems, so positions must not shift while their entries stay
    // in FByName.
    FByName.emplace(h, static_cast<int>(FItems.size() - 1));
    return FItems.back();
}

int TFieldDefs::IndexOf(const QString& name) const
{
    auto [from, to] = FByName.equal_range(NameHash(name));
    for (auto it = from; it != to; ++it)
        if (SameName(FItems[static_cast<size_t>(it->second)].Name, name))
            return it->second;
    return -1;
}

const TFieldDef* TFieldDefs::Find(const QString& name) const
{
    int i = IndexOf(name);
    return i < 0 ? nullptr : &FItems[static_cast<size_t>(i)];
}

// Open addressing with linear steps: the search starts at the hash's place and goes on until it
// meets the name or a free place. In a table of 8, hash 15 starts at place 7 and wraps to 0.
// Masking needs a size that is a power of two, and the loop ends for a missing name only because
// the table is never full.
template <typename Name> TField* TFields::Find(const Name& name) const
{
    if (FTable.empty())
        return nullptr;
    const size_t h = NameHash(name);
    const size_t mask = FTable.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const TSlot& s = FTable[i];
        if (!s.Field)
            return nullptr;
        // The stored hash is compared first, which spares the name comparison for fields that
        // merely share a run of places.
        if (s.Hash == h && SameName(s.Field->FieldName(), name))
            return s.Field;
    }
}

TField* TFields::FindField(const QString& name) const
{
    return Find(name);
}

TField* TFields::FindField(QLatin1StringView name) const
{
    return Find(name);
}

// Puts the field into the first free place from its hash on. It neither grows the table nor looks
// for an equal name, so the caller must have made room.
void TFields::Place(size_t hash, TField* f)
{
    const size_t mask = FTable.size() - 1;
    size_t i = hash & mask;
    while (FTable[i].Field)
        i = (i + 1) & mask;
    FTable[i] = {hash, f};
}

// Rebuilds the table from FList, so a field must be in the list to be found afterwards. `room`
// must be at least the number of fields held. A room of 5 needs 10 places, so the size doubles
// from 8 to 16.
void TFields::Rehash(size_t room)
{
    // at most half full, so that a search for a missing name soon meets a free place
    size_t size = 8;
    while (size < room * 2)
        size *= 2;
    FTable.assign(size, TSlot {});
    for (TField* f : FList)
        Place(NameHash(f->FieldName()), f);
}

void TFields::Add(TField* f)
{
    FList.push_back(f);
    // The fifth field makes 10 > 8 and outgrows a table of 8. The field is already in FList, so
    // Rehash places it along with the others; calling Place as well would enter it twice. Sizing
    // by the list's capacity saves rebuilding at each further field.
    if (FList.size() * 2 > FTable.size())
        Rehash(std::max(FList.size(), FList.capacity()));
    else
        Place(NameHash(f->FieldName()), f);
}

void TFields::Reserve(size_t n)
{
    FList.reserve(n);
    // The table has at least two places for each field held, so passing this test also means that
    // n exceeds their number and Rehash has room for them.
    if (n * 2 > FTable.size())
        Rehash(n);
}

void TFields::Clear()
{
    FList.clear();
    FTable.clear();
}

namespace {
bool IsTextType(TFieldType t)
{
    return t == TFieldType::ftString || t == TFieldType::ftWideString || t == TFieldType::ftGuid;
}

int DefaultSize(TFieldType t)
{
    switch (t) {
    case TFieldType::ftString:
    case TFieldType::ftWideString: return 20;
    case TFieldType::ftGuid: return 38;
    case TFieldType::ftBCD: return 4;
    default: return 0;
    }
}

// Brings a typed number to the point the parsers expect: "12,5" becomes "12.5" whatever the
// current separator is. Group separators are not removed.
QString NormalizedNumber(QString s)
{
    s = s.trimmed();
    s.replace(FormatSettings::Current().DecimalSeparator, QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}
} // namespace

// A size of 0 asks for the type's default, so a string field made without a size holds 20
// characters.
TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size, TFieldKind kind)
    : FDataSet(dataSet)
    , FFieldName(fieldName)
    , FDataType(dataType)
    , FFieldKind(kind)
    , FSize(size ? size : DefaultSize(dataType))
{
    if (FFieldKind != TFieldKind::fkData && FFieldKind != TFieldKind::fkInternalCalc)
        FProviderFlags = 0;
    FCurrency = dataType == TFieldType::ftCurrency;
}

void TField::SetFieldName(const QString& v)
{
    if (v == FFieldName)
        return;
    if (FDataSet->Active())
        DatabaseError(QLatin1String(msg::DataSetOpen), FDataSet);
    // The search ignores case, so changing "id" to "ID" finds this very field; comparing with
    // `this` lets such a rename through.
    if (const TField* other = FDataSet->FindField(v); other && other != this)
        DatabaseError(QLatin1String(msg::DuplicateFieldName).arg(v), FDataSet);
    FFieldName = v;
    // a field of the dataset's list is found by its new name from now on (one made apart is not in it)
    TFields& fields = FDataSet->FFields;
    // The old name's hash decided the field's place, so it must move. The whole table is rebuilt,
    // because merely emptying one place would cut the run of places that searches for other fields
    // walk along.
    if (FIndex >= 0 && FIndex < fields.Count() && fields[FIndex] == this)
        fields.Rehash(fields.FList.size());
}

namespace {
bool IsBlobType(TFieldType t)
{
    return t == TFieldType::ftBlob || t == TFieldType::ftMemo || t == TFieldType::ftWideMemo || t == TFieldType::ftGraphic;
}
} // namespace

// Switches only between the blob types; a request involving another type is silently ignored. The
// test for an open dataset comes afterwards, so setting the type the field already has does not
// raise.
void TField::SetBlobType(TFieldType v)
{
    if (v == FDataType || !IsBlobType(FDataType) || !IsBlobType(v))
        return;
    if (FDataSet->Active())
        DatabaseError(QLatin1String(msg::DataSetOpen), FDataSet);
    FDataType = v;
}

int TField::DisplayWidth() const
{
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    switch (SlotKindOf(FDataType)) {
    case TSlotKind::String: return FSize > 0 ? FSize : 10;
    case TSlotKind::Int32: return 10;
    case TSlotKind::Bool: return 5;
    case TSlotKind::DateTime: return 18;
    default: return 15;
    }
}

namespace {
// Digits before the point.
int IntegerDigits(const Decimal& d)
{
    // For 123.45 the mantissa is 12345 and the scale 2: two divisions leave 123, three digits. A
    // value below one, such as 0.05, counts as none.
    Int128 m = d.Mantissa();
    UInt128 whole = static_cast<UInt128>(m < 0 ? -m : m);
    for (int i = 0; i < d.Scale(); ++i)
        whole /= 10;
    int digits = 0;
    for (; whole != 0; whole /= 10)
        ++digits;
    return digits;
}
} // namespace

// Returns true when the literal is to be compared with the field by exact value, and may replace
// the literal to that end: the text "12,5" becomes the decimal 12.5. It returns false, with the
// literal untouched, for a field that is no number, for an integer against an integer field and
// for text that does not parse.
bool KeepsExactness(const TField& field, Variant& literal)
{
    switch (SlotKindOf(field.DataType())) {
    case TSlotKind::Int32:
    case TSlotKind::Int64:
    case TSlotKind::Currency:
    case TSlotKind::Decimal:
    case TSlotKind::Double: break;
    default: return false;
    }
    const bool integral = literal.Type() == VarType::Int32 || literal.Type() == VarType::Int64;
    if (integral && (SlotKindOf(field.DataType()) == TSlotKind::Int32 || SlotKindOf(field.DataType()) == TSlotKind::Int64))
        return false; // converts exactly, and the fast comparison of equal kinds applies
    if (integral && SlotKindOf(field.DataType()) == TSlotKind::Decimal) {
        literal = Decimal(static_cast<Int128>(literal.AsInt64()), 0); // exact, and compared as the field's kind
        return true;
    }
    if (literal.IsNumeric())
        return true;
    Decimal d;
    if (literal.IsString() && Decimal::TryParse(NormalizedNumber(literal.Get<QString>().trimmed()), d)) {
        literal = d;
        return true;
    }
    return false;
}

// Both arguments go into one arg call, so a "%2" within the offending text is not taken for the
// place of the field name.
void TField::ConvertError(const char* message, const QString& text) const
{
    DatabaseError(QLatin1String(message).arg(text, FFieldName), FDataSet);
}

// A true answer promises that Convert would give the same value back. A new limit or adjustment in
// Convert therefore needs its exception here: small integers and words are range-checked, dates
// and times lose a part, long texts are cut.
bool TField::StoresAsGiven(const Variant& v) const
{
    if (v.IsEmptyOrNull())
        return true; // stored as null either way
    switch (SlotKindOf(FDataType)) {
    case TSlotKind::Int32:
        return v.Type() == VarType::Int32 && FDataType != TFieldType::ftSmallint && FDataType != TFieldType::ftWord;
    case TSlotKind::Int64: return v.Type() == VarType::Int64 && FDataType == TFieldType::ftLargeint;
    case TSlotKind::Bool: return v.Type() == VarType::Boolean;
    case TSlotKind::Double: return v.Type() == VarType::Double;
    case TSlotKind::Currency: return v.Type() == VarType::Currency;
    case TSlotKind::DateTime:
        return v.Type() == VarType::DateTime && FDataType != TFieldType::ftDate && FDataType != TFieldType::ftTime;
    case TSlotKind::String:
        return v.Type() == VarType::String && !(IsTextType(FDataType) && FSize > 0 && v.Get<QString>().size() > FSize);
    case TSlotKind::Bytes: return v.Type() == VarType::Bytes;
    case TSlotKind::Decimal: return false; // rescaled and checked against the precision
    }
    return false;
}

// Gives the value as the field stores it, or raises with the field's name. Null and Empty both
// become Null.
Variant TField::Convert(const Variant& v) const
{
    if (v.IsEmptyOrNull())
        return Variant::Null();
    const bool text = v.IsString();
    const QString s = text ? v.Get<QString>() : QString();
    if (text && SlotKindOf(FDataType) != TSlotKind::String && SlotKindOf(FDataType) != TSlotKind::Bytes && s.trimmed().isEmpty())
        return Variant::Null(); // an emptied editor clears a number or date
    try {
        switch (SlotKindOf(FDataType)) {
        case TSlotKind::Int32:
        case TSlotKind::Int64: {
            int64_t r = 0;
            if (text) {
                bool ok = false;
                r = s.trimmed().toLongLong(&ok);
                if (!ok)
                    ConvertError(msg::InvalidIntegerValue, s);
            } else if (v.Type() == VarType::Double) {
                double d = std::nearbyint(v.Get<double>());
                // Written as a negated range so that NaN, which fails both comparisons, is refused
                // too. The bounds lie just inside int64_t, which keeps the cast below defined.
                if (!(d >= -9.2e18 && d <= 9.2e18))
                    ConvertError(msg::InvalidIntegerValue, v.AsString());
                r = static_cast<int64_t>(d);
            } else {
                r = v.AsInt64();
            }
            int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
            if (FDataType == TFieldType::ftSmallint)
                lo = -32768, hi = 32767;
            else if (FDataType == TFieldType::ftWord)
                lo = 0, hi = 65535;
            else if (FDataType == TFieldType::ftLargeint)
                return Variant(r);
            // Large integers have returned by now; the rest are checked before narrowing to 32
            // bits. 40000 passes for ftWord but is refused for ftSmallint, whose top is 32767.
            if (r < lo || r > hi)
                DatabaseError(QLatin1String(msg::FieldRangeError)
                                  .arg(QString::number(r), FFieldName, QString::number(lo), QString::number(hi)),
                    FDataSet);
            return Variant(static_cast<int32_t>(r));
        }
        case TSlotKind::Bool: {
            if (!text)
                return Variant(v.AsBoolean());
            const QString t = s.trimmed();
            for (const char* yes : {"True", "T", "1", "Y", "Yes"})
                if (SameName(t, QLatin1String(yes)))
                    return Variant(true);
            for (const char* no : {"False", "F", "0", "N", "No"})
                if (SameName(t, QLatin1String(no)))
                    return Variant(false);
            ConvertError(msg::InvalidBoolValue, s);
        }
        case TSlotKind::Double: {
            if (!text)
                return Variant(v.AsFloat());
            bool ok = false;
            double d = NormalizedNumber(s).toDouble(&ok);
            if (!ok || !std::isfinite(d))
                ConvertError(msg::InvalidFloatValue, s);
            return Variant(d);
        }
        case TSlotKind::Currency: {
            Currency c;
            if (text ? !Currency::TryParse(NormalizedNumber(s), c) : !v.TryAsCurrency(c))
                ConvertError(msg::InvalidFloatValue, text ? s : v.AsString());
            return Variant(c);
        }
        case TSlotKind::Decimal: {
            Decimal d;
            if (text ? !Decimal::TryParse(NormalizedNumber(s), d) : !v.TryAsDecimal(d))
                ConvertError(msg::InvalidBcdValue, text ? s : v.AsString());
            // The scale is cut first, so the digits are counted on the value that will be stored.
            // With precision 10 and size 2, eight digits may stand before the point: 123456789.5
            // has nine and raises.
            if (FSize > 0 && d.Scale() > FSize)
                d = d.Rescaled(FSize);
            if (FPrecision > 0 && IntegerDigits(d) > FPrecision - std::max(FSize, 0))
                DatabaseError(QLatin1String(msg::BcdOverflow)
                                  .arg(d.ToString(), FFieldName, QString::number(FPrecision), QString::number(FSize)),
                    FDataSet);
            return Variant(d);
        }
        case TSlotKind::DateTime: {
            TDateTime d;
            if (text ? !TryStrToDateTime(s.trimmed(), d) : !v.TryAsDateTime(d))
                ConvertError(msg::InvalidDateTimeValue, text ? s : v.AsString());
            // A date field drops the time of day, a time field the day: 45000.75 with day number
            // 45000 leaves 0.75, which is 18:00. The absolute value keeps the time from being
            // negative.
            if (FDataType == TFieldType::ftDate)
                d = d.DateOf();
            else if (FDataType == TFieldType::ftTime)
                d = TDateTime(std::fabs(d.Value() - static_cast<double>(d.DayNumber())));
            return Variant(d);
        }
        case TSlotKind::String: {
            QString r = v.AsString();
            if (IsTextType(FDataType) && FSize > 0 && r.size() > FSize)
                r.truncate(FSize); // texts longer than the field are cut, as the database column would
            return Variant(std::move(r));
        }
        case TSlotKind::Bytes: return Variant(v.AsBytes());
        }
    } catch (const EVariantError&) {
        // A value whose type cannot be converted is reported under the field's name and the
        // value's type, in place of the variant's own error.
        DatabaseError(QLatin1String(msg::FieldAccessError).arg(FFieldName, v.TypeName()), FDataSet);
    }
    return Variant::Null();
}

bool TField::IsNull() const
{
    const std::byte* b = FDataSet->ActiveBuffer();
    return !b || FSlot < 0 || FDataSet->FLayout.IsNull(b, FSlot);
}

Variant TField::Value() const
{
    const std::byte* b = FDataSet->ActiveBuffer();
    if (!b || FSlot < 0)
        return Variant::Null();
    return FDataSet->FLayout.Get(b, FSlot);
}

// Conversion comes before the buffer is touched, so a value that cannot be converted changes
// nothing there. The dataset hears of the change last, and not at all when OnValidate refuses.
void TField::SetValue(const Variant& v)
{
    std::byte* b = FDataSet->WritableBuffer(*this);
    Variant converted;
    const Variant& nv = Stored(v, converted);
    const TRecordLayout& l = FDataSet->FLayout;
    if (OnValidate) {
        // OnValidate sees the new value; a refusal puts the old one back
        Variant old = l.Get(b, FSlot);
        l.Set(b, FSlot, nv);
        try {
            OnValidate(*this);
        } catch (...) {
            l.Set(b, FSlot, old);
            throw;
        }
    } else {
        l.Set(b, FSlot, nv);
    }
    FDataSet->FieldChanged(*this);
}

void TField::Clear()
{
    SetValue(Variant::Null());
}

// Text is read straight from the record without making a Variant. Null gives an empty string, so
// callers who must tell the two apart need IsNull.
QString TField::AsString() const
{
    const std::byte* b = FDataSet->ActiveBuffer();
    if (!b || FSlot < 0)
        return {};
    const TRecordLayout& l = FDataSet->FLayout;
    if (l.IsNull(b, FSlot))
        return {};
    switch (SlotKindOf(FDataType)) {
    case TSlotKind::String: return l.TextView(b, FSlot).toString();
    case TSlotKind::Bytes: return QString::fromUtf8(l.Ref<QByteArray>(b, FSlot));
    case TSlotKind::DateTime:
        if (FDataType == TFieldType::ftTime)
            return FormatDateTime(QStringLiteral("hh:nn:ss"), TDateTime(l.Ref<double>(b, FSlot)));
        if (FDataType == TFieldType::ftDate)
            return FormatDateTime(QStringLiteral("dd/mm/yyyy"), TDateTime(l.Ref<double>(b, FSlot)));
        return TDateTime(l.Ref<double>(b, FSlot)).ToString();
    default: return l.Get(b, FSlot).AsString();
    }
}

void TField::SetAsString(const QString& v)
{
    SetValue(Variant(v));
}

namespace {
// Null reads as `zero`. A failed conversion names the text itself when the value is text, and
// otherwise the value's type.
template <typename T>
T ReadAs(const TField& f, const Variant& v, T zero, bool (Variant::*tryAs)(T&) const, const char* textMessage)
{
    if (v.IsEmptyOrNull())
        return zero;
    T r;
    if ((v.*tryAs)(r))
        return r;
    if (v.IsString())
        DatabaseError(QLatin1String(textMessage).arg(v.Get<QString>(), f.FieldName()), f.DataSet());
    DatabaseError(QLatin1String(msg::FieldAccessError).arg(f.FieldName(), v.TypeName()), f.DataSet());
}

Variant TextAsNumber(const Variant& v)
{
    // texts read as numbers accept either decimal separator
    return v.IsString() ? Variant(NormalizedNumber(v.Get<QString>())) : v;
}
} // namespace

int32_t TField::AsInteger() const
{
    Variant v = Value();
    // A fraction is rounded before the conversion: 2.7 reads as 3. Text gets no such rounding: it
    // must be a whole number, and "2.7" or blank text raises.
    if (v.Type() == VarType::Double)
        return ReadAs<int32_t>(
            *this, Variant(std::nearbyint(v.Get<double>())), 0, &Variant::TryAsInteger, msg::InvalidIntegerValue);
    if (v.IsString()) {
        bool ok = false;
        int32_t r = v.Get<QString>().trimmed().toInt(&ok);
        if (!ok)
            ConvertError(msg::InvalidIntegerValue, v.Get<QString>());
        return r;
    }
    return ReadAs<int32_t>(*this, v, 0, &Variant::TryAsInteger, msg::InvalidIntegerValue);
}

int64_t TField::AsLargeInt() const
{
    Variant v = Value();
    if (v.IsString()) {
        bool ok = false;
        int64_t r = v.Get<QString>().trimmed().toLongLong(&ok);
        if (!ok)
            ConvertError(msg::InvalidIntegerValue, v.Get<QString>());
        return r;
    }
    return ReadAs<int64_t>(*this, v, 0, &Variant::TryAsInt64, msg::InvalidIntegerValue);
}

double TField::AsFloat() const
{
    return ReadAs<double>(*this, TextAsNumber(Value()), 0.0, &Variant::TryAsFloat, msg::InvalidFloatValue);
}

Currency TField::AsCurrency() const
{
    return ReadAs<Currency>(*this, TextAsNumber(Value()), Currency(), &Variant::TryAsCurrency, msg::InvalidFloatValue);
}

Decimal TField::AsBCD() const
{
    return ReadAs<Decimal>(*this, TextAsNumber(Value()), Decimal(), &Variant::TryAsDecimal, msg::InvalidBcdValue);
}

TDateTime TField::AsDateTime() const
{
    Variant v = Value();
    if (v.IsString()) {
        TDateTime d;
        // Blank text reads as the zero date, just as null does; other text must parse or it
        // raises.
        if (v.Get<QString>().trimmed().isEmpty())
            return TDateTime();
        if (!TryStrToDateTime(v.Get<QString>().trimmed(), d))
            ConvertError(msg::InvalidDateTimeValue, v.Get<QString>());
        return d;
    }
    return ReadAs<TDateTime>(*this, v, TDateTime(), &Variant::TryAsDateTime, msg::InvalidDateTimeValue);
}

bool TField::AsBoolean() const
{
    Variant v = Value();
    if (v.IsString()) {
        if (v.Get<QString>().trimmed().isEmpty())
            return false;
        return Convert(v).AsBoolean();
    }
    return ReadAs<bool>(*this, v, false, &Variant::TryAsBoolean, msg::InvalidBoolValue);
}

QByteArray TField::AsBytes() const
{
    Variant v = Value();
    if (v.IsEmptyOrNull())
        return {};
    if (v.Type() == VarType::Bytes || v.IsString())
        return v.AsBytes();
    DatabaseError(QLatin1String(msg::FieldAccessError).arg(FFieldName, v.TypeName()), FDataSet);
}

QString TField::FormatText(bool display) const
{
    if (IsNull())
        return {};
    // Without an edit format the display format serves for editing as well.
    const QString& fmt = display || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
    if (fmt.isEmpty())
        return AsString();
    switch (SlotKindOf(FDataType)) {
    case TSlotKind::Int32:
    case TSlotKind::Int64:
    case TSlotKind::Currency:
    case TSlotKind::Decimal: return FormatFloat(fmt, AsBCD());
    case TSlotKind::Double: return FormatFloat(fmt, Decimal::FromDouble(AsFloat(), 15));
    case TSlotKind::DateTime: return FormatDateTime(fmt, AsDateTime());
    case TSlotKind::Bool: {
        // "Да;Нет": the texts for true and false
        const QStringList parts = fmt.split(QLatin1Char(';'));
        // With a single part in the format, value(1) is out of range and gives an empty text for
        // false.
        return AsBoolean() ? parts.value(0) : parts.value(1);
    }
    default: return AsString();
    }
}

QString TField::Text() const
{
    // The handler receives the text already formatted and may replace it; whatever it leaves in
    // `t` is the result.
    if (OnGetText) {
        QString t = FormatText(false);
        OnGetText(const_cast<TField&>(*this), t, false);
        return t;
    }
    return FormatText(false);
}

QString TField::DisplayText() const
{
    if (OnGetText) {
        QString t = FormatText(true);
        OnGetText(const_cast<TField&>(*this), t, true);
        return t;
    }
    return FormatText(true);
}

// A handler takes over the storing completely: unless it sets the value itself, the field stays as
// it was.
void TField::SetText(const QString& v)
{
    if (OnSetText)
        OnSetText(*this, v);
    else
        SetAsString(v);
}

// What old and new mean is up to the dataset. TDeltaDataSet, for one, answers Null as the old
// value of an insert and Empty as the new value of a field that a modify left alone.
Variant TField::OldValue() const
{
    return FDataSet->GetOldValue(*this);
}
Variant TField::CurValue() const
{
    return FDataSet->GetCurValue(*this);
}
Variant TField::NewValue() const
{
    return FDataSet->GetNewValue(*this);
}

} // namespace ormel::db

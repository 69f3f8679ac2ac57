/*
 * Converts values between the plug-ins' tagged OPVariant and the program's Variant, and dates to
 * and from text. Arrays are converted item by item through recursion. A round trip keeps the value
 * but not always the kind: a 16-bit integer returns as 32-bit, and bytes return as an array of
 * integers.
 */
#include "client/plugins/PluginTypes.h"

#include "core/OrmelError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace ormel::client::plugins {

// Only reads the source, whose strings and arrays stay with the caller. A null pointer counts as
// an empty value.
Variant FromOPVariant(const OPVariant* AValue)
{
    if (!AValue)
        return Variant();
    switch (AValue->VType) {
    case OPVT_EMPTY: return Variant();
    case OPVT_NULL: return Variant::Null();
    case OPVT_I2: return Variant(int32_t(AValue->ShortVal));
    case OPVT_I4: return Variant(AValue->IntVal);
    case OPVT_I8: return Variant(AValue->Int64Val);
    case OPVT_R8: return Variant(AValue->DoubleVal);
    // Money travels as whole units of four decimals, so 12.34 is 123400 and no floating point is
    // involved.
    case OPVT_CY: return Variant(Currency::FromUnits(AValue->Int64Val));
    case OPVT_DATE: return Variant(TDateTime(AValue->DoubleVal));
    case OPVT_BSTR: return Variant(FromOP(AValue->StrVal));
    case OPVT_BOOL: return Variant(AValue->BoolVal != 0);
    // A null array pointer gives an array with no items, not an empty value.
    case OPVT_ARRAY | OPVT_VARIANT: {
        VariantArray items;
        if (AValue->ArrayVal)
            for (uint32_t i = 0; i < AValue->ArrayVal->Count; ++i)
                items.push_back(FromOPVariant(&AValue->ArrayVal->Items[i]));
        return Variant(std::move(items));
    }
    // Thrown from any depth, so one unsupported item makes the whole array fail.
    default: throw EOrmelError(QStringLiteral("Неподдерживаемый тип значения (%1)").arg(AValue->VType));
    }
}

void ToOPVariant(const Variant& AValue, OPVariant* AOut)
{
    if (!AOut)
        return;
    // Releases what AOut held, so AOut must have been initialised; stray bytes could be taken for
    // a pointer to free. The Empty case then has nothing left to do.
    OPVariantClear(AOut);
    switch (AValue.Type()) {
    case VarType::Empty: return;
    case VarType::Null: AOut->VType = OPVT_NULL; return;
    case VarType::Boolean:
        AOut->VType = OPVT_BOOL;
        // True is written as -1, all bits set, as COM does; reading accepts any value other than
        // 0.
        AOut->BoolVal = AValue.AsBoolean() ? -1 : 0;
        return;
    case VarType::Int32:
        AOut->VType = OPVT_I4;
        AOut->IntVal = AValue.AsInteger();
        return;
    case VarType::Int64:
        AOut->VType = OPVT_I8;
        AOut->Int64Val = AValue.AsInt64();
        return;
    case VarType::Double:
        AOut->VType = OPVT_R8;
        AOut->DoubleVal = AValue.AsFloat();
        return;
    case VarType::Currency:
        AOut->VType = OPVT_CY;
        AOut->Int64Val = AValue.AsCurrency().Units();
        return;
    case VarType::Decimal: {
        // money stays exact while it fits the four decimals of the money kind
        Currency c;
        // Comparing back catches lost digits: 12.34 goes out as money, while 0.00001 does not fit
        // four decimals and goes out as a double.
        if (AValue.TryAsCurrency(c) && Variant(c) == AValue) {
            AOut->VType = OPVT_CY;
            AOut->Int64Val = c.Units();
        } else {
            AOut->VType = OPVT_R8;
            AOut->DoubleVal = AValue.AsFloat();
        }
        return;
    }
    case VarType::DateTime:
        AOut->VType = OPVT_DATE;
        AOut->DoubleVal = AValue.AsDateTime().Value();
        return;
    case VarType::String:
        AOut->VType = OPVT_BSTR;
        AOut->StrVal = ToOP(AValue.AsString());
        return;
    case VarType::Bytes: {
        const QByteArray bytes = AValue.AsBytes();
        AOut->VType = OPVT_ARRAY | OPVT_VARIANT;
        AOut->ArrayVal = OPVariantArrayCreate(uint32_t(bytes.size()));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            AOut->ArrayVal->Items[i].VType = OPVT_I4;
            // The cast to unsigned keeps high bytes positive: FF 01 becomes 255 and 1, not -1 and
            // 1.
            AOut->ArrayVal->Items[i].IntVal = uint8_t(bytes[i]);
        }
        return;
    }
    case VarType::Array: {
        const VariantArray& items = AValue.AsArray();
        AOut->VType = OPVT_ARRAY | OPVT_VARIANT;
        AOut->ArrayVal = OPVariantArrayCreate(uint32_t(items.size()));
        // Each call clears its target first, which works because OPVariantArrayCreate returns
        // zeroed items.
        for (size_t i = 0; i < items.size(); ++i)
            ToOPVariant(items[i], &AOut->ArrayVal->Items[i]);
        return;
    }
    }
}

QString DateTimeToText(TDateTime AValue)
{
    // The starting date is day zero of TDateTime, so the value 1.5 reads 1899-12-31T12:00:00.000.
    // No zone is written, and TextToDateTime takes such text as local time.
    int y = 1899, m = 12, d = 30, h = 0, n = 0, s = 0, ms = 0;
    AValue.DecodeDate(y, m, d);
    AValue.DecodeTime(h, n, s, ms);
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(y, 4, 10, QChar('0'))
        .arg(m, 2, 10, QChar('0'))
        .arg(d, 2, 10, QChar('0'))
        .arg(h, 2, 10, QChar('0'))
        .arg(n, 2, 10, QChar('0'))
        .arg(s, 2, 10, QChar('0'))
        .arg(ms, 3, 10, QChar('0'));
}

TDateTime TextToDateTime(const QString& AText)
{
    // Requires date, T and time with seconds, so a bare date is refused. The fraction and the zone
    // are optional.
    static const QRegularExpression xsd(
        QStringLiteral(R"(^-?\d{4,}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})?$)"));
    const QString t = AText.trimmed();
    QDateTime dt;
    if (xsd.match(t).hasMatch())
        dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    // Catches text that failed the pattern, which leaves dt invalid, as well as impossible dates
    // such as February 30, which pass it.
    if (!dt.isValid())
        throw EOrmelError(QStringLiteral("'%1' is not a valid date and time").arg(AText));
    // A time with a zone is moved to local time: 10:00:00Z becomes 13:00:00 on a machine at
    // +03:00.
    if (dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    return TDateTime::FromQDateTime(dt);
}

} // namespace ormel::client::plugins

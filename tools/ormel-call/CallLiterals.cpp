/*
 * Reads argument text into a Variant and prints a Variant in the same notation. Text whose first
 * non-blank character is [ or " is read by TParser with a cursor: Element, Array and Quoted call
 * one another and advance FPos together. Other text goes whole to Bare, which tries the fixed
 * words, then a kind prefix through ByKind, then the declared type. Array elements have no
 * declared type, so they follow the variant rules. Errors are raised as EOrmelError through Bad.
 */
#include "CallLiterals.h"
#include "core/OrmelError.h"

namespace ormel::call {

namespace {

using rpc::TArgType;

[[noreturn]] void Bad(const QString& text, const QString& why)
{
    throw EOrmelError(QStringLiteral("bad value %1: %2").arg(text, why));
}

// On a stray letter or a number beyond 64 bits it returns false and leaves r alone. The size of
// the number picks the type: 2147483647 becomes an int32_t, 2147483648 an int64_t.
bool ParseInteger(const QString& t, Variant& r)
{
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        return false;
    r = v >= INT32_MIN && v <= INT32_MAX ? Variant(static_cast<int32_t>(v)) : Variant(static_cast<int64_t>(v));
    return true;
}

bool ParseDouble(const QString& t, Variant& r)
{
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        r = d;
    return ok;
}

// Ignores case and also takes 1 and 0. For a variant argument Bare therefore calls it only after
// matching true or false exactly, so that 1 stays an integer there.
bool ParseBool(const QString& t, Variant& r)
{
    const QString l = t.toLower();
    if (l == QLatin1String("true") || l == QLatin1String("1"))
        r = true;
    else if (l == QLatin1String("false") || l == QLatin1String("0"))
        r = false;
    else
        return false;
    return true;
}

// body is the part after the prefix, text the whole argument for the error message. An unknown
// kind gives an Empty Variant, not an error, and Bare relies on that to go on: 10:30 for a text
// argument splits into 10 and 30, matches no kind and stays a text.
Variant ByKind(const QString& kind, const QString& body, const QString& text)
{
    Variant r;
    if (kind == QLatin1String("str"))
        return body;
    if (kind == QLatin1String("int")) {
        if (!ParseInteger(body, r))
            Bad(text, QStringLiteral("not an integer"));
    } else if (kind == QLatin1String("dbl")) {
        if (!ParseDouble(body, r))
            Bad(text, QStringLiteral("not a number"));
    } else if (kind == QLatin1String("cur")) {
        Currency c;
        if (!Currency::TryParse(body, c))
            Bad(text, QStringLiteral("not a currency amount"));
        r = c;
    } else if (kind == QLatin1String("dec")) {
        Decimal d;
        if (!Decimal::TryParse(body, d))
            Bad(text, QStringLiteral("not a decimal number"));
        r = d;
    } else if (kind == QLatin1String("date")) {
        TDateTime d;
        if (!TryStrToDateTime(body, d))
            Bad(text, QStringLiteral("not a date (yyyy-mm-dd[Thh:nn:ss] or dd.mm.yyyy)"));
        r = d;
    } else if (kind == QLatin1String("bool")) {
        if (!ParseBool(body, r))
            Bad(text, QStringLiteral("not true or false"));
    } else if (kind == QLatin1String("hex")) {
        const QByteArray raw = body.toLatin1();
        if (raw.size() % 2 != 0 || raw.contains(' ') || QByteArray::fromHex(raw).size() * 2 != raw.size())
            Bad(text, QStringLiteral("not hexadecimal bytes"));
        r = QByteArray::fromHex(raw);
    } else {
        return {};
    }
    return r;
}

class TParser {
public:
    explicit TParser(const QString& text)
        : FText(text)
    {
    }

    Variant Top(std::optional<TArgType> type)
    {
        // The trimmed copy only decides the form. Bare gets the untrimmed text, so a text argument
        // keeps its outer spaces. FPos is an index into FText, where only blanks precede the first
        // [ or ", so indexOf finds that very character.
        const QString t = FText.trimmed();
        if (t.startsWith(QLatin1Char('[')) || t.startsWith(QLatin1Char('"'))) {
            FPos = FText.indexOf(t.front());
            Variant v = Element();
            SkipSpace();
            if (FPos != FText.size())
                Bad(FText, QStringLiteral("text after the value"));
            return v;
        }
        return Bare(FText, type);
    }

private:
    static Variant Bare(const QString& t, std::optional<TArgType> type)
    {
        // These words win over the declared type, even for a text argument; the text null is
        // written str:null or "null".
        if (t == QLatin1String("null"))
            return Variant::Null();
        if (t == QLatin1String("empty") || t == QLatin1String("out"))
            return {};
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            Variant v = ByKind(t.left(colon), t.mid(colon + 1), t);
            if (!v.IsEmpty())
                return v;
        }
        Variant r;
        switch (type.value_or(TArgType::Variant)) {
        case TArgType::Text: return t;
        case TArgType::Int32:
        case TArgType::Int16:
        case TArgType::Int8:
        case TArgType::UInt8:
        case TArgType::Int:
            if (!ParseInteger(t, r))
                Bad(t, QStringLiteral("not an integer"));
            return r;
        case TArgType::Double:
            if (!ParseDouble(t, r))
                Bad(t, QStringLiteral("not a number"));
            return r;
        case TArgType::Date: return ByKind(QStringLiteral("date"), t, t);
        case TArgType::Bool:
            if (!ParseBool(t, r))
                Bad(t, QStringLiteral("not true or false"));
            return r;
        case TArgType::Variant:
            if (t == QLatin1String("true") || t == QLatin1String("false")) {
                ParseBool(t, r);
                return r;
            }
            // An integer is tried first, and a double only when there is a point, so 1e5, inf and
            // nan remain texts. 12 gives an integer, 1.5 a double, and 1.2.3 fails both and is a
            // text.
            if (ParseInteger(t, r))
                return r;
            if (t.contains(QLatin1Char('.')) && ParseDouble(t, r))
                return r;
            return t;
        }
        return t;
    }

    void SkipSpace()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    Variant Element()
    {
        SkipSpace();
        if (FPos >= FText.size())
            Bad(FText, QStringLiteral("a value is missing"));
        if (FText[FPos] == QLatin1Char('"'))
            return Quoted();
        if (FText[FPos] == QLatin1Char('['))
            return Array();
        // A bare token runs up to the next comma or ], so a text holding either must be quoted:
        // ["a,b", c] has two elements, [a,b, c] three.
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos] != QLatin1Char(',') && FText[FPos] != QLatin1Char(']'))
            ++FPos;
        const QString token = FText.mid(start, FPos - start).trimmed();
        if (token.isEmpty())
            Bad(FText, QStringLiteral("a value is missing"));
        return Bare(token, std::nullopt);
    }

    Variant Array()
    {
        // The limit bounds the recursion between Array and Element. FDepth counts the open arrays,
        // hence the decrement at both returns: 32 levels are read, the 33rd raises, and arrays
        // side by side do not add up.
        if (++FDepth > 32)
            Bad(FText, QStringLiteral("arrays nested too deep"));
        ++FPos; // [
        VariantArray items;
        SkipSpace();
        // [] has to be recognised before the loop, because Element refuses a missing value. The
        // same refusal rejects a trailing comma, as in [1,].
        if (FPos < FText.size() && FText[FPos] == QLatin1Char(']')) {
            ++FPos;
            --FDepth;
            return items;
        }
        for (;;) {
            items.push_back(Element());
            SkipSpace();
            if (FPos >= FText.size())
                Bad(FText, QStringLiteral("] is missing"));
            const QChar c = FText[FPos++];
            if (c == QLatin1Char(']'))
                break;
            if (c != QLatin1Char(','))
                Bad(FText, QStringLiteral("a comma or ] is expected"));
        }
        --FDepth;
        return items;
    }

    Variant Quoted()
    {
        ++FPos; // "
        QString out;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos++];
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (FPos >= FText.size())
                break;
            const QChar e = FText[FPos++];
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 'u': {
                bool ok = false;
                // mid returns fewer characters near the end of the text, hence the separate length
                // test. Each escape gives one UTF-16 unit, so a character beyond U+FFFF takes two
                // escapes.
                const uint code = FText.mid(FPos, 4).toUInt(&ok, 16);
                if (!ok || FPos + 4 > FText.size())
                    Bad(FText, QStringLiteral("\\u needs four hexadecimal digits"));
                out += QChar(static_cast<char16_t>(code));
                FPos += 4;
                break;
            }
            default: out += e; break;
            }
        }
        Bad(FText, QStringLiteral("the closing quote is missing"));
    }

    // A reference, not a copy: the parser must not outlive the caller's text.
    const QString& FText;
    qsizetype FPos = 0;
    int FDepth = 0;
};

QString Quote(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString FormatDate(TDateTime d)
{
    int y = 0, mo = 0, da = 0, h = 0, mi = 0, s = 0, ms = 0;
    // A value without a calendar date is printed as its number; 17 significant digits identify a
    // double exactly.
    if (!d.DecodeDate(y, mo, da))
        return QStringLiteral("dbl:%1").arg(d.Value(), 0, 'g', 17);
    d.DecodeTime(h, mi, s, ms);
    QString out = QStringLiteral("date:%1-%2-%3")
                      .arg(y, 4, 10, QLatin1Char('0'))
                      .arg(mo, 2, 10, QLatin1Char('0'))
                      .arg(da, 2, 10, QLatin1Char('0'));
    // Midnight is printed as the date alone. ms is part of the test so that 5 ms past midnight
    // gives T00:00:00.005 and the fraction never follows a bare date.
    if (h || mi || s || ms)
        out += QStringLiteral("T%1:%2:%3")
                   .arg(h, 2, 10, QLatin1Char('0'))
                   .arg(mi, 2, 10, QLatin1Char('0'))
                   .arg(s, 2, 10, QLatin1Char('0'));
    if (ms)
        out += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
    return out;
}

} // namespace

Variant ParseLiteral(const QString& text, std::optional<rpc::TArgType> type)
{
    return TParser(text).Top(type);
}

QString FormatLiteral(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty: return QStringLiteral("empty");
    case VarType::Null: return QStringLiteral("null");
    case VarType::Boolean: return v.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case VarType::Int32: return QString::number(v.Get<int32_t>());
    case VarType::Int64: return QStringLiteral("int:%1").arg(v.Get<int64_t>());
    // The prefix is needed because 3.0 prints as 3, which a variant argument would read back as an
    // integer.
    case VarType::Double: return QStringLiteral("dbl:%1").arg(v.Get<double>(), 0, 'g', 17);
    case VarType::Currency: return QStringLiteral("cur:") + v.Get<Currency>().ToString(QLatin1Char('.'));
    case VarType::Decimal: return QStringLiteral("dec:") + v.Get<Decimal>().ToString(QLatin1Char('.'));
    case VarType::DateTime: return FormatDate(v.Get<TDateTime>());
    // Always quoted, so that the text null or 12 is not read back as Null or a number.
    case VarType::String: return Quote(v.Get<QString>());
    case VarType::Bytes: return QStringLiteral("hex:") + QString::fromLatin1(v.Get<QByteArray>().toHex());
    case VarType::Array: {
        QStringList items;
        for (const Variant& e : v.AsArray())
            items << FormatLiteral(e);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    }
    return {};
}

} // namespace ormel::call

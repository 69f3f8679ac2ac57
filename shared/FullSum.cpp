#include "shared/FullSum.h"

#include <cmath>
#include <cstdint>

namespace ormel {
namespace {

const char* const Hundreds[10]
    = {"", "сто ", "двести ", "триста ", "четыреста ", "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};
const char* const Tens[10]
    = {"", "", "двадцать ", "тридцать ", "сорок ", "пятьдесят ", "шестьдесят ", "семьдесят ", "восемьдесят ", "девяносто "};
const char* const Teens[10] = {"десять ", "одиннадцать ", "двенадцать ", "тринадцать ", "четырнадцать ", "пятнадцать ",
    "шестнадцать ", "семнадцать ", "восемнадцать ", "девятнадцать "};
const char* const UnitsMasculine[10] = {"", "один ", "два ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять "};
const char* const UnitsFeminine[10] = {"", "одна ", "две ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять "};

// The word forms of one group: for a last digit 1, for 2 to 4, for the other digits and the teens.
struct GroupWords {
    const char* one;
    const char* few;
    const char* many;
    const char* const* units;
    bool omitWhenZero;
};

const GroupWords Millions = {"миллион ", "миллиона ", "миллионов ", UnitsMasculine, false};
const GroupWords Thousands = {"тысяча ", "тысячи ", "тысяч ", UnitsFeminine, true};
const GroupWords Roubles = {"рубль ", "рубля ", "рублей ", UnitsMasculine, false};

void appendGroup(QString& out, int value, const GroupWords& g)
{
    if (value == 0 && g.omitWhenZero)
        return;
    const int hundreds = value / 100, tens = value / 10 % 10, units = value % 10;
    out += QString::fromUtf8(Hundreds[hundreds]);
    if (tens == 1) {
        out += QString::fromUtf8(Teens[units]);
        out += QString::fromUtf8(g.many);
        return;
    }
    out += QString::fromUtf8(Tens[tens]);
    out += QString::fromUtf8(g.units[units]);
    out += QString::fromUtf8(units == 1 ? g.one : units >= 2 && units <= 4 ? g.few : g.many);
}

QString kopeckText(int kopecks)
{
    if (kopecks == 0)
        return QStringLiteral("00 копеек");
    const int last = kopecks % 10;
    const bool teen = kopecks >= 11 && kopecks <= 14;
    const char* word = last == 1 && !teen ? "копейка" : last >= 2 && last <= 4 && !teen ? "копейки" : "копеек";
    return QStringLiteral("%1 ").arg(kopecks, 2, 10, QLatin1Char('0')) + QString::fromUtf8(word);
}

} // namespace

QString AmountToWords(double AValue)
{
    QString out;
    if (!std::isfinite(AValue))
        return out;
    if (AValue < 0) {
        out = QStringLiteral("минус ");
        AValue = -AValue;
    }
    double whole = std::trunc(AValue);
    // halves to the even neighbour (the default rounding mode)
    int kopecks = static_cast<int>(std::nearbyint((AValue - whole) * 100));
    if (kopecks == 100) { // 0.995 and the like carry into the roubles
        whole += 1;
        kopecks = 0;
    }
    const int64_t roubles = whole < 9.2e18 ? static_cast<int64_t>(whole) : 0;
    if (roubles != 0) {
        const int millions = static_cast<int>(roubles / 1000000 % 1000);
        const int thousands = static_cast<int>(roubles / 1000 % 1000);
        const int units = static_cast<int>(roubles % 1000);
        if (roubles >= 1000000)
            appendGroup(out, millions, Millions);
        if (roubles >= 1000)
            appendGroup(out, thousands, Thousands);
        appendGroup(out, units, Roubles);
    }
    return out + kopeckText(kopecks);
}

} // namespace ormel

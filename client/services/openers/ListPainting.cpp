/*
 * Decides how a list cell looks from plain values alone, without touching a view or a dataset.
 * Each rule function starts from an empty look, and a field it leaves unset keeps what the view
 * had. The register rules run as a sequence in which a later step overwrites an earlier one, so
 * moving a step changes which colour wins. The payment journal rules leave a selected cell alone,
 * while the register rules still mark some things on it.
 */
#include "client/services/openers/ListPainting.h"

#include "core/Currency.h"

#include <cstdlib>
#include <initializer_list>

namespace ormel::client::services {

namespace {

bool In(int v, std::initializer_list<int> AList)
{
    for (int x : AList)
        if (x == v)
            return true;
    return false;
}

// Exactly "Y", without the out-of-line string comparison: these tests run for every cell drawn.
inline bool IsYText(const QString& AText)
{
    return AText.size() == 1 && AText.front() == u'Y';
}

inline bool IsY(const std::optional<QString>& AText)
{
    return AText && IsYText(*AText);
}

int64_t Day(TDateTime ADate)
{
    return ADate.DayNumber();
}

// Day numbers standing for an open start and an open end. A missing date falls back to them, and
// ReadReestrRow turns an empty cell into the same days, so both behave alike.
const int64_t KMinDay = TDateTime::EncodeDate(1699, 1, 1).DayNumber();
const int64_t KMaxDay = TDateTime::EncodeDate(2100, 1, 1).DayNumber();

QColor StateFont(int AState)
{
    switch (AState) {
    case 1: return ListColors::Green;
    case 2: return ListColors::Blue;
    case 3: return ListColors::Black;
    case 4: return ListColors::Purple;
    case 5: return ListColors::Olive;
    case 21: return ListColors::Brown;
    default: return ListColors::Grey;
    }
}

void SetFont(TCellLook& ALook, const QColor& AColor)
{
    ALook.Font = AColor;
    ALook.WindowTextFont = false;
}

void SetWindowText(TCellLook& ALook)
{
    ALook.Font.reset();
    ALook.WindowTextFont = true;
}

} // namespace

TCellLook PaintReestrCell(
    TReestrPainter APainter, int K, const TReestrRowValues& ARow, bool ASelected, const TPaintSettings& ASettings)
{
    TCellLook look;
    const bool list = APainter == TReestrPainter::List;
    if (ARow.Deleted.value_or(false)) {
        SetFont(look, ListColors::Red);
        look.StrikeOut = true;
        return look;
    }
    const int64_t today = Day(ASettings.Today);
    const int state = ARow.State.value_or(-1);

    // a contract without an end date near its planned end
    const bool contractKind = list ? In(K, {5, 8}) : In(K, {4, 5});
    if (contractKind && ASettings.DaysUntilEndContractForHighlight > 0
        && Day(ARow.EndDat.value_or(TDateTime(double(KMaxDay)))) == KMaxDay) {
        const int64_t planEnd = ARow.PlanEndDat ? Day(*ARow.PlanEndDat) : KMaxDay;
        // The distance counts on both sides of today, with a day to spare: at a setting of 30, a
        // planned end 31 days ahead or 31 days past qualifies (30 >= 30), one 32 days away does
        // not. A missing planned end counts as the year 2100.
        if (ASettings.DaysUntilEndContractForHighlight >= std::llabs(planEnd - today) - 1 && !ASelected)
            look.Background = ListColors::LightYellow;
    }

    const int64_t beg = ARow.BegDat ? Day(*ARow.BegDat) : KMinDay;
    const int64_t end = ARow.EndDat ? Day(*ARow.EndDat) : KMaxDay;
    // Both end days belong to the period: a row that begins and ends today is not struck out
    // unless Activity is 0.
    bool inPeriod = today >= beg && today <= end && (!ARow.Activity || *ARow.Activity != 0);
    if (list && state == 4)
        inPeriod = true;
    look.StrikeOut = !inPeriod;

    // the treasury text when the cell has one, else the holder
    look.Bold = ARow.Kazna && !ARow.Kazna->isEmpty() ? IsYText(*ARow.Kazna)
                                                     : ARow.KaznaHolder && *ARow.KaznaHolder == ASettings.Kazna_ID;
    // When this column is given it replaces the treasury result outright: Kazna "Y" with "N" here
    // is not bold.
    if (ARow.NeedUNachPlat)
        look.Bold = IsY(ARow.NeedUNachPlat);

    const bool bankrot = ARow.Bankrot.value_or(-1) >= 0;
    const bool pinkFlag = IsY(ARow.Emergency) || IsY(ARow.Uninhabitable);
    if (!ASelected) {
        // The two branches rank the flags differently. For grids and trees each test overwrites
        // the one before, so the last match wins; in the lists the first match wins. With Bankrot
        // 5 and NoReg "Y" this step gives lilac in a grid and light yellow in a list.
        if (!list) {
            if (bankrot)
                look.Background = ListColors::LightYellow;
            if (IsY(ARow.Dolg))
                look.Background = ListColors::Pink;
            if (IsY(ARow.NoReg))
                look.Background = ListColors::Lilac;
            if (IsY(ARow.Zalog))
                look.Background = ListColors::Silver;
            if (pinkFlag)
                look.Background = ListColors::Pink;
        } else if (IsY(ARow.Locked))
            look.Background = ListColors::Orange;
        else if (pinkFlag)
            look.Background = ListColors::Pink;
        else if (IsY(ARow.Zalog))
            look.Background = ListColors::Silver;
        else if (bankrot)
            look.Background = ListColors::LightYellow;
        else if (IsY(ARow.Dolg))
            look.Background = ListColors::Pink;
        else if (IsY(ARow.NoReg))
            look.Background = ListColors::Lilac;

        if (list ? In(K, {2, 4}) : In(K, {1, 3})) {
            if (state == 2 || state == 21)
                SetWindowText(look);
            else
                SetFont(look, ListColors::Grey);
        } else if (contractKind) {
            if (state != 0)
                SetWindowText(look);
            else
                SetFont(look, ListColors::Grey);
        }
    }

    // This category colours a selected cell too, so the text there takes the window colour instead
    // of the highlighted one, which may not be legible on light yellow.
    if (ARow.Category && *ARow.Category == ASettings.OsoboCennoeID) {
        look.Background = ListColors::LightYellow;
        if (ASelected)
            SetWindowText(look);
    }

    // Tested after the category, so that in grids and trees orange wins over its light yellow; in
    // a list the category wins.
    if (!list && IsY(ARow.Locked) && !ASelected)
        look.Background = ListColors::Orange;

    bool stateStep = false;
    switch (APainter) {
    case TReestrPainter::Grid: stateStep = In(K, {1, 2, 3, 4, 5, 8}); break;
    // In a tree a given state column is enough, whatever the kind; an empty cell counts as given
    // and yields -1, hence grey.
    case TReestrPainter::Tree: stateStep = In(K, {1, 2, 3, 4, 5, 8}) || ARow.State.has_value(); break;
    case TReestrPainter::List: stateStep = In(K, {1, 2, 3, 4, 5, 7, 8, 12, 13, 26, 30}); break;
    }
    if (stateStep && !ASelected) {
        // The last background step: silver covers even a locked row's orange. Likewise Closed, set
        // after the state's colour, replaces it with red.
        if (ARow.SubAr.value_or(0) != 0)
            look.Background = ListColors::Silver;
        SetFont(look, StateFont(state));
        if (IsY(ARow.Closed))
            SetFont(look, ListColors::Red);
    }
    return look;
}

namespace {

std::optional<Currency> ReadSum(const QString& AText, const QString& ACurrency, const QString& AStartCurrency)
{
    QString t = AText;
    // The currency strings go first, since one that contains a space would no longer match once
    // the spaces are removed. "1 234,50 р." with the currency "р." leaves "1234,50" to parse.
    if (!ACurrency.isEmpty())
        t.remove(ACurrency);
    if (!AStartCurrency.isEmpty())
        t.remove(AStartCurrency);
    // the thousand separators the Russian conventions write
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t = t.trimmed();
    Currency c;
    if (t.isEmpty() || !Currency::TryParse(t, c))
        return std::nullopt;
    return c;
}

} // namespace

double ReadSumCellText(const QString& AText, const QString& ACurrencyString, const QString& AStartCurrencyString)
{
    return ReadSum(AText, ACurrencyString, AStartCurrencyString).value_or(Currency()).ToDouble();
}

TCellLook PaintPaymentJournalCell(
    const TPaymentJournalRow& ARow, bool ASelected, const QString& ACurrencyString, const QString& AStartCurrencyString)
{
    TCellLook look;
    if (ASelected)
        return look;
    // the sums are exact; equal within the tolerance means equal
    const Currency s1 = ReadSum(ARow.Sum1Text, ACurrencyString, AStartCurrencyString).value_or(Currency());
    const Currency s2 = ReadSum(ARow.Sum2Text, ACurrencyString, AStartCurrencyString).value_or(Currency());
    // Light yellow means the second sum falls short of the first, pink that it goes beyond, for
    // either sign: 100 against 40 and -100 against -40 are yellow, 100 against 150 and -100
    // against -150 pink. A first sum of zero gets no background.
    if (s1 > Currency()) {
        if (s1 > s2)
            look.Background = ListColors::LightYellow;
        else if (s1 < s2)
            look.Background = ListColors::Pink;
        else
            look.Background = ListColors::LightGreen;
    } else if (s1 < Currency()) {
        if (s1 < s2)
            look.Background = ListColors::LightYellow;
        else if (s1 == s2)
            look.Background = ListColors::LightGreen;
        else
            look.Background = ListColors::Pink;
    }
    if (ARow.StateText) {
        // toInt gives 0 for a text that is no number, so an empty state takes the default blue.
        const int state = ARow.StateText->trimmed().toInt();
        switch (state) {
        case 1: SetWindowText(look); break;
        case 60: SetFont(look, ListColors::Amber); break;
        case 61: SetFont(look, ListColors::Violet); break;
        case 62: SetFont(look, ListColors::Lime); break;
        default: SetFont(look, ListColors::Blue);
        }
    }
    if (ARow.BoldText)
        look.Bold = ARow.BoldText->startsWith(QLatin1Char('Y'));
    return look;
}

TCellLook PaintFlagStrikeOut(const QString& ACellText, bool ASelected, bool AColumnGiven)
{
    TCellLook look;
    if (ASelected || !AColumnGiven)
        return look;
    // A nonzero integer strikes the row out; a text such as "Y" converts to 0 and switches the
    // strike-out off.
    look.StrikeOut = ACellText.trimmed().toInt() != 0;
    return look;
}

TCellLook PaintIsDelTreeCell(const QString& ACellText)
{
    TCellLook look;
    look.StrikeOut = (ACellText.isEmpty() ? QStringLiteral("N") : ACellText) == QLatin1String("Y");
    return look;
}

TCellLook PaintDeletedRowCell(bool AHasIsDelColumn, const QString& AIsDelText)
{
    TCellLook look;
    // The strike-out is only switched on here: without "Y" the view's font stays as it was,
    // whereas PaintIsDelTreeCell clears it.
    if (AHasIsDelColumn && AIsDelText == QLatin1String("Y"))
        look.StrikeOut = true;
    return look;
}

} // namespace ormel::client::services

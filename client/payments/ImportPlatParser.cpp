/*
 * Turns the text or cells of a payment file into payment documents by the columns or positions an
 * import scheme gives. Bytes are decoded first, then a reader cleans the text and cuts it into
 * lines, or ready cell texts come in as they are. Either way a row's values land in an array
 * indexed by element number, and one shared routine makes the amount, the dates and the journal
 * columns of it. Rows without an amount are counted but give no document. Text rows can be read in
 * chunks on several threads, which share the unchanging scheme and lines, while results reach the
 * caller in file order. A bad row raises an error that ends the reading.
 */
#include "client/payments/ImportPlatParser.h"

#include "core/OrmelError.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ormel::client::payments {

namespace {

// The upper half of the Windows Cyrillic code page; 0x98 has no character.
constexpr std::array<char16_t, 64> kCp1251High = {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030,
    0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD,
    0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Three ranges: ASCII maps to itself, 0x80..0xBF goes through the table, and 0xC0..0xFF is the
// unbroken run of Russian letters from U+0410. Byte 0xCF, for example, gives 0x0410 + 0x0F =
// U+041F.
QString FromCp1251(const QByteArray& ABytes)
{
    QString r;
    r.reserve(ABytes.size());
    for (const char c : ABytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            r += QChar(b);
        else if (b < 0xC0)
            r += QChar(kCp1251High[b - 0x80]);
        else
            r += QChar(char16_t(0x0410 + (b - 0xC0)));
    }
    return r;
}

// The journal column each element number feeds; an empty name feeds none.
struct TElementColumn {
    const char* Column;
    // Text and Date columns are given for every document, with no value when the element is blank.
    // IfPresent and DateIfPresent leave the column out altogether when the element is blank, and
    // Normalised does so for "0" as well.
    enum { Text, IfPresent, Date, DateIfPresent, Normalised } Kind;
};
// The index is the element number, so the order of entries must not change. Elements 3 and 38 have
// no column because they carry the payment and write-off amounts. Elements 22 and 46 share
// PoluchBIK.
const TElementColumn kColumns[50] = {{"", TElementColumn::Text}, {"ImportPlatTypeStr", TElementColumn::Text},
    {"Dat", TElementColumn::Date}, {"", TElementColumn::Text}, {"INN", TElementColumn::Text}, {"KPP", TElementColumn::Text},
    {"Name", TElementColumn::Text}, {"PlatNum", TElementColumn::Text}, {"Prim", TElementColumn::Text},
    {"PlatNazn", TElementColumn::Text}, {"OKATO", TElementColumn::Text}, {"OFK", TElementColumn::Text},
    {"KBK", TElementColumn::Text}, {"Adr", TElementColumn::Text}, {"DogNum", TElementColumn::Normalised},
    {"DatePost", TElementColumn::Date}, {"PlatBIK", TElementColumn::Text}, {"PlatAccount", TElementColumn::Text},
    {"PoluchINN", TElementColumn::Text}, {"PoluchKPP", TElementColumn::Text}, {"PoluchName", TElementColumn::Text},
    {"PoluchAccount", TElementColumn::Text}, {"PoluchBIK", TElementColumn::Text}, {"OsnNP", TElementColumn::Text},
    {"NalPeriod", TElementColumn::Text}, {"NomUFK", TElementColumn::Text}, {"DateUFK", TElementColumn::Date},
    {"OVNomZayav", TElementColumn::Text}, {"OVDateZayav", TElementColumn::DateIfPresent},
    {"OVPrichPereplati", TElementColumn::Text}, {"OVPrim", TElementColumn::Text}, {"TotalSum", TElementColumn::IfPresent},
    {"PlatBank", TElementColumn::IfPresent}, {"UVNum", TElementColumn::IfPresent}, {"UVDat", TElementColumn::DateIfPresent},
    {"UFKGUID", TElementColumn::IfPresent}, {"VidPP", TElementColumn::IfPresent}, {"BankAccount", TElementColumn::IfPresent},
    {"", TElementColumn::Text}, {"DatePlatDoc", TElementColumn::DateIfPresent}, {"OsnPlat", TElementColumn::IfPresent},
    {"Num_Dok", TElementColumn::IfPresent}, {"Date_Dok", TElementColumn::DateIfPresent}, {"InfoUsl", TElementColumn::IfPresent},
    {"UIN", TElementColumn::IfPresent}, {"NumVozvrat", TElementColumn::IfPresent}, {"PoluchBIK", TElementColumn::IfPresent},
    {"PoluchBank", TElementColumn::IfPresent}, {"PoluchLSH", TElementColumn::IfPresent}, {"UIP", TElementColumn::IfPresent}};

// Each column's name made once: a file's documents share their keys instead of a copy each.
const QString& ColumnName(int n)
{
    // Filled on the first call; the language makes that initialisation safe when several reading
    // threads arrive at once, and afterwards the list is only read.
    static const std::vector<QString> names = [] {
        std::vector<QString> v;
        for (const TElementColumn& c : kColumns)
            v.push_back(QString::fromLatin1(c.Column));
        return v;
    }();
    return names[size_t(n)];
}

// Whether element n feeds a column an element before it feeds too (its value then replaces that one's).
bool FeedsAnEarlierColumn(int n)
{
    static const std::array<bool, 50> again = [] {
        std::array<bool, 50> a {};
        // Compares each named column with those before it. In the present table only element 46
        // comes out true, because element 22 already feeds PoluchBIK.
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < i && !a[size_t(i)]; ++j)
                a[size_t(i)] = *kColumns[i].Column && qstrcmp(kColumns[i].Column, kColumns[j].Column) == 0;
        return a;
    }();
    return again[size_t(n)];
}

// A date or number text as the file gives it: trimmed, dashes as points; blank and "0" are none.
QString Normalised(const QString& AText)
{
    QString t = AText.trimmed();
    t.replace(QLatin1Char('-'), QLatin1Char('.'));
    return t == QLatin1String("0") ? QString() : t;
}

// Blank text and "0" give an invalid date, while any other text that fits none of the formats
// raises. Dashes have become points by then, so "2024-03-05" is tried as "2024.03.05" and matches
// the last format.
QDate DateOf(const QString& AText)
{
    const QString t = Normalised(AText);
    if (t.isEmpty())
        return {};
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy.MM.dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx, so years before 1950 move a century on:
            // "05.03.24" becomes 2024 and "05.03.49" becomes 2049, while "05.03.50" stays 1950.
            if (qstrcmp(f, "dd.MM.yy") == 0 && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    throw EOrmelError(QStringLiteral("Некорректное значение даты: \"") + AText.trimmed() + QLatin1Char('"'));
}

// The day, month and year of a fixed-position date by the pattern's letters y, m, d.
QDate DateByPattern(const QString& AText, const QString& APattern)
{
    auto part = [&](QChar ALetter) {
        // The part starts at the letter's first place and is as long as the letter's count, so
        // equal letters must stand together and in lower case. With "yymmdd" the text "240305"
        // gives d "05", m "03", y "24", which DateOf reads from "05.03.24".
        const int at = APattern.indexOf(ALetter);
        return at < 0 ? QString() : AText.mid(at, APattern.count(ALetter));
    };
    const QString d = part(QLatin1Char('d')), m = part(QLatin1Char('m')), y = part(QLatin1Char('y'));
    if (d.trimmed().isEmpty() && m.trimmed().isEmpty() && y.trimmed().isEmpty())
        return {};
    return DateOf(d + QLatin1Char('.') + m + QLatin1Char('.') + y);
}

// Returns exactly AFields entries, so callers can index by column: a short line is filled up with
// empty strings and surplus fields are ignored. Quotes have no special meaning, and an empty
// separator leaves every field empty.
QStringList SplitDelimited(const QString& ALine, const QString& ASeparator, int AFields)
{
    QStringList r;
    // The added separator closes the last field, so the loop needs no special case for it: "a;b"
    // becomes "a;b;" and gives "a" and "b".
    QString rest = ALine + ASeparator;
    for (int i = 0; i < AFields; ++i) {
        const int at = ASeparator.isEmpty() ? -1 : rest.indexOf(ASeparator);
        if (at < 0) {
            r << QString();
            continue;
        }
        r << rest.left(at);
        rest = rest.mid(at + ASeparator.size());
    }
    return r;
}

// One data row of any kind: its amount, and the document unless the amount is 0.
void AddRow(const std::array<QString, 50>& values, const TImportScheme& AScheme, TImportResult& r)
{
    // the amount rule
    Currency sum, writeOff;
    // Blank amounts count as 0. A write-off is made negative whichever sign the file gives it, so
    // "200" and "-200" in element 38 both end as -200. A row may carry a payment or a write-off,
    // not both.
    try {
        if (!ParseImportAmount(values[3], sum))
            throw EOrmelError(QStringLiteral("Некорректное значение суммы платежа!"));
        if (!ParseImportAmount(values[38], writeOff))
            throw EOrmelError(QStringLiteral("Некорректное значение суммы списания!"));
        if (writeOff > Currency())
            writeOff = -writeOff;
        if (sum != Currency() && writeOff != Currency())
            throw EOrmelError(QStringLiteral("Одновременно указаны сумма платежа и сумма списания!"));
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка структуризации файла импорта!\r\nВозможно неверный формат файла\r\n")
            + QString::fromUtf8(e.what()));
    }
    const Currency amount = writeOff != Currency() ? writeOff : sum;
    // Leaves before any date is read, so a malformed date in a row without an amount raises
    // nothing.
    if (amount == Currency())
        return;
    TImportedDoc doc;
    doc.Summa = amount;
    TDocFields& f = doc.Fields;
    // Elements 1 to 49 without 3 and 38 are 47, and two of them share a column, so at most 46
    // entries arise and the list does not grow while it is filled.
    f.reserve(48);
    try {
        const QDate ufk = DateOf(values[26]);
        QDate dat, datePost;
        // Outside fixed-position files the file's own date wins and the run date only fills a
        // blank one. A receipt date still missing is taken from element 26, then from the payment
        // date.
        if (AScheme.Kind != ifkFixed) {
            dat = DateOf(values[2]);
            if (!dat.isValid() && AScheme.DateMode == 1)
                dat = AScheme.RunDate;
            datePost = DateOf(values[15]);
            if (!datePost.isValid() && AScheme.DateMode == 2)
                datePost = AScheme.RunDate;
            if (!datePost.isValid())
                datePost = ufk;
            if (!datePost.isValid())
                datePost = dat;
        } else {
            // In fixed-position files the run date takes the place of the file's: with mode 1 or 2
            // element 2 is not read at all. In mode 0 there is no fallback, so the receipt date
            // comes from element 15 alone.
            if (AScheme.DateMode == 0) {
                dat = DateByPattern(values[2], AScheme.DataFormat);
            } else {
                (AScheme.DateMode == 1 ? dat : datePost) = AScheme.RunDate;
                if (!datePost.isValid())
                    datePost = ufk;
                if (!datePost.isValid())
                    datePost = dat;
            }
            // A filled element 15 has the last word, even over the run date of mode 2.
            if (!values[15].trimmed().isEmpty())
                datePost = DateOf(values[15]);
        }
        // Elements 1, 2 and 15 go in first because their dates were settled above; the loop then
        // starts at 4 and skips 15, so none of them is added twice.
        f.append(ColumnName(1), values[1]);
        f.append(ColumnName(2), dat.isValid() ? QVariant(dat) : QVariant());
        f.append(ColumnName(15), datePost.isValid() ? QVariant(datePost) : QVariant());
        for (int n = 4; n <= 49; ++n) {
            const TElementColumn& c = kColumns[n];
            if (!*c.Column || n == 15)
                continue;
            const QString& v = values[n];
            const auto put = [&](const QVariant& AValue) {
                // append does not search, so it may be used only for a column not yet in the list.
                // A filled element 46 must go through insert to replace the value from element 22;
                // a blank one never gets here and leaves that value standing.
                FeedsAnEarlierColumn(n) ? f.insert(ColumnName(n), AValue) : f.append(ColumnName(n), AValue);
            };
            switch (c.Kind) {
            case TElementColumn::Text: put(v); break;
            case TElementColumn::IfPresent:
                if (!v.trimmed().isEmpty())
                    put(n == 31 ? QString(v).replace(QLatin1Char(','), QLatin1Char('.')) : v);
                break;
            case TElementColumn::Normalised:
                if (const QString t = Normalised(v); !t.isEmpty())
                    put(t);
                break;
            case TElementColumn::Date: put(n == 26 ? (ufk.isValid() ? QVariant(ufk) : QVariant()) : QVariant(DateOf(v))); break;
            case TElementColumn::DateIfPresent:
                if (!v.trimmed().isEmpty())
                    put(QVariant(DateOf(v)));
                break;
            }
        }
        // an empty text of a file is no value
        for (TDocFields::TEntry& e : f)
            if (e.Value.typeId() == QMetaType::QString && e.Value.toString().isEmpty())
                e.Value = QVariant();
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка структуризации файла импорта!\r\nВозможно неверный формат файла\r\n")
            + QString::fromUtf8(e.what()));
    }
    // The sum and the list change only once the whole row has been accepted, so ImportedSum always
    // matches the documents in the result.
    r.ImportedSum = r.ImportedSum + amount;
    r.Docs.push_back(std::move(doc));
}

} // namespace

// Keys made by ColumnName share their character data, so comparing pointers settles most matches
// without reading the text. Keys built elsewhere fall through to the comparison of contents.
size_t TDocFields::IndexOf(const QString& AKey) const
{
    size_t i = 0;
    while (i < FEntries.size() && FEntries[i].Key.constData() != AKey.constData() && FEntries[i].Key != AKey)
        ++i;
    return i;
}

// A replaced value keeps its entry's place, which matters because equality of two lists depends on
// order.
void TDocFields::insert(const QString& AKey, const QVariant& AValue)
{
    const size_t i = IndexOf(AKey);
    if (i < FEntries.size())
        FEntries[i].Value = AValue;
    else
        append(AKey, AValue);
}

QVariant TDocFields::value(const QString& AKey) const
{
    const size_t i = IndexOf(AKey);
    return i < FEntries.size() ? FEntries[i].Value : QVariant();
}

// The match is exact apart from outer spaces, letter case included. Every other type text, an
// empty one too, counts as fixed-position.
int TImportScheme::KindOf(const QString& AType)
{
    const QString t = AType.trimmed();
    if (t == QLatin1String("Excel"))
        return ifkSpreadsheet;
    if (t == QStringLiteral("Текстовый с разделителями"))
        return ifkDelimited;
    if (t == QLatin1String("DBF"))
        return ifkDBF;
    return ifkFixed;
}

QString DecodePaymentFile(const QByteArray& ABytes)
{
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(ABytes.mid(3));
    if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF")) {
        // The decoder takes the byte order from the mark and leaves the mark out of the text.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(ABytes);
    }
    // a file written in UTF-8 without a mark reads as such; anything else is the Cyrillic code page
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to a QString, so it has to come before
    // hasError. Stateless makes a sequence cut off at the end of the bytes an error too. Code page
    // bytes such as CF F0 fail here, because F0 cannot follow CF in UTF-8.
    const QString t = utf8(ABytes);
    if (!utf8.hasError())
        return t;
    return FromCp1251(ABytes);
}

// Pieces are removed one after another, ignoring letter case, each from what the earlier ones
// left, so their order can matter. Empty pieces are skipped. The list is trimmed only at its outer
// ends, so a space can be removed by writing "~ ~".
QString ApplyRemovalList(const QString& AText, const QString& ADelSubStr)
{
    QString list = ADelSubStr.trimmed();
    if (list.startsWith(QLatin1Char('~')))
        list.remove(0, 1);
    if (list.isEmpty())
        return AText;
    // A piece is applied when its closing "~" is met, so the last one needs a "~" as well.
    if (!list.endsWith(QLatin1Char('~')))
        list += QLatin1Char('~');
    QString text = AText;
    QString piece;
    for (const QChar c : list) {
        if (c != QLatin1Char('~')) {
            piece += c;
            continue;
        }
        if (!piece.isEmpty()) {
            piece.replace(QStringLiteral("[#13#10]"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
            text.remove(piece, Qt::CaseInsensitive);
            // a line break also goes where the file has bare line feeds
            if (piece == QLatin1String("\r\n"))
                text.remove(QLatin1Char('\n'));
        }
        piece.clear();
    }
    return text;
}

// Spaces and no-break spaces are dropped inside the number too, since they may group digits: "1
// 234,50" is parsed as "1234.50". Blank text succeeds with 0, so callers cannot tell it from a
// written zero.
bool ParseImportAmount(const QString& AText, Currency& AValue)
{
    QString t = AText.trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0));
    if (t.isEmpty()) {
        AValue = Currency();
        return true;
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Currency::TryParse(t, AValue);
}

TPaymentTextReader::TPaymentTextReader(const QString& AText, const TImportScheme& AScheme)
    : FScheme(AScheme)
{
    if (AScheme.Kind != ifkDelimited && AScheme.Kind != ifkFixed)
        return; // a DBF scheme reads nothing
    // Removal comes before the split into lines, so a piece holding a line break joins lines, and
    // skipped rows and positions are counted in the cleaned text.
    const QString text = ApplyRemovalList(AText, AScheme.DelSubStr);
    FLines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A closing line break leaves one empty piece behind it, which is no row: "a\nb\n" splits into
    // three and two remain. Further blank lines before it stay and are counted.
    if (!FLines.isEmpty() && FLines.last().isEmpty() && text.endsWith(QLatin1Char('\n')))
        FLines.removeLast();
    if (AScheme.Kind == ifkDelimited && !AScheme.WithoutStr.isEmpty())
        for (int i = FLines.size() - 1; i >= AScheme.Up; --i)
            if (FLines[i].contains(AScheme.WithoutStr))
                FLines.removeAt(i);
    for (const TImportElement& e : AScheme.Elements)
        FFields = std::max(FFields, e.Poz);
    FScheme.Separator = AScheme.Separator.trimmed();
}

// The lower bound of 0 covers a file with fewer lines than the scheme skips.
int TPaymentTextReader::Rows() const
{
    return std::max(0, int(FLines.size()) - FScheme.Up - FScheme.Down);
}

// Data rows AFrom..ATo-1 counted from the first after the skipped ones. Every row sets the same
// elements (those its scheme places), so a chunk needs nothing of the rows before it.
TImportResult TPaymentTextReader::ReadRows(int AFrom, int ATo) const
{
    TImportResult r;
    std::array<QString, 50> values;
    for (int li = FScheme.Up + AFrom; li < FScheme.Up + ATo; ++li) {
        // Rows are counted before their amount is known, so RowsInFile can exceed the number of
        // documents.
        ++r.RowsInFile;
        const QString& line = FLines.at(li);
        if (FScheme.Kind == ifkDelimited) {
            const QStringList f = SplitDelimited(line, FScheme.Separator, FFields);
            for (const TImportElement& e : FScheme.Elements)
                if (e.Num >= 1 && e.Num <= 49 && e.Poz >= 1)
                    values[e.Num] = f.value(e.Poz - 1);
        } else {
            // every element of the scheme is read (not only the first 31); a start of 0 ends the line
            for (const TImportElement& e : FScheme.Elements) {
                if (e.PozLen <= 0)
                    break;
                // PozLen is 1-based: a start of 11 with length 6 takes characters 11 to 16. Past
                // the end of a short line mid gives an empty string, so the element is blank.
                if (e.Num >= 1 && e.Num <= 49)
                    values[e.Num] = line.mid(e.PozLen - 1, e.Length).trimmed();
            }
        }
        AddRow(values, FScheme, r);
    }
    return r;
}

void TPaymentTextReader::Read(int AChunkRows, int AThreads, const std::function<void(TImportResult&)>& ADeliver) const
{
    const int rows = Rows();
    const int size = std::max(1, AChunkRows);
    // Rounds up: 2500 rows in chunks of 1000 make 3, the last covering rows 2000 to 2499. No rows
    // make 0 chunks, and ADeliver is then not called.
    const int chunks = (rows + size - 1) / size;
    if (AThreads <= 0 || chunks <= 1) {
        for (int c = 0; c < chunks; ++c) {
            TImportResult r = ReadRows(c * size, std::min(rows, (c + 1) * size));
            ADeliver(r);
        }
        return;
    }
    struct TChunk {
        TImportResult Result;
        std::exception_ptr Error;
        bool Ready = false;
    };
    // Sized before the threads start and never resized, so each reader can fill the slot of its
    // own chunk number, whatever order the chunks finish in.
    std::vector<TChunk> done(static_cast<size_t>(chunks));
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<int> next {0};
    // the readers stop taking chunks once the caller stops: a row's error or the caller's own
    std::atomic<bool> stop {false};
    // the chunks the caller took are freed by the readers, whose memory they are: the caller's
    // frees into the readers' heaps would wait on the readers' allocations
    std::vector<TImportResult> spent;
    auto work = [&] {
        // The atomic increment hands each chunk to one reader only. Setting stop does not
        // interrupt a chunk being read; it prevents the next from being taken.
        for (int c; !stop && (c = next++) < chunks;) {
            {
                // The swap under the lock is brief; the documents are destroyed at the end of the
                // outer block, after the lock is released, so neither the caller nor other readers
                // wait for it.
                std::vector<TImportResult> free;
                {
                    const std::lock_guard<std::mutex> g(lock);
                    free.swap(spent);
                }
            }
            TChunk chunk;
            try {
                chunk.Result = ReadRows(c * size, std::min(rows, (c + 1) * size));
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // with the chunk and raised again on the caller's thread.
                chunk.Error = std::current_exception();
            }
            chunk.Ready = true;
            const std::lock_guard<std::mutex> g(lock);
            done[size_t(c)] = std::move(chunk);
            ready.notify_all();
        }
    };
    std::vector<std::thread> readers;
    for (int t = 0; t < std::min(AThreads, chunks); ++t)
        readers.emplace_back(work);
    auto join = [&] {
        stop = true;
        for (std::thread& t : readers)
            t.join();
    };
    try {
        for (int c = 0; c < chunks; ++c) {
            TChunk chunk;
            {
                std::unique_lock<std::mutex> g(lock);
                // Waits for this chunk in particular. Later chunks may be ready first; they wake
                // the caller, the condition is still false, and they stay in their slots until
                // their turn.
                ready.wait(g, [&] { return done[size_t(c)].Ready; });
                chunk = std::move(done[size_t(c)]);
            }
            if (chunk.Error)
                std::rethrow_exception(chunk.Error);
            ADeliver(chunk.Result);
            const std::lock_guard<std::mutex> g(lock);
            spent.push_back(std::move(chunk.Result));
        }
    } catch (...) {
        // The threads use this function's local variables and must be joined before those go away,
        // also when a row's error or an exception from ADeliver leaves the function.
        join();
        throw;
    }
    join();
}

TImportResult ParsePaymentText(const QString& AText, const TImportScheme& AScheme)
{
    TImportResult all;
    const TPaymentTextReader reader(AText, AScheme);
    // one chunk: the reading of the whole file on the caller's thread
    reader.Read(std::max(1, reader.Rows()), 0, [&](TImportResult& r) { all = std::move(r); });
    return all;
}

TImportResult ParsePaymentCells(const std::vector<QStringList>& ACells, const TImportScheme& AScheme)
{
    TImportResult r;
    int columns = 0;
    for (const TImportElement& e : AScheme.Elements)
        columns = std::max(columns, e.Poz);
    // Columns are 1-based here. A row or cell that is not there reads as empty, so rows of unequal
    // length need no padding.
    auto cell = [&](size_t ARow, int AColumn) { return ARow < ACells.size() ? ACells[ARow].value(AColumn - 1) : QString(); };
    // blank rows at the end are no rows of the file
    size_t rows = ACells.size();
    while (rows > 0) {
        bool blank = true;
        // Only columns up to the highest one the scheme uses are looked at, so a row with text
        // further right still counts as blank.
        for (int c = 1; c <= columns && blank; ++c)
            blank = cell(rows - 1, c).trimmed().isEmpty();
        if (!blank)
            break;
        --rows;
    }
    std::array<QString, 50> values;
    // The bounds are signed, so a Down larger than the row count gives no pass instead of a huge
    // number. Of 12 rows with 2 blank at the end, Up 1 and Down 1 leave indexes 1 to 8.
    for (qsizetype row = AScheme.Up; row < qsizetype(rows) - AScheme.Down; ++row) {
        ++r.RowsInFile;
        int column = 0;
        try {
            for (column = 1; column <= columns; ++column)
                for (const TImportElement& e : AScheme.Elements)
                    if (e.Poz == column && e.Num >= 1 && e.Num <= 49)
                        values[e.Num] = cell(size_t(row), column);
            // The loop ends one past the last column, so the number is set back before AddRow. An
            // amount or date refused there is reported with the scheme's last column.
            column = columns;
            AddRow(values, AScheme, r);
        } catch (const std::exception& e) {
            QString cause = QString::fromUtf8(e.what());
            // AddRow's message already opens with this heading; it is taken out so that the new
            // message, with row and column added, shows it once. The row number counts from the
            // top of the sheet, skipped rows included.
            cause.remove(QStringLiteral("Ошибка структуризации файла импорта!\r\nВозможно неверный формат файла\r\n"));
            throw EOrmelError(QStringLiteral("Ошибка структуризации файла импорта!\r\nВозможно неверный формат файла\r\nСтрока: ")
                + QString::number(row + 1) + QStringLiteral(", Колонка: ") + QString::number(column) + QStringLiteral("\r\n")
                + cause);
        }
    }
    return r;
}

} // namespace ormel::client::payments

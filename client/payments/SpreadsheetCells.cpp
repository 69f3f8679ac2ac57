/*
 * Turns the bytes of a workbook into rows of cell texts from its first sheet and throws
 * EOrmelError on input it cannot open. ReadSpreadsheetCells looks at the leading bytes: a compound
 * file goes through a temporary file to FreeXL in TXlsBook, other input is opened as a zip by
 * TZip. On the zip path the shared strings, date styles and date system are loaded before the
 * sheet is walked, because its cells hold mere indexes and serial numbers. Both paths format plain
 * numbers with NumberOf and dates as dd.MM.yyyy. Positions are kept: sheet row n is element n-1,
 * and gaps before a used cell become empty strings.
 */
#include "client/payments/SpreadsheetCells.h"

#include "core/OrmelError.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ormel::client::payments {

namespace {

// -- the spreadsheet's zip container -------------------------------------------------------------------

quint32 U32(const QByteArray& A, qsizetype AAt)
{
    if (AAt + 4 > A.size())
        throw EOrmelError(QStringLiteral("Файл поврежден (неожиданный конец файла)"));
    // Built byte by byte, lowest first, so the result depends on neither the host's byte order nor
    // alignment: 50 4B 03 04 gives 0x04034b50.
    const auto* p = reinterpret_cast<const unsigned char*>(A.constData() + AAt);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 U16(const QByteArray& A, qsizetype AAt)
{
    if (AAt + 2 > A.size())
        throw EOrmelError(QStringLiteral("Файл поврежден (неожиданный конец файла)"));
    const auto* p = reinterpret_cast<const unsigned char*>(A.constData() + AAt);
    return quint16(p[0] | p[1] << 8);
}

// The members of a zip archive by name, unpacked on demand.
class TZip {
public:
    // Indexes the archive without unpacking anything. The object keeps a reference to ABytes, so
    // the caller's array must outlive it.
    explicit TZip(const QByteArray& ABytes)
        : FBytes(ABytes)
    {
        qsizetype end = -1;
        // The closing record takes at least 22 bytes and may be followed by a comment of up to
        // 65535, so it is searched backwards from the last place it fits. Input shorter than 22
        // bytes never enters the loop and ends in the error below.
        for (qsizetype i = FBytes.size() - 22; i >= 0 && i >= FBytes.size() - 22 - 65535; --i)
            if (U32(FBytes, i) == 0x06054b50) {
                end = i;
                break;
            }
        if (end < 0)
            throw EOrmelError(QStringLiteral("Файл не является книгой электронной таблицы (xlsx, xls)"));
        const int count = U16(FBytes, end + 10);
        qsizetype at = U32(FBytes, end + 16);
        for (int i = 0; i < count; ++i) {
            if (U32(FBytes, at) != 0x02014b50)
                throw EOrmelError(QStringLiteral("Файл поврежден (каталог архива)"));
            TEntry e;
            e.Method = U16(FBytes, at + 10);
            e.Packed = U32(FBytes, at + 20);
            e.Size = U32(FBytes, at + 24);
            const int nameLen = U16(FBytes, at + 28), extraLen = U16(FBytes, at + 30), commentLen = U16(FBytes, at + 32);
            e.Local = U32(FBytes, at + 42);
            FEntries[QString::fromUtf8(FBytes.mid(at + 46, nameLen))] = e;
            // A directory entry is 46 fixed bytes plus three variable fields; leaving any of them
            // out would land the next signature check in the middle of an entry.
            at += 46 + nameLen + extraLen + commentLen;
        }
    }
    bool Has(const QString& AName) const { return FEntries.count(AName) > 0; }
    // Returns a member whole, stored or inflated, or throws; an optional part therefore has to be
    // asked for with Has first.
    QByteArray Read(const QString& AName) const
    {
        const auto it = FEntries.find(AName);
        if (it == FEntries.end())
            throw EOrmelError(QStringLiteral("В книге нет части ") + AName);
        const TEntry& e = it->second;
        if (U32(FBytes, e.Local) != 0x04034b50)
            throw EOrmelError(QStringLiteral("Файл поврежден (часть ") + AName + ')');
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the directory's copy. The sizes stay those of the directory,
        // as a streamed archive can leave them zero here.
        const qsizetype data = e.Local + 30 + U16(FBytes, e.Local + 26) + U16(FBytes, e.Local + 28);
        if (data + qsizetype(e.Packed) > FBytes.size())
            throw EOrmelError(QStringLiteral("Файл поврежден (неожиданный конец файла)"));
        if (e.Method == 0)
            return FBytes.mid(data, e.Packed);
        if (e.Method != 8)
            throw EOrmelError(QStringLiteral("Неизвестный способ сжатия части ") + AName);
        QByteArray out(qsizetype(e.Size), Qt::Uninitialized);
        z_stream zs {};
        // Negative window bits select raw deflate: zip members carry no zlib header or checksum
        // trailer.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
            throw EOrmelError(QStringLiteral("Ошибка распаковки"));
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(FBytes.constData() + data));
        zs.avail_in = e.Packed;
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = e.Size;
        const int rc = inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        // The output buffer has exactly the declared size, so one Z_FINISH call must reach the end
        // of the stream; data that unpacks to more or less than declared is refused.
        if (rc != Z_STREAM_END || zs.total_out != e.Size)
            throw EOrmelError(QStringLiteral("Файл поврежден (часть ") + AName + ')');
        return out;
    }

private:
    struct TEntry {
        quint16 Method = 0;
        quint32 Packed = 0, Size = 0, Local = 0;
    };
    // Not owned, see the constructor.
    const QByteArray& FBytes;
    std::map<QString, TEntry> FEntries;
};

// The column of a cell reference ("AB12" -> 28).
int ColumnOf(const QString& ARef)
{
    int c = 0;
    for (const QChar ch : ARef) {
        // Stops at the row digits. A reference without leading letters gives 0, which the sheet
        // loop drops through its col > 0 test.
        if (!ch.isLetter())
            break;
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return c;
}

// Tells whether a number format shows a calendar date; AId is the format's number and ACode its
// custom code, empty when the styles part defines none.
bool IsDateFormat(int AId, const QString& ACode)
{
    // Built-in formats are decided by number alone: 14 to 17 and 22 contain a date, while the rest
    // of these ranges are times, so 20 yields false and the cell stays a number.
    if ((AId >= 14 && AId <= 22) || (AId >= 45 && AId <= 47))
        return AId <= 17 || AId == 22;
    if (ACode.isEmpty())
        return false;
    QString c = ACode;
    // Quoted text and bracketed sections go first, because their letters are not date fields:
    // "[Red]0.00" would otherwise count as a date for its "d".
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
    // The letter "m" is no evidence, as it stands for minutes as well as months: "mm:ss" is not a
    // date, "dd.mm" is.
    return c.contains(QLatin1Char('d'), Qt::CaseInsensitive) || c.contains(QLatin1Char('y'), Qt::CaseInsensitive);
}

// Which cell styles show dates.
std::vector<bool> DateStyles(const TZip& AZip)
{
    // Indexed by the style number a cell carries in its "s" attribute, so every xf inside cellXfs
    // must add one element, date or not. Without a styles part the list is empty and no cell
    // counts as a date.
    std::vector<bool> r;
    if (!AZip.Has(QStringLiteral("xl/styles.xml")))
        return r;
    QXmlStreamReader x(AZip.Read(QStringLiteral("xl/styles.xml")));
    std::map<int, QString> codes;
    // The styles part also has xf elements outside cellXfs; counting those would shift the
    // indexes.
    bool inXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt"))
                codes[x.attributes().value(QLatin1String("numFmtId")).toInt()]
                    = x.attributes().value(QLatin1String("formatCode")).toString();
            else if (x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                r.push_back(IsDateFormat(id, codes.count(id) ? codes[id] : QString()));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return r;
}

// A workbook saved in the 1904 date system counts its days from 1 January 1904.
bool Uses1904Dates(const TZip& AZip)
{
    QXmlStreamReader x(AZip.Read(QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("workbookPr")) {
            const QStringView v = x.attributes().value(QLatin1String("date1904"));
            return v == QLatin1String("1") || v == QLatin1String("true");
        }
        // The workbookPr element comes before the sheet list, so reaching the list means the
        // default 1900 system.
        if (x.isStartElement() && x.name() == QLatin1String("sheets"))
            break;
    }
    return false;
}

// Finds the archive name of the first sheet in workbook order by following its relationship id;
// the file names themselves say nothing about that order. Falls back to the customary name when
// the id or its relationship is not found.
QString FirstSheetPath(const TZip& AZip)
{
    QString rid;
    {
        QXmlStreamReader x(AZip.Read(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd() && rid.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
        }
    }
    if (!rid.isEmpty() && AZip.Has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(AZip.Read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Id")) == rid) {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                // A target is either absolute within the archive or relative to the xl folder:
                // "/xl/worksheets/sheet2.xml" and "worksheets/sheet2.xml" both give
                // "xl/worksheets/sheet2.xml".
                return t.startsWith(QLatin1Char('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// A number as the spreadsheet shows it: its fifteen significant digits in plain notation, so a sum stored
// as 1234.5599999999999 reads 1234.56 and a tiny one is no exponent the amount rule would refuse.
QString NumberOf(double AValue)
{
    if (!std::isfinite(AValue))
        return QString();
    // Whole numbers below 1e15 fit qint64 exactly and need no decimals or trimming.
    if (AValue == std::trunc(AValue) && std::fabs(AValue) < 1e15)
        return QString::number(qint64(AValue));
    const int exponent = AValue == 0 ? 0 : int(std::floor(std::log10(std::fabs(AValue))));
    // Fifteen significant digits leave 14 - exponent decimals: 1234.5599999999999 has exponent 3,
    // so 11 decimals give 1234.56000000000, trimmed below to 1234.56. From 1e15 upwards the clamp
    // keeps the count at zero.
    QString t = QString::number(AValue, 'f', std::clamp(14 - exponent, 0, 30));
    // Zeros are cut only behind a decimal point; without this test 1e15 would lose its own zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Converts the raw value of a cell that is not a string or boolean. Whatever does not parse as a
// number, such as an empty value or an error text, is returned unchanged.
QString NumberText(const QString& AValue, bool ADate, bool A1904)
{
    bool ok = false;
    const double value = AValue.toDouble(&ok);
    if (!ok)
        return AValue;
    if (!ADate)
        return NumberOf(value);
    // in the 1900 system day 1 is 1900-01-01, and the count holds a 29 February 1900 that never was
    const QDate epoch = A1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The cast drops the fraction, which is the time of day: in the 1900 system 45292.75 becomes
    // 01.01.2024.
    return epoch.addDays(qint64(value)).toString(QStringLiteral("dd.MM.yyyy"));
}

// -- the old binary workbook ---------------------------------------------------------------------------

bool IsCompoundFile(const QByteArray& ABytes)
{
    static const char kMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // The length is given explicitly so that the literal's terminating zero is not compared.
    return ABytes.startsWith(QByteArray::fromRawData(kMagic, 8));
}

// Owns the temporary copy and the library handle of one binary workbook; copying is disabled
// because two objects would close the same handle.
class TXlsBook {
public:
    explicit TXlsBook(const QByteArray& ABytes)
    {
        // the library reads a path only: the bytes go to a file of this user's own for the reading
        FFile.setFileTemplate(QDir::tempPath() + QStringLiteral("/ormel-xls-XXXXXX.xls"));
        // The flush matters: the library opens the file by path and would not see bytes still held
        // in this object's buffer.
        if (!FFile.open() || FFile.write(ABytes) != ABytes.size() || !FFile.flush())
            throw EOrmelError(QStringLiteral("Не удалось записать временный файл: ") + FFile.errorString());
        const int rc = freexl_open(QFile::encodeName(FFile.fileName()).constData(), &FHandle);
        if (rc != FREEXL_OK) {
            FHandle = nullptr;
            throw EOrmelError(QStringLiteral("Файл не является книгой электронной таблицы (xls): ") + Reason(rc));
        }
    }
    ~TXlsBook()
    {
        // Runs before the members are destroyed, so the library lets go of the file before
        // QTemporaryFile removes it.
        if (FHandle)
            freexl_close(FHandle);
    }
    TXlsBook(const TXlsBook&) = delete;
    TXlsBook& operator=(const TXlsBook&) = delete;

    std::vector<QStringList> FirstSheet() const
    {
        unsigned int sheets = 0;
        if (freexl_get_info(FHandle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
            throw EOrmelError(QStringLiteral("В книге нет листов"));
        Check(freexl_select_active_worksheet(FHandle, 0));
        unsigned int rowCount = 0;
        unsigned short colCount = 0;
        Check(freexl_worksheet_dimensions(FHandle, &rowCount, &colCount));
        std::vector<QStringList> rows;
        for (unsigned int r = 0; r < rowCount; ++r) {
            QStringList row;
            for (unsigned short c = 0; c < colCount; ++c) {
                FreeXL_CellValue v {};
                Check(freexl_get_cell_value(FHandle, r, c, &v));
                row << Text(v);
            }
            // The sheet's dimensions make every row equally wide; the empty tail is cut, while
            // empty cells between filled ones stay and keep the columns in place.
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            rows.push_back(row);
        }
        // the current format's reader keeps no row past the last used cell either
        while (!rows.empty() && rows.back().isEmpty())
            rows.pop_back();
        return rows;
    }

private:
    static QString Text(const FreeXL_CellValue& V)
    {
        switch (V.type) {
        case FREEXL_CELL_INT: return QString::number(V.value.int_value);
        case FREEXL_CELL_DOUBLE: return NumberOf(V.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME: return QString::fromUtf8(V.value.text_value);
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: {
            // "yyyy-mm-dd[ hh:mm:ss]": the date alone, as a date-styled cell reads in the current format
            const QDate d = QDate::fromString(QString::fromLatin1(V.value.text_value).left(10), Qt::ISODate);
            return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString::fromUtf8(V.value.text_value);
        }
        // Empty cells and the remaining types read as an empty string.
        default: return QString();
        }
    }
    static QString Reason(int ACode)
    {
        switch (ACode) {
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("в файле нет книги");
        case FREEXL_BIFF_PASSWORD: return QStringLiteral("книга защищена паролем");
        case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("кодировка книги не поддерживается");
        case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("недостаточно памяти");
        default: return QStringLiteral("файл поврежден (код %1)").arg(ACode);
        }
    }
    static void Check(int ACode)
    {
        if (ACode != FREEXL_OK)
            throw EOrmelError(QStringLiteral("Файл поврежден (лист книги): ") + Reason(ACode));
    }

    // Must live as long as the handle, since it removes the file when destroyed.
    QTemporaryFile FFile;
    const void* FHandle = nullptr;
};

} // namespace

std::vector<QStringList> ReadSpreadsheetCells(const QByteArray& ABytes)
{
    if (IsCompoundFile(ABytes))
        return TXlsBook(ABytes).FirstSheet();
    const TZip zip(ABytes);
    QStringList shared;
    if (zip.Has(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(zip.Read(QStringLiteral("xl/sharedStrings.xml")));
        QString item;
        // Text is taken from t elements within an si, except those inside rPh, which hold a
        // phonetic reading and would be appended to the visible text.
        bool inSi = false, inRun = false, inPhonetic = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("si")) {
                    inSi = true;
                    item.clear();
                } else if (x.name() == QLatin1String("rPh")) {
                    inPhonetic = true;
                } else if (inSi && !inPhonetic && x.name() == QLatin1String("t")) {
                    inRun = true;
                }
            } else if (x.isCharacters() && inRun) {
                // Appended, not assigned: a formatted string is split into several runs, and the
                // reader may deliver one text in pieces.
                item += x.text();
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("t"))
                    inRun = false;
                else if (x.name() == QLatin1String("rPh"))
                    inPhonetic = false;
                else if (x.name() == QLatin1String("si")) {
                    // Added even when empty, because cells refer to these strings by position.
                    shared << item;
                    inSi = false;
                }
            }
        }
    }
    const std::vector<bool> dates = DateStyles(zip);
    const bool date1904 = Uses1904Dates(zip);
    std::vector<QStringList> rows;
    QXmlStreamReader x(zip.Read(FirstSheetPath(zip)));
    int row = 0, col = 0, style = 0;
    QString type, value;
    bool inValue = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("row")) {
                const int r = x.attributes().value(QLatin1String("r")).toInt();
                // Row numbers are optional: a row without one follows the previous row, as a cell
                // without a reference follows the previous cell below.
                row = r > 0 ? r : row + 1;
                col = 0;
            } else if (x.name() == QLatin1String("c")) {
                const QString ref = x.attributes().value(QLatin1String("r")).toString();
                col = ref.isEmpty() ? col + 1 : ColumnOf(ref);
                type = x.attributes().value(QLatin1String("t")).toString();
                style = x.attributes().value(QLatin1String("s")).toInt();
                value.clear();
            } else if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) {
                // Covers both v and the t of an inline string. A formula's own text lies in
                // another element and is not collected, so its stored result is what gets read.
                inValue = true;
            }
        } else if (x.isCharacters() && inValue) {
            value += x.text();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) {
                inValue = false;
            } else if (x.name() == QLatin1String("c") && row > 0 && col > 0) {
                QString text;
                // An index outside the list gives an empty string.
                if (type == QLatin1String("s"))
                    text = shared.value(value.toInt());
                else if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
                    text = value;
                else if (type == QLatin1String("b"))
                    text = value == QLatin1String("1") ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
                else
                    text = NumberText(value, style >= 0 && size_t(style) < dates.size() && dates[size_t(style)], date1904);
                // Grows to the row's number, so skipped rows appear as empty lists: if rows 1 and
                // 4 hold cells, elements 1 and 2 are empty. A row element without cells adds
                // nothing by itself.
                if (rows.size() < size_t(row))
                    rows.resize(size_t(row));
                QStringList& r = rows[size_t(row - 1)];
                // Pads up to the cell's column: "C5" in a fresh row makes three strings and fills
                // the third.
                while (r.size() < col)
                    r << QString();
                r[col - 1] = text;
            }
        }
    }
    // The loop also ends on malformed XML, so without this test a cut-off sheet would pass for a
    // shorter one.
    if (x.hasError())
        throw EOrmelError(QStringLiteral("Файл поврежден (лист книги): ") + x.errorString());
    return rows;
}

} // namespace ormel::client::payments

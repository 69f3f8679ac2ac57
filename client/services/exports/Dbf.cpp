#include "client/services/exports/Dbf.h"

#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/Field.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cmath>

namespace ormel::client::services {

namespace {

// The upper halves of the two code pages (0x80..0xFF); 0 where the page has no letter we keep.
std::array<char16_t, 128> MakeDos()
{
    std::array<char16_t, 128> t {};
    for (int i = 0; i < 32; ++i)
        t[i] = char16_t(0x0410 + i); // А..Я
    for (int i = 0; i < 16; ++i)
        t[0x20 + i] = char16_t(0x0430 + i); // а..п
    for (int i = 0; i < 16; ++i)
        t[0x60 + i] = char16_t(0x0440 + i); // р..я
    t[0x70] = u'Ё';
    t[0x71] = u'ё';
    t[0x7C] = u'№';
    t[0x7F] = 0x00A0;
    return t;
}
std::array<char16_t, 128> MakeWin()
{
    std::array<char16_t, 128> t {};
    for (int i = 0; i < 64; ++i)
        t[0x40 + i] = char16_t(0x0410 + i); // А..я
    t[0x28] = u'Ё';
    t[0x38] = u'ё';
    t[0x39] = u'№';
    t[0x20] = 0x00A0;
    t[0x2B] = u'«';
    t[0x3B] = u'»';
    t[0x16] = u'–';
    t[0x17] = u'—';
    return t;
}
const std::array<char16_t, 128>& Page(bool ADos)
{
    static const std::array<char16_t, 128> dos = MakeDos(), win = MakeWin();
    return ADos ? dos : win;
}

[[noreturn]] void Bad(const QString& AWhat)
{
    throw EOrmelError(QStringLiteral("Ошибка чтения DBF-файла: ") + AWhat);
}

uint32_t U32(const QByteArray& A, qsizetype AAt)
{
    const auto* p = reinterpret_cast<const uchar*>(A.constData()) + AAt;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t U32BE(const QByteArray& A, qsizetype AAt)
{
    const auto* p = reinterpret_cast<const uchar*>(A.constData()) + AAt;
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
uint16_t U16(const QByteArray& A, qsizetype AAt)
{
    const auto* p = reinterpret_cast<const uchar*>(A.constData()) + AAt;
    return uint16_t(p[0] | p[1] << 8);
}
void Put32(QByteArray& A, qsizetype AAt, uint32_t V)
{
    for (int i = 0; i < 4; ++i)
        A[AAt + i] = char((V >> (8 * i)) & 0xFF);
}
void Put16(QByteArray& A, qsizetype AAt, uint16_t V)
{
    A[AAt] = char(V & 0xFF);
    A[AAt + 1] = char(V >> 8);
}

QByteArray Fit(QByteArray ABytes, int ALength, bool ARight)
{
    if (ABytes.size() > ALength)
        ABytes.truncate(ALength);
    const QByteArray pad(ALength - ABytes.size(), ' ');
    return ARight ? pad + ABytes : ABytes + pad;
}

} // namespace

QString DecodeCodePage(const QByteArray& ABytes, bool ADos)
{
    const auto& page = Page(ADos);
    QString r;
    r.reserve(ABytes.size());
    for (char c : ABytes) {
        const auto u = static_cast<uchar>(c);
        if (u < 0x80)
            r += QChar(u);
        else
            r += page[u - 0x80] ? QChar(page[u - 0x80]) : QChar(u'?');
    }
    return r;
}

QByteArray EncodeCodePage(const QString& AText, bool ADos)
{
    const auto& page = Page(ADos);
    QByteArray r;
    r.reserve(AText.size());
    for (QChar c : AText) {
        if (c.unicode() < 0x80) {
            r += char(c.unicode());
            continue;
        }
        char b = '?';
        for (int i = 0; i < 128; ++i)
            if (page[i] == c.unicode()) {
                b = char(0x80 + i);
                break;
            }
        r += b;
    }
    return r;
}

// ---- reading ----

void TDbfReader::Open(const QString& AFileName, bool ADos)
{
    FDos = ADos;
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        Bad(QStringLiteral("файл \"%1\" не открыт").arg(AFileName));
    FData = f.readAll();
    if (FData.size() < 32)
        Bad(QStringLiteral("нет заголовка"));
    const uchar version = static_cast<uchar>(FData[0]);
    FCount = static_cast<int>(U32(FData, 4));
    FHeader = U16(FData, 8);
    FRecordSize = U16(FData, 10);
    if (FHeader < 33 || FHeader > FData.size() || FRecordSize < 1)
        Bad(QStringLiteral("неверный размер заголовка или записи"));
    // the count the header claims must fit the file
    if (FCount < 0 || qint64(FHeader) + qint64(FCount) * FRecordSize > FData.size())
        Bad(QStringLiteral("файл короче, чем указано в заголовке"));
    FFields.clear();
    FOffsets.clear();
    int offset = 1;
    bool memo = false;
    for (int at = 32; at + 32 <= FHeader; at += 32) {
        if (static_cast<uchar>(FData[at]) == 0x0D)
            break;
        TDbfField fd;
        const QByteArray rawName = FData.mid(at, 11);
        fd.Name = DecodeCodePage(rawName.left(rawName.indexOf('\0') < 0 ? 11 : rawName.indexOf('\0')), ADos).trimmed();
        fd.Type = FData[at + 11];
        fd.Length = static_cast<uchar>(FData[at + 16]);
        fd.Decimals = static_cast<uchar>(FData[at + 17]);
        // Clipper keeps long character fields' length in both bytes
        if (fd.Type == 'C' && fd.Decimals > 0) {
            fd.Length += fd.Decimals * 256;
            fd.Decimals = 0;
        }
        if (fd.Name.isEmpty() || fd.Length < 1)
            Bad(QStringLiteral("неверное описание поля %1").arg(FFields.size() + 1));
        if (QByteArrayLiteral("CNFLDMIBYTG0").indexOf(fd.Type) < 0)
            Bad(QStringLiteral("неизвестный тип поля %1").arg(fd.Name));
        memo = memo || fd.Type == 'M' || ((fd.Type == 'B' || fd.Type == 'G') && fd.Length == 10);
        FOffsets.push_back(offset);
        offset += fd.Length;
        FFields.push_back(fd);
    }
    if (FFields.empty() || offset > FRecordSize)
        Bad(QStringLiteral("поля не помещаются в запись"));
    FMemo.clear();
    if (memo) {
        const QFileInfo fi(AFileName);
        const bool fox = version == 0xF5 || version == 0x30 || version == 0x31;
        for (const char* ext : fox ? std::array {".fpt", ".FPT"} : std::array {".dbt", ".DBT"}) {
            QFile m(fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1String(ext));
            if (m.open(QIODevice::ReadOnly)) {
                FMemo = m.readAll();
                break;
            }
        }
        FFoxMemo = fox;
        FMemoBlock = 512;
        if (fox && FMemo.size() >= 8)
            FMemoBlock = std::max<int>(1, (uchar(FMemo[6]) << 8) | uchar(FMemo[7]));
        else if (!fox && FMemo.size() >= 22 && version == 0x8B && U16(FMemo, 20) > 0)
            FMemoBlock = U16(FMemo, 20);
    }
}

QString TDbfReader::ReadMemo(const QByteArray& ARef) const
{
    bool ok = false;
    qint64 block = ARef.size() == 4 ? U32(ARef, 0) : ARef.trimmed().toLongLong(&ok);
    if (ARef.size() == 4)
        ok = true;
    if (!ok || block <= 0 || FMemo.isEmpty())
        return {};
    const qint64 at = block * FMemoBlock;
    if (at >= FMemo.size())
        return {};
    if (FFoxMemo) {
        if (at + 8 > FMemo.size())
            return {};
        const qint64 len = U32BE(FMemo, at + 4);
        if (at + 8 + len > FMemo.size())
            Bad(QStringLiteral("запись мемо-файла выходит за его конец"));
        return DecodeCodePage(FMemo.mid(at + 8, len), FDos);
    }
    qsizetype end = FMemo.indexOf('\x1A', at);
    if (end < 0)
        end = FMemo.size();
    return DecodeCodePage(FMemo.mid(at, end - at), FDos);
}

std::vector<Variant> TDbfReader::Record(int AIndex, bool* ADeleted) const
{
    if (AIndex < 0 || AIndex >= FCount)
        Bad(QStringLiteral("нет записи %1").arg(AIndex + 1));
    const qsizetype base = FHeader + qsizetype(AIndex) * FRecordSize;
    if (ADeleted)
        *ADeleted = FData[base] == '*';
    std::vector<Variant> r;
    for (size_t i = 0; i < FFields.size(); ++i) {
        const TDbfField& f = FFields[i];
        const QByteArray raw = FData.mid(base + FOffsets[i], f.Length);
        const QByteArray t = raw.trimmed();
        switch (f.Type) {
        case 'C': {
            QByteArray b = raw;
            while (b.endsWith(' ') || b.endsWith('\0'))
                b.chop(1);
            r.push_back(b.isEmpty() ? Variant::Null() : Variant(DecodeCodePage(b, FDos)));
            break;
        }
        case 'N':
        case 'F': {
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (!ok)
                r.push_back(Variant::Null());
            else if (f.Decimals == 0 && std::abs(d) < 2147483647.0)
                r.push_back(Variant(int32_t(d)));
            else
                r.push_back(Variant(d));
            break;
        }
        case 'L': {
            const char c = t.isEmpty() ? '?' : t[0];
            r.push_back(QByteArray("TtYy").contains(c) ? Variant(true)
                    : QByteArray("FfNn").contains(c)   ? Variant(false)
                                                       : Variant::Null());
            break;
        }
        case 'D': {
            const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
            r.push_back(d.isValid() ? Variant(TDateTime::FromQDateTime(QDateTime(d, QTime(0, 0)))) : Variant::Null());
            break;
        }
        case 'I': r.push_back(f.Length == 4 ? Variant(int32_t(U32(raw, 0))) : Variant::Null()); break;
        case 'M':
        case 'B':
        case 'G': {
            const QString m = ReadMemo(raw);
            r.push_back(m.isEmpty() ? Variant::Null() : Variant(m));
            break;
        }
        default: r.push_back(t.isEmpty() ? Variant::Null() : Variant(DecodeCodePage(t, FDos)));
        }
    }
    return r;
}

// ---- writing ----

TDbfWriter::TDbfWriter(std::vector<TDbfField> AFields, bool ADos)
    : FFields(std::move(AFields))
    , FDos(ADos)
{
    if (FFields.empty() || FFields.size() > 255)
        throw EOrmelError(QStringLiteral("Ошибка создания dbf-файла: неверное число полей"));
    for (TDbfField& f : FFields) {
        if (f.Type == 'M') {
            f.Length = 10;
            FHasMemo = true;
        } else if (f.Type == 'L')
            f.Length = 1;
        else if (f.Type == 'D')
            f.Length = 8;
        if (f.Length < 1 || f.Length > 254)
            throw EOrmelError(QStringLiteral("Ошибка создания dbf-файла: поле %1 длины %2").arg(f.Name).arg(f.Length));
    }
    FMemo = QByteArray(512, '\0');
}

void TDbfWriter::Append(const std::vector<Variant>& AValues)
{
    QByteArray row(" ");
    for (size_t i = 0; i < FFields.size(); ++i) {
        const TDbfField& f = FFields[i];
        const Variant v = i < AValues.size() ? AValues[i] : Variant::Null();
        const bool null = v.IsEmptyOrNull();
        switch (f.Type) {
        case 'N':
        case 'F': row += Fit(null ? QByteArray() : QByteArray::number(v.AsFloat(), 'f', f.Decimals), f.Length, true); break;
        case 'L': row += null ? '?' : (v.AsBoolean() ? 'T' : 'F'); break;
        case 'D':
            row += null ? QByteArray(8, ' ') : v.AsDateTime().ToQDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
            break;
        case 'M': {
            if (null) {
                row += QByteArray(10, ' ');
                break;
            }
            const qsizetype block = FMemo.size() / 512;
            QByteArray text = EncodeCodePage(v.AsString(), FDos) + "\x1A\x1A";
            text += QByteArray((512 - text.size() % 512) % 512, '\0');
            FMemo += text;
            row += Fit(QByteArray::number(block), 10, true);
            break;
        }
        default: row += Fit(null ? QByteArray() : EncodeCodePage(v.AsString(), FDos), f.Length, false);
        }
    }
    FRows.push_back(row);
}

void TDbfWriter::Save(const QString& AFileName) const
{
    const int header = 32 + 32 * static_cast<int>(FFields.size()) + 1;
    int recordSize = 1;
    for (const TDbfField& f : FFields)
        recordSize += f.Length;
    QByteArray h(header, '\0');
    h[0] = char(FHasMemo ? 0x83 : 0x03);
    const QDate today = QDate::currentDate();
    h[1] = char(today.year() - 1900);
    h[2] = char(today.month());
    h[3] = char(today.day());
    Put32(h, 4, uint32_t(FRows.size()));
    Put16(h, 8, uint16_t(header));
    Put16(h, 10, uint16_t(recordSize));
    h[29] = char(FDos ? 0x65 : 0xC9); // the language driver of the code page
    for (size_t i = 0; i < FFields.size(); ++i) {
        const qsizetype at = 32 + 32 * qsizetype(i);
        const QByteArray name = EncodeCodePage(FFields[i].Name, FDos).left(10).toUpper();
        for (int k = 0; k < name.size(); ++k)
            h[at + k] = name[k];
        h[at + 11] = FFields[i].Type;
        h[at + 16] = char(FFields[i].Length);
        h[at + 17] = char(FFields[i].Decimals);
    }
    h[header - 1] = 0x0D;
    auto write = [](const QString& AName, const QByteArray& ABytes) {
        QSaveFile f(AName);
        if (!f.open(QIODevice::WriteOnly) || f.write(ABytes) != ABytes.size() || !f.commit())
            throw EOrmelError(QStringLiteral("Ошибка создания dbf-файла!\r\r") + f.errorString());
    };
    QByteArray body = h;
    for (const QByteArray& r : FRows)
        body += r;
    body += '\x1A';
    if (FHasMemo) {
        QByteArray memo = FMemo;
        Put32(memo, 0, uint32_t(memo.size() / 512));
        const QFileInfo fi(AFileName);
        write(fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".dbt"), memo);
    }
    write(AFileName, body);
}

// ---- the import's columns ----

QString ImportColumnName(const QString& AFieldName)
{
    static const QStringList renamed = {
        QStringLiteral("FROM"), QStringLiteral("INDEX"), QStringLiteral("READ"), QStringLiteral("ADD"), QStringLiteral("DELETE")};
    static const QStringList reserved = {QStringLiteral("ON"), QStringLiteral("FROM"), QStringLiteral("SELECT"),
        QStringLiteral("INSERT"), QStringLiteral("DELETE"), QStringLiteral("UPDATE"), QStringLiteral("WHERE"),
        QStringLiteral("CREATE"), QStringLiteral("FUNCTION"), QStringLiteral("VIEW"), QStringLiteral("PROCEDURE"),
        QStringLiteral("ORDER"), QStringLiteral("BY"), QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("JOIN"),
        QStringLiteral("ID_REC"), QStringLiteral("IDREC"), QStringLiteral("CURSOR")};
    QString n = AFieldName;
    if (renamed.contains(n.toUpper()))
        n = n.toUpper() + QLatin1Char('_');
    if (reserved.contains(n.toUpper()))
        n += QLatin1Char('_');
    // only letters, digits and "_" go into a column name
    for (QChar& c : n)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return QLatin1Char('[') + n + QLatin1Char(']');
}

QString ImportColumnType(const TDbfField& AField)
{
    switch (AField.Type) {
    case 'C': return QStringLiteral(" varchar(%1) NULL,").arg(AField.Length);
    case 'I': return QStringLiteral(" int NULL,");
    case 'L': return QStringLiteral(" Bit,");
    case 'N':
        if (AField.Decimals == 0 && AField.Length <= 9)
            return QStringLiteral(" int NULL,");
        [[fallthrough]];
    case 'F':
    case 'Y': return QStringLiteral(" numeric(%1,%2) NULL,").arg(AField.Length + AField.Decimals).arg(AField.Decimals);
    case 'D':
    case 'T': return QStringLiteral(" datetime NULL,");
    case 'M':
    case 'B':
    case 'G': return QStringLiteral(" text NULL,");
    default: throw EOrmelError(QStringLiteral("Не известный тип поля:") + AField.Name);
    }
}

QString ImportCreateTableSQL(const QString& ATable, const std::vector<TDbfField>& AFields)
{
    QStringList lines;
    for (const TDbfField& f : AFields)
        lines << ImportColumnName(f.Name) + ImportColumnType(f);
    QString body = lines.join(QStringLiteral("\r\n"));
    if (body.endsWith(QLatin1Char(',')))
        body.chop(1);
    return QStringLiteral("Create table ") + ATable + QStringLiteral(" (") + body + QLatin1Char(')');
}

int NormalizeImportBuffer(const QString& AText)
{
    bool ok = false;
    int size = AText.trimmed().toInt(&ok);
    if (AText.trimmed().isEmpty() || !ok)
        size = 4096;
    if (size >= 1 && (size & (size - 1)) != 0)
        size = 2 << static_cast<int>(std::log2(size));
    return size;
}

TDbfField ExportFieldOf(const db::TField& AField)
{
    TDbfField f;
    f.Name = AField.FieldName();
    switch (AField.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftGuid:
        if (AField.Size() > 254) {
            f.Type = 'M';
            f.Length = 10;
        } else {
            f.Type = 'C';
            f.Length = std::max(1, AField.Size());
        }
        break;
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
        f.Type = 'M';
        f.Length = 10;
        break;
    case TFieldType::ftBoolean:
        f.Type = 'L';
        f.Length = 1;
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
    case TFieldType::ftBytes:
        f.Type = 'N';
        f.Length = 16;
        break;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        f.Type = 'D';
        f.Length = 8;
        break;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        f.Type = 'N';
        f.Decimals = AField.Size();
        f.Length = std::clamp(AField.Precision() > 0 ? AField.Precision() + 2 : 20, 1, 254);
        break;
    default:
        throw EOrmelError(
            QStringLiteral("Поле ") + f.Name + QStringLiteral(" - тип поля не поддерживается.\r Обратитесь к разработчикам."));
    }
    return f;
}

} // namespace ormel::client::services

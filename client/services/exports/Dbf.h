#pragma once
// DBF tables (dBase III/IV, FoxPro, Clipper headers; dBase and FoxPro memo files) read and written
// here, with the DOS (CP866) and Windows (CP1251) code pages of their texts. A DBF file is outside
// input: every length and offset of its header is checked against the file before it is used.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "core/Variant.h"
#include "db/DataSet.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ormel::client::services {

struct TDbfField {
    QString Name;
    char Type = 'C'; // C N F L D M I B Y T
    int Length = 0;
    int Decimals = 0;
};

// CP866 and CP1251 bytes as text and back (a character neither page has becomes '?').
QString DecodeCodePage(const QByteArray& ABytes, bool ADos);
QByteArray EncodeCodePage(const QString& AText, bool ADos);

class TDbfReader {
public:
    // Raises "Ошибка чтения DBF-файла: ..." for a file that is not a sound DBF.
    void Open(const QString& AFileName, bool ADos);
    const std::vector<TDbfField>& Fields() const { return FFields; }
    int RecordCount() const { return FCount; }
    // The record's values (Null for blanks); ADeleted tells the deletion mark.
    std::vector<Variant> Record(int AIndex, bool* ADeleted = nullptr) const;

private:
    QString ReadMemo(const QByteArray& ARef) const;
    QByteArray FData, FMemo;
    std::vector<TDbfField> FFields;
    std::vector<int> FOffsets;
    int FHeader = 0, FRecordSize = 0, FCount = 0, FMemoBlock = 512;
    bool FFoxMemo = false, FDos = true;
};

class TDbfWriter {
public:
    // Raises for a field the format cannot hold.
    explicit TDbfWriter(std::vector<TDbfField> AFields, bool ADos);
    void Append(const std::vector<Variant>& AValues);
    // Written to a temporary file beside AFileName, then put in its place: a failure keeps the old file.
    void Save(const QString& AFileName) const;
    int RecordCount() const { return static_cast<int>(FRows.size()); }

private:
    std::vector<TDbfField> FFields;
    std::vector<QByteArray> FRows;
    mutable QByteArray FMemo;
    bool FDos = true, FHasMemo = false;
};

// The import's column of a DBF field: the name made safe ("select" → "select_", brackets) and the type text.
QString ImportColumnName(const QString& AFieldName);
// Raises "Не известный тип поля:" + name for a type no column fits.
QString ImportColumnType(const TDbfField& AField);
// The create statement of the table with the fields' columns.
QString ImportCreateTableSQL(const QString& ATable, const std::vector<TDbfField>& AFields);
// The rows per save: an integer raised to a power of two (4096 when not one).
int NormalizeImportBuffer(const QString& AText);

// The DBF field of a query field; raises "Поле <name> - тип поля не поддерживается.\r Обратитесь к разработчикам."
TDbfField ExportFieldOf(const db::TField& AField);

} // namespace ormel::client::services

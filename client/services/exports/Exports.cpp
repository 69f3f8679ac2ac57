/*
 * Writes the rows of a dataset to spreadsheet, HTML, text, XML or JSON files. ExportGridToFile
 * leads a list export through the empty check, the rights, the file name, WriteExportFile, the
 * opening of the result and the log entry. The writers take their columns from ExportFields, and
 * WalkRows moves the dataset for them and puts it back on its row. Writers report failure by
 * raising; ExportGridToFile turns that into a warning and false, while ExportDataSetToJSON raises
 * again with its own heading.
 */
#include "client/services/exports/Exports.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "shared/FileUtils.h"
#include "shared/ShareKlientServerFunc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <xlsxwriter.h>

namespace ormel::client::services {

namespace {

// Returns the fields and fills ACaptions in step, so that index c means the same column in both.
// Without a column list the dataset's visible fields are taken.
std::vector<db::TField*> ExportFields(const TExportGrid& AGrid, QStringList& ACaptions)
{
    std::vector<db::TField*> fields;
    if (AGrid.Columns.empty()) {
        for (int i = 0; i < AGrid.DataSet->Fields().Count(); ++i) {
            db::TField* f = AGrid.DataSet->Fields()[i];
            if (f->Visible()) {
                fields.push_back(f);
                ACaptions << f->DisplayLabel();
            }
        }
        return fields;
    }
    // A column whose field the dataset lacks is dropped from both lists, which keeps them aligned.
    for (const TExportColumn& c : AGrid.Columns)
        if (db::TField* f = AGrid.DataSet->FindField(c.FieldName)) {
            fields.push_back(f);
            ACaptions << (c.Caption.isEmpty() ? f->DisplayLabel() : c.Caption);
        }
    return fields;
}

// These types are read through AsCurrency by the writers, while ftFloat counts as a plain number.
bool IsMoney(const db::TField* AField)
{
    return AField->DataType() == TFieldType::ftCurrency || AField->DataType() == TFieldType::ftBCD
        || AField->DataType() == TFieldType::ftFMTBcd;
}

bool IsNumber(const db::TField* AField)
{
    switch (AField->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
    case TFieldType::ftFloat: return true;
    default: return false;
    }
}

bool IsDate(const db::TField* AField)
{
    return AField->DataType() == TFieldType::ftDate || AField->DataType() == TFieldType::ftDateTime
        || AField->DataType() == TFieldType::ftTimeStamp;
}

// The display format of money in a spreadsheet: "#,0.0" and one "#" per further decimal.
QString MoneyFormat(const db::TField* AField)
{
    // ftCurrency has 2 decimals and gives "#,0.0#"; a field of size 4 gives "#,0.0###". Size 0 is
    // raised to 1, or the repeat count below would become -1.
    const int decimals = AField->DataType() == TFieldType::ftCurrency ? 2 : std::max(1, AField->Size());
    return QStringLiteral("#,0.0") + QString(decimals - 1, QLatin1Char('#'));
}

// Calls ARow with the dataset standing on each row that AInclude lets through; without AInclude
// that is every row. Controls are disabled meanwhile so that bound views don't follow the walk.
// The starting row and the controls are restored both after the loop and when a callback raises,
// in which case the exception goes on to the caller.
template <typename Row> void WalkRows(db::TDataSet* ADataSet, Row&& ARow, const std::function<bool()>& AInclude = {})
{
    ADataSet->DisableControls();
    const db::TBookmark mark = ADataSet->GetBookmark();
    try {
        for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next())
            if (!AInclude || AInclude())
                ARow();
    } catch (...) {
        // The bookmarked row may be gone by now, so it is tested before the jump.
        if (ADataSet->BookmarkValid(mark))
            ADataSet->GotoBookmark(mark);
        ADataSet->EnableControls();
        throw;
    }
    if (ADataSet->BookmarkValid(mark))
        ADataSet->GotoBookmark(mark);
    ADataSet->EnableControls();
}

void WriteXlsx(const TExportGrid& AGrid, const QString& AFileName)
{
    QStringList captions;
    const std::vector<db::TField*> fields = ExportFields(AGrid, captions);
    // The library takes the path as bytes, so the name is converted to the file system's encoding;
    // path has to outlive the call.
    const QByteArray path = QFile::encodeName(AFileName);
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        throw EOrmelError(QStringLiteral("Не удалось создать файл ") + AFileName);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    // One slot per column, as the number of decimals differs by field. A null slot marks a column
    // that isn't money, and the row loop tests just that.
    std::vector<lxw_format*> money(fields.size(), nullptr);
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (IsMoney(fields[c])) {
            money[c] = workbook_add_format(book);
            format_set_num_format(money[c], MoneyFormat(fields[c]).toUtf8().constData());
        }
        // Captions fill row 0, which is why the data starts at row 1.
        worksheet_write_string(sheet, 0, lxw_col_t(c), captions[int(c)].toUtf8().constData(), bold);
    }
    lxw_row_t row = 1;
    WalkRows(
        AGrid.DataSet,
        [&] {
            for (std::size_t c = 0; c < fields.size(); ++c) {
                db::TField* f = fields[c];
                // The cell stays empty, so a missing value can't be mistaken for 0 or for an empty
                // date.
                if (f->IsNull())
                    continue;
                const lxw_col_t col = lxw_col_t(c);
                if (money[c])
                    worksheet_write_number(sheet, row, col, f->AsCurrency().ToDouble(), money[c]);
                else if (IsNumber(f))
                    worksheet_write_number(sheet, row, col, f->AsFloat(), nullptr);
                else if (IsDate(f)) {
                    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
                    const TDateTime v = f->AsDateTime();
                    v.DecodeDate(y, m, d);
                    v.DecodeTime(h, mi, s, ms);
                    // Milliseconds go into the fraction of the seconds: 30 s and 500 ms become
                    // 30.5. The cell keeps the time, though its format shows only the date.
                    lxw_datetime dt {y, m, d, h, mi, double(s) + ms / 1000.0};
                    worksheet_write_datetime(sheet, row, col, &dt, date);
                } else
                    worksheet_write_string(sheet, row, col, f->AsString().toUtf8().constData(), nullptr);
            }
            // Runs only for rows that passed Include, so filtered rows leave no blank lines in the
            // sheet.
            ++row;
        },
        AGrid.Include);
    // The library assembles and writes the file at this point and releases the book, so a full
    // disk or a locked file shows up here. The book, its sheet and its formats must not be used
    // afterwards.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        throw EOrmelError(QString::fromUtf8(lxw_strerror(err)));
}

// The text of a cell for HTML, text and XML: empty for null, money with the decimal separator of
// the current settings, everything else as the field displays it.
QString CellText(db::TField* AField)
{
    if (AField->IsNull())
        return {};
    if (IsMoney(AField))
        return AField->AsCurrency().ToString(FormatSettings::Current().DecimalSeparator);
    return AField->DisplayText();
}

// One routine for three formats, each with a head, a row form and a tail. Whatever isn't HTML or
// XML is written as text with "|" between the cells.
void WriteText(const TExportGrid& AGrid, int AFormat, const QString& AFileName)
{
    QStringList captions;
    const std::vector<db::TField*> fields = ExportFields(AGrid, captions);
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrmelError(QStringLiteral("Не удалось создать файл ") + AFileName + QStringLiteral("\r\n") + file.errorString());
    // The HTML and XML heads declare UTF-8, so the encoding of this stream has to agree with them.
    QTextStream out(&file);
    // Replaces <, >, & and the double quote. The quote matters for the XML below, where the field
    // name stands inside a quoted attribute.
    auto esc = [](QString t) { return t.toHtmlEscaped(); };
    if (AFormat == efHtml) {
        out << "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">\r\n<tr>";
        for (const QString& c : captions)
            out << "<th>" << esc(c) << "</th>";
        out << "</tr>\r\n";
    } else if (AFormat == efXml)
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<rows>\r\n";
    else
        out << captions.join(QLatin1Char('|')) << "\r\n";
    WalkRows(
        AGrid.DataSet,
        [&] {
            if (AFormat == efHtml) {
                out << "<tr>";
                for (db::TField* f : fields)
                    out << "<td>" << esc(CellText(f)) << "</td>";
                out << "</tr>\r\n";
            } else if (AFormat == efXml) {
                out << "<row>";
                // The field name goes into an attribute rather than the tag, so it needn't be a
                // valid XML element name.
                for (std::size_t c = 0; c < fields.size(); ++c)
                    out << "<field name=\"" << esc(fields[c]->FieldName()) << "\">" << esc(CellText(fields[c])) << "</field>";
                out << "</row>\r\n";
            } else {
                QStringList cells;
                for (db::TField* f : fields)
                    cells << CellText(f);
                out << cells.join(QLatin1Char('|')) << "\r\n";
            }
        },
        AGrid.Include);
    if (AFormat == efHtml)
        out << "</table></body></html>\r\n";
    else if (AFormat == efXml)
        out << "</rows>\r\n";
    // Pushes the buffered text into the file before the error check; otherwise a failed last write
    // would only come up when the file closes, after the check.
    out.flush();
    if (file.error() != QFileDevice::NoError)
        throw EOrmelError(file.errorString());
}

// The older spreadsheet format through LibreOffice's converter, from an xlsx beside it.
void WriteXls(const TExportGrid& AGrid, const QString& AFileName)
{
    // Looked for first, so that nothing is written when the converter is missing.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        throw EOrmelError(
            QStringLiteral("Для экспорта в формат Microsoft Excel 97-2003 необходим LibreOffice (программа soffice не найдена)"));
    const QFileInfo target(AFileName);
    // The converter names its result after the input file, so the xlsx needs the target's base
    // name: for "a.b.xls" it is "a.b.xlsx", from which "a.b.xls" is made. completeBaseName keeps
    // the "a.b"; baseName would cut it to "a".
    const QString xlsx = target.absolutePath() + QLatin1Char('/') + target.completeBaseName() + QStringLiteral(".xlsx");
    WriteXlsx(AGrid, xlsx);
    QProcess p;
    p.start(office,
        {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xls"), QStringLiteral("--outdir"),
            target.absolutePath(), xlsx});
    // Waits up to 120000 ms, that is two minutes. A converter that didn't start, ran longer or
    // returned a code other than 0 counts as failed.
    const bool done = p.waitForFinished(120000) && p.exitCode() == 0;
    // The intermediate file is removed before the result is judged, so a failed conversion doesn't
    // leave it behind.
    QFile::remove(xlsx);
    // Exit code 0 alone isn't enough; the result must also exist under the expected name.
    if (!done || !QFileInfo::exists(AFileName))
        throw EOrmelError(QStringLiteral("Не удалось преобразовать файл в формат Microsoft Excel 97-2003"));
}

// The cases are tried in order. Query library mode decides alone and ignores the register number:
// either the caller's flag or the administrative right is enough. Register 251 depends on the
// caller's flag only. Register 0 needs no right, and any other needs the right to its list.
bool MayExport(int AReestr, bool AQueryLibAllowed, bool AQueryLibMode, bool ARegister251Allowed)
{
    if (AQueryLibMode) {
        if (AQueryLibAllowed)
            return true;
        TRightQuestion q;
        q.AdmSpOper_ID = 64;
        return AdmUserCan(q);
    }
    if (AReestr == 251) {
        if (!ARegister251Allowed)
            ShowNoRightsMessage(true);
        return ARegister251Allowed;
    }
    // the right to open the register's list
    return AReestr == 0 || CheckReestrListRight(AReestr);
}

} // namespace

QString ExportFormatExt(int AFormat)
{
    // Ordered by the values of TExportFormat: efXls is 0 and gives "xls", efXlsx is 4 and gives
    // "xlsx". A number outside 0 to 4 gives an empty string, which ExportGridToFile takes as an
    // unknown format.
    static const char* const exts[] = {"xls", "html", "txt", "xml", "xlsx"};
    return AFormat >= 0 && AFormat <= 4 ? QString::fromLatin1(exts[AFormat]) : QString();
}

void WriteExportFile(const TExportGrid& AGrid, int AFormat, const QString& AFileName)
{
    switch (AFormat) {
    case efXlsx: WriteXlsx(AGrid, AFileName); break;
    case efXls: WriteXls(AGrid, AFileName); break;
    case efHtml:
    case efText:
    case efXml: WriteText(AGrid, AFormat, AFileName); break;
    default: throw EOrmelError(QStringLiteral("Неизвестный формат экспорта %1").arg(AFormat));
    }
}

QString ExportFileProposal(const QString& AExt)
{
    // a desktop folder that does not exist would be proposed as the file's name
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Экспорт.") + AExt);
}

bool ExportGridToFile(
    int AReestr, const TExportGrid& AGrid, int AFormat, bool AQueryLibAllowed, bool AQueryLibMode, int, bool ARegister251Allowed)
{
    // The empty check comes before the rights, so an empty list is reported as empty even to a
    // user who may not export it.
    if (!AGrid.DataSet)
        return false;
    if (IsDataSetEmpty(AGrid.DataSet)) {
        ShowInfo(QStringLiteral("Набор данных пуст"));
        return false;
    }
    if (!MayExport(AReestr, AQueryLibAllowed, AQueryLibMode, ARegister251Allowed))
        return false;
    QString fileName;
    try {
        const QString ext = ExportFormatExt(AFormat);
        if (ext.isEmpty())
            throw EOrmelError(QStringLiteral("Неизвестный формат экспорта %1").arg(AFormat));
        // Spreadsheets go to a temporary file without a question and are then opened; the other
        // formats ask the user for a name.
        if (AFormat == efXls || AFormat == efXlsx)
            fileName = GetTempExportFileName(QStringLiteral(".") + ext);
        else if (MoneyWindows().SaveFileName)
            fileName = MoneyWindows().SaveFileName(QStringLiteral("Введите имя файла для экспорта"),
                QStringLiteral("Файлы экспорта *.%1 (*.%1);;Все файлы *.* (*)").arg(ext), QStringLiteral("*.") + ext,
                ExportFileProposal(ext));
        // Empty after a cancelled dialog, or when no dialog hook is set; either way the export
        // ends without a message.
        if (fileName.isEmpty())
            return false;
        {
            // The inner block ends the hourglass before the document is opened.
            THourGlass hourGlass;
            WriteExportFile(AGrid, AFormat, fileName);
        }
        if (MoneyWindows().OpenDocument)
            MoneyWindows().OpenDocument(fileName);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    // Exports from the query library are not written to the user's log.
    if (AQueryLibMode)
        return true;
    try {
        WriteUserOper(0, 51, 0, 0, QStringLiteral("Реестр - %1 (%2)").arg(AReestr).arg(fileName));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // the export is made; a log entry the server refused changes nothing of it
    }
    return true;
}

// Takes all fields, hidden ones too, and returns the whole text in memory. Each row becomes an
// object keyed by field name; QJsonObject keeps its keys sorted, so the column order of the
// dataset is not preserved. Without rows the result is "[]" and the line end.
QByteArray DataSetToJSON(db::TDataSet* ADataSet)
{
    QJsonArray rows;
    std::vector<db::TField*> fields;
    for (int i = 0; i < ADataSet->Fields().Count(); ++i)
        fields.push_back(ADataSet->Fields()[i]);
    WalkRows(ADataSet, [&] {
        QJsonObject row;
        for (db::TField* f : fields) {
            QJsonValue v;
            // Tested before the types, so a missing value becomes JSON null and not 0, false or an
            // empty string.
            if (f->IsNull())
                v = QJsonValue::Null;
            else if (IsMoney(f))
                v = f->AsCurrency().ToDouble(); // printed in the shortest form that reads back the same
            else if (IsNumber(f))
                v = f->DataType() == TFieldType::ftFloat ? QJsonValue(f->AsFloat()) : QJsonValue(qint64(f->AsLargeInt()));
            else if (f->DataType() == TFieldType::ftBoolean)
                v = f->AsBoolean();
            else if (IsDate(f))
                v = f->AsDateTime().ToString();
            else
                v = f->AsString();
            row.insert(f->FieldName(), v);
        }
        rows.append(row);
    });
    return QJsonDocument(rows).toJson(QJsonDocument::Compact) + "\r\n";
}

void ExportDataSetToJSON(db::TDataSet* ADataSet, const QString& AFileName)
{
    QString name = AFileName.trimmed();
    // A name without a folder is only a proposal for the dialog: "data.json" asks, while
    // "./data.json" and "/tmp/data.json" are used as they are.
    if (name.isEmpty() || (QFileInfo(name).path() == QLatin1String(".") && !name.contains(QLatin1Char('/')))) {
        name = MoneyWindows().SaveFileName ? MoneyWindows().SaveFileName(QStringLiteral("Введите имя файла для экспорта"),
                   QStringLiteral("Файлы JSON *.json (*.json);;Все файлы *.* (*)"), QStringLiteral("*.json"), name)
                                           : QString();
        if (name.isEmpty())
            return;
    }
    // Comes before the existence check, so the question below is about the final name. "list"
    // becomes "list.json"; "list.v2" already has a suffix and stays.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".json");
    // Only answer 1, the first button, goes on to overwrite the file.
    if (QFileInfo::exists(name)
        && AskButtons(
               QStringLiteral("Заменить имеющийся файл \"%1\"?").arg(name), 3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return;
    try {
        // The text is complete before the file is opened and truncated, so an error while reading
        // the rows leaves an existing file untouched.
        const QByteArray json = DataSetToJSON(ADataSet);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size())
            throw EOrmelError(file.errorString());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка выгрузки набора данных в JSON!\r\n") + QString::fromUtf8(e.what()));
    }
    ShowInfo(QStringLiteral("Выгрузка в JSON завершена!"));
}

const std::vector<TExportMenuItem>& GlobalExportMenuItems()
{
    // The order is relied on elsewhere: GlobalExportMenu pairs icons and object names with it by
    // position, and the default item is either the first or the second. The tags are format
    // numbers and don't follow the order.
    static const std::vector<TExportMenuItem> items {{QStringLiteral("Экспорт в Microsoft Excel"), efXlsx},
        {QStringLiteral("Экспорт в Microsoft Excel 97-2003"), efXls}, {QStringLiteral("Экспорт в текстовый файл"), efText},
        {QStringLiteral("Экспорт в HTML "), efHtml}, {QStringLiteral("Экспорт в XML"), efXml}};
    return items;
}

int DefaultExportMenuIndex()
{
    const auto& has = MoneyWindows().HasDefaultApplication;
    // Without the hook, xlsx is assumed to open, so the first item stays the default.
    return !has || has(QStringLiteral("xlsx")) ? 0 : 1;
}

QString GetPercentText(int ADone, int ATotal)
{
    // A negative total, or something done out of a total of 0, has no percentage and gives an
    // empty text; 0 of 0 counts as finished.
    if (ATotal < 0 || (ATotal == 0 && ADone != 0))
        return {};
    if (ATotal == 0)
        return QStringLiteral("(100%)");
    // Whole percent, rounded down: 2 of 3 gives 66. The 64-bit product matters from about 21.5
    // million on, where ADone * 100 no longer fits an int.
    return QStringLiteral("(%1%)").arg(int64_t(ADone) * 100 / ATotal);
}

} // namespace ormel::client::services

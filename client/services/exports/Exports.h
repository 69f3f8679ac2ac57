#pragma once
// Exporting a list to a file: xlsx (libxlsxwriter), xls (converted from xlsx by LibreOffice where
// installed), html, text and XML written here, JSON through QJsonDocument; the export menu's
// default format by what the desktop can open; progress texts and the record limit of a list's SQL.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "db/DataSet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ormel::client::services {

// A column of the exported grid: its field and caption (empty: the field's display label).
struct TExportColumn {
    QString FieldName;
    QString Caption;
};
// The grid as the export sees it: the dataset and its visible columns in order (empty: all the
// dataset's visible fields).
struct TExportGrid {
    db::TDataSet* DataSet = nullptr;
    std::vector<TExportColumn> Columns;
    std::function<bool()> Include; // at each row of the walk: whether it goes out; unset: every row
};

// The export formats by the menu items' tags.
enum TExportFormat { efXls = 0, efHtml = 1, efText = 2, efXml = 3, efXlsx = 4 };
QString ExportFormatExt(int AFormat);

// The file the export dialog proposes: "Экспорт.<ext>" on the desktop, in the home folder without one.
QString ExportFileProposal(const QString& AExt);

// Writes the rows to the file in the format; raises on errors.
void WriteExportFile(const TExportGrid& AGrid, int AFormat, const QString& AFileName);
// The whole export of a list window: rights, file name, writing, opening and the user's log entry.
bool ExportGridToFile(int AReestr, const TExportGrid& AGrid, int AFormat, bool AQueryLibAllowed, bool AQueryLibMode, int AOption,
    bool ARegister251Allowed);
// Writes the rows of a dataset to a JSON file: one compact array of objects, UTF-8, CR LF at the
// end, sums exact, dates as the user writes them.
void ExportDataSetToJSON(db::TDataSet* ADataSet, const QString& AFileName);
QByteArray DataSetToJSON(db::TDataSet* ADataSet);

// The export menu: its items (caption, tag) in order and the index of the default one.
struct TExportMenuItem {
    QString Caption;
    int Tag;
};
const std::vector<TExportMenuItem>& GlobalExportMenuItems();
int DefaultExportMenuIndex(); // 0, or 1 where the desktop has no application for xlsx

QString GetPercentText(int ADone, int ATotal);

} // namespace ormel::client::services

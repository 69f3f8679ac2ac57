#pragma once
// The cells of a spreadsheet file as the import windows read them: a workbook of the current format
// (xlsx) or of the old binary one (xls).
#include <QByteArray>
#include <QStringList>

#include <vector>

namespace ormel::client::payments {

// The cells of the first worksheet, up to its last used cell: text as it stands, numbers in their
// shortest form with a point, dates as dd.mm.yyyy. Raises with the cause when the file is no workbook.
std::vector<QStringList> ReadSpreadsheetCells(const QByteArray& ABytes);

} // namespace ormel::client::payments

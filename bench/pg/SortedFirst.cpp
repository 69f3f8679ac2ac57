// A list's text on standard input as the server's cursor reads it sorted (MainTableSortedFirst): for
// register_first_pages.sh --table-first, so that the script measures the server's own rewrite.
#include "shared/SqlSkeleton.h"

#include <QTextStream>

int main()
{
    QTextStream in(stdin), out(stdout);
    in.setEncoding(QStringConverter::Utf8);
    out.setEncoding(QStringConverter::Utf8);
    out << ormel::shared::MainTableSortedFirst(in.readAll());
    return 0;
}

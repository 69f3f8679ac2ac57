// A list's text on standard input as the server's cursor reads it sorted (MainTableSortedFirst), or with
// --count as the server counts it (ListCountText): for register_first_pages.sh --table-first and --count, so
// that the script measures the server's own rewrites.
#include "shared/SqlSkeleton.h"

#include <QTextStream>
#include <cstring>

int main(int argc, char** argv)
{
    QTextStream in(stdin), out(stdout);
    in.setEncoding(QStringConverter::Utf8);
    out.setEncoding(QStringConverter::Utf8);
    const QString text = in.readAll();
    const bool count = argc > 1 && std::strcmp(argv[1], "--count") == 0;
    out << (count ? ormel::shared::ListCountText(text) : ormel::shared::MainTableSortedFirst(text));
    return 0;
}

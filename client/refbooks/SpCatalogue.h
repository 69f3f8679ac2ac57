#pragma once
// The reference-book module's datasets as rows: the books in the module's order, the providers whose
// names do not follow the book's, the detail links (period histories and other details), what a book
// opens before (or after) it opens, the fixed local lists, and the delete guards (the tables that
// refer to a book's rows). The module builds its datasets from these rows; nothing here is code.
#include <QString>
#include <QStringList>
#include <span>

namespace ormel::client::refbooks {

// The history families whose rules differ (values in Val, in KBK, pairs, characteristics), none for a
// detail that is not a history.
enum class THistoryFamily : uint8_t { None, Coef, KBK, Pair, Har };

struct TSpDetailRow {
    const char* Detail;
    const char* Master;
    const char* MasterFields; // ";"-separated, the master's
    const char* DetailFields; // the detail's, in the same order
    THistoryFamily Family;
};

struct TSpOpenFirstRow {
    const char* DataSet;
    const char* Opens; // ";"-separated
    bool WithDetails;
    bool AfterOpen; // opened after the dataset, not before
};

struct TSpLocalListRow {
    const char* DataSet;
    const char* Rows; // "1=Name;2=Name", UTF-8
};

// "Adr;SpStreet(SpGorod_ID)": the referring tables in the order they are asked, each with its column
// when it is not the book's table with "_ID"; Cascade: the row's details go with it once nothing refers.
struct TSpGuardRow {
    const char* Book;
    const char* Tables;
    bool Cascade;
};

// The module's datasets in its order (names of the books and their details).
const QStringList& SpDataSetNames();
// The provider of a book: its name with Prov for CDS, or the exception the providers keep.
QString SpProviderName(const QString& ADataSet);
std::span<const TSpDetailRow> SpDetailRows();
std::span<const TSpOpenFirstRow> SpOpenFirstRows();
std::span<const TSpLocalListRow> SpLocalListRows();
std::span<const TSpGuardRow> SpGuardRows();
// The guard of a book; null for a book without one.
const TSpGuardRow* FindSpGuard(const QString& ADataSet);
// The table of a book: the name without the ending CDS (and a trailing "_").
QString SpTableOf(const QString& ADataSet);

struct TSpReference {
    QString Table, Column;
};
// The referring tables of a guard row, its columns filled (the book's table with "_ID" by default).
QList<TSpReference> SpGuardReferences(const TSpGuardRow& ARow);

} // namespace ormel::client::refbooks

/*
 * Reads column descriptions and values out of libpq results. The TPgResult constructor describes
 * the columns once; Value and ReadRow then decode by that description and FBinary, through
 * PgDecodeValue. Both holders own their results and free them with PQclear, so a raw text pointer
 * is good only while its holder keeps the result.
 */
#include "sql/PgResult.h"
#include "sql/PgTypes.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace ormel::sql {

void TPgResult::Clear::operator()(pg_result* r) const
{
    PQclear(r);
}

TPgResult::TPgResult(pg_result* result)
    : FResult(result)
{
    if (!result)
        return;
    const int n = PQnfields(result);
    // The first column's format stands for all, which needs a result whose columns share one form;
    // without columns it counts as text.
    FBinary = n > 0 && PQfformat(result, 0) == 1;
    FColumns.resize(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        TSqlColumn& col = FColumns[static_cast<size_t>(c)];
        col.Name = QString::fromUtf8(PQfname(result, c));
        col.TypeOid = PQftype(result, c);
        col.TypeMod = PQfmod(result, c);
        const TPgTypeInfo t = PgTypeInfo(col.TypeOid, col.TypeMod);
        col.DataType = t.DataType;
        col.Size = t.Size;
        col.Precision = t.Precision;
        col.Scale = t.Scale;
    }
}

int TPgResult::RowCount() const
{
    return FResult ? PQntuples(FResult.get()) : 0;
}

int TPgResult::ColumnIndex(const QString& name) const
{
    // The first match wins: with columns id and ID, asking for "Id" gives 0.
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool TPgResult::IsNull(int row, int col) const
{
    return PQgetisnull(FResult.get(), row, col) != 0;
}

Variant TPgResult::Value(int row, int col) const
{
    pg_result* r = FResult.get();
    // Tested first because libpq hands out a null as an empty value, which would otherwise be
    // decoded like an empty text.
    if (PQgetisnull(r, row, col))
        return Variant::Null();
    return PgDecodeValue(FColumns[static_cast<size_t>(col)], FBinary, PQgetvalue(r, row, col), PQgetlength(r, row, col));
}

Variant PgDecodeValue(const TSqlColumn& column, bool binary, const char* data, int length)
{
    return binary ? PgDecodeBinary(column.DataType, column.TypeOid, data, length) : PgDecodeText(column.DataType, data, length);
}

void TPgResult::ReadRow(int row, Variant* out) const
{
    pg_result* r = FResult.get();
    const int n = static_cast<int>(FColumns.size());
    for (int c = 0; c < n; ++c) {
        const char* v = PQgetvalue(r, row, c);
        // a null reads as the empty text, so only those need the null test
        const int length = PQgetlength(r, row, c);
        if (length == 0 && PQgetisnull(r, row, c))
            out[c] = Variant::Null();
        else
            out[c] = PgDecodeValue(FColumns[static_cast<size_t>(c)], FBinary, v, length);
    }
}

int64_t TPgResult::RowsAffected() const
{
    if (!FResult)
        return 0;
    // libpq gives the count as text: "3" after inserting three rows, empty after create table,
    // which becomes 0.
    const char* t = PQcmdTuples(FResult.get());
    return t && *t ? std::strtoll(t, nullptr, 10) : 0;
}

const char* TPgResult::RawText(int row, int col) const
{
    return PQgetvalue(FResult.get(), row, col);
}
int TPgResult::RawLength(int row, int col) const
{
    return PQgetlength(FResult.get(), row, col);
}

void TPgRowBatch::clear()
{
    for (pg_result* r : FRows)
        PQclear(r);
    // The pointers must go too, since the destructor calls clear again and would free them twice.
    FRows.clear();
}

bool TPgRowBatch::IsNull(size_t row, int col) const
{
    // Each entry holds one row, so the batch row picks the entry and the row inside it is 0.
    return PQgetisnull(FRows[row], 0, col) != 0;
}

const char* TPgRowBatch::RawText(size_t row, int col) const
{
    return PQgetvalue(FRows[row], 0, col);
}

int TPgRowBatch::RawLength(size_t row, int col) const
{
    return PQgetlength(FRows[row], 0, col);
}

} // namespace ormel::sql

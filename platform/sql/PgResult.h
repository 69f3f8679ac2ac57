#pragma once
// The result of one PostgreSQL statement: owns the libpq result, describes its columns and reads
// values as Variants of each column's kind.
#include "sql/SqlDriver.h"

#include <memory>
#include <vector>

struct pg_result;

namespace ormel::sql {

class TPgResult final : public ISqlResult {
public:
    TPgResult() = default;
    explicit TPgResult(pg_result* result); // takes ownership
    TPgResult(TPgResult&&) noexcept = default;
    TPgResult& operator=(TPgResult&&) noexcept = default;

    int RowCount() const override;
    int ColumnCount() const override { return static_cast<int>(FColumns.size()); }
    const TSqlColumn& Column(int col) const override { return FColumns[static_cast<size_t>(col)]; }
    const std::vector<TSqlColumn>& Columns() const { return FColumns; }
    int ColumnIndex(const QString& name) const override;
    bool IsNull(int row, int col) const override;
    Variant Value(int row, int col) const override;
    int64_t RowsAffected() const override;

    // All values of a row into out[0..ColumnCount()-1].
    void ReadRow(int row, Variant* out) const;
    // The server's text of a value and its length in bytes (no copy). In a binary result only the
    // columns of text types hold their text.
    const char* RawText(int row, int col) const;
    int RawLength(int row, int col) const;
    // Whether the values came in the binary form (asked for with TSqlExecOptions::BinaryResults).
    bool Binary() const { return FBinary; }

    pg_result* Handle() const { return FResult.get(); }
    // Origins are filled in by the connection, which knows the tables.
    std::vector<TSqlColumn>& MutableColumns() { return FColumns; }

private:
    struct Clear {
        void operator()(pg_result* r) const;
    };
    std::unique_ptr<pg_result, Clear> FResult;
    std::vector<TSqlColumn> FColumns;
    bool FBinary = false;
};

// One value of a column in the form it came in.
Variant PgDecodeValue(const TSqlColumn& column, bool binary, const char* data, int length);

// Rows of a streamed statement, each a libpq result of one row, freed with the batch.
class TPgRowBatch {
public:
    TPgRowBatch() = default;
    ~TPgRowBatch() { clear(); }
    TPgRowBatch(const TPgRowBatch&) = delete;
    TPgRowBatch& operator=(const TPgRowBatch&) = delete;
    TPgRowBatch(TPgRowBatch&& o) noexcept
        : FRows(std::move(o.FRows))
    {
        o.FRows.clear();
    }
    TPgRowBatch& operator=(TPgRowBatch&& o) noexcept
    {
        std::swap(FRows, o.FRows);
        return *this;
    }
    size_t size() const { return FRows.size(); }
    bool empty() const { return FRows.empty(); }
    void clear();
    void push_back(pg_result* row) { FRows.push_back(row); } // takes ownership

    bool IsNull(size_t row, int col) const;
    // As TPgResult's.
    const char* RawText(size_t row, int col) const;
    int RawLength(size_t row, int col) const;

private:
    std::vector<pg_result*> FRows;
};

} // namespace ormel::sql

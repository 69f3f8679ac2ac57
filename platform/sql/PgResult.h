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
    // The server's text of a value and its length in bytes (no copy).
    const char* RawText(int row, int col) const;
    int RawLength(int row, int col) const;

    pg_result* Handle() const { return FResult.get(); }
    // Origins are filled in by the connection, which knows the tables.
    std::vector<TSqlColumn>& MutableColumns() { return FColumns; }

private:
    struct Clear {
        void operator()(pg_result* r) const;
    };
    std::unique_ptr<pg_result, Clear> FResult;
    std::vector<TSqlColumn> FColumns;
};

} // namespace ormel::sql

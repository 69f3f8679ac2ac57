#pragma once
// The dataset filter language: comparisons (= <> < > <= >=), and / or / not, parentheses,
// "is [not] null", "like" with % and _, "in (...)", texts in apostrophes, numbers, true/false/null.
// Parsed once into a small tree whose field names are bound to slots of the record layout; evaluated
// per record straight from the record buffer. Comparisons with a null are unknown, as in SQL, so
// "not (A = 1)" does not pass a record whose A is null.
#include "db/DataSet.h"

#include <memory>
#include <vector>

namespace ormel::db {

class TFilterExpression {
public:
    // Raises EDatabaseError on a syntax error or an unknown field.
    TFilterExpression(const QString& text, const TDataSet& dataSet, TFilterOptions options);
    ~TFilterExpression();
    bool Evaluate(const std::byte* record) const;

    struct Node;

private:
    std::unique_ptr<Node> FRoot;
    const TRecordLayout* FLayout;
    bool FCaseInsensitive;
};

} // namespace ormel::db

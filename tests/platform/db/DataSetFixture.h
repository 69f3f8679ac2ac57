#pragma once
// A small people list used by the dataset tests: ID, Name, Born (date), Sum (currency), Parent_ID.
#include "db/DataSource.h"
#include "db/MemDataSet.h"

#include <gtest/gtest.h>

#include <ostream>

// readable failure output for texts
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ormel::db::test {

inline void DefinePeople(TMemDataSet& ds)
{
    ds.SetName(QStringLiteral("PeopleCDS"));
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, true);
    ds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 10, true);
    ds.FieldDefs().Add(QStringLiteral("Born"), TFieldType::ftDate);
    ds.FieldDefs().Add(QStringLiteral("Sum"), TFieldType::ftCurrency);
    ds.FieldDefs().Add(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
}

inline Variant D(int y, int m, int d)
{
    return Variant(TDateTime::EncodeDate(y, m, d));
}
inline Variant Money(const char* text)
{
    Currency c;
    Currency::TryParse(QString::fromLatin1(text), c);
    return Variant(c);
}

// 1 Иван, 2 петр, 3 Анна, 4 (null name not allowed: "Борис"), 5 Яна; parents and sums vary.
inline void FillPeople(TMemDataSet& ds)
{
    DefinePeople(ds);
    ds.Open();
    ds.AppendRecord({1, "Иван", D(1980, 5, 1), Money("100.50"), Variant::Null()});
    ds.AppendRecord({2, "петр", D(1975, 1, 20), Money("20"), 1});
    ds.AppendRecord({3, "Анна", Variant::Null(), Money("20"), 1});
    ds.AppendRecord({4, "Борис", D(1990, 12, 31), Variant::Null(), 2});
    ds.AppendRecord({5, "Яна", D(1980, 5, 1), Money("7.25"), 2});
    ds.First();
}

// The IDs of the visible records in cursor order, leaving the cursor where it was.
inline std::vector<int> Ids(TDataSet& ds, const char* field = "ID")
{
    std::vector<int> r;
    for (TRecordId id : ds.VisibleRecords())
        r.push_back(ds.RecordValue(id, ds.FieldByName(QString::fromLatin1(field))).AsInteger());
    return r;
}

} // namespace ormel::db::test

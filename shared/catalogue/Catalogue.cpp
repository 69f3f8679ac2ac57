/*
 * Joins the rows of the separate areas into one list and one name index, then answers look-ups
 * from them. FieldRows and CheckRows go through FindDataSetRow, which reads the shared Index;
 * ParseParams works alone on the text it is given.
 */
#include "shared/catalogue/Catalogue.h"

#include "db/Field.h"

#include <map>

namespace ormel::client::datasets {

namespace {

struct TIndex {
    std::vector<const TDataSetRow*> DataSets;
    // by upper-case name
    std::map<QString, const TDataSetRow*> ByName;
};

const TIndex& Index()
{
    // Built once, on the first call, and kept for the program's life; the pointers lead to the
    // areas' own rows, so nothing is copied.
    static const TIndex index = [] {
        TIndex ix;
        for (const TCatalogueArea* area : {&AdminArea(), &LeaseArea(), &LeaseSumArea(), &ObjectArea(), &ObjectDetailArea(),
                 &SubjectPaymentArea(), &ClaimQueueLandArea()}) {
            for (const TDataSetRow& row : area->DataSets) {
                ix.DataSets.push_back(&row);
                // emplace keeps the first row when two share a name; DataSets still lists both.
                ix.ByName.emplace(QString::fromLatin1(row.Name).toUpper(), &row);
            }
        }
        return ix;
    }();
    return index;
}

} // namespace

const std::vector<const TDataSetRow*>& CatalogueDataSets()
{
    return Index().DataSets;
}

const TDataSetRow* FindDataSetRow(const QString& AName)
{
    const auto& byName = Index().ByName;
    auto it = byName.find(AName.toUpper());
    return it == byName.end() ? nullptr : it->second;
}

std::span<const TFieldRow> FieldRows(const QString& ADataSet)
{
    const TDataSetRow* row = FindDataSetRow(ADataSet);
    return row ? row->Fields : std::span<const TFieldRow>();
}

std::span<const TCheckRow> CheckRows(const QString& ADataSet)
{
    const TDataSetRow* row = FindDataSetRow(ADataSet);
    return row ? row->Checks : std::span<const TCheckRow>();
}

std::vector<TParamDefault> ParseParams(const char* AParams)
{
    std::vector<TParamDefault> r;
    if (!AParams)
        return r;
    for (const QString& item : QString::fromLatin1(AParams).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        TParamDefault p;
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        p.Name = (eq < 0 ? item : item.left(eq)).trimmed();
        // "B=0" gives the default "0", "B=" an empty default with HasDefault set, and "B" leaves
        // HasDefault false.
        if (eq >= 0) {
            p.Default = item.mid(eq + 1).trimmed();
            p.HasDefault = true;
        }
        r.push_back(std::move(p));
    }
    return r;
}

} // namespace ormel::client::datasets

#pragma once
// The whole catalogue of the client data module: every dataset row of every area, found by name,
// with its field rows.
#include "shared/catalogue/CatalogueRows.h"

#include <QString>
#include <vector>

namespace ormel::client::datasets {

// Every dataset row, area by area, in each area's order.
const std::vector<const TDataSetRow*>& CatalogueDataSets();
// The row of the dataset of that name (letter case ignored); null when the catalogue has none.
const TDataSetRow* FindDataSetRow(const QString& AName);
// The field rows of a dataset in its order; empty for an unknown name.
std::span<const TFieldRow> FieldRows(const QString& ADataSet);
// The check rows of a dataset in the order they run; empty for an unknown name.
std::span<const TCheckRow> CheckRows(const QString& ADataSet);

// The caption the program gives a field of that name wherever it shows one; empty for a field it has none for.
QString FieldCaption(const QString& AField);

struct TParamDefault {
    QString Name;
    QString Default; // as written
    bool HasDefault = false;
};
// The parameters of a row's Params text.
std::vector<TParamDefault> ParseParams(const char* AParams);

} // namespace ormel::client::datasets

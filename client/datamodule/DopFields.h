#pragma once
// The captions of the address extra fields: the constants AdrDopField1Show and AdrDopField2Show
// hold "caption|..." and, with exactly two parts, name DopField1 and DopField2 of the datasets that
// show addresses.
#include "client/datamodule/DataSetFactory.h"

namespace ormel::client::datasets {

// The datasets whose DopField1 and DopField2 take the captions.
std::span<const char* const> DopFieldDataSets();

void InitDopFields(TCatalogueDataSets& ASets, const std::function<QString(const QString& AWorkName)>& AConstant);

} // namespace ormel::client::datasets

#pragma once
// The register's document templates offered for one choice (the chooser of the documents window);
// the caller reads the chosen template's row from the templates book by its ID.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {

// The chosen template's ID; 0 when the user chose none. ADataSet: the record the rights are judged by.
int ChooseDocsTemplate(db::TDataSet* ADataSet, int AReestr, int AMode);

} // namespace ormel::client::services

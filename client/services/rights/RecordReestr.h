#pragma once
// Which register a record, a card or a register item belongs to, and what follows from it: the kind
// of object code, the wording of the register number.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

namespace ormel::client::services {

// Mode 7: the item's first register; add or an empty dataset: the first the user may add in. Raises
// "Не удалось определить реестр!" when that is 0.
int GetCardReestrID(db::TDataSet* ADataSet, const TReestrMenuItem* AItem, int AMode);
// 1 property, 2 movable property, 3 subjects, 5 advertising, 10 land, 0 none.
int GetReestrObjKind(const TReestrMenuItem* AItem);
int GetReestrObjKindByID(int AReestrID);
// The wording of the register number (1 .. 7); other numbers leave AText as it is.
void GetNReestrCaption(const TReestrMenuItem* AItem, int ANumber, QString& AText);
// Whether a numbering template of the category (0: any) holds the balance holder's identification tag.
bool IsINOBalansTagUsed(int ACategoryID);
// Register numbering by category is on (constant AutoCreateNReestr) and the record's register or
// sub-register has a category.
bool RecordHasReestrCategory(db::TDataSet* ADataSet);
bool IsReestrAdrRequired(int AReestrID);
// The claim stage is final; a stage the book lacks is not.
bool IsIskEtapFinal(int AIskEtapID);
// The database of the current row; ADefault for an empty dataset or one without SpBase_ID.
int GetCDSBaseID(db::TDataSet* ADataSet, int ADefault);

// The identification-number wording of register numbers (IsINOBalansTagUsed at start), kept with the context.
bool& INOWording();

} // namespace ormel::client::services

#pragma once
// The incoming and outgoing document links of a detail row (DocsIn_ID/NDocIn/DDocIn and
// DocsOut_ID/NDocOut/DDocOut): their editor rows and the chooser over the card's documents.
#include "client/forms/FormDecl.h"

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::details {

struct TDocLinkFields {
    const char *ID, *Number, *Date;
};
TDocLinkFields DocLinkFields(bool AIncoming);

// Number and date, read-only, with "Привязать документ" and "Удалить привязку к документу".
forms::TNode DocLinkRow(const QString& ACaption, forms::TMemberRef ANumber, forms::TMemberRef ADate, bool AIncoming,
    forms::TMemberRef AChoose, forms::TMemberRef ADelete);

// The card's documents in choose mode for the row's link; the chosen document written into the row.
void ChooseDocLink(db::TDataSet* AOwner, db::TDataSet* ARow, db::TDataSet* ADocs, int AMode, int AReestr, bool AIncoming);
// The link cleared after the link editor's question.
void ClearDocLink(db::TDataSet* ARow, bool AIncoming);

} // namespace ormel::client::details

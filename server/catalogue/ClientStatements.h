#pragma once
// The statements the client itself sends as text (through ExecuteSQLRaiseMethod, or AS_Execute with
// a command text), as rows: the name of its text under server/queries/client/ (written as the client
// writes it, with literals where the client puts its values), the table it writes and the kind of
// change. A client's statement runs only when its skeleton, literals taken out, is one of these; the
// literals go in as parameters and the user needs the right on the table for the kind.
#include "db/Delta.h"

#include <span>

namespace ormel::server {

struct TClientStatementRow {
    const char* Name;
    const char* Table;
    db::TUpdateKind Kind;
};

std::span<const TClientStatementRow> ClientStatementRows();

} // namespace ormel::server

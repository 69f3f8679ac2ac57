#pragma once
// The providers of the data module as rows of a table: each names the query it publishes, its
// options, the connection and master of that query and the handler that writes its changes. Fields
// keep the default flags (in update, in where) and no origin unless a row of the field table says
// otherwise. A provider is added by a row here and its query's text under server/queries/<area>/.
#include "core/FieldType.h"
#include "db/DataSetProvider.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace ormel::server {

// What nearly every provider has: its changes propagated back, a client's command text allowed.
inline constexpr db::TProviderOptions kDefaultProviderOptions = db::poPropagateChanges | db::poAllowCommandText;

struct TProviderRow {
    const char* Provider;
    const char* Query; // the dataset it publishes; null for a provider without one
    db::TProviderOptions Options = kDefaultProviderOptions;
    const char* Connection = "OrmelDB"; // of the query
    const char* Master = nullptr; // for a detail query: the query whose rows it is nested in
    // The detail's parameters and the master's fields they take their values from, ";"-separated:
    // "Param=Field", or a bare name for a field of the same name.
    const char* MasterFields = nullptr;
    const char* Handler = nullptr; // the BeforeUpdateRecord handler by name; null: the provider writes itself
    db::TUpdateMode UpdateMode = db::TUpdateMode::upWhereAll;
    // A parameter the server sets to the session's user whatever the client sent: the provider serves
    // that user's rows only.
    const char* SessionUserParam = nullptr;
    // The table the provider writes its changes to, where the query's fields do not name it.
    const char* UpdateTable = nullptr;
    // The query has one parameter per occurrence of a name in its text, as its clients send them.
    bool ParamsByOccurrence = false;
    // A register list: the column of a row's register. The provider answers, whatever text a client
    // sends, only with the rows of registers (and bases) the session's user may view. Several columns,
    // ";"-separated, name the register by the first that is not null (a contract's own type, else its
    // main contract's); each must be a table's column of the first one's name, and only the first is
    // required.
    const char* ViewRightsField = nullptr;
    // The query kind of the list's registers. With ViewRightsField, kind 10 reads that column as a
    // payment register asked by the payment journals' right. Without it, the list has no register
    // column and answers only a user who may view a register of that kind.
    int ViewQueryKind = 0;
    // A list of cards of the user's own kinds: the columns outside a card's standard ones are sent as
    // neither written nor required.
    bool SprCardsFields = false;
};

// A parameter whose type the query declares; the others are untyped (a value sent gives them none).
struct TParamTypeRow {
    const char* Query;
    const char* Param;
    TFieldType Type;
};

// A field whose provider flags or origin differ from the default.
struct TFieldFlagRow {
    const char* Query;
    const char* Field;
    TProviderFlags Flags;
    const char* Origin = nullptr; // "table.column"; null for none
};

// Every provider in catalogue order; every non-default field.
std::span<const TProviderRow> ProviderRows();
std::span<const TFieldFlagRow> FieldFlagRows();
std::span<const TParamTypeRow> ParamTypeRows();

// Letter case ignored; null when there is none of the name.
const TProviderRow* FindProviderRow(const QString& AProvider);
const TProviderRow* FindProviderRowByQuery(const QString& AQuery);
// The field's flags (the default when it has no row) and its origin (empty when none).
TProviderFlags FieldProviderFlags(const QString& AQuery, const QString& AField);
QString FieldOrigin(const QString& AQuery, const QString& AField);

// A field of a provider's packet whose flags or origin differ from the default.
struct TPacketFieldFlags {
    QString Field;
    TProviderFlags Flags;
    bool SetsOrigin; // a row of the field table gives the origin (empty: none); the client's marks keep the column's
    QString Origin;
};
// The non-default fields of the provider's packet: first the marks of the client's field rows over
// the provider (a key field is in the key; a field every list over it reads without writing back is
// neither updated nor compared), then the rows of the field table above, which win.
std::vector<TPacketFieldFlags> PacketFieldFlags(const QString& AProvider, const QString& AQuery);

} // namespace ormel::server

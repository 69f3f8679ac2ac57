#pragma once
// What a provider needs of the dataset it publishes: its parameters and command text, its rows
// written straight into a data packet, its fields as the server declares them (provider flags and
// origins, for writing changes back), and either the database connection the resolver writes to or,
// for data held in memory, a way to apply a delta to the dataset itself.
//
//   TPacketFieldDefs defs = ds.PSOpen();     // runs the query
//   ds.PSWriteRows(writer, 100, {});         // the next 100 rows (-1: the rest)
//   if (ds.PSEof()) ds.PSClose();
#include "db/AppServer.h"
#include "db/Params.h"

#include <functional>

namespace ormel::sql {
class ISqlConnection;
}

namespace ormel::db {

// Values of the row being written, by field name (Null for an unknown name): what a nested detail
// takes as its parameters.
using TRowValueGetter = std::function<Variant(const QString& field)>;
// Writes the values of a row's nested fields after the row's own values.
using TRowTailWriter = std::function<void(TPacketWriter& writer, const TRowValueGetter& row)>;

class IProviderDataSet {
public:
    virtual ~IProviderDataSet() = default;

    virtual QString PSName() const = 0;
    virtual TParams PSGetParams() const = 0;
    // Values by name; a parameter the dataset does not have is ignored, a value that does not fit
    // the parameter's type raises.
    virtual void PSSetParams(const TParams& params) = 0;
    virtual QString PSGetCommandText() const = 0;
    // A client's command text in place of the dataset's own for the next run; PSResetCommandText
    // brings the dataset's own back.
    virtual void PSSetCommandText(const QString& text) = 0;
    virtual void PSResetCommandText() { }

    // Runs the dataset and answers its fields; the rows follow through PSWriteRows.
    virtual TPacketFieldDefs PSOpen() = 0;
    virtual bool PSActive() const = 0;
    // The next count rows (-1: all that are left) into the writer; the number written.
    virtual int64_t PSWriteRows(TPacketWriter& writer, int64_t count, const TRowTailWriter& tail) = 0;
    virtual bool PSEof() const = 0;
    virtual void PSClose() = 0;
    // A read in packets: the rows of the first packet the next PSOpen is asked for (-1: all at once).
    // Set only for a read no caller's transaction holds: a transaction open at PSOpen is then the
    // read's own. A dataset may leave such a read on the database's side between packets (a cursor
    // held past its transaction, PSHoldsRead); the own transaction it opened in must then end in a
    // commit, since a roll-back drops it.
    virtual void PSSetPacketRecords(int64_t rows) { (void)rows; }
    virtual bool PSHoldsRead() const { return false; }
    // A whole read whose rows may go into the packet as they arrive, the whole result never held:
    // set before PSOpen, whose PSWriteRows of all rows then follows in the same step (nothing else
    // runs on the connection meanwhile). The columns' tables of such a read are known at its end:
    // PSStreamedFieldDefs gives the fields as finally known then (empty: as PSOpen gave them).
    virtual void PSSetStreamed(bool streamed) { (void)streamed; }
    virtual TPacketFieldDefs PSStreamedFieldDefs() { return {}; }
    // The fields without reading rows (what an apply checks a delta against).
    virtual TPacketFieldDefs PSDescribe() = 0;
    // Runs the command text as a statement.
    virtual void PSExecute() = 0;

    // The connection the resolver writes to; nullptr for data held in memory, which applies a delta
    // itself (PSApplyDelta).
    virtual sql::ISqlConnection* PSConnection() = 0;
    // Applies a delta to data in memory; past maxErrors errors (-1: no limit) nothing of it is kept.
    virtual std::vector<TUpdateError> PSApplyDelta(const TDelta& delta, int32_t maxErrors, int32_t& errorCount)
    {
        (void)delta;
        (void)maxErrors;
        errorCount = 0;
        return {};
    }
};

} // namespace ormel::db

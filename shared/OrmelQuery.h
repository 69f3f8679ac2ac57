#pragma once
// A query that holds one text per dialect and always runs the text of its connection's type. On
// PostgreSQL a missing PostgreSQL text is made once from the Microsoft SQL Server text by the
// conversion event of the query or of its connection; code that assigns SQL at run time always
// writes Microsoft SQL Server text and the query keeps its PostgreSQL form. Opening reads the
// whole result into the dataset's records; ":Name" parameters of the text are sent as bind
// parameters, never spliced into it.
//
// A provider publishing the query reads it through the provider interface instead: the rows go from
// the database's result straight into the data packet, without records in the dataset.
#include "db/MemDataSet.h"
#include "db/Params.h"
#include "db/ProviderDataSet.h"
#include "shared/OrmelBaseDataSet.h"
#include "shared/OrmelConnection.h"

#include <QString>
#include <memory>
#include <string>

namespace ormel::sql {
class TPgRowStream;
}

namespace ormel::shared {

class TOrmelQuery : public db::TDataSet, public IOrmelBaseDataSet, public db::IProviderDataSet {
public:
    TOrmelQuery();
    ~TOrmelQuery() override;

    TOrmelConnection* Connection() const { return FConnection; }
    void SetConnection(TOrmelConnection* Value);
    TOrmelDBType DBType() const { return FDBType; }
    TConvertDefaultSQLToPostgreSQL OnConvertDefaultSQLToPostgreSQL;

    // The texts. SQL is the one in force; writing it from outside is the same as the text being
    // written in the Microsoft SQL Server dialect.
    const QString& SQL() const { return FSQL; }
    void SetSQL(const QString& Value);
    const QString& SQLDefault() const { return FSQLDefault; }
    void SetSQLDefault(const QString& Value);
    const QString& SQLPostgres() const { return FSQLPostgres; }
    void SetSQLPostgres(const QString& Value);
    // The design text, kept when a client's command text first replaces SQL.
    const QString& EliteSQLText() const { return FEliteSQLText; }
    void SetEliteSQLText(const QString& Value) { FEliteSQLText = Value; }
    // A provider's command text from a client.
    void PSSetCommandText(const QString& CommandText) override;
    void PSResetCommandText() override;

    // Published by a provider. The fields' provider flags and origins come from the result and from
    // the persistent fields of the same names.
    QString PSName() const override { return Name(); }
    db::TParams PSGetParams() const override { return FParams; }
    void PSSetParams(const db::TParams& AParams) override;
    QString PSGetCommandText() const override { return FSQL; }
    db::TPacketFieldDefs PSOpen() override;
    bool PSActive() const override { return FPSResult != nullptr || FPSStream != nullptr; }
    // The rows of the provider's open read, the packets sent and those still to come; -1 when closed.
    int PSRowCount() const;
    // The main lists keep the row count of their last opening here (RecordCountInTag).
    int32_t Tag = 0;
    bool RecordCountInTag = false;
    int64_t PSWriteRows(db::TPacketWriter& AWriter, int64_t ACount, const db::TRowTailWriter& ATail) override;
    bool PSEof() const override;
    void PSClose() override;
    // A read of a query text in packets stays in a cursor on the database's side: the server holds
    // one packet of it at a time, not the whole result. Where the connection lends a read backend
    // (TakeReadBackend) the cursor lives in that backend's open transaction until the read ends;
    // otherwise it is held past the transaction on the connection's own backend.
    void PSSetPacketRecords(int64_t ARows) override { FPSPacket = ARows; }
    bool PSHoldsRead() const override { return !FPSCursor.empty(); }
    // The read waits in its backend's open transaction: its opener must leave that transaction open.
    bool PSKeepsReadOpen() const { return FPSRead && !FPSCursor.empty(); }
    // The open read's row count, counted on the read's backend when not yet known; -1 when closed or
    // when counting failed.
    int PSCountRows();
    // The same without waiting: the count starts on the read's backend and -2 is answered while it runs
    // (the session's other calls go on meanwhile); a later PSCountRows or the read's next packet takes it.
    static constexpr int kCounting = -2;
    int PSCountRowsNoWait();
    // A whole read on PostgreSQL goes into the packet row by row as the rows arrive.
    void PSSetStreamed(bool AStreamed) override { FPSStreamed = AStreamed; }
    db::TPacketFieldDefs PSStreamedFieldDefs() override;
    db::TPacketFieldDefs PSDescribe() override;
    void PSExecute() override { ExecSQL(); }
    sql::ISqlConnection* PSConnection() override;

    // The parameters of the text in force, in order of first use; values of parameters of the same
    // name survive a change of the text.
    db::TParams& Params() { return FParams; }
    const db::TParams& Params() const { return FParams; }
    db::TParams& Parameters() { return FParams; }
    db::TParam& ParamByName(const QString& AName) { return FParams.ParamByName(AName); }
    // One parameter per occurrence of a name in the text, each bound where it occurs (the texts
    // whose clients declare a repeated parameter so); off, one per name.
    bool ParamsByOccurrence() const { return FParamsByOccurrence; }
    void SetParamsByOccurrence(bool Value);

    // Time-out of a statement in ms: -1 the connection's, 0 and values below -1 none.
    int CmdExecTimeout = -1;

    void Open() override; // ignored while activation is blocked
    void ExecSQL();
    int64_t RowsAffected() const { return FRowsAffected; }

    // Building a query in code: between BeginLoad and Loaded the text handlers stay quiet, Loaded
    // applies the text of the dialect.
    void BeginLoad() { FLoading = true; }
    void Loaded();

    void BlockActivate() { ++FBlockActivateCnt; }
    void UnBlockActivate();
    bool ActivateBlocked() const { return FBlockActivateCnt > 0; }

    // Shared with the client's other dataset classes.
    bool AutoDataCopy() const { return FAutoDataCopy; }
    void SetAutoDataCopy(bool Value) override { FAutoDataCopy = Value; }
    bool GetAutoDataCopy() const override { return FAutoDataCopy; }
    void CreateDataCopy() override;
    void ClearDataCopy() override;
    db::TMemDataSet* DataCopy() const override { return FDataCopy.get(); }
    void DisableControlsAndEvents() override;
    void EnableControlsAndEvents() override;
    bool EventsDisabled() const override { return FEventsDisableCount > 0; }
    bool ControlsDisabled() const override { return db::TDataSet::ControlsDisabled(); }
    TOrmelDBProcessingType ProcessignType() const override { return FProcessingType; }
    int32_t GetRealRecordCount() override;

    void Post() override;

protected:
    void InternalInitFieldDefs() override;
    void InternalLoadRecords() override;
    void InternalClose() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoAfterPost() override;
    void DoAfterClose() override;

private:
    friend class TOrmelConnection;
    void ChangeDBType(TOrmelDBType AType);
    void DropConnection(); // the connection goes away
    void ApplySQL(bool AForce);
    void ConvertSQL(QString& AText);
    void WriteOwnSQL(const QString& AText);
    void SQLChanged(); // the text in force changed: close, forget the prepared text, re-read params
    void SQLDefaultChanged();
    void SQLPostgresChanged();
    sql::TSqlExecOptions ExecOptions() const;
    std::unique_ptr<sql::ISqlResult> Run();
    sql::ISqlConnection& ReadyConnection(); // the connection open, or the error that there is none
    void ApplyOrigins(const std::vector<sql::TSqlColumn>& AColumns);
    void LoadStreamedRecords();
    void Prepare(); // the text of the dialect in force, the connection open
    db::TPacketFieldDefs PacketFieldDefsOf(const std::vector<sql::TSqlColumn>& AColumns) const;

    TOrmelConnection* FConnection = nullptr;
    TOrmelDBType FDBType = sqlDefault;
    bool FSQLPostgresPrepared = false, FIsApplySQL = false, FCanOwnerChangeEvent = false, FLoading = false;
    int FBlockActivateCnt = 0;
    QString FSQL, FSQLDefault, FSQLPostgres, FEliteSQLText;
    bool FClientText = false; // a client's command text is in force
    bool FParamsByOccurrence = false;
    QString FOwnSQLDefault, FOwnSQLPostgres; // the texts it replaced
    db::TParams FParams;
    std::unique_ptr<sql::ISqlResult> FResult; // only while opening
    std::unique_ptr<sql::TPgRowStream> FStream; // only while opening, on PostgreSQL
    std::unique_ptr<sql::ISqlResult> FPSResult; // while a provider reads it: the whole result or the cursor's last rows
    int FPSRow = 0;
    bool FPSStreamed = false; // the next read may stream (PSSetStreamed)
    std::unique_ptr<sql::TPgRowStream> FPSStream; // the provider's streamed read until its end
    std::vector<sql::TSqlColumn> FPSStreamColumns; // its columns as known at its end
    int64_t WriteStreamedRows(db::TPacketWriter& AWriter, int64_t ACount, const db::TRowTailWriter& ATail);
    bool OpenCursor(sql::ISqlConnection& AConnection, int64_t APacket);
    bool OpenReadCursor(sql::ISqlConnection& AConnection, int64_t APacket);
    void FetchFromCursor();
    QString CursorFetchText() const;
    void FetchAhead(); // the next fetch of the read's cursor sent ahead on its backend
    void FetchFor(int64_t ACount); // later fetches as large as the packet asked, where none is under way
    void CountKnown(int64_t ACount);
    QString CountText() const;
    void TakeCount(); // a count running ahead, waited for
    std::unique_ptr<sql::ISqlConnection> FPSRead; // the read backend of a read in packets, from its opening to its end
    sql::ISqlConnection& PSSql(); // where the provider's read runs
    void EndRead(bool AKeepBackend);
    std::string FPSCursor; // the cursor of the open read; empty: none (or no longer) on the database's side
    int64_t FPSPacket = -1; // rows of the first packet of the next read
    int64_t FPSFetch = 0; // rows asked of the cursor at a time
    int64_t FPSFetched = 0; // rows the cursor has given
    bool FPSAhead = false; // the cursor's next fetch is running ahead
    bool FPSCounting = false; // the read's count is running ahead, in its savepoint
    int64_t FPSCount = -1; // rows of the open read once known
    int64_t FRowsAffected = -1;

    bool FAutoDataCopy = false;
    std::unique_ptr<db::TMemDataSet> FDataCopy;
    int32_t FEventsDisableCount = 0;
    TOrmelDBProcessingType FProcessingType = dbpNone;
    int32_t FRealRecordCount = -1;
};

} // namespace ormel::shared

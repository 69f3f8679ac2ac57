#pragma once
// The update-handler kit: the routines the providers' update handlers are built of. Each takes the
// record's context (the module, the delta positioned on the record, the kind of change); a routine
// either returns true or raises with its message, and a handler that gets false aborts the apply
// silently. Statements go through the module's temporary queries with the delta's values as
// parameters; table and field names come from the handlers' rows, never from a client.
#include "db/DataSetProvider.h"
#include "server/handlers/UpdateHandlers.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ormel::server {

class TQDMItem;

// The OnUpdateError of the providers: the record's error ends the whole apply with its message, so
// that nothing of a card is written in part.
void UniversalProvUpdateError(db::TDataSetProvider& Sender, db::TDeltaDataSet& DataSet, const EOrmelError& E,
    db::TUpdateKind UpdateKind, db::TResolverResponse& Response);

// Blank: Null, Empty or an empty text. As text a blank gives "", as integer 0 (also a value that is
// no integer).
bool IsBlankValue(const Variant& AValue);
QString BlankToText(const Variant& AValue);
int32_t BlankToInt(const Variant& AValue);

// The record's ID: the old one, or the new one when that gives 0.
int32_t RecordID(TUpdateRecordContext& c);

// Stamps (IsDel, User_ID, ChangeDat, Add/Change/Del user and date by the kind of change), trims the
// new texts, keeps only ID in the where of the generated statements. True for a modify that changes
// nothing; the caller then sets Applied so that nothing is written.
bool SetAuditFields(TUpdateRecordContext& c);
// The fields the stamps touch, found by name once for a delta whose rows are stamped one after another.
struct TAuditFieldSet {
    const db::TDataSet* DataSet = nullptr;
    int Count = -1;
    db::TField* IsDel = nullptr;
    db::TField* User = nullptr;
    db::TField* ChangeDat = nullptr;
    db::TField* AddUser = nullptr;
    db::TField* AddDat = nullptr;
    db::TField* ChangeUser = nullptr;
    db::TField* DelUser = nullptr;
    db::TField* DelDat = nullptr;
    std::vector<db::TField*> NotKey; // every field but ID
    std::vector<db::TField*> Writable; // the ones whose values may be stamped or trimmed
};
// As above with the fields taken from AFields, which are looked up again when the delta is another.
bool SetAuditFields(TUpdateRecordContext& c, TAuditFieldSet& AFields);
// A modify that changes ID raises "Обнаружено изменение ключевого поля (ID) в таблице "<table>"!".
void CheckKeyNotChanged(TUpdateRecordContext& c, const QString& ATableName);
// Key check, stamps, then one spAUDIT per changed field when AForce or the saved state is audited.
void AuditRecord(TUpdateRecordContext& c, const QString& ATableName, bool AForce);
void AuditField(TDM& ADM, const QString& AFieldName, const QString& ATableName, int32_t AOper_ID, int32_t ARec_ID,
    int32_t AKey_ID, const Variant& AOldVal, const Variant& ANewVal);

// Refuses a value of AFieldName already present in a live row of the same scope (base, town, ...):
// "В классификаторе уже присутствует запись с таким значением поля "<caption>"!" CR LF "Код записи <id>".
bool CheckUniqueField(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName, const QString& AFieldCaption,
    const QString& AResultField);
bool CheckUniqueID(TUpdateRecordContext& c, const QString& ATableName);
bool CheckUniqueName(TUpdateRecordContext& c, const QString& ATableName);

// On delete: refuses when rows of ARefTable point at the record ("Запись с кодом ID=<id> не может быть
// удалена, так как на нее присутствуют ссылки в таблице <table>" CR LF and the first ids).
bool CheckNoRefs(TUpdateRecordContext& c, const QString& ARefTable, const QString& ARefField);
// ADelta may be null (then AValue is the value looked for; -1 takes the delta's ID). ARefField may be
// an expression ending in the column compared. Raises AMsg (with the ids when AAddIDs) when rows
// refer; with an empty AMsg answers false instead.
bool CheckNoRefsEx(TDM& ADM, db::TDataSet* ADelta, db::TUpdateKind AUpdateKind, const QString& ARefTable,
    const QString& ARefField, const QString& AMsg, const QString& ASelectField, int32_t AValue, bool AAddIDs);
// On delete: refuses an object (AKind 0), lease (1) or land lease (2) that has live children.
bool CheckNoChildObjects(TUpdateRecordContext& c, int AKind);
// 1 a live child exists, 0 none, -1 the look-up failed.
int ChildExists(TDM& ADM, int32_t AID, int AKind);

// On delete: removes the rows of ATableName whose AFieldName is the deleted record's ID, with the
// grand-children some tables have first.
bool CascadeDelete(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName);
// On delete: removes the documents of the deleted card of that kind (Docs.KeyKind).
bool CascadeDeleteDocs(TUpdateRecordContext& c, int AKeyKind);
// On delete: clears AFieldName of the rows of ATableName that name the deleted record, so that it can go.
bool NullifyRefsOnDelete(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName);
// The "Table.Field" references of those grand-children (and the tables they hang on), for checks.
QStringList CascadeChildReferences();

// On delete: the user rights bound to the deleted record of the reference table.
bool DeleteSpRights(TUpdateRecordContext& c, const QString& ASpTableName);
// After an insert: the new record to the users holding rights on the whole reference table; false
// when that failed (never raises).
bool AddSpRights(TUpdateRecordContext& c, const QString& ASpTableName);

// The standard routine of a reference book (key, unique ID and name, rights, the save's key and
// table, forced audit). The provider writes the record.
bool SpBeforeUpdateRecord(TUpdateRecordContext& c, const QString& ATableName);
// A book with an extension table keyed by Sp_ID: a delta with Sp_ID is the extension's.
bool SpExtBeforeUpdateRecord(TUpdateRecordContext& c, const QString& ASpTableName, const QString& AExtTableName);

// Adds a caption to the tables the session's save touched (once).
void AddUpdateTable(TUpdateRecordContext& c, const QString& ACaption);
// Empties the session's (temporary id, new id) list.
void ClearUpList(TQDMItem& ASession);

// The IDM look-ups of the family.
// A statement of the server with its one parameter :ID bound: run, or asked whether it gives a row.
void ExecWithID(TDM& ADM, const QString& AStatement, int32_t AID);
bool RowWithID(TDM& ADM, const QString& AStatement, int32_t AID);

QString GetReestrName(TDM& ADM, int32_t AReestr);
QString GetReestrLitera(TDM& ADM, int32_t AReestr);
int32_t GetMainID(TDM& ADM, int32_t AID);
int32_t HasChild(TDM& ADM, int32_t AID);
// 1 when no row of the table has the field at the value, else 0; the names must be plain names.
int32_t CanDeleteRecord(TDM& ADM, const QString& ACheckTableName, const QString& ACheckFieldname, int32_t ACheckValue);

} // namespace ormel::server

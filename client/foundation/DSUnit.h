#pragma once
// Dataset helpers the forms and services use instead of the dataset calls themselves: safe
// bookmarks, emptiness and unsaved-change tests, posting and cancelling a master with its details,
// locating by key with the standard messages, and the standard message of a refused save.
#include "db/ClientDataSet.h"
#include "db/DataSource.h"

#include <functional>
#include <optional>
#include <vector>

namespace ormel::client {

// Where the helpers' messages go: a warning or an error box with one OK button. The message
// dialogs assign it; unassigned, the messages are not shown.
enum TDSMessageKind : uint8_t { dmkWarning, dmkError };
using TDSMessageProc = std::function<void(TDSMessageKind kind, const QString& text)>;
extern TDSMessageProc DSMessageProc;

void FreeBookmarkSafe(ormel::db::TDataSet* ADataSet, ormel::db::TBookmark& ABookmark);
void GotoBookmarkSafe(ormel::db::TDataSet* ADataSet, ormel::db::TBookmark& ABookmark, bool AFree);
void SetDataSourceDataSet(ormel::db::TDataSource* ASource, ormel::db::TDataSet* ADataSet);
bool IsDataSetModified(ormel::db::TDataSet* ADataSet);
bool IsDataSetEmpty(ormel::db::TDataSet* ADataSet);

// The text of the standard message of a refused save, and showing it; the action is left as it is.
QString ReconcileErrorMsgText(
    ormel::db::TDataSet* ADataSet, const QString& AError, const QString& ADataSetName, const QString& AOwnerName = {});
void ShowReconcileErrorMsg(ormel::db::TClientDataSet* ADataSet, const ormel::db::EReconcileError& E,
    ormel::db::TUpdateKind AUpdateKind, const QString& ADataSetName, ormel::db::TReconcileAction& AAction,
    const QString& AOwnerName = {});

// A field like ASource's (labels, formats, look-up, origin, flags) added to ATarget, of its kind or of
// AKind; with Events its change and text handlers too.
struct TFieldCopy {
    bool ReadOnly = true; // the source's read-only flag is taken over
    bool ProviderFlags = false;
    bool Events = false;
};
ormel::db::TField& CopyField(const ormel::db::TField& ASource, ormel::db::TDataSet& ATarget, const QString& AName,
    const TFieldCopy& AHow, std::optional<ormel::db::TFieldKind> AKind = std::nullopt);
// The source's fields the destination lacks (nested datasets left out), added as calculated fields.
void CopyMissingFields(ormel::db::TDataSet* ADest, ormel::db::TDataSet* ASource);

// Nested and linked details of a client dataset; none for any other dataset.
std::vector<ormel::db::TDataSet*> GetDetailDataSetList(ormel::db::TDataSet* ADataSet);

bool LocateByID(ormel::db::TDataSet* ADataSet, int AID, const QString& AFieldName, const QString& AMessage, bool AShowMessage);
bool LocateByCode(
    ormel::db::TDataSet* ADataSet, const QString& ACode, const QString& AFieldName, const QString& AMessage, bool AShowMessage);

void PostDataSetWithDetails(ormel::db::TDataSet* ADataSet);
void CancelDataSetWithDetails(ormel::db::TDataSet* ADataSet);
void EditDataSet(ormel::db::TDataSet* ADataSet);
void SetFieldValue(ormel::db::TField* AField, const Variant& AValue);
void CancelDataSetUpdates(ormel::db::TDataSet* ADataSet);
void OpenDetailDataSets(ormel::db::TDataSet* ADataSet);

} // namespace ormel::client

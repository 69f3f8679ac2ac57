#pragma once
// A land-lease contract (or its whole group) registered in the outside register as a document: the
// printed form handed to the synchronisation library, one register id per contract linked and
// stored, the file deleted, the document opened on request.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::integrations {

// The ids the library returned: cut at "|", a final empty piece dropped, inner empty ones kept.
QStringList SplitZerevIDs(const QString& AText);
// The contract alone, or every contract of its group; raises when the group has none.
std::vector<int32_t> GetGroupContractIDs(int AContractID, bool AForGroup);
// Waits 50 ms and retries while the file is there, about ten seconds at most.
void DeleteFileWithRetry(const QString& AFileName);

// FormatID 2 opens the registered document afterwards. Raises on failure.
void ExportLArendaToZEREV(
    int AContractID, db::TDataSet* ADataSet, const QString& AFileName, bool AForGroup, int AFormatID, bool AAsPDF);
// The current contract is a main one and no other main contract of its group is handed over.
bool NoOtherDeliveredContractInGroup(db::TDataSet* ADataSet);
// Shows every failure itself.
bool OpenZEREVDocument(const QString& ADocumentGUID);

} // namespace ormel::client::integrations

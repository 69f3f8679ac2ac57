#pragma once
// File bodies kept in the database: documents in Files.Body (one zlib stream, best compression),
// pictures in Pict.Pict (as they are). Bodies move over the client's direct connection after the
// card's rows are saved; reads come back in slices of 131072 bytes.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "db/ClientDataSet.h"

#include <QString>
#include <functional>
#include <vector>

namespace ormel::client::services {

inline constexpr int kFileChunkSize = 131072;

// Stores the body of every row with a LocalPath, last row first; the stored row's LocalPath and
// LocalPathIsTemp are cleared. A row that fails is reported and removed from the dataset and the
// database; a missing local file ends the run with "Сохраняемый файл не существует!".
void SaveFilesToDB(db::TClientDataSet* ADataSet, bool AIsFiles);
// Writes the stored body of row AID to the file; True when done. Errors reach the caller.
bool LoadFileFromDB(int AID, const QString& ATargetFileName, bool AIsFiles);
// Removes the row of a stored body; an error is shown, not raised.
void DeleteFileRecordFromDB(int AID, const QString& AName, bool AIsFiles);
// The pictures listed in an exported XML file, written into "ObjPhotoToInvestmentMap" beside it
// under their base names only.
void ExportObjPhotosForInvestmentMap(const QString& AXMLFileName);
// A loaded plug-in as the services see it: its GUID text and, when it shows stored files, the call.
struct TLoadedPlugin {
    QString GUID;
    std::function<void(int AFileID)> ViewFile; // empty: the plug-in shows no files
};
// The plug-ins loaded, in the manager's order, kept with the context; the plug-in layer fills it (it
// sits above this one).
std::function<std::vector<TLoadedPlugin>()>& LoadedPlugins();
// Hands the stored file to the loaded plug-in with that GUID (braces optional) when it shows files.
void ViewFileByPlugin(const QString& AViewerGUID, int AFileID);

} // namespace ormel::client::services

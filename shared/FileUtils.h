#pragma once
// Files, folders and processes: whole files as variants, temporary export names, file names a user
// typed, locks, masks, zlib streams and outside programs.
#include "core/Variant.h"

#include <QString>
#include <cstdint>

class QIODevice;

namespace ormel {

// The whole file as a variant of kind Bytes (report templates and attachments travel so).
Variant FileToVariant(const QString& AFileName);
// Writes the bytes of a Bytes variant or of an array of byte values, replacing the file; raises
// "Переменная не является массивом" for anything else.
void VariantToFile(const Variant& AValue, const QString& AFileName);

// A free name AFolder + "Export" + n + AExt, n = 1..99 (a stale file of that name is deleted; one
// in use is skipped). An empty AFolder is the program folder's "Temp", created when missing.
QString GetTempExportFileName(const QString& AExt, const QString& AFolder = QString());
// AName trimmed, with every character that is not allowed in file names on some system replaced by "_".
QString MakeValidFileName(const QString& AName);
// True when the file cannot be opened for reading and writing without another holder of a lock on
// it; a missing file counts as in use.
bool IsFileInUse(const QString& AFileName);
// Masks as the system writes them ("*.*" also matches names without a dot), case-insensitive.
void DeleteFilesByMask(const QString& AFolder, const QString& AMask); // failures are ignored
int CountFilesByMask(const QString& AFolder, const QString& AMask); // files and folders
// Writes the text in the ANSI code page, without a final line break, replacing the file.
void SaveTextToFile(const QString& AText, const QString& AFileName);

// Opens AFile (a program is run with AParams as its arguments, split like a command line but never
// passed through a shell; a document is opened with the desktop's program for it) and waits until
// that process ends. Raises "Problem launching file" when it cannot be started.
void ShellExecuteAndWait(const QString& AFile, const QString& AParams = QString());

// zlib format, window 15, best compression. Returns the bytes read from ASource.
int64_t ZCompressStream(QIODevice* ASource, QIODevice* ADest);
// Returns the bytes written to ADest; data that is not zlib or ends early raises.
int64_t ZDecompressStream(QIODevice* ASource, QIODevice* ADest);

// True when a running process's executable, by file name or full path, equals AName (case-insensitive).
bool IsProcessRunning(const QString& AName);

} // namespace ormel

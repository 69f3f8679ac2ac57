#pragma once
// Where the program's working folders are: the program folder, the user's shell folders and the
// per-user data folders under the profile.
#include <QString>

namespace ormel {

// The shell folders the programs ask for.
enum class TShellFolder {
    Personal, // the user's documents
    Profile, // the user's home
    CommonDesktop, // the desktop shared by all users (the user's desktop where there is none)
    AppData, // per-user settings
    LocalAppData, // per-user data kept on this machine
};

// The folder of the running program, ending with a path delimiter.
QString GetProgramFolder();
// The path of a shell folder without a trailing delimiter; empty when the system cannot tell.
QString GetShellFolderPath(TShellFolder AFolderKind);
QString GetMyDocumentsFolder();
QString GetUserProfileFolder();

// APath trimmed with one path delimiter at its end; an empty path stays empty. A path that already
// ends with "/" or "\" keeps it; otherwise the native separator is appended.
QString IncludePathDelimiter(const QString& APath);

// ABaseFolder/AFolder/ASubFolder when base and folder are given and it exists; otherwise
// profile/AFolder/ASubFolder, created when missing. Empty when it cannot be created. A non-empty
// result ends with a path delimiter.
QString GetUserDataFolder(const QString& AFolder, const QString& ASubFolder = QString(), const QString& ABaseFolder = QString());

// The program folder's ASubFolder when it exists, else the per-user data folder named AName (the
// program's file name without extension when empty). Empty on failure, else ends with a delimiter.
QString GetAppSubFolder(const QString& AName, const QString& ASubFolder);

} // namespace ormel

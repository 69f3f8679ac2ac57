/*
 * Runs the file dialogs and remembers, in the program settings, the folder of the last accepted
 * one. Each Choose function has Make build a prepared dialog and place it at the preset, sets its
 * mode, and passes it to Run, which shows it and collects the result. A proxy over Qt's file model
 * rewrites the size, kind and date columns as they are displayed. The stored folder is checked
 * each time it is read, so one deleted since gives way to the documents or home folder.
 */
#include "ui/FileDialogs.h"
#include "ui/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>
#include <memory>

namespace ormel::ui {

namespace {

// Empty until a dialog has been accepted; FileDialogFolder then falls back to the documents
// folder.
const TSetting<QString> kLastFolder("FileDialogs/LastFolder", QString(), "Папка, выбранная в последнем окне выбора файла");

// Qt's file model dates its files in the system's locale and names folders in English where its
// translation lacks the word: the dialog shows the program's date format and Russian words instead.
class TRussianFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Replaces only the displayed text of columns 1 (size), 2 (kind) and 3 (modified). Other roles
    // and columns, and a source that is not a QFileSystemModel, pass through unchanged.
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        if (ARole == Qt::DisplayRole && AIndex.isValid()) {
            auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
            // The file model's own calls accept only its own indexes, not the proxy's.
            const QModelIndex source = mapToSource(AIndex);
            const QLocale russian(QLocale::Russian, QLocale::Russia);
            // A folder falls through to the base model's text, as its size means nothing here.
            if (files && AIndex.column() == 1 && !files->isDir(source))
                return russian.formattedDataSize(files->size(source));
            if (files && AIndex.column() == 3)
                return russian.toString(files->lastModified(source), QStringLiteral("dd.MM.yyyy HH:mm"));
            if (files && AIndex.column() == 2) {
                const QFileInfo info = files->fileInfo(source);
                // A root is a folder too, so it is told apart inside this branch.
                if (info.isDir())
                    return info.isRoot() ? QStringLiteral("Диск") : QStringLiteral("Папка");
                const QString kind = QIdentityProxyModel::data(AIndex, ARole).toString();
                if (kind == QLatin1String("File") || kind.isEmpty())
                    return QStringLiteral("Файл");
                // The suffix " File" is five characters long: "TXT File" is cut to "TXT" and shown
                // as "Файл TXT".
                if (kind.endsWith(QLatin1String(" File")))
                    return QStringLiteral("Файл %1").arg(kind.chopped(5));
                return kind;
            }
        }
        return QIdentityProxyModel::data(AIndex, ARole);
    }
};

// The empty check comes first; a path that names a file, or nothing that exists, also gives false.
bool HasFolder(const QString& APath)
{
    return !APath.isEmpty() && QFileInfo(APath).isDir();
}

// Shows the dialog modally and returns what AResult reads from it, or an empty T on cancel, in
// which case the remembered folder is left alone.
template <typename T> T Run(QFileDialog& ADialog, T (*AResult)(QFileDialog&))
{
    if (ADialog.exec() != QDialog::Accepted)
        return {};
    T result = AResult(ADialog);
    const QStringList chosen = ADialog.selectedFiles();
    // One path is enough, as the files chosen together in a dialog come from one folder.
    if (!chosen.isEmpty())
        RememberFileDialogFolder(chosen.first());
    return result;
}

QString First(QFileDialog& ADialog)
{
    const QStringList chosen = ADialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QStringList All(QFileDialog& ADialog)
{
    return ADialog.selectedFiles();
}

// The caller owns the dialog and deletes it, even when AParent is set.
QFileDialog* Make(QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter)
{
    auto* d = new QFileDialog(AParent, ATitle, QString(), AFilter);
    // The callers hold the dialog in a unique_ptr and read it after it closes, so it must not
    // delete itself.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    PrepareFileDialog(*d);
    const QString start = FileDialogStart(APreset);
    const QFileInfo info(start);
    // A preset that is an existing folder is opened. Otherwise its last part is taken as a file
    // name: "/docs/a.txt" opens "/docs" with "a.txt" filled in.
    if (HasFolder(start))
        d->setDirectory(start);
    else {
        d->setDirectory(info.absolutePath());
        d->selectFile(info.fileName());
    }
    return d;
}

} // namespace

QString FileDialogFolder()
{
    const QString last = ProgramSettings().Value(kLastFolder);
    if (HasFolder(last))
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be named by the system and still not exist on disk.
    return HasFolder(documents) ? documents : QDir::homePath();
}

QString FileDialogStart(const QString& APreset)
{
    if (APreset.isEmpty())
        return FileDialogFolder();
    if (QFileInfo(APreset).isAbsolute())
        return APreset;
    // With the folder "/docs", the preset "a.txt" becomes "/docs/a.txt"; a relative path with
    // subfolders is joined the same way.
    return QDir(FileDialogFolder()).filePath(APreset);
}

void PrepareFileDialog(QFileDialog& ADialog)
{
    // the platform's own dialog would speak the desktop's language, not the program's
    ADialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // This must follow the option above, because QFileDialog ignores a proxy model while it uses
    // the native dialog. The dialog owns the proxy.
    ADialog.setProxyModel(new TRussianFileModel(&ADialog));
    // Standing in the working folder counts as no folder chosen, so a form that wants another
    // start must set it before this call or afterwards.
    if (ADialog.directory() == QDir(QDir::currentPath()) || !ADialog.directory().exists())
        ADialog.setDirectory(FileDialogFolder());
}

void RememberFileDialogFolder(const QString& AChosenPath)
{
    const QFileInfo info(AChosenPath);
    // A chosen folder is remembered itself, a file by the folder that holds it. A file about to be
    // saved need not exist yet.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (HasFolder(folder))
        ProgramSettings().SetValue(kLastFolder, folder);
}

void SetFileDialogFolder(const QString& AFolder)
{
    // Stored unchecked; FileDialogFolder tests it when reading.
    ProgramSettings().SetValue(kLastFolder, AFolder);
}

QString ChooseSaveFile(
    QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter, bool AConfirmOverwrite)
{
    std::unique_ptr<QFileDialog> d(Make(AParent, ATitle, APreset, AFilter));
    d->setAcceptMode(QFileDialog::AcceptSave);
    // Qt's option is the negative one, hence the inversion.
    d->setOption(QFileDialog::DontConfirmOverwrite, !AConfirmOverwrite);
    d->setFileMode(QFileDialog::AnyFile);
    return Run<QString>(*d, &First);
}

QString ChooseOpenFile(QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter)
{
    std::unique_ptr<QFileDialog> d(Make(AParent, ATitle, APreset, AFilter));
    d->setFileMode(QFileDialog::ExistingFile);
    return Run<QString>(*d, &First);
}

QStringList ChooseOpenFiles(QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter)
{
    std::unique_ptr<QFileDialog> d(Make(AParent, ATitle, APreset, AFilter));
    d->setFileMode(QFileDialog::ExistingFiles);
    return Run<QStringList>(*d, &All);
}

QString ChooseFolder(QWidget* AParent, const QString& ATitle, const QString& APreset)
{
    std::unique_ptr<QFileDialog> d(Make(AParent, ATitle, APreset, QString()));
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly, true);
    return Run<QString>(*d, &First);
}

} // namespace ormel::ui

#pragma once
// The program's file dialogs: Qt's own dialog, in Russian throughout (its dates in the program's format,
// its kinds of file named in Russian), starting in the folder the user last chose or in the documents
// folder, never in the program's working folder.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace ormel::ui {

// The folder a dialog starts in: the last one a dialog of the program was accepted in, else the user's
// documents folder (the home folder where there is none).
QString FileDialogFolder();
// A preset name for a dialog: a bare file name goes into FileDialogFolder(), a path stays as it is.
QString FileDialogStart(const QString& APreset);
// The dialog made as the program's (a form that keeps its own dialog calls it once).
void PrepareFileDialog(QFileDialog& ADialog);
// Remembers the folder of the files chosen (the forms that run their own dialog call it on acceptance).
void RememberFileDialogFolder(const QString& AChosenPath);

QString ChooseSaveFile(
    QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter, bool AConfirmOverwrite = true);
QString ChooseOpenFile(QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter);
QStringList ChooseOpenFiles(QWidget* AParent, const QString& ATitle, const QString& APreset, const QString& AFilter);
QString ChooseFolder(QWidget* AParent, const QString& ATitle, const QString& APreset = {});

// Where a test makes the dialogs start (an empty path: the documents folder again).
void SetFileDialogFolder(const QString& AFolder);

} // namespace ormel::ui

#pragma once
// The files attached to a record (T_FilesFrm, alias "Files"): scans, letters, drawings of any type,
// kept compressed in Files. The form is a card's detail, a modal window of a card's menu, and the
// chooser of the file a document links to. A new file's contents wait in LocalPath until the card has
// saved the rows; the card's save stores them.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/forms/FileChoice.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

namespace ormel::client::details {

// The refusal of a file over the limit (KB, 0 none; the size in KB rounded down), empty when it fits;
// the lines are joined by ABreak.
QString FileSizeError(const QString& AName, qint64 ABytes, int AMaxKB, const QString& ABreak);
// A file that could run when the desktop opens it: by its type or its first bytes.
bool IsRunnableFile(const QString& AFileName);

// A file opened from the form: where its copy is and what it held then.
struct TOpenFile {
    int ID = 0;
    QString Name, Location;
    uint32_t CRC = 0;
};

class T_FilesFrm : public TTimeSlicedForm, public forms::IFileChoiceForm {
public:
    explicit T_FilesFrm(QWidget* AParent = nullptr);
    ~T_FilesFrm() override;
    static const TTimeSlicedDecl& Decl();

    // Each file in turn; one over the limit is reported and skipped. False when one could not be added.
    bool AddFiles(const QStringList& AFileNames);
    void AddFilesBtnClick();
    void DelFileBtnClick();
    void OpenBtnClick();
    // Opens the file of that row; a row not in the list: "Файл не найден!".
    void OpenFileByID(int AID);
    void UnLoadBtnClick();
    // The file of the current row written to the path, from its local copy or the database.
    void WriteFileTo(const QString& APath);
    void ChooseBtnClick();
    void SaveExitBtnClick() override;
    // Modal, on the file ACurrentID, with "Выбрать" when AChoose; without OK an editing card gets its rows back.
    bool ShowForChoice(int ACurrentID, bool AChoose);
    bool ChooseCardFile(int ACurrentID, bool AChoose, int& ASelectedID) override
    {
        const bool ok = ShowForChoice(ACurrentID, AChoose) && SelectedID != 0;
        ASelectedID = ok ? SelectedID : 0;
        return ok;
    }
    void RefreshFileList();
    void SetViewStyle(int AStyle); // 0 icons, 1 small icons, 2 list, 3 table

    int CardID = 0, SelectedID = 0, MaxFileSize = 0;
    QString FileType;
    std::vector<TOpenFile> OpenFilesList;

    QListWidget* ListView = nullptr;
    QPushButton *OpenBtn = nullptr, *UnLoadBtn = nullptr, *ChooseBtn = nullptr;
    QToolButton* ViewStyleBtn = nullptr;
    QMenu* ViewStyleMenu = nullptr;
    ui::TOrmelDataEditor* PrimDBEdit = nullptr;

    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void AddItemToList();
    bool LocateSelected();
    void AddOneFile(const QString& AFileName);
    void PasteFiles();
    void ListScrolled();
    int FViewStyle = 0;
};

} // namespace ormel::client::details

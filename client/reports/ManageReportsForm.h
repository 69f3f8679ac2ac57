#pragma once
// The catalogue of reports and print forms: adds templates, loads and unloads their files, imports a
// folder of them at once, opens one in its editor and stores it back, deletes reports (their links
// going with them), and lets another window choose a report. Nothing reaches the server before
// "Сохранить".
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
class TField;
} // namespace ormel::db
namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBTextEdit;
class TOrmelDBCheckBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
struct TNode;
}
namespace ormel::client::reports {

// The format of a template file by its extension (".DOT" 3); 0 for any other.
int ReportFormatOfFile(const QString& AFileName);
// The report a mass-import file is for: the number before the first "_" of its name; 0 without one.
int ReportIDFromFileName(const QString& AFileName);

// "Укажите название отчета и путь к файлу отчета (если есть)".
class TNewReportDlg : public QDialog {
public:
    explicit TNewReportDlg(QWidget* AParent = nullptr);
    static const forms::TNode& Layout();
    void FileBtnClick();
    // The file's format into the format box; false (with the error) for a file of no known format.
    bool SetFile(const QString& AFileName);
    void OkBtnClick();

    QLineEdit *NameEdit = nullptr, *PathEdit = nullptr;
    QComboBox *ThemeEdit = nullptr, *FormatEdit = nullptr;
    QPushButton *FileBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;
    std::function<QString()> ChooseFile;
};

class TManageReportsFrm : public ui::TOrmelForm {
public:
    explicit TManageReportsFrm(QWidget* AParent = nullptr);
    static const forms::TNode& Layout();
    ~TManageReportsFrm() override;

    // The opener's entry: the data module's catalogue, the report to make current, choose mode.
    bool Init(int InitID, bool ForChoose, db::TDataSet* Reports);
    Variant WindowValue(const QString& AName) const;
    void CanEdit();

    void AddBtnClick();
    void LoadBtnClick();
    void ImportReportFiles(const QString& AFolder);
    void UnloadBtnClick();
    void DeleteBtnClick();
    void DesignerBtnClick();
    // Sends the catalogue's changes; true when they reached the server.
    bool SaveCatalogue();
    void SaveBtnClick();
    void ChooseBtnClick();
    bool CloseQuery() override;

    db::TDataSet* CDS = nullptr;
    db::TField* BodyField = nullptr;
    int AddedReportID = 0;
    bool ForChoose = false;
    bool NewReportResult = false;
    QString NewReportName, NewReportFilePath;
    int NewReportThemeID = 0, NewReportFormatID = 0;
    int DefaultFRtoWordExportVariant = 1;

    // The desktop's dialogs; a test puts its answers in.
    std::function<QString(const QString&ATitle, const QString&AFilter, const QString&APreset)> OpenFileDialog, SaveFileDialog;
    std::function<QString(const QString& ATitle)> FolderDialog;
    // The new-report dialog shown; accepted or not.
    std::function<bool(TNewReportDlg& ADialog)> ExecNewReportDlg;
    // Waits while the outside editor has the template file; false: the edit is dropped.
    std::function<bool(const QString& AFileName)> WaitForEditor;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* cxGridDBTableView1 = nullptr;
    ui::TOrmelDBTextEdit* NameEdit = nullptr;
    ui::TOrmelDBLookupComboBox *ThemeEdit = nullptr, *LinkedReportEdit = nullptr, *ProcAfterEdit = nullptr,
                               *ProcBeforeEdit = nullptr, *DefExportTypeEdit = nullptr, *ForQADEEdit = nullptr;
    ui::TOrmelDBCheckBox *IsShowEdit = nullptr, *IsDelEdit = nullptr;
    ui::TOrmelDBMemo* PrimEdit = nullptr;
    QPushButton *LoadBtn = nullptr, *UnloadBtn = nullptr, *AddBtn = nullptr, *DeleteBtn = nullptr, *DesignerBtn = nullptr,
                *ChooseBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;
    QAction* MassImportAct = nullptr;
    QLabel* ForQADELabel = nullptr;

private:
    db::TClientDataSet* Cached() const;
    bool HasChanges() const;
    int RowInt(const char* AName) const;
    void SetBodyFromFile(const QString& AFileName);
    void StampChange();
    std::unique_ptr<db::TDataSource> FDS;
    std::unique_ptr<db::TClientDataSet> FForQADEList, FDefExportList;
    bool FCloseAfterSave = false;
};

} // namespace ormel::client::reports

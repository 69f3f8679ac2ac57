#pragma once
// The import of a DBF file into a table of its own on the server, then the import script. The table is
// made, emptied and filled by the server's import members: the file's fields travel as names and kinds,
// its rows as values, and the server alone writes the statements.
#include "client/forms/FormDecl.h"
#include "client/services/exports/Dbf.h"
#include "ui/OrmelForm.h"

#include <QColor>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ormel::client {
class TOrmelClientDataSet;
}
namespace ormel::ui {
class TOrmelGrid;
}

namespace ormel::client::reports {

// What one import reads: its columns as the server's import members take them (name, kind letter, length,
// decimals) and its rows, each value a text or Null.
class TImportSource {
public:
    virtual ~TImportSource() = default;
    virtual VariantArray Columns() const = 0;
    virtual int RowCount() const = 0; // -1 when it cannot be told
    virtual bool Next(VariantArray& ARow) = 0; // false after the last row
};

struct TImportTable {
    QString TableName;
    uint8_t State = 0; // 0 not yet loaded, 1 loaded, 2 failed
};

// The line's background by its state: the editor's colour, light green, light red.
QColor ImportStateColor(uint8_t AState);

class TImportFrm : public ui::TOrmelForm {
public:
    explicit TImportFrm(QWidget* AParent = nullptr);
    static const forms::TNode& Layout();
    ~TImportFrm() override;
    bool Init(QString Caption);

    void FormShow(); // the enabling rules
    void CanLoadCBChange();
    void CanExecCBChange();
    void FilenameEditPropertiesButtonClick();
    // The list rebuilt from the files chosen.
    void ChooseFiles(const QStringList& AFiles);
    void lstOfFilesClick();
    // Every line in black, the selected one bold, on the colour of its state.
    void lstOfFilesDrawItem();
    virtual void lstOfFilesKeyDown(int AKey);
    void TableNameEditExit();
    void BufferEditExit();
    virtual void StartBtnClick();
    void OpenCDSBtnClick();
    void LoadBtnClick();
    void UnLoadBtnClick();
    void ExportBtnClick();
    void LMDButton2Click();
    void CloseBtnClick();

    // One file into its table: made, opened, filled; false when it failed (shown why).
    bool CreateSQLTable(int ALine);
    bool OpenDBF(const QString& APath);
    bool LoadRows(int ALine);
    // The imported table's rows now (-1 when it cannot be read).
    int TableRowCount(const QString& ATable);
    // The source of the line, opened (null when it failed: shown why).
    virtual std::unique_ptr<TImportSource> OpenSource(int ALine);

    QLineEdit *FilenameEdit = nullptr, *TableNameEdit = nullptr, *BufferEdit = nullptr;
    QLabel* FilenameLabel = nullptr;
    QToolButton* FilenameBtn = nullptr;
    QListWidget* lstOfFiles = nullptr;
    QComboBox* DBFVersionCB = nullptr;
    QCheckBox *CanLoadCB = nullptr, *WinDosCB = nullptr, *_CB = nullptr, *OpenCDSCB = nullptr, *WithDeletedCB = nullptr,
              *CanExecCB = nullptr;
    QPushButton *OpenCDSBtn = nullptr, *LoadBtn = nullptr, *UnLoadBtn = nullptr, *StartBtn = nullptr, *CloseBtn = nullptr;
    QLabel *LoadOkImage = nullptr, *LoadOkLabel = nullptr, *ExecOkImage = nullptr, *ExecOkLabel = nullptr;
    QPlainTextEdit* SQLMemo = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    QFileDialog* OpenDlg = nullptr;
    QGroupBox* LoadBox = nullptr; // the loading's settings, which a window of another source adds to

    // The view of the imported table.
    QDialog* OpenImportFrm = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    QPushButton* ExportBtn = nullptr;
    QMenu* ExportMenu = nullptr;

    std::vector<TImportTable> Tables; // one per line of lstOfFiles
    std::vector<QString> Paths;
    std::unique_ptr<TOrmelClientDataSet> ImportCDS; // the view's rows
    services::TDbfReader DBFTable;
    QString DBFTablePath;
    int BufferRec = 4095;

protected:
    virtual void ApplyEnabling();
    forms::TBuiltForm FBuilt;
    void ApplyTableNameRule();
    void Status(const QString& A0, const QString& A1 = QString());
    std::unique_ptr<TImportSource> FSource; // the line's source while it is loaded
    int FSourceLine = -1;
};

} // namespace ormel::client::reports

#pragma once
// The export of a query into a DBF file: the user's query run as a read on the server, its rows
// written into a new DBF (a file already there is replaced only once the new one is complete).
#include "ui/OrmelForm.h"

#include <memory>

class QCheckBox;
class QDialog;
class QMenu;
class QToolButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ormel::client {
class TOrmelClientDataSet;
}
namespace ormel::ui {
class TOrmelGrid;
}
namespace ormel::client::forms {
struct TNode;
}

namespace ormel::client::reports {

class TExportFrm : public ui::TOrmelForm {
public:
    explicit TExportFrm(QWidget* AParent = nullptr);
    static const forms::TNode& Layout();
    ~TExportFrm() override;
    bool Init(QString Caption);
    // The query opened (false with the message shown).
    bool OpenQuery();
    // The run: the query, the file, the rows; false when it stopped (shown why).
    bool StartBtnClick();
    void FilenameEditPropertiesButtonClick();
    void OpenBtnClick(); // the rows in the preview
    void LoadBtnClick();
    void UnLoadBtnClick();
    void ExportBtnClick();
    void LMDButton2Click();
    void CloseBtnClick();

    QLineEdit* FilenameEdit = nullptr;
    QComboBox* DBFVersionCB = nullptr;
    QLineEdit* BufferEdit = nullptr;
    QCheckBox* WinDosCB = nullptr;
    QPlainTextEdit* SQLMemo = nullptr;
    QPushButton *OpenBtn = nullptr, *LoadBtn = nullptr, *UnLoadBtn = nullptr, *StartBtn = nullptr, *CloseBtn = nullptr;
    QToolButton* FilenameBtn = nullptr;
    // the preview
    QDialog* OpenExportFrm = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    QMenu* ExportMenu = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    std::unique_ptr<TOrmelClientDataSet> ExportCDS;
};

} // namespace ormel::client::reports

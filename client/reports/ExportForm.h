#pragma once
// The export of a query into a DBF file: the user's query run as a read on the server, its rows
// written into a new DBF (a file already there is replaced only once the new one is complete).
#include "ui/OrmelForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::reports {

class TExportFrm : public ui::TOrmelForm {
public:
    explicit TExportFrm(QWidget* AParent = nullptr);
    ~TExportFrm() override;
    bool Init(QString Caption);
    // The query opened (false with the message shown).
    bool OpenQuery();
    // The run: the query, the file, the rows; false when it stopped (shown why).
    bool StartBtnClick();

    QLineEdit* FilenameEdit = nullptr;
    QComboBox* DBFVersionCB = nullptr;
    QLineEdit* BufferEdit = nullptr;
    QCheckBox* WinDosCB = nullptr;
    QPlainTextEdit* SQLMemo = nullptr;
    QPushButton *StartBtn = nullptr, *CloseBtn = nullptr;
    QLabel *StatusPanel0 = nullptr, *StatusPanel1 = nullptr;
    std::unique_ptr<TOrmelClientDataSet> ExportCDS;
};

} // namespace ormel::client::reports

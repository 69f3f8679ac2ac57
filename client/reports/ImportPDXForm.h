#pragma once
// The Paradox import window: its start does nothing, as no Paradox reader is part of the system.
#include "ui/OrmelForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;

namespace ormel::client::reports {

class TImportPDXFrm : public ui::TOrmelForm {
public:
    explicit TImportPDXFrm(QWidget* AParent = nullptr);
    bool Init();
    void StartBtnClick() { }
    QLineEdit *FilenameEdit = nullptr, *TableNameEdit = nullptr, *BufferEdit = nullptr;
    QCheckBox *CanLoadCB = nullptr, *CanExecCB = nullptr, *WinDosCB = nullptr, *_CB = nullptr;
    QPlainTextEdit* SQLMemo = nullptr;
    QPushButton *StartBtn = nullptr, *CloseBtn = nullptr;
    QLabel* StatusPanel0 = nullptr;
};

} // namespace ormel::client::reports

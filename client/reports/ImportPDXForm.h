#pragma once
// The Paradox import window: the DBF import's window for Paradox table files, with its list, view of an
// SQL table and script, whose start does nothing, as no Paradox reader is part of the system.
#include "client/reports/ImportForm.h"

namespace ormel::client::reports {

class TImportPDXFrm : public TImportFrm {
public:
    explicit TImportPDXFrm(QWidget* AParent = nullptr);
    bool Init();
    // The typed path (the part between its first two double quotes when it has them) replaces the
    // chosen line; an empty table name is made from the file's name.
    void FilenameEditExit();
    void StartBtnClick() override { }
};

} // namespace ormel::client::reports

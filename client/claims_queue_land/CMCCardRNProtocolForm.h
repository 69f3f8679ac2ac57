#pragma once
// The history of a queue card's number (TCMCCardRNProtocolFrm, "История изменения номера в очереди"):
// every renumbering run that changed it, newest first, with its reason and note.
#include "ui/OrmelForm.h"

#include <memory>

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDBMemo;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::claims {

class TCMCCardRNProtocolFrm : public ui::TOrmelForm {
public:
    explicit TCMCCardRNProtocolFrm(QWidget* AParent = nullptr);
    ~TCMCCardRNProtocolFrm() override;
    bool Init(int ObjID);

    std::unique_ptr<db::TDataSet> CDS;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    ui::TOrmelDBMemo *ReasonDBMemo = nullptr, *PrimDBMemo = nullptr;

private:
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::claims

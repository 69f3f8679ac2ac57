#pragma once
// The information-exchange log of one record: what the outside exchange did to it, newest first, and
// the request that the exchange synchronise the record again in full.
#include "ui/OrmelForm.h"

#include <QString>

class QAction;
class QMenu;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::client::services {
class TGridPopupMenu;
} // namespace ormel::client::services

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::objects {

class T_ioLogObjFrm : public ui::TOrmelForm {
public:
    explicit T_ioLogObjFrm(QWidget* AParent = nullptr);
    ~T_ioLogObjFrm() override;

    // The log of the current record of CDS in CDS_ (read again when ReOpen). ATableName: the table of
    // the card's record, which the synchronisation request names.
    void Init(db::TDataSet* CDS, db::TDataSet* CDS_, bool ReOpen, const QString& ATableName);
    void ioFullSyncBtnClick();
    void RefreshBtnClick();
    // The grid as shown, in the format (the export menu's codes); nothing while the button is off.
    void ExportBtnClick(int AFormat);
    // Before the rows' popup opens: its export entries follow the grid.
    void GridPopupMenuPopup();
    void RestoreGridDefault();

    db::TDataSet* CDS = nullptr;
    db::TDataSet* CDS_ = nullptr;
    int ObjID = 0;
    QString ObjName;
    bool rUsersCDSFiltered = false;

    ui::TOrmelGrid* cxDBGridContainer = nullptr;
    ui::TOrmelGridDBTableView* cxioLogObjDBGrid = nullptr;
    QWidget* BtnPanel = nullptr;
    QPushButton *ioFullSyncBtn = nullptr, *ExportBtn = nullptr, *RefreshBtn = nullptr;
    QMenu* ExportBtnMenu = nullptr; // copies of the export menu's formats
    QMenu* GridPopupMenu = nullptr; // the rows' popup with the export entries
    services::TGridPopupMenu* GPM_cxDBGridContainer = nullptr;
    QAction *ActionExport = nullptr, *ActionRefresh = nullptr;
    db::TDataSource* DS = nullptr;
};

// The exchange log of the card's record modally, over a working copy of the data module's log.
void ShowIoLogObj(db::TDataSet* ACDS, int AMode, const QString& ATableName, QWidget* AOwner);

} // namespace ormel::client::objects

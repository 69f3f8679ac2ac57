#pragma once
// The recoding of the outside document system's organisation types into the register's document
// sources: one row per organisation type, its document source chosen from the book. The outside
// system's types are read on the server from that system's database (the server holds its connection
// and credential); the window shows only when they could be read.
#include "ui/OrmelForm.h"

#include <functional>

class QAction;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
class TField;
} // namespace ormel::db

namespace ormel::ui {
class TLookupCombo;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TRecodeDeloDocSFrm : public ui::TOrmelForm {
public:
    explicit TRecodeDeloDocSFrm(QWidget* AParent = nullptr);
    ~TRecodeDeloDocSFrm() override;

    // Reads the outside types (connecting the server to that database when it is not yet) and the
    // recoding rows; false, with the reason shown, when the outside database cannot be read.
    bool Init();

    db::TDataSet *RecodeDeloDocSourceCDS = nullptr, *DeloDocSourceCDS = nullptr, *SpDocIstCDS = nullptr;
    db::TDataSource* RecodeDeloDocSourceDS = nullptr;
    int NewID = 0; // the last code this window drew

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    ui::TLookupCombo *DELODocIstDBLEdit = nullptr, *OLVDocIstDBLEdit = nullptr;
    QPushButton *OLVBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;
    QAction* actOLV = nullptr;
    TSprCellDelegate* CellDelegate = nullptr;

    void AddRecord();
    bool DeleteRecord();
    // Sends the rows to the server and closes; a refused save keeps the window open with the changes.
    bool Save();
    // The document source chosen in its book goes into the current row.
    void ChooseOLV();
    void SetEditorStates();
    // The text a row's column shows (the outside type's and the source's names).
    QString CellText(int ARow, const QString& AField) const;

private:
    void ShowRow(); // the editors follow the current row
    void EditorChanged(ui::TLookupCombo* AEditor, const char* AField);
    bool FShowing = false;
    std::function<void(db::TDataSource&, db::TField*)> FPrevChange;
};

} // namespace ormel::client::refbooks

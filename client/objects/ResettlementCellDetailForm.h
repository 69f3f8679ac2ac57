#pragma once
// The residents, their families or the flats behind one cell of the resettlement wizard: a list of codes
// and names that opens the card (or the family) of its current row, and may close itself after that.
#include "ui/OrmelForm.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::objects {

class TResettlementCellDetailFrm : public ui::TOrmelForm {
public:
    explicit TResettlementCellDetailFrm(QWidget* AParent = nullptr);
    ~TResettlementCellDetailFrm() override;

    // ADataSet: rows of "ID" and "Name" (and "SpReestr_ID"); AKind "OWNER", "FAMILY" or "OBJ".
    void Init(db::TDataSet* ADataSet, const QString& AKind, const QString& AOwners, const QString& AFlats);
    const QString& Kind() const { return FKind; }

    void CardBtnClick();
    void FamilyBtnClick();

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    QPushButton *CardBtn = nullptr, *FamilyBtn = nullptr, *CloseBtn = nullptr;
    QCheckBox* AutoCloseCB = nullptr;
    QLabel* StatusBar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    int CurrentID() const;
    void AfterOpen();
    db::TDataSet* FRows = nullptr;
    db::TDataSource* FDS = nullptr;
    QString FKind;
};

} // namespace ormel::client::objects

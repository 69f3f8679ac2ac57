#pragma once
// The real-estate objects one organisation holds on its balance, listed and written into a workbook
// laid out as the register card ("Карта 1"): the holder and the date on top of the second sheet, one
// object a row from row 8 on, each field in its column of the card.
#include "core/DateTime.h"
#include "ui/OrmelForm.h"

#include <memory>

class QComboBox;
class QModelIndex;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;

namespace ormel::db {
class TDataSet;
}
namespace ormel::client {
class TOrmelClientDataSet;
}
namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::reports {

// A field of the list: its band and caption in the grid and its column (1-based) on the card's sheet.
struct TBalObjColumn {
    const char* Field;
    const char* Band; // empty: no band
    const char* Caption;
    int ExcelColumn;
};
const std::vector<TBalObjColumn>& BalObjColumns();

class TBalObjExportFrm : public ui::TOrmelForm {
public:
    explicit TBalObjExportFrm(QWidget* AParent = nullptr);
    ~TBalObjExportFrm() override;

    bool Init(db::TDataSet* AOwnerCDS);
    // Writes the workbook and opens it with the desktop's application; raises with the reason.
    void ExportBtnClick();
    // The workbook alone, into the file.
    void WriteWorkbook(const QString& AFileName);
    // A "+" cell of the list as the common icon; true when drawn.
    static bool GridDBBandedTableView1CustomDrawCell(
        QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex);

    db::TDataSet* OwnerCDS = nullptr;
    TDateTime ActualDate;
    std::unique_ptr<TOrmelClientDataSet> CDS;
    QPushButton* ExportBtn = nullptr;
    QComboBox* ReestrCB = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridDBBandedTableView1 = nullptr;
};

} // namespace ormel::client::reports

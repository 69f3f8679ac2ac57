#pragma once
// The declaration of a list window over the one dataset model and proxy of platform/ui: its columns in
// order with captions and widths, the fields it never shows, its key, the card it opens and the name its
// layout is stored under. Applied to a grid view, the dataset's other fields are hidden.
//
//   const forms::TListDecl kBanks {.StorageName = QStringLiteral("Справочник банков"), .Columns = {
//       {"Name", QStringLiteral("Наименование"), 200}, {"BIK", QStringLiteral("БИК"), 80}},
//       .CardClass = QStringLiteral("TBankCardFrm")};
#include <QString>
#include <vector>

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelGridDBTableView;
class TOrmelDBTreeList;
} // namespace ormel::ui

namespace ormel::client::forms {

struct TListColumn {
    const char* Field;
    QString Caption;
    int Width = 0; // characters; 0: the field's own
    bool Flag = false; // a "Y"/"N" text shown as a check box
};

struct TListDecl {
    QString StorageName;
    QString KeyField = QStringLiteral("ID");
    std::vector<TListColumn> Columns;
    std::vector<QString> HiddenFields; // present in the dataset for the code, never shown
    QString CardClass; // the card the list opens on its current row (its contract), empty for none
};

// The columns of the declaration on the view over ADataSet: captions and widths on the fields, the
// columns in the declared order, every other field hidden. Raises for a declared field the dataset lacks.
void ApplyListDecl(const TListDecl& ADecl, ui::TOrmelGridDBTableView& AView, db::TDataSet& ADataSet);
// The tree list shows ADataSet by ID under Parent_ID with the columns in the declared order and their captions;
// every other field stays a column of the model (the painters read them) but is hidden.
void ApplyTreeListColumns(const std::vector<TListColumn>& AColumns, ui::TOrmelDBTreeList& ATree, db::TDataSet& ADataSet);

} // namespace ormel::client::forms

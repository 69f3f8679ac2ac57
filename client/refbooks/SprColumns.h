#pragma once
// How the book window's grid shows and changes its special columns: a key column shows the name of
// the row it points at in its book, a Y/N column is a check box ("Да"/"Нет", a null unchecked) that a
// click switches while the book may be edited, and the switches a book refuses.
#include "db/DataSet.h"
#include "ui/OrmelGridCellDelegate.h"

#include <QHash>
#include <QString>
#include <functional>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::refbooks {

// A key column and the book whose row it names: the module's book, or the client data module's
// dataset when FromDataModule.
struct TSprLookupRow {
    const char* Field;
    const char* Book;
    const char* Result;
    bool FromDataModule = false;
};
const TSprLookupRow* FindSprLookup(const QString& AField);

// A one-letter text column whose values are all "Y", "N" or empty is a check box.
bool SprIsFlagColumn(const db::TDataSet& ADataSet, const db::TField& AField);

// The message a switch of a check box is refused with, empty when the book allows it.
QString SprFlagChangeRefusal(const QString& ATable, const QString& AField, int AID, const QString& AOldValue);

// What the grid needs to know of one column.
struct TSprCellRule {
    bool Flag = false;
    db::TDataSet* LookupBook = nullptr;
    QString LookupResult;
    QString LookupKey = QStringLiteral("ID");
};

// Paints the key columns with the names and the flag columns as check boxes; a click on a check box
// (or the space bar) asks Toggle to switch the current row's field.
class TSprCellDelegate : public ui::TOrmelGridCellDelegate {
public:
    explicit TSprCellDelegate(QObject* AParent = nullptr);
    QHash<QString, TSprCellRule> Rules; // by upper-case field name
    std::function<void(const QString& AField)> Toggle;
    // the window's own look of a cell, after the rules (a deleted row struck out)
    std::function<void(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)> Paint;
    // The text a cell shows (empty for a check box).
    QString CellText(const QModelIndex& AIndex) const;
    // The text the cell of a dataset row and field shows in the view (empty for a field it lacks).
    QString RowText(ui::TOrmelGridDBTableView& AView, int ARow, const QString& AField) const;

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override;
    bool editorEvent(
        QEvent* AEvent, QAbstractItemModel* AModel, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) override;

private:
    const TSprCellRule* RuleOf(const QModelIndex& AIndex) const;
};

} // namespace ormel::client::refbooks

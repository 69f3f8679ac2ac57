#include "ui/OrmelTreeListCombo.h"

#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>

namespace ormel::ui {

void TOrmelDBTreeListComboProperties::SetListSource(
    db::TDataSet* AList, const QString& AKeyField, const QString& AParentField, const QString& AListField)
{
    FOwner.FTreeView->setModel(nullptr);
    FTree.reset();
    // every field of the book: a window showing the same book may hide its key, parent or name from its grid
    FList = std::make_unique<TDataSetModel>();
    FList->SetAllFields(true);
    FList->SetDataSet(AList);
    FTree = std::make_unique<TDataSetTreeModel>(FList.get(), AKeyField, AParentField);
    FKeyField = AKeyField;
    FListField = AListField;
    FTree->CheckGroups = CheckGroups;
    FTree->OnChecksChanged = [this] {
        if (FInGroupChecksChange)
            return;
        Recount();
        ApplyChoice(false);
    };
    FOwner.FTreeView->setModel(FTree.get());
    ShowColumns();
    // the book read again (reopened, filtered, its rows changed) rebuilds the tree after the tree model
    // itself: the value keeps its ticks and shows its text from the new rows
    QObject::connect(FList.get(), &QAbstractItemModel::modelReset, &FOwner, [this] {
        if (!FTree)
            return; // the list going away
        ShowColumns();
        if (CheckGroups && !FKeyValue.IsNull()) {
            FInGroupChecksChange = true;
            for (const QString& id : FKeyValue.AsString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                FTree->SetChecked(FTree->IndexOfKey(Variant(id.trimmed())), true);
            FInGroupChecksChange = false;
            Recount();
        }
        ShowText();
    });
    ShowText();
}

void TOrmelDBTreeListComboProperties::ShowColumns()
{
    FTree->CheckColumn = qMax(0, FList->ColumnOfField(FListField));
    for (int c = 0; c < FTree->columnCount(); ++c)
        FOwner.FTreeView->setColumnHidden(c, c != FTree->CheckColumn);
}

void TOrmelDBTreeListComboProperties::ShowText()
{
    if (FCheckedCount > 0)
        FDisplayValue = FCheckedDisplayValue;
    else if (!FKeyValue.IsNull() && FTree) {
        const QModelIndex i = FTree->IndexOfKey(FKeyValue);
        FDisplayValue = i.isValid() ? FTree->index(i.row(), FTree->CheckColumn, i.parent()).data().toString() : QString();
    } else
        FDisplayValue.clear();
    FOwner.FLine->setText(FDisplayValue);
}

QString TOrmelDBTreeListComboProperties::GetCheckedIDList() const
{
    if (!CheckGroups || !FTree)
        return {};
    QStringList ids;
    for (const QModelIndex& i : FTree->CheckedNodes())
        ids << QString::number(FTree->Key(i).AsInt64());
    return ids.join(QLatin1Char(','));
}

void TOrmelDBTreeListComboProperties::Recount()
{
    QStringList names;
    if (FTree)
        for (const QModelIndex& i : FTree->CheckedNodes())
            names << FTree->index(i.row(), FTree->CheckColumn, i.parent()).data().toString();
    FCheckedCount = static_cast<int>(names.size());
    FCheckedDisplayValue = names.join(QStringLiteral(", "));
}

void TOrmelDBTreeListComboProperties::ApplyChoice(bool AClear)
{
    if (AClear) {
        if (FTree && FTree->AnyChecked()) {
            FInGroupChecksChange = true;
            FTree->ClearChecks();
            FInGroupChecksChange = false;
        }
        FCheckedCount = 0;
        FCheckedDisplayValue.clear();
        ValidateAndSet(Variant::Null());
        return;
    }
    if (FCheckedCount > 0) {
        ValidateAndSet(Variant(GetCheckedIDList()));
        return;
    }
    const QModelIndex current = FOwner.FTreeView->currentIndex();
    if (current.isValid())
        ValidateAndSet(FTree->Key(current));
    else if (FTree && !FTree->AnyChecked())
        ValidateAndSet(Variant::Null());
}

void TOrmelDBTreeListComboProperties::ValidateAndSet(Variant AValue)
{
    if (OnValidateKeyValue)
        OnValidateKeyValue(FOwner, AValue);
    SetKeyValue(AValue, true);
}

void TOrmelDBTreeListComboProperties::SetKeyValue(const Variant& AValue, bool AFromEditor)
{
    const Variant v = AValue.IsEmpty() ? Variant::Null() : AValue;
    if (FOwner.ReadOnly && !AFromEditor)
        return;
    if (v == FKeyValue) {
        // the same key told again: its text may have been missing from the rows the list had then
        if (!AFromEditor)
            ShowText();
        return;
    }
    FKeyValue = v;
    if (v.IsNull() && FTree && FTree->AnyChecked()) {
        FInGroupChecksChange = true;
        FTree->ClearChecks();
        FInGroupChecksChange = false;
        FCheckedCount = 0;
        FCheckedDisplayValue.clear();
    }
    ShowText();
    if (OnEditValueChange)
        OnEditValueChange(*this);
}

TOrmelDBTreeListCombo::TOrmelDBTreeListCombo(QWidget* AParent)
    : QWidget(AParent)
    , FProperties(*this)
    , FLine(new QLineEdit(this))
    , FTreeView(new QTreeView(this))
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(FLine);
    setFixedHeight(20);
    FLine->setReadOnly(true); // typed text searches, it never becomes the value
    FLine->installEventFilter(this);
    FTreeView->setObjectName(QStringLiteral("InnerTreeList1"));
    FTreeView->setWindowFlags(Qt::Popup);
    FTreeView->setHeaderHidden(true);
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeView->installEventFilter(this);
    connect(FTreeView, &QTreeView::doubleClicked, this, [this] { Choose(); });
    InstallLongTextHint(FLine, [this] { return FLine->text(); });
}

TOrmelDBTreeListCombo::~TOrmelDBTreeListCombo()
{
    FTreeView->setModel(nullptr);
    // the list tells of its end as a reset: nothing here is left to hear it
    FProperties.FTree.reset();
    if (FProperties.FList)
        QObject::disconnect(FProperties.FList.get(), nullptr, this, nullptr);
    FProperties.FList.reset();
}

void TOrmelDBTreeListCombo::DropDown()
{
    if (!FProperties.FTree)
        return;
    // the line's font, and wide enough for the longest name shown
    FTreeView->setFont(FLine->font());
    if (FProperties.AutoExpand)
        FTreeView->expandAll();
    FTreeView->resizeColumnToContents(FProperties.FTree->CheckColumn);
    const int fit = FTreeView->columnWidth(FProperties.FTree->CheckColumn) + 2 * FTreeView->frameWidth()
        + FTreeView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FTreeView->resize(qMax(width(), fit), 240);
    FTreeView->move(mapToGlobal(QPoint(0, height())));
    if (!FProperties.FKeyValue.IsNull() && !FProperties.FTree->AnyChecked()) {
        const QModelIndex i = FProperties.FTree->IndexOfKey(FProperties.FKeyValue);
        FTreeView->setCurrentIndex(i);
        FTreeView->scrollTo(i, QAbstractItemView::PositionAtTop);
    }
    FTreeView->show();
}

void TOrmelDBTreeListCombo::CloseUp()
{
    FTreeView->hide();
    LeaveSearch();
}

void TOrmelDBTreeListCombo::LeaveSearch()
{
    // what was typed only searched: the line shows the value again
    FSearch.clear();
    FLine->setText(FProperties.FDisplayValue);
}

bool TOrmelDBTreeListCombo::DroppedDown() const
{
    return FTreeView->isVisible();
}

void TOrmelDBTreeListCombo::Choose()
{
    if (ReadOnly) {
        CloseUp();
        return;
    }
    if (!FTreeView->currentIndex().isValid())
        return;
    FProperties.ApplyChoice(false);
    CloseUp();
    FSearch.clear(); // the next typing searches from the start
}

void TOrmelDBTreeListCombo::Search(const QString& AChar, bool ABackspace)
{
    if (ABackspace)
        FSearch.chop(1);
    else
        FSearch += AChar;
    QAbstractItemModel* m = FTreeView->model();
    QModelIndex found;
    if (m && !FSearch.isEmpty() && m->rowCount() > 0) {
        const int shown = FProperties.FTree ? FProperties.FTree->CheckColumn : 0;
        const QModelIndexList hits
            = m->match(m->index(0, shown), Qt::DisplayRole, FSearch, 1, Qt::MatchStartsWith | Qt::MatchRecursive | Qt::MatchWrap);
        if (!hits.isEmpty())
            found = hits.first();
    }
    if (found.isValid()) {
        FTreeView->setCurrentIndex(found);
        FTreeView->scrollTo(found);
        // the node's text, the part after what was typed selected
        const QString text = found.data(Qt::DisplayRole).toString();
        FLine->setText(text);
        FLine->setSelection(int(FSearch.size()), int(text.size() - FSearch.size()));
    } else {
        if (!ABackspace && !FSearch.isEmpty())
            FSearch.chop(AChar.size()); // a character that matches nothing is not kept
        FLine->selectAll();
    }
}

void TOrmelDBTreeListCombo::ClearValue()
{
    // a read-only editor keeps its value: cleared here only, it would stand apart from its field
    if (!ReadOnly)
        FProperties.ApplyChoice(true);
}

bool TOrmelDBTreeListCombo::eventFilter(QObject* o, QEvent* e)
{
    // the list closed by a click outside it
    if (o == FTreeView && e->type() == QEvent::Hide)
        LeaveSearch();
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && DroppedDown()) {
        Choose();
        return true;
    }
    if (k->key() == Qt::Key_Escape && DroppedDown()) {
        CloseUp();
        return true;
    }
    if (k->key() == Qt::Key_Delete && o == FLine) {
        ClearValue();
        return true;
    }
    if (o == FLine && ReadOnly && !k->text().isEmpty())
        return true; // nothing typed into a read-only editor
    // typed while the list has the keys: searched as if typed into the line (the space ticks a check group)
    const bool tick = k->key() == Qt::Key_Space && FProperties.CheckGroups;
    if (o == FTreeView && !ReadOnly && !enter && !tick && k->key() != Qt::Key_Escape && !k->text().isEmpty()) {
        Search(k->text(), k->key() == Qt::Key_Backspace);
        return true;
    }
    if (o == FLine && !enter && k->key() != Qt::Key_Escape && !k->text().isEmpty()) {
        // typing opens the list and searches it
        if (!DroppedDown())
            DropDown();
        Search(k->text(), k->key() == Qt::Key_Backspace);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ormel::ui

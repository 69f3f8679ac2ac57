#include "ui/OrmelTreeListCombo.h"

#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace ormel::ui {

void TOrmelDBTreeListComboProperties::SetListSource(
    db::TDataSet* AList, const QString& AKeyField, const QString& AParentField, const QString& AListField)
{
    FOwner.FTreeView->setModel(nullptr);
    FTree.reset();
    FList = std::make_unique<TDataSetModel>(AList);
    FTree = std::make_unique<TDataSetTreeModel>(FList.get(), AKeyField, AParentField);
    FKeyField = AKeyField;
    FListField = AListField;
    FTree->CheckGroups = CheckGroups;
    FTree->CheckColumn = qMax(0, FList->ColumnOfField(AListField));
    FTree->OnChecksChanged = [this] {
        if (FInGroupChecksChange)
            return;
        Recount();
        ApplyChoice(false);
    };
    FOwner.FTreeView->setModel(FTree.get());
    for (int c = 0; c < FTree->columnCount(); ++c)
        FOwner.FTreeView->setColumnHidden(c, c != FTree->CheckColumn);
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
    if (v == FKeyValue || (FOwner.ReadOnly && !AFromEditor))
        return;
    FKeyValue = v;
    if (v.IsNull() && FTree && FTree->AnyChecked()) {
        FInGroupChecksChange = true;
        FTree->ClearChecks();
        FInGroupChecksChange = false;
        FCheckedCount = 0;
        FCheckedDisplayValue.clear();
    }
    if (FCheckedCount > 0)
        FDisplayValue = FCheckedDisplayValue;
    else if (!v.IsNull() && FTree) {
        const QModelIndex i = FTree->IndexOfKey(v);
        FDisplayValue = i.isValid() ? FTree->index(i.row(), FTree->CheckColumn, i.parent()).data().toString() : QString();
    } else
        FDisplayValue.clear();
    FOwner.FLine->setText(FDisplayValue);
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
}

void TOrmelDBTreeListCombo::DropDown()
{
    if (!FProperties.FTree)
        return;
    FTreeView->resize(width(), 240);
    FTreeView->move(mapToGlobal(QPoint(0, height())));
    if (FProperties.AutoExpand)
        FTreeView->expandAll();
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
    FSearch.clear();
}

bool TOrmelDBTreeListCombo::DroppedDown() const
{
    return FTreeView->isVisible();
}

void TOrmelDBTreeListCombo::Choose()
{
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
    FProperties.ApplyChoice(true);
}

bool TOrmelDBTreeListCombo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && DroppedDown()) {
        Choose();
        return true;
    }
    if (k->key() == Qt::Key_Delete && o == FLine) {
        ClearValue();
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

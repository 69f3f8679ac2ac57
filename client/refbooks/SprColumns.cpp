/*
 * Decides how special grid columns look and react. FindSprLookup and SprIsFlagColumn tell key and
 * flag columns from ordinary ones, and the delegate follows the rules put into its Rules table.
 * Painting and reading a cell's text both go through RuleOf and CellText, so they agree on the
 * name shown for a key. The delegate does not write data itself: a hit on a check box only calls
 * Toggle.
 */
#include "client/refbooks/SprColumns.h"
#include "client/refbooks/SprNames.h"

#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace ormel::client::refbooks {

namespace {

// The key columns of the books and what they show.
constexpr TSprLookupRow kLookups[] = {
    {"SpStreetPrefix_ID", "SpStreetPrefixCDS", "Prefix"},
    {"SpKBK_ID", "SpKBKCDS", "KBK"},
    {"SpUNPReestr_ID", "SpUNPReestr_copyCDS", "Name"},
    {"ForSpUNPReestr_ID", "SpUNPReestr_copyCDS", "Name"},
    {"SpClassificationCategory_ID", "SpClassificationCategoryCDS", "Name"},
    {"DefSpDocType_ID", "SpDocTypeCDS", "Name"},
    {"OwnerSpDocType_ID", "SpDocTypeCDS", "Name"},
    {"DefSpDocIst_ID", "SpDocIstCDS", "Name"},
    {"SpSudKat_ID", "SpSudKatCDS", "Name"},
    {"SpOwnerType_ID", "SpOwnerTypeCDS", "Name"},
    {"OwnerSpDocNapr_ID", "SpDocNaprCDS", "Name"},
    {"zkSpPrescript_ID", "zkSpPrescriptCDS", "Name"},
    {"zkSpEtap_ID", "zkSpEtapCDS", "Name"},
    {"zkSpResultType_ID", "zkSpResultTypeCDS", "Name"},
    {"DefZkSpForm_ID", "zkSpFormCDS", "Name"},
    {"SpArDogType_ID", "SpArDogTypeCDS", "Name"},
    {"SpLArDogType_ID", "SpLArDogTypeCDS", "Name"},
    {"SpUNPState_ID", "SpUNPStateCDS", "Name"},
    {"qlMain_ID", "SpQueryCDS", "name", true},
    {"cfgSpQueryName_ID", "SpQueryNameCDS", "Name", true},
    {"Formula_ID", "FormulaCDS", "Name", true},
};

} // namespace

// The result points into the constant table, so it stays valid and must not be freed; null means
// the column is no known key column.
const TSprLookupRow* FindSprLookup(const QString& AField)
{
    for (const TSprLookupRow& r : kLookups)
        if (Same(AField, r.Field))
            return &r;
    return nullptr;
}

// Judges by the visible records only, so a filter can affect the answer, and a one-letter column
// with no rows or only empty values counts as a flag. Case and spaces are ignored, while a single
// "X" makes it an ordinary column.
bool SprIsFlagColumn(const db::TDataSet& ADataSet, const db::TField& AField)
{
    if (AField.FieldKind() != db::TFieldKind::fkData || AField.DataType() != TFieldType::ftString || AField.Size() != 1)
        return false;
    for (db::TRecordId id : ADataSet.VisibleRecords()) {
        const Variant v = ADataSet.RecordValue(id, AField);
        if (v.IsEmptyOrNull())
            continue;
        const QString t = v.AsString().trimmed().toUpper();
        if (!t.isEmpty() && t != QLatin1String("Y") && t != QLatin1String("N"))
            return false;
    }
    return true;
}

// AOldValue is the value before the switch. For owner type 4 and UseDolja, an old "N" or blank is
// refused because the switch would turn it on; an old "Y" passes, so switching off stays possible.
QString SprFlagChangeRefusal(const QString& ATable, const QString& AField, int AID, const QString& AOldValue)
{
    // a balance holder and a land user are one subject for a period, and never a share of one
    const bool switchingOn
        = AOldValue.trimmed().isEmpty() || AOldValue.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    if (!Same(ATable, "SpOwnerType") || (AID != 1 && AID != 4) || !switchingOn)
        return {};
    if (Same(AField, "MayCross"))
        return QStringLiteral("Использование множественного выбора для данного типа субъекта недопустимо");
    if (Same(AField, "UseDolja"))
        return QStringLiteral("Учет доли для данного типа субъекта недопустим!");
    return {};
}

TSprCellDelegate::TSprCellDelegate(QObject* AParent)
    : TOrmelGridCellDelegate(AParent)
{
}

// The name is upper-cased for the search, so a rule stored under a mixed-case key is not found.
// The pointer leads into Rules and holds only until that table changes.
const TSprCellRule* TSprCellDelegate::RuleOf(const QModelIndex& AIndex) const
{
    const QString field = AIndex.data(ui::TDataSetModel::FieldNameRole).toString().toUpper();
    auto it = Rules.constFind(field);
    return it == Rules.constEnd() ? nullptr : &it.value();
}

namespace {

bool IsOn(const QVariant& AValue)
{
    // 'Y' of a flag column, 1 of a window's own tick column
    const QString t = AValue.toString().trimmed();
    return t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

} // namespace

// ARow counts rows of the dataset's model, not of the view, so the index is mapped through the
// view's controller before its text is read.
QString TSprCellDelegate::RowText(ui::TOrmelGridDBTableView& AView, int ARow, const QString& AField) const
{
    const int col = AView.Model().ColumnOfField(AField);
    if (col < 0)
        return {};
    return CellText(AView.DataController().mapFromSource(AView.Model().index(ARow, col)));
}

QString TSprCellDelegate::CellText(const QModelIndex& AIndex) const
{
    const TSprCellRule* rule = RuleOf(AIndex);
    if (rule && rule->Flag)
        return {};
    // With the book closed, the cell falls through to its ordinary display text, the key itself.
    if (rule && rule->LookupBook && rule->LookupBook->Active()) {
        const QVariant key = AIndex.data(Qt::EditRole);
        if (!key.isValid() || key.isNull())
            return {};
        bool number = false;
        // A key that reads as a whole number is looked up as an integer, any other as text, so
        // "12" searches for 12 and "A7" for the string.
        const int id = key.toInt(&number);
        const Variant name = rule->LookupBook->Lookup(
            rule->LookupKey, number ? Variant(int32_t(id)) : Variant(key.toString()), rule->LookupResult);
        // a key no row of the book holds shows as it is
        return name.IsEmptyOrNull() ? key.toString() : name.AsString();
    }
    return AIndex.data(Qt::DisplayRole).toString();
}

void TSprCellDelegate::initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const
{
    TOrmelGridCellDelegate::initStyleOption(AOption, AIndex);
    // Paint runs before the rule is applied, so the text, alignment and check state set below win
    // over its own; fonts and colours it sets remain.
    if (Paint)
        Paint(AIndex, *AOption);
    const TSprCellRule* rule = RuleOf(AIndex);
    if (!rule)
        return;
    if (rule->Flag) {
        AOption->features |= QStyleOptionViewItem::HasCheckIndicator;
        AOption->checkState = IsOn(AIndex.data(Qt::EditRole)) ? Qt::Checked : Qt::Unchecked;
        // The letter is removed so that only the box is drawn.
        AOption->text.clear();
    } else if (rule->LookupBook) {
        AOption->text = CellText(AIndex);
        AOption->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter; // a name, not the number of its key
    }
}

// Only a mouse release or a key press can switch the box, so the press and double-click events of
// the same click do not switch it again. Without a flag rule or a Toggle handler the base class
// handles the event.
bool TSprCellDelegate::editorEvent(
    QEvent* AEvent, QAbstractItemModel* AModel, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    const TSprCellRule* rule = RuleOf(AIndex);
    if (!rule || !rule->Flag || !Toggle)
        return TOrmelGridCellDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    bool hit = false;
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        QStyleOptionViewItem opt(AOption);
        // The option needs the check indicator and the cleared text from initStyleOption, or the
        // style would work out a different place for the box than the one painted.
        initStyleOption(&opt, AIndex);
        const QWidget* w = AOption.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
        hit = box.contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
    } else if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        hit = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!hit)
        return false;
    // Only the field name is passed on, so the handler has to take the row from the dataset's
    // current record. Returning true tells the view that the event is used up.
    Toggle(AIndex.data(ui::TDataSetModel::FieldNameRole).toString());
    return true;
}

} // namespace ormel::client::refbooks

#include "ui/LookupCombo.h"

#include "core/OrmelError.h"
#include "db/DataSet.h"

#include <QListView>
#include <QStylePainter>
#include <QTimer>

#include <optional>

namespace ormel::ui {

namespace {
QVariant ToQVariant(const Variant& v)
{
    return v.IsEmptyOrNull() ? QVariant() : QVariant(v.AsString());
}
} // namespace

TLookupCombo::TLookupCombo(QWidget* AParent)
    : QComboBox(AParent)
{
    setEditable(false);
}

void TLookupCombo::SetList(db::TDataSet* AListDataSet, const QString& AKeyField, const QString& AListField)
{
    FList = AListDataSet;
    FKeyField = AKeyField;
    FListField = AListField;
    FLoaded = false;
    FCachedKey = Variant();
    ShowKeyOnly();
}

void TLookupCombo::LoadList()
{
    FLoaded = true;
    const QSignalBlocker block(this);
    FDecorated = -1;
    clear();
    addItem(QString(), QVariant()); // no value
    if (FList && FList->Active()) {
        db::TField* key = FList->FindField(FKeyField);
        db::TField* text = FList->FindField(FListField);
        if (key && text)
            for (db::TRecordId id : FList->VisibleRecords())
                addItem(FList->RecordValue(id, *text).AsString(), ToQVariant(FList->RecordValue(id, *key)));
    }
    setCurrentIndex(qMax(0, findData(ToQVariant(FKey))));
    ShowDisplayFields();
    HideFilteredRows();
}

void TLookupCombo::SetRowFilter(std::function<bool(const db::TDataSet&, db::TRecordId)> AShown)
{
    const bool had = bool(FRowFilter);
    FRowFilter = std::move(AShown);
    if (!FLoaded || (!had && !FRowFilter))
        return;
    if (FRowFilter)
        HideFilteredRows();
    else if (auto* list = qobject_cast<QListView*>(view()))
        for (int row = 1; row < count(); ++row)
            list->setRowHidden(row, false);
}

void TLookupCombo::HideFilteredRows()
{
    // without a rule nothing is hidden (a reading of the list shows every row): the drop-down is not made
    if (!FRowFilter)
        return;
    auto* list = qobject_cast<QListView*>(view());
    if (!list)
        return;
    // row 0 is "no value"; the rows after the list's records (a kept value) stay shown
    const db::TRecordList* records = FList && FList->Active() ? &FList->VisibleRecords() : nullptr;
    for (int row = 1; row < count(); ++row) {
        const qsizetype at = row - 1;
        const bool shown = !records || at >= qsizetype(records->size()) || FRowFilter(*FList, (*records)[size_t(at)]);
        list->setRowHidden(row, !shown);
    }
}

void TLookupCombo::ShowDisplayFields()
{
    // the chosen record's text made of several list fields; the other rows keep the shown field
    if (FDecorated > 0 && FDecorated < count())
        setItemText(FDecorated, FDecoratedText);
    FDecorated = -1;
    if (DisplayFields.isEmpty() || !FLoaded || currentIndex() <= 0 || FKey.IsEmptyOrNull() || !FList || !FList->Active())
        return;
    const QString sep = DisplayFieldsSeparator.isEmpty() ? QStringLiteral(" ") : DisplayFieldsSeparator;
    QString text;
    for (const QString& name : DisplayFields) {
        db::TField* f = nullptr;
        for (db::TField* c : FList->Fields())
            if (c->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                f = c;
        if (!f)
            continue;
        const Variant v = FList->Lookup(FKeyField, FKey, f->FieldName());
        if (!text.isEmpty())
            text += sep;
        text += v.AsString();
    }
    if (!text.isEmpty()) {
        FDecorated = currentIndex();
        FDecoratedText = itemText(FDecorated);
        setItemText(FDecorated, text);
    }
}

void TLookupCombo::RefreshText()
{
    if (FLoaded) {
        const QSignalBlocker block(this);
        const QVariant d = currentData();
        LoadList();
        setCurrentIndex(qMax(0, findData(d)));
        ShowDisplayFields();
    } else
        ShowKeyOnly();
}

Variant TLookupCombo::Key() const
{
    if (!FLoaded)
        return FKey;
    const QVariant d = currentData();
    if (!d.isValid())
        return Variant::Null();
    if (!FKey.IsEmptyOrNull() && d == ToQVariant(FKey))
        return FKey;
    // the key keeps the list's own type
    if (FList && FList->Active())
        if (db::TField* key = FList->FindField(FKeyField))
            for (db::TRecordId id : FList->VisibleRecords()) {
                const Variant v = FList->RecordValue(id, *key);
                if (v.AsString() == d.toString())
                    return v;
            }
    return Variant(d.toString());
}

void TLookupCombo::SetKey(const Variant& AKey)
{
    FKey = AKey.IsEmpty() ? Variant::Null() : AKey;
    if (FLoaded) {
        const QSignalBlocker block(this);
        setCurrentIndex(qMax(0, findData(ToQVariant(FKey))));
        ShowDisplayFields();
    } else
        ShowKeyOnly();
}

void TLookupCombo::ShowKeyOnly()
{
    const QSignalBlocker block(this);
    // the one row the key's text stands in; none without a key or a list to name it
    std::optional<QString> text;
    if (!FKey.IsEmptyOrNull()) {
        if (DirectText)
            text = DirectText();
        if (!text && FList && FList->Active()) {
            // the same key shown again is not looked up again
            if (FCachedKey.IsEmpty() || !(FCachedKey == FKey)) {
                FCachedText = FList->Lookup(FKeyField, FKey, FListField).AsString();
                FCachedKey = FKey;
                ++FLookups;
            }
            text = FCachedText;
        }
    }
    // the record shown again with the same key: the row stays as it is
    const QVariant data = ToQVariant(FKey);
    if (text ? count() == 1 && itemText(0) == *text && itemData(0) == data : count() == 0)
        return;
    clear();
    if (text)
        addItem(*text, data);
}

// Without the drop-down the arrow is left out and the text takes its place. Painted, not styled: a style sheet
// per combo made each one build its list's popup at once, which a card of many document editors felt.
void TLookupCombo::paintEvent(QPaintEvent* AEvent)
{
    if (FDropDown) {
        QComboBox::paintEvent(AEvent);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    opt.subControls &= ~QStyle::SC_ComboBoxArrow;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (layoutDirection() == Qt::RightToLeft)
        opt.rect.setLeft(opt.rect.left() - arrow.width());
    else
        opt.rect.setRight(opt.rect.right() + arrow.width());
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void TLookupCombo::showPopup()
{
    if (FReadOnly || !FDropDown)
        return;
    if (OnInitPopup) {
        const Variant key = Key();
        const QString text = currentText();
        try {
            OnInitPopup();
        } catch (const EAbort&) {
            return; // the hook keeps the list shut
        }
        ReloadKeeping(key, text);
    } else if (!FLoaded)
        LoadList();
    QComboBox::showPopup();
}

void TLookupCombo::hidePopup()
{
    QComboBox::hidePopup();
    if (!OnCloseUp)
        return;
    // the combo takes the clicked row only after closing: the list is read again once it has
    QTimer::singleShot(0, this, [this] {
        const Variant key = Key();
        const QString text = currentText();
        OnCloseUp();
        if (FLoaded)
            ReloadKeeping(key, text);
    });
}

void TLookupCombo::ReloadKeeping(const Variant& AKey, const QString& AText)
{
    FKey = AKey;
    LoadList();
    // a value the narrowed list does not offer is still the value
    if (FKey.IsEmptyOrNull() || findData(ToQVariant(FKey)) >= 0)
        return;
    const QSignalBlocker block(this);
    addItem(AText, ToQVariant(FKey));
    setCurrentIndex(count() - 1);
}

} // namespace ormel::ui

#pragma once
// The widget of a lookup by key: a drop-down list of another dataset's records, its value the key of
// the chosen one. It shows the text of its value without reading the list; the list is read the first
// time it drops down, so a card with many lookups opens without walking their reference books.
#include "core/Variant.h"

#include <QComboBox>
#include <QStringList>
#include <functional>
#include <optional>

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {

class TLookupCombo : public QComboBox {
public:
    explicit TLookupCombo(QWidget* AParent = nullptr);

    void SetList(db::TDataSet* AListDataSet, const QString& AKeyField, const QString& AListField);
    db::TDataSet* ListDataSet() const { return FList; }
    bool ListLoaded() const { return FLoaded; }
    void LoadList(); // reads the list now (the drop-down does it by itself)

    Variant Key() const;
    void SetKey(const Variant& AKey);
    void SetReadOnly(bool v) { FReadOnly = v; }
    // Without its drop-down button the combo shows its value only.
    void SetDropDownEnabled(bool v)
    {
        if (FDropDown != v) {
            FDropDown = v;
            update();
        }
    }
    bool DropDownEnabled() const { return FDropDown; }
    int LookupCount() const { return FLookups; } // texts looked up for a key so far

    // The text of the value while the list is not read; none: the list's shown field, looked up once per key.
    std::function<std::optional<QString>()> DirectText;
    // Shown for the chosen record once the list is read: these list fields joined (none: the shown field).
    QStringList DisplayFields;
    QString DisplayFieldsSeparator; // empty: one blank
    void RefreshText(); // shows the value's text again (the list or the record changed)

    // Before the list drops down (it is read again afterwards, so a hook may narrow its dataset) and
    // after it closes (the list is read again whole). The value stays even where the narrowed list lacks it.
    std::function<void()> OnInitPopup;
    std::function<void()> OnCloseUp;
    // Whether the drop-down shows the row of the list's visible record at this index (unset: every row);
    // asked again each time the list is read, so a narrowing outlives the reload around the drop-down.
    std::function<bool(qsizetype AVisibleIndex)> RowShown;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void ShowKeyOnly();
    void ShowDisplayFields();
    void ReloadKeeping(const Variant& AKey, const QString& AText);
    db::TDataSet* FList = nullptr;
    QString FKeyField, FListField;
    Variant FKey, FCachedKey;
    QString FCachedText;
    int FLookups = 0;
    int FDecorated = -1; // the row showing the display fields, and its own text
    QString FDecoratedText;
    bool FLoaded = false, FReadOnly = false, FDropDown = true;
};

} // namespace ormel::ui

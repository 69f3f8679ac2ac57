#pragma once
// The editors of cards and filters, as the windows name them. The data-aware ones are the one
// data-aware editor with a fixed value kind; a few add what the cards rely on: a text shown as a
// number or a date, several fields of the record in one line, a lookup that reads its list only when
// it drops down, a calculator line whose typing must match a regular expression, and an identifier
// shown with its label.
#include "ui/DataEditor.h"
#include "ui/LookupCombo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <functional>
#include <memory>

class QLabel;

namespace ormel::ui {

constexpr int kEditorHeight = 20;

enum class TOrmelTextEditPropertiesDisplayAsTypes { daDefault, daFloat, daDate, daDateTime };
using enum TOrmelTextEditPropertiesDisplayAsTypes;

// The text shown for AText under ADisplayAs; text that does not convert stays as it is.
QString PrepareDisplayValue(const QString& AText, TOrmelTextEditPropertiesDisplayAsTypes ADisplayAs);

// Shows AText() as the widget's hint when no hint was set and the text is wider than the widget.
void InstallLongTextHint(QWidget* AWidget, std::function<QString()> AText);
bool TextIsTooLong(const QWidget* AWidget, const QString& AText);

// A plain (unbound) line of the family.
class TOrmelTextEdit : public QLineEdit {
public:
    explicit TOrmelTextEdit(QWidget* AParent = nullptr);
};

// The plain editors of filters and dialogs: one height, no auto-size.
class TOrmelMemo : public QPlainTextEdit {
public:
    explicit TOrmelMemo(QWidget* AParent = nullptr);
};

class TOrmelDateEdit : public QDateEdit {
public:
    explicit TOrmelDateEdit(QWidget* AParent = nullptr);
};

class TOrmelSpinEdit : public QSpinBox {
public:
    explicit TOrmelSpinEdit(QWidget* AParent = nullptr);
};

class TOrmelMaskEdit : public QLineEdit {
public:
    explicit TOrmelMaskEdit(QWidget* AParent = nullptr);
};

class TOrmelCurrencyEdit : public QDoubleSpinBox {
public:
    explicit TOrmelCurrencyEdit(QWidget* AParent = nullptr);
};

class TOrmelComboBox : public QComboBox {
public:
    explicit TOrmelComboBox(QWidget* AParent = nullptr);
};

// A list of items each of which may be ticked; the value is the ticked items' texts.
class TOrmelCheckComboBox : public QComboBox {
public:
    explicit TOrmelCheckComboBox(QWidget* AParent = nullptr);
    void AddItem(const QString& AText, bool AChecked = false);
    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool v);
    QStringList CheckedItems() const;
    QString Text() const; // the ticked items joined by ";"

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TOrmelDBTextEdit : public TOrmelDataEditor {
public:
    explicit TOrmelDBTextEdit(QWidget* AParent = nullptr, TValueKind AKind = TValueKind::vkText);
    // quick code entry of the cards against a reference book
    int OrmelFastAccessID = 0;
    int OrmelFastAccessSpID = 0;
    bool OrmelFastAccessIsValidating = false;
    TOrmelTextEditPropertiesDisplayAsTypes DisplayAsType = daDefault;
    QString DisplayFieldNames; // "A;B": shown one after the other
    QString DisplayFieldValuesSeparator; // empty: one blank
    QString DisplayText() const; // what the line shows while it has no focus
    QLineEdit* Line() const { return static_cast<QLineEdit*>(InnerWidget()); }

protected:
    void ShowFieldValue() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    virtual QString PreparedText() const;
};

class TOrmelDBMemo : public TOrmelDataEditor {
public:
    explicit TOrmelDBMemo(QWidget* AParent = nullptr);
    int OrmelFastAccessID = 0;
    int OrmelFastAccessSpID = 0;
    bool OrmelFastAccessIsValidating = false;
};

// A text field with a list of ready values to choose from (typing stays free).
class TOrmelDBComboBox : public TOrmelDBTextEdit {
public:
    explicit TOrmelDBComboBox(QWidget* AParent = nullptr);
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList& v);
    void DropDown(); // shows the list under the line

protected:
    void InnerCreated() override;

private:
    QStringList FItems;
};

class TOrmelDBDateEdit : public TOrmelDataEditor {
public:
    explicit TOrmelDBDateEdit(QWidget* AParent = nullptr, bool AWithTime = false);
};

class TOrmelDBSpinEdit : public TOrmelDataEditor {
public:
    explicit TOrmelDBSpinEdit(QWidget* AParent = nullptr);
};

class TOrmelDBCurrencyEdit : public TOrmelDataEditor {
public:
    explicit TOrmelDBCurrencyEdit(QWidget* AParent = nullptr);
};

class TOrmelDBCheckBox : public TOrmelDataEditor {
public:
    explicit TOrmelDBCheckBox(QWidget* AParent = nullptr);
};

enum class TOrmelOptimizedValueDisplayType { ovdtDefault, ovdtEnable, ovdtDisable };

using TOrmelDataEventProc = std::function<void(db::TDataEvent AEvent, db::TField* AInfo)>;

// A data link that tells its owner of every data event after its own handling.
class TOrmelDataLink : public db::TDataLink {
public:
    TOrmelDataEventProc OnDataEvent;

protected:
    void ActiveChanged() override { Fire(db::deUpdateState, nullptr); }
    void EditingChanged() override { Fire(db::deUpdateState, nullptr); }
    void DataSetChanged() override { Fire(db::deDataSetChange, nullptr); }
    void RecordChanged(db::TField* f) override { Fire(f ? db::deFieldChange : db::deRecordChange, f); }

private:
    void Fire(db::TDataEvent e, db::TField* f)
    {
        if (OnDataEvent)
            OnDataEvent(e, f);
    }
};

class TOrmelDBLookupComboBox : public TOrmelDataEditor {
public:
    explicit TOrmelDBLookupComboBox(QWidget* AParent = nullptr);
    ~TOrmelDBLookupComboBox() override;
    TOrmelOptimizedValueDisplayType UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtDefault;
    // Re-applies the list source: the rule of optimized display takes effect again.
    void SetUseOptimizedValueDisplay(TOrmelOptimizedValueDisplayType v);
    // "A;B": fields of the edited record shown while the list is not read (a missing one is skipped)
    const QString& DirectValueFieldNames() const { return FDirectValueFieldNames; }
    void SetDirectValueFieldNames(const QString& v); // the text is shown again
    // the chosen record's text made of these list fields ("A;B"), once the list is read
    QString DisplayFieldNames;
    QString DisplayFieldValuesSeparator; // empty: one blank
    void SetDisplayFieldNames(const QString& v);
    // kept for the filter framework: the filter text the list had before a filter of its own
    QString OriginalFilterText;
    bool UseComponentFilter = true;
    // The list of a key field: the list dataset with its key and shown fields. A lookup field brings its own.
    void SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AListField);
    void ApplyListSource(); // reads the list now; it drops down by itself too
    void SelectFirstListRow();
    bool ListSourceApplied() const;
    int LookupCount() const; // look-ups of a key's text so far (one per new key)
    // Before the list drops down (a hook may narrow the list's dataset) and after it closes.
    void SetPopupHooks(std::function<void()> AInitPopup, std::function<void()> ACloseUp);

protected:
    void InnerCreated() override;
    void InnerSetUpAgain() override { InnerCreated(); }

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Optimized() const;
    void SetUpCombo();
    std::optional<QString> DirectText() const;
    // kept for the inner combo the editor makes again when its field is bound
    std::function<void()> FOnInitPopup, FOnCloseUp;
    db::TDataSet* FListSource = nullptr;
    QString FListKey, FListField;
    QString FDirectValueFieldNames;
    // refreshes the text when the list's state changes while it is not read
    std::unique_ptr<TOrmelDataLink> FListLink;
    std::unique_ptr<db::TDataSource> FListLinkSource;
};

// The plain look-up of filters and dialogs: the combo over a list, its value the chosen key.
class TOrmelLookupComboBox : public TLookupCombo {
public:
    explicit TOrmelLookupComboBox(QWidget* AParent = nullptr);
    QString DisplayFieldNames; // "A;B": the chosen record's text once the list is read
    QString DisplayFieldValuesSeparator;
    void SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AListField);
    QString OriginalFilterText;
    bool UseComponentFilter = true;
};

// A number line whose typing must match EditRegExpFormat (empty: no check).
class TOrmelDBCalcEdit : public TOrmelDataEditor {
public:
    explicit TOrmelDBCalcEdit(QWidget* AParent = nullptr);
    QString EditRegExpFormat() const { return FRegExp.pattern(); }
    void SetEditRegExpFormat(const QString& v);
    bool Accepts(const QString& AText) const; // thousands separators of the text removed first
    // Keeps the characters of the value that together still match, posting each shorter value.
    void UpdateEditValueWithRegExp();

protected:
    void InnerCreated() override;

private:
    QRegularExpression FRegExp;
};

struct TcxOrmelIDEditDisplayOptions {
    db::TDataSource* DataSource = nullptr;
    QString IDFieldName;
    QString LabelFieldName;
    QString DisplayFormat = QStringLiteral("%ID% - %LABEL%");
};

// The identifier with a hyphen and its label ("15 - Склад"), the part up to " - " in grey.
// Double click enters editing (the whole text selected); Enter finishes it.
class TOrmelDBIDEdit : public TOrmelDBTextEdit {
public:
    explicit TOrmelDBIDEdit(QWidget* AParent = nullptr);
    ~TOrmelDBIDEdit() override;
    TcxOrmelIDEditDisplayOptions& DisplayOptions() { return FOptions; }
    void SetDisplayOptions(const TcxOrmelIDEditDisplayOptions& v);
    // The grey part and the rest of what the editor shows while it has no focus.
    std::pair<QString, QString> DisplayParts() const;

protected:
    QString PreparedText() const override;
    void InnerCreated() override;
    void ShowFieldValue() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    class TLink;
    TcxOrmelIDEditDisplayOptions FOptions;
    std::unique_ptr<TLink> FLink;
    QLabel* FShown = nullptr;
};

} // namespace ormel::ui

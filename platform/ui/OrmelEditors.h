#pragma once
// The editors of cards and filters, as the windows name them. The data-aware ones are the one
// data-aware editor with a fixed value kind; a few add what the cards rely on: a text shown as a
// number or a date, several fields of the record in one line, a lookup that reads its list only when
// it drops down, a calculator line whose typing must match a regular expression, and an identifier
// shown with its label.
#include "ui/DataEditor.h"

#include <QLineEdit>
#include <QRegularExpression>

class QLabel;

namespace ormel::ui {

constexpr int kEditorHeight = 20;

enum class TOrmelTextEditPropertiesDisplayAsTypes { daDefault, daFloat, daDate, daDateTime };
using enum TOrmelTextEditPropertiesDisplayAsTypes;

// The text shown for AText under ADisplayAs; text that does not convert stays as it is.
QString PrepareDisplayValue(const QString& AText, TOrmelTextEditPropertiesDisplayAsTypes ADisplayAs);

// A plain (unbound) line of the family.
class TOrmelTextEdit : public QLineEdit {
public:
    explicit TOrmelTextEdit(QWidget* AParent = nullptr);
};

class TOrmelDBTextEdit : public TOrmelDataEditor {
public:
    explicit TOrmelDBTextEdit(QWidget* AParent = nullptr, TValueKind AKind = TValueKind::vkText);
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

class TOrmelDBLookupComboBox : public TOrmelDataEditor {
public:
    explicit TOrmelDBLookupComboBox(QWidget* AParent = nullptr);
    TOrmelOptimizedValueDisplayType UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtDefault;
    // The list of a key field: the list dataset with its key and shown fields. A lookup field brings its own.
    void SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AListField);
    void ApplyListSource(); // reads the list now; it drops down by itself too
    void SelectFirstListRow();
    bool ListSourceApplied() const;
    int LookupCount() const; // look-ups of a key's text so far (one per new key)

protected:
    void InnerCreated() override;

private:
    bool Optimized() const;
    // kept for the inner combo the editor makes again when its field is bound
    db::TDataSet* FListSource = nullptr;
    QString FListKey, FListField;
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

private:
    class TLink;
    TcxOrmelIDEditDisplayOptions FOptions;
    std::unique_ptr<TLink> FLink;
    QLabel* FShown = nullptr;
};

} // namespace ormel::ui

#include "ui/OrmelEditors.h"

#include "core/DateTime.h"
#include "core/Decimal.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/FieldFormat.h"
#include "ui/Hooks.h"
#include "ui/LookupCombo.h"

#include <QEvent>
#include <QLabel>
#include <QValidator>

namespace ormel::ui {

QString PrepareDisplayValue(const QString& AText, TOrmelTextEditPropertiesDisplayAsTypes ADisplayAs)
{
    const QString t = AText.trimmed();
    if (t.isEmpty() || ADisplayAs == daDefault)
        return AText;
    if (ADisplayAs == daFloat) {
        Decimal d;
        if (!Decimal::TryParse(QString(t).remove(QChar(0xA0)).remove(QLatin1Char(' ')), d))
            return AText;
        return d.Normalized().ToString(QLatin1Char(','));
    }
    TDateTime dt;
    if (!TryStrToDateTime(t, dt))
        return AText;
    return db::FormatDateTime(ADisplayAs == daDate ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:nn:ss"), dt);
}

TOrmelTextEdit::TOrmelTextEdit(QWidget* AParent)
    : QLineEdit(AParent)
{
    setFixedHeight(kEditorHeight);
}

namespace {
void FixHeight(TOrmelDataEditor* e)
{
    e->setFixedHeight(kEditorHeight);
}
} // namespace

TOrmelDBTextEdit::TOrmelDBTextEdit(QWidget* AParent, TValueKind AKind)
    : TOrmelDataEditor(AParent, AKind)
{
    FixHeight(this);
    InnerWidget()->installEventFilter(this);
}

QString TOrmelDBTextEdit::PreparedText() const
{
    const Variant v = FieldValue();
    QString text = Factory().DisplayText(Field(), v);
    text = PrepareDisplayValue(text, DisplayAsType);
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (DisplayFieldNames.isEmpty() || !ds || !ds->Active())
        return text;
    const QString sep = DisplayFieldValuesSeparator.isEmpty() ? QStringLiteral(" ") : DisplayFieldValuesSeparator;
    QString r;
    for (const QString& name : DisplayFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!r.isEmpty())
            r += sep;
        // a name the dataset lacks raises the dataset's own message
        r += name.compare(DataField(), Qt::CaseInsensitive) == 0 ? text : ds->FieldByName(name).DisplayText();
    }
    return r.isEmpty() ? text : r;
}

QString TOrmelDBTextEdit::DisplayText() const
{
    return PreparedText();
}

void TOrmelDBTextEdit::ShowFieldValue()
{
    TOrmelDataEditor::ShowFieldValue();
    if (InnerWidget() && !InnerWidget()->hasFocus() && !Modified()
        && (DisplayAsType != daDefault || !DisplayFieldNames.isEmpty())) {
        const QSignalBlocker block(InnerWidget());
        Line()->setText(PreparedText());
    }
}

bool TOrmelDBTextEdit::eventFilter(QObject* o, QEvent* e)
{
    const bool r = TOrmelDataEditor::eventFilter(o, e);
    // the edit value while focused, the display text otherwise
    if (o == InnerWidget() && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && !Modified())
        ShowFieldValue();
    return r;
}

TOrmelDBMemo::TOrmelDBMemo(QWidget* AParent)
    : TOrmelDataEditor(AParent, TValueKind::vkMemo)
{
}

TOrmelDBDateEdit::TOrmelDBDateEdit(QWidget* AParent, bool AWithTime)
    : TOrmelDataEditor(AParent, AWithTime ? TValueKind::vkDateTime : TValueKind::vkDate)
{
    FixHeight(this);
}

TOrmelDBSpinEdit::TOrmelDBSpinEdit(QWidget* AParent)
    : TOrmelDataEditor(AParent, TValueKind::vkInteger)
{
    FixHeight(this);
}

TOrmelDBCurrencyEdit::TOrmelDBCurrencyEdit(QWidget* AParent)
    : TOrmelDataEditor(AParent, TValueKind::vkCurrency)
{
    FixHeight(this);
}

TOrmelDBCheckBox::TOrmelDBCheckBox(QWidget* AParent)
    : TOrmelDataEditor(AParent, TValueKind::vkFlag)
{
}

TOrmelDBLookupComboBox::TOrmelDBLookupComboBox(QWidget* AParent)
    : TOrmelDataEditor(AParent, TValueKind::vkLookup)
{
    FixHeight(this);
}

bool TOrmelDBLookupComboBox::Optimized() const
{
    return UseOptimizedValueDisplay == TOrmelOptimizedValueDisplayType::ovdtEnable
        || (UseOptimizedValueDisplay == TOrmelOptimizedValueDisplayType::ovdtDefault && Hooks().GlobalUseOptimizedValueDisplay);
}

void TOrmelDBLookupComboBox::InnerCreated()
{
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    // a list given before the field was bound goes on to the combo made for the field
    if (FListSource && !c->ListDataSet())
        c->SetList(FListSource, FListKey, FListField);
    if (!Optimized())
        c->LoadList();
}

void TOrmelDBLookupComboBox::SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AListField)
{
    FListSource = AList;
    FListKey = AKeyField;
    FListField = AListField;
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    c->SetList(AList, AKeyField, AListField);
    ShowFieldValue();
    if (!Optimized())
        c->LoadList();
}

void TOrmelDBLookupComboBox::ApplyListSource()
{
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    if (!c->ListLoaded())
        c->LoadList();
}

bool TOrmelDBLookupComboBox::ListSourceApplied() const
{
    return static_cast<TLookupCombo*>(InnerWidget())->ListLoaded();
}

int TOrmelDBLookupComboBox::LookupCount() const
{
    return static_cast<TLookupCombo*>(InnerWidget())->LookupCount();
}

void TOrmelDBLookupComboBox::SelectFirstListRow()
{
    ApplyListSource();
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    if (c->count() > 1) {
        c->setCurrentIndex(1); // after the empty entry
        emit c->activated(1);
    }
}

namespace {
// Typing is accepted only when the resulting text matches the editor's expression.
class TRegExpValidator : public QValidator {
public:
    TRegExpValidator(const TOrmelDBCalcEdit& AEdit, QObject* AParent)
        : QValidator(AParent)
        , FEdit(AEdit)
    {
    }
    State validate(QString& input, int&) const override { return FEdit.Accepts(input) ? Acceptable : Invalid; }

private:
    const TOrmelDBCalcEdit& FEdit;
};
} // namespace

TOrmelDBCalcEdit::TOrmelDBCalcEdit(QWidget* AParent)
    : TOrmelDataEditor(AParent)
{
    FixHeight(this);
}

void TOrmelDBCalcEdit::InnerCreated()
{
    if (auto* line = dynamic_cast<QLineEdit*>(InnerWidget()))
        line->setValidator(new TRegExpValidator(*this, line));
}

void TOrmelDBCalcEdit::SetEditRegExpFormat(const QString& v)
{
    FRegExp = QRegularExpression(v.isEmpty() ? QString() : QRegularExpression::anchoredPattern(v));
}

bool TOrmelDBCalcEdit::Accepts(const QString& AText) const
{
    if (FRegExp.pattern().isEmpty())
        return true;
    QString t = AText;
    t.remove(QChar(0xA0)).remove(QLatin1Char(' '));
    return FRegExp.match(t).hasMatch();
}

void TOrmelDBCalcEdit::UpdateEditValueWithRegExp()
{
    if (FRegExp.pattern().isEmpty() || !Field())
        return;
    const QString value = Field()->AsString();
    QString kept;
    for (QChar c : value) {
        if (Accepts(kept + c)) {
            kept += c;
            continue;
        }
        // each refused character posts what is kept so far
        db::TDataSet* ds = Field()->DataSet();
        ds->Edit();
        if (kept.isEmpty())
            Field()->Clear();
        else
            Field()->SetAsString(kept);
        ds->Post();
    }
}

class TOrmelDBIDEdit::TLink : public db::TDataLink {
public:
    explicit TLink(TOrmelDBIDEdit& e)
        : FEdit(e)
    {
    }

protected:
    void ActiveChanged() override { FEdit.ShowFieldValue(); }
    void DataSetChanged() override { FEdit.ShowFieldValue(); }
    void RecordChanged(db::TField* f) override
    {
        if (!f || f->FieldName().compare(FEdit.FOptions.IDFieldName, Qt::CaseInsensitive) == 0
            || f->FieldName().compare(FEdit.FOptions.LabelFieldName, Qt::CaseInsensitive) == 0)
            FEdit.ShowFieldValue();
    }

private:
    TOrmelDBIDEdit& FEdit;
};

TOrmelDBIDEdit::TOrmelDBIDEdit(QWidget* AParent)
    : TOrmelDBTextEdit(AParent)
    , FLink(std::make_unique<TLink>(*this))
{
    InnerCreated();
}

TOrmelDBIDEdit::~TOrmelDBIDEdit()
{
    FLink->SetDataSource(nullptr);
}

void TOrmelDBIDEdit::InnerCreated()
{
    // the shown text lies over the line while it has no focus
    if (!InnerWidget())
        return;
    FShown = new QLabel(InnerWidget());
    FShown->setTextFormat(Qt::RichText);
    FShown->setAttribute(Qt::WA_TransparentForMouseEvents);
    FShown->move(4, 1);
}

void TOrmelDBIDEdit::SetDisplayOptions(const TcxOrmelIDEditDisplayOptions& v)
{
    FOptions = v;
    FLink->SetDataSource(v.DataSource);
    ShowFieldValue();
}

QString TOrmelDBIDEdit::PreparedText() const
{
    db::TDataSet* ds = FOptions.DataSource ? FOptions.DataSource->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return {};
    db::TField* id = ds->FindField(FOptions.IDFieldName);
    if (!id || id->IsNull())
        return {};
    QString text = FOptions.DisplayFormat;
    text.replace(QStringLiteral("%ID%"), id->DisplayText());
    db::TField* label = FOptions.LabelFieldName.isEmpty() ? nullptr : ds->FindField(FOptions.LabelFieldName);
    text.replace(QStringLiteral("%LABEL%"), label ? label->DisplayText() : QString());
    return text;
}

std::pair<QString, QString> TOrmelDBIDEdit::DisplayParts() const
{
    const QString text = PreparedText();
    const qsizetype at = text.indexOf(QStringLiteral(" - "));
    if (at < 0)
        return {QString(), text};
    return {text.left(at + 3), text.mid(at + 3)};
}

void TOrmelDBIDEdit::ShowFieldValue()
{
    TOrmelDataEditor::ShowFieldValue();
    if (!FShown)
        return;
    const bool show = !InnerWidget()->hasFocus() && !Modified();
    if (show) {
        const auto [grey, rest] = DisplayParts();
        FShown->setText(QStringLiteral("<span style=\"color:gray\">%1</span>%2").arg(grey.toHtmlEscaped(), rest.toHtmlEscaped()));
        FShown->adjustSize();
        const QSignalBlocker block(InnerWidget());
        Line()->setText(QString());
    }
    FShown->setVisible(show);
}

} // namespace ormel::ui

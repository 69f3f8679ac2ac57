/*
 * Editors with and without a bound field, plus the text helpers they share. A bound editor gets
 * its inner widget and its edit value from TOrmelDataEditor; the classes here override
 * ShowFieldValue, InnerCreated and eventFilter to put a display text over that value while the
 * line is not being typed in. The inner widget can be made anew, so lists, hooks and display names
 * are kept in the editor and handed over again in InnerCreated. The lookup editor may put off
 * reading its list until it is needed. Long text hints ask for their text when the hint is due, so
 * they follow whatever the editor shows then.
 */
#include "ui/OrmelEditors.h"

#include "core/DateTime.h"
#include "core/Decimal.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/FieldFormat.h"
#include "ui/Hooks.h"
#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyle>
#include <QStylePainter>
#include <QToolTip>
#include <QValidator>
#include <limits>

namespace ormel::ui {

// Text that cannot be read as the wanted type comes back unchanged, outer spaces included, so a
// value in an unexpected form is still shown.
QString PrepareDisplayValue(const QString& AText, TOrmelTextEditPropertiesDisplayAsTypes ADisplayAs)
{
    const QString t = AText.trimmed();
    if (t.isEmpty() || ADisplayAs == daDefault)
        return AText;
    if (ADisplayAs == daFloat) {
        Decimal d;
        // Group separators, plain or non-breaking spaces, are taken out before parsing: "1 234"
        // goes to the parser as "1234".
        if (!Decimal::TryParse(QString(t).remove(QChar(0xA0)).remove(QLatin1Char(' ')), d))
            return AText;
        return d.Normalized().ToString(QLatin1Char(','));
    }
    TDateTime dt;
    if (!TryStrToDateTime(t, dt))
        return AText;
    // A type other than default, float and daDate ends here with the time in the text.
    return db::FormatDateTime(ADisplayAs == daDate ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:nn:ss"), dt);
}

namespace {
// Shows the text as the hint when it does not fit and no hint of its own was set.
class TLongTextHint : public QObject {
public:
    // The widget owns the filter as its parent, so the filter and the text function it holds go
    // away with the widget.
    TLongTextHint(QWidget* AWidget, std::function<QString()> AText)
        : QObject(AWidget)
        , FText(std::move(AText))
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Returning false passes the event on, so the widget handles its tooltip event in its
        // usual way, a hint set on it included.
        if (e->type() != QEvent::ToolTip)
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->toolTip().isEmpty())
            return false;
        const QString text = FText();
        if (!TextIsTooLong(w, text))
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text, w);
        return true;
    }

private:
    std::function<QString()> FText;
};
} // namespace

bool TextIsTooLong(const QWidget* AWidget, const QString& AText)
{
    // the frame and the inner margins of a line take about six pixels
    return !AText.isEmpty() && AWidget->fontMetrics().horizontalAdvance(AText) > AWidget->contentsRect().width() - 6;
}

void InstallLongTextHint(QWidget* AWidget, std::function<QString()> AText)
{
    AWidget->installEventFilter(new TLongTextHint(AWidget, std::move(AText)));
}

TOrmelTextEdit::TOrmelTextEdit(QWidget* AParent)
    : QLineEdit(AParent)
{
    setFixedHeight(kEditorHeight);
    InstallLongTextHint(this, [this] { return text(); });
}

TOrmelMemo::TOrmelMemo(QWidget* AParent)
    : QPlainTextEdit(AParent)
{
}

TOrmelDateEdit::TOrmelDateEdit(QWidget* AParent)
    : QDateEdit(AParent)
{
    setFixedHeight(kEditorHeight);
    setCalendarPopup(true);
    // In Qt's formats MM is the month and mm the minutes, unlike the "dd.mm.yyyy" that
    // PrepareDisplayValue gives to db::FormatDateTime.
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
}

TOrmelSpinEdit::TOrmelSpinEdit(QWidget* AParent)
    : QSpinBox(AParent)
{
    setFixedHeight(kEditorHeight);
    // QSpinBox starts with a range of 0 to 99 and would clamp other values, so the whole int range
    // is opened.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TOrmelMaskEdit::TOrmelMaskEdit(QWidget* AParent)
    : QLineEdit(AParent)
{
    setFixedHeight(kEditorHeight);
}

TOrmelCurrencyEdit::TOrmelCurrencyEdit(QWidget* AParent)
    : QDoubleSpinBox(AParent)
{
    setFixedHeight(kEditorHeight);
    setDecimals(2);
    // Without a range of its own the box would clamp sums to 99.99 and negative ones to zero. The
    // decimals are set first because QDoubleSpinBox rounds its limits to them.
    setRange(-1e15, 1e15);
    setGroupSeparatorShown(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    InstallLongTextHint(this, [this] { return text(); });
}

TOrmelComboBox::TOrmelComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    setFixedHeight(kEditorHeight);
    setEditable(true);
    InstallLongTextHint(this, [this] { return currentText(); });
}

TOrmelCheckComboBox::TOrmelCheckComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
    setFixedHeight(kEditorHeight);
    setModel(new QStandardItemModel(this));
    // a click ticks the item and leaves the list open
    view()->viewport()->installEventFilter(this);
}

void TOrmelCheckComboBox::AddItem(const QString& AText, bool AChecked)
{
    auto* item = new QStandardItem(AText);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(AChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    static_cast<QStandardItemModel*>(model())->appendRow(item);
}

bool TOrmelCheckComboBox::Checked(int AIndex) const
{
    // An index outside the list gives an invalid variant, which reads as 0 and so as not ticked.
    return itemData(AIndex, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TOrmelCheckComboBox::SetChecked(int AIndex, bool v)
{
    setItemData(AIndex, v ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // The closed combo paints the ticked texts, so a changed tick needs a repaint even though the
    // current row stays the same.
    update();
}

// The order is that of the list, not that of the ticking: with A, B and C in the list, ticking C
// and then A gives A, C and the text "A;C".
QStringList TOrmelCheckComboBox::CheckedItems() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            r << itemText(i);
    return r;
}

QString TOrmelCheckComboBox::Text() const
{
    return CheckedItems().join(QLatin1Char(';'));
}

void TOrmelCheckComboBox::paintEvent(QPaintEvent*)
{
    // the closed combo shows what is ticked, not the current row
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText = Text();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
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
    // The inner widget is looked up at the time of the hint, since the one present now may be
    // replaced; one that is not a line gives an empty text and so no hint.
    InstallLongTextHint(this, [this] {
        auto* line = dynamic_cast<QLineEdit*>(InnerWidget());
        return line ? line->text() : QString();
    });
}

namespace {

// a sum or a measure bound to a text line reads as the grids show it while it is not typed ("30,90", not
// "30,9000"): one look of numbers in lists and cards
bool ShowsAsInGrids(const db::TField* AField)
{
    // Without a field, or for a lookup field, the editor's own factory makes the text.
    if (!AField || AField->Lookup())
        return false;
    switch (AField->DataType()) {
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: return true;
    default: return IsMoneyField(*AField);
    }
}

} // namespace

// The text for a line that is not being edited. With DisplayFieldNames "Code;Name", DataField
// "code" and no separator set, a code of 7 and a name of Bolt give "7 Bolt". DisplayAsType shapes
// the editor's own field only; the other fields come with their own display text.
QString TOrmelDBTextEdit::PreparedText() const
{
    const Variant v = FieldValue();
    QString text = (ShowsAsInGrids(Field()) ? FactoryOf(*Field()) : Factory()).DisplayText(Field(), v);
    text = PrepareDisplayValue(text, DisplayAsType);
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (DisplayFieldNames.isEmpty() || !ds || !ds->Active())
        return text;
    const QString sep = DisplayFieldValuesSeparator.isEmpty() ? QStringLiteral(" ") : DisplayFieldValuesSeparator;
    QString r;
    for (const QString& name : DisplayFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The separator is put in only once there is some text, so empty leading values leave no
        // separator in front; an empty value after a filled one still adds it. If nothing at all
        // was gathered, the editor's own text is used.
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
    if (StartingEdit())
        return; // the user's typing stays
    // The base puts the edit value in first and the display text then replaces it. A focused line
    // that can be typed in keeps the edit value; a read-only one gets the display text even with
    // focus.
    TOrmelDataEditor::ShowFieldValue();
    if (InnerWidget() && (!InnerWidget()->hasFocus() || Line()->isReadOnly()) && !Modified()
        && (DisplayAsType != daDefault || !DisplayFieldNames.isEmpty() || ShowsAsInGrids(Field()))) {
        // Blocked signals keep the display text from being reported as a change made to the line.
        const QSignalBlocker block(InnerWidget());
        Line()->setText(PreparedText());
        // After setText the cursor stands at the end and a long text would show its tail; at 0 the
        // beginning is seen.
        Line()->setCursorPosition(0);
    }
}

bool TOrmelDBTextEdit::eventFilter(QObject* o, QEvent* e)
{
    // The base sees the event first, so what it does on a focus change is done before Modified is
    // asked. Qt switches the focus widget before it sends FocusIn and FocusOut, so ShowFieldValue
    // already finds the new state in hasFocus.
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

TOrmelDBComboBox::TOrmelDBComboBox(QWidget* AParent)
    : TOrmelDBTextEdit(AParent)
{
    // Gives the line its completer and arrow from the start, before there are any items.
    SetItems({});
}

void TOrmelDBComboBox::SetItems(const QStringList& v)
{
    // Kept even when there is no line yet; InnerCreated passes the list on to the line made later.
    FItems = v;
    auto* line = Line();
    if (!line)
        return;
    // The completer and the arrow are made once per line; later calls just replace the strings, so
    // no second arrow appears. Both belong to the line and go with it.
    if (!line->completer()) {
        auto* c = new QCompleter(line);
        c->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        c->setModel(new QStringListModel(c));
        line->setCompleter(c);
        QAction* down = line->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        QObject::connect(down, &QAction::triggered, line, [this] { DropDown(); });
    }
    static_cast<QStringListModel*>(line->completer()->model())->setStringList(FItems);
}

void TOrmelDBComboBox::InnerCreated()
{
    SetItems(FItems);
}

void TOrmelDBComboBox::DropDown()
{
    if (auto* line = Line(); line && line->completer() && !line->isReadOnly()) {
        line->setFocus();
        // An empty prefix together with the unfiltered mode drops the whole list down, whatever
        // the line holds.
        line->completer()->setCompletionPrefix(QString());
        line->completer()->complete();
    }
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
    SetUpCombo();
    // Reads the combo when the hint is due, so a combo made later for the field is followed too.
    InstallLongTextHint(this, [this] { return static_cast<TLookupCombo*>(InnerWidget())->currentText(); });
}

TOrmelDBLookupComboBox::~TOrmelDBLookupComboBox()
{
    // The link calls back into this editor, so it is detached while the editor's members still
    // exist.
    if (FListLink)
        FListLink->SetDataSource(nullptr);
}

// Gives the combo copies of the editor's settings: a changed separator or hook reaches it with the
// next call, so setters call this and InnerCreated repeats it for a new combo. Repeated calls do
// no harm to the filter, as Qt installs the same filter object just once.
void TOrmelDBLookupComboBox::SetUpCombo()
{
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    c->DirectText = [this] { return DirectText(); };
    c->DisplayFields = DisplayFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    c->DisplayFieldsSeparator = DisplayFieldValuesSeparator;
    c->OnInitPopup = FOnInitPopup;
    c->OnCloseUp = FOnCloseUp;
    c->installEventFilter(this);
}

void TOrmelDBLookupComboBox::SetPopupHooks(std::function<void()> AInitPopup, std::function<void()> ACloseUp)
{
    FOnInitPopup = std::move(AInitPopup);
    FOnCloseUp = std::move(ACloseUp);
    SetUpCombo();
}

// No value means that there is no direct text to use, while an empty string is a text that was
// found. With "Code;Name" in the names, a code of 7 and a name of Bolt give "7 Bolt".
std::optional<QString> TOrmelDBLookupComboBox::DirectText() const
{
    // the edited record already holds the text: the list is not searched at all
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (FDirectValueFieldNames.isEmpty() || !Optimized() || !ds || !ds->Active())
        return std::nullopt;
    QString text;
    bool first = true;
    for (const QString& name : FDirectValueFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        db::TField* f = ds->FindField(name);
        if (!f)
            continue; // a name the record lacks is skipped
        // The separator depends on a field having been found, not on its text: an empty code
        // before Bolt gives " Bolt", where PreparedText of the text editor would leave the
        // separator out.
        if (!first)
            text += DisplayFieldValuesSeparator.isEmpty() ? QStringLiteral(" ") : DisplayFieldValuesSeparator;
        first = false;
        text += f->AsString();
    }
    return text;
}

void TOrmelDBLookupComboBox::SetUseOptimizedValueDisplay(TOrmelOptimizedValueDisplayType v)
{
    UseOptimizedValueDisplay = v;
    // A list not read yet is set again under the new mode: with optimizing off it is read at once,
    // with it on the link waits for the dataset. A list already read is left as it is.
    if (FListSource && !ListSourceApplied())
        SetListSource(FListSource, FListKey, FListField);
}

void TOrmelDBLookupComboBox::SetDirectValueFieldNames(const QString& v)
{
    if (v == FDirectValueFieldNames)
        return;
    FDirectValueFieldNames = v;
    ShowFieldValue();
}

void TOrmelDBLookupComboBox::SetDisplayFieldNames(const QString& v)
{
    DisplayFieldNames = v;
    // The combo gets the new names before its text is worked out again.
    SetUpCombo();
    ShowFieldValue();
}

bool TOrmelDBLookupComboBox::eventFilter(QObject* o, QEvent* e)
{
    // typing into a list not read yet reads it and drops it down
    if (o == InnerWidget() && e->type() == QEvent::KeyPress && !ListSourceApplied() && !ReadOnly()
        && !static_cast<QKeyEvent*>(e)->text().trimmed().isEmpty()) {
        ApplyListSource();
        static_cast<TLookupCombo*>(InnerWidget())->showPopup();
    }
    return TOrmelDataEditor::eventFilter(o, e);
}

bool TOrmelDBLookupComboBox::Optimized() const
{
    // The global setting is asked at each call, so an editor on ovdtDefault follows it without
    // being told of a change.
    return UseOptimizedValueDisplay == TOrmelOptimizedValueDisplayType::ovdtEnable
        || (UseOptimizedValueDisplay == TOrmelOptimizedValueDisplayType::ovdtDefault && Hooks().GlobalUseOptimizedValueDisplay);
}

void TOrmelDBLookupComboBox::InnerCreated()
{
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    // a list given before the field was bound goes on to the combo made for the field
    SetUpCombo();
    // A combo that already has a list dataset keeps it; otherwise the list remembered by
    // SetListSource is given to it.
    if (FListSource && !c->ListDataSet())
        c->SetList(FListSource, FListKey, FListField);
    if (!Optimized())
        c->LoadList();
}

// Sets the list and drops the link to the former one. Unoptimized, the list is read right away;
// optimized, reading waits for ApplyListSource, and meanwhile a link to the dataset refreshes the
// shown text whenever its state changes.
void TOrmelDBLookupComboBox::SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AListField)
{
    FListSource = AList;
    FListKey = AKeyField;
    FListField = AListField;
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    c->SetList(AList, AKeyField, AListField);
    ShowFieldValue();
    if (FListLink)
        FListLink->SetDataSource(nullptr);
    // The link goes before the data source it was attached to, here and in ApplyListSource.
    FListLink.reset();
    FListLinkSource.reset();
    if (!Optimized()) {
        c->LoadList();
        return;
    }
    // the list opened or closed later: its text is looked up again
    if (AList) {
        // The link attaches to a data source, not to a dataset, so the editor makes a private one
        // around the list.
        FListLinkSource = std::make_unique<db::TDataSource>();
        FListLinkSource->SetDataSet(AList);
        FListLink = std::make_unique<TOrmelDataLink>();
        FListLink->OnDataEvent = [this](db::TDataEvent ev, db::TField*) {
            if (ev == db::deUpdateState && !ListSourceApplied())
                static_cast<TLookupCombo*>(InnerWidget())->RefreshText();
        };
        FListLink->SetDataSource(FListLinkSource.get());
    }
}

// Reads the list if that was not done yet and then ends the watch on its dataset, which served
// only while the list was unread. Further calls change nothing.
void TOrmelDBLookupComboBox::ApplyListSource()
{
    auto* c = static_cast<TLookupCombo*>(InnerWidget());
    if (!c->ListLoaded())
        c->LoadList();
    if (FListLink)
        FListLink->SetDataSource(nullptr);
    FListLink.reset();
    FListLinkSource.reset();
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
    // Entry 0 is the empty one, so a count of 1 means a list without rows and nothing is selected.
    if (c->count() > 1) {
        c->setCurrentIndex(1); // after the empty entry
        // Qt emits activated for a choice by the user, not for setCurrentIndex, so it is emitted
        // here to make listeners treat the row as chosen.
        emit c->activated(1);
    }
}

TOrmelLookupComboBox::TOrmelLookupComboBox(QWidget* AParent)
    : TLookupCombo(AParent)
{
    setFixedHeight(kEditorHeight);
    InstallLongTextHint(this, [this] { return currentText(); });
}

void TOrmelLookupComboBox::SetListSource(db::TDataSet* AList, const QString& AKeyField, const QString& AListField)
{
    // The names are split when the list is set, and before SetList; names assigned later take
    // effect with the next call.
    DisplayFields = DisplayFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    DisplayFieldsSeparator = DisplayFieldValuesSeparator;
    SetList(AList, AKeyField, AListField);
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
    // There is no intermediate state, so the expression has to match each text on the way to the
    // final one, the empty text included if the line is to be cleared. With "\d*(,\d{0,2})?" the
    // steps "1", "1," and "1,5" all pass; "\d+,\d\d" would refuse the first digit.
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
    // The validator belongs to the line and asks the editor at each change, so a new expression
    // works without a new validator.
    if (auto* line = dynamic_cast<QLineEdit*>(InnerWidget()))
        line->setValidator(new TRegExpValidator(*this, line));
}

void TOrmelDBCalcEdit::SetEditRegExpFormat(const QString& v)
{
    // The pattern is anchored to the whole text: "\d+" refuses "12a" instead of finding 12 in it.
    // An empty format stays an empty pattern, which Accepts takes as no restriction; anchoring it
    // would let through empty text alone.
    FRegExp = QRegularExpression(v.isEmpty() ? QString() : QRegularExpression::anchoredPattern(v));
}

bool TOrmelDBCalcEdit::Accepts(const QString& AText) const
{
    if (FRegExp.pattern().isEmpty())
        return true;
    QString t = AText;
    // Group spaces are left out of the match, so "1 234" is tested as "1234" and the expression
    // need not allow for them.
    t.remove(QChar(0xA0)).remove(QLatin1Char(' '));
    return FRegExp.match(t).hasMatch();
}

void TOrmelDBCalcEdit::UpdateEditValueWithRegExp()
{
    if (FRegExp.pattern().isEmpty() || !Field())
        return;
    // The loop runs over a copy, so the posts below do not disturb it. With "\d*" and the value
    // "12a", 1 and 2 are kept, the a is refused and "12" is posted. A value accepted throughout is
    // not written at all.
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

// Watches the data source of the display options, which is separate from the editor's own one.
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
        // A null field stands for a change not tied to one field. Other fields are passed over
        // because the shown text is made of the ID and the label alone.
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
    // During construction of the base class a virtual call does not reach this class, so the label
    // for the first line is made here.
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
    // As a child of the line the label moves and goes away with it; each new line gets a label of
    // its own.
    FShown = new QLabel(InnerWidget());
    FShown->setTextFormat(Qt::RichText);
    // Clicks pass through the label to the line, so the mouse focuses the editor as if nothing lay
    // over it.
    FShown->setAttribute(Qt::WA_TransparentForMouseEvents);
    FShown->move(4, 1);
}

bool TOrmelDBIDEdit::eventFilter(QObject* o, QEvent* e)
{
    if (o == InnerWidget() && e->type() == QEvent::MouseButtonDblClick && !ReadOnly()) {
        // Taking the focus brings a FocusIn through this same filter, which hides the label and
        // puts the edit value into the line; selecting comes after that so that there is text to
        // select. Text already typed is not selected, so the next key does not replace it.
        Line()->setFocus(Qt::MouseFocusReason);
        if (!Modified())
            Line()->selectAll();
        // The event stops here, otherwise the line's own double click would select a single word
        // instead.
        return true;
    }
    if (o == InnerWidget() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FinishEditing();
            return true;
        }
    }
    return TOrmelDBTextEdit::eventFilter(o, e);
}

void TOrmelDBIDEdit::SetDisplayOptions(const TcxOrmelIDEditDisplayOptions& v)
{
    // The options are stored before the link is attached, because the link's callbacks read the
    // names and the format from them.
    FOptions = v;
    FLink->SetDataSource(v.DataSource);
    ShowFieldValue();
}

// With the format "%ID% - %LABEL%", an ID of 15 and a label of Bolt the text is "15 - Bolt". A
// closed dataset or an ID that is absent or null gives an empty text; an absent label just empties
// its place, leaving "15 - ".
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

// Splits at the first " - ", which stays with the grey part: in "15 - Bolt - M8" it is found at 2,
// so the first 5 characters "15 - " are grey and "Bolt - M8" is the rest. Without a separator
// nothing is grey.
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
    // The base is called directly, past the text editor's version, since here the label carries
    // the display text and not the line.
    TOrmelDataEditor::ShowFieldValue();
    // The base classes may ask for the value before the label exists.
    if (!FShown)
        return;
    const bool show = !InnerWidget()->hasFocus() && !Modified();
    if (show) {
        const auto [grey, rest] = DisplayParts();
        // Escaping keeps a "<" in a label from being read as markup. Both parts go into one arg
        // call, so a "%2" inside the first part is not replaced by the second.
        FShown->setText(QStringLiteral("<span style=\"color:gray\">%1</span>%2").arg(grey.toHtmlEscaped(), rest.toHtmlEscaped()));
        FShown->adjustSize();
        const QSignalBlocker block(InnerWidget());
        // The line is emptied so that its text does not show through under the label; with signals
        // blocked this does not pass for the user clearing the value.
        Line()->setText(QString());
    }
    FShown->setVisible(show);
}

} // namespace ormel::ui

/*
 * Shows the document linked to a record and lets the user link one or remove the link. Without a
 * list source the combo holds one item built from the record's number and date. With one it shows
 * the list's documents, and TListLink reports list changes to ListDataChanged, which sets the
 * badge and the drop-down. Refreshing the combo ends in UpdateButtons, which combines the editor's
 * own state with that of the actions behind the buttons.
 */
#include "ui/OrmelDocEdit.h"

#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace ormel::ui {

namespace {

// The application style's own pictures are decoded from their files each time they are asked for; a card
// holds many document editors, so each picture is decoded once.
QIcon StandardIconOf(const QWidget& AWidget, QStyle::StandardPixmap APixmap)
{
    QStyle* style = AWidget.style();
    // The cache holds pictures of the application style alone; a widget with a style of its own is
    // asked directly and nothing is kept.
    if (style != QApplication::style())
        return style->standardIcon(APixmap, nullptr, &AWidget);
    static QHash<int, QIcon> icons;
    static const QStyle* iconsOf = nullptr;
    // A change of application style drops all the cached icons, since they are keyed by picture
    // number and not by style.
    if (iconsOf != style) {
        icons.clear();
        iconsOf = style;
    }
    auto it = icons.find(int(APixmap));
    if (it == icons.end())
        it = icons.insert(int(APixmap), style->standardIcon(APixmap));
    return *it;
}

constexpr int kButtonWidth = 18;

bool Editing(const db::TDataSet& ADataSet)
{
    return ADataSet.State() == db::dsEdit || ADataSet.State() == db::dsInsert;
}

// Sets the fields to null, putting the dataset into edit only when it was not, and posting only then.
void SetNulls(db::TDataSet& ADataSet, const std::vector<db::TField*>& AFields)
{
    // An edit already open is left open, so the nulls are posted or cancelled together with the
    // record's other changes.
    const bool wasEditing = Editing(ADataSet);
    if (!wasEditing)
        ADataSet.Edit();
    for (db::TField* f : AFields)
        if (f)
            f->Clear();
    if (!wasEditing)
        ADataSet.Post();
}

bool AskYes(const QString& AText)
{
    // Only the result 1 counts as consent; any other answer leaves the data alone.
    return MessageDlgButtons(AText, miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2) == 1;
}

} // namespace

// Follows the data of the linked documents' list: the drop-down button and the badge.
class TOrmelDocEdit::TListLink : public db::TDataLink {
public:
    explicit TListLink(TOrmelDocEdit& AOwner)
        : FOwner(AOwner)
    {
    }

protected:
    void ActiveChanged() override { FOwner.ListDataChanged(); }
    void DataSetChanged() override { FOwner.ListDataChanged(); }
    void RecordChanged(db::TField*) override { FOwner.ListDataChanged(); }

private:
    TOrmelDocEdit& FOwner;
};

// This runs inside the editor's initializer list, before its buttons are created, so AOwner is
// just remembered here and first used by the handler connected at the end.
TOrmelDocLookupComboBox::TOrmelDocLookupComboBox(TOrmelDocEdit& AOwner, QWidget* AParent)
    : TOrmelDBLookupComboBox(AParent)
    , FOwner(AOwner)
{
    // the value changes only through the buttons and the list
    auto* combo = static_cast<TLookupCombo*>(InnerWidget());
    combo->setEditable(false);
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { FOwner.UpdateButtons(); });
}

QString TOrmelDocLookupComboBox::DisplayText() const
{
    auto* combo = static_cast<TLookupCombo*>(InnerWidget());
    if (FOwner.ListSource())
        return combo->currentText();
    db::TDataSet* ds = FOwner.EditedDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    db::TField* number = FOwner.NDocFieldName.isEmpty() ? nullptr : ds->FindField(FOwner.NDocFieldName);
    db::TField* date = FOwner.DDocFieldName.isEmpty() ? nullptr : ds->FindField(FOwner.DDocFieldName);
    // One of the two is enough for a text. With the default format, number 15 and no date the
    // result is "№ 15 от ", the missing part being replaced by nothing.
    if ((!number || number->IsNull()) && (!date || date->IsNull()))
        return {};
    QString text = FOwner.DisplayFormat();
    text.replace(QLatin1String("%NDOC%"), number ? number->DisplayText() : QString());
    text.replace(QLatin1String("%DDOC%"), date ? date->DisplayText() : QString());
    return text;
}

void TOrmelDocLookupComboBox::ShowFieldValue()
{
    TOrmelDBLookupComboBox::ShowFieldValue();
    RefreshText();
}

void TOrmelDocLookupComboBox::RefreshText()
{
    auto* combo = static_cast<TLookupCombo*>(InnerWidget());
    if (!FOwner.ListSource()) {
        // one document: the record's number and date stand for it
        const QSignalBlocker block(combo);
        combo->clear();
        const QString text = DisplayText();
        const Variant key = Field() ? FieldValue() : Variant::Null();
        // A key without number and date still gets an item, with an empty text, so the combo
        // carries the key. A text without a key gets an item whose data is an invalid QVariant.
        if (!text.isEmpty() || !key.IsEmptyOrNull())
            combo->addItem(text, key.IsEmptyOrNull() ? QVariant() : QVariant(key.AsString()));
    }
    // Index signals were blocked above, so the buttons are brought up to date here.
    FOwner.UpdateButtons();
}

void TOrmelDocLookupComboBox::SetDropDownVisible(bool v)
{
    FDropDownVisible = v;
    static_cast<TLookupCombo*>(InnerWidget())->SetDropDownEnabled(v);
}

TOrmelDocEdit::TOrmelDocEdit(QWidget* AParent)
    : QWidget(AParent)
    , FLabel(new QLabel(QStringLiteral("Документ"), this))
    , FBadge(new QLabel(this))
    , FCombo(new TOrmelDocLookupComboBox(*this, this))
    , FChoice(new QToolButton(this))
    , FDelete(new QToolButton(this))
    , FListLink(std::make_unique<TListLink>(*this))
{
    FLabel->setObjectName(QStringLiteral("SubLabel"));
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabel->setBuddy(FCombo);
    FBadge->setAlignment(Qt::AlignCenter);
    // framed and filled by palette: a style sheet per editor costs more than the rest of its making
    FBadge->setFrameStyle(QFrame::Box | QFrame::Plain);
    FBadge->setContentsMargins(2, 0, 2, 0);
    FBadge->setAutoFillBackground(true);
    QPalette badge = FBadge->palette();
    badge.setColor(QPalette::Window, QColor(245, 245, 245));
    badge.setColor(QPalette::WindowText, QColor(128, 128, 128));
    FBadge->setPalette(badge);
    FBadge->setVisible(false);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(FLabel);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(FBadge);
    box->addWidget(FCombo, 1);
    box->addWidget(FChoice);
    box->addWidget(FDelete);
    lay->addLayout(box, 1);
    for (QToolButton* b : {FChoice, FDelete}) {
        b->setFixedSize(kButtonWidth, kEditorHeight);
        b->setAutoRaise(true);
        // A click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(FChoice, &QToolButton::clicked, this, [this] { ChoiceClick(); });
    connect(FDelete, &QToolButton::clicked, this, [this] { DeleteClick(); });
    ApplyButtonOptions();
    setFocusProxy(FCombo);
    resize(300, kEditorHeight);
    // FDropDownVisible starts as true, but a new editor has no list yet; ListDataChanged shows the
    // drop-down again when there is something to choose from.
    FCombo->SetDropDownVisible(false);
    UpdateButtons();
}

TOrmelDocEdit::~TOrmelDocEdit()
{
    // The link calls ListDataChanged, which uses the combo and the badge, so it is detached while
    // the whole editor still exists.
    FListLink->SetDataSource(nullptr);
}

QString TOrmelDocEdit::Caption() const
{
    return FLabel->text();
}

void TOrmelDocEdit::SetCaption(const QString& v)
{
    FLabel->setText(v);
}

TOrmelCaptionOptions TOrmelDocEdit::CaptionOptions() const
{
    TOrmelCaptionOptions r;
    r.Font = FLabel->font();
    // The mode is not stored but read from the label's width limits. A fixed width of 120 sets
    // both limits to 120 and so reads back as AutoSize false with Width 120.
    r.AutoSize = FLabel->minimumWidth() == 0 && FLabel->maximumWidth() == QWIDGETSIZE_MAX;
    r.Width = r.AutoSize ? FLabel->sizeHint().width() : FLabel->width();
    return r;
}

void TOrmelDocEdit::SetCaptionOptions(const TOrmelCaptionOptions& v)
{
    FLabel->setFont(v.Font);
    if (v.AutoSize) {
        // Undoes the limits that an earlier setFixedWidth put on the label.
        FLabel->setMinimumWidth(0);
        FLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    } else
        FLabel->setFixedWidth(v.Width);
    if (OnCaptionOptionsChange)
        OnCaptionOptionsChange(*this);
}

void TOrmelDocEdit::SetDataSource(db::TDataSource* v)
{
    FCombo->SetDataSource(v);
    FCombo->RefreshText();
}

void TOrmelDocEdit::SetDataField(const QString& v)
{
    FCombo->SetDataField(v);
    FCombo->RefreshText();
}

void TOrmelDocEdit::SetDisplayFormat(const QString& v)
{
    FDisplayFormat = v.isEmpty() ? DefaultDisplayFormat() : v;
    FCombo->RefreshText();
}

void TOrmelDocEdit::SetReadOnly(bool v)
{
    FCombo->SetReadOnly(v);
    UpdateButtons();
}

void TOrmelDocEdit::ApplyButtonOptions()
{
    const auto icon = [this](int AIndex, QStyle::StandardPixmap AFallback) {
        const std::vector<QIcon>* images = FButtons.Images;
        // An index outside the list falls back to the style's icon. With two images, for example,
        // the default DeleteImageIndex of 2 is already outside. The list is not owned and is read
        // again at each call, so it must still exist then.
        return images && AIndex >= 0 && AIndex < static_cast<int>(images->size()) ? (*images)[size_t(AIndex)]
                                                                                  : StandardIconOf(*this, AFallback);
    };
    FChoice->setIcon(icon(FButtons.ChoiceImageIndex, QStyle::SP_FileDialogContentsView));
    FDelete->setIcon(icon(FButtons.DeleteImageIndex, QStyle::SP_DialogDiscardButton));
    FChoice->setToolTip(FButtons.ChoiceHint);
    FDelete->setToolTip(FButtons.DeleteHint);
    // Old watches go first; otherwise each call would add one more handler to the same action, and
    // a replaced action would go on refreshing the buttons.
    for (const QMetaObject::Connection& c : FActionWatches)
        disconnect(c);
    FActionWatches.clear();
    for (QAction* a : {FButtons.ChoiceAction, FButtons.DeleteAction})
        if (a)
            FActionWatches.push_back(connect(a, &QAction::changed, this, [this] { UpdateButtons(); }));
    UpdateButtons();
}

void TOrmelDocEdit::SetDeleteCanEnabled(bool v)
{
    FDeleteCanEnabled = v;
    UpdateButtons();
}

void TOrmelDocEdit::SetChoiceCanEnabled(bool v)
{
    FChoiceCanEnabled = v;
    UpdateButtons();
}

bool TOrmelDocEdit::DeleteEnabled() const
{
    return !ReadOnly() && FDeleteCanEnabled && !FCombo->EditValue().IsEmptyOrNull();
}

// An editable editor needs no value, since an empty field is just where a document gets linked. A
// read-only one needs a value, because there is nothing to open without it.
bool TOrmelDocEdit::ChoiceEnabled() const
{
    // a read-only editor still lets the user open the linked document
    return ReadOnly() ? !FCombo->EditValue().IsEmptyOrNull() && FChoiceCanEnabled : FChoiceCanEnabled;
}

void TOrmelDocEdit::UpdateButtons()
{
    FChoice->setEnabled(ChoiceEnabled() && (!FButtons.ChoiceAction || FButtons.ChoiceAction->isEnabled()));
    FDelete->setEnabled(DeleteEnabled() && (!FButtons.DeleteAction || FButtons.DeleteAction->isEnabled()));
}

void TOrmelDocEdit::SetMultiMode(bool v)
{
    FMultiMode = v;
    ListDataChanged();
}

void TOrmelDocEdit::SetListSource(db::TDataSource* AList, const QString& AKeyFieldNames, const QString& AListFieldNames)
{
    FListSource = AList;
    // FListSource is set before this because a notification from the link reads it through
    // ListDataSet.
    FListLink->SetDataSource(AList);
    FCombo->SetListSource(AList ? AList->DataSet() : nullptr, AKeyFieldNames, AListFieldNames);
    ListDataChanged();
}

db::TDataSet* TOrmelDocEdit::EditedDataSet() const
{
    return FCombo->DataSource() ? FCombo->DataSource()->DataSet() : nullptr;
}

db::TDataSet* TOrmelDocEdit::ListDataSet() const
{
    return FListSource ? FListSource->DataSet() : nullptr;
}

void TOrmelDocEdit::ListDataChanged()
{
    db::TDataSet* list = ListDataSet();
    const int count = list && list->Active() ? list->RecordCount() : 0;
    // Examples: with 0 or 1 documents there is neither drop-down nor badge; with 3 the badge shows
    // "3", and the drop-down appears if FMultiMode is on. The badge does not depend on that mode.
    FCombo->SetDropDownVisible(FMultiMode && count > 1);
    FDocsCountText = count >= 2 ? QString::number(count) : QString();
    FBadge->setText(FDocsCountText);
    // The lower bound keeps the badge of a single digit from becoming a narrow strip.
    FBadge->setMinimumWidth(qMax(kEditorHeight - 4, FBadge->fontMetrics().horizontalAdvance(FDocsCountText) + 4));
    FBadge->setVisible(!FDocsCountText.isEmpty());
    FCombo->RefreshText();
}

void TOrmelDocEdit::SetFocus()
{
    setFocus();
    FCombo->setFocus();
}

void TOrmelDocEdit::ChoiceClick()
{
    // Checked again because the method is public and can be called without going through the
    // button.
    if (!ChoiceEnabled() || (FButtons.ChoiceAction && !FButtons.ChoiceAction->isEnabled()))
        return;
    if (FButtons.ChoiceAction)
        FButtons.ChoiceAction->trigger();
    else if (FButtons.OnChoiceClick)
        FButtons.OnChoiceClick(FCombo);
    // The handler may have changed the record, so the text and the buttons are read anew.
    FCombo->RefreshText();
}

void TOrmelDocEdit::DeleteClick()
{
    if (!DeleteEnabled() || (FButtons.DeleteAction && !FButtons.DeleteAction->isEnabled()))
        return;
    RemoveLink();
    if (FButtons.DeleteAction)
        FButtons.DeleteAction->trigger();
    else if (FButtons.OnDeleteClick)
        FButtons.OnDeleteClick(FCombo);
    FCombo->RefreshText();
}

void TOrmelDocEdit::RemoveLink()
{
    db::TDataSet* edited = EditedDataSet();
    // an inactive or empty record has no link to remove: nothing is asked
    if (!edited || !edited->Active() || edited->IsEmpty())
        return;
    db::TField* bound = FCombo->Field();
    // With a list the links are its records: these are deleted and the bound field is cleared,
    // while the record's number and date fields stay as they are.
    if (db::TDataSet* list = ListDataSet()) {
        if (!list->Active() || list->IsEmpty() || !AskYes(QStringLiteral("Вы действительно хотите удалить ссылки на документы?")))
            return;
        // Keeps linked controls quiet during the deletions. Both ways out of the loop call
        // EnableControls, which keeps the calls paired.
        list->DisableControls();
        try {
            // Each turn relies on Delete removing the current record. A failing Delete leaves by
            // the exception, and the bound field is then not cleared.
            while (!list->IsEmpty())
                list->Delete();
        } catch (...) {
            list->EnableControls();
            throw;
        }
        list->EnableControls();
        if (bound)
            SetNulls(*edited, {bound});
        return;
    }
    if (!AskYes(QStringLiteral("Вы действительно хотите удалить ссылку на документ?")))
        return;
    // A field that is unnamed or not found is passed as null, which SetNulls skips. Passing the
    // three together means one Edit and one Post for the whole change.
    SetNulls(*edited,
        {bound, NDocFieldName.isEmpty() ? nullptr : edited->FindField(NDocFieldName),
            DDocFieldName.isEmpty() ? nullptr : edited->FindField(DDocFieldName)});
}

} // namespace ormel::ui

#include "ui/DataEditor.h"

#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScopedValueRollback>

#include <utility>

namespace ormel::ui {

TOrmelDataEditor::TOrmelDataEditor(QWidget* AParent, std::optional<TValueKind> AKind)
    : QWidget(AParent)
    , FKind(AKind)
    , FKindFixed(AKind.has_value())
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    FLink.OnDataChange = [this] {
        if (!FBinding)
            ShowFieldValue();
    };
    FLink.OnActiveChange = [this] {
        if (FBinding)
            return;
        UpdateReadOnly();
        ShowFieldValue();
    };
    FLink.OnEditingChange = [this] { UpdateReadOnly(); };
    FLink.OnUpdateData = [this] { UpdateData(); };
    if (FKind)
        EnsureInner();
}

TOrmelDataEditor::~TOrmelDataEditor()
{
    // the focus moving while the parts go is no leaving
    if (FEnterLeaveWatched && qApp)
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    FLink.OnDataChange = nullptr;
    FLink.OnActiveChange = nullptr;
    FLink.OnEditingChange = nullptr;
    FLink.OnUpdateData = nullptr;
}

void TOrmelDataEditor::EnsureInner()
{
    // the widget is made for the field it edits (its size, decimals, list); a new field makes it again
    if (FInner && FInnerField == Field())
        return;
    // a field gone (its dataset closed or going) leaves the widget to show nothing: making one for no field
    // cost every editor of a closing card a widget, undone by the next field or by the window being closed
    if (FInner && !Field()) {
        FInnerField = nullptr;
        return;
    }
    // a widget of the kind set up for the new field where its kind can (a memo whatever its field, a line's
    // length): making it again cost every editor of a card a second widget as its dataset opened
    if (FInner && (FKindFixed ? Kind() : ValueKindOf(*Field())) == Kind() && Factory().SetUpFor(FInner, Field())) {
        FInnerField = Field();
        InnerSetUpAgain();
        UpdateReadOnly();
        return;
    }
    bool hadFocus = false;
    if (QWidget* old = std::exchange(FInner, nullptr)) {
        // out of reach first: deleting a focused widget sends its focus-out, which must not come back here
        old->removeEventFilter(this);
        setFocusProxy(nullptr);
        hadFocus = old->hasFocus();
        layout()->removeWidget(old);
        delete old;
    }
    if (!FKindFixed)
        FKind = Field() ? ValueKindOf(*Field()) : TValueKind::vkText;
    FInnerField = Field();
    FInner = Factory().CreateWidget(this, Field());
    layout()->addWidget(FInner);
    // as tall as its widget: a line stays a line, a memo may grow
    setSizePolicy(QSizePolicy::Preferred, FInner->sizePolicy().verticalPolicy());
    setFocusProxy(FInner);
    FInner->installEventFilter(this);
    Factory().ConnectEdited(FInner, [this] { UserEdited(); });
    InnerCreated();
    UpdateReadOnly();
    if (hadFocus)
        FInner->setFocus();
}

void TOrmelDataEditor::Bind(db::TDataSource* ASource, const QString& AField)
{
    FBinding = true;
    try {
        FLink.SetFieldName(AField);
        FLink.SetDataSource(ASource);
    } catch (...) {
        FBinding = false;
        throw;
    }
    FBinding = false;
    UpdateReadOnly();
    ShowFieldValue();
}

db::TField* TOrmelDataEditor::TargetField() const
{
    db::TField* f = Field();
    if (f && f->Lookup() && f->DataSet())
        return f->DataSet()->FindField(f->KeyFields());
    return f;
}

Variant TOrmelDataEditor::FieldValue() const
{
    db::TField* f = TargetField();
    return f && f->DataSet() && f->DataSet()->Active() ? f->Value() : Variant::Null();
}

void TOrmelDataEditor::ShowFieldValue()
{
    if (FStartingEdit)
        return; // the user's typing stays
    EnsureInner();
    FShowing = true;
    Factory().SetWidgetValue(FInner, FieldValue());
    FShowing = false;
}

void TOrmelDataEditor::SetReadOnly(bool v)
{
    FReadOnly = v;
    UpdateReadOnly();
}

void TOrmelDataEditor::UpdateReadOnly()
{
    if (!FInner)
        return;
    db::TField* f = TargetField();
    const bool ro = FReadOnly || !f || f->ReadOnly() || !FLink.Active() || !f->DataSet()->CanModify();
    Factory().SetWidgetReadOnly(FInner, ro);
}

namespace {

// A row picked from a list is a choice made whole: the record takes it at once, and the rules that follow
// the field run while the user looks at the editor, not when the focus leaves it.
bool TakenAtOnce(TValueKind AKind)
{
    return AKind == TValueKind::vkLookup;
}

} // namespace

void TOrmelDataEditor::UserEdited()
{
    if (FShowing)
        return;
    FStartingEdit = true;
    const bool editing = !FReadOnly && FLink.Edit();
    FStartingEdit = false;
    if (!editing) {
        ShowFieldValue();
        return;
    }
    FLink.Modify();
    if (TakenAtOnce(Factory().Kind()))
        try {
            FinishEditing();
        } catch (const EOrmelError&) {
            // a pick its validator refuses stays pending: the refusal is told where an edit is told it,
            // as the editor is left or the record is posted, not by a box over the open list
        } catch (const EAbort&) {
        }
}

Variant TOrmelDataEditor::EditValue() const
{
    return FInner ? Factory().WidgetValue(FInner) : Variant::Null();
}

void TOrmelDataEditor::UpdateData()
{
    if (!FLink.Modified())
        return;
    if (db::TField* f = TargetField()) {
        Variant value = EditValue();
        if (OnValidate) {
            // a box the validator shows takes the focus from the editor, whose leaving would ask it again
            if (FValidating)
                return;
            QString error;
            bool valid = true;
            {
                const QScopedValueRollback validating(FValidating, true);
                OnValidate(this, value, error, valid);
            }
            if (!valid && error.isEmpty()) {
                // refused by a validator that told the user itself: the field's value is shown again
                FLink.Reset();
                throw EAbort();
            }
            if (!valid)
                throw EOrmelError(error);
        }
        try {
            f->SetValue(value);
        } catch (const EAbort&) {
            // the field's own rule refused the value and told the user: it is not asked again as the editor is left
            FLink.Reset();
            throw;
        }
    }
    FLink.Reset();
}

void TOrmelDataEditor::FinishEditing()
{
    if (FLink.Modified() && FLink.Editing())
        FLink.DataSet()->UpdateRecord();
}

void TOrmelDataEditor::EnterValue(const Variant& AValue)
{
    EnsureInner();
    if (!FInner)
        return;
    FShowing = true;
    Factory().SetWidgetValue(FInner, AValue);
    FShowing = false;
    UserEdited();
}

void TOrmelDataEditor::SetEnterLeave(std::function<void()> AEnter, std::function<void()> ALeave)
{
    FOnEnter = std::move(AEnter);
    FOnLeave = std::move(ALeave);
    if (std::exchange(FEnterLeaveWatched, true))
        return;
    // the focus moving among the editor's own parts (its line, its list) is neither
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const auto within = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (within(ANew) && !within(AOld) && FOnEnter)
            FOnEnter();
        else if (within(AOld) && !within(ANew) && FOnLeave)
            FOnLeave();
    });
}

void TOrmelDataEditor::Enter()
{
    if (FOnEnter)
        FOnEnter();
}

void TOrmelDataEditor::Leave()
{
    FinishEditing();
    if (FOnLeave)
        FOnLeave();
}

void FinishFocusedEditing(const QWidget& AWindow)
{
    for (QWidget* w = QApplication::focusWidget(); w && (w == &AWindow || AWindow.isAncestorOf(w)); w = w->parentWidget())
        if (auto* e = dynamic_cast<TOrmelDataEditor*>(w)) {
            e->FinishEditing();
            return;
        }
}

bool TOrmelDataEditor::eventFilter(QObject* o, QEvent* e)
{
    if (o == FInner && e->type() == QEvent::FocusOut) {
        try {
            FinishEditing();
        } catch (const EOrmelError& err) {
            ShowErrorMsg(err.Message(), {});
        } catch (const EAbort&) {
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ormel::ui

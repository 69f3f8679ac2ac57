#pragma once
// The one data-aware editor: a widget of a value kind (ValueKind.h) bound to a field through a data
// source's field link. It shows the field of the current record, puts the dataset into edit when the
// user types (when the source allows), writes its value into the field when the dataset asks for
// pending values (Post, UpdateRecord) or the editor loses the focus, and is read-only while the field
// or the dataset cannot be changed. The TOrmelDB* editors are this class with a fixed kind.
#include "db/DataSource.h"
#include "ui/ValueKind.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace ormel::ui {

class TOrmelDataEditor : public QWidget {
public:
    // AKind none: the kind of the bound field, chosen when the field is found.
    explicit TOrmelDataEditor(QWidget* AParent = nullptr, std::optional<TValueKind> AKind = std::nullopt);
    ~TOrmelDataEditor() override;

    db::TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(db::TDataSource* v) { FLink.SetDataSource(v); }
    const QString& DataField() const { return FLink.FieldName(); }
    void SetDataField(const QString& v) { FLink.SetFieldName(v); }
    // Field and source at once: the widget is made once, for the field, where setting them one after the
    // other first made one for no field.
    void Bind(db::TDataSource* ASource, const QString& AField);
    db::TField* Field() const { return FLink.Field(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    TValueKind Kind() const { return FKind.value_or(TValueKind::vkText); }
    QWidget* InnerWidget() const { return FInner; }
    bool Modified() const { return FLink.Modified(); }

    Variant EditValue() const; // what the widget holds now (raises for text that is no value)
    // Asked before a value goes into the field (the sender is the editor); it may change the value, and
    // a refusal raises AError with the value left unwritten.
    std::function<void(QObject* ASender, Variant& AValue, QString& AError, bool& AValid)> OnValidate;
    // Writes a pending value into the field now (the form does it before it closes).
    void FinishEditing();
    // The editor as a user works it: AValue put into the widget as typed or picked (the dataset goes into
    // edit where the source allows; a read-only editor keeps its value); Leave writes it into the field as
    // the focus leaving does, then runs the leave handler.
    void EnterValue(const Variant& AValue);
    // What runs as the focus comes into the editor from outside it and as it goes out of it; Enter and Leave
    // run them as if it did.
    void SetEnterLeave(std::function<void()> AEnter, std::function<void()> ALeave);
    void Enter();
    void Leave();

protected:
    // The field the value is written to: the bound one, or for a lookup field its key field.
    virtual db::TField* TargetField() const;
    // The value shown for the field of the current record.
    virtual Variant FieldValue() const;
    virtual void ShowFieldValue();
    // The record is going into edit for the user's typing, which must stay as typed.
    bool StartingEdit() const { return FStartingEdit; }
    // The widget was made for the kind; editors with their own look set it up here.
    virtual void InnerCreated() { }
    // The widget was set up for a new field instead of being made again.
    virtual void InnerSetUpAgain() { }
    bool eventFilter(QObject* o, QEvent* e) override;
    const TValueKindFactory& Factory() const { return FactoryOf(Kind()); }

private:
    void EnsureInner();
    void UserEdited();
    void UpdateData();
    void UpdateReadOnly();

    db::TFieldDataLink FLink;
    std::optional<TValueKind> FKind;
    QWidget* FInner = nullptr;
    db::TField* FInnerField = nullptr;
    bool FKindFixed;
    bool FReadOnly = false, FShowing = false, FStartingEdit = false, FBinding = false, FValidating = false;
    std::function<void()> FOnEnter, FOnLeave;
    bool FEnterLeaveWatched = false;
};

// The editor that holds the focus inside AWindow (the focused widget or the nearest of its parents)
// writes its pending value, as before a save or a post; nothing when the focus is elsewhere.
void FinishFocusedEditing(const QWidget& AWindow);

} // namespace ormel::ui

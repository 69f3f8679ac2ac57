#pragma once
// One factory per kind of value: it makes the widget that edits such a value (the inside of a card's
// editor and the filter's search widget), moves values in and out of it, and gives the text a grid
// shows. Cards, filters and grids all go through FactoryOf, so they agree on how a value looks.
#include "core/Variant.h"

#include <QString>
#include <QValidator>
#include <functional>
#include <memory>

class QWidget;

namespace ormel::db {
class TField;
}

namespace ormel::ui {

enum class TValueKind : uint8_t { vkText, vkInteger, vkFixed, vkCurrency, vkDate, vkDateTime, vkFlag, vkLookup, vkMemo, vkBlob };
constexpr int kValueKindCount = 10;

TValueKind ValueKindOf(const db::TField& AField);
// A flag's value is on: a true boolean, "Y" in any case, or the "yes" word the field names (its display
// format "Да;Нет"); AField may be none.
bool FlagIsOn(const db::TField* AField, const Variant& AValue);
// The text is one of the flag's own: empty, "Y", "N" or one of the field's two words.
bool IsFlagText(const db::TField* AField, const QString& AText);
// A sum of money: shown grouped by thousands with two decimals wherever a value is shown, not typed.
bool IsMoneyField(const db::TField& AField);

// What a number's line lets be typed: a minus, digits, and where AScale is not 0 one comma or point with at most
// AScale digits after it (any number for a negative AScale); AWholeDigits, where above 0, bounds the digits before
// it. Checked by hand: a pattern compiled for each line cost a card a compile for every number editor.
class TNumberValidator : public QValidator {
public:
    TNumberValidator(int AScale, int AWholeDigits, QObject* AParent);
    State validate(QString& AInput, int& APos) const override;

private:
    int FScale, FWholeDigits;
};

class TValueKindFactory {
public:
    virtual ~TValueKindFactory() = default;
    virtual TValueKind Kind() const = 0;
    // The widget, set up for the field (size, decimals, list of a lookup); AField may be none.
    virtual QWidget* CreateWidget(QWidget* AParent, const db::TField* AField) const = 0;
    // Sets up a widget it made for another field as CreateWidget would make it for this one, so that an editor
    // keeps its widget; false where the widget must be made anew.
    virtual bool SetUpFor(QWidget*, const db::TField*) const { return false; }
    // Null when the widget is empty. Raises EOrmelError with the field's message for text that is
    // not a value of the kind.
    virtual Variant WidgetValue(const QWidget* AWidget) const = 0;
    virtual void SetWidgetValue(QWidget* AWidget, const Variant& AValue) const = 0;
    virtual void SetWidgetReadOnly(QWidget* AWidget, bool AReadOnly) const = 0;
    // Calls AEdited whenever the user changes the widget's value.
    virtual void ConnectEdited(QWidget* AWidget, std::function<void()> AEdited) const = 0;
    // The text a grid or a read-only view shows for a value of the field (the empty text for null).
    virtual QString DisplayText(const db::TField* AField, const Variant& AValue) const = 0;
    // True when DisplayText is the value's own text, unchanged: a grid may then read it in place.
    virtual bool ShowsOwnText() const { return false; }
    virtual bool RightAligned() const { return false; }
};

const TValueKindFactory& FactoryOf(TValueKind AKind);
inline const TValueKindFactory& FactoryOf(const db::TField& AField)
{
    return FactoryOf(ValueKindOf(AField));
}
// Replaces the factory of its kind (a client module with its own widgets); the old one is returned.
std::unique_ptr<TValueKindFactory> RegisterFactory(std::unique_ptr<TValueKindFactory> AFactory);

// A text laid out by an input mask (the syntax of a masked line edit: "99:99:9999999:99"): the mask's
// separators go between the characters, a separator the text already holds at its place is taken as
// it is, and the text ends where its characters do. A text that does not fit the mask (a character its
// place refuses, or more characters than places) comes back unchanged, so no value is hidden.
QString MaskedText(const QString& AMask, const QString& AText);

// The filter dialog's widget for a field: the kind's widget, with a third "any" state for flags.
QWidget* CreateSearchWidget(const db::TField& AField, QWidget* AParent);
Variant SearchValue(const db::TField& AField, const QWidget* AWidget);

} // namespace ormel::ui

/*
 * Swaps a pattern validator in and out of an editor's inner line edit. The validator in place is
 * itself the record of whether a pattern is set, and the one it displaced waits in a property of
 * the line.
 */
#include "ui/InputPattern.h"

#include "ui/DataEditor.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace ormel::ui {

namespace {

// The line's own validator (its kind's) is kept on the line while a pattern stands in for it.
constexpr const char* kKindValidator = "ormelKindValidator";

// Null when the inner widget is not a line edit; each caller handles that.
QLineEdit* LineOf(const TOrmelDataEditor& AEditor)
{
    return qobject_cast<QLineEdit*>(AEditor.InnerWidget());
}

// Adds nothing but a distinct type, by which a cast tells a pattern from a regular expression
// validator the editor set itself.
class TPatternValidator : public QRegularExpressionValidator {
public:
    using QRegularExpressionValidator::QRegularExpressionValidator;
};

} // namespace

void SetInputPattern(TOrmelDataEditor& AEditor, const QString& APattern)
{
    QLineEdit* line = LineOf(AEditor);
    if (!line)
        return;
    const QValidator* current = line->validator();
    auto* pattern = dynamic_cast<const TPatternValidator*>(current);
    // Saved only when no pattern is in place, or a second pattern would overwrite the editor's own
    // validator with the first. The QPointer turns null if that validator is deleted meanwhile.
    if (!pattern)
        line->setProperty(kKindValidator, QVariant::fromValue(QPointer<QObject>(const_cast<QValidator*>(current))));
    if (APattern.isEmpty()) {
        const auto kind = line->property(kKindValidator).value<QPointer<QObject>>();
        line->setValidator(qobject_cast<QValidator*>(kind.data()));
    } else
        line->setValidator(new TPatternValidator(QRegularExpression(APattern), line));
    // Deleted only after the line has its new validator, so it never points at a freed one.
    if (pattern)
        delete pattern;
}

QString InputPattern(const TOrmelDataEditor& AEditor)
{
    const QLineEdit* line = LineOf(AEditor);
    auto* pattern = line ? dynamic_cast<const TPatternValidator*>(line->validator()) : nullptr;
    return pattern ? pattern->regularExpression().pattern() : QString();
}

bool InputPatternAccepts(const TOrmelDataEditor& AEditor, const QString& AText)
{
    const QLineEdit* line = LineOf(AEditor);
    auto* pattern = line ? dynamic_cast<const TPatternValidator*>(line->validator()) : nullptr;
    if (!pattern)
        return true;
    // validate takes its arguments by non-const reference, so it works on a copy.
    QString text = AText;
    int pos = 0;
    // A partial match counts: under [0-9]{3} the text "12" is accepted and "1a" is not.
    return pattern->validate(text, pos) != QValidator::Invalid;
}

bool ReapplyInputPattern(TOrmelDataEditor& AEditor)
{
    QLineEdit* line = LineOf(AEditor);
    if (!line)
        return true;
    if (!AEditor.Modified())
        AEditor.SetDataField(AEditor.DataField()); // the link shows the field's value again
    return InputPatternAccepts(AEditor, line->text());
}

} // namespace ormel::ui

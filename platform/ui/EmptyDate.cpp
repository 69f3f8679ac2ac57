#include "ui/EmptyDate.h"

#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ormel::ui {

namespace {

class TEmptyDateKeys : public QObject {
public:
    explicit TEmptyDateKeys(QDateEdit* AEdit)
        : QObject(AEdit)
        , FEdit(AEdit)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || FEdit->isReadOnly())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool erase = k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace;
        if (erase) {
            const QLineEdit* line = FEdit->findChild<QLineEdit*>();
            if (DateIsEmpty(FEdit))
                return true;
            if (line && !line->text().isEmpty() && line->selectedText() == line->text()) {
                ClearDate(FEdit);
                return true;
            }
            return false;
        }
        const QChar c = k->text().isEmpty() ? QChar() : k->text().at(0);
        // a part filled by its last digit has moved on already: the dot typed after it is not a second move
        if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/')) {
            const bool moved = FDigitSection >= 0 && FEdit->currentSectionIndex() != FDigitSection;
            FDigitSection = -1;
            return moved;
        }
        FDigitSection = -1;
        if (!c.isDigit())
            return false;
        // a blank has no parts to type into: give it today's, the first part selected for the typing
        if (DateIsEmpty(FEdit)) {
            FEdit->setDate(QDate::currentDate());
            FEdit->setCurrentSectionIndex(0);
            FEdit->setSelectedSection(FEdit->sectionAt(0));
        }
        FDigitSection = FEdit->currentSectionIndex();
        return false;
    }

private:
    QDateEdit* FEdit;
    int FDigitSection = -1; // the part the last key was a digit of
};

} // namespace

void AllowEmptyDate(QDateEdit* AEdit, const QDate& AEmpty)
{
    AEdit->setMinimumDate(AEmpty);
    AEdit->setSpecialValueText(QStringLiteral(" "));
    AEdit->setDate(AEmpty);
    AEdit->installEventFilter(new TEmptyDateKeys(AEdit));
}

bool DateIsEmpty(const QDateEdit* AEdit)
{
    return AEdit->date() <= AEdit->minimumDate();
}

void ClearDate(QDateEdit* AEdit)
{
    AEdit->setDate(AEdit->minimumDate());
}

} // namespace ormel::ui

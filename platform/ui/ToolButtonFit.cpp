/*
 * Watches a container and its button row, and after a change of size or layout decides which
 * buttons keep their captions. Events only schedule a pass; Fit then measures the buttons,
 * subtracts what the container's other content needs, and drops captions from the end. Changing
 * styles itself asks for a new layout, so the kept measurements and the FFitting flag are what let
 * the passes settle.
 */
#include "ui/ToolButtonFit.h"

#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace ormel::ui {

namespace {

class TToolButtonFitter : public QObject {
public:
    // Owned by the row, so it goes when the row goes; the container is held by a QPointer and
    // checked in each pass.
    TToolButtonFitter(QWidget& AContainer, QWidget& ARow)
        : QObject(&ARow)
        , FContainer(&AContainer)
        , FRow(ARow)
    {
        AContainer.installEventFilter(this);
        ARow.installEventFilter(this);
    }

    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        const QEvent::Type t = AEvent->type();
        if (!FFitting && (t == QEvent::Resize || t == QEvent::Show || (AObject == &FRow && t == QEvent::LayoutRequest)))
            Schedule();
        return false;
    }

private:
    struct TWidths {
        int Text = 0, Icon = 0;
    };

    // Gathers a burst of events into one pass, run once the event loop is reached again and the
    // layouts have had their say.
    void Schedule()
    {
        if (FScheduled)
            return;
        FScheduled = true;
        QTimer::singleShot(0, this, [this] {
            FScheduled = false;
            Fit();
        });
    }

    // the buttons of the row as its layout orders them, the hidden left out
    QList<QToolButton*> Buttons() const
    {
        QList<QToolButton*> r;
        if (QLayout* l = FRow.layout())
            for (int i = 0; i < l->count(); ++i)
                if (auto* b = qobject_cast<QToolButton*>(l->itemAt(i)->widget()); b && !b->isHidden())
                    r << b;
        return r;
    }

    // measured again only when what the width depends on changes: each measuring asks for a new layout
    TWidths Measure(QToolButton& AButton)
    {
        const QString key = AButton.text() + QLatin1Char('\n') + AButton.font().key() + QLatin1Char('\n')
            + QString::number(AButton.iconSize().width());
        auto& [kept, widths] = FMeasured[&AButton];
        if (kept == key)
            return widths;
        kept = key;
        // Both widths come from the button's own size hint, so it is switched to each style in
        // turn and then put back.
        const Qt::ToolButtonStyle was = AButton.toolButtonStyle();
        TWidths w;
        AButton.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        w.Text = AButton.sizeHint().width();
        AButton.setToolButtonStyle(Qt::ToolButtonIconOnly);
        w.Icon = AButton.sizeHint().width();
        AButton.setToolButtonStyle(was);
        widths = w;
        return w;
    }

    void Fit()
    {
        if (!FContainer || !FContainer->layout() || !FRow.layout() || !FRow.isVisible())
            return;
        FFitting = true;
        const QList<QToolButton*> buttons = Buttons();
        std::vector<TWidths> widths;
        widths.reserve(size_t(buttons.size()));
        for (QToolButton* b : buttons)
            widths.push_back(Measure(*b));
        // Forgets buttons that were removed or hidden. The keys are bare addresses and are only
        // compared here, not followed.
        for (auto it = FMeasured.begin(); it != FMeasured.end();)
            it = buttons.contains(it.key()) ? std::next(it) : FMeasured.erase(it);
        // what the rest of the container takes beside the row
        const int others = FContainer->layout()->sizeHint().width() - FRow.sizeHint().width();
        const int available = FContainer->contentsRect().width() - std::max(0, others);
        const QMargins m = FRow.layout()->contentsMargins();
        const int spacing = std::max(0, FRow.layout()->spacing());
        int need = m.left() + m.right() + spacing * std::max(0, int(buttons.size()) - 1);
        for (const TWidths& w : widths)
            need += w.Text;
        qsizetype captions = buttons.size(); // the first so many keep their captions
        // Starts from all captions shown. With three buttons of 100 wide, 30 as icons, and spacing
        // 5, the need is 310; for 200 available it falls to 240, then 170, and only the first
        // caption stays. If icons alone are still too wide, the loop ends at zero captions.
        while (need > available && captions > 0) {
            --captions;
            need -= widths[size_t(captions)].Text - widths[size_t(captions)].Icon;
        }
        // Setting a style the button already has does nothing, so a pass that changes no button
        // asks for no further layout.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            buttons[i]->setToolButtonStyle(i < captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        FFitting = false;
    }

    QPointer<QWidget> FContainer;
    QHash<const QToolButton*, std::pair<QString, TWidths>> FMeasured;
    QWidget& FRow;
    bool FFitting = false, FScheduled = false;
};

} // namespace

void FitToolButtonsToWidth(QWidget& AContainer, QWidget& ARow)
{
    new TToolButtonFitter(AContainer, ARow);
}

} // namespace ormel::ui

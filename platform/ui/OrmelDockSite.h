#pragma once
// The docking of a form's panels: dock sites hold a panel, or containers that put panels side by side
// (a splitter) or on tabs, nested to any depth; a panel may also float as a tool window of its form.
// The arrangement goes to a text stream of our own ("object <name>: <class>" ... "end" blocks) whose
// "ParentForm=" lines name the form, and the sizes of the docked controls to an ini text by position.
#include "ui/OrmelCardForm.h"

#include <QByteArray>
#include <QSplitter>
#include <QTabWidget>
#include <vector>

namespace ormel::ui {

class TOrmelDockSite : public QWidget {
public:
    explicit TOrmelDockSite(QWidget* AParent = nullptr);
    QWidget* Root() const { return FRoot; } // the docked control, null when the site is empty
    void SetRoot(QWidget* AControl);

private:
    QWidget* FRoot = nullptr;
};

class TOrmelDockSplitContainer : public QSplitter {
public:
    explicit TOrmelDockSplitContainer(Qt::Orientation AOrientation, QWidget* AParent = nullptr);
};

class TOrmelDockTabContainer : public QTabWidget {
public:
    explicit TOrmelDockTabContainer(QWidget* AParent = nullptr);
    // Close buttons on the tabs or none. Buttons taken away go at once: left to a later deletion they
    // would stay drawn where they were while a modal window runs.
    void SetTabsClosable(bool AClosable);
};

enum class TDockKind { Horizontal, Vertical, Tabs };

// Docks the panel into the site: the site's root takes it, or a container of the kind is made around
// the root (the root's own container of that kind takes it at its end).
void DockPanel(TOrmelDockPanel& APanel, TOrmelDockSite& ASite, TDockKind AKind = TDockKind::Tabs);
// Takes the panel out of where it is docked; a container left with one control gives way to it.
void UndockPanel(TOrmelDockPanel& APanel);
// The panel as a tool window of its form (ARect null: where it is).
void FloatPanel(TOrmelDockPanel& APanel, const QRect& ARect = {});

// The controls docked in a site or a container, in order; none for a panel.
std::vector<QWidget*> DockChildren(QWidget* AControl);
// The site, split or tab container the control is docked in; null for an undocked or floating one.
QWidget* DockParent(QWidget* AControl);
TOrmelDockSite* EnclosingDockSite(QWidget* AControl);
// Docked somewhere under a site.
bool IsDocked(const TOrmelDockPanel& APanel);
// Not hidden on purpose (the form may not be shown yet).
bool DockVisible(const QWidget* AControl);

// The sites of the form and the form's panels, in creation order.
std::vector<TOrmelDockSite*> FormDockSites(QWidget& AForm);
std::vector<TOrmelDockPanel*> FormDockPanels(QWidget& AForm);

// The arrangement of the form's sites and floating panels.
QByteArray SaveDockLayoutStream(QWidget& AForm);
// Puts the form's panels as the stream says: a panel the form lacks is made, one the stream does not
// name is left undocked and hidden, a site the form lacks is skipped. Raises for a malformed stream
// with the form unchanged.
void LoadDockLayoutStream(QWidget& AForm, const QByteArray& AStream);

// The sizes: per site and docked control i the section "<site>_<i>", deeper "<section>_<j>", with
// Width, Height and, for tab containers, ActiveChildIndex.
QByteArray SaveDockSizes(QWidget& AForm);
void ApplyDockSizes(QWidget& AForm, const QByteArray& AText);

} // namespace ormel::ui

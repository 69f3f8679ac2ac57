#pragma once
// How the controls of the query, import and export windows run their handlers: an error in the box, an
// abort silently.
#include <QString>
#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace ormel::client::reports {

void Guarded(const std::function<void()>& AClick);
// A named push button running AClick guarded; added to ALayout when one is given.
QPushButton* GuardedButton(
    QWidget* AParent, const char* AName, const QString& ACaption, std::function<void()> AClick, QBoxLayout* ALayout = nullptr);

} // namespace ormel::client::reports

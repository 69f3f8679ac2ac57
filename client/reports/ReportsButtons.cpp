/*
 * Runs click handlers inside a catch that shows a failure in an error box and swallows an abort,
 * and builds push buttons wired that way.
 */
#include "client/reports/ReportsButtons.h"

#include "client/services/core/Services.h"
#include "core/OrmelError.h"

#include <QBoxLayout>
#include <QPushButton>

namespace ormel::client::reports {

void Guarded(const std::function<void()>& AClick)
{
    try {
        AClick();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

QPushButton* GuardedButton(
    QWidget* AParent, const char* AName, const QString& ACaption, std::function<void()> AClick, QBoxLayout* ALayout)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    // AParent is the context object, so destroying it also ends the connection.
    QObject::connect(b, &QPushButton::clicked, AParent, [AClick] { Guarded(AClick); });
    if (ALayout)
        ALayout->addWidget(b);
    return b;
}

} // namespace ormel::client::reports

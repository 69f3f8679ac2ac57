/*
 * Draws the notification log as a scrolling column of panels, oldest at the top. UpdateChat is
 * called when the log grows and when the window is shown, and adds just the entries past
 * FLastPreparedItemCount. That counter is an index into the log, so it holds only while the log is
 * appended to and never shortened or reordered.
 */
#include "client/startup/NotifyMessageForm.h"

#include "client/startup/NotificationCenterClient.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ormel::client {

TNotifyMessageFrm::TNotifyMessageFrm(QWidget* AParent)
    : QWidget(AParent, Qt::Tool)
{
    setObjectName(QStringLiteral("NotifyMessageFrm"));
    setWindowTitle(QStringLiteral("Уведомления"));
    resize(399, 635);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    msgBox = new QScrollArea(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));
    msgBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the width of the view, so long texts wrap instead of running out of
    // sight with the horizontal bar off.
    msgBox->setWidgetResizable(true);
    auto* inner = new QWidget(msgBox);
    FItems = new QVBoxLayout(inner);
    FItems->setContentsMargins(10, 10, 10, 10);
    FItems->setSpacing(10);
    // The stretch stays the last item and pushes the panels to the top.
    FItems->addStretch();
    msgBox->setWidget(inner);
    layout->addWidget(msgBox);
}

void TNotifyMessageFrm::UpdateChat()
{
    // The counter does not move while hidden, so the entries missed are added by the first call
    // after showing.
    if (!isVisible())
        return;
    const QStringList& log = NotificationLog();
    for (; FLastPreparedItemCount < log.size(); ++FLastPreparedItemCount)
        AddMessageItem(log[FLastPreparedItemCount]);
}

void TNotifyMessageFrm::AddMessageItem(const QString& AJson)
{
    // A text that is not a JSON object gives an empty object here, and so a plain panel with no
    // message.
    const QJsonObject o = QJsonDocument::fromJson(AJson.toUtf8()).object();
    const QString type = o.value(QStringLiteral("type")).toString();
    const bool tech = type == QLatin1String("StartTechnicalWork");
    auto* shape = new QFrame;
    shape->setObjectName(QStringLiteral("MessageShape"));
    // The selector by object name keeps the border and background off the labels inside, which are
    // frames too.
    shape->setStyleSheet(tech ? QStringLiteral("#MessageShape { background: #FFF0F0; border: 1px solid #FFBBBB; }")
                              : QStringLiteral("#MessageShape { background: #ECF5FF; border: 1px solid #80D8FF; }"));
    auto* v = new QVBoxLayout(shape);
    auto* title = new QLabel(tech ? QStringLiteral("Уведомление о технических работах")
            : type == QLatin1String("SimpleMessage") ? QStringLiteral("Сообщение от администратора")
                                                     : QStringLiteral("Сообщение"),
        shape);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(tech ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #003E80;"));
    auto* text = new QLabel(o.value(QStringLiteral("message")).toString(), shape);
    text->setWordWrap(true);
    text->setStyleSheet(tech ? QStringLiteral("color: #A80000;") : QStringLiteral("color: #003E80;"));
    auto* time = new QLabel(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), shape);
    time->setAlignment(Qt::AlignRight);
    time->setStyleSheet(QStringLiteral("color: grey;"));
    v->addWidget(title);
    v->addWidget(text);
    v->addWidget(time);
    // Inserted just before the stretch: with two panels present count() is 3, so the third goes to
    // index 2.
    FItems->insertWidget(FItems->count() - 1, shape);
}

} // namespace ormel::client

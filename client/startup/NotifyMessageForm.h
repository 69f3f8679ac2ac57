#pragma once
// The window that lists the server's notices of the run, one panel each.
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace ormel::client {

class TNotifyMessageFrm : public QWidget {
public:
    explicit TNotifyMessageFrm(QWidget* AParent = nullptr);
    QScrollArea* msgBox;
    void UpdateChat(); // the panels of the notices not shown yet

private:
    void AddMessageItem(const QString& AJson);
    QVBoxLayout* FItems;
    int FLastPreparedItemCount = 0;
};

} // namespace ormel::client

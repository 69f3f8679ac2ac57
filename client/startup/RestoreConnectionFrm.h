#pragma once
// The small window shown while the client tries to restore a lost connection.
#include <QWidget>

class QLabel;

namespace ormel::client {

class TRestoreConnectionFrm : public QWidget {
public:
    explicit TRestoreConnectionFrm(QWidget* AParent = nullptr);
    QLabel* Image;
    QLabel* Label;
};

} // namespace ormel::client

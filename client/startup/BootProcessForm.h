#pragma once
// The start-up splash with its progress message and bar.
#include <QWidget>

class QLabel;

namespace ormel::client {

class TBootProcessFrm : public QWidget {
public:
    explicit TBootProcessFrm(QWidget* AParent = nullptr);
    void AnimateShow(); // fades the shown window in

    QLabel* Image;
    QLabel* imgProgress;
    QLabel* LabelMessage;
    QLabel* VerNumLabel;
    QLabel* VerSubNumLabel;
};

// While the splash exists: its message and the bar's width for the percentage.
void SetBootProgress(const QString& AMessage, int APercent);
TBootProcessFrm* BootProcessFrm();
void SetBootProcessFrm(TBootProcessFrm* AFrm);

} // namespace ormel::client

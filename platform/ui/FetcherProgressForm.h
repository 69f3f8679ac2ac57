#pragma once
// The small window the dataset definition checker shows while it works: the component being checked
// and how far the run is.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace ormel::ui {

class TFetcherProgressFrm : public QWidget {
public:
    explicit TFetcherProgressFrm(QWidget* AParent = nullptr);
    QLabel* lbTitle;
    QLabel* lbStatus;
    QProgressBar* ProgressBar;
    // Shows the text and lets the window repaint.
    void SetStatus(const QString& AText);
    // IsMax: the bar's maximum, else its position.
    void SetProgress(int AValue, bool IsMax);
};

} // namespace ormel::ui

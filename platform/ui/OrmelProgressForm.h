#pragma once
// The wait window of long operations: a title, a progress bar and, when the operation can be
// interrupted, a stop button whose click the operation polls through Canceled().
#include <QDialog>
#include <QIcon>
#include <QProgressBar>

class QLabel;
class QToolButton;

namespace ormel::ui {

enum class TOrmelProgressFormType { rpftSimple, rpftCancelable };

// The bar that also receives a grid export's progress.
class TPBExportProgress : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    void OnProgress(int APercent); // a new value repaints at once; the same value does nothing
    int Repaints() const { return FRepaints; }

private:
    int FRepaints = 0;
};

class TOrmelProgressForm : public QDialog {
public:
    explicit TOrmelProgressForm(QWidget* AOwner, TOrmelProgressFormType AFormType = TOrmelProgressFormType::rpftSimple);
    QString Title() const { return FTitleText; }
    void SetTitle(const QString& v);
    QString ShownTitle() const; // cut with an ellipsis to the two lines of the label
    TPBExportProgress* ProgressBar;
    bool Canceled() const { return FCanceled; }
    QList<QIcon>* ImageList = nullptr;
    int StopImageIndex() const { return FStopImageIndex; }
    void SetStopImageIndex(int v);
    QToolButton* StopButton() const { return FStop; }

private:
    QLabel* FTitle;
    QString FTitleText;
    QToolButton* FStop = nullptr;
    bool FCanceled = false;
    int FStopImageIndex = -1;
};

// The description under which the fixed-layout Word export is offered; set by the main window.
QString RTFExportDescription();

} // namespace ormel::ui

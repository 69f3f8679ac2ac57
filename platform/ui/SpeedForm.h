#pragma once
// A small window drawn inside its form: a caption bar with icon and title, a frame, and a scrolling
// client area holding the controls placed on it. It moves by its caption and sizes by its edges, and
// Show or ShowModal pop its client area out into a real window (TTaskBarForm) until it closes.
#include <QDialog>
#include <QIcon>
#include <QPointer>

class QScrollArea;

namespace ormel::ui {

class TTaskBarForm : public QDialog {
public:
    explicit TTaskBarForm(QWidget* AParent = nullptr);
    bool ShowOnTaskBar() const { return FShowOnTaskBar; }
    void SetShowOnTaskBar(bool v);

private:
    bool FShowOnTaskBar = false;
};

class TSpeedForm : public QWidget {
public:
    enum TStyle { dsIcon, dsWindow };
    enum THitTest { htClient, htCaption, htLeft, htRight, htTop, htBottom, htTopLeft, htTopRight, htBottomLeft, htBottomRight };
    static constexpr int kMinWidth = 104, kMinHeight = 28;

    explicit TSpeedForm(QWidget* AParent = nullptr);
    ~TSpeedForm() override;

    QWidget* Panel() const; // the client area: controls go here
    TTaskBarForm* Form() const { return FForm; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int v);
    TStyle Style() const { return FStyle; }
    void SetStyle(TStyle v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    QWidget* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(QWidget* AControl); // only a control lying directly on the client area
    void SetCaption(const QString& v);
    QString Caption() const { return windowTitle(); }
    QIcon Icon;
    bool ShowOnTaskBar = false;
    bool Active() const { return FActive; }

    void Show();
    int ShowModal();
    void Hide();
    void Close();

    THitTest HitTest(const QPoint& P) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void childEvent(QChildEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void MakeForm();
    void TakeBack();
    bool FInit = true; // first: children made while constructing stay where they are
    QScrollArea* FScroll = nullptr;
    QWidget* FClient = nullptr;
    QPointer<TTaskBarForm> FForm;
    QPointer<QWidget> FActiveControl;
    int FModalResult = 0;
    TStyle FStyle = dsWindow;
    bool FVisible = false, FModal = false, FActive = false;
    THitTest FDrag = htClient;
    QPoint FDragStart;
    QRect FDragGeometry;
};

} // namespace ormel::ui

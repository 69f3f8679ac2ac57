#pragma once
// A tab strip whose tabs wrap onto as many lines as its length needs, where a QTabBar would scroll: rows across
// the width for tabs on top or bottom, columns down the height for tabs on the left or right. It draws with the
// style's tab elements, so it looks like the tab bars beside it, and it selects like one: a press on a tab, the
// arrow keys, Home and End.
#include <QTabBar>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace ormel::ui {

// The line of each tab when tabs of these lengths fill lines of length ALine in order; a tab longer than a
// line has one of its own. Empty for no tabs.
std::vector<int> WrapTabLines(const std::vector<int>& ALengths, int ALine);

class TOrmelTabControl : public QWidget {
    Q_OBJECT
public:
    explicit TOrmelTabControl(QWidget* AParent = nullptr);

    int addTab(const QString& AText);
    void removeTab(int AIndex);
    void clear();
    int count() const { return int(FTabs.size()); }
    QString tabText(int AIndex) const;
    void setTabData(int AIndex, const QVariant& AData);
    QVariant tabData(int AIndex) const;
    int currentIndex() const { return FCurrent; }
    void setCurrentIndex(int AIndex);
    QTabBar::Shape shape() const { return FShape; }
    void setShape(QTabBar::Shape AShape);

    // The lines the tabs take at the present size, and where a tab is drawn.
    int lineCount() const;
    QRect tabRect(int AIndex) const;
    int tabAt(const QPoint& APos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !Vertical(); }
    int heightForWidth(int AWidth) const override;

Q_SIGNALS:
    void currentChanged(int AIndex);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct TTab {
        QString Text;
        QVariant Data;
        QRect Rect;
        int Line = 0;
    };
    bool Vertical() const;
    // The tab's natural size along the strip (its length) and across it.
    QSize TabSize(int AIndex) const;
    // The lines and rectangles of every tab for a strip of that length; the strip's thickness.
    int Layout(int ALength, std::vector<TTab>* AInto) const;
    void Relayout();
    void Sync() const;
    void InitOption(QStyleOptionTab& AOpt, int AIndex) const;
    std::vector<TTab> FTabs;
    int FCurrent = -1, FHover = -1, FLines = 0, FLaidLength = -1;
    QTabBar::Shape FShape = QTabBar::RoundedNorth;
};

} // namespace ormel::ui

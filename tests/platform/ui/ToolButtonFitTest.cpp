// A row of tool buttons in a narrow window: the last buttons give up their captions for their icons until the
// row fits, none is squeezed below its size, and they take their captions back as the window widens.
#include "ui/ToolButtonFit.h"
#include "UiTestApp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ormel;

namespace {

struct TButtonRow : test::TWidgetApp {
    QWidget Container;
    QWidget* Row = new QWidget(&Container);
    QWidget* Beside = new QWidget(&Container); // what shares the width with the row
    std::vector<QToolButton*> Buttons;
    TButtonRow()
    {
        auto* outer = new QHBoxLayout(&Container);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSizeConstraint(QLayout::SetNoConstraint); // as narrow as its window, as the main page's bar
        Beside->setFixedWidth(60);
        outer->addWidget(Beside);
        outer->addWidget(Row);
        outer->addStretch(1);
        auto* row = new QHBoxLayout(Row);
        row->setContentsMargins(0, 0, 0, 0);
        for (const char* caption : {"Карточка", "Добавить", "Очистить фильтр", "Массовые операции", "Обновить"}) {
            auto* a = new QAction(Container.style()->standardIcon(QStyle::SP_FileIcon), QString::fromUtf8(caption), &Container);
            auto* b = new QToolButton(Row);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setDefaultAction(a);
            row->addWidget(b);
            Buttons.push_back(b);
        }
        ui::FitToolButtonsToWidth(Container, *Row);
    }
    void ShowAt(int AWidth)
    {
        Container.resize(AWidth, 40);
        Container.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // the styles, "T" for a caption beside the icon, "I" for the icon alone
    std::string Styles() const
    {
        std::string r;
        for (const QToolButton* b : Buttons)
            r += b->toolButtonStyle() == Qt::ToolButtonIconOnly ? 'I' : 'T';
        return r;
    }
    int RowWidth() const
    {
        int w = 0;
        for (const QToolButton* b : Buttons)
            w += b->sizeHint().width() + Row->layout()->spacing();
        return w;
    }
};

TEST(ToolButtonFit, TheLastButtonsShowTheirIconsUntilTheRowFitsAndTakeTheirCaptionsBackWhenItWidens)
{
    TButtonRow r;
    r.ShowAt(2000);
    EXPECT_EQ(r.Styles(), "TTTTT");
    const int whole = r.RowWidth();
    r.ShowAt(60 + whole - 40); // a little short: the last one alone gives its caption up
    EXPECT_EQ(r.Styles(), "TTTTI");
    r.ShowAt(400);
    EXPECT_EQ(r.Styles().back(), 'I');
    EXPECT_LE(r.RowWidth(), 400 - 60 + 5 * r.Row->layout()->spacing()) << r.Styles();
    for (const QToolButton* b : r.Buttons) {
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " is squeezed";
        EXPECT_EQ(b->toolTip(), b->text()) << "an icon alone still names its command";
    }
    // the row settles: fitting again changes nothing
    const std::string settled = r.Styles();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(r.Styles(), settled);
    r.ShowAt(2000);
    EXPECT_EQ(r.Styles(), "TTTTT");
}

} // namespace

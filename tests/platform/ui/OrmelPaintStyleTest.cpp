// The program's style draws the ordinary controls pixel for pixel as its base style does: on the first paint (made
// and kept) and on the next (copied), over plain and shaded backgrounds, in the states a card's controls take.
#include "ui/OrmelPaintStyle.h"
#include "UiFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <memory>

using namespace ormel;
using namespace ormel::ui;

namespace {

// a background the controls stand on whose pixels differ from row to row and column to column
class TShaded : public QWidget {
protected:
    // The gradient runs corner to corner, so a kept drawing that carried the background of one
    // spot to another would differ in colour.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(250, 240, 200));
        g.setColorAt(1, QColor(120, 160, 220));
        p.fillRect(rect(), g);
    }
};

class OrmelPaintStyleTest : public ::testing::Test {
protected:
    // Declared first, so it is built before Form and destroyed after it: Qt allows no QWidget
    // before the QApplication.
    test::TWidgetApp App;
    QWidget Form;
    QLineEdit *Plain = nullptr, *ReadOnly = nullptr, *Disabled = nullptr, *OnShade = nullptr, *OnColour = nullptr;
    QComboBox *Combo = nullptr, *Editable = nullptr;
    QTabWidget* Tabs = nullptr;
    QScrollBar *Vertical = nullptr, *Horizontal = nullptr;
    // The reference is a Fusion instance apart from the one Ours wraps, so the expected images are
    // never drawn through Ours.
    std::unique_ptr<QStyle> Base {QStyleFactory::create(QStringLiteral("Fusion"))};
    std::unique_ptr<TOrmelPaintStyle> Ours {new TOrmelPaintStyle(QStyleFactory::create(QStringLiteral("Fusion")))};

    void SetUp() override
    {
        auto* grid = new QGridLayout(&Form);
        Plain = new QLineEdit(QStringLiteral("Договор аренды"));
        ReadOnly = new QLineEdit(QStringLiteral("12-1"));
        ReadOnly->setReadOnly(true);
        Disabled = new QLineEdit(QStringLiteral("закрыт"));
        Disabled->setEnabled(false);
        Combo = new QComboBox;
        Combo->addItems({QStringLiteral("Аренда"), QStringLiteral("Субаренда")});
        Editable = new QComboBox;
        Editable->setEditable(true);
        Editable->addItem(QStringLiteral("ул. Ленина"));
        grid->addWidget(Plain, 0, 0);
        grid->addWidget(ReadOnly, 0, 1);
        grid->addWidget(Disabled, 1, 0);
        grid->addWidget(new QSpinBox, 1, 1);
        grid->addWidget(Combo, 2, 0);
        grid->addWidget(Editable, 2, 1);
        grid->addWidget(new QDateEdit(QDate(2026, 12, 31)), 3, 0);
        grid->addWidget(new QPushButton(QStringLiteral("Сохранить")), 3, 1);
        auto* shade = new TShaded;
        OnShade = new QLineEdit(shade);
        // A TShaded has no layout, so the editor is placed by hand and the parent needs a minimum
        // size: 7 + 150 and 5 + 22 fit within 170 by 34.
        OnShade->setGeometry(7, 5, 150, 22);
        shade->setMinimumSize(170, 34);
        grid->addWidget(shade, 4, 0);
        // a parent of another colour: an editor of the same size must not take the window-coloured pixels
        auto* coloured = new QWidget;
        // Without this a child widget would not fill itself with the palette's Window colour and
        // the form's background would show through. The editor has the geometry of OnShade, so
        // only the background tells the two apart.
        coloured->setAutoFillBackground(true);
        QPalette pal = coloured->palette();
        pal.setColor(QPalette::Window, QColor(255, 230, 230));
        coloured->setPalette(pal);
        OnColour = new QLineEdit(coloured);
        OnColour->setGeometry(7, 5, 150, 22);
        coloured->setMinimumSize(170, 34);
        grid->addWidget(coloured, 4, 1);
        Tabs = new QTabWidget;
        for (const char* t : {"Договор", "Объекты", "Субъекты", "Платежи"})
            Tabs->addTab(new QLabel(QString::fromUtf8(t)), QString::fromUtf8(t));
        // With the third of four pages current, tabs stand on both sides of the selected one;
        // later cases move to either end.
        Tabs->setCurrentIndex(2);
        grid->addWidget(Tabs, 5, 0, 1, 2);
        Vertical = new QScrollBar(Qt::Vertical);
        Vertical->setRange(0, 40);
        Vertical->setPageStep(10);
        Vertical->setMinimumHeight(120);
        Horizontal = new QScrollBar(Qt::Horizontal);
        Horizontal->setRange(0, 300);
        Horizontal->setValue(120);
        grid->addWidget(Vertical, 0, 2, 6, 1);
        grid->addWidget(Horizontal, 6, 0, 1, 2);
        Form.resize(440, 360);
    }

    // QWidget::setStyle does not reach child widgets, so each is set in turn. findChildren is
    // recursive and also finds the line edits inside the combos and the spin box. The widgets do
    // not take ownership; the fixture keeps both styles.
    void Use(QStyle* AStyle)
    {
        Form.setStyle(AStyle);
        for (QWidget* w : Form.findChildren<QWidget*>())
            w->setStyle(AStyle);
    }
    // Renders the form off screen, so it need not be shown. The image grows with the scale: at 2 a
    // form of 440 by 360 gives 880 by 720 pixels. The fill matters because a new QImage holds
    // undefined pixels, which would make equal drawings compare unequal.
    QImage Shot(QStyle* AStyle, qreal AScale = 1)
    {
        Use(AStyle);
        QImage image(Form.size() * AScale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(AScale, AScale);
        Form.render(&p);
        return image;
    }
};

TEST_F(OrmelPaintStyleTest, ControlsComeOutAsTheBaseStyleDrawsThemFirstAndWhenCopied)
{
    struct TCase {
        const char* Name;
        std::function<void()> Set;
        bool TallPane = false; // the pages' pane too large to keep: made within its region's rectangles
    };
    // The cases run in order on one form and each starts from what the ones before left: the page,
    // focus, ranges and size carry over, so moving or removing a case changes those after it.
    const std::vector<TCase> cases {
        {"as laid out", [] {}},
        {"an editor with the focus, the window active",
            [&] {
                // A widget gets the focus only in an active window, so the events are processed
                // before the shots are taken.
                Form.show();
                Form.activateWindow();
                Plain->setFocus();
                QApplication::processEvents();
            }},
        {"another page current", [&] { Tabs->setCurrentIndex(0); }},
        {"the last page current, the focus in the editable combo",
            [&] {
                Tabs->setCurrentIndex(3);
                Editable->setFocus();
                QApplication::processEvents();
            }},
        {"the scroll bars moved, one to its end",
            [&] {
                Vertical->setValue(40);
                Horizontal->setValue(7);
            }},
        {"a longer range", [&] { Vertical->setRange(0, 400); }},
        {"wider", [&] { Form.resize(560, 360); }},
        {"all disabled", [&] { Form.setEnabled(false); }},
        {"taller, the pane's region less the page that paints its own background",
            [&] {
                // Undoes the case before, which would otherwise leave everything disabled. Page 3
                // is still current from the earlier focus case, so it is the one set to fill its
                // own background.
                Form.setEnabled(true);
                Tabs->widget(3)->setAutoFillBackground(true);
                Form.resize(560, 900);
            },
            true},
        {"taller, the page's background left to the pane", [&] { Tabs->setCurrentIndex(1); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set();
        // Read after the state is set and before any drawing. Ours lives through all the cases, so
        // only the growth of its counters says anything about this one.
        const int copied = Ours->Copied(), clipped = Ours->Clipped();
        const QImage base = Shot(Base.get());
        // The first shot may have to make its drawings, the second finds them kept; both must
        // equal the base image, so an error in making and one in copying fail on different lines.
        EXPECT_EQ(Shot(Ours.get()), base);
        EXPECT_EQ(Shot(Ours.get()), base) << "drawn again from the kept drawings";
        EXPECT_GT(Ours->Copied(), copied);
        if (c.TallPane) {
            EXPECT_GT(Ours->Clipped(), clipped);
        }
    }
    EXPECT_GT(Ours->Kept(), 0);
}

TEST_F(OrmelPaintStyleTest, APainterThatScalesIsLeftToTheBaseStyle)
{
    // The reference is drawn at the same scale, since a form drawn at 1 and enlarged afterwards
    // would have other pixels.
    const QImage base = Shot(Base.get(), 2);
    const int kept = Ours->Kept();
    EXPECT_EQ(Shot(Ours.get(), 2), base);
    EXPECT_EQ(Ours->Kept(), kept) << "nothing kept from a painter that scales";
}

} // namespace

// The in-form window: popping out for a modal run and coming back, the client area, size limits and
// the hit regions of its frame.
#include "ui/SpeedForm.h"
#include "UiFixture.h"

#include <QLineEdit>
#include <QScrollArea>

using namespace ormel;
using namespace ormel::ui;

namespace {

TEST(SpeedFormTest, ModalRunAnswersMinusOneTwiceAndCloseEndsItWithTwo)
{
    test::EnsureWidgetApp();
    QWidget owner;
    owner.resize(600, 400);
    TSpeedForm sf(&owner);
    sf.SetCaption(QStringLiteral("Параметры"));
    auto* edit = new QLineEdit(sf.Panel());
    // Starts at 0, so the -1 expected below can only come from the nested call.
    int second = 0;
    bool hadForm = false;
    // Has to be set up before ShowModal, which blocks: the timer fires inside its event loop.
    // There the nested ShowModal answers -1 without a second run, and Close lets the outer call
    // return 2.
    test::WhenModal([&](QWidget*) {
        hadForm = sf.Form() != nullptr && edit->window() == sf.Form();
        second = sf.ShowModal();
        sf.Close();
    });
    EXPECT_EQ(sf.ShowModal(), 2);
    EXPECT_EQ(second, -1);
    EXPECT_TRUE(hadForm);
    EXPECT_EQ(sf.ModalResult(), 2);
    EXPECT_EQ(sf.Form(), nullptr);
    EXPECT_EQ(edit->window(), &owner); // the controls are back in place
}

TEST(SpeedFormTest, ClientAreaSizeAndActiveControl)
{
    test::EnsureWidgetApp();
    QWidget owner;
    owner.resize(400, 300);
    TSpeedForm sf(&owner);
    sf.SetVisible(true);
    owner.show();
    auto* dropped = new QLineEdit(&sf); // put on the window itself
    // The new child is expected in the panel only after events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped->parentWidget(), sf.Panel());
    sf.SetActiveControl(dropped);
    EXPECT_EQ(sf.ActiveControl(), dropped);
    // Not inside the panel, so making it active must leave the earlier choice in place.
    QLineEdit elsewhere(&owner);
    sf.SetActiveControl(&elsewhere);
    EXPECT_EQ(sf.ActiveControl(), dropped);

    sf.resize(50, 10);
    EXPECT_EQ(sf.size(), QSize(TSpeedForm::kMinWidth, TSpeedForm::kMinHeight));
    sf.resize(200, 150);
    // The frame takes 4 pixels left, right and below and 23 above: 200 - 4 - 4 = 192 wide, 150 -
    // 23 - 4 = 123 high.
    EXPECT_EQ(sf.findChild<QScrollArea*>()->geometry(), QRect(4, 23, 192, 123));

    struct TCase {
        QPoint P;
        TSpeedForm::THitTest Hit;
    };
    // Points for the 200 x 150 window set above. At x = 100, y = 2 is the sizing edge, y = 12 the
    // caption and y = 60 the client area.
    const TCase cases[] = {
        {{1, 1}, TSpeedForm::htTopLeft},
        {{198, 2}, TSpeedForm::htTopRight},
        {{1, 148}, TSpeedForm::htBottomLeft},
        {{198, 148}, TSpeedForm::htBottomRight},
        {{2, 60}, TSpeedForm::htLeft},
        {{198, 60}, TSpeedForm::htRight},
        {{100, 2}, TSpeedForm::htTop},
        {{100, 148}, TSpeedForm::htBottom},
        {{100, 12}, TSpeedForm::htCaption},
        {{100, 60}, TSpeedForm::htClient},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(sf.HitTest(c.P), c.Hit) << c.P.x() << "," << c.P.y();
    EXPECT_FALSE(sf.grab().isNull());

    sf.SetStyle(TSpeedForm::dsIcon);
    EXPECT_FALSE(sf.isVisibleTo(&owner));
    sf.SetStyle(TSpeedForm::dsWindow);
    EXPECT_TRUE(sf.isVisibleTo(&owner));
}

} // namespace

// A form's caption keeps its sizes for the process, and gives the very sizes a plain label gives for the same
// text, font and setting: on its first measuring, when another caption measured it before, and after a change.
#include "ui/CaptionLabel.h"
#include "UiTestApp.h"

#include <QFrame>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace ormel;
using namespace ormel::ui;

namespace {

// Checks that a caption label reports the same size hints as a plain QLabel given the same
// settings. A table of setters drives the first part: one setter is applied to both kinds of label
// under one form, so the plain label acts as the reference. The second part keeps a single pair
// alive and changes its text, then its font, measuring in between.
class CaptionLabelTest : public ::testing::Test {
protected:
    test::TWidgetApp App;
    QWidget Form;
    // Owned by Form, which deletes it as a child; it exists to be the buddy in the mnemonic case.
    QLineEdit* Editor = new QLineEdit(&Form);
};

TEST_F(CaptionLabelTest, ACaptionMeasuresAsAPlainLabelDoesFirstFromItsCacheAndAfterAChange)
{
    struct TCase {
        const char* Name;
        // Run on the plain label and again on each caption, so a setter must leave both in the
        // same state.
        std::function<void(QLabel&)> Set;
    };
    QFont bold = Form.font();
    bold.setBold(true);
    QFont larger = Form.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    const std::vector<TCase> cases {
        {"plain", [](QLabel& l) { l.setText(QStringLiteral("Дата договора")); }},
        {"a mnemonic with a buddy",
            [&](QLabel& l) {
                l.setText(QStringLiteral("&Дата договора"));
                l.setBuddy(Editor);
            }},
        {"the same text without a buddy", [](QLabel& l) { l.setText(QStringLiteral("&Дата договора")); }},
        {"bold",
            [&](QLabel& l) {
                l.setText(QStringLiteral("Дата договора"));
                l.setFont(bold);
            }},
        {"larger",
            [&](QLabel& l) {
                l.setText(QStringLiteral("Дата договора"));
                l.setFont(larger);
            }},
        {"margin and indent",
            [](QLabel& l) {
                l.setText(QStringLiteral("Дата договора"));
                l.setMargin(3);
                l.setIndent(9);
            }},
        {"framed",
            [](QLabel& l) {
                l.setText(QStringLiteral("Дата договора"));
                l.setFrameStyle(QFrame::Box | QFrame::Plain);
                l.setLineWidth(2);
            }},
        {"rich text", [](QLabel& l) { l.setText(QStringLiteral("<b>Дата</b> договора")); }},
        {"wrapped",
            [](QLabel& l) {
                l.setText(QStringLiteral("Дата заключения договора аренды"));
                l.setWordWrap(true);
            }},
        {"selectable",
            [](QLabel& l) {
                l.setText(QStringLiteral("Дата договора"));
                l.setTextInteractionFlags(Qt::TextSelectableByMouse);
            }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QLabel plain(&Form);
        c.Set(plain);
        // Round 0 measures the setting on a new caption, round 1 on another one made after the
        // first is deleted, so a size carried over cannot come from the object itself.
        for (int round = 0; round < 2; ++round) {
            auto* caption = new TCaptionLabel(&Form);
            c.Set(*caption);
            EXPECT_EQ(caption->sizeHint(), plain.sizeHint()) << "round " << round;
            EXPECT_EQ(caption->minimumSizeHint(), plain.minimumSizeHint()) << "round " << round;
            delete caption;
        }
    }

    // one caption changed after it was measured: its text, then its font
    TCaptionLabel caption(QStringLiteral("Дата"), &Form);
    QLabel plain(QStringLiteral("Дата"), &Form);
    EXPECT_EQ(caption.sizeHint(), plain.sizeHint());
    caption.setText(QStringLiteral("Дата окончания договора"));
    plain.setText(caption.text());
    EXPECT_EQ(caption.sizeHint(), plain.sizeHint());
    EXPECT_EQ(caption.minimumSizeHint(), plain.minimumSizeHint());
    // The caption has already been measured with the regular font, so a size kept from then would
    // now be too small.
    caption.setFont(larger);
    plain.setFont(larger);
    EXPECT_EQ(caption.sizeHint(), plain.sizeHint());
    EXPECT_EQ(caption.minimumSizeHint(), plain.minimumSizeHint());
}

} // namespace

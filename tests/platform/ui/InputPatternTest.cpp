// The input pattern of a data editor stands in for the check of its value kind while set, and gives that check
// back when cleared; a pattern set twice leaves only the second.
#include "ui/InputPattern.h"
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"

#include <QLineEdit>
#include <QValidator>

using namespace ormel;
using namespace ormel::ui;

namespace {

bool Typeable(TOrmelDataEditor& AEditor, const char* AText)
{
    auto* line = qobject_cast<QLineEdit*>(AEditor.InnerWidget());
    QString text = QString::fromUtf8(AText);
    int pos = 0;
    return !line->validator() || line->validator()->validate(text, pos) != QValidator::Invalid;
}

TEST(InputPatternTest, APatternStandsInForTheKindsCheckUntilCleared)
{
    test::TPremises p;
    db::TDataSource ds;
    ds.SetDataSet(&p.DS);
    TOrmelDataEditor area;
    area.SetDataSource(&ds);
    area.SetDataField(QStringLiteral("Area")); // a number of two decimals
    ASSERT_TRUE(Typeable(area, "12,345") == false) << "the kind keeps to its decimals";
    EXPECT_TRUE(Typeable(area, "-4"));

    SetInputPattern(area, QStringLiteral("\\d{0,4}([.,]\\d{0,1})?"));
    EXPECT_EQ(InputPattern(area), QStringLiteral("\\d{0,4}([.,]\\d{0,1})?"));
    const struct {
        const char* Text;
        bool Typeable;
    } cases[] = {{"1234,5", true}, {"12,", true}, {"12345", false}, {"1,25", false}, {"-4", false}, {"", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Typeable(area, c.Text), c.Typeable) << c.Text;
        EXPECT_EQ(InputPatternAccepts(area, QString::fromUtf8(c.Text)), c.Typeable) << c.Text;
    }

    SetInputPattern(area, QStringLiteral("\\d{0,2}"));
    EXPECT_FALSE(Typeable(area, "123"));
    EXPECT_TRUE(Typeable(area, "12"));

    SetInputPattern(area, QString());
    EXPECT_TRUE(InputPattern(area).isEmpty());
    EXPECT_TRUE(Typeable(area, "-4")) << "the kind's own check is back";
    EXPECT_FALSE(Typeable(area, "12,345"));
    EXPECT_TRUE(InputPatternAccepts(area, QStringLiteral("anything")));
}

// A value already present is shown again under a new pattern: kept as it is, told whether it keeps to the pattern;
// text the user is typing is not replaced.
TEST(InputPatternTest, APresentValueIsShownAgainUnderTheNewPattern)
{
    test::TPremises p;
    db::TDataSource ds;
    ds.SetDataSet(&p.DS);
    TOrmelDataEditor area;
    area.SetDataSource(&ds);
    area.SetDataField(QStringLiteral("Area"));
    auto* line = qobject_cast<QLineEdit*>(area.InnerWidget());
    ASSERT_NE(line, nullptr);
    const QString shown = line->text();
    ASSERT_FALSE(shown.isEmpty()) << "the premises have an area";

    SetInputPattern(area, QStringLiteral("\\d{0,1}"));
    EXPECT_FALSE(ReapplyInputPattern(area)) << "the area does not keep to one digit";
    EXPECT_EQ(line->text(), shown) << "nothing is cut off the value";

    SetInputPattern(area, QStringLiteral("\\d{0,15}([.,]\\d{0,2})?"));
    EXPECT_TRUE(ReapplyInputPattern(area));
    EXPECT_EQ(line->text(), shown);

    // the field changed meanwhile without the editor's knowing: the present value is what is shown
    line->blockSignals(true);
    line->setText(QStringLiteral("stale"));
    line->blockSignals(false);
    EXPECT_TRUE(ReapplyInputPattern(area));
    EXPECT_EQ(line->text(), shown);
}

} // namespace

// What the program fills for itself once the session of ormdesk runs, used as its code uses it: the
// keyboard the period checks ask, the look the plug-ins ask for, and the payment registers' default
// lease types.
#include "WalkFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/plugins/PluginCore.h"
#include "client/services/checks/RowRules.h"
#include "client/services/core/CardInterfaces.h"
#include "client/shell/StyleHub.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/Field.h"

#include <QGuiApplication>
#include <QPushButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class ProgramFillsTest : public ProgramWalkFixture { };

// Two open periods of one key are refused; the program asks the keyboard whether Shift is held, which lets them
// through (the offscreen platform reports no key held).
TEST_F(ProgramFillsTest, ThePeriodCheckAsksTheKeyboardForShift)
{
    TOrmelClientDataSet rows;
    rows.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    rows.AddField(QStringLiteral("BegDat"), TFieldType::ftDateTime);
    rows.AddField(QStringLiteral("EndDat"), TFieldType::ftDateTime);
    rows.CreateDataSet();
    rows.AppendRecord({Variant(int32_t(1)), Variant(TDateTime::EncodeDate(2019, 1, 1)), Variant::Null()});
    rows.AppendRecord({Variant(int32_t(2)), Variant(TDateTime::EncodeDate(2019, 6, 1)), Variant::Null()});
    services::TCheckSettings& check = services::CheckSettings();
    const bool corrected = check.AutoCorrectCrossPeriods;
    check.AutoCorrectCrossPeriods = false;
    ASSERT_TRUE(check.ShiftDown) << "the program reads the keyboard";
    EXPECT_EQ(check.ShiftDown(), QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    EXPECT_FALSE(services::CheckPeriodsOverlap(&rows));
    check.AutoCorrectCrossPeriods = corrected;
}

// A plug-in's form takes the program's look when it asks for it, and the skin questions are answered by
// the look in use.
TEST_F(ProgramFillsTest, APlugInsFormTakesTheProgramsLookAndItsSkinQuestionsAreAnswered)
{
    IOPUtils* utils = plugins::PluginUtils();
    IOPStyleInfo* style = nullptr;
    ASSERT_EQ(plugins::PluginAppCore()->QueryInterface(IOPStyleInfo::IID, reinterpret_cast<void**>(&style)), OP_S_OK);
    ASSERT_NE(style, nullptr);
    ui::TOrmelStyleConfig& buttons = StyleHub().DefaultStyleContainer.ButtonStyle;
    const ui::TOrmelStyleConfig kept = buttons;
    buttons.FontName = QStringLiteral("DejaVu Serif");
    buttons.FontSize = 13;
    buttons.NativeStyle = false;
    // a panel on the plug-in's form holds the button
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* button = new QPushButton(QStringLiteral("Выполнить"), panel);
    EXPECT_EQ(utils->ApplyStyles(reinterpret_cast<uintptr_t>(&form)), OP_S_OK);
    EXPECT_EQ(button->font().pointSize(), 13);
    EXPECT_EQ(button->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(ui::LookNative(*button));
    buttons = kept;

    OPBool native = 0;
    EXPECT_EQ(style->SkinNativeStyle(&native), OP_S_OK);
    EXPECT_TRUE(native) << "no skin: the platform's own look";
    StyleHub().ApplySkin(false, QString(), QStringLiteral("Default"));
    EXPECT_EQ(style->SkinNativeStyle(&native), OP_S_OK);
    EXPECT_FALSE(native);
    EXPECT_EQ(style->RefreshSkin(), OP_S_OK);
    StyleHub().ApplySkin(true, QString(), QString());
    EXPECT_EQ(style->SkinNativeStyle(&native), OP_S_OK);
    EXPECT_TRUE(native);
    style->Release();
}

// Once the main window knows its user, the payment registers' book holds each register's default lease and
// land-lease types.
TEST_F(ProgramFillsTest, ThePaymentRegistersKnowTheirDefaultLeaseTypesOnceTheSessionStarts)
{
    db::TDataSet& registers = FServices->RefBook(QStringLiteral("SpUNPReestrCDS"));
    ASSERT_TRUE(registers.Active());
    ASSERT_TRUE(registers.Locate(QStringLiteral("ID"), Variant(int32_t(210))));
    EXPECT_EQ(registers.FieldByName(QStringLiteral("ArReestr")).AsString(), QStringLiteral("0"));
    EXPECT_EQ(registers.FieldByName(QStringLiteral("LArReestr")).AsString(), QStringLiteral("157"));
    ASSERT_TRUE(registers.Locate(QStringLiteral("ID"), Variant(int32_t(200))));
    EXPECT_EQ(registers.FieldByName(QStringLiteral("ArReestr")).AsString(), QStringLiteral("113"));
    auto* cds = dynamic_cast<db::TClientDataSet*>(&registers);
    ASSERT_NE(cds, nullptr);
    EXPECT_EQ(cds->ChangeCount(), 0) << "filled in, not changed";
}

} // namespace

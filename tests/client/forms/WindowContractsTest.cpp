// The window contracts: a call is checked against its row before a window is made, by name and type;
// a registration whose Init does not match its row is a problem found at start, naming both.
#include "client/forms/WindowRegistration.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"
#include "db/MemDataSet.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace ormel::client::forms {
namespace {

using services::TWindowArgType;

// Turns the outcome of a call into a string: the message of an EOrmelError, or an empty string
// when the action returns normally. An unrelated exception type is not caught here and fails the
// test, so a matching text also proves the type of the error.
QString ErrorOf(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return {};
}

// A window that keeps what its Init was given.
class TYearWindow : public services::IServiceWindow {
public:
    // The arguments go into a static member because the opener makes the window from its factory
    // and the test never holds the object.
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
    {
        Args = AArgs;
        return true;
    }
    int ShowModal() override { return 1; }
    static inline VariantArray Args;
};

TEST(WindowContractsTest, ACallThatDoesNotMatchItsRowFailsNamingTheWindowAndTheArgument)
{
    // The name has a row in the contract table that asks for one integer, Year. The calls below
    // each break that row in a different way.
    services::RegisterServiceWindow(QStringLiteral("TIncomeForecastingSpisFrm"), [] { return std::make_unique<TYearWindow>(); });
    const QString w = QStringLiteral("TIncomeForecastingSpisFrm");
    EXPECT_EQ(ErrorOf([&] { services::OpenServiceWindow(w, {}); }),
        QStringLiteral("Окно \"TIncomeForecastingSpisFrm\": не передан аргумент \"Year\""));
    // Text is not converted: "2024" is refused although it consists of digits.
    EXPECT_EQ(ErrorOf([&] {
        services::OpenServiceWindow(w, {{"Year", QStringLiteral("2024")}});
    }),
        QStringLiteral("Окно \"TIncomeForecastingSpisFrm\": аргумент \"Year\" должен быть типа \"целое\""));
    // Year is right here, so the message falls on the argument the row does not know.
    EXPECT_EQ(ErrorOf([&] {
        services::OpenServiceWindow(w, {{"Year", 2024}, {"Month", 5}});
    }),
        QStringLiteral("Окно \"TIncomeForecastingSpisFrm\": аргумент \"Month\" не предусмотрен"));
    db::TMemDataSet ds;
    // A dataset passed where a value is due gives the same type message as a text does.
    EXPECT_EQ(ErrorOf([&] {
        services::OpenServiceWindow(w, {{"Year", &ds}});
    }),
        QStringLiteral("Окно \"TIncomeForecastingSpisFrm\": аргумент \"Year\" должен быть типа \"целое\""));
    EXPECT_EQ(ErrorOf([&] { services::OpenServiceWindow(QStringLiteral("TNoSuchFrm"), {}); }),
        QStringLiteral("Окно \"TNoSuchFrm\" не описано"));
    // Emptied first, so that the one value counted below can only come from this call.
    TYearWindow::Args.clear();
    EXPECT_TRUE(services::OpenServiceWindow(w, {{"Year", 2024}}));
    ASSERT_EQ(TYearWindow::Args.size(), 1u);
    EXPECT_EQ(TYearWindow::Args[0].AsInteger(), 2024);
    // The registration lives outside the test body; left in place, this factory would still stand
    // for the class name that a later test registers again.
    services::UnregisterServiceWindows();
}

TEST(WindowContractsTest, ArgumentsGoToTheWindowInItsOrderAndOptionalOnesAtTheEndAreLeftOut)
{
    db::TMemDataSet row;
    // Five arguments come in an order that is not the window's. The check splits them into four
    // values and one dataset and sorts the values: ObjID, passed last, becomes Values[0] = 7, and
    // Mode, passed first, becomes Values[3] = 1.
    const services::TWindowCall call = services::CheckWindowCall(QStringLiteral("TAppartCardFrm"), QStringLiteral("ObjectCard"),
        {{"Mode", 1}, {"Row", &row}, {"ReestrMenuID", -20}, {"Reestr", 20}, {"ObjID", 7}});
    ASSERT_EQ(call.Values.size(), 4u);
    EXPECT_EQ(call.Values[0].AsInteger(), 7);
    EXPECT_EQ(call.Values[3].AsInteger(), 1);
    // A dataset travels as a pointer in its own list and takes no place among the values.
    ASSERT_EQ(call.DataSets.size(), 1u);
    EXPECT_EQ(call.DataSets[0], &row);
    // The list ends after the two arguments given; it is not padded with nulls for the optional
    // ones left out.
    const services::TWindowCall shorter = services::CheckWindowCall(QStringLiteral("TAllReestrSpisFrm"), QString(),
        {{"Caption", QStringLiteral("Все")}, {"WhereSQL", QStringLiteral("1=1")}});
    EXPECT_EQ(shorter.Values.size(), 2u);
    // a null passes any type, as the windows read it
    EXPECT_NO_THROW(services::CheckWindowCall(QStringLiteral("TMapInfoFrm"), QString(),
        {{"Objects", Variant::Null()}, {"Address", Variant::Null()}, {"Area", Variant::Null()}}));
    // the card windows take their entry's name first
    const services::TWindowCall embedded
        = services::CheckWindowCall(QStringLiteral("TMassOperFrm"), QStringLiteral("Embedded"), {{"DataSet", &row}});
    // The only argument is a dataset, so the single value is the entry's name itself. The
    // ObjectCard call above has 7 in that place, so not every entry passes its name on.
    ASSERT_EQ(embedded.Values.size(), 1u);
    EXPECT_EQ(embedded.Values[0].AsString(), QStringLiteral("Embedded"));
}

// Two windows registered against the same row: one whose Init matches, one whose does not.
class TGoodYearFrm : public ui::TOrmelForm {
public:
    using ui::TOrmelForm::TOrmelForm;
    // The result follows the argument, so the test can see both answers come back: 2025 gives
    // true, -1 gives false.
    bool Init(int Year)
    {
        LastYear = Year;
        return Year > 0;
    }
    static inline int LastYear = 0;
};

// Only the parameter types of Init matter here: a text and a flag against a row that asks for an
// integer.
class TBadYearFrm : public ui::TOrmelForm {
public:
    using ui::TOrmelForm::TOrmelForm;
    bool Init(const QString&, bool) { return true; }
};

TEST(WindowContractsTest, ARegistrationIsCheckedAgainstItsRowAndCallsInitTyped)
{
    // QApplication keeps references to argc and argv for its whole life, and this one is never
    // deleted, so they must be static.
    static int argc = 1;
    static char name[] = "ormel_client_forms_tests";
    static char* argv[] = {name, nullptr};
    // A process may hold only one QApplication, and widgets need it. The platform variable has to
    // be set before the constructor reads it; "offscreen" lets the test run without a display.
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    // The first entry fits its row, the second gives the same window other types, the third has no
    // row. Two problems are expected, in the order of the entries.
    const std::vector<TWindowRegistrationInfo> regs = {
        {QStringLiteral("TIncomeForecastingSpisFrm"), QString(), {TWindowArgType::Int}},
        {QStringLiteral("TIncomeForecastingSpisFrm"), QString(), {TWindowArgType::Text, TWindowArgType::Bool}},
        {QStringLiteral("TNotInTheTableFrm"), QString(), {}},
    };
    const QStringList problems = WindowRegistrationProblems(regs);
    ASSERT_EQ(problems.size(), 2) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(problems[0],
        QStringLiteral("Окно \"TIncomeForecastingSpisFrm\": Init (строка, логическое) не совпадает с описанием "
                       "\"TIncomeForecastingSpisFrm\" (целое)"));
    EXPECT_EQ(problems[1], QStringLiteral("Окно \"TNotInTheTableFrm\" зарегистрировано, но не описано в таблице окон"));

    // what the registration gives the opener: the window's own Init with its typed arguments
    const TWindowRegistration<decltype(&TGoodYearFrm::Init)> good("TIncomeForecastingSpisFrm", "", &TGoodYearFrm::Init);
    // Constructing the registration object is enough: the name can be created with no further
    // call.
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(QStringLiteral("TIncomeForecastingSpisFrm"));
    // The named argument passes the row's check and reaches Init as a plain int.
    EXPECT_TRUE(services::InitServiceWindow(*w, QStringLiteral("TIncomeForecastingSpisFrm"), QString(), {{"Year", 2025}}));
    EXPECT_EQ(TGoodYearFrm::LastYear, 2025);
    // The opener sees only IServiceWindow; the form itself is reached through Widget().
    EXPECT_NE(dynamic_cast<TGoodYearFrm*>(w->Widget()), nullptr);
    // -1 is a valid integer for the row, so nothing is thrown and the false of the window's own
    // Init is handed back.
    EXPECT_FALSE(services::InitServiceWindow(*w, QStringLiteral("TIncomeForecastingSpisFrm"), QString(), {{"Year", -1}}));
    // Registering a mismatched Init does not throw by itself; the error comes when
    // CheckWindowRegistrations runs.
    const TWindowRegistration<decltype(&TBadYearFrm::Init)> bad("TIncomeForecastingSpisFrm", "", &TBadYearFrm::Init);
    EXPECT_NE(ErrorOf([] { CheckWindowRegistrations(); }).indexOf(QStringLiteral("Init (строка, логическое)")), -1);
    services::UnregisterServiceWindows();
}

// A row that no registration fills is named by its window and entry; a class's registration fills none of its
// other entries.
TEST(WindowContractsTest, ARowThatNoWindowRegisteredIsNamedByItsWindowAndEntry)
{
    // The registrations are built from the table itself, so each row is filled with its own types
    // and both checks must find nothing. One entry is then cleared to make a single gap.
    std::vector<TWindowRegistrationInfo> regs;
    for (const services::TWindowContract& c : services::WindowContracts()) {
        std::vector<TWindowArgType> types;
        for (const services::TWindowArgDesc& a : c.Args)
            types.push_back(a.Type);
        regs.push_back({QString::fromLatin1(c.ClassName), QString::fromLatin1(c.Entry), types});
    }
    EXPECT_TRUE(UnregisteredWindowContracts(regs).isEmpty());
    EXPECT_TRUE(WindowRegistrationProblems(regs).isEmpty());
    // the object-tree card registered as a class, not at its entry
    for (TWindowRegistrationInfo& r : regs)
        if (r.ClassName == QLatin1String("TCardFrm") && r.Entry == QLatin1String("FirstInit"))
            r.Entry.clear();
    const QStringList missing = UnregisteredWindowContracts(regs);
    EXPECT_EQ(
        missing, QStringList {QStringLiteral("Окно \"TCardFrm.FirstInit\" описано в таблице окон, но не зарегистрировано")});
}

} // namespace
} // namespace ormel::client::forms

// One application object for the whole program, on the offscreen platform: the window tests need it
// and the folder table reads the program's folder from it.
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class TAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int Argc = 1;
        static char Name[] = "ormel_installer_tests";
        static char* Argv[] = {Name, nullptr};
        App = new QApplication(Argc, Argv);
    }
    QApplication* App = nullptr;
};
[[maybe_unused]] auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TAppEnvironment);
} // namespace

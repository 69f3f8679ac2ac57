// Each test of this program starts from the program's own registrations (service windows, detail form
// classes, dock forms) and register filter, whatever the test before it registered, cleared or installed,
// with no window of an earlier test still shown and no step of one still waiting for its window: the
// tests run in one process when they are run together. A filter window installed by one test would open
// modally, with nobody to answer it, in the next test's main window.
#include "MainWindowFixture.h"
#include "client/forms/DetailFormRegistry.h"
#include "client/services/core/ServiceWindowRegistry.h"
#include "client/shell/Docking.h"
#include "client/shell/MainReestrPage.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class TRegistrationsKept : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (FSaved)
            return;
        FWindows = ormel::client::services::SavedServiceWindows();
        FClasses = ormel::client::forms::SavedDetailFormClasses();
        FDocks = ormel::client::SavedDockRegistrations();
        FFilter = ormel::client::ReestrFilter();
        FSaved = true;
    }
    void OnTestEnd(const ::testing::TestInfo& ATest) override
    {
        ormel::test::CancelPendingSteps();
        // hidden, not closed: closing may ask a question that nobody is left to answer
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                std::fprintf(stderr, "%s.%s left %s \"%s\" shown\n", ATest.test_suite_name(), ATest.name(),
                    w->metaObject()->className(), qPrintable(w->windowTitle()));
                w->hide();
            }
        ormel::client::services::RestoreServiceWindows(FWindows);
        ormel::client::forms::RestoreDetailFormClasses(FClasses);
        ormel::client::RestoreDockRegistrations(FDocks);
        ormel::client::SetReestrFilter(FFilter);
    }

private:
    bool FSaved = false;
    ormel::client::services::TServiceWindowRegistry FWindows;
    ormel::client::forms::TDetailFormClassRegistry FClasses;
    ormel::client::TDockRegistrations FDocks;
    ormel::client::TReestrFilter FFilter;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TRegistrationsKept);
    return true;
}();

} // namespace

// Each test of this program starts from the program's own window registrations, whatever the test before
// it registered or cleared: the tests run in one process when they are run together.
#include "client/services/core/ServiceWindowRegistry.h"

#include <gtest/gtest.h>

namespace {

class TRegistrationsKept : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (FSaved.isEmpty())
            FSaved = ormel::client::services::SavedServiceWindows();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { ormel::client::services::RestoreServiceWindows(FSaved); }

private:
    ormel::client::services::TServiceWindowRegistry FSaved;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TRegistrationsKept);
    return true;
}();

} // namespace

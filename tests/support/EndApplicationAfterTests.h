#pragma once
// A test program that starts the web engine ends its application object after its last test, as the
// program ends its own before it exits: the engine's threads stop only with the application object, and
// left running they race the program's statics as it exits.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <utility>

namespace ormel::test {

inline void EndApplicationAfterTests()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    struct TEnd : ::testing::Environment {
        void TearDown() override { delete QCoreApplication::instance(); }
    };
    ::testing::AddGlobalTestEnvironment(new TEnd);
}

} // namespace ormel::test

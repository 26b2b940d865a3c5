// A test binary's main: registers the components, actions, asset checks and modules of the
// libraries its tests load (their registerAll), then runs the tests.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

namespace swtest {

inline int runTests(int argc, char** argv, std::initializer_list<void (*)()> registrations) {
    ::testing::InitGoogleTest(&argc, argv);
    for (void (*registerAll)() : registrations) registerAll();
    return RUN_ALL_TESTS();
}

}  // namespace swtest

// Programmer-error checks: on in debug and sanitizer builds (a failure logs and aborts), compiled
// out in release without evaluating their condition.
#include <gtest/gtest.h>

#include "platform/core/Assert.h"

TEST(Assert, FailingCheckAbortsNamingConditionAndMessageOnlyWhenOn) {
    int evaluated = 0;
    SW_ASSERT((++evaluated, true), "a holding check");
    EXPECT_EQ(evaluated, SW_ASSERTS_ON ? 1 : 0);
#if SW_ASSERTS_ON
    EXPECT_DEATH(SW_ASSERT(evaluated == 7, "counted seven"), "assertion failed: evaluated == 7 \\(counted seven\\)");
#else
    SW_ASSERT(evaluated == 7, "counted seven");  // compiled out: nothing happens
    SUCCEED();
#endif
}

/*
 * Checks how BenchSmokeRun() reads SHURIKEN_BENCH_SMOKE: unset, empty and "0" mean no short run,
 * "1" and "yes" ask for one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/testing/bench_smoke.h"

namespace engine::testing {
namespace {

TEST(BenchSmoke, OnlyASetNonZeroValueAsksForTheShortRun) {
  struct Case {
    const char* value;  // nullptr: unset
    bool smoke;
  };
  const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value) {
      setenv("SHURIKEN_BENCH_SMOKE", c.value, 1);
    } else {
      unsetenv("SHURIKEN_BENCH_SMOKE");
    }
    EXPECT_EQ(BenchSmokeRun(), c.smoke);
  }
  // The environment belongs to the whole process, so the last case's value must not stay behind.
  unsetenv("SHURIKEN_BENCH_SMOKE");
}

}  // namespace
}  // namespace engine::testing

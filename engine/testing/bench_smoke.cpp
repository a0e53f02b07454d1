/*
 * Reads an environment variable afresh on each call to choose short benchmark runs.
 */
#include "engine/testing/bench_smoke.h"

#include <cstdlib>
#include <cstring>

namespace engine::testing {

bool BenchSmokeRun() {
  const char* value = std::getenv("SHURIKEN_BENCH_SMOKE");
  return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace engine::testing

#pragma once
/// Benchmark run length: SHURIKEN_BENCH_SMOKE=1 (scripts/test) asks for a short smoke run;
/// unset, empty or "0" means a full run.

namespace engine::testing {

bool BenchSmokeRun();

}  // namespace engine::testing

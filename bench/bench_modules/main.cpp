// Entry point shared by every module benchmark of this program.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();

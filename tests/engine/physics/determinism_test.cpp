#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/physics/match_scene.h"

namespace engine::physics::test {
namespace {

// Every body's exact world pose and the contact counts after `frames` frames.
std::uint64_t PlayAndHash(int frames) {
  testing::Harness h;
  bench::MatchScene scene(h.world());
  h.StepFrames(frames);
  bench::PoseHash hash;
  hash.Add(scene.PoseHash());
  const bench::ContactTotals& t = scene.totals();
  for (std::uint64_t n : {t.triggerEnter, t.triggerStay, t.triggerExit, t.collisionEnter, t.collisionExit}) {
    hash.Add(n);
  }
  return hash.value();
}

TEST(Determinism, SameSceneSameStateAlsoOnParallelThreads) {
  constexpr int kFrames = 900;
  const std::uint64_t reference = PlayAndHash(kFrames);
  EXPECT_EQ(PlayAndHash(kFrames), reference);
  std::vector<std::uint64_t> results(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] { results[i] = PlayAndHash(kFrames); });
  }
  for (std::thread& t : threads) t.join();
  for (std::uint64_t r : results) EXPECT_EQ(r, reference);
  EXPECT_NE(PlayAndHash(kFrames + 3), reference);  // two more fixed steps: the hash sees play move on
}

}  // namespace
}  // namespace engine::physics::test

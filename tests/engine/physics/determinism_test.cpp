#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/testing/physics/match_scene.h"
#include "engine/core/game_object.h"
#include "engine/testing/harness.h"

namespace engine::physics::test {
namespace {

// FNV-1a over the exact bits of every object's world pose.
std::uint64_t PlayAndHash(int frames) {
  testing::Harness h;
  bench::MatchScene scene(h.world());
  h.StepFrames(frames);
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
  };
  std::vector<GameObject*> objects;
  for (const char* name : {"Ball", "Keeper0", "Character0", "Character3", "Character7"}) {
    const GameObject* o = h.world().Find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) continue;
    const glm::vec3 p = o->transform().position();
    const glm::quat r = o->transform().rotation();
    for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) mix(v);
  }
  const bench::ContactTotals& t = scene.totals();
  for (std::uint64_t n : {t.triggerEnter, t.triggerStay, t.triggerExit, t.collisionEnter, t.collisionExit}) {
    mix(static_cast<float>(n));
  }
  return hash;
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

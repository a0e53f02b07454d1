// A writer killed with SIGKILL at an arbitrary moment must not lose any set it reported done.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"
#include "store_test_support.h"

namespace engine::store {
namespace {

using testing::CapturedLog;
using testing::TempDir;

std::int32_t ValueFor(int round, std::int32_t index) { return round * 1'000'000 + index; }
std::string KeyFor(std::int32_t index) { return "k" + std::to_string(index); }

/// Child side: writes k0, k1, ... and reports each index through `out` once its set returned true.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int out) {
  Logger log("crash-writer", false);
  auto store = KeyValueStore::Open(dir, log);
  for (std::int32_t i = 0; i < 1'000'000; ++i) {
    // Every third set is a string, so that both value paths are exercised under the kill.
    const bool ok = i % 3 == 2 ? store->SetString(KeyFor(i), std::to_string(ValueFor(round, i)))
                               : store->SetInt(KeyFor(i), ValueFor(round, i));
    const std::int32_t report = ok ? i : -1;
    if (write(out, &report, sizeof report) != sizeof report || !ok) _exit(1);
  }
  _exit(0);
}

TEST(KeyValueStoreCrash, KilledWriterLosesNoReportedSet) {
  TempDir dir;
  constexpr int kRounds = 5;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(dir.path(), round, fds[1]);
    }
    close(fds[1]);

    // Kill after a different number of reports each round; the child is mid-way through later sets.
    const int killAfter = 150 + 113 * round;
    std::vector<std::int32_t> reported;
    std::int32_t index = 0;
    bool killed = false;
    while (read(fds[0], &index, sizeof index) == sizeof index) {
      reported.push_back(index);
      if (!killed && static_cast<int>(reported.size()) == killAfter) {
        kill(child, SIGKILL);
        killed = true;
      }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer stopped early, status " << status;
    ASSERT_GE(static_cast<int>(reported.size()), killAfter);
    ASSERT_EQ(reported.back(), static_cast<std::int32_t>(reported.size()) - 1) << "a set failed in the writer";

    CapturedLog log;
    auto store = KeyValueStore::Open(dir.path(), log);
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warn), 0);
    int lost = 0;
    for (const std::int32_t i : reported) {
      const bool found = i % 3 == 2 ? store->GetString(KeyFor(i)) == std::to_string(ValueFor(round, i))
                                    : store->GetInt(KeyFor(i), -1) == ValueFor(round, i);
      lost += found ? 0 : 1;
    }
    EXPECT_EQ(lost, 0) << "of " << reported.size() << " reported sets";
  }
}

}  // namespace
}  // namespace engine::store

// Headless runs of the built game: the JSON report on stdout, the same for the same command;
// save directories that cannot be used refused before the store opens; a corrupt store moved
// aside; a batch killed at any moment leaves a sound store; sessions posted to the real
// development game service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/game-service/game_service.h"
#include "engine/testing/run_program.h"
#include "engine/testing/temp_dir.h"
#include "game/services/analytics_keys.h"

// POSIX leaves this declaration to the program; posix_spawn takes it below so that the child
// inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::testing::ProgramResult;
using engine::testing::RunProgram;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAreArray;

// Takes the arguments by value, so adding the data directory does not change the caller's list,
// which some tests run twice.
ProgramResult RunGame(std::vector<std::string> args) {
  args.insert(args.end(), {"--data", SHURIKEN_DATA_DIR});
  return RunProgram(SHURIKEN_CUP_BINARY, args);
}

// Binary mode keeps database bytes exactly as stored. A file that cannot be opened reads as an
// empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// ordered_json keeps the document's order, so comparing this list with ElementsAreArray checks the
// order of the keys as well as their names.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

/// The report without its timing (the only part that may differ between two runs).
Json WithoutTiming(Json report) {
  // Works on a copy, so the caller's report keeps its timing.
  report.erase("timing");
  return report;
}

TEST(HeadlessCli, PrintsOneJsonReportOnStdoutAndTheSameOneForTheSameCommand) {
  const std::vector<std::string> command = {"--headless", "--matches", "2", "--seed", "4", "--json"};
  const ProgramResult first = RunGame(command);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Json report = Json::parse(first.out);  // stdout holds the document and nothing else
  EXPECT_THAT(Keys(report), ElementsAreArray({"version", "seed", "matches", "summary", "timing"}));
  EXPECT_EQ(report["seed"], 4);
  ASSERT_EQ(report["matches"].size(), 2u);
  for (const Json& match : report["matches"]) {
    EXPECT_THAT(Keys(match),
                ElementsAreArray({"index", "seed", "level", "map", "result", "score", "goals", "half_time", "frames",
                                  "game_seconds", "passes", "shots", "tackles", "knockdowns", "spells",
                                  "possession_changes", "longest_stuck_ball_s", "interstitials", "errors"}));
    EXPECT_THAT(match["result"].get<std::string>(), ::testing::AnyOf("WIN", "LOSE"));
    EXPECT_EQ(match["errors"], 0);
  }
  const Json& second = report["matches"][1];
  const Json& opener = report["matches"][0];
  // For example, an opener won at level 1 puts the second match at level 2; a lost one leaves it
  // at level 1.
  EXPECT_EQ(second["level"], opener["level"].get<int>() + (opener["result"] == "WIN" ? 1 : 0))
      << "a career: the level advances after a win";
  // Checked on its own, since the comparison below drops the timing.
  EXPECT_GT(report["timing"]["realtime_factor"].get<double>(), 0.0);

  const ProgramResult again = RunGame(command);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(WithoutTiming(Json::parse(again.out)), WithoutTiming(report));
}

TEST(HeadlessCli, SaveDirectoriesThatCannotBeUsedExitTwoWithOneLine) {
  engine::testing::TempDir dir;
  dir.Write("plain-file", "x");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // The plain file stands first where the directory should be, then as the parent of one, which no
  // directory can be created under. The third directory is usable and is refused only for its
  // combination with --jobs.
  const std::vector<Case> cases = {
      {{"--save", (dir / "plain-file").string()}, "is not a directory"},
      {{"--save", (dir / "plain-file" / "below").string()}, "cannot be created"},
      {{"--save", dir.path().string(), "--jobs", "2"}, "--save cannot go with --jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> args = {"--headless", "--matches", "1", "--seed", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult result = RunGame(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find("--save"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
  }
  EXPECT_EQ(Read(dir / "plain-file"), "x");
}

TEST(HeadlessCli, BadFlagsBesideAnExistingSaveLeaveItUntouched) {
  engine::testing::TempDir dir;
  // A good run first, so that there is a real store for the refused runs to leave alone.
  ASSERT_EQ(RunGame({"--headless", "--matches", "1", "--seed", "5", "--save", dir.path().string()}).exitCode, 0);
  const std::string before = Read(dir / "store.db");
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path());
  // The first four are bad by themselves; "--jobs 2" is refused only because --save is present.
  const std::vector<std::vector<std::string>> cases = {
      {"--level", "0"}, {"--matches", "-3"}, {"--seed", "many"}, {"--bogus"}, {"--jobs", "2"}};
  for (const std::vector<std::string>& bad : cases) {
    SCOPED_TRACE(bad.front());
    std::vector<std::string> args = {"--headless", "--matches", "2", "--save", dir.path().string()};
    // The bad flags go last, so "--matches -3" follows a good "--matches 2" and must still be
    // refused.
    args.insert(args.end(), bad.begin(), bad.end());
    const ProgramResult result = RunGame(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(Read(dir / "store.db"), before);
    std::vector<fs::path> now;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) now.push_back(entry.path());
    EXPECT_EQ(now.size(), files.size()) << "no file added or removed";
  }
}

// Permissions mean nothing to root: this case runs as an ordinary user (tests/CMakeLists.txt).
TEST(HeadlessCliUnprivileged, AReadOnlySaveDirectoryIsRefusedAndItsStoreIsUnchanged) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  engine::testing::TempDir dir;
  // A real store from a first run, then the directory made read-only.
  ASSERT_EQ(RunGame({"--headless", "--matches", "1", "--seed", "2", "--save", dir.path().string()}).exitCode, 0);
  const std::string before = Read(dir / "store.db");
  // Read and execute still allow listing the directory and opening the store, but no file can be
  // created in it, such as the journal SQLite needs for writing.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const ProgramResult result = RunGame({"--headless", "--matches", "1", "--seed", "2", "--save", dir.path().string()});
  // Write permission comes back before the checks, so the temporary directory can be removed
  // whatever they find.
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_NE(result.err.find("cannot be written"), std::string::npos) << result.err;
  EXPECT_EQ(Read(dir / "store.db"), before);
}

TEST(HeadlessCli, ACorruptStoreIsMovedAsideAndTheCareerStartsAtLevelOne) {
  engine::testing::TempDir dir;
  // An SQLite database starts with a fixed header, which this text lacks, so the file cannot be
  // taken for a store.
  const std::string garbage = "this is not an SQLite database, only bytes";
  dir.Write("store.db", garbage);
  const ProgramResult result =
      RunGame({"--headless", "--matches", "1", "--seed", "3", "--json", "--save", dir.path().string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("is not a valid store"), std::string::npos) << result.err;
  // The warning goes to stderr, so stdout must still parse as one report.
  EXPECT_EQ(Json::parse(result.out)["matches"][0]["level"], 1);
  std::vector<fs::path> aside;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    // Only the prefix is matched, because the rest of the name is not fixed here.
    if (entry.path().filename().string().rfind("store.db.corrupt-", 0) == 0) aside.push_back(entry.path());
  }
  // Fatal, because the next line reads the first element.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Read(aside[0]), garbage) << "nothing is lost";
}

/// The game started with its stderr on a pipe, read line by line; SIGKILL on request.
class RunningGame {
 public:
  // Starts the child with stdin and stdout on /dev/null and stderr on the pipe. Throws when the
  // pipe or the process cannot be made.
  explicit RunningGame(const std::vector<std::string>& args) {
    int fds[2];
    // Both ends close in the child at exec; the copy made by dup2 as its stderr does not carry the
    // flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    _err = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // argv points into these strings, so the list must be complete before the pointers are taken:
    // a later insert could move them.
    std::vector<std::string> all = {SHURIKEN_CUP_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--data", SHURIKEN_DATA_DIR});
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Returns an error number, 0 on success, instead of setting errno; it is kept so that the
    // clean-up below runs in both cases.
    const int spawned = posix_spawn(&_pid, SHURIKEN_CUP_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would never report the end of the stream
    // after the child exits.
    close(fds[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " SHURIKEN_CUP_BINARY);
  }
  // Ends the child even when a fatal check left the test early.
  ~RunningGame() {
    Kill();
    close(_err);
  }

  /// The next stderr line (without its newline), or nothing once the program closed stderr.
  std::optional<std::string> NextLine() {
    // Looks in the buffer before reading, since one read may bring several lines or part of one.
    // With "a\nb" buffered it returns "a" and keeps "b" until its newline arrives.
    for (;;) {
      const std::size_t end = _buffer.find('\n');
      if (end != std::string::npos) {
        std::string line = _buffer.substr(0, end);
        _buffer.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const ssize_t n = read(_err, chunk, sizeof chunk);
      // A signal interrupted the read before any data came, so it is tried again.
      if (n < 0 && errno == EINTR) continue;
      // End of stream or a read error; text left without a newline is not returned.
      if (n <= 0) return std::nullopt;
      _buffer.append(chunk, static_cast<std::size_t>(n));
    }
  }

  void Kill() {
    // Makes a second call do nothing, as when the destructor follows an explicit Kill. It also
    // keeps kill from getting 0, which would signal the test's own process group.
    if (_pid <= 0) return;
    kill(_pid, SIGKILL);
    int status = 0;
    // Waits until the process is really gone, so nothing writes to the store when the test opens
    // it, and no zombie remains.
    waitpid(_pid, &status, 0);
    _pid = 0;
  }

 private:
  pid_t _pid = 0;
  int _err = -1;
  std::string _buffer;
};

TEST(HeadlessCli, ABatchKilledMidwayLeavesASoundStoreAtALevelItReached) {
  engine::testing::TempDir dir;
  RunningGame game(
      {"--headless", "--matches", "1000", "--seed", "8", "--save", dir.path().string(), "--log-level", "info"});
  // Kill it once three matches have finished (the fourth is then in progress).
  int finished = 0;
  // Level and result of the latest finished match, from which the level expected in the store is
  // worked out.
  int lastLevel = 0;
  bool lastWon = false;
  while (finished < 3) {
    const std::optional<std::string> line = game.NextLine();
    // Nothing back means that stderr closed before three matches were reported, so there would be
    // no batch in progress to kill.
    ASSERT_TRUE(line.has_value()) << "the run ended early";
    const std::size_t at = line->find("] match ");
    // Other log lines are passed over; only a line with both marks counts as a finished match.
    if (at == std::string::npos || line->find(" at level ") == std::string::npos) continue;
    ++finished;
    // " at level " has 10 characters, so the number starts right after it; stoi stops at the first
    // character that is not a digit.
    lastLevel = std::stoi(line->substr(line->find(" at level ") + 10));
    lastWon = line->find(": WIN ") != std::string::npos;
  }
  game.Kill();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::string check;
  // Stays -1 when the store has no such row, which then fails the lower bound below.
  int level = -1;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        // Any other value would make sqlite3_exec abort the query.
        return 0;
      },
      &check, nullptr);
  sqlite3_exec(
      db, "SELECT value FROM kv WHERE key = 'LEVEL1'",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::stoi(values[0]);
        return 0;
      },
      &level, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(check, "ok");
  // The level after the last reported match, or one more if the match in progress was won.
  const int after = lastLevel + (lastWon ? 1 : 0);
  // For example, a third match won at level 2 gives 3, so the store may hold 3 or 4; after a loss
  // at level 2 it may hold 2 or 3.
  EXPECT_GE(level, after);
  EXPECT_LE(level, after + 1);
}

TEST(HeadlessCli, AWonMatchPostsItsSessionToTheGameServiceAtQuit) {
  engine::testing::TempDir serverData;
  game_service::Server server(serverData.path());
  const int port = server.Bind(0);
  ASSERT_GT(port, 0);
  // The server runs inside the test process, while the game is a separate process that reaches it
  // over loopback.
  std::thread serving([&] { server.Listen(); });
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/v";

  // The first seed whose first match the autopilot wins.
  Json won;
  // Stops at the first win, when `won` is no longer null, and after twelve seeds at the latest.
  for (int seed = 1; seed <= 12 && won.is_null(); ++seed) {
    const ProgramResult result =
        RunGame({"--headless", "--matches", "1", "--seed", std::to_string(seed), "--json", "--service-url", url});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Sessions of lost matches may stay in the server's directory, so the winning run has to pick
    // out its own.
    if (Json::parse(result.out)["matches"][0]["result"] != "WIN") continue;
    // This run's session is the latest the server stored.
    std::vector<fs::path> stored;
    for (const fs::directory_entry& entry : fs::directory_iterator(serverData / "sessions")) {
      stored.push_back(entry.path());
    }
    ASSERT_FALSE(stored.empty());
    // The numbers are padded with zeros, so the greatest path is the latest file: session-000010
    // sorts after session-000009.
    won = Json::parse(Read(*std::max_element(stored.begin(), stored.end())));
  }
  // Listen has to return before the thread can be joined, so Stop comes first.
  server.Stop();
  serving.join();
  ASSERT_FALSE(won.is_null()) << "no seed gave a won first match";
  // Compares the order too, so the posted record must follow the shared key list exactly.
  EXPECT_THAT(Keys(won), ElementsAreArray(Korvath::ServiceKit::kAppDataKeys));
  const Json& session = won["session"];
  EXPECT_THAT(Keys(session), ElementsAreArray(Korvath::ServiceKit::kSessionDataKeys));
  // The counts cover only the single match of the winning run, not the lost runs before it.
  EXPECT_EQ(session["nb_win"], 1);
  EXPECT_EQ(session["nb_lose"], 0);
  ASSERT_EQ(session["games"].size(), 1u);
  EXPECT_EQ(session["games"][0]["status"], "WIN");
  EXPECT_GT(session["games"][0]["playtime"].get<int>(), 0);
}

}  // namespace

/*
 * Checks the SDK journal, which appends one JSON object per call to events.jsonl in the folder it
 * was opened on. Each test takes the journal from a harness world, writes entries and compares the
 * file on disk line by line. Calls made while no file is open are dropped and not counted.
 */
#include "game/services/sdk/sdk_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"

namespace Korvath::ServiceKit::sdk {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SdkJournal, WritesOneOrderedJsonObjectPerLineAndAppendsAcrossRuns) {
  // Lives outside both blocks, so the second world finds the file left by the first.
  engine::testing::TempDir dir;
  {
    engine::testing::Harness harness;
    SdkJournal& journal = harness.world().Get<SdkJournal>();
    // The test never creates the save folder itself, so Open has to.
    ASSERT_TRUE(journal.Open(dir.path() / "save"));
    // Both entries of this run carry frame 2; the second world is new and starts again at frame 0.
    harness.StepFrames(2);
    journal.Write("adjust", "start", {{"environment", "production"}, {"app_token_set", true}, {"delay", 1.5}});
    journal.Write("tenjin", "event", {{"name", "1_level_played"}, {"count", 3}});
    EXPECT_EQ(journal.lineCount(), 2u);
  }
  {
    engine::testing::Harness harness;
    SdkJournal& journal = harness.world().Get<SdkJournal>();
    ASSERT_TRUE(journal.Open(dir.path() / "save"));
    journal.Write("social", "activate_app");
  }
  // Fields come out as frame, sdk, call and then the extra ones in the order passed to Write.
  EXPECT_EQ(
      Lines(dir.path() / "save" / "events.jsonl"),
      (std::vector<std::string>{
          R"({"frame":2,"sdk":"adjust","call":"start","environment":"production","app_token_set":true,"delay":1.5})",
          R"({"frame":2,"sdk":"tenjin","call":"event","name":"1_level_played","count":3})",
          R"({"frame":0,"sdk":"social","call":"activate_app"})"}));
}

TEST(SdkJournal, BytesThatAreNotUtf8NeverBreakTheLine) {
  engine::testing::TempDir dir;
  engine::testing::Harness harness;
  SdkJournal& journal = harness.world().Get<SdkJournal>();
  ASSERT_TRUE(journal.Open(dir.path()));
  // The explicit length of 10 covers all the bytes, including the final newline. The invalid byte
  // 0xFF must become the replacement character EF BF BD, while the quote and newline are escaped,
  // so the entry stays on one line.
  journal.Write("tenjin", "event", {{"name", std::string_view("bad\xff\"name\n", 10)}});
  // Read while the journal is still open, so the entry must already have reached the file.
  const std::vector<std::string> lines = Lines(dir.path() / "events.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "{\"frame\":0,\"sdk\":\"tenjin\",\"call\":\"event\",\"name\":\"bad\xEF\xBF\xBD\\\"name\\n\"}");
}

TEST(SdkJournal, DropsLinesWhenClosedOrUnwritable) {
  engine::testing::TempDir dir;
  engine::testing::Harness harness;
  engine::testing::LogCapture log(harness.world().log());
  SdkJournal& journal = harness.world().Get<SdkJournal>();
  journal.Write("ads", "initialize");
  EXPECT_EQ(journal.lineCount(), 0u);

  // A plain file stands where a folder is expected, so the journal cannot be created inside it.
  const auto blocker = dir.Write("blocker", "a file where the folder should be");
  EXPECT_FALSE(journal.Open(blocker));
  EXPECT_TRUE(log.Contains("cannot write the SDK journal", engine::LogLevel::Warn));
  journal.Write("ads", "initialize");
  EXPECT_EQ(journal.lineCount(), 0u);
}

}  // namespace
}  // namespace Korvath::ServiceKit::sdk

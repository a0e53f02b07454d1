/*
 * Checks the JSON loader mostly through its failures: a rejected input must raise a DataError
 * whose JSON path and problem text match exactly. Most tests write a file into a TempDir, load it
 * with LoadJsonFile and inspect the caught error, while ParseJsonText covers text that has no file
 * behind it. Inputs are built on both sides of the kMaxDataDepth and kMaxDataBytes limits. The
 * last test builds a DataError by hand to pin the message format that the table of bad files also
 * expects.
 */
#include "engine/resources/json_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;

struct BadFile {
  const char* name;
  std::optional<std::string> text;  // nullopt: the file does not exist
  std::string path;
  std::string problem;
};

// Nested(3) is "[[[]]]": three arrays, the innermost one empty.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// IndexPath(2) is "$[0][0]", which names the third array, because "$" alone is the outermost. So
// IndexPath(kMaxDataDepth) points at the first array past the limit.
std::string IndexPath(std::size_t levels) {
  std::string path = "$";
  for (std::size_t i = 0; i < levels; ++i) path += "[0]";
  return path;
}

TEST(LoadJsonFile, BadFilesNameTheFilePathAndProblem) {
  // Lines and columns count from 1. In `  "b": }` the brace is the eighth character, hence column
  // 8; the truncated row has 11 characters, so its end of input is column 12.
  const std::vector<BadFile> cases = {
      {"missing", std::nullopt, "$", "file not found"},
      {"empty", "", "$",
       "invalid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
      {"not JSON", "speed = 3", "$",
       "invalid JSON at line 1, column 1: syntax error while parsing value - invalid literal; last read: 's'"},
      {"error on a later line", "{\n  \"a\": 1,\n  \"b\": }\n", "$",
       "invalid JSON at line 3, column 8: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
       "literal"},
      {"truncated", "{\"a\": [1, 2", "$",
       "invalid JSON at line 1, column 12: syntax error while parsing array - unexpected end of input; expected ']'"},
      {"trailing text", "{} {}", "$",
       "invalid JSON at line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
      {"number too large", "{\"speed\": 1e400}", "$", "invalid JSON: number overflow parsing '1e400'"},
      {"duplicate nested key", "{\"players\": [{}, {\"speed\": 1, \"speed\": 2}]}", "$.players[1].speed",
       "duplicate key"},
      {"duplicate odd key", "{\"a b\": 1, \"a b\": 2}", "$[\"a b\"]", "duplicate key"},
      {"nested too deep", Nested(kMaxDataDepth + 1), IndexPath(kMaxDataDepth), "nested deeper than 64 levels"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / (std::string(c.name) + ".json");
    // The "missing" row writes nothing, while the "empty" row holds an engaged optional with no
    // characters and so still creates a file.
    if (c.text) dir.Write(file.filename(), *c.text);
    try {
      LoadJsonFile(file);
      // ADD_FAILURE does not return, unlike FAIL, so the remaining rows still run.
      ADD_FAILURE() << "loaded without error";
    } catch (const DataError& error) {
      EXPECT_EQ(error.file(), file.generic_string());
      EXPECT_EQ(error.path(), c.path);
      EXPECT_EQ(error.problem(), c.problem);
      EXPECT_EQ(std::string(error.what()), file.generic_string() + ": " + c.path + ": " + c.problem);
    }
  }
}

TEST(LoadJsonFile, AcceptsTheDeepestAllowedNesting) {
  // The outer array holds just the next array, hence size 1. Together with the "nested too deep"
  // row this pins the depth limit as inclusive.
  EXPECT_EQ(ParseJsonText("deep.json", Nested(kMaxDataDepth)).Root().Size(), 1u);
}

TEST(LoadJsonFile, DirectoryIsNotADataFile) {
  TempDir dir;
  // The directory has a proper data file name, so only its type can be the reason for the refusal.
  std::filesystem::create_directory(dir.path() / "teams.json");
  try {
    LoadJsonFile(dir.path() / "teams.json");
    FAIL() << "loaded a directory";
  } catch (const DataError& error) {
    EXPECT_EQ(error.path(), "$");
    EXPECT_EQ(error.problem(), "not a regular file");
  }
}

TEST(LoadJsonFile, UnreadableFileSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  const auto file = dir.Write("locked.json", "{}");
  // Deleting a file needs rights on its folder, not on the file, so the locked file does not block
  // the cleanup.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  try {
    LoadJsonFile(file);
    FAIL() << "read a file without permission";
  } catch (const DataError& error) {
    EXPECT_EQ(error.problem(), "cannot read file: Permission denied");
  }
}

TEST(LoadJsonFile, SizeLimitIsInclusive) {
  TempDir dir;
  // A document of exactly the limit loads; one byte more is refused before parsing.
  std::string text = "[" + std::string(kMaxDataBytes - 2, ' ') + "]";
  // Two brackets and kMaxDataBytes - 2 spaces add up to the limit; the blanks leave a valid empty
  // array, hence size 0.
  const auto atLimit = dir.Write("at_limit.json", text);
  EXPECT_EQ(LoadJsonFile(atLimit).Root().Size(), 0u);

  // The extra space goes inside the brackets, so the text stays valid JSON and only its size can
  // be refused: 16777216 + 1 = 16777217.
  text.insert(1, " ");
  const auto overLimit = dir.Write("over_limit.json", text);
  try {
    LoadJsonFile(overLimit);
    FAIL() << "loaded an oversized file";
  } catch (const DataError& error) {
    EXPECT_EQ(error.path(), "$");
    EXPECT_EQ(error.problem(), "file is 16777217 bytes, larger than the 16 MiB limit");
  }
  // Text passed in directly is held to the same limit.
  EXPECT_THROW(ParseJsonText("text.json", text), DataError);
}

TEST(LoadJsonFile, KeepsKeyOrderAndNamesParsedText) {
  // The keys are in neither alphabetical nor reverse order, so a container that sorts them would
  // fail the comparison.
  const DataDocument document = ParseJsonText("inline.json", R"({"zeta": 1, "alpha": 2, "mid": 3})");
  EXPECT_EQ(document.file(), "inline.json");
  std::vector<std::string> keys;
  for (const auto& [key, value] : document.Root().Members()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(DataError, MessageIsFilePathProblem) {
  const DataError error("data/teams/blue.json", "$.players[2].speed", "expected a number, got string");
  EXPECT_STREQ(error.what(), "data/teams/blue.json: $.players[2].speed: expected a number, got string");
  EXPECT_EQ(error.file(), "data/teams/blue.json");
  EXPECT_EQ(error.path(), "$.players[2].speed");
  EXPECT_EQ(error.problem(), "expected a number, got string");
  const GameError& base = error;
  EXPECT_STREQ(base.what(), error.what());
}

}  // namespace
}  // namespace engine

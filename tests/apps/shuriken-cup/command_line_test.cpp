/*
 * Runs the built game as a child process and checks its command-line contract through exit status,
 * stdout and stderr. Refused arguments must give status 2, an empty stdout and a single stderr
 * line, while accepted ones give status 0. The good-flag cases end with --version, so they need no
 * match to be played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/run_program.h"

namespace {

using engine::testing::ProgramResult;
using engine::testing::RunProgram;

ProgramResult RunGame(const std::vector<std::string>& args) { return RunProgram(SHURIKEN_CUP_BINARY, args); }

// A bad flag ends the program with status 2 and exactly one line on stderr that names the flag;
// nothing reaches stdout (a `--json` reader never sees half a report).
TEST(CommandLine, ABadFlagExitsWithTwoAndOneLineNamingIt) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // Covers missing, malformed and out-of-range values, unknown flags and a stray word.
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--headless", "--matches", "0"}, "--matches"},
      {{"--matches", "many"}, "--matches"},
      {{"--matches"}, "--matches"},
      {{"--level", "1.5"}, "--level"},
      {{"--headless", "--level", "0"}, "--level"},
      {{"--headless", "--matches", "-3"}, "--matches"},
      {{"--headless", "--seed", "many"}, "--seed"},
      {{"--jobs", "0"}, "--jobs"},
      {{"--jobs", "257"}, "--jobs"},
      {{"--fps", "5"}, "--fps"},
      {{"--scene", "nowhere"}, "--scene"},
      {{"--window", "12"}, "--window"},
      {{"--window", "1280x720x3"}, "--window"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--headless=banana"}, "--headless"},
      {{"--seed", "-5"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--json", "stray"}, "stray"},
  };
  for (const Case& c : cases) {
    std::string line;
    // The quotes keep an empty argument visible in the trace: {"--seed", ""} shows as '--seed' ''.
    for (const std::string& arg : c.args) line += "'" + arg + "' ";
    SCOPED_TRACE(line);
    const ProgramResult result = RunGame(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // Must be fatal, because back() on an empty string below is undefined.
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // Together with the count of one, this proves a single complete line: "a\nb" has one newline
    // but fails here.
    EXPECT_EQ(result.err.back(), '\n');
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
  }
}

TEST(CommandLine, HelpAndVersionGoToStdoutAndSucceed) {
  const ProgramResult help = RunGame({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  for (const char* flag : {"--headless", "--matches", "--seed", "--jobs", "--json", "--screenshot", "--log-level"}) {
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  }
  const ProgramResult version = RunGame({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version.out.rfind("shuriken-cup ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
}

// The largest seed is a good flag: it is not refused as a bad one.
TEST(CommandLine, GoodFlagsAreNotRefused) {
  // 18446744073709551615 is 2^64 - 1, just below the seed refused above; the second set also
  // covers the --flag=value form.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seed", "18446744073709551615", "--version"},
        std::vector<std::string>{"--headless=yes", "--matches", "3", "--jobs", "2", "--version"}}) {
    const ProgramResult result = RunGame(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
  }
}

}  // namespace

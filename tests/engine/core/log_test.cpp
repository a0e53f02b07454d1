/*
 * Checks that a logger formats and writes a line only when its level reaches the threshold, and
 * that each level method tags its line with that level. The first test passes an argument whose
 * formatter counts its own calls, so formatting work can be seen apart from written output. Both
 * tests set the level, attach a LogCapture, log, and then read the captured text and level back.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/core/log.h"
#include "engine/testing/log_capture.h"

namespace {

// Counts how often it is formatted.
struct Costly {
  // A pointer, so the const reference that reaches the formatter can still raise the test's own
  // counter.
  int* formatted;
};

}  // namespace

// Specialised at global scope because Costly lives in the unnamed namespace there; the parsing of
// "{}" comes from the int formatter.
template <>
struct fmt::formatter<Costly> : fmt::formatter<int> {
  auto format(const Costly& value, fmt::format_context& context) const {
    // Raised before it is printed, so the first formatting yields "1"; a second one would print
    // "2" and fail the text check as well as the count.
    ++*value.formatted;
    return fmt::formatter<int>::format(*value.formatted, context);
  }
};

namespace engine::test {
namespace {

// Lines below the level are neither formatted nor written; lines at or above it are, once.
TEST(Logger, FormatsOnlyLinesThatPassTheLevelCheck) {
  struct Case {
    LogLevel threshold;
    LogLevel line;
    bool written;
  };
  const Case cases[] = {
      {LogLevel::Info, LogLevel::Debug, false}, {LogLevel::Info, LogLevel::Trace, false},
      {LogLevel::Warn, LogLevel::Info, false},  {LogLevel::Off, LogLevel::Error, false},
      {LogLevel::Info, LogLevel::Info, true},   {LogLevel::Debug, LogLevel::Warn, true},
      {LogLevel::Trace, LogLevel::Trace, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("level {} line {}", LogLevelName(c.threshold), LogLevelName(c.line)));
    Logger log("test", false);
    log.SetLevel(c.threshold);
    testing::LogCapture capture(log);
    int formatted = 0;
    log.Log(c.line, "ball speed {} m/s", Costly{&formatted});
    EXPECT_EQ(formatted, c.written ? 1 : 0);
    // Stops the test on a wrong count, since the checks below index the first line.
    ASSERT_EQ(capture.lines().size(), c.written ? 1u : 0u);
    if (c.written) {
      EXPECT_EQ(capture.lines()[0].text, "ball speed 1 m/s");
      EXPECT_EQ(capture.lines()[0].level, c.line);
    }
  }
}

TEST(Logger, EachLevelFormHasItsLevel) {
  Logger log("test", false);
  log.SetLevel(LogLevel::Trace);
  testing::LogCapture capture(log);
  log.Trace("{}", 0);
  log.Debug("{}", 1);
  log.Info("{}", 2);
  log.Warn("{}", 3);
  log.Error("{}", 4);
  log.Info(std::string("plain {} text"));  // an unformatted line keeps its braces
  ASSERT_EQ(capture.lines().size(), 6u);
  const LogLevel expected[] = {LogLevel::Trace, LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(capture.lines()[i].level, expected[i]);
    EXPECT_EQ(capture.lines()[i].text, std::to_string(i));
  }
  EXPECT_EQ(capture.lines()[5].text, "plain {} text");
}

}  // namespace
}  // namespace engine::test

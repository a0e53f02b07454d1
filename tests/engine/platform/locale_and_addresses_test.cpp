/*
 * Covers how the language is taken from environment variables and how web addresses reach the
 * system's opener. Language lookups go through an injected function, so the real environment stays
 * out of them. Address checks run first against a recording backend, then against the real
 * xdg-open backend with a script placed first on PATH.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/platform/system_locale.h"
#include "engine/platform/url_opener.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"

namespace engine::platform {
namespace {

// LC_ALL wins over LC_MESSAGES, which wins over LANG, and a variable set to empty text counts as
// unset. The language is the part before '_', '.' or '@' in lower case, so PT_br gives pt. C,
// POSIX and values that are no language, such as x1, give en.
TEST(SystemLanguage, TakesTheFirstSetVariableAndItsLanguagePart) {
  const struct {
    std::map<std::string, std::string> env;
    const char* language;
  } cases[] = {
      {{}, "en"},
      {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}}, "de"},
      {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ca_ES@valencia"}}, "ca"},
      {{{"LC_ALL", ""}, {"LANG", "uk_UA.UTF-8"}}, "uk"},
      {{{"LANG", "C"}}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "POSIX"}}, "en"},
      {{{"LANG", "PT_br"}}, "pt"},
      {{{"LANG", "sr@latin"}}, "sr"},
      {{{"LANG", "x1"}}, "en"},
  };
  for (const auto& c : cases) {
    // Returns null for an absent variable, as getenv does, which keeps unset apart from set but
    // empty.
    const std::string got = ReadSystemLanguage([&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.language);
  }
}

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsAddressesAreOpened) {
  testing::Harness h;
  testing::LogCapture capture(h.world().log());
  auto& opener = h.world().Get<UrlOpener>();
  // The opener takes ownership of the backend, and the returned reference is used to read what
  // reached it.
  auto& recorder = opener.Install(std::make_unique<RecordingUrlOpener>());
  const std::pair<const char*, bool> cases[] = {
      {"https://korvath.example/privacy", true},
      {"HTTP://Example.com/a?b=c", true},
      {"http://127.0.0.1:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"//example.com", false},
      {"example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
      {"", false},
  };
  std::vector<std::string> expected;
  for (const auto& [address, ok] : cases) {
    EXPECT_EQ(IsWebAddress(address), ok) << address;
    EXPECT_EQ(opener.Open(address), ok) << address;
    if (ok) expected.push_back(address);
  }
  // Refused addresses must not reach the backend, and accepted ones arrive in order and unchanged,
  // capitals included.
  EXPECT_EQ(recorder.opened, expected);
  EXPECT_TRUE(capture.Contains("refused to open 'file:///etc/passwd'", LogLevel::Warn));
}

}  // namespace
}  // namespace engine::platform

namespace engine::platform {
namespace {

TEST(XdgOpen, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  testing::TempDir bin;
  const auto record = bin / "args.txt";
  // A stand-in xdg-open that writes each argument it gets on its own line.
  bin.Write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.string() + "'; done\n");
  // Without the execute permission the PATH search would not run the script.
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (bin.path().string() + ":" + savedPath).c_str(), 1);

  XdgOpenBackend opener;
  // A shell would run $(id) and `id`, expand $HOME and split the text at ';', '&' and '|', so any
  // trip through one would change what is recorded.
  const std::string address = "https://example.com/?q=$(id);x=`id`&y=|z&w=$HOME";
  EXPECT_TRUE(opener.Open(address));
  // The script runs in another process and may write after Open returns, so the file is polled for
  // up to five seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string text;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    if (!text.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // PATH belongs to the whole process, so it is put back before the check, also when the wait ran
  // out.
  setenv("PATH", savedPath.c_str(), 1);
  // One line equal to the address shows a single argument, as each further argument would add a
  // line.
  EXPECT_EQ(text, address + "\n");
}

}  // namespace
}  // namespace engine::platform

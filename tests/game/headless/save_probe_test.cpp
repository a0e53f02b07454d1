// The save directory probe: what cannot hold saves is named before the store opens, and probing a
// good directory leaves everything in it as it was.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/testing/temp_dir.h"
#include "game/headless/save_probe.h"

namespace Korvath {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // string, not an exception, so a comparison with the expected text fails in the calling test.
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(SaveProbe, AGoodDirectoryIsAcceptedAndKeptAsItWas) {
  engine::testing::TempDir dir;
  // This text is no valid store, so being accepted shows that the probe does not judge what the
  // file contains.
  dir.Write("saves/store.db", "not really a store, but not ours to judge");
  dir.Write("saves/device_id", "abc");
  EXPECT_EQ(ProbeSaveDirectory(dir / "saves"), std::nullopt);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir / "saves")) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"device_id", "store.db"})) << "no probe file left behind";
  EXPECT_EQ(Read(dir / "saves/store.db"), "not really a store, but not ours to judge");

  // Both `new` and `new/deeper` are missing here, so the parent has to be made too.
  EXPECT_EQ(ProbeSaveDirectory(dir / "new/deeper"), std::nullopt) << "a missing directory is made";
  EXPECT_TRUE(fs::is_directory(dir / "new/deeper"));
}

TEST(SaveProbe, WhatCannotHoldSavesIsNamed) {
  engine::testing::TempDir dir;
  dir.Write("a-file", "x");
  const auto file = ProbeSaveDirectory(dir / "a-file");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(*file, "is not a directory");
  // A path that runs through a regular file can never become a directory, so this takes the
  // creation failure and not the "is not a directory" answer.
  const auto under = ProbeSaveDirectory(dir / "a-file/saves");
  ASSERT_TRUE(under.has_value());
  EXPECT_NE(under->find("cannot be created"), std::string::npos) << *under;
  EXPECT_EQ(Read(dir / "a-file"), "x");
}

// Permissions mean nothing to root: these cases run as an ordinary user (see tests/CMakeLists.txt).
TEST(SaveProbeUnprivileged, ADirectoryOrStoreThatCannotBeWrittenIsRefusedAndUntouched) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  engine::testing::TempDir dir;
  dir.Write("locked/store.db", "kept");
  // Read and execute without write: store.db can still be found and read, but no file can be added
  // to the directory.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const auto locked = ProbeSaveDirectory(dir / "locked");
  ASSERT_TRUE(locked.has_value());
  EXPECT_NE(locked->find("cannot be written"), std::string::npos) << *locked;
  // Removing store.db needs write permission on its directory, so the rights come back before the
  // test ends.
  fs::permissions(dir / "locked", fs::perms::owner_all);
  EXPECT_EQ(Read(dir / "locked/store.db"), "kept");

  dir.Write("readonly/store.db", "kept");
  // The directory stays writable this time, so creating a file in it would succeed; only a look at
  // store.db itself can give the refusal expected below.
  fs::permissions(dir / "readonly/store.db", fs::perms::owner_read);
  const auto store = ProbeSaveDirectory(dir / "readonly");
  ASSERT_TRUE(store.has_value());
  EXPECT_NE(store->find("store.db that cannot be written"), std::string::npos) << *store;
}

}  // namespace
}  // namespace Korvath

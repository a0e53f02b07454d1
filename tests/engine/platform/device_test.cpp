/*
 * Checks random ids, the installation id kept in a file, and facts read from the running machine.
 * The installation test is one ordered sequence on one folder: create, reload, damage, replace,
 * reload. A log capture tells a quiet load from a repair.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/platform/device.h"
#include "engine/platform/uuid.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"

namespace engine::platform {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Uuid, IsVersionFourAndNeverRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = NewUuidV4();
    ASSERT_TRUE(IsUuidText(id)) << id;
    // In the 8-4-4-4-12 layout index 14 opens the third group and holds the version. Index 19
    // opens the fourth and holds the variant, one of 8, 9, a or b.
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  // The three non-empty samples have the right length of 36, so only the dash positions and the
  // hex digits can refuse them.
  for (const char* bad : {"", "0123456789abcdef0123456789abcdef0123", "0123456-89ab-cdef-0123-456789abcdef0",
                          "g1234567-89ab-4def-8123-456789abcdef"})
    EXPECT_FALSE(IsUuidText(bad)) << bad;
}

TEST(InstallationId, IsCreatedOnceKeptAndReplacedWhenDamaged) {
  testing::TempDir dir;
  Logger log("test", false);
  testing::LogCapture capture(log);
  const std::string first = LoadOrCreateInstallationId(dir.path(), log);
  EXPECT_TRUE(IsUuidText(first));
  EXPECT_EQ(ReadAll(dir / "device_id"), first + "\n");
  EXPECT_EQ(LoadOrCreateInstallationId(dir.path(), log), first);
  EXPECT_FALSE(capture.Contains("device id", LogLevel::Warn));

  dir.Write("device_id", "not an id");
  const std::string replaced = LoadOrCreateInstallationId(dir.path(), log);
  EXPECT_NE(replaced, first);
  EXPECT_TRUE(IsUuidText(replaced));
  EXPECT_TRUE(capture.Contains("is damaged", LogLevel::Warn));
  // The replacement must have been written back, since an id held only in memory would differ on
  // this call.
  EXPECT_EQ(LoadOrCreateInstallationId(dir.path(), log), replaced);
}

TEST(DeviceFacts, AreReadFromThisMachine) {
  const DeviceFacts facts = ReadDesktopDeviceFacts();
  EXPECT_FALSE(facts.osVersion.empty());
  EXPECT_GT(facts.memoryMb, 0);
  EXPECT_GT(facts.processorCount, 0);
}

}  // namespace
}  // namespace engine::platform

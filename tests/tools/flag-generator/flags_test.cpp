/*
 * Redraws the flags in memory and compares them with the committed PNG files, pixel by pixel and
 * then by the set of file names, so a changed drawing must be committed together with regenerated
 * images.
 */
#include "tools/flag-generator/flags.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace shuriken::flags {
namespace {

const std::filesystem::path kFlags = std::filesystem::path(SHURIKEN_DATA_DIR) / "resources" / "Sprites" / "I18n";

TEST(FlagGenerator, CommittedFlagsAreItsDrawings) {
  std::set<std::string> drawn;
  for (const Flag& flag : DrawAll()) {
    drawn.insert(flag.code + ".png");
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels makes stb_image convert to RGB, the layout of flag.rgb, whatever the
    // file holds.
    unsigned char* pixels = stbi_load((kFlags / (flag.code + ".png")).c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << flag.code;
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(std::equal(flag.rgb.begin(), flag.rgb.end(), pixels)) << flag.code;
    stbi_image_free(pixels);
  }
  std::set<std::string> onDisk;
  for (const auto& entry : std::filesystem::directory_iterator(kFlags)) onDisk.insert(entry.path().filename().string());
  // Set equality catches a stale extra file as well as a missing one.
  EXPECT_EQ(onDisk, drawn);
}

TEST(FlagGenerator, FlagsDifferFromEachOther) {
  const auto flags = DrawAll();
  for (std::size_t i = 0; i < flags.size(); ++i)
    for (std::size_t j = i + 1; j < flags.size(); ++j)
      EXPECT_NE(flags[i].rgb, flags[j].rgb) << flags[i].code << flags[j].code;
}

}  // namespace
}  // namespace shuriken::flags

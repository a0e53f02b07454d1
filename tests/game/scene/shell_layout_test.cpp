/*
 * Checks the loading of the UI layout, first with the shipped files and then with copies that each
 * carry one deliberate fault. For every fault, the loader must throw a data error that names the
 * file and the JSON path of the offending value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/data_error.h"
#include "engine/testing/temp_dir.h"
#include "game/scene/shell_layout.h"

namespace Korvath {
namespace {

const std::filesystem::path kData = SHURIKEN_DATA_DIR;

nlohmann::ordered_json Shipped(const std::string& file) {
  std::ifstream in(kData / "ui" / file);
  return nlohmann::ordered_json::parse(in);
}

TEST(ShellLayout, TheShippedLayoutLoads) {
  const ShellLayout layout = ShellLayout::Load(kData);
  EXPECT_EQ(layout.menus.play.label, "MENU_PLAY");
  EXPECT_GT(layout.hud.joystick.size.x, 0.0f);
}

TEST(ShellLayout, AFaultyFileIsRejectedNamingTheFileAndTheValue) {
  struct Case {
    const char* file;
    std::function<void(nlohmann::ordered_json&)> spoil;
    const char* path;
  };
  // The expected path shows how precise the report must be. Anchor {0.5, 1.5} blames index 1,
  // counted from zero, while size {0, 100} blames the pair as a whole. A removed key is named as
  // if it were present, and an unknown key is refused too.
  const Case cases[] = {
      {"menus.json",
       [](auto& j) {
         j["home"]["bPlay"]["anchor"] = {0.5, 1.5};
       },
       "$.home.bPlay.anchor[1]"},
      {"menus.json", [](auto& j) { j["win"].erase("bNext"); }, "$.win.bNext"},
      {"menus.json", [](auto& j) { j["lose"]["bRetry"]["fontSize"] = 0; }, "$.lose.bRetry.fontSize"},
      {"hud.json",
       [](auto& j) {
         j["pass"]["size"] = {0, 100};
       },
       "$.pass.size"},
      {"hud.json", [](auto& j) { j["bonus"] = 1; }, "$.bonus"},
      {"hud.json",
       [](auto& j) {
         j["clock"]["anchorMin"] = {0, 0};
       },
       "$.clock"},
      {"hud.json", [](auto& j) { j["deadZone"] = 0.95; }, "$.deadZone"},
      {"half_time.json",
       [](auto& j) {
         j["blueColor"] = {0.2, 2.0, 1.0};
       },
       "$.blueColor[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.path);
    engine::testing::TempDir dir;
    // All three files are written to a fresh folder and only the named one is spoiled, so that
    // fault is the only difference from the shipped data.
    for (const char* file : {"menus.json", "hud.json", "half_time.json"}) {
      nlohmann::ordered_json json = Shipped(file);
      if (std::string(file) == c.file) c.spoil(json);
      dir.Write(std::filesystem::path("ui") / file, json.dump(2));
    }
    try {
      ShellLayout::Load(dir.path());
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(e.file().find(c.file), std::string::npos) << e.file();
      EXPECT_EQ(e.path(), c.path) << e.what();
    }
  }
}

}  // namespace
}  // namespace Korvath

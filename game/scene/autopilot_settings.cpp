/*
 * Builds the autopilot's settings from JSON, starting from the struct's own defaults and replacing
 * only the keys that are present, so an empty object yields the defaults. Load reads the file and
 * hands its root to FromData, which rejects unknown keys before reading values through two
 * helpers: Range for min and max objects, Value for single numbers.
 */
#include "game/scene/autopilot_settings.h"

#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace Korvath {

namespace {

constexpr float kLongestDelay = 60.0f;

/// Member `key` as a range [min, max] of seconds within [0, kLongestDelay], or `fallback`.
DrawRange Range(const engine::DataNode& parent, std::string_view key, DrawRange fallback) {
  const auto node = parent.Find(key);
  // The fallback stands in for the whole range only: once the key is present, neither end is taken
  // from it.
  if (!node) return fallback;
  node->RejectUnknown({"min", "max"});
  DrawRange range{node->Get<float>("min", 0.0f, kLongestDelay), node->Get<float>("max", 0.0f, kLongestDelay)};
  // Equal ends pass and give a fixed delay, such as 0.5 to 0.5, while min 2 with max 1 fails on
  // the max key.
  if (range.max < range.min) node->Child("max").Fail("expected max >= min");
  return range;
}

// The limits apply to a number found in the data; the fallback is returned unchecked.
float Value(const engine::DataNode& parent, std::string_view key, float fallback, float min, float max) {
  const auto node = parent.Find(key);
  return node ? node->RequireRange(min, max).As<float>() : fallback;
}

}  // namespace

AutopilotSettings AutopilotSettings::FromData(const engine::DataNode& node) {
  // A new setting needs its name here as well as a read below, or a file that uses it is rejected.
  node.RejectUnknown({"menuPress",
                      "advertClose",
                      "playOn",
                      "kickOffPass",
                      "reaction",
                      "actionTap",
                      "thumbSpeed",
                      "aimErrorDegrees",
                      "shootAngleDegrees",
                      "shootSpread",
                      "tackleRange",
                      "tackleAngleDegrees",
                      "pressureRange",
                      "passChance",
                      "lapseChance",
                      "leadSeconds",
                      "dodgeChance",
                      "castChance",
                      "castRange",
                      "holderReach",
                      "castAimDegrees",
                      "castAimSeconds",
                      "castAimErrorDegrees",
                      "signTap"});
  AutopilotSettings s;
  s.menuPress = Range(node, "menuPress", s.menuPress);
  s.advertClose = Range(node, "advertClose", s.advertClose);
  s.playOn = Range(node, "playOn", s.playOn);
  s.kickOffPass = Range(node, "kickOffPass", s.kickOffPass);
  s.reaction = Range(node, "reaction", s.reaction);
  // Range accepts 0, which this delay must not have. Checking min is enough because max is at
  // least min, and the default of 0.15 passes, so the failure arises only from a value in the
  // data.
  if (s.reaction.min <= 0.0f) node.Child("reaction").Child("min").Fail("expected a look interval above 0");
  s.actionTap = Range(node, "actionTap", s.actionTap);
  // The lower limit is above 0 because a thumb speed of 0 would never move the joystick.
  s.thumbSpeed = Value(node, "thumbSpeed", s.thumbSpeed, 0.1f, 1000.0f);
  s.aimErrorDegrees = Value(node, "aimErrorDegrees", s.aimErrorDegrees, 0.0f, 90.0f);
  s.shootAngleDegrees = Value(node, "shootAngleDegrees", s.shootAngleDegrees, 0.0f, 180.0f);
  s.shootSpread = Value(node, "shootSpread", s.shootSpread, 0.0f, 100.0f);
  s.tackleRange = Value(node, "tackleRange", s.tackleRange, 0.0f, 100.0f);
  s.tackleAngleDegrees = Value(node, "tackleAngleDegrees", s.tackleAngleDegrees, 0.0f, 180.0f);
  s.dodgeChance = Value(node, "dodgeChance", s.dodgeChance, 0.0f, 1.0f);
  s.pressureRange = Value(node, "pressureRange", s.pressureRange, 0.0f, 100.0f);
  s.passChance = Value(node, "passChance", s.passChance, 0.0f, 1.0f);
  s.lapseChance = Value(node, "lapseChance", s.lapseChance, 0.0f, 1.0f);
  s.leadSeconds = Value(node, "leadSeconds", s.leadSeconds, 0.0f, 10.0f);
  s.castChance = Value(node, "castChance", s.castChance, 0.0f, 1.0f);
  s.castRange = Value(node, "castRange", s.castRange, 0.0f, 100.0f);
  s.holderReach = Value(node, "holderReach", s.holderReach, 0.0f, 100.0f);
  s.castAimDegrees = Value(node, "castAimDegrees", s.castAimDegrees, 0.0f, 180.0f);
  // A single number rather than a range, yet still a time, so it shares the cap on delays.
  s.castAimSeconds = Value(node, "castAimSeconds", s.castAimSeconds, 0.0f, kLongestDelay);
  s.castAimErrorDegrees = Value(node, "castAimErrorDegrees", s.castAimErrorDegrees, 0.0f, 90.0f);
  s.signTap = Range(node, "signTap", s.signTap);
  return s;
}

// The loaded document is a temporary that lasts until the end of this statement, long enough for
// FromData, whose result holds plain numbers and keeps nothing of it.
AutopilotSettings AutopilotSettings::Load(const std::filesystem::path& dataDir) {
  return FromData(engine::LoadJsonFile(dataDir / "autopilot.json").Root());
}

}  // namespace Korvath

/*
 * Reads typed values out of parsed JSON and checks that each failed read names the file, the path
 * and what was expected. DataNode steps from the document's root through Child, At, Items and
 * Members, and each step extends the path that errors report. One team document serves most tests,
 * with faulty values planted beside good ones. The last tests cover the quoting of unusual keys in
 * paths and nodes that outlive their document.
 */
#include "engine/resources/data_node.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"

namespace engine {
namespace {

enum class Side { Player = 0, Enemy = 1 };
// AsEnum accepts either a name from this table or its number, so the table also limits which
// numbers are valid.
constexpr std::array<EnumName<Side>, 2> kSides = {{{"Player", Side::Player}, {"Enemy", Side::Enemy}}};

// Cho's record holds the planted faults: text for a speed, a fraction for a number, an unknown
// side and a reach beyond float. The tuning values sit outside the ranges of particular integer
// types. Changing a value here shifts the expected messages below.
constexpr const char* kTeam = R"({
  "name": "Blue",
  "players": [
    {"name": "Aki", "speed": 4.5, "number": 7, "side": "Player", "captain": true},
    {"name": "Ben", "speed": 5, "number": 9.0, "side": 1},
    {"name": "Cho", "speed": "fast", "number": 3.5, "side": "Referee", "reach": 1e300}
  ],
  "odd key": {"x": 1},
  "colours": [1, 2, "three"],
  "tuning": {"passes": 3000000000, "count": -1, "huge": 18446744073709551615}
})";

class DataNodeTest : public ::testing::Test {
 protected:
  DataDocument document = ParseJsonText("data/teams/blue.json", kTeam);
  // Taken from document, so it must stay declared after it.
  DataNode root = document.Root();
  DataNode Player(std::size_t index) const { return root.Child("players").At(index); }
};

// One read that must fail, with the exact path and problem text expected.
struct BadValue {
  const char* name;
  std::function<void(const DataNode& root)> read;
  std::string path;
  std::string problem;
};

TEST_F(DataNodeTest, FailedChecksNameThePathAndWhatWasExpected) {
  // Takes the node it is given instead of the fixture's root, so each case works only on what the
  // loop passes in.
  const auto player = [](const DataNode& r, std::size_t i) { return r.Child("players").At(i); };
  // Integer reads check both the caller's bounds and the target type: 3000000000 is over the
  // 2147483647 of int32. The value 18446744073709551615 would fit uint64, but reads stop at the
  // signed 64-bit maximum, so it is refused with that range in the message. An optional read still
  // fails when the key is present with the wrong type.
  const std::vector<BadValue> cases = {
      {"wrong type at nested path", [&](const DataNode& r) { player(r, 2).Get<float>("speed"); }, "$.players[2].speed",
       "expected a number, got string"},
      {"float out of range", [&](const DataNode& r) { player(r, 1).Get<float>("speed", 0.0f, 4.0f); },
       "$.players[1].speed", "expected a number in [0, 4], got 5"},
      {"integer out of range", [&](const DataNode& r) { player(r, 0).Get<int>("number", 1, 5); }, "$.players[0].number",
       "expected an integer in [1, 5], got 7"},
      {"fraction where an integer is expected", [&](const DataNode& r) { player(r, 2).Get<int>("number"); },
       "$.players[2].number", "expected an integer, got 3.5"},
      {"integer too large for the field", [](const DataNode& r) { r.Child("tuning").Get<std::int32_t>("passes"); },
       "$.tuning.passes", "expected an integer in [-2147483648, 2147483647], got 3000000000"},
      {"integer beyond 64 bits", [](const DataNode& r) { r.Child("tuning").Get<std::uint64_t>("huge"); },
       "$.tuning.huge", "expected an integer in [-9223372036854775808, 9223372036854775807], got 18446744073709551615"},
      {"negative into unsigned", [](const DataNode& r) { r.Child("tuning").Get<unsigned>("count"); }, "$.tuning.count",
       "expected an integer in [0, 4294967295], got -1"},
      {"number too large for float", [&](const DataNode& r) { player(r, 2).Get<float>("reach"); }, "$.players[2].reach",
       "expected a number in [-3.4028234663852886e+38, 3.4028234663852886e+38], got 1e+300"},
      {"wrong array element",
       [](const DataNode& r) {
         // The elements 1 and 2 pass and the third throws, so the path must carry index 2, taken
         // from the node that Items made.
         for (const DataNode& colour : r.Child("colours").Items()) colour.AsInt();
       },
       "$.colours[2]", "expected an integer, got string"},
      {"missing key", [&](const DataNode& r) { player(r, 1).Get<bool>("captain"); }, "$.players[1].captain",
       "missing required key"},
      {"index past the end", [](const DataNode& r) { r.Child("players").At(3); }, "$.players[3]",
       "missing array element (the array has 3 elements)"},
      {"key of an array", [](const DataNode& r) { r.Child("players").Child("name"); }, "$.players",
       "expected an object, got array"},
      {"element of an object", [](const DataNode& r) { r.Child("tuning").At(0); }, "$.tuning",
       "expected an array, got object"},
      {"size of a string", [](const DataNode& r) { r.Child("name").Size(); }, "$.name",
       "expected an array or an object, got string"},
      {"bool from a number", [&](const DataNode& r) { player(r, 0).Get<bool>("number"); }, "$.players[0].number",
       "expected a boolean, got number"},
      {"string from a number", [](const DataNode& r) { r.Child("odd key").Get<std::string>("x"); }, "$[\"odd key\"].x",
       "expected a string, got number"},
      {"unknown enum name", [&](const DataNode& r) { player(r, 2).Child("side").AsEnum(kSides); }, "$.players[2].side",
       "expected one of Player, Enemy (or the numbers 0, 1), got \"Referee\""},
      {"unknown enum number", [&](const DataNode& r) { player(r, 0).Child("number").AsEnum(kSides); },
       "$.players[0].number", "expected one of Player, Enemy (or the numbers 0, 1), got 7"},
      {"unknown key",
       [&](const DataNode& r) {
         // Aki's record also has captain, the one key missing from this list, so the error points
         // at that key and not at the record.
         player(r, 0).RejectUnknown({"name", "speed", "number", "side"});
       },
       "$.players[0].captain", "unknown key (allowed: name, speed, number, side)"},
      {"wrong element count", [](const DataNode& r) { r.Child("players").RequireSize(5, 5); }, "$.players",
       "expected exactly 5 elements, got 3"},
      {"too few keys", [](const DataNode& r) { r.Child("odd key").RequireSize(2); }, "$[\"odd key\"]",
       "expected at least 2 keys, got 1"},
      {"optional present with the wrong type", [&](const DataNode& r) { player(r, 2).Optional("speed", 1.0f); },
       "$.players[2].speed", "expected a number, got string"},
      {"caller's own check", [&](const DataNode& r) { player(r, 1).Child("name").Fail("no such player"); },
       "$.players[1].name", "no such player"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.read(root);
      // Reached only when the read did not throw; the loop then goes on with the next case.
      ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
      EXPECT_EQ(error.file(), "data/teams/blue.json");
      EXPECT_EQ(error.path(), c.path);
      EXPECT_EQ(error.problem(), c.problem);
    }
  }
}

TEST_F(DataNodeTest, ReadsValuesOfEveryKind) {
  EXPECT_EQ(root.Get<std::string>("name"), "Blue");
  EXPECT_FLOAT_EQ(Player(0).Get<float>("speed"), 4.5f);
  EXPECT_DOUBLE_EQ(Player(1).Get<double>("speed", 0.0, 5.0), 5.0);  // bounds are inclusive
  EXPECT_EQ(Player(0).Get<int>("number"), 7);
  // A number with a decimal point is accepted as an integer when it has no fraction, while Cho's
  // 3.5 is refused.
  EXPECT_EQ(Player(1).Get<int>("number"), 9);  // written as 9.0
  // The same value that is too large for int32 above fits here, so the limit comes from the
  // requested type and not from the document.
  EXPECT_EQ(root.Child("tuning").Get<std::int64_t>("passes"), 3000000000);
  EXPECT_TRUE(Player(0).Get<bool>("captain"));
  EXPECT_EQ(Player(0).Child("side").AsEnum(kSides), Side::Player);
  EXPECT_EQ(Player(1).Child("side").AsEnum(kSides), Side::Enemy);  // by number
  // RequireSize returns the node when the count fits, so a check and a read can be chained. Both
  // limits are inclusive.
  EXPECT_EQ(root.Child("players").RequireSize(1, 3).Size(), 3u);
  EXPECT_NO_THROW(Player(1).RejectUnknown({"name", "speed", "number", "side"}));
}

TEST_F(DataNodeTest, OptionalFallsBackOnlyWhenAbsent) {
  // The stored true must win over the fallback false; the next line has no such key and gets the
  // fallback.
  EXPECT_TRUE(Player(0).Optional("captain", false));
  EXPECT_FALSE(Player(1).Optional("captain", false));
  EXPECT_EQ(Player(1).Optional("nickname", "none"), "none");
  EXPECT_EQ(Player(1).Optional("name", "none"), "Ben");
  EXPECT_FALSE(Player(1).Has("captain"));
  // Find reports an absent key as an empty optional, where Child followed by a read would throw.
  EXPECT_FALSE(Player(1).Find("captain").has_value());
}

TEST_F(DataNodeTest, ChildrenCarryTheirPaths) {
  std::vector<std::string> paths;
  for (const auto& [key, value] : root.Members()) paths.push_back(value.path());
  // Members come in the order the document was written, not sorted by key. The key with a space is
  // bracketed and quoted, as it could not be read back after a dot.
  EXPECT_EQ(paths, (std::vector<std::string>{"$.name", "$.players", "$[\"odd key\"]", "$.colours", "$.tuning"}));
  const auto items = root.Child("players").Items();
  ASSERT_EQ(items.size(), 3u);
  // Nodes made by Items carry their index, so a path built from one equals the path reached
  // through At.
  EXPECT_EQ(items[2].Child("speed").path(), "$.players[2].speed");
  EXPECT_EQ(items[2].file(), "data/teams/blue.json");
}

TEST(DataNode, KeysThatAreNotIdentifiersAreQuotedInPaths) {
  // Each key would be ambiguous or unreadable if written plainly: "a.b" would look like two steps,
  // and the others hold quotes and a tab.
  const auto root = ParseJsonText("keys.json", R"({"a.b": {"say \"hi\"": {"tab\tkey": [true]}}})").Root();
  const auto node = root.Child("a.b").Child("say \"hi\"").Child("tab\tkey").At(0);
  EXPECT_EQ(node.path(), R"($["a.b"]["say \"hi\""]["tab\u0009key"][0])");
}

TEST(DataNode, OutlivesItsDocument) {
  // The document is a temporary that is gone at the end of this statement. The node must therefore
  // keep the parsed tree and the file name alive itself, or the reads below would use freed
  // memory.
  const DataNode speed = ParseJsonText("one.json", R"({"speed": 3})").Root().Child("speed");
  EXPECT_EQ(speed.AsInt(), 3);
  EXPECT_EQ(speed.file(), "one.json");
}

}  // namespace
}  // namespace engine

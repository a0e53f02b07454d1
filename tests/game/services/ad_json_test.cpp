/*
 * Checks how a house-advert reply is turned into either an advert or a reason for refusing it.
 * ParseAdReply has three outcomes: an advert, no advert with an empty problem, and no advert with
 * a problem text. The refusal cases start from one good reply and spoil a single field with With,
 * so the reported problem can only come from that field.
 */
#include "game/services/ad_json.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvath::ServiceKit {
namespace {

// Each key is followed by a colon and exactly one space, the form that With searches for.
constexpr const char* kAdvert =
    R"({"game_key": "ninja-run", "game_id": 12, "video_id": 3, "device_id": 99, "link": "https://play.example/ninja",)"
    R"( "video": "https://cdn.example/ninja.mp4", "name": "Ninja Run"})";

// Returns void because ASSERT_TRUE needs it. The assertion leaves this helper before the empty
// optional would be read.
void ExpectTheAdvert(const std::string& text) {
  const AdJson expected{"ninja-run", 12, 3, 99, "https://play.example/ninja", "https://cdn.example/ninja.mp4",
                        "Ninja Run"};
  const AdReply reply = ParseAdReply(text);
  EXPECT_EQ(reply.problem, "") << text;
  ASSERT_TRUE(reply.ad.has_value()) << text;
  EXPECT_EQ(*reply.ad, expected);
}

TEST(ParseAdReply, ReadsAnAdvertWrappedInDataOrBare) {
  std::string wrapped = "{\"data\": ";
  wrapped.append(kAdvert);
  wrapped.push_back('}');
  ExpectTheAdvert(wrapped);
  ExpectTheAdvert(kAdvert);
}

TEST(ParseAdReply, DataNullMeansNoAdvertWithoutAProblem) {
  const AdReply reply = ParseAdReply(R"({"data": null})");
  EXPECT_FALSE(reply.ad.has_value());
  EXPECT_EQ(reply.problem, "");
}

struct BadReply {
  std::string text;
  std::string problem;
};

class RefusedReplies : public ::testing::TestWithParam<BadReply> {};

TEST_P(RefusedReplies, SayWhyAndHoldNoAdvert) {
  const AdReply reply = ParseAdReply(GetParam().text);
  EXPECT_FALSE(reply.ad.has_value());
  EXPECT_EQ(reply.problem, GetParam().problem);
}

// Returns kAdvert with one value replaced. The value is raw JSON, so a text brings its own quotes.
// The key must be present in kAdvert; the added 4 covers its two quotes, the colon and the space.
std::string With(const std::string& key, const std::string& value) {
  std::string text = kAdvert;
  const std::size_t at = text.find("\"" + key + "\": ");
  const std::size_t start = at + key.size() + 4;
  // For a quoted value the search starts at its closing quote, so a comma or brace inside the text
  // does not cut it short.
  const std::size_t end = text.find_first_of(",}", text[start] == '"' ? text.find('"', start + 1) : start);
  return text.substr(0, start) + value + text.substr(end);
}

// 4294967296 is 2^32, which would become 0 if cut to 32 bits, so the range has to be checked
// before narrowing. The long name is one byte over the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedReplies,
    ::testing::Values(BadReply{"<html>busy</html>", "the reply is not JSON"}, BadReply{"", "the reply is not JSON"},
                      BadReply{R"([{"data": null}])", "the reply is not a JSON object"},
                      BadReply{R"({"data": "soon"})", "\"data\" is neither null nor an object"},
                      BadReply{R"({"data": {}})", "\"game_key\" is missing or not a text"},
                      BadReply{With("game_id", "\"12\""), "\"game_id\" is missing or not an integer"},
                      BadReply{With("video_id", "2.5"), "\"video_id\" is missing or not an integer"},
                      BadReply{With("device_id", "4294967296"), "\"device_id\" is out of range"},
                      BadReply{With("device_id", "-4294967296"), "\"device_id\" is out of range"},
                      BadReply{With("name", "null"), "\"name\" is missing or not a text"},
                      BadReply{With("video", "\"file:///etc/passwd\""), "\"video\" is not an http(s) address"},
                      BadReply{With("video", "\"javascript:run()\""), "\"video\" is not an http(s) address"},
                      BadReply{With("name", "\"" + std::string(kMaxAdTextBytes + 1, 'n') + "\""),
                               "\"name\" is too long"}));

// Unlike "video", "link" is not held to http(s) here and comes through unchanged.
TEST(ParseAdReply, ALinkThatIsNotAWebAddressIsLeftForTheOpenerToRefuse) {
  const AdReply reply = ParseAdReply(With("link", "\"market://details?id=ninja\""));
  ASSERT_TRUE(reply.ad.has_value());
  EXPECT_EQ(reply.ad->link, "market://details?id=ninja");
}

}  // namespace
}  // namespace Korvath::ServiceKit

/*
 * Turns the text of a network reply into one of three outcomes: an advert, no advert, or a refusal
 * with a reason. ParseAdReply finds the object holding the advert, then reads its fields through
 * ReadText and ReadInt, which check type and limits and write the reason on failure. The fields
 * gather in a local AdJson that moves into the reply only after the last check, so a refused reply
 * carries no partial advert.
 */
#include "game/services/ad_json.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/url_opener.h"

namespace Korvath::ServiceKit {
namespace {

using Json = nlohmann::json;

bool ReadText(const Json& object, const char* key, std::string& out, std::string& problem) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    problem = std::string("\"") + key + "\" is missing or not a text";
    return false;
  }
  out = it->get<std::string>();
  if (out.size() > kMaxAdTextBytes) {
    problem = std::string("\"") + key + "\" is too long";
    return false;
  }
  return true;
}

bool ReadInt(const Json& object, const char* key, int& out, std::string& problem) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    problem = std::string("\"") + key + "\" is missing or not an integer";
    return false;
  }
  // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would become -1
  // and pass the range test. With a 32-bit int, 3000000000 is refused here, since the limit is
  // 2147483647.
  const bool fits = it->is_number_unsigned()
                        ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              it->get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) {
    problem = std::string("\"") + key + "\" is out of range";
    return false;
  }
  const auto wide = it->get<std::int64_t>();
  out = static_cast<int>(wide);
  return true;
}

}  // namespace

AdReply ParseAdReply(std::string_view text) {
  AdReply reply;
  // The final false turns off exceptions, so malformed text comes back as a discarded value.
  const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    reply.problem = "the reply is not JSON";
    return reply;
  }
  if (!document.is_object()) {
    reply.problem = "the reply is not a JSON object";
    return reply;
  }
  const Json* advert = &document;
  if (const auto data = document.find("data"); data != document.end()) {
    if (data->is_null()) return reply;  // no advert
    if (!data->is_object()) {
      reply.problem = "\"data\" is neither null nor an object";
      return reply;
    }
    advert = &*data;
  }
  AdJson ad;
  // The || chain stops at the first failing field, so `problem` names that one.
  if (!ReadText(*advert, "game_key", ad.game_key, reply.problem) ||
      !ReadInt(*advert, "game_id", ad.game_id, reply.problem) ||
      !ReadInt(*advert, "video_id", ad.video_id, reply.problem) ||
      !ReadInt(*advert, "device_id", ad.device_id, reply.problem) ||
      !ReadText(*advert, "link", ad.link, reply.problem) || !ReadText(*advert, "video", ad.video, reply.problem) ||
      !ReadText(*advert, "name", ad.name, reply.problem))
    return reply;
  if (!engine::platform::IsWebAddress(ad.video)) {
    reply.problem = "\"video\" is not an http(s) address";
    return reply;
  }
  reply.ad = std::move(ad);
  return reply;
}

}  // namespace Korvath::ServiceKit

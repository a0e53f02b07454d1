#pragma once
/// `AdJson`: one cross-promotion advert as the game service sends it, and the reader of the
/// service's reply. Replies come from the network: anything that is not the expected JSON is
/// refused with a reason, never half-read.
///
/// Accepted replies: {"data": null} (no advert), {"data": {advert}} or {advert}, where an advert
/// is {"game_key": text, "game_id": int, "video_id": int, "device_id": int, "link": text,
/// "video": text, "name": text}; extra keys are ignored. The video must be an absolute http(s)
/// address (it is fetched); the link is checked when it is opened.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvath::ServiceKit {

struct AdJson {
  std::string game_key;
  int game_id = 0;
  int video_id = 0;
  int device_id = 0;
  /// Store page of the promoted game.
  std::string link;
  /// Address of the video.
  std::string video;
  /// The promoted game's name.
  std::string name;
  bool operator==(const AdJson&) const = default;
};

struct AdReply {
  /// The advert, when the reply holds a valid one.
  std::optional<AdJson> ad;
  /// Why the reply was refused; empty for a valid advert and for "no advert".
  std::string problem;
};

/// Longest text accepted in any field (bytes).
inline constexpr std::size_t kMaxAdTextBytes = 2048;

AdReply ParseAdReply(std::string_view text);

}  // namespace Korvath::ServiceKit

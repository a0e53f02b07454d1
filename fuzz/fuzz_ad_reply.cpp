/// Feeds arbitrary bytes to the cross-promotion reply reader. It must never throw or crash, and
/// its answer must be consistent: a refused reply carries a reason and no advert; an accepted
/// advert has texts within the size limit and an http(s) video address.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/url_opener.h"
#include "game/services/ad_json.h"

namespace {

[[noreturn]] void Bug(const char* what) {
  std::fprintf(stderr, "fuzz_ad_reply: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Korvath::ServiceKit::AdReply reply;
  try {
    reply = Korvath::ServiceKit::ParseAdReply(text);
  } catch (...) {
    Bug("the reader threw");
  }
  if (!reply.problem.empty() && reply.ad) Bug("a refused reply holds an advert");
  if (reply.ad) {
    const auto& ad = *reply.ad;
    for (const auto* field : {&ad.game_key, &ad.link, &ad.video, &ad.name})
      if (field->size() > Korvath::ServiceKit::kMaxAdTextBytes) Bug("a text over the limit was accepted");
    if (!engine::platform::IsWebAddress(ad.video)) Bug("a video that is not an http(s) address was accepted");
  }
  return 0;
}

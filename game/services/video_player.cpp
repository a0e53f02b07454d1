/*
 * Keeps a small playback state: SetUrl resets it, Prepare accepts or refuses the address, Play has
 * an effect only once prepared, and Update adds unscaled frame time while playing.
 */
#include "game/services/video_player.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/platform/url_opener.h"

namespace Korvath::ServiceKit {

void VideoPlayer::SetUrl(std::string url) {
  _url = std::move(url);
  _prepared = false;
  _playing = false;
  _time = 0.0;
}

void VideoPlayer::Prepare() { _prepared = engine::platform::IsWebAddress(_url); }

void VideoPlayer::Play() {
  if (_prepared) _playing = true;
}

void VideoPlayer::Stop() {
  _playing = false;
  _time = 0.0;
}

void VideoPlayer::Update() {
  if (_playing) _time += world().time().unscaledDeltaTime();
}

}  // namespace Korvath::ServiceKit

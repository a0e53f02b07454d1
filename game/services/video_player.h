#pragma once
/// `VideoPlayer`: what the cross-promotion box needs of a video: an address, preparing it and
/// playing it. This engine decodes no video yet, so a player is "prepared" as soon as its address
/// is an absolute http(s) address, and playing only counts time; the box's frame copy shows the
/// address as the view's sprite name until a renderer decodes frames.

#include <string>

#include "engine/core/component.h"

namespace Korvath::ServiceKit {

class VideoPlayer : public engine::Component {
 public:
  /// The video's address; setting it unprepares the player.
  const std::string& url() const { return _url; }
  void SetUrl(std::string url);
  /// Prepares the current address (refused, with nothing prepared, unless it is http(s)).
  void Prepare();
  bool isPrepared() const { return _prepared; }
  void Play();
  void Stop();
  bool isPlaying() const { return _playing; }
  /// Seconds played (unscaled).
  double time() const { return _time; }

 protected:
  void Update() override;

 private:
  std::string _url;
  bool _prepared = false;
  bool _playing = false;
  double _time = 0.0;
};

}  // namespace Korvath::ServiceKit

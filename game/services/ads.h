#pragma once
/// `Ads`: the cross-promotion box. It fetches a short video advert for another game of the
/// maker from the game service, waits out of view until Show(), then plays it; a press opens
/// the promoted game's store page (only an absolute http(s) address; anything else is refused
/// with a warning). No advert, or a reply that is not a valid one: it asks again 5 s (scaled)
/// later. It never touches the time scale.

#include <optional>

#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "game/services/ad_json.h"
#include "game/services/base_manager.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Korvath::ServiceKit {

class UtilsAds;
class VideoPlayer;

class Ads : public BaseManager {
 public:
  /// Scaled seconds before asking again when no advert came.
  static constexpr float kRetrySeconds = 5.0f;
  /// Where the box waits out of view (local position on every axis).
  static constexpr float kOutOfView = 10000.0f;

  // Scene references.
  engine::Ref<UtilsAds> utilsAds;
  engine::Ref<VideoPlayer> videoPlayer;
  engine::Ref<engine::ui::Image> view;
  engine::Ref<engine::ui::Text> nameGame;
  engine::Ref<engine::ui::Button> button;

  ServiceRole serviceRole() const override { return ServiceRole::CrossPromo; }

  /// Asks the game service for an advert.
  void RequestAd();
  /// Plays the advert as soon as its video is prepared.
  void Show();
  /// Asks for the next advert (when the box is active) and moves the box out of view.
  void Hide();

  const std::optional<AdJson>& ad() const { return _ad; }
  bool inView() const;

 protected:
  /// Creation step: scene search; the box moves out of view.
  void Awake() override;
  /// First frame: the press is wired, the first advert requested.
  void Start() override;
  void Update() override;

 private:
  void OnAd(const std::optional<AdJson>& ad);
  void OnPress();
  void MoveTo(float position);
  engine::Routine RequestAfter(float seconds);

  std::optional<AdJson> _ad;
  bool _willShow = false;
  bool _needRequesting = false;
};

}  // namespace Korvath::ServiceKit

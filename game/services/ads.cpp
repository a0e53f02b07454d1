/*
 * Takes an advert box round a loop: request an advert, prepare its video, reveal the box and play,
 * then request the next one. Start() sends the first request, OnAd() keeps the reply in _ad and
 * hands the video to the player, and Update() reveals the box once Show() has been called and the
 * player is prepared. Hide() puts the box away and restarts the loop.
 */
#include "game/services/ads.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/utils_ads.h"
#include "game/services/video_player.h"

namespace Korvath::ServiceKit {

void Ads::Awake() {
  BaseManager::Awake();
  MoveTo(kOutOfView);
}

void Ads::Start() {
  if (engine::ui::Button* b = button.Get()) b->onClick.Add(this, [this] { OnPress(); });
  RequestAd();
}

void Ads::MoveTo(float position) {
  transform().SetLocalPosition(glm::vec3(position));
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition = glm::vec2(position);
}

// Exact comparison of floats works here because MoveTo() writes the literal 0 and not a computed
// position.
bool Ads::inView() const { return transform().localPosition() == glm::vec3(0.0f); }

void Ads::RequestAd() {
  UtilsAds* utils = utilsAds.Get();
  if (!utils) return;
  // The reply can come later than this call, so the callback holds a Ref and checks it instead of
  // relying on `this`.
  engine::Ref<Ads> self(this);
  utils->RequestAd(
      [self](const std::optional<AdJson>& ad) {
        if (Ads* box = self.Get()) box->OnAd(ad);
      },
      _ad ? &*_ad : nullptr);
}

void Ads::OnAd(const std::optional<AdJson>& ad) {
  if (!ad) {
    // An empty reply leaves the former advert in _ad.
    StartRoutine(RequestAfter(kRetrySeconds));
    return;
  }
  _ad = ad;
  if (VideoPlayer* player = videoPlayer.Get()) {
    player->SetUrl(ad->video);
    player->Prepare();
  }
  if (engine::ui::Text* text = nameGame.Get()) text->text = ad->name;
}

engine::Routine Ads::RequestAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  RequestAd();
}

void Ads::OnPress() {
  if (UtilsAds* utils = utilsAds.Get()) utils->ClickAd(_ad ? &*_ad : nullptr);
  // The opener refuses, with a warning, anything but an absolute http(s) address.
  if (_ad) world().Get<engine::platform::UrlOpener>().Open(_ad->link);
}

void Ads::Show() { _willShow = true; }

void Ads::Hide() {
  if (gameObject().activeInHierarchy()) RequestAd();
  MoveTo(kOutOfView);
}

void Ads::Update() {
  VideoPlayer* player = videoPlayer.Get();
  // Show() may come before the video is ready: _willShow stays set, and this test repeats each
  // frame until the player is prepared.
  if (_willShow && player && player->isPrepared()) {
    MoveTo(0.0f);
    if (UtilsAds* utils = utilsAds.Get()) utils->DisplayAd(_ad ? &*_ad : nullptr);
    player->Play();
    _willShow = false;
    _needRequesting = true;
  }
  engine::ui::Button* b = button.Get();
  if (b && b->gameObject().activeInHierarchy() && player) {
    if (engine::ui::Image* image = view.Get()) image->sprite = player->url();
  }
}

}  // namespace Korvath::ServiceKit

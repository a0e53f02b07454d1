/*
 * Runs the settings panel: it decides which buttons are shown, wires their clicks and tints the
 * toggles from the stored values. Awake sets visibility from the configuration and hides the
 * language button; Start reveals that button if there is a choice, then sizes up the group, wires
 * the remaining buttons and refreshes. A toggle click changes the value in KXDataManager, informs
 * the service concerned where there is one, and ends in Refresh, so the tint follows the stored
 * value and not the click. Managers and scene references are checked for null before use, so a
 * scene lacking some of them still works.
 */
#include "game/services/setting_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/app_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/i18n_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/sound_manager.h"
#include "game/services/vibration_manager.h"

namespace Korvath::ServiceKit {
namespace {

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

// Reads back the flag that SetShown writes. An unset button counts as not shown, so it cannot keep
// the group visible in Start.
bool Shown(const engine::Ref<engine::ui::Button>& button) {
  const engine::ui::Button* b = button.Get();
  return b && b->gameObject().activeSelf();
}

void Tint(const engine::Ref<engine::ui::Button>& button, bool on) {
  engine::ui::Button* b = button.Get();
  if (!b) return;
  if (auto* image = b->gameObject().GetComponent<engine::ui::Image>())
    image->color = on ? SettingManager::COLOR_ON : SettingManager::COLOR_OFF;
}

// Registers the handler under `owner`, the manager whose `this` the handlers capture. An unset
// button is skipped.
template <class F>
void OnClick(SettingManager* owner, const engine::Ref<engine::ui::Button>& button, F&& action) {
  if (engine::ui::Button* b = button.Get()) b->onClick.Add(owner, std::function<void()>(std::forward<F>(action)));
}

}  // namespace

void SettingManager::Show() { gameObject().SetActive(true); }

// With app version 1.4.0, library version 2.0 and sample "B" this gives "v1.4.0  sdk2.0 (B)".
// Without a root or A/B manager the line ends after the library version.
std::string SettingManager::VersionLine() const {
  std::string line = "v";
  line += world().Get<engine::platform::AppInfo>().facts().version;
  line += "  sdk";
  line += KXConfig::VERSION;
  const KXManager* root = kxManager();
  if (ABTestingManager* ab = root ? root->abTestingManager() : nullptr) {
    const std::string sample = ab->GetPlayerSample();
    if (!sample.empty()) line += " (" + sample + ")";
  }
  return line;
}

// Without a root manager a default KXConfig decides which toggles are shown. The language button
// stays hidden here because the language count is only looked at in Start.
void SettingManager::Awake() {
  BaseManager::Awake();
  const KXManager* root = kxManager();
  const KXConfig config = root ? root->kxConfig : KXConfig{};
  SetShown(bSoundEffect, config.SoundEffect);
  SetShown(bSoundMusic, config.SoundMusic);
  SetShown(bVibration, config.Vibration);
  SetShown(bLang, false);
  if (engine::ui::Text* text = tVersion.Get()) text->text = VersionLine();
  OnClick(this, bVersion, [this] { OnVersionTap(); });
}

// Compares each tap with the one before: taps at 5.0 s and 5.2 s open the debugger, taps at 5.0 s
// and 5.4 s do not. A third tap soon after the second opens it again, as the stored time moves
// with every tap.
void SettingManager::OnVersionTap() {
  const double now = world().time().time();
  if (_versionTapped && now - _versionLastClick < kDebuggerTapSeconds) {
    if (sdk::AdMediationSdk* ads = world().Get<sdk::ServiceSdks>().ads.get()) ads->ShowMediationDebugger();
  }
  // The flag is needed because the stored time starts at 0.0: without it, a single first tap at
  // 0.2 s would pass for the second of a pair.
  _versionTapped = true;
  _versionLastClick = now;
}

// The language button must be settled before the group, whose visibility depends on it. The click
// handlers look the managers up again on each click instead of keeping the pointers found here.
void SettingManager::Start() {
  KXManager* root = kxManager();
  I18nManager* i18n = root ? root->i18nManager() : nullptr;
  // 1. Language button.
  if (i18n && i18n->Languages().size() > 1) {
    SetShown(bLang, true);
    RefreshFlag();
    OnClick(this, bLang, [this] {
      KXManager* r = kxManager();
      if (I18nManager* m = r ? r->i18nManager() : nullptr) m->NextLanguages();
      RefreshFlag();
    });
  }
  // 2. The group only when it holds something.
  if (engine::GameObject* group = panelBts.Get())
    group->SetActive(Shown(bSoundEffect) || Shown(bSoundMusic) || Shown(bVibration) || Shown(bLang));
  // 3. Buttons.
  OnClick(this, bClose, [this] { gameObject().SetActive(false); });
  OnClick(this, bDataPrivacy, [this] {
    KXManager* r = kxManager();
    if (AdsManager* ads = r ? r->adsManager() : nullptr) ads->DisplayGDPR();
  });
  OnClick(this, bSoundEffect, [this] {
    KXManager* r = kxManager();
    if (KXDataManager* data = r ? r->dataManager() : nullptr) data->ToggleSoundEffect();
    Refresh();
  });
  // The stored toggle must flip first, because CheckStartStopMusic reads it to choose between
  // resuming and pausing.
  OnClick(this, bSoundMusic, [this] {
    KXManager* r = kxManager();
    if (KXDataManager* data = r ? r->dataManager() : nullptr) data->ToggleSoundMusic();
    if (SoundManager* sound = r ? r->soundManager() : nullptr) sound->CheckStartStopMusic();
    Refresh();
  });
  OnClick(this, bVibration, [this] {
    KXManager* r = kxManager();
    if (KXDataManager* data = r ? r->dataManager() : nullptr) data->ToggleVibration();
    if (VibrationManager* vibration = r ? r->vibrationManager() : nullptr) vibration->LightImpact(0.03f, "");
    Refresh();
  });
  // 4.
  Refresh();
}

// Leaves the tints alone when there is no root or data manager, and skips toggles the
// configuration switches off.
void SettingManager::Refresh() {
  const KXManager* root = kxManager();
  if (!root) return;
  const KXDataManager* data = root->dataManager();
  if (!data) return;
  if (root->kxConfig.SoundEffect) Tint(bSoundEffect, data->GetSoundEffect());
  if (root->kxConfig.SoundMusic) Tint(bSoundMusic, data->GetSoundMusic());
  if (root->kxConfig.Vibration) Tint(bVibration, data->GetVibration());
}

void SettingManager::RefreshFlag() {
  engine::ui::Button* lang = bLang.Get();
  KXManager* root = kxManager();
  I18nManager* i18n = root ? root->i18nManager() : nullptr;
  if (!lang || !i18n) return;
  if (auto* image = lang->gameObject().GetComponent<engine::ui::Image>()) image->sprite = i18n->GetCurrentStrite();
}

}  // namespace Korvath::ServiceKit

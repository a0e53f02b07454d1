/*
 * Connects the home screen's two buttons to their actions and polls the connection each frame.
 * Everything beyond leaving for the match is delegated to services found through the KXManager
 * root, looked up again at each use.
 */
#include "game/match/menu_home.h"

#include "engine/ui/button.h"
#include "game/core/scene_ref.h"
#include "game/match/game.h"
#include "game/services/ads_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/no_internet_manager.h"
#include "game/services/setting_manager.h"

namespace Korvath {

void MenuHome::Start() {
  SceneRef(bPlay, *this, "bPlay").onClick.Add(this, &MenuHome::OnPlay);
  SceneRef(bSetting, *this, "bSetting").onClick.Add(this, &MenuHome::OnSetting);
}

void MenuHome::OnDestroy() {
  AMenu::OnDestroy();
  if (engine::ui::Button* play = bPlay.Get()) play->onClick.Remove(this, &MenuHome::OnPlay);
  if (engine::ui::Button* setting = bSetting.Get()) setting->onClick.Remove(this, &MenuHome::OnSetting);
}

void MenuHome::OnPlay() { LeaveTo(Game::States::Playing); }

void MenuHome::OnSetting() {
  ServiceKit::SettingManager* settings = kxManager()->settingManager();
  // The settings panel is required, so its absence throws at the click.
  if (!settings) throw engine::MissingObject("settingManager of KXMANAGER");
  settings->Show();
}

void MenuHome::LateUpdate() {
  ServiceKit::KXManager* root = kxManager();
  // With no adverts service the condition is false and the connection check still runs.
  if (const ServiceKit::AdsManager* ads = root->adsManager(); ads && ads->IsInterstitialOrRewardedVisible()) return;
  if (ServiceKit::NoInternetManager* offline = root->noInternetManager()) offline->CheckInternet();
}

}  // namespace Korvath

#pragma once
/// The service managers that sit beside the service core, with their screens (widget trees on
/// engine/ui; tests and the autopilot press them through Button::Click()). Each builder adds one
/// manager object below the service root `root`; call them from BuildServiceRoot's
/// `addManagers`, so that their creation steps run after the root's.
///
///   BuildServiceRoot(world, config, [](engine::GameObject& root) { AddServiceManagers(root); });

namespace engine {
class GameObject;
}

namespace Korvath::ServiceKit {

class Ads;
class AdsManager;
class FBManager;
class GdprManager;
class I18nManager;
class NoInternetManager;
class PushNotificationManager;
class RateManager;
class SettingManager;
class SoundManager;
class VibrationManager;

/// Every builder below, in an order where each screen finds what it needs: languages first,
/// then sound, haptics, the small services, the consent screens, advertising, the
/// cross-promotion box and the settings.
void AddServiceManagers(engine::GameObject& root);

/// "I18nManager": the language tables and the language manager.
I18nManager& BuildI18nManager(engine::GameObject& root);
/// "SoundManager": the sound library and the sound manager.
SoundManager& BuildSoundManager(engine::GameObject& root);
VibrationManager& BuildVibrationManager(engine::GameObject& root);
PushNotificationManager& BuildPushNotificationManager(engine::GameObject& root);
FBManager& BuildFBManager(engine::GameObject& root);
/// "RateManager", with the desktop rating popup screen when the desktop package is installed.
RateManager& BuildRateManager(engine::GameObject& root);
/// "NoInternetManager" with its overlay: a title and a line of text.
NoInternetManager& BuildNoInternetManager(engine::GameObject& root);
/// "GdprManager" with the three consent steps and the partner-button template.
GdprManager& BuildGdprManager(engine::GameObject& root);
/// "AdsManager" with its overlay, spinner and banner placeholder, and the house-ad card screen
/// when the house-ad network is installed.
AdsManager& BuildAdsManager(engine::GameObject& root);
/// "CrossPromoCanvas" with the cross-promotion box "Ads" (out of view until shown).
Ads& BuildCrossPromoBox(engine::GameObject& root);
/// "SettingManager": the settings panel (hidden until Show()).
SettingManager& BuildSettingManager(engine::GameObject& root);

}  // namespace Korvath::ServiceKit

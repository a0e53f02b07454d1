/*
 * Builds the widget trees of the service managers in code and hands each manager pointers to the
 * widgets it drives; no press is handled here. The builders share the helpers in `screens`, and
 * their labels mostly take text keys rather than finished text. Where a screen belongs to a
 * desktop SDK, the builder looks for that concrete type in ServiceSdks, so an SDK installed after
 * the build gets no screen. Fields are set after AddComponent, so the builders rely on the build
 * scope of BuildServiceRoot still being open.
 */
#include "game/services/service_screens.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/services/ads.h"
#include "game/services/ads_manager.h"
#include "game/services/fb_manager.h"
#include "game/services/gdpr_manager.h"
#include "game/services/house_ad_card_screen.h"
#include "game/services/i18n_manager.h"
#include "game/services/i18n_resources_manager.h"
#include "game/services/no_internet_manager.h"
#include "game/services/push_notification_manager.h"
#include "game/services/rate_manager.h"
#include "game/services/rating_popup_screen.h"
#include "game/services/screen_widgets.h"
#include "game/services/sdk/house_ad_network.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/setting_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/sound_resources_manager.h"
#include "game/services/utils_ads.h"
#include "game/services/vibration_manager.h"
#include "game/services/video_player.h"

namespace Korvath::ServiceKit {
namespace {

// Canvas sorting orders: the service screens sit above the game's menus (0..99).
constexpr int kAdsOverlayOrder = 100;
constexpr int kSettingsOrder = 110;
constexpr int kConsentOrder = 120;
constexpr int kRatingOrder = 130;
constexpr int kOfflineOrder = 140;
// The highest order, so a house-ad card covers every other service screen, the advert overlay at
// 100 included.
constexpr int kAdCardOrder = 150;
// Unlike the others this lies inside the menus' own range: the box stays under all the service
// overlays, and a menu at 91 to 99 covers it too.
constexpr int kCrossPromoOrder = 90;

// An alpha of 0.6 lets 40 percent of what is behind show through; the panel colour below lets
// through only 4 percent.
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kPanel{0.08f, 0.10f, 0.18f, 0.96f};
constexpr glm::vec2 kWideButton{800.0f, 150.0f};
constexpr int kTitleFont = 80;
constexpr int kBodyFont = 48;
// Used twice, to register the template and as the name given to GdprManager, so both sides have to
// keep the same string.
constexpr const char* kPrivacyButtonTemplate = "GdprPrivacyButton";

engine::GameObject& ManagerObject(engine::GameObject& root, const char* name) {
  return root.world().CreateObject(name, &root);
}

}  // namespace

void AddServiceManagers(engine::GameObject& root) {
  BuildI18nManager(root);
  BuildSoundManager(root);
  BuildVibrationManager(root);
  BuildPushNotificationManager(root);
  BuildFBManager(root);
  BuildRateManager(root);
  BuildNoInternetManager(root);
  BuildGdprManager(root);
  BuildAdsManager(root);
  BuildCrossPromoBox(root);
  BuildSettingManager(root);
}

I18nManager& BuildI18nManager(engine::GameObject& root) {
  engine::GameObject& object = ManagerObject(root, "I18nManager");
  // The tables sit on the same object as the manager that points to them, so the plain pointer
  // needs no owner of its own.
  I18nResourcesManager& tables = object.AddComponent<I18nResourcesManager>();
  I18nManager& manager = object.AddComponent<I18nManager>();
  manager.i18NResourcesManager = &tables;
  return manager;
}

SoundManager& BuildSoundManager(engine::GameObject& root) {
  engine::GameObject& object = ManagerObject(root, "SoundManager");
  SoundResourcesManager& library = object.AddComponent<SoundResourcesManager>();
  SoundManager& manager = object.AddComponent<SoundManager>();
  manager._rc = &library;
  return manager;
}

VibrationManager& BuildVibrationManager(engine::GameObject& root) {
  return ManagerObject(root, "VibrationManager").AddComponent<VibrationManager>();
}

PushNotificationManager& BuildPushNotificationManager(engine::GameObject& root) {
  return ManagerObject(root, "PushNotificationManager").AddComponent<PushNotificationManager>();
}

FBManager& BuildFBManager(engine::GameObject& root) {
  return ManagerObject(root, "FBManager").AddComponent<FBManager>();
}

RateManager& BuildRateManager(engine::GameObject& root) {
  engine::GameObject& object = ManagerObject(root, "RateManager");
  RateManager& manager = object.AddComponent<RateManager>();
  // The cast gives null both for an empty slot and for another implementation. In either case the
  // manager is returned without a screen, so callers can't count on a RatingCanvas being there.
  auto* package = dynamic_cast<sdk::DesktopRatingPopup*>(root.world().Get<sdk::ServiceSdks>().rating.get());
  if (!package) return manager;
  engine::GameObject& canvas = screens::Canvas(object, "RatingCanvas", kRatingOrder);
  engine::GameObject& popup = screens::Layer(canvas, "Popup", kShade);
  engine::GameObject& panel = screens::Box(popup, "Panel", {0.5f, 0.5f}, {1000.0f, 900.0f});
  panel.AddComponent<engine::ui::Image>().color = kPanel;
  screens::Label(panel, "Title", "RATE_TITLE", {0.5f, 0.82f}, {900.0f, 160.0f}, kTitleFont);
  screens::Label(panel, "Text", "RATE_TEXT", {0.5f, 0.6f}, {900.0f, 200.0f}, kBodyFont);
  // The screen component sits on the canvas, not on the popup layer it points to, so the layer can
  // be hidden while the component's own object stays active.
  RatingPopupScreen& screen = canvas.AddComponent<RatingPopupScreen>();
  screen.popup = &popup;
  // On the 900-high panel the two buttons are centred at 315 and 135, which is 180 apart; at 150
  // high each, 30 units stay free between them. A taller button needs new anchors.
  screen.bRate = &screens::TextButton(panel, "BRate", "RATE_RATE", {0.5f, 0.35f}, kWideButton);
  screen.bLater = &screens::TextButton(panel, "BLater", "RATE_LATER", {0.5f, 0.15f}, kWideButton);
  // Comes last, when the popup and both buttons are set, so the screen is complete by the time the
  // package knows it.
  screen.Attach(*package);
  return manager;
}

NoInternetManager& BuildNoInternetManager(engine::GameObject& root) {
  engine::GameObject& object = ManagerObject(root, "NoInternetManager");
  engine::GameObject& canvas = screens::Canvas(object, "NoInternetCanvas", kOfflineOrder);
  engine::GameObject& layer = screens::Layer(canvas, "Overlay", kPanel);
  screens::Label(layer, "Title", "NO_INTERNET_TITLE", {0.5f, 0.6f}, {1100.0f, 200.0f}, kTitleFont);
  screens::Label(layer, "Text", "NO_INTERNET_TEXT", {0.5f, 0.5f}, {1100.0f, 200.0f}, kBodyFont);
  // The manager goes on the parent object and gets the canvas as a child, so hiding the overlay
  // doesn't switch off the manager itself.
  NoInternetManager& manager = object.AddComponent<NoInternetManager>();
  manager.canvas = &canvas;
  return manager;
}

GdprManager& BuildGdprManager(engine::GameObject& root) {
  engine::World& world = root.world();
  // One partner button: a button with its name below it.
  world.Get<engine::Templates>().Register(
      kPrivacyButtonTemplate, [](engine::World&, engine::GameObject* parent) -> engine::GameObject& {
        engine::ui::Button& button = screens::TextButton(*parent, "BPrivacy", "", {0.5f, 0.5f}, {560.0f, 90.0f});
        screens::PlainText(button.gameObject(), "Label", "", {0.5f, 0.5f}, {560.0f, 90.0f}, 36);
        // Each button made from the template starts hidden, with an empty name. Whoever creates
        // one has to fill in the label and activate it.
        button.gameObject().SetActive(false);
        return button.gameObject();
      });

  engine::GameObject& object = ManagerObject(root, "GdprManager");
  engine::GameObject& canvas = screens::Canvas(object, "GdprCanvas", kConsentOrder);
  // Created before the steps, so it lies behind them and dims the game.
  screens::Layer(canvas, "Shade", kShade);

  // The three steps are sibling layers of the same size and colour. The builder hides none of
  // them; it only passes them on as step1 to step3, so they must not be nested in one another.
  engine::GameObject& step1 = screens::Layer(canvas, "Step1", kPanel);
  // Kept in a variable, like the two body texts, because the manager's `texts` list needs it; the
  // labels of step 3 are not in that list.
  engine::ui::Text& title1 =
      screens::Label(step1, "Title", "GDPR_STEP1_TITLE", {0.5f, 0.8f}, {1100.0f, 200.0f}, kTitleFont);
  engine::ui::Text& text1 =
      screens::Label(step1, "Text", "GDPR_STEP1_TEXT", {0.5f, 0.6f}, {1100.0f, 600.0f}, kBodyFont);
  engine::ui::Button& s1Accept = screens::TextButton(step1, "BAccept", "COMMON_ACCEPT", {0.5f, 0.3f}, kWideButton);
  engine::ui::Button& s1No = screens::TextButton(step1, "BNo", "GDPR_STEP1_NO", {0.5f, 0.2f}, kWideButton);

  engine::GameObject& step2 = screens::Layer(canvas, "Step2", kPanel);
  engine::ui::Text& text2 =
      screens::Label(step2, "Text", "GDPR_STEP2_TEXT", {0.5f, 0.6f}, {1100.0f, 600.0f}, kBodyFont);
  engine::ui::Button& s2Accept = screens::TextButton(step2, "BAccept", "COMMON_ACCEPT", {0.5f, 0.3f}, kWideButton);
  engine::ui::Button& s2Next = screens::TextButton(step2, "BNext", "GDPR_STEP2_NEXT", {0.5f, 0.2f}, kWideButton);

  engine::GameObject& step3 = screens::Layer(canvas, "Step3", kPanel);
  screens::Label(step3, "Title", "GDPR_STEP3_TITLE", {0.5f, 0.9f}, {1100.0f, 160.0f}, kTitleFont);
  engine::ui::Toggle& analytics = screens::LabelledToggle(step3, "TogAnalytics", "GDPR_STEP3_ANALYTICS", {0.5f, 0.8f});
  engine::ui::Toggle& ads = screens::LabelledToggle(step3, "TogAds", "GDPR_STEP3_ADS", {0.5f, 0.74f});
  screens::Label(step3, "Partners", "GDPR_STEP3_PARTNERS", {0.5f, 0.67f}, {1100.0f, 120.0f}, kBodyFont);
  // Left empty here: it is the parent for the partner buttons. At 560 wide, two of them fit side
  // by side in its 1200, with 80 left over.
  engine::GameObject& grid = screens::Box(step3, "Privacies", {0.5f, 0.42f}, {1200.0f, 1100.0f});
  engine::ui::Button& s3Accept =
      screens::TextButton(step3, "BAccept", "GDPR_STEP3_CONFIRM", {0.5f, 0.14f}, kWideButton);
  engine::ui::Button& s3Back = screens::TextButton(step3, "BBack", "COMMON_BACK", {0.5f, 0.07f}, kWideButton);

  // Added last, so that its creation step sees the texts already translated.
  GdprManager& manager = object.AddComponent<GdprManager>();
  manager.canvas = &canvas;
  manager.pfBPrivacy = kPrivacyButtonTemplate;
  manager.gridPrivacies = &grid;
  manager.step1 = &step1;
  manager.step2 = &step2;
  manager.step3 = &step3;
  manager.bS1Accept = &s1Accept;
  manager.bS1No = &s1No;
  manager.bS2Accept = &s2Accept;
  manager.bS2Next = &s2Next;
  manager.bS3Accept = &s3Accept;
  manager.bS3Back = &s3Back;
  manager.togAnalytics = &analytics;
  manager.togAds = &ads;
  // The order is fixed here as title of step 1, text of step 1, text of step 2, so code that goes
  // by index depends on it. Step 2 has no title.
  manager.texts = {&title1, &text1, &text2};
  return manager;
}

AdsManager& BuildAdsManager(engine::GameObject& root) {
  engine::World& world = root.world();
  engine::GameObject& object = ManagerObject(root, "AdsManager");
  engine::GameObject& canvas = screens::Canvas(object, "AdsCanvas", kAdsOverlayOrder);
  engine::GameObject& overlay = screens::Layer(canvas, "IInterstitial", kShade);
  engine::GameObject& loader = screens::Box(overlay, "ILoader", {0.5f, 0.5f}, {200.0f, 200.0f});
  loader.AddComponent<engine::ui::Image>().color = glm::vec4(1.0f);
  // Anchored to the whole bottom edge: the width of 0 adds nothing to the stretched width and the
  // height is 200. With a centred pivot, the offset of 100 makes the strip run from 0 to 200. It
  // hangs on the canvas rather than the overlay, so a banner can show without the shade.
  engine::ui::RectTransform& banner =
      engine::ui::CreateElement(canvas, "IBanner", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 100.0f}, {0.0f, 200.0f});
  banner.gameObject().AddComponent<engine::ui::Image>().color = kPanel;

  // Null for an empty slot or any other network, and then no card is built; the manager below is
  // set up the same way in both cases.
  if (auto* network = dynamic_cast<sdk::HouseAdNetwork*>(world.Get<sdk::ServiceSdks>().ads.get())) {
    // A canvas of its own, because the card needs order 150 while the overlay and banner stay at
    // 100.
    engine::GameObject& cardCanvas = screens::Canvas(object, "HouseAdCanvas", kAdCardOrder);
    engine::GameObject& card = screens::Layer(cardCanvas, "Card", kPanel);
    screens::Label(card, "Label", "AD_CARD_LABEL", {0.5f, 0.95f}, {1100.0f, 100.0f}, kBodyFont);
    engine::ui::Button& advert =
        screens::TextButton(card, "BAdvert", "AD_CARD_TEXT", {0.5f, 0.55f}, {1100.0f, 1400.0f});
    // A separate box around the label, so the reward line can be shown or hidden without touching
    // the rest of the card.
    engine::GameObject& reward = screens::Box(card, "RewardLine", {0.5f, 0.2f}, {1100.0f, 120.0f});
    screens::Label(reward, "Text", "AD_CARD_REWARD", {0.5f, 0.5f}, {1100.0f, 120.0f}, kBodyFont);
    engine::ui::Button& close = screens::TextButton(card, "BClose", "COMMON_CLOSE", {0.85f, 0.95f}, {300.0f, 120.0f});
    HouseAdCardScreen& screen = cardCanvas.AddComponent<HouseAdCardScreen>();
    screen.card = &card;
    screen.bClose = &close;
    screen.bAdvert = &advert;
    screen.rewardLine = &reward;
    // Attached only after all four widgets are set, as with the rating popup.
    screen.Attach(*network);
  }

  AdsManager& manager = object.AddComponent<AdsManager>();
  manager.iInterstitial = &overlay;
  manager.iLoader = &loader;
  manager.iBanner = &banner.gameObject();
  return manager;
}

Ads& BuildCrossPromoBox(engine::GameObject& root) {
  // Hangs directly below the service root, with no manager object in between; the components go on
  // the box itself.
  engine::GameObject& canvas = screens::Canvas(root, "CrossPromoCanvas", kCrossPromoOrder);
  engine::GameObject& box = screens::Box(canvas, "Ads", {0.8f, 0.8f}, {400.0f, 500.0f});
  engine::ui::Button& press = screens::TextButton(box, "Button", "", {0.5f, 0.5f}, {400.0f, 500.0f});
  // Picture and name are children of the button, so they move and hide with it.
  engine::GameObject& view = screens::Box(press.gameObject(), "View", {0.5f, 0.55f}, {380.0f, 380.0f});
  engine::ui::Image& image = view.AddComponent<engine::ui::Image>();
  // The picture covers most of the button, so it must let presses through or it would take them in
  // the button's place.
  image.raycastTarget = false;
  engine::ui::Text& name = screens::PlainText(press.gameObject(), "NameGame", "", {0.5f, 0.08f}, {380.0f, 60.0f}, 32);
  UtilsAds& utils = box.AddComponent<UtilsAds>();
  VideoPlayer& player = box.AddComponent<VideoPlayer>();
  Ads& ads = box.AddComponent<Ads>();
  ads.utilsAds = &utils;
  ads.videoPlayer = &player;
  ads.view = &image;
  ads.nameGame = &name;
  ads.button = &press;
  return ads;
}

SettingManager& BuildSettingManager(engine::GameObject& root) {
  // Here the canvas is itself the manager's object, so the one SetActive(false) below hides the
  // whole panel, manager included.
  engine::GameObject& object = screens::Canvas(root, "SettingManager", kSettingsOrder);
  object.SetActive(false);
  engine::GameObject& content = screens::Layer(object, "Content", kPanel);
  screens::Label(content, "Title", "SETTINGS_TITLE", {0.5f, 0.85f}, {1100.0f, 200.0f}, kTitleFont);
  // Groups the sound, music, vibration and language buttons under one parent that the manager gets
  // as `panelBts`; privacy, close and version stay outside it and aren't affected when it is
  // hidden.
  engine::GameObject& group = screens::Box(content, "PanelBts", {0.5f, 0.6f}, {1100.0f, 700.0f});
  // On the 700-high group, the anchors 0.85, 0.6 and 0.35 put the wide buttons 175 apart, leaving
  // 25 between them at 150 high. The language button, centred at 70, reaches from 10 to 130 and so
  // stays inside the group.
  engine::ui::Button& sound = screens::TextButton(group, "BSoundEffect", "SETTINGS_SOUND", {0.5f, 0.85f}, kWideButton);
  engine::ui::Button& music = screens::TextButton(group, "BSoundMusic", "SETTINGS_MUSIC", {0.5f, 0.6f}, kWideButton);
  engine::ui::Button& vibration =
      screens::TextButton(group, "BVibration", "SETTINGS_VIBRATION", {0.5f, 0.35f}, kWideButton);
  engine::ui::Button& lang = screens::TextButton(group, "BLang", "", {0.5f, 0.1f}, {180.0f, 120.0f});
  engine::ui::Button& privacy =
      screens::TextButton(content, "BDataPrivacy", "SETTINGS_DATA_PRIVACY", {0.5f, 0.3f}, kWideButton);
  engine::ui::Button& close = screens::TextButton(content, "BClose", "COMMON_CLOSE", {0.5f, 0.2f}, kWideButton);
  // The button has no caption of its own; the text on top of it is a separate widget that the
  // manager gets as `tVersion`, so the two can change independently.
  engine::ui::Button& version = screens::TextButton(content, "BVersion", "", {0.5f, 0.05f}, {900.0f, 80.0f});
  engine::ui::Text& versionText =
      screens::PlainText(version.gameObject(), "TVersion", "", {0.5f, 0.5f}, {900.0f, 80.0f}, 36);

  SettingManager& manager = object.AddComponent<SettingManager>();
  manager.bClose = &close;
  manager.bDataPrivacy = &privacy;
  manager.bSoundEffect = &sound;
  manager.bSoundMusic = &music;
  manager.bVibration = &vibration;
  manager.bLang = &lang;
  manager.bVersion = &version;
  manager.panelBts = &group;
  manager.content = &content;
  manager.tVersion = &versionText;
  return manager;
}

}  // namespace Korvath::ServiceKit

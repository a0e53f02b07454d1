/*
 * Builds a fixed HUD on two canvases and records in the HudScene what a test needs to drive it.
 * The Builder helpers create an element, attach its component and raise the widget count together;
 * buttons also enter themselves in the scene and add to its click total. Once the tree is
 * complete, the probe points are worked out from it. Counters and lists are only added to, never
 * cleared, so BuildHud expects a freshly constructed HudScene.
 */
#include "engine/testing/ui/hud_scene.h"

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace bench {

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

struct Builder {
  HudScene& scene;

  // Passes one point for both anchor arguments. It does not count a widget, so a caller that puts
  // a graphic on a bare element must raise scene.widgets itself.
  RectTransform& Element(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return engine::ui::CreateElement(parent, name, anchor, anchor, position, size);
  }
  engine::ui::Image& Image(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    ++scene.widgets;
    return Element(parent, name, anchor, position, size).gameObject().AddComponent<engine::ui::Image>();
  }
  engine::ui::Text& Text(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         const char* text) {
    ++scene.widgets;
    auto& t = Element(parent, name, anchor, position, size).gameObject().AddComponent<engine::ui::Text>();
    t.text = text;
    t.fontSize = 48;
    t.alignment = engine::ui::TextAnchor::MiddleCenter;
    return t;
  }
  /// A button with an icon and a label: three widgets.
  engine::ui::Button& Button(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size) {
    // The button shares an object with its background image; the icon and label become children of
    // that object.
    GameObject& object = Image(parent, name, anchor, position, size).gameObject();
    auto& button = object.AddComponent<engine::ui::Button>();
    // The handler captures the scene pointer, not the Builder, because the Builder is gone once
    // BuildHud returns while clicks arrive later. This is why the scene must stay at its address.
    HudScene* counts = &scene;
    button.onClick.Add(counts, [counts] { ++counts->clicks; });
    // Half the button's size, so a 260 by 260 button gets a 130 by 130 icon. It is no raycast
    // target, which leaves the hit to the button's own image.
    Image(object, "Icon", {0.5f, 0.6f}, {0, 0}, size * 0.5f).raycastTarget = false;
    Text(object, "Label", {0.5f, 0.15f}, {0, 0}, {size.x, 40}, name);
    scene.buttons.push_back(&button);
    return button;
  }
};

}  // namespace

void BuildHud(engine::World& world, HudScene& scene) {
  Builder b{scene};
  {
    engine::World::BuildScope scope(world);
    GameObject& hud = engine::ui::CreateCanvas(world, "HUD", 0).gameObject();

    // Score bar: background, two scores, the timer's back and fill, the back button.
    GameObject& bar = b.Image(hud, "ScoreBar", {0.5f, 1}, {0, -120}, {1100, 200}).gameObject();
    b.Text(bar, "PlayerScore", {0.3f, 0.5f}, {0, 0}, {160, 120}, "0");
    b.Text(bar, "EnemyScore", {0.7f, 0.5f}, {0, 0}, {160, 120}, "0");
    b.Image(bar, "TimerBack", {0.5f, 0.5f}, {0, 0}, {140, 140});
    auto& timer = b.Image(bar, "TimerFill", {0.5f, 0.5f}, {0, 0}, {140, 140});
    timer.type = engine::ui::ImageType::Filled;
    timer.SetFillAmount(0.6f);
    b.Button(bar, "Back", {0, 0.5f}, {90, 0}, {140, 140});
    b.Text(bar, "PlayerName", {0.3f, 0.15f}, {0, 0}, {300, 50}, "Player");
    b.Text(bar, "EnemyName", {0.7f, 0.15f}, {0, 0}, {300, 50}, "Enemy");
    b.Image(bar, "PlayerBadge", {0.15f, 0.5f}, {0, 0}, {100, 100});
    b.Image(bar, "EnemyBadge", {0.85f, 0.5f}, {0, 0}, {100, 100});

    // Joystick with its handle.
    RectTransform& stick = b.Element(hud, "Joystick", {0.25f, 0.15f}, {0, 0}, {420, 420});
    // Counted by hand because Element does no counting; the handle below needs the same. Without
    // these two increments the total would be 58 instead of 60.
    ++scene.widgets;
    stick.gameObject().AddComponent<engine::ui::Image>();
    scene.joystick = &stick.gameObject().AddComponent<engine::ui::Joystick>();
    scene.joystick->handle = b.Element(stick.gameObject(), "Handle", {0.5f, 0.5f}, {0, 0}, {160, 160});
    ++scene.widgets;
    scene.joystick->handle->gameObject().AddComponent<engine::ui::Image>();

    // Action buttons and the power button with its two fills.
    b.Button(hud, "Pass", {0.8f, 0.12f}, {0, 0}, {260, 260});
    b.Button(hud, "Shoot", {0.8f, 0.12f}, {-40, 300}, {260, 260});
    b.Button(hud, "Tackle", {0.8f, 0.12f}, {-300, 40}, {260, 260});
    GameObject& power = b.Button(hud, "Power", {0.85f, 0.3f}, {0, 0}, {220, 220}).gameObject();
    b.Image(power, "FillBack", {0.5f, 0.5f}, {0, 0}, {220, 220}).type = engine::ui::ImageType::Filled;
    b.Image(power, "FillIcon", {0.5f, 0.5f}, {0, 0}, {180, 180}).type = engine::ui::ImageType::Filled;

    // Hand-sign panel: a group with a backdrop and three sign buttons.
    GameObject& signs = b.Image(hud, "HandSigns", {0.5f, 0.3f}, {0, 0}, {1100, 360}).gameObject();
    signs.AddComponent<engine::ui::CanvasGroup>();
    b.Button(signs, "SignA", {0.2f, 0.5f}, {0, 0}, {240, 240});
    b.Button(signs, "SignB", {0.5f, 0.5f}, {0, 0}, {240, 240});
    b.Button(signs, "SignC", {0.8f, 0.5f}, {0, 0}, {240, 240});

    // Spell banner: faded out and letting pointers through.
    GameObject& banner = b.Image(hud, "SpellBanner", {0.5f, 0.65f}, {0, 0}, {900, 260}).gameObject();
    auto& bannerGroup = banner.AddComponent<engine::ui::CanvasGroup>();
    bannerGroup.SetAlpha(0.0f);
    bannerGroup.blocksRaycasts = false;
    b.Image(banner, "SpellImage", {0.2f, 0.5f}, {0, 0}, {200, 200});
    b.Text(banner, "SpellName", {0.65f, 0.5f}, {0, 0}, {500, 120}, "Fireball");

    // Half-time screen: title group and the play-on group.
    GameObject& half = b.Element(hud, "HalfTime", {0.5f, 0.5f}, {0, 0}, {1000, 900}).gameObject();
    // The half-time screen and its two groups are bare elements without a graphic, so only the
    // title text and the three widgets of PlayOn are counted here.
    GameObject& title = b.Element(half, "TitleGroup", {0.5f, 0.8f}, {0, 0}, {800, 200}).gameObject();
    title.AddComponent<engine::ui::CanvasGroup>();
    b.Text(title, "Title", {0.5f, 0.5f}, {0, 0}, {800, 200}, "Half Time");
    GameObject& next = b.Element(half, "NextGroup", {0.5f, 0.3f}, {0, 0}, {600, 300}).gameObject();
    next.AddComponent<engine::ui::CanvasGroup>();
    b.Button(next, "PlayOn", {0.5f, 0.5f}, {0, 0}, {400, 200});

    // A row of combo stars along the left edge.
    for (int i = 0; i < 10; ++i) {
      // Offsets run from 0 to -720 in steps of 80. All ten objects share one name, so a lookup by
      // name can't tell them apart.
      b.Image(hud, "Star", {0, 0.9f}, {60, -80.0f * static_cast<float>(i)}, {60, 60}).raycastTarget = false;
    }

    // Settings overlay on a canvas of its own, above the HUD.
    GameObject& overlay = engine::ui::CreateCanvas(world, "Overlay", 1).gameObject();
    b.Button(overlay, "Settings", {1, 1}, {-100, -100}, {140, 140});
    b.Image(overlay, "Coin", {0, 1}, {100, -260}, {80, 80});
    b.Text(overlay, "Coins", {0, 1}, {240, -260}, {160, 80}, "120");
  }

  // Runs after the block above has ended the BuildScope. On a fresh scene probes[i] is the centre
  // of buttons[i] for the ten buttons, index 10 is the joystick, and 11 to 13 are the fixed
  // points.
  for (const engine::ui::Button* button : scene.buttons) {
    scene.probes.push_back(button->rectTransform()->screenRect().center());
  }
  scene.probes.push_back(scene.joystick->ScreenPointFor({0.3f, 0.2f}));
  // These three are literal screen coordinates that don't follow the layout, so revisit them when
  // the banner, the hand-sign panel or the screen size changes.
  scene.probes.push_back({30, 1300});   // nothing there
  scene.probes.push_back({624, 900});   // under the see-through spell banner
  scene.probes.push_back({624, 2000});  // the hand-sign backdrop, between buttons
}

}  // namespace bench

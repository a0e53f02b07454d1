/*
 * Adds spell casting to a match that already has its game object and in-match menu. Build puts the
 * spell table and the spell effects on the game object and returns a SpellsScene; BuildPanel takes
 * such a scene and adds the hand-sign panel and the spell banner under the menu. Both also store
 * what they made in fields of the game or the menu. Each opens a build scope of its own.
 */
#include "game/scene/spells_builder.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/data_node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/core/a_game.h"
#include "game/match/menu_game.h"
#include "game/player/hand_button.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/player/spell_dictionary.h"
#include "game/player/ui_spell_info.h"
#include "game/scene/shell_widgets.h"
#include "game/scene/spell_effect_builder.h"

namespace Korvath {

using namespace shell_widgets;

// All seven widgets are required. The hand buttons are laid out against the panel, and the picture
// and spell name against the banner, so their anchors are fractions of those and not of the
// screen.
PowerLayout PowerLayout::FromData(const engine::DataNode& node) {
  node.RejectUnknown({"panel", "handButtonA", "handButtonB", "handButtonC", "banner", "picture", "spellName"});
  PowerLayout layout;
  layout.panel = WidgetLayout::FromData(node.Child("panel"));
  layout.handButtonA = WidgetLayout::FromData(node.Child("handButtonA"));
  layout.handButtonB = WidgetLayout::FromData(node.Child("handButtonB"));
  layout.handButtonC = WidgetLayout::FromData(node.Child("handButtonC"));
  layout.banner = WidgetLayout::FromData(node.Child("banner"));
  layout.picture = WidgetLayout::FromData(node.Child("picture"));
  layout.spellName = WidgetLayout::FromData(node.Child("spellName"));
  return layout;
}

SpellsScene SpellsBuilder::Build(engine::World& world, AGame& game, const std::shared_ptr<const SpellBook>& book) {
  // Done first, so that the names Configure stores below already have templates behind them.
  SpellEffectBuilder::RegisterTemplates(world, book);
  engine::World::BuildScope scope(world);
  engine::GameObject& root = game.gameObject();
  SpellsScene scene;
  scene.spellDictionary =
      &root.AddComponentWith<SpellDictionary>([&](SpellDictionary& table) { table.spellData = book->spellData; });
  scene.spellAnim =
      &root.AddComponentWith<SpellAnim>([&](SpellAnim& spells) { SpellEffectBuilder::Configure(spells, *book); });
  game.spellDictionary = scene.spellDictionary;
  game.spellAnim = scene.spellAnim;
  return scene;
}

namespace {

// The number shown and the HandID come from the same `sign`, so they cannot differ. The layout's
// own label should stay empty: Button would otherwise add a translated "Label" child beside this
// one.
HandButton& AddHandButton(engine::GameObject& panel, std::string name, const WidgetLayout& layout, int sign) {
  engine::ui::Button& button = Button(panel, std::move(name), layout);
  engine::GameObject& label = engine::ui::CreateElement(button.gameObject(), "Label").gameObject();
  label.GetComponent<engine::ui::RectTransform>()->Stretch();
  TextOn(label, std::to_string(sign), layout.fontSize, kLabelColour);
  return button.gameObject().AddComponentWith<HandButton>([&](HandButton& hand) {
    hand.button = button;
    hand.HandID = sign;
  });
}

}  // namespace

void SpellsBuilder::BuildPanel(engine::World& world, MenuGame& menu, const SpellBook& book, const PowerLayout& layout,
                               SpellsScene& scene) {
  engine::World::BuildScope scope(world);
  engine::GameObject& screen = menu.gameObject();

  engine::GameObject& panelObject = Element(screen, "PowerUI", layout.panel);
  panelObject.AddComponent<engine::ui::Image>().color = layout.panel.colour;
  // Hidden before the buttons and PowerUI are added, so the panel starts out of sight;
  // menu.powerUI gives the menu its way to it.
  panelObject.SetActive(false);
  // The signs come from the book by position: with handSigns of 3, 1, 2, HandA would show and
  // carry 3.
  HandButton& a = AddHandButton(panelObject, "HandA", layout.handButtonA, book.handSigns[0]);
  HandButton& b = AddHandButton(panelObject, "HandB", layout.handButtonB, book.handSigns[1]);
  HandButton& c = AddHandButton(panelObject, "HandC", layout.handButtonC, book.handSigns[2]);
  scene.panel = &panelObject.AddComponentWith<PowerUI>([&](PowerUI& panel) {
    panel.handButtonA = a;
    panel.handButtonB = b;
    panel.handButtonC = c;
  });
  menu.powerUI = scene.panel;

  // A sibling of the panel and not its child, so the banner can show while the panel is hidden.
  // UISpellInfo sits on this holder, and the canvas group on the inner object.
  engine::GameObject& holder = engine::ui::CreateElement(screen, "SpellInfo").gameObject();
  holder.GetComponent<engine::ui::RectTransform>()->Stretch();
  engine::GameObject& bannerObject = Element(holder, "Panel", layout.banner);
  auto& background = bannerObject.AddComponent<engine::ui::Image>();
  background.color = layout.banner.colour;
  // The banner covers part of the match screen and must not take presses meant for the controls.
  // Its image opts out here, and the group's two flags do the same for everything below it.
  background.raycastTarget = false;
  auto& group = bannerObject.AddComponent<engine::ui::CanvasGroup>();
  group.interactable = false;
  group.blocksRaycasts = false;
  auto& picture = Element(bannerObject, "Picture", layout.picture).AddComponent<engine::ui::Image>();
  picture.raycastTarget = false;
  // Starts empty and without an I18nElement; UISpellInfo receives the text below, together with
  // the picture and the group.
  engine::ui::Text& text = TextOn(Element(bannerObject, "Name", layout.spellName), "", layout.spellName.fontSize,
                                  layout.spellName.colour);
  scene.banner = &holder.AddComponentWith<UISpellInfo>([&](UISpellInfo& info) {
    info.canvasGroup = group;
    info.uiSpellImage = picture;
    info.uiSpellText = text;
  });
  menu.uiSpellInfo = scene.banner;
}

}  // namespace Korvath

#pragma once
/// `SpellsBuilder`: puts the power system into a scene.
///
/// Build: the spell table (SpellDictionary) and the spell effects (SpellAnim, its effect fields
/// pointed at the book's templates, which it registers) on the game's root object, set as GAME's
/// `spellDictionary` and `spellAnim`. The effect pools warm on SpellAnim's first frame and at
/// every match set-up. Call it inside the scene's build scope.
///
/// BuildPanel: under the in-match menu (paths from the menus canvas), laid out from
/// data/ui/powers.json (PowerLayout):
///   MenuGame/PowerUI                 PowerUI, hidden until casting mode opens (menu's powerUI)
///     HandA, HandB, HandC            Image + Button + HandButton (HandID from the book's
///                                    handSigns), a Label child with the sign number
///   MenuGame/SpellInfo               UISpellInfo (menu's uiSpellInfo)
///     Panel                          CanvasGroup + Image, hidden between announcements
///       Picture, Name                Image (the spell's picture), Text (its translated name)

#include <memory>

#include "game/scene/shell_layout.h"

namespace engine {
class DataNode;
class World;
}  // namespace engine

namespace Korvath {

class AGame;
class MenuGame;
class PowerUI;
class SpellAnim;
class SpellDictionary;
class UISpellInfo;
struct SpellBook;

/// Where the casting panel and the spell banner sit (data/ui/powers.json, docs/data.md).
struct PowerLayout {
  WidgetLayout panel;
  WidgetLayout handButtonA, handButtonB, handButtonC;
  WidgetLayout banner;
  WidgetLayout picture;
  WidgetLayout spellName;

  static PowerLayout FromData(const engine::DataNode& node);
};

struct SpellsScene {
  SpellAnim* spellAnim = nullptr;
  SpellDictionary* spellDictionary = nullptr;
  PowerUI* panel = nullptr;
  UISpellInfo* banner = nullptr;
};

class SpellsBuilder {
 public:
  SpellsBuilder() = delete;

  static SpellsScene Build(engine::World& world, AGame& game, const std::shared_ptr<const SpellBook>& book);
  /// Adds the casting panel and the spell banner to `menu` and fills its slots.
  static void BuildPanel(engine::World& world, MenuGame& menu, const SpellBook& book, const PowerLayout& layout,
                         SpellsScene& scene);
};

}  // namespace Korvath

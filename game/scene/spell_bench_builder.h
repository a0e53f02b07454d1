#pragma once
/// `SpellBenchBuilder`: the stand-alone hand-sign test bench as a scene of its own (the desktop
/// client's `--scene spells`). It has no game object, no player controller and no teams: a
/// display character of one template, a spell-effects component and a spell table of its own,
/// two cameras, and a small panel whose buttons call TestButtons.
///
///   SpellBench          TestButtons, SpellDictionary (the book's table), SpellAnim (the book's
///                       effects and spots; its caster preset to the display character)
///     <template>        the display character (CharacterBuilder) on the bench's animator
///                       controller (data/animation/spell_bench.json: the character controller
///                       plus the triggers "Jutsu1".."Jutsu3"); its AbilityController's
///                       releaseTarget is the bench's SpellAnim
///     BenchCam          virtual camera, priority 10; CombinationCam (camCombination), priority 5
///     Brain             CameraBrain
///   BenchUI             canvas: Combination (combinationObject) with Normal (BLaunch:
///                       LaunchCombination) and Trigger (BSign1..BSign3: Jutsu(1..3), hidden)
///
/// How releases reach the bench's own spell effects: the display character's cast clips fire
/// "LaunchSpellAnim", "LaunchProjectileAnim" and "LaunchProximityAnim" on its AbilityController,
/// which calls its releaseTarget (the bench's SpellAnim) instead of GAME's (there is none). The
/// bench's combinations and spells are the template's own ability tables, entered with the
/// signs 1, 2 and 3.
///
/// What needs a match does nothing on the bench: there is no ball holder to target (ice wall,
/// freezing effect: nothing; storm cloud: rises and goes away), no computer side (ice cubes:
/// nothing), and the display character has no team (its projectiles and strikes carry no side;
/// the speed boost, which ends at the team's speed, is not applied).

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class World;
namespace camera {
class VirtualCamera;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace Korvath {

class BaseCharacter;
class SpellAnim;
class SpellDictionary;
class TeamCatalog;
class TestButtons;
struct SpellBook;

struct SpellBench {
  TestButtons* bench = nullptr;
  BaseCharacter* character = nullptr;
  SpellAnim* spellAnim = nullptr;
  SpellDictionary* spellDictionary = nullptr;
  engine::camera::VirtualCamera* benchCamera = nullptr;
  engine::ui::Button* launch = nullptr;
  /// BSign1..BSign3.
  std::array<engine::ui::Button*, 3> signs{};
};

class SpellBenchBuilder {
 public:
  /// The bench's animator controller, relative to the data folder.
  static constexpr std::string_view kController = "animation/spell_bench.json";

  SpellBenchBuilder() = delete;

  /// Builds the bench for the character template `characterName` of `catalog` (MissingKey when
  /// there is none); `dataDir` is the data folder the controllers are read from.
  static SpellBench Build(engine::World& world, const std::shared_ptr<const SpellBook>& book, const TeamCatalog& catalog,
                          std::string_view characterName, const std::filesystem::path& dataDir);
};

}  // namespace Korvath

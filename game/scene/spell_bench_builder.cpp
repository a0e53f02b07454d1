/*
 * Assembles a scene around one character so that hand-sign casting can be tried without a match.
 * Build prepares the template, the effect templates and the physics layers, then creates the spell
 * table, character, spell effects, cameras and panel. The order follows the pointers: SpellAnim
 * needs the character, the character's AbilityController needs SpellAnim, and TestButtons needs
 * nearly all of them, so it comes last. From then on a click on the panel runs a TestButtons
 * method, which works on the objects it was given here.
 */
#include "game/scene/spell_bench_builder.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "game/core/team_catalog.h"
#include "game/core/team_data.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/player/spell_dictionary.h"
#include "game/player/test_buttons.h"
#include "game/scene/character_builder.h"
#include "game/scene/shell_layout.h"
#include "game/scene/shell_widgets.h"
#include "game/scene/spell_effect_builder.h"
#include "game/teams/base_character.h"

namespace Korvath {

namespace {

using namespace shell_widgets;

constexpr glm::vec3 kCameraOffset(0.0f, 2.5f, -9.0f);
// Above TestButtons::kIdlePriority, with which the combination camera starts, so the bench view
// ranks first at the beginning.
constexpr int kBenchCameraPriority = 10;

// A layout made in code, so the checks of WidgetLayout::FromData do not run on it. Both anchors
// are the same point, which makes 260 x 260 the full size of the button.
WidgetLayout At(glm::vec2 anchor, glm::vec4 colour, std::string label = "") {
  WidgetLayout layout;
  layout.anchorMin = layout.anchorMax = anchor;
  layout.size = glm::vec2(260.0f, 260.0f);
  layout.colour = colour;
  layout.label = std::move(label);
  layout.fontSize = 80;
  return layout;
}

// The camera aims 1.2 units above the subject's origin, not at the origin itself.
engine::camera::VirtualCamera& Camera(engine::World& world, engine::GameObject& root, std::string name, int priority,
                                      const glm::vec3& position, engine::GameObject& subject) {
  engine::GameObject& object = world.CreateObject(std::move(name), &root);
  object.transform().SetPosition(position);
  auto& camera = object.AddComponent<engine::camera::VirtualCamera>();
  camera.priority = priority;
  camera.lookAt = subject;
  camera.lookAtOffset = glm::vec3(0.0f, 1.2f, 0.0f);
  return camera;
}

}  // namespace

SpellBench SpellBenchBuilder::Build(engine::World& world, const std::shared_ptr<const SpellBook>& book,
                                    const TeamCatalog& catalog, std::string_view characterName,
                                    const std::filesystem::path& dataDir) {
  // A copy, so that swapping the animator controller changes the bench's character and leaves the
  // catalog's template as it was.
  CharacterTemplate shown = *catalog.Character(characterName);
  shown.animatorController = std::string(kController);
  SpellEffectBuilder::RegisterTemplates(world, book);
  // Applied before this function creates its first collider; the spell effects rely on the
  // projectiles and walls layers.
  engine::physics::ApplyLayerPlan(world.Get<engine::physics::PhysicsWorld>());

  SpellBench bench;
  engine::World::BuildScope scope(world);
  engine::GameObject& root = world.CreateObject("SpellBench");
  bench.spellDictionary =
      &root.AddComponentWith<SpellDictionary>([&](SpellDictionary& table) { table.spellData = book->spellData; });
  bench.character = &CharacterBuilder::Build(world, &root, shown, dataDir);
  engine::GameObject& body = bench.character->gameObject();
  // Configure throws when the book lacks one of the expected effects, so an incomplete book stops
  // the build here.
  bench.spellAnim = &root.AddComponentWith<SpellAnim>([&](SpellAnim& spells) {
    SpellEffectBuilder::Configure(spells, *book);
    spells.playerCharacter = bench.character;
  });
  // Can only be set now that both sides exist. It relies on CharacterBuilder having put an
  // AbilityController on the body.
  body.GetComponent<AbilityController>()->releaseTarget = bench.spellAnim;

  bench.benchCamera = &Camera(world, root, "BenchCam", kBenchCameraPriority, kCameraOffset, body);
  engine::camera::VirtualCamera& combinationCam =
      Camera(world, root, "CombinationCam", TestButtons::kIdlePriority, glm::vec3(0.0f, 1.8f, 4.0f), body);
  world.CreateObject("Brain", &root).AddComponent<engine::camera::CameraBrain>();

  engine::GameObject& canvas = engine::ui::CreateCanvas(world, "BenchUI").gameObject();
  // Normal is active in itself but stays out of sight while its parent is inactive. Activating
  // Combination therefore shows the launch button first, with the sign buttons still hidden.
  engine::GameObject& combination = Screen(canvas, "Combination", false);
  engine::GameObject& normal = Screen(combination, "Normal", true);
  engine::GameObject& trigger = Screen(combination, "Trigger", false);
  bench.launch = &Button(normal, "BLaunch", At({0.5f, 0.15f}, {1.0f, 0.6f, 0.1f, 1.0f}, "HUD_POWER"));
  constexpr glm::vec4 kSignColour{0.35f, 0.75f, 0.95f, 0.95f};
  for (int sign = 1; sign <= 3; ++sign) {
    // The anchors come out at 0.25, 0.5 and 0.75 of the width for signs 1, 2 and 3. At gets no
    // label, so Button adds no translated child, and the plain digit is put on one made here.
    engine::ui::Button& button =
        Button(trigger, "BSign" + std::to_string(sign), At({0.25f * static_cast<float>(sign), 0.15f}, kSignColour));
    TextOn(engine::ui::CreateElement(button.gameObject(), "Label").gameObject(), std::to_string(sign), 80, kLabelColour);
    bench.signs[static_cast<std::size_t>(sign - 1)] = &button;
  }

  const CharacterTemplate& abilities = shown;
  bench.bench = &root.AddComponentWith<TestButtons>([&](TestButtons& t) {
    t.playerAnimator = body.GetComponent<engine::Animator>();
    t.playerCharacter = bench.character;
    t.testAnim = bench.spellAnim;
    t.availableSpells = abilities.availableSpells;
    t.combinationLists = abilities.combinationLists;
    t.spellDictionary = bench.spellDictionary;
    t.combinationObject = combination;
    t.normalCombination = normal;
    t.triggerCombination = trigger;
    t.camCombination = combinationCam;
    // Keeps the order of the signs: index 0 holds the button of sign 1.
    for (engine::ui::Button* button : bench.signs) t.justsuButtons.emplace_back(button);
  });
  // The handlers capture this pointer by value. Capturing `bench` by reference would leave them
  // with a local that is gone once the function returns.
  TestButtons* tb = bench.bench;
  bench.launch->onClick.Add(tb, std::function<void()>([tb] { tb->LaunchCombination(); }));
  for (int sign = 1; sign <= 3; ++sign) {
    // `sign` is captured by value too, so each button keeps its own number after the loop has
    // moved on.
    bench.signs[static_cast<std::size_t>(sign - 1)]->onClick.Add(tb, std::function<void()>([tb, sign] { tb->Jutsu(sign); }));
  }
  return bench;
}

}  // namespace Korvath

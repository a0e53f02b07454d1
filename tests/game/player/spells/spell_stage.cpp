/*
 * Sets up a match in which spells can be cast under control, then reads back what they did. The
 * constructor builds the world, loads the spell book, builds the power system, spawns both teams,
 * silences their automatic controllers and parks everyone in a corner. Tests then place
 * characters, hand over the ball and cast; the cast goes through the caster's own ability tables,
 * which are rewritten for each call. Results come from two sources: the world, searched anew on
 * each query, and the knock list, which handlers fill while frames run.
 */
#include "tests/game/player/spells/spell_stage.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "game/match/ball_script.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/player/spell_effect.h"
#include "game/scene/spells_builder.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/level_stand_in.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {

namespace {

// With no spots given, the loaded book is returned as it is. Otherwise the book is copied first,
// because the loaded one is shared as const; the copy differs from it only in its spots.
std::shared_ptr<const SpellBook> LoadBook(engine::World& world, const DesignerData& data,
                                          const std::vector<glm::vec3>& spots) {
  const auto cache = engine::DataCache::LoadFolder(MatchFixture::ShippedDataDir());
  std::shared_ptr<const SpellBook> book =
      SpellBook::Load(*cache, world.Get<engine::render::MaterialLibrary>(), *data.teams);
  if (spots.empty()) return book;
  auto changed = std::make_shared<SpellBook>(*book);
  changed->spots = spots;
  return changed;
}

}  // namespace

namespace {

// Runs inside the constructor's initialiser list, so prepareWorld is already in the options when
// the fixture is made. The spots are not passed on here: they belong to the book, which is loaded
// later.
MatchFixtureOptions FixtureOptions(const SpellStageOptions& options) {
  MatchFixtureOptions fixture;
  fixture.seed = options.seed;
  fixture.humanPlays = true;
  fixture.kickOffLoop = false;
  fixture.prepareWorld = options.prepareWorld;
  return fixture;
}

}  // namespace

SpellStage::SpellStage(SpellStageOptions options) : _fixture(std::make_unique<MatchFixture>(FixtureOptions(options))) {
  engine::World& w = world();
  _book = LoadBook(w, _fixture->data(), options.spots);
  _spells = SpellsBuilder::Build(w, _fixture->game(), _book).spellAnim;
  _fixture->SpawnTeams();
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (const engine::Ref<BaseCharacter>& ref : _fixture->team(side).characters()) {
      BaseCharacter* character = ref.Get();
      // A controller left enabled could move its character or play the ball while a test steps
      // frames.
      if (AutomaticController* controller = character->automaticController()) controller->SetEnabled(false);
      // The handler captures this, so the stage must keep its address; its unique_ptr member and
      // declared destructor leave it neither copyable nor movable. The character pointer is
      // captured by value because it changes with each pass of the loop.
      character->Knocked.Add(this, [this, character](KnockKind kind, KnockCause cause) {
        _knocks.push_back({character, kind, cause});
      });
    }
  }
  _fixture->player().ChangeControlTo(&caster());
  // Out of the way of every test: the characters a test does not place stand in a far corner.
  const float x[] = {14.0f, 16.0f, 12.0f};
  // The role's enum value indexes x, so the three roles must have the values 0 to 2. Neighbours in
  // a row stand 2 apart and the two rows 3 apart (z 24 and 27). The caster is parked here too, so
  // a test that needs it elsewhere has to place it.
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      const float z = side == TeamSide::Player ? 24.0f : 27.0f;
      Place(character(side, role), glm::vec3(x[static_cast<int>(role)], 0.0f, z), 0.0f);
    }
  }
  GiveBall(nullptr);
  harness().StepFrames(2);
}

SpellStage::~SpellStage() = default;

BaseCharacter& SpellStage::caster() const { return character(TeamSide::Player, Role::Center); }

// Only x and z of the position are used; the character keeps its own height, so the 0 in
// kCasterSpot does not move it up or down. Both velocities are cleared, or a body that was moving
// would drift away from its new spot.
void SpellStage::Place(BaseCharacter& character, const glm::vec3& position, float yawDegrees) {
  engine::Transform& t = character.transform();
  t.SetPosition(glm::vec3(position.x, t.position().y, position.z));
  t.SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
  if (engine::physics::Rigidbody* body = character.rigidbody()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

BaseCharacter& SpellStage::MakeTarget(BaseCharacter& character, const glm::vec3& position, float yawDegrees) {
  Place(character, position, yawDegrees);
  GiveBall(&character);
  return character;
}

// The reset comes first in both cases, so a new holder always catches from the same starting state
// and a null holder simply gets the reset without the catch.
void SpellStage::GiveBall(BaseCharacter* holder) {
  BallScript& ball = _fixture->ball();
  ball.ResetBall();
  if (holder) ball.CatchBy(holder);
}

// The two tables are parallel: entry i of one belongs to entry i of the other. Casting
// {"FireDash", "ElectricStrike"} leaves kCombination twice in the first and the two spell indices
// in the second, so one CastSpell matches both. An unknown name throws before CastSpell, but the
// old tables are already cleared by then.
void SpellStage::Cast(std::initializer_list<std::string_view> names) {
  auto* abilities = dynamic_cast<AbilityController*>(caster().abilityController());
  if (!abilities) throw engine::MissingObject("AbilityController on the caster");
  abilities->combinationLists.clear();
  abilities->availableSpells.clear();
  for (std::string_view name : names) {
    std::int32_t index = -1;
    for (std::size_t i = 0; i < _book->spellData.size(); ++i) {
      if (_book->spellData[i].name == name) index = static_cast<std::int32_t>(i);
    }
    if (index < 0) throw engine::MissingKey(std::string(name), "spells.json");
    abilities->combinationLists.push_back(kCombination);
    abilities->availableSpells.push_back(index);
  }
  caster().CastSpell(kCombination);
}

// A copy is found by its object's name, which has to equal the effect field's name exactly. The
// result is a snapshot of pointers the caller does not own; call again after stepping frames.
std::vector<engine::GameObject*> SpellStage::Live(std::string_view field) const {
  std::vector<SpellEffect*> effects;
  _fixture->world().FindObjectsOfType(effects);
  std::vector<engine::GameObject*> found;
  for (SpellEffect* effect : effects) {
    if (effect->out() && effect->gameObject().name() == field) found.push_back(&effect->gameObject());
  }
  return found;
}

::testing::AssertionResult SpellStage::CleanedUp(std::size_t objects) const {
  // The first failed check supplies the message, so copies still out hide a changed object count
  // or a caught error. The count must match exactly: fewer objects than before fail as well.
  const engine::World& w = _fixture->world();
  if (_spells->liveEffects() != 0)
    return ::testing::AssertionFailure() << _spells->liveEffects() << " copies still out";
  if (w.objectCount() != objects) {
    return ::testing::AssertionFailure() << w.objectCount() << " objects, " << objects << " before";
  }
  if (w.errors().count() != 0) return ::testing::AssertionFailure() << Errors();
  return ::testing::AssertionSuccess();
}

std::string SpellStage::Errors() const {
  std::string text;
  for (const std::string& message : _fixture->world().errors().recent()) text += message + "\n";
  return text;
}

// Characters are matched by address. ForgetKnocks sets this count back to 0, since it is worked
// out from the list.
int SpellStage::KnocksOf(const BaseCharacter& character) const {
  int count = 0;
  for (const Knock& knock : _knocks) count += knock.character == &character ? 1 : 0;
  return count;
}

}  // namespace Korvath

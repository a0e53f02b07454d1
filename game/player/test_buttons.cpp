/*
 * Runs the hand-sign bench as a small state machine driven by its buttons. LaunchCombination slows
 * time and turns the character, Jutsu collects signs in jutsuList, and the third sign restores the
 * view and schedules the cast. The list outlives that return to idle because the delayed cast
 * reads it; ResetButtons then empties it and enables the buttons for the next round.
 */
#include "game/player/test_buttons.h"

#include "engine/animation/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_dictionary.h"
#include "game/teams/base_character.h"

namespace Korvath {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void TestButtons::Start() { SetShown(combinationObject, true); }

// Starts from the scale wanted at that moment, so a change of direction halfway continues without
// a jump. Time is captured as a pointer, and the tween is tagged with this component as its
// target.
void TestButtons::TweenTimeScale(float to) {
  engine::Time* time = &world().time();
  world()
      .Get<engine::tween::TweenManager>()
      .To([time] { return time->wantedTimeScale(); }, [time](float scale) { time->SetTimeScale(scale); }, to,
          kTimeTweenSeconds)
      .SetTarget(engine::Ref<engine::Object>(static_cast<engine::Object&>(*this)));
}

void TestButtons::ReduceTime() { TweenTimeScale(kSlowTimeScale); }
void TestButtons::ReestablishTime() { TweenTimeScale(1.0f); }

void TestButtons::LaunchCombination() {
  // Speed 10 at time scale 0.1 gives 10 * 0.1 = 1, the normal pace, once the slowdown is complete.
  if (engine::Animator* animator = playerAnimator.Get()) animator->SetSpeed(kEntryAnimationSpeed);
  if (BaseCharacter* character = playerCharacter.Get()) {
    engine::Transform& body = character->transform();
    // The angles are saved before the turn begins, since CancelCombination turns the character
    // back to them. Killing the running tweens keeps an earlier turn from competing with this one.
    _playerInitRot = body.eulerAngles();
    world().Get<engine::tween::TweenManager>().Kill(body, false);
    engine::tween::DoRotate(body, glm::vec3(0.0f, 180.0f, 0.0f), kTurnSeconds);
  }
  ReduceTime();
  SetShown(normalCombination, false);
  SetShown(triggerCombination, true);
  if (engine::camera::VirtualCamera* camera = camCombination.Get()) camera->priority = kEnteringPriority;
}

// Undoes the view changes only. It leaves jutsuList and the greyed buttons alone, because the cast
// still to come needs the signs.
void TestButtons::CancelCombination() {
  if (engine::Animator* animator = playerAnimator.Get()) animator->SetSpeed(1.0f);
  if (BaseCharacter* character = playerCharacter.Get()) {
    engine::tween::DoRotate(character->transform(), _playerInitRot, kTurnSeconds);
  }
  ReestablishTime();
  SetShown(normalCombination, true);
  SetShown(triggerCombination, false);
  if (engine::camera::VirtualCamera* camera = camCombination.Get()) camera->priority = kIdlePriority;
}

void TestButtons::Jutsu(int a) {
  if (engine::Animator* animator = playerAnimator.Get()) {
    if (a == 3) {
      animator->SetTrigger("Jutsu3");
    } else if (a == 2) {
      animator->SetTrigger("Jutsu2");
    } else if (a == 1) {
      animator->SetTrigger("Jutsu1");
    }
  }
  if (a < 1 || static_cast<std::size_t>(a) > justsuButtons.size()) throw engine::ArgumentOutOfRange("a");
  if (engine::ui::Button* b = justsuButtons[static_cast<std::size_t>(a - 1)].Get()) b->interactable = false;
  jutsuList.push_back(a);
  CheckCombination();
}

void TestButtons::CheckCombination() {
  // Tests for exactly three, so a fourth sign during the wait doesn't schedule a second cast.
  if (jutsuList.size() != 3) return;
  CancelCombination();
  InvokeCallback(kCastDelay, [this] { CastEnteredCombination(); });
}

// Packs the first three signs into a vector to compare with the known combinations. The loop goes
// on after a match, so equal combinations each cast their own spell. If none matches, only the
// reset happens.
void TestButtons::CastEnteredCombination() {
  const glm::vec3 combination(static_cast<float>(jutsuList[0]), static_cast<float>(jutsuList[1]),
                              static_cast<float>(jutsuList[2]));
  for (std::size_t i = 0; i < combinationLists.size(); ++i) {
    if (!AbilityController::compareVector3(combination, combinationLists[i])) continue;
    const SpellDictionary* table = spellDictionary.Get();
    if (!table) throw engine::MissingObject("spellDictionary of " + name());
    if (i >= availableSpells.size()) throw engine::ArgumentOutOfRange("availableSpells");
    const std::int32_t spell = availableSpells[i];
    if (spell < 0 || static_cast<std::size_t>(spell) >= table->spellData.size()) {
      throw engine::ArgumentOutOfRange("availableSpells");
    }
    SpellAnim* spells = testAnim.Get();
    if (!spells) throw engine::MissingObject("testAnim of " + name());
    const std::string& spellName = table->spellData[static_cast<std::size_t>(spell)].name;
    // A spell name that the component doesn't expose is skipped without an error.
    if (spells->Exposes(spellName)) spells->Invoke(spellName, 0.0f);
  }
  ResetButtons();
}

void TestButtons::ResetButtons() {
  jutsuList.clear();
  for (const engine::Ref<engine::ui::Button>& ref : justsuButtons) {
    if (engine::ui::Button* b = ref.Get()) b->interactable = true;
  }
}

}  // namespace Korvath

#pragma once
/// `TestButtons`: the stand-alone hand-sign test bench (the spell bench scene). It holds a
/// display character, a spell-effects component and a spell table of its own, and is not
/// connected to a match: no game object, player controller or teams.
///
///   idle      normal group shown, camera priority 5, time scale 1
///   entering  LaunchCombination: the character (animation speed 10, offsetting the coming time
///             scale of 0.1) turns to face the camera, time falls towards 0.1, trigger group
///             shown, camera priority 12
///   third sign: back to idle at once; 0.5 s of scaled time later every entry of
///             combinationLists equal to the three first signs casts availableSpells[i] on
///             testAnim by name (a later frame), and the buttons are reset.
///
/// Jutsu(a) fires "Jutsu<a>" on the character's animator (a = 1, 2, 3), greys button a out
/// (ArgumentOutOfRange("a") after the trigger when there is no button a), records a and checks.
/// A sign entered during the 0.5 s wait is recorded but starts no check; the delayed step still
/// reads the first three and clears them all. An index past availableSpells or the table is
/// ArgumentOutOfRange("availableSpells") at the first match concerned, and the buttons stay as
/// they are. The time-scale tweens write the wanted scale directly (the last writer wins).

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine {
class Animator;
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

class TestButtons : public KXBehaviour {
 public:
  static constexpr float kSlowTimeScale = 0.1f;
  static constexpr float kTimeTweenSeconds = 1.0f;
  static constexpr float kEntryAnimationSpeed = 10.0f;
  static constexpr float kTurnSeconds = 0.2f;
  static constexpr float kCastDelay = 0.5f;
  static constexpr int kEnteringPriority = 12;
  static constexpr int kIdlePriority = 5;

  // Scene data.
  engine::Ref<engine::Animator> playerAnimator;
  engine::Ref<BaseCharacter> playerCharacter;
  engine::Ref<SpellAnim> testAnim;
  std::vector<std::int32_t> availableSpells;
  engine::Ref<SpellDictionary> spellDictionary;
  engine::Ref<engine::GameObject> combinationObject;
  engine::Ref<engine::GameObject> normalCombination;
  engine::Ref<engine::GameObject> triggerCombination;
  engine::Ref<engine::camera::VirtualCamera> camCombination;
  /// Signs entered so far.
  std::vector<int> jutsuList;
  /// The sign buttons: entry a - 1 enters sign a.
  std::vector<engine::Ref<engine::ui::Button>> justsuButtons;
  /// The known combinations, parallel to availableSpells.
  std::vector<glm::vec3> combinationLists;

  // Operations bound to the bench's controls.
  void LaunchCombination();
  void Jutsu(int a);
  void ReduceTime();
  void ReestablishTime();

 protected:
  /// Shows the bench's panel.
  void Start() override;

 private:
  void CancelCombination();
  void CheckCombination();
  void CastEnteredCombination();
  void ResetButtons();
  void TweenTimeScale(float to);

  glm::vec3 _playerInitRot{0.0f};
};

}  // namespace Korvath

#pragma once
/// `Player`: the human player during a match (registry entry PLAYER). It holds which field
/// character of the human team the player steers, turns the joystick into that character's
/// movement on every physics step, hands control from character to character, tells the HUD when
/// a shot at goal is possible, and runs casting mode: the cast camera and deep slow motion, three
/// hand signs, and the finished combination handed to the character's spell casting.
///
/// Physics step: input acts only while the game and the match are both Playing and the
/// controlled character is not stumbling or falling; a joystick at rest stops the character
/// (IsMoving false); otherwise the character moves along (x, 0, y) of the joystick (not
/// normalised) and turns toward its position plus that vector. Then the controller's own object
/// moves to the controlled character (the world origin without one).
///
/// Casting mode, from CastPower until LeaveCastPowerUI: the caster's tweens killed where they
/// are, its animation on real time, camera "PowerCastCam", slow motion 0.1 for 50 s of real
/// time, PowerCasted(true). Each hand sign plays its gesture and logs "Combination Count = n";
/// the third casts the combination, then casting mode closes. Closing it: camera "PlayerCam",
/// slow motion stopped, PowerCasted(false), the signs discarded, and the caster's animation back
/// on scaled time. A change of control, any character's stumble and every stop of play (the match
/// manager) close it without casting.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/core/a_player.h"
#include "game/core/enums.h"

namespace engine::physics {
class Collider;
}

namespace Korvath {

class AMatchManager;
class BaseCharacter;
class StartScene;

class Player : public APlayer {
 public:
  /// Signs in one combination.
  static constexpr std::size_t kCombinationLength = 3;
  /// Casting mode's slow motion: time scale and real seconds.
  static constexpr float kCastTimeScale = 0.1f;
  static constexpr float kCastSlowMotionSeconds = 50.0f;

  /// The pre-match display of the human team (scene data).
  engine::Ref<StartScene> startScene;
  /// True exactly while the match state is Playing.
  bool canPlay = false;

  /// Whether the controlled character, holding the ball, is in range of the opposing goal.
  bool CanShoot() const { return _canShoot; }
  /// Stores the value; raises ShootPossible(value) only when it differs.
  void SetCanShoot(bool value);
  /// The signs of the cast in progress, in entry order.
  const std::vector<int>& combinationList() const { return _combinationList; }

  /// Gives control to `newCharacterWithBall` (see the class comment for casting mode): the
  /// character left goes back to computer control and stops listening for the goal range, the
  /// new one leaves computer control and starts listening; CanShoot false; then
  /// PlayerControlChanged(new character). The character already controlled keeps its computer
  /// control off and its speed (only CanShoot and the event follow). A null character changes
  /// nothing.
  void ChangeControlTo(BaseCharacter* newCharacterWithBall) override;
  void CastPower() override;
  /// Adds one sign (the HandID of the tapped hand-sign button); the third casts. Outside casting
  /// mode, or without a controlled character, nothing happens.
  void HandAbility(int handNumber);
  void LeaveCastPowerUI() override;

  /// The combination of three signs as the spell table holds it: (first, second, third).
  static glm::vec3 Combination(const std::vector<int>& signs);

  // Listeners.
  /// Listener of the controlled character's "InRange" zone: only the tag "Goal" counts.
  void InRangeDetected(DetectionStates state, engine::physics::Collider& col, const std::string& id);
  /// canPlay = (state is Playing).
  void OnMatchStateChanged(MatchState state);

 protected:
  /// Base step (registers as PLAYER); the combination list gets room for a whole cast.
  void Awake() override;
  /// Follows the match manager's MatchStateChanged.
  void Start() override;
  void FixedUpdate() override;
  /// Base step, then stops following the match state and the goal range.
  void OnDestroy() override;

 private:
  void HandleInput();
  void OnGoalInRangeDetected(DetectionStates state, engine::physics::Collider& col);
  void ListenToRange(BaseCharacter& character, bool listen);

  std::vector<int> _combinationList;
  bool _canShoot = false;
  /// The character whose animation casting mode put on real time.
  engine::Ref<BaseCharacter> _caster;
  /// The match manager followed since the first frame.
  engine::Ref<AMatchManager> _followedMatch;
};

}  // namespace Korvath

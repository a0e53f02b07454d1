/*
 * Steers one field character for the human and runs the three-sign casting mode. FixedUpdate turns
 * the stored `_input` into movement of whichever character ChangeControlTo last chose, and a zone
 * listener that moves along with control decides whether a shot is possible. CastPower opens
 * casting mode, HandAbility collects signs until the third one casts, and LeaveCastPowerUI closes
 * the mode after a cast, a failed cast or a change of control. Movement also waits for `canPlay`,
 * which follows the match events connected in Start.
 */
#include "game/player/player.h"

#include <glm/geometric.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/scene_ref.h"
#include "game/match/goal.h"
#include "game/player/cam.h"
#include "game/player/slow_motion_manager.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/detector_brain.h"

namespace Korvath {

namespace {
/// Joystick directions this close to zero (squared length) count as at rest.
constexpr float kInputTolerance = 1e-10f;

SlowMotionManager& SlowMotion(const engine::World& world) {
  SlowMotionManager* slowMotion = SlowMotionManager::Instance(world);
  if (!slowMotion) throw engine::MissingObject("SlowMotionManager instance");
  return *slowMotion;
}
}  // namespace

// ---- Creation and teardown ----

void Player::Awake() {
  APlayer::Awake();
  _combinationList.reserve(kCombinationLength);
}

void Player::Start() {
  AGame& root = *game<AGame>();
  AMatchManager& match = SceneRef(root.matchManager, root, "matchManager");
  match.MatchStateChanged.Add(this, &Player::OnMatchStateChanged);
  // Kept as a Ref so that OnDestroy can unsubscribe from this same manager without looking it up
  // through GAME, and skip it when it no longer exists.
  _followedMatch = match;
}

void Player::OnDestroy() {
  APlayer::OnDestroy();
  if (AMatchManager* match = _followedMatch.Get()) match->MatchStateChanged.Remove(this, &Player::OnMatchStateChanged);
  if (BaseCharacter* controlled = Character()) ListenToRange(*controlled, false);
}

void Player::OnMatchStateChanged(MatchState state) { canPlay = state == MatchState::Playing; }

// ---- Movement ----

void Player::FixedUpdate() {
  HandleInput();
  const BaseCharacter* controlled = Character();
  // Runs even when HandleInput returned early, so this object follows the character outside play
  // too.
  transform().SetPosition(controlled ? controlled->transform().position() : glm::vec3(0.0f));
}

void Player::HandleInput() {
  const AGame* root = TryGet<AGame>(RegistryEntry::GAME);
  BaseCharacter* controlled = Character();
  if (!root || root->state() != AGame::States::Playing || !canPlay || !controlled || controlled->IsIncapacitated()) {
    return;
  }
  // Both sides are squared, so 1e-10 means a stick length under 0.00001.
  if (glm::dot(_input, _input) < kInputTolerance) {
    controlled->SetIsMoving(false);
    return;
  }
  const glm::vec3 direction(_input.x, 0.0f, _input.y);
  controlled->Move(direction);
  // Takes a point, not a direction: at (5, 0, 2) with the stick at (0.6, 0.8) the target is (5.6,
  // 0, 2.8).
  controlled->RotateTowardPosition(controlled->transform().position() + direction);
}

// ---- Control ----

void Player::ChangeControlTo(BaseCharacter* newCharacterWithBall) {
  if (!newCharacterWithBall) return;
  if (castingPower) LeaveCastPowerUI();
  BaseCharacter* previous = Character();
  // Skipped for the same character, so its range listener isn't added a second time.
  if (previous != newCharacterWithBall) {
    if (previous) {
      if (AutomaticController* controller = previous->automaticController()) controller->SetEnabled(true);
      ListenToRange(*previous, false);
    }
    _character = newCharacterWithBall;
    if (AutomaticController* controller = newCharacterWithBall->automaticController()) controller->SetEnabled(false);
    ListenToRange(*newCharacterWithBall, true);
  }
  // Comes after `_character` is set: ShootPossible(false) makes PlayerUI read Character() to
  // choose its button, and it must find the new one.
  SetCanShoot(false);
  PlayerControlChanged.Raise(newCharacterWithBall);
}

// Connecting requires the brain and its InRange zone and throws without them; disconnecting
// quietly accepts that they are missing, so teardown and handover from such a character do not
// fail.
void Player::ListenToRange(BaseCharacter& character, bool listen) {
  DetectorBrain* brain = character.detectorBrain();
  if (!brain) {
    if (listen) throw engine::MissingObject("DetectorBrain of " + character.name());
    return;
  }
  const auto zone = brain->Detections().find("InRange");
  if (zone == brain->Detections().end()) {
    if (listen) brain->Detection("InRange");  // MissingKey naming the zone and the brain
    return;
  }
  if (listen) {
    zone->second->Add(this, &Player::InRangeDetected);
  } else {
    zone->second->Remove(this, &Player::InRangeDetected);
  }
}

void Player::SetCanShoot(bool value) {
  if (value == _canShoot) return;
  _canShoot = value;
  ShootPossible.Raise(value);
}

void Player::InRangeDetected(DetectionStates state, engine::physics::Collider& col, const std::string& id) {
  if (id == "Goal") OnGoalInRangeDetected(state, col);
}

void Player::OnGoalInRangeDetected(DetectionStates state, engine::physics::Collider& col) {
  const BaseCharacter* controlled = Character();
  if (!controlled || !controlled->HasBall()) return;
  const Goal* goal = col.gameObject().GetComponent<Goal>();
  if (!goal || goal->teamSide == TeamSide::Player) return;
  bool value = false;
  switch (state) {
    case DetectionStates::Default:
      return;
    case DetectionStates::Enter:
    case DetectionStates::Stay:
      value = true;
      break;
    case DetectionStates::Exit:
      value = false;
      break;
    default:
      throw engine::ArgumentOutOfRange("state");
  }
  player<Player>()->SetCanShoot(value);
}

// ---- Casting mode ----

void Player::CastPower() {
  BaseCharacter* caster = Character();
  castingPower = true;
  _combinationList.clear();
  if (caster) {
    world().Get<engine::tween::TweenManager>().Kill(caster->gameObject(), false);
    caster->UsingScaledTimeAnim(false);
  }
  // Held apart from Character() so that closing restores the animation of the character that began
  // the cast.
  _caster = caster;
  cam()->ChangeCam("PowerCastCam");
  // At scale 0.1, the full 50 real seconds let about 5 seconds of game time pass.
  SlowMotion(world()).SlowMotion(kCastTimeScale, kCastSlowMotionSeconds);
  PowerCasted.Raise(true);
}

void Player::HandAbility(int handNumber) {
  BaseCharacter* caster = Character();
  if (!castingPower || !caster) return;
  caster->PlayJutsuAnim(handNumber);
  _combinationList.push_back(handNumber);
  world().log().Debug("Combination Count = {}", _combinationList.size());
  if (_combinationList.size() < kCombinationLength) return;
  // Signs 2, 1, 3 entered in that order give (2, 1, 3); the first two calls returned above. The
  // vector is a copy, so clearing the list later does not affect it.
  const glm::vec3 combination = Combination(_combinationList);
  try {
    caster->CastSpell(combination);
  } catch (...) {
    LeaveCastPowerUI();  // a failed cast still ends casting mode
    throw;
  }
  LeaveCastPowerUI();
}

void Player::LeaveCastPowerUI() {
  castingPower = false;
  cam()->ChangeCam("PlayerCam");
  SlowMotion(world()).StopSlowMotion();
  PowerCasted.Raise(false);
  _combinationList.clear();
  if (BaseCharacter* caster = _caster.Get()) caster->UsingScaledTimeAnim(true);
  _caster = nullptr;
}

glm::vec3 Player::Combination(const std::vector<int>& signs) {
  if (signs.size() != kCombinationLength) throw engine::ArgumentOutOfRange("signs", "a combination has three signs");
  return {static_cast<float>(signs[0]), static_cast<float>(signs[1]), static_cast<float>(signs[2])};
}

}  // namespace Korvath

#pragma once
/// `APlayer`: what the match's components call on the human player's controller (registry
/// entry PLAYER): who the human controls, handing control to another character, the joystick
/// input, the power-casting mode and the events the HUD and the in-match menu follow. The
/// player controller implements it; tests use a stand-in. It registers itself as PLAYER when
/// created.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class BaseCharacter;
struct TeamMainData;

class APlayer : public KXBehaviour {
 public:
  /// True from CastPower until LeaveCastPowerUI.
  bool castingPower = false;
  /// The human team's record (scene data): its character templates, kit and statistics.
  std::shared_ptr<const TeamMainData> playerTeamData;

  /// Raised when CanShoot changes, with the new value (the HUD offers the shoot button).
  engine::Event<bool> ShootPossible{"ShootPossible"};
  /// Raised with true when casting mode opens and with false when it closes.
  engine::Event<bool> PowerCasted{"PowerCasted"};
  /// Raised after every change of control, with the newly controlled character.
  engine::Event<BaseCharacter*> PlayerControlChanged{"PlayerControlChanged"};

  /// The latest joystick direction: x to the right, y up the screen, each axis in -1..1.
  /// Written by the HUD every frame, applied on the next physics step.
  const glm::vec2& Input() const { return _input; }
  void SetInput(const glm::vec2& value) { _input = value; }

  /// The character the human controls; null before the first kick-off (and once destroyed).
  /// (A template so that this header needs only a declaration of BaseCharacter.)
  template <class T = BaseCharacter>
  T* Character() const {
    return static_cast<T*>(_character.Get());
  }

  /// Gives the human control of `newCharacterWithBall`: closes casting mode first when open,
  /// re-enables the computer control of the character it leaves and disables that of the new one.
  virtual void ChangeControlTo(BaseCharacter* newCharacterWithBall) = 0;
  /// Closes casting mode (camera "PlayerCam", slow motion stopped, signs discarded).
  virtual void LeaveCastPowerUI() = 0;
  /// Opens casting mode (the power button's tap): camera "PowerCastCam", slow motion,
  /// PowerCasted(true).
  virtual void CastPower() = 0;

 protected:
  /// Base step, then registers itself as PLAYER.
  void Awake() override;

  /// The controlled character (a BaseCharacter).
  engine::Ref<engine::Component> _character;
  glm::vec2 _input{0.0f};
};

}  // namespace Korvath

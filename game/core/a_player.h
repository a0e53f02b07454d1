#pragma once
/// `APlayer`: what the match's components call on the human player's controller (registry
/// entry PLAYER): who the human controls, handing control to another character, and the
/// power-casting mode. The player controller implements it; tests use a stand-in. It registers
/// itself as PLAYER when created.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class BaseCharacter;

class APlayer : public KXBehaviour {
 public:
  /// True from CastPower until LeaveCastPowerUI.
  bool castingPower = false;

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

 protected:
  /// Base step, then registers itself as PLAYER.
  void Awake() override;

  /// The controlled character (a BaseCharacter).
  engine::Ref<engine::Component> _character;
};

}  // namespace Korvath

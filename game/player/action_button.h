#pragma once
/// The HUD's action buttons. Each performs its action on the character the human controls at
/// the moment of the tap (`Character()` of the registry's PLAYER; nothing when none):
///   ShootButton      Shoot(), then its own button becomes non-interactable
///   OffensiveButton  Pass(false); then, in Engagement, the match state becomes Playing
///   DefensiveButton  Tackle(), then its own button becomes non-interactable
/// Every showing of a button's object makes its button interactable again, so shooting and
/// tackling work once per showing while every tap of the pass button passes.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class BaseCharacter;

class ActionButton : public KXBehaviour {
 public:
  /// The tappable control (scene data).
  engine::Ref<engine::ui::Button> button;

  /// The button's action; nothing in the base.
  virtual void Action() {}

 protected:
  /// Showing: the button becomes interactable.
  void OnEnable() override;
  /// First frame: the tap calls Action().
  void Start() override;
  /// Removes the tap subscription.
  void OnDestroy() override;

  /// The controlled character, or null.
  BaseCharacter* Controlled() const;
  void SetInteractable(bool interactable);

 private:
  void OnTap() { Action(); }
};

class ShootButton : public ActionButton {
 public:
  void Action() override;
};

class OffensiveButton : public ActionButton {
 public:
  void Action() override;
};

class DefensiveButton : public ActionButton {
 public:
  void Action() override;
};

}  // namespace Korvath

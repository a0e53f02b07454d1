#pragma once
/// `PlayerUI`: the in-match HUD. It owns the joystick and the buttons and decides which are
/// visible: one action button at a time (pass while the human team attacks or at its kick-off,
/// tackle while it defends, shoot while a shot at goal is possible, none while it recovers the
/// ball) plus the power button. Every frame it copies the joystick's direction into the
/// registry PLAYER's Input.
///
/// Visibility: action buttons are shown only while the HUD is "on": from the human team's
/// kick-off (pass button only) or from Playing (current action button and power button) until
/// Goal, HalfTime, End or the computer's kick-off. While it is off the listeners still choose
/// the current button, they only do not show it. At every kick-off the previous action button
/// is hidden first; at the computer's kick-off none is shown until play starts.

#include "engine/core/ref.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Joystick;
}

namespace Korvath {

class ActionButton;
class BaseCharacter;
class DefensiveButton;
class OffensiveButton;
class PowerButton;
class ShootButton;
class TeamManager;

class PlayerUI : public KXBehaviour {
 public:
  // Scene references.
  engine::Ref<engine::ui::Joystick> joystick;
  engine::Ref<PowerButton> powerUI;
  engine::Ref<DefensiveButton> tackleUI;
  engine::Ref<OffensiveButton> passUI;
  engine::Ref<ShootButton> shootUI;

  /// The action button in use, or null (also once its object was destroyed).
  ActionButton* currentActionUI() const;
  /// Whether action buttons are shown now (see the class comment).
  bool actionsShown() const { return _actionsShown; }

  /// Taps the current action button exactly as a person would (nothing without one; nothing
  /// when it is hidden or not interactable).
  void ActionPressed();
  /// Shows or hides the power button and the current action button.
  void ShowUI(bool isVisible);

  // Listeners.
  /// ArgumentOutOfRange("matchState") outside the enumeration (nothing changes). Start:
  /// nothing. Engagement: the previous action button hidden; the human team's kick-off (the
  /// ball on the Player side) makes the pass button current and shows it; the computer's
  /// shows none. Playing: the button for the controlled character's team state, then
  /// ShowUI(true). Default, Goal, HalfTime, End: ShowUI(false).
  void OnMatchStateChanged(MatchState matchState);
  /// Hides the current button; Attack: pass, Defense: tackle, Recuperation: none, Default: the
  /// same; shows the new current one.
  void OnTeamStateChanged(TeamState teamState);
  /// True: the shoot button replaces the current one; false: back to the team state's button.
  void OnShootPossible(bool canShoot);
  /// Shows the current action button.
  void OnPlayerControlChanged(BaseCharacter* baseCharacter);

 protected:
  /// First frame: the four listeners, ShowUI(false), then OnMatchStateChanged(current state).
  void Start() override;
  /// Joystick direction to PLAYER's Input.
  void Update() override;
  /// Hidden (casting mode, a menu): the joystick is let go, so PLAYER's Input becomes zero too.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  TeamManager* PlayerTeam() const;
  /// The team state of the controlled character's team (Default without one).
  TeamState ControlledTeamState() const;
  void ShowCurrent(bool visible);
  void SetCurrent(ActionButton* button);

  engine::Ref<ActionButton> _currentActionUI;
  bool _actionsShown = false;
};

}  // namespace Korvath

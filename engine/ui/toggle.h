#pragma once
/// `ui::Toggle`: an on/off switch; a tap or Click() flips it. Toggles sharing a ToggleGroup
/// behave as radio buttons: turning one on turns the others off (they report first), and
/// unless the group allows switching off, the one that is on cannot be turned off by itself.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable {
 public:
  /// Raised with the new value whenever isOn changes (not by SetIsOnWithoutNotify).
  Event<bool> onValueChanged{"onValueChanged"};

  bool isOn() const { return _isOn; }
  /// Changes the value and raises onValueChanged when it changed (group rules apply).
  void SetIsOn(bool on);
  /// Changes the value without raising onValueChanged (group rules apply, silently).
  void SetIsOnWithoutNotify(bool on);
  /// Flips the value as a tap would; does nothing unless IsInteractable().
  void Click();

  ToggleGroup* group() const { return _group.Get(); }
  /// Joins `group` (nullptr: none); a toggle that is on turns the group's others off.
  void SetGroup(ToggleGroup* group);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerUp(const PointerEvent& event, bool over) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool InActiveGroup() const;

  bool _isOn = false;
  Ref<ToggleGroup> _group;
  bool _registered = false;
};

class ToggleGroup final : public Component {
 public:
  /// Whether the toggle that is on may be turned off, leaving none on.
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  /// The first toggle that is on, or nullptr.
  Toggle* ActiveToggle() const;
  /// Turns every toggle off (allowed even without allowSwitchOff), raising their events.
  void SetAllTogglesOff();
  /// The enabled toggles of the group on active objects, in joining order.
  const std::vector<Toggle*>& toggles() const { return _toggles; }

 protected:
  /// Without allowSwitchOff, a group with no toggle on turns its first toggle on.
  void Start() override;

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  /// Turns off every toggle but `on`.
  void TurnOthersOff(const Toggle& on, bool notify);

  std::vector<Toggle*> _toggles;
};

}  // namespace engine::ui

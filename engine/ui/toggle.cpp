/*
 * Setters and clicks funnel into Set, which applies the group's rules only while the toggle is
 * registered and its group is active and enabled. The group holds plain pointers, so toggles join
 * when enabled and leave when disabled, with _registered tracking membership. When one turns on,
 * the group switches the others off by writing their _isOn directly.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Click() {
  if (!IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::OnPointerUp(const PointerEvent& /*event*/, bool over) {
  if (over) Click();
}

bool Toggle::InActiveGroup() const {
  const ToggleGroup* group = _group.Get();
  return group && _registered && group->isActiveAndEnabled();
}

void Toggle::Set(bool on, bool notify) {
  if (on == _isOn) return;
  if (InActiveGroup()) {
    ToggleGroup& group = *_group.Get();
    if (!on && !group.allowSwitchOff) return;  // the group keeps one toggle on
    // Stored before the others are turned off, so their listeners already see this toggle on; its
    // own event follows theirs.
    _isOn = on;
    if (on) group.TurnOthersOff(*this, notify);
  } else {
    _isOn = on;
  }
  if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.Get(); old && _registered) old->Leave(*this);
  _registered = false;
  _group = group;
  // A disabled toggle only remembers the group here; OnEnable does the joining later.
  if (group && isActiveAndEnabled()) {
    group->Join(*this);
    _registered = true;
    // If A is on in the group and B joins while on, B wins: A goes off and reports false.
    if (_isOn) group->TurnOthersOff(*this, true);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* group = _group.Get(); group && !_registered) {
    group->Join(*this);
    _registered = true;
    if (_isOn) group->TurnOthersOff(*this, true);
  }
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = _group.Get(); group && _registered) group->Leave(*this);
  _registered = false;
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* toggle : _toggles) {
    if (toggle->isOn()) return toggle;
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  // By index: a listener may make toggles join or leave.
  for (std::size_t i = 0; i < _toggles.size(); ++i) _toggles[i]->SetIsOn(false);
  allowSwitchOff = allowed;
}

void ToggleGroup::Start() {
  if (!allowSwitchOff && !_toggles.empty() && !AnyTogglesOn()) _toggles.front()->SetIsOn(true);
}

void ToggleGroup::Join(Toggle& toggle) {
  if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.push_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) { std::erase(_toggles, &toggle); }

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
  for (std::size_t i = 0; i < _toggles.size(); ++i) {
    Toggle* other = _toggles[i];
    if (other == &on || !other->isOn()) continue;
    // Bypasses Set, which would refuse to turn a toggle off while allowSwitchOff is false.
    other->_isOn = false;
    if (notify) other->onValueChanged.Raise(false);
  }
}

}  // namespace engine::ui

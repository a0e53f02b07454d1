#pragma once
/// `ui::CanvasGroup`: opacity and input settings for an object and everything under it.
/// Nested groups combine as in the usual engines: alphas multiply, and `interactable` and
/// `blocksRaycasts` hold only when every enclosing group allows them, up to the first group
/// with `ignoreParentGroups` (which does not look further up). A disabled group has no effect.

#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class CanvasGroup final : public UiBehaviour {
 public:
  /// Widgets inside accept input.
  bool interactable = true;
  /// Graphics inside can be hit; when false, points fall through to what lies below.
  bool blocksRaycasts = true;
  /// Enclosing groups do not apply to this one and its children.
  bool ignoreParentGroups = false;

  /// Opacity 0..1.
  float alpha() const { return _alpha; }
  /// Clamps to 0..1; NaN counts as 0.
  void SetAlpha(float alpha);

 protected:
  void Link(RectTransform& rect) override;
  void Unlink(RectTransform& rect) override;

 private:
  float _alpha = 1.0f;
};

/// The combined effect of the groups enclosing a UI object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// `inherited` combined with `group` (nullptr or disabled: `inherited` unchanged).
GroupState ApplyGroup(const GroupState& inherited, const CanvasGroup* group);
/// The state in effect at `rect`: its own group and every enclosing one up to its canvas root.
GroupState InheritedGroupState(const RectTransform& rect);

}  // namespace engine::ui

/*
 * Holds a group's opacity and combines nested groups in two directions. ApplyGroup folds one group
 * into a state carried down a tree walk, while InheritedGroupState climbs from a single rectangle;
 * a change to the combining rule must be made in both.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// std::clamp would let NaN through, hence the separate test.
void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

void CanvasGroup::Link(RectTransform& rect) { FillSlot(rect._group, this); }
void CanvasGroup::Unlink(RectTransform& rect) { ClearSlot(rect._group, this); }

GroupState ApplyGroup(const GroupState& inherited, const CanvasGroup* group) {
  if (!group || !group->enabled()) return inherited;
  // An ignoring group starts afresh: alpha 0.8 under a parent at 0.5 stays 0.8, not 0.4.
  const GroupState base = group->ignoreParentGroups ? GroupState{} : inherited;
  return GroupState{base.alpha * group->alpha(), base.interactable && group->interactable,
                    base.blocksRaycasts && group->blocksRaycasts};
}

GroupState InheritedGroupState(const RectTransform& rect) {
  // Alphas multiply and flags are conjunctions, so the groups can be folded in from the bottom up.
  GroupState state;
  for (const RectTransform* node = &rect; node; node = node->parentRect()) {
    const CanvasGroup* group = node->group();
    if (group && group->enabled()) {
      state.alpha *= group->alpha();
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      if (group->ignoreParentGroups) break;
    }
    // Tested after the node's own group is applied, so a group on the canvas root still counts.
    if (node->ownCanvas()) break;
  }
  return state;
}

}  // namespace engine::ui

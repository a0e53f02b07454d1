/*
 * Moves a transform to a local pose with three tweens of equal duration.
 */
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/common/kvo_helper.h"

namespace Korvath {

void KvoHelper::ChangeTransform(engine::Transform& target, float duration, const TransformInfo& info) {
  // Ends the target's earlier tweens first, so they don't compete with the new ones.
  target.gameObject().world().Get<engine::tween::TweenManager>().Kill(target, true);
  engine::tween::DoLocalMove(target, info.position, duration);
  engine::tween::DoLocalRotate(target, info.rotation, duration);
  engine::tween::DoScale(target, info.scale, duration);
}

}  // namespace Korvath

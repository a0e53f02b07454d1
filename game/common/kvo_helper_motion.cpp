/*
 * Two coroutines that move an object over a given duration and turn it toward each next position.
 * Every pass waits for the end of the frame, fetches the object again through its Ref, places it
 * for the elapsed time t and only then advances t. The completion callback follows the last
 * placement; if the object is gone, the routine ends without calling it.
 */
#include <algorithm>

#include "engine/core/error.h"
#include "game/common/kvo_helper.h"

namespace Korvath {

namespace {
/// t / duration, with a non-positive duration counting as already over.
float Progress(float t, float duration) { return duration > 0.0f ? t / duration : 1.0f; }
}  // namespace

engine::Routine KvoHelper::DoCurve(engine::Ref<engine::GameObject> origin, glm::vec3 destination,
                                   engine::AnimationCurve jumpCurve, glm::vec3 direction, float duration,
                                   std::function<void()> onComplete) {
  engine::GameObject* object = origin.Get();
  if (!object) co_return;
  const glm::vec3 start = object->transform().position();
  float t = 0.0f;
  for (;;) {
    co_await engine::WaitEndOfFrame{};
    object = origin.Get();
    if (!object) co_return;
    const float progress = Progress(t, duration);
    // Only the straight part is clamped. The curve gets the raw progress, which can exceed 1 on
    // the last frame, so the end point is the destination plus whatever the curve yields there.
    const glm::vec3 next =
        start + (destination - start) * std::clamp(progress, 0.0f, 1.0f) + direction * jumpCurve.Evaluate(progress);
    engine::Transform& transform = object->transform();
    transform.LookAt(next);
    transform.SetPosition(next);
    // Tested before t advances, so one placement happens past the end: with duration 1 and steps
    // of 0.4, t is 0, 0.4, 0.8 and 1.2.
    const bool last = t > duration;
    t += object->world().time().deltaTime();
    if (last) break;
  }
  if (onComplete) onComplete();
}

engine::Routine KvoHelper::DynamicDoJump(engine::Ref<engine::GameObject> origin, engine::Ref<engine::GameObject> target,
                                         glm::vec3 targetOffset, engine::AnimationCurve jumpCurve, float jumpHeight,
                                         float duration, std::function<void()> onComplete) {
  engine::GameObject* object = origin.Get();
  if (!object) co_return;
  if (!target) throw engine::MissingObject("target of the jump of " + object->name());
  const glm::vec3 start = object->transform().position();
  glm::vec3 goal = target->transform().position() + targetOffset;
  float t = 0.0f;
  for (;;) {
    co_await engine::WaitEndOfFrame{};
    object = origin.Get();
    if (!object) co_return;
    // Follows a moving target; once the target is gone, the last known goal stays and the jump
    // still finishes.
    if (const engine::GameObject* live = target.Get()) goal = live->transform().position() + targetOffset;
    const float progress = Progress(t, duration);
    const float linear = std::clamp(progress, 0.0f, 1.0f);
    glm::vec3 next = WithoutY(start) + (WithoutY(goal) - WithoutY(start)) * linear;
    // Start height 0, goal height 2, linear 0.5, curve value 1 and jumpHeight 3 give 0 + 1 + 3 =
    // 4.
    next.y = start.y + (goal.y - start.y) * linear + jumpCurve.Evaluate(progress) * jumpHeight;
    engine::Transform& transform = object->transform();
    if (next != transform.position()) transform.LookAt(next);
    transform.SetPosition(next);
    const bool last = t > duration;
    t += object->world().time().deltaTime();
    if (last) break;
  }
  if (onComplete) onComplete();
}

}  // namespace Korvath

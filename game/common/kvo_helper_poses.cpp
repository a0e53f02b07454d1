/*
 * Pose helpers that act on a transform at once, a swap that puts a template instance in an old
 * object's place, and a warning logger.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/time/time.h"
#include "game/common/kvo_helper.h"

namespace Korvath {

// The parameter `from` is the one written to; `to` supplies the pose.
void KvoHelper::CopyPositionAndRotation(engine::Transform& from, const engine::Transform& to) {
  from.SetPositionAndRotation(to.position(), to.rotation());
}

void KvoHelper::FaceTarget(engine::Transform& that, const glm::vec3& destination) {
  const glm::vec3 flat = WithoutY(destination - that.position());
  // A destination straight above or below leaves no horizontal direction to look along, so the
  // rotation stays as it is.
  if (glm::dot(flat, flat) < 1e-12f) return;
  const glm::quat wanted = engine::Transform::LookRotation(flat);
  // Covers a fixed share of the remaining turn per call, so the turning speed depends on how often
  // this is called.
  that.SetRotation(glm::slerp(that.rotation(), wanted, engine::Time::kFixedDeltaTime * 5.0f));
}

glm::vec3 KvoHelper::GetRealSize(const glm::vec3& meshBoundsSize, const engine::Transform& transform) {
  return meshBoundsSize * transform.lossyScale();
}

void KvoHelper::ChangeTransform(engine::Transform& target, const TransformInfo& info) {
  target.SetLocalPosition(info.position);
  target.SetLocalEulerAngles(info.rotation);
  target.SetLocalScale(info.scale);
}

engine::GameObject& KvoHelper::ReplaceObject(engine::GameObject& oldObject, std::string_view templateName) {
  engine::World& world = oldObject.world();
  const engine::Transform& old = oldObject.transform();
  engine::GameObject* copy = nullptr;
  {
    // The outer scope keeps the copy asleep until it stands where the old object stood.
    engine::World::BuildScope scope(world);
    copy = &world.Get<engine::Templates>().Instantiate(templateName, oldObject.parent());
    engine::Transform& t = copy->transform();
    // Local values can be carried over as they are because the copy was created under the same
    // parent.
    t.SetLocalPosition(old.localPosition());
    t.SetLocalRotation(old.localRotation());
    t.SetLocalScale(old.localScale());
  }
  // Must come last: `old` refers to the old object's transform and is read until here.
  world.DestroyImmediate(oldObject);
  return *copy;
}

void KvoHelper::LogLookupFailed(const engine::Component& main, const std::string& line) {
  main.world().log().Warn(line);
}

}  // namespace Korvath

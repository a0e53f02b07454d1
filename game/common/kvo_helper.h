#pragma once
/// `KvoHelper`: small stateless helpers shared by the game and the service library.
/// The pitch is the horizontal x–z plane and y is up. Everything here is class-wide; the
/// timed movements are routines that the caller runs on one of its own components:
///
///   StartRoutine(KvoHelper::DoCurve(ball.gameObject(), spot, arc, glm::vec3(0, 1, 0), 0.8f, done));

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/routines/routine.h"
#include "game/common/enum_probe.h"
#include "game/common/transform_info.h"
#include "game/common/type_name.h"

namespace Korvath {

class KvoHelper {
 public:
  KvoHelper() = delete;

  // ---- Ground-plane vectors (allocation free; called every physics step) ----

  /// (x, 0, z) of `aVec`.
  static glm::vec3 WithoutY(const glm::vec3& aVec) { return {aVec.x, 0.0f, aVec.z}; }
  /// The plane vector (x, z) of `aVec`.
  static glm::vec2 ToXZ(const glm::vec3& aVec) { return {aVec.x, aVec.z}; }
  /// A plane vector lifted onto the ground: (x, 0, y).
  static glm::vec3 ToXZ(const glm::vec2& aVec) { return {aVec.x, 0.0f, aVec.y}; }
  /// A plane vector lifted to height `aYValue`: (x, aYValue, y).
  static glm::vec3 ToXZ(const glm::vec2& aVec, float aYValue) { return {aVec.x, aYValue, aVec.y}; }
  /// True when |v| > distance (strictly), compared on squared lengths.
  static bool MagnitudeSupTo(const glm::vec2& v, float distance) { return glm::dot(v, v) > distance * distance; }
  static bool MagnitudeSupTo(const glm::vec3& v, float distance) { return glm::dot(v, v) > distance * distance; }

  // ---- Poses ----

  /// Moves `from` onto the world position and rotation of `to`; `to` is left unchanged.
  static void CopyPositionAndRotation(engine::Transform& from, const engine::Transform& to);

  /// Turns `that` a step toward `destination` on the ground plane: spherical interpolation
  /// from its rotation toward the flat look rotation with factor fixed step × 5 (0.1).
  /// Does nothing when the destination is straight above or below (no flat direction).
  static void FaceTarget(engine::Transform& that, const glm::vec3& destination);

  /// The real size of a mesh: its bounding-box size times the object's world scale, per axis.
  static glm::vec3 GetRealSize(const glm::vec3& meshBoundsSize, const engine::Transform& transform);

  /// Sets local position, local rotation (Euler degrees) and local scale at once.
  static void ChangeTransform(engine::Transform& target, const TransformInfo& info);
  /// Finishes every running tween of `target`'s object (each lands on its end value and is
  /// killed), then tweens local position, local rotation (the short way) and local scale to
  /// `info` over `duration` scaled seconds with the default ease.
  static void ChangeTransform(engine::Transform& target, float duration, const TransformInfo& info);

  // ---- Component lookup ----

  /// Fills `component` with the T on `main`'s object, unless it is already set and
  /// `replacePreviousComponent` is false (then nothing is looked up). When no T is found the
  /// reference is left empty and "Get component failed in <object name>" is logged (warning).
  template <class T>
  static void KvoGetComponent(const engine::Component& main, T*& component, bool replacePreviousComponent = false) {
    if (component && !replacePreviousComponent) return;
    component = main.gameObject().GetComponent<T>();
    if (!component) LogLookupFailed(main, "Get component failed in " + main.name());
  }
  template <class T>
  static void KvoGetComponent(const engine::Component& main, engine::Ref<T>& component,
                              bool replacePreviousComponent = false) {
    if (component && !replacePreviousComponent) return;
    T* found = nullptr;
    KvoGetComponent(main, found, true);
    component = found;
  }

  /// As KvoGetComponent, searching `main`'s object and its active descendants; the failure
  /// line is "Get component failed in <object name>, missing Type : <type name>".
  template <class T>
  static void KvoGetComponentInChildren(const engine::Component& main, T*& component,
                                        bool replacePreviousComponent = false) {
    if (component && !replacePreviousComponent) return;
    component = main.gameObject().GetComponentInChildren<T>();
    if (!component) {
      LogLookupFailed(main, "Get component failed in " + main.name() + ", missing Type : " + TypeName::Of<T>());
    }
  }
  template <class T>
  static void KvoGetComponentInChildren(const engine::Component& main, engine::Ref<T>& component,
                                        bool replacePreviousComponent = false) {
    if (component && !replacePreviousComponent) return;
    T* found = nullptr;
    KvoGetComponentInChildren(main, found, true);
    component = found;
  }

  /// The object, or nullptr when the reference is unset or its object has been destroyed,
  /// so that a destroyed object tests like an absent one.
  template <class T>
  static T* OrNull(const engine::Ref<T>& object) {
    return object.Get();
  }

  // ---- Random points (drawn from the World's seeded generator) ----

  /// A point p inside the unit circle mapped to normalise(p) × minRadius + p × (maxRadius − minRadius):
  /// its length lies in [minRadius, maxRadius].
  static glm::vec2 GetPointOnRing(engine::Random& random, float minRadius, float maxRadius);
  /// The same in 3D with a point inside the unit sphere.
  static glm::vec3 GetPointOnSphere(engine::Random& random, float minRadius, float maxRadius);

  // ---- Copies of templates (by name, from the World's engine::Templates) ----

  /// Copies template `templateName` under `oldObject`'s parent with `oldObject`'s local position,
  /// rotation and scale (set before the copy wakes up), destroys `oldObject` at once and returns
  /// the copy. Never call it from a callback of `oldObject` itself. An unknown template fails with
  /// MissingKey and leaves `oldObject` in place.
  static engine::GameObject& ReplaceObject(engine::GameObject& oldObject, std::string_view templateName);

  /// Copies template `templateName` `amount` times at world `position` with no rotation under
  /// `parent` (nullptr: at the root). Each copy draws a random unit direction d from the World's
  /// generator and its Body (on the copy's root object) gains d × spreadForce in velocity and in
  /// angular velocity. Body needs velocity()/SetVelocity() and angularVelocity()/SetAngularVelocity()
  /// (the physics Rigidbody). A copy without a Body fails with MissingObject.
  template <class Body>
  static void InstantiateAndSpread(engine::World& world, std::string_view templateName, int amount,
                                   const glm::vec3& position, engine::GameObject* parent, float spreadForce) {
    engine::Templates& templates = world.Get<engine::Templates>();
    for (int i = 0; i < amount; ++i) {
      engine::GameObject& copy =
          templates.Instantiate(templateName, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
      Body* body = copy.GetComponent<Body>();
      if (!body) throw engine::MissingObject(TypeName::Of<Body>() + " on " + copy.name());
      const glm::vec3 push = world.random().OnUnitSphere() * spreadForce;
      body->SetVelocity(body->velocity() + push);
      body->SetAngularVelocity(body->angularVelocity() + push);
    }
  }

  // ---- Enumerations ----

  /// The largest value of the enumeration T plus one (values probed in [-128, 511]).
  /// Any other type is rejected at compile time: "T must be an enumerated type".
  template <class T>
  static constexpr int GetMaxEnum() {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    if constexpr (std::is_enum_v<T>) {
      constexpr long long largest = enum_probe::kLargestNamed<T>;
      static_assert(largest >= enum_probe::kLowest, "T has no named value in [-128, 511]");
      return static_cast<int>(largest + 1);
    } else {
      return 0;
    }
  }

  // ---- Timed movements (one step per frame at the end of the frame, scaled frame time) ----
  //
  // Both keep the start position taken when the routine starts and a time t from 0. Each step
  // places the object, then adds the frame's scaled delta to t; the step at which t exceeds
  // `duration` is the last one, after which `onComplete` runs (when given). If `origin` is
  // destroyed on the way the routine ends without calling `onComplete`.

  /// Position at t: start + (destination − start) × clamp(t / duration, 0, 1)
  /// + direction × jumpCurve(t / duration). The object looks toward each new position first.
  static engine::Routine DoCurve(engine::Ref<engine::GameObject> origin, glm::vec3 destination,
                                 engine::AnimationCurve jumpCurve, glm::vec3 direction, float duration,
                                 std::function<void()> onComplete = {});

  /// A jump toward a moving goal = target's current position + targetOffset: ground and height
  /// parts move linearly from the start toward the goal with clamp(t / duration, 0, 1), and the
  /// height gains jumpCurve(t / duration) × jumpHeight. The object turns toward its next position
  /// only when it moves. A destroyed target leaves the goal where it last was; a target missing
  /// from the start fails with MissingObject.
  static engine::Routine DynamicDoJump(engine::Ref<engine::GameObject> origin, engine::Ref<engine::GameObject> target,
                                       glm::vec3 targetOffset, engine::AnimationCurve jumpCurve, float jumpHeight,
                                       float duration, std::function<void()> onComplete = {});

 private:
  static void LogLookupFailed(const engine::Component& main, const std::string& line);
};

}  // namespace Korvath

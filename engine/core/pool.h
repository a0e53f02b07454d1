#pragma once
/// `Pool`: reusable copies of one template (templates.h), for objects made and dropped often
/// (spell projectiles, effects). `Spawn` takes a waiting copy, or builds one when none waits
/// (counted in `grown()`), puts it back in its template's shape, places and activates it;
/// `Despawn` deactivates it and keeps it for a later Spawn. Waiting copies stay in the World,
/// inactive, at the root.
///
/// Back in shape on Spawn: the copy's own scale, and its template children: a child moved
/// elsewhere comes back under its template parent, and every template child gets its template
/// local pose, scale and activation again. A copy that lost a template child for good
/// (destroyed) is destroyed and replaced by a fresh one. Children it gained while out stay; a
/// child put back comes last among its siblings.
/// A copy destroyed by other code, waiting or out, is simply forgotten.
///
/// Spawning and despawning allocate nothing once the pool is warm: after Warm, one physics step
/// (or query) puts the new copies' Bullet objects in place, and parked bodies and colliders
/// come back without allocating. Spawning under a parent grows that parent's child list the
/// first time only.
///
/// The pool never touches the World when it is destroyed (it may outlive it); its owner calls
/// `Clear()` to drop the waiting copies earlier.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace engine {

class GameObject;
class World;

class Pool {
 public:
  /// Copies of template `templateName` (registered with `world.Get<Templates>()`).
  Pool(World& world, std::string templateName);
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  /// Builds copies until at least `count` wait.
  void Warm(std::size_t count);
  /// A copy at a world pose, under `parent` when given (at the root otherwise), active.
  GameObject& Spawn(const glm::vec3& position, const glm::quat& rotation, GameObject* parent = nullptr);
  /// Puts a copy taken from this pool back: deactivated, at the root, waiting. A copy already
  /// waiting stays as it is; an object that is not one of this pool's copies throws
  /// ArgumentOutOfRange.
  void Despawn(GameObject& copy);
  /// Destroys the waiting copies (at the end of the frame); copies out stay with their holders.
  void Clear();

  std::size_t waiting() const;
  std::size_t out() const;
  /// Copies that Spawn had to build because none was waiting (Warm's are not counted).
  std::size_t grown() const { return _grown; }
  const std::string& templateName() const { return _template; }

 private:
  /// One object of a copy as its template built it; `parent` indexes the copy's parts (-1: root).
  struct Part {
    Ref<GameObject> object;
    int parent;
    glm::vec3 localPosition;
    glm::quat localRotation;
    glm::vec3 localScale;
    bool active;
  };
  struct Copy {
    std::vector<Part> parts;
    bool waiting = false;
  };

  Copy Build();
  /// Brings a waiting copy back to its template shape; false when a template child is gone.
  static bool Restore(Copy& copy);
  static bool Usable(const Copy& copy);

  World& _world;
  std::string _template;
  std::vector<Copy> _copies;
  std::size_t _grown = 0;
};

}  // namespace engine

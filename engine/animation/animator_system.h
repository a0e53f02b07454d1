#pragma once
/// `AnimatorSystem`: the World's animator update. In FramePhase::Animators it advances every
/// enabled Animator on an active object once, in creation order, by the scaled or unscaled
/// frame delta of its update mode. Created by the first Animator that wakes up.

#include <cstddef>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Animator;

class AnimatorSystem final : public System {
 public:
  explicit AnimatorSystem(World& world);
  void OnPhase(FramePhase phase) override;

  /// Animators the system knows (awoken and not destroyed), as of its latest phase.
  std::size_t animatorCount() const { return _animators.size(); }

 private:
  friend class Animator;
  /// An animator woke up: the list is rebuilt in creation order before the next phase.
  void MarkDirty() { _dirty = true; }
  /// An animator is being destroyed: it leaves the list at once.
  void Forget(const Animator& animator);

  World& _world;
  std::vector<Animator*> _animators;  // creation order; null once forgotten
  bool _dirty = false;
};

}  // namespace engine

#include "engine/animation/animator_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World& world) : _world(world) { _animators.reserve(32); }

void AnimatorSystem::Forget(const Animator& animator) {
  std::replace(_animators.begin(), _animators.end(), const_cast<Animator*>(&animator), static_cast<Animator*>(nullptr));
  _dirty = true;
}

void AnimatorSystem::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Animators) return;
  if (_dirty) {
    // The World lists components in creation order; an animator's place there is its turn.
    _dirty = false;
    _animators.clear();
    _world.FindObjectsOfType(_animators, true);
    std::erase_if(_animators, [](const Animator* a) { return !a->awoken(); });
  }
  const Time& time = _world.time();
  const float scaled = time.deltaTime();
  const float unscaled = time.unscaledDeltaTime();
  const std::uint64_t frame = time.frameCount();
  // Animators woken by events during this loop join the list at the next phase.
  for (std::size_t i = 0; i < _animators.size(); ++i) {
    Animator* animator = _animators[i];
    if (!animator || !animator->isActiveAndEnabled() || animator->_awakeFrame >= frame) continue;
    const float delta = animator->updateMode() == AnimatorUpdateMode::Unscaled ? unscaled : scaled;
    _world.Guard(*animator, "Animator update", [&] { animator->Advance(delta); });
  }
}

}  // namespace engine

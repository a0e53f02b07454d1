#pragma once
/// `SpellEffect`: on the root of every spell effect copy. It ties the copy to the pool it came
/// from and to the SpellAnim that spawned it, and counts its spawns, so that an `EffectHandle`
/// taken at one spawn reads null once the copy went back to its pool (and is not mistaken for
/// the same copy spawned again by a later spell).

#include <cstdint>

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine {
class GameObject;
class Pool;
}  // namespace engine

namespace Korvath {

class SpellAnim;

class SpellEffect : public KXBehaviour {
 public:
  /// Template data: scaled seconds until the copy goes back to its pool by itself (for effects
  /// no spell removes); 0 when its spell removes it.
  float lifetime = 0.0f;
  /// Template data: its knock-down or freeze part acts on every side (its marker is Default)
  /// rather than sparing the caster's side.
  bool hitsEveryone = false;

  /// Spawns so far.
  std::uint32_t spawnCount() const { return _spawnCount; }
  /// Between a spawn and its return (or destruction).
  bool out() const { return _out; }
  /// The pool the copy came from, or null for a copy made outside a pool.
  engine::Pool* pool() const { return _pool; }

  /// Called by the spawning SpellAnim right after the pool handed the copy out.
  void Spawned(SpellAnim& owner, engine::Pool& pool);
  /// Called when the copy went back to its pool.
  void Returned() { _out = false; }
  /// Ends the effect: back to its pool through its owner, or destroyed when it has none.
  void Finish();

 private:
  engine::Ref<SpellAnim> _owner;
  engine::Pool* _pool = nullptr;
  std::uint32_t _spawnCount = 0;
  bool _out = false;
};

/// One spawn of a spell effect, as the spell that made it holds it.
class EffectHandle {
 public:
  EffectHandle() = default;
  explicit EffectHandle(SpellEffect& effect) : _effect(effect), _spawn(effect.spawnCount()) {}

  /// The copy while it is still out for this spawn (not destroyed, not back in its pool); else null.
  engine::GameObject* object() const;
  SpellEffect* effect() const;

 private:
  engine::Ref<SpellEffect> _effect;
  std::uint32_t _spawn = 0;
};

}  // namespace Korvath

/*
 * Tells one spawn of a reused effect copy from the next by a counter, and ends an effect through
 * its owner where possible.
 */
#include "game/player/spell_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/spell_anim.h"

namespace Korvath {

void SpellEffect::Spawned(SpellAnim& owner, engine::Pool& pool) {
  _owner = owner;
  _pool = &pool;
  // Handles must be made after this step, as they store the new count.
  ++_spawnCount;
  _out = true;
}

void SpellEffect::Finish() {
  if (SpellAnim* owner = _owner.Get(); owner && _pool) {
    owner->Return(*this);
  } else if (!gameObject().destroyPending()) {
    world().Destroy(gameObject());
  }
}

SpellEffect* EffectHandle::effect() const {
  SpellEffect* effect = _effect.Get();
  // A handle from spawn 3 stays null at spawn 4, although the copy is out again.
  if (!effect || !effect->out() || effect->spawnCount() != _spawn || effect->gameObject().destroyPending()) return nullptr;
  return effect;
}

engine::GameObject* EffectHandle::object() const {
  SpellEffect* e = effect();
  return e ? &e->gameObject() : nullptr;
}

}  // namespace Korvath

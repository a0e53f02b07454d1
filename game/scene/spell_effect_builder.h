#pragma once
/// `SpellEffectBuilder`: makes the spell effect templates of a SpellBook, and points a SpellAnim
/// at them.
///
/// A copy of an effect template "Spell/<field>":
///   <field>        SpellEffect (lifetime, side rule); its own scale from the template
///     Pieces       ice wall only, always the first child: the pieces that grow one by one, each
///                  with its model and, for a solid wall, a solid box on the walls layer
///     Model        the effect's look
///   and on the root, by what the template's hit does:
///     knockDown    trigger on the projectiles layer, tag "Projectile", ProjectileID (the side
///                  marker a character's contact zone reads)
///     freeze       trigger on the projectiles layer with a FreezeZone
///     block        solid collider on the walls layer
///   projectiles also get a dynamic Rigidbody without gravity, and ProjectileID's lifetime.
/// The projectiles layer pairs with contact zones only, so projectiles, fire walls and freezing
/// effects pass through everything else.

#include <memory>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Korvath {

class SpellAnim;
struct SpellBook;
struct SpellEffectTemplate;

class SpellEffectBuilder {
 public:
  SpellEffectBuilder() = delete;

  /// One copy of `effect` under `parent` (null: top level), inside a build scope.
  static engine::GameObject& Build(engine::World& world, engine::GameObject* parent, const SpellEffectTemplate& effect);
  /// Registers (or replaces) the template of every effect of `book`.
  static void RegisterTemplates(engine::World& world, const std::shared_ptr<const SpellBook>& book);
  /// Sets every effect field of `spells` to its template and pool size, and its fire-wall spots.
  static void Configure(SpellAnim& spells, const SpellBook& book);
};

}  // namespace Korvath

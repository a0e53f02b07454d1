/*
 * Turns the effect data of a SpellBook into game objects and makes them available by name.
 * RegisterTemplates stores one factory per effect, and each factory calls Build when a copy is
 * wanted. Configure writes the same names into the prefab slots of a SpellAnim. The two are linked
 * only by the string made of kTemplatePrefix and the effect's field, so both must form it in the
 * same way.
 */
#include "game/scene/spell_effect_builder.h"

#include <string>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/freeze_zone.h"
#include "game/player/projectile_id.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/player/spell_effect.h"
#include "game/teams/model_builder.h"

namespace Korvath {

namespace {
namespace layers = engine::physics::layers;

// Uses either the radius or the box size, never both; centre and trigger flag are then set through
// the common base class.
void AddCollider(engine::GameObject& object, const SpellHitData& hit, bool trigger) {
  engine::physics::Collider* collider = nullptr;
  if (hit.sphere) {
    collider = &object.AddComponent<engine::physics::SphereCollider>(hit.radius);
  } else {
    collider = &object.AddComponent<engine::physics::BoxCollider>(hit.size);
  }
  collider->SetCenter(hit.center);
  collider->SetTrigger(trigger);
}

/// The part of the effect that acts on what it touches.
void AddHit(engine::GameObject& object, const SpellHitData& hit) {
  // Knock-down and freeze use triggers, which report a touch without stopping anything. Block
  // passes false and so makes a solid obstacle.
  switch (hit.does) {
    case SpellHitKind::KnockDown:
      object.SetTag("Projectile");
      object.SetLayer(layers::kProjectiles);
      AddCollider(object, hit, true);
      // Build may already have added a ProjectileID carrying the projectile's delay; a second one
      // would leave the object with two, one of them without that delay.
      if (!object.GetComponent<ProjectileID>()) object.AddComponent<ProjectileID>();
      break;
    case SpellHitKind::Freeze:
      object.SetLayer(layers::kProjectiles);
      AddCollider(object, hit, true);
      object.AddComponentWith<FreezeZone>([&](FreezeZone& zone) { zone.freezeSeconds = hit.freezeSeconds; });
      break;
    case SpellHitKind::Block:
      object.SetLayer(layers::kWalls);
      AddCollider(object, hit, false);
      break;
    case SpellHitKind::None:
      break;
  }
}
}  // namespace

engine::GameObject& SpellEffectBuilder::Build(engine::World& world, engine::GameObject* parent,
                                              const SpellEffectTemplate& effect) {
  engine::World::BuildScope scope(world);
  engine::GameObject& root = world.CreateObject(effect.field, parent);
  root.transform().SetLocalScale(glm::vec3(effect.scale));
  root.AddComponentWith<SpellEffect>([&](SpellEffect& e) {
    e.lifetime = effect.lifetime;
    // An effect without a hit gives false, and its side is not read.
    e.hitsEveryone = effect.hit && effect.hit->side == SpellHitSide::Everyone;
  });
  if (effect.pieces) {
    const SpellPiecesData& pieces = *effect.pieces;
    engine::GameObject& container = world.CreateObject("Pieces", &root);
    // Centres the row on the root along z. With 5 pieces spaced 2 apart the first sits at -4 and
    // the others at -2, 0, 2 and 4; a single piece sits at 0.
    const float first = -0.5f * pieces.spacing * static_cast<float>(pieces.count - 1);
    for (int k = 0; k < pieces.count; ++k) {
      engine::GameObject& piece = world.CreateObject("Piece" + std::to_string(k), &container);
      piece.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, first + pieces.spacing * static_cast<float>(k)));
      ModelBuilder::Build(world, &piece, pieces.model);
      if (effect.hit) AddHit(piece, *effect.hit);
    }
  }
  // Comes after the pieces so that "Pieces" remains the root's first child.
  ModelBuilder::Build(world, &root, effect.model);
  // Having this delay is what marks an effect as a projectile. Without gravity and drag, neither
  // of them changes the speed it is given. This must run before AddHit on the root, which looks
  // for an existing ProjectileID.
  if (effect.delayBeforeDestroy) {
    auto& body = root.AddComponent<engine::physics::Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(0.0f);
    root.AddComponentWith<ProjectileID>([&](ProjectileID& id) { id.delayBeforeDestroy = *effect.delayBeforeDestroy; });
  }
  // With pieces, each piece has its own hit already, so the root gets none.
  if (effect.hit && !effect.pieces) AddHit(root, *effect.hit);
  return root;
}

void SpellEffectBuilder::RegisterTemplates(engine::World& world, const std::shared_ptr<const SpellBook>& book) {
  engine::Templates& templates = world.Get<engine::Templates>();
  for (const SpellEffectTemplate& effect : book->effects) {
    // The factory outlives this call and refers to an element inside the book. Capturing the
    // shared pointer by value keeps the book, and with it that element, alive as long as the
    // factory.
    templates.Register(std::string(SpellBook::kTemplatePrefix) + effect.field,
                       [book, &effect](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
                         return Build(w, parent, effect);
                       });
  }
}

void SpellEffectBuilder::Configure(SpellAnim& spells, const SpellBook& book) {
  // Slots are matched by position alone: prefabs()[i] must belong to kEffectFields[i], so a change
  // to one order needs the same change in the other.
  for (std::size_t i = 0; i < SpellBook::kEffectFields.size(); ++i) {
    const SpellEffectTemplate* effect = book.Effect(SpellBook::kEffectFields[i]);
    // Throws on the first missing effect. Slots before it are already set by then, while the spots
    // are not.
    if (!effect) throw engine::MissingKey(std::string(SpellBook::kEffectFields[i]), "spell effect templates");
    EffectPrefab& prefab = *spells.prefabs()[i];
    prefab.templateName = std::string(SpellBook::kTemplatePrefix) + effect->field;
    prefab.poolSize = static_cast<std::size_t>(effect->poolSize);
  }
  spells.spots = book.spots;
}

}  // namespace Korvath

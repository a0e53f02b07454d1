#pragma once
/// `AGame`: what the match's components reach through the registry's GAME: the game's coarse
/// state, the one ball, the match manager, the spell effects and the spell table. The game's root object implements it (and is
/// the scene root that a free ball hangs under); tests use a stand-in. It registers itself as
/// GAME when created.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class AMatchManager;
class BallScript;
class SpellAnim;
class SpellDictionary;

class AGame : public KXBehaviour {
 public:
  /// The game's coarse state (`Game.States`).
  enum class States { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

  /// Scene references: the one ball and the match manager.
  engine::Ref<BallScript> ball;
  engine::Ref<AMatchManager> matchManager;
  /// The spell effects (spells are cast on it by name) and the spell table.
  engine::Ref<SpellAnim> spellAnim;
  engine::Ref<SpellDictionary> spellDictionary;

  virtual States state() const = 0;

 protected:
  /// Base step, then registers itself as GAME.
  void Awake() override;
};

}  // namespace Korvath

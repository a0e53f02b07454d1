/*
 * Turns on the ball's power looks through scene references, each look having one method that Awake
 * also registers under its name.
 */
#include "game/match/ball_effects.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"

namespace Korvath {

void BallEffects::Awake() {
  Expose("LightningBall", [this] { LightningBall(); });
  Expose("WindBall", [this] { WindBall(); });
}

void BallEffects::LightningBall() {
  engine::GameObject* orb = lightingOrb.Get();
  if (!orb) throw engine::MissingObject("lightingOrb of " + name());
  orb->SetActive(true);
}

void BallEffects::WindBall() {
  engine::render::TrailRenderer* trail = trailRenderer.Get();
  engine::GameObject* orb = windOrb.Get();
  // Both references are checked before either is used, so a missing orb cannot leave the trail
  // enabled on its own.
  if (!trail) throw engine::MissingObject("trailRenderer of " + name());
  if (!orb) throw engine::MissingObject("windOrb of " + name());
  trail->SetEnabled(true);
  orb->SetActive(true);
}

}  // namespace Korvath

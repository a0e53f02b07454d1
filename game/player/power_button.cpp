/*
 * Shows the team's charge as a fill and gates the tap that opens casting mode. Start and each
 * PowerCharged event go through OnPowerCharged, which stores the ratio, restarts the tweens and
 * sets interactability; OnEnable later reapplies that from the stored ratio.
 */
#include "game/player/power_button.h"

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"
#include "game/core/scene_ref.h"
#include "game/teams/team_manager.h"

namespace Korvath {
namespace {

TeamManager& HumanTeam(const KXBehaviour& self) {
  AMatchManager& match = SceneRef(self.game<AGame>()->matchManager, self, "matchManager of GAME");
  TeamManager* team = match.GetTeamManager(TeamSide::Player);
  if (!team) throw engine::MissingObject("Player team manager for " + self.name());
  return *team;
}

}  // namespace

// Undoes the disabling done by PowerClicked if charge remains; before the first charge `_ratio` is
// 0 and the button stays off.
void PowerButton::OnEnable() { SetInteractable(_ratio > 0.0f); }

void PowerButton::Start() {
  SceneRef(button, *this, "button").onClick.Add(this, &PowerButton::PowerClicked);
  TeamManager& team = HumanTeam(*this);
  team.PowerCharged.Add(this, &PowerButton::OnPowerCharged);
  // The button first shows when play starts, after the human's kick-off pass has charged the
  // team: it starts from the charge as it stands (0 when nothing was charged yet).
  OnPowerCharged(team.powerChargeMax() > 0.0f ? team.PowerCharge() / team.powerChargeMax() : 0.0f);
}

void PowerButton::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (engine::ui::Button* control = button.Get()) control->onClick.Remove(this, &PowerButton::PowerClicked);
  // The team and the match may be gone already; their events drop this listener by themselves.
}

void PowerButton::OnPowerCharged(float ratio) {
  _ratio = ratio;
  engine::ui::Image& icon = SceneRef(ImageToFillIcon, *this, "ImageToFillIcon");
  engine::ui::Image& back = SceneRef(ImageToFillBack, *this, "ImageToFillBack");
  auto& tweens = world().Get<engine::tween::TweenManager>();
  // Old tweens jump to their end values first, so a punch or scale interrupted halfway does not
  // become the starting size of the next one.
  tweens.Complete(gameObject());
  tweens.Complete(icon);
  tweens.Complete(back);

  engine::ui::DoFillAmount(icon, ratio, kTweenSeconds);
  engine::ui::DoFillAmount(back, ratio, kTweenSeconds);
  engine::Transform& scale = transform();
  // The negated test also sends a NaN ratio here, as well as 0 and negatives.
  if (!(ratio > 0.0f)) {
    SetInteractable(false);
    engine::tween::DoScale(scale, 1.0f, kTweenSeconds).SetEase(engine::tween::Ease::InBounce);
  } else if (ratio >= 1.0f) {
    engine::tween::DoScale(scale, kFullScale, kTweenSeconds).SetEase(engine::tween::Ease::OutBounce);
    SetInteractable(true);
  } else {
    // For example, 30 of 120 gives 0.25: the images fill to a quarter and the scale only jolts.
    engine::tween::DoPunchScale(scale, glm::vec3(kPunch), kTweenSeconds, 10, 1.0f);
    SetInteractable(true);
  }
}

void PowerButton::PowerClicked() {
  player<APlayer>()->CastPower();
  // `_ratio` is left alone, so a cast abandoned without spending charge leaves the button usable
  // at the next showing.
  SetInteractable(false);
}

void PowerButton::SetInteractable(bool interactable) {
  if (engine::ui::Button* control = button.Get()) control->interactable = interactable;
}

}  // namespace Korvath

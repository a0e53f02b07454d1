/*
 * Copies each score change into the text of its side. Texts are written on events only, so a score
 * set before Start subscribes stays unshown until the next change.
 */
#include "game/match/kx_score_ui.h"

#include <string>

#include "engine/core/error.h"
#include "engine/ui/text.h"
#include "game/core/scene_ref.h"
#include "game/match/kx_score.h"

namespace Korvath {

void KxScoreUI::Start() { SceneRef(_kxScore, *this, "_kxScore").ScoreUpdated.Add(this, &KxScoreUI::OnScoreUpdated); }

void KxScoreUI::OnDestroy() {
  KXBehaviour::OnDestroy();
  // The score may be gone before this object; there is then nothing to unsubscribe from.
  if (KxScore* score = _kxScore.Get()) score->ScoreUpdated.Remove(this, &KxScoreUI::OnScoreUpdated);
}

void KxScoreUI::OnScoreUpdated(TeamSide teamSide, std::int32_t score) {
  switch (teamSide) {
    case TeamSide::Default:
      return;
    case TeamSide::Player:
      SceneRef(_playerScoreText, *this, "_playerScoreText").text = std::to_string(score);
      return;
    case TeamSide::Enemy:
      SceneRef(_enemyScoreText, *this, "_enemyScoreText").text = std::to_string(score);
      return;
  }
  throw engine::ArgumentOutOfRange("teamSide");
}

}  // namespace Korvath

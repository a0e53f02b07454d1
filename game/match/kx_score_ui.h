#pragma once
/// `KxScoreUI`: shows a KxScore's Player and Enemy scores in two texts (plain decimal).

#include <cstdint>

#include "engine/core/ref.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Text;
}

namespace Korvath {

class KxScore;

class KxScoreUI : public KXBehaviour {
 public:
  // Scene references.
  engine::Ref<KxScore> _kxScore;
  engine::Ref<engine::ui::Text> _playerScoreText;
  engine::Ref<engine::ui::Text> _enemyScoreText;

  /// Default: nothing; Player / Enemy: that side's text; other values ArgumentOutOfRange
  /// ("teamSide").
  void OnScoreUpdated(TeamSide teamSide, std::int32_t score);

 protected:
  /// First frame: follows the score's ScoreUpdated.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Korvath

#pragma once
/// `PlayerStandIn`: the test stand-in of the human player's controller. ChangeControlTo does
/// the controller's steps that the teams rely on: casting mode closed first, the left
/// character's computer control enabled, the new one's disabled. With `humanPlays` false (both
/// sides under computer control) it controls nobody and only counts the requests.
/// CastPower opens casting mode without camera or slow motion; LeaveCastPowerUI closes it and
/// counts. It allocates nothing after construction (long benchmark runs count allocations).

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/a_player.h"

namespace Korvath {

class PlayerStandIn : public APlayer {
 public:
  /// False: nobody is controlled, whatever is asked.
  bool humanPlays = true;
  /// The latest `kKeptRequests` characters ChangeControlTo was asked for, oldest first (null
  /// entries included).
  static constexpr std::size_t kKeptRequests = 256;
  std::vector<engine::Ref<BaseCharacter>> controlRequests;
  int leaveCastCount = 0;

  PlayerStandIn() { controlRequests.reserve(kKeptRequests); }

  void ChangeControlTo(BaseCharacter* newCharacterWithBall) override;
  void LeaveCastPowerUI() override;
  /// Opens casting mode (what the power button does, without camera and slow motion).
  void CastPower() override { castingPower = true; }
};

}  // namespace Korvath

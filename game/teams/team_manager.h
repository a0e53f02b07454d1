#pragma once
/// `TeamManager`: one side of the match (Player or Enemy). It spawns the side's three
/// characters from its team record, owns the spot markers they run to, follows the ball's
/// possession into a team state (Attack, Defense, Recuperation; Default after a reset), counts
/// the side's shared action cool-downs, accumulates the power charge and answers the spatial
/// questions: who is closest to the ball, and whom to pass to.
///
/// Distances are straight-line distances between world positions; every sort is stable by
/// ascending distance, so equal distances keep the list order Center, Left, Right. The queries
/// allocate nothing except CharactersFromPosition, which returns a new list.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class BallScript;
class BaseCharacter;
class Goal;
struct TeamMainData;

class TeamManager : public KXBehaviour {
 public:
  /// Upper bound of the cool-down clamp.
  static constexpr float kCoolDownCeiling = 2147483648.0f;

  /// Seconds until the side's computer characters may pass, tackle or shoot again; each frame
  /// they fall by the scaled frame time, clamped to [0, kCoolDownCeiling].
  float PassCoolDown = 0.0f;
  float TackleCoolDown = 0.0f;
  float ShootCoolDown = 0.0f;

  /// The other side (scene reference).
  engine::Ref<TeamManager> adversaryTeam;
  /// The three characters by role, set when spawning (they keep pointing at destroyed
  /// characters after ClearTeam, reading as null, until the next spawn).
  engine::Ref<BaseCharacter> characterCenter;
  engine::Ref<BaseCharacter> characterLeft;
  engine::Ref<BaseCharacter> characterRight;
  /// One spot marker per role (scene objects): the moving targets of the computer control.
  std::map<Role, engine::Ref<engine::GameObject>> AttackPositions;
  std::map<Role, engine::Ref<engine::GameObject>> DefensePositions;

  /// Raised at every set of the team state while the match is Playing (even to the same value).
  engine::Event<TeamState> TeamStateChanged{"TeamStateChanged"};
  /// Raised at every set of the charge, with charge ÷ _powerChargeMax (not clamped).
  engine::Event<float> PowerCharged{"PowerCharged"};
  /// Raised at every recorded action.
  engine::Event<SoccerAction> SoccerActionMade{"SoccerActionMade"};

  TeamManager() = default;

  // ---- Scene data ----
  void SetTeamSide(TeamSide side) { _teamSide = side; }
  /// The kick-off point, with the orientation to kick off in.
  void SetEngagement(engine::GameObject* engagement) { _engagement = engagement; }
  void SetGoal(Goal* goal);
  /// The charge that counts as a full power bar; > 0.
  void SetPowerChargeMax(float max) { _powerChargeMax = max; }
  float powerChargeMax() const { return _powerChargeMax; }
  engine::GameObject* engagement() const { return _engagement.Get(); }

  // ---- Properties ----
  TeamSide teamSide() const { return _teamSide; }
  BaseCharacter* ClosestToBall() const;
  Goal* goal() const;
  const std::shared_ptr<const TeamMainData>& teamMainData() const { return _teamMainData; }
  TeamState teamState() const { return _teamState; }
  /// Stores the state and raises TeamStateChanged when the match is Playing.
  void SetTeamState(TeamState state);
  float PowerCharge() const { return _powerCharge; }
  /// Stores the charge and raises PowerCharged(charge ÷ _powerChargeMax).
  void SetPowerCharge(float charge);
  /// The spawned characters, in the order Center, Left, Right (empty before spawning and after
  /// clearing).
  const std::vector<engine::Ref<BaseCharacter>>& characters() const { return _characters; }

  // ---- Operations ----
  /// Stores the team record used by the next SpawnTeam.
  void AssignData(std::shared_ptr<const TeamMainData> data);
  /// Places the spot markers from the formation, copies the Center, Left and Right templates
  /// (in that order, each joining with SetParameters), colours the own keeper, makes the three
  /// children of this object and resets the team. MissingObject without a record.
  void SpawnTeam();
  /// Charge 0, state Default, every character back on its defence spot (the formation's, not the
  /// marker) facing the origin and idle, and the own goal reset.
  void ResetTeam();
  /// Kick-off formation: the Center takes the kick-off pose, then Right and Left move a quarter
  /// of the way toward it.
  void PrepareTeamEngagement();
  /// Forgets the record and destroys the characters (deactivated at once, so they leave play
  /// before the destroy takes effect).
  void ClearTeam();
  /// Every character celebrates, or is dejected.
  void WinGoal();
  void LooseGoal();
  /// Raises SoccerActionMade(action), then charge + 1.
  void MakeSoccerAction(SoccerAction action);
  /// speedWithBall or speedNormal of the record's statistics.
  std::int32_t GetSpeed(bool hasBall) const;
  TeamColor GetTeamColor() const;

  /// Closest to the ball, leaving out `except` and the character the human controls; or null.
  BaseCharacter* ClosestCharacterToBall(const BaseCharacter* except) const;
  /// Closest to `character`, leaving it out; or null.
  BaseCharacter* ClosestCharacterTo(const BaseCharacter* character) const;
  /// Closest to the adversary's goal, leaving out `except`; or null.
  BaseCharacter* ClosestCharacterToGoal(const BaseCharacter* except) const;
  /// All the side's characters sorted by distance to `position`, as a new list.
  std::vector<BaseCharacter*> CharactersFromPosition(const glm::vec3& position) const;
  /// Where `characterPassing` should pass: random form, one of the others with equal chance
  /// (the World's generator); otherwise, sorted by distance to the adversary's goal, the first
  /// mate unless the passer is the rearmost, then the last mate. The mate's current position, or
  /// the zero vector when there is none.
  glm::vec3 GetBestPassOptionFor(const BaseCharacter* characterPassing, bool isRandom);

  /// Listener of the ball's BallPossessionChanged.
  void OnBallPossessionChanged(TeamSide teamGotBall);

 protected:
  /// Listens to the ball's possession.
  void Start() override;
  /// Cool-downs.
  void Update() override;
  /// Base step, then stops listening.
  void OnDestroy() override;

 private:
  void PlaceSpotMarkers();
  BaseCharacter* Spawn(Role role);

  TeamSide _teamSide = TeamSide::Default;
  TeamState _teamState = TeamState::Default;
  std::shared_ptr<const TeamMainData> _teamMainData;
  engine::Ref<engine::GameObject> _engagement;
  engine::Ref<Goal> _goal;
  float _powerChargeMax = 10.0f;
  engine::Ref<BaseCharacter> _closestToBall;
  float _powerCharge = 0.0f;
  std::vector<engine::Ref<BaseCharacter>> _characters;
  engine::Ref<BallScript> _listenedBall;
};

}  // namespace Korvath

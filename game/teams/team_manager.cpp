/*
 * Runs one side of a match: it spawns three characters from the team record, puts them back on
 * their spots, follows possession of the ball and answers distance questions for passes and
 * control. AssignData has to come before SpawnTeam, which fills the character list that resets,
 * celebrations and queries work on. After Start, the ball's possession event drives the team state
 * and the character taken as closest to the ball. ClearTeam empties the list and drops the record,
 * so another spawn needs new data first.
 */
#include "game/teams/team_manager.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/error.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "game/common/kvo_helper.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"
#include "game/core/team_data.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "game/teams/base_character.h"
#include "game/teams/set_player_colors.h"
#include "game/teams/team_ranking.h"

namespace Korvath {

namespace {
constexpr Role kSpawnOrder[] = {Role::Center, Role::Left, Role::Right};
constexpr Role kRoles[] = {Role::Left, Role::Center, Role::Right};

// The role's number is its index in the formation's spot lists, so the enum values and the order
// of the spots have to agree.
std::size_t RoleIndex(Role role) { return static_cast<std::size_t>(role); }
}  // namespace

void TeamManager::SetGoal(Goal* goal) { _goal = goal; }
Goal* TeamManager::goal() const { return _goal.Get(); }
BaseCharacter* TeamManager::ClosestToBall() const { return _closestToBall.Get(); }

// ---- State and charge ----

void TeamManager::SetTeamState(TeamState state) {
  // Stored in any phase of the match, while the event goes out only during Playing; a reset
  // outside play changes the state silently.
  _teamState = state;
  const AGame* game = TryGet<AGame>(RegistryEntry::GAME);
  const AMatchManager* match = game ? game->matchManager.Get() : nullptr;
  if (match && match->matchState() == MatchState::Playing) TeamStateChanged.Raise(state);
}

void TeamManager::SetPowerCharge(float charge) {
  _powerCharge = charge;
  // Listeners get a share of _powerChargeMax, not the raw charge: 3 out of a maximum of 10 is sent
  // as 0.3.
  PowerCharged.Raise(charge / _powerChargeMax);
}

void TeamManager::MakeSoccerAction(SoccerAction action) {
  SoccerActionMade.Raise(action);
  // _powerCharge is read after the listeners have run, so if one of them resets the charge, the
  // unit is added to the new value.
  SetPowerCharge(_powerCharge + 1.0f);
}

std::int32_t TeamManager::GetSpeed(bool hasBall) const {
  if (!_teamMainData || !_teamMainData->teamStatistics) throw engine::MissingObject("team statistics of " + name());
  return hasBall ? _teamMainData->teamStatistics->speedWithBall : _teamMainData->teamStatistics->speedNormal;
}

TeamColor TeamManager::GetTeamColor() const {
  if (!_teamMainData) throw engine::MissingObject("team record of " + name());
  return _teamMainData->teamColor;
}

// Replacing the record affects later reads; characters already spawned are left as they are.
void TeamManager::AssignData(std::shared_ptr<const TeamMainData> data) { _teamMainData = std::move(data); }

// ---- Spawning and resets ----

void TeamManager::PlaceSpotMarkers() {
  // Dereferenced without a check because SpawnTeam tests the record and its formation before
  // calling.
  const TeamFormation& formation = *_teamMainData->teamFormation;
  for (const auto& [table, spots, label] : {std::tuple{&DefensePositions, &formation.defenseSpotPositions, "defence"},
                                            std::tuple{&AttackPositions, &formation.attackSpotPositions, "attack"}}) {
    for (Role role : kRoles) {
      engine::GameObject* marker = (*table)[role].Get();
      if (!marker)
        throw engine::MissingObject(std::string(label) + " spot marker " + std::string(ToString(role)) + " of " +
                                    name());
      marker->transform().SetPosition((*spots)[RoleIndex(role)]);
    }
  }
}

BaseCharacter* TeamManager::Spawn(Role role) {
  const std::shared_ptr<const CharacterTemplate>& prefab = _teamMainData->CharacterPrefab(role);
  if (!prefab)
    throw engine::MissingObject(std::string(ToString(role)) + " character template of " + _teamMainData->name);
  engine::GameObject& copy = world().Get<engine::Templates>().Instantiate(prefab->name);
  BaseCharacter* character = copy.GetComponent<BaseCharacter>();
  if (!character) throw engine::MissingObject("BaseCharacter on template " + prefab->name);
  // Has to happen before ResetTeam, which picks the spot by the character's role().
  character->SetParameters(this, role);
  return character;
}

void TeamManager::SpawnTeam() {
  if (!_teamMainData || !_teamMainData->teamFormation) throw engine::MissingObject("team record of " + name());
  PlaceSpotMarkers();
  characterCenter = Spawn(Role::Center);
  characterLeft = Spawn(Role::Left);
  characterRight = Spawn(Role::Right);
  // Rebuilt from empty; the random choice in GetBestPassOptionFor counts through this order.
  _characters.clear();
  _characters.push_back(characterCenter);
  _characters.push_back(characterLeft);
  _characters.push_back(characterRight);
  Goal* own = _goal.Get();
  // Goal, goalkeeper and colour setter are all required, and a gap anywhere in this chain ends in
  // the one exception below.
  GoalKeeper* keeper = own ? own->goalKeeper() : nullptr;
  SetPlayerColors* keeperColors = keeper ? keeper->colorSetter() : nullptr;
  if (!keeperColors) throw engine::MissingObject("goalkeeper colour setter of " + name());
  keeperColors->SetColor(_teamMainData->teamColor);
  for (const engine::Ref<BaseCharacter>& c : _characters) c->gameObject().SetParent(&gameObject(), true);
  ResetTeam();
}

void TeamManager::ResetTeam() {
  SetPowerCharge(0.0f);
  SetTeamState(TeamState::Default);
  // The formation is demanded only when a living character needs a spot, so an empty team can be
  // reset without a record.
  const TeamFormation* formation = _teamMainData ? _teamMainData->teamFormation.get() : nullptr;
  for (const engine::Ref<BaseCharacter>& ref : _characters) {
    BaseCharacter* character = ref.Get();
    if (!character) continue;
    if (!formation) throw engine::MissingObject("team formation of " + name());
    engine::Transform& t = character->transform();
    const glm::vec3 spot = formation->defenseSpotPositions[RoleIndex(character->role())];
    // Points from the spot to the world origin with height left out, so the character looks level:
    // spot (3, 0, -4) gives (-3, 0, 4), normalized to (-0.6, 0, 0.8).
    const glm::vec3 toOrigin(-spot.x, 0.0f, -spot.z);
    // A spot above or at the origin has no direction, and normalizing a zero vector would give
    // NaN; the rotation is then left as it was.
    if (glm::dot(toOrigin, toOrigin) > 1e-12f) {
      t.SetPositionAndRotation(spot, engine::Transform::LookRotation(glm::normalize(toOrigin)));
    } else {
      t.SetPosition(spot);
    }
    character->Idle();
  }
  Goal* own = _goal.Get();
  if (!own) throw engine::MissingObject("goal of " + name());
  own->ResetGoal();
}

void TeamManager::PrepareTeamEngagement() {
  BaseCharacter* center = characterCenter.Get();
  engine::GameObject* engagement = _engagement.Get();
  if (!center) throw engine::MissingObject("Center character of " + name());
  if (!engagement) throw engine::MissingObject("kick-off point of " + name());
  KvoHelper::CopyPositionAndRotation(center->transform(), engagement->transform());
  // Read after the copy, so the wingers are drawn towards the kick-off point and not towards the
  // Center character's old spot.
  const glm::vec3 centre = center->transform().position();
  for (BaseCharacter* winger : {characterRight.Get(), characterLeft.Get()}) {
    if (!winger) continue;
    engine::Transform& t = winger->transform();
    // Moves a quarter of the way: from x = 8 with the centre at 0 the winger lands at 6. A second
    // call without a ResetTeam in between would pull it on to 4.5.
    t.SetPosition(glm::mix(t.position(), centre, 0.25f));
  }
}

void TeamManager::ClearTeam() {
  // From here until the next AssignData, GetSpeed and GetTeamColor throw.
  _teamMainData.reset();
  for (const engine::Ref<BaseCharacter>& c : _characters) {
    BaseCharacter* character = c.Get();
    if (!character) continue;
    // Out of play at once: until the destroy takes effect a character left standing (the kick-off
    // taker on the spot the ball is put back on) must not catch the ball or be met by anything.
    character->gameObject().SetActive(false);
    world().Destroy(character->gameObject());
  }
  _characters.clear();
}

void TeamManager::WinGoal() {
  for (const engine::Ref<BaseCharacter>& c : _characters) {
    if (BaseCharacter* character = c.Get()) character->WinCelebration();
  }
}

void TeamManager::LooseGoal() {
  for (const engine::Ref<BaseCharacter>& c : _characters) {
    if (BaseCharacter* character = c.Get()) character->LooseCelebration();
  }
}

// ---- Possession ----

void TeamManager::Start() {
  BallScript* ball = game<AGame>()->ball.Get();
  if (!ball) throw engine::MissingObject("ball of GAME");
  // Remembered so that OnDestroy unsubscribes from this same ball, even if the game refers to
  // another one by then.
  _listenedBall = ball;
  ball->BallPossessionChanged.Add(this, &TeamManager::OnBallPossessionChanged);
}

void TeamManager::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (BallScript* ball = _listenedBall.Get())
    ball->BallPossessionChanged.Remove(this, &TeamManager::OnBallPossessionChanged);
}

void TeamManager::OnBallPossessionChanged(TeamSide teamGotBall) {
  // Both branches set _closestToBall before the state, so listeners to the state change already
  // find the new character.
  if (teamGotBall == _teamSide) {
    BallScript* ball = _listenedBall.Get();
    _closestToBall = ball ? ball->currentCharacter() : nullptr;
    SetTeamState(TeamState::Attack);
  } else {
    _closestToBall = ClosestCharacterToBall(nullptr);
    SetTeamState(teamGotBall == TeamSide::Default ? TeamState::Recuperation : TeamState::Defense);
  }
}

void TeamManager::Update() {
  const float dt = world().time().deltaTime();
  // Each value stops at zero: 0.05 left after a frame of 0.1 becomes 0, not -0.05. A value set
  // above kCoolDownCeiling is cut to it on the next frame.
  for (float* coolDown : {&PassCoolDown, &ShootCoolDown, &TackleCoolDown}) {
    *coolDown = std::clamp(*coolDown - dt, 0.0f, kCoolDownCeiling);
  }
}

// ---- Queries ----

BaseCharacter* TeamManager::ClosestCharacterToBall(const BaseCharacter* except) const {
  const BallScript* ball = game<AGame>()->ball.Get();
  if (!ball) throw engine::MissingObject("ball of GAME");
  const APlayer* player = TryGet<APlayer>(RegistryEntry::PLAYER);
  // Without a player this stays null, and no character is left out on its account.
  const BaseCharacter* controlled = player ? player->Character() : nullptr;
  TeamRanking ranking(_characters, ball->transform().position(),
                      [&](const BaseCharacter* c) { return c != except && c != controlled; });
  return ranking.first();
}

// The character itself is left out because its own distance is zero and it would otherwise rank
// first.
BaseCharacter* TeamManager::ClosestCharacterTo(const BaseCharacter* character) const {
  if (!character) return nullptr;
  TeamRanking ranking(_characters, character->transform().position(),
                      [&](const BaseCharacter* c) { return c != character; });
  return ranking.first();
}

BaseCharacter* TeamManager::ClosestCharacterToGoal(const BaseCharacter* except) const {
  const TeamManager* adversary = adversaryTeam.Get();
  const Goal* target = adversary ? adversary->goal() : nullptr;
  if (!target) throw engine::MissingObject("adversary goal of " + name());
  TeamRanking ranking(_characters, target->transform().position(), [&](const BaseCharacter* c) { return c != except; });
  return ranking.first();
}

std::vector<BaseCharacter*> TeamManager::CharactersFromPosition(const glm::vec3& position) const {
  TeamRanking ranking(_characters, position, [](const BaseCharacter*) { return true; });
  // Copied out because the ranking ends with this call.
  return std::vector<BaseCharacter*>(ranking.begin(), ranking.end());
}

// The random form picks a teammate by number. The other form ranks the team by distance to the
// adversary goal and takes the teammate nearest to it, unless the passer is last in that ranking;
// then it takes the one just ahead of the passer.
glm::vec3 TeamManager::GetBestPassOptionFor(const BaseCharacter* characterPassing, bool isRandom) {
  const BaseCharacter* chosen = nullptr;
  if (isRandom) {
    const int count = static_cast<int>(_characters.size());
    const int index = world().random().Range(0, count - 1);
    int seen = 0;
    for (const engine::Ref<BaseCharacter>& c : _characters) {
      // The passer is skipped without being counted, so index numbers teammates only: in the order
      // A, passer, B, index 1 gives B.
      if (c.Get() == characterPassing) continue;
      if (seen++ == index) {
        chosen = c.Get();
        break;
      }
    }
  } else {
    const TeamManager* adversary = adversaryTeam.Get();
    const Goal* target = adversary ? adversary->goal() : nullptr;
    if (!target) throw engine::MissingObject("adversary goal of " + name());
    TeamRanking ranking(_characters, target->transform().position(), [](const BaseCharacter*) { return true; });
    // Ranked A, B, passer, the ball goes to B; ranked A, passer, B, it goes to A.
    const bool passerIsRearmost = ranking.size() > 0 && ranking.last() == characterPassing;
    if (!passerIsRearmost) {
      for (BaseCharacter* c : ranking) {
        if (c != characterPassing) {
          chosen = c;
          break;
        }
      }
    } else {
      // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
      // without wrapping.
      for (std::size_t i = ranking.size(); i-- > 0;) {
        if (ranking[i] != characterPassing) {
          chosen = ranking[i];
          break;
        }
      }
    }
  }
  // With no teammate chosen the answer is the world origin, not an error.
  return chosen ? chosen->transform().position() : glm::vec3(0.0f);
}

}  // namespace Korvath

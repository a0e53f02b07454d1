// Allocations of casting in a match, after warm-up: the first scene without adverts, the match
// playing under computer control on both sides but for the human's controlled character, and a
// cast of every combination of each of the human side's three characters in turn (all twelve
// spells), entered through the power button and the hand-sign panel as a player would. Each
// cast's frames run from the power button's tap to kCastWindow scaled seconds after casting mode
// closes (the spell's chain and its effects' lives); frames in which the match leaves Playing (a
// goal) are stepped but not counted. The match is one long one: no half time, no result.
//
// Counters:
//   allocs_per_cast  allocations (Bullet's included) per cast over the measured rounds, after one
//                    warm-up round (target 0)
//   casts, cast_frames, spells_cast (SpellCast events over the measured rounds), errors
// SHURIKEN_BENCH_SMOKE=1 measures one round instead of three. SHURIKEN_ALLOC_STACKS=1 also prints
// the call stacks of the measured allocations to stderr, busiest first.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/alloc_stacks.h"
#include "engine/testing/bench_smoke.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/button.h"
#include "game/core/a_ability_controller.h"
#include "game/match/game.h"
#include "game/match/kx_timer.h"
#include "game/match/match_manager.h"
#include "game/match/menu_home.h"
#include "game/player/ability_controller.h"
#include "game/player/action_button.h"
#include "game/player/hand_button.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/player/power_button.h"
#include "game/scene/first_scene.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace {

using namespace Korvath;

constexpr double kCastWindow = 8.0;

struct CastCount {
  long allocations = 0;
  long frames = 0;
};

class CastRig {
 public:
  CastRig() : _harness(2024) {
    // As in headless runs: the game's debug lines ("Combination Count = ", the combination,
    // "Called Spell = ") are not formatted at all.
    world().log().SetLevel(engine::LogLevel::Warn);
    FirstSceneOptions options;
    options.dataDirectory = SHURIKEN_DATA_DIR;
    options.saveDirectory = _save.path();
    options.preparePlatform = [](engine::World& w) {
      w.Get<engine::platform::Reachability>().Install(std::make_unique<engine::platform::FakeReachability>(true));
      w.Get<engine::platform::UrlOpener>().Install(std::make_unique<engine::platform::RecordingUrlOpener>());
    };
    _scene = FirstScene::Build(world(), options);
    _harness.StepUntil(
        [&] { return _scene.game().state() == Game::States::Home && _scene.match->matchState() == MatchState::Start; });
    _harness.StepFrames(1);
    _scene.shell.home->bPlay->Click();
    _harness.StepFrames(1);
    _scene.shell.hud->passUI->button->Click();
    _harness.StepFrames(1);
    // One long match: no half time, no result, whatever the score.
    _scene.match->nbGoalsToWin = 1000000;
    _scene.timer->SetDurationLeft(1.0e6f);
  }

  engine::World& world() { return _harness.world(); }
  const FirstScene& scene() const { return _scene; }

  /// Collects the call stacks of the counted frames' allocations from now on.
  void CollectStacks() { _stacks.emplace(); }
  std::string StacksReport() const { return _stacks ? _stacks->Report(40, 12) : std::string(); }

  /// One cast of `signs` by `caster`; adds the allocations of its counted frames to `count`.
  void Cast(BaseCharacter& caster, const glm::vec3& signs, CastCount& count) {
    StepToPlay();
    Player& player = *_scene.player;
    if (player.Character() != &caster) player.ChangeControlTo(&caster);
    TeamManager& team = *_scene.playerTeam;
    team.SetPowerCharge(team.powerChargeMax() * 0.5f);  // some charge: the power button is usable
    _harness.StepFrames(1);
    const double startedAt = world().time().time();
    double end = startedAt + kCastWindow;
    bool tapped = false;
    const std::array<int, 3> order{static_cast<int>(signs.x), static_cast<int>(signs.y), static_cast<int>(signs.z)};
    while (world().time().time() <= end && world().time().time() < startedAt + 4.0 * kCastWindow) {
      const bool before = Counted();
      if (_stacks && before) _stacks->Resume();
      engine::testing::AllocationCounter counter;
      if (!tapped) {
        _scene.shell.hud->powerUI->button->Click();
        tapped = true;
      } else if (player.castingPower && player.combinationList().size() < order.size()) {
        // One sign a frame, as the panel's buttons answer.
        if (engine::ui::Button* sign = SignButton(order[player.combinationList().size()])) sign->Click();
      }
      _harness.StepFrames(1);
      counter.Stop();
      if (_stacks) _stacks->Pause();
      if (player.castingPower) end = world().time().time() + kCastWindow;
      if (before && Counted()) {
        count.allocations += counter.count();
        ++count.frames;
      } else if (_stacks && before) {
        _stacks->DiscardSinceResume();  // the frame left play (a goal)
      }
    }
  }

 private:
  bool Counted() const {
    return _scene.game().state() == Game::States::Playing && _scene.match->matchState() == MatchState::Playing;
  }
  /// Steps until the match is in play again (after a goal or half time).
  void StepToPlay() {
    for (int i = 0; i < 60 * 60 && !Counted(); ++i) {
      if (_scene.match->matchState() == MatchState::Engagement) {
        if (engine::ui::Button* pass = _scene.shell.hud->passUI->button.Get()) pass->Click();
      }
      _harness.StepFrames(1);
    }
  }
  engine::ui::Button* SignButton(int sign) const {
    const PowerUI& panel = *_scene.spells.panel;
    for (const HandButton* hand : {panel.handButtonA.Get(), panel.handButtonB.Get(), panel.handButtonC.Get()}) {
      if (hand && hand->HandID == sign) return hand->button.Get();
    }
    return nullptr;
  }

  std::optional<engine::testing::AllocationStacks> _stacks;
  engine::testing::TempDir _save;
  engine::testing::Harness _harness;
  FirstScene _scene;
};

void BM_CastAllocations(benchmark::State& state) {
  const int measuredRounds = engine::testing::BenchSmokeRun() ? 1 : 3;
  for (auto _ : state) {
    CastRig rig;
    int spells = 0;
    std::array<engine::Ref<BaseCharacter>, 3> casters{};
    const TeamManager& team = *rig.scene().playerTeam;
    casters = {team.characterLeft, team.characterCenter, team.characterRight};
    for (const engine::Ref<BaseCharacter>& caster : casters) {
      caster->abilityController()->SpellCast.Add(
          &rig.scene().game(), std::function<void(const std::string&)>([&spells](const std::string&) { ++spells; }));
    }
    const auto round = [&](CastCount& count) {
      int casts = 0;
      for (const engine::Ref<BaseCharacter>& ref : casters) {
        BaseCharacter* caster = ref.Get();
        const auto* abilities = caster ? dynamic_cast<const AbilityController*>(caster->abilityController()) : nullptr;
        if (!abilities) continue;
        for (const glm::vec3& signs : abilities->combinationLists) {
          rig.Cast(*caster, signs, count);
          ++casts;
        }
      }
      return casts;
    };
    CastCount warmUp;
    round(warmUp);
    spells = 0;
    if (const char* wanted = std::getenv("SHURIKEN_ALLOC_STACKS"); wanted && *wanted && *wanted != '0') {
      rig.CollectStacks();
    }
    CastCount measured;
    int casts = 0;
    for (int r = 0; r < measuredRounds; ++r) casts += round(measured);
    std::cerr << rig.StacksReport();
    state.counters["allocs_per_cast"] =
        casts > 0 ? static_cast<double>(measured.allocations) / static_cast<double>(casts) : 0.0;
    state.counters["casts"] = casts;
    state.counters["cast_frames"] = static_cast<double>(measured.frames);
    state.counters["spells_cast"] = spells;
    state.counters["errors"] = static_cast<double>(rig.world().errors().count());
  }
}
BENCHMARK(BM_CastAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

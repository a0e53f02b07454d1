#pragma once
/// `HeadlessWorld`: one World with the game's first scene played by the autopilot, for
/// headless runs and benchmarks. Its matches follow each other as a player's would: each match's
/// road goes Home → Play → interstitial step → match → result menu → next/retry → Home, so the
/// level advances and the store persists from one match to the next.
///
///   HeadlessWorld w(options);
///   MatchReport first = w.PlayMatch();
///   MatchReport second = w.PlayMatch();
///   w.Quit();
///
/// Seeds: match i of the run (i = firstIndex, firstIndex + 1, ...) has the seed
/// MatchSeed(runSeed, i). At each entry into Home (the set-up of the next match) the World's
/// generator is re-seeded with it, and the autopilot's own generator with a stream of it.
/// Headless, the platform reads online (the offline overlay never covers Play) and adverts are
/// the desktop house adverts, whose cards the autopilot closes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "game/headless/match_report.h"
#include "game/scene/autopilot_settings.h"

namespace engine {
class DataCache;
class World;
}  // namespace engine

namespace Korvath {

class Autopilot;
class MatchObserver;
class MatchWatchdog;
struct FirstScene;

struct HeadlessWorldOptions {
  std::filesystem::path dataDirectory = "data";
  /// The process's parsed data folder (shared by every World of a run); null: read the folder.
  std::shared_ptr<const engine::DataCache> dataCache;
  /// Where store.db and the other per-installation files live; must exist and be writable.
  std::filesystem::path saveDirectory;
  /// The game service's base address ("" = offline).
  std::string serviceUrl;
  std::uint64_t runSeed = 1;
  /// The run's index of this World's first match.
  int firstIndex = 0;
  /// Stored as the level when the store holds none yet (a new store); a store that has a level
  /// keeps it.
  std::optional<int> startLevel;
  /// Unscaled seconds per frame.
  float frameDelta = 1.0f / 60.0f;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  /// The World's name (it prefixes its log lines).
  std::string name = "headless";
  AutopilotSettings autopilot;
  /// No progress for this many game seconds is a stall.
  float watchdogSeconds = 120.0f;
  /// Runs on the fresh World before anything is built in it (benchmarks add their systems).
  std::function<void(engine::World&)> prepareWorld;
};

class HeadlessWorld {
 public:
  /// The seed of match `index` of a run seeded with `runSeed`.
  static std::uint64_t MatchSeed(std::uint64_t runSeed, int index);

  /// Builds the scene (throws engine::DataError naming a bad data file).
  explicit HeadlessWorld(const HeadlessWorldOptions& options);
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  /// Plays the next match's whole road and reports it. A stall (the watchdog) abandons the match
  /// with the in-match back button and reports it as stalled; when even that cannot bring the
  /// game back Home, the World is broken and plays no further match.
  MatchReport PlayMatch();
  bool broken() const { return _broken; }
  /// One frame of the World (what PlayMatch repeats), for callers that drive it themselves.
  void Step();
  /// The end of the run: quit steps and the grace for requests in flight (QuitServices).
  void Quit();

  /// Unscaled seconds simulated so far.
  double simulatedSeconds() const;
  engine::World& world() { return *_world; }
  FirstScene& scene() { return *_scene; }
  Autopilot& autopilot() { return *_autopilot; }
  const MatchObserver& observer() const { return *_observer; }

 private:
  HeadlessWorldOptions _options;
  std::unique_ptr<engine::World> _world;
  std::unique_ptr<FirstScene> _scene;
  MatchObserver* _observer = nullptr;
  Autopilot* _autopilot = nullptr;
  MatchWatchdog* _watchdog = nullptr;
  int _nextIndex = 0;
  bool _advertShown = false;
  int _adverts = 0;
  bool _broken = false;
  bool _quit = false;
};

}  // namespace Korvath

#pragma once
/// `FirstScene`: the game's first (and only) scene, assembled into a World from the data folder.
///
///   FirstScene scene = FirstScene::Build(world, {.dataDirectory = "data", .saveDirectory = dir});
///   world.Frame(1.0f / 60.0f);   // first frame: the game enters Home, then the match is set up
///
/// Creation order (first frames run in creation order, so this is also the order of the first
/// frames):
///   1. the service root and its managers (StartServices, AddServiceManagers): the root's creation
///      step completes before anything of the game is created;
///   2. the progress store (DataManager), the resources manager (maps, kit colours, effects) and
///      the slow-motion manager;
///   3. the game shell (ShellBuilder): the root object "Game" with its menus, HUD and half-time
///      screen; the game's first frame enters Home and creates the first arena map; on "Game"
///      the spell table and the spell effects, under the in-match menu the casting panel and the
///      spell banner (SpellsBuilder);
///   4. under "Game": the pitch and the ball (PitchBuilder), the two team managers, the referee,
///      the start scene's stage ("Stage", with the StartScene), the cameras (CameraRig), the
///      match's score and clock;
///   5. the match manager, whose first frame (after the game's) sets the first match up;
///   6. the player controller (after the match manager, so that the match manager hears its own
///      state changes first).
/// Steps 2-6 are one build scope: every creation step (Awake) sees the whole scene.
///
/// Data: data/match.json (MatchSettings), data/ui (ShellLayout, PowerLayout), spells.json and
/// spell_effects.json (SpellBook), the designer records
/// (DesignerData: teams, kits, pitch, ball), cameras.json, effects.json, maps.json and the
/// resources under data/resources. A bad file throws DataError naming it before anything of the
/// game is created.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/core/designer_data.h"
#include "game/core/enums.h"
#include "game/player/camera_rig.h"
#include "game/scene/match_settings.h"
#include "game/scene/pitch_builder.h"
#include "game/scene/shell_builder.h"
#include "game/scene/spells_builder.h"

namespace engine {
class Animator;
class DataCache;
class GameObject;
class World;
}  // namespace engine

namespace Korvath {

class DataManager;
class Game;
class MatchManager;
class MatchScore;
class MatchTimer;
class Player;
class ResourcesManager;
class SlowMotionManager;
class StartScene;
class TeamManager;
namespace ServiceKit {
class KXManager;
}

struct FirstSceneOptions {
  /// The designer data folder.
  std::filesystem::path dataDirectory = "data";
  /// The save directory (store.db, device_id, events.jsonl); it must exist.
  std::filesystem::path saveDirectory;
  /// The game service's base address; "" = offline.
  std::string serviceUrl;
  /// The process's parsed data folder, for several Worlds at once; null: `dataDirectory` is
  /// parsed for this World. Every JSON record and resource by path ("Maps/Map0", languages) is
  /// read from it; the folder it was parsed from (its root, which replaces `dataDirectory`) is
  /// still read for the rest (the service configuration, animator controllers, sounds).
  std::shared_ptr<const engine::DataCache> dataCache;
  /// Runs on the fresh World before the services start: install platform backends and SDKs
  /// (ServiceSdks, reachability...). Nothing installed means the platform has none.
  std::function<void(engine::World&)> preparePlatform;
};

/// What Build made. Pointers stay valid as long as the objects live (the whole run: nothing
/// here is destroyed by the game).
struct FirstScene {
  ServiceKit::KXManager* services = nullptr;
  DataManager* store = nullptr;
  ResourcesManager* resources = nullptr;
  SlowMotionManager* slowMotion = nullptr;
  ShellScene shell;
  /// The spell table and spell effects on "Game", the casting panel and the spell banner.
  SpellsScene spells;
  PitchScene pitch;
  CameraRig cameras;
  TeamManager* playerTeam = nullptr;
  TeamManager* enemyTeam = nullptr;
  engine::Animator* referee = nullptr;
  engine::GameObject* stage = nullptr;
  MatchScore* score = nullptr;
  MatchTimer* timer = nullptr;
  MatchManager* match = nullptr;
  Player* player = nullptr;
  StartScene* startScene = nullptr;
  DesignerData data;
  MatchSettings settings;

  Game& game() const { return *shell.game; }
  BallScript& ball() const { return *pitch.ball; }
  /// ArgumentOutOfRange("teamSide") for Default.
  TeamManager& team(TeamSide side) const;

  /// Loads the data (DataError naming the file), starts the services and builds the rest into
  /// `world` as described above.
  static FirstScene Build(engine::World& world, const FirstSceneOptions& options);

  struct SceneData;

 private:
  /// Steps 2-6 of the creation order, in one build scope.
  static void BuildGame(engine::World& world, FirstScene& scene, const SceneData& loaded,
                        const std::shared_ptr<const engine::DataCache>& cache);
};

}  // namespace Korvath

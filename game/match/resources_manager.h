#pragma once
/// `ResourcesManager` (registry entry RESOURCESMANAGER): which arena map the current level is
/// played on, the pitch colour offsets, the kit colour table and short-lived effects by name.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/pool.h"
#include "engine/core/ref.h"
#include "game/core/enums.h"
#include "game/core/team_color_table.h"
#include "game/core/team_data.h"
#include "game/core/team_kits.h"
#include "game/match/effect_library.h"
#include "game/match/map.h"
#include "game/services/a_resources_manager.h"

namespace engine {
class GameObject;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

class TeamCatalog;

/// The map settings of data/maps.json (docs/data.md "Arena maps").
struct MapSettings {
  int numberMaps = 1;
  int ignoreFirstMapRandom = 0;

  /// `numberMaps` must be at least 1 and equal the count of consecutive map resources
  /// Maps/Map0, Maps/Map1, ... in `resources`. Throws DataError naming file and field.
  static MapSettings FromData(const engine::DataNode& node, engine::Resources& resources);
  /// Counts Maps/Map0, Maps/Map1, ... in `resources` up to the first missing number.
  static int CountMapResources(engine::Resources& resources);
  /// Reads every map Maps/Map0 .. Maps/Map(numberMaps - 1) once, so that a bad map record is
  /// refused when the data loads rather than when its level is first played. Throws DataError
  /// naming the map's file and field.
  void CheckMaps(engine::Resources& resources, const TeamCatalog& teams,
                 const engine::render::MaterialLibrary& materials) const;
};

class ResourcesManager : public ServiceKit::AResourcesManager, public TeamKits {
 public:
  static constexpr std::string_view PATH_MAP = "Maps/";

  /// Lowest map number drawn once the levels run past the last map (scene data); clamped into
  /// [0, numberMaps - 1] when used.
  int ignoreFirstMapRandom = 0;
  /// How many map templates exist, Map0 .. Map(numberMaps - 1) (scene data, >= 1).
  int numberMaps = 0;
  /// Effects by name: the engine template each effect id copies (scene data). Each id gets its
  /// own pool of copies on first use (RegisterEffects warms them up front).
  std::map<std::string, std::string, std::less<>> FXDictionary;
  /// Kit materials per colour, read by the colour setter (scene data).
  std::map<TeamColor, TeamColorData> TeamColorDictionary;
  /// Worn by a model asked for a colour the table lacks.
  TeamColorData neutralKit;
  /// Where map opponents are looked up; required before the first map loads.
  std::shared_ptr<const TeamCatalog> teamCatalog;

  /// The template for the current level: the remembered one while set; else Map(level - 1)
  /// (a stored level below 1 reads as 1), or past the last map one draw from
  /// [ignoreFirstMapRandom, numberMaps). Null when the map resource is missing.
  const MapTemplate* GetMap();
  /// The template numbered `num` modulo numberMaps (non-negative remainder), loaded on first use;
  /// null when its resource is missing. MissingObject when numberMaps < 1.
  const MapTemplate* GetMapNumbered(int num);
  const MapTemplate* mapLast() const { return _mapLast; }
  void SetMapLast(const MapTemplate* map) { _mapLast = map; }

  /// Texture offset of the pitch material for a pitch colour; ArgumentOutOfRange("teamColor")
  /// outside the enumeration.
  static glm::vec2 GetOffset(TeamColor teamColor);

  /// The kit of `color`: its table entry, or the neutral kit with a warning when it has none.
  const TeamColorData& KitFor(TeamColor color) override;

  /// Registers `effects` as engine templates, fills FXDictionary with them and warms one pool per
  /// effect to its pool size, so that steady play spawns effects without allocating.
  void RegisterEffects(const EffectLibrary& effects);

  /// Takes a copy of effect `id` from its pool at `position` with `rotation` (none: identity)
  /// under `parent` (null: top level), multiplies its local scale by `scale`, and gives it back
  /// to the pool `timeToDestroy` seconds of scaled time later when that is > 0 (with 0 it stays).
  /// MissingKey naming `id` when the table has no such effect.
  engine::GameObject* PlayFx(std::string_view id, const glm::vec3& position = glm::vec3(0.0f),
                             std::optional<glm::quat> rotation = std::nullopt, engine::GameObject* parent = nullptr,
                             float timeToDestroy = 5.0f, float scale = 1.0f);

 protected:
  /// Base step; `_maps` gets numberMaps empty slots; registers as RESOURCESMANAGER.
  void Awake() override;
  /// The base's deferred unload, then effects whose time is up go back to their pools.
  void Update() override;
  /// Drops the pools' waiting copies.
  void OnDestroyNotQuitting() override;

 private:
  struct LiveEffect {
    engine::Ref<engine::GameObject> object;
    engine::Pool* pool = nullptr;
    double despawnAt = 0.0;  // scaled time
  };
  engine::Pool& PoolFor(const std::string& templateName);

  std::vector<std::shared_ptr<const MapTemplate>> _maps;
  std::map<std::string, std::unique_ptr<engine::Pool>, std::less<>> _pools;  // by template name
  std::vector<LiveEffect> _liveEffects;
  const MapTemplate* _mapLast = nullptr;
};

}  // namespace Korvath

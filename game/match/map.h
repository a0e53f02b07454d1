#pragma once
/// Arena maps. "Maps/MapN" (data/resources/Maps/MapN.json, docs/data.md "Arena maps") holds a
/// `MapTemplate`: the opponent team, the pitch colour and the scenery of one arena. Copying the
/// template (`Instantiate`) builds the map object: a root carrying the `Map` component with one
/// child per scenery prop.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"
#include "game/core/model_data.h"
#include "game/core/team_data.h"

namespace engine {
class DataNode;
class GameObject;
class World;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

class TeamCatalog;

/// The component on a map copy's root.
class Map : public KXBehaviour {
 public:
  /// The computer team that plays on this map.
  std::shared_ptr<const TeamMainData> adversaryData;
  /// The pitch colour of this map.
  TeamColor terrainColor = TeamColor::Default;
  /// The map resource this copy came from ("Maps/Map<number>"); -1 when not known.
  int number = -1;
};

/// One piece of scenery: a model placed in the arena (world pose under the map root).
struct SceneryProp {
  std::string name;
  ModelData model;
  glm::vec3 position{0.0f};
  /// Degrees about +y.
  float yaw = 0.0f;
  glm::vec3 scale{1.0f};
};

struct MapTemplate {
  /// Resource path, "Maps/Map3".
  std::string path;
  /// The map number of the path (3 for "Maps/Map3"); -1 when not loaded as a numbered map.
  int number = -1;
  /// Display name of the arena ("Bamboo Grove").
  std::string title;
  std::shared_ptr<const TeamMainData> adversaryData;
  TeamColor terrainColor = TeamColor::Default;
  std::vector<SceneryProp> scenery;

  /// Builds a copy under `parent` (null: at the top level), named after the path's last segment
  /// ("Map3"), and returns its Map component (awoken with its fields set).
  Map& Instantiate(engine::World& world, engine::GameObject* parent) const;

  /// Reads a map document. The opponent is looked up in `teams` and must play on the Enemy half;
  /// materials must be in `materials`. Throws DataError naming file and JSON path.
  static MapTemplate FromData(const engine::DataNode& node, std::string path, const TeamCatalog& teams,
                              const engine::render::MaterialLibrary& materials);
};

}  // namespace Korvath

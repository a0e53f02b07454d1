/*
 * Reads an arena map from a data node and builds scene objects from it. FromData validates the
 * document and returns a template, with ReadProp turning each scenery entry into a prop.
 * Instantiate can then build several copies without touching the data again, and they share one
 * opponent record. FromData leaves `number` at -1, so the caller has to fill it in.
 */
#include "game/match/map.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"
#include "game/core/data_checks.h"
#include "game/core/enum_names.h"
#include "game/core/team_catalog.h"
#include "game/teams/model_builder.h"

namespace Korvath {

namespace {

SceneryProp ReadProp(const engine::DataNode& node, const engine::render::MaterialLibrary& materials) {
  // Rejecting unknown keys turns a misspelt optional key into an error instead of a silent
  // default.
  node.RejectUnknown({"name", "model", "position", "yaw", "scale"});
  SceneryProp prop;
  prop.name = node.Get<std::string>("name");
  prop.model = ModelData::FromData(node.Child("model"), materials);
  prop.position = engine::AsVec3(node.Child("position"));
  prop.yaw = node.Optional("yaw", 0.0f);
  if (node.Has("scale")) prop.scale = data::PositiveVec3(node, "scale");
  return prop;
}

}  // namespace

Map& MapTemplate::Instantiate(engine::World& world, engine::GameObject* parent) const {
  // Held until the function returns, so the Map component wakes only after its fields below are
  // set.
  engine::World::BuildScope scope(world);
  const std::size_t slash = path.find_last_of('/');
  // For "Maps/Map3" the slash is at index 4 and the name is "Map3"; a path without a slash is used
  // whole.
  engine::GameObject& root = world.CreateObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
  for (const SceneryProp& prop : scenery) {
    engine::GameObject& object = ModelBuilder::Build(world, &root, prop.model, prop.name);
    // The position is in world space, so a parent away from the origin does not shift the prop;
    // rotation and scale are relative to the root.
    object.transform().SetPosition(prop.position);
    object.transform().SetLocalEulerAngles(glm::vec3(0.0f, prop.yaw, 0.0f));
    object.transform().SetLocalScale(prop.scale);
  }
  Map& map = root.AddComponent<Map>();
  map.adversaryData = adversaryData;
  map.terrainColor = terrainColor;
  map.number = number;
  return map;
}

MapTemplate MapTemplate::FromData(const engine::DataNode& node, std::string path, const TeamCatalog& teams,
                                  const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"title", "adversaryData", "terrainColor", "scenery"});
  MapTemplate map;
  map.path = std::move(path);
  map.title = node.Get<std::string>("title");
  const engine::DataNode adversary = node.Child("adversaryData");
  const std::string teamName = adversary.As<std::string>();
  map.adversaryData = teams.FindTeam(teamName);
  // Fail does not return, which lets the next check dereference the record.
  if (!map.adversaryData) adversary.Fail("no team record named \"" + teamName + "\"");
  // MatchManager::LoadData gives this record to the Enemy side, so its formation has to be laid
  // out for that half.
  if (map.adversaryData->teamFormation->half != TeamSide::Enemy) {
    adversary.Fail(fmt::format("the opponent plays on the Enemy half, but \"{}\" uses the {} formation \"{}\"",
                               teamName, ToString(map.adversaryData->teamFormation->half),
                               map.adversaryData->teamFormation->name));
  }
  map.terrainColor = node.Child("terrainColor").AsEnum(kTeamColorNames);
  // Scenery is optional: without the key the arena simply has no props.
  if (auto scenery = node.Find("scenery")) {
    if (!scenery->IsArray()) scenery->Fail("expected an array of props, got " + std::string(scenery->KindName()));
    for (const engine::DataNode& prop : scenery->Items()) map.scenery.push_back(ReadProp(prop, materials));
  }
  return map;
}

}  // namespace Korvath

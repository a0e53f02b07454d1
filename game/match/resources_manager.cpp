/*
 * Loads arena maps on demand and plays pooled effects. Map settings are checked against the
 * resources present, then GetMap turns the stored level into a number that GetMapNumbered loads
 * and caches. Awake must run first, since it sizes that cache. PlayFx takes copies from
 * per-template pools and records the timed ones, which Update later hands back; RegisterEffects
 * fills the name table and warms the same pools.
 */
#include "game/match/resources_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_node.h"
#include "game/core/level_store.h"
#include "game/core/team_catalog.h"

namespace Korvath {

// ---- map settings ----

int MapSettings::CountMapResources(engine::Resources& resources) {
  // Counting stops at the first gap: with Map0, Map1 and Map3 present the result is 2.
  int count = 0;
  while (resources.Exists(std::string(ResourcesManager::PATH_MAP) + "Map" + std::to_string(count))) ++count;
  return count;
}

MapSettings MapSettings::FromData(const engine::DataNode& node, engine::Resources& resources) {
  node.RejectUnknown({"numberMaps", "ignoreFirstMapRandom"});
  MapSettings settings;
  const engine::DataNode count = node.Child("numberMaps");
  settings.numberMaps = count.As<int>();
  if (settings.numberMaps < 1) {
    count.Fail(fmt::format("expected at least 1 map (Maps/Map0 must exist), got {}", settings.numberMaps));
  }
  const int found = CountMapResources(resources);
  if (found != settings.numberMaps) {
    count.Fail(fmt::format("expected {}, the number of map resources Maps/Map0 to Maps/Map{} without gaps, got {}",
                           found, found - 1, settings.numberMaps));
  }
  settings.ignoreFirstMapRandom = node.Optional("ignoreFirstMapRandom", 0);
  return settings;
}

void MapSettings::CheckMaps(engine::Resources& resources, const TeamCatalog& teams,
                            const engine::render::MaterialLibrary& materials) const {
  for (int number = 0; number < numberMaps; ++number) {
    const std::string path = std::string(ResourcesManager::PATH_MAP) + "Map" + std::to_string(number);
    // The parsed map is discarded; only the exception from a bad record matters here.
    MapTemplate::FromData(resources.Load(path), path, teams, materials);
  }
}

// ---- the resources manager ----

void ResourcesManager::Awake() {
  AResourcesManager::Awake();
  // The clamp keeps a negative count from converting to a huge unsigned size.
  _maps.assign(static_cast<std::size_t>(std::max(numberMaps, 0)), nullptr);
  SetResourcesManager(this);
}

const MapTemplate* ResourcesManager::GetMap() {
  // Remembering the choice keeps a random draw stable across calls until SetMapLast(nullptr)
  // clears it.
  if (_mapLast) return _mapLast;
  auto* store = dynamic_cast<LevelStore*>(&registry().Get(RegistryEntry::DATAMANAGER));
  if (!store) throw engine::MissingObject("the stored level (DATAMANAGER) for " + name());
  const int count = static_cast<int>(_maps.size());
  // A stored level below 1 reads as level 1 (Map0).
  int index = std::max(store->GetLevel(), 1) - 1;
  // With 5 maps, level 5 gives index 4 and plays Map4, while level 6 gives index 5 and draws;
  // ignoreFirstMapRandom 2 then limits the draw to Map2 to Map4. With no maps the draw is skipped,
  // because the clamp would get an upper bound of -1, and GetMapNumbered throws instead.
  if (index >= count && count > 0) {
    const int lowest = std::clamp(ignoreFirstMapRandom, 0, count - 1);
    index = world().random().Range(lowest, count);
  }
  _mapLast = GetMapNumbered(index);
  return _mapLast;
}

const MapTemplate* ResourcesManager::GetMapNumbered(int num) {
  const int count = static_cast<int>(_maps.size());
  if (count < 1) throw engine::MissingObject("map templates of " + name() + " (numberMaps < 1)");
  // The remainder of a negative number is negative in C++, hence the second step: with 5 maps, -1
  // becomes 4 and 7 becomes 2.
  const int slot = ((num % count) + count) % count;
  std::shared_ptr<const MapTemplate>& cached = _maps[static_cast<std::size_t>(slot)];
  if (!cached) {
    const std::string path = std::string(PATH_MAP) + "Map" + std::to_string(slot);
    // A missing resource leaves the slot empty, so the next request looks for it again.
    if (resources().Exists(path)) {
      if (!teamCatalog) throw engine::MissingObject("teamCatalog of " + name());
      MapTemplate loaded = MapTemplate::FromData(resources().Load(path), path, *teamCatalog,
                                                 world().Get<engine::render::MaterialLibrary>());
      loaded.number = slot;
      cached = std::make_shared<const MapTemplate>(std::move(loaded));
    }
  }
  // The cache keeps ownership; callers, and _mapLast, hold a plain pointer into it.
  return cached.get();
}

glm::vec2 ResourcesManager::GetOffset(TeamColor teamColor) {
  // Indexed by the enumeration's numeric value, so the rows must stay in its order.
  static constexpr std::array<glm::vec2, 7> kOffsets{{
      {0.0f, 0.0f},    // Default
      {0.07f, 0.0f},   // Blue
      {0.33f, 0.06f},  // Red
      {0.0f, 0.0f},    // Green
      {0.37f, 0.03f},  // Yellow
      {0.16f, 0.0f},   // Purple
      {0.36f, 0.0f},   // Orange
  }};
  // A negative value becomes a huge index here and fails the range check too.
  const auto index = static_cast<std::size_t>(teamColor);
  if (index >= kOffsets.size()) throw engine::ArgumentOutOfRange("teamColor");
  return kOffsets[index];
}

const TeamColorData& ResourcesManager::KitFor(TeamColor color) {
  const auto found = TeamColorDictionary.find(color);
  if (found != TeamColorDictionary.end()) return found->second;
  world().log().Warn(fmt::format("ResourcesManager: no kit for the colour {} ({}); wearing the neutral kit",
                                 ToString(color), static_cast<int>(color)));
  return neutralKit;
}

engine::Pool& ResourcesManager::PoolFor(const std::string& templateName) {
  auto found = _pools.find(templateName);
  if (found == _pools.end()) {
    // Held by unique_ptr so that a pool's address stays fixed, as LiveEffect entries point to it.
    found = _pools.emplace(templateName, std::make_unique<engine::Pool>(world(), templateName)).first;
  }
  return *found->second;
}

void ResourcesManager::RegisterEffects(const EffectLibrary& effects) {
  FXDictionary = effects.Register(world());
  std::size_t copies = 0;
  for (const EffectTemplate& effect : effects.effects) {
    PoolFor(FXDictionary.at(effect.name)).Warm(static_cast<std::size_t>(effect.poolSize));
    copies += static_cast<std::size_t>(effect.poolSize);
  }
  // Room for one timed entry per warmed copy, so the list need not grow while play stays within
  // the pool sizes.
  _liveEffects.reserve(std::max(_liveEffects.capacity(), copies));
}

engine::GameObject* ResourcesManager::PlayFx(std::string_view id, const glm::vec3& position,
                                             std::optional<glm::quat> rotation, engine::GameObject* parent,
                                             float timeToDestroy, float scale) {
  const auto effect = FXDictionary.find(id);
  if (effect == FXDictionary.end()) throw engine::MissingKey(std::string(id), "FXDictionary");
  engine::Pool& pool = PoolFor(effect->second);
  engine::GameObject& copy = pool.Spawn(position, rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), parent);
  copy.transform().SetLocalScale(copy.transform().localScale() * scale);
  // A copy without a time limit is not tracked, so Update never returns it to its pool.
  if (timeToDestroy > 0.0f) {
    _liveEffects.push_back(LiveEffect{copy, &pool, world().time().time() + timeToDestroy});
  }
  return &copy;
}

void ResourcesManager::Update() {
  AResourcesManager::Update();
  const double now = world().time().time();
  for (std::size_t i = 0; i < _liveEffects.size();) {
    LiveEffect& effect = _liveEffects[i];
    engine::GameObject* object = effect.object.Get();
    // An entry whose object is already gone falls through and is dropped without a despawn.
    if (object && now < effect.despawnAt) {
      ++i;
      continue;
    }
    if (object) effect.pool->Despawn(*object);
    // The last entry fills the freed slot and i stays put, so the moved entry is checked next.
    // List order is not kept.
    effect = _liveEffects.back();
    _liveEffects.pop_back();
  }
}

void ResourcesManager::OnDestroyNotQuitting() {
  for (auto& [name, pool] : _pools) pool->Clear();
}

}  // namespace Korvath

/*
 * Fills the effect and music tables from the World's resource root in its creation step and logs
 * how many clips each folder gave; SoundManager finds its clips by name in these tables.
 */
#include "game/services/sound_resources_manager.h"

#include <fmt/format.h>

#include "engine/resources/world_resources.h"
#include "game/services/service_log.h"

namespace Korvath::ServiceKit {

void SoundResourcesManager::Awake() {
  KXBehaviour::Awake();
  const auto& root = world().Get<engine::WorldResources>().root();
  effects = engine::audio::LoadClipFolder(root, kEffectsPath);
  LogResourceLoad(world(), fmt::format("[{}] : {} AudioClip load !", kEffectsPath, effects.size()));
  musics = engine::audio::LoadClipFolder(root, kMusicsPath);
  LogResourceLoad(world(), fmt::format("[{}] : {} AudioClip load !", kMusicsPath, musics.size()));
}

}  // namespace Korvath::ServiceKit

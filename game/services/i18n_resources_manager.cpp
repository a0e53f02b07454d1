/*
 * Loads the language tables once on creation, then answers text and flag lookups by language code.
 */
#include "game/services/i18n_resources_manager.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "engine/resources/world_resources.h"
#include "game/services/service_log.h"

namespace Korvath::ServiceKit {

void I18nResourcesManager::Awake() {
  KXBehaviour::Awake();
  i18ns = I18nTables::Load(world().Get<engine::WorldResources>().resources());
  LogResourceLoad(world(), fmt::format("[I18n] : {} TextAsset load !", i18ns.size()));
}

std::string I18nResourcesManager::GetString(std::string_view key, std::string_view lang) const {
  const I18nStrings* strings = i18ns.Find(lang);
  if (!strings) return std::string(key);
  auto it = strings->find(key);
  // A key stored with an empty text returns that empty text; I18nManager::GetString turns it back
  // into the key.
  return it == strings->end() ? std::string(key) : it->second;
}

std::string I18nResourcesManager::GetSprite(std::string_view lang) const {
  std::string sprite(kFlagFolder);
  sprite += lang;
  std::error_code error;
  const std::filesystem::path file = world().Get<engine::WorldResources>().root() / (sprite + ".png");
  // For "FR" this tests "Sprites/I18n/FR.png" but returns the name without its extension. The
  // error_code overload makes a failed query count as no flag instead of throwing.
  return std::filesystem::is_regular_file(file, error) ? sprite : std::string();
}

}  // namespace Korvath::ServiceKit

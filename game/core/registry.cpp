/*
 * Turns a registry slot into text by its enum value and uses that text to name the empty slot when
 * a required lookup fails.
 */
#include "game/core/registry.h"

#include <string>

#include "engine/core/error.h"

namespace Korvath {

std::string_view EntryName(RegistryEntry entry) {
  // Order must match RegistryEntry, whose value is the index: PLAYER is 4.
  constexpr std::string_view names[] = {"GAME", "DATAMANAGER", "RESOURCESMANAGER", "KXMANAGER", "PLAYER", "CAM"};
  const auto index = static_cast<std::size_t>(entry);
  return index < std::size(names) ? names[index] : std::string_view("unknown");
}

engine::Component& KXRegistry::Get(RegistryEntry entry) const {
  if (engine::Component* component = TryGet(entry)) return *component;
  throw engine::MissingObject("registry entry " + std::string(EntryName(entry)));
}

}  // namespace Korvath

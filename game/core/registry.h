#pragma once
/// The scene registry: the six single instances the game reaches without holding references,
/// kept per World (not process-wide) so that several matches can run side by side.
/// Entries are plain non-owning references; an entry reads empty once its object is
/// destroyed, and nothing else ever clears it. Registration is an unconditional store
/// (last created wins). Reading an empty entry through Get is a programming error
/// (MissingObject naming the entry); code that expects an entry may be empty uses TryGet.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace Korvath {

enum class RegistryEntry : std::size_t { GAME, DATAMANAGER, RESOURCESMANAGER, KXMANAGER, PLAYER, CAM };

class KXRegistry : public engine::System {
 public:
  static constexpr std::size_t kEntryCount = 6;

  explicit KXRegistry(engine::World& /*world*/) {}

  /// The entry's component; throws MissingObject ("registry entry GAME") when it is empty.
  engine::Component& Get(RegistryEntry entry) const;
  /// The entry's component, or nullptr when it is empty.
  engine::Component* TryGet(RegistryEntry entry) const { return _entries[Index(entry)].Get(); }
  void Set(RegistryEntry entry, engine::Component* component) { _entries[Index(entry)] = component; }

  /// The service root's own single instance (`KXManager.instance`), set by the service root
  /// when it is created; game components copy it into KXMANAGER.
  engine::Component* serviceRootInstance() const { return _serviceRootInstance.Get(); }
  void SetServiceRootInstance(engine::Component* root) { _serviceRootInstance = root; }

 private:
  static std::size_t Index(RegistryEntry entry) { return static_cast<std::size_t>(entry); }
  std::array<engine::Ref<engine::Component>, kEntryCount> _entries;
  engine::Ref<engine::Component> _serviceRootInstance;
};

/// "GAME", "DATAMANAGER", "RESOURCESMANAGER", "KXMANAGER", "PLAYER" or "CAM".
std::string_view EntryName(RegistryEntry entry);

}  // namespace Korvath

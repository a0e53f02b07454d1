#pragma once
/// The World's save store: the one KeyValueStore every persisted value of a run goes through,
/// and the save directory it lives in (other per-installation files sit beside it).

#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace engine::store {

class SaveStore : public System {
 public:
  explicit SaveStore(World& world) : _world(world) {}

  /// Opens `<directory>/store.db` (see KeyValueStore::Open); replaces a store opened before.
  void Open(const std::filesystem::path& directory);
  bool isOpen() const { return _store != nullptr; }
  /// The open store; throws MissingObject when none was opened.
  KeyValueStore& kv() const;
  /// The save directory; empty until Open.
  const std::filesystem::path& directory() const { return _directory; }

 private:
  World& _world;
  std::filesystem::path _directory;
  std::unique_ptr<KeyValueStore> _store;
};

}  // namespace engine::store

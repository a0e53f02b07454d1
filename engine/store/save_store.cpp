/*
 * Holds at most one open KeyValueStore; if opening throws, the earlier store and its directory
 * stay in place.
 */
#include "engine/store/save_store.h"

namespace engine::store {

void SaveStore::Open(const std::filesystem::path& directory) {
  _store = KeyValueStore::Open(directory, _world.log());
  _directory = directory;
}

KeyValueStore& SaveStore::kv() const {
  if (!_store) throw MissingObject("save store (no save directory was opened)");
  return *_store;
}

}  // namespace engine::store

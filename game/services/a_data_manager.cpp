/*
 * Turns each typed read or write into a call on the save store under a key rebuilt by GetKey.
 * Since the version is part of the key, raising it leaves earlier values in the store but out of
 * reach, and reads fall back to their defaults. Deleting everything and forcing a save act on the
 * store as a whole.
 */
#include "game/services/a_data_manager.h"

#include "engine/store/save_store.h"

namespace Korvath::ServiceKit {

// With prefix "KX_" and version 2, "SOUND" becomes "KX_SOUND2".
std::string ADataManager::GetKey(std::string_view key) const {
  std::string stored = _prefix;
  stored += key;
  stored += std::to_string(_version);
  return stored;
}

engine::store::KeyValueStore& ADataManager::store() const { return world().Get<engine::store::SaveStore>().kv(); }

bool ADataManager::HasKey(std::string_view key) const { return store().HasKey(GetKey(key)); }

void ADataManager::DeleteKey(std::string_view key) { store().DeleteKey(GetKey(key)); }

void ADataManager::DeleteAll(bool forceDeletion) {
  if (forceDeletion) store().DeleteAll();
}

void ADataManager::ForceSave() { store().ForceSave(); }

int ADataManager::GetInt(std::string_view key, int defaultValue) const {
  return store().GetInt(GetKey(key), defaultValue);
}

void ADataManager::SetInt(std::string_view key, int value) { store().SetInt(GetKey(key), value); }

// The default goes in as 1 or 0 so that a missing key passes through the same == 1 test as a
// stored one.
bool ADataManager::GetBool(std::string_view key, bool defaultValue) const {
  return store().GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}

void ADataManager::SetBool(std::string_view key, bool value) { store().SetInt(GetKey(key), value ? 1 : 0); }

float ADataManager::GetFloat(std::string_view key, float defaultValue) const {
  return store().GetFloat(GetKey(key), defaultValue);
}

void ADataManager::SetFloat(std::string_view key, float value) { store().SetFloat(GetKey(key), value); }

std::string ADataManager::GetString(std::string_view key, std::string_view defaultValue) const {
  return store().GetString(GetKey(key), defaultValue);
}

void ADataManager::SetString(std::string_view key, std::string_view value) { store().SetString(GetKey(key), value); }

}  // namespace Korvath::ServiceKit

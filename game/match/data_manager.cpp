/*
 * Typed reads and writes of the player's progress, each with its default, over the base class's
 * key-value store. Pause and quit both go through Save, which lets listeners act before the store
 * is forced out.
 */
#include "game/match/data_manager.h"

#include <algorithm>
#include <string>

namespace Korvath {

void DataManager::Awake() {
  ADataManager::Awake();
  SetDataManager(this);
}

// The clamp applies on reading, so a stored 0 reads as 1 and NextLevel then stores 2.
int DataManager::GetLevel() const { return std::max(GetInt(LEVEL, DEFAULT_LEVEL), DEFAULT_LEVEL); }

int DataManager::NextLevel() {
  const int level = GetLevel() + 1;
  SetInt(LEVEL, level);
  return level;
}

int DataManager::PrevLevel() {
  const int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
  SetInt(LEVEL, level);
  return level;
}

std::string DataManager::GetPseudo() const { return GetString(PSEUDO, DEFAULT_PSEUDO); }

void DataManager::SetPseudo(std::string_view pseudo) { SetString(PSEUDO, pseudo); }

int DataManager::GetNumCharacter() const { return GetInt(NUMCHARACTER, NO_CHARACTER); }

void DataManager::SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }

std::string DataManager::UnlockName(int num) { return std::string(NUMCHARACTER) + std::to_string(num); }

void DataManager::UnlockNumCharacter(int num) { SetInt(UnlockName(num), 1); }

// This query also writes, since it sets character 0's flag on each call.
bool DataManager::IsUnlockNumCharacter(int num) {
  UnlockNumCharacter(0);
  return GetInt(UnlockName(num), 0) == 1;
}

void DataManager::Save() {
  // Raised before ForceSave, so values that listeners store here are part of the same save.
  _onSave.Raise();
  ForceSave();
}

void DataManager::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void DataManager::OnApplicationQuit() {
  Save();
  ADataManager::OnApplicationQuit();
}

}  // namespace Korvath

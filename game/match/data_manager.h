#pragma once
/// `DataManager` (registry entry DATAMANAGER): the game's progress store over the persisted
/// key-value store, with key prefix "" and version 1. Stored keys and defaults:
///   LEVEL1          current level, int, 1 when absent
///   PSEUDO1         player name, string, "Player" when absent
///   NUMCHARACTER1   chosen character number, int, -1 when absent (none chosen)
///   NUMCHARACTER<n>1  unlock flag of character n, int 1 = unlocked, 0 when absent
/// (the unlock key of character 0 is NUMCHARACTER01, of character 12 NUMCHARACTER121).
/// `onSave` is raised when the application is paused and when it quits; the completed writes
/// are made durable then.

#include <string>
#include <string_view>

#include "engine/events/event.h"
#include "game/core/level_store.h"
#include "game/services/a_data_manager.h"

namespace Korvath {

class DataManager : public ServiceKit::ADataManager, public LevelStore {
 public:
  static constexpr std::string_view PSEUDO = "PSEUDO";
  static constexpr std::string_view LEVEL = "LEVEL";
  static constexpr std::string_view NUMCHARACTER = "NUMCHARACTER";
  static constexpr int DEFAULT_LEVEL = 1;
  static constexpr std::string_view DEFAULT_PSEUDO = "Player";
  static constexpr int NO_CHARACTER = -1;

  DataManager() : ADataManager("", 1) {}

  /// Raised on pause and quit (listeners are attached by the scene).
  engine::Event<>& onSave() { return _onSave; }

  /// The stored level; 1 when absent, and a stored value below 1 reads as 1.
  int GetLevel() const override;
  /// Stores GetLevel() + 1 and returns it.
  int NextLevel();
  /// Stores and returns the greater of GetLevel() - 1 and 1.
  int PrevLevel();
  std::string GetPseudo() const;
  void SetPseudo(std::string_view pseudo);
  int GetNumCharacter() const;
  void SetNumCharacter(int num);
  /// Stores 1 under the unlock flag of `num`.
  void UnlockNumCharacter(int num);
  /// Unlocks character 0 first (so it is always unlocked), then whether `num`'s flag is 1.
  bool IsUnlockNumCharacter(int num);

 protected:
  /// Base step, then registers as DATAMANAGER.
  void Awake() override;
  /// Pausing saves; resuming does nothing.
  void OnApplicationPause(bool paused) override;
  /// Saves, then the base quit step.
  void OnApplicationQuit() override;

 private:
  /// The name of character `num`'s unlock flag before the key rule ("NUMCHARACTER3").
  static std::string UnlockName(int num);
  /// Raises onSave, then makes every completed write durable.
  void Save();

  engine::Event<> _onSave{"onSave"};
};

}  // namespace Korvath

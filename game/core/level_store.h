#pragma once
/// `LevelStore`: what the game reads of the progress store (registry entry DATAMANAGER): the
/// stored level. The progress store implements it; tests put a stand-in in the registry.

namespace Korvath {

class LevelStore {
 public:
  virtual ~LevelStore() = default;
  /// The stored level, counted from 1 (a store may hold anything; readers mend values < 1).
  virtual int GetLevel() const = 0;
};

}  // namespace Korvath

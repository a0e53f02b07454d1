#pragma once
/// `ADataManager`: a typed layer over the World's save store that builds every stored key as
/// prefix + name + version ("VIBRATION" with prefix "" and version 1 is stored as VIBRATION1).
/// Booleans are stored as the integers 1 and 0; a stored integer reads as true only when it is 1.
/// Nothing is cached here: every read sees the last write.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/kx_behaviour.h"

namespace engine::store {
class KeyValueStore;
}

namespace Korvath::ServiceKit {

class ADataManager : public KXBehaviour {
 public:
  ADataManager(std::string p, int v) : _version(v), _prefix(std::move(p)) {}

  /// The stored key of the value named `key`.
  std::string GetKey(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  /// Empties the whole store (every prefix) only when `forceDeletion` is true.
  void DeleteAll(bool forceDeletion);
  /// Makes every completed write durable now.
  void ForceSave();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  void SetBool(std::string_view key, bool value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);

 protected:
  engine::store::KeyValueStore& store() const;

 private:
  int _version = 1;
  std::string _prefix;
};

}  // namespace Korvath::ServiceKit

#pragma once
/// The value kinds the save store keeps and the in-memory table they live in.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine::store {

/// The kind of a stored value; the names are the `type` column's text ("int", "float", "string").
enum class ValueType { Int, Float, String };

/// The text used for `type` in the kv table.
std::string_view ValueTypeName(ValueType type);

/// One stored value; the variant index follows ValueType.
using StoredValue = std::variant<std::int32_t, float, std::string>;

inline ValueType TypeOfValue(const StoredValue& value) { return static_cast<ValueType>(value.index()); }

/// True when both hold the same type and the same bits (so -0.0f differs from 0.0f, and a set of
/// an identical value can be skipped without changing what a later get returns).
bool SameStoredValue(const StoredValue& a, const StoredValue& b);

/// Hash that accepts std::string_view, so lookups by view never build a std::string.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

}  // namespace engine::store

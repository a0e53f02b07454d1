/*
 * Maps value types to their column text and compares stored values exactly.
 */
#include "engine/store/store_value.h"

#include <bit>

namespace engine::store {

std::string_view ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Int:
      return "int";
    case ValueType::Float:
      return "float";
    case ValueType::String:
      return "string";
  }
  return "string";
}

bool SameStoredValue(const StoredValue& a, const StoredValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // With ==, a NaN would differ from itself and so never count as unchanged.
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace engine::store

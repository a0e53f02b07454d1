#pragma once
/// A per-type key without RTTI: `TypeKey<T>()` is an address that differs for every type and is
/// the same wherever it is asked for, so lookups by type compare a pointer.

namespace engine {

namespace type_key_detail {
template <class T>
inline constexpr char kAnchor = 0;
}  // namespace type_key_detail

template <class T>
constexpr const void* TypeKey() {
  return &type_key_detail::kAnchor<T>;
}

}  // namespace engine

#pragma once
/// Compile-time discovery of the named values of an enumeration. The compiler spells a
/// value template argument as its enumerator name when one exists ("Ns::Role::Left") and
/// as a cast otherwise ("(Ns::Role)7"); probing a fixed window of values with that tells
/// which ones are named. Works with GCC and Clang.

#include <cstddef>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Korvath::enum_probe {

/// Values probed: every enumeration of the game lies well inside this window.
inline constexpr int kLowest = -128;
inline constexpr int kHighest = 511;

template <auto V>
constexpr bool IsNamed() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::size_t marker = signature.find("V = ");
  static_assert(marker != std::string_view::npos, "unexpected compiler signature format");
  return signature[marker + 4] != '(';
}

template <class E>
constexpr bool InUnderlyingRange(long long value) {
  using U = std::underlying_type_t<E>;
  return value >= static_cast<long long>(std::numeric_limits<U>::min()) &&
         value <= static_cast<long long>(std::numeric_limits<U>::max());
}

template <class E, long long Value>
constexpr bool IsNamedValue() {
  if constexpr (InUnderlyingRange<E>(Value)) {
    return IsNamed<static_cast<E>(Value)>();
  } else {
    return false;
  }
}

/// Largest named value of E inside [kLowest, kHighest], or kLowest - 1 when none is named.
template <class E, int... Offsets>
constexpr long long LargestNamed(std::integer_sequence<int, Offsets...>) {
  constexpr bool named[] = {IsNamedValue<E, static_cast<long long>(kLowest) + Offsets>()...};
  long long largest = kLowest - 1;
  for (std::size_t i = 0; i < sizeof...(Offsets); ++i) {
    if (named[i]) largest = kLowest + static_cast<long long>(i);
  }
  return largest;
}

template <class E>
inline constexpr long long kLargestNamed = LargestNamed<E>(std::make_integer_sequence<int, kHighest - kLowest + 1>{});

}  // namespace Korvath::enum_probe

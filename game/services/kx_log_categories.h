#pragma once
/// `KXLogCategories`: the debug log categories of the service library, a flag set.
/// The library's checks compare the whole set with one category (equality, not a bit test):
/// a combination of flags enables none of the category-gated outputs.

#include <cstdint>

namespace Korvath::ServiceKit {

enum class KXLogCategories : std::int32_t { None = 0, SKResourceLoad = 1, SKRequests = 2, ApplovinMax = 4 };

constexpr KXLogCategories operator|(KXLogCategories a, KXLogCategories b) {
  return static_cast<KXLogCategories>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

/// True when `active` is exactly `category` (the rule every gated log line follows).
constexpr bool LogsCategory(KXLogCategories active, KXLogCategories category) { return active == category; }

}  // namespace Korvath::ServiceKit

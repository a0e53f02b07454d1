#pragma once
/// Shuffles and filtered copies of arrays. Shuffles draw from the World's seeded generator
/// passed in, so that a seeded match stays reproducible.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/error.h"
#include "engine/core/random.h"

namespace Korvath {

class KxArrayExtensions {
 public:
  KxArrayExtensions() = delete;

  /// Shuffles `array` in place and returns it: for i from the last index down to 1, swaps
  /// element i with the element at a uniformly drawn index in [0, i].
  template <class T>
  static std::vector<T>& RandomSelf(std::vector<T>& array, engine::Random& random) {
    for (std::size_t i = array.size(); i-- > 1;) {
      const int j = random.Range(0, static_cast<int>(i) + 1);
      std::swap(array[i], array[static_cast<std::size_t>(j)]);
    }
    return array;
  }

  /// A shuffled copy of `array` (same draws as RandomSelf).
  template <class T>
  static std::vector<T> Random(const std::vector<T>& array, engine::Random& random) {
    std::vector<T> copy = array;
    RandomSelf(copy, random);
    return copy;
  }

  /// A copy of `array` without the element at `index`; ArgumentOutOfRange for an index
  /// outside [0, size).
  template <class T>
  static std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
      throw engine::ArgumentOutOfRange("index",
                                       std::to_string(index) + " outside [0, " + std::to_string(array.size()) + ")");
    }
    std::vector<T> copy;
    copy.reserve(array.size() - 1);
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (i != static_cast<std::size_t>(index)) copy.push_back(array[i]);
    }
    return copy;
  }

  /// A copy holding only the components that are enabled (empty entries are dropped too).
  template <class T>
  static std::vector<T*> RemoveDisable(const std::vector<T*>& array) {
    std::vector<T*> copy;
    for (T* component : array) {
      if (component && static_cast<const engine::Component*>(component)->enabled()) copy.push_back(component);
    }
    return copy;
  }
};

}  // namespace Korvath

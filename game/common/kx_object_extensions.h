#pragma once
/// Child objects: creating them and finding them by name.

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Korvath {

class KxObjectExtensions {
 public:
  KxObjectExtensions() = delete;

  /// A new empty object named `n`, child of `that` at `that`'s pose.
  static engine::GameObject& AddChildObject(engine::GameObject& that, std::string n);
  /// The same with a T added to the new object; returns the component.
  template <class T, class... A>
  static T& AddChildObject(engine::GameObject& that, std::string n, A&&... args) {
    return AddChildObject(that, std::move(n)).template AddComponent<T>(std::forward<A>(args)...);
  }

  // Searches include inactive children. When nothing is found and `assertFound` is set, the
  // warning "<that's name> do not have object <n>" is logged.

  /// The first direct child named exactly `n`, or nullptr.
  static engine::GameObject* GetChildObjectByName(const engine::GameObject& that, std::string_view n,
                                                  bool assertFound = false);
  /// The first descendant named exactly `n` (depth first, children in order), or nullptr.
  static engine::GameObject* GetChildObjectByNameRecursive(const engine::GameObject& that, std::string_view n,
                                                           bool assertFound = false);
  /// The first direct child whose name starts with `n`, or nullptr.
  static engine::GameObject* GetChildObjectByNameStart(const engine::GameObject& that, std::string_view n,
                                                       bool assertFound = false);
};

}  // namespace Korvath

/*
 * Creates child objects and looks them up by name. Each search works out its match first and hands
 * it to Found, which returns it unchanged and logs the optional warning on a miss.
 */
#include "game/common/kx_object_extensions.h"

#include <string>

#include "engine/core/log.h"

namespace Korvath {

namespace {

engine::GameObject* Found(const engine::GameObject& that, std::string_view n, bool assertFound,
                          engine::GameObject* found) {
  if (!found && assertFound) that.world().log().Warn(that.name() + " do not have object " + std::string(n));
  return found;
}

// Searches a child's whole subtree before its next sibling, so a match deep under the first child
// wins over a direct match on the second. `that` itself is not compared.
engine::GameObject* FindDescendant(const engine::GameObject& that, std::string_view n) {
  for (engine::GameObject* child : that.children()) {
    if (child->name() == n) return child;
    if (engine::GameObject* deeper = FindDescendant(*child, n)) return deeper;
  }
  return nullptr;
}

}  // namespace

engine::GameObject& KxObjectExtensions::AddChildObject(engine::GameObject& that, std::string n) {
  return that.world().CreateObject(std::move(n), &that);
}

engine::GameObject* KxObjectExtensions::GetChildObjectByName(const engine::GameObject& that, std::string_view n,
                                                             bool assertFound) {
  engine::GameObject* match = nullptr;
  for (engine::GameObject* child : that.children()) {
    if (child->name() == n) {
      match = child;
      break;
    }
  }
  return Found(that, n, assertFound, match);
}

engine::GameObject* KxObjectExtensions::GetChildObjectByNameRecursive(const engine::GameObject& that,
                                                                      std::string_view n, bool assertFound) {
  // The recursion stays inside FindDescendant, so a miss in one branch logs nothing and a failed
  // search warns at most once.
  return Found(that, n, assertFound, FindDescendant(that, n));
}

engine::GameObject* KxObjectExtensions::GetChildObjectByNameStart(const engine::GameObject& that, std::string_view n,
                                                                  bool assertFound) {
  engine::GameObject* match = nullptr;
  for (engine::GameObject* child : that.children()) {
    // An empty `n` matches the first child, since every string starts with the empty string.
    if (std::string_view(child->name()).starts_with(n)) {
      match = child;
      break;
    }
  }
  return Found(that, n, assertFound, match);
}

}  // namespace Korvath

/*
 * One lookup by normalised path text decides between a kept controller and a fresh parse, so
 * `a/../b.json` and `b.json` share an entry.
 */
#include "engine/animation/controller_library.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Load(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().generic_string();
  if (auto found = _controllers.find(key); found != _controllers.end()) return found->second;
  auto controller = AnimatorController::Load(file);
  _controllers.emplace(key, controller);
  return controller;
}

}  // namespace engine

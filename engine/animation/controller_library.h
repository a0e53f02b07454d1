#pragma once
/// `AnimatorControllerLibrary`: the World's loaded animator controllers, so that every character
/// built from one template shares one parsed controller.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/world.h"

namespace engine {

class AnimatorControllerLibrary final : public System {
 public:
  explicit AnimatorControllerLibrary(World& /*world*/) {}

  /// The controller in `file`, read and validated on its first load only (by the file's
  /// normalised path). A file that fails throws DataError and is not kept: fixing it and
  /// loading again works.
  std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);
  std::size_t count() const { return _controllers.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
};

}  // namespace engine

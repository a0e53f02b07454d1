#pragma once
/// Size of the screen the game draws to, in pixels. The window (or the headless run) sets it;
/// UI and game code only read it.

#include "engine/core/world.h"

namespace engine::platform {

class Screen : public System {
 public:
  /// Headless runs draw nothing and report the UI reference resolution.
  static constexpr int kReferenceWidth = 1248;
  static constexpr int kReferenceHeight = 2688;

  explicit Screen(World& /*world*/) {}
  int width() const { return _width; }
  int height() const { return _height; }
  /// Throws ArgumentOutOfRange when a dimension is not positive.
  void SetSize(int width, int height);

 private:
  int _width = kReferenceWidth;
  int _height = kReferenceHeight;
};

}  // namespace engine::platform

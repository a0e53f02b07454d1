/*
 * Stores the screen size after checking both dimensions, so a rejected call leaves the old width
 * and height in place.
 */
#include "engine/platform/screen.h"

#include <string>

namespace engine::platform {

void Screen::SetSize(int width, int height) {
  if (width <= 0) throw ArgumentOutOfRange("width", "must be positive, got " + std::to_string(width));
  if (height <= 0) throw ArgumentOutOfRange("height", "must be positive, got " + std::to_string(height));
  _width = width;
  _height = height;
}

}  // namespace engine::platform

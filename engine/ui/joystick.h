#pragma once
/// `ui::Joystick`: a fixed on-screen stick. A pointer that goes down inside the joystick's
/// rectangle takes hold of it; while held, the offset of the pointer from the rectangle's centre,
/// divided by half the rectangle's size, gives the axes (up is positive). Axes inside the dead
/// zone read 0, and a point beyond the edge reads as a direction of length 1. Releasing the
/// pointer, or deactivating or disabling the joystick, puts the axes back to 0. One pointer holds
/// the stick at a time; other pointers that land on it are refused.

#include <cstdint>
#include <limits>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

enum class AxisOptions : std::uint8_t { Both, Horizontal, Vertical };

class Joystick final : public PointerTarget {
 public:
  /// How far the handle travels, as a fraction of half the rectangle (drawing only).
  float handleRange = 1.0f;
  /// Directions shorter than this (0..1) read as 0.
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;
  /// Optional child drawn as the handle; its anchoredPosition follows the input.
  Ref<RectTransform> handle;

  /// Axes in -1..1; right and up are positive.
  float Horizontal() const { return _input.x; }
  float Vertical() const { return _input.y; }
  glm::vec2 Direction() const { return _input; }
  /// Whether a pointer holds the stick.
  bool held() const { return _pointerId != kNoPointer; }

  /// The screen point a pointer must be at for the stick to read `direction` (each axis in
  /// -1..1, outside the dead zone): what the autopilot drags to.
  glm::vec2 ScreenPointFor(const glm::vec2& direction) const;

 protected:
  void OnDisable() override;
  bool OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool over) override;

 private:
  static constexpr int kNoPointer = std::numeric_limits<int>::min();
  void Follow(const glm::vec2& screenPoint);
  void Release();

  glm::vec2 _input{0.0f};
  int _pointerId = kNoPointer;
};

}  // namespace engine::ui

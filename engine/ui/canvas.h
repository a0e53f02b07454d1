#pragma once
/// `ui::Canvas`: the root of a tree of UI objects. Its own rectangle is the whole screen; the
/// scaler maps the screen (engine/platform/screen.h) to canvas units, so that a layout made for
/// the reference resolution fits any window, portrait or landscape.
///
/// Canvases draw in ascending `sortingOrder` (equal orders: in the order they were enabled), so
/// a canvas with a higher order is on top and is hit first. A Canvas on an object inside another
/// canvas's tree starts a canvas of its own: it fills the screen and sorts by its own order.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/screen.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Graphic;

enum class ScaleMode : std::uint8_t {
  ConstantPixelSize,    ///< one canvas unit is `scaleFactor` screen pixels
  ScaleWithScreenSize,  ///< canvas units follow the screen against `referenceResolution`
};

/// How ScaleWithScreenSize reconciles a screen whose shape differs from the reference.
enum class ScreenMatchMode : std::uint8_t {
  MatchWidthOrHeight,  ///< blend (in log space) between fitting the width (0) and the height (1)
  Expand,              ///< the whole reference area stays visible (the smaller factor)
  Shrink,              ///< the reference area fills the screen, cropping (the larger factor)
};

struct CanvasScaler {
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{platform::Screen::kReferenceWidth, platform::Screen::kReferenceHeight};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 = match the width, 1 = match the height (MatchWidthOrHeight only).
  float matchWidthOrHeight = 0.0f;
  /// Screen pixels per canvas unit (ConstantPixelSize only).
  float scaleFactor = 1.0f;
  bool operator==(const CanvasScaler&) const = default;
};

/// One graphic to draw: its rectangle in screen pixels and its opacity (colour alpha times the
/// enclosing CanvasGroups' alpha).
struct DrawItem {
  const Graphic* graphic = nullptr;
  Rect rect;
  float alpha = 1.0f;
};

class Canvas final : public UiBehaviour {
 public:
  int sortingOrder = 0;

  const CanvasScaler& scaler() const { return _scaler; }
  /// Throws ArgumentOutOfRange naming the field: reference sides and the constant scale factor
  /// must be finite and positive, matchWidthOrHeight within 0..1.
  void SetScaler(const CanvasScaler& scaler);

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas in canvas units (the screen size divided by scaleFactor()).
  glm::vec2 size() const;
  /// Canvas units (origin bottom-left, y up) to screen pixels (origin top-left, y down), and back.
  glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;
  glm::vec2 ScreenToCanvas(const glm::vec2& screenPoint) const;

  /// Appends the active, enabled graphics of this canvas in draw order (hierarchy order: a
  /// parent before its children, earlier siblings before later ones). Does not allocate once
  /// `out` has the capacity.
  void CollectDrawList(std::vector<DrawItem>& out) const;

  /// Brings the scale factor up to date with the screen and the scaler.
  void Refresh() const;
  /// Bumped whenever the scale factor or canvas size changes.
  std::uint64_t stamp() const { return _stamp; }
  /// Order among canvases of equal sortingOrder (set when enabled).
  std::uint64_t enableSequence() const { return _enableSequence; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Link(RectTransform& rect) override;
  void Unlink(RectTransform& rect) override;

 private:
  friend class EventSystem;

  const platform::Screen& screen() const;

  CanvasScaler _scaler;
  mutable const platform::Screen* _screenSystem = nullptr;
  mutable CanvasScaler _seenScaler;
  mutable glm::ivec2 _seenScreen{0, 0};
  mutable float _scaleFactor = 1.0f;
  mutable glm::vec2 _size{0.0f};
  mutable std::uint64_t _stamp = 1;
  std::uint64_t _enableSequence = 0;
};

/// The scale factor a scaler gives for a screen of `screenSize` pixels.
float ScaleFactorFor(const CanvasScaler& scaler, const glm::vec2& screenSize);

}  // namespace engine::ui

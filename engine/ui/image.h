#pragma once
/// `ui::Image`: a sprite (by name) or a plain colour over the element's rectangle, drawn whole or
/// partly filled.

#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType : std::uint8_t {
  Simple,  ///< the whole rectangle
  Filled,  ///< only `fillAmount` of it, as `fillMethod` says
};

enum class FillMethod : std::uint8_t {
  Horizontal,  ///< fillOrigin 0: from the left edge, 1: from the right edge
  Vertical,    ///< fillOrigin 0: from the bottom edge, 1: from the top edge
  Radial360,   ///< a pie around the centre; fillOrigin 0: from the bottom, 1: right, 2: top, 3: left
};

/// The pie a radial fill shows. Angles in degrees, measured on screen clockwise from straight up.
struct RadialFill {
  float startDegrees = 0.0f;
  /// Positive: the pie grows clockwise; negative: counter-clockwise. |sweep| = 360 × fillAmount.
  float sweepDegrees = 0.0f;
};

class Image final : public Graphic {
 public:
  /// Sprite name, empty for a plain colour rectangle.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Edge or side the fill starts from (see FillMethod); other values count as 0.
  int fillOrigin = 0;
  /// Radial fills grow clockwise when true.
  bool fillClockwise = true;

  /// Part shown by a Filled image, 0..1.
  float fillAmount() const { return _fillAmount; }
  /// Clamps to 0..1; NaN counts as 0 (nothing shown).
  void SetFillAmount(float amount);

  /// The part of screenRect() a Simple image or a Horizontal/Vertical fill shows (the whole
  /// rectangle for radial fills: use radialFill() for the pie).
  Rect FilledRect() const;
  /// The pie of a Radial360 fill.
  RadialFill radialFill() const;

 private:
  float _fillAmount = 1.0f;
};

}  // namespace engine::ui

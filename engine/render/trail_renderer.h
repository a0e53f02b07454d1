#pragma once
/// `TrailRenderer`: a fading ribbon drawn behind a moving object (the ball while it flies).
/// Data only, like every renderer here: the component's enabled flag decides whether the
/// trail is drawn; `time` and the widths shape it. The first material slot paints it.

#include "engine/render/renderer.h"

namespace engine::render {

class TrailRenderer final : public Renderer {
 public:
  /// Seconds a point of the trail stays visible, > 0.
  float time = 0.3f;
  /// Width at the head and at the tail of the trail, metres, >= 0.
  float startWidth = 0.3f;
  float endWidth = 0.0f;
};

}  // namespace engine::render

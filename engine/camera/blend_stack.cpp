#include "engine/camera/blend_stack.h"

#include "engine/camera/virtual_camera.h"

namespace engine::camera {

const CameraState& BlendStack::Source::Read() {
  if (VirtualCamera* live = camera.Get()) state = live->state();
  return state;
}

BlendStack::Source BlendStack::SourceOf(VirtualCamera& camera) {
  return Source{Ref<VirtualCamera>(camera), camera.state()};
}

void BlendStack::CutTo(VirtualCamera& camera) {
  _base = SourceOf(camera);
  _count = 0;
}

void BlendStack::BlendTo(VirtualCamera& to, BlendDefinition blend, const VirtualCamera* outgoing) {
  if (blend.IsCut()) {
    CutTo(to);
    return;
  }
  if (_count == 1 && outgoing && _layers[0].to.camera == outgoing && _base.camera == &to &&
      _layers[0].blend.time <= blend.time) {
    // Backing out of a blend halfway: going back takes only as long as the way out had taken.
    blend.time *= _layers[0].elapsed / _layers[0].blend.time;
    if (blend.IsCut()) {
      CutTo(to);
      return;
    }
  }
  if (_count == kMaxLayers) {
    // Freeze the oldest blend's mix into the base to make room.
    Layer& oldest = _layers[0];
    const CameraState frozen = Interpolate(_base.Read(), oldest.to.Read(), oldest.blend.Weight(oldest.elapsed));
    _base = Source{Ref<VirtualCamera>(), frozen};
    for (std::size_t i = 1; i < _count; ++i) _layers[i - 1] = _layers[i];
    --_count;
  }
  _layers[_count++] = Layer{SourceOf(to), blend, 0.0f};
}

void BlendStack::Advance(float deltaTime) {
  for (std::size_t i = 0; i < _count; ++i) _layers[i].elapsed += deltaTime;
  // A finished blend shows its camera alone, so every blend beneath it no longer matters.
  for (std::size_t i = _count; i-- > 0;) {
    if (_layers[i].elapsed + kTimeSlack >= _layers[i].blend.time) {
      CollapseThrough(i + 1);
      return;
    }
  }
}

void BlendStack::CollapseThrough(std::size_t count) {
  _base = _layers[count - 1].to;
  for (std::size_t i = count; i < _count; ++i) _layers[i - count] = _layers[i];
  _count -= count;
}

CameraState BlendStack::Evaluate() {
  CameraState shown = _base.Read();
  for (std::size_t i = 0; i < _count; ++i) {
    Layer& layer = _layers[i];
    shown = Interpolate(shown, layer.to.Read(), layer.blend.Weight(layer.elapsed));
  }
  return shown;
}

}  // namespace engine::camera

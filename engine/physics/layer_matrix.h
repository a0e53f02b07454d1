#pragma once
/// Which of the 32 object layers collide with which: a symmetric 32×32 bit matrix, all on
/// by default. Layer masks select layers by bit (bit n = layer n).

#include <array>
#include <cstdint>

namespace engine::physics {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

class LayerMatrix {
 public:
  LayerMatrix() { _rows.fill(kAllLayers); }

  /// Layers 0..31; throws ArgumentOutOfRange naming the bad layer otherwise.
  void Set(int a, int b, bool collide);
  bool Collide(int a, int b) const { return (_rows[Index(a)] >> Index(b)) & 1u; }
  /// The layers that `layer` collides with.
  LayerMask row(int layer) const { return _rows[Index(layer)]; }

 private:
  static unsigned Index(int layer) { return static_cast<unsigned>(layer) & 31u; }
  std::array<LayerMask, kLayerCount> _rows;
};

}  // namespace engine::physics

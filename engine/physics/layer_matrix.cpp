/*
 * Switches a pair of layers by writing both mirrored bits, once both layers have passed the range
 * check, so a throw leaves the matrix unchanged.
 */
#include "engine/physics/layer_matrix.h"

#include <string>

#include "engine/core/error.h"

namespace engine::physics {

namespace {
void CheckLayer(int layer, const char* argument) {
  if (layer < 0 || layer >= kLayerCount) {
    throw ArgumentOutOfRange(argument, "layer must be 0..31, got " + std::to_string(layer));
  }
}
}  // namespace

void LayerMatrix::Set(int a, int b, bool collide) {
  CheckLayer(a, "a");
  CheckLayer(b, "b");
  const LayerMask bitA = 1u << a;
  const LayerMask bitB = 1u << b;
  if (collide) {
    // Set(8, 10, true) sets bit 10 in row 8 and bit 8 in row 10.
    _rows[a] |= bitB;
    _rows[b] |= bitA;
  } else {
    _rows[a] &= ~bitB;
    _rows[b] &= ~bitA;
  }
}

}  // namespace engine::physics

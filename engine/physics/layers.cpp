#include "engine/physics/layers.h"

#include <initializer_list>

#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {
using namespace layers;

struct Planned {
  int layer;
  bool open;  // pairs with the open layers (Default and every layer the plan does not name)
  std::initializer_list<int> pairs;
};

// Each row lists the planned layers it pairs with; the matrix is made symmetric from these.
const Planned kPlan[] = {
    {kGround, true, {kBall}},
    {kCharacters, true, {kCharacters, kBall, kGoals, kKeepers, kWalls, kContactZones, kRangeZones}},
    {kBall, true, {kGround, kCharacters, kGoals, kKeepers, kWalls, kContactZones, kRangeZones, kCageZones}},
    {kGoals, true, {kCharacters, kBall, kRangeZones}},
    {kKeepers, true, {kCharacters, kBall}},
    {kContactZones, false, {kCharacters, kBall, kProjectiles}},
    {kRangeZones, false, {kCharacters, kBall, kGoals}},
    {kCageZones, false, {kBall}},
    {kProjectiles, false, {kContactZones}},
    {kWalls, true, {kCharacters, kBall}},
    {kLineUp, false, {}},
};

LayerMask PlannedBits() {
  LayerMask bits = 0;
  for (const Planned& p : kPlan) bits |= 1u << p.layer;
  return bits;
}
}  // namespace

LayerMatrix LayerPlan() {
  const LayerMask planned = PlannedBits();
  LayerMatrix matrix;
  for (const Planned& p : kPlan) {
    for (int other = 0; other < kLayerCount; ++other) matrix.Set(p.layer, other, false);
  }
  for (const Planned& p : kPlan) {
    for (int other : p.pairs) matrix.Set(p.layer, other, true);
    if (!p.open) continue;
    for (int other = 0; other < kLayerCount; ++other) {
      if (((planned >> other) & 1u) == 0) matrix.Set(p.layer, other, true);
    }
  }
  return matrix;
}

void ApplyLayerPlan(PhysicsWorld& physics) { physics.SetLayerMatrix(LayerPlan()); }

}  // namespace engine::physics

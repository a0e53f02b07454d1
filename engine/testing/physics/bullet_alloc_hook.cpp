#include "engine/testing/physics/bullet_alloc_hook.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/testing/alloc_counter.h"

namespace engine::testing {

bool HookBulletAllocator() {
  btAlignedAllocSetCustom(&CountedAllocate, &CountedFree);
  return true;
}

}  // namespace engine::testing

#pragma once
/// Routes Bullet's allocator through the shared allocation counter (engine/testing/alloc_counter.h).

namespace engine::testing {

/// Installs the hook; call before any Bullet object exists (a namespace-scope initialiser of the
/// test program). Returns true so it can initialise a constant.
bool HookBulletAllocator();

}  // namespace engine::testing

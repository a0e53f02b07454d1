/*
 * Sets up the default backend and delivers its queued answers.
 */
#include "engine/platform/advertising_id.h"

namespace engine::platform {

AdvertisingId::AdvertisingId(World& /*world*/) : _backend(std::make_unique<QueuedAdvertisingId>()) {}

void QueuedAdvertisingId::Poll() {
  std::vector<Callback> due;
  // Emptied first, so a Request made inside a callback waits for the next Poll.
  due.swap(_pending);
  for (Callback& callback : due) {
    if (callback) callback(_answer);
  }
}

}  // namespace engine::platform

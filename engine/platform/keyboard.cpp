/*
 * Forwards each request to the installed backend, or returns nullptr without one.
 */
#include "engine/platform/keyboard.h"

namespace engine::platform {

std::shared_ptr<KeyboardHandle> Keyboard::Open(const KeyboardRequest& request) {
  return _backend ? _backend->Open(request) : nullptr;
}

}  // namespace engine::platform

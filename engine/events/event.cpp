/*
 * Passes an exception thrown by an event listener to its owner's World when that owner is a
 * Component; otherwise it returns false and leaves the error to the caller.
 */
#include "engine/events/event.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine::detail {

bool ReportListenerError(const Object& owner, const char* eventName, const std::exception_ptr& error) {
  const auto* component = dynamic_cast<const Component*>(&owner);
  if (!component) return false;
  const std::string callback = fmt::format("{} listener", eventName);
  try {
    // Rethrowing gives access to the stored exception's text.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    component->world().ReportError(component, callback, e.what());
  } catch (...) {
    component->world().ReportError(component, callback, "unknown exception");
  }
  return true;
}

}  // namespace engine::detail

/*
 * Common behaviour of components: access to the owning object, routines, and operations that can
 * be called by name. Enabling and routines are handed to the World, while named operations live in
 * the component's own list. Expose adds to that list, Call searches it, and Invoke joins the two
 * halves by running a routine that waits and then uses Call.
 */
#include "engine/core/component.h"

#include <fmt/format.h>

#include <typeinfo>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }

void Component::SetEnabled(bool enabled) { world().SetComponentEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _gameObject->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // A refused start is logged and yields an empty handle instead of throwing.
  if (_destroyed || _destroyPending || !_enabled || !_gameObject->activeInHierarchy()) {
    world().log().Warn(
        fmt::format("routine of {} ({}) not started: the component is disabled, its object "
                    "inactive, or it is being destroyed",
                    name(), typeName()));
    return {};
  }
  return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAll(*this); }

void Component::Expose(std::string name, std::function<void()> action) {
  // Wrapped in a lambda that ignores the argument, so one list holds both kinds of action and Call
  // need not tell them apart.
  _exposed.push_back(Exposed{std::move(name), [action = std::move(action)](const MessageArg&) { action(); }});
}

void Component::Expose(std::string name, std::function<void(const MessageArg&)> action) {
  // Names are not checked for duplicates; Call runs the first match, so a later action under the
  // same name is not reached.
  _exposed.push_back(Exposed{std::move(name), std::move(action)});
}

bool Component::Exposes(std::string_view name) const {
  for (const Exposed& e : _exposed) {
    if (e.name == name) return true;
  }
  return false;
}

// Returns false for an unknown name and leaves it to the caller to react.
bool Component::Call(std::string_view name, const MessageArg& arg) {
  for (const Exposed& e : _exposed) {
    if (e.name == name) {
      e.action(arg);
      return true;
    }
  }
  return false;
}

namespace {
// Takes the name by value so that the coroutine keeps its own copy; a view could outlive its text
// during the wait.
Routine InvokeLater(Component& self, std::string name, float delay) {
  co_await WaitSeconds{delay};
  self.Call(name);
}
}  // namespace

void Component::Invoke(std::string_view name, float delay) {
  // Checked up front so an unknown name fails at the call, not silently after the delay, where the
  // result of Call is ignored.
  if (!Exposes(name)) throw MissingKey(std::string(name), "operations of " + typeName());
  StartRoutine(InvokeLater(*this, std::string(name), delay));
}

// `typeid` of the dereferenced object gives the derived class, not Component.
std::string Component::typeName() const { return DemangledName(typeid(*this)); }

}  // namespace engine

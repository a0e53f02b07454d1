/*
 * Drives one simulation from object creation to teardown, with flags on each component recording
 * how far it has got. A new component is registered, then awoken, enabled and queued for Start,
 * either at once or when the outermost BuildScope closes. Frame runs the started ones in a fixed
 * order, and Destroy just marks and queues, so the freeing waits for FlushDestroys near the end of
 * the frame. Callbacks run behind Guard or Contain, which turn an exception into a report so the
 * remaining work still runs. They may also add objects, components or systems, hence the loops by
 * index.
 */
#include "engine/core/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/type_name.h"

namespace engine {

// The scheduler receives this World before the members declared after it (systems, objects, lists)
// are constructed, so its constructor must not use them.
World::World(WorldOptions options)
    : _options(std::move(options)),
      _log(_options.name, _options.logToStderr),
      _random(_options.seed),
      _routines(*this) {
  _log.SetLevel(_options.logLevel);
  _components.Reserve(256);
  _awakeQueue.reserve(64);
}

World::~World() {
  // The end of a World is the end of its application: the quit step reaches every component
  // before any of them is destroyed. Then objects (their components may still talk to
  // systems), then systems newest first.
  Quit();
  // Destroying a root frees its whole subtree and its callbacks may create objects, so no iterator
  // is kept: each turn searches again from the newest end.
  while (!_objects.empty()) {
    GameObject* root = nullptr;
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
      if (!(*it)->parent()) {
        root = it->get();
        break;
      }
    }
    if (!root) root = _objects.back().get();
    DestroyNow(*root);
  }
  while (!_systems.empty()) _systems.pop_back();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject& ref = *object;
  ref._world = this;
  // The first object gets 1. A BuildScope opened at mark 5 sees its first object as 6, which
  // passes the `> sequence` test in DestroyObjectsCreatedSince.
  ref._sequence = ++_objectSequence;
  _table.Add(ref);
  _objects.push_back(std::move(object));
  if (parent) {
    ref._parent = parent;
    parent->_children.push_back(&ref);
    // Under an inactive parent the new object starts inactive, so components added to it are
    // registered but stay unawoken until activation reaches them.
    ref._activeInHierarchy = parent->activeInHierarchy();
    ref._transform.MarkStale();
  }
  return ref;
}

void World::OnComponentAdded(Component& component) {
  component._world = this;
  _table.Add(component);
  component._createdFrame = _time.frameCount();
  component._sequence = ++_componentSequence;
  _components.Add(component);
  // `_frameCallbacks` is a bit mask indexed by ListKind: a component with just the kUpdateList bit
  // joins `_updates` and costs nothing in the other two loops.
  if (component._frameCallbacks & (1u << Component::kFixedUpdateList)) _fixedUpdates.Add(component);
  if (component._frameCallbacks & (1u << Component::kUpdateList)) _updates.Add(component);
  if (component._frameCallbacks & (1u << Component::kLateUpdateList)) _lateUpdates.Add(component);
  // Components of inactive objects are queued too; FlushAwake decides later which of them can
  // wake.
  if (_buildDepth > 0) {
    _awakeQueue.emplace_back(component);
    return;
  }
  if (component.gameObject().activeInHierarchy()) {
    Awaken(component);
    // `_enabled` is read after Awake because Awake may have switched the component off.
    if (component._enabled) Enable(component);
  }
}

// A BuildScope closing inside an Awake calls this again. The nested call walks the same queue,
// passes over components already awoken and clears it, which ends the outer loop as well.
void World::FlushAwake() {
  // Awake of one component may create further objects; those join the queue and run too.
  for (std::size_t i = 0; i < _awakeQueue.size(); ++i) {
    Component* c = _awakeQueue[i].Get();  // null when destroyed inside the scope
    // A component skipped because its object is inactive is not lost: SetActivationRecursive
    // awakens it when the object becomes active.
    if (!c || c->_destroyed || c->_awoken || !c->gameObject().activeInHierarchy()) continue;
    Awaken(*c);
    if (c->_enabled && c->gameObject().activeInHierarchy()) Enable(*c);
  }
  _awakeQueue.clear();
}

void World::Awaken(Component& component) {
  // Set before the callback, so an Awake that throws still counts as done: it is not repeated, and
  // OnDestroy will still be delivered.
  component._awoken = true;
  Guard(component, "Awake", [&] { component.Awake(); });
}

void World::Enable(Component& component) {
  if (component._enabledCalled || component._destroyed) return;
  // The flag pairs OnEnable with OnDisable. As it is set first, an OnEnable that disables its own
  // component gets the matching OnDisable at once, and a repeated Enable does nothing.
  component._enabledCalled = true;
  _starts.Add(component);
  Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void World::Disable(Component& component) {
  if (!component._enabledCalled) return;
  component._enabledCalled = false;
  Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::SetComponentEnabled(Component& component, bool enabled) {
  if (component._enabled == enabled) return;
  component._enabled = enabled;
  if (!enabled) _routines.StopAll(component);
  // The new `_enabled` value is kept even when no callback can run yet; waking or activating the
  // object reads it later.
  if (!component._awoken || !component.gameObject().activeInHierarchy()) return;
  if (enabled) {
    Enable(component);
  } else {
    Disable(component);
  }
}

void World::ApplyActivation(GameObject& root) {
  const GameObject* parent = root.parent();
  SetActivationRecursive(root, parent ? parent->activeInHierarchy() : true);
}

void World::SetActivationRecursive(GameObject& object, bool parentActive) {
  // Callbacks run just where the combined flag flips. With an active parent and `_activeSelf`
  // false, an object that was already inactive stays quiet, though its children are still visited.
  const bool now = parentActive && object._activeSelf;
  if (now != object._activeInHierarchy) {
    object._activeInHierarchy = now;
    // Components are visited by index: callbacks may add components to this object.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
      Component& c = *object._components[i];
      if (c._destroyed) continue;
      if (now) {
        if (_buildDepth > 0 && !c._awoken) continue;  // awoken when the scope closes
        if (!c._awoken) Awaken(c);
        // Awake may have deactivated this object through a nested call, so the stored flag is
        // tested here and not `now`.
        if (c._enabled && object._activeInHierarchy) Enable(c);
      } else {
        _routines.StopAll(c);
        Disable(c);
      }
    }
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) {
    // The stored flag is passed down for the same reason: a callback above may have changed it
    // since `now` was computed.
    SetActivationRecursive(*object._children[i], object._activeInHierarchy);
  }
}

void World::ReportError(const Component* component, std::string_view callback, std::string_view what) {
  std::string message =
      component ? fmt::format("{} of {} ({}) failed: {}", callback, component->name(), component->typeName(), what)
                : fmt::format("{} failed: {}", callback, what);
  _log.Error(message);
  _errors.Record(std::move(message));
}

void World::ReportError(const System& system, std::string_view callback, std::string_view what) {
  const std::string type = DemangledName(typeid(system));
  const std::size_t scope = type.rfind("::");
  // For "Korvath::Ball" the last "::" is at 7, so the name starts at 9 and reads "Ball". It is a
  // view into `type`, which must outlive it.
  const std::string_view name =
      scope == std::string::npos ? std::string_view(type) : std::string_view(type).substr(scope + 2);
  std::string message = fmt::format("{} of {} ({}) failed: {}", callback, name, type, what);
  _log.Error(message);
  _errors.Record(std::move(message));
}

// ---- frame ----------------------------------------------------------------------------

template <class M>
void World::ForEachRunnable(ComponentList& list, M method, std::string_view callback) {
  // Components added meanwhile are past `count`; they have not started anyway.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // State is tested per component, as an earlier callback in this loop may have changed it. One
    // that is merely marked for destruction still runs until the end of the frame.
    if (!c || !c->_started || !c->_enabled || c->_destroyed || !c->gameObject().activeInHierarchy()) continue;
    Guard(*c, callback, [&] { (c->*method)(); });
  }
}

void World::RunStarts() {
  _starts.Run(_time.frameCount(), [this](Component& c) { Guard(c, "Start", [&] { c.Start(); }); });
}

namespace {
std::string_view OnPhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input:
      return "OnPhase(Input)";
    case FramePhase::Tweens:
      return "OnPhase(Tweens)";
    case FramePhase::Animators:
      return "OnPhase(Animators)";
    case FramePhase::CameraBrain:
      return "OnPhase(CameraBrain)";
    case FramePhase::Render:
      return "OnPhase(Render)";
    case FramePhase::EndOfFrame:
      return "OnPhase(EndOfFrame)";
  }
  return "OnPhase";
}
}  // namespace

void World::RunPhase(FramePhase phase) {
  // By index: a system's call may create another system.
  for (std::size_t i = 0; i < _systems.size(); ++i) {
    // The system lives on the heap, so this reference survives growth of `_systems`. A system
    // created during the phase is reached in the same phase, since the size is read anew.
    System& system = *_systems[i].system;
    auto call = [&] { system.OnPhase(phase); };
    Contain(call, [&](std::string_view what) { ReportError(system, OnPhaseName(phase), what); });
  }
}

void World::RunFixedStepOfSystems() {
  for (std::size_t i = 0; i < _systems.size(); ++i) {
    System& system = *_systems[i].system;
    auto call = [&] { system.OnFixedStep(); };
    Contain(call, [&](std::string_view what) { ReportError(system, "OnFixedStep", what); });
  }
}

void World::Frame(float unscaledDelta) {
  const int steps = _time.BeginFrame(unscaledDelta);
  RunStarts();
  // `steps` may be 0, which gives a frame without FixedUpdate; with 3, three full steps run before
  // the single Update.
  for (int s = 0; s < steps; ++s) {
    _time.BeginFixedStep();
    ForEachRunnable(_fixedUpdates, &Component::FixedUpdate, "FixedUpdate");
    RunFixedStepOfSystems();
    _routines.ResumeFixed();
    _time.EndFixedStep();
  }
  RunPhase(FramePhase::Input);
  // Gives components enabled during the fixed steps or the Input phase a chance to start before
  // Update, which passes over those not yet started.
  RunStarts();
  ForEachRunnable(_updates, &Component::Update, "Update");
  _routines.ResumeFrame();
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animators);
  ForEachRunnable(_lateUpdates, &Component::LateUpdate, "LateUpdate");
  RunPhase(FramePhase::CameraBrain);
  RunPhase(FramePhase::Render);
  _routines.ResumeEndOfFrame();
  RunPhase(FramePhase::EndOfFrame);
  // Destroying comes before compaction, so the slots it empties are closed in the same frame, when
  // none of the frame's loops is walking the lists.
  FlushDestroys();
  CompactComponents();
}

void World::Pause(bool paused) {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i];
    // Disabled components and those on inactive objects are told as well; being awoken is enough.
    if (c && c->_awoken && !c->_destroyed) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void World::Quit() {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i];
    if (!c || !c->_awoken || c->_destroyed || c->_quitDelivered) continue;
    // Set before the callback, so neither a Quit called from inside it nor the one in the
    // destructor delivers it twice.
    c->_quitDelivered = true;
    Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
}

// ---- finding ----------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : _objects) {
    // Objects marked by Destroy are hidden at once, although they exist until the flush. Inactive
    // objects are found here, unlike in the tag searches.
    if (!o->_destroyPending && o->name() == name) return o.get();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : _objects) {
    if (!o->_destroyPending && o->activeInHierarchy() && o->CompareTag(tag)) return o.get();
  }
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& o : _objects) {
    // Matches are appended; `out` is not cleared first.
    if (!o->_destroyPending && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
  }
}

// ---- destroying -------------------------------------------------------------------------

void World::Destroy(GameObject& object) {
  if (object._destroyPending) return;
  struct Marker {
    static void Mark(GameObject& o) {
      o._destroyPending = true;
      for (const auto& c : o._components) c->_destroyPending = true;
      for (GameObject* child : o._children) Mark(*child);
    }
  };
  Marker::Mark(object);
  // The whole subtree is marked but just its top is queued, because DestroyNow takes the children
  // along.
  _pendingDestroys.emplace_back(object);
}

void World::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  _pendingComponentDestroys.emplace_back(component);
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void World::DestroyObjectsCreatedSince(std::uint64_t sequence) {
  // Objects stay in creation order, so the newer ones are at the end; children go first.
  std::vector<Ref<GameObject>> built;
  for (auto it = _objects.rbegin(); it != _objects.rend() && (*it)->_sequence > sequence; ++it)
    built.emplace_back(**it);
  for (Ref<GameObject>& ref : built) {
    // Refs are held because destroying one object can free others in `built`; those then give null
    // and are skipped.
    if (GameObject* o = ref.Get()) DestroyNow(*o);
  }
}

void World::FlushDestroys() {
  // Destroy callbacks may request more destroys; they are handled in this same pass.
  while (!_pendingDestroys.empty() || !_pendingComponentDestroys.empty()) {
    // Swapping lets callbacks add requests to the pending list while this one is walked, and both
    // buffers keep their capacity for later frames.
    _componentDestroyScratch.swap(_pendingComponentDestroys);
    for (Ref<Component>& ref : _componentDestroyScratch) {
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    }
    _componentDestroyScratch.clear();
    _destroyScratch.swap(_pendingDestroys);
    for (Ref<GameObject>& ref : _destroyScratch) {
      if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    _destroyScratch.clear();
  }
}

void World::Retire(Component& component) {
  if (component._destroyed) return;
  // Makes a Destroy of this component from its own OnDisable or OnDestroy return at once, instead
  // of queueing it again.
  component._destroyPending = true;
  _routines.StopAll(component);
  Disable(component);
  if (component._awoken) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
  _routines.StopAll(component);  // OnDestroy may have started one
  component._destroyed = true;
  component.gameObject().ForgetLookups();
}

void World::TearDown(GameObject& object) {
  // Parent first, then children: OnDisable then OnDestroy of every awoken component.
  object._destroyPending = true;
  // The callbacks of the whole subtree run before anything is unlinked or freed, so they can still
  // reach their parent and children.
  for (std::size_t i = 0; i < object._components.size(); ++i) Retire(*object._components[i]);
  for (std::size_t i = 0; i < object._children.size(); ++i) TearDown(*object._children[i]);
}

void World::Unlink(GameObject& object) {
  for (GameObject* child : object._children) Unlink(*child);
  for (const auto& c : object._components) {
    if (_table.Get(c->id()) == c.get()) _table.Remove(*c);
    RemoveFromLists(*c);
  }
  // From here on the object's id no longer leads to it, so a Ref still queued for it gives null.
  _table.Remove(object);
}

void World::DestroyNow(GameObject& object) {
  if (_table.Get(object.id()) != &object) return;
  TearDown(object);
  if (GameObject* parent = object._parent) {
    std::erase(parent->_children, &object);
    object._parent = nullptr;
  }
  Unlink(object);
  // Free the subtree: children are owned by the World's list too.
  struct Collector {
    static void Collect(GameObject& o, std::vector<GameObject*>& out) {
      out.push_back(&o);
      for (GameObject* child : o._children) Collect(*child, out);
    }
  };
  // The pointers are gathered first, because erasing an object also frees the `_children` list
  // that leads to the rest.
  std::vector<GameObject*> doomed;
  Collector::Collect(object, doomed);
  for (GameObject* o : doomed) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [o](const auto& p) { return p.get() == o; });
    // Erasing in place keeps the creation order that Find and DestroyObjectsCreatedSince rely on.
    if (it != _objects.end()) _objects.erase(it);
  }
}

void World::DestroyComponentNow(Component& component) {
  if (component._destroyed) return;
  GameObject& object = component.gameObject();
  Retire(component);
  RemoveFromLists(component);
  _table.Remove(component);
  std::erase(object._contactListeners, &component);
  object.ForgetLookups();
  // This frees the component, so the table, the frame lists and the contact listeners have to drop
  // it first.
  std::erase_if(object._components, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::RemoveFromLists(Component& component) {
  // Called without looking at `_frameCallbacks`, so Remove has to accept a component that is not
  // in the list.
  _components.Remove(component);
  _fixedUpdates.Remove(component);
  _updates.Remove(component);
  _lateUpdates.Remove(component);
}

std::size_t World::frameListSize(Component::ListKind kind) const {
  // Indexed by `kind`, so the order here must follow the values of ListKind.
  const ComponentList* lists[] = {&_components, &_fixedUpdates, &_updates, &_lateUpdates};
  if (kind >= Component::kListCount) return 0;
  const std::vector<Component*>& items = lists[kind]->items();
  return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [](const Component* c) { return c; }));
}

void World::CompactComponents() {
  // Compaction shifts entries, so it must not run while a loop is going through these lists by
  // index.
  _components.Compact();
  _fixedUpdates.Compact();
  _updates.Compact();
  _lateUpdates.Compact();
}

}  // namespace engine

#pragma once
/// `engine::World`: owns every object, component, routine and system of one simulation,
/// with its own time, random generator, log and error count. No global state: several
/// Worlds may run side by side (on different threads, one World per thread).
///
/// Frame order (World::Frame):
///   begin (time) → Starts → fixed steps {FixedUpdate → systems' fixed step (physics and its
///   trigger/collision callbacks) → routines waiting for the step} → Input phase → Starts →
///   Update → routines and delayed calls → Tweens → Animators → LateUpdate → CameraBrain →
///   Render → end-of-frame routines → deferred destroys.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component_list.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/start_queue.h"
#include "engine/core/type_key.h"
#include "engine/routines/scheduler.h"
#include "engine/time/time.h"

namespace engine {

/// Points of a frame at which systems get a call.
enum class FramePhase : std::uint8_t { Input, Tweens, Animators, CameraBrain, Render, EndOfFrame };

/// A per-World service (physics, tweens, cameras, the game's registry...). Created on first
/// `world.Get<T>()` with `T(World&)`, destroyed after every object, in reverse creation order.
class System {
 public:
  virtual ~System() = default;
  /// After FixedUpdate in each fixed step.
  virtual void OnFixedStep() {}
  virtual void OnPhase(FramePhase /*phase*/) {}
};

struct WorldOptions {
  std::uint64_t seed = 1;
  std::string name = "world";
  LogLevel logLevel = LogLevel::Info;
  bool logToStderr = true;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Creates an active object at the origin (under `parent` when given, at the parent's pose).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// Destroys the object and its subtree at the end of the frame (OnDisable/OnDestroy then).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// Destroys at once; meant for teardown code, never for callbacks of the object itself.
  void DestroyImmediate(GameObject& object);

  /// Runs one frame of `unscaledDelta` seconds (see the order above).
  void Frame(float unscaledDelta);
  /// Delivers OnApplicationPause to every awoken component.
  void Pause(bool paused);
  /// Delivers OnApplicationQuit to every awoken component that has not had it yet. Destroying
  /// the World is an application quit: the destructor calls this before any OnDestroy.
  void Quit();

  Time& time() { return _time; }
  const Time& time() const { return _time; }
  Random& random() { return _random; }
  Logger& log() { return _log; }
  ErrorCounter& errors() { return _errors; }
  const ErrorCounter& errors() const { return _errors; }
  RoutineScheduler& routines() { return _routines; }
  const ObjectTable& objects() const { return _table; }
  const std::string& name() const { return _options.name; }

  /// The system of type T, created on first use.
  template <class T>
  T& Get();
  /// The system of type T if it exists.
  template <class T>
  T* TryGet() const;

  /// First live object with this name (roots and children, creation order), or nullptr.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  /// First live component of type T on an active object (inactive ones on request).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  std::size_t objectCount() const { return _objects.size(); }
  /// Live components in the per-frame list `kind` (kFixedUpdateList, kUpdateList or
  /// kLateUpdateList; kAllList: every component), for tests and profiling.
  std::size_t frameListSize(Component::ListKind kind) const;

  /// While a BuildScope is open, Awake/OnEnable of new components wait until the outermost
  /// scope closes, then run in creation order (a copied template is awoken whole).
  class BuildScope {
   public:
    explicit BuildScope(World& world) : _world(world), _mark(world._objectSequence) { ++_world._buildDepth; }
    ~BuildScope() {
      if (--_world._buildDepth == 0) _world.FlushAwake();
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

    /// Destroys at once every object created since this scope opened (a failed build leaves
    /// nothing behind); none of them has been awoken, so no callback runs.
    void DestroyBuilt() { _world.DestroyObjectsCreatedSince(_mark); }

   private:
    World& _world;
    std::uint64_t _mark;
  };

  /// Runs `fn`, catching and reporting any exception as "<callback> of <object> (<type>) failed".
  template <class F>
  void Guard(const Component& component, std::string_view callback, F&& fn) {
    Contain(fn, [&](std::string_view what) { ReportError(&component, callback, what); });
  }
  /// Logs and counts one error caught at a callback boundary (`component` may be null).
  void ReportError(const Component* component, std::string_view callback, std::string_view what);
  /// The same for a system: "<callback> of <system> (<type>) failed: <what>".
  void ReportError(const System& system, std::string_view callback, std::string_view what);

  /// Counts the layer changes of this World's objects: an unchanged count means no object
  /// changed layer in between (physics checks layers only then).
  std::uint64_t layerChanges() const { return _layerChanges; }

  // Used by GameObject and Component.
  void NoteLayerChange() { ++_layerChanges; }
  void OnComponentAdded(Component& component);
  void ApplyActivation(GameObject& root);
  void SetComponentEnabled(Component& component, bool enabled);

 private:
  struct SystemSlot {
    const void* key;
    std::unique_ptr<System> system;
  };

  /// Runs `fn`; an exception of any type goes to `report(what)` instead of escaping.
  template <class F, class R>
  static void Contain(F& fn, R&& report) {
    try {
      fn();
    } catch (const std::exception& error) {
      report(std::string_view(error.what()));
    } catch (...) {
      report(std::string_view("unknown exception"));
    }
  }
  void RunStarts();
  void RunFixedStepOfSystems();
  template <class M>
  void ForEachRunnable(ComponentList& list, M method, std::string_view callback);
  void RemoveFromLists(Component& component);
  void Awaken(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void SetActivationRecursive(GameObject& object, bool parentActive);
  void FlushAwake();
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyObjectsCreatedSince(std::uint64_t sequence);
  void DestroyComponentNow(Component& component);
  /// Stops routines, then OnDisable/OnDestroy (awoken only); the component stays in memory.
  void Retire(Component& component);
  void TearDown(GameObject& object);
  void Unlink(GameObject& object);
  void CompactComponents();
  void RunPhase(FramePhase phase);

  WorldOptions _options;
  Logger _log;
  ErrorCounter _errors;
  Time _time;
  Random _random;
  ObjectTable _table;
  RoutineScheduler _routines;
  std::vector<SystemSlot> _systems;
  std::vector<std::unique_ptr<GameObject>> _objects;  // owned, in creation order
  ComponentList _components{Component::kAllList};     // every component, creation order
  ComponentList _fixedUpdates{Component::kFixedUpdateList};
  ComponentList _updates{Component::kUpdateList};
  ComponentList _lateUpdates{Component::kLateUpdateList};
  StartQueue _starts;
  std::uint64_t _componentSequence = 0;
  std::uint64_t _objectSequence = 0;
  std::vector<Ref<Component>> _awakeQueue;
  std::vector<Ref<GameObject>> _pendingDestroys;
  std::vector<Ref<Component>> _pendingComponentDestroys;
  std::vector<Ref<GameObject>> _destroyScratch;
  std::vector<Ref<Component>> _componentDestroyScratch;
  int _buildDepth = 0;
  std::uint64_t _layerChanges = 0;
};

template <class T>
T& World::Get() {
  if (T* existing = TryGet<T>()) return *existing;
  static_assert(std::is_base_of_v<System, T>, "World systems derive from engine::System");
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  _systems.push_back(SystemSlot{TypeKey<T>(), std::move(system)});
  return ref;
}

template <class T>
T* World::TryGet() const {
  for (const SystemSlot& slot : _systems) {
    if (slot.key == TypeKey<T>()) return static_cast<T*>(slot.system.get());
  }
  return nullptr;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* c : _components.items()) {
    if (!c || c->_destroyPending) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : _components.items()) {
    if (!c || c->_destroyPending) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
}

}  // namespace engine

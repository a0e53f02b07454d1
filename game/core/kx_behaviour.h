#pragma once
/// `KXBehaviour`: base of every game-side scene component. It gives access to the scene
/// registry (game, progress store, resource manager, service root, player controller,
/// camera switcher), a quit-aware destruction hook, one-shot delayed calls and a few
/// small utilities (registry readiness, screen scale factors, the on-screen keyboard).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/keyboard.h"
#include "game/core/registry.h"

namespace Korvath {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace ServiceKit {
class KXManager;
}

class KXBehaviour : public engine::Component {
 public:
  /// UI reference resolution the screen scale factors are measured against.
  static constexpr float kReferenceWidth = 1248.0f;
  static constexpr float kReferenceHeight = 2688.0f;

  /// Set when the application begins to quit.
  bool isQuitting = false;

  // Registry entries (empty until their owner has been created). Each accessor throws
  // MissingObject naming the entry ("registry entry GAME") when the entry is empty: reading it
  // too early or after its owner was destroyed is a programming error, reported and counted at
  // the callback boundary. The TryGet forms return nullptr instead, for code that checks.
  // The accessors are templates so that this header needs only forward declarations.
  template <class T = Game>
  T* game() const {
    return Entry<T>(RegistryEntry::GAME);
  }
  template <class T = DataManager>
  T* dataManager() const {
    return Entry<T>(RegistryEntry::DATAMANAGER);
  }
  template <class T = ResourcesManager>
  T* resourcesManager() const {
    return Entry<T>(RegistryEntry::RESOURCESMANAGER);
  }
  template <class T = ServiceKit::KXManager>
  T* kxManager() const {
    return Entry<T>(RegistryEntry::KXMANAGER);
  }
  /// The kxManager entry is written only by the creation step; this setter does nothing.
  void SetKxManager(engine::Component* /*ignored*/) {}
  template <class T = Player>
  T* player() const {
    return Entry<T>(RegistryEntry::PLAYER);
  }
  template <class T = Cam>
  T* cam() const {
    return Entry<T>(RegistryEntry::CAM);
  }

  /// The entry as T (a registry type or a base of it), or nullptr when the entry is empty.
  template <class T>
  T* TryGet(RegistryEntry entry) const {
    return static_cast<T*>(registry().TryGet(entry));
  }

  /// Runs `lambda` once after `delay` seconds (scaled time unless `unscaleTIme`), on the frame
  /// update of the first frame at which the delay has passed; never inside this call, even
  /// for a delay of 0. Dropped when this component is destroyed or its object deactivated.
  /// An empty `lambda` fails (MissingObject) when the delay expires.
  void InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);

  /// True when GAME, DATAMANAGER, RESOURCESMANAGER, PLAYER and CAM are all present
  /// (KXMANAGER is not tested).
  bool IsInit() const;
  /// Screen width in pixels / 1248.
  float ScreenScaleW() const;
  /// Screen height in pixels / 2688.
  float ScreenScaleH() const;

  /// Opens the on-screen keyboard with `text`; when the user confirms ("done"), `action`
  /// receives the entered text on a later frame. Cancelled or unfocused: nothing is called.
  /// Without a keyboard on the device nothing happens.
  void OpenKeyboard(std::function<void(const std::string&)> action, std::string text,
                    engine::platform::KeyboardType keyboardType = engine::platform::KeyboardType::Default,
                    bool autocorrection = true, bool multiline = false, bool secure = false, bool alert = false,
                    std::string textPlaceholder = "", int characterLimit = 0);

 protected:
  /// Creation step: fills KXMANAGER from the service root's instance while it is empty.
  /// Derived types run this first, then their own step.
  void Awake() override;
  /// Quit step: isQuitting = true.
  void OnApplicationQuit() override;
  /// Destruction step: calls OnDestroyNotQuitting() unless the application is quitting.
  void OnDestroy() override;
  virtual void OnDestroyNotQuitting() {}

  template <class T>
  void SetGame(T* value) {
    registry().Set(RegistryEntry::GAME, value);
  }
  template <class T>
  void SetDataManager(T* value) {
    registry().Set(RegistryEntry::DATAMANAGER, value);
  }
  template <class T>
  void SetResourcesManager(T* value) {
    registry().Set(RegistryEntry::RESOURCESMANAGER, value);
  }
  template <class T>
  void SetPlayer(T* value) {
    registry().Set(RegistryEntry::PLAYER, value);
  }
  template <class T>
  void SetCam(T* value) {
    registry().Set(RegistryEntry::CAM, value);
  }

  KXRegistry& registry() const { return world().Get<KXRegistry>(); }

 private:
  template <class T>
  T* Entry(RegistryEntry entry) const {
    return static_cast<T*>(&registry().Get(entry));
  }

  engine::Routine InvokeCallbackRoutine(float delay, std::function<void()> lambda, bool unscaleTIme);
  engine::Routine KeyboardRoutine();

  std::shared_ptr<engine::platform::KeyboardHandle> _keyboard;
  std::function<void(const std::string&)> _keyboardAction;
};

}  // namespace Korvath

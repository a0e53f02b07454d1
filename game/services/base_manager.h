#pragma once
/// `BaseManager`: base of every service manager. Each manager finds the service root and the
/// cross-promotion box by itself (the scene search), so managers may be created in any order
/// relative to the root. The class-wide entries `KXMANAGER` and `CROSSPROMO` are slots of the
/// World (`ServiceSlots`), never process-wide.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace Korvath::ServiceKit {

class KXManager;
class Ads;
class BaseManager;

/// Which property of the service root a manager fills (the root collects its managers by role,
/// so that it needs no more than a forward declaration of each manager type).
enum class ServiceRole {
  None,
  ABTesting,
  Ads,
  Analytics,
  FB,
  Gdpr,
  I18n,
  Mmp,
  NoInternet,
  PushNotification,
  Rate,
  Request,
  Setting,
  Sound,
  Vibration,
  CrossPromo,
};
inline constexpr int kServiceRoleCount = static_cast<int>(ServiceRole::CrossPromo) + 1;

/// The class-wide entries of the service library, one set per World. Entries are never
/// cleared; an entry reads empty once its component is destroyed.
class ServiceSlots : public engine::System {
 public:
  explicit ServiceSlots(engine::World& /*world*/) {}
  /// `BaseManager.KXMANAGER`.
  engine::Ref<BaseManager> kxManager;
  /// `BaseManager.CROSSPROMO` (the `Ads` box).
  engine::Ref<BaseManager> crossPromo;
};

class BaseManager : public engine::Component {
 public:
  /// Set when the application begins to quit.
  bool isQuitting = false;

  /// The service root (`KXMANAGER`); null until a scene search found it.
  KXManager* kxManager() const;
  /// The setter of `kxManager` does nothing.
  void SetKxManager(KXManager* /*ignored*/) {}
  /// The cross-promotion box (`CROSSPROMO`); null until found. A template so this header needs
  /// only the forward declaration of `Ads`.
  template <class T = Ads>
  T* crossPromo() const {
    return static_cast<T*>(slots().crossPromo.Get());
  }
  void SetCrossPromo(Ads* /*ignored*/) {}

  /// True when both KXMANAGER and CROSSPROMO are present.
  bool IsInit() const;

  /// The root property this manager fills; None for managers the root does not collect.
  virtual ServiceRole serviceRole() const { return ServiceRole::None; }

 protected:
  /// Creation step: the scene search. Derived types that override it run it first.
  void Awake() override;
  /// Quit step: isQuitting = true.
  void OnApplicationQuit() override;
  /// Destruction step: OnDestroyNotQuitting() unless the application is quitting.
  void OnDestroy() override;
  virtual void OnDestroyNotQuitting() {}

  /// Looks for the service root and the cross-promotion box among every object of the World
  /// (inactive ones included, creation order) and stores what it finds; stops once both are known.
  void SceneSearch();

  ServiceSlots& slots() const { return world().Get<ServiceSlots>(); }
};

}  // namespace Korvath::ServiceKit

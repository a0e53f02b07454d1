#pragma once
/// Whether the device has a network it could reach the internet through. Asking sends no
/// traffic: the desktop backend only looks for a network interface (other than loopback) that
/// is up and has an address. Tests install a backend they toggle.

#include <memory>

#include "engine/core/world.h"

namespace engine::platform {

class ReachabilityBackend {
 public:
  virtual ~ReachabilityBackend() = default;
  virtual bool reachable() = 0;
};

/// A non-loopback interface is up, running and has an IPv4 or IPv6 address (getifaddrs).
class DesktopReachability : public ReachabilityBackend {
 public:
  bool reachable() override;
};

/// Reports what the test sets.
class FakeReachability : public ReachabilityBackend {
 public:
  explicit FakeReachability(bool reachable = true) : _reachable(reachable) {}
  bool reachable() override { return _reachable; }
  void SetReachable(bool reachable) { _reachable = reachable; }

 private:
  bool _reachable;
};

/// The World's reachability service; the desktop backend until another is installed.
class Reachability : public System {
 public:
  explicit Reachability(World& /*world*/) : _backend(std::make_unique<DesktopReachability>()) {}
  bool reachable() { return _backend->reachable(); }
  /// Installs `backend` (not null) and returns a reference to it.
  template <class B>
  B& Install(std::unique_ptr<B> backend) {
    B& ref = *backend;
    _backend = std::move(backend);
    return ref;
  }

 private:
  std::unique_ptr<ReachabilityBackend> _backend;
};

}  // namespace engine::platform

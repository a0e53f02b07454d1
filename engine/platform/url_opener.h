#pragma once
/// Opening a web address in the user's browser. Only absolute http:// and https:// addresses
/// are ever handed on; anything else is refused with a warning. The desktop backend runs
/// `xdg-open ADDRESS` directly (posix_spawnp, no shell); tests install a recording backend.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine::platform {

/// True for "http://host..." and "https://host..." (scheme case-insensitive, non-empty host,
/// no spaces or control characters anywhere).
bool IsWebAddress(std::string_view address);

class UrlOpenerBackend {
 public:
  virtual ~UrlOpenerBackend() = default;
  /// Hands a checked web address to the system; false when that failed.
  virtual bool Open(const std::string& address) = 0;
};

/// Starts `xdg-open` with the address as its one argument and does not wait for it.
class XdgOpenBackend : public UrlOpenerBackend {
 public:
  ~XdgOpenBackend() override;
  bool Open(const std::string& address) override;

 private:
  /// Collects the exit status of the openers that have finished (only our own children).
  void ReapFinished();
  std::vector<int> _children;
};

/// Records the addresses it is asked to open.
class RecordingUrlOpener : public UrlOpenerBackend {
 public:
  bool Open(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

class UrlOpener : public System {
 public:
  explicit UrlOpener(World& world);
  /// Opens `address` when it is a web address (see IsWebAddress); otherwise logs a warning
  /// naming it and returns false.
  bool Open(std::string_view address);
  template <class B>
  B& Install(std::unique_ptr<B> backend) {
    B& ref = *backend;
    _backend = std::move(backend);
    return ref;
  }

 private:
  World& _world;
  std::unique_ptr<UrlOpenerBackend> _backend;
};

}  // namespace engine::platform

#pragma once
/// The platform's advertising identifier, asked for asynchronously. The answer carries the
/// identifier, whether the user allows ad tracking, and an error text. Desktop computers have
/// no advertising identifier: the desktop backend answers "" with tracking off.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine::platform {

struct AdvertisingIdAnswer {
  std::string id;
  bool trackingEnabled = false;
  std::string error;
};

class AdvertisingIdBackend {
 public:
  using Callback = std::function<void(const AdvertisingIdAnswer&)>;
  virtual ~AdvertisingIdBackend() = default;
  /// Starts a request; `callback` runs on the main thread, during a later frame or never.
  virtual void Request(Callback callback) = 0;
  /// Called once per frame on the main thread (Input phase) to deliver queued answers.
  virtual void Poll() {}
};

/// The World's advertising-id service.
class AdvertisingId : public System {
 public:
  explicit AdvertisingId(World& world);
  void Request(AdvertisingIdBackend::Callback callback) { _backend->Request(std::move(callback)); }
  template <class B>
  B& Install(std::unique_ptr<B> backend) {
    B& ref = *backend;
    _backend = std::move(backend);
    return ref;
  }
  void OnPhase(FramePhase phase) override {
    if (phase == FramePhase::Input) _backend->Poll();
  }

 private:
  std::unique_ptr<AdvertisingIdBackend> _backend;
};

/// Queues requests and answers them with `answer` on the next frame (the desktop backend uses
/// the "no identifier, tracking off" answer; tests choose theirs).
class QueuedAdvertisingId : public AdvertisingIdBackend {
 public:
  explicit QueuedAdvertisingId(AdvertisingIdAnswer answer = {"", false, "no advertising id on this platform"})
      : _answer(std::move(answer)) {}
  void Request(Callback callback) override { _pending.push_back(std::move(callback)); }
  void SetAnswer(AdvertisingIdAnswer answer) { _answer = std::move(answer); }
  /// Answers every queued request.
  void Poll() override;

 private:
  AdvertisingIdAnswer _answer;
  std::vector<Callback> _pending;
};

}  // namespace engine::platform

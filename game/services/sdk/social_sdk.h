#pragma once
/// The social SDK as the service library sees it: initialise it (with a callback when it is
/// ready and one for when its own screen hides or shows the game) and report the application's
/// activation. The desktop stand-in records the calls in the SDK journal.

#include <functional>
#include <string>

namespace Korvath::ServiceKit::sdk {

class SdkJournal;

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  /// `onInitialized` runs once the SDK is ready (on a later frame). `onGameShown(shown)` runs
  /// when the SDK's screen hides the game (false) and when the game is back (true).
  virtual void Init(const std::string& appId, std::function<void()> onInitialized,
                    std::function<void(bool shown)> onGameShown) = 0;
  virtual void ActivateApp() = 0;
  /// Delivers pending callbacks on the main thread (once per frame).
  virtual void Pump(float /*unscaledSeconds*/) {}
};

/// Desktop stand-in: ready on the first pump after Init; has no screen of its own, so it never
/// hides the game.
class DesktopSocialSdk final : public SocialSdk {
 public:
  explicit DesktopSocialSdk(SdkJournal* journal) : _journal(journal) {}
  bool IsInitialized() const override { return _initialized; }
  void Init(const std::string& appId, std::function<void()> onInitialized,
            std::function<void(bool shown)> onGameShown) override;
  void ActivateApp() override;
  /// Delivers a pending "initialised" answer.
  void Pump(float unscaledSeconds) override;
  int activations() const { return _activations; }

 private:
  SdkJournal* _journal;
  std::function<void()> _onInitialized;
  std::function<void(bool)> _onGameShown;
  bool _pending = false;
  bool _initialized = false;
  int _activations = 0;
};

}  // namespace Korvath::ServiceKit::sdk

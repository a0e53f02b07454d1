#pragma once
/// The on-screen text keyboard of the device. The game opens one with a request and polls
/// the returned handle once per frame until it is no longer active.
/// Backends: the desktop window (SDL text input) and the scripted keyboard of headless runs.

#include <memory>
#include <string>

#include "engine/core/world.h"

namespace engine::platform {

enum class KeyboardType {
  Default,
  ASCIICapable,
  NumbersAndPunctuation,
  URL,
  NumberPad,
  PhonePad,
  NamePhonePad,
  EmailAddress
};

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

struct KeyboardRequest {
  std::string text;
  KeyboardType type = KeyboardType::Default;
  bool autocorrection = true;
  bool multiline = false;
  bool secure = false;
  bool alert = false;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit
};

/// One opened keyboard. `active()` stays true while the user is typing.
class KeyboardHandle {
 public:
  virtual ~KeyboardHandle() = default;
  virtual bool active() const = 0;
  virtual KeyboardStatus status() const = 0;
  /// The text typed so far (the final text once done), cut to the request's character limit.
  virtual std::string text() const = 0;
};

class KeyboardBackend {
 public:
  virtual ~KeyboardBackend() = default;
  /// Opens a keyboard; nullptr when the device has none (or one is already open).
  virtual std::shared_ptr<KeyboardHandle> Open(const KeyboardRequest& request) = 0;
};

/// The World's keyboard service. Without a backend no keyboard opens.
class Keyboard : public System {
 public:
  explicit Keyboard(World& /*world*/) {}
  void SetBackend(std::unique_ptr<KeyboardBackend> backend) { _backend = std::move(backend); }
  KeyboardBackend* backend() const { return _backend.get(); }
  std::shared_ptr<KeyboardHandle> Open(const KeyboardRequest& request);

 private:
  std::unique_ptr<KeyboardBackend> _backend;
};

}  // namespace engine::platform

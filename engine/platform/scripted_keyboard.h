#pragma once
/// A keyboard for headless runs and tests: each Open takes the next scripted answer, which
/// finishes after a number of polls (frames) with its text and status. With no answer left,
/// Open returns no keyboard.

#include <deque>
#include <memory>
#include <string>

#include "engine/platform/keyboard.h"

namespace engine::platform {

struct ScriptedAnswer {
  std::string text;
  KeyboardStatus outcome = KeyboardStatus::Done;
  int activePolls = 1;  // times `active()` reads true before the answer is final
};

class ScriptedKeyboard : public KeyboardBackend {
 public:
  void Push(ScriptedAnswer answer) { _answers.push_back(std::move(answer)); }
  std::shared_ptr<KeyboardHandle> Open(const KeyboardRequest& request) override;
  /// The request of the latest Open, for tests.
  const KeyboardRequest& lastRequest() const { return _lastRequest; }
  int openCount() const { return _openCount; }

 private:
  std::deque<ScriptedAnswer> _answers;
  KeyboardRequest _lastRequest;
  int _openCount = 0;
};

}  // namespace engine::platform

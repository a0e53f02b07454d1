/*
 * Plays back queued answers as keyboards, with the caller's own polling as the clock.
 */
#include "engine/platform/scripted_keyboard.h"

namespace engine::platform {

namespace {
class ScriptedHandle : public KeyboardHandle {
 public:
  ScriptedHandle(ScriptedAnswer answer, int limit) : _answer(std::move(answer)), _limit(limit) {}
  bool active() const override {
    if (_answer.activePolls <= 0) return false;
    // Asking is what moves time on: with activePolls 1, the first call returns true and status()
    // then already gives the outcome.
    --_answer.activePolls;
    return true;
  }
  KeyboardStatus status() const override { return _answer.activePolls > 0 ? KeyboardStatus::Visible : _answer.outcome; }
  std::string text() const override {
    // The limit counts bytes, not characters.
    if (_limit > 0 && static_cast<int>(_answer.text.size()) > _limit) return _answer.text.substr(0, _limit);
    return _answer.text;
  }

 private:
  mutable ScriptedAnswer _answer;
  int _limit;
};
}  // namespace

std::shared_ptr<KeyboardHandle> ScriptedKeyboard::Open(const KeyboardRequest& request) {
  // Recorded even when no answer is left, while openCount counts only the calls that return a
  // handle.
  _lastRequest = request;
  if (_answers.empty()) return nullptr;
  ++_openCount;
  auto handle = std::make_shared<ScriptedHandle>(std::move(_answers.front()), request.characterLimit);
  _answers.pop_front();
  return handle;
}

}  // namespace engine::platform

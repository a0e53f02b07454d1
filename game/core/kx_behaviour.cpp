/*
 * Gives scene components their shared creation, quit and destruction steps, delayed calls, a
 * readiness test, screen scale factors and keyboard input. Delayed calls and keyboard input run as
 * routines started on the component, so their callbacks arrive later and not inside the call that
 * asked for them. The quit step sets a flag that the destruction step reads, so it has to run
 * first for the teardown hook to be skipped.
 */
#include "game/core/kx_behaviour.h"

#include "engine/core/error.h"
#include "engine/platform/screen.h"

namespace Korvath {

void KXBehaviour::Awake() {
  KXRegistry& r = registry();
  if (!r.TryGet(RegistryEntry::KXMANAGER)) r.Set(RegistryEntry::KXMANAGER, r.serviceRootInstance());
}

void KXBehaviour::OnApplicationQuit() { isQuitting = true; }

void KXBehaviour::OnDestroy() {
  if (!isQuitting) OnDestroyNotQuitting();
}

void KXBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
  StartRoutine(InvokeCallbackRoutine(delay, std::move(lambda), unscaleTIme));
}

// The action is taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the first wait.
engine::Routine KXBehaviour::InvokeCallbackRoutine(float delay, std::function<void()> lambda, bool unscaleTIme) {
  // At half time scale, a scaled delay of 2 takes 4 real seconds and an unscaled one takes 2.
  if (unscaleTIme) {
    co_await engine::WaitRealtime{delay};
  } else {
    co_await engine::WaitSeconds{delay};
  }
  if (!lambda) throw engine::MissingObject("action of InvokeCallback on " + name());
  lambda();
}

bool KXBehaviour::IsInit() const {
  const KXRegistry& r = registry();
  for (RegistryEntry e : {RegistryEntry::GAME, RegistryEntry::DATAMANAGER, RegistryEntry::RESOURCESMANAGER,
                          RegistryEntry::PLAYER, RegistryEntry::CAM}) {
    if (!r.TryGet(e)) return false;
  }
  return true;
}

float KXBehaviour::ScreenScaleW() const {
  return static_cast<float>(world().Get<engine::platform::Screen>().width()) / kReferenceWidth;
}

float KXBehaviour::ScreenScaleH() const {
  return static_cast<float>(world().Get<engine::platform::Screen>().height()) / kReferenceHeight;
}

void KXBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, std::string text,
                               engine::platform::KeyboardType keyboardType, bool autocorrection, bool multiline,
                               bool secure, bool alert, std::string textPlaceholder, int characterLimit) {
  _keyboardAction = std::move(action);
  engine::platform::KeyboardRequest request;
  request.text = std::move(text);
  request.type = keyboardType;
  request.autocorrection = autocorrection;
  request.multiline = multiline;
  request.secure = secure;
  request.alert = alert;
  request.placeholder = std::move(textPlaceholder);
  request.characterLimit = characterLimit;
  _keyboard = world().Get<engine::platform::Keyboard>().Open(request);
  if (!_keyboard) return;
  StartRoutine(KeyboardRoutine());
}

engine::Routine KXBehaviour::KeyboardRoutine() {
  // Hold our own reference: a later OpenKeyboard replaces _keyboard.
  const std::shared_ptr<engine::platform::KeyboardHandle> keyboard = _keyboard;
  while (keyboard->active()) co_await engine::NextFrame{};
  // An empty action is accepted and the text dropped, unlike InvokeCallback, where an empty one
  // throws.
  if (keyboard->status() == engine::platform::KeyboardStatus::Done && _keyboardAction)
    _keyboardAction(keyboard->text());
}

}  // namespace Korvath

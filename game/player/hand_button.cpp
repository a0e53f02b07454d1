/*
 * Turns a tap into one HandAbility call on PLAYER and then disables the button until the next
 * OnEnable; Start connects the tap and OnDestroy disconnects it.
 */
#include "game/player/hand_button.h"

#include "engine/core/error.h"
#include "engine/ui/button.h"
#include "game/player/player.h"

namespace Korvath {

void HandButton::OnEnable() {
  if (engine::ui::Button* b = button.Get()) b->interactable = true;
}

void HandButton::Start() {
  engine::ui::Button* b = button.Get();
  if (!b) throw engine::MissingObject("button of " + name());
  b->onClick.Add(this, &HandButton::HandClicked);
  // Remembered so that OnDestroy disconnects the button Start connected, even if `button` has been
  // reassigned since.
  _listened = b;
}

void HandButton::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (engine::ui::Button* b = _listened.Get()) b->onClick.Remove(this, &HandButton::HandClicked);
}

void HandButton::HandClicked() {
  auto* human = dynamic_cast<Player*>(TryGet<APlayer>(RegistryEntry::PLAYER));
  if (!human) throw engine::MissingObject("registry entry PLAYER (the player controller)");
  human->HandAbility(HandID);
  if (engine::ui::Button* b = button.Get()) b->interactable = false;
}

}  // namespace Korvath

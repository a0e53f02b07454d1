/*
 * Shows a banner with a spell's picture and translated name, then hides it again. Labels are
 * translated ahead of time, at start and on each language change, so SetInfo only copies them.
 * SetInfo activates the panel, animates it in and schedules the way out, which ends by
 * deactivating the panel.
 */
#include "game/player/ui_spell_info.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/a_game.h"
#include "game/player/spell_dictionary.h"
#include "game/services/i18n_manager.h"
#include "game/services/kx_manager.h"

namespace Korvath {

namespace {
ServiceKit::I18nManager* Languages(const KXBehaviour& self) {
  const auto* root = self.TryGet<ServiceKit::KXManager>(RegistryEntry::KXMANAGER);
  return root ? root->i18nManager<ServiceKit::I18nManager>() : nullptr;
}
}  // namespace

void UISpellInfo::OnEnable() { HidePanel(); }

void UISpellInfo::Start() {
  TranslateNames();
  if (ServiceKit::I18nManager* languages = Languages(*this)) {
    languages->onChange.Add(this, &UISpellInfo::OnLanguageChanged);
    // Remembers the manager subscribed to, so that OnDestroy unsubscribes from that same one
    // without another lookup. The reference stays empty when there was none.
    _languages = languages;
  }
}

void UISpellInfo::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (auto* languages = static_cast<ServiceKit::I18nManager*>(_languages.Get())) {
    languages->onChange.Remove(this, &UISpellInfo::OnLanguageChanged);
  }
}

void UISpellInfo::OnLanguageChanged() { TranslateNames(); }

// Rebuilds _labels parallel to the spell table, so a spell's index is also its label's index.
// Without a language manager the raw key serves as the label; without a table the list stays
// empty.
void UISpellInfo::TranslateNames() {
  const AGame* root = TryGet<AGame>(RegistryEntry::GAME);
  const SpellDictionary* table = root ? root->spellDictionary.Get() : nullptr;
  const ServiceKit::I18nManager* languages = Languages(*this);
  _labels.clear();
  std::size_t longestName = 0;
  std::size_t longestSprite = 0;
  if (table) {
    for (const SpellData& spell : table->spellData) {
      _labels.push_back(languages ? languages->GetString(spell.name) : spell.name);
      longestName = std::max(longestName, _labels.back().size());
      longestSprite = std::max(longestSprite, spell.sprite.size());
    }
  }
  // The widgets then take any spell without allocating.
  if (engine::ui::Text* text = uiSpellText.Get()) text->text.reserve(longestName);
  if (engine::ui::Image* image = uiSpellImage.Get()) image->sprite.reserve(longestSprite);
}

// Hides at once, without a tween. Alpha 0 also gives the next fade-in its starting point.
void UISpellInfo::HidePanel() {
  engine::ui::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  group->SetAlpha(0.0f);
  group->gameObject().SetActive(false);
}

void UISpellInfo::SetInfo(int currentSpell) {
  const AGame& root = *game<AGame>();
  const SpellDictionary* table = root.spellDictionary.Get();
  if (!table) throw engine::MissingObject("spellDictionary of GAME");
  // The table, the index and the canvas group are all checked before the panel is touched, so a
  // failing call leaves the banner as it was.
  const SpellData& spell = table->At(currentSpell);
  engine::ui::CanvasGroup* group = canvasGroup.Get();
  if (!group) throw engine::MissingObject("canvasGroup of " + name());
  engine::GameObject& panel = group->gameObject();
  panel.SetActive(true);
  engine::ui::DoFade(*group, 1.0f, kShowSeconds);
  // Scale is set to zero first so that the panel grows from nothing; OutBack overshoots full size
  // slightly before settling.
  panel.transform().SetLocalScale(glm::vec3(0.0f));
  engine::tween::DoScale(panel.transform(), 1.0f, kShowSeconds).SetEase(engine::tween::Ease::OutBack);
  if (engine::ui::Image* image = uiSpellImage.Get()) image->sprite = spell.sprite;
  if (engine::ui::Text* text = uiSpellText.Get()) {
    const auto index = static_cast<std::size_t>(currentSpell);
    // Falls back to the key when _labels is shorter than the table, for instance when the table
    // was not available during translation.
    text->text = index < _labels.size() ? _labels[index] : spell.name;
  }
  // The hold is counted from this call, so it includes the time spent appearing. Both callbacks
  // fetch canvasGroup again because it may be gone by the time they run.
  InvokeCallback(kHoldSeconds, [this] {
    engine::ui::CanvasGroup* fading = canvasGroup.Get();
    if (!fading) return;
    engine::tween::DoScale(fading->transform(), 0.0f, kHideSeconds).SetEase(engine::tween::Ease::InBack);
    // Deactivation waits for the fade to finish; done earlier, it would cut the closing animation
    // off.
    engine::ui::DoFade(*fading, 0.0f, kHideSeconds).OnComplete([this] {
      if (engine::ui::CanvasGroup* hidden = canvasGroup.Get()) hidden->gameObject().SetActive(false);
    });
  });
}

}  // namespace Korvath

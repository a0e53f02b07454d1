/*
 * Resolves translation keys against the language tables and keeps on-screen texts in step with the
 * stored language. The chosen code lives in the data manager, so lookups read it afresh on each
 * call and fall back to the default when no table matches it. Elements register themselves on
 * creation and leave on destruction; a language change walks that list before it raises the event.
 */
#include "game/services/i18n_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/services/i18n_resources_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/system_language.h"

namespace Korvath::ServiceKit {

void I18nManager::Awake() {
  BaseManager::Awake();
  if (!i18NResourcesManager) {
    if (KXManager* root = kxManager())
      i18NResourcesManager = root->gameObject().GetComponentInChildren<I18nResourcesManager>(true);
  }
  KXManager* root = kxManager();
  KXDataManager* data = root ? root->dataManager() : nullptr;
  // A later start finds a stored language and leaves the player's choice alone. The system code
  // may have no table; GetLanguage handles that when reading.
  if (data && !data->HasLanguage()) data->SetLanguage(SystemLanguageCode());
}

I18nResourcesManager* I18nManager::Tables() const { return i18NResourcesManager.Get(); }

std::string I18nManager::GetLanguage() const {
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  std::string lang = data ? data->GetLanguage() : std::string(KXDataManager::DEFAULT_LANGUAGE);
  const I18nResourcesManager* tables = Tables();
  // Only the answer falls back; the stored code stays as it is.
  if (!tables || !tables->GetStrings(lang)) return std::string(KXDataManager::DEFAULT_LANGUAGE);
  return lang;
}

std::string I18nManager::GetString(std::string_view key) const {
  const I18nResourcesManager* tables = Tables();
  if (!tables) return std::string(key);
  std::string text = tables->GetString(key, GetLanguage());
  return text.empty() ? std::string(key) : text;
}

std::string I18nManager::GetCurrentStrite() const {
  const I18nResourcesManager* tables = Tables();
  return tables ? tables->GetSprite(GetLanguage()) : std::string();
}

std::vector<std::string> I18nManager::Languages() const {
  const I18nResourcesManager* tables = Tables();
  return tables ? tables->i18ns.Codes() : std::vector<std::string>{};
}

void I18nManager::NextLanguages() {
  const std::vector<std::string> codes = Languages();
  if (codes.empty()) return;
  const std::string current = GetLanguage();
  const auto found = std::find(codes.begin(), codes.end(), current);
  // A current language without a table gives -1, so the next index is 0. With six codes, index 5
  // gives 6 % 6 = 0 and wraps to the first.
  const long i = found == codes.end() ? -1 : static_cast<long>(found - codes.begin());
  KXManager* root = kxManager();
  if (KXDataManager* data = root ? root->dataManager() : nullptr)
    data->SetLanguage(codes[static_cast<std::size_t>((i + 1) % static_cast<long>(codes.size()))]);
  // A snapshot: an element's update may add or remove elements.
  const std::vector<engine::Ref<I18nElement>> elements = _elements;
  for (const auto& element : elements) {
    if (I18nElement* e = element.Get()) e->UpdateText();
  }
  onChange.Raise();
}

void I18nManager::AddElement(I18nElement& element) { _elements.emplace_back(&element); }

void I18nManager::DelElement(I18nElement& element) {
  // References that have gone dead are swept out together with the element itself.
  std::erase_if(_elements, [&](const engine::Ref<I18nElement>& e) { return !e || e.Get() == &element; });
}

void I18nElement::Awake() {
  BaseManager::Awake();
  _text = gameObject().GetComponent<engine::ui::Text>();
  if (!_text) {
    world().log().Error("Text component not found for translation");
    // Without a Text the element never registers, so language changes skip it.
    return;
  }
  // The key must be saved before UpdateText overwrites the text that holds it.
  _key = _text->text;
  UpdateText();
  if (I18nManager* manager = Manager()) manager->AddElement(*this);
}

I18nManager* I18nElement::Manager() const {
  KXManager* root = kxManager();
  return root ? root->i18nManager() : nullptr;
}

void I18nElement::UpdateText() {
  I18nManager* manager = Manager();
  if (engine::ui::Text* text = _text.Get()) text->text = manager ? manager->GetString(_key) : _key;
}

void I18nElement::OnDestroyNotQuitting() {
  if (I18nManager* manager = Manager()) manager->DelElement(*this);
}

}  // namespace Korvath::ServiceKit

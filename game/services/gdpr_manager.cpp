/*
 * Runs the consent dialog from its partner list to the stored choices. Awake builds the partner
 * buttons, hides the screens, puts the game's name into the texts and wires the buttons. Show
 * loads the switches and opens step 1; the buttons then move between steps through ShowStep or end
 * in AcceptAll or ConfirmChoices, which store the consents. Both finish in Close, which hides the
 * screens and runs the action handed to Show.
 */
#include "game/services/gdpr_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/platform/app_info.h"
#include "engine/platform/url_opener.h"
#include "engine/resources/data_node.h"
#include "engine/resources/world_resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/services/i18n_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"

namespace Korvath::ServiceKit {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// The search resumes behind the inserted text, so a name that itself contains the marker cannot
// loop forever. With the name "Nova", "[GAME] and [GAME]" is replaced at 0, searched again from 4,
// and becomes "Nova and Nova". The marker must not be empty.
std::string ReplaceAll(std::string text, std::string_view marker, std::string_view by) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size()))
    text.replace(at, marker.size(), by);
  return text;
}

}  // namespace

// One bad entry rejects the whole list, because the error leaves the function before anything is
// returned.
std::vector<Privacy> ReadPrivacies(const engine::DataNode& node) {
  std::vector<Privacy> list;
  for (const engine::DataNode& item : node.Items()) {
    item.RejectUnknown({"label", "link", "display"});
    Privacy privacy;
    privacy.label = item.Get<std::string>("label");
    if (privacy.label.empty()) item.Child("label").Fail("expected a partner name, got an empty text");
    privacy.link = item.Get<std::string>("link");
    if (!engine::platform::IsWebAddress(privacy.link))
      item.Child("link").Fail("expected an http(s) address, got \"" + privacy.link + "\"");
    privacy.display = item.Optional("display", true);
    list.push_back(std::move(privacy));
  }
  return list;
}

void GdprManager::Awake() {
  BaseManager::Awake();
  engine::World& w = world();
  if (privacies.empty()) {
    engine::Resources& resources = w.Get<engine::WorldResources>().resources();
    // A list already set on the component wins over the resource; when neither exists there are no
    // partner buttons.
    if (resources.Exists(kPartnersResource)) privacies = ReadPrivacies(resources.Load(kPartnersResource));
  }
  // Partner buttons.
  if (engine::GameObject* grid = gridPrivacies.Get()) {
    for (const Privacy& privacy : privacies) {
      // Hidden partners get no button, so positions in _partnerButtons and privacies can differ:
      // with the second of three hidden, button 1 belongs to partner 2, counting from 0.
      if (!privacy.display) continue;
      engine::GameObject& copy = w.Get<engine::Templates>().Instantiate(pfBPrivacy, grid);
      copy.SetActive(true);
      if (auto* label = copy.GetComponentInChildren<engine::ui::Text>(true)) label->text = privacy.label;
      auto* button = copy.GetComponentInChildren<engine::ui::Button>(true);
      if (!button) continue;
      // Copied so that the click handler keeps its own address, whatever later happens to the
      // list.
      const std::string link = privacy.link;
      button->onClick.Add(this, [this, link] { world().Get<engine::platform::UrlOpener>().Open(link); });
      _partnerButtons.emplace_back(button);
    }
  }
  HideAllSteps();
  // The game's name in the texts; again after every change of language.
  for (const auto& text : texts) _markedTexts.push_back(text ? text->text : std::string());
  ReplaceGameMarker();
  KXManager* root = kxManager();
  if (I18nManager* i18n = root ? root->i18nManager() : nullptr)
    i18n->onChange.Add(this, [this] {
      // Takes the wording shown at this moment as the new originals before the marker is replaced
      // again; otherwise ReplaceGameMarker would write the previous language back.
      for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i]) _markedTexts[i] = texts[i]->text;
      ReplaceGameMarker();
    });
  // Buttons.
  if (auto* b = bS1Accept.Get()) b->onClick.Add(this, [this] { AcceptAll(); });
  if (auto* b = bS2Accept.Get()) b->onClick.Add(this, [this] { AcceptAll(); });
  if (auto* b = bS1No.Get()) b->onClick.Add(this, [this] { ShowStep(step2.Get()); });
  if (auto* b = bS2Next.Get()) b->onClick.Add(this, [this] { ShowStep(step3.Get()); });
  if (auto* b = bS3Back.Get()) b->onClick.Add(this, [this] { ShowStep(step2.Get()); });
  if (auto* b = bS3Accept.Get()) b->onClick.Add(this, [this] { ConfirmChoices(); });
}

void GdprManager::ReplaceGameMarker() {
  const std::string& name = world().Get<engine::platform::AppInfo>().facts().productName;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (engine::ui::Text* text = texts[i].Get()) text->text = ReplaceAll(_markedTexts[i], kGameMarker, name);
  }
}

void GdprManager::Show(std::function<void()> action) {
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  // Set without notifying, so that loading the stored choice does not look like a change made by
  // the player.
  if (auto* t = togAnalytics.Get())
    t->SetIsOnWithoutNotify(data ? data->GetGdprAnalytics() : KXDataManager::DEFAULT_GDPR_ANALYTICS);
  if (auto* t = togAds.Get()) t->SetIsOnWithoutNotify(data ? data->GetGdprAds() : KXDataManager::DEFAULT_GDPR_ADS);
  // A second Show before the screens close replaces the earlier action, which then does not run.
  _action = std::move(action);
  ShowStep(step1.Get());
}

void GdprManager::HideAllSteps() {
  SetActive(canvas, false);
  SetActive(step1, false);
  SetActive(step2, false);
  SetActive(step3, false);
}

void GdprManager::ShowStep(engine::GameObject* step) {
  HideAllSteps();
  SetActive(canvas, true);
  if (step) step->SetActive(true);
}

void GdprManager::AcceptAll() {
  KXManager* root = kxManager();
  if (KXDataManager* data = root ? root->dataManager() : nullptr) {
    data->SetGdprAnalytics(true);
    data->SetGdprAds(true);
  }
  Close();
}

void GdprManager::ConfirmChoices() {
  KXManager* root = kxManager();
  // Without a data manager nothing is stored, yet the screens still close and the waiting action
  // still runs.
  if (KXDataManager* data = root ? root->dataManager() : nullptr) {
    data->SetGdprAnalytics(togAnalytics ? togAnalytics->isOn() : KXDataManager::DEFAULT_GDPR_ANALYTICS);
    data->SetGdprAds(togAds ? togAds->isOn() : KXDataManager::DEFAULT_GDPR_ADS);
  }
  Close();
}

void GdprManager::Close() {
  HideAllSteps();
  // The action is taken out of the member before it is called, so it runs once and may itself call
  // Show: the new action is not wiped, and the screens, hidden beforehand, stay open.
  std::function<void()> action = std::exchange(_action, nullptr);
  if (action) action();
}

}  // namespace Korvath::ServiceKit

#pragma once
/// `GdprManager`: the consent screens. Step 1 offers to accept everything or to choose; step 2
/// explains the adverts and offers to accept or to see the details; step 3 has one switch for
/// analytics and one for personalised adverts, and a button per advertising partner that opens
/// its privacy page. Accepting stores both consents true; confirming step 3 stores the two
/// switches. The screens open only through Show (the settings panel, via the ads manager).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/services/base_manager.h"

namespace engine {
class DataNode;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Korvath::ServiceKit {

/// One advertising or measurement partner.
struct Privacy {
  std::string label;
  /// Its privacy page (an absolute http(s) address).
  std::string link;
  /// Whether it gets a button on step 3.
  bool display = true;
  bool operator==(const Privacy&) const = default;
};

/// Reads the partner list: an array of {"label", "link", "display"} (display optional, true).
/// Throws DataError for a missing label, a link that is not an http(s) address, unknown keys.
std::vector<Privacy> ReadPrivacies(const engine::DataNode& node);

class GdprManager : public BaseManager {
 public:
  /// Resource holding the partner list when `privacies` is left empty.
  static constexpr std::string_view kPartnersResource = "Gdpr/Partners";
  /// The marker that stands for the game's name in `texts`.
  static constexpr std::string_view kGameMarker = "[GAME]";

  // Scene references.
  engine::Ref<engine::GameObject> canvas;
  /// Template (engine::Templates name) of one partner button: a Button with a Text below it.
  std::string pfBPrivacy;
  engine::Ref<engine::GameObject> gridPrivacies;
  engine::Ref<engine::GameObject> step1, step2, step3;
  engine::Ref<engine::ui::Button> bS1Accept, bS1No, bS2Accept, bS2Next, bS3Accept, bS3Back;
  engine::Ref<engine::ui::Toggle> togAnalytics, togAds;
  /// Texts in which "[GAME]" stands for the game's product name.
  std::vector<engine::Ref<engine::ui::Text>> texts;
  /// The partners (loaded from kPartnersResource at creation when empty).
  std::vector<Privacy> privacies;

  ServiceRole serviceRole() const override { return ServiceRole::Gdpr; }

  /// Opens step 1 with the switches set from the stored consents; `action` runs when the
  /// screens close.
  void Show(std::function<void()> action);
  void HideAllSteps();
  /// Hides everything, then shows the canvas and `step`.
  void ShowStep(engine::GameObject* step);
  /// The partner buttons made at creation, in list order.
  const std::vector<engine::Ref<engine::ui::Button>>& partnerButtons() const { return _partnerButtons; }

 protected:
  void Awake() override;

 private:
  void AcceptAll();
  void ConfirmChoices();
  void Close();
  void ReplaceGameMarker();

  std::function<void()> _action;
  std::vector<engine::Ref<engine::ui::Button>> _partnerButtons;
  /// `texts` as written (with their markers), so that a language change can be redone.
  std::vector<std::string> _markedTexts;
};

}  // namespace Korvath::ServiceKit

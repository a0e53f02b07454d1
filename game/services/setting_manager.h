#pragma once
/// `SettingManager`: the settings panel. Toggle buttons for sound effects, music and vibration
/// (each shown only when the configuration enables it), a language button (only with more than
/// one language), a data-privacy button, a close button, and the version line, whose double tap
/// (two taps within 0.3 s of scaled time) opens the ad SDK's mediation debugger.
///
/// The panel is usually hidden at start: its creation step runs when it is first shown.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "game/services/base_manager.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Korvath::ServiceKit {

class SettingManager : public BaseManager {
 public:
  /// Tint of a toggle that is on, and of one that is off.
  static constexpr glm::vec4 COLOR_ON{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 COLOR_OFF{0.7f, 0.7f, 0.7f, 1.0f};
  /// Longest gap (scaled seconds) between the two taps that open the mediation debugger.
  static constexpr float kDebuggerTapSeconds = 0.3f;

  // Scene references.
  engine::Ref<engine::ui::Button> bClose, bDataPrivacy, bSoundEffect, bSoundMusic, bVibration, bLang, bVersion;
  /// The group holding the toggle and language buttons.
  engine::Ref<engine::GameObject> panelBts;
  /// The panel's body.
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::ui::Text> tVersion;

  ServiceRole serviceRole() const override { return ServiceRole::Setting; }

  /// Shows the panel.
  void Show();
  /// Tints each enabled toggle from its stored value.
  void Refresh();
  /// "v<app version>  sdk<library version>", then " (<A/B sample>)" when the sample is not empty.
  std::string VersionLine() const;

 protected:
  /// Creation step: toggles shown as configured, language button hidden, version line written,
  /// the version line's taps wired.
  void Awake() override;
  /// First frame: language button, the group's visibility, the buttons, one refresh.
  void Start() override;

 private:
  void OnVersionTap();
  void RefreshFlag();

  double _versionLastClick = 0.0;
  bool _versionTapped = false;
};

}  // namespace Korvath::ServiceKit

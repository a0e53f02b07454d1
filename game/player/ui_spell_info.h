#pragma once
/// `UISpellInfo`: the spell banner the in-match menu holds (`uiSpellInfo`). SetInfo(s) shows the
/// panel (the canvas group's object), fades it in over 0.2 s while it scales up from 0 with an
/// out-back ease, shows spell s's picture and name (translated, through the service library's
/// language tables when present), and 1 s of scaled time later scales it down and fades it out
/// over 0.5 s, hiding the panel when the fade ends. A second cast meanwhile restarts the fade-in
/// and schedules its own fade-out; the first fade-out still runs at its time.
///
/// The component sits on an object that stays shown (the panel is a child group), so that its
/// delayed fade-outs outlive the panel's hiding.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace Korvath {

class UISpellInfo : public KXBehaviour {
 public:
  static constexpr float kShowSeconds = 0.2f;
  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kHideSeconds = 0.5f;

  /// Scene references: the announcement panel, its picture and its text.
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::Image> uiSpellImage;
  engine::Ref<engine::ui::Text> uiSpellText;

  /// Announces spell `currentSpell` of GAME's spell table (ArgumentOutOfRange("currentSpell")
  /// outside it).
  void SetInfo(int currentSpell);

  /// Listener of the language service's onChange: the names are translated again.
  void OnLanguageChanged();

 protected:
  /// The panel starts hidden and transparent.
  void OnEnable() override;
  /// Translates the spell names once and follows language changes.
  void Start() override;
  void OnDestroy() override;

 private:
  void HidePanel();
  void TranslateNames();

  /// The text shown for each spell of the table, by index.
  std::vector<std::string> _labels;
  engine::Ref<engine::Component> _languages;
};

}  // namespace Korvath

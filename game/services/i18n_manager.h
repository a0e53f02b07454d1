#pragma once
/// `I18nManager`: the player's language (chosen once from the system language, then changed
/// with the settings panel's language button) and text lookups in it. `I18nElement` sits on a
/// Text whose content is a translation key and rewrites it whenever the language changes.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/services/base_manager.h"

namespace engine::ui {
class Text;
}

namespace Korvath::ServiceKit {

class I18nResourcesManager;
class I18nElement;

class I18nManager : public BaseManager {
 public:
  /// The language tables (set in the scene; found below the root when left empty).
  engine::Ref<I18nResourcesManager> i18NResourcesManager;
  /// Raised after the language changed (and every element was rewritten).
  engine::Event<> onChange{"onChange"};

  ServiceRole serviceRole() const override { return ServiceRole::I18n; }

  /// The translation of `key` in the current language; `key` itself when it is missing or empty.
  std::string GetString(std::string_view key) const;
  /// The stored language when a table exists for it, else "EN".
  std::string GetLanguage() const;
  /// The flag sprite of GetLanguage().
  std::string GetCurrentStrite() const;
  /// Switches to the next language in table order (wrapping round), rewrites every element,
  /// raises onChange.
  void NextLanguages();
  /// Language codes in table order.
  std::vector<std::string> Languages() const;

  void AddElement(I18nElement& element);
  void DelElement(I18nElement& element);
  std::size_t elementCount() const { return _elements.size(); }

 protected:
  /// Creation step: the scene search, then, when no language was ever stored, the system
  /// language's code is stored.
  void Awake() override;

 private:
  I18nResourcesManager* Tables() const;

  std::vector<engine::Ref<I18nElement>> _elements;
};

class I18nElement : public BaseManager {
 public:
  /// Always false: the engine has one text component.
  bool usingTMPro = false;

  const std::string& key() const { return _key; }
  /// Sets the text to the translation of the key.
  void UpdateText();

 protected:
  /// Creation step: the scene search; the Text of this object (an error line without one); its
  /// current content becomes the key; the text is translated; the element registers.
  void Awake() override;
  void OnDestroyNotQuitting() override;

 private:
  I18nManager* Manager() const;

  std::string _key;
  engine::Ref<engine::ui::Text> _text;
};

}  // namespace Korvath::ServiceKit

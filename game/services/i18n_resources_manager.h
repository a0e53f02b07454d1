#pragma once
/// `I18nResourcesManager`: the language tables (I18nTables: "I18n/<code>" completed by
/// "I18nBase/<code>") and the flags ("Sprites/I18n/<code>"), loaded when it is created.

#include <string>
#include <string_view>

#include "game/core/kx_behaviour.h"
#include "game/services/i18n_tables.h"

namespace Korvath::ServiceKit {

class I18nResourcesManager : public KXBehaviour {
 public:
  static constexpr std::string_view kFlagFolder = "Sprites/I18n/";

  /// The tables by language code, in load order.
  I18nTables i18ns;

  /// The table of `lang`, or null when unknown.
  const I18nStrings* GetStrings(std::string_view lang) const { return i18ns.Find(lang); }
  /// The text of `key` in `lang`; `key` itself when the language or the key is unknown.
  std::string GetString(std::string_view key, std::string_view lang) const;
  /// The flag's sprite name ("Sprites/I18n/FR"); "" when no flag image is shipped for `lang`.
  std::string GetSprite(std::string_view lang) const;

 protected:
  /// Loads every table through the World's resources (a bad table fails this step, naming it).
  void Awake() override;
};

}  // namespace Korvath::ServiceKit

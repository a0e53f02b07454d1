#pragma once
/// The language tables: one table of translated texts per language, read from the resource
/// folder "I18n" (resource "I18n/FR" is the French table: a JSON object of key -> text), each
/// completed by the optional base table "I18nBase/<code>" (the service library's own texts),
/// whose keys fill only what the language's table lacks. Languages come in resource-name
/// order (DE, EN, ES, FR, PT, RU), which is the order the language button cycles through.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class DataNode;
class Resources;
}  // namespace engine

namespace Korvath::ServiceKit {

using I18nStrings = std::map<std::string, std::string, std::less<>>;

class I18nTables {
 public:
  /// Loads every table under `resources`; a table that is not an object of texts throws
  /// DataError naming its file and key.
  static I18nTables Load(engine::Resources& resources);

  /// Language codes in table order.
  std::vector<std::string> Codes() const;
  std::size_t size() const { return _tables.size(); }
  /// The table of `code`, or null when there is none.
  const I18nStrings* Find(std::string_view code) const;
  /// Adds or replaces a table (tests, tools).
  void Set(std::string code, I18nStrings strings);

 private:
  std::vector<std::pair<std::string, I18nStrings>> _tables;
};

/// Reads one table: a JSON object whose every member is a text. Throws DataError.
I18nStrings ReadI18nStrings(const engine::DataNode& node);

}  // namespace Korvath::ServiceKit

/*
 * Builds one merged table per language from two resource folders and finds them by code. The
 * tables sit in a vector rather than a map, so load order is kept and Codes reports it; lookups
 * are linear scans over a handful of entries.
 */
#include "game/services/i18n_tables.h"

#include "engine/resources/data_node.h"
#include "engine/resources/resources.h"

namespace Korvath::ServiceKit {
namespace {

constexpr std::string_view kFolder = "I18n";
constexpr std::string_view kBaseFolder = "I18nBase/";

}  // namespace

I18nStrings ReadI18nStrings(const engine::DataNode& node) {
  if (!node.IsObject()) node.Fail(std::string("expected an object of texts, got ") + std::string(node.KindName()));
  I18nStrings strings;
  for (auto& [key, value] : node.Members()) strings.emplace(key, value.As<std::string>());
  return strings;
}

I18nTables I18nTables::Load(engine::Resources& resources) {
  I18nTables tables;
  for (const std::string& path : resources.ListFolder(kFolder)) {
    // Drops the folder and its slash: "I18n/FR" minus 4 + 1 characters leaves "FR".
    std::string code = path.substr(kFolder.size() + 1);
    I18nStrings strings = ReadI18nStrings(resources.Load(path));
    const std::string basePath = std::string(kBaseFolder) + code;
    // A key the language holds with an empty text counts as present, so the base does not fill it.
    if (resources.Exists(basePath)) {
      // The language's own texts win; the base only fills what they lack.
      for (auto& [key, text] : ReadI18nStrings(resources.Load(basePath))) strings.try_emplace(key, std::move(text));
    }
    tables._tables.emplace_back(std::move(code), std::move(strings));
  }
  return tables;
}

std::vector<std::string> I18nTables::Codes() const {
  std::vector<std::string> codes;
  codes.reserve(_tables.size());
  for (const auto& [code, strings] : _tables) codes.push_back(code);
  return codes;
}

// The pointer refers into the vector, so a later Set that appends a table can invalidate it.
const I18nStrings* I18nTables::Find(std::string_view code) const {
  for (const auto& [c, strings] : _tables) {
    if (c == code) return &strings;
  }
  return nullptr;
}

void I18nTables::Set(std::string code, I18nStrings strings) {
  for (auto& [c, s] : _tables) {
    if (c == code) {
      // Replacing in place keeps the language's position in the order.
      s = std::move(strings);
      return;
    }
  }
  _tables.emplace_back(std::move(code), std::move(strings));
}

}  // namespace Korvath::ServiceKit

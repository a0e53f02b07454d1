/*
 * Appends each call as a JSON object on a line of its own, stamped with the current frame; Open
 * must succeed first.
 */
#include "game/services/sdk/sdk_journal.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <system_error>

namespace Korvath::ServiceKit::sdk {

bool SdkJournal::Open(const std::filesystem::path& directory) {
  // Allows a second Open: a file stream that is still open refuses another file.
  _out.close();
  _file = directory / kFileName;
  std::error_code error;
  // The error is left unread because a missing directory makes the open below fail.
  std::filesystem::create_directories(directory, error);
  _out.open(_file, std::ios::app);
  if (!_out) {
    _world.log().Warn(fmt::format("{}: cannot write the SDK journal; its lines are dropped", _file.string()));
    return false;
  }
  return true;
}

void SdkJournal::Write(std::string_view sdk, std::string_view call, std::initializer_list<JournalField> fields) {
  if (!_out.is_open()) return;
  // The ordered type keeps insertion order; plain `json` would sort the keys.
  nlohmann::ordered_json line;
  line["frame"] = _world.time().frameCount();
  line["sdk"] = sdk;
  line["call"] = call;
  for (const JournalField& field : fields) {
    std::visit([&](const auto& v) { line[std::string(field.key)] = v; }, field.value);
  }
  // Texts from outside (ad unit ids, event names) may hold any bytes: replace invalid UTF-8.
  _out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  _out.flush();
  ++_lines;
}

}  // namespace Korvath::ServiceKit::sdk

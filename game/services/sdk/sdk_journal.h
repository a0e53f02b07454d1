#pragma once
/// `SdkJournal`: what the desktop stand-ins of the phone SDKs receive, one JSON object per line
/// in `events.jsonl` of the save directory, so a run can be inspected afterwards:
///   {"frame":12,"sdk":"ads","call":"show_interstitial","ad_unit":"house-interstitial"}
/// Keys after "frame", "sdk" and "call" are the call's own, in the order given. Secrets (tokens,
/// keys) are never written: stand-ins record whether one was set, not its value.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/world.h"

namespace Korvath::ServiceKit::sdk {

/// One key and value of a journal line.
struct JournalField {
  using Value = std::variant<bool, std::int64_t, double, std::string>;
  JournalField(std::string_view k, bool v) : key(k), value(v) {}
  JournalField(std::string_view k, int v) : key(k), value(static_cast<std::int64_t>(v)) {}
  JournalField(std::string_view k, std::int64_t v) : key(k), value(v) {}
  JournalField(std::string_view k, double v) : key(k), value(v) {}
  JournalField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
  JournalField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
  std::string_view key;
  Value value;
};

class SdkJournal : public engine::System {
 public:
  static constexpr std::string_view kFileName = "events.jsonl";

  explicit SdkJournal(engine::World& world) : _world(world) {}

  /// Appends to `<directory>/events.jsonl` from now on (the file is created when missing).
  /// Returns false, with a warning naming the file, when it cannot be opened; lines are then dropped.
  bool Open(const std::filesystem::path& directory);
  bool isOpen() const { return _out.is_open(); }
  const std::filesystem::path& file() const { return _file; }

  /// Writes one line (flushed at once); nothing when the journal is not open.
  void Write(std::string_view sdk, std::string_view call, std::initializer_list<JournalField> fields = {});

  /// Lines written since the journal was opened.
  std::uint64_t lineCount() const { return _lines; }

 private:
  engine::World& _world;
  std::filesystem::path _file;
  std::ofstream _out;
  std::uint64_t _lines = 0;
};

}  // namespace Korvath::ServiceKit::sdk

/*
 * Turns a file or a text into a DataDocument, refusing bad input with a DataError. LoadJsonFile
 * checks the file's status, reads its bytes in chunks and hands them to ParseJsonText, which
 * parses with a StructureCheck listening to the parser's events. The check throws from inside the
 * parse, so a duplicate key or too deep nesting is reported at its own path, while the library's
 * own errors are caught and reported at "$".
 */
#include "engine/resources/json_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/resources/data_error.h"
#include "engine/resources/json_path.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

std::string TooLarge(std::uintmax_t bytes) {
  return fmt::format("file is {} bytes, larger than the {} MiB limit", bytes, kMaxDataBytes >> 20);
}

/// Turns "[json.exception.parse_error.101] parse error at line 1, column 7: ..." into
/// "invalid JSON at line 1, column 7: ...".
std::string ParseProblem(std::string_view what) {
  if (what.starts_with("[json.exception.")) {
    const auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  constexpr std::string_view kParseError = "parse error ";
  if (what.starts_with(kParseError)) {
    what.remove_prefix(kParseError.size());
    return fmt::format("invalid JSON {}", what);
  }
  return fmt::format("invalid JSON: {}", what);
}

/// Follows the parser's events to know the JSON path of each value, so that duplicate keys
/// and too deep nesting can be reported where they are.
class StructureCheck {
 public:
  explicit StructureCheck(const std::string& file) : _file(file) {}

  // Keeps one frame per open container, so the innermost one is at the back and the stack size is
  // the current depth.
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start: {
        // Taken before the push, while the back frame is still the parent; for an array parent
        // this also moves its index on.
        std::string path = NextChildPath();
        // Counts the containers already open: with a limit of 64, the 64th is opened while 63 are
        // open and passes, the 65th is refused.
        if (_frames.size() >= kMaxDataDepth) {
          throw DataError(_file, std::move(path), fmt::format("nested deeper than {} levels", kMaxDataDepth));
        }
        _frames.push_back(Frame{event == Json::parse_event_t::array_start, std::move(path), 0, {}, {}});
        break;
      }
      case Json::parse_event_t::key: {
        Frame& object = _frames.back();
        // Remembered because a container that follows as this key's value takes its path from it.
        object.key = parsed.get_ref<const std::string&>();
        if (!object.keys.insert(object.key).second) {
          throw DataError(_file, JsonPathKey(object.path, object.key), "duplicate key");
        }
        break;
      }
      case Json::parse_event_t::value:
        // Plain values move the array index on here, containers do so in NextChildPath. In `[5,
        // {"a": 1, "a": 2}]` the 5 raises the index to 1, the object gets "$[1]" and the second
        // key fails at "$[1].a".
        if (!_frames.empty() && _frames.back().isArray) ++_frames.back().nextIndex;
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        _frames.pop_back();
        break;
    }
    // Returning true tells the parser to keep the value.
    return true;
  }

 private:
  struct Frame {
    bool isArray;
    std::string path;
    std::size_t nextIndex;
    std::string key;
    // Keys seen so far in this object only, so the same key may appear again in a nested or
    // sibling object.
    std::unordered_set<std::string> keys;
  };

  /// The path of the value about to start inside the innermost open container.
  std::string NextChildPath() {
    if (_frames.empty()) return "$";
    Frame& parent = _frames.back();
    if (parent.isArray) return JsonPathIndex(parent.path, parent.nextIndex++);
    return JsonPathKey(parent.path, parent.key);
  }

  // A reference, so the string must outlive the check and keep its value while parsing runs.
  const std::string& _file;
  std::vector<Frame> _frames;
};

}  // namespace

DataDocument ParseJsonText(std::string file, std::string_view text) {
  if (text.size() > kMaxDataBytes) throw DataError(std::move(file), "$", TooLarge(text.size()));
  // `file` is moved from only after the parse has ended or failed, since the check still reads it
  // until then.
  StructureCheck check(file);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end(), [&check](int depth, Json::parse_event_t event, Json& parsed) {
      return check(depth, event, parsed);
    });
  } catch (const Json::exception& error) {
    throw DataError(std::move(file), "$", ParseProblem(error.what()));
  }
  return DataDocument(std::move(file), std::move(root));
}

DataDocument LoadJsonFile(const std::filesystem::path& file) {
  std::string name = file.generic_string();
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // Tested before `error`, which may be set for a missing file too and would then give the more
  // general message.
  if (status.type() == std::filesystem::file_type::not_found) throw DataError(std::move(name), "$", "file not found");
  if (error) throw DataError(std::move(name), "$", "cannot read file: " + error.message());
  if (status.type() != std::filesystem::file_type::regular) throw DataError(std::move(name), "$", "not a regular file");

  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(std::move(name), "$", fmt::format("cannot read file: {}", std::strerror(errno)));
  // Read at most one byte past the limit, so that a file growing while it is read is still caught.
  std::string text;
  std::vector<char> chunk(std::size_t{1} << 16);
  // A short read ends the loop with its bytes still in `chunk`. For a file of 100,000 bytes the
  // loop appends 65,536 and the line with gcount() adds the last 34,464.
  while (text.size() <= kMaxDataBytes && in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
    text.append(chunk.data(), chunk.size());
  }
  if (in.bad()) throw DataError(std::move(name), "$", fmt::format("cannot read file: {}", std::strerror(errno)));
  // When the loop stopped because the limit was passed, the last chunk is already in `text`; the
  // condition keeps it from being appended twice.
  if (text.size() <= kMaxDataBytes) text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxDataBytes) {
    // Reports the size of the whole file, as reading stopped early; if that query fails, the bytes
    // read so far are given.
    const auto size = std::filesystem::file_size(file, error);
    throw DataError(std::move(name), "$", TooLarge(error ? text.size() : size));
  }
  return ParseJsonText(std::move(name), text);
}

}  // namespace engine

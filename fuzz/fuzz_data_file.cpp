/// Feeds arbitrary bytes to the data-file parser and walks whatever parses with DataNode, calling
/// every accessor on every value. The only acceptable failure is a DataError whose message is
/// "<file>: <json path>: <problem>"; anything else (another exception, a crash, a sanitizer
/// report, a message of the wrong shape) is a bug.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace {

constexpr std::string_view kFile = "fuzz.json";

enum class Side { Player = 0, Enemy = 1 };
constexpr std::array<engine::EnumName<Side>, 2> kSides = {{{"Player", Side::Player}, {"Enemy", Side::Enemy}}};

[[noreturn]] void Bug(std::string_view what) {
  std::fprintf(stderr, "fuzz_data_file: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void CheckError(const engine::DataError& error, std::string_view pathPrefix) {
  if (error.file() != kFile) Bug("error names the wrong file: " + error.file());
  if (!error.path().starts_with(pathPrefix))
    Bug("error path " + error.path() + " is not under " + std::string(pathPrefix));
  if (error.problem().empty()) Bug("error without a problem at " + error.path());
  const std::string expected = error.file() + ": " + error.path() + ": " + error.problem();
  if (expected != error.what()) Bug(std::string("malformed message: ") + error.what());
}

/// Runs `read`, accepting only a well-formed DataError about `node` or below.
template <class Read>
void Try(const engine::DataNode& node, Read read) {
  try {
    read();
  } catch (const engine::DataError& error) {
    CheckError(error, node.path());
  }
}

void Walk(const engine::DataNode& node) {
  Try(node, [&] { (void)node.AsInt(); });
  Try(node, [&] { (void)node.AsFloat(); });
  Try(node, [&] { (void)node.AsString(); });
  Try(node, [&] { (void)node.AsBool(); });
  Try(node, [&] { (void)node.As<std::uint8_t>(); });
  Try(node, [&] { (void)node.As<float>(); });
  Try(node, [&] { (void)node.AsEnum(kSides); });
  Try(node, [&] { node.RequireRange(-10, 10); });
  Try(node, [&] { node.RequireRange(-0.5, 0.5); });
  Try(node, [&] { node.RequireSize(1, 3); });
  Try(node, [&] { (void)node.At(0); });
  Try(node, [&] { (void)node.Get<int>("speed"); });
  Try(node, [&] { (void)node.Optional("name", "none"); });
  Try(node, [&] { node.RejectUnknown({"name", "speed"}); });
  if (node.IsArray()) {
    if (node.Size() != node.Items().size()) Bug("Size and Items disagree at " + node.path());
    for (const auto& item : node.Items()) Walk(item);
  } else if (node.IsObject()) {
    if (node.Size() != node.Members().size()) Bug("Size and Members disagree at " + node.path());
    for (const auto& [key, value] : node.Members()) {
      if (!node.Has(key) || node.Child(key).path() != value.path()) Bug("member lookup disagrees at " + value.path());
      Walk(value);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::DataDocument document = engine::ParseJsonText(std::string(kFile), text);
    Walk(document.Root());
  } catch (const engine::DataError& error) {
    CheckError(error, "$");
  }
  return 0;
}

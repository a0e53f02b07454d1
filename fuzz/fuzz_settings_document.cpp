/// Feeds arbitrary bytes to the settings-document parser (a reply from the network) and applies
/// whatever parses to a configuration record. The only acceptable failure is a DataError whose
/// message starts with the source name; anything else (another exception, a crash, a sanitizer
/// report) is a bug. The configuration written from a parsed document must read back unchanged
/// and without its secret.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "game/services/kx_config_file.h"
#include "game/services/settings_document.h"

namespace {

[[noreturn]] void Bug(std::string_view what) {
  std::fprintf(stderr, "fuzz_settings_document: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto document = Korvath::ServiceKit::ParseSettingsDocument("reply", text);
    Korvath::ServiceKit::KXConfig config;
    Korvath::ServiceKit::ServiceSecrets secrets;
    Korvath::ServiceKit::ApplySettingsDocument(document, config, secrets);
    // What the import writes must read back as the same record, without the secret.
    const std::string written = Korvath::ServiceKit::KXConfigJsonText(config);
    if (written.find("MmpAdjustAppToken") != std::string::npos) Bug("the secret's key reached the committed file");
    Korvath::ServiceKit::KXConfig back;
    try {
      back = Korvath::ServiceKit::ParseKXConfig(engine::ParseJsonText("kxconfig.json", written).Root());
    } catch (const engine::DataError& error) {
      Bug(std::string("the written configuration does not read back: ") + error.what());
    }
    back.MmpAdjustAppToken = config.MmpAdjustAppToken;
    if (!(back == config)) Bug("the written configuration reads back different");
  } catch (const engine::DataError& error) {
    if (std::string_view(error.what()).rfind("reply: ", 0) != 0) Bug(error.what());
  } catch (const std::exception& error) {
    Bug(error.what());
  }
  return 0;
}

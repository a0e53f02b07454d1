/*
 * Collects machine facts from uname and /proc, and keeps the installation's id in a small file.
 * ProcField picks single values out of the /proc text, and Trim cleans both those values and the
 * stored id. The id is written to a temporary file and then renamed into place, so an interrupted
 * write does not leave a half-written id under the real name.
 */
#include "engine/platform/device.h"

#include <sys/utsname.h>

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/platform/uuid.h"

namespace engine::platform {
namespace {

constexpr const char* kIdFile = "device_id";

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

/// The value after "name:" on the first line of `file` that starts with `name`.
std::string ProcField(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Only the start of the line is compared, so the padding between a name and its colon does not
    // matter.
    if (line.compare(0, name.size(), name) != 0) continue;
    const auto colon = line.find(':');
    if (colon != std::string::npos) return Trim(line.substr(colon + 1));
  }
  return {};
}

}  // namespace

DeviceFacts ReadDesktopDeviceFacts() {
  DeviceFacts facts;
  utsname names{};
  if (uname(&names) == 0) {
    facts.model = fmt::format("{} desktop", names.machine);
    facts.osVersion = fmt::format("{} {}", names.sysname, names.release);
  }
  const std::string memory = ProcField("/proc/meminfo", "MemTotal");  // "16318480 kB"
  // strtoll stops at the " kB" suffix; 16318480 kB becomes 15936 MB.
  if (!memory.empty()) facts.memoryMb = static_cast<int>(std::strtoll(memory.c_str(), nullptr, 10) / 1024);
  facts.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  const std::string mhz = ProcField("/proc/cpuinfo", "cpu MHz");
  // Rounded rather than cut, so 2399.998 reads as 2400.
  if (!mhz.empty()) facts.processorFrequencyMhz = static_cast<int>(std::lround(std::strtod(mhz.c_str(), nullptr)));
  facts.processorType = ProcField("/proc/cpuinfo", "model name");
  return facts;
}

std::string LoadOrCreateInstallationId(const std::filesystem::path& directory, Logger& log) {
  const std::filesystem::path file = directory / kIdFile;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string id = Trim(text.str());
    // Trim has already removed the newline that the write below puts after the id.
    if (IsUuidText(id)) return id;
    log.Warn(fmt::format("device id file '{}' is damaged; a new device id replaces it", file.generic_string()));
  }
  std::string id = NewUuidV4();
  // A failure here is not checked on its own: the temporary file then cannot be opened, and the
  // flush test below reports it.
  std::filesystem::create_directories(directory, ec);
  const std::filesystem::path temp = directory / (std::string(kIdFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    // Tests opening and writing together, since a stream that failed earlier stays failed.
    if (!out.flush()) {
      log.Warn(
          fmt::format("cannot write device id file '{}'; the device id lasts this run only", file.generic_string()));
      return id;
    }
  }
  // Runs after the inner block has closed the stream, so the whole text is in the file before it
  // takes the real name.
  std::filesystem::rename(temp, file, ec);
  if (ec)
    log.Warn(fmt::format("cannot write device id file '{}' ({}); the device id lasts this run only",
                         file.generic_string(), ec.message()));
  return id;
}

}  // namespace engine::platform

/*
 * Checks that an address is an absolute web address and then starts the desktop's opener for it
 * without waiting. UrlOpener does the checking and passes the address to its backend, which does
 * not check again. Finished child processes are collected at the next Open and on destruction.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include <cctype>
#include <vector>

extern char** environ;

namespace engine::platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so the prefix must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  std::size_t rest = 0;
  if (StartsWithNoCase(address, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(address, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (rest >= address.size() || address[rest] == '/' || address[rest] == '?' || address[rest] == '#') return false;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

void XdgOpenBackend::ReapFinished() {
  // With WNOHANG, 0 means still running and keeps the entry; a collected pid or an error (-1)
  // drops it.
  std::erase_if(_children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

XdgOpenBackend::~XdgOpenBackend() { ReapFinished(); }

bool XdgOpenBackend::Open(const std::string& address) {
  ReapFinished();
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  _children.push_back(pid);
  return true;
}

UrlOpener::UrlOpener(World& world) : _world(world), _backend(std::make_unique<XdgOpenBackend>()) {}

bool UrlOpener::Open(std::string_view address) {
  if (!IsWebAddress(address)) {
    _world.log().Warn(fmt::format("refused to open '{}': only http:// and https:// addresses are opened", address));
    return false;
  }
  return _backend->Open(std::string(address));
}

}  // namespace engine::platform

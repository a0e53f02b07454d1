#include "game/common/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Korvath {

std::string TypeName::Short(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string_view full = status == 0 && demangled ? std::string_view(demangled.get()) : type.name();
  // Cut at the last "::" that is outside template arguments.
  std::size_t cut = 0;
  int depth = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
  }
  return std::string(full.substr(cut));
}

}  // namespace Korvath

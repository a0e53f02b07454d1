/*
 * Shortens a demangled type name by cutting off its leading namespaces.
 */
#include "game/common/type_name.h"

#include <string_view>

#include "engine/core/type_name.h"

namespace Korvath {

std::string TypeName::Short(const std::type_info& type) {
  const std::string demangled = engine::DemangledName(type);
  const std::string_view full = demangled;
  // Cut at the last "::" that is outside template arguments.
  std::size_t cut = 0;
  // Counts open template brackets: in "a::B<c::D>" the inner "::" is skipped, so the result is
  // "B<c::D>".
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

#pragma once
/// Readable C++ type names for log lines.

#include <string>
#include <typeinfo>

namespace engine {

/// The demangled, fully qualified name of `type` ("Korvath::Ball"); the raw name if demangling fails.
std::string DemangledName(const std::type_info& type);

}  // namespace engine

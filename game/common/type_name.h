#pragma once
/// Short, readable type names for log lines ("Ball" for Korvath::Ball).

#include <string>
#include <typeinfo>

namespace Korvath {

class TypeName {
 public:
  TypeName() = delete;

  /// The demangled name of `type` without its namespaces (template arguments kept whole).
  static std::string Short(const std::type_info& type);

  template <class T>
  static std::string Of() {
    return Short(typeid(T));
  }
};

}  // namespace Korvath

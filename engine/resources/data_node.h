#pragma once
/// A validating view of one value in a designer data document.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct DataDocumentState;

/// One entry of an enumeration's name table: the name designers write and the value it stands for.
template <class E>
requires std::is_enum_v<E>
struct EnumName {
  std::string_view name;
  E value;
};

/// Knows its file and its JSON path, so every failed check throws a DataError saying where the
/// value is, what was expected and what was found. Holds a share of its document: a node stays
/// valid after the document and the node it came from are gone.
class DataNode {
 public:
  DataNode(std::shared_ptr<const DataDocumentState> document, const nlohmann::ordered_json* value, std::string path);

  const std::string& file() const;
  /// Full JSON path of this value, e.g. "$.players[2].speed".
  const std::string& path() const { return _path; }

  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;
  bool IsNull() const;
  /// "object", "array", "string", "number", "boolean" or "null".
  std::string_view KindName() const;

  /// Object members. `Child` throws when the key is missing, `Find` returns nullopt; both throw
  /// when this is not an object.
  bool Has(std::string_view key) const;
  DataNode Child(std::string_view key) const;
  std::optional<DataNode> Find(std::string_view key) const;
  /// Members in the order they are written in the file.
  std::vector<std::pair<std::string, DataNode>> Members() const;

  /// Array elements; `At` throws when `index` is past the end.
  DataNode At(std::size_t index) const;
  std::vector<DataNode> Items() const;

  /// Number of elements of an array or members of an object.
  std::size_t Size() const;

  /// Accepts integers, and numbers written with a zero fraction (3.0).
  std::int64_t AsInt() const;
  double AsFloat() const;
  std::string AsString() const;
  bool AsBool() const;

  /// T: bool, any integer type (range checked against T), float or double (float range checked),
  /// std::string, or DataNode (this node).
  template <class T>
  T As() const;

  /// A name from `names`, or the number of one of their values.
  template <class E>
  E AsEnum(std::span<const EnumName<E>> names) const;
  template <class E, std::size_t N>
  E AsEnum(const std::array<EnumName<E>, N>& names) const {
    return AsEnum<E>(std::span<const EnumName<E>>(names));
  }

  /// The required member `key` as T.
  template <class T>
  T Get(std::string_view key) const {
    return Child(key).As<T>();
  }
  /// The required member `key` as T, within [min, max].
  template <class T>
  T Get(std::string_view key, T min, T max) const {
    return Child(key).RequireRange(min, max).template As<T>();
  }
  /// Member `key` as T, or `fallback` when the key is absent. A present value of the wrong kind
  /// still throws (null is not "absent").
  template <class T>
  T Optional(std::string_view key, T fallback) const {
    if (auto child = Find(key)) return child->template As<T>();
    return fallback;
  }
  std::string Optional(std::string_view key, const char* fallback) const {
    return Optional<std::string>(key, std::string(fallback));
  }

  /// Throws unless this is a number within [min, max]; integer bounds also require an integer.
  template <class T>
  requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>) const DataNode& RequireRange(T min, T max) const {
    if constexpr (std::is_integral_v<T>) {
      return RequireIntRange(ClampToInt64(min), ClampToInt64(max));
    } else {
      return RequireFloatRange(static_cast<double>(min), static_cast<double>(max));
    }
  }
  /// Throws unless this array or object has between `min` and `max` entries.
  const DataNode& RequireSize(std::size_t min, std::size_t max = std::numeric_limits<std::size_t>::max()) const;
  /// Throws at the first member whose key is not in `allowed`.
  const DataNode& RejectUnknown(std::initializer_list<std::string_view> allowed) const;

  /// Throws DataError at this node with `problem`, for checks made by the caller.
  [[noreturn]] void Fail(std::string problem) const;

  const nlohmann::ordered_json& json() const;

 private:
  template <class>
  static constexpr bool kUnsupported = false;

  template <class T>
  static std::int64_t ClampToInt64(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return static_cast<std::int64_t>(value > kMax ? kMax : value);
    } else {
      return static_cast<std::int64_t>(value);
    }
  }

  const DataNode& RequireIntRange(std::int64_t min, std::int64_t max) const;
  const DataNode& RequireFloatRange(double min, double max) const;
  /// The value when it is an integer (or a number with zero fraction) that fits in int64.
  std::optional<std::int64_t> IntegerValue() const;
  /// What was found: the value of a string ("\"Foo\""), number ("2.5") or boolean, else the kind ("object").
  std::string Describe() const;
  [[noreturn]] void FailExpected(std::string_view expected) const;
  [[noreturn]] void FailEnum(std::span<const std::string_view> names, std::span<const std::int64_t> numbers) const;
  DataNode Member(const std::string& key, const nlohmann::ordered_json& value) const;

  std::shared_ptr<const DataDocumentState> _document;
  const nlohmann::ordered_json* _value;
  std::string _path;
};

template <class T>
T DataNode::As() const {
  if constexpr (std::is_same_v<T, bool>) {
    return AsBool();
  } else if constexpr (std::is_integral_v<T>) {
    RequireIntRange(ClampToInt64(std::numeric_limits<T>::min()), ClampToInt64(std::numeric_limits<T>::max()));
    return static_cast<T>(AsInt());
  } else if constexpr (std::is_same_v<T, float>) {
    RequireFloatRange(static_cast<double>(std::numeric_limits<float>::lowest()),
                      static_cast<double>(std::numeric_limits<float>::max()));
    return static_cast<float>(AsFloat());
  } else if constexpr (std::is_same_v<T, double>) {
    return AsFloat();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return AsString();
  } else if constexpr (std::is_same_v<T, DataNode>) {
    return *this;
  } else {
    static_assert(kUnsupported<T>, "DataNode::As supports bool, integers, float, double, std::string and DataNode");
  }
}

template <class E>
E DataNode::AsEnum(std::span<const EnumName<E>> names) const {
  using Underlying = std::underlying_type_t<E>;
  if (IsString()) {
    const std::string text = AsString();
    for (const auto& entry : names) {
      if (entry.name == text) return entry.value;
    }
  } else if (const auto number = IntegerValue()) {
    for (const auto& entry : names) {
      if (ClampToInt64(static_cast<Underlying>(entry.value)) == *number) return entry.value;
    }
  }
  std::vector<std::string_view> spelled;
  std::vector<std::int64_t> numbers;
  for (const auto& entry : names) {
    spelled.push_back(entry.name);
    numbers.push_back(ClampToInt64(static_cast<Underlying>(entry.value)));
  }
  FailEnum(spelled, numbers);
}

}  // namespace engine

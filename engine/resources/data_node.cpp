/*
 * Gives checked, read-only access to one value in a parsed JSON tree. A node holds a share of the
 * document, a raw pointer to its value and the JSON path that led there; going down to a member or
 * element makes a new node with a longer path. Readers and Require checks throw DataError with the
 * file and that path, so a failure names the exact place. The Require checks and RejectUnknown
 * return the node itself, so they can be chained before reading.
 */
#include "engine/resources/data_node.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/resources/data_document_state.h"
#include "engine/resources/data_error.h"
#include "engine/resources/json_path.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// 2^63: the first double above every int64.
constexpr double kInt64Bound = 9223372036854775808.0;

/// "1 element", "3 elements".
std::string Count(std::size_t count, std::string_view unit) {
  return fmt::format("{} {}{}", count, unit, count == 1 ? "" : "s");
}

}  // namespace

DataNode::DataNode(std::shared_ptr<const DataDocumentState> document, const Json* value, std::string path)
    : _document(std::move(document)), _value(value), _path(std::move(path)) {}

const std::string& DataNode::file() const { return _document->file; }
const Json& DataNode::json() const { return *_value; }

bool DataNode::IsObject() const { return _value->is_object(); }
bool DataNode::IsArray() const { return _value->is_array(); }
bool DataNode::IsString() const { return _value->is_string(); }
bool DataNode::IsNumber() const { return _value->is_number(); }
bool DataNode::IsBool() const { return _value->is_boolean(); }
bool DataNode::IsNull() const { return _value->is_null(); }

// The three number representations share one name, because data authors see only "number". The
// binary and discarded kinds are reported as "null".
std::string_view DataNode::KindName() const {
  switch (_value->type()) {
    case Json::value_t::object:
      return "object";
    case Json::value_t::array:
      return "array";
    case Json::value_t::string:
      return "string";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "number";
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return "null";
}

// Scalars are shown by value, while arrays and objects are named by kind only, which keeps
// messages short.
std::string DataNode::Describe() const {
  if (IsString()) return QuotedText(_value->get_ref<const std::string&>());
  if (IsNumber() || IsBool()) return _value->dump();
  return std::string(KindName());
}

void DataNode::Fail(std::string problem) const { throw DataError(file(), _path, std::move(problem)); }

void DataNode::FailExpected(std::string_view expected) const {
  Fail(fmt::format("expected {}, got {}", expected, KindName()));
}

// The address of the value is stored, so it must be a reference into this document's tree and
// never to a temporary or a copy.
DataNode DataNode::Member(const std::string& key, const Json& value) const {
  return DataNode(_document, &value, JsonPathKey(_path, key));
}

// A key whose value is null still counts as present. A node that is not an object throws instead
// of giving false.
bool DataNode::Has(std::string_view key) const { return Find(key).has_value(); }

std::optional<DataNode> DataNode::Find(std::string_view key) const {
  if (!IsObject()) FailExpected("an object");
  const auto& object = _value->get_ref<const Json::object_t&>();
  // The ordered JSON object keeps its members in a sequence, so this is a linear search in
  // document order.
  const auto found =
      std::find_if(object.begin(), object.end(), [key](const auto& member) { return member.first == key; });
  if (found == object.end()) return std::nullopt;
  return Member(found->first, found->second);
}

DataNode DataNode::Child(std::string_view key) const {
  if (auto child = Find(key)) return *std::move(child);
  // Reported at the path the missing key would have, not at the parent's, so the message shows
  // what to add.
  throw DataError(file(), JsonPathKey(_path, key), "missing required key");
}

std::vector<std::pair<std::string, DataNode>> DataNode::Members() const {
  if (!IsObject()) FailExpected("an object");
  std::vector<std::pair<std::string, DataNode>> members;
  members.reserve(_value->size());
  // Binding by reference matters: Member keeps the address of the value, and a copied pair would
  // leave the node dangling.
  for (const auto& [key, value] : _value->get_ref<const Json::object_t&>()) {
    members.emplace_back(key, Member(key, value));
  }
  return members;
}

DataNode DataNode::At(std::size_t index) const {
  if (!IsArray()) FailExpected("an array");
  if (index >= _value->size()) {
    // The error carries the path of the requested index, and the message adds the real length,
    // such as "the array has 1 element".
    throw DataError(file(), JsonPathIndex(_path, index),
                    fmt::format("missing array element (the array has {})", Count(_value->size(), "element")));
  }
  return DataNode(_document, &(*_value)[index], JsonPathIndex(_path, index));
}

std::vector<DataNode> DataNode::Items() const {
  if (!IsArray()) FailExpected("an array");
  std::vector<DataNode> items;
  items.reserve(_value->size());
  for (std::size_t i = 0; i < _value->size(); ++i) {
    items.emplace_back(_document, &(*_value)[i], JsonPathIndex(_path, i));
  }
  return items;
}

std::size_t DataNode::Size() const {
  if (!IsArray() && !IsObject()) FailExpected("an array or an object");
  return _value->size();
}

// Gives the value as an int64 only when that is exact, and nothing otherwise; it does not throw,
// which leaves the choice of message to the caller. A float with no fraction counts, so 3.0 gives
// 3 and 2.5 gives nothing.
std::optional<std::int64_t> DataNode::IntegerValue() const {
  switch (_value->type()) {
    case Json::value_t::number_integer:
      return _value->get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto value = _value->get<std::uint64_t>();
      // The parser may hold non-negative integers as unsigned, so values from 2^63 up must be
      // caught before the cast.
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(value);
    }
    case Json::value_t::number_float: {
      const auto value = _value->get<double>();
      // NaN fails the first test because it is unequal to itself, and infinities fail the bounds.
      // The lower bound is included since -2^63 fits an int64; the upper one is excluded since
      // 2^63 does not. The cast below is undefined for values outside this range.
      if (std::trunc(value) != value || value < -kInt64Bound || value >= kInt64Bound) return std::nullopt;
      return static_cast<std::int64_t>(value);
    }
    default:
      return std::nullopt;
  }
}

std::int64_t DataNode::AsInt() const {
  // Past this point the value is known to be unusable, and the rest only picks the message: wrong
  // kind, then a fraction, then out of range. So 2.5 is told "expected an integer", while 1e300,
  // which is whole, gets the range message.
  if (const auto value = IntegerValue()) return *value;
  if (!IsNumber()) FailExpected("an integer");
  if (_value->is_number_float() && std::trunc(_value->get<double>()) != _value->get<double>()) {
    Fail(fmt::format("expected an integer, got {}", Describe()));
  }
  Fail(fmt::format("expected an integer in [{}, {}], got {}", std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max(), Describe()));
}

double DataNode::AsFloat() const {
  if (!IsNumber()) FailExpected("a number");
  // Integers are accepted too; those beyond 2^53 in size may be rounded to the nearest double.
  return _value->get<double>();
}

std::string DataNode::AsString() const {
  if (!IsString()) FailExpected("a string");
  return _value->get<std::string>();
}

bool DataNode::AsBool() const {
  if (!IsBool()) FailExpected("a boolean");
  return _value->get<bool>();
}

const DataNode& DataNode::RequireIntRange(std::int64_t min, std::int64_t max) const {
  // AsInt throws first for a wrong kind or a fraction, so the test below deals with range alone.
  // Both ends are allowed.
  const std::int64_t value = AsInt();
  if (value < min || value > max) Fail(fmt::format("expected an integer in [{}, {}], got {}", min, max, value));
  return *this;
}

const DataNode& DataNode::RequireFloatRange(double min, double max) const {
  const double value = AsFloat();
  // Written as a negated conjunction so that NaN, for which every comparison is false, is refused
  // too.
  if (!(value >= min && value <= max)) Fail(fmt::format("expected a number in [{}, {}], got {}", min, max, Describe()));
  return *this;
}

const DataNode& DataNode::RequireSize(std::size_t min, std::size_t max) const {
  const std::size_t size = Size();
  if (size >= min && size <= max) return *this;
  const std::string_view unit = IsArray() ? "element" : "key";
  // The wording follows the bounds. For an array, 2 to 2 with size 3 gives "expected exactly 2
  // elements, got 3", a minimum of 1 with no upper limit gives "expected at least 1 element, got
  // 0", and 1 to 3 with size 5 gives "expected 1 to 3 elements, got 5".
  if (min == max) Fail(fmt::format("expected exactly {}, got {}", Count(min, unit), size));
  if (max == std::numeric_limits<std::size_t>::max()) {
    Fail(fmt::format("expected at least {}, got {}", Count(min, unit), size));
  }
  Fail(fmt::format("expected {} to {}, got {}", min, Count(max, unit), size));
}

const DataNode& DataNode::RejectUnknown(std::initializer_list<std::string_view> allowed) const {
  if (!IsObject()) FailExpected("an object");
  for (const auto& [key, value] : _value->get_ref<const Json::object_t&>()) {
    // The first unknown key in document order throws, at that key's own path, so later ones show
    // up only after it is corrected.
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    const std::string problem = allowed.size() == 0
                                    ? std::string("unknown key (this object takes no keys)")
                                    : fmt::format("unknown key (allowed: {})", fmt::join(allowed, ", "));
    throw DataError(file(), JsonPathKey(_path, key), problem);
  }
  return *this;
}

// Lists the accepted names and their numbers. With names low and high, numbers 0 and 1 and a value
// of 7, the problem reads "expected one of low, high (or the numbers 0, 1), got 7".
void DataNode::FailEnum(std::span<const std::string_view> names, std::span<const std::int64_t> numbers) const {
  Fail(fmt::format("expected one of {} (or the numbers {}), got {}", fmt::join(names, ", "), fmt::join(numbers, ", "),
                   Describe()));
}

}  // namespace engine

/*
 * Error constructors compose the full message for the base class, and the counter keeps a total
 * beside a bounded window of messages.
 */
#include "engine/core/error.h"

#include <utility>

namespace engine {

namespace {
std::string WithDetail(std::string head, std::string_view detail) {
  if (!detail.empty()) {
    head += ": ";
    head += detail;
  }
  return head;
}
}  // namespace

// The base is initialized before `_argument`, so the message copies the text before the move
// empties it.
ArgumentOutOfRange::ArgumentOutOfRange(std::string argument, std::string_view detail)
    : GameError(WithDetail("argument out of range: " + argument, detail)), _argument(std::move(argument)) {}

MissingObject::MissingObject(std::string what) : GameError("missing object: " + what), _object(std::move(what)) {}

MissingKey::MissingKey(std::string key, std::string_view table)
    : GameError(WithDetail("missing key: " + key, table.empty() ? std::string_view{} : table)), _key(std::move(key)) {}

void ErrorCounter::Record(std::string message) {
  ++_count;
  _recent.push_back(std::move(message));
  // The 33rd message evicts the first; the count keeps rising.
  if (_recent.size() > kKeptMessages) _recent.pop_front();
}

void ErrorCounter::Reset() {
  _count = 0;
  _recent.clear();
}

}  // namespace engine

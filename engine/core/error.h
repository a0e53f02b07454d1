#pragma once
/// The game's three error tiers. The engine catches them (and any other std::exception)
/// at every callback boundary, logs them with the object and callback names, counts them
/// in World::errors() and carries on with the frame.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Base of the game's errors; `what()` is the full message.
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An argument (usually an enumeration value) outside its valid range; names the argument.
class ArgumentOutOfRange : public GameError {
 public:
  explicit ArgumentOutOfRange(std::string argument, std::string_view detail = {});
  const std::string& argument() const { return _argument; }

 private:
  std::string _argument;
};

/// A scene reference that is missing at first use; names what is missing.
class MissingObject : public GameError {
 public:
  explicit MissingObject(std::string what);
  const std::string& object() const { return _object; }

 private:
  std::string _object;
};

/// A table lookup with a key that is not there; names the key.
class MissingKey : public GameError {
 public:
  explicit MissingKey(std::string key, std::string_view table = {});
  const std::string& key() const { return _key; }

 private:
  std::string _key;
};

/// Counts the errors caught at callback boundaries and keeps the most recent messages.
class ErrorCounter {
 public:
  static constexpr std::size_t kKeptMessages = 32;

  void Record(std::string message);
  std::uint64_t count() const { return _count; }
  /// The last (up to kKeptMessages) messages, oldest first.
  const std::deque<std::string>& recent() const { return _recent; }
  void Reset();

 private:
  std::uint64_t _count = 0;
  std::deque<std::string> _recent;
};

}  // namespace engine

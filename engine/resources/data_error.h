#pragma once
/// The error for a designer data file that cannot be loaded or does not validate.

#include <string>

#include "engine/core/error.h"

namespace engine {

/// `what()` is "<file>: <json path>: <problem>", for example
/// "data/teams/blue.json: $.players[2].speed: expected a number, got string".
class DataError : public GameError {
 public:
  DataError(std::string file, std::string path, std::string problem);

  /// The file as it was named when loading (or the name given to the parsed text).
  const std::string& file() const { return _file; }
  /// JSON path of the offending value: "$" is the whole document, "$.players[2].speed" a nested value.
  const std::string& path() const { return _path; }
  /// What was expected and what was found.
  const std::string& problem() const { return _problem; }

 private:
  std::string _file;
  std::string _path;
  std::string _problem;
};

}  // namespace engine

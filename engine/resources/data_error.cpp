/*
 * Joins the three parts into the message first; the base is initialised before the fields take the
 * strings by move.
 */
#include "engine/resources/data_error.h"

#include <utility>

namespace engine {

DataError::DataError(std::string file, std::string path, std::string problem)
    : GameError(file + ": " + path + ": " + problem),
      _file(std::move(file)),
      _path(std::move(path)),
      _problem(std::move(problem)) {}

}  // namespace engine

#pragma once
/// What a DataDocument shares with the nodes taken from it. Private to engine/resources:
/// it pulls in the whole JSON library.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct DataDocumentState {
  std::string file;
  nlohmann::ordered_json root;
};

}  // namespace engine

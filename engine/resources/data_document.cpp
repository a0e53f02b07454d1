/*
 * Moves the file name and parsed tree into one shared immutable state that document copies and
 * nodes refer to.
 */
#include "engine/resources/data_document.h"

#include <utility>

#include "engine/resources/data_document_state.h"
#include "engine/resources/data_node.h"

namespace engine {

DataDocument::DataDocument(std::string file, nlohmann::ordered_json root)
    : _state(std::make_shared<const DataDocumentState>(DataDocumentState{std::move(file), std::move(root)})) {}

const std::string& DataDocument::file() const { return _state->file; }

// The node gets the owning pointer along with the raw one, which keeps the raw pointer valid.
DataNode DataDocument::Root() const { return DataNode(_state, &_state->root, "$"); }

const nlohmann::ordered_json& DataDocument::json() const { return _state->root; }

}  // namespace engine

#pragma once
/// A parsed designer data document (JSON, key order kept).

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class DataNode;
struct DataDocumentState;

/// Read-only after construction. Copies share one parsed tree, and every DataNode taken from
/// the document keeps that tree alive, so nodes never dangle.
class DataDocument {
 public:
  /// `file` is the name errors will report for this document.
  DataDocument(std::string file, nlohmann::ordered_json root);

  const std::string& file() const;
  /// The whole document, at JSON path "$".
  DataNode Root() const;
  const nlohmann::ordered_json& json() const;

 private:
  std::shared_ptr<const DataDocumentState> _state;
};

}  // namespace engine

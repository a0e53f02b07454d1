#pragma once
/// `Tags`: the object tags of one World interned to small dense ids (`world.Get<Tags>()`), so
/// that code comparing tags on every contact compares integers. "Untagged" is id 0. Ids stay
/// valid for the World's life; another World numbers its tags on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/tag_id.h"
#include "engine/core/world.h"

namespace engine {

class Tags final : public System {
 public:
  static constexpr TagId kUntagged = 0;

  explicit Tags(World& world);

  /// The id of `tag`, numbering it when it is new.
  TagId Intern(std::string_view tag);
  /// The id of `tag` if some object or lookup has used it.
  std::optional<TagId> Find(std::string_view tag) const;
  /// The tag of `id` (ids come from Intern; another id throws ArgumentOutOfRange).
  const std::string& Name(TagId id) const;
  std::size_t size() const { return _names.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::string> _names;
  std::unordered_map<std::string, TagId, Hash, std::equal_to<>> _ids;
};

}  // namespace engine

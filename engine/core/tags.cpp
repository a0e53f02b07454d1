/*
 * Numbers tags in order of first use, so that an id is the tag's index in _names, while _ids leads
 * from text back to id.
 */
#include "engine/core/tags.h"

#include "engine/core/error.h"

namespace engine {

// Must be the first tag interned, so that it gets id 0 and matches kUntagged.
Tags::Tags(World& /*world*/) { Intern("Untagged"); }

TagId Tags::Intern(std::string_view tag) {
  if (auto it = _ids.find(tag); it != _ids.end()) return it->second;
  const auto id = static_cast<TagId>(_names.size());
  _names.emplace_back(tag);
  _ids.emplace(_names.back(), id);
  return id;
}

std::optional<TagId> Tags::Find(std::string_view tag) const {
  if (auto it = _ids.find(tag); it != _ids.end()) return it->second;
  return std::nullopt;
}

const std::string& Tags::Name(TagId id) const {
  if (id >= _names.size()) throw ArgumentOutOfRange("id", "no tag has id " + std::to_string(id));
  return _names[id];
}

}  // namespace engine

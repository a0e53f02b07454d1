#pragma once
/// `TeamRanking`: a team's live characters that pass a filter, in a stable order of ascending
/// straight-line distance to a point (equal distances keep the list order). Fixed capacity, no
/// allocation: the team queries run at every change of possession.

#include <array>
#include <cstddef>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/teams/base_character.h"

namespace Korvath {

class TeamRanking {
 public:
  /// Most characters a ranking holds; later ones are left out.
  static constexpr std::size_t kCapacity = 8;

  template <class Keep>
  TeamRanking(const std::vector<engine::Ref<BaseCharacter>>& characters, const glm::vec3& point, Keep keep) {
    for (const engine::Ref<BaseCharacter>& ref : characters) {
      BaseCharacter* c = ref.Get();
      if (!c || !keep(static_cast<const BaseCharacter*>(c)) || _size == kCapacity) continue;
      const float d = glm::distance(c->transform().position(), point);
      std::size_t at = _size++;
      // Insertion sort: move farther entries up; an equal distance stays behind (stable).
      while (at > 0 && _distances[at - 1] > d) {
        _characters[at] = _characters[at - 1];
        _distances[at] = _distances[at - 1];
        --at;
      }
      _characters[at] = c;
      _distances[at] = d;
    }
  }

  std::size_t size() const { return _size; }
  BaseCharacter* operator[](std::size_t i) const { return _characters[i]; }
  /// The nearest, or null when the ranking is empty.
  BaseCharacter* first() const { return _size ? _characters[0] : nullptr; }
  /// The farthest, or null when the ranking is empty.
  BaseCharacter* last() const { return _size ? _characters[_size - 1] : nullptr; }
  BaseCharacter* const* begin() const { return _characters.data(); }
  BaseCharacter* const* end() const { return _characters.data() + _size; }

 private:
  std::array<BaseCharacter*, kCapacity> _characters{};
  std::array<float, kCapacity> _distances{};
  std::size_t _size = 0;
};

}  // namespace Korvath

#pragma once
/// Name tables of the shared enumerations for designer data (`DataNode::AsEnum`): data files
/// write the enumerator names ("Blue", "Enemy", "Center") or their stored numbers.

#include <array>
#include <optional>
#include <string_view>

#include "engine/resources/data_node.h"
#include "game/core/enums.h"

namespace Korvath {

inline constexpr std::array<engine::EnumName<TeamColor>, 7> kTeamColorNames{{
    {"Default", TeamColor::Default},
    {"Blue", TeamColor::Blue},
    {"Red", TeamColor::Red},
    {"Green", TeamColor::Green},
    {"Yellow", TeamColor::Yellow},
    {"Purple", TeamColor::Purple},
    {"Orange", TeamColor::Orange},
}};

inline constexpr std::array<engine::EnumName<TeamSide>, 3> kTeamSideNames{{
    {"Default", TeamSide::Default},
    {"Player", TeamSide::Player},
    {"Enemy", TeamSide::Enemy},
}};

/// The two sides that field a team (no `Default`).
inline constexpr std::array<engine::EnumName<TeamSide>, 2> kPlayingSideNames{{
    {"Player", TeamSide::Player},
    {"Enemy", TeamSide::Enemy},
}};

inline constexpr std::array<engine::EnumName<Role>, 3> kRoleNames{{
    {"Left", Role::Left},
    {"Center", Role::Center},
    {"Right", Role::Right},
}};

/// The value named `name` in `names`, or nullopt (for names written as object keys).
template <class E, std::size_t N>
std::optional<E> FindEnumName(const std::array<engine::EnumName<E>, N>& names, std::string_view name) {
  for (const auto& entry : names) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace Korvath

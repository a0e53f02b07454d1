/*
 * Turns enumeration values into names for text output. Each overload passes its own list to one
 * shared lookup, which uses the stored number as the index. The lists must therefore follow the
 * numbering in enums.h without gaps.
 */
#include "game/core/enums.h"

#include <array>

namespace Korvath {

namespace {
template <std::size_t N, class E>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // A negative value becomes a huge index in the unsigned cast, so one upper bound test covers
  // both ends: TeamSide 3 and -1 both give "?".
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view("?");
}
}  // namespace

std::string_view ToString(TeamSide v) {
  return NameOf(std::array<std::string_view, 3>{"Default", "Player", "Enemy"}, v);
}
std::string_view ToString(MatchState v) {
  return NameOf(std::array<std::string_view, 7>{"Default", "Start", "Engagement", "Playing", "Goal", "HalfTime", "End"},
                v);
}
std::string_view ToString(TeamState v) {
  return NameOf(std::array<std::string_view, 4>{"Default", "Attack", "Defense", "Recuperation"}, v);
}
std::string_view ToString(Role v) { return NameOf(std::array<std::string_view, 3>{"Left", "Center", "Right"}, v); }
std::string_view ToString(SoccerAction v) {
  return NameOf(
      std::array<std::string_view, 8>{"Pass", "Contact", "Tackle", "Shoot", "Dribble", "Goal", "GotBall", "Stop"}, v);
}
std::string_view ToString(DetectionStates v) {
  return NameOf(std::array<std::string_view, 4>{"Default", "Enter", "Stay", "Exit"}, v);
}
std::string_view ToString(TeamColor v) {
  return NameOf(std::array<std::string_view, 7>{"Default", "Blue", "Red", "Green", "Yellow", "Purple", "Orange"}, v);
}

}  // namespace Korvath

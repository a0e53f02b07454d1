#pragma once
/// The game's shared enumerations, with their stored numeric values.

#include <string_view>

namespace Korvath {

enum class TeamSide { Default = 0, Player = 1, Enemy = 2 };
enum class MatchState { Default = 0, Start = 1, Engagement = 2, Playing = 3, Goal = 4, HalfTime = 5, End = 6 };
enum class TeamState { Default = 0, Attack = 1, Defense = 2, Recuperation = 3 };
/// Also the index into a formation's spot arrays.
enum class Role { Left = 0, Center = 1, Right = 2 };
enum class SoccerAction { Pass = 0, Contact = 1, Tackle = 2, Shoot = 3, Dribble = 4, Goal = 5, GotBall = 6, Stop = 7 };
/// Phase of a trigger contact.
enum class DetectionStates { Default = 0, Enter = 1, Stay = 2, Exit = 3 };
enum class TeamColor { Default = 0, Blue = 1, Red = 2, Green = 3, Yellow = 4, Purple = 5, Orange = 6 };

/// Enumerator names for logs and reports ("?" for a value outside the enumeration).
std::string_view ToString(TeamSide value);
std::string_view ToString(MatchState value);
std::string_view ToString(TeamState value);
std::string_view ToString(Role value);
std::string_view ToString(SoccerAction value);
std::string_view ToString(DetectionStates value);
std::string_view ToString(TeamColor value);

}  // namespace Korvath

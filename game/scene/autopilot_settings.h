#pragma once
/// `AutopilotSettings`: how the autopilot plays (data/autopilot.json, see docs/data.md). Every
/// delay is in real (unscaled) seconds, drawn uniformly from its range each time; distances are
/// in metres, angles in degrees.

#include <filesystem>

namespace engine {
class DataNode;
}

namespace Korvath {

/// A closed range [min, max] of seconds (or of any value) to draw from.
struct DrawRange {
  float min = 0.0f;
  float max = 0.0f;
};

struct AutopilotSettings {
  /// From a screen appearing to pressing its button: the home menu's play, the result menus'
  /// next and retry.
  DrawRange menuPress{0.6f, 1.6f};
  /// From an advert card appearing to pressing its close button.
  DrawRange advertClose{1.5f, 4.0f};
  /// From the half-time play-on button appearing to pressing it.
  DrawRange playOn{0.5f, 1.5f};
  /// From the human kick-off (the pass button shown) to the kick-off pass.
  DrawRange kickOffPass{0.4f, 1.2f};
  /// Time between two looks at the pitch; steering and action choices change only then.
  DrawRange reaction{0.15f, 0.3f};
  /// From deciding on an action to its tap.
  DrawRange actionTap{0.05f, 0.2f};

  /// How fast the thumb moves on the joystick (joystick units per second).
  float thumbSpeed = 8.0f;
  /// Steering error: each look aims up to this far off the intended direction.
  float aimErrorDegrees = 10.0f;

  /// A shot is taken once the character faces within this of the goal mouth's aim point.
  float shootAngleDegrees = 18.0f;
  /// Aim points on the goal line drawn within this of the goal's centre (sideways).
  float shootSpread = 2.5f;
  /// A tackle is tried on the ball holder within this distance, faced within the angle.
  float tackleRange = 2.6f;
  float tackleAngleDegrees = 25.0f;
  /// Chance, at each look with an opponent in the way of its ball holder, of seeing him and
  /// stepping aside (otherwise it runs on into him).
  float dodgeChance = 1.0f;
  /// An opponent within this distance of the ball holder presses it: a pass becomes likely.
  float pressureRange = 3.0f;
  /// Chance, at each look under pressure, of passing instead of dribbling on.
  float passChance = 0.35f;
  /// Chance, at each look, of a lapse: the look keeps the previous plan.
  float lapseChance = 0.08f;
  /// How far ahead (seconds of the target's motion) the chaser aims at a moving ball or holder.
  float leadSeconds = 0.3f;
  /// Chance, at each look with the power button usable and a cast worth it, of going for a cast.
  float castChance = 0.03f;
  /// Farthest opponent it sends a projectile at (metres).
  float castRange = 20.0f;
  /// Farthest opponent ball holder it freezes (close enough to take the ball from him, metres).
  float holderReach = 12.0f;
  /// Before a cast that must be aimed it turns to the aim; it taps the power button once it
  /// faces it within `castAimDegrees`, and gives the cast up after `castAimSeconds` (real).
  float castAimDegrees = 10.0f;
  float castAimSeconds = 1.5f;
  /// Aiming error: each aimed cast is aimed up to this far off.
  float castAimErrorDegrees = 5.0f;
  /// From one tap to the next while entering hand signs (power button to first sign included).
  DrawRange signTap{0.2f, 0.5f};

  /// Reads the settings from `node` (every key optional; unknown keys rejected). Throws
  /// DataError naming the file and key.
  static AutopilotSettings FromData(const engine::DataNode& node);
  /// `dataDir`/autopilot.json.
  static AutopilotSettings Load(const std::filesystem::path& dataDir);
};

}  // namespace Korvath

#pragma once
/// `AnimatorController`: the state machine an Animator plays, read from a designer data file
/// (data/animation/*.json, format in docs/data.md). Immutable once loaded; many animators share
/// one controller through a shared_ptr.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/name_hash.h"
#include "engine/core/component.h"

namespace engine {

class DataNode;

enum class AnimatorParameterKind : std::uint8_t { Bool, Int, Float, Trigger };

/// "bool", "int", "float" or "trigger": the names the data files use.
std::string_view AnimatorParameterKindName(AnimatorParameterKind kind);

/// A parameter's value; only the member of the parameter's kind is meaningful (a trigger uses
/// `flag`: set or not).
struct AnimatorValue {
  float number = 0.0f;
  int integer = 0;
  bool flag = false;
};

struct AnimatorParameter {
  std::string name;
  int id = 0;  ///< AnimatorNameHash(name)
  AnimatorParameterKind kind = AnimatorParameterKind::Bool;
  AnimatorValue defaultValue;
};

enum class AnimatorConditionMode : std::uint8_t {
  If,         ///< bool parameter is true
  IfNot,      ///< bool parameter is false
  Greater,    ///< int/float parameter > threshold
  Less,       ///< int/float parameter < threshold
  Equals,     ///< int/float parameter == threshold
  NotEquals,  ///< int/float parameter != threshold
  Trigger,    ///< trigger parameter is set (taking the transition consumes it)
};

struct AnimatorCondition {
  int parameter = 0;  ///< index into AnimatorController::parameters()
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  AnimatorValue threshold;  ///< `number` for a float parameter, `integer` for an int one
};

/// A mark on a clip: when playback crosses `time`, the named operation is called on the
/// animator's object (GameObject::SendMessage) with `argument`.
struct AnimationEvent {
  double time = 0.0;  ///< seconds from the clip's start, within [0, length]
  std::string function;
  MessageArg argument;
};

struct AnimationClip {
  std::string name;
  double length = 1.0;  ///< seconds, > 0
  bool loop = false;
  std::vector<AnimationEvent> events;  ///< in time order (file order among equal times)
};

/// `AnimatorTransition::from` of a transition that leaves from any state.
inline constexpr int kAnyState = -1;

struct AnimatorTransition {
  int from = kAnyState;                       ///< state index, or kAnyState
  int to = 0;                                 ///< state index
  std::vector<AnimatorCondition> conditions;  ///< all must hold
  /// Normalised time of the source state at which the transition may be taken (conditions
  /// checked then). Below 1 it comes back at every cycle (0.9, 1.9, 2.9...); 1 or more is one
  /// moment only (1 is the end of the first cycle). Without it the transition is taken as
  /// soon as its conditions hold.
  std::optional<double> exitTime;
  double duration = 0.0;             ///< cross-fade seconds (animator time)
  double offset = 0.0;               ///< normalised time at which the destination starts, [0, 1]
  bool canTransitionToSelf = false;  ///< any-state transitions only: may restart the current state
};

struct AnimatorState {
  std::string name;
  int id = 0;                                   ///< AnimatorNameHash(name)
  int clip = 0;                                 ///< index into AnimatorController::clips()
  double speed = 1.0;                           ///< clip seconds per animator second, >= 0
  int speedParameter = -1;                      ///< float parameter multiplying `speed` (negative values count as 0)
  double cycleOffset = 0.0;                     ///< normalised start time added on entry, [0, 1]
  int cycleOffsetParameter = -1;                ///< float parameter read on entry instead of `cycleOffset`
  std::vector<AnimatorTransition> transitions;  ///< in file order, the order they are checked
};

class AnimatorController {
 public:
  /// Reads and validates a controller file. Throws DataError "<file>: <json path>: <problem>".
  static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);
  /// The same from text, reporting errors against `file`.
  static std::shared_ptr<const AnimatorController> Parse(std::string file, std::string_view text);
  /// The same from a document already parsed (the node is the controller object).
  static std::shared_ptr<const AnimatorController> FromData(const DataNode& root);

  /// The file it was read from (for logs).
  const std::string& file() const { return _file; }
  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<AnimationClip>& clips() const { return _clips; }
  const std::vector<AnimatorState>& states() const { return _states; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return _anyState; }
  int defaultState() const { return _defaultState; }

  /// Index of the parameter with this name or id, or -1.
  int FindParameter(std::string_view name) const;
  int FindParameter(int id) const;
  /// Index of the state with this name or id, or -1.
  int FindState(std::string_view name) const;
  int FindState(int id) const;

 private:
  friend class AnimatorControllerReader;
  AnimatorController() = default;
  void BuildIndexes();

  std::string _file;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimationClip> _clips;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _anyState;
  int _defaultState = 0;
  std::vector<std::pair<int, int>> _parameterById;  // (id, index) sorted by id
  std::vector<std::pair<int, int>> _stateById;
};

}  // namespace engine

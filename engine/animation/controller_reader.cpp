// Reads and validates an animator controller document (format in docs/data.md).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/animation/animator_controller.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_path.h"

namespace engine {

namespace {

constexpr std::array<EnumName<AnimatorParameterKind>, 4> kKindNames{{
    {"bool", AnimatorParameterKind::Bool},
    {"int", AnimatorParameterKind::Int},
    {"float", AnimatorParameterKind::Float},
    {"trigger", AnimatorParameterKind::Trigger},
}};

// `ReadCondition` looks for every key of the table in a condition, so a new comparison needs an
// entry here and its spelling in the `RejectUnknown` list there.
struct OperatorName {
  std::string_view key;
  AnimatorConditionMode mode;
};
// "is" maps to If and is turned into IfNot for `false`.
constexpr std::array<OperatorName, 5> kOperators{{
    {"is", AnimatorConditionMode::If},
    {"greater", AnimatorConditionMode::Greater},
    {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},
    {"notEquals", AnimatorConditionMode::NotEquals},
}};

// Upper bound for lengths, speeds, exit times and durations; it shuts out infinity, which would
// break the position arithmetic in playback.
constexpr double kFloatMax = std::numeric_limits<float>::max();

/// A name member: a non-empty string.
std::string NameAt(const DataNode& node, std::string_view what) {
  std::string name = node.AsString();
  if (name.empty()) node.Fail(fmt::format("expected {}, got an empty string", what));
  return name;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined.empty() ? "none" : joined;
}

}  // namespace

// Builds one controller from a data document in dependency order. Names are resolved to indexes as
// they are read, so what a node refers to must already be in the controller: parameters and clips
// first, then all state names, then state bodies and any-state transitions. Code after a `Fail`
// call relies on it not returning; `ParameterNamed` would otherwise index with a negative number.
class AnimatorControllerReader {
 public:
  // Keeps a reference, so the root node must outlive the reader.
  explicit AnimatorControllerReader(const DataNode& root) : _root(root) {}

  std::shared_ptr<const AnimatorController> Read() {
    _root.RejectUnknown({"parameters", "clips", "states", "defaultState", "anyState"});
    _controller->_file = _root.file();
    if (auto parameters = _root.Find("parameters")) ReadParameters(*parameters);
    ReadClips(_root.Child("clips"));
    const DataNode states = _root.Child("states");
    // State names go in before any body, so the first state's transitions can name the last state.
    ReadStateNames(states);
    const auto members = states.Members();
    // Both passes walk the same `Members` order, which is what pairs `_states[i]` with its node.
    for (std::size_t i = 0; i < members.size(); ++i) ReadState(_controller->_states[i], members[i].second);
    if (auto anyState = _root.Find("anyState")) {
      for (const DataNode& item : anyState->Items()) {
        _controller->_anyState.push_back(ReadTransition(item, kAnyState));
      }
    }
    _controller->_defaultState = StateNamed(_root.Child("defaultState"));
    return _controller;
  }

 private:
  void ReadParameters(const DataNode& parameters) {
    for (const auto& [name, node] : parameters.Members()) {
      if (name.empty()) node.Fail("a parameter needs a name");
      node.RejectUnknown({"kind", "default"});
      AnimatorParameter parameter;
      parameter.name = name;
      parameter.id = AnimatorNameHash(name);
      parameter.kind = node.Child("kind").AsEnum(kKindNames);
      switch (parameter.kind) {
        case AnimatorParameterKind::Bool:
          parameter.defaultValue.flag = node.Optional<bool>("default", false);
          break;
        case AnimatorParameterKind::Int:
          parameter.defaultValue.integer = node.Optional<int>("default", 0);
          break;
        case AnimatorParameterKind::Float:
          parameter.defaultValue.number = node.Optional<float>("default", 0.0f);
          break;
        case AnimatorParameterKind::Trigger:
          if (auto value = node.Find("default")) value->Fail("a trigger has no default: it starts unset");
          break;
      }
      // Comparing ids covers both a repeated name and two names that hash alike, since either
      // would make lookup by id ambiguous.
      for (const AnimatorParameter& earlier : _controller->_parameters) {
        if (earlier.id == parameter.id) {
          node.Fail(fmt::format("parameter \"{}\" has the same id as \"{}\"; rename one", name, earlier.name));
        }
      }
      _controller->_parameters.push_back(std::move(parameter));
    }
  }

  void ReadClips(const DataNode& clips) {
    clips.RequireSize(1);
    for (const auto& [name, node] : clips.Members()) {
      if (name.empty()) node.Fail("a clip needs a name");
      node.RejectUnknown({"length", "loop", "events"});
      AnimationClip clip;
      clip.name = name;
      const DataNode length = node.Child("length");
      clip.length = length.As<double>();
      // Written as a negated comparison so that NaN fails too. Playback divides by the length, so
      // 0 must not get through.
      if (!(clip.length > 0.0) || clip.length > kFloatMax) {
        length.Fail(fmt::format("expected a length in seconds greater than 0, got {}", clip.length));
      }
      clip.loop = node.Optional<bool>("loop", false);
      if (auto events = node.Find("events")) {
        for (const DataNode& item : events->Items()) clip.events.push_back(ReadEvent(item, clip.length));
      }
      // `Animator::FireEvents` stops at the first mark beyond its target, which needs ascending
      // times. The stable sort keeps marks with equal times in file order.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      // Grows in step with `_clips`, so an index found in one is valid in the other.
      _clipNames.push_back(name);
      _controller->_clips.push_back(std::move(clip));
    }
  }

  // Needs the clip's length as the limit for the event time, so the length is read and checked
  // first.
  AnimationEvent ReadEvent(const DataNode& node, double length) {
    node.RejectUnknown({"time", "function", "int", "float", "string"});
    AnimationEvent event;
    event.time = node.Get<double>("time", 0.0, length);
    event.function = NameAt(node.Child("function"), "the name of an operation");
    // Counts the argument keys instead of stopping at the first, so a second one is refused. The
    // key decides the stored type, and with none the argument keeps its initial value.
    int arguments = 0;
    if (auto value = node.Find("int")) {
      event.argument = value->As<int>();
      ++arguments;
    }
    if (auto value = node.Find("float")) {
      event.argument = value->As<float>();
      ++arguments;
    }
    if (auto value = node.Find("string")) {
      event.argument = value->As<std::string>();
      ++arguments;
    }
    if (arguments > 1) node.Fail("an event takes at most one argument: \"int\", \"float\" or \"string\"");
    return event;
  }

  // First pass: creates each state with name and id only; `ReadState` fills in the rest.
  void ReadStateNames(const DataNode& states) {
    states.RequireSize(1);
    for (const auto& [name, node] : states.Members()) {
      if (name.empty()) node.Fail("a state needs a name");
      AnimatorState state;
      state.name = name;
      state.id = AnimatorNameHash(name);
      for (const AnimatorState& earlier : _controller->_states) {
        if (earlier.id == state.id) {
          node.Fail(fmt::format("state \"{}\" has the same id as \"{}\"; rename one", name, earlier.name));
        }
      }
      _stateNames.push_back(name);
      _controller->_states.push_back(std::move(state));
    }
    // Placed after the last parameter and state is added and ahead of the first `FindParameter` or
    // `FindState` call.
    _controller->BuildIndexes();
  }

  // `state` is a reference into `_states`, so that vector must not grow while bodies are read.
  void ReadState(AnimatorState& state, const DataNode& node) {
    node.RejectUnknown({"clip", "speed", "speedParameter", "cycleOffset", "cycleOffsetParameter", "transitions"});
    const DataNode clip = node.Child("clip");
    const std::string clipName = clip.AsString();
    const auto found = std::find(_clipNames.begin(), _clipNames.end(), clipName);
    if (found == _clipNames.end()) {
      clip.Fail(fmt::format("no clip named \"{}\" (clips: {})", clipName, JoinNames(_clipNames)));
    }
    state.clip = static_cast<int>(found - _clipNames.begin());
    // 0 is allowed and freezes the state; negative speeds are refused because playback only scans
    // forward.
    if (auto speed = node.Find("speed")) state.speed = speed->RequireRange(0.0, kFloatMax).As<double>();
    if (auto parameter = node.Find("speedParameter")) {
      state.speedParameter = ParameterNamed(*parameter, AnimatorParameterKind::Float);
    }
    if (auto offset = node.Find("cycleOffset")) state.cycleOffset = offset->RequireRange(0.0, 1.0).As<double>();
    if (auto parameter = node.Find("cycleOffsetParameter")) {
      if (node.Has("cycleOffset")) parameter->Fail("give either \"cycleOffset\" or \"cycleOffsetParameter\"");
      state.cycleOffsetParameter = ParameterNamed(*parameter, AnimatorParameterKind::Float);
    }
    // Pointer arithmetic gives the state's index, valid only as long as `state` is an element of
    // `_states`.
    const int index = static_cast<int>(&state - _controller->_states.data());
    if (auto transitions = node.Find("transitions")) {
      for (const DataNode& item : transitions->Items()) state.transitions.push_back(ReadTransition(item, index));
    }
  }

  AnimatorTransition ReadTransition(const DataNode& node, int from) {
    const bool anyState = from == kAnyState;
    if (anyState) {
      // Tested ahead of `RejectUnknown`, which would also refuse the key but without saying why.
      if (auto exitTime = node.Find("exitTime")) {
        exitTime->Fail("an any-state transition has no exit time; it needs conditions");
      }
      node.RejectUnknown({"to", "conditions", "duration", "offset", "canTransitionToSelf"});
    } else {
      node.RejectUnknown({"to", "conditions", "exitTime", "duration", "offset"});
    }
    AnimatorTransition transition;
    transition.from = from;
    transition.to = StateNamed(node.Child("to"));
    if (auto conditions = node.Find("conditions")) {
      for (const DataNode& item : conditions->Items()) transition.conditions.push_back(ReadCondition(item));
    }
    // Not capped at 1: 0.5 comes due halfway through each cycle, while 2.5 on a 2 s clip is due
    // once, at 5 s.
    if (auto exitTime = node.Find("exitTime"))
      transition.exitTime = exitTime->RequireRange(0.0, kFloatMax).As<double>();
    if (auto duration = node.Find("duration"))
      transition.duration = duration->RequireRange(0.0, kFloatMax).As<double>();
    if (auto offset = node.Find("offset")) transition.offset = offset->RequireRange(0.0, 1.0).As<double>();
    // Off by default, so a condition that stays true does not restart the state on each advance.
    // Ordinary transitions get false, and the check in playback applies to any-state ones alone.
    transition.canTransitionToSelf = anyState && node.Optional<bool>("canTransitionToSelf", false);
    // An empty condition list counts as fulfilled, so without an exit time the transition would be
    // taken the moment its state is entered.
    if (transition.conditions.empty() && !transition.exitTime) {
      node.Fail(anyState ? "an any-state transition needs conditions"
                         : "a transition needs conditions or an exit time (\"exitTime\")");
    }
    return transition;
  }

  // Resolves the parameter first, because its kind decides which comparison is legal and how the
  // threshold is read.
  AnimatorCondition ReadCondition(const DataNode& node) {
    node.RejectUnknown({"parameter", "is", "greater", "less", "equals", "notEquals"});
    AnimatorCondition condition;
    const DataNode name = node.Child("parameter");
    condition.parameter = ParameterNamed(name, std::nullopt);
    const AnimatorParameter& parameter = _controller->_parameters[condition.parameter];
    const OperatorName* op = nullptr;
    // Walks the whole table even after a match, so that a second comparison in the same condition
    // is caught.
    for (const OperatorName& candidate : kOperators) {
      if (!node.Has(candidate.key)) continue;
      if (op) node.Fail(fmt::format("give one comparison, not both \"{}\" and \"{}\"", op->key, candidate.key));
      op = &candidate;
    }
    const std::string_view kind = AnimatorParameterKindName(parameter.kind);
    // Naming the trigger is the whole condition, so it returns before the checks that demand an
    // operator.
    if (parameter.kind == AnimatorParameterKind::Trigger) {
      if (op) node.Child(op->key).Fail(fmt::format("trigger \"{}\" takes no comparison", parameter.name));
      condition.mode = AnimatorConditionMode::Trigger;
      return condition;
    }
    if (!op && parameter.kind == AnimatorParameterKind::Bool) {
      node.Fail(fmt::format("bool parameter \"{}\" needs \"is\": true or false", parameter.name));
    }
    if (!op) {
      node.Fail(fmt::format("{} parameter \"{}\" needs one of \"greater\", \"less\", \"equals\", \"notEquals\"", kind,
                            parameter.name));
    }
    const DataNode value = node.Child(op->key);
    const bool isBoolOperator = op->mode == AnimatorConditionMode::If;
    // Rejects mismatches both ways: "is" on an int parameter gives true != false, and "greater" on
    // a bool gives false != true.
    if (isBoolOperator != (parameter.kind == AnimatorParameterKind::Bool)) {
      value.Fail(fmt::format("\"{}\" does not apply to {} parameter \"{}\"", op->key, kind, parameter.name));
    }
    condition.mode = op->mode;
    if (isBoolOperator) {
      // `"is": false` is stored as a mode of its own, so a bool condition needs no threshold.
      if (!value.AsBool()) condition.mode = AnimatorConditionMode::IfNot;
    } else if (parameter.kind == AnimatorParameterKind::Int) {
      // Stored in the member that `Animator::Holds` compares for this kind, which keeps int
      // comparisons exact instead of passing through float.
      condition.threshold.integer = value.As<int>();
    } else {
      condition.threshold.number = value.As<float>();
    }
    return condition;
  }

  /// Index of the parameter named at `node`, which must be of `kind` when given.
  int ParameterNamed(const DataNode& node, std::optional<AnimatorParameterKind> kind) const {
    const std::string name = node.AsString();
    const int index = _controller->FindParameter(name);
    if (index < 0) {
      std::vector<std::string> names;
      for (const AnimatorParameter& p : _controller->_parameters) names.push_back(p.name);
      node.Fail(fmt::format("unknown parameter \"{}\" (parameters: {})", name, JoinNames(names)));
    }
    const AnimatorParameter& parameter = _controller->_parameters[index];
    // A condition passes no kind, since each kind is acceptable there; speed and cycle offset
    // parameters must be Float.
    if (kind && parameter.kind != *kind) {
      node.Fail(fmt::format("parameter \"{}\" is of kind {}, expected {}", name,
                            AnimatorParameterKindName(parameter.kind), AnimatorParameterKindName(*kind)));
    }
    return index;
  }

  int StateNamed(const DataNode& node) const {
    const std::string name = node.AsString();
    const int index = _controller->FindState(name);
    if (index < 0) node.Fail(fmt::format("no state named \"{}\" (states: {})", name, JoinNames(_stateNames)));
    return index;
  }

  const DataNode& _root;
  // Filled through this mutable pointer and handed out as a pointer to const, so callers cannot
  // change a finished controller through it.
  std::shared_ptr<AnimatorController> _controller{new AnimatorController()};
  std::vector<std::string> _clipNames;
  std::vector<std::string> _stateNames;
};

std::shared_ptr<const AnimatorController> AnimatorController::FromData(const DataNode& root) {
  return AnimatorControllerReader(root).Read();
}

}  // namespace engine

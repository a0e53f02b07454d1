/*
 * Keeps an animator's parameter values and chosen state, and turns the playhead into the names,
 * times and weights that callers read. Each named or numbered parameter access passes through
 * Find, whose result indexes both the controller's parameter list and _values, so the two must
 * stay the same length and order. SetController rebuilds that pairing and enters the default
 * state; Play jumps elsewhere without touching parameters. Both raise _generation, which marks an
 * advance already under way as outdated. The read-outs only compute from _current and, during a
 * cross-fade, _fadeFrom.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/animation/animator_system.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

/// Whether a value of kind `have` may be used where `want` is asked; reading a trigger as a
/// bool tells whether it is set.
bool Accepts(AnimatorParameterKind want, AnimatorParameterKind have, bool reading) {
  // The exception works one way: GetBool on a trigger passes, SetBool on one is refused. Int and
  // float never stand in for each other.
  return have == want || (reading && want == AnimatorParameterKind::Bool && have == AnimatorParameterKind::Trigger);
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::Awake() {
  _awakeFrame = world().time().frameCount();
  world().Get<AnimatorSystem>().MarkDirty();
}

void Animator::OnDestroy() {
  // TryGet allows for a world that no longer has the system, in which case there is nothing to
  // unregister from.
  if (AnimatorSystem* system = world().TryGet<AnimatorSystem>()) system->Forget(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  // FireEvents is given a generation, so an event handler that swaps the controller can be noticed
  // before old clip data is used further.
  ++_generation;
  _values.clear();
  // _fadeFrom holds a state index of the previous controller, so the fade cannot outlive the
  // switch.
  _fading = false;
  // Names unknown to the old controller may exist in the new one, so each gets a fresh chance to
  // be reported.
  _warned.clear();
  _warnedIds.clear();
  if (!_controller) {
    // Resets the state index to -1, which the read-outs test before indexing into the controller.
    _current = {};
    return;
  }
  for (const AnimatorParameter& parameter : _controller->parameters()) _values.push_back(parameter.defaultValue);
  // Comes after the values are filled, because entering a state may read its cycle offset from a
  // float parameter.
  EnterFresh(_controller->defaultState(), 0.0);
}

// ---- warnings ---------------------------------------------------------------------------

bool Animator::FirstWarning(std::string_view name) const {
  // Asking also records: the first call for a name returns true and later ones false until
  // SetController clears the list. Parameter lookups and Play share it.
  if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return false;
  _warned.emplace_back(name);
  return true;
}

// Ids have their own list, so one parameter misused both by name and by id is reported once for
// each.
bool Animator::FirstWarning(int id) const {
  if (std::find(_warnedIds.begin(), _warnedIds.end(), id) != _warnedIds.end()) return false;
  _warnedIds.push_back(id);
  return true;
}

void Animator::Warn(std::string_view message) const {
  world().log().Warn(fmt::format("animator of {}: {}", name(), message));
}

// ---- parameters ---------------------------------------------------------------------------

int Animator::ParameterIndex(std::string_view label, int index, AnimatorParameterKind kind, bool reading) const {
  // Find calls this only after its own test has failed, so one of the three branches below
  // applies. They run in this order because each needs what the one before has established: a
  // controller, then a valid index, then the kind.
  if (!_controller) {
    Warn(fmt::format("no controller; parameter {} ignored", label));
    return -1;
  }
  if (index < 0) {
    Warn(fmt::format("{} has no parameter {}; ignored", _controller->file(), label));
    return -1;
  }
  const AnimatorParameter& parameter = _controller->parameters()[index];
  if (!Accepts(kind, parameter.kind, reading)) {
    Warn(fmt::format("parameter {} is of kind {}, not {}; ignored", label, AnimatorParameterKindName(parameter.kind),
                     AnimatorParameterKindName(kind)));
    return -1;
  }
  return index;
}

// A usable parameter returns before any text is formatted or the warning list searched. Otherwise
// the first failure is explained by ParameterIndex and repeats give a silent -1.
int Animator::Find(std::string_view name, AnimatorParameterKind kind, bool reading) const {
  const int index = _controller ? _controller->FindParameter(name) : -1;
  if (index >= 0 && Accepts(kind, _controller->parameters()[index].kind, reading)) return index;
  if (!FirstWarning(name)) return -1;
  return ParameterIndex(fmt::format("\"{}\"", name), index, kind, reading);
}

int Animator::Find(int id, AnimatorParameterKind kind, bool reading) const {
  const int index = _controller ? _controller->FindParameter(id) : -1;
  if (index >= 0 && Accepts(kind, _controller->parameters()[index].kind, reading)) return index;
  if (!FirstWarning(id)) return -1;
  // A known parameter of the wrong kind is labelled with its name as well as the id; for an
  // unknown id the number is all there is.
  const std::string label =
      index >= 0 ? fmt::format("\"{}\" (id {})", _controller->parameters()[index].name, id) : fmt::format("id {}", id);
  return ParameterIndex(label, index, kind, reading);
}

// The setters store a value only when the lookup gives an index, since -1 must not reach _values.
// No transition is tested here; the new value counts at the next check.
void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Find(name, AnimatorParameterKind::Bool, false); i >= 0) _values[i].flag = value;
}
void Animator::SetBool(int id, bool value) {
  if (const int i = Find(id, AnimatorParameterKind::Bool, false); i >= 0) _values[i].flag = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Find(name, AnimatorParameterKind::Int, false); i >= 0) _values[i].integer = value;
}
void Animator::SetInteger(int id, int value) {
  if (const int i = Find(id, AnimatorParameterKind::Int, false); i >= 0) _values[i].integer = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = Find(name, AnimatorParameterKind::Float, false); i >= 0) _values[i].number = value;
}
void Animator::SetFloat(int id, float value) {
  if (const int i = Find(id, AnimatorParameterKind::Float, false); i >= 0) _values[i].number = value;
}
// The trigger is a flag, not a counter: setting it twice before a transition consumes it has the
// effect of setting it once.
void Animator::SetTrigger(std::string_view name) {
  if (const int i = Find(name, AnimatorParameterKind::Trigger, false); i >= 0) _values[i].flag = true;
}
void Animator::SetTrigger(int id) {
  if (const int i = Find(id, AnimatorParameterKind::Trigger, false); i >= 0) _values[i].flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (const int i = Find(name, AnimatorParameterKind::Trigger, false); i >= 0) _values[i].flag = false;
}
void Animator::ResetTrigger(int id) {
  if (const int i = Find(id, AnimatorParameterKind::Trigger, false); i >= 0) _values[i].flag = false;
}

// Passing true for reading is what admits triggers. Looking at a trigger this way leaves it set.
bool Animator::GetBool(std::string_view name) const {
  const int i = Find(name, AnimatorParameterKind::Bool, true);
  return i >= 0 && _values[i].flag;
}
bool Animator::GetBool(int id) const {
  const int i = Find(id, AnimatorParameterKind::Bool, true);
  return i >= 0 && _values[i].flag;
}
// A refused read gives 0, which looks the same as a stored 0; HasParameter tells an absent
// parameter apart.
int Animator::GetInteger(std::string_view name) const {
  const int i = Find(name, AnimatorParameterKind::Int, true);
  return i >= 0 ? _values[i].integer : 0;
}
int Animator::GetInteger(int id) const {
  const int i = Find(id, AnimatorParameterKind::Int, true);
  return i >= 0 ? _values[i].integer : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Find(name, AnimatorParameterKind::Float, true);
  return i >= 0 ? _values[i].number : 0.0f;
}
float Animator::GetFloat(int id) const {
  const int i = Find(id, AnimatorParameterKind::Float, true);
  return i >= 0 ? _values[i].number : 0.0f;
}

// Ignores the kind, so true does not mean that a getter of a particular type will accept the name.
bool Animator::HasParameter(std::string_view name) const {
  return _controller && _controller->FindParameter(name) >= 0;
}
bool Animator::HasParameter(int id) const { return _controller && _controller->FindParameter(id) >= 0; }

// ---- time and playback control -------------------------------------------------------------

void Animator::SetSpeed(float speed) {
  // The finite test is needed for NaN, which is not below zero and would pass the comparison
  // alone. Zero is accepted and holds playback still.
  if (!std::isfinite(speed) || speed < 0.0f) {
    throw ArgumentOutOfRange("speed", fmt::format("must be finite and >= 0, got {}", speed));
  }
  _speed = speed;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = _controller ? _controller->FindState(state) : -1;
  // An unknown state returns before the time is validated, so a bad time throws only when the
  // state exists.
  if (index < 0) {
    if (FirstWarning(state)) Warn(fmt::format("no state \"{}\" to play; ignored", state));
    return;
  }
  PlayIndex(index, normalizedTime);
}

void Animator::Play(int stateId, float normalizedTime) {
  const int index = _controller ? _controller->FindState(stateId) : -1;
  if (index < 0) {
    if (FirstWarning(stateId)) Warn(fmt::format("no state with id {} to play; ignored", stateId));
    return;
  }
  PlayIndex(index, normalizedTime);
}

// Validates before changing anything, so a throw leaves playback as it was. Playing the current
// state restarts it at the given time. It uses Enter, not EnterFresh, so the state's cycle offset
// is not added: 0.25 means a quarter into the clip.
void Animator::PlayIndex(int state, double normalizedTime) {
  if (!std::isfinite(normalizedTime) || normalizedTime < 0.0) {
    throw ArgumentOutOfRange("normalizedTime", fmt::format("must be finite and >= 0, got {}", normalizedTime));
  }
  ++_generation;
  _fading = false;
  Enter(state, normalizedTime);
}

// ---- read-out --------------------------------------------------------------------------------

std::string_view Animator::currentStateName() const {
  // The view points into the controller's own string and must not be kept after the animator lets
  // go of that controller.
  return _controller && _current.state >= 0 ? std::string_view(_controller->states()[_current.state].name)
                                            : std::string_view();
}

double Animator::normalizedTime() const {
  if (!_controller || _current.state < 0) return 0.0;
  // The position is not wrapped, so 3 seconds into a 2 second clip reads 1.5, looping or not.
  return _current.position / ClipOf(_current.state).length;
}

float Animator::transitionProgress() const {
  // With 0.1 of 0.4 seconds elapsed this gives 0.25. The division happens only while fading, as
  // the duration means nothing otherwise.
  return _fading ? static_cast<float>(std::clamp(_fadeElapsed / _fadeDuration, 0.0, 1.0)) : 0.0f;
}

// At position 5 in a clip of length 2, a looping clip gives 1 and any other holds its last moment,
// 2. Exactly at the length, the looping clip is back at 0. fmod keeps the sign of its first
// argument, hence the guard against negative results.
double Animator::ClipTime(const Playhead& playhead) const {
  const AnimationClip& clip = ClipOf(playhead.state);
  if (!clip.loop) return std::min(playhead.position, clip.length);
  const double time = std::fmod(playhead.position, clip.length);
  return time < 0.0 ? 0.0 : time;
}

AnimatorPose Animator::pose() const {
  AnimatorPose pose;
  if (!_controller || _current.state < 0) return pose;
  pose.state = _controller->states()[_current.state].name;
  pose.clip = ClipOf(_current.state).name;
  pose.clipTime = static_cast<float>(ClipTime(_current));
  // The current state is already the fade's destination, so its weight rises from 0. At 0.25 the
  // faded-out state accounts for the other 0.75.
  if (_fading) {
    pose.weight = transitionProgress();
    pose.fadeState = _controller->states()[_fadeFrom.state].name;
    pose.fadeClip = ClipOf(_fadeFrom.state).name;
    pose.fadeClipTime = static_cast<float>(ClipTime(_fadeFrom));
  }
  return pose;
}

std::string Animator::PoseName() const {
  if (!_controller || _current.state < 0) return {};
  const AnimatorPose p = pose();
  // Divides the wrapped clip time, not the running position, so completed cycles do not show: 3
  // seconds into a looping 2 second clip prints 0.500. A finished clip that does not loop stays at
  // 1.000.
  std::string text = fmt::format("{}/{}@{:.3f}", p.state, p.clip, ClipTime(_current) / ClipOf(_current.state).length);
  if (_fading) {
    text += fmt::format(" {:.2f} < {}/{}@{:.3f}", p.weight, p.fadeState, p.fadeClip,
                        ClipTime(_fadeFrom) / ClipOf(_fadeFrom.state).length);
  }
  return text;
}

// ---- avatars ---------------------------------------------------------------------------------

void Animator::SetAvatars(std::vector<SkeletonAvatar> avatars) {
  // The selection is kept by index, not by name: with index 1 chosen, a new list of two keeps 1
  // whatever entry is there, while a list of one resets it to -1. Pointers from avatar() do not
  // survive this call.
  _avatars = std::move(avatars);
  if (_avatarIndex >= static_cast<int>(_avatars.size())) _avatarIndex = -1;
}

bool Animator::SelectAvatar(int index) {
  if (index < 0 || index >= static_cast<int>(_avatars.size())) return false;
  _avatarIndex = index;
  return true;
}

// SetAvatars and SelectAvatar keep the index either -1 or within the list, so the sign test is
// enough.
const SkeletonAvatar* Animator::avatar() const { return _avatarIndex >= 0 ? &_avatars[_avatarIndex] : nullptr; }

}  // namespace engine

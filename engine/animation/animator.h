#pragma once
/// `engine::Animator`: plays an AnimatorController on its object. The World's AnimatorSystem
/// advances every enabled animator on an active object once per frame in FramePhase::Animators
/// (after tweens, before LateUpdate), in creation order, by the scaled or the unscaled frame
/// delta (SetUpdateMode). An animator added during a frame first advances in the next one.
///
/// Playback rules (one layer):
/// - Parameters are addressed by name or by id (StringToHash(name)). Setting or reading a name
///   or id the controller does not have, or with the wrong kind, logs one warning per name (per
///   id) and does nothing.
/// - A trigger stays set until a transition that tests it is taken (which unsets every trigger
///   the transition tests) or ResetTrigger.
/// - Transitions are checked in the order: any-state transitions, then the current state's, each
///   in file order. Transitions without an exit time are checked at the start of every advance
///   and whenever a state is entered; a transition with an exit time is checked only at the
///   moment playback crosses that time. Several transitions may follow each other within one
///   advance (at most kMaxTransitionsPerAdvance); the time left after each goes to the next state.
/// - A cross-fade (a transition with a duration) makes the destination the current state at
///   once; the state faded out keeps moving for the pose but fires no events and takes no
///   transitions. Transitions are checked during a cross-fade as at any other time; taking one
///   ends the fade in progress.
/// - An animation event fires exactly once each time playback crosses its mark, however many
///   marks or loops one advance covers, in time order. A mark at the moment a state is entered
///   fires; when a state is left, its marks up to and including the moment it is left fire first.
///   The event calls the named operation on every component of the object that exposes it
///   (GameObject::SendMessage, each call guarded); when none does, a MissingKey error is
///   reported and counted. Parameters an event sets are seen by the next check.
/// - When an event disables the animator, deactivates its object, calls Play or changes the
///   controller, the rest of that advance is dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class AnimatorSystem;

enum class AnimatorUpdateMode : std::uint8_t {
  Scaled,    ///< advances by the scaled frame delta (slows down with the time scale)
  Unscaled,  ///< advances by the unscaled frame delta (ignores the time scale)
};

/// A named skeleton mapping for the model (logical bone name to the model's bone name).
struct SkeletonAvatar {
  std::string name;
  std::vector<std::pair<std::string, std::string>> bones;
};

/// What the renderer needs to draw the current frame of an animator.
struct AnimatorPose {
  std::string_view state;  ///< current state ("" without a controller)
  std::string_view clip;   ///< its clip
  float clipTime = 0.0f;   ///< seconds into the clip, within [0, clip length]
  /// Weight of the current state, in [0, 1]: below 1 during a cross-fade, where the rest is
  /// the faded-out state below.
  float weight = 1.0f;
  std::string_view fadeState;  ///< state being faded out ("" when none)
  std::string_view fadeClip;
  float fadeClipTime = 0.0f;
};

class Animator final : public Component {
 public:
  /// Most transitions one advance takes; a longer chain waits for the next advance.
  static constexpr int kMaxTransitionsPerAdvance = 8;
  /// Most cycles of a looping clip whose marks fire in one advance (a runaway speed skips the
  /// marks of earlier cycles, with one warning).
  static constexpr int kMaxCyclesPerAdvance = 1000;

  /// The id of a parameter or state name, the same for every controller and run.
  static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  /// Starts `controller` from its default state with every parameter at its default
  /// (nullptr: no controller; the animator then does nothing).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return _controller.get(); }

  // Parameters.
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  /// A bool's value or whether a trigger is set; false for an unknown name.
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  /// Whether the controller has this parameter (no warning).
  bool HasParameter(std::string_view name) const;
  bool HasParameter(int id) const;

  // Time.
  void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
  AnimatorUpdateMode updateMode() const { return _updateMode; }
  /// Multiplies every advance; >= 0 and finite, else ArgumentOutOfRange.
  void SetSpeed(float speed);
  float speed() const { return _speed; }

  /// Jumps to `state` at `normalizedTime` (cycles, >= 0) with no cross-fade; marks at that moment
  /// fire on the next advance. An unknown state logs a warning once per name and changes nothing.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  void Play(int stateId, float normalizedTime = 0.0f);
  /// Advances playback by `seconds` (negative counts as 0) times speed(). The AnimatorSystem
  /// calls this once per frame; tests and tools may call it directly.
  void Advance(float seconds);

  // Read-out.
  /// Index into controller()->states(), or -1 without a controller.
  int currentStateIndex() const { return _current.state; }
  std::string_view currentStateName() const;
  bool IsInState(std::string_view name) const { return !name.empty() && currentStateName() == name; }
  /// Time in the current state in cycles of its clip: the fraction is the place in the clip,
  /// the whole part the cycles completed (it keeps counting after a non-looping clip ends).
  double normalizedTime() const;
  bool IsInTransition() const { return _fading; }
  /// Progress of the cross-fade in [0, 1) while IsInTransition(), else 0.
  float transitionProgress() const;
  AnimatorPose pose() const;
  /// "<state>/<clip>@<place in the clip, normalised, 3 decimals>", with " <weight>" and the
  /// faded-out state's pose after " < " during a cross-fade; "" without a controller.
  std::string PoseName() const;

  // Avatars.
  void SetAvatars(std::vector<SkeletonAvatar> avatars);
  const std::vector<SkeletonAvatar>& avatars() const { return _avatars; }
  /// Switches to entry `index` of avatars(); an index outside [0, count) changes nothing and
  /// returns false.
  bool SelectAvatar(int index);
  /// Index of the avatar in use, or -1 before any was selected.
  int avatarIndex() const { return _avatarIndex; }
  const SkeletonAvatar* avatar() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AnimatorSystem;

  struct Playhead {
    int state = -1;
    double position = 0.0;  // clip seconds since the clip's start (grows past the clip's length)
  };

  // Parameters and warnings (animator.cpp).
  int Find(std::string_view name, AnimatorParameterKind kind, bool reading) const;
  int Find(int id, AnimatorParameterKind kind, bool reading) const;
  /// Logs why `index` (the parameter named by `label`, or -1) cannot be used; -1 then.
  int ParameterIndex(std::string_view label, int index, AnimatorParameterKind kind, bool reading) const;
  bool FirstWarning(std::string_view name) const;
  bool FirstWarning(int id) const;
  void Warn(std::string_view message) const;
  void PlayIndex(int state, double normalizedTime);
  const AnimationClip& ClipOf(int state) const { return _controller->clips()[_controller->states()[state].clip]; }
  /// Seconds into the clip of `playhead`'s state, within [0, clip length].
  double ClipTime(const Playhead& playhead) const;

  // Playback (animator_playback.cpp).
  void Enter(int state, double normalizedStart);
  /// Enters `state` as a transition does: at `offset` plus the state's cycle offset.
  void EnterFresh(int state, double offset);
  double Rate(const AnimatorState& state) const;
  bool Holds(const AnimatorTransition& transition) const;
  const AnimatorTransition* FindImmediateTransition() const;
  bool After(double point) const;
  double NextExitPoint(double exitTime, double length) const;
  void Take(const AnimatorTransition& transition);
  /// Fires the current clip's marks after the scanned position up to `to`; false when an event
  /// ended this advance (see the class comment).
  bool FireEvents(const AnimationClip& clip, double to, std::uint32_t generation);
  void SendEvent(const AnimationEvent& event);
  void AdvanceFade(double seconds);

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<AnimatorValue> _values;  // parallel to the controller's parameters
  Playhead _current;
  Playhead _fadeFrom;
  bool _fading = false;
  double _fadeElapsed = 0.0;
  double _fadeDuration = 0.0;
  // Marks and exit times at positions up to _scannedTo have been handled; the one exactly at
  // _scannedTo too unless _scanFromInclusive (just after entering a state).
  double _scannedTo = 0.0;
  bool _scanFromInclusive = true;
  std::uint32_t _generation = 0;  // bumped by Play and SetController
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Scaled;
  float _speed = 1.0f;
  std::uint64_t _awakeFrame = 0;
  std::vector<SkeletonAvatar> _avatars;
  int _avatarIndex = -1;
  mutable std::vector<std::string> _warned;
  mutable std::vector<int> _warnedIds;
  bool _stopOnInactive = false;  // set during an advance that started active and enabled
  bool _transitionCapWarned = false;
  bool _cycleCapWarned = false;
};

}  // namespace engine

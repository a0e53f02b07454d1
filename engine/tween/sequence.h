#pragma once
/// `Sequence`: a tween that plays other tweens and callbacks on one timeline.
///
///   Sequence s = tweens.NewSequence();
///   s.Append(DoMove(t, up, 0.3f)).Join(DoScale(t, 1.2f, 0.3f)).AppendInterval(0.1f)
///    .AppendCallback([] { ... }).Append(DoMove(t, down, 0.3f));
///   s.SetLoops(2, LoopType::Yoyo);
///
/// - Fill a sequence before it starts (before the next frame); adding to a started sequence,
///   or adding a tween that is inactive, already moving, nested elsewhere or loops forever,
///   is ignored with a warning in the World's log.
/// - Nested tweens are driven by the sequence only: their own update mode, pause and
///   auto-kill are ignored, they cannot be completed or restarted on their own, and Kill/
///   Complete by target do not reach them (kill the sequence). Set a tween up (delay, loops,
///   ease) before adding it: its length is taken when it is added.
/// - A nested tween captures its start value when the sequence first reaches it, so a move
///   appended after another starts where the first one ended.
/// - The sequence's ease (default Linear) warps its whole timeline. Loops: Restart and Yoyo
///   (Incremental plays like Restart). Callbacks fire when the timeline passes them going
///   forward; nested tweens' OnComplete fires each time they reach their end going forward.
/// - Killing the sequence kills its nested tweens (with their OnKill when it fires its own).

#include <functional>

#include "engine/tween/tween.h"

namespace engine::tween {

class Sequence : public Tween {
 public:
  /// An empty handle: every call a no-op.
  Sequence() = default;

  /// Adds `tween` at the current end of the sequence.
  Sequence& Append(const Tween& tween);
  /// Adds `tween` at the start of the latest appended item, to play alongside it.
  Sequence& Join(const Tween& tween);
  /// Adds `tween` at `atSeconds` (>= 0) from the start of the sequence.
  Sequence& Insert(float atSeconds, const Tween& tween);
  /// Adds `seconds` (>= 0) of nothing at the end.
  Sequence& AppendInterval(float seconds);
  /// Calls `callback` when the timeline reaches the current end (or `atSeconds`).
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class TweenManager;
  explicit Sequence(const Tween& tween) : Tween(tween) {}
};

}  // namespace engine::tween

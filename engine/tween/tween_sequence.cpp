// Sequences: building them and playing their items on one timeline.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_record.h"

namespace engine::tween {

namespace {

// Slack in seconds for comparing summed times. RenderSequenceAt scales it by the sequence length
// once that exceeds one second, so a 100 s sequence gets 1e-4.
constexpr double kTimeTolerance = 1e-6;

void CheckTime(float seconds, const char* argument) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    throw ArgumentOutOfRange(argument, "must be finite and >= 0 seconds, got " + std::to_string(seconds));
  }
}

}  // namespace

// ---- building -------------------------------------------------------------------------------

Sequence TweenManager::NewSequence() {
  // The duration starts at 0 and grows as items are added. Records are reset to OutQuad, so Linear
  // is set here; otherwise the whole timeline would be bent on top of each child's own ease.
  Record* r = nullptr;
  Tween tween = Create(detail::Channel::Sequence, 0.0f, r);
  r->ease = Ease::Linear;
  return Sequence(tween);
}

// The item list is fixed once the sequence has started. A late change is logged and dropped, not
// thrown, so builder calls can still be chained.
bool TweenManager::SequenceOpen(const Record& s, std::string_view action) {
  if (!s.started) return true;
  _world.log().Warn(fmt::format("Sequence: {} ignored: the sequence has already started", action));
  return false;
}

// A tween is taken only while it is unplayed, finite and without a parent. On refusal neither
// record changes, and the false result tells Append to leave appendAt alone.
bool TweenManager::AddToSequence(Record& s, const Tween& child, double at) {
  if (!SequenceOpen(s, "adding a tween")) return false;
  Record* c = child.Find();
  const char* problem = nullptr;
  if (!c) {
    problem = "it is no longer active";
  } else if (c->parent != 0) {
    problem = "it is already in a sequence";
  } else if (c->position > 0.0 || c->delayElapsed > 0.0 || c->complete) {
    problem = "it has already started playing";
  } else if (!c->finite()) {
    problem = "it loops forever";
  } else {
    // Walks from the sequence up through its parents. A match would close a loop and make
    // rendering recurse without end.
    for (const Record* a = &s; a; a = a->parent ? _records[a->parent - 1].get() : nullptr) {
      if (a == c) problem = "a sequence cannot contain itself";
    }
  }
  if (problem) {
    _world.log().Warn(fmt::format("Sequence: tween not added: {}", problem));
    return false;
  }
  // Stored as index + 1 so that 0 can mean "no parent".
  c->parent = s.index + 1;
  s.items.push_back(detail::SequenceItem{c->index, c->generation, at, {}});
  // A child's length covers its delay and all its loops: added at 2 with delay 0.5, duration 1 and
  // 3 loops, it ends at 2 + 3.5 = 5.5. The max keeps a short overlapping child from shortening the
  // sequence.
  const double length = c->delay + static_cast<double>(c->duration) * c->loops;
  s.duration = static_cast<float>(std::max<double>(s.duration, at + length));
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (detail::TweenRecord* s = Find()) {
    // Read before the add, which moves the duration. Appending a 1 s tween to a 2 s sequence
    // starts it at 2 and makes the length 3; a following Join then also starts at 2.
    const double at = s->duration;
    if (manager()->AddToSequence(*s, tween, at)) s->appendAt = at;
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // appendAt is left as it is, so several joined tweens share one start. Intervals, callbacks and
  // inserts do not move it either.
  if (detail::TweenRecord* s = Find()) manager()->AddToSequence(*s, tween, s->appendAt);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  CheckTime(atSeconds, "atSeconds");
  if (detail::TweenRecord* s = Find()) manager()->AddToSequence(*s, tween, atSeconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  CheckTime(seconds, "seconds");
  detail::TweenRecord* s = Find();
  // An interval is only extra length with no item behind it, so it also counts at the very end of
  // a sequence.
  if (s && manager()->SequenceOpen(*s, "an interval")) s->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (detail::TweenRecord* s = Find()) InsertCallback(s->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  CheckTime(atSeconds, "atSeconds");
  detail::TweenRecord* s = Find();
  // An empty callback must be refused, because playback tells callback items from tween items by
  // whether the callback is set.
  if (!s || !callback || !manager()->SequenceOpen(*s, "a callback")) return *this;
  s->items.push_back(detail::SequenceItem{0, 0, atSeconds, std::move(callback)});
  s->duration = std::max(s->duration, atSeconds);
  return *this;
}

// ---- playing --------------------------------------------------------------------------------

void TweenManager::RenderSequence(Record& s, std::int64_t loop, float t) {
  // Odd loops of a Yoyo sequence run backwards; every other loop runs forwards.
  const auto forwardLoop = [&s](std::int64_t l) { return s.loopType != LoopType::Yoyo || l % 2 == 0; };
  const double length = s.duration;
  const std::uint32_t generation = s.generation;
  if (loop != s.lastLoop) {
    // Play out the loop that was running, then rewind for a new forward loop.
    const bool wasForward = forwardLoop(s.lastLoop);
    // Moves to the end of the old loop, which is progress 0 if it ran backwards, so items the last
    // frame fell short of are still reached. Loops skipped whole within one frame are not played.
    RenderSequenceAt(s, detail::EasedProgress(s, wasForward ? 1.0f : 0.0f) * length, true);
    if (!s.alive || s.generation != generation) return;
    if (forwardLoop(loop)) {
      // The rewind puts children back to their starts with callbacks muted. After a backward loop
      // the timeline is already at its start.
      if (wasForward) RenderSequenceAt(s, detail::EasedProgress(s, 0.0f) * length, false);
      s.lastTime = -1.0;  // callbacks at 0 fire again
    }
    s.lastLoop = loop;
  }
  const float local = forwardLoop(loop) ? t : 1.0f - t;
  RenderSequenceAt(s, detail::EasedProgress(s, local) * length, true);
}

void TweenManager::RenderSequenceAt(Record& s, double time, bool callbacks) {
  // Going forward the items play in order, going back in reverse order, so that the item
  // nearest to `time` writes last when several drive the same value.
  const bool forward = time >= s.lastTime;
  // Callbacks fire for the span after `from` up to `time`, so the old time is saved before it is
  // overwritten.
  const double from = s.lastTime;
  s.lastTime = time;
  const double tolerance = kTimeTolerance * std::max(1.0, static_cast<double>(s.duration));
  const std::uint32_t generation = s.generation;
  const std::size_t count = s.items.size();
  for (std::size_t k = 0; k < count; ++k) {
    // The previous item may have run a handler that killed this sequence. Release empties `items`,
    // so indexing with the old count would then run past the end.
    if (!s.alive || s.generation != generation) return;
    const detail::SequenceItem& item = s.items[forward ? k : count - 1 - k];
    if (item.callback) {
      // Both bounds shifted alike: a callback on a rounded boundary fires in exactly one frame.
      if (!callbacks || !forward || !(item.at > from + tolerance && item.at <= time + tolerance)) continue;
      // A throwing callback is reported and the remaining items still play.
      try {
        item.callback();
      } catch (const std::exception& error) {
        ReportFailure(s, "tween sequence callback", error.what());
      } catch (...) {
        ReportFailure(s, "tween sequence callback", "unknown exception");
      }
      continue;
    }
    Record* c = Find(item.index, item.generation);
    if (!c) continue;
    if (!TargetsAlive(*c)) {
      KillRecord(*c, false);
      continue;
    }
    // Time since the child's own delay ran out: an item at 2 with delay 0.5 is at 0.5 when the
    // sequence is at 3. Negative means not reached yet.
    const double local = time - item.at - c->delay;
    if (!c->started) {
      // An unreached child is not started, so its start value is captured only after earlier items
      // have written theirs. A child already started goes on to RenderChild, which clamps a
      // negative time to 0 and so rewinds it.
      if (local + tolerance < 0.0) continue;
      if (!Startup(*c)) continue;
    }
    c->delayElapsed = c->delay;
    RenderChild(*c, local, tolerance);
  }
}

void TweenManager::RenderChild(Record& c, double position, double tolerance) {
  const double duration = c.duration;
  const double total = duration * c.loops;
  position = std::clamp(position, 0.0, total);
  // A zero-length child is at its end at once, which also keeps the divisions by `duration` below
  // from seeing 0.
  const bool atEnd = position + tolerance >= total;
  if (atEnd) position = total;
  if (position == c.nestedPosition) return;  // unchanged: leave the value to the other items
  const bool forward = position > c.nestedPosition;
  c.nestedPosition = position;
  c.position = position;
  // At the end the last loop is shown at t = 1, not a further loop at t = 0. Otherwise, with
  // duration 1 and 3 loops, position 2.25 gives loop 2 and t = 0.25.
  std::int64_t loop = c.loops - 1;
  float t = 1.0f;
  if (atEnd) {
    c.completedLoops = c.loops;
  } else {
    // The slack counts 0.9999995 of a 1 s loop as loop 1, and the clamp lifts the slightly
    // negative t to 0. The result stays below `loops`, since `tolerance` is no smaller and atEnd
    // was tested first.
    loop = static_cast<std::int64_t>(std::floor((position + kTimeTolerance) / duration));
    t = static_cast<float>(std::clamp((position - static_cast<double>(loop) * duration) / duration, 0.0, 1.0));
    c.completedLoops = loop;
  }
  c.complete = atEnd;
  const std::uint32_t generation = c.generation;
  if (!Write(c, loop, t)) return;
  Invoke(c, &Record::onUpdate, "tween OnUpdate");
  // Completion is announced only when the end is reached going forward. OnUpdate may have killed
  // the child, hence the second check of `alive` and the generation.
  if (atEnd && forward && c.alive && c.generation == generation) Invoke(c, &Record::onComplete, "tween OnComplete");
}

void TweenManager::KillChildren(Record& s, bool notify) {
  // Size and record are looked up afresh on each pass, so a child that no longer resolves is
  // skipped.
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const detail::SequenceItem& item = s.items[i];
    if (item.callback) continue;
    if (Record* c = Find(item.index, item.generation)) KillRecord(*c, notify);
  }
}

}  // namespace engine::tween

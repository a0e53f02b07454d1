/*
 * Plays tweens, intervals and callbacks on one timeline and checks where the target stands, or
 * which events were noted, after a known number of 0.1 s frames. A sequence is put together before
 * the first frame it plays in, because additions are refused once it has started. Named callbacks
 * write into one shared list, so a single comparison covers both which of them fired and in what
 * order. On that base the tests cover looping, easing, nesting, killing, completing and
 * restarting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/log_capture.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace engine::tween::test {
namespace {

using ::testing::ElementsAre;

struct Sequences : TweenTest {
  std::vector<std::string> events;
  // The returned function keeps its own copy of the text but only a pointer to the fixture, so it
  // must not run after the test object is gone.
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  /// Position after each frame, as x values.
  std::vector<float> Xs(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      // Steps before sampling, so the first entry is the value at 0.1 s and the start position is
      // not in the list.
      h.StepFrames(1);
      xs.push_back(transform.position().x);
    }
    return xs;
  }
};

void ExpectXs(const std::vector<float>& actual, const std::vector<float>& expected) {
  // The size check guards the indexing below. ASSERT leaves only this helper, so the calling test
  // goes on after a mismatch.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i + 1;
}

// The second move reads its start when its turn comes, at 0.3 s: from 2 to -2 over 0.4 s is -1 per
// frame. Frame 3 falls in the interval and holds 2.
TEST_F(Sequences, AppendedMovesPlayInTurnEachFromWhereThePreviousEnded) {
  Sequence s = tweens.NewSequence();
  s.Append(DoMoveX(transform, 2.0f, 0.2f).SetEase(Ease::Linear))
      .AppendInterval(0.1f)
      .Append(DoMoveX(transform, -2.0f, 0.4f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(s.Duration(), 0.7f);
  ExpectXs(Xs(7), {1, 2, 2, 1, 0, -1, -2});
  // A sequence that reaches its end is removed by default, so its handle goes inactive and the
  // manager is empty.
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(transform.position().x, -2.0f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Sequences, JoinAndInsertPlayAlongside) {
  Sequence s = tweens.NewSequence();
  // Join starts the scale together with the move appended before it, at 0 s, while Insert takes an
  // absolute time. At frame 3 the move is at 0.75 and the inserted tween is half done, so y is 2.
  s.Append(DoMoveX(transform, 1.0f, 0.4f).SetEase(Ease::Linear))
      .Join(DoScale(transform, 3.0f, 0.2f).SetEase(Ease::Linear))
      .Insert(0.2f, DoMoveY(transform, 4.0f, 0.2f).SetEase(Ease::Linear));
  h.StepFrames(2);
  ExpectNear(transform.position(), {0.5f, 0, 0});
  EXPECT_EQ(transform.localScale(), glm::vec3(3, 3, 3));
  h.StepFrames(1);
  ExpectNear(transform.position(), {0.75f, 2, 0});
  h.StepFrames(1);
  EXPECT_EQ(transform.position(), glm::vec3(1, 4, 0));
}

TEST_F(Sequences, CallbacksFireOnceWhenTheTimelinePassesThem) {
  Sequence s = tweens.NewSequence();
  s.AppendCallback(Note("start"))
      .Append(DoMoveX(transform, 1.0f, 0.3f).OnComplete(Note("move done")))
      .AppendCallback(Note("after move"))
      .InsertCallback(0.15f, Note("midway"))
      .OnComplete(Note("sequence done"));
  h.StepFrames(1);
  EXPECT_THAT(events, ElementsAre("start"));
  h.StepFrames(1);
  EXPECT_THAT(events, ElementsAre("start", "midway"));
  // Runs well past the 0.3 s end to show that nothing fires twice. Three events share that moment:
  // the move's own completion comes first, then the callback appended behind it, then the
  // sequence's completion.
  h.StepFrames(5);
  EXPECT_THAT(events, ElementsAre("start", "midway", "move done", "after move", "sequence done"));
}

TEST_F(Sequences, RestartLoopsRewindAndRepeatCallbacks) {
  Sequence s = tweens.NewSequence();
  // The callback is added last but placed at time 0, so it fires at the beginning of each of the
  // two loops.
  s.Append(DoMoveX(transform, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Append(DoMoveX(transform, 3.0f, 0.2f).SetEase(Ease::Linear))
      .InsertCallback(0.0f, Note("loop"))
      .SetLoops(2);
  // At 0.4 s the second loop begins: back to the first move's start, not left at the end.
  ExpectXs(Xs(8), {0.5f, 1, 2, 0, 0.5f, 1, 2, 3});
  EXPECT_THAT(events, ElementsAre("loop", "loop"));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
  Sequence s = tweens.NewSequence();
  s.Append(DoMoveX(transform, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Append(DoMoveX(transform, 3.0f, 0.2f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // The way back undoes the second move first, 3 to 1, and then the first, 1 to 0, so the object
  // ends where it started.
  ExpectXs(Xs(8), {0.5f, 1, 2, 3, 2, 1, 0.5f, 0});
}

TEST_F(Sequences, CallbacksFireOnlyOnForwardPassesExactlyOnce) {
  int calls = 0;
  // 0.3 s and 0.6 s are not exact in float: the callback sits on a rounded boundary.
  tweens.NewSequence()
      .Append(DoMoveX(transform, 1.0f, 0.3f))
      .AppendCallback([&calls] { ++calls; })
      .Append(DoMoveX(transform, 0.0f, 0.3f))
      .SetLoops(-1, LoopType::Yoyo);
  h.StepFrames(60);  // ten loops, five of them forward
  EXPECT_EQ(calls, 5);
}

TEST_F(Sequences, SequenceEaseWarpsTheWholeTimeline) {
  Sequence s = tweens.NewSequence();
  // InQuad maps half of the 1 s run to 0.5 * 0.5 = 0.25 s on the timeline. That is half of the
  // first 0.5 s move, hence x = 0.5.
  s.Append(DoMoveX(transform, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(DoMoveX(transform, 2.0f, 0.5f).SetEase(Ease::Linear))
      .SetEase(Ease::InQuad);
  h.StepFrames(5);  // timeline at 0.25 s
  EXPECT_NEAR(transform.position().x, 0.5f, 1e-4f);
  h.StepFrames(5);
  EXPECT_EQ(transform.position().x, 2.0f);
}

TEST_F(Sequences, KillingTheSequenceKillsItsTweensNestedOnesIgnoreTargetKills) {
  Tween move = DoMoveX(transform, 1.0f, 1.0f).OnKill(Note("move killed"));
  Sequence s = tweens.NewSequence();
  s.Append(move).OnKill(Note("sequence killed"));
  EXPECT_EQ(tweens.Kill(transform), 0);  // nested: only the sequence controls it
  move.Complete();                       // likewise
  EXPECT_EQ(transform.position().x, 0.0f);
  h.StepFrames(2);
  s.Kill();
  // The nested tween's kill callback runs before that of the sequence that owns it.
  EXPECT_THAT(events, ElementsAre("move killed", "sequence killed"));
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Sequences, CompleteSendsEveryItemToItsEnd) {
  GameObject& other = world.CreateObject("Other");
  Sequence s = tweens.NewSequence();
  s.Append(DoMoveX(transform, 1.0f, 0.5f))
      .Append(DoMoveX(other.transform(), 5.0f, 0.5f))
      .AppendCallback(Note("end callback"));
  // Called before any frame has run: items that never started must still reach their end values,
  // and the callback must still fire.
  s.Complete();
  EXPECT_EQ(transform.position().x, 1.0f);
  EXPECT_EQ(other.transform().position().x, 5.0f);
  EXPECT_THAT(events, ElementsAre("end callback"));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, DestroyedTargetOfANestedTweenIsSkippedTheRestPlaysOn) {
  GameObject& doomed = world.CreateObject("Doomed");
  Sequence s = tweens.NewSequence();
  s.Append(DoMoveX(doomed.transform(), 1.0f, 0.2f)).Join(DoMoveX(transform, 2.0f, 0.4f));
  h.StepFrames(1);
  // Destroyed after 0.1 s, half way through its own tween. The joined move keeps its timing and no
  // error may be counted.
  world.Destroy(doomed);
  h.StepFrames(4);
  EXPECT_EQ(transform.position().x, 2.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(world.errors().count(), 0u);
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
  Sequence inner = tweens.NewSequence();
  inner.Append(DoMoveX(transform, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Append(DoMoveX(transform, 0.0f, 0.2f).SetEase(Ease::Linear));
  Sequence outer = tweens.NewSequence();
  // The inner sequence takes up 0.1 s to 0.5 s of the outer one, so frame 1 stays at 0 and frame 5
  // reaches both the inner end and the callback.
  outer.AppendInterval(0.1f).Append(inner).AppendCallback(Note("outer end"));
  ExpectXs(Xs(5), {0, 0.5f, 1, 0.5f, 0});
  EXPECT_THAT(events, ElementsAre("outer end"));
}

TEST_F(Sequences, RefusedAdditionsAreLoggedAndIgnored) {
  engine::testing::LogCapture log(world.log());
  Sequence s = tweens.NewSequence();
  s.Append(s);                                            // itself
  s.Append(DoMoveX(transform, 1.0f, 0.2f).SetLoops(-1));  // forever
  s.Append(Tween());                                      // empty
  Tween nested = DoMoveZ(transform, 1.0f, 0.2f);
  tweens.NewSequence().Append(nested);
  s.Append(nested);  // in the other sequence
  s.AppendInterval(0.3f);
  Tween moving = DoScale(transform, 2.0f, 1.0f);
  h.StepFrames(1);  // both start
  Sequence late = tweens.NewSequence();
  late.Append(moving);                                                    // already playing
  s.Append(DoMoveY(transform, 1.0f, 0.2f)).AppendCallback(Note("late"));  // s has started
  // Only the interval was accepted, so it alone gives the length.
  EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
  EXPECT_FLOAT_EQ(late.Duration(), 0.0f);
  // Seven refusals: itself, the endless tween, the empty one, the one already nested, the one
  // already playing, and the two additions made after the start.
  EXPECT_EQ(log.Count("Sequence:"), 7);
  EXPECT_TRUE(log.Contains("it is already in a sequence"));
  EXPECT_TRUE(log.Contains("a sequence cannot contain itself"));
  EXPECT_TRUE(log.Contains("it loops forever"));
  EXPECT_TRUE(log.Contains("it has already started playing"));
  // Being refused by a sequence leaves a running tween as it was.
  EXPECT_TRUE(moving.IsPlaying());
  h.StepFrames(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(Sequences, RestartReplaysFromTheFirstItem) {
  Sequence s = tweens.NewSequence();
  // Without SetAutoKill(false) the finished sequence would be removed and there would be nothing
  // left to restart.
  s.Append(DoMoveX(transform, 1.0f, 0.2f)).Append(DoMoveX(transform, 4.0f, 0.2f)).SetAutoKill(false);
  h.StepFrames(4);
  EXPECT_EQ(transform.position().x, 4.0f);
  s.Restart();
  // Restart puts the start value back at once, before the next frame.
  EXPECT_EQ(transform.position().x, 0.0f);
  h.StepFrames(4);
  EXPECT_EQ(transform.position().x, 4.0f);
}

}  // namespace
}  // namespace engine::tween::test

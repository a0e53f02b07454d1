/*
 * Tests how running tweens are stopped, finished, paused and restarted, through their own handles,
 * through their target or all at once. Each test starts tweens on the fixture's objects, steps
 * frames of 0.1 s and compares positions, callback counts and the number of active tweens. Much of
 * it concerns changes made in the middle of an update: callbacks that kill, restart, replace or
 * throw, and targets destroyed while a tween still points at them. Handles may outlive their
 * tween, so they are also used after the record behind them has been given to another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/transform_tweens.h"
#include "engine/tween/value_tweens.h"
#include "tween_fixture.h"

namespace engine::tween::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds a second target, to show that calls aimed at one object leave the other alone, and a log
// that keeps callbacks in the order they ran.
struct Control : TweenTest {
  GameObject& other = world.CreateObject("Other");
  std::vector<std::string> events;

  // The name is captured by value because the callbacks run long after this call has returned.
  Tween Traced(Transform& t, const glm::vec3& to, std::string name) {
    return DoMove(t, to, 1.0f).OnComplete([this, name] { events.push_back(name + " complete"); }).OnKill([this, name] {
      events.push_back(name + " kill");
    });
  }
};

TEST_F(Control, KillByTargetStopsOnlyThatTargetsTweens) {
  struct Case {
    bool complete;
    glm::vec3 expectedPosition;
    std::vector<std::string> expectedEvents;
  };
  // Both rows start from the same halfway state. Without completion the object stays at 0.51; with
  // it, it jumps to the end value and OnComplete runs before OnKill. The scale tween has no
  // OnComplete, so it logs just its kill.
  const Case cases[] = {
      {false, {0.51f, 0, 0}, {"mine kill", "mine scale kill"}},
      {true, {1, 0, 0}, {"mine complete", "mine kill", "mine scale kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    events.clear();
    transform.SetPosition({0, 0, 0});
    other.transform().SetPosition({0, 0, 0});
    Tween mine = Traced(transform, {1, 0, 0}, "mine");
    DoScale(transform, 3.0f, 1.0f).OnKill([this] { events.push_back("mine scale kill"); });
    Tween theirs = Traced(other.transform(), {1, 0, 0}, "theirs");
    h.StepFrames(3);  // 0.3 of OutQuad: 0.51
    EXPECT_EQ(tweens.Kill(transform, c.complete), 2);
    EXPECT_FALSE(tweens.IsTweening(object));
    ExpectNear(transform.position(), c.expectedPosition);
    EXPECT_EQ(events, c.expectedEvents);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_TRUE(theirs.IsActive());
    const glm::vec3 frozen = transform.position();
    h.StepFrames(3);
    EXPECT_EQ(transform.position(), frozen);
    EXPECT_NE(other.transform().position(), glm::vec3(0.51f, 0, 0));  // still moving
    // The fixture lives through both cases, so the other object's tween must go before the next
    // one starts. Whatever this logs is cleared at the top of the loop.
    tweens.KillAll();
  }
}

TEST_F(Control, CompleteByTargetLeavesInfiniteLoopsRunning) {
  Tween once = DoMove(transform, {4, 0, 0}, 1.0f).SetDelay(5.0f);
  Tween forever = DoScale(transform, 2.0f, 1.0f).SetLoops(-1);
  // A tween that loops forever has no end to jump to, so it is neither counted nor stopped.
  EXPECT_EQ(tweens.Complete(object), 1);
  EXPECT_EQ(transform.position(), glm::vec3(4, 0, 0));  // delay skipped
  EXPECT_FALSE(once.IsActive());
  EXPECT_TRUE(forever.IsPlaying());
}

TEST_F(Control, PauseAndPlayByTarget) {
  DoMove(transform, {1, 0, 0}, 1.0f);
  DoMove(other.transform(), {1, 0, 0}, 1.0f);
  EXPECT_EQ(tweens.Pause(object), 1);
  // The result counts tweens that changed state, so pausing a paused one gives 0.
  EXPECT_EQ(tweens.Pause(object), 0);
  h.StepFrames(2);
  EXPECT_EQ(transform.position(), glm::vec3(0, 0, 0));
  EXPECT_NE(other.transform().position(), glm::vec3(0, 0, 0));
  EXPECT_EQ(tweens.Play(object), 1);
  h.StepFrames(1);
  EXPECT_NE(transform.position(), glm::vec3(0, 0, 0));
}

TEST_F(Control, DestroyedObjectKillsItsTweensSilentlyBeforeAnyWrite) {
  struct Fader : Component {
    float alpha = 1.0f;
  };
  Fader& fader = other.AddComponent<Fader>();
  int callbacks = 0;
  Tween move = DoMove(other.transform(), {1, 0, 0}, 1.0f).OnKill([&] { ++callbacks; });
  Tween fade = DoFloat(fader, &Fader::alpha, 0.0f, 1.0f).OnComplete([&] { ++callbacks; });
  h.StepFrames(2);
  EXPECT_LT(fader.alpha, 1.0f);
  world.Destroy(other);
  h.StepFrames(1);  // destroyed at the end of this frame
  EXPECT_TRUE(move.IsActive());
  h.StepFrames(1);  // the next update finds the object gone and writes nothing (ASan would flag it)
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  // Unlike Kill(), losing the target runs no OnKill: the callback could reach into the object that
  // is gone.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
  EXPECT_EQ(world.errors().count(), 0u);
}

TEST_F(Control, DestroyedComponentTargetStopsAGetterSetterTween) {
  struct Gauge : Component {
    float fill = 0.0f;
  };
  Gauge& gauge = object.AddComponent<Gauge>();
  Gauge* raw = &gauge;
  int writes = 0;
  // The lambdas hold a raw pointer that says nothing about lifetime. SetTarget() ties the tween to
  // the gauge, which is what stops it before they would touch freed memory.
  Tween tween = tweens.To([raw] { return raw->fill; }, [&writes, raw](float v) { raw->fill = v, ++writes; }, 1.0f, 1.0f)
                    .SetTarget(Ref<Object>(static_cast<Object&>(gauge)));
  h.StepFrames(1);
  world.Destroy(gauge);
  h.StepFrames(3);  // one more write in the frame of the destroy, none once it is freed
  EXPECT_EQ(writes, 2);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(object.GetComponent<Gauge>(), nullptr);
}

TEST_F(Control, CompletionCallbackMayStartTheNextTween) {
  int legs = 0;
  DoMove(transform, {1, 0, 0}, 0.5f).OnComplete([&] {
    ++legs;
    DoMove(transform, {1, 1, 0}, 0.5f).OnComplete([&] { ++legs; });
  });
  // Five frames of 0.1 s finish the first leg. The second already exists but has not moved, so the
  // position is exactly the first leg's end, and it is the one active tween.
  h.StepFrames(5);
  EXPECT_EQ(legs, 1);
  EXPECT_EQ(transform.position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(tweens.activeCount(), 1u);
  h.StepFrames(4);  // the new leg starts moving in the frame after it was created
  EXPECT_NE(transform.position(), glm::vec3(1, 1, 0));
  EXPECT_GT(transform.position().y, 0.0f);
  h.StepFrames(1);
  EXPECT_EQ(transform.position(), glm::vec3(1, 1, 0));
  EXPECT_EQ(legs, 2);
}

TEST_F(Control, CallbacksMayKillOrRestartTheirOwnTween) {
  float value = 0.0f;
  int updates = 0;
  // Declared before it is assigned so that the callback can capture the variable by reference and
  // find the finished handle in it when it runs.
  Tween self;
  self = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  h.StepFrames(6);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(self.IsActive());

  int plays = 0;
  Tween again;
  // Each play of 0.2 s takes two frames, so three plays fit in the ten below. Restart() from
  // OnComplete must win over the automatic kill of a finished tween; the third completion does not
  // restart, so the tween ends there.
  again = tweens.To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.2f).OnComplete([&] {
    if (++plays < 3) again.Restart();
  });
  h.StepFrames(10);
  EXPECT_EQ(plays, 3);
  EXPECT_FALSE(again.IsActive());
  EXPECT_EQ(value, 5.0f);
}

TEST_F(Control, CallbackMayReplaceItselfWhileRunning) {
  std::vector<std::string> seen;
  Tween self;
  // The capture is long enough to live on the heap: using it after its lambda was destroyed
  // is a use-after-free under the sanitizers.
  const std::string first = "first update, with a capture too long for the small-string buffer";
  self = tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnUpdate([&seen, &self, first] {
    self.OnUpdate([&seen] { seen.push_back("second"); });
    // Reads a capture after the line above has replaced this callback, so the running one must
    // stay alive until it returns. The replacement first runs on the next frame.
    seen.push_back(first);
  });
  h.StepFrames(2);
  EXPECT_THAT(seen, ElementsAre(first, "second"));
}

TEST_F(Control, KillFromAnotherTweensCallbackDuringTheUpdate) {
  Tween victim = DoScale(transform, 5.0f, 1.0f);
  // The setter runs again on the second frame, when the victim is already dead, so a repeated
  // Kill() must do nothing. The one tween left is this one.
  tweens.To([] { return 0.0f; }, [&](float) { victim.Kill(); }, 1.0f, 1.0f);
  h.StepFrames(2);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(Control, StaleHandleIsHarmlessEvenAfterItsRecordIsReused) {
  Tween old = DoMove(transform, {1, 0, 0}, 0.1f);
  h.StepFrames(1);
  ASSERT_FALSE(old.IsActive());
  Tween fresh = DoMove(other.transform(), {2, 0, 0}, 1.0f);
  EXPECT_EQ(tweens.poolSize(), 1u);  // the record came back
  // The old handle now points at a record that belongs to the new tween. If these calls got
  // through, the new one would be dead, paused or finished, or have changed its loops and ease.
  old.Kill();
  old.Pause();
  old.SetLoops(3).SetEase(Ease::InBack).Complete();
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FLOAT_EQ(fresh.Duration(), 1.0f);
  // A default-made handle, which never had a tween, must behave like a stale one.
  EXPECT_FALSE(Tween().IsActive());
  Tween().Kill();
}

TEST_F(Control, AutoKillOffKeepsTheTweenForARestart) {
  // Without auto-kill a finished tween stays active but no longer plays, and lives until the
  // explicit Kill() below.
  Tween tween = DoMove(transform, {2, 0, 0}, 0.3f).SetAutoKill(false);
  h.StepFrames(3);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  tween.Restart();
  // Checked before any frame is stepped: Restart() itself puts the start value back.
  EXPECT_EQ(transform.position(), glm::vec3(0, 0, 0));  // start values kept from the first run
  h.StepFrames(3);
  EXPECT_EQ(transform.position(), glm::vec3(2, 0, 0));
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Control, CallbackOrderOverALife) {
  std::vector<std::string> order;
  DoMove(transform, {1, 0, 0}, 0.2f)
      .OnUpdate([&] { order.push_back("update"); })
      .OnComplete([&] { order.push_back("complete"); })
      .OnKill([&] { order.push_back("kill"); });
  h.StepFrames(4);
  // 0.2 s is two frames, hence two updates. The last frame updates before it completes, and the
  // automatic kill comes last; the two extra frames add nothing.
  EXPECT_THAT(order, ElementsAre("update", "update", "complete", "kill"));
}

TEST_F(Control, ThrowingCallbacksAreReportedAndTheTweenCarriesOn) {
  struct Owner : Component {};
  Owner& owner = object.AddComponent<Owner>();
  float value = 0.0f;
  bool completed = false;
  int updates = 0;
  // A throw from a callback is recorded and the tween goes on: the value still reaches 1 and all
  // three updates run. The target gives the error text its object name, and the errors are listed
  // in the order they happened.
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f)
      .SetTarget(Ref<Object>(static_cast<Object&>(owner)))
      .OnUpdate([&] {
        if (++updates == 1) throw std::runtime_error("bad update");
      })
      .OnComplete([&] {
        completed = true;
        throw std::runtime_error("bad finish");
      });
  h.StepFrames(3);
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(updates, 3);
  ASSERT_EQ(world.errors().count(), 2u);
  EXPECT_THAT(world.errors().recent()[0], HasSubstr("tween OnUpdate of Mover"));
  EXPECT_THAT(world.errors().recent()[0], HasSubstr("bad update"));
  EXPECT_THAT(world.errors().recent()[1], HasSubstr("tween OnComplete of Mover"));
}

TEST_F(Control, ThrowingSetterKillsItsTweenOnce) {
  int kills = 0;
  Tween tween =
      tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("read-only"); }, 1.0f, 1.0f).OnKill([&] {
        ++kills;
      });
  // A failing setter, unlike a failing callback, ends the tween: five frames give one error, not
  // five, and OnKill does not run.
  h.StepFrames(5);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(world.errors().count(), 1u);
  EXPECT_THAT(world.errors().recent()[0], HasSubstr("tween setter failed: read-only"));
  EXPECT_EQ(kills, 0);
}

TEST_F(Control, KillAllWithCompleteSendsEveryFiniteTweenToItsEnd) {
  DoMove(transform, {3, 0, 0}, 1.0f);
  DoScale(other.transform(), 2.0f, 1.0f);
  DoMove(other.transform(), {9, 9, 9}, 1.0f).SetLoops(-1);
  // The count includes the endless tween, which is stopped where it is. No frame has been stepped,
  // so the two finite ones reach their ends through this call alone.
  EXPECT_EQ(tweens.KillAll(true), 3);
  EXPECT_EQ(transform.position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(other.transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(other.transform().position(), glm::vec3(0, 0, 0));  // infinite: just stopped
  EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace engine::tween::test

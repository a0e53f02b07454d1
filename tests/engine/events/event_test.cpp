/*
 * Exercises Event as a list of listeners, each tied to an owner address and called in the order
 * added. The first tests cover removal by identity and changes to the list during a raise, and the
 * next checks that arguments arrive intact. The later ones use components in a World, whose
 * destruction drops their listeners and whose exceptions go to the World's error count, while
 * exceptions from plain owners come back out of Raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/world.h"
#include "engine/events/event.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct Listener {
  std::vector<int>* out;
  int id;
  // Packs the listener's id and the value into one number: id 2 hearing 5 writes 205, so the
  // output shows who was called and with what.
  void On(int v) { out->push_back(id * 100 + v); }
  void Other(int v) { out->push_back(-v); }
};

TEST(Event, CallsInAddOrderAndRemovesByIdentity) {
  std::vector<int> out;
  Listener a{&out, 1}, b{&out, 2};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::Other);
  e.Raise(5);
  EXPECT_THAT(out, ElementsAre(105, 205, -5));
  out.clear();
  e.Remove(&a, &Listener::On);  // only that method of that owner
  e.Raise(1);
  EXPECT_THAT(out, ElementsAre(201, -1));
  EXPECT_TRUE(e.Contains(&a, &Listener::Other));
  EXPECT_FALSE(e.Contains(&a, &Listener::On));

  // A duplicate is called once per add, and one Remove takes away one of them.
  int key = 0;
  e.Add(&b, &Listener::On);
  // A callable has no method to compare, so its key's address is its only identity. Both lambdas
  // here share one key.
  e.Add(&key, [&out](int v) { out.push_back(1000 + v); });
  e.Add(&key, [&out](int v) { out.push_back(2000 + v); });
  out.clear();
  e.Raise(2);
  EXPECT_THAT(out, ElementsAre(202, -2, 202, 1002, 2002));
  // The earliest match goes first. The list was b.On, a.Other, b.On, 1000, 2000; this drops the
  // leading b.On and the next line drops the 1000 lambda, so raising 3 gives -3, 203, 2003.
  e.Remove(&b, &Listener::On);
  e.Remove(&key);
  out.clear();
  e.Raise(3);
  EXPECT_THAT(out, ElementsAre(-3, 203, 2003));
}

TEST(Event, RaiseWalksASnapshot) {
  std::vector<std::string> out;
  Event<> e;
  int keyB = 0, keyC = 0, keyLate = 0;
  e.Add(&keyB, [&] {
    out.push_back("b");
    e.Remove(&keyC);  // removed during the raise: not called afterwards
    // Added during the raise, so it is first called by the next one.
    e.Add(&keyLate, [&] { out.push_back("late"); });
  });
  e.Add(&keyC, [&] { out.push_back("c"); });
  e.Raise();
  EXPECT_THAT(out, ElementsAre("b"));
  out.clear();
  e.Remove(&keyB);
  e.Raise();
  EXPECT_THAT(out, ElementsAre("late"));
  // Unlike Remove, which takes one entry, this takes every entry of the owner.
  e.RemoveAll(&keyLate);
  EXPECT_TRUE(e.empty());
}

// A running listener that grows the list (moving every entry) and removes itself still owns
// its captures until it returns.
TEST(Event, AListenerMayGrowTheListAndRemoveItselfWhileItRuns) {
  Event<> e;
  std::vector<std::string> out;
  int self = 0;
  std::vector<int> keys(64);
  const std::string label(40, 'x');  // long enough to live on the heap inside the capture
  // The label is captured by copy and read after the listener has removed itself, so the read
  // fails if Remove destroys the running callable.
  e.Add(&self, [&, label] {
    for (int& key : keys) e.Add(&key, [&out] { out.push_back("added"); });
    e.Remove(&self);
    out.push_back(label);
  });
  e.Raise();
  EXPECT_THAT(out, ElementsAre(label));
  // The 64 added listeners remain and the running one is gone. None of the 64 ran in the first
  // raise.
  EXPECT_EQ(e.size(), keys.size());
  out.clear();
  e.Raise();
  EXPECT_EQ(out.size(), keys.size());
}

template <class Arg>
struct Probe {
  using Value = std::remove_cvref_t<Arg>;
  std::vector<Value> seen;
  // With a by-value Arg these point at parameters that are gone once On returns, so they are
  // compared only for reference types.
  std::vector<const Value*> addresses;
  void On(Arg value) {
    seen.push_back(value);
    addresses.push_back(&value);
  }
};

/// Raises `value` (an lvalue) to a method, a callable and another method listener; each must see it whole.
template <class Arg>
void ExpectEveryListenerSeesTheValue(const std::remove_cvref_t<Arg>& value) {
  using Value = std::remove_cvref_t<Arg>;
  constexpr bool passedThrough = std::is_reference_v<Arg>;
  Probe<Arg> first, last;
  std::vector<Value> middle;
  Event<Arg> e;
  e.Add(&first, &Probe<Arg>::On);
  e.Add(&middle, [&middle](Arg v) { middle.push_back(v); });
  e.Add(&last, &Probe<Arg>::On);
  // A separate lvalue, so the test can check afterwards that Raise did not move from it. A move
  // into the first listener would also leave the later ones with an emptied string.
  Value raised = value;
  e.Raise(raised);
  EXPECT_THAT(first.seen, ElementsAre(value));
  EXPECT_THAT(middle, ElementsAre(value));
  EXPECT_THAT(last.seen, ElementsAre(value));
  EXPECT_EQ(raised, value);
  // With a reference Arg the listeners must get the raiser's own object. With a value Arg each has
  // its own parameter, so there is no address to match.
  if (passedThrough) {
    EXPECT_EQ(first.addresses[0], &raised);
    EXPECT_EQ(last.addresses[0], &raised);
  }
}

TEST(Event, ArgumentsReachEveryListenerUnmoved) {
  {
    SCOPED_TRACE("int");
    ExpectEveryListenerSeesTheValue<int>(7);
  }
  {
    SCOPED_TRACE("std::string");
    ExpectEveryListenerSeesTheValue<std::string>("a name too long for the small-string buffer");
  }
  {
    SCOPED_TRACE("const std::string&");
    ExpectEveryListenerSeesTheValue<const std::string&>("InCage");
  }
  {
    SCOPED_TRACE("const std::vector<int>&");
    ExpectEveryListenerSeesTheValue<const std::vector<int>&>({1, 2, 3});
  }
}

// A component that notes the values it hears in a journal outside itself.
struct Ear : Component {
  explicit Ear(std::vector<std::string>& out) : journal(&out) {}
  std::vector<std::string>* journal;
  void Hear(int v) { journal->push_back(name() + " " + std::to_string(v)); }
};

TEST(Event, ListenersOfADestroyedComponentAreSkippedAndDropped) {
  enum class How { DestroyComponent, DestroyObject, DestroyImmediate, DestroyParent };
  struct Case {
    const char* what;
    How how;
  };
  const Case cases[] = {
      {"component destroyed", How::DestroyComponent},
      {"object destroyed", How::DestroyObject},
      {"object destroyed at once", How::DestroyImmediate},
      {"parent destroyed", How::DestroyParent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Harness h;
    std::vector<std::string> journal;
    GameObject& parent = h.world().CreateObject("Parent");
    Ear& doomed = h.world().CreateObject("Doomed", &parent).AddComponent<Ear>(journal);
    Ear& keeper = h.world().CreateObject("Keeper").AddComponent<Ear>(journal);
    Event<int> e;
    e.Add(&doomed, &Ear::Hear);
    // Owned by the doomed component but touching only the journal, so it could still run after the
    // destruction. Its silence shows that the owner's life decides, not what the callable uses.
    e.Add(&doomed, [&journal](int v) { journal.push_back("callable " + std::to_string(v)); });
    e.Add(&keeper, &Ear::Hear);
    e.Raise(1);
    EXPECT_THAT(journal, ElementsAre("Doomed 1", "callable 1", "Keeper 1"));
    journal.clear();

    switch (c.how) {
      case How::DestroyComponent:
        h.world().Destroy(doomed);
        break;
      case How::DestroyObject:
        h.world().Destroy(doomed.gameObject());
        break;
      case How::DestroyImmediate:
        h.world().DestroyImmediate(doomed.gameObject());
        break;
      case How::DestroyParent:
        h.world().Destroy(parent);
        break;
    }
    // World::Destroy takes effect at the end of a frame, so one frame brings the deferred cases
    // level with DestroyImmediate.
    h.StepFrames(1);
    // Both entries of the doomed component are gone before any further raise, and the keeper's is
    // left.
    EXPECT_EQ(e.size(), 1u);
    EXPECT_FALSE(e.Contains(&doomed, &Ear::Hear));
    e.Raise(2);
    EXPECT_THAT(journal, ElementsAre("Keeper 2"));

    // A new component may take the freed address: it subscribes and unsubscribes normally.
    Ear& next = h.world().CreateObject("Next").AddComponent<Ear>(journal);
    e.Add(&next, &Ear::Hear);
    e.Remove(&next, &Ear::Hear);
    EXPECT_EQ(e.size(), 1u);
  }
}

struct Thrower : Component {
  // The raised value picks the exception, so one listener covers a standard exception, an engine
  // exception and a thrown int. The int has no what(), hence the "unknown exception" text.
  void Throw(int kind) {
    switch (kind) {
      case 0:
        throw std::out_of_range("index 9");
      case 1:
        throw MissingObject("ball");
      default:
        throw 42;
    }
  }
};

TEST(Event, AThrowingComponentListenerIsReportedAndTheRaiseGoesOn) {
  struct Case {
    int kind;
    const char* message;
  };
  const Case cases[] = {
      {0, "failed: index 9"},
      {1, "failed: missing object: ball"},
      {2, "failed: unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testing::Harness h;
    testing::LogCapture logs(h.world().log());
    std::vector<std::string> journal;
    Thrower& thrower = h.world().CreateObject("Striker").AddComponent<Thrower>();
    Ear& ear = h.world().CreateObject("Hud").AddComponent<Ear>(journal);
    Event<int> scored("ScoreUpdated");
    scored.Add(&thrower, &Thrower::Throw);
    scored.Add(&ear, &Ear::Hear);
    EXPECT_NO_THROW(scored.Raise(c.kind));
    // The second raise shows that a failed listener stays subscribed: it throws again and the
    // error count reaches 2.
    EXPECT_NO_THROW(scored.Raise(c.kind));
    EXPECT_THAT(journal, ElementsAre("Hud " + std::to_string(c.kind), "Hud " + std::to_string(c.kind)));
    EXPECT_EQ(h.world().errors().count(), 2u);
    EXPECT_TRUE(logs.Contains(
        "ScoreUpdated listener of Striker (engine::test::(anonymous namespace)::Thrower) " + std::string(c.message),
        LogLevel::Error));
  }
}

// Without a World to report to, the first error reaches the raiser after every listener ran.
TEST(Event, AThrowingPlainListenerReachesTheRaiserAfterTheOthersRan) {
  Event<> e;
  std::vector<std::string> out;
  int a = 0, b = 0, c = 0;
  e.Add(&a, [] { throw std::out_of_range("first"); });
  // Thrown after the first error is already held, so it never reaches the raiser. The third
  // listener still runs.
  e.Add(&b, [] { throw std::logic_error("second"); });
  e.Add(&c, [&out] { out.push_back("c"); });
  try {
    e.Raise();
    ADD_FAILURE() << "nothing reached the raiser";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "first");
  }
  EXPECT_THAT(out, ElementsAre("c"));
  // Throwing does not unsubscribe anyone.
  EXPECT_EQ(e.size(), 3u);
}

}  // namespace
}  // namespace engine::test

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/events/event.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct Listener {
  std::vector<int>* out;
  int id;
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
}

TEST(Event, RaiseWalksASnapshot) {
  std::vector<std::string> out;
  Event<> e;
  int keyB = 0, keyC = 0, keyLate = 0;
  e.Add(&keyB, [&] {
    out.push_back("b");
    e.Remove(&keyC);  // removed during the raise: not called afterwards
    e.Add(&keyLate, [&] { out.push_back("late"); });
  });
  e.Add(&keyC, [&] { out.push_back("c"); });
  e.Raise();
  EXPECT_THAT(out, ElementsAre("b"));
  out.clear();
  e.Remove(&keyB);
  e.Raise();
  EXPECT_THAT(out, ElementsAre("late"));
  e.RemoveAll(&keyLate);
  EXPECT_TRUE(e.empty());
}

}  // namespace
}  // namespace engine::test

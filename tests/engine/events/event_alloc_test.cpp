// Events cost nothing until someone listens, and raising never allocates. Its own program,
// since it links the counting allocator.

#include <gtest/gtest.h>

#include <string>

#include "engine/events/event.h"
#include "engine/testing/alloc_counter.h"

namespace engine::test {
namespace {

using engine::testing::AllocationCounter;

struct Counter {
  int total = 0;
  void On(int v, const std::string& /*tag*/) { total += v; }
};

TEST(EventAllocation, AnEmptyEventAllocatesNothing) {
  // Lives from before the events are built until after the inner block ends, so construction,
  // raising, clearing and destruction are all counted.
  AllocationCounter allocations;
  {
    Event<> plain;
    Event<int, const std::string&> detection("Detection");
    Event<std::string> named;
    plain.Raise();
    // Short enough for the inline buffer of common string implementations, so building the
    // argument adds no allocation of its own.
    named.Raise("short");
    plain.Clear();
    EXPECT_TRUE(detection.empty());
  }
  allocations.Stop();
  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
}

TEST(EventAllocation, RaisingAllocatesNothing) {
  Counter a, b;
  int key = 0;
  int heard = 0;
  Event<int, const std::string&> e;
  e.Add(&a, &Counter::On);
  e.Add(&key, [&heard](int v, const std::string&) { heard += v; });
  e.Add(&b, &Counter::On);
  // A copy of this string would need the heap, so a Raise that copied its argument would show in
  // the count.
  const std::string tag = "a tag longer than the small-string buffer";
  // Starts after the listeners are added, since growing the list may allocate.
  AllocationCounter allocations;
  for (int i = 0; i < 100; ++i) e.Raise(1, tag);
  allocations.Stop();
  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  EXPECT_EQ(a.total, 100);
  EXPECT_EQ(b.total, 100);
  EXPECT_EQ(heard, 100);
}

}  // namespace
}  // namespace engine::test

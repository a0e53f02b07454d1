/*
 * Exercises AllocationStacks, which records heap allocations between Resume() and Pause() and
 * groups them by call stack. Two helpers allocate known sizes from separate frames, so the tests
 * can predict the count and bytes of each site. Results are read after Pause(), which keeps the
 * test's own allocations, such as the vector from Sites(), out of the figures.
 */
#include "engine/testing/alloc_stacks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

namespace engine::testing::test {
namespace {

// Two distinct call sites; noinline so that each keeps a frame of its own.
[[gnu::noinline]] void AllocateFromFirstSite(int times) {
  for (int i = 0; i < times; ++i) {
    auto p = std::make_unique<long[]>(4);
    // Makes the pointer look used; without it the compiler may drop the new/delete pair and
    // nothing would be counted.
    asm volatile("" : : "r"(p.get()) : "memory");
  }
}

[[gnu::noinline]] void AllocateFromSecondSite(int times) {
  for (int i = 0; i < times; ++i) {
    // operator new: under AddressSanitizer malloc belongs to the sanitizer and is not seen.
    void* p = ::operator new(48);
    asm volatile("" : : "r"(p) : "memory");
    ::operator delete(p);
  }
}

bool HasAddr2line() { return std::system("addr2line --version >/dev/null 2>&1") == 0; }

TEST(AllocationStacks, GroupsAllocationsBySiteOnlyWhileRecording) {
  AllocationStacks stacks;
  AllocateFromFirstSite(2);  // paused: not recorded
  stacks.Resume();
  AllocateFromFirstSite(3);
  AllocateFromSecondSite(5);
  stacks.Pause();
  AllocateFromSecondSite(4);

  // 3 + 5 from the recording window; the 2 before Resume() and the 4 after Pause() are left out.
  EXPECT_EQ(stacks.count(), 8);
  EXPECT_EQ(stacks.unrecorded(), 0);
  const std::vector<AllocationStacks::Site> sites = stacks.Sites();
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].count, 5) << "busiest site first";
  EXPECT_EQ(sites[0].bytes, 5u * 48u);
  EXPECT_EQ(sites[1].count, 3);
  EXPECT_EQ(sites[1].bytes, 3u * 4u * sizeof(long));
  EXPECT_NE(sites[0].frames, sites[1].frames);

  const std::string report = stacks.Report();
  EXPECT_NE(report.find("8 allocations at 2 call sites"), std::string::npos) << report;
  // Function names in the report are checked only where addr2line can be run.
  if (HasAddr2line()) {
    EXPECT_NE(report.find("AllocateFromSecondSite"), std::string::npos) << report;
    EXPECT_LT(report.find("AllocateFromSecondSite"), report.find("AllocateFromFirstSite")) << report;
  }
}

TEST(AllocationStacks, DiscardingForgetsOnlyWhatCameSinceTheLastResume) {
  AllocationStacks stacks;
  stacks.Resume();
  AllocateFromFirstSite(3);
  stacks.Pause();
  stacks.Resume();
  AllocateFromSecondSite(5);
  AllocateFromFirstSite(1);
  stacks.Pause();
  // Takes back the second window of 5 + 1 allocations: the first site falls from 4 to 3, the
  // second from 5 to 0.
  stacks.DiscardSinceResume();

  EXPECT_EQ(stacks.count(), 3);
  EXPECT_TRUE(stacks.exact());
  const std::vector<AllocationStacks::Site> sites = stacks.Sites();
  ASSERT_EQ(sites.size(), 1u) << "a site left with nothing is not listed";
  EXPECT_EQ(sites[0].count, 3);
  EXPECT_EQ(sites[0].bytes, 3u * 4u * sizeof(long));
  EXPECT_NE(stacks.Report().find("3 allocations at 1 call sites"), std::string::npos) << stacks.Report();
}

TEST(AllocationStacks, SitesBeyondTheTableAreCountedAsUnrecorded) {
  // Room for one site: the first caller takes it, and the second's 3 allocations show in count()
  // but also in unrecorded().
  AllocationStacks stacks(1);
  stacks.Resume();
  AllocateFromFirstSite(2);
  AllocateFromSecondSite(3);
  stacks.Pause();
  EXPECT_EQ(stacks.count(), 5);
  EXPECT_EQ(stacks.unrecorded(), 3);
  ASSERT_EQ(stacks.Sites().size(), 1u);
  EXPECT_EQ(stacks.Sites()[0].count, 2);
}

TEST(AllocationStacks, OneRecorderAtATime) {
  AllocationStacks first;
  EXPECT_THROW(AllocationStacks second, std::logic_error);
}

}  // namespace
}  // namespace engine::testing::test

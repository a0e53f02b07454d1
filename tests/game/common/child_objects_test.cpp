/*
 * Checks finding a child by exact name, by depth-first search and by name prefix, and adding new
 * children to an object. Each lookup row builds a fresh tree and runs twice, without and with
 * assertFound, then compares the result and the captured log. A miss returns null in both runs,
 * and the flag adds one log line. The last test checks the name, parent, position and components
 * of created children.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/common/kx_object_extensions.h"

namespace Korvath::test {
namespace {

/// Root → Arm, Bravo (inactive) → Deep, Box, Deep.
struct Tree {
  engine::testing::Harness h;
  engine::GameObject& root = h.world().CreateObject("Root");
  engine::GameObject& arm = h.world().CreateObject("Arm", &root);
  // Creation order is child order, and the expected results depend on it. Bravo comes before Box
  // and before the outer Deep, so prefix "B" gives Bravo and the recursive search meets Bravo's
  // Deep first.
  engine::GameObject& bravo = h.world().CreateObject("Bravo", &root);
  engine::GameObject& deepInBravo = h.world().CreateObject("Deep", &bravo);
  engine::GameObject& box = h.world().CreateObject("Box", &root);
  engine::GameObject& deepOnRoot = h.world().CreateObject("Deep", &root);
  engine::testing::LogCapture logs{h.world().log()};
  // Deep is already under Bravo here, so it sits in an inactive branch too, and the recursive
  // search must still reach it.
  Tree() { bravo.SetActive(false); }
};

TEST(KxObjectExtensions, GetChildObjectByNameVariants) {
  enum class Kind { Direct, Recursive, Start };
  struct Case {
    Kind kind;
    const char* n;
    const char* expected;  // path below Root ("Bravo/Deep"), null when nothing is found
  };
  const Case cases[] = {
      {Kind::Direct, "Arm", "Arm"},
      {Kind::Direct, "Bravo", "Bravo"},         // inactive children count
      {Kind::Direct, "Deep", "Deep"},           // the direct one, not the one deeper in Bravo
      {Kind::Direct, "Ar", nullptr},            // exact names only
      {Kind::Recursive, "Deep", "Bravo/Deep"},  // depth first, in child order
      {Kind::Recursive, "Box", "Box"},
      {Kind::Recursive, "Root", nullptr},  // the object itself is not its own child
      {Kind::Start, "B", "Bravo"},
      {Kind::Start, "Bo", "Box"},
      {Kind::Start, "Deep", "Deep"},
      {Kind::Start, "Arms", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.n) + " kind " + std::to_string(static_cast<int>(c.kind)));
    Tree t;
    for (bool assertFound : {false, true}) {
      // Both passes share one tree, so lines from the first must not count in the second.
      t.logs.Clear();
      engine::GameObject* found = nullptr;
      switch (c.kind) {
        case Kind::Direct:
          found = KxObjectExtensions::GetChildObjectByName(t.root, c.n, assertFound);
          break;
        case Kind::Recursive:
          found = KxObjectExtensions::GetChildObjectByNameRecursive(t.root, c.n, assertFound);
          break;
        case Kind::Start:
          found = KxObjectExtensions::GetChildObjectByNameStart(t.root, c.n, assertFound);
          break;
      }
      // Comparing pointers obtained by path tells the two objects named Deep apart, which
      // comparing names could not.
      EXPECT_EQ(found, c.expected ? t.root.FindPath(c.expected) : nullptr);
      if (!found && assertFound) {
        // The assertion stops the test before lines()[0] is read from an empty log.
        ASSERT_EQ(t.logs.lines().size(), 1u);
        EXPECT_EQ(t.logs.lines()[0].text, "Root do not have object " + std::string(c.n));
      } else {
        EXPECT_TRUE(t.logs.lines().empty());
      }
    }
  }
}

// The constructor takes a value so the test can see that the extra argument of AddChildObject
// reaches the component.
struct Marker : engine::Component {
  explicit Marker(int v) : value(v) {}
  int value;
};

TEST(KxObjectExtensions, AddChildObjectCreatesANamedChildAtTheParentPose) {
  engine::testing::Harness h;
  engine::GameObject& parent = h.world().CreateObject("Speaker");
  parent.transform().SetPosition({1, 2, 3});
  engine::GameObject& child = KxObjectExtensions::AddChildObject(parent, "Channel");
  EXPECT_EQ(child.name(), "Channel");
  EXPECT_EQ(child.parent(), &parent);
  // This is the world position, so the child sits on its parent and not at the world origin.
  EXPECT_EQ(child.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(child.components().empty());

  Marker& marker = KxObjectExtensions::AddChildObject<Marker>(parent, "Source", 7);
  EXPECT_EQ(marker.value, 7);
  EXPECT_EQ(marker.gameObject().name(), "Source");
  EXPECT_EQ(marker.gameObject().parent(), &parent);
  EXPECT_EQ(parent.children().size(), 2u);
}

}  // namespace
}  // namespace Korvath::test

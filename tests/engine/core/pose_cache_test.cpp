// The cached world pose against a pose recomputed from the local values up the chain, after
// every kind of change, with every cache warm before the change (a missed stale mark shows).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

// The defaults are the identity pose: no offset, no turn, unit scale.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// The world pose from local values only, never from a cache.
Pose Recomputed(const GameObject& object) {
  const Transform& t = object.transform();
  // A root's local pose is its world pose, which ends the recursion.
  if (!object.parent()) return Pose{t.localPosition(), t.localRotation(), t.localScale()};
  const Pose p = Recomputed(*object.parent());
  // The local offset is scaled by the parent, then rotated, then added to the parent's position.
  // For Arm in the tree below, (0, 1, 0) under Root's scale of 2 becomes (0, 2, 0), the turn about
  // Y leaves it alone, and adding (1, 2, 3) gives (1, 4, 3). Scales multiply per axis, so the
  // result is compared with lossyScale.
  return Pose{p.position + p.rotation * (p.scale * t.localPosition()), glm::normalize(p.rotation * t.localRotation()),
              p.scale * t.localScale()};
}

// Compares the pose the transform reports with the recomputed one. Reading position, scale and
// rotation also brings the object's cache up to date, which the tests rely on to have warm caches
// before a change.
void ExpectSamePose(const GameObject& object, const std::string& row) {
  const Pose expected = Recomputed(object);
  const Transform& t = object.transform();
  const std::string where = row + ": " + object.name();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(t.position()[i], expected.position[i], 1e-5f) << where;
    EXPECT_NEAR(t.lossyScale()[i], expected.scale[i], 1e-5f) << where;
  }
  // A quaternion and its negation are the same rotation, so a dot product of -1 is as good as 1.
  EXPECT_NEAR(std::abs(glm::dot(t.rotation(), expected.rotation)), 1.0f, 1e-6f) << where;
}

// Root ─ Arm ─ Hand ─ Finger, Root ─ Side, and a separate root Other.
struct Tree {
  // Objects are created in the order the members are declared, so each parent reference is bound
  // before a child uses it. The poses mix offsets, turns and uneven scales, so a wrong order of
  // composition or a skipped ancestor changes the numbers.
  explicit Tree(World& w)
      : root(w.CreateObject("Root")),
        arm(w.CreateObject("Arm", &root)),
        hand(w.CreateObject("Hand", &arm)),
        finger(w.CreateObject("Finger", &hand)),
        side(w.CreateObject("Side", &root)),
        other(w.CreateObject("Other")) {
    root.transform().SetPosition({1, 2, 3});
    root.transform().SetEulerAngles({0, 30, 0});
    root.transform().SetLocalScale({2, 2, 2});
    arm.transform().SetLocalPosition({0, 1, 0});
    arm.transform().SetLocalEulerAngles({20, 0, 10});
    hand.transform().SetLocalPosition({0.5f, 0, 0});
    hand.transform().SetLocalScale({1, 0.5f, 1});
    finger.transform().SetLocalPosition({0, 0, 0.25f});
    side.transform().SetLocalPosition({-1, 0, 0});
    other.transform().SetPosition({-4, 0, 2});
    other.transform().SetEulerAngles({0, -90, 0});
  }
  GameObject& root;
  GameObject& arm;
  GameObject& hand;
  GameObject& finger;
  GameObject& side;
  GameObject& other;
  // Declared after the references because its initialiser takes the addresses of the objects they
  // name.
  GameObject* all[6] = {&root, &arm, &hand, &finger, &side, &other};
};

struct Change {
  std::string name;
  std::function<void(Tree&)> apply;
  std::set<std::string> moved;  // objects whose world pose changes
};

TEST(PoseCache, MatchesTheRecomputedPoseAfterEveryKindOfChange) {
  // The sets follow the hierarchy: a change to an object reaches everything below it but not its
  // siblings, so Side is missing here and present under the root.
  const std::set<std::string> armDown = {"Arm", "Hand", "Finger"};
  const std::set<std::string> rootDown = {"Root", "Arm", "Hand", "Finger", "Side"};
  const Change changes[] = {
      {"local position of the root",
       [](Tree& t) {
         t.root.transform().SetLocalPosition({5, 0, 0});
       },
       rootDown},
      {"local rotation of the arm",
       [](Tree& t) { t.arm.transform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1))); }, armDown},
      {"local scale of the arm",
       [](Tree& t) {
         t.arm.transform().SetLocalScale({3, 1, 1});
       },
       armDown},
      {"local Euler angles of the hand",
       [](Tree& t) {
         t.hand.transform().SetLocalEulerAngles({0, 45, 0});
       },
       {"Hand", "Finger"}},
      {"world position of the hand",
       [](Tree& t) {
         // A world position is turned into a local one through the parents, so the setter itself
         // depends on Arm and Root being up to date.
         t.hand.transform().SetPosition({0, 9, 0});
       },
       {"Hand", "Finger"}},
      {"world rotation of the arm",
       [](Tree& t) { t.arm.transform().SetRotation(glm::angleAxis(1.2f, glm::vec3(1, 0, 0))); }, armDown},
      {"world Euler angles of the leaf",
       [](Tree& t) {
         t.finger.transform().SetEulerAngles({10, 0, 0});
       },
       {"Finger"}},
      {"a pose write like the physics pull",
       [](Tree& t) {
         t.root.transform().SetPositionAndRotation({0, 0.5f, -2}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
       },
       rootDown},
      {"translate",
       [](Tree& t) {
         t.arm.transform().Translate({0, 0, 1});
       },
       armDown},
      {"rotate",
       [](Tree& t) {
         t.hand.transform().Rotate({0, 0, 30});
       },
       {"Hand", "Finger"}},
      {"look at",
       [](Tree& t) {
         t.arm.transform().LookAt({10, 0, 10});
       },
       armDown},
      {"re-parent keeping the world pose", [](Tree& t) { t.hand.SetParent(&t.other); }, {"Hand", "Finger"}},
      {"re-parent keeping the local pose", [](Tree& t) { t.hand.SetParent(&t.other, false); }, {"Hand", "Finger"}},
      {"re-parent to the top keeping the local pose", [](Tree& t) { t.arm.SetParent(nullptr, false); }, armDown},
      {"two changes before a read",
       [](Tree& t) {
         // Hand is already stale through Root when its own position is set, and no read comes
         // between. Neither write may be lost, and Side must still hear of the first.
         t.root.transform().SetLocalPosition({0, 3, 0});
         t.hand.transform().SetLocalPosition({1, 1, 1});
       },
       rootDown},
      {"the same value again",
       [](Tree& t) {
         // Writing back equal values must not count as a change, for the object or for what lies
         // below it; hence the empty set.
         t.arm.transform().SetLocalPosition(t.arm.transform().localPosition());
         t.root.transform().SetLocalScale(t.root.transform().localScale());
       },
       {}},
  };
  for (const Change& change : changes) {
    // A new world and tree for each row, so that no change carries over into the next.
    testing::Harness h;
    Tree tree(h.world());
    std::map<std::string, std::uint32_t> versions;
    for (GameObject* o : tree.all) {
      // Every object is read before the change, which fills its cache. With a cold cache the later
      // read would compute the right pose even if the stale mark had been missed.
      ExpectSamePose(*o, change.name + " (before)");
      // Saved after the read above, so the later comparison reflects the change and not the first
      // computation.
      versions[o->name()] = o->transform().poseVersion();
    }
    change.apply(tree);
    for (GameObject* o : tree.all) {
      ExpectSamePose(*o, change.name);
      const bool moved = o->transform().poseVersion() != versions[o->name()];
      // Checked both ways: a listed object must get a new version and an unlisted one must keep
      // its old one. Hand and Finger are listed even for the re-parenting that keeps the world
      // pose, so a new parent counts as a change although the numbers stay the same.
      EXPECT_EQ(moved, change.moved.count(o->name()) == 1) << change.name << ": version of " << o->name();
    }
  }
}

TEST(PoseCache, ChildCreatedUnderAMovedParentStartsAtTheParentsPose) {
  testing::Harness h;
  GameObject& parent = h.world().CreateObject("Parent");
  parent.transform().SetPosition({2, 0, 0});
  GameObject& child = h.world().CreateObject("Child", &parent);
  // This read also fills the child's cache with the parent's first position, (2, 0, 0), so the
  // move below has something to make stale.
  ExpectSamePose(child, "fresh child");
  parent.transform().SetPosition({-3, 1, 0});  // parent moved after the child was read
  ExpectSamePose(child, "after the parent moved");
  // A fixed number, independent of the recomputation: the child has no local offset, so its x is
  // the parent's -3.
  EXPECT_FLOAT_EQ(child.transform().position().x, -3.0f);
}

TEST(PoseCache, VersionChangesOnceForSeveralChangesBetweenReads) {
  testing::Harness h;
  GameObject& o = h.world().CreateObject("O");
  // The baseline; the reads that follow are compared with it.
  const std::uint32_t start = o.transform().poseVersion();
  EXPECT_EQ(o.transform().poseVersion(), start);  // a read alone changes nothing
  // Two writes with no read between them, the second undoing the first.
  o.transform().SetPosition({1, 0, 0});
  o.transform().SetPosition({0, 0, 0});  // back where it was: still a change to report
  const std::uint32_t moved = o.transform().poseVersion();
  EXPECT_NE(moved, start);
  // Once reported, the version stays put until the next change, so a reader can keep the last
  // value and compare it to learn whether the pose changed.
  EXPECT_EQ(o.transform().poseVersion(), moved);
}

}  // namespace
}  // namespace engine::test

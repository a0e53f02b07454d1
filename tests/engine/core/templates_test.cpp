/*
 * Registers builder functions by name and instantiates them, to check that each copy is a separate
 * tree whose components wake once the whole tree stands. A second test makes a builder throw
 * inside a larger build and checks that everything it made is gone while the rest of that build
 * goes on.
 */
#include <gtest/gtest.h>

#include "engine/core/templates.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

struct Counts : Component {
  // Starts at -1 so that an Awake that never ran differs from one that ran and saw no children.
  int childrenAtAwake = -1;
  float speed = 0;
  void Awake() override { childrenAtAwake = static_cast<int>(gameObject().children().size()); }
};

TEST(Templates, CopiesAreFreshTreesAwokenWhole) {
  testing::Harness h;
  Templates& templates = h.world().Get<Templates>();
  const float speedFromData = 4.5f;  // stands for the record loaded with the template
  templates.Register("Character", [speedFromData](World& w, GameObject* parent) -> GameObject& {
    GameObject& root = w.CreateObject("Character", parent);
    // Added before the two children exist: an Awake run right here would record 0, while the test
    // expects 2.
    root.AddComponent<Counts>().speed = speedFromData;
    w.CreateObject("Body", &root);
    w.CreateObject("Detection", &root);
    return root;
  });
  GameObject& team = h.world().CreateObject("Team");
  GameObject& a = templates.Instantiate("Character", &team);
  GameObject& b = templates.Instantiate("Character", {1, 0, 2}, glm::quat(1, 0, 0, 0), &team);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.GetComponent<Counts>()->childrenAtAwake, 2);
  EXPECT_FLOAT_EQ(b.GetComponent<Counts>()->speed, 4.5f);
  EXPECT_FLOAT_EQ(b.transform().position().z, 2.0f);
  EXPECT_EQ(team.children().size(), 2u);
  EXPECT_THROW(templates.Instantiate("Nope"), MissingKey);
}

TEST(Templates, AFailedBuilderLeavesNothingBehindAndNamesTheTemplate) {
  testing::Harness h;
  World& w = h.world();
  Templates& templates = w.Get<Templates>();
  int awakes = 0;
  // Counts through a pointer to a local of the test, because the components of the failed copy are
  // gone when the count is checked.
  struct Awakes : Component {
    int* count;
    explicit Awakes(int* c) : count(c) {}
    void Awake() override { ++*count; }
  };
  templates.Register("Trail", [&](World& world, GameObject* parent) -> GameObject& {
    GameObject& trail = world.CreateObject("Trail", parent);
    trail.AddComponent<Awakes>(&awakes);
    return trail;
  });
  GameObject& effects = w.CreateObject("Effects");
  templates.Register("Fireball", [&](World& world, GameObject* parent) -> GameObject& {
    GameObject& root = world.CreateObject("Fireball", parent);
    root.AddComponent<Awakes>(&awakes);
    // Although this nested copy is finished, its Awake must still wait for the enclosing build, or
    // the count would pass 2.
    templates.Instantiate("Trail", &root);                                // a nested copy, complete
    // Hangs under Effects, so removing the Fireball root alone would leave it behind.
    world.CreateObject("Spark", &effects).AddComponent<Awakes>(&awakes);  // outside its own tree
    throw MissingKey("speed", "spells");
  });
  GameObject& team = w.CreateObject("Team");
  const std::size_t objectsBefore = w.objectCount();
  {
    World::BuildScope outer(w);  // the copy is part of a larger build that goes on
    // Shares the outer scope with the failing copy, so the cleanup must pick out the copy's
    // objects and keep this one.
    w.CreateObject("Before").AddComponent<Awakes>(&awakes);
    try {
      templates.Instantiate("Fireball", &team);
      ADD_FAILURE() << "no error from a failing builder";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.templateName(), "Fireball");
      EXPECT_STREQ(e.what(), "template \"Fireball\" failed: missing key: speed: spells");
    }
    w.CreateObject("After").AddComponent<Awakes>(&awakes);
  }
  EXPECT_EQ(awakes, 2);  // Before and After only
  EXPECT_EQ(w.objectCount(), objectsBefore + 2);
  for (const char* gone : {"Fireball", "Trail", "Spark"}) EXPECT_EQ(w.Find(gone), nullptr) << gone;
  EXPECT_TRUE(team.children().empty());
  EXPECT_TRUE(effects.children().empty());
  h.StepFrames(1);
  EXPECT_EQ(w.errors().count(), 0u);  // thrown to the caller, which handled it
}

}  // namespace
}  // namespace engine::test

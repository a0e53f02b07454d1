#include <gtest/gtest.h>

#include "engine/core/templates.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

struct Counts : Component {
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

}  // namespace
}  // namespace engine::test

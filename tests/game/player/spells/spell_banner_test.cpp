// The spell announcement: the banner shows the cast spell's picture and name, fades in over
// 0.2 s, holds 1 s and fades out over 0.5 s; a second announcement meanwhile restarts the
// fade-in, and the first fade-out still hides the banner at its own time.

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/player/spell_book.h"
#include "game/player/ui_spell_info.h"
#include "tests/game/player/spells/spell_stage.h"

namespace Korvath {
namespace {

struct Banner {
  UISpellInfo* info = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  engine::ui::Image* picture = nullptr;
  engine::ui::Text* name = nullptr;

  bool shown() const { return group->gameObject().activeSelf(); }
  float scale() const { return group->transform().localScale().x; }
};

Banner BuildBanner(engine::World& world) {
  engine::World::BuildScope scope(world);
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas(world, "Menus");
  engine::GameObject& holder = engine::ui::CreateElement(canvas.gameObject(), "SpellInfo").gameObject();
  engine::GameObject& panel = engine::ui::CreateElement(holder, "Panel").gameObject();
  Banner banner;
  banner.group = &panel.AddComponent<engine::ui::CanvasGroup>();
  banner.picture = &engine::ui::CreateElement(panel, "Picture").gameObject().AddComponent<engine::ui::Image>();
  banner.name = &engine::ui::CreateElement(panel, "Name").gameObject().AddComponent<engine::ui::Text>();
  banner.info = &holder.AddComponentWith<UISpellInfo>([&](UISpellInfo& info) {
    info.canvasGroup = banner.group;
    info.uiSpellImage = banner.picture;
    info.uiSpellText = banner.name;
  });
  return banner;
}

TEST(SpellBanner, ShowsTheSpellFadesInHoldsAndFadesOut) {
  SpellStage stage;
  Banner banner = BuildBanner(stage.world());
  stage.harness().StepFrames(1);
  EXPECT_FALSE(banner.shown());
  const SpellData& spell = stage.book().spellData.at(4);

  banner.info->SetInfo(4);
  EXPECT_TRUE(banner.shown());
  EXPECT_EQ(banner.picture->sprite, spell.sprite);
  EXPECT_EQ(banner.name->text, spell.name);
  stage.harness().StepSeconds(0.1f);
  EXPECT_GT(banner.group->alpha(), 0.0f);
  EXPECT_LT(banner.group->alpha(), 1.0f);
  stage.harness().StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(banner.group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(banner.scale(), 1.0f);
  stage.harness().StepSeconds(0.7f);  // 0.95 s
  EXPECT_FLOAT_EQ(banner.group->alpha(), 1.0f);
  stage.harness().StepSeconds(0.3f);  // 1.25 s: fading out
  EXPECT_TRUE(banner.shown());
  EXPECT_LT(banner.group->alpha(), 1.0f);
  stage.harness().StepSeconds(0.2f);  // 1.45 s: past the in-back ease's first swell
  EXPECT_LT(banner.scale(), 0.5f);
  stage.harness().StepSeconds(0.1f);  // 1.55 s
  EXPECT_FALSE(banner.shown());
  EXPECT_THROW(banner.info->SetInfo(static_cast<int>(stage.book().spellData.size())), engine::ArgumentOutOfRange);
}

TEST(SpellBanner, ASecondAnnouncementShowsTheNewSpellAndTheFirstFadeOutStillHides) {
  SpellStage stage;
  Banner banner = BuildBanner(stage.world());
  stage.harness().StepFrames(1);
  banner.info->SetInfo(0);
  stage.harness().StepSeconds(0.6f);
  banner.info->SetInfo(7);
  EXPECT_EQ(banner.name->text, stage.book().spellData.at(7).name);
  EXPECT_LT(banner.scale(), 0.05f) << "the fade-in starts again";
  stage.harness().StepSeconds(0.95f);  // 1.55 s after the first: its fade-out is over
  EXPECT_FALSE(banner.shown());
  stage.harness().StepSeconds(0.7f);  // past the second fade-out
  EXPECT_FALSE(banner.shown());
  EXPECT_EQ(stage.world().errors().count(), 0u) << stage.Errors();
}

}  // namespace
}  // namespace Korvath

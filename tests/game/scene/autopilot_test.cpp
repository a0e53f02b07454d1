// The autopilot on the assembled first scene: every screen of a match's road answered by its own
// button after a delay from its own range, presses that cannot land counted as nothing and tried
// again, the thumb dragging the joystick through the UI's pointer input, and its settings file.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/joystick.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/kx_timer.h"
#include "game/match/match_manager.h"
#include "game/match/menu_home.h"
#include "game/match/menu_lose.h"
#include "game/match/menu_win.h"
#include "game/player/half_time_ui.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/scene/autopilot.h"
#include "game/services/house_ad_card_screen.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

/// Delays from ranges that do not overlap, so that each measured delay names its screen.
AutopilotSettings DistinctDelays() {
  // Even with the slack ExpectWithin adds, the ranges stay apart: kickOffPass ends at about 0.43 s
  // and playOn starts at 0.5 s, playOn ends at about 0.63 s and menuPress starts at 1.0 s.
  AutopilotSettings s;
  s.menuPress = {1.0f, 1.2f};
  s.kickOffPass = {0.3f, 0.4f};
  s.playOn = {0.5f, 0.6f};
  s.advertClose = {2.0f, 2.2f};
  return s;
}

/// Steps frames until `condition` holds (at most `limit` real seconds); the real time it held.
std::optional<double> RunUntil(SceneFixture& f, const std::function<bool()>& condition, double limit = 400.0) {
  const double end = f.world().time().realtimeSinceStartup() + limit;
  while (f.world().time().realtimeSinceStartup() < end) {
    // Tested before stepping, so a condition that already holds returns the current time without
    // running a frame. Otherwise the result is exact to one frame.
    if (condition()) return f.world().time().realtimeSinceStartup();
    f.harness().StepFrames(1);
  }
  // Reached when the limit runs out. Callers either assert on the empty value or pass it to
  // ExpectWithin, which fails on it.
  return std::nullopt;
}

// A null component counts as not shown, and so does one whose parent object is inactive.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

/// The delay measured between two real times, against a range [min, max] (one frame of slack
/// after max: a press lands on the frame after it is due).
void ExpectWithin(const std::optional<double>& from, const std::optional<double>& to, const DrawRange& range,
                  const char* what) {
  // A failed ASSERT leaves only this helper, so the calling test carries on with its next step.
  // Both checks must precede the dereferences below.
  ASSERT_TRUE(from.has_value()) << what;
  ASSERT_TRUE(to.has_value()) << what;
  const double delay = *to - *from;
  EXPECT_GE(delay, range.min) << what;
  EXPECT_LE(delay, range.max + 2.0 / 60.0) << what;
}

TEST(Autopilot, EveryScreenOfAMatchsRoadIsAnsweredByItsButtonAfterItsOwnDelay) {
  SceneFixtureOptions options;
  options.adverts = true;
  // The card has to stay up until the autopilot closes it, or the advertClose delay could not be
  // measured.
  options.cardsCloseThemselves = false;
  SceneFixture f(options);
  const AutopilotSettings settings = DistinctDelays();
  Autopilot& pilot = Autopilot::Attach(f.world(), f.scene(), settings);
  pilot.Reseed(5);
  bool cast = false;
  // The event reports casting both on and off, so the flag latches: once true it stays true until
  // it is compared with the power taps at the end.
  f.player().PowerCasted.Add(&pilot, std::function<void(bool)>([&](bool casting) { cast = cast || casting; }));
  const ShellScene& shell = f.scene().shell;
  Game& game = f.game();
  MatchManager& match = f.match();

  // Each RunUntil starts on the frame where the last one stopped, so the time one screen appeared
  // is the start of the next delay. The waits must stay in road order.
  const auto home = RunUntil(f, [&] { return Shown(shell.home); });
  const auto playing = RunUntil(f, [&] { return game.state() == AGame::States::Playing; });
  ExpectWithin(home, playing, settings.menuPress, "play");
  ASSERT_EQ(match.matchState(), MatchState::Engagement);  // the human's kick-off waits
  const auto kickedOff = RunUntil(f, [&] { return match.matchState() == MatchState::Playing; });
  ExpectWithin(playing, kickedOff, settings.kickOffPass, "kick-off pass");

  // Half time half a second from now: the play-on button once its group has shown.
  KxTimer& clock = *f.scene().timer;
  // Half time falls at half the duration. For a 180 s clock this leaves 90.5 s, half a second
  // before the 90 s mark.
  clock.SetDurationLeft(clock.duration() * 0.5f + 0.5f);
  ASSERT_TRUE(RunUntil(
      f, [&] { return match.matchState() == MatchState::HalfTime; }, 5.0));
  // The delay is timed from the button group being almost fully opaque, not from the change to
  // HalfTime, which comes earlier.
  const auto offered = RunUntil(
      f, [&] { return shell.halfTime->nextCanvasGroup->alpha() >= 0.99f; }, 10.0);
  const auto secondHalf = RunUntil(
      f, [&] { return match.matchState() == MatchState::Engagement; }, 10.0);
  ExpectWithin(offered, secondHalf, settings.playOn, "play on");

  // The second half runs until the clock is near its end; more than the advert interval has
  // passed since the adverts started, so the result's button brings an advert card.
  ASSERT_TRUE(RunUntil(f, [&] { return game.state() != AGame::States::Playing || clock.DurationLeft() < 60.0f; }));
  // If goals have already ended the match, the wait above stopped on the state and the clock is
  // left alone. Otherwise the last minute is cut to half a second.
  if (game.state() == AGame::States::Playing) clock.SetDurationLeft(0.5f);
  const auto result = RunUntil(
      f, [&] { return Shown(shell.win) || Shown(shell.lose); }, 10.0);
  // Kept now because the result screen is gone by the time the taps are compared, and the outcome
  // decides whether next or retry was due.
  const bool won = Shown(shell.win);
  const ServiceKit::HouseAdCardScreen* card = f.world().FindObjectOfType<ServiceKit::HouseAdCardScreen>(true);
  ASSERT_NE(card, nullptr);
  const auto advert = RunUntil(
      f, [&] { return card->card->activeInHierarchy(); }, 10.0);
  ExpectWithin(result, advert, settings.menuPress, won ? "next" : "retry");
  EXPECT_EQ(game.state(), won ? AGame::States::Win : AGame::States::Lose) << "the advert comes before Home";
  const auto homeAgain = RunUntil(
      f, [&] { return game.state() == AGame::States::Home; }, 10.0);
  ExpectWithin(advert, homeAgain, settings.advertClose, "advert close");

  const Autopilot::Taps& taps = pilot.taps();
  EXPECT_EQ(taps.play, 1);
  EXPECT_EQ(taps.kickOff, 1);
  EXPECT_EQ(taps.playOn, 1);
  EXPECT_EQ(taps.advertClose, 1);
  EXPECT_EQ(taps.next + taps.retry, 1);
  // Together with the sum above, this proves that the button of the other result was not tapped at
  // all.
  EXPECT_EQ(won ? taps.next : taps.retry, 1);
  EXPECT_EQ(taps.back, 0);
  EXPECT_GT(taps.pass + taps.shoot + taps.tackle, 0) << "it played";
  // An equality, so it checks both directions: a power tap without casting fails, and so does
  // casting without a power tap. A match with neither passes.
  EXPECT_EQ(cast, taps.power > 0) << "casting mode opens only through the autopilot's power taps";
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

TEST(Autopilot, APressThatCannotLandCountsForNothingAndIsTriedAgain) {
  SceneFixture f;
  const AutopilotSettings settings = DistinctDelays();
  Autopilot& pilot = Autopilot::Attach(f.world(), f.scene(), settings);
  f.Start();
  engine::ui::Button& play = *f.scene().shell.home->bPlay;
  play.interactable = false;
  // Five seconds is over four times the longest menuPress delay of 1.2 s, so a press must come due
  // while the button refuses it.
  f.harness().StepSeconds(5.0f);
  EXPECT_EQ(f.game().state(), AGame::States::Home);
  EXPECT_EQ(pilot.taps().play, 0);

  play.interactable = true;
  const auto since = f.world().time().realtimeSinceStartup();
  const auto playing = RunUntil(
      f, [&] { return f.game().state() == AGame::States::Playing; }, 5.0);
  ASSERT_TRUE(playing.has_value());
  // Only the upper bound is checked, about 1.23 s. A retry delay may already be running when the
  // button is enabled, so the press can come sooner than menuPress.min.
  EXPECT_LE(*playing - since, settings.menuPress.max + 2.0 / 60.0);
  EXPECT_EQ(pilot.taps().play, 1);
}

TEST(Autopilot, TheThumbDragsTheJoystickTowardAFreeBallAndLiftsWhenPlayStops) {
  SceneFixture f;
  AutopilotSettings settings;
  settings.lapseChance = 0.0f;
  Autopilot& pilot = Autopilot::Attach(f.world(), f.scene(), settings);
  f.Start();
  ASSERT_TRUE(RunUntil(
      f, [&] { return f.match().matchState() == MatchState::Playing; }, 10.0));
  // With computer control off for all six characters, the controlled one moves by the stick alone
  // and no other runs to the free ball.
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      f.character(side, role).automaticController()->SetEnabled(false);
    }
  }
  BaseCharacter& controlled = *f.player().Character();
  f.ball().ResetBall();  // free on the centre spot
  controlled.transform().SetPosition({10.0f, 0.0f, -12.0f});
  f.harness().StepSeconds(0.6f);

  const engine::ui::Joystick& stick = *f.scene().shell.hud->joystick;
  EXPECT_TRUE(stick.held());
  // Measured after the steps, since the character has been running meanwhile. Height is dropped:
  // world x and z correspond to the stick's x and y.
  const glm::vec3 toBall = f.ball().transform().position() - controlled.transform().position();
  const glm::vec2 wanted = glm::normalize(glm::vec2(toBall.x, toBall.z));
  const glm::vec2 read = stick.Direction();
  // Also guards the normalize below, which would give NaN for a centred stick.
  ASSERT_GT(glm::length(read), 0.9f);
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
  // hence the clamp.
  const float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(read), wanted), -1.0f, 1.0f)));
  EXPECT_LT(off, settings.aimErrorDegrees + 8.0f);
  EXPECT_EQ(f.player().Input(), read) << "the HUD hands the stick to the player controller";
  const float before = glm::length(toBall);
  f.harness().StepSeconds(0.5f);
  const float after = glm::length(glm::vec3(f.ball().transform().position() - controlled.transform().position()));
  // More than one unit in half a second means closing at over two units per second on average.
  EXPECT_LT(after, before - 1.0f) << "the character runs at the ball";

  // The argument is the side that conceded, so this is a goal for Player.
  f.match().GoaledBy(TeamSide::Enemy);  // play stops: the HUD hides
  f.harness().StepFrames(2);
  EXPECT_FALSE(stick.held());
  EXPECT_EQ(pilot.thumb(), glm::vec2(0.0f));
}

TEST(AutopilotSettings, BadValuesAreRefusedNamingTheKey) {
  struct Case {
    std::string text;
    std::string path;
  };
  // A reversed range is blamed on its max, an unknown key on itself, even when it is one letter
  // short of a real one. A zero min is refused for reaction, while playOn with a zero min is
  // blamed only for its max of 61.
  const Case cases[] = {
      {R"({"menuPress": {"min": 2, "max": 1}})", "$.menuPress.max"},
      {R"({"advertClose": {"min": -1, "max": 1}})", "$.advertClose.min"},
      {R"({"playOn": {"min": 0, "max": 61}})", "$.playOn.max"},
      {R"({"reaction": {"min": 0, "max": 0.2}})", "$.reaction.min"},
      {R"({"kickOffPass": {"min": 0.1, "max": 0.2, "mean": 0.15}})", "$.kickOffPass.mean"},
      {R"({"passChance": 1.5})", "$.passChance"},
      {R"({"thumbSpeed": 0})", "$.thumbSpeed"},
      {R"({"tackleRange": "near"})", "$.tackleRange"},
      {R"({"aimErrorDegree": 5})", "$.aimErrorDegree"},
      {R"({"castChance": -0.1})", "$.castChance"},
      {R"({"signTap": {"min": 0.5, "max": 0.2}})", "$.signTap.max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The result is dropped because the call has to throw. Reaching the next line is the
      // failure.
      AutopilotSettings::FromData(engine::ParseJsonText("autopilot.json", c.text).Root());
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.file(), "autopilot.json");
      EXPECT_EQ(error.path(), c.path) << error.what();
    }
  }
  // Load throws on a bad value, so this line also checks that the shipped file is accepted.
  const AutopilotSettings shipped = AutopilotSettings::Load(SceneFixture::ShippedDataDir());
  EXPECT_GT(shipped.reaction.min, 0.0f);
  const AutopilotSettings partial =
      AutopilotSettings::FromData(engine::ParseJsonText("autopilot.json", R"({"passChance": 0.5})").Root());
  // Exact comparison works here because 0.5 has an exact binary form.
  EXPECT_EQ(partial.passChance, 0.5f);
  EXPECT_EQ(partial.menuPress.min, AutopilotSettings{}.menuPress.min) << "absent keys keep their defaults";
}

}  // namespace
}  // namespace Korvath

/*
 * Checks sound playback by looking at the audio source objects that the manager creates, the log
 * lines it writes and the stored switches. An effect gets its own player object for each effect
 * and key, made when it is first played, while music uses a single player. Both need the feature
 * to be configured and the player's switch to be on. Time is advanced by the harness, so rate
 * limits, looping and the music position can be tested exactly.
 */
#include "game/services/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/setting_manager.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

class SoundManagerTest : public ScreensFixture {
 protected:
  /// The player objects below the sound manager whose names start with `prefix`.
  std::vector<engine::GameObject*> Players(const std::string& prefix) {
    std::vector<engine::GameObject*> found;
    // Matches names by their beginning, so "AudioSourceEffects-kick" counts the plain player and
    // those with a key. Only children of the sound manager are searched, not players attached to
    // other objects.
    for (engine::GameObject* child : sound().gameObject().children())
      if (child->name().rfind(prefix, 0) == 0) found.push_back(child);
    return found;
  }
  // Dereferences the component directly, so the player must exist; call this only after the effect
  // has been played.
  engine::audio::AudioSource& Player(const std::string& name) {
    return *ObjectAt("SoundManager/" + name).GetComponent<engine::audio::AudioSource>();
  }
};

struct SwitchCase {
  const char* name;
  bool configured;
  bool stored;
};

class EffectSwitches : public SoundManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(EffectSwitches, EffectsPlayOnlyWhenConfiguredAndSwitchedOn) {
  config.SoundEffect = GetParam().configured;
  BuildAll();
  // The stored switch starts on, so a single toggle turns it off.
  if (!GetParam().stored) data().ToggleSoundEffect();
  sound().PlayEffect("kick");
  const bool plays = GetParam().configured && GetParam().stored;
  // An assertion, because the lookup that follows needs the player object to exist.
  ASSERT_EQ(Players("AudioSourceEffects-").size(), plays ? 1u : 0u) << GetParam().name;
  if (plays) {
    EXPECT_TRUE(Player("AudioSourceEffects-kick").isPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectSwitches,
                         ::testing::Values(SwitchCase{"on", true, true}, SwitchCase{"player off", true, false},
                                           SwitchCase{"not configured", false, true}));

TEST_F(SoundManagerTest, UnknownEffectsAndTracksAreReportedAndPlayNothing) {
  BuildAll();
  sound().PlayEffect("trumpet");
  EXPECT_EQ(logs().Count("[SOUNDMANAGER] EFFECT NOT FOUND trumpet"), 1);
  EXPECT_TRUE(Players("AudioSourceEffects-").empty());
  // Starts a valid track at volume 0.4, so that the unknown track requested at 1.0 can be seen to
  // change neither clip, volume nor playback.
  sound().PlayMusic("home_loop", 0.4f);
  harness().StepSeconds(1.0f);
  sound().PlayMusic("opera", 1.0f);
  EXPECT_EQ(logs().Count("[SOUNDMANAGER] MUSIC NOT FOUND opera"), 1);
  ASSERT_NE(sound().musicPlayer(), nullptr);
  EXPECT_EQ(sound().musicPlayer()->clip()->name(), "home_loop") << "the player is left as it was";
  EXPECT_TRUE(sound().musicPlayer()->isPlaying());
  EXPECT_FLOAT_EQ(sound().musicPlayer()->volume, 0.4f);
  // The lookup does not create a player: "kick" has not been played in this test, so it gives null
  // and logs a message.
  EXPECT_EQ(sound().GetEffectAudioSource("kick"), nullptr);
  EXPECT_EQ(logs().Count("[SOUNDMANAGER] EFFECT NOT FOUND kick"), 1);
}

TEST_F(SoundManagerTest, TheSameEffectAndKeyIsRateLimitedAndOtherKeysGetTheirOwnPlayer) {
  BuildAll();
  sound().PlayEffect("kick");
  harness().SetFrameDelta(0.01f);
  Frame();
  sound().PlayEffect("kick");  // 0.01 s later: within the default 0.03 s
  EXPECT_EQ(Player("AudioSourceEffects-kick").oneShotCount(), 1u);
  sound().PlayEffect("kick", 1.0f, "left");
  EXPECT_EQ(Players("AudioSourceEffects-kick").size(), 2u) << "one player per effect key";
  // Three more frames of 0.01 s bring the time since the first play to 0.04 s, past the 0.03 s
  // limit.
  Frame(3);
  sound().PlayEffect("kick", 0.5f, 1.25f, "", 0.03f);
  engine::audio::AudioSource& first = *sound().GetEffectAudioSource("kick");
  EXPECT_EQ(first.oneShotCount(), 2u) << "after the delta it sounds again, over the first";
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_FLOAT_EQ(first.pitch, 1.25f);
  // The late replay reused the plain "kick" player, so there are still just two, that one and the
  // one for "left".
  EXPECT_EQ(sound().effectPlayerCount(), 2u);
}

TEST_F(SoundManagerTest, LoopingEffectsPauseAndResumeAndOthersSayTheyCannot) {
  BuildAll();
  sound().PlayEffect("whistle", 1.0f, 1.0f, true, "", 0.03f);
  engine::audio::AudioSource& loop = Player("AudioSourceEffects-whistle");
  EXPECT_TRUE(loop.loop);
  // One second is longer than the clip, so only a looping source can still be playing.
  harness().StepSeconds(1.0f);
  EXPECT_TRUE(loop.isPlaying()) << "looping past its length";
  sound().PauseEffect("whistle");
  EXPECT_TRUE(loop.isPaused());
  sound().UnPauseEffect("whistle");
  EXPECT_TRUE(loop.isPlaying());

  sound().PlayEffect("pass");
  // "pass" has a player but does not loop, and "nothing" was never played; both get the same
  // message and neither is paused or resumed.
  sound().PauseEffect("pass");
  sound().UnPauseEffect("nothing");
  EXPECT_EQ(logs().Count("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING pass"), 1);
  EXPECT_EQ(logs().Count("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING nothing"), 1);
}

TEST_F(SoundManagerTest, ASpatialEffectIsAttachedToItsObjectAsAFully3DSound) {
  BuildAll();
  engine::GameObject& ball = world().CreateObject("Ball");
  ball.transform().SetPosition({3.0f, 0.0f, 4.0f});
  sound().PlayEffect("kick", 1.0f, 1.0f, &ball, 25.0f, false, "ball", 0.03f);
  engine::GameObject* player = ball.FindChild("AudioSourceEffects-kick");
  ASSERT_NE(player, nullptr);
  const auto& source = *player->GetComponent<engine::audio::AudioSource>();
  // The player is a child of the ball and sits at its position, so the sound follows the ball.
  EXPECT_EQ(player->transform().position(), glm::vec3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(source.spatialBlend, 1.0f);
  EXPECT_EQ(source.maxDistance, 25.0f);
  EXPECT_EQ(source.rolloffMode, engine::audio::RolloffMode::Custom);
  // The ball (and its player) goes: the next play makes a fresh player.
  world().Destroy(ball);
  // Lets the destruction go through before the next play. The manager must then not use the player
  // it had for this effect and key, which went with the ball.
  Frame(3);
  sound().PlayEffect("kick", 1.0f, "ball");
  // The count covers the sound manager's own children, so 1 means the new player was made there,
  // as no object was passed this time.
  EXPECT_EQ(Players("AudioSourceEffects-kick").size(), 1u);
}

TEST_F(SoundManagerTest, TheMusicToggleOfTheSettingsPanelPausesAndResumesWhereItStopped) {
  BuildAll();
  sound().PlayMusic("match_loop", 1.0f);
  engine::audio::AudioSource& music = *sound().musicPlayer();
  EXPECT_EQ(music.gameObject().name(), "AudioSourceMusics");
  EXPECT_TRUE(music.loop);
  harness().StepSeconds(1.0f);
  settings().Show();
  Frame();
  ButtonAt("SettingManager/Content/PanelBts/BSoundMusic").Click();
  EXPECT_EQ(Row("SOUNDMUSIC1"), (KvRow{"int", "0"}));
  EXPECT_TRUE(music.isPaused());
  // The position is noted after the pause. A second passes before music is switched on again, so
  // an equal time at the end shows that the track resumed without restarting or running on
  // silently.
  const float at = music.time();
  harness().StepSeconds(1.0f);
  sound().UnPauseMusic();  // an advert closing: music is not allowed now
  EXPECT_TRUE(music.isPaused());
  sound().PlayMusic("home_loop", 1.0f);
  EXPECT_EQ(music.clip()->name(), "match_loop") << "no new track while music is off";
  ButtonAt("SettingManager/Content/PanelBts/BSoundMusic").Click();
  EXPECT_EQ(Row("SOUNDMUSIC1"), (KvRow{"int", "1"}));
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.time(), at);
  sound().StopMusic();
  // Stopping drops the clip, whereas pausing keeps both the clip and its position.
  EXPECT_EQ(music.clip(), nullptr);
}

TEST_F(SoundManagerTest, WithoutMusicConfiguredThereIsNoMusicPlayer) {
  config.SoundMusic = false;
  BuildAll();
  // With music not configured, each of these calls must do nothing and must not create the player
  // on demand.
  sound().PlayMusic("home_loop", 1.0f);
  sound().PauseMusic();
  sound().UnPauseMusic();
  sound().CheckStartStopMusic();
  EXPECT_EQ(sound().musicPlayer(), nullptr);
}

TEST_F(SoundManagerTest, TheLibraryReportsWhatItLoadedUnderTheResourceCategory) {
  // Set before the build because the clips are loaded, and reported, while it runs.
  config.activeLogs = KXLogCategories::SKResourceLoad;
  BuildAll();
  // The numbers are the clips found in the two sound folders, so adding or removing one means
  // changing the expected line.
  EXPECT_TRUE(logs().Contains("[ServiceKit - Ressource Loader] [Sounds/Effects] : 9 AudioClip load !"));
  EXPECT_TRUE(logs().Contains("[ServiceKit - Ressource Loader] [Sounds/Musics] : 2 AudioClip load !"));
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing

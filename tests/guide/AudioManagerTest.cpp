// Music per screen, click sounds from the audio table, one-shot sounds, the
// two switches and the packs behind them.
#include <gtest/gtest.h>

#include <set>

#include "Common/define.h"
#include "Logic/AudioManager.h"
#include "Logic/GameDataManager.h"
#include "tests/driver/Driver.h"
#include "tests/guide/GuideFixture.h"

namespace {

// Drives the audio manager through a test driver and reads the outcome from two scene players, one
// for music and one for one-shots, and from click-sound components on hand-made objects. SetAudios
// assigns click clips at once but starts newly loaded music only after a delay, so tests advance
// the driver's clock before checking it. The switches are plain stored text, and tests that flip
// them call SetAudios again to bring the players in line.
constexpr const char* kNotice = "MainPanel/Anchor_Center/Panel/Grid_MainFunction/Btn_Notice";

class Audio : public ::testing::Test {
 protected:
  Audio() : h(d.Host()), audio(d.Rt().Get<game::AudioManager>()) {}

  // Music comes first and sound second, split by an underscore: "false_true" turns off music
  // alone.
  void Switches(const char* text) {
    d.Rt().Data().SetGameAttribute(game::GameAttributeName::Audio, game::Value(text));
  }
  host::AudioPlayer& Music() { return *h.scene.Get<host::AudioPlayer>(h.scene.Find("UIRoot/BackAudio")); }
  host::AudioPlayer& OneShot() { return *h.scene.Get<host::AudioPlayer>(h.scene.Find("UIRoot/OtherAudio")); }
  std::string MusicClip() { return Music().clip ? Music().clip->name : ""; }
  // The hub with one of its table-driven buttons.
  host::ObjRef Hub() {
    host::ObjRef b = guidetest::MakeButton(h, kNotice);
    // No clip is set here, so one found later was put there by the manager.
    h.scene.Add<host::ClickSound>(b);
    return b;
  }
  host::ClickSound& Sound(host::ObjRef b) { return *h.scene.Get<host::ClickSound>(b); }

  // Must stay the first member: members are built in declaration order, and the two references
  // below are taken from this driver.
  driver::Driver d;
  host::Host& h;
  game::AudioManager& audio;
};

TEST_F(Audio, EachScreenPlaysItsMusicAfterHalfASecond) {
  audio.SetAudios("LoginPanel");
  d.Advance(0.4);
  EXPECT_FALSE(Music().IsPlaying());
  d.Advance(0.2);
  EXPECT_EQ(MusicClip(), "BGM_LG");
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_TRUE(Music().loop);
  // Kept because BackPack() names another pack after the next screen change.
  host::PackRef login = audio.BackPack();

  audio.SetAudios("MainPanel");
  d.Advance(0.6);
  EXPECT_EQ(MusicClip(), "BGM_MC");
  EXPECT_FALSE(h.assets.IsLoaded(login));  // one music pack at a time
}

TEST_F(Audio, QuickScreenChangesEndOnTheLastScreensMusic) {
  audio.SetAudios("LoginPanel");
  d.Advance(0.2);
  audio.SetAudios("MainPanel");
  // By now 1.2 s have passed since the first request, enough for both delays; a play count of 1
  // shows the replaced request never played.
  d.Advance(1.0);
  EXPECT_EQ(MusicClip(), "BGM_MC");
  EXPECT_EQ(Music().playCount, 1);
}

TEST_F(Audio, ReturningToAScreenResumesItsMusicWithoutReloading) {
  audio.SetAudios("MainPanel");
  d.Advance(0.6);
  host::PackRef pack = audio.BackPack();
  audio.StopBackAudio();
  audio.SetAudios("ShopPanel");  // same clip, as the table has it
  // Checked before the clock moves: a clip that is still loaded resumes without the half-second
  // wait.
  EXPECT_TRUE(Music().IsPlaying());
  d.Advance(0.6);
  EXPECT_EQ(audio.BackPack(), pack);
  EXPECT_EQ(MusicClip(), "BGM_MC");
}

struct SwitchCase {
  const char* text;
  bool music, sound;
};

TEST_F(Audio, SwitchesAreOffOnlyForTheExactTextFalse) {
  // A missing or empty part counts as on: "true" leaves sound on and "_false" leaves music on.
  // Case matters, so "FALSE" does not switch anything off.
  const SwitchCase cases[] = {{"true_true", true, true},  {"false_true", false, true}, {"true_false", true, false},
                              {"false_false", false, false}, {"true", true, true},     {"_false", true, false},
                              {"FALSE_no", true, true}};
  for (const auto& c : cases) {
    Switches(c.text);
    EXPECT_EQ(audio.MusicOn(), c.music) << c.text;
    EXPECT_EQ(audio.SoundOn(), c.sound) << c.text;
  }
  d.Rt().Data().SetGameAttribute(game::GameAttributeName::Audio, game::Attribute{});
  EXPECT_TRUE(audio.MusicOn() && audio.SoundOn());  // nothing stored: both on
}

TEST_F(Audio, MusicOffSilencesTheHubButKeepsItsClickSounds) {
  host::ObjRef b = Hub();
  Switches("false_true");
  audio.SetAudios("MainPanel");
  d.Advance(1);
  EXPECT_FALSE(Music().IsPlaying());
  // Music that is off holds no pack at all, rather than a loaded but silent one.
  EXPECT_TRUE(audio.BackPack().IsNull());
  ASSERT_TRUE(Sound(b).clip);
  EXPECT_EQ(Sound(b).clip->name, "ui_button");
}

TEST_F(Audio, SoundOffClearsClickSoundsAndOneShotsButKeepsMusic) {
  host::ObjRef b = Hub();
  audio.SetAudios("MainPanel");
  ASSERT_TRUE(Sound(b).clip);
  Switches("true_false");
  // The second call removes the clip that the first one assigned.
  audio.SetAudios("MainPanel");
  d.Advance(0.6);
  EXPECT_FALSE(Sound(b).clip);
  EXPECT_TRUE(Music().IsPlaying());

  host::ObjRef row = guidetest::Make(h, "MainPanel/Row_1");
  audio.PlayAudio("ui_button", row);
  // With sound off the component is not even added to the row.
  EXPECT_EQ(h.scene.Get<host::ClickSound>(row), nullptr);
  // The request to stop the music is ignored too, since the one-shot itself does not play.
  audio.PlayAudioSource("Win", true);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_FALSE(OneShot().clip);
}

TEST_F(Audio, MusicTurnedOffDuringTheDelayNeverStarts) {
  audio.SetAudios("MainPanel");
  d.Advance(0.2);
  Switches("false_true");
  audio.SetAudios("MainPanel");  // what the settings window does after a flip
  d.Advance(1);
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_TRUE(audio.BackPack().IsNull());
}

TEST_F(Audio, RandomTrackIsNeverTheLastOfTheList) {
  const std::vector<std::string> names = {"BGM_AD1", "BGM_AD2", "BGM_AD3", "BGM_AD4"};
  std::set<std::string> seen;
  // An empty result would enter the set as "none" and fail the comparison, as would a fourth
  // track.
  for (int i = 0; i < 300; ++i) seen.insert(audio.RandBackAudio(names).value_or("none"));
  EXPECT_EQ(seen, (std::set<std::string>{"BGM_AD1", "BGM_AD2", "BGM_AD3"}));
  Switches("false_true");
  EXPECT_FALSE(audio.RandBackAudio(names));

  Switches("true_true");
  audio.SetAudios("GameIdlePanel");
  d.Advance(0.6);
  // The pick varies from run to run, so only the prefix and the excluded last track can be
  // checked.
  EXPECT_NE(MusicClip(), "BGM_AD4");
  EXPECT_EQ(MusicClip().substr(0, 6), "BGM_AD");
}

TEST_F(Audio, OneShotWithStopMusicUnloadsTheMusicPackUntilTheNextScreen) {
  audio.SetAudios("MainPanel");
  d.Advance(0.6);
  host::PackRef music = audio.BackPack();
  audio.PlayAudioSource("Win", true);
  EXPECT_FALSE(h.assets.IsLoaded(music));
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_FALSE(Music().clip);  // the clip went with its pack
  EXPECT_EQ(OneShot().clip->name, "Win");
  EXPECT_TRUE(OneShot().IsPlaying());
  EXPECT_FALSE(OneShot().loop);

  // A one-shot without stopMusic replaces the previous one-shot pack only.
  host::PackRef win = audio.OtherPack();
  // Brings the music back, so the next one-shot has something to leave running.
  audio.SetAudios("MainPanel");
  d.Advance(0.6);
  EXPECT_EQ(MusicClip(), "BGM_MC");
  audio.PlayAudioSource("Reel", false);
  EXPECT_FALSE(h.assets.IsLoaded(win));
  EXPECT_EQ(OneShot().clip->name, "Reel");
  EXPECT_TRUE(Music().IsPlaying());

  audio.StopOtherAudio();
  EXPECT_FALSE(OneShot().IsPlaying());
  audio.PlayAudioSource("NoSuchSound", false);  // nothing to play, nothing breaks
  EXPECT_TRUE(audio.OtherPack().IsNull());
}

TEST_F(Audio, ClickClipsAreCachedAndMissingTargetsOnlyLogged) {
  host::ObjRef row = guidetest::Make(h, "MainPanel/Row_1");
  audio.PlayAudio("ui_button", row);
  ASSERT_TRUE(audio.Get("ui_button"));
  EXPECT_EQ(h.scene.Get<host::ClickSound>(row)->clip->name, "ui_button");
  // A second load hands back the cached clip.
  EXPECT_EQ(audio.LoadAudioClip("ui_button"), audio.Get("ui_button"));
  EXPECT_FALSE(audio.LoadAudioClip("no_such_clip"));
  // A failed load leaves no clip behind in the cache.
  EXPECT_FALSE(audio.Get("no_such_clip"));

  audio.SetAudios("WndSettingPanel");  // rows whose widgets are not there
  EXPECT_TRUE(d.Logged("目标对象不存在"));
}

}  // namespace

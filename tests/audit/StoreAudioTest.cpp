// The sound operations reached through the player-state store: they act only
// once the sound module exists, and then exactly as the sound module's own.
#include <gtest/gtest.h>

#include "Common/define.h"
#include "Logic/AudioManager.h"
#include "Logic/GameDataManager.h"
#include "tests/driver/Driver.h"
#include "tests/guide/GuideFixture.h"

namespace {

TEST(StoreAudio, ForwardsToTheSoundModuleOnceItExists) {
  driver::Driver d;
  host::Host& h = d.Host();
  game::GameDataManager& store = d.Rt().Data();
  host::ObjRef row = guidetest::Make(h, "MainPanel/Row_1");
  auto oneShot = [&] { return h.scene.Get<host::AudioPlayer>(h.scene.Find("UIRoot/OtherAudio")); };

  ASSERT_FALSE(d.Rt().Has<game::AudioManager>());
  store.PlayAudio("ui_button", row);
  EXPECT_EQ(h.scene.Get<host::ClickSound>(row), nullptr);
  EXPECT_FALSE(store.RandBackAudio({"a", "b"}));

  game::AudioManager& audio = d.Rt().Get<game::AudioManager>();
  store.PlayAudio("ui_button", row);
  ASSERT_NE(h.scene.Get<host::ClickSound>(row), nullptr);
  EXPECT_EQ(h.scene.Get<host::ClickSound>(row)->clip->name, "ui_button");
  EXPECT_TRUE(audio.Get("ui_button"));  // the sound module's own cache

  store.PlayAudioSource("Win", false);
  ASSERT_NE(oneShot(), nullptr);
  EXPECT_TRUE(oneShot()->IsPlaying());
  store.StopOtherAudio();
  EXPECT_FALSE(oneShot()->IsPlaying());

  // The sound switch off: neither click sounds nor one-shots.
  store.SetGameAttribute(game::GameAttributeName::Audio, game::Value("true_false"));
  host::ObjRef other = guidetest::Make(h, "MainPanel/Row_2");
  store.PlayAudio("ui_button", other);
  EXPECT_EQ(h.scene.Get<host::ClickSound>(other), nullptr);
  store.PlayAudioSource("Fail", false);
  EXPECT_FALSE(oneShot()->IsPlaying());
  // Music switch on: a list draw never takes the last name.
  EXPECT_EQ(store.RandBackAudio({"only", "boss"}), "only");
}

}  // namespace

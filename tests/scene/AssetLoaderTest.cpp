/*
 * Checks that the asset loader hands out packs, models, clips and tip templates by name, and gives
 * empty results for names it does not have. Loading a pack yields a reference that later calls
 * need, whether they fetch an asset at once or queue a request that ends in a later Step. Models
 * are cloned into a scene and clips put on an audio player in it, so unloading can be judged by
 * what stays there. Manifest errors are tried on loaders of their own.
 */
#include <gtest/gtest.h>

#include "host/Log.h"
#include "host/scene/AssetLoader.h"

using namespace host;

namespace {

// The log and the scene are declared first because the template library and the loader are built
// from them.
struct AssetFixture : ::testing::Test {
  Log log;
  SceneGraph scene;
  TemplateLibrary templates{log, KO_DATA_ROOT "/data/panels"};
  AssetLoader assets{scene, templates, log};
  ObjRef root = scene.MakeStandardRoots();

  AssetFixture() {
    log.SetSink(nullptr);
    // ASSERT_TRUE returns from its function and cannot be used in a constructor, so a failed load
    // is only recorded and the test body still runs.
    EXPECT_TRUE(assets.LoadManifest(KO_DATA_ROOT "/data/assets/manifest.json"));
  }
};

}  // namespace

TEST_F(AssetFixture, AsyncRequestCompletesOnALaterStep) {
  auto pack = assets.LoadPack("BGM_Main");
  ASSERT_TRUE(pack);
  auto req = assets.LoadAssetAsync(*pack, "BGM_Main");
  auto missing = assets.LoadAssetAsync(*pack, "NoSuchClip");
  EXPECT_FALSE(req->isDone());
  assets.Step();
  ASSERT_TRUE(req->isDone());
  ASSERT_TRUE(req->asset());
  EXPECT_EQ(req->asset()->Clip().name, "BGM_Main");
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset());

  // A pack unloaded while a request waits: the request still ends, empty.
  auto late = assets.LoadAssetAsync(*pack, "BGM_Main");
  assets.Unload(*pack, true);
  assets.Step();
  EXPECT_TRUE(late->isDone());
  EXPECT_FALSE(late->asset());
  EXPECT_FALSE(assets.LoadAsset(*pack, "BGM_Main"));
}

TEST_F(AssetFixture, UnloadWithAssetsTakesBackClonesAndClipsWithoutLeavesThem) {
  for (bool withAssets : {true, false}) {
    auto pack = assets.LoadPack("10001");
    ASSERT_TRUE(pack);
    auto model = assets.LoadAsset(*pack, "10001");
    ASSERT_TRUE(model && model->kind == Asset::Kind::Model);
    ObjRef shown = scene.Clone(model->prefab, root);
    EXPECT_TRUE(assets.IsHaveAnimation(shown, "idle"));
    EXPECT_FALSE(assets.IsHaveAnimation(shown, "play"));

    auto music = assets.LoadPack("BGM_Main");
    AudioPlayer* player = scene.Get<AudioPlayer>(scene.Find("UIRoot/BackAudio"));
    player->SetClip(assets.LoadAsset(*music, "BGM_Main")->Clip());
    player->loop = true;
    player->Play();

    // With assets, the clone dies and the player loses its clip and stops; without, clone, clip
    // and playing stay as they were. The pack itself is gone either way.
    assets.Unload(*pack, withAssets);
    assets.Unload(*music, withAssets);
    EXPECT_EQ(scene.IsAlive(shown), !withAssets);
    player = scene.Get<AudioPlayer>(scene.Find("UIRoot/BackAudio"));
    EXPECT_EQ(player->IsPlaying(), !withAssets);
    EXPECT_EQ(player->clip.has_value(), !withAssets);
    EXPECT_FALSE(assets.IsLoaded(*pack));
    scene.Destroy(shown);
  }
}

TEST_F(AssetFixture, UnknownNamesGiveNothing) {
  EXPECT_FALSE(assets.LoadPack("NoSuchPack"));
  EXPECT_FALSE(assets.LoadAsset(PackRef{999}, "BGM_Main"));
  EXPECT_FALSE(assets.LoadAudioClip("no_clip"));
  EXPECT_EQ(assets.LoadAudioClip("ui_button")->name, "ui_button");
  EXPECT_FALSE(assets.IsHaveAnimation(ObjRef{}, "idle"));
  EXPECT_EQ(assets.LoadPack("Win"), assets.LoadPack("Win"));  // loaded once
}

TEST_F(AssetFixture, TipTemplatesAreHandedOutDetached) {
  ObjRef tips = assets.GetMessageTipsObj();
  ASSERT_FALSE(tips.IsNull());
  EXPECT_FALSE(scene.ActiveInHierarchy(tips));
  // The same object comes back each time, so a caller clones it instead of showing or changing it
  // directly.
  EXPECT_EQ(assets.GetMessageTipsObj(), tips);
  ObjRef shown = scene.Clone(tips, root);
  EXPECT_FALSE(scene.FindChild(shown, "Sp_TipsBg/Lbl_Tips").IsNull());
  EXPECT_FALSE(assets.GetItemDescribeObj().IsNull());
}

TEST(AssetManifest, MalformedManifestLogsOnceAndLeavesTheLoaderEmpty) {
  const char* bad[] = {
      "{",
      R"({"packs": [{"clips": ["a"]}]})",
      R"({"packs": [{"name": "A"}, {"name": "A"}]})",
      R"({"packs": [{"name": "A", "models": [{"name": "m", "animations": [1]}]}]})",
      R"({"clips": "ui_button"})",
      R"({"pack": []})",
  };
  for (const char* text : bad) {
    Log log;
    log.SetSink(nullptr);
    SceneGraph scene;
    TemplateLibrary templates(log, "/nonexistent");
    AssetLoader assets(scene, templates, log);
    // A good manifest goes in first: the empty lookups below then show that a failed load drops
    // what was there before, and the single log line belongs to the failure alone.
    ASSERT_TRUE(assets.LoadManifestText(R"({"clips": ["ui_button"], "packs": [{"name": "A"}]})", "good"));
    EXPECT_FALSE(assets.LoadManifestText(text, "data/assets/manifest.json")) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_NE(log.Lines()[0].text.find("data/assets/manifest.json"), std::string::npos);
    EXPECT_FALSE(assets.LoadPack("A")) << text;
    EXPECT_FALSE(assets.LoadAudioClip("ui_button")) << text;
  }
}

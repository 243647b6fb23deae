#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Log.h"
#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"
#include "host/scene/TemplateLibrary.h"

namespace host {

// A loaded pack. Ids are never reused, so a handle kept after Unload stays dead.
struct PackRef {
  uint32_t id = 0;
  bool IsNull() const { return id == 0; }
  friend bool operator==(const PackRef&, const PackRef&) = default;
};

// An asset taken from a pack: an audio clip, or a model whose prefab is a
// detached object carrying a SkeletalAnimation; clone the prefab to show it.
struct Asset {
  enum class Kind { Clip, Model };
  Kind kind = Kind::Clip;
  std::string name;
  uint32_t pack = 0;
  ObjRef prefab;  // models only
  AudioClip Clip() const { return AudioClip{name, pack}; }
};

// A request for an asset that completes on a later Step of the loader.
class AssetRequest {
 public:
  bool isDone() const { return done_; }
  const std::optional<Asset>& asset() const { return asset_; }

 private:
  friend class AssetLoader;
  PackRef pack_;
  std::string name_;
  uint64_t frame_ = 0;
  bool done_ = false;
  std::optional<Asset> asset_;
};

// Packs, clips and models as listed by the asset manifest (docs/assets.md).
// Unknown names give nothing; a malformed manifest gives one log line naming
// it and leaves the loader empty.
class AssetLoader {
 public:
  AssetLoader(SceneGraph& scene, TemplateLibrary& templates, Log& log)
      : scene_(scene), templates_(templates), log_(log) {}

  bool LoadManifest(const std::string& path);
  bool LoadManifestText(const std::string& text, const std::string& label);

  bool PackExists(const std::string& name) const { return manifest_.packs.count(name) != 0; }
  // Loads at once; loading a pack that is already loaded gives its handle.
  std::optional<PackRef> LoadPack(const std::string& name);
  bool IsLoaded(PackRef p) const { return loaded_.count(p.id) != 0; }
  std::optional<Asset> LoadAsset(PackRef p, const std::string& name);
  // Done on the first Step after this call; an unknown asset, or a pack
  // unloaded meanwhile, completes with no asset (a waiter never hangs).
  std::shared_ptr<const AssetRequest> LoadAssetAsync(PackRef p, const std::string& name);
  // With assets: every object made from the pack (its prefabs and their
  // clones) is destroyed and every player or click sound holding one of its
  // clips is stopped and emptied. Without: those stay as they are.
  void Unload(PackRef p, bool withAssets);

  // A clip listed on its own in the manifest.
  std::optional<AudioClip> LoadAudioClip(const std::string& name) const;

  // The floating-tip and item-tooltip templates ("MessageTips" and
  // "ItemDescribe" panel templates) as detached objects to clone.
  ObjRef GetMessageTipsObj() { return TemplateObj("MessageTips", tips_); }
  ObjRef GetItemDescribeObj() { return TemplateObj("ItemDescribe", describe_); }

  // Whether the skeletal model on obj (or the first one below it) has that animation.
  bool IsHaveAnimation(ObjRef model, const std::string& animation) const;
  bool IsHaveAnimation(const std::string& model, const std::string& animation) const;

  void Step();

 private:
  struct PackInfo {
    std::vector<std::string> clips;
    std::map<std::string, std::vector<std::string>> models;  // model -> animations
  };
  struct Manifest {
    std::vector<std::string> clips;
    std::map<std::string, PackInfo> packs;
    std::map<std::string, std::vector<std::string>> models;  // every model, for animation checks
  };
  struct Loaded {
    std::string name;
    std::map<std::string, ObjRef> prefabs;
  };
  ObjRef TemplateObj(const std::string& screen, ObjRef& cache);
  std::optional<Asset> Resolve(PackRef p, const std::string& name);

  SceneGraph& scene_;
  TemplateLibrary& templates_;
  Log& log_;
  Manifest manifest_;
  std::map<uint32_t, Loaded> loaded_;
  uint32_t nextPack_ = 1;
  uint64_t frame_ = 0;
  std::vector<std::shared_ptr<AssetRequest>> pending_;
  ObjRef tips_, describe_;
};

}  // namespace host

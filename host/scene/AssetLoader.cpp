/*
 * Turns a JSON asset manifest into tables of clips, packs and models, then answers requests for
 * them. A manifest is built in a local value and replaces the current one only once all of it has
 * passed, so a bad one leaves the tables empty. LoadPack hands out a numbered handle, and both
 * LoadAsset and Step turn that handle plus a name into an asset through Resolve. Requests from
 * LoadAssetAsync wait in pending_ until Step runs. Prefabs are built on first use and tagged with
 * their pack's id, which is how Unload finds what to destroy.
 */
#include "host/scene/AssetLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace host {

namespace {

using nlohmann::json;

// An unlisted key fails the whole manifest, so a misspelt field is reported and not silently
// ignored. `bad` is written only when the result is false.
bool OnlyKeys(const json& j, std::initializer_list<const char*> keys, std::string& bad) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
      bad = it.key();
      return false;
    }
  return true;
}

// An absent key counts as an empty list and succeeds. On failure `out` may already hold the names
// before the bad one, so callers must discard it.
bool ReadNames(const json& j, const char* key, std::vector<std::string>& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) return false;
  for (const auto& v : *it) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return false;
    out.push_back(v.get<std::string>());
  }
  return true;
}

}  // namespace

bool AssetLoader::LoadManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // An unreadable file also drops the manifest held before, just as malformed text does.
    manifest_ = Manifest{};
    log_.Error("asset manifest " + path + ": missing or unreadable");
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return LoadManifestText(ss.str(), path);
}

bool AssetLoader::LoadManifestText(const std::string& text, const std::string& label) {
  manifest_ = Manifest{};
  auto fail = [&](const std::string& what) {
    manifest_ = Manifest{};
    log_.Error("asset manifest " + label + ": " + what);
    return false;
  };
  // The two extra arguments mean no parser callback and no exceptions: bad text gives a discarded
  // value, which the next line tests.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("must hold an object");
  std::string bad;
  if (!OnlyKeys(doc, {"clips", "packs"}, bad)) return fail("unknown field '" + bad + "'");
  Manifest m;
  if (!ReadNames(doc, "clips", m.clips)) return fail("'clips' must be an array of names");
  if (auto packs = doc.find("packs"); packs != doc.end()) {
    if (!packs->is_array()) return fail("'packs' must be an array");
    for (size_t i = 0; i < packs->size(); ++i) {
      const json& p = (*packs)[i];
      // Until the name is known, errors point at the pack by its zero-based position, such as
      // "pack [2]"; after that they quote the name.
      std::string where = "pack [" + std::to_string(i) + "]";
      if (!p.is_object()) return fail(where + " must be an object");
      if (!p.contains("name") || !p["name"].is_string() || p["name"].get_ref<const std::string&>().empty())
        return fail(where + " has no name");
      std::string name = p["name"].get<std::string>();
      where = "pack '" + name + "'";
      if (!OnlyKeys(p, {"name", "clips", "models"}, bad)) return fail(where + ": unknown field '" + bad + "'");
      if (m.packs.count(name)) return fail(where + " listed twice");
      PackInfo info;
      if (!ReadNames(p, "clips", info.clips)) return fail(where + ": 'clips' must be an array of names");
      // Clips and models of one pack share a single set of names, because Resolve looks a name up
      // among the clips first and a model of the same name could never be reached.
      std::set<std::string> seen(info.clips.begin(), info.clips.end());
      if (seen.size() != info.clips.size()) return fail(where + ": a clip is listed twice");
      if (auto models = p.find("models"); models != p.end()) {
        if (!models->is_array()) return fail(where + ": 'models' must be an array");
        for (const auto& md : *models) {
          if (!md.is_object() || !md.contains("name") || !md["name"].is_string() ||
              md["name"].get_ref<const std::string&>().empty())
            return fail(where + ": a model without name");
          std::string mname = md["name"].get<std::string>();
          if (!OnlyKeys(md, {"name", "animations"}, bad))
            return fail(where + ": model '" + mname + "': unknown field '" + bad + "'");
          std::vector<std::string> anims;
          if (!ReadNames(md, "animations", anims))
            return fail(where + ": model '" + mname + "': 'animations' must be an array of names");
          if (!seen.insert(mname).second) return fail(where + ": asset '" + mname + "' listed twice");
          info.models[mname] = anims;
          // The flat table is keyed by model name alone. When two packs list the same model, each
          // pack keeps its own animations, and this table keeps those of the pack listed later.
          m.models[mname] = std::move(anims);
        }
      }
      m.packs.emplace(std::move(name), std::move(info));
    }
  }
  manifest_ = std::move(m);
  return true;
}

std::optional<PackRef> AssetLoader::LoadPack(const std::string& name) {
  if (!manifest_.packs.count(name)) return std::nullopt;
  for (const auto& [id, l] : loaded_)
    if (l.name == name) return PackRef{id};
  // Ids start at 1 and only go up, which leaves 0 free for the null handle.
  uint32_t id = nextPack_++;
  loaded_[id] = Loaded{name, {}};
  return PackRef{id};
}

std::optional<Asset> AssetLoader::Resolve(PackRef p, const std::string& name) {
  auto it = loaded_.find(p.id);
  if (it == loaded_.end()) return std::nullopt;
  const PackInfo& info = manifest_.packs.at(it->second.name);
  if (std::find(info.clips.begin(), info.clips.end(), name) != info.clips.end())
    return Asset{Asset::Kind::Clip, name, p.id, {}};
  auto m = info.models.find(name);
  if (m == info.models.end()) return std::nullopt;
  // The first request creates the entry. Later ones give the same prefab for as long as it lives,
  // and one destroyed in the meantime is built again here.
  ObjRef& prefab = it->second.prefabs[name];
  if (!scene_.IsAlive(prefab)) {
    prefab = scene_.CreateDetached(name);
    SkeletalAnimation* anim = scene_.Add<SkeletalAnimation>(prefab);
    anim->model = name;
    anim->animations = m->second;
    // Without this tag, Unload with assets would not find the prefab.
    scene_.SetPackTag(prefab, p.id);
  }
  return Asset{Asset::Kind::Model, name, p.id, prefab};
}

std::optional<Asset> AssetLoader::LoadAsset(PackRef p, const std::string& name) { return Resolve(p, name); }

std::shared_ptr<const AssetRequest> AssetLoader::LoadAssetAsync(PackRef p, const std::string& name) {
  auto r = std::make_shared<AssetRequest>();
  r->pack_ = p;
  r->name_ = name;
  // Remembers the current frame number so that Step can tell that a later frame has begun.
  r->frame_ = frame_;
  pending_.push_back(r);
  return r;
}

void AssetLoader::Step() {
  // Counting up first makes earlier requests due: one made at frame 4 is completed by the Step
  // that moves the counter to 5.
  ++frame_;
  std::vector<std::shared_ptr<AssetRequest>> due;
  auto keep = std::stable_partition(pending_.begin(), pending_.end(),
                                    [&](const auto& r) { return r->frame_ >= frame_; });
  // Due requests leave pending_ before any of them is resolved, and are completed in the order
  // they were made.
  due.assign(keep, pending_.end());
  pending_.erase(keep, pending_.end());
  for (auto& r : due) {
    r->asset_ = Resolve(r->pack_, r->name_);
    // Set even when Resolve found nothing, so code waiting on isDone always gets its answer.
    r->done_ = true;
  }
}

void AssetLoader::Unload(PackRef p, bool withAssets) {
  auto it = loaded_.find(p.id);
  // A null handle, or a pack already unloaded, changes nothing.
  if (it == loaded_.end()) return;
  loaded_.erase(it);
  if (!withAssets) return;
  for (ObjRef o : scene_.ObjectsWithPackTag(p.id)) scene_.Destroy(o);  // a dead handle is a no-op
  // Clips are plain values held inside components, not tagged objects, so each live object is
  // checked for one that carries this pack's id.
  for (ObjRef o : scene_.LiveObjects()) {
    if (AudioPlayer* a = scene_.Get<AudioPlayer>(o); a && a->clip && a->clip->pack == p.id) a->SetClip(std::nullopt);
    if (ClickSound* c = scene_.Get<ClickSound>(o); c && c->clip && c->clip->pack == p.id) c->clip.reset();
  }
}

std::optional<AudioClip> AssetLoader::LoadAudioClip(const std::string& name) const {
  if (std::find(manifest_.clips.begin(), manifest_.clips.end(), name) == manifest_.clips.end()) return std::nullopt;
  // Pack 0 marks a clip that belongs to no pack. No loaded pack has that id, so Unload never
  // clears such a clip.
  return AudioClip{name, 0};
}

ObjRef AssetLoader::TemplateObj(const std::string& screen, ObjRef& cache) {
  // Every caller shares this one object, so changes made to it directly would show in later
  // clones. It is made anew only once the cached one is dead.
  if (!scene_.IsAlive(cache)) cache = templates_.InstantiateDetached(scene_, screen);
  return cache;
}

bool AssetLoader::IsHaveAnimation(const std::string& model, const std::string& animation) const {
  auto it = manifest_.models.find(model);
  return it != manifest_.models.end() &&
         std::find(it->second.begin(), it->second.end(), animation) != it->second.end();
}

bool AssetLoader::IsHaveAnimation(ObjRef model, const std::string& animation) const {
  std::vector<ObjRef> stack{model};
  while (!stack.empty()) {
    ObjRef o = stack.back();
    stack.pop_back();
    if (const SkeletalAnimation* a = scene_.Get<SkeletalAnimation>(o)) {
      // The manifest's list wins over the component's own, which is used only for a model the
      // manifest does not name. Either way the search ends at the first skeletal model, even if
      // that one lacks the animation.
      if (manifest_.models.count(a->model)) return IsHaveAnimation(a->model, animation);
      return a->Has(animation);
    }
    auto kids = scene_.Children(o);
    // Pushed in reverse so that the first child is popped first: with children A and B, A and
    // everything below it are searched before B.
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  return false;
}

}  // namespace host

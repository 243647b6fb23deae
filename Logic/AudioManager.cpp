/*
 * Applies the audio table and the player's two switches to a screen, and owns the packs and clips
 * that takes. SetAudios sends each table row to AddAudio or DelAudio; AddAudio sets a click sound
 * at once but hands looping music to a routine that waits, loads a pack and then plays. Music
 * requests share musicGeneration_: raising it makes every earlier request stale, so it must be
 * raised whenever a waiting request may no longer start. One music pack and one one-shot pack are
 * held at a time, each unloaded before its successor is loaded.
 */
#include "Logic/AudioManager.h"

#include <cmath>

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr std::string_view kBackAudio = "BackAudio";
constexpr std::string_view kBackPlayerPath = "UIRoot/BackAudio";
constexpr std::string_view kOtherPlayerPath = "UIRoot/OtherAudio";
// Seconds a music request waits before it touches a pack. Requests replaced within that time load
// nothing, so passing quickly through several screens loads only the last track.
constexpr double kMusicDelay = 0.5;
}  // namespace

AudioManager::AudioManager(Runtime& rt) : rt_(rt) { rt_.Data().SetAudioManager(this); }

AudioManager::~AudioManager() {
  rt_.Data().SetAudioManager(nullptr);
  // The music routines hold this object, so they are stopped before it is gone.
  rt_.Host().scheduler.StopOwner(this);
}

// ---------------------------------------------------------------- switches

std::pair<bool, bool> AudioManager::Switches() const {
  Value v = rt_.Data().GetValue(GameAttributeName::Audio);
  std::string text = v.present() ? v.text() : "true_true";
  // Positional: an empty music part must not shift the sound part into its place.
  size_t cut = text.find('_');
  // "false_true" is music off, sound on. Without a "_" the whole text is the music part and the
  // sound part stays empty, which counts as on. Anything after a second "_" is ignored.
  std::string_view music = std::string_view(text).substr(0, cut);
  std::string_view sound;
  if (cut != std::string::npos) {
    sound = std::string_view(text).substr(cut + 1);
    sound = sound.substr(0, sound.find('_'));
  }
  return {music != "false", sound != "false"};
}

bool AudioManager::MusicOn() const { return Switches().first; }
bool AudioManager::SoundOn() const { return Switches().second; }

// ---------------------------------------------------------------- cache

void AudioManager::Add(const std::string& name, const std::optional<host::AudioClip>& clip) {
  // A failed load is not remembered, so the next request for that name tries again. A name already
  // cached keeps its first clip.
  if (!clip || cache_.count(name)) return;
  cache_.emplace(name, *clip);
}

std::optional<host::AudioClip> AudioManager::Get(const std::string& name) const {
  auto it = cache_.find(name);
  if (it == cache_.end()) return std::nullopt;
  return it->second;
}

std::optional<host::AudioClip> AudioManager::LoadAudioClip(const std::string& name) {
  if (auto c = Get(name)) return c;
  auto clip = rt_.Host().assets.LoadAudioClip(name);
  Add(name, clip);
  return clip;
}

// ---------------------------------------------------------------- packs

void AudioManager::UnloadBack() {
  if (backPack_.IsNull()) return;
  rt_.Host().assets.Unload(backPack_, true);
  // The reference is cleared so that a second call does nothing.
  backPack_ = {};
}

void AudioManager::PlayBacksound(const std::string& name, bool musicOn, host::ObjRef player) {
  // The number is raised before the routine starts; the routine carries its own copy and is
  // current only while the two match.
  uint64_t gen = ++musicGeneration_;
  host::RoutineOptions opt;
  opt.owner = this;
  opt.name = "AudioManager.PlayBacksound";
  // A newer music request (or a silencing of the music player) supersedes this one.
  opt.alive = [this, gen] { return gen == musicGeneration_; };
  rt_.Host().scheduler.StartRoutine(BacksoundRoutine(name, musicOn, player, gen), std::move(opt));
}

host::Routine AudioManager::BacksoundRoutine(std::string name, bool musicOn, host::ObjRef player, uint64_t gen) {
  co_await host::WaitSeconds{kMusicDelay};
  auto& h = rt_.Host();
  // The switch is read again here: the player may have turned music off
  // during the wait, and music must not start while it is off.
  if (!musicOn || !MusicOn()) {
    UnloadBack();
    co_return;
  }
  UnloadBack();
  auto pack = h.assets.LoadPack(name);
  if (!pack) {
    h.log.Warning("AudioManager: no music pack \"" + name + "\"");
    co_return;
  }
  // Stored before the asset wait, so whoever unloads the music next finds this pack even if this
  // request never gets to play.
  backPack_ = *pack;
  auto request = h.assets.LoadAssetAsync(*pack, name);
  while (!request->isDone()) co_await host::NextFrame{};
  // The load may take several frames. A request that became stale meanwhile leaves the player
  // alone, and its pack stays in backPack_ for the next UnloadBack.
  if (gen != musicGeneration_ || !request->asset()) co_return;
  // The player is looked up only now, because it may have vanished during the waits.
  if (auto* p = h.scene.Get<host::AudioPlayer>(player)) {
    p->SetClip(request->asset()->Clip());
    p->loop = true;
    p->Play();
  }
}

std::optional<host::AudioClip> AudioManager::PlayOtherSound(const std::string& name, bool stopMusic) {
  auto& assets = rt_.Host().assets;
  if (stopMusic) UnloadBack();
  // The previous one-shot pack goes first, even when the same name is asked for again. If the new
  // pack is not found, otherPack_ stays null.
  if (!otherPack_.IsNull()) {
    assets.Unload(otherPack_, true);
    otherPack_ = {};
  }
  auto pack = assets.LoadPack(name);
  if (!pack) return std::nullopt;
  otherPack_ = *pack;
  if (auto a = assets.LoadAsset(*pack, name); a && a->kind == host::Asset::Kind::Clip) return a->Clip();
  return std::nullopt;
}

// ---------------------------------------------------------------- table and switches

void AudioManager::SetAudios(std::string_view panelName) {
  auto& h = rt_.Host();
  auto [musicOn, soundOn] = Switches();
  for (const ExcelRow* row : rt_.Excel().GetExcel_AudioByPanel(panelName)) {
    std::string url(row->Get("PanelURL").value_or(""));
    std::optional<std::string> clip;
    if (auto audio = row->Get("Audio")) {
      // Several names separated by ";" mean one is drawn; a single name is used as written.
      auto names = FormatTab(*audio, ';');
      if (names.size() > 1)
        clip = RandBackAudio(names);
      else
        clip = std::string(*audio);
    }
    // Only a Times of "0" loops, and looping is what sends AddAudio down the music path.
    bool loop = row->Get("Times").value_or("") == "0";
    bool music = url == kBackAudio;
    // Music goes to the shared player. Any other row names a widget by its path below the panel,
    // so Panel "A" with PanelURL "B/C" is looked up as "A/B/C".
    host::ObjRef target = music ? h.scene.Find(kBackPlayerPath)
                                : h.scene.Find(std::string(row->Get("Panel").value_or("")) + "/" + url);
    if (music && !musicOn)
      DelAudio(target);
    else if (!music && !soundOn)
      DelAudio(target);
    else
      AddAudio(target, clip, loop);
  }
}

std::optional<std::string> AudioManager::RandBackAudio(const std::vector<std::string>& names) {
  if (!MusicOn() || names.empty()) return std::nullopt;
  // From 1 up to but not including n: the last name of a list is never
  // drawn (the idle list ends with the boss track).
  auto n = static_cast<int64_t>(names.size());
  // With three names the draw lies from 1 up to 3, so k is 1 or 2 and the result is names[0] or
  // names[1].
  int64_t k = static_cast<int64_t>(std::floor(rt_.Host().random.Real(1, static_cast<double>(n))));
  if (k < 1) k = 1;
  return names[static_cast<size_t>(k - 1)];
}

void AudioManager::AddAudio(host::ObjRef target, const std::optional<std::string>& clipName, bool loop) {
  auto& h = rt_.Host();
  if (!clipName) {
    h.log.Info("音效不存在");
    return;
  }
  if (!h.scene.IsAlive(target)) {
    h.log.Info("目标对象不存在");
    return;
  }
  // The widget already carries this click sound, so nothing is loaded; the clip is only taken away
  // if sound is off.
  if (auto* cs = h.scene.Get<host::ClickSound>(target); cs && cs->clip && cs->clip->name == *clipName) {
    if (!SoundOn()) DelAudio(target);
    return;
  }
  if (auto* ap = h.scene.Get<host::AudioPlayer>(target); ap && ap->clip && ap->clip->name == *clipName) {
    // The screen's own music is already on the player: resume it, and let no
    // older music request still waiting replace it.
    if (target == h.scene.Find(kBackPlayerPath)) ++musicGeneration_;
    // Music that is already playing runs on without a restart when the next screen uses the same
    // track.
    if (!ap->IsPlaying()) ap->Play();
    if (!MusicOn()) DelAudio(target);
    return;
  }
  if (loop) {
    h.scene.AddComponent(target, host::ComponentKind::AudioPlayer);
    PlayBacksound(*clipName, MusicOn(), target);
    return;
  }
  // Only a widget that already has a ClickSound gets the clip; unlike PlayAudio, this path adds no
  // component.
  if (!h.scene.Get<host::ClickSound>(target)) return;
  auto clip = LoadAudioClip(*clipName);
  if (auto* cs = h.scene.Get<host::ClickSound>(target)) cs->clip = clip;
}

void AudioManager::DelAudio(host::ObjRef target) {
  auto& h = rt_.Host();
  if (!h.scene.IsAlive(target)) return;
  if (auto* cs = h.scene.Get<host::ClickSound>(target)) cs->clip.reset();
  // The player is halted but its clip is not removed here, so AddAudio can recognise the track by
  // name later and resume it without a new load.
  if (auto* ap = h.scene.Get<host::AudioPlayer>(target)) {
    ap->Stop();
    ap->Pause();
  }
  // Silencing the music player also drops a music request still waiting.
  if (target == h.scene.Find(kBackPlayerPath)) ++musicGeneration_;
}

void AudioManager::PlayAudio(const std::string& clipName, host::ObjRef widget) {
  auto& h = rt_.Host();
  if (!SoundOn() || !h.scene.IsAlive(widget)) return;
  h.scene.AddComponent(widget, host::ComponentKind::ClickSound);
  auto clip = LoadAudioClip(clipName);
  if (auto* cs = h.scene.Get<host::ClickSound>(widget)) cs->clip = clip;
}

void AudioManager::PlayAudioSource(const std::string& name, bool stopMusic) {
  auto& h = rt_.Host();
  if (!SoundOn()) return;
  // The player stops before PlayOtherSound unloads the music pack, so it is not still playing a
  // clip from that pack.
  if (stopMusic) StopBackAudio();
  host::ObjRef player = h.scene.Find(kOtherPlayerPath);
  if (!h.scene.IsAlive(player)) {
    h.log.Info("目标对象不存在");
    return;
  }
  h.scene.AddComponent(player, host::ComponentKind::AudioPlayer);
  auto clip = PlayOtherSound(name, stopMusic);
  if (!clip) return;
  if (auto* ap = h.scene.Get<host::AudioPlayer>(player)) {
    ap->SetClip(*clip);
    ap->loop = false;
    ap->Play();
  }
}

void AudioManager::StopBackAudio() {
  auto& h = rt_.Host();
  // Unlike DelAudio, this leaves musicGeneration_ as it is: it halts what plays now and does not
  // cancel a request still waiting.
  if (auto* ap = h.scene.Get<host::AudioPlayer>(h.scene.Find(kBackPlayerPath))) ap->Stop();
}

void AudioManager::StopOtherAudio() {
  auto& h = rt_.Host();
  if (auto* ap = h.scene.Get<host::AudioPlayer>(h.scene.Find(kOtherPlayerPath))) ap->Stop();
}

}  // namespace game

#pragma once
// Sound of the client: background music per screen, click sounds on the
// widgets the audio table names, and one-shot sounds (battle effects,
// victory and defeat, the summon reveal).
//
// The audio operations that apply the table and the switches to a screen
// (SetAudios, AddAudio, DelAudio, RandBackAudio, PlayAudio, PlayAudioSource,
// StopBackAudio, StopOtherAudio) live here too, next to the packs and the
// clip cache they use; they read the switches from the "Audio" attribute of
// the player-state store ("music_sound", each "true"/"false"; only the exact
// text "false" turns a switch off, an absent attribute is "true_true").
// The store offers the same operations under the same names and hands them
// to this module, which registers itself with the store while it lives.
//
// Music is loaded as the pack named like the clip and played on the shared
// player "UIRoot/BackAudio"; one-shot sounds come from the pack named like
// the sound and play on "UIRoot/OtherAudio"; click sounds are single clips.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ObjRef.h"
#include "host/loop/Scheduler.h"
#include "host/scene/AssetLoader.h"
#include "host/scene/SceneTypes.h"

namespace game {

class Runtime;

class AudioManager {
 public:
  explicit AudioManager(Runtime& rt);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Start-up: nothing.
  void Init() {}

  // ---- clip cache (click sounds), kept for the run ----
  void Add(const std::string& name, const std::optional<host::AudioClip>& clip);
  std::optional<host::AudioClip> Get(const std::string& name) const;
  // The cached clip; on a miss loads it by name, caching it when found.
  std::optional<host::AudioClip> LoadAudioClip(const std::string& name);

  // Starts the music routine: after 0.5 s it unloads the previous music pack,
  // then (unless music is off and a pack was loaded) loads pack `name` and
  // plays its clip `name` looping on `player`. A newer call supersedes an
  // older one still waiting.
  void PlayBacksound(const std::string& name, bool musicOn, host::ObjRef player);
  // The clip of the one-shot pack `name` (replacing the previous one-shot
  // pack; with stopMusic the music pack is unloaded as well), or nothing.
  std::optional<host::AudioClip> PlayOtherSound(const std::string& name, bool stopMusic);

  // ---- the table and the switches applied to the widgets of a screen ----
  // Applies every Excel_Audio row of the panel (music or click sound).
  void SetAudios(std::string_view panelName);
  void AddAudio(host::ObjRef target, const std::optional<std::string>& clipName, bool loop);
  void DelAudio(host::ObjRef target);
  // One name of a music list, never the last one; nothing when music is off.
  std::optional<std::string> RandBackAudio(const std::vector<std::string>& names);
  // Gives the widget a click sound (sound switch on only).
  void PlayAudio(const std::string& clipName, host::ObjRef widget);
  // Plays a one-shot sound on "UIRoot/OtherAudio" (sound switch on only);
  // stopMusic stops and unloads the music first.
  void PlayAudioSource(const std::string& name, bool stopMusic);
  void StopBackAudio();
  void StopOtherAudio();

  // The switches as the "Audio" attribute holds them now.
  bool MusicOn() const;
  bool SoundOn() const;

  // For tests and diagnostics: the loaded packs (null when none).
  host::PackRef BackPack() const { return backPack_; }
  host::PackRef OtherPack() const { return otherPack_; }

 private:
  host::Routine BacksoundRoutine(std::string name, bool musicOn, host::ObjRef player, uint64_t generation);
  std::pair<bool, bool> Switches() const;
  void UnloadBack();

  Runtime& rt_;
  host::PackRef backPack_;
  host::PackRef otherPack_;
  std::map<std::string, host::AudioClip, std::less<>> cache_;
  uint64_t musicGeneration_ = 0;
};

}  // namespace game

/*
 * Answers the audio interface from plain bookkeeping, without output. Each start with a clip is
 * appended to the history, and stopping never removes it from there. Only looping sounds enter
 * `playing`, where they stay until StopSound takes them out.
 */
#include "engine/audio/null_audio_device.h"

#include <algorithm>

namespace engine {

namespace {
std::size_t GroupSlot(AudioGroup group) {
  return static_cast<std::size_t>(group);
}
}  // namespace

void NullAudioDevice::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // A null clip changes nothing, so music already marked as playing goes on.
  if (clip == nullptr) return;
  history.push_back({clip->Name(), AudioGroup::Music, {volume, 1.0f, loop}});
  musicPlaying = true;
  musicVolume = volume;
}

void NullAudioDevice::StopMusic() {
  musicPlaying = false;
}

void NullAudioDevice::SetMusicVolume(float volume) {
  musicVolume = volume;
}

SoundId NullAudioDevice::PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) {
  if (clip == nullptr) return {};
  history.push_back({clip->Name(), AudioGroup::Sound, params});
  const SoundId id{nextSound++};
  // A one-shot still gets a non-zero id, so callers can tell it from a failed start.
  if (params.loop) playing.push_back(id.value);
  return id;
}

void NullAudioDevice::StopSound(SoundId id) {
  std::erase(playing, id.value);
}

bool NullAudioDevice::IsPlaying(SoundId id) const {
  return std::find(playing.begin(), playing.end(), id.value) != playing.end();
}

void NullAudioDevice::SetGroupVolume(AudioGroup group, float volume) {
  // Clamped on the way in, unlike the music volume, which is kept as given.
  groupVolumes[GroupSlot(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float NullAudioDevice::GroupVolume(AudioGroup group) const {
  return groupVolumes[GroupSlot(group)];
}

}  // namespace engine

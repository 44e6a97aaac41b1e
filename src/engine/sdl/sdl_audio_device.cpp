/*
 * Plays music and sounds through SDL_mixer, falling back to SDL's dummy driver when the first
 * choice does not open. A clip is decoded on first use and cached by its id. A sound then takes a
 * free channel and gets an id built from the channel and its generation, so an old id stops
 * matching once the channel is reused. Volumes are kept as factors from 0 to 1 and multiplied
 * again whenever one changes. Playback must stop and the caches must empty before the mixer
 * closes.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fmt/core.h>

#include "engine/log/log.h"
#include "engine/sdl/sdl_error.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// Frames per buffer: about 23 ms at 44.1 kHz, short enough for a tap to sound at once.
constexpr int kBufferFrames = 1024;
// Resampled copies kept for one clip, besides the original.
constexpr std::size_t kPitchesPerClip = 4;
constexpr float kLowestPitch = 0.25f;
constexpr float kHighestPitch = 4.0f;
// The low bits of a sound id hold channel + 1, so kChannels may not exceed 255.
constexpr std::uint64_t kChannelBits = 8;

float Clamp01(float value) {
  // NaN fails the comparison and becomes 0, like negative values.
  return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

// Maps 0 to 1 onto the mixer's whole steps: 0.5 gives 64 of 128.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(Clamp01(volume) * static_cast<float>(MIX_MAX_VOLUME)));
}

// Pitches are rounded to hundredths, so that nearby requests share one resampled copy.
int PitchPercent(float pitch) {
  // NaN and infinity have no usable rounding, so they play at normal pitch.
  if (!std::isfinite(pitch)) return 100;
  return static_cast<int>(std::lround(std::clamp(pitch, kLowestPitch, kHighestPitch) * 100.0f));
}

std::size_t Index(AudioGroup group) {
  return static_cast<std::size_t>(group);
}

// SDL reads the bytes in place; the caller keeps them alive as long as SDL may read.
SDL_RWops* ReadFrom(const std::string& bytes) {
  // SDL takes the length as an int, so a longer clip cannot be passed on.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SDL_SetError("no usable bytes");
    return nullptr;
  }
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// Linear interpolation of interleaved 16-bit frames; played at the device's rate, the copy
// sounds `pitch` times faster and higher.
std::vector<std::int16_t> Resample(const Mix_Chunk& chunk, int channelsPerFrame, double pitch) {
  if (channelsPerFrame <= 0) return {};
  const std::size_t sampleCount = chunk.alen / sizeof(std::int16_t);
  const std::size_t frames = sampleCount / static_cast<std::size_t>(channelsPerFrame);
  if (frames == 0) return {};
  std::vector<std::int16_t> source(sampleCount);
  // The chunk holds plain bytes; copying them gives properly typed and aligned samples.
  std::memcpy(source.data(), chunk.abuf, sampleCount * sizeof(std::int16_t));
  const auto width = static_cast<std::size_t>(channelsPerFrame);
  // At pitch 2, 1000 frames become 500. At pitch 0.5 they become 2000, and frame 3 reads position
  // 1.5, halfway between source frames 1 and 2.
  const auto resampledFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
  std::vector<std::int16_t> resampled(resampledFrames * width);
  for (std::size_t frame = 0; frame < resampledFrames; ++frame) {
    const double position = static_cast<double>(frame) * pitch;
    const auto first = std::min(static_cast<std::size_t>(position), frames - 1);
    // At the last source frame both ends are the same, so the tail holds its value and nothing is
    // read past the end.
    const std::size_t second = std::min(first + 1, frames - 1);
    const double weight = position - static_cast<double>(first);
    for (std::size_t channel = 0; channel < width; ++channel) {
      const double from = source[first * width + channel];
      const double to = source[second * width + channel];
      resampled[frame * width + channel] =
          static_cast<std::int16_t>(std::lround(from + (to - from) * weight));
    }
  }
  return resampled;
}

// Channel 2 with generation 5 gives 5 * 256 + 3 = 1283. The + 1 leaves a low byte of 0 to mean no
// channel.
SoundId MakeSoundId(int channel, std::uint32_t generation) {
  return {(static_cast<std::uint64_t>(generation) << kChannelBits) |
          static_cast<std::uint64_t>(channel + 1)};
}

}  // namespace

void SdlAudioDevice::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

void SdlAudioDevice::MusicDeleter::operator()(_Mix_Music* music) const {
  Mix_FreeMusic(music);
}

// Tries the usual driver, then the dummy one, so a machine without sound output can still run.
// Only a failure of both throws.
std::unique_ptr<SdlSubsystem> SdlAudioDevice::StartAudio() {
  try {
    return std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
  } catch (const SdlError& error) {
    log::Warning("Audio device unavailable ({}); sound continues on the dummy driver",
                 error.what());
  }
  // Above the environment's choice too: that is what just failed.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  try {
    return std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
  } catch (const SdlError& error) {
    throw SdlError(fmt::format("Cannot open the dummy audio driver: {}", error.what()));
  }
}

SdlAudioDevice::SdlAudioDevice() : ownAudio(StartAudio()) {
  OpenOutput();
}

// The parameter shows that audio is already started. Nothing of it is stored, so its holder must
// keep it started until this device is gone.
SdlAudioDevice::SdlAudioDevice(const SdlSubsystem& /*startedAudio*/) {
  OpenOutput();
}

void SdlAudioDevice::OpenOutput() {
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
    log::Warning("Audio device unavailable ({}); sound continues on the dummy driver",
                 Mix_GetError());
    // The driver alone changes; the subsystem, counted by its holder, stays started.
    if (SDL_AudioInit("dummy") != 0 ||
        Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0)
      throw SdlError(fmt::format("Cannot open the dummy audio driver: {}", Mix_GetError()));
  }
  // Lack of Ogg support is only logged; the device stays usable for other formats.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log::Warning("Ogg Vorbis unavailable: {}", Mix_GetError());
  Mix_AllocateChannels(kChannels);
  int frequency = 0;
  Uint16 format = 0;
  // The mixer may have settled on other values than those asked for. Resample needs the real
  // channel count, and pitch changes need signed 16-bit samples.
  Mix_QuerySpec(&frequency, &format, &outputChannels);
  outputIsSigned16 = format == AUDIO_S16SYS;
  const char* current = SDL_GetCurrentAudioDriver();
  driver = current != nullptr ? current : "unknown";
  log::Info("Audio on {}: {} Hz, {} channels", driver, frequency, outputChannels);
}

SdlAudioDevice::~SdlAudioDevice() {
  // Playback halts first, so that no channel reads a chunk being freed, and the chunks and music
  // go while the mixer is still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  sounds.clear();
  musics.clear();
  Mix_CloseAudio();
  Mix_Quit();
}

void SdlAudioDevice::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (clip == nullptr) return;
  _Mix_Music* music = MusicFor(clip);
  // Nothing has been halted yet, so a clip that cannot be decoded leaves the current music
  // playing.
  if (music == nullptr) return;
  musicVolume = Clamp01(volume);
  // Halting first: starting over music that fades out would block until the fade ends.
  Mix_HaltMusic();
  ApplyMusicVolume();
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
    log::Warning("Cannot play music {}: {}", clip->Name(), Mix_GetError());
}

void SdlAudioDevice::StopMusic() {
  Mix_HaltMusic();
}

void SdlAudioDevice::SetMusicVolume(float volume) {
  // Stored as well as applied, so that a later change of the group volume still finds it.
  musicVolume = Clamp01(volume);
  ApplyMusicVolume();
}

bool SdlAudioDevice::IsMusicPlaying() const {
  return Mix_PlayingMusic() != 0;
}

SoundId SdlAudioDevice::PlaySound(std::shared_ptr<const AudioClip> clip, SoundParams params) {
  if (clip == nullptr) return {};
  Mix_Chunk* chunk = ChunkFor(*clip, params.pitch);
  if (chunk == nullptr) return {};
  const std::optional<int> channel = FreeChannel();
  // With all channels busy the new sound is dropped; running sounds are not cut off.
  if (!channel) return {};
  Channel& state = channels[static_cast<std::size_t>(*channel)];
  // From here on, ids of the channel's earlier sounds no longer match, even if starting this one
  // fails.
  ++state.generation;
  state.volume = Clamp01(params.volume);
  // Before starting, so that the first mixed buffer already has the right level.
  ApplyChannelVolume(*channel);
  // This loop count is the number of repeats, so 0 plays once; Mix_PlayMusic counts whole plays,
  // so there 1 does.
  if (Mix_PlayChannel(*channel, chunk, params.loop ? -1 : 0) < 0) {
    log::Warning("Cannot play sound {}: {}", clip->Name(), Mix_GetError());
    return {};
  }
  return MakeSoundId(*channel, state.generation);
}

void SdlAudioDevice::StopSound(SoundId id) {
  // An id from an earlier sound finds no channel, so it cannot stop the sound that took its place.
  if (const std::optional<int> channel = ChannelOf(id)) Mix_HaltChannel(*channel);
}

bool SdlAudioDevice::IsPlaying(SoundId id) const {
  const std::optional<int> channel = ChannelOf(id);
  return channel && Mix_Playing(*channel) != 0;
}

void SdlAudioDevice::SetGroupVolume(AudioGroup group, float volume) {
  groupVolumes[Index(group)] = Clamp01(volume);
  if (group == AudioGroup::Music) {
    ApplyMusicVolume();
    return;
  }
  // The mixer holds only the finished product for each channel, so sounds already playing need it
  // worked out again.
  for (int channel = 0; channel < kChannels; ++channel)
    ApplyChannelVolume(channel);
}

float SdlAudioDevice::GroupVolume(AudioGroup group) const {
  return groupVolumes[Index(group)];
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip, float pitch) {
  auto [entry, isNew] = sounds.try_emplace(clip.Id());
  DecodedSound& sound = entry->second;
  // A failed decode leaves an entry without a chunk, so it is logged once and not tried again on
  // each play.
  if (isNew) {
    sound.chunk.reset(Mix_LoadWAV_RW(ReadFrom(clip.Bytes()), 1));
    if (!sound.chunk) log::Error("Cannot decode sound {}: {}", clip.Name(), Mix_GetError());
  }
  if (!sound.chunk) return nullptr;
  const int pitchPercent = PitchPercent(pitch);
  // Resample reads signed 16-bit samples only, so with another output format each pitch plays the
  // original.
  if (pitchPercent == 100 || !outputIsSigned16) return sound.chunk.get();
  return PitchedChunkFor(sound, pitchPercent);
}

// Copies are kept in the order they were made, oldest first. Whenever no copy can be made, the
// sound plays at its normal pitch instead of failing.
Mix_Chunk* SdlAudioDevice::PitchedChunkFor(DecodedSound& sound, int pitchPercent) {
  for (const PitchedChunk& known : sound.pitched) {
    if (known.pitchPercent == pitchPercent) return known.chunk.get();
  }
  PitchedChunk made{.pitchPercent = pitchPercent,
                    .samples = Resample(*sound.chunk, outputChannels, pitchPercent / 100.0)};
  // Very short clips can shrink to nothing: 3 frames at pitch 4 give 0.
  if (made.samples.empty()) return sound.chunk.get();
  // Mix_QuickLoad_RAW does not copy, so the chunk points into samples. Moving the PitchedChunk
  // into the vector moves the buffer's ownership, not its address, and the pointer still holds.
  made.chunk.reset(
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made.samples.data()),
                        static_cast<Uint32>(made.samples.size() * sizeof(std::int16_t))));
  if (!made.chunk) return sound.chunk.get();
  if (sound.pitched.size() >= kPitchesPerClip) {
    // Drop the oldest copy that is silent; if all play, the oldest (freeing it halts it).
    auto victim = std::find_if(
        sound.pitched.begin(), sound.pitched.end(),
        [this](const PitchedChunk& known) { return !IsChunkPlaying(known.chunk.get()); });
    sound.pitched.erase(victim != sound.pitched.end() ? victim : sound.pitched.begin());
  }
  sound.pitched.push_back(std::move(made));
  return sound.pitched.back().chunk.get();
}

_Mix_Music* SdlAudioDevice::MusicFor(const std::shared_ptr<const AudioClip>& clip) {
  auto [entry, isNew] = musics.try_emplace(clip->Id());
  DecodedMusic& decoded = entry->second;
  // As with sounds, a clip that failed to decode gives null here without another attempt.
  if (!isNew) return decoded.music.get();
  decoded.music.reset(Mix_LoadMUS_RW(ReadFrom(clip->Bytes()), 1));
  if (decoded.music) {
    // Music is decoded while it plays, so the clip must stay alive for its bytes. Sounds are
    // decoded whole on loading and need no such reference.
    decoded.clip = clip;
  } else {
    log::Error("Cannot decode music {}: {}", clip->Name(), Mix_GetError());
  }
  return decoded.music.get();
}

bool SdlAudioDevice::IsChunkPlaying(const Mix_Chunk* chunk) const {
  for (int channel = 0; channel < kChannels; ++channel) {
    // A channel that has finished can still report its last chunk, so the chunk alone does not
    // show that it is playing.
    if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk) return true;
  }
  return false;
}

std::optional<int> SdlAudioDevice::FreeChannel() const {
  for (int channel = 0; channel < kChannels; ++channel) {
    if (Mix_Playing(channel) == 0) return channel;
  }
  return std::nullopt;
}

std::optional<int> SdlAudioDevice::ChannelOf(SoundId id) const {
  // Undoes MakeSoundId: 1283 has low byte 3, so channel 2, and generation 5 above it. A low byte
  // of 0 gives -1 and is refused.
  const auto channel = static_cast<int>(id.value & ((1u << kChannelBits) - 1)) - 1;
  if (channel < 0 || channel >= kChannels) return std::nullopt;
  const auto generation = static_cast<std::uint32_t>(id.value >> kChannelBits);
  // A different generation means the channel has since been given to another sound.
  if (channels[static_cast<std::size_t>(channel)].generation != generation) return std::nullopt;
  return channel;
}

void SdlAudioDevice::ApplyChannelVolume(int channel) const {
  // A sound at 0.5 in a group at 0.5 plays at 0.25, which is 32 of the mixer's 128 steps.
  const float volume =
      channels[static_cast<std::size_t>(channel)].volume * groupVolumes[Index(AudioGroup::Sound)];
  Mix_Volume(channel, MixerVolume(volume));
}

void SdlAudioDevice::ApplyMusicVolume() const {
  // Uses the stored factors, so it gives the same result whichever of the two has just changed.
  Mix_VolumeMusic(MixerVolume(musicVolume * groupVolumes[Index(AudioGroup::Music)]));
}

}  // namespace engine

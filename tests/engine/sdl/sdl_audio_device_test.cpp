#include "engine/sdl/sdl_audio_device.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdl/sdl_subsystem.h"
#include "support/log_capture.h"
#include "support/temp_data_folder.h"
#include "support/wave_file.h"

namespace {

using engine::AudioClip;
using engine::AudioGroup;
using engine::LogLevel;
using engine::SdlAudioDevice;
using engine::SoundId;
using engine::SoundParams;
using testing::ElementsAre;
using testing::SizeIs;

// A 440 Hz sine as a mono 16-bit PCM WAVE file.
std::shared_ptr<const AudioClip> Sine(std::string_view name, std::uint32_t rate,
                                      std::uint32_t frames) {
  std::string samples;
  for (std::uint32_t frame = 0; frame < frames; ++frame) {
    const double phase = 2.0 * std::numbers::pi * 440.0 * frame / rate;
    const auto sample = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(phase)));
    samples += support::LittleEndian(static_cast<std::uint16_t>(sample), 2);
  }
  return AudioClip::FromFile(
      support::Wave({support::PcmFormat(1, rate, 16), {.id = "data", .body = samples}}), name);
}

// What SDL_mixer itself reports, beneath the device.
std::vector<int> PlayingChannels() {
  std::vector<int> playing;
  for (int channel = 0; channel < SdlAudioDevice::kChannels; ++channel) {
    if (Mix_Playing(channel) != 0) playing.push_back(channel);
  }
  return playing;
}

std::uint32_t PlayingChunkBytes() {
  const std::vector<int> playing = PlayingChannels();
  return playing.size() == 1 ? Mix_GetChunk(playing[0])->alen : 0;
}

class SdlAudioDeviceTest : public testing::Test {
 protected:
  SdlAudioDevice device;
  // Looping sounds keep playing however slow the machine, so nothing here depends on timing.
  std::shared_ptr<const AudioClip> tone = Sine("Sounds/Tone", 22050, 4410);
  SoundParams looping{.loop = true};
};

TEST_F(SdlAudioDeviceTest, RunsOnTheDummyDriverOfTheTests) {
  EXPECT_EQ(device.DriverName(), "dummy");
}

TEST_F(SdlAudioDeviceTest, PlaysASoundUntilStopped) {
  const SoundId id = device.PlaySound(tone, looping);

  ASSERT_NE(id, SoundId{});
  EXPECT_TRUE(device.IsPlaying(id));
  EXPECT_THAT(PlayingChannels(), SizeIs(1));

  device.StopSound(id);
  EXPECT_FALSE(device.IsPlaying(id));
  EXPECT_THAT(PlayingChannels(), SizeIs(0));
}

TEST_F(SdlAudioDeviceTest, PlaysMusicUntilStopped) {
  device.PlayMusic(tone, 1.0f, true);
  EXPECT_TRUE(device.IsMusicPlaying());

  device.StopMusic();
  EXPECT_FALSE(device.IsMusicPlaying());
}

TEST_F(SdlAudioDeviceTest, GroupVolumesMultiplyEachVolume) {
  device.PlaySound(tone, {.volume = 0.5f, .loop = true});
  device.PlayMusic(tone, 0.5f, true);
  const int channel = PlayingChannels().at(0);
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);

  device.SetGroupVolume(AudioGroup::Sound, 0.5f);
  device.SetGroupVolume(AudioGroup::Music, 0.25f);
  EXPECT_EQ(Mix_Volume(channel, -1), 32);
  EXPECT_EQ(Mix_VolumeMusic(-1), 16);
  EXPECT_EQ(device.GroupVolume(AudioGroup::Sound), 0.5f);
  EXPECT_EQ(device.GroupVolume(AudioGroup::Music), 0.25f);

  device.SetMusicVolume(1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  device.SetGroupVolume(AudioGroup::Sound, 3.0f);
  EXPECT_EQ(device.GroupVolume(AudioGroup::Sound), 1.0f);
  EXPECT_EQ(Mix_Volume(channel, -1), 64);
}

TEST_F(SdlAudioDeviceTest, ANewSoundOnAReusedChannelIsNotTheOldOne) {
  const SoundId first = device.PlaySound(tone, looping);
  const int channel = PlayingChannels().at(0);
  device.StopSound(first);
  const SoundId second = device.PlaySound(tone, looping);
  ASSERT_EQ(PlayingChannels(), std::vector<int>{channel});

  EXPECT_NE(first, second);
  EXPECT_FALSE(device.IsPlaying(first));
  device.StopSound(first);
  EXPECT_TRUE(device.IsPlaying(second));
}

TEST_F(SdlAudioDeviceTest, GivesNoIdWhenEveryChannelIsBusy) {
  for (int channel = 0; channel < SdlAudioDevice::kChannels; ++channel)
    ASSERT_NE(device.PlaySound(tone, looping), SoundId{});

  EXPECT_EQ(device.PlaySound(tone, looping), SoundId{});
}

TEST_F(SdlAudioDeviceTest, AClipThatCannotBeDecodedIsLoggedOnceAndSkipped) {
  const support::LogCapture log;
  const auto garbage = std::make_shared<const AudioClip>(
      "RIFF" + support::LittleEndian(16, 4) + "WAVEnot a sound", "Bad");

  EXPECT_EQ(device.PlaySound(garbage, {}), SoundId{});
  EXPECT_EQ(device.PlaySound(garbage, {}), SoundId{});
  device.PlayMusic(garbage, 1.0f, true);
  device.PlayMusic(garbage, 1.0f, true);

  EXPECT_FALSE(device.IsMusicPlaying());
  EXPECT_THAT(PlayingChannels(), SizeIs(0));
  // SDL_mixer's reasons, as this build's version words them.
  EXPECT_THAT(log.Texts(LogLevel::Error),
              ElementsAre("Cannot decode sound Bad: Missing fmt chunk in WAVE file",
                          "Cannot decode music Bad: Bad WAV file (no FMT chunk)"));
}

struct PitchCase {
  const char* name;
  float pitch;
  // How many times shorter the played copy is than the clip.
  double speedUp;

  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const PitchCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SdlAudioDevicePitchTest : public SdlAudioDeviceTest,
                                public testing::WithParamInterface<PitchCase> {};

TEST_P(SdlAudioDevicePitchTest, PlaysAResampledCopy) {
  const SoundId plain = device.PlaySound(tone, looping);
  const std::uint32_t plainBytes = PlayingChunkBytes();
  device.StopSound(plain);

  const SoundId pitched = device.PlaySound(tone, {.pitch = GetParam().pitch, .loop = true});

  ASSERT_NE(pitched, SoundId{});
  EXPECT_TRUE(device.IsPlaying(pitched));
  // Whole stereo 16-bit frames, one frame of rounding either way.
  const std::uint32_t bytes = PlayingChunkBytes();
  EXPECT_EQ(bytes % 4, 0u);
  EXPECT_NEAR(bytes / 4.0, plainBytes / 4.0 / GetParam().speedUp, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, SdlAudioDevicePitchTest,
                         testing::Values(PitchCase{"Faster", 1.5f, 1.5},
                                         PitchCase{"Slower", 0.5f, 0.5},
                                         PitchCase{"TooHighIsClamped", 100.0f, 4.0},
                                         PitchCase{"TooLowIsClamped", 0.0f, 0.25},
                                         PitchCase{"NotANumberPlaysAsRecorded",
                                                   std::numeric_limits<float>::quiet_NaN(), 1.0}));

TEST_F(SdlAudioDeviceTest, KeepsAFewPitchedCopiesPerClip) {
  auto play = [this](float pitch) {
    return device.PlaySound(tone, {.pitch = pitch, .loop = true});
  };
  const SoundId first = play(1.1f);
  const SoundId silent = play(1.2f);
  const SoundId third = play(1.3f);
  const SoundId fourth = play(1.4f);
  device.StopSound(silent);

  // A fifth copy takes the place of the silent one; a sixth finds none silent and cuts the
  // oldest.
  const SoundId fifth = play(1.5f);
  EXPECT_TRUE(device.IsPlaying(first));
  const SoundId sixth = play(1.6f);
  EXPECT_FALSE(device.IsPlaying(first));
  for (const SoundId id : {third, fourth, fifth, sixth})
    EXPECT_TRUE(device.IsPlaying(id)) << id.value;
}

// The environment asks for a driver this machine does not have, as on a machine without a
// sound card: the device still opens, on the dummy driver, and says so.
class SdlAudioDeviceFallbackTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv("SDL_AUDIODRIVER")) previous = value;
    setenv("SDL_AUDIODRIVER", "twindle-no-such-driver", 1);
  }

  void TearDown() override {
    if (previous) {
      setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }

  std::optional<std::string> previous;
};

TEST_F(SdlAudioDeviceFallbackTest, OpensTheDummyDriverWhenTheOutputFails) {
  const support::LogCapture log;

  const SdlAudioDevice device;

  EXPECT_EQ(device.DriverName(), "dummy");
  EXPECT_THAT(log.Texts(LogLevel::Warning),
              ElementsAre("Audio device unavailable (Cannot start SDL: Audio target "
                          "'twindle-no-such-driver' not available); sound continues on the "
                          "dummy driver"));
}

// Sets an environment variable for its lifetime and then puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

// The driver starts, but its output cannot open, as ALSA's does on a machine without a sound
// card: SDL's disk driver, told to write into a folder that does not exist.
class SdlAudioDeviceOutputFallbackTest : public testing::Test {
 protected:
  support::TempDataFolder folder;
  std::string output = folder.At("missing/out.raw").string();
  ScopedVariable driver{"SDL_AUDIODRIVER", "disk"};
  ScopedVariable file{"SDL_DISKAUDIOFILE", output};
  std::string warning = "Audio device unavailable (Couldn't open " + output +
                        "); sound continues on the dummy driver";
};

TEST_F(SdlAudioDeviceOutputFallbackTest, SwitchesToTheDummyDriverWhenTheOutputCannotOpen) {
  const support::LogCapture log;

  const SdlAudioDevice device;

  EXPECT_EQ(device.DriverName(), "dummy");
  EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre(warning));
}

// As the window opens it: the subsystem started on the main thread, the output on a worker. The
// counts SDL keeps of its subsystems come out even.
TEST_F(SdlAudioDeviceOutputFallbackTest, OpensOnAWorkerBesideTheSubsystemOfTheMainThread) {
  const support::LogCapture log;
  {
    const std::unique_ptr<engine::SdlSubsystem> audio = SdlAudioDevice::StartAudio();
    std::unique_ptr<SdlAudioDevice> device;
    std::thread worker([&] { device = std::make_unique<SdlAudioDevice>(*audio); });
    worker.join();

    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->DriverName(), "dummy");
    const SoundId id = device->PlaySound(Sine("Sounds/Tone", 22050, 4410), {.loop = true});
    EXPECT_TRUE(device->IsPlaying(id));
    EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre(warning));
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace

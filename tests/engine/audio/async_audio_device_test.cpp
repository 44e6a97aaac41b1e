/*
 * Checks an audio device that can be used at once while the real one is still being opened. OpenOn
 * gives the opener to an executor, and the result takes over only when the main-thread queue runs,
 * so a test can make calls before, between and after these two steps and see what reached the
 * opened device. Until then music, looping sounds and group volumes are remembered, while one-shot
 * sounds are dropped. The last tests destroy the wrapper before, after and during opening.
 */
#include "engine/audio/async_audio_device.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/null_audio_device.h"
#include "support/log_capture.h"
#include "support/manual_executor.h"

namespace {

using engine::AsyncAudioDevice;
using engine::AudioClip;
using engine::AudioGroup;
using engine::IAudioDevice;
using engine::NullAudioDevice;
using engine::SoundId;
using engine::SoundParams;
using testing::ElementsAre;
using testing::IsEmpty;

std::shared_ptr<const AudioClip> Clip(std::string name) {
  return std::make_shared<AudioClip>("RIFF", std::move(name));
}

// The history holds music and sounds together, so the names come back in the order they were
// started across both.
std::vector<std::string> ClipsPlayed(const NullAudioDevice& device) {
  std::vector<std::string> clips;
  for (const NullAudioDevice::Played& played : device.History())
    clips.push_back(played.clip);
  return clips;
}

// Says when it goes, and on which thread.
class FakeDevice final : public IAudioDevice {
 public:
  explicit FakeDevice(std::function<void()> onDestroyed) : onDestroyed(std::move(onDestroyed)) {}
  ~FakeDevice() override { onDestroyed(); }
  // A copy would call onDestroyed a second time and report a destruction too many.
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  void PlayMusic(std::shared_ptr<const AudioClip>, float, bool) override {}
  void StopMusic() override {}
  void SetMusicVolume(float) override {}
  [[nodiscard]] bool IsMusicPlaying() const override { return false; }
  SoundId PlaySound(std::shared_ptr<const AudioClip>, SoundParams) override { return {}; }
  void StopSound(SoundId) override {}
  [[nodiscard]] bool IsPlaying(SoundId) const override { return false; }
  void SetGroupVolume(AudioGroup, float) override {}
  [[nodiscard]] float GroupVolume(AudioGroup) const override { return 1.0f; }
  [[nodiscard]] std::string_view DriverName() const override { return "fake"; }

 private:
  std::function<void()> onDestroyed;
};

// The opener runs when the test runs the executor; the opened device takes over when the test
// runs the main-thread queue, as the frame loop would.
class AsyncAudioDeviceTest : public testing::Test {
 protected:
  void StartOpening() {
    device->OpenOn(executor, [this](std::stop_token) {
      ++openerCalls;
      auto made = std::make_unique<NullAudioDevice>();
      // Taken before ownership moves to the wrapper. The pointer dangles once that wrapper is
      // destroyed or replaced.
      opened = made.get();
      return made;
    });
  }

  // The order matters: the executor's run posts the hand-over, and the queue then performs it. The
  // other way round the device would stay unopened.
  void FinishOpening() {
    executor.RunAll();
    mainQueue.RunPending();
  }

  // Declared before `device`, so the queue and the executor are destroyed after it.
  engine::MainThreadQueue mainQueue;
  support::ManualExecutor executor;
  // Optional, so that a test can destroy the wrapper at a chosen moment or start again with a
  // fresh one.
  std::optional<AsyncAudioDevice> device{std::in_place, mainQueue};
  // Owned by `device` once open.
  NullAudioDevice* opened = nullptr;
  int openerCalls = 0;
  std::shared_ptr<const AudioClip> theme = Clip("Music/Theme");
  std::shared_ptr<const AudioClip> tap = Clip("Sounds/Tap");
  std::shared_ptr<const AudioClip> hum = Clip("Sounds/Hum");
};

TEST_F(AsyncAudioDeviceTest, MusicAskedForBeforeItOpensStartsWhenItOpens) {
  device->PlayMusic(theme, 0.5f, true);
  // The wrapper answers from what was asked of it, although nothing can be heard yet.
  EXPECT_TRUE(device->IsMusicPlaying());
  EXPECT_EQ(device->DriverName(), "opening");

  StartOpening();
  executor.RunAll();
  // The opener has finished, but the wrapper changes over only on the main-thread queue.
  EXPECT_FALSE(device->IsOpen());
  mainQueue.RunPending();

  ASSERT_TRUE(device->IsOpen());
  ASSERT_EQ(opened->History().size(), 1u);
  const NullAudioDevice::Played& played = opened->History()[0];
  EXPECT_EQ(played.clip, "Music/Theme");
  EXPECT_EQ(played.group, AudioGroup::Music);
  EXPECT_FLOAT_EQ(played.params.volume, 0.5f);
  EXPECT_TRUE(played.params.loop);
  EXPECT_TRUE(device->IsMusicPlaying());
  EXPECT_EQ(device->DriverName(), "none");
}

TEST_F(AsyncAudioDeviceTest, OnlyTheLastWordOnMusicCarriesOver) {
  struct Case {
    std::string_view name;
    std::function<void(IAudioDevice&, const std::shared_ptr<const AudioClip>&)> ask;
    std::vector<std::string> played;
    // Music volume expected on the opened device. It stays 1.0 when no music carries over: after a
    // stop the earlier 0.5 is forgotten, and 0.25 set without music is not passed on.
    float volume;
  };
  const std::shared_ptr<const AudioClip> other = Clip("Music/Other");
  const Case cases[] = {
      {"replaced",
       [&other](IAudioDevice& audio, const auto& clip) {
         audio.PlayMusic(clip, 0.5f, true);
         audio.PlayMusic(other, 0.75f, false);
       },
       {"Music/Other"},
       0.75f},
      {"stopped",
       [](IAudioDevice& audio, const auto& clip) {
         audio.PlayMusic(clip, 0.5f, true);
         audio.StopMusic();
       },
       {},
       1.0f},
      {"volume changed",
       [](IAudioDevice& audio, const auto& clip) {
         audio.PlayMusic(clip, 0.5f, true);
         audio.SetMusicVolume(0.25f);
       },
       {"Music/Theme"},
       0.25f},
      {"volume without music",
       [](IAudioDevice& audio, const auto&) { audio.SetMusicVolume(0.25f); },
       {},
       1.0f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Destroys the previous case's wrapper and its device, so `opened` must not be used again
    // until FinishOpening has run.
    device.emplace(mainQueue);
    test.ask(*device, theme);
    StartOpening();
    FinishOpening();
    ASSERT_TRUE(device->IsOpen());
    EXPECT_EQ(ClipsPlayed(*opened), test.played);
    EXPECT_EQ(device->IsMusicPlaying(), !test.played.empty());
    EXPECT_FLOAT_EQ(opened->MusicVolume(), test.volume);
  }
}

TEST_F(AsyncAudioDeviceTest, OneShotSoundsBeforeItOpensAreDroppedAndLoopingOnesStartWhenItOpens) {
  // A sound that will never play gets the empty id, so the caller has nothing to stop or ask
  // about.
  EXPECT_EQ(device->PlaySound(tap, {}), SoundId{});
  const SoundId looping = device->PlaySound(hum, {.volume = 0.5f, .loop = true});
  EXPECT_NE(looping, SoundId{});
  EXPECT_TRUE(device->IsPlaying(looping));

  StartOpening();
  FinishOpening();

  EXPECT_THAT(ClipsPlayed(*opened), ElementsAre("Sounds/Hum"));
  EXPECT_FLOAT_EQ(opened->History()[0].params.volume, 0.5f);
  // The id was given out before the real device existed, and it must still reach the sound that
  // device is now playing.
  EXPECT_TRUE(device->IsPlaying(looping));
  device->StopSound(looping);
  EXPECT_FALSE(device->IsPlaying(looping));
}

TEST_F(AsyncAudioDeviceTest, ALoopingSoundStoppedBeforeItOpensNeverStarts) {
  const SoundId looping = device->PlaySound(hum, {.loop = true});
  device->StopSound(looping);
  // The stop takes effect at once and also removes the request, so opening has nothing to start.
  EXPECT_FALSE(device->IsPlaying(looping));

  StartOpening();
  FinishOpening();

  EXPECT_THAT(ClipsPlayed(*opened), IsEmpty());
  EXPECT_FALSE(device->IsPlaying(looping));
}

TEST_F(AsyncAudioDeviceTest, GroupVolumesCarryOver) {
  device->SetGroupVolume(AudioGroup::Music, 0.25f);
  // Above the range, so it is held at 1.0 straight away, and the limited value is what carries
  // over.
  device->SetGroupVolume(AudioGroup::Sound, 2.0f);
  EXPECT_FLOAT_EQ(device->GroupVolume(AudioGroup::Music), 0.25f);
  EXPECT_FLOAT_EQ(device->GroupVolume(AudioGroup::Sound), 1.0f);

  StartOpening();
  FinishOpening();

  EXPECT_FLOAT_EQ(opened->GroupVolume(AudioGroup::Music), 0.25f);
  EXPECT_FLOAT_EQ(opened->GroupVolume(AudioGroup::Sound), 1.0f);
}

TEST_F(AsyncAudioDeviceTest, OnceOpenEverythingGoesStraightToTheDevice) {
  StartOpening();
  FinishOpening();

  const SoundId id = device->PlaySound(tap, {});
  device->PlayMusic(theme, 1.0f, false);

  EXPECT_NE(id, SoundId{});
  EXPECT_THAT(ClipsPlayed(*opened), ElementsAre("Sounds/Tap", "Music/Theme"));
}

TEST_F(AsyncAudioDeviceTest, AnOpenerThatThrowsLeavesTheGameSilentAndSaysSo) {
  struct Case {
    std::string_view name;
    AsyncAudioDevice::Opener opener;
    std::string_view warning;
  };
  const Case cases[] = {
      {"error",
       [](std::stop_token) -> std::unique_ptr<IAudioDevice> {
         throw std::runtime_error("Cannot open the dummy audio driver: broken");
       },
       "No sound: Cannot open the dummy audio driver: broken"},
      {"not an error", [](std::stop_token) -> std::unique_ptr<IAudioDevice> { throw 42; },
       "No sound: the audio device could not be opened"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new capture for each case, so one case's warning cannot satisfy the next.
    const support::LogCapture log;
    device.emplace(mainQueue);
    device->PlayMusic(theme, 1.0f, true);
    device->OpenOn(executor, test.opener);

    FinishOpening();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, test.warning));
    // A failed opening still counts as open: a silent device takes over, and its driver name is
    // "none".
    ASSERT_TRUE(device->IsOpen());
    EXPECT_EQ(device->DriverName(), "none");
  }
}

TEST_F(AsyncAudioDeviceTest, GoneBeforeTheOpenerRanItNeverRuns) {
  StartOpening();
  // The job is still in the executor when the wrapper goes, so running it afterwards must not call
  // the opener.
  device.reset();

  executor.RunAll();
  mainQueue.RunPending();

  EXPECT_EQ(openerCalls, 0);
}

TEST_F(AsyncAudioDeviceTest, GoneAfterOpeningTakesTheOpenedDeviceAlong) {
  bool destroyed = false;
  device->OpenOn(executor, [&destroyed](std::stop_token) {
    return std::make_unique<FakeDevice>([&destroyed] { destroyed = true; });
  });
  // The device now exists but has not been handed over, because the main-thread queue has not run.
  executor.RunAll();

  // The wrapper has to destroy that waiting device itself, before the queue gets its turn.
  device.reset();

  EXPECT_TRUE(destroyed);
  // What the opener posted finds nothing to hand the device to.
  EXPECT_EQ(mainQueue.RunPending(), 1u);
}

// Shutting down while the output opens: the opener is asked to stop, and the device waits for it
// rather than leave it running against a half-destroyed backend.
TEST_F(AsyncAudioDeviceTest, GoneWhileOpeningAsksTheOpenerToStopAndWaitsForIt) {
  std::mutex mutex;
  std::condition_variable_any changed;
  bool started = false;
  bool stopSeen = false;
  std::thread::id destroyedOn;
  device->OpenOn(executor, [&](std::stop_token stop) {
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    // The predicate is always false, so only a stop request ends this wait. If the wrapper did not
    // ask for one, the test would hang here.
    changed.wait(lock, stop, [] { return false; });
    stopSeen = stop.stop_requested();
    return std::make_unique<FakeDevice>(
        [&destroyedOn] { destroyedOn = std::this_thread::get_id(); });
  });
  // The opener blocks until it is told to stop, so it needs a thread other than the one calling
  // reset().
  std::thread worker([this] { executor.RunOne(); });
  {
    std::unique_lock lock(mutex);
    // Makes sure the opener has begun, since one that has not started would be skipped. It holds
    // the mutex until it waits, so by now it is also waiting for the stop.
    changed.wait(lock, [&started] { return started; });
  }

  device.reset();
  worker.join();

  EXPECT_TRUE(stopSeen);
  // The device finished by the worker must be destroyed on the thread that destroyed the wrapper,
  // not on the worker. The join above makes both values readable.
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
  // Runs whatever the opening may have posted, now that the wrapper has gone.
  mainQueue.RunPending();
}

}  // namespace

// When saves are built and written: one per frame at most, none while blocked, converted on a
// worker and stored in build order, and finished at a normal exit.

#include "saves/save_scheduler.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "saves/save_signals.h"
#include "saves/save_writer.h"
#include "saves/saves_app.h"
#include "support/log_capture.h"

namespace {

using Json = nlohmann::ordered_json;
using corvane::SaveBehaviour;
using corvane::SaveBlockingContext;
using saves_test::CounterOwner;
using saves_test::NoteOwner;
using saves_test::ProbeOwner;

// An owner of a type without injector: building a save fails while it lives.
struct LooseSave final : corvane::ISaveComponent {
  // Gives the type a name but no injector, which is what the build fails on.
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Loose"};
  void Visit(corvane::SaveFieldVisitor& /*visitor*/) {}
};

// Bound in no container: the test makes it and registers it by hand, so the test's pointer alone
// decides how long it lives.
class LooseOwner final : public saves_test::TestOwner<LooseSave> {
 public:
  LooseOwner() : TestOwner("loose") {}
};

// Starts the application before each test and counts built saves through SaveReady. The log comes
// before the app among the members, so it is listening when the start runs and is destroyed after
// the app.
class SaveSchedulerTest : public testing::Test {
 protected:
  SaveSchedulerTest() {
    app.Start();
    app.Get<corvane::SaveReady>()->AddListener(
        [this](const std::shared_ptr<const corvane::SaveData>&) { ++built; });
  }

  // Goes through the same signal as game code does. SaveDisabled adds one block for the context,
  // and SaveEnabled takes one away.
  void Block(SaveBehaviour behaviour, SaveBlockingContext context) {
    app.Get<corvane::ChangeSaveBehaviour>()->Dispatch(behaviour, context);
  }
  // Gives none when no save file exists. Tests that dereference the result at once count on a save
  // having been written.
  [[nodiscard]] std::optional<Json> Saved() const {
    const std::optional<std::string> raw = app.OnDisk("save.dat");
    if (!raw) return std::nullopt;
    return saves_test::UnpackWithGameKey(*raw);
  }

  support::LogCapture log;
  saves_test::SavesApp app;
  int built = 0;
};

// The note and the probe change after the first request and are still in the save, because a
// request only marks the frame: the build comes at the frame's end.
TEST_F(SaveSchedulerTest, ThreeRequestsInOneFrameMakeOneSaveWithAllThreeChanges) {
  app.Get<CounterOwner>()->state.count = 1;
  app.Get<CounterOwner>()->RequestSave();
  app.Get<NoteOwner>()->state.text = "two";
  app.Get<NoteOwner>()->RequestSave();
  app.Get<ProbeOwner>()->state.level = 3;
  app.Get<ProbeOwner>()->RequestSave();
  app.RunFrames(1);
  // No worker has run yet, so the signal comes with the build and not with the write.
  EXPECT_EQ(built, 1);
  app.harness.headless.workers.RunAll();
  app.RunFrames(1);
  // The second frame only stores the converted save. The request was used up by the first build
  // and makes no second one.
  EXPECT_EQ(built, 1);
  const Json saved = *Saved();
  EXPECT_EQ(saved["Counter"]["count"], 1);
  EXPECT_EQ(saved["Note"]["text"], "two");
  EXPECT_EQ(saved["Probe"]["level"], 3);
}

TEST_F(SaveSchedulerTest, ARequestWhileSavingIsBlockedIsDroppedNotKept) {
  Block(SaveBehaviour::SaveDisabled, SaveBlockingContext::Tutorial);
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  Block(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
  // Two frames after the unblock would give a request that had been kept time to show itself.
  app.RunFrames(2);
  EXPECT_EQ(built, 0);
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  EXPECT_EQ(built, 1);
}

TEST_F(SaveSchedulerTest, EachBlockNeedsItsOwnUnblockAndAStrayUnblockIsAnError) {
  // Nothing blocks with Tutorial at this point. The stray unblock must not count below zero: at
  // -1, the two blocks that follow would give 1, and the single unblock after them would already
  // open saving.
  Block(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "trying to remove Tutorial blocking context when it wasn't blocking!"));
  EXPECT_FALSE(app.Get<corvane::SaveScheduler>()->IsBlocked());
  Block(SaveBehaviour::SaveDisabled, SaveBlockingContext::Tutorial);
  Block(SaveBehaviour::SaveDisabled, SaveBlockingContext::Tutorial);
  Block(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
  EXPECT_TRUE(app.Get<corvane::SaveScheduler>()->IsBlocked());
  Block(SaveBehaviour::SaveEnabled, SaveBlockingContext::Tutorial);
  EXPECT_FALSE(app.Get<corvane::SaveScheduler>()->IsBlocked());
  // Initial was lifted by the start, once.
  Block(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "trying to remove Initial blocking context when it wasn't blocking!"));
}

TEST_F(SaveSchedulerTest, ASaveThatCannotBeBuiltLosesItsRequestOnly) {
  auto registry = app.Get<corvane::ISaveablesRegistry>();
  auto loose = std::make_shared<LooseOwner>();
  // From here each build meets an owner that it has no injector for.
  registry->Register(*loose);
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  EXPECT_EQ(built, 0);
  // Must hold before the first text is read below, and also shows that one failed build logs one
  // error.
  ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1U);
  EXPECT_TRUE(
      log.Texts(engine::LogLevel::Error)[0].starts_with("Building a save failed: No save "
                                                        "injector found for type"));
  // The registry does not keep an owner alive. Once this last pointer goes, the next build no
  // longer meets the owner and succeeds.
  loose.reset();
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  EXPECT_EQ(built, 1);
}

TEST_F(SaveSchedulerTest, AConversionThatFailsOnTheWorkerIsLoggedThereAndNothingIsWritten) {
  // The last date-time allowed is 253402300799999 ms, so one more gives the 253402300800000 ms
  // named in the error.
  app.Get<ProbeOwner>()->state.seen = corvane::kMaxDateTime + std::chrono::milliseconds(1);
  app.SaveNow();
  EXPECT_EQ(app.OnDisk("save.dat"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Save 1 could not be converted: A save component holds a date-time "
                           "outside the years 0001 to 9999 (253402300800000 ms)"));
  // The limit itself is still valid, and a save after the failed one is converted and written as
  // usual.
  app.Get<ProbeOwner>()->state.seen = corvane::kMaxDateTime;
  app.SaveNow();
  EXPECT_EQ((*Saved())["Probe"]["seen"], Json::parse(R"({"$date": 253402300799999})"));
}

TEST_F(SaveSchedulerTest, TwoSavesConvertedAtOnceLeaveTheOneBuiltLast) {
  app.Get<CounterOwner>()->state.count = 1;
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  app.Get<CounterOwner>()->state.count = 2;
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  // Both conversions must still be waiting, or the reversed order below would prove nothing.
  ASSERT_EQ(app.harness.headless.workers.Pending(), 2U);
  // The second save's conversion ends first, and is stored first.
  app.harness.headless.workers.RunNewest();
  // The older save, with count 1, ends last. Written in order of arrival, it would replace count 2
  // on disk.
  app.harness.headless.workers.RunOne();
  app.RunFrames(1);
  EXPECT_EQ((*Saved())["Counter"]["count"], 2);
  // The older save is not left waiting in the writer either.
  EXPECT_EQ(app.Get<corvane::SaveWriter>()->Pending(), 0U);
}

TEST_F(SaveSchedulerTest, ANormalExitStoresASaveWhoseConversionHasEnded) {
  app.Get<CounterOwner>()->state.count = 5;
  app.Get<CounterOwner>()->RequestSave();
  app.RunFrames(1);
  // The conversion is done, but its result still waits for a frame to store it.
  app.harness.headless.workers.RunAll();
  // No frame runs again: the exit stores it.
  app.Exit();
  EXPECT_EQ((*Saved())["Counter"]["count"], 5);
}

TEST_F(SaveSchedulerTest, ANormalExitWaitsTwoSecondsAtMostForAConversion) {
  app.Get<CounterOwner>()->RequestSave();
  // No frame runs between the two clock readings, so their difference is the wait at exit alone
  // and can be compared exactly.
  const auto before = app.harness.headless.wallClock.Now();
  // Asked for in the last frame, after its end-of-frame check: the exit builds it.
  app.Exit();
  EXPECT_EQ(app.harness.headless.wallClock.Now() - before, std::chrono::seconds(2));
  // The test runs no worker, so the conversion cannot end and the wait runs its full length. The
  // save is then given up, and no file appears.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Save 1 was still being converted at exit and is not written"));
  EXPECT_EQ(app.OnDisk("save.dat"), std::nullopt);
}

TEST_F(SaveSchedulerTest, AChangeThatAskedForNoSaveIsNotOnDiskAfterAnExit) {
  app.Get<CounterOwner>()->state.count = 9;
  // A changed state does not lead to a save by itself, neither in a frame nor at exit: an owner
  // has to ask.
  app.RunFrames(2);
  app.Exit();
  EXPECT_EQ(app.OnDisk("save.dat"), std::nullopt);
}

}  // namespace

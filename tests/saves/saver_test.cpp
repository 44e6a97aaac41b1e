/*
 * Checks how the saver builds a save from the registered owners and loads one back into them. The
 * fixture creates three owners in a fixed order, which sets the order of components in a save and
 * of the calls during a load. Those calls are read from a journal the owners share, and times are
 * compared against the container's clock. When an owner fails to load, the others are still
 * loaded, and the error is thrown afterwards.
 */
#include "saves/saver.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "saves/save_data.h"
#include "saves/save_model.h"
#include "saves/test_owners.h"
#include "support/log_capture.h"

namespace {

using saves_test::CounterOwner;
using saves_test::CounterSave;
using saves_test::NoteOwner;
using saves_test::NoteSave;
using saves_test::ProbeOwner;
using saves_test::ProbeSave;

using Lines = std::vector<std::string>;

// The expected journals below list note, probe and counter in the order the constructor creates
// them, so a change there changes them all.
class SaverTest : public testing::Test {
 protected:
  SaverTest() {
    // Created in this order, so registered in it.
    note = container.Get<NoteOwner>();
    probe = container.Get<ProbeOwner>();
    counter = container.Get<CounterOwner>();
    saver = container.Get<corvane::ISaver>();
  }

  // The clock stands still unless a test advances it, so times taken from it can be compared for
  // equality.
  [[nodiscard]] corvane::DateTime Now() const {
    return corvane::ToDateTime(container.clock.UtcNow());
  }

  // A stored save of `components`, made an hour ago.
  [[nodiscard]] std::shared_ptr<const corvane::SaveData> Stored(
      corvane::SaveComponents components) const {
    // Version 8 is also the version the saver writes itself, so the load needs no conversion.
    auto model = std::make_shared<const corvane::SaveModel>(
        corvane::SerializationHeader(Now() - std::chrono::hours(1), 8), std::move(components));
    return std::make_shared<const corvane::LocalSaveData>(std::move(model), 0);
  }

  support::LogCapture log;
  saves_test::SaveModelContainer container;
  std::shared_ptr<NoteOwner> note;
  std::shared_ptr<ProbeOwner> probe;
  std::shared_ptr<CounterOwner> counter;
  std::shared_ptr<corvane::ISaver> saver;
};

// Returned as a pointer to a const base, the form in which a save model takes its components.
std::shared_ptr<const corvane::ISaveComponent> CounterOf(std::int64_t count) {
  auto save = std::make_shared<CounterSave>();
  save->count = count;
  return save;
}

std::shared_ptr<const corvane::ISaveComponent> Note(std::string text) {
  auto save = std::make_shared<NoteSave>();
  save->text = std::move(text);
  return save;
}

TEST_F(SaverTest, ASaveHoldsEveryOwnerInCreationOrderAndSavesAreNumbered) {
  counter->state.count = 5;
  note->state.text = "hello";
  const auto first = saver->CreateSave();
  // Sets the two saves apart in time, so the difference between their time stamps can be checked
  // below.
  container.clock.Advance(std::chrono::seconds(3));
  const auto second = saver->CreateSave();

  EXPECT_TRUE(first->IsLocalSave());
  EXPECT_EQ(first->BuildNumber(), 1U);
  EXPECT_EQ(second->BuildNumber(), 2U);
  // Refers into the first save, which lives to the end of the test, so the last check reads the
  // same model after the owner has changed.
  const corvane::SaveModel& model = *first->Result();
  EXPECT_EQ(model.Header().version, 8);
  EXPECT_EQ(second->Result()->TimeStamp() - model.TimeStamp(), std::chrono::seconds(3));
  ASSERT_EQ(model.Components().size(), 3U);
  // The casts check the class at each place: the note is first and the probe second, although the
  // counter's state was set before the note's.
  EXPECT_NE(dynamic_cast<const NoteSave*>(model.Components()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<const ProbeSave*>(model.Components()[1].get()), nullptr);
  EXPECT_EQ(model.Get<CounterSave>().count, 5);
  EXPECT_EQ(model.Get<NoteSave>().text, "hello");
  // Each save has components of its own: the owner going on does not change a built one.
  counter->state.count = 6;
  EXPECT_EQ(model.Get<CounterSave>().count, 5);
}

TEST_F(SaverTest, ANewPlayerGetsEveryInitialStateAndNoPostLoad) {
  saver->LoadFromSave(corvane::InitialSaveData());
  // A new player's owner first makes its initial state and then takes it in through the same
  // deserialize step as a stored one. Post-load does not run, as there was no save.
  EXPECT_EQ(container.journal->lines,
            (Lines{"note initial", "note deserialize", "probe initial", "probe deserialize",
                   "counter initial", "counter deserialize"}));
  // This 100 comes from the counter's initial state. A counter that was never loaded stays at 0.
  EXPECT_EQ(counter->state.count, 100);
  // With no save to take a date from, the last save time is the present.
  EXPECT_EQ(counter->lastSaveTime, Now());
}

TEST_F(SaverTest, AnOwnerMissingFromTheSaveStartsAfreshAndThenAllArePostLoaded) {
  // The save lists the counter before the note and has no probe. The load follows the owners'
  // order and not the save's, and the probe gets its initial state.
  saver->LoadFromSave(*Stored({CounterOf(42), Note("kept")}));
  // Post-load starts only when each owner has been deserialized, so an owner can rely on the
  // others' state in it.
  EXPECT_EQ(container.journal->lines,
            (Lines{"note deserialize", "probe initial", "probe deserialize", "counter deserialize",
                   "note post-load", "probe post-load", "counter post-load"}));
  EXPECT_EQ(counter->state.count, 42);
  EXPECT_EQ(note->state.text, "kept");
  EXPECT_EQ(counter->lastSaveTime, Now() - std::chrono::hours(1));
  // The save was made at now minus one hour, so the time since it is exactly one hour.
  EXPECT_EQ(counter->timeSinceSave, std::chrono::hours(1));
}

TEST_F(SaverTest, AnOwnerThatCannotLoadDoesNotKeepTheOthersFromLoading) {
  // Makes the probe's deserialize step throw. The probe still writes its journal line first, so
  // the line appears below.
  container.journal->failing = {"probe"};
  ProbeSave stored = saves_test::FullProbe();
  try {
    saver->LoadFromSave(
        *Stored({Note("kept"), std::make_shared<ProbeSave>(stored), CounterOf(42)}));
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The thrown error names only the owner's class. The cause, "probe is broken", goes to the
    // log.
    EXPECT_STREQ(error.what(), "Could not insert into saves_test::ProbeOwner");
  }
  EXPECT_EQ(note->state.text, "kept");
  EXPECT_EQ(counter->state.count, 42);
  // A full probe was in the save, yet the owner keeps its default state: nothing of the failed
  // load reaches it.
  EXPECT_EQ(probe->state, ProbeSave());
  // The failed probe gets no post-load, while the other two do. Their lines are here although the
  // load threw, so the throw comes after the second pass.
  EXPECT_EQ(container.journal->lines,
            (Lines{"note deserialize", "probe deserialize", "counter deserialize", "note post-load",
                   "counter post-load"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error during deserializing: probe is broken"));
}

// An owner whose component type was never registered has no injector.
struct UnregisteredSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"Stray"};
  void Visit(corvane::SaveFieldVisitor& /*visitor*/) {}
};

class StrayOwner final : public saves_test::TestOwner<UnregisteredSave> {
 public:
  StrayOwner() : TestOwner("stray") {}
};

TEST_F(SaverTest, AnOwnerWithoutInjectorStopsTheSaveButNotTheOtherOwnersLoad) {
  // Bound and created after the fixture's three owners, so the stray is the last in the registry.
  container.binder.Bind<StrayOwner>().ToSingleton();
  (void)container.Get<StrayOwner>();
  const std::string missing =
      "No save injector found for type (anonymous namespace)::StrayOwner - probably, you forget "
      "to register type";
  try {
    (void)saver->CreateSave();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), missing);
  }
  try {
    // Only the counter is in this save. The note and the probe start afresh without error, so the
    // stray owner alone causes the throw.
    saver->LoadFromSave(*Stored({CounterOf(42)}));
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Could not insert into (anonymous namespace)::StrayOwner");
  }
  EXPECT_EQ(counter->state.count, 42);
  // The load throws a short error, and the full reason that CreateSave throws is found in the log.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, missing));
}

TEST(SaveModelTest, HoldsOneComponentPerClassAndFindsThemByType) {
  const corvane::SerializationHeader header(corvane::kMinDateTime, 8);
  // Two components of one class would make Get by type ambiguous, so the model refuses them when
  // it is made.
  EXPECT_THROW(corvane::SaveModel(header, {CounterOf(1), CounterOf(2)}), std::logic_error);
  const corvane::SaveModel model(header, {CounterOf(1)});
  EXPECT_EQ(model.Get<CounterSave>().count, 1);
  EXPECT_THROW((void)model.Get<NoteSave>(), std::out_of_range);
  EXPECT_FALSE(model.CameFromNewBuild(8));
  // Only a higher version counts as a newer build: 9 against 8 does, while 8 against 8 above does
  // not.
  EXPECT_TRUE(corvane::SaveModel(corvane::SerializationHeader(corvane::kMinDateTime, 9), {})
                  .CameFromNewBuild(8));
  EXPECT_TRUE(corvane::InitialSaveData().IsEmpty());
  EXPECT_TRUE(corvane::RemoteSaveData(corvane::SaveParsingResult::Corrupted()).HasErrors());
}

}  // namespace

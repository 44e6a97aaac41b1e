/*
 * Checks which of two save copies, local or remote, a conflict solver picks, and how the text form
 * of a save is decoded. The helpers build each side in one of three states: with a model, empty (a
 * null model) or corrupted. Results are compared as shared pointers, so a solver must hand back
 * the very copy it was given. The reader test at the end stands apart and covers Base64 input.
 */
#include "saves/conflict_solving.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "saves/string_save_reader.h"
#include "saves/test_components.h"

namespace {

using corvane::ConflictSolveStatus;
using corvane::SaveData;

// The hour sets the date in the header, so a test can make one copy later than the other. The
// single component keeps the model from counting as empty.
std::shared_ptr<const corvane::SaveModel> Model(int hour) {
  auto counter = std::make_shared<saves_test::CounterSave>();
  return std::make_shared<const corvane::SaveModel>(
      corvane::SerializationHeader(corvane::DateTime(std::chrono::hours(hour)), 8),
      corvane::SaveComponents{counter});
}

std::shared_ptr<const SaveData> Local(std::shared_ptr<const corvane::SaveModel> model) {
  return std::make_shared<const corvane::LocalSaveData>(std::move(model), 0);
}
std::shared_ptr<const SaveData> Remote(std::shared_ptr<const corvane::SaveModel> model) {
  return std::make_shared<const corvane::RemoteSaveData>(std::move(model));
}
std::shared_ptr<const SaveData> CorruptedLocal() {
  return std::make_shared<const corvane::LocalSaveData>(corvane::SaveParsingResult::Corrupted());
}
std::shared_ptr<const SaveData> CorruptedRemote() {
  return std::make_shared<const corvane::RemoteSaveData>(corvane::SaveParsingResult::Corrupted());
}

TEST(AutoConflictSolverTest, TheReadableCopyWinsAndOfTwoWithoutMetaTheRemoteOne) {
  const corvane::AutoConflictSolver solver;
  // The local copy is the later one, hour 2 against hour 1, and yet the remote one wins below: the
  // dates do not decide.
  const auto local = Local(Model(2));
  const auto remote = Remote(Model(1));
  EXPECT_EQ(solver.Solve(CorruptedLocal(), CorruptedRemote()).Status,
            ConflictSolveStatus::BothCorrupted);
  const auto bothEmpty = solver.Solve(Local(nullptr), Remote(nullptr));
  EXPECT_EQ(bothEmpty.Status, ConflictSolveStatus::BothEmpty);
  EXPECT_EQ(bothEmpty.Result, nullptr);
  // A copy without components counts as empty.
  const auto noComponents = std::make_shared<const corvane::SaveModel>(
      corvane::SerializationHeader(corvane::kMinDateTime, 8), corvane::SaveComponents{});
  // One side is empty and the other corrupted, and the answer is still BothEmpty; BothCorrupted
  // needs both sides to be unreadable.
  EXPECT_EQ(solver.Solve(Local(noComponents), CorruptedRemote()).Status,
            ConflictSolveStatus::BothEmpty);
  EXPECT_EQ(solver.Solve(local, CorruptedRemote()).Result, local);
  EXPECT_EQ(solver.Solve(CorruptedLocal(), remote).Result, remote);
  const auto both = solver.Solve(local, remote);
  EXPECT_EQ(both.Status, ConflictSolveStatus::Solved);
  EXPECT_EQ(both.Result, remote);
}

TEST(AutoConflictSolverTest, TheForcedSolversLookAtNothing) {
  const auto local = Local(Model(1));
  // Empty on purpose: the automatic solver would prefer the usable local copy, the forced one
  // returns this all the same.
  const auto remote = Remote(nullptr);
  const auto remoteOnly = corvane::RemoteOnlyConflictSolver().Solve(local, remote);
  EXPECT_EQ(remoteOnly.Status, ConflictSolveStatus::Forced);
  EXPECT_EQ(remoteOnly.Result, remote);
  EXPECT_TRUE(remoteOnly.Result->IsEmpty());
  EXPECT_EQ(corvane::LocalOnlyConflictSolver().Solve(local, remote).Result, local);
}

TEST(StringSaveReaderTest, ReadsBase64AndRejectsTheRest) {
  // Three bytes make four characters, so the four bytes of "save" take eight, the last two being
  // padding.
  const auto read = corvane::StringSaveReader(std::string("c2F2ZQ==")).Read().Result();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->data()), read->size()), "save");
  // Three refusals: no text at all, seven characters where the length must be a multiple of four,
  // and a character outside the alphabet in a text of the right length.
  EXPECT_THROW((void)corvane::StringSaveReader(std::nullopt).Read().Result(),
               std::invalid_argument);
  EXPECT_THROW((void)corvane::StringSaveReader(std::string("c2F2ZQ=")).Read().Result(),
               std::invalid_argument);
  EXPECT_THROW((void)corvane::StringSaveReader(std::string("c2F*ZQ==")).Read().Result(),
               std::invalid_argument);
}

}  // namespace

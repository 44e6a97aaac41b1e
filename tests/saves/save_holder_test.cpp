/*
 * Tests the single-slot hand-over between the code that loads a save and the code that waits for
 * it. Either side may come first: a retrieval without a save gives a pending task, and a save
 * without a retrieval is kept for the next one. There is room for one untaken save or one waiting
 * retrieval, and a second of either throws.
 */
#include "saves/save_holder.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const corvane::SaveData> NewSave() {
  return std::make_shared<const corvane::InitialSaveData>();
}

TEST(SaveHolderTest, ARetrievalBeforeTheSaveCompletesWhenItIsHandedOver) {
  corvane::SaveHolder holder;
  engine::Task<std::shared_ptr<const corvane::SaveData>> waiting = holder.RetreiveAsync();
  EXPECT_FALSE(waiting.IsCompleted());
  const auto save = NewSave();
  holder.SetSave(save);
  ASSERT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(waiting.Result(), save);

  // The next retrieval waits for the next hand-over.
  engine::Task<std::shared_ptr<const corvane::SaveData>> next = holder.RetreiveAsync();
  EXPECT_FALSE(next.IsCompleted());
  const auto later = NewSave();
  holder.SetSave(later);
  EXPECT_EQ(next.Result(), later);
}

// The first retrieval empties the slot, so the one after it is pending again. That pending
// retrieval still counts although its task is discarded, which is why the third call throws.
TEST(SaveHolderTest, ASaveHandedOverFirstIsThereAtOnceAndOnlyOnce) {
  corvane::SaveHolder holder;
  const auto save = NewSave();
  holder.SetSave(save);
  EXPECT_THROW(holder.SetSave(NewSave()), std::logic_error);
  engine::Task<std::shared_ptr<const corvane::SaveData>> retrieved = holder.RetreiveAsync();
  ASSERT_TRUE(retrieved.IsCompleted());
  EXPECT_EQ(retrieved.Result(), save);
  EXPECT_FALSE(holder.RetreiveAsync().IsCompleted());
  EXPECT_THROW((void)holder.RetreiveAsync(), std::logic_error);
}

// Restoring works like SetSave with the stored snapshot, and uses the snapshot up: the second
// restore throws the same type of error as one with no snapshot at all.
TEST(SaveHolderTest, ASnapshotIsHandedOverAgainOnRestore) {
  corvane::SaveHolder holder;
  try {
    holder.RestoreSnapshot();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Trying to restore null snapshot!");
  }
  const auto save = NewSave();
  holder.MakeSnapshot(save);
  holder.RestoreSnapshot();
  EXPECT_EQ(holder.RetreiveAsync().Result(), save);
  EXPECT_THROW(holder.RestoreSnapshot(), std::runtime_error);
}

}  // namespace

/*
 * Checks the pool that hands out fixed-size memory slots: freed slots are reused, slots are
 * aligned and do not overlap, and sizes are sorted into shared pools. The first tests work on a
 * pool directly, while the later ones create and destroy objects and components in a world and
 * watch the shared pools behind them. Under AddressSanitizer, further tests check that freed slots
 * are poisoned.
 */
#include "engine/scene/slot_pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/headless_engine.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, while Clang answers through __has_feature. That
// query needs its own nested #if, since a preprocessor without it could not parse the call.
#define TWINDLE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWINDLE_TEST_ASAN 1
#endif
#endif

#ifdef TWINDLE_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::SlotPool;

std::vector<void*> AllocateMany(SlotPool& pool, int count) {
  std::vector<void*> slots;
  for (int index = 0; index < count; ++index)
    slots.push_back(pool.Allocate());
  return slots;
}

// A pool must be given back only its own slots, each of them once.
void FreeAll(SlotPool& pool, const std::vector<void*>& slots) {
  for (void* slot : slots)
    pool.Free(slot);
}

TEST(SlotPoolTest, ReusesFreedSlotsInsteadOfGrowing) {
  SlotPool pool(40);
  std::vector<void*> first = AllocateMany(pool, 1000);
  const std::size_t highWaterMark = pool.ReservedSlots();
  // At least, not exactly: a pool may reserve more slots than were asked for.
  EXPECT_GE(highWaterMark, 1000u);
  FreeAll(pool, first);
  EXPECT_EQ(pool.LiveSlots(), 0u);
  for (int cycle = 0; cycle < 20; ++cycle) {
    std::vector<void*> again = AllocateMany(pool, 1000);
    EXPECT_EQ(pool.LiveSlots(), 1000u);
    FreeAll(pool, again);
    // Both lists are sorted because the order in which slots come back does not matter, only that
    // the same ones do.
    std::sort(again.begin(), again.end());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(again, first) << "cycle " << cycle;
  }
  EXPECT_EQ(pool.ReservedSlots(), highWaterMark);
}

TEST(SlotPoolTest, GivesDistinctAlignedSlotsOfTheRoundedSize) {
  SlotPool pool(40);
  // The requested 40 bytes are rounded up to 48 to keep neighbouring slots aligned.
  EXPECT_EQ(pool.SlotSize(), 48u);
  std::vector<void*> slots = AllocateMany(pool, 300);
  std::vector<std::uintptr_t> addresses;
  for (void* slot : slots)
    addresses.push_back(reinterpret_cast<std::uintptr_t>(slot));
  std::sort(addresses.begin(), addresses.end());
  for (const std::uintptr_t address : addresses)
    EXPECT_EQ(address % SlotPool::kSlotAlignment, 0u);
  // In sorted order, a gap of at least one slot size between neighbours proves that no two slots
  // overlap.
  for (std::size_t index = 1; index < addresses.size(); ++index)
    EXPECT_GE(addresses[index] - addresses[index - 1], pool.SlotSize());
  FreeAll(pool, slots);
}

TEST(SlotPoolTest, SharesOnePoolPerSizeClassAndLeavesLargeBlocksToTheHeap) {
  // Sizes from 1 up to the alignment fall into one class, and one byte more starts the next.
  EXPECT_EQ(SlotPool::Shared(1), SlotPool::Shared(SlotPool::kSlotAlignment));
  EXPECT_NE(SlotPool::Shared(SlotPool::kSlotAlignment),
            SlotPool::Shared(SlotPool::kSlotAlignment + 1));
  EXPECT_EQ(SlotPool::Shared(SlotPool::kLargestSlot)->SlotSize(), SlotPool::kLargestSlot);
  EXPECT_EQ(SlotPool::Shared(SlotPool::kLargestSlot + 1), nullptr);

  void* large = SlotPool::AllocateShared(SlotPool::kLargestSlot + 1);
  // Writes to every byte, so a block that is too short would show up under a memory checker.
  std::fill_n(static_cast<std::byte*>(large), SlotPool::kLargestSlot + 1, std::byte{1});
  // The size is passed again, since it decides whether the block belongs to a pool or to the heap.
  SlotPool::FreeShared(large, SlotPool::kLargestSlot + 1);
}

#ifdef TWINDLE_TEST_ASAN
TEST(SlotPoolTest, PoisonsFreedSlotsForAddressSanitizer) {
  SlotPool pool(64);
  void* kept = pool.Allocate();
  void* freed = pool.Allocate();
  pool.Free(freed);
  // The region check returns null when no byte is poisoned; the address check below returns
  // non-zero for a poisoned byte.
  EXPECT_EQ(__asan_region_is_poisoned(kept, pool.SlotSize()), nullptr);
  EXPECT_NE(__asan_address_is_poisoned(freed), 0);
  void* reused = pool.Allocate();
  EXPECT_EQ(__asan_region_is_poisoned(reused, pool.SlotSize()), nullptr);
  pool.Free(reused);
  pool.Free(kept);
}

// Each block runs in a child process that has to die with the given text. The report is
// use-after-poison and not heap-use-after-free, because the pool still owns the memory of a freed
// slot.
TEST(SlotPoolDeathTest, AddressSanitizerReportsAUseAfterFreeAndADoubleFree) {
  EXPECT_DEATH(
      {
        auto object = std::make_unique<engine::Object>("Freed");
        const engine::Object* freed = object.get();
        object.reset();
        [[maybe_unused]] const volatile int layer = freed->Layer();
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        SlotPool pool(32);
        void* slot = pool.Allocate();
        pool.Free(slot);
        pool.Free(slot);
      },
      "use-after-poison");
}
#endif

class Ballast final : public engine::Component {
 public:
  std::int64_t weight = 0;
};

// Asks for more than the alignment plain operator new usually gives, so its allocation has to
// honour the type's own alignment.
class alignas(64) Aligned final : public engine::Component {
 public:
  float values[16] = {};
};

TEST(SlotPoolTest, CreateAndDestroyLoopsStayWithinTheHighWaterMark) {
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  // One cycle makes 1000 objects and 1000 components, as each of the 500 parents has a child that
  // goes with it. Destroy is deferred, so the frame at the end is what returns the slots.
  const auto cycle = [&] {
    for (int index = 0; index < 500; ++index) {
      engine::Object& object = world.CreateObject("Cycled");
      object.AddComponent<Ballast>();
      world.CreateObject("Child", &object).AddComponent<Ballast>();
      world.Destroy(object);
    }
    headless.RunFrames(1);
  };
  SlotPool& objects = *SlotPool::Shared(sizeof(engine::Object));
  SlotPool& components = *SlotPool::Shared(sizeof(Ballast));
  // The shared pools serve the whole process, so the live counts are compared with this starting
  // point and not with zero.
  const std::size_t liveObjects = objects.LiveSlots();
  const std::size_t liveComponents = components.LiveSlots();
  // The first cycle sets the high-water mark, and the twenty that follow must fit within it.
  cycle();
  const std::size_t objectMark = objects.ReservedSlots();
  const std::size_t componentMark = components.ReservedSlots();
  for (int round = 0; round < 20; ++round)
    cycle();
  EXPECT_EQ(objects.ReservedSlots(), objectMark);
  EXPECT_EQ(components.ReservedSlots(), componentMark);
  EXPECT_EQ(objects.LiveSlots(), liveObjects);
  EXPECT_EQ(components.LiveSlots(), liveComponents);
}

TEST(SlotPoolTest, OverAlignedComponentsKeepTheirAlignment) {
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Object& object = world.CreateObject("Aligned");
  // Several are added because a single address could be a multiple of 64 by chance.
  for (int index = 0; index < 8; ++index) {
    const auto& added = object.AddComponent<Aligned>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&added) % alignof(Aligned), 0u);
  }
}

}  // namespace

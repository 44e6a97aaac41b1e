#pragma once

// Fixed-size slots carved from chunks that grow geometrically, with a stack of the slots given
// back. Objects and components live here: their cost per allocation stays flat at any count,
// where the C library's heap slows down as a scene grows. A freed slot is reused by the next
// allocation of its size, so a pool grows only to the most slots alive at once. Main-thread
// values, like handles.

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class SlotPool {
 public:
  // Every slot is aligned this far; larger alignments go to the global heap.
  static constexpr std::size_t kSlotAlignment = alignof(std::max_align_t);
  // Larger blocks go to the global heap.
  static constexpr std::size_t kLargestSlot = 512;

  explicit SlotPool(std::size_t slotSize);
  ~SlotPool();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  // The pool of the process that serves blocks of `size` bytes (one per size class), or null
  // when `size` is larger than kLargestSlot.
  [[nodiscard]] static SlotPool* Shared(std::size_t size);
  // From the shared pool of `size`, or the global heap for a larger block. Throws
  // std::bad_alloc.
  [[nodiscard]] static void* AllocateShared(std::size_t size);
  // `size` must be the one the block was allocated with.
  static void FreeShared(void* memory, std::size_t size) noexcept;

  // Throws std::bad_alloc.
  [[nodiscard]] void* Allocate();
  void Free(void* slot) noexcept;

  [[nodiscard]] std::size_t SlotSize() const { return slotSize; }
  // Slots handed out and not given back.
  [[nodiscard]] std::size_t LiveSlots() const { return liveSlots; }
  // Slots in every chunk, used or not: the pool's high-water mark, rounded up to whole chunks.
  [[nodiscard]] std::size_t ReservedSlots() const { return reservedSlots; }

 private:
  void Grow();

  std::size_t slotSize;
  std::vector<std::unique_ptr<std::byte[]>> chunks;
  // An array rather than a list threaded through the slots: taking a slot then reads no freed
  // memory, which in a large pool is a cache miss on every allocation. Its capacity is kept at
  // ReservedSlots(), so that Free never allocates.
  std::vector<std::byte*> freeSlots;
  // The newest chunk's slots that were never handed out; they are not in the free list, so a
  // fresh chunk is not touched before its slots are used.
  std::byte* unused = nullptr;
  std::byte* unusedEnd = nullptr;
  std::size_t liveSlots = 0;
  std::size_t reservedSlots = 0;
};

// The shared pools as a standard allocator, for the small arrays that every object holds.
template <typename T>
class SlotAllocator {
 public:
  using value_type = T;

  SlotAllocator() = default;
  template <typename U>
  SlotAllocator(const SlotAllocator<U>& /*other*/) noexcept {}  // NOLINT

  [[nodiscard]] T* allocate(std::size_t count) {
    static_assert(alignof(T) <= SlotPool::kSlotAlignment);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(SlotPool::AllocateShared(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    SlotPool::FreeShared(memory, count * sizeof(T));
  }

  template <typename U>
  bool operator==(const SlotAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

}  // namespace engine

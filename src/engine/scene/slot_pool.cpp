#include "engine/scene/slot_pool.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TWINDLE_POISON_SLOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWINDLE_POISON_SLOTS 1
#endif
#endif

#ifdef TWINDLE_POISON_SLOTS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::size_t kFirstChunkBytes = std::size_t{4} << 10;
constexpr std::size_t kLargestChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kSizeClasses = SlotPool::kLargestSlot / SlotPool::kSlotAlignment;
// Chunks come from new[], which aligns this far.
static_assert(SlotPool::kSlotAlignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

// A slot that is free (or never handed out) is poisoned, so that a use after free is still
// reported although the memory stays with the pool.
void Poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef TWINDLE_POISON_SLOTS
  ASAN_POISON_MEMORY_REGION(memory, size);
#endif
}

void Unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef TWINDLE_POISON_SLOTS
  ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
}

std::size_t RoundUp(std::size_t size, std::size_t step) {
  return (size + step - 1) / step * step;
}

// Chunks double up to a limit: a pool of a size few use stays small, a busy one allocates
// seldom.
std::size_t ChunkSlots(std::size_t chunkIndex, std::size_t slotSize) {
  const std::size_t bytes =
      std::min(kLargestChunkBytes, kFirstChunkBytes << std::min(chunkIndex, std::size_t{8}));
  return std::max(bytes / slotSize, std::size_t{1});
}

}  // namespace

SlotPool::SlotPool(std::size_t slotSize)
    : slotSize(RoundUp(std::max(slotSize, std::size_t{1}), kSlotAlignment)) {}

SlotPool::~SlotPool() {
  assert(liveSlots == 0);
  // The heap takes its memory back as it handed it out.
  for (std::size_t index = 0; index < chunks.size(); ++index)
    Unpoison(chunks[index].get(), ChunkSlots(index, slotSize) * slotSize);
}

SlotPool* SlotPool::Shared(std::size_t size) {
  if (size > kLargestSlot) return nullptr;
  // Never destroyed: objects of other statics may be freed after this file's statics are gone.
  static auto* pools = new std::array<std::unique_ptr<SlotPool>, kSizeClasses>();
  const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kSlotAlignment;
  auto& pool = (*pools)[sizeClass];
  if (!pool) pool = std::make_unique<SlotPool>((sizeClass + 1) * kSlotAlignment);
  return pool.get();
}

void* SlotPool::AllocateShared(std::size_t size) {
  SlotPool* pool = Shared(size);
  return pool != nullptr ? pool->Allocate() : ::operator new(size);
}

void SlotPool::FreeShared(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  SlotPool* pool = Shared(size);
  if (pool == nullptr) {
    // Unsized: clang builds without sized deallocation do not declare the sized form.
    ::operator delete(memory);
    return;
  }
  pool->Free(memory);
}

void* SlotPool::Allocate() {
  std::byte* slot = nullptr;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    if (unused == unusedEnd) Grow();
    slot = unused;
    unused += slotSize;
  }
  Unpoison(slot, slotSize);
  ++liveSlots;
  return slot;
}

void SlotPool::Free(void* slot) noexcept {
#ifdef TWINDLE_POISON_SLOTS
  // A slot freed twice is poisoned already: this read makes ASan report it.
  [[maybe_unused]] const volatile std::byte probe = *static_cast<std::byte*>(slot);
#endif
  assert(liveSlots > 0 && freeSlots.size() < freeSlots.capacity());
  Poison(slot, slotSize);
  freeSlots.push_back(static_cast<std::byte*>(slot));
  --liveSlots;
}

void SlotPool::Grow() {
  const std::size_t slots = ChunkSlots(chunks.size(), slotSize);
  // Before the chunk is counted, so that a failure leaves the pool as it was. The stack is empty
  // whenever a chunk is added: nothing is copied.
  freeSlots.reserve(reservedSlots + slots);
  chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(slots * slotSize));
  unused = chunks.back().get();
  unusedEnd = unused + slots * slotSize;
  reservedSlots += slots;
  Poison(unused, slots * slotSize);
}

}  // namespace engine

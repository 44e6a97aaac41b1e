#include "engine/scene/handle_table.h"

#include <cassert>
#include <limits>

namespace engine {

HandleTable& HandleTable::Shared() {
  // Never destroyed: handles may be checked from destructors of other statics.
  static auto* table = new HandleTable();
  return *table;
}

Handle HandleTable::Acquire(void* target, HandleKind kind) {
  std::uint32_t index = 0;
  if (freeSlots.empty()) {
    assert(slots.size() < std::numeric_limits<std::uint32_t>::max());
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  } else {
    index = freeSlots.back();
    freeSlots.pop_back();
  }
  Slot& slot = slots[index];
  slot.target = target;
  slot.kind = kind;
  return {index, slot.generation};
}

void HandleTable::Release(Handle handle) {
  if (handle.index == 0 || handle.index >= slots.size()) return;
  Slot& slot = slots[handle.index];
  if (slot.generation != handle.generation) return;
  slot.target = nullptr;
  // Wrapping after four billion reuses of one slot is accepted.
  ++slot.generation;
  freeSlots.push_back(handle.index);
}

}  // namespace engine

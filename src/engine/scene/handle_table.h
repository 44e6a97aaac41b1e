#pragma once

// Generation-checked slots behind Ref<T>. A slot's generation changes when its target goes, so
// a handle kept past its target's life is recognised as stale instead of dangling. Handles are
// main-thread values: other threads post back to the main thread before they look at one.

#include <cstdint>
#include <vector>

namespace engine {

enum class HandleKind : std::uint8_t { Object, Component };

// Zero is the null handle; it is never alive.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  [[nodiscard]] bool IsNull() const { return index == 0; }
  bool operator==(const Handle&) const = default;
};

class HandleTable {
 public:
  // The one table every object and component of the process is registered in.
  [[nodiscard]] static HandleTable& Shared();

  [[nodiscard]] Handle Acquire(void* target, HandleKind kind);
  void Release(Handle handle);

  // The target, or null when the handle is null, stale or of another kind.
  [[nodiscard]] void* Find(Handle handle, HandleKind kind) const {
    if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    if (slot.generation != handle.generation || slot.kind != kind) return nullptr;
    return slot.target;
  }

 private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 0;
    HandleKind kind = HandleKind::Object;
  };

  std::vector<Slot> slots = std::vector<Slot>(1);
  std::vector<std::uint32_t> freeSlots;
};

}  // namespace engine

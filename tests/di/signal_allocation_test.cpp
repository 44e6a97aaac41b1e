// Counts heap allocations made while a scope is open, through replacement global allocation
// functions (this executable's only ones).

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "di/signal.h"

namespace {

// Keeps allocations made by GoogleTest and by test setup out of the count.
bool counting = false;
int allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may return null, which would look like running out of memory, so an empty request
  // asks for one byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Restarts the global counter on construction and stops counting on destruction. Scopes must not
// overlap, because an inner one would reset the outer one's count and switch counting off when it
// ends.
class AllocationCount {
 public:
  AllocationCount() {
    allocations = 0;
    counting = true;
  }
  ~AllocationCount() { counting = false; }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  [[nodiscard]] int Made() const { return allocations; }
};

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // This form must report failure as null, so the exception from the shared path is turned into
    // a return value here.
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace {

TEST(SignalAllocationTest, DispatchWithoutListenersAllocatesNothing) {
  corvane::Signal<> idle;
  corvane::Signal<std::string, int> idleWithArguments;
  // Built before counting starts, because a string this long allocates its own buffer.
  const std::string name = "a name too long for the small-string buffer";
  const AllocationCount count;

  for (int frame = 0; frame < 100; ++frame) {
    idle.Dispatch();
    idleWithArguments.Dispatch(name, frame);
  }

  // Made is read while the scope is still open, after 200 dispatches that found nobody to call.
  EXPECT_EQ(count.Made(), 0);
}

TEST(SignalAllocationTest, CallingListenersAllocatesNothing) {
  corvane::Signal<std::string, int> signal;
  std::size_t total = 0;
  for (int listener = 0; listener < 3; ++listener) {
    signal.AddListener([&total](const std::string& name, const int& value) {
      total += name.size() + static_cast<std::size_t>(value);
    });
  }
  const std::string name = "a name too long for the small-string buffer";
  // Opened after the listeners are added, so storing them is not counted, only calling them.
  const AllocationCount count;

  for (int frame = 0; frame < 100; ++frame)
    signal.Dispatch(name, 1);

  EXPECT_EQ(count.Made(), 0);
  // Three listeners over 100 frames make 300 calls, each adding the name's length plus 1; this
  // proves that the listeners really ran.
  EXPECT_EQ(total, 300 * (name.size() + 1));
}

// A global keeps the allocation observable; a local new and delete pair could legally be optimised
// away.
std::unique_ptr<int> escaped;

// Guards the tests above: their zeros would mean nothing if the replaced operators were not in
// use.
TEST(SignalAllocationTest, TheCounterSeesAllocations) {
  const AllocationCount count;

  escaped = std::make_unique<int>(1);

  EXPECT_EQ(count.Made(), 1);
  escaped.reset();
}

}  // namespace

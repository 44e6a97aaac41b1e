#pragma once

// A dispatch's arguments, injectable by their types into the commands it runs. Each is one copy,
// shared by the commands of the run.

#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <typeinfo>

namespace corvane {

class InjectedArguments {
 public:
  template <typename T>
  void Add(const T& value) {
    assert(count < entries.size());
    entries[count++] = {&typeid(T), std::make_shared<T>(value)};
  }

  // Null when no argument has the type.
  [[nodiscard]] std::shared_ptr<void> Find(const std::type_info& type) const {
    for (std::size_t index = 0; index < count; ++index) {
      if (*entries[index].type == type) return entries[index].value;
    }
    return nullptr;
  }

 private:
  struct Entry {
    const std::type_info* type = nullptr;
    std::shared_ptr<void> value;
  };

  std::array<Entry, 2> entries;
  std::size_t count = 0;
};

}  // namespace corvane

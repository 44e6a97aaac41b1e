#pragma once

// Listeners of a button's click or a toggle's change; a listener may remove itself while called.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  std::uint64_t AddListener(Listener listener) {
    listeners.push_back({++lastId, std::move(listener)});
    return lastId;
  }
  void RemoveListener(std::uint64_t id) {
    std::erase_if(listeners, [id](auto& entry) { return entry.id == id; });
  }
  void RemoveAllListeners() { listeners.clear(); }
  [[nodiscard]] std::size_t ListenerCount() const { return listeners.size(); }

  void Invoke(Args... args) {
    // A copy, so that listeners added or removed during the call take effect next time.
    const std::vector<Entry> current = listeners;
    for (const Entry& entry : current)
      entry.listener(args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Listener listener;
  };
  std::vector<Entry> listeners;
  std::uint64_t lastId = 0;
};

}  // namespace engine::ui

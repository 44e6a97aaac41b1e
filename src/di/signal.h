#pragma once

// Typed signals between modules. A signal class is `class LevelStarted final : public
// corvane::Signal<> {};` or `class PrepareLevel final : public corvane::Signal<Level> {};`, bound
// as one shared instance.
//
// Dispatch calls the listeners in the order added, then the once-listeners (each removed before
// its call), then the commands bound to the signal. A listener removed during a dispatch is not
// called later in it; one added during a dispatch waits for the next. An exception from a
// listener leaves Dispatch, and the rest of that dispatch does not run. Dispatching with no
// listeners and no commands, and calling listeners, never allocates. Main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "di/listener_id.h"
#include "di/signal_connection.h"

namespace corvane {

namespace detail {

template <typename... Args>
inline constexpr bool kDistinctArgumentTypes = true;

template <typename First, typename Second>
inline constexpr bool kDistinctArgumentTypes<First, Second> =
    !std::is_same_v<std::remove_cvref_t<First>, std::remove_cvref_t<Second>>;

}  // namespace detail

// Commands receive a dispatch's arguments by type, so two of one type could not be told apart.
template <typename... Args>
concept ValidSignalArguments = sizeof...(Args) <= 2 && detail::kDistinctArgumentTypes<Args...>;

// What a signal runs after its listeners: the command binder's sequence for it.
template <typename... Args>
class ISignalCommands {
 public:
  virtual ~ISignalCommands() = default;
  [[nodiscard]] virtual bool HasCommands() const = 0;
  virtual void Run(const Args&... args) = 0;
  // The signal is being destroyed before its commands.
  virtual void ForgetSignal() = 0;
};

template <typename... Args>
class Signal : public detail::ISignalListeners {
  static_assert(sizeof...(Args) <= 2,
                "corvane::Signal takes at most two arguments: gather more into one struct");
  static_assert(detail::kDistinctArgumentTypes<Args...>,
                "corvane::Signal arguments must differ in type: commands receive each argument "
                "by its type");

 public:
  using Listener = std::function<void(const Args&...)>;

  Signal() = default;
  ~Signal() override {
    if (commands != nullptr) commands->ForgetSignal();
  }

  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  ListenerId AddListener(Listener listener) { return Add(std::move(listener), Kind::Always); }
  // Removed right before its first call.
  ListenerId AddOnce(Listener listener) { return Add(std::move(listener), Kind::Once); }
  // The listener stays while the connection lives.
  [[nodiscard]] SignalConnection Connect(Listener listener) {
    const ListenerId id = AddListener(std::move(listener));
    if (self == nullptr) self = std::make_shared<detail::ISignalListeners* const>(this);
    return SignalConnection(self, id);
  }

  // Nothing when the listener is not on this signal.
  void RemoveListener(ListenerId id) override {
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const auto& entry) {
      return entry->id == id && !entry->removed;
    });
    if (found == entries.end()) return;
    MarkRemoved(**found);
    if (dispatchDepth == 0) Compact();
  }

  [[nodiscard]] bool HasListener(ListenerId id) const override {
    return std::any_of(entries.begin(), entries.end(),
                       [id](const auto& entry) { return entry->id == id && !entry->removed; });
  }

  void Dispatch(const Args&... args) {
    if (entries.empty() && commands == nullptr) return;
    const DispatchScope scope(*this);
    // Listeners added by a listener sit past this count until the next dispatch.
    const std::size_t count = entries.size();
    for (std::size_t index = 0; index < count; ++index) {
      Entry& entry = *entries[index];
      if (!entry.removed && entry.kind == Kind::Always) entry.listener(args...);
    }
    for (std::size_t index = 0; index < count; ++index) {
      Entry& entry = *entries[index];
      if (entry.removed || entry.kind != Kind::Once) continue;
      MarkRemoved(entry);
      entry.listener(args...);
    }
    if (commands != nullptr && commands->HasCommands()) commands->Run(args...);
  }

  // Ordinary and once-listeners still waiting.
  [[nodiscard]] std::size_t ListenerCount() const { return liveCount; }

  // Set by the command binder; null detaches.
  void SetCommands(ISignalCommands<Args...>* sequence) { commands = sequence; }
  [[nodiscard]] const ISignalCommands<Args...>* Commands() const { return commands; }

 private:
  enum class Kind : unsigned char { Always, Once };

  // Each listener has its own allocation, so one that adds listeners is not moved while it runs.
  struct Entry {
    ListenerId id;
    Listener listener;
    Kind kind;
    bool removed = false;
  };

  // Removed entries are erased once no dispatch is walking the list.
  class DispatchScope {
   public:
    explicit DispatchScope(Signal& signal) : signal(signal) { ++signal.dispatchDepth; }
    ~DispatchScope() {
      if (--signal.dispatchDepth == 0) signal.Compact();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    Signal& signal;
  };

  ListenerId Add(Listener listener, Kind kind) {
    if (!listener) throw std::invalid_argument("Signal: a listener must be callable");
    const ListenerId id = detail::NextListenerId();
    entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), kind}));
    ++liveCount;
    return id;
  }

  void MarkRemoved(Entry& entry) {
    entry.removed = true;
    --liveCount;
    hasRemoved = true;
  }

  void Compact() {
    if (!hasRemoved) return;
    hasRemoved = false;
    // Live entries keep their order at the front; removed ones gather at the back.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
      if (entries[index]->removed) continue;
      if (index != kept) std::swap(entries[kept], entries[index]);
      ++kept;
    }
    // One at a time, off the list first: a listener's destructor may use this signal.
    while (!entries.empty() && entries.back()->removed) {
      const std::unique_ptr<Entry> removed = std::move(entries.back());
      entries.pop_back();
    }
  }

  std::vector<std::unique_ptr<Entry>> entries;
  std::size_t liveCount = 0;
  int dispatchDepth = 0;
  bool hasRemoved = false;
  ISignalCommands<Args...>* commands = nullptr;
  // Lets connections outlive the signal.
  std::shared_ptr<detail::ISignalListeners* const> self;
};

}  // namespace corvane

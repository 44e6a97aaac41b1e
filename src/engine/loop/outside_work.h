#pragma once

// Work the game waits on outside the frame loop (a fetch, a worker task). While any is pending
// a headless run blocks on the main-thread queue instead of spinning frames, until the work
// posts back or its wall-clock deadline passes.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/loop/wall_clock.h"

namespace engine {

class OutsideWorkTracker {
  struct State;

 public:
  // Marks one piece of outside work as pending until released or destroyed. Safe to release
  // on any thread, and after the tracker is gone.
  class Token {
   public:
    Token() = default;
    Token(Token&& other) noexcept;
    Token& operator=(Token&& other) noexcept;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token();

    void Release();
    [[nodiscard]] bool IsPending() const;

   private:
    friend class OutsideWorkTracker;
    Token(std::weak_ptr<State> state, std::uint64_t id);

    std::weak_ptr<State> state;
    std::uint64_t id = 0;
  };

  struct Work {
    std::string what;
    MonotonicTime deadline;
  };

  OutsideWorkTracker();

  // `what` names the work in the log when a wait on it runs out.
  [[nodiscard]] Token Begin(std::string_view what, MonotonicTime deadline);

  // The pending work whose deadline comes first among those still ahead of `now`; work past
  // its deadline no longer holds frames.
  [[nodiscard]] std::optional<Work> NextToExpire(MonotonicTime now) const;
  [[nodiscard]] std::size_t Pending() const;

 private:
  struct State {
    std::mutex mutex;
    std::map<std::uint64_t, Work> pending;
    std::uint64_t nextId = 1;
  };

  std::shared_ptr<State> state;
};

}  // namespace engine

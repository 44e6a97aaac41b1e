/*
 * Keeps a table of pending outside work, guarded by a mutex. Begin files an entry under a fresh id
 * and returns a token whose release, destruction or overwriting erases it. Tokens refer to the
 * table weakly, so they do not keep it alive once the tracker is gone.
 */
#include "engine/loop/outside_work.h"

#include <utility>

namespace engine {

OutsideWorkTracker::Token::Token(std::weak_ptr<State> state, std::uint64_t id)
    : state(std::move(state)), id(id) {}

// The source is left with id 0, so its destructor erases nothing.
OutsideWorkTracker::Token::Token(Token&& other) noexcept
    : state(std::move(other.state)), id(std::exchange(other.id, 0)) {}

OutsideWorkTracker::Token& OutsideWorkTracker::Token::operator=(Token&& other) noexcept {
  if (this != &other) {
    // Released before the overwrite; otherwise the old entry would stay pending with no token left
    // to erase it.
    Release();
    state = std::move(other.state);
    id = std::exchange(other.id, 0);
  }
  return *this;
}

OutsideWorkTracker::Token::~Token() {
  Release();
}

void OutsideWorkTracker::Token::Release() {
  // Ids start at 1, so 0 marks a token without work, and a second release ends here.
  if (id == 0) return;
  if (const auto shared = state.lock()) {
    std::lock_guard lock(shared->mutex);
    shared->pending.erase(id);
  }
  id = 0;
  state.reset();
}

bool OutsideWorkTracker::Token::IsPending() const {
  const auto shared = state.lock();
  if (!shared || id == 0) return false;
  std::lock_guard lock(shared->mutex);
  return shared->pending.contains(id);
}

OutsideWorkTracker::OutsideWorkTracker() : state(std::make_shared<State>()) {}

OutsideWorkTracker::Token OutsideWorkTracker::Begin(std::string_view what, MonotonicTime deadline) {
  std::lock_guard lock(state->mutex);
  const std::uint64_t id = state->nextId++;
  state->pending.emplace(id, Work{std::string(what), deadline});
  return Token(state, id);
}

std::optional<OutsideWorkTracker::Work> OutsideWorkTracker::NextToExpire(MonotonicTime now) const {
  std::lock_guard lock(state->mutex);
  const Work* earliest = nullptr;
  for (const auto& [id, work] : state->pending) {
    // A deadline equal to now counts as passed: at time 10, deadlines 8, 10, 15 and 12 give 12.
    if (work.deadline <= now) continue;
    if (earliest == nullptr || work.deadline < earliest->deadline) earliest = &work;
  }
  if (earliest == nullptr) return std::nullopt;
  return *earliest;
}

std::size_t OutsideWorkTracker::Pending() const {
  std::lock_guard lock(state->mutex);
  return state->pending.size();
}

}  // namespace engine

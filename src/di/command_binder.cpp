/*
 * Keeps one sequence per signal type in binding order and finds it by a linear scan. A sequence
 * leaves the list before it is destroyed, because its held commands' destructors may run arbitrary
 * code.
 */
#include "di/command_binder.h"

#include <algorithm>

namespace corvane {

CommandBinder::~CommandBinder() {
  while (!sequences.empty()) {
    const std::shared_ptr<CommandSequence> last = std::move(sequences.back().second);
    sequences.pop_back();
  }
}

std::size_t CommandBinder::HeldRunCount() const {
  std::size_t count = 0;
  for (const auto& [signal, sequence] : sequences)
    count += sequence->HeldRunCount();
  return count;
}

CommandSequence* CommandBinder::Find(const std::type_info& signal) const {
  for (const auto& [type, sequence] : sequences) {
    if (type == std::type_index(signal)) return sequence.get();
  }
  return nullptr;
}

bool CommandBinder::Remove(const std::type_info& signal) {
  const auto found = std::find_if(sequences.begin(), sequences.end(), [&signal](const auto& entry) {
    return entry.first == std::type_index(signal);
  });
  if (found == sequences.end()) return false;
  // This local outlives the erase, so the sequence cannot be destroyed while the vector is still
  // shifting its entries.
  const std::shared_ptr<CommandSequence> removed = std::move(found->second);
  sequences.erase(found);
  return true;
}

}  // namespace corvane

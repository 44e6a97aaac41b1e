/*
 * Issues listener numbers from one process-wide counter.
 */
#include "di/listener_id.h"

#include <atomic>

namespace corvane::detail {

ListenerId NextListenerId() {
  static std::atomic<std::uint64_t> last{0};
  // fetch_add returns the old value, so the first id is 1.
  return {last.fetch_add(1, std::memory_order_relaxed) + 1};
}

}  // namespace corvane::detail

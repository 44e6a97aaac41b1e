/*
 * Hands an action over to the current async runtime's next-frame queue, or throws when no runtime
 * is installed.
 */
#include "util/next_frame_helper.h"

#include <stdexcept>
#include <utility>

#include "engine/async/async_runtime.h"

namespace corvane {

void NextFrameHelper::Enqueue(std::function<void()> action) {
  const auto runtime = engine::AsyncRuntime::Current();
  if (!runtime) throw std::logic_error("NextFrameHelper: AsyncTools is not initialized");
  runtime->EnqueueNextFrame(std::move(action));
}

}  // namespace corvane

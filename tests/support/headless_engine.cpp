/*
 * Installs the async runtime only when none is current, and advances the engine frame by frame.
 */
#include "support/headless_engine.h"

namespace support {

HeadlessEngine::HeadlessEngine() {
  if (!engine::AsyncRuntime::Current()) asyncRuntime.emplace(engine, workers);
}

void HeadlessEngine::RunFrames(std::int64_t count) {
  for (std::int64_t frame = 0; frame < count; ++frame)
    runner.RunFrame();
}

}  // namespace support
